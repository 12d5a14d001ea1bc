/*
 * Drives the conversion of a delimited parts list: controls are built once, Display prepares them
 * and the session, and the button handlers then import, apply criteria, check positions and write
 * the result. The grids are bound to recordsets owned by session_, so a step that rebuilds or
 * empties those tables first unbinds the grids, works off the loop, and rebinds on the loop.
 * Control values are copied into plain options before such work starts, and its errors are
 * collected in told and shown afterwards. The AUTO steps share importList and writeTarget with the
 * buttons, but take their options from autoOptions_, which AutoProcessPartsFile must fill first.
 */
#include "parts_processor/conversion/frm_plp_process_parts_file.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>

#include "config/screen_names.h"
#include "parts_processor/core/long_work.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/core/position_lists.h"
#include "parts_processor/core/processor_screens.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/conversion/to_parts_file_writer.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/registry/registry.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {
constexpr double kClientWidth = 19830, kClientHeight = 11760;
constexpr uint32_t kBackColour = 0xC0FFFF;
// Shared by the CREATE button and the automatic conversion, so both refuse an empty working table
// with the same words.
constexpr const char* kNoPartsToCreate =
    "You must open a comma delimited parts file, or there are no parts in the file.";
constexpr const char* kOpenTitle = "Open Comma Delimited Parts File";
constexpr const char* kSaveTitle = "Create Tala Stop Parts File";
constexpr const char* kSaveFilter = "Tala Stop Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*";

// The remembered folders live under the program's own folder path, section "Settings".
std::string settingsApp() { return fs::programFolder().string(); }

// Both separators count, because a path may come in the host's or the station's form:
// "C:\jobs\a.csv" and "/jobs/a.csv" both give "a.csv". A path without a separator comes back
// whole, and one that ends in a separator gives an empty title.
std::string titleOf(const std::string& path) {
  const auto cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The save dialog's default extension: a name typed without one gets ".tdb".
std::string withDefaultExtension(const std::string& path) {
  // Only the last path component is searched, so a dot in a folder name does not count as an
  // extension: "jobs.old/list" becomes "jobs.old/list.tdb", while "list.txt" stays as typed.
  return titleOf(path).find('.') == std::string::npos ? path + ".tdb" : path;
}

// The hourglass for the rest of a step, the normal pointer back however it ends.
struct Hourglass {
  // The destructor runs only when the enclosing function returns, after any message box in it has
  // closed. That is why handlers holding one still switch the hourglass off by hand before a
  // message.
  Hourglass() { ui::setHourglass(true); }
  ~Hourglass() { ui::setHourglass(false); }
};
}  // namespace

// Runs a step on the loop and hands its error to the box; the result tells callers whether the
// step ran to its end. Traps nest: a step such as GetRS that traps for itself lets Display go on,
// while an error from a direct session_ call inside Display's own trap ends the rest of the
// preparation.
template <class F>
bool frmPLPProcessPartsFile::trap(F&& step) {
  return TrapStep(screen::frmPLPProcessPartsFile, std::forward<F>(step), [this](const vb::Error& e) {
    ui::setHourglass(false);
    ShowErrorBox(notices_, e);
  });
}

// Members are initialised in the order they are declared, so calls_ already holds the moved
// functions when session_ is given calls_.log. Declaring session_ before calls_ would break that,
// and reading calls.log here would read a moved-from object.
frmPLPProcessPartsFile::frmPLPProcessPartsFile(ui::MdiFrame& frame, PartsProcessor& processor,
                                               Calls calls, OperatorNotices& notices)
    : ui::Screen(frame, screen::frmPLPProcessPartsFile, {0, 0, kClientWidth, kClientHeight},
                 Kind::TopLevel),
      processor_(processor),
      calls_(std::move(calls)),
      notices_(notices),
      session_(processor, calls_.log, notices) {
  setCaptionText("Convert a Parts File (Comma Delimited) to a TalaStop Parts File ");
  ui::setFont(this, kProcessorFont, 9);
  ui::setBackColor(this, kBackColour);

  Label3 = ui::addLabel(this, "Label3", "File Open:", {60, 0, 900, 255});
  lblFileOpened = ui::addLabel(this, "lblFileOpened", "", {960, 0, 13900, 255});
  Frame1 = ui::addFrame(this, "Frame1", "Parts Criteria", {120, 300, 14715, 2775});
  ui::setFont(Frame1, kProcessorFont, 10.5);
  fgPartsCriteria = ui::addBoundGrid(Frame1, "fgPartsCriteria", {240, 375, 14235, 2280});
  fgPartsCriteria->setEditable(true);

  // A row of the button table: the address of the member pointer to fill, so one loop can create
  // the button and assign the member. The tops are 720 apart for buttons 675 high, which leaves a
  // gap of 45.
  struct Right {
    QPushButton** button;
    const char* name;
    const char* caption;
    double top;
  };
  for (const Right& r : {Right{&cmdDone, "cmdDone", "DONE", 180},
                         Right{&cmdApplyCriteria, "cmdApplyCriteria", "Apply Criteria", 900},
                         Right{&cmdCheckSpaceBalls, "cmdCheckSpaceBalls", "Check Space Balls", 1620},
                         Right{&cmdCheckScribes, "cmdCheckScribes", "Check Scribes", 2340}}) {
    *r.button = ui::addButton(this, r.name, r.caption, {14940, r.top, 1755, 675});
    ui::setFont(*r.button, kProcessorFont, 12);
    ui::setBackColor(*r.button, kButtonColour);
  }
  // Must follow the loop, which has just given DONE the ordinary button colour.
  ui::setBackColor(cmdDone, kExitButtonColour);
  // The accessories' checks are longer than a button's width: on two lines, as on the view and
  // edit screen. They show, with the thresholds' frame, only once Display finds their accessory
  // on.
  WrapCaption(cmdCheckSpaceBalls);
  WrapCaption(cmdCheckScribes);
  cmdCheckSpaceBalls->hide();
  cmdCheckScribes->hide();

  fraSpaceBalls = ui::addFrame(this, "fraSpaceBalls", "Additional Space Balls", {11520, 3120, 3315, 1035});
  fraSpaceBalls->hide();
  const char* ballCaptions[] = {"3 Space Balls if length >=", "4 Space Balls if length >="};
  // Index 0 is the box for 3 balls and index 1 the one for 4, at tops 240 and 600. The threshold
  // store counts the same two as 1 and 2.
  for (int i = 0; i < 2; ++i) {
    QLabel* l = ui::addLabel(fraSpaceBalls, ui::arrayName("lblExtraSpaceBalls", i),
                             ballCaptions[i], {120, 240.0 + i * 360, 2200, 285});
    // One line beside its box, as the skip label's.
    l->setWordWrap(false);
    ui::fitCaption(l);
    txtExtraSpaceBalls[static_cast<size_t>(i)] = ui::addTextBox(
        fraSpaceBalls, ui::arrayName("txtExtraSpaceBalls", i), "", {2340, 240.0 + i * 360, 855, 315});
  }
  chkAskIfValid = ui::addCheck(
      this, "chkAskIfValid",
      "Always ask if a new part encountered is valid / not valid. (Unchecking this will make all "
      "new parts automatically valid)",
      {120, 3240, 11280, 315});
  Label4 = ui::addLabel(this, "Label4", "Skip first ", {120, 3700, 2000, 285}, ui::Align::Right);
  cmboSkipXLines = ui::addEditCombo(this, "cmboSkipXLines", {2160, 3660, 855, 315});
  Label5 = ui::addLabel(this, "Label5", "lines (The lines do not contain parts)", {3060, 3700, 3060, 285});
  Label5->setWordWrap(false);
  ui::fitCaption(Label5);
  const char* lengthCaptions[] = {"No Conversion", "inches to mm", "mm to inches"};
  // The index of each option is the value stored as the length setting and passed to the import,
  // so the order of the captions must not change on its own. The lefts come out as 6180, 7980 and
  // 9780.
  for (int i = 0; i < 3; ++i)
    optLengthConversion[static_cast<size_t>(i)] =
        ui::addOption(this, ui::arrayName("optLengthConversion", i), lengthCaptions[i],
                      {6180.0 + i * 1800, 3660, 1700, 315});

  struct Left {
    QPushButton** button;
    const char* name;
    const char* caption;
    double top;
  };
  for (const Left& l :
       {Left{&cmdOpenPartsFile, "cmdOpenPartsFile", "OPEN PARTS FILE (COMMA DELIMITED)", 4260},
        Left{&cmdCreateTOPartsFile, "cmdCreateTOPartsFile", "CREATE TALASTOP PARTS FILE", 5760},
        Left{&cmdCreateProcessFiles, "cmdCreateProcessFiles", "CREATE TALASTOP PROCESS FILE(S)", 8940}}) {
    *l.button = ui::addButton(this, l.name, l.caption, {180, l.top, 1815, 1332});
    ui::setFont(*l.button, kProcessorFont, 12);
    ui::setBackColor(*l.button, kButtonColour);
    WrapCaption(*l.button);
  }
  fgPartsFile = ui::addBoundGrid(this, "fgPartsFile", {2160, 4260, 12825, 5115});
  fgPartsFile->setEditable(true);

  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
  connect(cmdApplyCriteria, &QPushButton::clicked, this, [this] { cmdApplyCriteria_Click(); });
  connect(cmdCheckScribes, &QPushButton::clicked, this, [this] { cmdCheckScribes_Click(); });
  connect(cmdCheckSpaceBalls, &QPushButton::clicked, this, [this] { cmdCheckSpaceBalls_Click(); });
  connect(cmdOpenPartsFile, &QPushButton::clicked, this, [this] { cmdOpenPartsFile_Click(); });
  connect(cmdCreateTOPartsFile, &QPushButton::clicked, this, [this] { cmdCreateTOPartsFile_Click(); });
  connect(cmdCreateProcessFiles, &QPushButton::clicked, this, [this] { cmdCreateProcessFiles_Click(); });
}

// The grids are child widgets, deleted by the base class only after this class's members are gone.
// Without the unbinding they would still point at recordsets that went with session_.
frmPLPProcessPartsFile::~frmPLPProcessPartsFile() { unbindGrids(); }

// Call it before the session releases, reopens or empties its tables; DisplayRSInGrid and
// DisplayPartsCriteria bind the grids again.
void frmPLPProcessPartsFile::unbindGrids() {
  fgPartsFile->setDataSource(nullptr);
  fgPartsCriteria->setDataSource(nullptr);
}

// The tick as the settings hold it, a number and not a bool: Display ticks the box only for a
// stored 1.
long frmPLPProcessPartsFile::askIfValidTicked() const { return chkAskIfValid->isChecked() ? 1 : 0; }

// With no option checked the answer is 0, no conversion.
int frmPLPProcessPartsFile::lengthOption() const {
  for (int i = 0; i < 3; ++i)
    if (optLengthConversion[static_cast<size_t>(i)]->isChecked()) return i;
  return 0;
}

// toLong gives 0 for text that is no number, so a bad entry would pass here as "skip nothing".
// OPEN therefore calls NotValidSkipLinesValue before it reads the options.
frmPLPProcessPartsFile::ConversionOptions frmPLPProcessPartsFile::shownOptions() const {
  return {cmboSkipXLines->currentText().trimmed().toLong(), lengthOption(), thresholdTexts(),
          isVisible()};
}

// A stored length option outside 0 to 2 counts as no conversion, so 7 becomes 0. The skip count is
// passed on as stored and checked later, in AUTOOpenPartsFile. The last value is false because
// this conversion runs with the screen hidden and needs no rows read for a grid.
frmPLPProcessPartsFile::ConversionOptions frmPLPProcessPartsFile::StoredOptions() const {
  const ProcessorSettings& s = processor_.settings();
  const long option = s.ConvertLengthTypeSetting();
  const SpaceBallThresholds& t = processor_.spaceBalls();
  return {s.ProcessingSkipLinesSetting(), option >= 0 && option < 3 ? static_cast<int>(option) : 0,
          {t.ExtraSpaceBallLength(1), t.ExtraSpaceBallLength(2)}, false};
}

// The texts are handed over as typed; they are trimmed only where they are put into the threshold
// store.
std::array<std::string, 2> frmPLPProcessPartsFile::thresholdTexts() const {
  return {txtExtraSpaceBalls[0]->text().toStdString(), txtExtraSpaceBalls[1]->text().toStdString()};
}

void frmPLPProcessPartsFile::setThresholdTexts(const std::array<std::string, 2>& texts) {
  for (size_t i = 0; i < 2; ++i) txtExtraSpaceBalls[i]->setText(QString::fromStdString(texts[i]));
}

// ---- Preparing ----

void frmPLPProcessPartsFile::Display(bool visible) {
  ProcessorSettings& s = processor_.settings();
  trap([&] {
    session_.setPartsFileDelimiter(s.DelimiterSetting());
    SizeForm();
    if (visible) {
      Show();
      ZOrder();
    }
    const long option = s.ConvertLengthTypeSetting();
    // An out-of-range setting leaves the options as they were, and must not reach the array as an
    // index.
    if (option >= 0 && option < 3) optLengthConversion[static_cast<size_t>(option)]->setChecked(true);
    lblFileOpened->clear();
    // Filling the box resets it to 0, so the stored count can only be put in afterwards.
    LoadSkipXLinesCombo();
    SetSkipFirstXLines();
    // The grids let go before the session drops the recordsets they show.
    unbindGrids();
    session_.Release();
    GetExtraSpaceBalls();
    // The order matters from here on: the mapping, the working table and the criteria are read
    // through the new connection, and the table is emptied before GetRS opens it, so the grid
    // starts without the rows of an earlier list.
    ConnectToDB();
    session_.GetMappingRS();
    DeleteAllPartsFromTemplateFile();
    GetRS();
    session_.DetermineMappingFlags();
    DisplayRSInGrid();
    session_.ClearLastFileOpenedName();
    GetPartsCriteriaRS();
    GetProcessRS();
    // With no process the list cannot be built, and the preparation stops here.
    session_.SetProcessDropDown();
    DisplayPartsCriteria();
    GetMaterialsRS();
    cmdCheckScribes->setVisible(s.ScribesEnabled());
    cmdCheckSpaceBalls->setVisible(s.SpaceBallsEnabled());
    fraSpaceBalls->setVisible(s.SpaceBallsEnabled());
    chkAskIfValid->setChecked(s.AskIfValidSetting() == 1);
    // Remembers the tick as shown, so that Shutdown can tell whether the operator changed it and
    // write those settings only then.
    askIfValidShown_ = askIfValidTicked();
    cmdCreateProcessFiles->setVisible(!s.EmbeddedMode());
  });
}

void frmPLPProcessPartsFile::SizeForm() {
  trap([&] {
    // Leaves a margin of 100 on each side of the work area, hence 200 off the width and the
    // height. The controls below are placed from the size the window then has.
    const ui::TwRect area = frame().workAreaTw();
    // By its outer bounds: its title bar on the work area too.
    placeOuter({area.left + 100, area.top + 100, area.width - 200, area.height - 200});
    const double w = Width(), h = Height();
    ui::TwRect parts = ui::geometryTw(fgPartsFile);
    ui::setGeometryTw(fgPartsFile, {parts.left, parts.top, w - parts.left - 200, h - parts.top - 200});
    // Only the left edge moves; each button keeps its own width, top and height. This has to come
    // before the criteria frame is sized, because the frame ends 200 short of where DONE now
    // stands.
    for (QPushButton* b : {cmdDone, cmdApplyCriteria, cmdCheckSpaceBalls, cmdCheckScribes}) {
      ui::TwRect r = ui::geometryTw(b);
      r.left = w - r.width - 200;
      ui::setGeometryTw(b, r);
    }
    ui::TwRect f = ui::geometryTw(Frame1);
    // With w at 19830 and DONE 1755 wide, DONE's left is 17875, the frame at left 120 becomes
    // 17555 wide, and the grid inside it at left 240 becomes 17115 wide.
    f.width = ui::geometryTw(cmdDone).left - 200 - f.left;
    ui::setGeometryTw(Frame1, f);
    ui::TwRect g = ui::geometryTw(fgPartsCriteria);
    g.width = f.width - 200 - g.left;
    ui::setGeometryTw(fgPartsCriteria, g);
    ui::TwRect p = ui::geometryTw(cmdCreateProcessFiles);
    p.top = h - p.height - 200;
    ui::setGeometryTw(cmdCreateProcessFiles, p);
  });
}

void frmPLPProcessPartsFile::ConnectToDB() {
  trap([&] {
    // The grid reads through the connection about to be replaced, so it is let go of first.
    fgPartsFile->setDataSource(nullptr);
    session_.ConnectToDB();
  });
}

void frmPLPProcessPartsFile::GetRS() {
  trap([&] { session_.GetRS(); });
}

void frmPLPProcessPartsFile::DisplayRSInGrid() {
  trap([&] {
    fgPartsFile->setDataSource(nullptr);
    // Cleared before the early return, so that column numbers of an earlier layout do not survive
    // when there is no connection or no recordset.
    layout_ = PartsGridLayout{};
    if (!session_.isConnected() || !session_.HasProcessTemplateRS()) return;
    // Planned even for a hidden screen, so LengthCol, ScribesCol and SpaceBallsCol answer without
    // a bound grid.
    layout_ = PlanPartsGrid(session_.ProcessTemplateColumns(), session_.MappingRS(),
                            processor_.settings(), session_.GenerateLineNumbers());
    // A screen nobody sees (the automatic conversion) binds nothing: its grid would only read
    // the whole list for no one.
    if (!isVisible()) return;
    fgPartsFile->setDataSource(&session_.ProcessTemplateRS());
    // Planned columns count from 0 and grid columns from 1, column 0 being the grid's own; row 0
    // holds the headings. Planned column 5 is therefore grid column 6.
    for (size_t i = 0; i < layout_.columns.size(); ++i) {
      const int c = static_cast<int>(i) + 1;
      fgPartsFile->setTextMatrix(0, c, QString::fromStdString(layout_.columns[i].heading));
      fgPartsFile->setColHidden(c, layout_.columns[i].hidden);
    }
    // Cols counts column 0 too, so column 6 exists only when there are at least 7.
    if (fgPartsFile->Cols() > 6)
      fgPartsFile->setColComboList(6, QString::fromStdString(session_.ProcessComboList()));
    if (fgPartsFile->Cols() > 1) fgPartsFile->AutoSize(1, fgPartsFile->Cols() - 1);
  });
}

void frmPLPProcessPartsFile::GetPartsCriteriaRS() {
  trap([&] { session_.GetPartsCriteriaRS(); });
}

void frmPLPProcessPartsFile::GetProcessRS() {
  trap([&] { session_.GetProcessRS(); });
}

// Unlike its neighbours it does not trap: an error goes on to the caller.
void frmPLPProcessPartsFile::SetProcessDropDown() { session_.SetProcessDropDown(); }

void frmPLPProcessPartsFile::DisplayPartsCriteria() {
  // Each step on its own: one that fails leaves the grid as the earlier ones made it.
  auto quietly = [](auto&& step) {
    // Errors are dropped without a message, so a column that cannot be set up costs only its own
    // formatting and the loop goes on with the next.
    try {
      step();
    } catch (...) {
    }
  };
  ui::BoundGrid& g = *fgPartsCriteria;
  quietly([&] { g.setDataSource(nullptr); });
  quietly([&] {
    if (session_.PartsCriteriaRS().isConnected()) g.setDataSource(&session_.PartsCriteriaRS());
  });
  const ProcessorSettings& s = processor_.settings();
  for (int c = 1; c < g.Cols(); ++c) {
    quietly([&] {
      // Grid column c shows field c - 1. A missing field throws nothing by itself here, so the
      // grid and the recordset must agree on their columns.
      const std::string name = session_.PartsCriteriaRS().fields()[static_cast<size_t>(c - 1)].name;
      g.setColHidden(c, CriteriaColumnHidden(name, c - 1, s));
      if (vb::UCase(name) == "PROCESS") {
        g.setColComboList(c, QString::fromStdString(session_.ProcessComboList()));
        g.setColWidth(c, 2000);
      }
      // A column shown is never narrower than its heading: the accessories' long names
      // ("Space_Ball_Loc", "Reverse_Scribes") read whole.
      if (!g.ColHidden(c)) {
        QHeaderView* h = g.view()->horizontalHeader();
        // The header's sections count from 0, so grid column c is section c - 1. Taking the larger
        // of the two sizes keeps the 2000 set for the process column unless its heading needs
        // more.
        h->resizeSection(c - 1, std::max(h->sectionSize(c - 1), h->sectionSizeHint(c - 1)));
      }
    });
  }
}

void frmPLPProcessPartsFile::GetMaterialsRS() {
  trap([&] { session_.GetMaterialsRS(); });
}

void frmPLPProcessPartsFile::DeleteAllPartsFromTemplateFile() {
  trap([&] { session_.DeleteAllPartsFromTemplateFile(); });
}

void frmPLPProcessPartsFile::GetExtraSpaceBalls() {
  trap([&] {
    SpaceBallThresholds& t = processor_.spaceBalls();
    setThresholdTexts({t.ExtraSpaceBallLength(1), t.ExtraSpaceBallLength(2)});
  });
}

void frmPLPProcessPartsFile::UpdateSpaceBalls() {
  SpaceBallThresholds& t = processor_.spaceBalls();
  const auto texts = thresholdTexts();
  // Puts the texts into the threshold store without their outer blanks; the boxes themselves keep
  // what was typed.
  t.setExtraSpaceBallLength(1, vb::Trim(texts[0]));
  t.setExtraSpaceBallLength(2, vb::Trim(texts[1]));
}

void frmPLPProcessPartsFile::CheckForValidMapping(bool& isError) {
  ConnectToDB();
  // Without a checker supplied the mapping counts as free of errors.
  isError = calls_.mappingHasErrors ? calls_.mappingHasErrors() : false;
}

// ---- The skip box ----

void frmPLPProcessPartsFile::LoadSkipXLinesCombo() {
  cmboSkipXLines->clear();
  // Offers 0 to 100 inclusive, 101 entries. The box is editable, so a larger count can still be
  // typed.
  for (int i = 0; i <= 100; ++i) cmboSkipXLines->addItem(QString::number(i));
  cmboSkipXLines->setCurrentIndex(0);
}

void frmPLPProcessPartsFile::SetSkipFirstXLines() {
  ui::setComboText(cmboSkipXLines,
                   QString::number(processor_.settings().ProcessingSkipLinesSetting()));
}

// Serves both the box and the automatic conversion. On refusal the message has already been shown,
// so the caller only has to stop.
bool frmPLPProcessPartsFile::refusedSkipLines(const std::string& text, long& value) {
  std::string message;
  if (!ValidateLongEntry("Skip first x lines", vb::Trim(text), value, 0, true, message)) {
    MsgBox(message, MsgButtons::OK);
    return true;
  }
  return false;
}

bool frmPLPProcessPartsFile::NotValidSkipLinesValue() {
  long value = 0;
  if (refusedSkipLines(cmboSkipXLines->currentText().toStdString(), value)) return true;
  // Writes the checked number back, so the box shows, and shownOptions later reads, the value that
  // passed the check and not the raw text.
  ui::setComboText(cmboSkipXLines, QString::number(value));
  return false;
}

void frmPLPProcessPartsFile::UpdateSkipFirstXRows() {
  ProcessorSettings& s = processor_.settings();
  // Stored first, so an entry that fails the check leaves 0 behind and not the earlier count: "12"
  // stores 12, "abc" stores 0. The message is dropped, as leaving the screen asks nothing.
  s.setProcessingSkipLinesSetting(0);
  long value = 0;
  std::string message;
  if (ValidateLongEntry("Skip first x lines", vb::Trim(cmboSkipXLines->currentText().toStdString()),
                        value, 0, true, message))
    s.setProcessingSkipLinesSetting(value);
}

// ---- OPEN, Apply Criteria, the checks ----

bool frmPLPProcessPartsFile::offLoop(const std::function<void(DeferredNotices& told)>& work) {
  // False means the work never ran, so callers must not read results from their captured variables
  // as if it had. An error inside a step wrapped by trapInto does not make it false.
  return RunLongWorkTelling(processor_.hooks(), frame(), notices_, work);
}

template <class F>
bool frmPLPProcessPartsFile::trapInto(DeferredNotices& told, F&& step) {
  // The counterpart of trap for work off the loop, where no window may be touched. Both the
  // pointer change and the error box are only noted in told, in that order, so the pointer is
  // normal again before the box appears.
  return TrapStep(screen::frmPLPProcessPartsFile, std::forward<F>(step), [&told](const vb::Error& e) {
    told.note([] { ui::setHourglass(false); });
    ShowErrorBox(told, e);
  });
}

void frmPLPProcessPartsFile::readRowsForGrid(DeferredNotices& told, bool gridShown) {
  // What the parts grid will show is read here, off the loop; a screen nobody sees reads nothing.
  if (gridShown) trapInto(told, [&] { session_.ReadWorkingRows(); });
}

bool frmPLPProcessPartsFile::importList(const std::string& path, const std::string& fileTitle,
                                        bool requireAllLines, ConversionOptions& options) {
  // Done on the loop, before the background work changes the tables behind the grids.
  unbindGrids();
  // The working table is emptied and the list imported off the loop, in stretches between the
  // questions about new part names; the grids hold nothing meanwhile.
  if (!offLoop([&](DeferredNotices& told) {
        // Each step traps alone, so a failed one is reported and the next still tried. Only other
        // long work already running makes the import give up at this point.
        trapInto(told, [&] { session_.DeleteAllPartsFromTemplateFile(); });
        trapInto(told, [&] { session_.GetRS(); });
        trapInto(told, [&] { session_.GetPartsCriteriaRS(); });
      }))
    return false;
  bool imported = false, begun = false;
  trap([&] {
    session_.UpdateLastFileOpenedName(fileTitle);
    // The list's path may run longer than its label: the type shrinks to show it whole.
    lblFileOpened->setText(QString::fromStdString(fs::stationPath(path)));
    ui::fitCaption(lblFileOpened);
    session_.BeginImport(path, fileTitle, options.skipLines, options.lengthOption,
                         processor_.settings().AskIfValidSetting());
    // Set last, so an error in any step above leaves it false and the import loop is never entered
    // without a begun import.
    begun = true;
  });
  if (begun) {
    // Empty on the first pass, as nothing has been asked yet. After that it carries the operator's
    // answer into the next stretch of the import.
    std::optional<bool> answer;
    for (;;) {
      std::optional<std::string> question;
      // Each pass imports until a new part name needs an answer or the list ends. The question is
      // put on the loop between two passes, since a background step cannot show it. If a pass is
      // refused, imported stays false.
      if (!offLoop([&](DeferredNotices& told) { question = session_.ContinueImport(told, answer); }))
        break;
      if (!question) {
        imported = session_.ImportResult();
        break;
      }
      answer = session_.AskNewPart(*question);
    }
  }
  // The automatic conversion stops here on an incomplete import, before any criteria run; the
  // grids stay unbound, as that screen is hidden. OPEN goes on and shows the rows that did come
  // in.
  if (requireAllLines && !imported) return false;
  bool applied = false, rulesRan = false;
  // The criteria may rewrite the thresholds, so they work on a copy. It is taken over into the
  // options and the boxes only when the rules ran without an error.
  auto texts = options.thresholds;
  const bool gridShown = options.gridShown;
  offLoop([&](DeferredNotices& told) {
    trapInto(told, [&] { session_.GetRS(); });
    trapInto(told, [&] { session_.GetPartsCriteriaRS(); });
    // Two separate results: rulesRan says that no error was raised, applied is the criteria's own
    // answer. The first decides whether the texts are kept, the second is part of the return
    // value.
    rulesRan = trapInto(told, [&] { applied = session_.ApplyPartsCriteria(texts, told); });
    readRowsForGrid(told, gridShown);
  });
  if (rulesRan) {
    options.thresholds = texts;
    setThresholdTexts(texts);
  }
  DisplayRSInGrid();
  DisplayPartsCriteria();
  return imported && applied;
}

void frmPLPProcessPartsFile::cmdOpenPartsFile_Click() {
  if (longWorkRunning()) return;
  ProcessorSettings& s = processor_.settings();
  // Stored before the import, because importList takes the setting from the store and not from the
  // check box.
  s.setAskIfValidSetting(askIfValidTicked());
  if (NotValidSkipLinesValue()) return;
  FileOpenRequest request;
  request.title = kOpenTitle;
  request.filter = PartsFileDialogFilter(s.FileExtensionSetting());
  try {
    // The list last opened is offered again, by its path: the dialog starts in its folder with
    // its name ready for Open.
    request.initialFolder = RememberedPath(GetSetting(settingsApp(), "Settings", "LastPath1", ""));
    // The whole remembered path goes into both fields, so the dialog has the file name as well as
    // the folder.
    request.fileName = request.initialFolder;
  } catch (...) {
    // A remembered path that cannot be read offers none.
  }
  const auto chosen = OpenFileDialog(request);
  if (!chosen || chosen->empty()) return;
  const std::string path = *chosen;
  // Kept in the station's form, as every stored path is; the dialog answers a host path.
  SaveSetting(settingsApp(), "Settings", "LastPath1", fs::stationPath(path));
  Hourglass busy;
  if (processor_.IsProcessorDatabase(path)) {
    ui::setHourglass(false);
    MsgBox(kProcessorDatabaseRefusal, MsgButtons::OK);
    return;
  }
  ConversionOptions options = shownOptions();
  // The result is not needed: with false for requireAllLines, rejected lines do not keep the
  // others from being shown.
  importList(path, titleOf(path), false, options);
}

void frmPLPProcessPartsFile::cmdApplyCriteria_Click() {
  if (longWorkRunning()) return;
  Hourglass busy;
  if (!session_.HasParts()) {
    ui::setHourglass(false);
    MsgBox("There are no parts.", MsgButtons::OK);
    return;
  }
  unbindGrids();
  bool rulesRan = false;
  auto texts = thresholdTexts();
  const bool gridShown = isVisible();
  offLoop([&](DeferredNotices& told) {
    // All three calls share one trap, so if either recordset cannot be read the criteria are not
    // applied to stale rows. importList traps its steps one by one instead.
    rulesRan = trapInto(told, [&] {
      session_.GetPartsCriteriaRS();
      session_.GetRS();
      session_.ApplyPartsCriteria(texts, told);
    });
    readRowsForGrid(told, gridShown);
  });
  if (rulesRan) setThresholdTexts(texts);
  DisplayPartsCriteria();
  DisplayRSInGrid();
}

void frmPLPProcessPartsFile::checkMarks(bool scribes) {
  if (longWorkRunning()) return;
  Hourglass busy;
  auto say = [](const std::string& text) {
    ui::setHourglass(false);
    MsgBox(text, MsgButtons::OK);
  };
  trap([&] {
    // Returning from the lambda ends only the trapped step; nothing follows it here.
    if (!session_.HasParts()) return say("There are no parts.");
    db::Recordset& rs = session_.ProcessTemplateRS();
    const int col = scribes ? layout_.scribesCol : layout_.spaceBallsCol;
    // Grid row 0 is the heading, so there are Rows() - 1 parts, counted from 1. The marks are
    // taken as the grid shows them, while the length comes from the recordset as a number, whose
    // rows and columns count from 0.
    const PositionCheck result = CheckPositionColumn(
        scribes ? PositionList::Scribes : PositionList::SpaceBalls, fgPartsFile->Rows() - 1,
        layout_.lengthCol, col, [&](int r) { return fgPartsFile->TextMatrix(r, col).toStdString(); },
        [&](int r) { return rs.valueAt(r - 1, layout_.lengthCol - 1).toDouble(); });
    if (result.kind == PositionCheck::Kind::Fault) {
      ui::setHourglass(false);
      // Moves the selection to the faulty cell before the message, so it is in view while the text
      // is read. The result counts from 1 and the model from 0: row 3, column 5 is index (2, 4).
      const QModelIndex at = fgPartsFile->view()->model()->index(result.row - 1, result.column - 1);
      fgPartsFile->view()->setCurrentIndex(at);
      fgPartsFile->view()->scrollTo(at);
      // The title is dereferenced without a test, so a result of kind Fault must carry one.
      MsgBox(result.text, MsgButtons::OK, *result.title);
      return;
    }
    say(result.text);
  });
}

void frmPLPProcessPartsFile::cmdCheckScribes_Click() { checkMarks(true); }
void frmPLPProcessPartsFile::cmdCheckSpaceBalls_Click() { checkMarks(false); }

// ---- CREATE ----

bool frmPLPProcessPartsFile::writeTarget(const std::string& path) {
  // The grid reads its rows through the connection the fill may read the working table from:
  // it lets go of them meanwhile and shows them again when nothing was written.
  fgPartsFile->setDataSource(nullptr);
  // Turns true only after the fill, the release by the run screen and the copy have all succeeded.
  // The working table is emptied on this flag alone.
  bool written = false;
  trap([&] {
    TOPartsFileWriter writer(session_.PLPDefCon(), processor_.DataFolder(),
                             RunScreenFile{calls_.runScreenFile,
                                           [this] { processor_.CloseFileInRunScreen(); }});
    // A fill that failed leaves no copy to make, and a copy that failed has nothing to empty:
    // the working table keeps the list for another try. The fill and the copy run off the loop;
    // the run screen lets go of the target on the loop between them.
    bool ok = false;
    // Returning here means other long work was running: nothing failed, so no message is shown,
    // and the code after the trap puts the grid back.
    if (!offLoop([&](DeferredNotices&) { ok = writer.CreateTOPartsFile(); })) return;
    ok = ok && writer.LetRunScreenGoOf(path);
    if (ok && !offLoop([&](DeferredNotices&) { ok = writer.CopyTemplateTo(path); })) return;
    if (!ok) {
      ui::setHourglass(false);
      DisplayRSInGrid();
      MsgBox(writer.LastError(), MsgButtons::OK);
      return;
    }
    written = true;
  });
  ui::setHourglass(false);
  if (!written) {
    // The failure branch above may have bound the grid already; this catches the other ways out,
    // an error or a refused step, which leave it unbound.
    if (!fgPartsFile->DataSource()) DisplayRSInGrid();
    return false;
  }
  offLoop([&](DeferredNotices& told) {
    trapInto(told, [&] { session_.DeleteAllPartsFromTemplateFile(); });
    trapInto(told, [&] { session_.GetRS(); });
  });
  DisplayRSInGrid();
  return true;
}

void frmPLPProcessPartsFile::cmdCreateTOPartsFile_Click() {
  if (longWorkRunning()) return;
  if (!session_.HasParts()) {
    MsgBox(kNoPartsToCreate, MsgButtons::OK);
    return;
  }
  FileSaveRequest request;
  request.title = kSaveTitle;
  request.filter = kSaveFilter;
  std::string lastPath2;
  try {
    lastPath2 = RememberedPath(GetSetting(settingsApp(), "Settings", "LastPath2", ""));
  } catch (...) {
  }
  request.initialFolder = lastPath2;
  // Proposes the name of the list last opened, so the new file is named after its source by
  // default.
  request.fileName = session_.LastFileOpenedName();
  request.defaultExtension = "tdb";
  // The list is a database, written later with its journal beside it.
  request.companionSuffix = db::kJournalSuffix;
  const auto chosen = SaveFileDialog(request);
  if (!chosen || chosen->empty()) return;
  const std::string path = withDefaultExtension(*chosen);
  // Checked after the extension is added, since only the completed name says which file would be
  // overwritten.
  if (processor_.IsProcessorDatabase(path)) {
    ui::setHourglass(false);
    MsgBox(kProcessorDatabaseRefusal, MsgButtons::OK);
    return;
  }
  // Only the folder is kept here, whereas OPEN stores the whole path of its file.
  SaveSetting(settingsApp(), "Settings", "LastPath2", FolderOfPath(fs::stationPath(path)));
  lblFileOpened->clear();
  Hourglass busy;
  writeTarget(path);
}

void frmPLPProcessPartsFile::cmdCreateProcessFiles_Click() {
  if (longWorkRunning()) return;
  if (!calls_.createProcessFiles) return;
  // The process files may empty the working table under the grids: let go of it first, then
  // show what is left.
  unbindGrids();
  // The session's own connection is passed, so the call works on the same working table that this
  // screen shows. The answer says whether that table was emptied, and only then is the opened
  // file's name cleared.
  const bool emptied = calls_.createProcessFiles(session_.PLPDefCon(), session_.LastFileOpenedName());
  if (emptied) lblFileOpened->clear();
  // What is left of the working table (all of it after a failure) is read off the loop.
  const bool gridShown = isVisible();
  offLoop([&](DeferredNotices& told) {
    // One trap around both: if the recordset cannot be opened again, its rows are not read.
    trapInto(told, [&] {
      session_.GetRS();
      readRowsForGrid(told, gridShown);
    });
  });
  trap([&] {
    DisplayRSInGrid();
    GetPartsCriteriaRS();
    DisplayPartsCriteria();
  });
}

// ---- Leaving ----

void frmPLPProcessPartsFile::Shutdown() {
  ProcessorSettings& s = processor_.settings();
  trap([&] {
    s.setAskIfValidSetting(askIfValidTicked());
    // Compared with the tick Display showed, so the processor settings are written only after a
    // change. The remembered value moves on after the save, so a save that fails leaves the
    // difference standing.
    if (askIfValidTicked() != askIfValidShown_) {
      s.SaveProcessorSettings();
      askIfValidShown_ = askIfValidTicked();
    }
    // Both values must be set before SaveProcessingSettings writes them out. The thresholds go to
    // a store of their own, which is why they can follow the save.
    s.setConvertLengthTypeSetting(lengthOption());
    UpdateSkipFirstXRows();
    s.SaveProcessingSettings();
    UpdateSpaceBalls();
  });
  // Outside the trap, so the screen lets go of its data and closes even when a setting could not
  // be saved. The grids come first, as they show the session's recordsets.
  unbindGrids();
  session_.Release();
  if (calls_.showMenu) calls_.showMenu();
  Hide();
}

void frmPLPProcessPartsFile::closeEvent(QCloseEvent* e) {
  // The close box does what DONE does; the screen is hidden, not destroyed. While long work
  // runs on the screen's connection it is ignored.
  e->ignore();
  if (longWorkRunning()) return;
  Shutdown();
}

// ---- The automatic conversion ----

bool frmPLPProcessPartsFile::AutoProcessPartsFile() {
  bool isError = false;
  CheckForValidMapping(isError);
  if (isError && calls_.showErrorLog) calls_.showErrorLog();
  // Runs even when the mapping has errors, so the screen is in a known state either way; the
  // return value alone tells the caller about the mapping.
  Display(false);
  autoOptions_ = StoredOptions();
  return !isError;
}

bool frmPLPProcessPartsFile::AUTOOpenPartsFile(const std::string& path, const std::string& fileTitle) {
  Hide();
  // The stored count serves as both the text to check and the place for the result; to_string
  // makes its own copy first, so the two do not disturb each other. A negative count such as -1 is
  // refused with a message.
  if (refusedSkipLines(std::to_string(autoOptions_.skipLines), autoOptions_.skipLines)) return false;
  Hourglass busy;
  if (processor_.IsProcessorDatabase(path)) {
    ui::setHourglass(false);
    MsgBox(kProcessorDatabaseRefusal, MsgButtons::OK);
    return false;
  }
  // A list with a rejected line converts nothing.
  return importList(path, fileTitle, true, autoOptions_);
}

bool frmPLPProcessPartsFile::AUTOCreateTOPartsFile(const std::string& path) {
  if (!session_.HasParts()) {
    MsgBox(kNoPartsToCreate, MsgButtons::OK);
    return false;
  }
  // An empty path is turned down without a message. Any other path is used as given; the ".tdb" of
  // the save dialog is not added here.
  if (path.empty()) return false;
  if (processor_.IsProcessorDatabase(path)) {
    ui::setHourglass(false);
    MsgBox(kProcessorDatabaseRefusal, MsgButtons::OK);
    return false;
  }
  lblFileOpened->clear();
  Hourglass busy;
  return writeTarget(path);
}

void frmPLPProcessPartsFile::AutoShutdown() {
  // The options the conversion ran on are stored again, the thresholds as the criteria left
  // them; the hidden controls are not read.
  ProcessorSettings& s = processor_.settings();
  const bool done = trap([&] {
    s.setConvertLengthTypeSetting(autoOptions_.lengthOption);
    // A negative count, which AUTOOpenPartsFile refuses, is stored as 0.
    s.setProcessingSkipLinesSetting(std::max(autoOptions_.skipLines, 0L));
    s.SaveProcessingSettings();
    SpaceBallThresholds& t = processor_.spaceBalls();
    t.setExtraSpaceBallLength(1, vb::Trim(autoOptions_.thresholds[0]));
    t.setExtraSpaceBallLength(2, vb::Trim(autoOptions_.thresholds[1]));
  });
  unbindGrids();
  session_.Release();
  // After a normal end the screen leaves the menu alone, so what comes next is up to the caller.
  // Only when storing failed does it bring the menu up and hide itself.
  if (!done) {
    if (calls_.showMenu) calls_.showMenu();
    Hide();
  }
}

}  // namespace tsst::parts_processor
