/*
 * Lets the operator type parts, keeps them as rows of a template database and copies that database
 * out as a parts file. The entry panel checks a line, list_ stores it and a bound grid shows the
 * list's recordset. The panel also holds the mapping recordset, which supplies captions and column
 * visibility and so must be opened before the steps that use it. The grid points into a recordset
 * owned by list_, so it is detached before the list is reconnected or copied. A step run through
 * trap reports its error and lets the caller go on.
 */
#include "parts_processor/editing/frm_plp_manual_parts_entry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "config/screen_names.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/core/processor_screens.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/editing/entry_panel.h"
#include "parts_processor/editing/plp_part.h"
#include "platform/db/database.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/grid.h"

namespace tsst::parts_processor {

namespace {
constexpr double kClientWidth = 17550, kClientHeight = 9915;
// The fields lie below the caption of the frame that holds them, not over it.
constexpr double kFrameCaption = 300;
// ADD / EDIT FIELDS at the entry frame's top right; the user fields' designed width.
constexpr double kDefineFieldsTop = 300, kUserFieldGridWidth = 3555;
// The field selection's designed place over the parts grid, its grid's designed width and
// SAVE CHANGES and CANCEL's designed left, and their margin to the selection's right border.
constexpr ui::TwRect kFieldSelection{2280, 3900, 13995, 5895};
constexpr double kFieldSelectionGridLeft = 240, kFieldSelectionGridWidth = 9375;
constexpr double kFieldSelectionButtonsLeft = 11280, kFieldSelectionButtonWidth = 1755;
// 13995 - 11280 - 1755 leaves a margin of 960.
constexpr double kFieldSelectionButtonsMargin =
    kFieldSelection.width - kFieldSelectionButtonsLeft - kFieldSelectionButtonWidth;
constexpr const char* kNoParts = "There are no parts to save.";
constexpr const char* kSaveTitle = "Create Parts File";
constexpr const char* kSaveFilter = "Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*";

std::string trimmed(const QString& s) { return s.trimmed().toStdString(); }

constexpr const char* kSource = screen::frmPLPManualPartsEntry;

// The file's title as a dialog gives it: the name after the last folder separator.
std::string titleOf(const std::string& path) {
  // Either separator ends a folder: C:\Cutlists\job.tdb and C:/Cutlists/job.tdb both give job.tdb.
  const auto cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The name typed without an extension gets ".tdb".
std::string withDefaultExtension(const std::string& path) {
  // The dot is looked for in the title alone, so a dot in a folder name does not count:
  // C:\v1.2\job becomes C:\v1.2\job.tdb, while job.txt stays as it is.
  const std::string title = titleOf(path);
  return title.find('.') == std::string::npos ? path + ".tdb" : path;
}
}  // namespace

// The result tells whether the step ran to its end. After a failure the code following the call
// still runs, so a caller whose next step depends on this one has to test the result.
template <class F>
bool frmPLPManualPartsEntry::trap(F&& step) {
  return TrapStep(notices_, kSource, std::forward<F>(step));
}

frmPLPManualPartsEntry::frmPLPManualPartsEntry(ui::MdiFrame& frame, PartsProcessor& processor,
                                               Calls calls, OperatorNotices& notices)
    : ui::Screen(frame, screen::frmPLPManualPartsEntry, {0, 0, kClientWidth, kClientHeight},
                 Kind::TopLevel),
      processor_(processor),
      calls_(std::move(calls)),
      notices_(notices),
      list_([&processor] {
        std::string folder = processor.DataFolder();
        if (folder.empty() || folder.back() != '\\') folder += '\\';
        return folder + kManualTemplate;
      }),
      names_([&processor] { return processor.PLPDefPath(); }, notices) {
  setCaptionText("Manually Create a TalaStop Parts File");
  ui::setFont(this, kProcessorFont, 9.75);

  Frame1 = ui::addFrame(this, "Frame1", "Fields for a manual part:", {360, 240, 14235, 3375});
  panel = new PartEntryPanel(EntryVariant::ManualScreen, processor.settings(), Frame1);
  ui::setGeometryTw(panel, {0, kFrameCaption, 14235, 3375 - kFrameCaption});
  cmdDefineFields = ui::addButton(Frame1, "cmdDefineFields", "ADD / EDIT FIELDS", {12120, 300, 1755, 1035});
  panel->setKeyboardOrder({cmdDefineFields});
  cmdDone = ui::addButton(this, "cmdDone", "DONE", {15600, 525, 1755, 1035});
  ui::setBackColor(cmdDone, kExitButtonColour);
  struct Left {
    QPushButton** button;
    const char* name;
    const char* caption;
    double top;
  };
  // Each entry carries the address of the member it fills, so the loop can give the five buttons
  // one size and colour while the other methods still reach them by name.
  for (const Left& l : {Left{&cmdAddTheParts, "cmdAddTheParts", "ADD THE PARTS", 3900},
                        Left{&cmdSaveToFile, "cmdSaveToFile", "SAVE FILE", 5100},
                        Left{&cmdSaveAndOpen, "cmdSaveAndOpen", "SAVE FILE AND OPEN IN CUTQUEUE", 6300},
                        Left{&cmdDeleteSelectedRows, "cmdDeleteSelectedRows", "DELETE SELECTED ROWS", 7500},
                        Left{&cmdDeleteAllParts, "cmdDeleteAllParts", "DELETE ALL PARTS", 8700}}) {
    *l.button = ui::addButton(this, l.name, l.caption, {360, l.top, 1755, 1035});
    ui::setBackColor(*l.button, kButtonColour);
    WrapCaption(*l.button);
  }
  ui::setBackColor(cmdDefineFields, kButtonColour);
  WrapCaption(cmdDefineFields);
  fgManualParts = ui::addBoundGrid(this, "fgManualParts", {2280, 3960, 13815, 4335});

  fraUserLabels = ui::addFrame(this, "fraUserLabels", "SELECT FIELDS FOR MANUAL PARTS", kFieldSelection);
  fgUserLabels = ui::addGrid(fraUserLabels, "fgUserLabels",
                             {kFieldSelectionGridLeft, 360, kFieldSelectionGridWidth, 4215});
  fgUserLabels->setEditable(true);
  cmdMappingGridSaveChanges = ui::addButton(fraUserLabels, "cmdMappingGridSaveChanges", "SAVE CHANGES",
                                            {kFieldSelectionButtonsLeft, 600, kFieldSelectionButtonWidth, 1035});
  cmdCanel = ui::addButton(fraUserLabels, "cmdCanel", "CANCEL", {kFieldSelectionButtonsLeft, 2220, kFieldSelectionButtonWidth, 1035});
  ui::setBackColor(cmdMappingGridSaveChanges, kButtonColour);
  ui::setBackColor(cmdCanel, kExitButtonColour);
  // Drawn over the parts grid, so it paints its own background.
  fraUserLabels->setAutoFillBackground(true);
  fraUserLabels->hide();
  fraUserLabels->raise();

  // Row 0 is the heading, and only the label (column 3) and the tick (column 5) may be edited. The
  // label is remembered now because the cell already holds the new text when AfterEdit runs.
  fgUserLabels->BeforeEdit = [this](int row, int col, bool& cancel) {
    if (row < 1 || (col != 3 && col != 5)) {
      cancel = true;
      return;
    }
    // Kept as every label is kept, trimmed and in capitals: a refused edit of a label stored in
    // small letters puts back its capitalised form, which the next SAVE CHANGES writes.
    if (col == 3) labelBeforeEdit_ = NormalLabel(fgUserLabels->TextMatrix(row, 3).toStdString());
  };
  // Judges an edit that is already in the cell: a refused label is replaced by the remembered one,
  // an accepted one by its normalised form.
  fgUserLabels->AfterEdit = [this](int row, int col) {
    if (col == 3) {
      std::vector<std::string> labels;
      for (int r = 1; r < fgUserLabels->Rows(); ++r)
        labels.push_back(fgUserLabels->TextMatrix(r, 3).toStdString());
      // The labels leave out the heading, so grid row r is index r - 1: an edit in row 3 is
      // checked as index 2.
      const std::string typed = labels[static_cast<size_t>(row - 1)];
      if (auto refusal = LabelRefusal(labels, static_cast<size_t>(row - 1), typed)) {
        fgUserLabels->setTextMatrix(row, 3, QString::fromStdString(labelBeforeEdit_));
        MsgBox(*refusal, MsgButtons::OK);
      } else {
        fgUserLabels->setTextMatrix(row, 3, QString::fromStdString(NormalLabel(typed)));
      }
    } else if (col == 5) {
      // Column 4 holds the required flag and is hidden from the operator, so the message explains
      // why the tick comes back.
      if (fgUserLabels->Checked(row, 4) && !fgUserLabels->Checked(row, 5)) {
        fgUserLabels->setChecked(row, 5, true);
        MsgBox(kRequiredField, MsgButtons::OK);
      }
    }
  };

  connect(cmdAddTheParts, &QPushButton::clicked, this, [this] { cmdAddTheParts_Click(); });
  connect(cmdDeleteSelectedRows, &QPushButton::clicked, this, [this] { cmdDeleteSelectedRows_Click(); });
  connect(cmdDeleteAllParts, &QPushButton::clicked, this, [this] { cmdDeleteAllParts_Click(); });
  connect(cmdSaveToFile, &QPushButton::clicked, this, [this] { cmdSaveToFile_Click(); });
  connect(cmdSaveAndOpen, &QPushButton::clicked, this, [this] { cmdSaveAndOpen_Click(); });
  connect(cmdDefineFields, &QPushButton::clicked, this, [this] { cmdDefineFields_Click(); });
  connect(cmdMappingGridSaveChanges, &QPushButton::clicked, this,
          [this] { cmdMappingGridSaveChanges_Click(); });
  connect(cmdCanel, &QPushButton::clicked, this, [this] { cmdCanel_Click(); });
  connect(cmdDone, &QPushButton::clicked, this, [this] { Shutdown(); });
}

frmPLPManualPartsEntry::~frmPLPManualPartsEntry() {
  // The grid is a child widget, which Qt deletes after this class's members are gone. Detaching it
  // here keeps it from pointing at the recordset of a destroyed list_.
  fgManualParts->setDataSource(nullptr);
}

// Opens the screen with an empty list. The order matters: GetMappingRS needs the connection made
// by Connect, the caption and column steps need the mapping it opens, and SetGridColsToShow needs
// the names gathered by DisplayPartsRSInGrid. Trapped steps report and go on; an error thrown
// outside them is shown by the catch below, which closes the screen again.
void frmPLPManualPartsEntry::Display() {
  try {
    trap([&] { SizeForm(); });
    names_.Connect();
    GetMappingRS();
    Show();
    ZOrder();
    names_.OpenPartsCriteria();
    names_.OpenMaterials();
    panel->LoadMaterialCombo(names_);
    panel->LoadPartCombo(names_);
    // Every opening starts from the design state: the numbers typed last time are gone.
    for (QLineEdit* e : {panel->txtThickness, panel->txtWidth, panel->txtLength, panel->txtScribes,
                         panel->txtSpaceBalls})
      e->clear();
    ConnectToDB();
    // Rows left in the template from an earlier session are removed before the recordset is opened
    // and bound.
    DeleteAllParts();
    GetPartsRS();
    DisplayPartsRSInGrid();
    SetGridColsToShow();
    SetPartLabels();
    SizeGridColumns();
    panel->InitializeUserFieldGrid();
    panel->SetUserFieldsToShow();
    fraUserLabels->hide();
    MappingGridEnable(false);
    Show();
    ZOrder();
    panel->EnableOptions(cmdSaveAndOpen);
  } catch (const std::exception& e) {
    ShowErrorBox(notices_, e, -1, kSource);
    Shutdown();
  }
}

// Lays the screen out anew at every Display, so it must work from whatever layout the last call
// left. Positions depend on each other in order: DONE is set from the right edge, the entry frame
// ends before DONE, and the panel and ADD / EDIT FIELDS follow the frame.
void frmPLPManualPartsEntry::SizeForm() {
  const ui::TwRect area = frame().workAreaTw();
  // By its outer bounds: its title bar on the work area too.
  placeOuter({area.left + 100, area.top + 100, area.width - 200, area.height - 200});
  // Read after the placing, so that everything below follows the new size.
  const double w = Width(), h = Height();
  const ui::TwRect parts = ui::geometryTw(fgManualParts);
  ui::setGeometryTw(fgManualParts, {parts.left, parts.top, w - parts.left - 200, h - parts.top - 200});
  ui::TwRect done = ui::geometryTw(cmdDone);
  done.left = w - done.width - 200;
  ui::setGeometryTw(cmdDone, done);
  ui::TwRect frame1 = ui::geometryTw(Frame1);
  // The frame starts at 360, so taking off 600 leaves 240 between it and DONE. With w at 17550,
  // DONE goes to 15595 and the frame becomes 14995 wide, ending at 15355.
  frame1.width = done.left - 600;
  ui::setGeometryTw(Frame1, frame1);
  ui::setGeometryTw(panel, {0, kFrameCaption, frame1.width, frame1.height - kFrameCaption});
  // The user fields reach to the screen's right edge less the margin, the frame clipping them,
  // but never under ADD / EDIT FIELDS at the frame's right edge. Where the frame is too narrow to
  // hold the grid at its designed width beside the button (a desktop of 1024x768), the button
  // stands below DONE instead and the grid has the frame's width.
  {
    QWidget* grid = panel->fgUserFieldEntries;
    ui::TwRect g = ui::geometryTw(grid);
    // The grid's left is counted from the frame's left edge, as the panel starts there; adding the
    // frame's own left gives screen coordinates, in which gridRight is also kept.
    const double gridLeft = frame1.left + g.left;
    ui::TwRect fields = ui::geometryTw(cmdDefineFields);
    fields.left = frame1.width - fields.width - 200;
    fields.top = kDefineFieldsTop;
    // With a frame 14995 wide starting at 360, the button goes to 13040 within it and the grid may
    // reach 13280 on the screen. The designed width of 3555 then fits if the grid starts at 9725
    // or further left.
    double gridRight = frame1.left + fields.left - 120;
    if (gridRight - gridLeft >= kUserFieldGridWidth) {
      if (cmdDefineFields->parentWidget() != Frame1) cmdDefineFields->setParent(Frame1);
    } else {
      if (cmdDefineFields->parentWidget() != this) cmdDefineFields->setParent(this);
      // The button is now a child of the screen, so these are screen coordinates and not frame
      // coordinates. The geometry is set after the change of parent for the same reason.
      fields = {done.left, done.top + done.height + 200, fields.width, fields.height};
      gridRight = frame1.left + frame1.width - 200;
    }
    ui::setGeometryTw(cmdDefineFields, fields);
    // Qt hides a widget when its parent changes, so the button has to be shown again.
    cmdDefineFields->show();
    // Turns the right edge back into a width, kept within the screen's margin and never below
    // zero.
    g.width = std::max(0.0, std::min(w - 200, gridRight) - gridLeft);
    ui::setGeometryTw(grid, g);
    panel->recordUserFieldGridMaxSize();
  }
  // The field selection lies over the parts grid at its designed place and size where the screen
  // holds it. On a screen too narrow for that (a desktop of 1024x768) it ends at the screen's
  // right margin, as the parts grid does, and SAVE CHANGES and CANCEL move in to keep their
  // designed margin from its right border; its grid keeps its designed width while it fits
  // beside them.
  {
    ui::TwRect selection = kFieldSelection;
    // With w at 15000 the selection becomes 12520 wide, the buttons go to 12520 - 960 - 1755 =
    // 9805, and the grid gets 9805 - 480 = 9325 instead of 9375. From w = 16475 upwards the
    // designed sizes hold.
    selection.width = std::max(0.0, std::min(kFieldSelection.width, w - selection.left - 200));
    ui::setGeometryTw(fraUserLabels, selection);
    const double buttonsLeft =
        std::min(kFieldSelectionButtonsLeft,
                 selection.width - kFieldSelectionButtonsMargin - kFieldSelectionButtonWidth);
    for (QPushButton* b : {cmdMappingGridSaveChanges, cmdCanel}) {
      ui::TwRect r = ui::geometryTw(b);
      r.left = buttonsLeft;
      ui::setGeometryTw(b, r);
    }
    // As far from the buttons as from the selection's left border.
    ui::TwRect g = ui::geometryTw(fgUserLabels);
    g.width = std::max(0.0, std::min(kFieldSelectionGridWidth,
                                     buttonsLeft - 2 * kFieldSelectionGridLeft));
    ui::setGeometryTw(fgUserLabels, g);
  }
  ui::TwRect all = ui::geometryTw(cmdDeleteAllParts);
  // The delete buttons are stacked from the bottom edge upwards, so this one is placed first and
  // the other stands 200 above it. With h at 9915 their tops come to 8680 and 7445.
  all.top = h - all.height - 200;
  ui::setGeometryTw(cmdDeleteAllParts, all);
  ui::TwRect sel = ui::geometryTw(cmdDeleteSelectedRows);
  sel.top = all.top - sel.height - 200;
  ui::setGeometryTw(cmdDeleteSelectedRows, sel);
}

// The grid lets go first, since connecting again may replace the recordset it is bound to.
void frmPLPManualPartsEntry::ConnectToDB() {
  trap([&] {
    fgManualParts->setDataSource(nullptr);
    list_.ConnectToDB();
  });
}

// Traps nothing itself, so that a failure here ends the step in CreatePartsFile before the
// template is copied.
void frmPLPManualPartsEntry::DisConnectFromDB() {
  fgManualParts->setDataSource(nullptr);
  list_.DisConnectFromDB();
}

void frmPLPManualPartsEntry::DeleteAllParts() {
  trap([&] { list_.DeleteAllParts(); });
}

void frmPLPManualPartsEntry::GetPartsRS() {
  trap([&] { list_.GetPartsRS(); });
}

// Binds the grid to the list's recordset and remembers the column headings as the recordset gives
// them. SetGridColsToShow replaces those headings with display labels, so afterwards a column can
// be recognised only by the remembered name. It has to run again after each rebinding, before
// SetGridColsToShow.
void frmPLPManualPartsEntry::DisplayPartsRSInGrid() {
  trap([&] {
    fgManualParts->setDataSource(nullptr);
    // Column 0 is the row header; its empty name keeps the indexes equal to the grid's column
    // numbers.
    gridColumnNames_.assign(1, std::string());
    // With nothing open the grid stays unbound and only the name of column 0 is left, so
    // SetGridColsToShow finds no column to work on.
    if (!list_.isConnected() || !list_.PartsRecordset().isConnected()) return;
    fgManualParts->setDataSource(&list_.PartsRecordset());
    for (int c = 1; c < fgManualParts->Cols(); ++c)
      gridColumnNames_.push_back(NormalLabel(fgManualParts->TextMatrix(0, c).toStdString()));
  });
}

void frmPLPManualPartsEntry::GetMappingRS() {
  trap([&] {
    const auto& conn = names_.SettingsConnection();
    // A missing connection becomes an error that trap can report, instead of a null connection
    // being handed to openTable.
    if (!conn) throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.", db::kErrSource);
    // The panel keeps this recordset; the captions, the grid columns, the field selection and the
    // saved column names are all read from it.
    panel->setMappingRecordset(db::Recordset::openTable(conn, "tblPartsFileMapping", {}, {{"IDNum"}}));
  });
}

// Captions the fixed entries from the mapping and shows those ticked for manual use. It also puts
// sequence number and quantity back to 1, so calling it discards what was typed there. A field
// without a mapping row throws, which ends the loop and leaves the entries after it unchanged.
void frmPLPManualPartsEntry::SetPartLabels() {
  trap([&] {
    db::Recordset& mapping = panel->MappingRecordset();
    struct Line {
      const char* mainName;
      QLabel* caption;
      QWidget* entry;
    };
    const Line lines[] = {{"SEQ_NUM", panel->lblSeqNum, panel->txtSeqNum},
                          {"QUANTITY", panel->Label1, panel->txtQuantity},
                          {"THICKNESS", panel->Label2[0], panel->txtThickness},
                          {"WIDTH", panel->Label2[1], panel->txtWidth},
                          {"LENGTH", panel->Label2[2], panel->txtLength},
                          {"PART", panel->Label2[4], panel->cmboPart},
                          {"MATERIAL", panel->Label2[3], panel->cmboMaterial}};
    for (const Line& l : lines) {
      const MappingField f = LookUpField(mapping, l.mainName);
      PartEntryPanel::LabelEntry(l.caption, f.label);
      const std::string name = l.mainName;
      // LENGTH is shown whatever its tick says.
      const bool shown = name == "LENGTH" || f.manual;
      l.caption->setVisible(shown);
      l.entry->setVisible(shown);
      if (name == "SEQ_NUM") panel->txtSeqNum->setText("1");
      if (name == "QUANTITY") panel->txtQuantity->setText("1");
      // A hidden entry cannot be typed into, so it is given a fixed value: thickness 0 and width
      // 1. A hidden part or material box is dealt with in cmdAddTheParts_Click instead.
      if (name == "THICKNESS" && !shown) panel->txtThickness->setText("0");
      if (name == "WIDTH" && !shown) panel->txtWidth->setText("1");
    }
  });
}

// Decides which grid columns are seen. The key and file name columns are hidden, the five option
// columns follow the processor settings together with their entry controls, and the remaining ones
// follow the mapping's tick and label.
void frmPLPManualPartsEntry::SetGridColsToShow() {
  trap([&] {
    db::Recordset& mapping = panel->MappingRecordset();
    const ProcessorSettings& s = processor_.settings();
    const int cols = fgManualParts->Cols();
    for (int c = 1; c < cols && c < static_cast<int>(gridColumnNames_.size()); ++c) {
      const std::string& name = gridColumnNames_[static_cast<size_t>(c)];
      // Column and entry controls change together, so no entry is offered for a column that is
      // hidden.
      auto follow = [&](bool shown, std::initializer_list<QWidget*> controls) {
        fgManualParts->setColHidden(c, !shown);
        for (QWidget* w : controls) w->setVisible(shown);
      };
      if (name == "AUTOIDNUM" || name == "FILENAME") {
        fgManualParts->setColHidden(c, true);
      } else if (name == "SCRIBES") {
        // SCRIBES takes its heading from the mapping but its visibility from the settings.
        // LoadMappingGrid hides its row, so the operator is not offered a tick that would have no
        // effect here.
        fgManualParts->setTextMatrix(0, c, QString::fromStdString(LookUpField(mapping, name).label));
        follow(s.ScribesEnabled(), {panel->Label2[5], panel->txtScribes, panel->Label4[0]});
        // An option that is switched off also loses its value, so nothing typed earlier stays
        // behind a hidden control. The options below do the same.
        if (!s.ScribesEnabled()) panel->txtScribes->clear();
      } else if (name == "SPACEBALLS") {
        follow(s.SpaceBallsEnabled(), {panel->Label2[6], panel->txtSpaceBalls, panel->Label4[1]});
        if (!s.SpaceBallsEnabled()) panel->txtSpaceBalls->clear();
      } else if (name == "POCKETHOLES") {
        follow(s.PocketHolesEnabled(), {panel->chkPocketHoles});
        if (!s.PocketHolesEnabled()) panel->chkPocketHoles->setChecked(false);
      } else if (name == "PANEL") {
        follow(s.PanelsAllowed(), {panel->chkPanel});
        if (!s.PanelsAllowed()) panel->chkPanel->setChecked(false);
      } else if (name == "B_GRADE") {
        follow(s.BGradeAllowed(), {panel->chkB_Grade});
        if (!s.BGradeAllowed()) panel->chkB_Grade->setChecked(false);
      } else {
        MappingField f;
        try {
          f = LookUpField(mapping, name);
        } catch (const vb::Error& e) {
          // Only a missing row is passed over; any other error goes on to trap and ends the step.
          if (e.number() != db::kErrNoCurrentRecord) throw;
          continue;  // no mapping row: the column keeps its heading and visibility
        }
        fgManualParts->setTextMatrix(0, c, QString::fromStdString(f.label));
        fgManualParts->setColHidden(c, !f.manual);
      }
    }
    // The recordset is shared, so it is left showing all its rows to the next reader.
    mapping.clearFilter();
  });
}

void frmPLPManualPartsEntry::SizeGridColumns() {
  trap([&] {
    // Row 0 is the heading, so one part makes Rows() 2. Row 1 is made current only when both the
    // recordset and the grid hold a part.
    if (list_.PartsRecordset().recordCount() > 0 && fgManualParts->Rows() > 1) fgManualParts->setRow(1);
    if (fgManualParts->Cols() > 0) fgManualParts->AutoSize(0, fgManualParts->Cols() - 1);
  });
}

void frmPLPManualPartsEntry::cmdAddTheParts_Click() {
  // Starts as true, so a line is stored only if CheckData clears it.
  bool isError = true;
  panel->CheckData(isError);
  if (isError) return;
  const bool added = trap([&] {
    cPLPPart part;
    const PartLineValues& v = panel->values();
    part.setQuantity(static_cast<int32_t>(v.quantity));
    part.setThickness(v.thickness);
    part.setWidth(v.width);
    part.setLength(v.length);
    // isVisibleTo asks whether the box would be seen if the panel were, so the answer follows the
    // choice made in SetPartLabels even while the screen itself is hidden. A hidden box may still
    // hold text, which is ignored in favour of NONE.
    part.setPart(panel->cmboPart->isVisibleTo(panel) ? trimmed(panel->cmboPart->currentText()) : "NONE");
    part.setMaterial(panel->cmboMaterial->isVisibleTo(panel) ? trimmed(panel->cmboMaterial->currentText()) : "NONE");
    panel->FillPartEntries(part, static_cast<int>(processor_.UserFieldCount()));
    part.setSeq_Num(static_cast<int32_t>(v.seqNum));
    list_.AddTheParts(part);
    // Reached only once the row is stored, so a failed add asks about no name here. The visibility
    // test keeps the placeholder NONE from being treated as a new name.
    if (panel->cmboPart->isVisibleTo(panel)) names_.CheckForNewPart(part.Part());
    if (panel->cmboMaterial->isVisibleTo(panel)) names_.CheckForNewMaterial(part.Material());
  });
  panel->CheckForCmboNewMaterial();
  panel->CheckForCmboNewPart();
  // After a failed add the list has no new row to show.
  if (added) fgManualParts->Refresh();
  SizeGridColumns();
}

void frmPLPManualPartsEntry::cmdDeleteSelectedRows_Click() {
  if (fgManualParts->SelectedRows() == 0) return;
  if (MsgBoxDefault("Are you sure you want to deleted the selected rows?", MsgButtons::YesNo,
                    MsgResult::No, "Confirm Delete") != MsgResult::Yes)
    return;
  db::Recordset& rs = list_.PartsRecordset();
  std::vector<int64_t> keys;
  // All keys are read before anything is deleted, while the selection and the row positions still
  // agree. The grid counts its heading as row 0, so selected row 3 is record 2.
  const bool read = trap([&] {
    // The key by its name, wherever the column stands.
    const int key = rs.fieldIndex("AutoIDNum");
    if (key < 0) throw vb::Error(db::kErrItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal.", db::kErrSource);
    for (int i = 0; i < fgManualParts->SelectedRows(); ++i)
      keys.push_back(rs.valueAt(fgManualParts->SelectedRow(i) - 1, key).toLong());
  });
  // If one key could not be read, nothing is deleted.
  if (!read) return;
  const int current = fgManualParts->Row();
  // The grid is detached while its rows are removed and bound again below, which also restores the
  // original headings; SetGridColsToShow then has to label the columns anew.
  fgManualParts->setDataSource(nullptr);
  trap([&] { list_.DeleteParts(keys); });
  DisplayPartsRSInGrid();
  SetGridColsToShow();
  // The row number is restored, not the part that stood there. With five parts, row 5 current and
  // two deleted, Rows() is 4 and the last row is 3, so nothing is set.
  if (current >= 1 && current <= fgManualParts->Rows() - 1) fgManualParts->setRow(current);
}

void frmPLPManualPartsEntry::cmdDeleteAllParts_Click() {
  if (MsgBoxDefault("Are you sure you want to delete all the parts?", MsgButtons::YesNo,
                    MsgResult::No, "Confirm Delete") != MsgResult::Yes)
    return;
  // Connecting again also detaches the grid, so the rows are not deleted underneath it.
  ConnectToDB();
  DeleteAllParts();
  GetPartsRS();
  DisplayPartsRSInGrid();
  SetGridColsToShow();
  SetPartLabels();
  SizeGridColumns();
  trap([&] { panel->SetUserFieldsToShow(); });
}

// Returns the path to write, or nullopt when the list is empty, the dialog is cancelled or the
// chosen file is refused. The list itself is not changed, so the operator can try again.
std::optional<std::string> frmPLPManualPartsEntry::askSaveTarget() {
  if (!list_.hasParts()) {
    MsgBox(kNoParts, MsgButtons::OK);
    return std::nullopt;
  }
  FileSaveRequest request;
  request.filter = kSaveFilter;
  request.title = kSaveTitle;
  request.initialFolder = "C:\\Cutlists";
  request.defaultExtension = "tdb";
  // The list is a database, written later with its journal beside it.
  request.companionSuffix = db::kJournalSuffix;
  auto chosen = SaveFileDialog(request);
  if (!chosen || chosen->empty()) return std::nullopt;
  std::string path = withDefaultExtension(*chosen);
  // Tested after the extension is added, because that is the path that would be written.
  if (processor_.IsProcessorDatabase(path)) {
    MsgBox(kProcessorDatabaseRefusal, MsgButtons::OK);
    return std::nullopt;
  }
  return path;
}

void frmPLPManualPartsEntry::cmdSaveToFile_Click() {
  const auto path = askSaveTarget();
  if (!path) return;
  // The result is not needed: whether the save worked or failed, CreatePartsFile has already set
  // up the screen to match.
  CreatePartsFile(*path, titleOf(*path));
}

void frmPLPManualPartsEntry::cmdSaveAndOpen_Click() {
  // A cancelled dialog keeps the screen and the typed list.
  const auto path = askSaveTarget();
  if (!path) return;
  // Only a list that reached its file goes to the run screen.
  if (!CreatePartsFile(*path, titleOf(*path))) return;
  // OpenSavedFileInRunScreen takes no path, so it is left with the processor beforehand.
  processor_.setSaveAndOpenPath(*path);
  Shutdown();
  processor_.OpenSavedFileInRunScreen();
  // Shutdown calls showMenu, so hideMenu has to come after it.
  if (calls_.hideMenu) calls_.hideMenu();
}

// Writes the final details into the template, closes it and copies it to fileName; true only when
// the copy was made. On success the saved rows are deleted and the screen starts an empty list.
bool frmPLPManualPartsEntry::CreatePartsFile(const std::string& fileName, const std::string& fileTitle) {
  bool copied = false;
  const bool done = trap([&] {
    // The stamp, the user labels and the column names go into the template while it is connected,
    // so that the copy carries them. The list is disconnected before CopyTemplateTo, so that this
    // screen does not hold the template open during the copy.
    fgManualParts->setDataSource(nullptr);
    list_.StampRows(fileTitle, !panel->txtSeqNum->isVisibleTo(panel));
    list_.GetUserLabelRS();
    list_.SaveTheUserDefinedColumnNames(panel->MappingRecordset());
    DisConnectFromDB();
    // The run screen lets go of the file it has open before it is replaced.
    if (calls_.runScreenFile) {
      // The callback is optional, and an empty answer means that no file has to be closed.
      const std::string open = calls_.runScreenFile();
      if (!open.empty() && SameFileOnDisk(open, fileName)) processor_.CloseFileInRunScreen();
    }
    list_.CopyTemplateTo(fileName);
    copied = true;
  });
  if (!done) {
    // The rows stay in the template: show them again, stamped, for another try.
    reopenKeepingRows();
    return false;
  }
  // The template still holds the rows just saved, so it is opened again and emptied for the next
  // file.
  ConnectToDB();
  DeleteAllParts();
  GetPartsRS();
  DisplayPartsRSInGrid();
  SetGridColsToShow();
  trap([&] { panel->SetUserFieldsToShow(); });
  SetPartLabels();
  SizeGridColumns();
  return copied;
}

// Unlike the path after a successful save, this deletes no rows and does not call SetPartLabels,
// so the sequence number and quantity the operator typed also stay.
void frmPLPManualPartsEntry::reopenKeepingRows() {
  ConnectToDB();
  GetPartsRS();
  DisplayPartsRSInGrid();
  SetGridColsToShow();
  SizeGridColumns();
}

// The mapping is read afresh at each opening, so edits dropped by CANCEL do not come back.
void frmPLPManualPartsEntry::cmdDefineFields_Click() {
  LoadMappingGrid();
  MappingGridEnable(true);
}

// Fills the field selection. Column 1 holds IDNum, 2 the field name, 3 the label, 4 the required
// flag and 5 the tick; the edit handlers and SAVE CHANGES rely on these numbers. Columns 1 and 4
// are hidden but still read.
void frmPLPManualPartsEntry::LoadMappingGrid() {
  trap([&] {
    ui::Grid& g = *fgUserLabels;
    // Cutting the grid down to its heading drops the rows of the last opening.
    g.setRows(1);
    g.setCols(6);
    g.setFixedRows(1);
    // The grid fixes the row-header column alone; the key and the field name are kept from
    // editing by BeforeEdit instead.
    g.setFixedCols(1);
    g.setTextMatrix(0, 2, "DB Name");
    g.setTextMatrix(0, 3, "Display Label");
    g.setTextMatrix(0, 4, "Required Field");
    g.setTextMatrix(0, 5, "Use This Field");
    g.setColCheckBox(4, true);
    g.setColCheckBox(5, true);
    g.setColHidden(4, true);
    const auto rows = ReadMapping(panel->MappingRecordset());
    if (rows.empty())
      throw vb::Error(db::kErrNoCurrentRecord,
                      "Either BOF or EOF is True, or the current record has been deleted.",
                      db::kErrSource);
    g.setRows(static_cast<int>(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
      const int r = static_cast<int>(i) + 1;
      g.setTextMatrix(r, 1, QString::number(rows[i].id));
      g.setTextMatrix(r, 2, QString::fromStdString(rows[i].mainName));
      g.setTextMatrix(r, 3, QString::fromStdString(rows[i].label));
      g.setChecked(r, 4, rows[i].required);
      g.setChecked(r, 5, rows[i].manual);
      // The row is hidden, not left out, so its label still counts in the duplicate check and is
      // written back with the others.
      g.setRowHidden(r, rows[i].mainName == "SCRIBES");
    }
    g.setColHidden(1, true);
    g.AutoSize(0, 5);
    g.setColWidth(3, 4000);
    fraUserLabels->show();
    fraUserLabels->raise();
  });
}

// Turns the grid back into rows and saves them, then applies the mapping to the columns, user
// fields and captions. SetPartLabels also returns sequence number and quantity to 1.
void frmPLPManualPartsEntry::cmdMappingGridSaveChanges_Click() {
  trap([&] {
    std::vector<MappingChoice> rows;
    for (int r = 1; r < fgUserLabels->Rows(); ++r) {
      // The field name and the required flag stay at their defaults, since SaveMappingChanges
      // writes only the label and the tick of the row found by id.
      MappingChoice c;
      c.id = fgUserLabels->TextMatrix(r, 1).toLongLong();
      c.label = fgUserLabels->TextMatrix(r, 3).toStdString();
      c.manual = fgUserLabels->Checked(r, 5);
      rows.push_back(std::move(c));
    }
    SaveMappingChanges(panel->MappingRecordset(), rows);
  });
  fraUserLabels->hide();
  MappingGridEnable(false);
  SetGridColsToShow();
  trap([&] { panel->SetUserFieldsToShow(); });
  SetPartLabels();
  SizeGridColumns();
}

// Edits live in the grid's cells until SAVE CHANGES, so hiding the selection is enough to drop
// them.
void frmPLPManualPartsEntry::cmdCanel_Click() {
  fraUserLabels->hide();
  MappingGridEnable(false);
}

// The argument speaks of the field selection, so the listed controls get the opposite: true
// disables them while the selection is open, false gives them back. Display passes false, so a
// screen closed with the selection open does not start with these controls disabled.
void frmPLPManualPartsEntry::MappingGridEnable(bool enable) {
  for (QWidget* w : std::initializer_list<QWidget*>{
           panel->txtQuantity, panel->txtLength, panel->txtScribes, panel->txtSpaceBalls,
           panel->txtThickness, panel->txtWidth, panel->chkB_Grade, panel->chkPanel,
           panel->chkPocketHoles, panel->cmboMaterial, panel->cmboPart, cmdAddTheParts,
           cmdDefineFields, cmdDeleteAllParts, cmdDeleteSelectedRows, cmdSaveToFile,
           panel->fgUserFieldEntries})
    w->setEnabled(!enable);
}

// Detaches the grid, closes the list and then releases the names. Display calls this after a
// failed start too, so it can run before everything has been opened.
void frmPLPManualPartsEntry::Shutdown() {
  trap([&] {
    fgManualParts->setDataSource(nullptr);
    list_.DisConnectFromDB();
    names_.Release();
  });
  // Outside the trap, so the menu returns and the screen goes even when releasing a database
  // failed.
  if (calls_.showMenu) calls_.showMenu();
  Hide();
}

void frmPLPManualPartsEntry::closeEvent(QCloseEvent* e) {
  // The close box does what DONE does; the screen is hidden, not destroyed.
  e->ignore();
  Shutdown();
}

}  // namespace tsst::parts_processor
