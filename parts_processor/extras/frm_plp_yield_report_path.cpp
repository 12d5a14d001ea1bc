/*
 * Lets the operator walk the folders of a mapped drive and hands the one reached to usePath with
 * the target number. The state all of it turns on is folder_, a Windows path that keeps a closing
 * backslash only at a drive root. OpenFolder and ChooseDrive change it only after readable has
 * accepted the new folder, then refill the list and the label so that both agree with it. The real
 * path behind it is looked up again for each read and not kept.
 */
#include "parts_processor/extras/frm_plp_yield_report_path.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "config/screen_names.h"
#include "parts_processor/core/processor_screens.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"

namespace tsst::parts_processor {

namespace {

namespace stdfs = std::filesystem;

// The drives the path layer maps.
constexpr const char* kDrives[] = {"c:"};

// "C:\" for a drive, else the folder without a closing "\".
std::string normalFolder(std::string folder) {
  // For example "c:/jobs/" turns into "c:\jobs\", loses its last backslash and ends as "C:\jobs".
  // An empty text stays empty.
  std::replace(folder.begin(), folder.end(), '/', '\\');
  while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  // A bare "c:" becomes a root of exactly three characters, the length by which fillDirList and
  // ChooseDrive recognise one.
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  if (folder.size() >= 2 && folder[1] == ':') folder[0] = static_cast<char>(std::toupper(folder[0]));
  return folder;
}

// A root already ends in a backslash, so "C:\" and "jobs" give "C:\jobs" without a doubled one.
// The folder must not be empty, as back() needs a character.
std::string join(const std::string& folder, const std::string& name) {
  return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

// A readable folder under a mapped drive.
std::optional<stdfs::path> readable(const std::string& folder) {
  const auto mapped = fs::mapPath(folder);
  if (!mapped) return std::nullopt;
  const stdfs::path real = fs::resolveNoCase(*mapped);
  std::error_code ec;
  if (!stdfs::is_directory(real, ec)) return std::nullopt;
  // A directory may exist and still refuse to be listed; opening an iterator finds that out, with
  // the failure in ec instead of an exception.
  stdfs::directory_iterator probe(real, ec);
  if (ec) return std::nullopt;
  return real;
}

}  // namespace

frmPLPYieldReportPath::frmPLPYieldReportPath(ui::MdiFrame& frame, Calls calls)
    : ui::Screen(frame, screen::frmPLPYieldReportPath, {0, 0, 7200, 7680}, Kind::TopLevel),
      calls_(std::move(calls)) {
  // No control box: the picker is left through its two buttons.
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setWindowFlag(Qt::WindowSystemMenuHint, false);
  setCaptionText("Select the File Output Location for a Process");
  ui::setFont(this, kProcessorFont, 12);
  lblHeading = ui::addLabel(this, "lblHeading", "File Output Path for Process", {240, 120, 6720, 405});
  ui::setFont(lblHeading, kProcessorFont, 13.5, true);
  lblPrompt = ui::addLabel(this, "lblPrompt", "To select or change the path:", {240, 600, 6720, 330});
  Drive1 = ui::addListCombo(this, "Drive1", {240, 1020, 6720, 405});
  for (const char* d : kDrives) Drive1->addItem(d);
  Dir1 = new QListWidget(this);
  Dir1->setObjectName("Dir1");
  ui::setGeometryTw(Dir1, {240, 1560, 6720, 3000});
  lblCurrent = ui::addLabel(this, "lblCurrent", "Current Path Selected", {240, 4680, 6720, 330});
  lblNewPath = ui::addLabel(this, "lblNewPath", "", {240, 5040, 6720, 660});
  lblNewPath->setWordWrap(true);
  lblNewPath->setFrameShape(QFrame::Box);
  cmdSavePath = ui::addButton(this, "cmdSavePath", "Use Current Path Selected", {240, 6000, 3240, 735});
  cmdDone = ui::addButton(this, "cmdDone", "Cancel", {3720, 6000, 3240, 735});
  for (QPushButton* b : {cmdSavePath, cmdDone}) ui::setBackColor(b, kButtonColour);

  connect(cmdSavePath, &QPushButton::clicked, this, [this] { cmdSavePath_Click(); });
  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
  // The path is copied out of the row before OpenFolder runs, because refilling the list deletes
  // the row.
  connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    OpenFolder(item->data(Qt::UserRole).toString().toStdString());
  });
  // The activated signal comes from the user's choice alone, so setCurrentIndex in showDrive does
  // not lead back into ChooseDrive.
  connect(Drive1, &QComboBox::activated, this, [this](int i) { ChooseDrive(Drive1->itemText(i)); });
}

void frmPLPYieldReportPath::Display(long target) {
  PathTarget = target;
  // Errors end the opening silently; the picker stays as far as it got.
  try {
    if (!Visible()) {
      // A fresh picker: the lists at the start folder.
      std::string start = calls_.startFolder ? normalFolder(calls_.startFolder()) : std::string();
      // A missing callback, an empty answer and an unreadable folder all fall back to the drive
      // root.
      if (start.empty() || !readable(start)) start = "C:\\";
      folder_ = start;
      showDrive();
      fillDirList();
    }
    centreOnDesktop();
    Show();
    ZOrder();
    raise();
    activateWindow();
    lblNewPath->setText(QString::fromStdString(folder_));
  } catch (...) {
  }
}

void frmPLPYieldReportPath::showDrive() {
  // The combo's entries are lower case and findText minds case, so "C:\jobs" is looked up as "c:".
  const QString drive = QString::fromStdString(folder_.substr(0, 2)).toLower();
  const int i = Drive1->findText(drive);
  if (i >= 0) Drive1->setCurrentIndex(i);
}

void frmPLPYieldReportPath::fillDirList() {
  Dir1->clear();
  // The open folders from the drive's root down to the current one, then its subfolders.
  std::vector<std::string> chain;
  // Walks upwards and inserts at the front: "C:\jobs\out" gives "C:\", "C:\jobs", "C:\jobs\out".
  for (std::string f = folder_;;) {
    chain.insert(chain.begin(), f);
    if (f.size() <= 3) break;
    const auto cut = f.find_last_of('\\');
    // A cut at index 2 is the root's own backslash, which has to stay, or the top row would carry
    // "C:" instead of "C:\".
    f = cut <= 2 ? f.substr(0, 3) : f.substr(0, cut);
  }
  int depth = 0;
  QListWidgetItem* current = nullptr;
  for (const std::string& f : chain) {
    const std::string name = f.size() <= 3 ? f : f.substr(f.find_last_of('\\') + 1);
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + QString::fromStdString(name), Dir1);
    // The row text is indented and shortened, so the full path travels in UserRole for the
    // activation handler.
    item->setData(Qt::UserRole, QString::fromStdString(f));
    current = item;
    ++depth;
  }
  std::vector<std::string> subfolders;
  if (const auto real = readable(folder_)) {
    std::error_code ec;
    for (stdfs::directory_iterator it(*real, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      // A separate error code, so that an entry that cannot be examined is skipped without ending
      // the loop through ec.
      std::error_code dirEc;
      if (name.empty() || name[0] == '.' || !it->is_directory(dirEc)) continue;
      subfolders.push_back(name);
    }
  }
  // Directory iteration promises no order. Ignoring case puts "alpha" before "Beta", which a plain
  // byte comparison would reverse.
  std::sort(subfolders.begin(), subfolders.end(), [](const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
  });
  for (const std::string& name : subfolders) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + QString::fromStdString(name), Dir1);
    item->setData(Qt::UserRole, QString::fromStdString(join(folder_, name)));
  }
  // The last row of the chain, which is folder_ itself, and not one of its subfolders.
  if (current) Dir1->setCurrentItem(current);
}

void frmPLPYieldReportPath::OpenFolder(const std::string& folder) {
  const std::string f = normalFolder(folder);
  // An unreadable folder leaves folder_, the list and the label as they were.
  if (!readable(f)) return;
  folder_ = f;
  fillDirList();
  lblNewPath->setText(QString::fromStdString(folder_));
}

void frmPLPYieldReportPath::ChooseDrive(const QString& drive) {
  const std::string root = normalFolder(drive.trimmed().left(2).toStdString());
  // An empty or one-letter text does not grow to three characters and is turned away before any
  // lookup.
  if (root.size() == 3 && readable(root)) {
    folder_ = root;
    fillDirList();
    lblNewPath->setText(QString::fromStdString(folder_));
  }
  // The list shows the current folder's drive again (unchanged when the drive was read).
  showDrive();
}

void frmPLPYieldReportPath::cmdSavePath_Click() {
  if (calls_.usePath) calls_.usePath(PathTarget, QString::fromStdString(folder_));
  Hide();
}

// Nothing needs undoing: browsing changes only folder_ and the picker's own controls, and the next
// fresh Display sets them again.
void frmPLPYieldReportPath::cmdDone_Click() { Hide(); }

void frmPLPYieldReportPath::closeEvent(QCloseEvent* e) {
  // No close box: the window stays until one of its buttons is pressed.
  e->ignore();
}

}  // namespace tsst::parts_processor
