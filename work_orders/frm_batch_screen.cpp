/*
 * Runs the batch parts screen: a part is picked from the list, its counts and trims are set, and a
 * load is turned into equal cuts for the pusher. The working values live in v_, and show() puts
 * them on the captions. Loading goes through cmdUseLast_Click, reached from its button, from the
 * length keypad or from a timer after a finished bar. During a run BatchPartCut adds to the count,
 * and CheckIfReachedQty then ends the batch or arms the next load. Stored lengths are in inches,
 * captions in display units.
 */
#include "work_orders/frm_batch_screen.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "boards/api/defecting_api.h"
#include "config/load_lengths.h"
#include "config/messages.h"
#include "config/passwords.h"
#include "config/runs.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "labels/api/printing_api.h"
#include "platform/host/termination.h"
#include "platform/msgbox/msgbox.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"
#include "pusher/api/pusher_run_api.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"
#include "work_orders/frm_part_entry.h"
#include "work_orders/work_order_state.h"

namespace tsst::work_orders {

namespace {

constexpr uint32_t kBand = 0x000080;
constexpr uint32_t kLightGreen = 0x80FF80;

QString q(const std::string& t) { return QString::fromStdString(t); }
std::string s(const QString& t) { return t.toStdString(); }

QLabel* label(QWidget* parent, const char* name, const char* caption, const ui::TwRect& r,
              double pt, uint32_t colour, ui::Align align = ui::Align::Centre) {
  QLabel* l = ui::addLabel(parent, name, caption, r, align);
  ui::setFont(l, "Arial", pt, true);
  ui::setForeColor(l, colour);
  return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, const ui::TwRect& r,
                    uint32_t back, double pt = 9.75) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setFont(b, "Arial", pt, true);
  ui::setBackColor(b, back);
  // A touched button leaves the keyboard focus where it was.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// A framed value with its caption, as the right and middle columns show them.
QLabel* framedValue(QWidget* parent, const char* frameName, const char* caption, const char* name,
                    const char* value, const ui::TwRect& r) {
  QGroupBox* f = ui::addFrame(parent, frameName, caption, r);
  ui::setBackColor(f, ui::vbBlack);
  ui::setForeColor(f, ui::vbYellow);
  ui::setFont(f, "Arial", 9, true);
  ui::fitCaption(f);  // the longest title shrinks to its frame
  // The value is a child of the parent and not of the frame, so it is placed in the parent's
  // coordinates: a frame at 4860, 600 puts it at 4980, 840. It is made after the frame and so lies
  // above it.
  return label(parent, name, value, {r.left + 120, r.top + 240, r.width - 240, r.height - 300}, 14.25,
               ui::vbWhite);
}

}  // namespace

// build() comes before the calls that work on the finished screen. The key action given here
// leaves by the same path as the Exit button, so the runs are cancelled that way too.
frmBatchScreen::frmBatchScreen(ui::MdiFrame& frame, Services& services, Runs& runs,
                               Notices& notices, const Calls& calls, WorkOrderState& state,
                               std::function<std::string()> folder, const PositionTexts& positions)
    : ui::Screen(frame, screen::frmBatchScreen, {1, 1, 11910, 7770}),
      services_(services),
      runs_(runs),
      notices_(notices),
      calls_(calls),
      state_(state),
      files_(std::move(folder)) {
  ui::setBackColor(this, ui::vbBlack);
  setCaptionText("Batch Parts Screen");
  build();
  cFormResize.setFormx(this);
  setKeyActions({}, [this] { cmdMainScreen_Click(); });
  FollowPositionTexts(*this, positions);
}

void frmBatchScreen::build() {
  Label3 = label(this, "Label3", "Batch Parts Screen", {60, 60, 11790, 435}, 14.25, ui::vbYellow);
  ui::setBackColor(Label3, kBand);
  Label3->setFrameShape(QFrame::Box);
  // The position reads in the middle of the band's height, clear of its edges.
  lblPos = label(this, "lblPos", "Current Pos: 888.888", {120, 60, 3000, 435}, 12, ui::vbWhite,
                 ui::Align::Left);
  lblPos->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  cmdPrint = button(this, "cmdPrint", "Print Dimension", {8280, 600, 1410, 480}, ui::vbYellow, 8.25);
  QPushButton* cmdMainScreen =
      button(this, "cmdMainScreen", "Exit to Main Screen", {9750, 600, 2040, 480}, ui::vbYellow, 8.25);

  QPushButton* cmdNew = button(this, "cmdNew", "Create New Part", {120, 600, 1500, 600}, ui::vbYellow, 8.25);
  QPushButton* cmdEdit = button(this, "cmdEdit", "Edit Selected Part", {1680, 600, 1500, 600}, ui::vbYellow, 8.25);
  QPushButton* cmdDelete =
      button(this, "cmdDelete", "Delete Selected Part", {3240, 600, 1500, 600}, ui::vbYellow, 8.25);
  WorkFilesListBox = new QListWidget(this);
  WorkFilesListBox->setObjectName("WorkFilesListBox");
  ui::setGeometryTw(WorkFilesListBox, {120, 1320, 3300, 4620});
  ui::setFont(WorkFilesListBox, "Arial", 12, true);
  WorkFilesListBox->setStyleSheet("QListWidget { color: black; background: white; }");
  // A list widget gets its mouse events on its viewport; a filter on the list itself would miss
  // the touches.
  WorkFilesListBox->viewport()->installEventFilter(this);
  cmdPageUp = button(this, "cmdPageUp", "LINE UP", {3540, 1320, 1200, 900}, ui::vbYellow);
  cmdPageDown = button(this, "cmdPageDown", "LINE DOWN", {3540, 2340, 1200, 900}, ui::vbYellow);
  // The caption wraps on the narrow button, as it would on the design's.
  QPushButton* cmdPushout =
      button(this, "cmdPushout", "Move to\nLow Limit", {3540, 5040, 1200, 900}, ui::vbYellow, 8.25);

  lblPartNo = framedValue(this, "fraPartNo", "Part Number (Filename)", "lblPartNo", "", {4860, 600, 3300, 900});
  lblCutLength = framedValue(this, "fraCutLength", "Cut Length", "lblCutLength", "", {4860, 1620, 3300, 900});
  lblMillLength =
      framedValue(this, "fraMillLength", "Material Type", "lblMillLength", "", {4860, 2640, 3300, 900});
  chkAutoUseLast = ui::addCheck(this, "chkAutoUseLast", "AUTO USE LENGTH", {4860, 3660, 3300, 420});
  ui::setFont(chkAutoUseLast, "Arial", 9.75, true);
  chkAutoUseLast->setStyleSheet(
      "QCheckBox { color: yellow; }"
      "QCheckBox::indicator { width: 14px; height: 14px; background: white; border: 1px solid grey; }"
      "QCheckBox::indicator:checked { background: #00C000; }");

  struct Right {
    const char* frame;
    const char* caption;
    const char* name;
    const char* value;
  };
  // The order of the rows counts: row i sits at 1200 + 900 * i, and values[i] is handed to its
  // member by position below. A row moved here has to move there too.
  const Right right[] = {{"fraTrim", "Lead Trim Cut", "lblTrimCut", ".500"},
                         {"fraEndTrim", "End Trim Cut", "lblEndTrimCut", "0"},
                         {"fraQty", "Desired Quantity", "lblQty", "0"},
                         {"fraNumLoaded", "# of 'Stock Pieces' Loaded", "lblNumLoaded", "5"},
                         {"fraCompleted", "Completed Parts", "lblCompleted", "0"}};
  QLabel* values[5];
  for (int i = 0; i < 5; ++i)
    values[i] = framedValue(this, right[i].frame, right[i].caption, right[i].name, right[i].value,
                            {8280, 1200 + 900.0 * i, 2160, 840});
  lblTrimCut = values[0];
  lblEndTrimCut = values[1];
  lblQty = values[2];
  lblNumLoaded = values[3];
  lblCompleted = values[4];
  QPushButton* cmdBatchTrim = button(this, "cmdBatchTrim", "Change", {10500, 1320, 1290, 600}, ui::vbYellow);
  QPushButton* cmdEndBatchTrim =
      button(this, "cmdEndBatchTrim", "Change", {10500, 2220, 1290, 600}, ui::vbYellow);
  QPushButton* cmdDesiredQty = button(this, "cmdDesiredQty", "Change", {10500, 3120, 1290, 600}, ui::vbYellow);
  QPushButton* cmdStackMinus = button(this, "cmdStackMinus", "-", {10500, 4020, 600, 600}, ui::vbYellow, 14);
  QPushButton* cmdStackPlus = button(this, "cmdStackPlus", "+", {11190, 4020, 600, 600}, ui::vbYellow, 14);
  QPushButton* cmdResetCount = button(this, "cmdResetCount", "Reset", {10500, 4920, 1290, 600}, ui::vbYellow);

  // In a button caption "&&" shows as one "&"; a single one would mark a shortcut letter.
  QPushButton* cmdNewLength = button(this, "cmdNewLength", "ENTER NEW LENGTH && LOAD",
                                     {4860, 6240, 3300, 1200}, kLightGreen, 12);
  cmdUseLast = button(this, "cmdUseLast", "USE LENGTH && LOAD (XX.XXX)", {8280, 6240, 3510, 1200},
                      kLightGreen, 12);
  // Long captions shrink to their button rather than lose their ends.
  for (QPushButton* b : findChildren<QPushButton*>()) ui::fitCaption(b);
  // The title band spans the full width, so it goes to the back to keep the position text on it
  // visible.
  Label3->lower();

  // Holding a line button repeats it in two stages: the first timer runs out once and starts the
  // second, which steps the list at each tick. Timer1 and Timer2 move down, Timer3 and Timer4 move
  // up.
  Timer1.setOnTick([this] { Timer1.setEnabled(false); Timer2.setEnabled(true); });
  Timer2.setOnTick([this] { cmdPageDown_Click(); });
  Timer3.setOnTick([this] { Timer3.setEnabled(false); Timer4.setEnabled(true); });
  Timer4.setOnTick([this] { cmdPageUp_Click(); });
  tmrAutoUseLastLength.setOnTick([this] {
    // Switched off before the load starts, so one finished bar leads to one automatic load.
    tmrAutoUseLastLength.setEnabled(false);
    cmdUseLast_Click();
  });
  addTimer("Timer1", Timer1);
  addTimer("Timer2", Timer2);
  addTimer("Timer3", Timer3);
  addTimer("Timer4", Timer4);
  addTimer("tmrAutoUseLastLength", tmrAutoUseLastLength);

  connect(cmdPageUp, &QPushButton::pressed, this, [this] { Timer3.setEnabled(true); });
  // Either stage may be running at release, so both are stopped. A short touch ends before the
  // first stage is over, and its one step comes from the clicked signal.
  connect(cmdPageUp, &QPushButton::released, this, [this] {
    Timer3.setEnabled(false);
    Timer4.setEnabled(false);
  });
  connect(cmdPageUp, &QPushButton::clicked, this, [this] { cmdPageUp_Click(); });
  connect(cmdPageDown, &QPushButton::pressed, this, [this] { Timer1.setEnabled(true); });
  connect(cmdPageDown, &QPushButton::released, this, [this] {
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
  });
  connect(cmdPageDown, &QPushButton::clicked, this, [this] { cmdPageDown_Click(); });
  connect(cmdNew, &QPushButton::clicked, this, [this] {
    if (passwordPasses("Please Enter a Password to Create a New Part.")) editPart(false);
  });
  connect(cmdEdit, &QPushButton::clicked, this, [this] {
    if (passwordPasses("Please Enter a Password to Edit a Part.")) editPart(true);
  });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
  connect(cmdBatchTrim, &QPushButton::clicked, this, [this] { changeTrim(false); });
  connect(cmdEndBatchTrim, &QPushButton::clicked, this, [this] { changeTrim(true); });
  connect(cmdDesiredQty, &QPushButton::clicked, this, [this] { cmdDesiredQty_Click(); });
  // The stack size is stored at each change, because Display reads it back from the settings and
  // would otherwise bring back the old one.
  connect(cmdStackPlus, &QPushButton::clicked, this, [this] {
    v_.numLoaded = std::to_string(WholeOf(v_.numLoaded) + 1);
    SaveSetting(app(), "Settings", "NumLoaded", v_.numLoaded);
    show(v_);
  });
  connect(cmdStackMinus, &QPushButton::clicked, this, [this] {
    const long n = WholeOf(v_.numLoaded);
    // At least one piece stays loaded; at 1 the button does nothing.
    if (n <= 1) return;
    v_.numLoaded = std::to_string(n - 1);
    SaveSetting(app(), "Settings", "NumLoaded", v_.numLoaded);
    show(v_);
  });
  // The completed count lives in v_ alone, so nothing is stored here.
  connect(cmdResetCount, &QPushButton::clicked, this, [this] {
    v_.completed = "0";
    show(v_);
  });
  connect(cmdNewLength, &QPushButton::clicked, this,
          [this] { calls_.shell->DisplayScreen(screen::frmBatchLoad); });
  connect(cmdUseLast, &QPushButton::clicked, this, [this] { cmdUseLast_Click(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdPushout, &QPushButton::clicked, this, [this] { calls_.drive->MoveToLowLimit(); });
  connect(cmdMainScreen, &QPushButton::clicked, this, [this] { cmdMainScreen_Click(); });
}

void frmBatchScreen::Form_Load() {
  setTop(1);
  setLeft(1);
}

std::string frmBatchScreen::app() const { return services_.folders.RegistryAppName(); }

// A touch on the row already selected reads its file again as well, so the captions then follow a
// file that has changed.
bool frmBatchScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == WorkFilesListBox->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const bool handled = ui::Screen::eventFilter(watched, event);
    // The list's own release handling selects first; the part shows after it.
    QMetaObject::invokeMethod(this, [this] { OpenFile(); }, Qt::QueuedConnection);
    return handled;
  }
  return ui::Screen::eventFilter(watched, event);
}

// Keeps v_ and the captions in step. Most callers copy v_, change the copy and pass it in; a
// change to v_ without this call would leave the old text on the screen while the next load used
// the new value.
void frmBatchScreen::show(const BatchValues& v) {
  v_ = v;
  lblPartNo->setText(q(v.part.partNo));
  lblCutLength->setText(q(v.part.cutLength));
  lblMillLength->setText(q(v.part.millLength));
  lblNumLoaded->setText(q(v.numLoaded));
  lblQty->setText(q(v.qty));
  lblCompleted->setText(q(v.completed));
  lblTrimCut->setText(q(v.trimCut));
  lblEndTrimCut->setText(q(v.endTrimCut));
}

// The closing bracket belongs to the result and the caller writes the opening one: 96 gives
// 96.000") in inches.
std::string frmBatchScreen::lengthText(double display) const {
  return services_.settings.MetricUnits() != "0" ? vb::Format(display, "###0.00") + "mm)"
                                                 : vb::Format(display, "###0.000") + "\")";
}

// Runs are cancelled before the screen shows. That may end the program, hence the check before
// anything is drawn.
void frmBatchScreen::Display() {
  runs_.CancelAllRuns();
  if (programEnding()) return;
  Show();
  ZOrder();
  host().pumpEvents();
  try {
    displayValues();
  } catch (const std::exception&) {
    // What goes wrong here is chiefly a missing folder; the operator is sent back either way.
    folderMissing();
  }
}

// Tells the operator first and leaves once the box is answered. Besides a missing folder, any
// standard exception from displayValues ends here.
void frmBatchScreen::folderMissing() {
  MsgBox("Please create a folder named 'Batch Parts' on the C: Drive.", MsgButtons::OK, std::nullopt,
         MsgIcon::Critical);
  Hide();
  calls_.shell->DisplayScreen(screen::frmMain);
}

// Starts from the present v_, so the part, the quantity and the completed count survive leaving
// the screen and coming back; the stack size and both trims are read from the settings again.
void frmBatchScreen::displayValues() {
  sizeToFrame(frame().Width(), frame().Height());
  const std::string a = app();
  const double perInch = services_.settings.UnitsPerInch();
  chkAutoUseLast->setChecked(WholeOf(GetSetting(a, "Settings", "AutoUseLast", "1")) == 1);
  BatchValues v = v_;
  // Through a number and back, so the caption shows a plain count: a stored "05" reads as "5".
  v.numLoaded = vb::CStr(vb::Val(GetSetting(a, "Settings", "NumLoaded", "5")));
  const LoadLengths stored(services_);
  const double trim = stored.Inches(kTrimKey, 0.5) * perInch;
  state_.LoadStockLength = stored.Inches(kStockLenKey, 96);
  // Stored in inches like the lead trim, so it takes the same factor before it is shown.
  const double endTrim = vb::Val(GetSetting(a, "Settings", "EndTrim", "0")) * perInch;
  const std::string pattern = services_.settings.MetricUnits() != "0" ? "###0.00" : "###0.000";
  v.trimCut = vb::Format(trim, pattern);
  v.endTrimCut = vb::Format(endTrim, pattern);
  show(v);
  cmdUseLast->setText(q("USE LENGTH && LOAD (" + lengthText(state_.LoadStockLength * perInch)));
  ui::fitCaption(cmdUseLast);
  // Without the folder there is nothing to list, and the print button is left as it was.
  if (!files_.FolderExists()) return folderMissing();
  readList();
  PrintingApi& printer = *calls_.printing;
  cmdPrint->setEnabled(printer.CurrentPrinterState() == 1 && printer.LabelPrintingEnabled());
}

// Clearing the list also drops the current row, so afterwards no part is selected until a touch or
// a line button picks one.
void frmBatchScreen::readList() {
  WorkFilesListBox->clear();
  for (const std::string& name : files_.List()) WorkFilesListBox->addItem(q(name));
}

// The part captions are emptied along with the new list. A load is then refused for want of a cut
// length until a part is opened again.
void frmBatchScreen::PartSaved() {
  BatchValues v = v_;
  v.part = {};
  show(v);
  readList();
}

// Replaces the part and leaves the counts and trims alone. If the file has gone since it was
// listed, the name shows with empty values.
void frmBatchScreen::OpenFile() {
  QListWidgetItem* item = WorkFilesListBox->currentItem();
  if (!item || WorkFilesListBox->currentRow() < 0) return;
  BatchValues v = v_;
  v.part = files_.Read(s(item->text()));
  show(v);
}

void frmBatchScreen::cmdPageUp_Click() {
  const int row = WorkFilesListBox->currentRow();
  // Covers the first row and also -1, when no row is selected.
  if (row <= 0) return;
  WorkFilesListBox->setCurrentRow(row - 1);
  OpenFile();
}

void frmBatchScreen::cmdPageDown_Click() {
  const int row = WorkFilesListBox->currentRow();
  // With no row selected, row is -1 and the step goes to row 0. On an empty list 0 >= 0 holds, so
  // nothing moves.
  if (row + 1 >= WorkFilesListBox->count()) return;
  WorkFilesListBox->setCurrentRow(row + 1);
  OpenFile();
}

// With no password set it passes without asking. Otherwise the entry must come back above zero
// before the text is compared, so a cancelled or blank entry fails.
bool frmBatchScreen::passwordPasses(const std::string& prompt) {
  const std::string stored = services_.settings.BatchScreenPassword();
  if (PasswordMeansNone(stored)) return true;
  EntryRequest request;
  request.prompt = prompt;
  request.password = true;
  const EntryAnswer a = calls_.shell->Entry(request);
  // The program ended under it: no answer, so nothing passes, and nothing is told.
  if (a.ended) return false;
  // The typed text, or the number it stands for (zeros typed in front of it pass).
  const bool passes = a.result > 0 && (VerifyPassword(stored, a.text) ||
                                       VerifyPassword(stored, vb::CStr(vb::Val(a.text))));
  if (!passes) notices_.ShowToast("Incorrect Password");
  return passes;
}

// Editing starts from the part on the captions, not from the selected row, and a new part starts
// empty. If no entry screen has been supplied, nothing happens.
void frmBatchScreen::editPart(bool fromCaptions) {
  if (frmPartEntry* entry = partEntry_ ? partEntry_() : nullptr)
    entry->Edit(fromCaptions ? v_.part : BatchPart{});
}

void frmBatchScreen::cmdDelete_Click() {
  QListWidgetItem* item = WorkFilesListBox->currentItem();
  if (!item || WorkFilesListBox->currentRow() < 0) return;
  // The name is copied before the two questions, so the steps after them do not depend on the list
  // item.
  const std::string name = s(item->text());
  if (!passwordPasses("Please Enter a Password to Delete a Part.")) return;
  if (MsgBox("Are you sure you want to delete this part?", MsgButtons::YesNo) != MsgResult::Yes) return;
  BatchValues v = v_;
  v.part = {};
  show(v);
  const std::string why = files_.Delete(name);
  if (!why.empty()) notices_.ShowRedMessage(why);
  // Read again whether or not the delete worked, so the list shows what the folder really holds.
  readList();
}

// Gives false when the program ended or the answer is -1, and then leaves value and check
// untouched. An answer of -2 counts as 0. Where check is given, it carries the box's first state
// in and the operator's choice out.
bool frmBatchScreen::askValue(const std::string& prompt, double& value, bool* check) {
  EntryRequest request;
  request.prompt = prompt;
  if (check) {
    request.check = true;
    request.checkCaption = "Check box zero the completed parts.";
    request.checked = *check;
  }
  const EntryAnswer a = calls_.shell->Entry(request);
  if (a.ended || a.result == -1) return false;
  value = a.result == -2 ? 0 : a.result;
  if (check) *check = a.checked;
  return true;
}

// The caption takes the value as typed, in display units, while the setting gets inches. The
// decimals are evened out when Display next formats the stored trim.
void frmBatchScreen::changeTrim(bool end) {
  double value = 0;
  if (!askValue(end ? "Enter the desired End Trim Cut." : "Enter the desired Trim Cut.", value)) return;
  BatchValues v = v_;
  (end ? v.endTrimCut : v.trimCut) = vb::CStr(value);
  const double inches = value * services_.settings.InchesPerUnit();
  // Only the batch screens keep the end trim; the lead trim is shared with the LOAD keypads.
  if (end)
    SaveSetting(app(), "Settings", "EndTrim", vb::CStr(inches));
  else
    LoadLengths(services_).SaveInches(kTrimKey, inches);
  show(v);
}

// The tick is remembered for the next time, but only once a quantity has been entered. The
// quantity itself stays in v_. Entering 0 removes the target, and PlanCuts then counts by the
// stock length.
void frmBatchScreen::cmdDesiredQty_Click() {
  bool zero = WholeOf(GetSetting(app(), "Settings", "SetToZero", "0")) == 1;
  double value = 0;
  if (!askValue("Enter the desired quantity.", value, &zero)) return;
  BatchValues v = v_;
  v.qty = vb::CStr(value);
  SaveSetting(app(), "Settings", "SetToZero", zero ? "1" : "0");
  if (zero) v.completed = "0";
  show(v);
}

// Stored at a load and on leaving, not at each touch of the box.
void frmBatchScreen::saveAutoUseLast() {
  SaveSetting(app(), "Settings", "AutoUseLast", chkAutoUseLast->isChecked() ? "1" : "0");
}

// Plans first and changes the runs afterwards, so a refused load leaves the run source, the part
// list and the red button as they were. The refusal is queued as a message and the screen stays
// usable.
void frmBatchScreen::cmdUseLast_Click() {
  saveAutoUseLast();
  // Stock and kerf are both brought to display units, because the cut length on the caption is in
  // them and PlanCuts mixes the three.
  const double stock = state_.LoadStockLength * services_.settings.UnitsPerInch();
  const double kerf = services_.settings.SawKerf(0) * services_.settings.UnitsPerInch();
  const CutPlan plan = PlanCuts(v_, stock, kerf);
  if (!plan.refusal.empty()) {
    notices_.QueueMessage(plan.refusal);
    return;
  }
  runs_.setRunSource(RunSource::Batch);
  const double cut = vb::Val(v_.part.cutLength);
  // Every entry has the same length and its index starts at 0: a plan of 14 cuts fills 0 to 13.
  // The list has to be filled before RunPusherBoard starts on it.
  for (long i = 0; i < plan.cuts; ++i) calls_.defecting->AddBarPart(static_cast<int>(i), cut, "", "", "", "");
  calls_.cutListRun->SetAutoRunActive(true);
  calls_.cutListRun->SetOwnsRedButton(true);
  calls_.defecting->RunPusherBoard(stock);
  calls_.pusher->PressLoadOut();
}

// One cut passes through the whole stack, so the count grows by the pieces loaded. The new count
// is in place before the pusher screen is told to refresh.
void frmBatchScreen::BatchPartCut() {
  BatchValues v = v_;
  v.completed = CountCut(v_);
  show(v);
  calls_.pusher->UpdateBatchInfo();
}

// Without a desired quantity the target is never met, so bars go on loading for as long as the box
// is ticked.
void frmBatchScreen::CheckIfReachedQty() {
  if (QuantityMet(v_)) {
    notices_.QueueMessage("The desired quantity has been met.");
  } else if (chkAutoUseLast->isChecked()) {
    // The next load starts from the timer's tick and not inside this call, so the caller can
    // finish with the last bar first.
    tmrAutoUseLastLength.setEnabled(true);
  }
}

// Brings the shared state, the stored setting and the button caption to the same length. It starts
// nothing: the keypad presses the load button itself afterwards.
void frmBatchScreen::UseStockLength(double inches) {
  state_.WorkOrderComplete = false;
  state_.LoadStockLength = inches;
  LoadLengths(services_).SaveInches(kStockLenKey, inches);
  cmdUseLast->setText(
      q("USE LAST STOCK LENGTH (" + lengthText(inches * services_.settings.UnitsPerInch())));
  ui::fitCaption(cmdUseLast);
}

// Prints the cut length as the caption holds it, below the blank lines and behind the margin set
// for the paper. PrinterEndDoc comes last and closes the document.
void frmBatchScreen::cmdPrint_Click() {
  PrintingApi& printer = *calls_.printing;
  printer.PrinterFontSize(printer.PaperFontSize());
  for (long i = 0; i < printer.PaperBlankLines(); ++i) printer.PrinterPrint("");
  printer.PrinterPrint(printer.PaperMarginSpaces() + v_.part.cutLength);
  printer.PrinterEndDoc();
}

void frmBatchScreen::cmdMainScreen_Click() {
  runs_.CancelAllRuns();
  // The program ended while the runs stopped (a question stood): nothing more for it.
  if (programEnding()) return;
  // Set back only after the batch run is cancelled and the program is known to go on, so the next
  // run does not count as a batch.
  runs_.setRunSource(RunSource::CutList);
  saveAutoUseLast();
  Hide();
  calls_.shell->DisplayScreen(screen::frmMain);
}

}  // namespace tsst::work_orders
