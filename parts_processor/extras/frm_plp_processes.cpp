/*
 * Lists the rows of tblProcesses and lets the operator add one or change the chosen one. Display
 * connects, reads the recordset and binds the grid, in that order, as each step needs the one
 * before. The grid is bound to processes_ itself, so it is unbound before that recordset is
 * replaced or released. Choosing a row fills the edit frame and sets editRow_ and editProcessId_,
 * without which Save Changes does nothing. followSelection_ is switched off while the code itself
 * disturbs the selection.
 */
#include "parts_processor/extras/frm_plp_processes.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "config/screen_names.h"
#include "parts_processor/core/processor_screens.h"
#include "parts_processor/core/processor_tools.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::parts_processor {

namespace {
constexpr const char* kSource = screen::frmPLPProcesses;
constexpr const char* kTable = "tblProcesses";
constexpr double kFrameTop = 4440, kFrameWidth = 5520, kFrameHeight = 5280;
// Leaves a margin of 240 on both sides: 5520 - 480 = 5040.
constexpr double kBoxWidth = kFrameWidth - 480;

// Gives the text exactly as typed, outer blanks included.
std::string boxText(const QLineEdit* box) { return box->text().toStdString(); }
}  // namespace

frmPLPProcesses::frmPLPProcesses(ui::MdiFrame& frame, Calls calls, OperatorNotices& notices)
    : ui::Screen(frame, screen::frmPLPProcesses, {0, 0, 15360, 10000}, Kind::TopLevel),
      calls_(std::move(calls)),
      notices_(notices) {
  setCaptionText("Define Processes");
  ui::setFont(this, kProcessorFont, 12);
  fgProcesses = ui::addBoundGrid(this, "fgProcesses", {240, 240, 12000, 3960});
  fgProcesses->setEditable(false);
  cmdDone = ui::addButton(this, "cmdDone", "DONE", {13560, 240, 1440, 735});
  ui::setBackColor(cmdDone, kExitButtonColour);

  // The two frames share one arrangement: three labelled boxes, Select Path and the action.
  struct Boxes {
    QLineEdit *description, *fileId, *path;
    QPushButton *select, *action;
  };
  // The order of names is fixed: description, FileID, path, select button, action button. Each
  // label takes its box's name plus "Label", as in txtDescriptionLabel.
  auto frameOf = [](QGroupBox* f, const char* fileIdLabel, const char* pathLabel,
                    const char* names[5], const char* action) {
    Boxes b;
    ui::addLabel(f, QString(names[0]) + "Label", "Description", {240, 360, kBoxWidth, 300});
    b.description = ui::addTextBox(f, names[0], "", {240, 660, kBoxWidth, 405});
    ui::addLabel(f, QString(names[1]) + "Label", fileIdLabel, {240, 1200, kBoxWidth, 300});
    b.fileId = ui::addTextBox(f, names[1], "", {240, 1500, 3000, 405});
    QLabel* path = ui::addLabel(f, QString(names[2]) + "Label", pathLabel, {240, 2040, kBoxWidth, 900});
    path->setWordWrap(true);
    b.path = ui::addTextBox(f, names[2], "", {240, 2980, kBoxWidth, 495});
    b.select = ui::addButton(f, names[3], "Select Path", {240, 3600, 2040, 615});
    // The right edge falls at 5520 - 2760 + 2520 = 5280, in line with the text boxes, which end at
    // 240 + 5040.
    b.action = ui::addButton(f, names[4], action, {kFrameWidth - 2760, 4320, 2520, 735});
    for (QPushButton* button : {b.select, b.action}) ui::setBackColor(button, kButtonColour);
    return b;
  };
  Frame1 = ui::addFrame(this, "Frame1", "Add A New Process", {240, kFrameTop, kFrameWidth, kFrameHeight});
  const char* addNames[5] = {"txtDescription", "txtFileID", "txtFilePath", "cmdPathSelect", "cmdAddProcess"};
  const Boxes add = frameOf(Frame1, "FileID (_FileID will be added to file name)",
                            "SaveFileTo (Path where files will be saved for the process. Click "
                            "Select Path to choose the drive and folder.)",
                            addNames, "Add Process");
  txtDescription = add.description;
  txtFileID = add.fileId;
  txtFilePath = add.path;
  cmdPathSelect = add.select;
  cmdAddProcess = add.action;
  Frame2 = ui::addFrame(this, "Frame2", "Edit an Existing Process",
                        {240 + kFrameWidth + 240, kFrameTop, kFrameWidth, kFrameHeight});
  const char* editNames[5] = {"txtEditDescription", "txtEidtFileID", "txtEditFilePath",
                              "cmdEditPathSelect", "cmdSaveProcessChanges"};
  const Boxes edit = frameOf(Frame2, "FileID ", "SaveFileTo ", editNames, "Save Changes");
  txtEditDescription = edit.description;
  txtEidtFileID = edit.fileId;
  txtEditFilePath = edit.path;
  cmdEditPathSelect = edit.select;
  cmdSaveProcessChanges = edit.action;

  connect(cmdDone, &QPushButton::clicked, this, [this] { Shutdown(); });
  connect(cmdAddProcess, &QPushButton::clicked, this, [this] { cmdAddProcess_Click(); });
  connect(cmdSaveProcessChanges, &QPushButton::clicked, this, [this] { SaveProcessChanges(); });
  // The number says which folder box is meant; SetPathFromPicker takes the same number with the
  // chosen folder.
  connect(cmdPathSelect, &QPushButton::clicked, this, [this] {
    if (calls_.openPicker) calls_.openPicker(1);
  });
  connect(cmdEditPathSelect, &QPushButton::clicked, this, [this] {
    if (calls_.openPicker) calls_.openPicker(2);
  });
  connect(fgProcesses->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { rowSelectionChanged(); });
}

// Members are destroyed before the base class deletes the child widgets, so without this the grid
// would outlive the recordset it points to.
frmPLPProcesses::~frmPLPProcesses() { fgProcesses->setDataSource(nullptr); }

void frmPLPProcesses::Display() {
  // A fresh screen at every opening: nothing typed, no row chosen.
  Load();
  for (QLineEdit* b : {txtDescription, txtFileID, txtFilePath}) b->clear();
  DisplayProcessInfoInEdit(0);
  SizeForm();
  Show();
  ZOrder();
  // If connecting fails, the next two steps still run: GetRS raises its closed-object error inside
  // its own trap, and DisplayInGrid finds no fields and leaves the grid unbound.
  ConnectToDB();
  GetRS();
  DisplayInGrid();
}

void frmPLPProcesses::SizeForm() {
  TrapStep(notices_, kSource, [&] {
    const ui::TwRect area = frame().workAreaTw();
    // By its outer bounds: its title bar on the work area too.
    placeOuter({area.left + 100, area.top, area.width - 200, area.height - 200});
    // DONE is placed first because the grid's width is taken from it. With a scale width of 15000,
    // DONE (1440 wide) starts at 13360 and the grid, starting at 240, becomes 12920 wide.
    ui::TwRect done = ui::geometryTw(cmdDone);
    done.left = ScaleWidth() - done.width - 200;
    ui::setGeometryTw(cmdDone, done);
    ui::TwRect grid = ui::geometryTw(fgProcesses);
    // A very narrow window would make the width negative, so it stops at 0.
    grid.width = std::max(0.0, done.left - 200 - grid.left);
    ui::setGeometryTw(fgProcesses, grid);
  });
}

void frmPLPProcesses::ConnectToDB() {
  TrapStep(notices_, kSource, [&] {
    // Released from the user down to the source: grid, recordset, connection. The old connection
    // goes before the new one opens, so a failed open leaves it null, which GetRS tests for.
    fgProcesses->setDataSource(nullptr);
    processes_ = db::Recordset();
    settingsConnection_.reset();
    settingsConnection_ = db::Connection::open(calls_.plpDefPath(), db::Origin::Own);
  });
}

void frmPLPProcesses::GetRS() {
  TrapStep(notices_, kSource, [&] {
    fgProcesses->setDataSource(nullptr);
    processes_ = db::Recordset();
    if (!settingsConnection_)
      throw vb::Error(3704, "Operation is not allowed when the object is closed.", kSource);
    // The Description order read here fixes the positions used everywhere else: grid row n is
    // record n - 1.
    processes_ = db::Recordset::openTable(settingsConnection_, kTable, {}, {{"Description"}});
  });
}

void frmPLPProcesses::DisplayInGrid() {
  // Rebinding can change the selection, and the handler would then rewrite the edit frame halfway
  // through.
  followSelection_ = false;
  fgProcesses->setDataSource(nullptr);
  // No fields means the recordset was never opened. An open table without rows still has its
  // fields, so it is bound and shows its heading row.
  if (processes_.fields().empty()) {
    followSelection_ = true;
    return;
  }
  fgProcesses->setDataSource(&processes_);
  fgProcesses->setEditable(false);
  fgProcesses->setColHidden(1, true);
  fgProcesses->AutoSize(0, fgProcesses->Cols() - 1);
  followSelection_ = true;
}

// Grid columns lie one to the right of the recordset's fields: field 2 is column 3. Callers that
// need the field index subtract 1 again. An unknown field throws, so calls belong inside a trapped
// step.
int frmPLPProcesses::gridColumn(const char* field) const {
  const int i = processes_.fieldIndex(field);
  if (i < 0)
    throw vb::Error(3265, "Item cannot be found in the collection corresponding to the requested name or ordinal.", kSource);
  return i + 1;
}

// Reads the recordset and not the grid, in the same order, so index 0 is grid row 1;
// SaveProcessChanges relies on this. A missing AutoID gives 0, while a missing value field throws.
std::vector<ProcessRow> frmPLPProcesses::shownRows() const {
  std::vector<ProcessRow> rows;
  if (processes_.fields().empty()) return rows;
  const int id = processes_.fieldIndex("AutoID"), description = gridColumn("Description") - 1,
            fileId = gridColumn("FileID") - 1, path = gridColumn("SaveFileTo") - 1;
  for (int r = 0; r < processes_.recordCount(); ++r) {
    ProcessRow row;
    row.autoId = id < 0 ? 0 : static_cast<long>(processes_.valueAt(r, id).toLong());
    row.values = {processes_.valueAt(r, description).toText(), processes_.valueAt(r, fileId).toText(),
                  processes_.valueAt(r, path).toText()};
    rows.push_back(std::move(row));
  }
  return rows;
}

void frmPLPProcesses::rowSelectionChanged() {
  if (!followSelection_) return;
  // Row 0 is the heading, so it can stand for no row chosen.
  const long row = fgProcesses->SelectedRows() > 0 ? fgProcesses->SelectedRow(0) : 0;
  DisplayProcessInfoInEdit(row);
}

void frmPLPProcesses::DisplayProcessInfoInEdit(long row) {
  // Valid rows run from 1 to Rows() - 1: with one process the grid has two rows and only row 1
  // passes. Anything else empties the frame.
  if (row <= 0 || row >= fgProcesses->Rows()) {
    editRow_ = 0;
    editProcessId_ = 0;
    for (QLineEdit* b : {txtEditDescription, txtEidtFileID, txtEditFilePath}) b->clear();
    return;
  }
  TrapStep(notices_, kSource, [&] {
    editRow_ = row;
    // The recordset has no heading row, so grid row 2 is record 1.
    editProcessId_ = static_cast<long>(processes_.valueAt(static_cast<int>(row - 1), gridColumn("AutoID") - 1).toLong());
    const int r = static_cast<int>(row);
    txtEditDescription->setText(fgProcesses->TextMatrix(r, gridColumn("Description")));
    txtEidtFileID->setText(fgProcesses->TextMatrix(r, gridColumn("FileID")));
    txtEditFilePath->setText(fgProcesses->TextMatrix(r, gridColumn("SaveFileTo")));
  });
}

void frmPLPProcesses::cmdAddProcess_Click() {
  // The edit frame is emptied and no row stays chosen, whether or not the add goes through.
  followSelection_ = false;
  fgProcesses->view()->clearSelection();
  followSelection_ = true;
  // Called directly because the handler is switched off above, and because clearing an already
  // empty selection would give no signal.
  DisplayProcessInfoInEdit(0);
  AddProcess();
}

void frmPLPProcesses::AddProcess() {
  // Set only after the write has gone through, so a refusal and a trapped error both leave it
  // false and the typed texts stay in their boxes.
  bool added = false;
  TrapStep(notices_, kSource, [&] {
    ProcessValues typed{boxText(txtDescription), boxText(txtFileID), boxText(txtFilePath)};
    // Compared with the rows as last read: with STANDARD listed, " standard " is refused as a
    // duplicate.
    if (const auto refusal = CheckNewProcess(typed, shownRows())) {
      MsgBox(*refusal, MsgButtons::OK);
      return;
    }
    // With a closed recordset shownRows is empty, so the check has nothing to compare with and can
    // pass; the write is stopped here instead.
    if (processes_.fields().empty())
      throw vb::Error(3704, "Operation is not allowed when the object is closed.", kSource);
    try {
      processes_.addNew();
      processes_.setValue("Description", typed.description);
      processes_.setValue("FileID", typed.fileId);
      processes_.setValue("SaveFileTo", typed.saveFileTo);
      processes_.update();
    } catch (...) {
      // Drops the half-filled new record, then passes the error on so that the trapped step can
      // report it.
      processes_.cancelUpdate();
      throw;
    }
    added = true;
  });
  if (!added) {
    fgProcesses->Refresh();
    return;
  }
  // Read again, so the new process takes its place in Description order.
  GetRS();
  DisplayInGrid();
  for (QLineEdit* b : {txtDescription, txtFileID, txtFilePath}) b->clear();
}

void frmPLPProcesses::SaveProcessChanges() {
  // Both are 0 while no row is chosen, and the press then ends without a message.
  if (editRow_ == 0 || editProcessId_ == 0) return;
  TrapStep(notices_, kSource, [&] {
    ProcessValues typed{boxText(txtEditDescription), boxText(txtEidtFileID), boxText(txtEditFilePath)};
    // Serves both as the index into shownRows and as the record to move to, so the two must keep
    // the same order: grid row 2 gives 1.
    const size_t chosen = static_cast<size_t>(editRow_ - 1);
    // The check is told which row is being edited, so a process can keep its own Description and
    // FileID while only its folder changes.
    if (const auto refusal = CheckProcessChanges(typed, chosen, shownRows())) {
      MsgBox(*refusal, MsgButtons::OK);
      return;
    }
    // The three values go into the chosen row in one write.
    try {
      processes_.moveTo(static_cast<int>(chosen));
      processes_.setValue("Description", typed.description);
      processes_.setValue("FileID", typed.fileId);
      processes_.setValue("SaveFileTo", typed.saveFileTo);
      processes_.update();
    } catch (...) {
      // Takes back the values already set in the row, so the recordset does not go on holding an
      // edit the database refused.
      processes_.cancelUpdate();
      throw;
    }
    // The row keeps its place and stays chosen.
    followSelection_ = false;
    // Redrawn, not read again: a new read could move the row to its sorted place while editRow_
    // still pointed at the old one. A changed Description is therefore sorted in only at the next
    // GetRS.
    fgProcesses->Refresh();
    followSelection_ = true;
    MsgBox(kChangesSaved, MsgButtons::OK);
  });
}

// Fills the box only; nothing is stored until Add Process or Save Changes is pressed.
void frmPLPProcesses::SetPathFromPicker(long target, const QString& path) {
  if (target == 1) txtFilePath->setText(path);
  else if (target == 2) txtEditFilePath->setText(path);
}

void frmPLPProcesses::Shutdown() {
  TrapStep(notices_, kSource, [&] {
    // Unbinding can change the selection, and the handler should not answer while the data is
    // being released.
    followSelection_ = false;
    fgProcesses->setDataSource(nullptr);
    followSelection_ = true;
    processes_ = db::Recordset();
    settingsConnection_.reset();
  });
  // Outside the trapped step, so an error trapped during the release does not keep the operator
  // from the menu.
  if (calls_.showMenu) calls_.showMenu();
  Hide();
}

void frmPLPProcesses::closeEvent(QCloseEvent* e) {
  // The close box leaves as DONE does; the screen is hidden, not destroyed.
  e->ignore();
  Shutdown();
}

}  // namespace tsst::parts_processor
