/*
 * Runs the screen on which an operator opens one parts database, sees its rows in an editable
 * grid, adds or deletes rows, applies the parts criteria and checks two position columns. Button
 * handlers turn down clicks while long work runs, then do slow file work through offLoop and
 * rebuild the grid from file_ afterwards. The grids point straight at recordsets held in file_ and
 * criteria_, so a grid is unbound before its recordset is released or read again. Display connects
 * names_ first, because the criteria, mapping and materials are all read through it.
 * DisplayRSInGrid sets layout_, which the two checks later use to find their columns.
 */
#include "parts_processor/editing/frm_plp_view_edit_to_parts_file.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "config/screen_names.h"
#include "parts_processor/core/long_work.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/core/processor_screens.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/editing/manual_parts_list.h"
#include "parts_processor/editing/plp_part.h"
#include "parts_processor/editing/to_parts_criteria.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::parts_processor {

namespace {
constexpr double kClientWidth = 16900, kClientHeight = 9300;
constexpr uint32_t kScreenColour = 0xFFFFC0;
constexpr const char* kOpenTitle = "Tala Vovarar Parts Files";
constexpr const char* kOpenFilter = "Tala Vovarar Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*";
constexpr const char* kHeldByRunScreen =
    "The file selected is a file is currently open in the CutQueue.  Close the file and continue?";
constexpr const char* kNoParts = "There are no parts.";

// The pointer is back to normal before every message.
void say(const std::string& text, std::optional<std::string> title = std::nullopt) {
  ui::setHourglass(false);
  MsgBox(text, MsgButtons::OK, std::move(title));
}

// Gives the part after the last slash or backslash: "C:\jobs\a.tdb" becomes "a.tdb". A path with
// no separator comes back whole, and one ending in a separator gives an empty title.
std::string titleOf(const std::string& path) {
  const auto cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}
}  // namespace

// The error is shown at once, so this belongs on the interface thread. The result is false when
// the step threw, and callers use it to decide whether to go on. Work run through offLoop uses
// trapInto instead.
template <class F>
bool frmPLPViewEditTOPartsFile::trap(F&& step) {
  return TrapStep(screen::frmPLPViewEditTOPartsFile, std::forward<F>(step),
                  [](const vb::Error& e) { say(e.report("Error: ")); });
}

template <class F>
bool frmPLPViewEditTOPartsFile::trapInto(DeferredNotices& told, F&& step) {
  return TrapStep(screen::frmPLPViewEditTOPartsFile, std::forward<F>(step), [&told](const vb::Error& e) {
    // The text is built now and captured by value, because the error object is gone by the time
    // the note is shown.
    told.note([text = e.report("Error: ")] { say(text); });
  });
}

// Callers pass lambdas that capture their locals by reference and read the outcome on the next
// line, so they count on the work being over when this returns. They ignore the result and go by
// the state of file_ instead.
bool frmPLPViewEditTOPartsFile::offLoop(const std::function<void(DeferredNotices& told)>& work) {
  return RunLongWorkTelling(processor_.hooks(), frame(), notices_, work);
}

// names_ is given a function and not a path, so each Connect asks the processor for the path of
// that moment. The function keeps a reference to processor, which must therefore outlive this
// screen.
frmPLPViewEditTOPartsFile::frmPLPViewEditTOPartsFile(ui::MdiFrame& frame, PartsProcessor& processor,
                                                     Calls calls, OperatorNotices& notices)
    : ui::Screen(frame, screen::frmPLPViewEditTOPartsFile, {0, 0, kClientWidth, kClientHeight},
                 Kind::TopLevel),
      processor_(processor),
      calls_(std::move(calls)),
      notices_(notices),
      names_([&processor] { return processor.PLPDefPath(); }, notices) {
  setCaptionText("View/Edit a TalaStop Parts File");
  ui::setFont(this, kProcessorFont, 10.5);
  ui::setBackColor(this, kScreenColour);

  struct Button {
    QPushButton** button;
    const char* name;
    const char* caption;
    ui::TwRect place;
  };
  // Each entry carries the address of a member pointer, which the loop fills. The connect calls
  // further down need those pointers, so they must stay after this loop.
  for (const Button& b :
       {Button{&cmdOpenFile, "cmdOpenFile", "OPEN TALASTOP PARTS FILE", {120, 3240, 1815, 1332}},
        Button{&cmdAddParts, "cmdAddParts", "ADD PARTS", {120, 4680, 1815, 1332}},
        Button{&cmdDeleteSelectedRows, "cmdDeleteSelectedRows", "DELETE SELECTED ROWS", {120, 6120, 1815, 1332}},
        Button{&cmdCloseFile, "cmdCloseFile", "CLOSE FILE", {120, 7560, 1815, 1332}},
        Button{&cmdDone, "cmdDone", "DONE", {14940, 180, 1755, 675}},
        Button{&cmdApplyCriteria, "cmdApplyCriteria", "Apply Criteria", {14940, 900, 1755, 675}},
        Button{&cmdCheckSpaceBalls, "cmdCheckSpaceBalls", "Check Space Balls", {14940, 1620, 1755, 675}},
        Button{&cmdCheckScribes, "cmdCheckScribes", "Check Scribes", {14940, 2340, 1755, 675}}}) {
    *b.button = ui::addButton(this, b.name, b.caption, b.place);
    ui::setFont(*b.button, kProcessorFont, 12);
    ui::setBackColor(*b.button, kButtonColour);
    WrapCaption(*b.button);
  }
  fgTOPartsFile = ui::addBoundGrid(this, "fgTOPartsFile", {2160, 3240, 12252, 5772});
  // Cells may be edited in place; each edit is written to the file at once, converted to its
  // field's type (a text in a number field is refused with the error box).
  fgTOPartsFile->setEditable(true);

  Frame1 = ui::addFrame(this, "Frame1", "Parts Criteria", {0, 0, 10812, 2835});
  fgPartsCriteria = ui::addBoundGrid(Frame1, "fgPartsCriteria", {240, 360, 10215, 2235});
  fraSpaceBalls = ui::addFrame(this, "fraSpaceBalls", "Additional Space Balls", {10920, 0, 3612, 1092});
  const char* labels[2] = {"3 Space Balls if length >=", "4 Space Balls if length >="};
  // Index 0 is the length for 3 space balls and index 1 the one for 4. The second row stands 360
  // lower: labels at 300 and 660, boxes at 270 and 630.
  for (int i = 0; i < 2; ++i) {
    lblExtraSpaceBalls[i] = ui::addLabel(fraSpaceBalls, ui::arrayName("lblExtraSpaceBalls", i),
                                         labels[i], {120, 300.0 + i * 360, 2280, 315}, ui::Align::Right);
    txtExtraSpaceBalls[i] = ui::addTextBox(fraSpaceBalls, ui::arrayName("txtExtraSpaceBalls", i), "",
                                           {2460, 270.0 + i * 360, 1020, 330});
  }

  connect(cmdOpenFile, &QPushButton::clicked, this, [this] { cmdOpenFile_Click(); });
  connect(cmdAddParts, &QPushButton::clicked, this, [this] { cmdAddParts_Click(); });
  connect(cmdDeleteSelectedRows, &QPushButton::clicked, this, [this] { cmdDeleteSelectedRows_Click(); });
  connect(cmdCloseFile, &QPushButton::clicked, this, [this] { cmdCloseFile_Click(); });
  // The test for long work stands here because Shutdown has none of its own; the other buttons'
  // handlers make it themselves.
  connect(cmdDone, &QPushButton::clicked, this, [this] {
    if (!longWorkRunning()) Shutdown();
  });
  connect(cmdApplyCriteria, &QPushButton::clicked, this, [this] { cmdApplyCriteria_Click(); });
  connect(cmdCheckScribes, &QPushButton::clicked, this, [this] { cmdCheckScribes_Click(); });
  connect(cmdCheckSpaceBalls, &QPushButton::clicked, this, [this] { cmdCheckSpaceBalls_Click(); });
}

frmPLPViewEditTOPartsFile::~frmPLPViewEditTOPartsFile() {
  // Members are destroyed before the base widget and its children, so file_ and criteria_ would go
  // while the grids still pointed at their recordsets. Unbinding first prevents that.
  fgTOPartsFile->setDataSource(nullptr);
  fgPartsCriteria->setDataSource(nullptr);
}

void frmPLPViewEditTOPartsFile::Display() {
  // Every opening starts as a freshly loaded screen: no file open.
  fgTOPartsFile->setDataSource(nullptr);
  file_.Release();
  layout_ = {};
  trap([&] { SizeForm(); });
  Show();
  ZOrder();
  // This must come before the reads below, which need the connection it opens. If it fails, the
  // criteria, mapping and materials steps still run and each shows its own error.
  ConnectToPartsCriteriaDB();
  GetPartsCriteriaRS();
  DisplayPartsCriteria();
  GetMappingRS();
  GetMaterialsRS();
  GetExtraSpaceBalls();
  const ProcessorSettings& s = processor_.settings();
  // Set on every opening, so a change in the processor's settings takes effect the next time the
  // screen is displayed.
  cmdCheckScribes->setVisible(s.ScribesEnabled());
  cmdCheckSpaceBalls->setVisible(s.SpaceBallsEnabled());
  fraSpaceBalls->setVisible(s.SpaceBallsEnabled());
}

void frmPLPViewEditTOPartsFile::SizeForm() {
  const ui::TwRect area = frame().workAreaTw();
  // By its outer bounds: its title bar on the work area too.
  placeOuter({area.left + 100, area.top, area.width - 200, area.height - 200});
  const double w = Width(), h = Height();
  const ui::TwRect g = ui::geometryTw(fgTOPartsFile);
  // The grid runs under the right-hand buttons without covering them: it starts at 3240, and the
  // lowest of them ends at 2340 + 675 = 3015. With a width of 17000 the grid gets 17000 - 2160 -
  // 200 = 14640. On a very small work area the size stops at zero and does not turn negative.
  ui::setGeometryTw(fgTOPartsFile, {g.left, g.top, std::max(0.0, w - g.left - 200),
                                    std::max(0.0, h - g.top - 200)});
  for (QPushButton* b : {cmdDone, cmdApplyCriteria, cmdCheckSpaceBalls, cmdCheckScribes}) {
    ui::TwRect r = ui::geometryTw(b);
    // Keeps the button 200 from the right edge: at a width of 17000, a button 1755 wide starts at
    // 15045.
    r.left = w - r.width - 200;
    ui::setGeometryTw(b, r);
  }
}

void frmPLPViewEditTOPartsFile::Shutdown() {
  // Saving the lengths has a trap of its own, so an error there is shown but the file and the
  // connection are still released.
  trap([&] { UpdateSpaceBalls(); });
  trap([&] {
    fgTOPartsFile->setDataSource(nullptr);
    fgPartsCriteria->setDataSource(nullptr);
    file_.Release();
    layout_ = {};
    mapping_ = {};
    criteria_ = {};
    names_.Release();
  });
  if (calls_.showMenu) calls_.showMenu();
  Hide();
}

void frmPLPViewEditTOPartsFile::closeEvent(QCloseEvent* e) {
  // The close box does what DONE does; the screen is hidden, not destroyed.
  e->ignore();
  // The event is already ignored, so during long work the close box does nothing. Shutdown would
  // release file_ while the work is using it.
  if (longWorkRunning()) return;
  Shutdown();
}

// ---- The open file ----

void frmPLPViewEditTOPartsFile::cmdOpenFile_Click() {
  if (longWorkRunning()) return;
  std::optional<std::string> chosen;
  if (!trap([&] {
        FileOpenRequest request;
        request.title = kOpenTitle;
        request.filter = kOpenFilter;
        chosen = OpenFileDialog(request);
      }))
    return;
  // A cancelled dialog keeps the file open before.
  if (!chosen || chosen->empty()) return;
  const std::string name = *chosen;
  bool refused = false, held = false;
  // The return inside the lambda leaves only the lambda; the outcome travels in refused and held,
  // and the messages follow once the trap is done. If either check throws, the choice is dropped
  // and the present file stays open.
  if (!trap([&] {
        refused = processor_.IsProcessorDatabase(name);
        if (refused) return;
        // The run screen holds the file under this spelling or another of the same path.
        if (processor_.IsFileOpenInRunScreen(name)) {
          held = true;
        } else if (calls_.runScreenFile) {
          const std::string open = calls_.runScreenFile();
          // An empty name means the run screen has no file open, so it is never compared.
          held = !open.empty() && SameFileOnDisk(open, name);
        }
      }))
    return;
  if (refused) {
    MsgBox(kProcessorDatabaseRefusal, MsgButtons::OK);
    return;
  }
  if (held) {
    // Nothing on this screen has changed up to here, so answering No leaves the earlier file open
    // and displayed. On Yes, the run screen must let go of the file before it is opened here.
    if (MsgBox(kHeldByRunScreen, MsgButtons::YesNo, std::string()) != MsgResult::Yes) return;
    if (!trap([&] { processor_.CloseFileInRunScreen(); })) return;
  }
  partsFilePath_ = name;
  partsFileTitle_ = titleOf(name);
  // The file is opened and its rows read off the loop; the grid holds nothing meanwhile.
  fgTOPartsFile->setDataSource(nullptr);
  layout_ = {};
  offLoop([&](DeferredNotices& told) {
    // Two separate traps: the rows are asked for even when the opening failed, so one bad file can
    // bring two messages.
    trapInto(told, [&] { file_.MakeConnection(partsFilePath_); });
    trapInto(told, [&] { file_.GetRS(); });
  });
  // Runs whatever came of the work; if no file is open it leaves the grid empty.
  DisplayRSInGrid();
}

// Opens partsFilePath_ again but reads no rows and leaves the grid unbound. GetRS and then
// DisplayRSInGrid have to follow before the operator sees anything.
void frmPLPViewEditTOPartsFile::MakeConnection() {
  fgTOPartsFile->setDataSource(nullptr);
  layout_ = {};
  offLoop([&](DeferredNotices& told) {
    trapInto(told, [&] { file_.MakeConnection(partsFilePath_); });
  });
}

void frmPLPViewEditTOPartsFile::GetRS() {
  fgTOPartsFile->setDataSource(nullptr);
  offLoop([&](DeferredNotices& told) { trapInto(told, [&] { file_.GetRS(); }); });
}

void frmPLPViewEditTOPartsFile::DisplayRSInGrid() {
  trap([&] {
    fgTOPartsFile->setDataSource(nullptr);
    layout_ = {};
    if (!file_.isOpen()) return;
    fgTOPartsFile->setDataSource(&file_.PartsRecordset());
    // The empty first entry stands for grid column 0, which holds no field, so that an index in
    // names and in layout_.columns equals the grid column. Three fields give four entries, with
    // the fields at 1 to 3.
    std::vector<std::string> names(1);
    for (int c = 1; c < fgTOPartsFile->Cols(); ++c)
      names.push_back(fgTOPartsFile->TextMatrix(0, c).toStdString());
    // The field names must be read from row 0 before this point, because the loop below overwrites
    // them with the operator's captions.
    layout_ = LayOutPartsColumns(names, mapping_, processor_.settings());
    for (int c = 1; c < fgTOPartsFile->Cols(); ++c) {
      const PartsColumn& col = layout_.columns[static_cast<size_t>(c)];
      fgTOPartsFile->setTextMatrix(0, c, QString::fromStdString(col.caption));
      fgTOPartsFile->setColHidden(c, col.hidden);
    }
    // With column 0 alone the range would run from 1 to 0, so sizing is skipped.
    if (fgTOPartsFile->Cols() > 1) fgTOPartsFile->AutoSize(1, fgTOPartsFile->Cols() - 1);
  });
}

void frmPLPViewEditTOPartsFile::GetMappingRS() {
  trap([&] {
    mapping_ = {};
    const auto& conn = names_.SettingsConnection();
    if (!conn)
      throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.", db::kErrSource);
    // The copy is cut loose from the connection, so later layouts can use it without one.
    // criteria_ stays connected, since DisplayPartsCriteria tests for that before binding.
    mapping_ = db::Recordset::openTable(conn, "tblPartsFileMapping", {}, {{"IDNum"}}).disconnected();
  });
}

// Needs no trap here: OpenMaterials catches and shows its own errors.
void frmPLPViewEditTOPartsFile::GetMaterialsRS() { names_.OpenMaterials(); }

void frmPLPViewEditTOPartsFile::cmdCloseFile_Click() {
  if (longWorkRunning()) return;
  trap([&] { fgTOPartsFile->setDataSource(nullptr); });
  // Released only after the grid is unbound. The path and title are kept, so FilePath and
  // FileTitle still name the last file.
  file_.Release();
  layout_ = {};
}

void frmPLPViewEditTOPartsFile::cmdDeleteSelectedRows_Click() {
  if (longWorkRunning()) return;
  if (!file_.isOpen() || file_.PartsRecordset().recordCount() == 0 ||
      fgTOPartsFile->SelectedRows() == 0)
    return;
  if (MsgBoxDefault("Are you sure you want to deleted the selected rows?", MsgButtons::YesNo,
                    MsgResult::No, "Confirm Delete") != MsgResult::Yes)
    return;
  db::Recordset& rs = file_.PartsRecordset();
  // The selection lives in the grid and is lost when the grid is unbound, so it is turned into
  // keys first. Keys also stay right while rows disappear, where row numbers would shift.
  std::vector<int64_t> keys;
  const bool read = trap([&] {
    // The key by its name, wherever the column stands.
    const int key = rs.fieldIndex("AutoIDNum");
    if (key < 0)
      throw vb::Error(db::kErrItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal.", db::kErrSource);
    const std::vector<int> rows = fgTOPartsFile->SelectedRowList();
    keys.reserve(rows.size());
    // Grid row 0 is the header, so grid row n is record n - 1: selected rows 2 and 5 read records
    // 1 and 4.
    for (int row : rows) keys.push_back(rs.valueAt(row - 1, key).toLong());
  });
  // If even one key could not be read, nothing is deleted.
  if (!read) return;
  // The rows are deleted and the file read again off the loop.
  fgTOPartsFile->setDataSource(nullptr);
  offLoop([&](DeferredNotices& told) { trapInto(told, [&] { file_.DeleteParts(keys); }); });
  DisplayRSInGrid();
}

// ---- Adding parts ----

void frmPLPViewEditTOPartsFile::cmdAddParts_Click() {
  if (longWorkRunning()) return;
  if (!file_.isOpen()) return;
  if (!trap([&] {
        if (calls_.openAddParts) calls_.openAddParts();
      }))
    return;
  // Reached only when opening the dialog did not throw; after an error this screen stays in view.
  Hide();
}

bool frmPLPViewEditTOPartsFile::AddParts(const cPLPPart& part) {
  // The grid is laid out again when the dialog ends.
  fgTOPartsFile->setDataSource(nullptr);
  const bool stored = trap([&] { file_.AddParts(part, partsFileTitle_); });
  if (stored) {
    // Only names of a stored line are registered.
    names_.CheckForNewPart(part.Part());
    names_.CheckForNewMaterial(part.Material());
  }
  // Tells only whether the row was stored. An error in registering a name is shown by names_ and
  // leaves the result true, because the line is already in the file.
  return stored;
}

// Has to follow a run of AddParts calls, which leave the grid unbound; it reads the rows again and
// binds them.
void frmPLPViewEditTOPartsFile::UpdateRecordSetAfterAddParts() {
  GetRS();
  DisplayRSInGrid();
}

// ---- The criteria ----

void frmPLPViewEditTOPartsFile::ConnectToPartsCriteriaDB() {
  // The old criteria belong to the connection that Connect closes before opening a new one, so the
  // grid and the recordset let go of it first.
  fgPartsCriteria->setDataSource(nullptr);
  criteria_ = {};
  names_.Connect();
}

void frmPLPViewEditTOPartsFile::GetPartsCriteriaRS() {
  trap([&] {
    fgPartsCriteria->setDataSource(nullptr);
    // Emptied before the read, so that after a failure DisplayPartsCriteria finds no connected
    // recordset and leaves the grid blank.
    criteria_ = {};
    const auto& conn = names_.SettingsConnection();
    if (!conn)
      throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.", db::kErrSource);
    criteria_ = db::Recordset::openTable(conn, "tblPartsCriteria", {}, {{"Part"}});
  });
}

void frmPLPViewEditTOPartsFile::DisplayPartsCriteria() {
  // Each step that fails is passed over in silence and the next one runs.
  auto quietly = [](auto&& step) {
    try {
      step();
    } catch (...) {
    }
  };
  quietly([&] { fgPartsCriteria->setDataSource(nullptr); });
  if (!criteria_.isConnected()) return;
  quietly([&] { fgPartsCriteria->setDataSource(&criteria_); });
  const ProcessorSettings& s = processor_.settings();
  // Columns by their place in the table: the key, Part, Valid_Part, B_Grade, Pocket_Holes,
  // Space_Ball_Loc, Panel, Min_Panel_Width, Process, Switch_Dims, Reverse_Scribes.
  const std::pair<int, bool> hidden[] = {
      {1, true},  {3, true},
      {9, true},  {4, !s.BGradeAllowed()},
      {5, !s.PocketHolesEnabled()}, {6, !s.SpaceBallsEnabled()},
      {7, !s.PanelsAllowed()},      {8, !s.PanelsAllowed()},
      {11, !s.ScribesEnabled()}};
  // Each column has its own guard, so one that is missing does not stop the rest. Passing false
  // shows a column again after its setting was turned on. Part (2) and Switch_Dims (10) are not in
  // the list and are left as they are. The copies col = col are needed because C++17 lambdas
  // cannot capture structured bindings directly.
  for (const auto& [col, hide] : hidden)
    quietly([&, col = col, hide = hide] { fgPartsCriteria->setColHidden(col, hide); });
  quietly([&] { fgPartsCriteria->AutoSize(1, fgPartsCriteria->Cols() - 1); });
}

void frmPLPViewEditTOPartsFile::UpdatePartsCriteriaAfterNewParts() {
  GetPartsCriteriaRS();
  DisplayPartsCriteria();
}

void frmPLPViewEditTOPartsFile::GetExtraSpaceBalls() {
  trap([&] {
    for (int i = 0; i < 2; ++i)
      txtExtraSpaceBalls[i]->setText(
          QString::fromStdString(processor_.spaceBalls().ExtraSpaceBallLength(i + 1)));
  });
}

// Box 0 is stored as length 1 and box 1 as length 2, with outer blanks removed, so " 96 " is
// stored as "96". It has no trap: an error goes to the caller, and one on the first length leaves
// the second unsaved.
void frmPLPViewEditTOPartsFile::UpdateSpaceBalls() {
  for (int i = 0; i < 2; ++i)
    processor_.spaceBalls().setExtraSpaceBallLength(
        i + 1, txtExtraSpaceBalls[i]->text().trimmed().toStdString());
}

void frmPLPViewEditTOPartsFile::cmdApplyCriteria_Click() {
  if (longWorkRunning()) return;
  if (!file_.isOpen()) return;
  if (file_.PartsRecordset().recordCount() == 0) {
    say(kNoParts);
    return;
  }
  ui::setHourglass(true);
  // Both grids are unbound because the work below changes and rereads tables while the interface
  // is still alive.
  fgTOPartsFile->setDataSource(nullptr);
  fgPartsCriteria->setDataSource(nullptr);
  GetPartsCriteriaRS();
  // The rules say why they stop; the pointer is normal for their messages.
  ui::setHourglass(false);
  // Settings and box texts are copied here, before the work starts, so the work off the loop
  // touches neither the settings nor the widgets.
  const CriteriaSwitches switches = SwitchesOf(processor_.settings());
  std::array<std::string, 2> texts = {txtExtraSpaceBalls[0]->text().toStdString(),
                                      txtExtraSpaceBalls[1]->text().toStdString()};
  // The criteria are applied and the file read again off the loop; what the rules tell is shown
  // once they are done. Both grids then show the tables as they now are, whatever the run came
  // to.
  TOPartsCriteria::Result result = TOPartsCriteria::Result::Failed;
  offLoop([&](DeferredNotices& told) {
    trapInto(told, [&] {
      const TOPartsCriteria rules(names_.SettingsConnection(), switches, told);
      result = rules.ApplyPartsCriteria(file_.PartsConnection(), texts);
    });
    // Notes are shown in order, so the hourglass returns after the rules' messages. An error from
    // the reading below comes later still, and say sets the pointer back to normal for it.
    told.note([] { ui::setHourglass(true); });
    trapInto(told, [&] { file_.GetRS(); });
  });
  // The rules receive texts by reference and may change them, so the boxes take them back only
  // after a successful run with space balls enabled. Otherwise what the operator typed stays.
  if (result == TOPartsCriteria::Result::Applied && switches.spaceBallsEnabled)
    for (int i = 0; i < 2; ++i) txtExtraSpaceBalls[i]->setText(QString::fromStdString(texts[i]));
  ui::setHourglass(true);
  DisplayPartsCriteria();
  DisplayRSInGrid();
  ui::setHourglass(false);
}

void frmPLPViewEditTOPartsFile::runCheck(bool scribes) {
  if (longWorkRunning()) return;
  if (!file_.isOpen()) return;
  if (file_.PartsRecordset().recordCount() == 0) {
    say(kNoParts);
    return;
  }
  PositionCheck result;
  // No exit below resets the pointer itself: on an error trap does it through say, and otherwise
  // the closing say does.
  ui::setHourglass(true);
  if (!trap([&] {
        // The check reads the text shown in the grid, not the file. The header row is left out of
        // the count, so 11 grid rows mean 10 parts, and max keeps the count from going below zero.
        result = CheckPositionColumn(
            scribes ? PositionList::Scribes : PositionList::SpaceBalls,
            std::max(0, fgTOPartsFile->Rows() - 1), layout_.lengthColumn,
            scribes ? layout_.scribesColumn : layout_.spaceBallsColumn,
            [this](int row, int col) { return fgTOPartsFile->TextMatrix(row, col).toStdString(); });
      }))
    return;
  if (result.kind == PositionCheck::Kind::Fault) {
    // The operator is shown exactly the faulty cell.
    fgTOPartsFile->SelectCell(result.row, result.column);
    fgTOPartsFile->ShowCell(result.row, result.column);
  }
  // Reports every outcome, not just a fault; by now a faulty cell is already selected and scrolled
  // into view behind the message.
  say(result.text, result.title);
}

void frmPLPViewEditTOPartsFile::cmdCheckScribes_Click() { runCheck(true); }
void frmPLPViewEditTOPartsFile::cmdCheckSpaceBalls_Click() { runCheck(false); }

}  // namespace tsst::parts_processor
