/*
 * Lets the operator walk through folders and copy the processor's database files into the data
 * folder. Every move to another folder goes through setPath, which stores the path, refills the
 * folder list and rechecks the rows. ShowDataFolderStatus records in inData_ what the data folder
 * holds; ShowSelectedFolderStatus records inChosen_ and combines both into button colours, so it
 * has to run second. An import click ends by running the two again in that order. Done looks at
 * inData_ alone to choose between ending the program and hiding the screen.
 */
#include "parts_processor/menu/frm_plp_import_files_path.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "config/screen_names.h"
#include "parts_processor/core/processor_screens.h"
#include "parts_processor/menu/processor_files.h"
#include "platform/fs/paths.h"
#include "platform/host/termination.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::parts_processor {

namespace {
constexpr double kFrameWidth = 12000, kFrameHeight = 8400;

// The folder above a path text ("C:\A\B" -> "C:\A", "C:\A" -> "C:\"); the root stays.
QString parentOf(const QString& path) {
  // Trailing backslashes are dropped first, so "C:\A\" is treated as "C:\A"; the size limit of 3
  // protects the root's own backslash.
  QString p = path;
  while (p.endsWith('\\') && p.size() > 3) p.chop(1);
  const int cut = p.lastIndexOf('\\');
  // Index 2 is the backslash of the root. Cutting there would leave "C:" without it, so the root
  // is rebuilt. The root is also its own parent, so a loop over parentOf needs its own stop.
  if (cut <= 2) return p.left(2) + "\\";
  return p.left(cut);
}

// Only the root ends in a backslash here, and a second one must not be added: "C:\" and "A" give
// "C:\A".
QString joined(const QString& folder, const QString& name) {
  return folder.endsWith('\\') ? folder + name : folder + "\\" + name;
}
}  // namespace

// Builds and connects the controls but checks no folder. The status texts and button states stay
// unset until Display runs.
frmPLPImportFilesPath::frmPLPImportFilesPath(ui::MdiFrame& frame, Calls calls)
    : ui::Screen(frame, screen::frmPLPImportFilesPath, {1, 1, 12000, 9000}), calls_(std::move(calls)) {
  ui::setBackColor(this, ui::vbBlack);
  ui::setForeColor(this, ui::vbWhite);
  ui::setFont(this, kProcessorFont, 12);

  Frame1 = new QWidget(this);
  Frame1->setObjectName("Frame1");
  ui::setGeometryTw(Frame1, {0, 200, kFrameWidth, kFrameHeight});
  auto centred = [&](const char* name, const char* text, double top) {
    QLabel* l = ui::addLabel(Frame1, name, text, {0, top, kFrameWidth, 360});
    l->setAlignment(Qt::AlignCenter);
    return l;
  };
  centred("Label1", "Three files are required to use the embedded Parts List Processor.", 0);
  centred("Label2", "Select the folder that contains the necessary files.", 420);
  ui::addLabel(Frame1, "Label4", "Select Drive", {600, 960, 1800, 360});
  Drive1 = ui::addListCombo(Frame1, "Drive1", {2460, 900, 3000, 420});
  Dir1 = new QListWidget(Frame1);
  Dir1->setObjectName("Dir1");
  ui::setGeometryTw(Dir1, {600, 1440, 10800, 2520});
  lblNewPath = ui::addLabel(Frame1, "lblNewPath", "", {600, 4080, 10800, 420});
  lblNewPath->setAlignment(Qt::AlignCenter);
  lblNewPath->setFrameStyle(QFrame::Box | QFrame::Plain);

  // Row i uses lblFound[i] on the left for the data folder and lblFound[i + 3] on the right for
  // the chosen folder. Rows are 600 apart, so the last one starts at 5880.
  for (int i = 0; i < 3; ++i) {
    const double top = 4680 + i * 600.0;
    const size_t k = static_cast<size_t>(i);
    lblFound[k] = ui::addLabel(Frame1, ui::arrayName("lblFound", i), "", {0, top, 2640, 420});
    lblFound[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3[k] = ui::addLabel(Frame1, ui::arrayName("Label3", i), ProcessorFiles()[k].label,
                             {2760, top, 3900, 420});
    lblFound[k + 3] = ui::addLabel(Frame1, ui::arrayName("lblFound", i + 3), "", {6720, top, 3480, 420});
    Label3[k]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblFound[k + 3]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cmdImport[k] = ui::addButton(Frame1, ui::arrayName("cmdImport", i), "Import", {10320, top - 60, 1440, 500});
  }
  cmdImport[3] = ui::addButton(Frame1, ui::arrayName("cmdImport", 3), "Import all 3", {9720, 6540, 2040, 500});
  cmdCancel = ui::addButton(Frame1, "cmdCancel", "Done", {(kFrameWidth - 1800) / 2, 7500, 1800, 600});
  for (QPushButton* b : cmdImport) ui::setForeColor(b, ui::vbBlack);
  ui::setForeColor(cmdCancel, ui::vbBlack);
  ui::setBackColor(cmdCancel, ui::vbButtonFace);

  // All four buttons share one handler. i is captured by value, since the loop variable is gone
  // when a click arrives.
  for (int i = 0; i < 4; ++i)
    connect(cmdImport[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdImport_Click(i); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // activated is sent for the user's choice only, so the setCurrentIndex calls in SetDrive and
  // Drive1_Change do not come back here.
  connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
  // The list is filled afresh for the new folder once the double click has been handled.
  connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The path is copied out of the item now, because the queued setPath clears the list and
    // deletes the item.
    const QString path = item->data(Qt::UserRole).toString();
    QMetaObject::invokeMethod(this, [this, path] { setPath(path); }, Qt::QueuedConnection);
  });
}

void frmPLPImportFilesPath::Display() {
  try {
    if (calls_.clearPrefix) calls_.clearPrefix();
    const double w = frame().Width(), h = frame().Height();
    Move(1, 1, w - 300, h - 700);
    Show();
    ZOrder();
    ui::setLeftTw(Frame1, (w - kFrameWidth) / 2);
    ui::setTopTw(Frame1, 200);
    // Must come before setPath, whose button colours depend on the inData_ values found here.
    ShowDataFolderStatus();
    SetDrive();
    setPath("C:\\");
  } catch (const std::exception&) {
    // Showing the screen reports nothing: it stays as far as it got.
  }
}

void frmPLPImportFilesPath::SetDrive() {
  Drive1->clear();
  // The station maps drive C: alone (under its home folder).
  Drive1->addItem("c:");
  Drive1->setCurrentIndex(0);
}

void frmPLPImportFilesPath::Drive1_Change() {
  // The list shows "c:", which becomes the path text "C:\".
  const QString root = Drive1->currentText().left(2).toUpper() + "\\";
  if (fs::folderExists(root.toStdString())) {
    setPath(root);
  } else {
    // A drive that cannot be read: back to the folder list's drive.
    Drive1->setCurrentIndex(std::max(0, Drive1->findText(path_.left(2), Qt::MatchFixedString)));
  }
}

// A folder that does not exist changes nothing: the old path, list and status stay. Otherwise
// path_ is set first, because both the list and the status read it.
void frmPLPImportFilesPath::setPath(const QString& path) {
  if (!fs::folderExists(path.toStdString())) return;
  path_ = path;
  fillFolderList();
  lblNewPath->setText(path_);
  ShowSelectedFolderStatus();
}

void frmPLPImportFilesPath::fillFolderList() {
  Dir1->clear();
  // The way down to the folder, then the folders inside it.
  QStringList chain;
  // Walks upwards and prepends, so the chain runs from the root down. "C:\Backup\Processor" gives
  // three lines, indented by 0, 2 and 4 spaces, and its subfolders follow at 6.
  for (QString p = path_;; p = parentOf(p)) {
    chain.prepend(p);
    if (p.size() <= 3) break;
  }
  int depth = 0;
  for (const QString& p : chain) {
    // The root is shown whole, as nothing follows its last backslash.
    const QString name = depth == 0 ? p : p.mid(p.lastIndexOf('\\') + 1);
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + name, Dir1);
    item->setData(Qt::UserRole, p);
    ++depth;
  }
  // Selects the current folder's line. This is done before the subfolders are added, while that
  // line is still the last.
  Dir1->setCurrentRow(Dir1->count() - 1);
  const auto mapped = fs::mapPath(path_.toStdString());
  // Without a real folder behind the path text, the list ends with the way down.
  if (!mapped) return;
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields no entries instead of
  // throwing.
  for (const auto& e : std::filesystem::directory_iterator(fs::resolveNoCase(*mapped), ec))
    if (e.is_directory(ec)) names.push_back(e.path().filename().string());
  // Directory iteration has no defined order. The sort compares bytes, so capitals come before
  // small letters.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + QString::fromStdString(n), Dir1);
    item->setData(Qt::UserRole, joined(path_, QString::fromStdString(n)));
  }
}

void frmPLPImportFilesPath::ShowDataFolderStatus() {
  const std::string data = calls_.dataFolder();
  for (size_t i = 0; i < 3; ++i) {
    inData_[i] = FilePresent(data, static_cast<int>(i));
    lblFound[i]->setText(inData_[i] ? "Currently Present" : "Currently Missing");
    ui::setForeColor(lblFound[i], inData_[i] ? kGreen : kRed);
  }
}

void frmPLPImportFilesPath::ShowSelectedFolderStatus() {
  // One row of another colour is enough to hide "Import all 3". A row whose file is already in the
  // data folder is yellow, which is why the joint import asks no question about replacing.
  bool allGreen = true;
  for (size_t i = 0; i < 3; ++i) {
    inChosen_[i] = FilePresent(path_.toStdString(), static_cast<int>(i));
    lblFound[i + 3]->setText(inChosen_[i] ? "Is present in selected folder" : "Not found in selected folder");
    const uint32_t colour = ImportColour(inData_[i], inChosen_[i]);
    // Depends on the chosen folder alone, so a yellow row can still be imported, after the
    // question.
    cmdImport[i]->setEnabled(inChosen_[i]);
    ui::setBackColor(cmdImport[i], colour);
    allGreen = allGreen && colour == kGreen;
  }
  cmdImport[3]->setEnabled(allGreen);
  cmdImport[3]->setVisible(allGreen);
  ui::setBackColor(cmdImport[3], kGreen);
}

bool frmPLPImportFilesPath::copy(const std::vector<int>& files) {
  ui::setHourglass(true);
  // An empty text means success; anything else is the reason, shown once the hourglass is off.
  const std::string failure = ImportFiles(path_.toStdString(), calls_.dataFolder(), files);
  ui::setHourglass(false);
  if (!failure.empty()) MsgBox(failure, MsgButtons::OK, std::nullopt, MsgIcon::Exclamation);
  return failure.empty();
}

void frmPLPImportFilesPath::cmdImport_Click(int index) {
  if (index == 3) {
    copy({0, 1, 2});
  } else {
    const size_t i = static_cast<size_t>(index);
    // Replacing a file the data folder holds is asked first.
    if (!inData_[i] ||
        MsgBox("This file already exists in the VadadevoruRuntimeFiles folder. Are you sure you want "
               "to over-write this file?",
               MsgButtons::OKCancel, std::string("WARNING!")) == MsgResult::OK) {
      copy({index});
    }
  }
  // Runs after a refusal or a failed copy too, so the rows show what is really on disk.
  ShowDataFolderStatus();
  ShowSelectedFolderStatus();
}

void frmPLPImportFilesPath::cmdCancel_Click() {
  // Uses the result of the last check and does not look at the disk again.
  if (inData_[0] && inData_[1] && inData_[2]) {
    MsgBox("Program must be re-started for changed to take effect.  Press ok to close.");
    // Availability is decided at start-up only: the program ends at once for a restart.
    endProgramNow();
    // Keeps the screen from being hidden as well if endProgramNow returns, as it does under the
    // tests.
    return;
  }
  Hide();
}

}  // namespace tsst::parts_processor
