#include "platform/msgbox/file_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/host/termination.h"
#include "platform/msgbox/file_dialog_model.h"
#include "platform/msgbox/msgbox.h"

namespace tsst {

namespace {

// The places list's designed width, room for the drive and short folder names.
constexpr int kPlacesWidth = 170;

FileDialogs*& current() {
  static FileDialogs* d = nullptr;
  return d;
}

// The station's own modal file dialog over a FileDialogModel: the look-in list, the folder
// above, the station's places, the folder's entries, the file name, the file types, and
// Open (Save) and Cancel. It keeps nothing anywhere: every dialog starts from its request.
class FileDialogWindow : public QDialog {
 public:
  FileDialogWindow(FileDialogMode mode, const std::string& title, const std::string& filter,
                   const std::string& initialFolder, const std::string& fileName,
                   const std::string& defaultExtension, const std::string& companionSuffix)
      : QDialog(QApplication::activeWindow()),
        model_(mode, filter, initialFolder, defaultExtension, companionSuffix),
        title_(title.empty() ? (mode == FileDialogMode::Save ? "Save As" : "Open") : title) {
    const bool save = mode == FileDialogMode::Save;
    setObjectName("FileDialog");
    setWindowTitle(QString::fromStdString(title_));
    setModal(true);

    auto* lblLookIn = new QLabel(save ? "Save in:" : "Look in:", this);
    lblLookIn->setObjectName("lblLookIn");
    cmbLookIn_ = new QComboBox(this);
    cmbLookIn_->setObjectName("cmbLookIn");
    cmbLookIn_->setMinimumWidth(300);
    lblLookIn->setBuddy(cmbLookIn_);
    cmdUp_ = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogToParent), "Up", this);
    cmdUp_->setObjectName("cmdUp");
    cmdUp_->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(lblLookIn);
    top->addWidget(cmbLookIn_, 1);
    top->addWidget(cmdUp_);

    lstPlaces_ = new QListWidget(this);
    lstPlaces_->setObjectName("lstPlaces");
    for (const auto& place : model_.places())
      new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), QString::fromStdString(place),
                          lstPlaces_);
    const int placesWidth = fitPlaces();
    lstFiles_ = new QListWidget(this);
    lstFiles_->setObjectName("lstFiles");
    lstFiles_->setSelectionMode(mode == FileDialogMode::OpenMany
                                    ? QAbstractItemView::ExtendedSelection
                                    : QAbstractItemView::SingleSelection);
    auto* middle = new QHBoxLayout;
    middle->addWidget(lstPlaces_);
    middle->addWidget(lstFiles_, 1);

    auto* lblFileName = new QLabel("File name:", this);
    lblFileName->setObjectName("lblFileName");
    txtFileName_ = new QLineEdit(QString::fromStdString(fileName), this);
    txtFileName_->setObjectName("txtFileName");
    lblFileName->setBuddy(txtFileName_);
    auto* lblFileType = new QLabel(save ? "Save as type:" : "Files of type:", this);
    lblFileType->setObjectName("lblFileType");
    cmbFileType_ = new QComboBox(this);
    cmbFileType_->setObjectName("cmbFileType");
    for (const auto& f : model_.filters()) cmbFileType_->addItem(QString::fromStdString(f.description));
    lblFileType->setBuddy(cmbFileType_);
    auto* cmdOpen = new QPushButton(save ? "Save" : "Open", this);
    cmdOpen->setObjectName("cmdOpen");
    cmdOpen->setDefault(true);
    auto* cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setAutoDefault(false);
    auto* bottom = new QGridLayout;
    bottom->addWidget(lblFileName, 0, 0);
    bottom->addWidget(txtFileName_, 0, 1);
    bottom->addWidget(cmdOpen, 0, 2);
    bottom->addWidget(lblFileType, 1, 0);
    bottom->addWidget(cmbFileType_, 1, 1);
    bottom->addWidget(cmdCancel, 1, 2);
    bottom->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(cmbLookIn_, &QComboBox::activated, this, [this](int index) {
      model_.go(cmbLookIn_->itemText(index).toStdString());
      showFolder();
    });
    connect(cmdUp_, &QPushButton::clicked, this, [this] {
      model_.up();
      showFolder();
    });
    connect(lstPlaces_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      model_.go(item->text().toStdString());
      showFolder();
    });
    connect(lstFiles_, &QListWidget::itemSelectionChanged, this, [this] { nameSelection(); });
    connect(lstFiles_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
      if (item->data(Qt::UserRole).toBool()) {
        model_.enter(item->text().toStdString());
        showFolder();
      } else {
        txtFileName_->setText(item->text());
        choose();
      }
    });
    connect(cmbFileType_, &QComboBox::currentIndexChanged, this, [this](int index) {
      model_.selectFilter(index);
      showFolder();
    });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { choose(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    showFolder();
    // The folder's entries keep the room they have beside places of the designed width.
    // Of that size, fixed: a window manager offers a maximise to a window it may resize
    // (Openbox does whatever the window asks), which a dialog has not.
    setFixedSize(620 + std::max(0, placesWidth - kPlacesWidth), 430);
    txtFileName_->setFocus();
  }

  const std::vector<std::string>& chosen() const { return chosen_; }

 private:
  // The places as wide as the longest of them, so that each reads whole without a sideways
  // scroll bar (room kept for the upright one, which many folders bring), at least the designed
  // width and at most half the desktop, so that the dialog stays on it whatever a folder in C: is
  // called (a longer name scrolls). Answers the width set.
  int fitPlaces() {
    const int whole = lstPlaces_->sizeHintForColumn(0) + 2 * lstPlaces_->frameWidth() +
                      lstPlaces_->verticalScrollBar()->sizeHint().width();
    const QScreen* desktop = screen() ? screen() : QGuiApplication::primaryScreen();
    const int most = desktop ? desktop->availableGeometry().width() / 2 : whole;
    const int width = std::clamp(whole, kPlacesWidth, std::max(kPlacesWidth, most));
    lstPlaces_->setFixedWidth(width);
    return width;
  }

  void showFolder() {
    cmbLookIn_->clear();
    for (const auto& text : model_.lookInChain())
      cmbLookIn_->addItem(style()->standardIcon(QStyle::SP_DirIcon), QString::fromStdString(text));
    cmbLookIn_->setCurrentIndex(cmbLookIn_->count() - 1);
    cmdUp_->setEnabled(!model_.atDriveRoot());
    lstFiles_->clear();
    for (const auto& e : model_.entries()) {
      auto* item = new QListWidgetItem(
          style()->standardIcon(e.folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon),
          QString::fromStdString(e.name), lstFiles_);
      item->setData(Qt::UserRole, e.folder);
    }
  }

  // The files selected name themselves in the file-name box ("a.csv", or "a.csv" "b.csv").
  void nameSelection() {
    QStringList names;
    for (auto* item : lstFiles_->selectedItems())
      if (!item->data(Qt::UserRole).toBool()) names << item->text();
    if (names.isEmpty()) return;
    if (names.size() == 1) {
      txtFileName_->setText(names.front());
      return;
    }
    txtFileName_->setText("\"" + names.join("\" \"") + "\"");
  }

  void choose() {
    using Kind = FileDialogModel::Outcome::Kind;
    const auto outcome = model_.accept(txtFileName_->text().toStdString());
    switch (outcome.kind) {
      case Kind::Navigated:
        txtFileName_->clear();
        showFolder();
        return;
      case Kind::Refused:
        if (!outcome.message.empty())
          MsgBox(outcome.message, MsgButtons::OK, title_, MsgIcon::Exclamation);
        return;
      case Kind::AskReplace:
        if (MsgBoxDefault(outcome.message, MsgButtons::YesNo, MsgResult::No, title_) !=
            MsgResult::Yes)
          return;
        [[fallthrough]];
      case Kind::Chosen:
        chosen_ = outcome.paths;
        accept();
        return;
    }
  }

  FileDialogModel model_;
  std::string title_;
  QComboBox* cmbLookIn_;
  QPushButton* cmdUp_;
  QListWidget* lstPlaces_;
  QListWidget* lstFiles_;
  QLineEdit* txtFileName_;
  QComboBox* cmbFileType_;
  std::vector<std::string> chosen_;
};

// The files chosen, none when cancelled; brokenOff, if asked, says whether a stop closed it.
std::vector<std::string> showDialog(FileDialogMode mode, const std::string& title,
                                    const std::string& filter, const std::string& initialFolder,
                                    const std::string& fileName = {},
                                    const std::string& defaultExtension = {},
                                    const std::string& companionSuffix = {},
                                    bool* brokenOff = nullptr) {
  // Once the program is ending nobody is asked: the dialog would go with it unanswered.
  if (programEnding()) {
    if (brokenOff) *brokenOff = true;
    return {};
  }
  FileDialogWindow dialog(mode, title, filter, initialFolder, fileName, defaultExtension,
                          companionSuffix);
  KeepOverModalOnTop(dialog);
  // A stop breaking the work off (ui::closeDialogs) closes it as Cancel does, and says so.
  MarkNotAnsweredOnBreakOff(dialog);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // Gone with the program's end, it was broken off too: its caller leaves the work as it was.
  if (brokenOff) *brokenOff = BrokenOff(dialog) || (!accepted && programEnding());
  if (!accepted) return {};
  return dialog.chosen();
}

class StationFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> open(const FileOpenRequest& r) override {
    auto files = showDialog(FileDialogMode::Open, r.title, r.filter, r.initialFolder, r.fileName);
    if (files.empty()) return std::nullopt;
    return files.front();
  }
  std::vector<std::string> openMany(const FileOpenRequest& r) override {
    return showDialog(FileDialogMode::OpenMany, r.title, r.filter, r.initialFolder, r.fileName);
  }
  std::optional<std::string> save(const FileSaveRequest& r) override { return answer(r).path; }
  SaveAnswer answer(const FileSaveRequest& r) {
    SaveAnswer answer;
    auto files = showDialog(FileDialogMode::Save, r.title, r.filter, r.initialFolder, r.fileName,
                            r.defaultExtension, r.companionSuffix, &answer.brokenOff);
    if (!files.empty()) answer.path = files.front();
    return answer;
  }
};

}  // namespace

std::optional<std::string> OpenFileDialog(const FileOpenRequest& request) {
  if (current()) return current()->open(request);
  StationFileDialogs real;
  return real.open(request);
}

std::vector<std::string> FileDialogs::openMany(const FileOpenRequest& request) {
  auto one = open(request);
  if (!one) return {};
  return {*one};
}

std::vector<std::string> OpenFilesDialog(const FileOpenRequest& request) {
  if (current()) return current()->openMany(request);
  StationFileDialogs real;
  return real.openMany(request);
}

std::optional<std::string> SaveFileDialog(const FileSaveRequest& request) {
  return SaveFileDialogAnswer(request).path;
}

SaveAnswer SaveFileDialogAnswer(const FileSaveRequest& request) {
  if (current()) return {current()->save(request)};
  StationFileDialogs real;
  return real.answer(request);
}

void setFileDialogs(FileDialogs* dialogs) { current() = dialogs; }

ScriptedFileDialogs::ScriptedFileDialogs() : previous_(current()) { setFileDialogs(this); }
ScriptedFileDialogs::~ScriptedFileDialogs() { setFileDialogs(previous_); }

std::optional<std::string> ScriptedFileDialogs::open(const FileOpenRequest& request) {
  shown_.push_back(request);
  return next();
}

std::optional<std::string> ScriptedFileDialogs::save(const FileSaveRequest& request) {
  saves_.push_back(request);
  return next();
}

std::vector<std::string> ScriptedFileDialogs::openMany(const FileOpenRequest& request) {
  if (many_.empty()) return FileDialogs::openMany(request);
  shown_.push_back(request);
  auto answer = std::move(many_.front());
  many_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedFileDialogs::next() {
  if (answers_.empty()) return std::nullopt;
  auto answer = answers_.front();
  answers_.pop_front();
  return answer;
}

}  // namespace tsst
