/*
 * Lets the operator gather parts-list files in a grid and turn them into one new file.
 * CombineFiles holds the list and does the writing; the screen asks for file names, hands them
 * over, copies the list back into the grid after each change and shows the messages. Display
 * starts with an empty list and reads the mapping, and Shutdown brings the menu back. The window
 * is hidden between uses, not destroyed.
 */
#include "parts_processor/extras/frm_plp_combine_files.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "parts_processor/core/processor_screens.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/host/off_loop.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/grid.h"

namespace tsst::parts_processor {

namespace {
constexpr const char* kFilter = "Tala Vovarar Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*";
}  // namespace

// files_ is built from calls_.files, because calls has been moved from by then. This needs calls_
// to be declared before files_ in the class, since members are initialised in that order.
frmPLPCombineFiles::frmPLPCombineFiles(ui::MdiFrame& frame, Calls calls)
    : ui::Screen(frame, screen::frmPLPCombineFiles, {0, 0, 14835, 7680}, Kind::TopLevel),
      calls_(std::move(calls)),
      files_(calls_.files) {
  setCaptionText("Combine Tala Vovarar Parts Files");
  ui::setFont(this, kProcessorFont, 12);
  Label2 = ui::addLabel(this, "Label2",
                        "Combine Tala Vovarar Parts Files into a new Tala Vovarar Parts File",
                        {2520, 120, 9960, 420});
  Label1 = ui::addLabel(this, "Label1", "FILES TO COMBINE", {2520, 720, 4200, 360});
  fgFilesToCombine = ui::addGrid(this, "fgFilesToCombine", {2520, 1140, 12075, 6135});
  fgFilesToCombine->setCols(2);
  fgFilesToCombine->setFixedCols(1);
  fgFilesToCombine->setRows(1);
  fgFilesToCombine->setFixedRows(1);
  fgFilesToCombine->setColWidth(0, 204);
  fgFilesToCombine->setColWidth(1, 11904);
  fgFilesToCombine->setTextMatrix(0, 1, "FILE NAME");
  fgFilesToCombine->setEditable(false);
  auto button = [&](const char* name, const char* caption, const ui::TwRect& r) {
    QPushButton* b = ui::addButton(this, name, caption, r);
    ui::setBackColor(b, kButtonColour);
    WrapCaption(b);
    return b;
  };
  cmdSelectFiles = button("cmdSelectFiles", "ADD FILE(S)", {120, 1140, 2175, 1095});
  cmdCombineTheFiles = button("cmdCombineTheFiles", "COMBINE THE FILES", {120, 2460, 2175, 1095});
  cmdClearTheList = button("cmdClearTheList", "CLEAR THE LIST", {120, 3780, 2175, 1095});
  cmdDone = button("cmdDone", "DONE", {12720, 120, 1875, 735});

  connect(cmdSelectFiles, &QPushButton::clicked, this, [this] { cmdSelectFiles_Click(); });
  connect(cmdCombineTheFiles, &QPushButton::clicked, this, [this] { cmdCombineTheFiles_Click(); });
  connect(cmdClearTheList, &QPushButton::clicked, this, [this] { ClearFileList(); });
  connect(cmdDone, &QPushButton::clicked, this, [this] { Shutdown(); });
}

// The mapping is read last, so a failure is reported over a window that is already shown and stays
// open.
void frmPLPCombineFiles::Display() {
  ClearFileList();
  SizeForm();
  Show();
  ZOrder();
  if (!files_.GetMappingRS()) MsgBox(files_.LastError());
}

void frmPLPCombineFiles::SizeForm() {
  const ui::TwRect area = frame().workAreaTw();
  // With a work area 20835 wide starting at 600, a window 14835 wide goes to 3000 + 600 = 3600.
  setLeft((area.width - Width()) / 2 + area.left);
  setTop((area.height - Height()) / 2 + area.top);
}

void frmPLPCombineFiles::showList() {
  const auto& list = files_.Files();
  // Row 0 is the heading, so list[0] goes to row 1 and an empty list leaves one row.
  fgFilesToCombine->setRows(static_cast<int>(list.size()) + 1);
  for (size_t i = 0; i < list.size(); ++i)
    fgFilesToCombine->setTextMatrix(static_cast<int>(i) + 1, 1,
                                    QString::fromStdString(fs::stationPath(list[i])));
}

void frmPLPCombineFiles::ClearFileList() {
  files_.ClearFileList();
  showList();
}

void frmPLPCombineFiles::cmdSelectFiles_Click() {
  if (longWorkRunning()) return;
  const auto chosen = OpenFilesDialog({kFilter, "Tala Vovarar Parts Files", ""});
  if (chosen.empty()) return;
  const auto messages = files_.AddFiles(chosen);
  // The grid is filled before the boxes appear, so the accepted files are seen while the refusals
  // are read one by one.
  showList();
  for (const auto& m : messages) MsgBox(m);
}

void frmPLPCombineFiles::cmdCombineTheFiles_Click() {
  if (longWorkRunning()) return;
  if (files_.Files().empty()) {
    MsgBox("No files in the list.");
    return;
  }
  FileSaveRequest request{kFilter, "Create a New Tala Vovarar Parts File", ""};
  request.defaultExtension = "tdb";
  // The list is a database, written later with its journal beside it.
  request.companionSuffix = db::kJournalSuffix;
  const auto target = SaveFileDialog(request);
  if (!target || target->empty()) return;
  // A name without an extension gets the list's own, as the dialog's default extension does.
  std::string path = *target;
  // The dot is looked for in the file title, not in the whole path: C:\Lists\Both becomes
  // C:\Lists\Both.tdb. This comes before the check below, which must see the final name.
  if (FileTitleOf(path).find('.') == std::string::npos) path += ".tdb";
  if (calls_.files.isProcessorDatabase && calls_.files.isProcessorDatabase(path)) {
    MsgBox("The file selected is a file used by this software. You can not use this file.");
    return;
  }
  if (files_.CombineInto(path)) {
    // A successful combining has emptied the list in files_, so the grid must follow. After a
    // failure list and grid stay for another try.
    showList();
    MsgBox(files_.Message());
  } else if (!files_.LastError().empty()) {
    MsgBox(files_.LastError());
  }
}

void frmPLPCombineFiles::Shutdown() {
  // DONE and the close box both end here, so the template is released either way.
  files_.writer().ReleaseTemplate();
  if (calls_.showMenu) calls_.showMenu();
  Hide();
}

void frmPLPCombineFiles::closeEvent(QCloseEvent* e) {
  // The close box does what DONE does; the screen is put away, not destroyed.
  e->ignore();
  Shutdown();
}

}  // namespace tsst::parts_processor
