/*
 * Works through a work order file line by line, showing the current line and sending its length to
 * the drive as a move. list_ keeps the lines and counts, moves_ makes the moves, and both share
 * state_, which carries a pending load and the completed order between calls. A move takes its
 * length from the Length box, so ShowCurrentLine has to follow each step of the list before the
 * next move. AutoGo and AutoMove drive the same click handlers as the operator. A refused move
 * shows a message and cancels the runs.
 */
#include "work_orders/frm_work_order.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/ui/follow_offset.h"
#include "config/runs.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "labels/api/printing_api.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/host/termination.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"
#include "presets/api/offsets_api.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/drive_link.h"
#include "work_orders/frm_batch_screen.h"
#include "work_orders/work_order_state.h"

namespace tsst::work_orders {

namespace {

constexpr uint32_t kBand = 0x000040;  // a dark red band
constexpr uint32_t kButton = 0x00C000;
constexpr uint32_t kLineButton = 0x00FFFF;
constexpr char kDefaultFolder[] = "C:\\Cutlists\\";
constexpr char kRefused[] = "Requested Position Exceeds the Maximum Travel.";
constexpr char kNoFile[] = "None Selected.";

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    const ui::TwRect& r, uint32_t back, double pt) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setBackColor(b, back);
  ui::setFont(b, "Arial", pt, true);
  return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, const ui::TwRect& r,
              double pt, ui::Align align = ui::Align::Left) {
  QLabel* l = ui::addLabel(parent, name, caption, r, align);
  ui::setBackColor(l, ui::vbBlack);
  ui::setForeColor(l, ui::vbYellow);
  ui::setFont(l, "Arial", pt, true);
  return l;
}

}  // namespace

frmWorkOrder::frmWorkOrder(ui::MdiFrame& frame, Services& services, Runs& runs,
                           const DriveLink& link, const Calls& calls, WorkOrderState& state,
                           const Follows& follows)
    : ui::Screen(frame, screen::frmWorkOrder, {1, 1, 11910, 7770}),
      services_(services),
      runs_(runs),
      calls_(calls),
      state_(state),
      english_(follows.english),
      list_(state),
      moves_(state, services, calls.drive, calls.offsets) {
  ui::setBackColor(this, ui::vbBlack);
  setCaptionText("Work Order Screen");
  // The controls have to exist before the steps below, since applyLook and the two Follow calls
  // work on them.
  build();
  cFormResize.setFormx(this);
  // Esc leaves for the main screen as MAIN SCREEN does, as on every screen the main screen
  // leads to.
  setKeyActions({}, [this] {
    // While the incremental automatic advance is ticked MAIN SCREEN is disabled, and this test
    // keeps Esc from leaving in the middle of it.
    if (cmdMainScreen->isEnabled()) cmdMainScreen_Click();
  });
  const Observable<bool>& incremental = follows.incremental;
  connect(&incremental, &ObservableBase::changed, this,
          [this, &incremental] { applyLook(incremental.get()); });
  // The signal tells of later changes only, so the look for the present mode is set once by hand.
  applyLook(incremental.get());
  // link is also captured by reference in the language connection below, so it has to outlive that
  // connection.
  connect(&link, &DriveLink::onTargetChanged, this, [this](bool on) { showOnTarget(on); });
  // The lamp says what the drive reported last in the language just chosen, as the other
  // captions do, without waiting for the next report.
  connect(&english_, &ObservableBase::changed, this,
          [this, &link] { showOnTarget(link.state().DriveOnTarget); });
  FollowPositionTexts(*this, follows.positions);
  FollowOffsetChoice(calls.offsets, cmdOffset, Image1);
}

frmWorkOrder::~frmWorkOrder() = default;

void frmWorkOrder::build() {
  Label3 = label(this, "Label3", "Work Order Screen", {45, 60, 11835, 435}, 14.25, ui::Align::Centre);
  ui::setBackColor(Label3, kBand);
  Label3->setFrameShape(QFrame::Box);

  Frame1 = ui::addFrame(this, "Frame1", "Current Position:", {120, 600, 3000, 950});
  ui::setBackColor(Frame1, ui::vbBlack);
  ui::setForeColor(Frame1, ui::vbYellow);
  ui::setFont(Frame1, "Arial", 9.75, true);
  lblPosition = label(this, "lblPosition", "888.888", {240, 900, 2760, 560}, 20.25, ui::Align::Right);
  lblLamp = label(this, "lblLamp", "Off Target", {3300, 640, 2160, 315}, 12, ui::Align::Right);
  Shape1 = ui::addShape(this, "Shape1", {5520, 640, 375, 315}, ui::vbRed);
  lblSawCycled = label(this, "lblSawCycled", "Waiting for 'Machine Safe' Input", {3300, 1080, 4000, 315}, 9.75);
  ui::setForeColor(lblSawCycled, ui::vbRed);
  lblSawCycled->hide();
  const char* flags[] = {"EN", "ES"};
  // Index 0 chooses English and index 1 Spanish, in the order of the flags.
  for (int i = 0; i < 2; ++i) {
    imgLang[i] = button(this, ui::arrayName("imgLang", i), flags[i], {6000 + 540.0 * i, 600, 480, 480},
                        0xC0C0C0, 8);
    connect(imgLang[i], &QPushButton::clicked, this, [this, i] {
      if (i == 0)
        calls_.shell->SetEnglish();
      else
        calls_.shell->SetSpanish();
    });
  }
  cmdPrint = button(this, "cmdPrint", "Print Dimension", {7200, 600, 1785, 480}, kLineButton, 8.25);
  cmdMainScreen = button(this, "cmdMainScreen", "MAIN SCREEN", {9750, 600, 1980, 700}, kButton, 9.75);

  // The current line: captions and boxes.
  const char* captions[] = {"Line #:", "Length :", "Remaining Qty:"};
  for (int k = 0; k < 10; ++k) {
    const double y = 1680 + 420.0 * k;
    // The first three captions are fixed; k = 3 gives "User 1:" and k = 9 gives "User 7:".
    // showCaptions replaces these seven with the file's own when an order is opened.
    Label2[k] = label(this, ui::arrayName("Label2", k),
                      k < 3 ? captions[k] : q("User " + std::to_string(k - 2) + ":"),
                      {120, y, 1800, 375}, 9.75, ui::Align::Right);
    Text1[k] = ui::addTextBox(this, ui::arrayName("Text1", k), {}, {2000, y, 3300, 375});
  }
  Label4 = label(this, "Label4", "File Name:", {120, 6780, 1800, 375}, 9.75, ui::Align::Right);
  txtPath = ui::addTextBox(this, "txtPath", kNoFile, {2000, 6780, 9730, 375});
  txtPath->setReadOnly(true);
  for (QLineEdit* box : Text1) {
    ui::setFont(box, "Arial", 9.75, true);
    box->setStyleSheet("QLineEdit { color: black; background: white; }");
  }
  ui::setFont(txtPath, "Arial", 9.75, true);
  txtPath->setStyleSheet("QLineEdit { color: black; background: white; }");

  cmdPreviousLine = button(this, "cmdPreviousLine", "PREVIOUS LINE", {5450, 1680, 2200, 600}, kLineButton, 9);
  cmdNextLine = button(this, "cmdNextLine", "NEXT LINE", {5450, 2360, 2200, 600}, kLineButton, 9);
  cmdPartCut = button(this, "cmdPartCut", "PART WAS CUT", {5450, 3040, 2200, 600}, kLineButton, 9);
  cmdMoveToPosition =
      button(this, "cmdMoveToPosition", "MOVE TO POSITION", {5450, 3720, 2200, 600}, kButton, 9);
  cmdOpenWorkOrder =
      button(this, "cmdOpenWorkOrder", "OPEN WORKORDER", {5450, 4400, 2200, 600}, kLineButton, 9);
  cmdNew = button(this, "cmdNew", "CREATE NEW WORKORDER FILE", {5450, 5080, 2200, 600}, kLineButton, 8);

  Label6 = label(this, "Label6", "Saw Kerf:", {7800, 1680, 1300, 315}, 9.75, ui::Align::Right);
  lblKerf = label(this, "lblKerf", "0", {9150, 1680, 1100, 315}, 9.75);
  Label8 = label(this, "Label8", "Trim Cut:", {7800, 2040, 1300, 315}, 9.75, ui::Align::Right);
  lblTrim = label(this, "lblTrim", "0", {9150, 2040, 1100, 315}, 9.75);
  Image1 = ui::addLabel(this, "Image1", "", {10300, 1680, 1400, 1000});
  cmdAbsoluteMode = button(this, "cmdAbsoluteMode", "Absolute Mode", {7800, 2520, 1800, 500}, kLineButton, 8.25);
  shpAbsoluteMode = ui::addShape(this, "shpAbsoluteMode", {9660, 2620, 300, 300}, ui::vbGreen);
  cmdIncrementalMode =
      button(this, "cmdIncrementalMode", "Incremental Mode", {7800, 3080, 1800, 500}, kLineButton, 8.25);
  shpIncrementalMode = ui::addShape(this, "shpIncrementalMode", {9660, 3180, 300, 300}, ui::vbGreen);
  // LOAD and UNLOAD lie at the same place, as do GO and the offset button below. applyLook shows
  // one of each pair by mode, so showing both would cover one with the other.
  cmdLoad = button(this, "cmdLoad", "LOAD", {7800, 3720, 1800, 600}, kButton, 12);
  cmdUnload = button(this, "cmdUnload", "UNLOAD", {7800, 3720, 1800, 600}, kButton, 12);
  cmdGo = button(this, "cmdGo", "GO", {9750, 3720, 1980, 600}, kButton, 12);
  cmdOffset = button(this, "cmdOffset", "Offset = None", {9750, 3720, 1980, 600}, kButton, 8.25);
  chkAuto = ui::addCheck(this, "chkAuto", "Automatically Advance after Tool Safe Switch Input",
                         {5450, 5880, 6280, 360});
  chkSaw = ui::addCheck(this, "chkSaw", "Cycle Saw After Move", {5450, 6260, 3000, 360});
  chkPushPull = ui::addCheck(this, "chkPushPull", "Push / Pull Mode", {8730, 6260, 3000, 360});
  for (QCheckBox* c : {chkAuto, chkSaw, chkPushPull}) {
    ui::setFont(c, "Arial", 9, true);
    c->setStyleSheet(
        "QCheckBox { color: yellow; }"
        "QCheckBox::indicator { width: 14px; height: 14px; background: white; border: 1px solid grey; }"
        "QCheckBox::indicator:checked { background: #00C000; }"
        "QCheckBox::indicator:disabled { background: #808080; }");
  }
  cmdCancel = button(this, "cmdCancel", "CANCEL", {7800, 4440, 1800, 600}, 0x0000C0, 12);
  cmdPushout = button(this, "cmdPushout", "Move to Low Limit", {9750, 4440, 1980, 600}, kButton, 8.25);
  for (QPushButton* b : {cmdNew, cmdMoveToPosition, cmdOpenWorkOrder, cmdPrint}) ui::fitCaption(b);
  // Becomes enabled when the automatic advance is ticked in the incremental look, through
  // chkAuto_Click.
  cmdCancel->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{chkAuto, chkSaw, chkPushPull, cmdCancel}) w->hide();
  Label3->lower();

  connect(cmdOpenWorkOrder, &QPushButton::clicked, this, [this] { cmdOpenWorkOrder_Click(); });
  connect(cmdNextLine, &QPushButton::clicked, this, [this] { cmdNextLine_Click(); });
  connect(cmdPreviousLine, &QPushButton::clicked, this, [this] { cmdPreviousLine_Click(); });
  connect(cmdPartCut, &QPushButton::clicked, this, [this] { cmdPartCut_Click(); });
  connect(cmdMoveToPosition, &QPushButton::clicked, this, [this] { cmdMoveToPosition_Click(); });
  connect(cmdGo, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdUnload, &QPushButton::clicked, this, [this] { cmdUnload_Click(); });
  connect(cmdPushout, &QPushButton::clicked, this, [this] { cmdPushout_Click(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdMainScreen, &QPushButton::clicked, this, [this] { cmdMainScreen_Click(); });
  connect(cmdLoad, &QPushButton::clicked, this,
          [this] { calls_.shell->DisplayScreen(screen::frmWorkOrderLoadEntry); });
  connect(cmdOffset, &QPushButton::clicked, this, [this] { calls_.offsets->Display(); });
  connect(cmdNew, &QPushButton::clicked, this, [this] {
    Hide();
    calls_.shell->DisplayScreen(screen::frmNewWorkOrder);
  });
  // Display runs after the mode is set, because it reads the mode to decide which check boxes to
  // offer. It also cancels the runs still going.
  connect(cmdAbsoluteMode, &QPushButton::clicked, this, [this] {
    calls_.shell->SetAbsoluteMode();
    Display();
  });
  connect(cmdIncrementalMode, &QPushButton::clicked, this, [this] {
    calls_.shell->SetIncrementalMode();
    Display();
  });
  // A value set from code runs the click handling as a click does.
  connect(chkAuto, &QCheckBox::toggled, this, [this] { chkAuto_Click(); });
}

void frmWorkOrder::Form_Load() {
  setTop(1);
  setLeft(1);
}

// ---- Display and the looks ----

void frmWorkOrder::Display() {
  // Runs stop before the screen is set up. A question can stand while they stop and the program
  // can end during it, hence the test that follows.
  runs_.CancelAllRuns();
  if (programEnding()) return;
  state_.LastCommandValue = "1";
  // A move of another screen, or one before this visit, is no longer what RESEND repeats.
  state_.ForgetResendMove();
  Show();
  ZOrder();
  host().pumpEvents();
  placeInFrame(frame().Width(), frame().Height());
  // Unticking comes before the options below are applied. If the automatic advance was ticked in
  // the incremental look, this also runs chkAuto_Click, which gives the locked buttons back.
  for (QCheckBox* c : {chkAuto, chkSaw}) {
    c->setChecked(false);
    c->setEnabled(false);
  }
  // All four start hidden, and the switch shows those that suit the option and the mode. An option
  // outside 1 to 3 leaves them hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{cmdCancel, chkAuto, chkSaw, chkPushPull}) w->hide();
  const bool incremental = calls_.shell->IncrementalMode();
  // CANCEL is shown here but not enabled; that waits for the tick.
  const auto offerAuto = [this] {
    for (QWidget* w : std::initializer_list<QWidget*>{chkAuto, chkSaw, cmdCancel}) w->show();
    chkAuto->setEnabled(true);
    chkSaw->setEnabled(true);
  };
  const std::string app = services_.folders.RegistryAppName();
  switch (services_.settings.IOOption()) {
    case 1:
    case 3:
      // Absolute moves of these options are not followed automatically.
      if (incremental) offerAuto();
      break;
    case 2:
      // The saved ticks return in absolute mode only; in incremental mode the automatic advance
      // starts unticked. Ticking chkAuto here locks no buttons, because chkAuto_Click returns at
      // once while the incremental lamp is hidden. A missing setting reads as "0" and leaves the
      // box unticked.
      if (!incremental) {
        chkPushPull->show();
        chkPushPull->setChecked(vb::Val(GetSetting(app, "Settings", "chkPushPull", "0")) != 0);
        chkAuto->setChecked(vb::Val(GetSetting(app, "Settings", "chkAuto", "0")) != 0);
      }
      chkAuto->show();
      chkAuto->setEnabled(true);
      cmdCancel->show();
      break;
    default:
      break;
  }
  PrintingApi& printer = *calls_.printing;
  cmdPrint->setEnabled(printer.CurrentPrinterState() == 1 && printer.LabelPrintingEnabled());
  cmdMainScreen->setFocus();
}

// Switches between the two looks, whose buttons partly share places. It does not decide whether
// the check boxes are shown; Display does that from the option.
void frmWorkOrder::applyLook(bool incremental) {
  for (QWidget* w : std::initializer_list<QWidget*>{cmdLoad, cmdGo}) w->setVisible(incremental);
  for (QWidget* w : std::initializer_list<QWidget*>{cmdUnload, cmdOffset, Image1})
    w->setVisible(!incremental);
  for (QCheckBox* c : {chkAuto, chkSaw}) {
    // The absolute look unticks the automatic advance, which gives the buttons back first.
    if (!incremental) c->setChecked(false);
    c->setEnabled(incremental);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label8, lblKerf, lblTrim})
    w->setVisible(incremental);
  shpAbsoluteMode->setVisible(!incremental);
  // Has to come after the unticking above: chkAuto_Click gives the buttons back only while this
  // lamp is not hidden. Hidden earlier, it would leave them locked in the absolute look.
  shpIncrementalMode->setVisible(incremental);
}

void frmWorkOrder::showOnTarget(bool on) {
  // Reports can arrive before the screen is loaded; they are dropped.
  if (!isLoaded()) return;
  ui::setCaption(lblLamp, OnTargetLampCaption(on, english_.get(), false));
  ui::setBackColor(Shape1, on ? ui::vbGreen : ui::vbRed);
}

// ---- The line list ----

void frmWorkOrder::showCaptions() {
  const auto& captions = list_.Captions();
  // Caption 0 goes to Label2[3] and caption 6 to Label2[9]; the three labels before them keep
  // their text.
  for (int k = 0; k < 7; ++k) ui::setCaption(Label2[k + 3], q(captions[k]));
}

// Overwrites all ten boxes from the list, so anything typed into them is lost, a changed length
// included.
void frmWorkOrder::ShowCurrentLine() {
  const LineBoxes boxes = list_.ShowCurrentLine();
  for (int k = 0; k < 10; ++k) Text1[k]->setText(q(boxes[k]));
}

// Ends in one of three ways: no file chosen clears the order, an unreadable file leaves the lines
// as they are, and a readable one replaces them.
void frmWorkOrder::cmdOpenWorkOrder_Click() {
  const std::string app = services_.folders.RegistryAppName();
  std::string folder = GetSetting(app, "Settings", "varpath", kDefaultFolder);
  // The setting can exist and be empty, as it is after an empty choice was saved below;
  // GetSetting's default does not cover that case.
  if (folder.empty()) folder = kDefaultFolder;
  FileOpenRequest request;
  request.filter = "TalaStop Files|*.csv";
  request.initialFolder = folder;
  const std::optional<std::string> chosen = OpenFileDialog(request);
  if (chosen) {
    txtPath->setText(q(fs::stationPath(*chosen)));
    // The folder is kept before the file is read, so the next dialog starts there even if reading
    // fails. The entry screen's save dialog uses the same setting.
    SaveSetting(app, "Settings", "varpath", chosen->empty() ? "" : fs::folderText(*chosen));
  }
  if (!chosen || chosen->empty()) {
    // No file: no line is counted any more, the user columns and their boxes are emptied.
    list_.Clear();
    showCaptions();
    // Line number, length and quantity keep their old text. The handlers that move or count
    // therefore ask list_.Current() and do not trust a filled box.
    for (int k = 3; k < 10; ++k) Text1[k]->clear();
    return;
  }
  WorkOrderRead read = ReadWorkOrderFile(*chosen);
  if (!read.ok) {
    // The order shown stays as it was.
    services_.ShowRedMessage(read.why);
    return;
  }
  list_.Take(std::move(read.file));
  showCaptions();
  ShowCurrentLine();
}

void frmWorkOrder::cmdNextLine_Click() {
  list_.NextLine();
  ShowCurrentLine();
}

void frmWorkOrder::cmdPreviousLine_Click() {
  if (list_.CurrentWorkOrderLine() <= 1) return;
  list_.PreviousLine();
  ShowCurrentLine();
}

// Counts one part of the current line. AutoGo and AutoMove call this and then read
// state_.WorkOrderComplete to see whether the order is finished; without a current line nothing is
// counted.
void frmWorkOrder::cmdPartCut_Click() {
  if (!list_.Current()) return;
  list_.PartCut();
  ShowCurrentLine();
}

// ---- The moves ----

double frmWorkOrder::length() const { return vb::Val(s(Text1[1]->text())); }

void frmWorkOrder::refuse() {
  services_.ShowRedMessage(kRefused);
  runs_.CancelAllRuns();
}

// Only a refusal needs an answer here; other results pass without a message.
void frmWorkOrder::handle(MoveResult r) {
  if (r == MoveResult::Refused) refuse();
}

void frmWorkOrder::cmdMoveToPosition_Click() {
  // Without a line counted the Length box holds what an earlier order left: no move from it.
  if (!list_.Current()) return;
  // Val gives 0 for text that does not start with a number, so "abc" stops here like an empty box,
  // while "12.5" goes on as 12.5.
  if (Text1[1]->text().isEmpty() || length() <= 0) return;
  // GO is off while the move call runs, so a press handled in the meantime starts no second move
  // from it.
  cmdGo->setEnabled(false);
  // Absolute mode takes the length as a position and ignores the saw tick. In incremental mode the
  // tick chooses between a move with a cut and a plain move.
  if (!calls_.shell->IncrementalMode())
    handle(moves_.MoveAbsolute(length()));
  else if (chkSaw->isChecked())
    MoveCut();
  else
    handle(moves_.MoveIncremental(length()));
  cmdGo->setEnabled(true);
  // During an incremental automatic run chkAuto_Click holds this button disabled, and enabling it
  // here would break that lock. GO is not part of the lock and comes back in either case.
  if (!chkAuto->isChecked()) cmdMoveToPosition->setEnabled(true);
}

void frmWorkOrder::MoveCut() {
  // Tested here as well, since GO and AutoGo come straight to this method without passing through
  // cmdMoveToPosition_Click.
  if (!list_.Current()) return;
  handle(moves_.MoveCut(length()));
}

void frmWorkOrder::cmdGo_Click() {
  // With a load pending GO makes the trim cut and not a cut of the line. Otherwise it does what
  // the current line asks for, with or without the saw.
  if (!state_.WorkOrderLoadPending) {
    if (chkSaw->isChecked())
      MoveCut();
    else
      cmdMoveToPosition_Click();
    return;
  }
  handle(moves_.TrimCut(chkSaw->isChecked()));
}

void frmWorkOrder::cmdPushout_Click() {
  calls_.drive->MoveToLowLimit();
  // The earlier move is dropped so that RESEND does not repeat it after this one.
  state_.ForgetResendMove();
}

// ---- The automatic advance ----

bool frmWorkOrder::AutoRun() { return chkAuto->isChecked(); }
bool frmWorkOrder::LoadPending() { return state_.WorkOrderLoadPending; }

// One step of the incremental automatic run: book what was just done, then start the next move,
// unless the order is complete, no line is current or the stock is used up.
void frmWorkOrder::AutoGo() {
  // The first step after a load follows the trim cut, so it clears the flag and counts no part.
  // Later steps count one part each.
  if (state_.WorkOrderLoadPending)
    state_.WorkOrderLoadPending = false;
  else
    cmdPartCut_Click();
  if (state_.WorkOrderComplete) {
    // The run is ended before the question, so the buttons are back whatever the answer. Yes
    // resets the order and shows its line but starts no move; the operator has to start it again.
    cmdCancel_Click();
    if (MsgBox("Press YES to run Work Order again. ", MsgButtons::YesNo, "Order Complete") ==
        MsgResult::Yes) {
      list_.Rerun();
      ShowCurrentLine();
    }
    return;
  }
  if (!list_.Current()) return;
  // Compared in counts before moving: with a low limit of 1000, a next target of 950 asks for a
  // new piece, while exactly 1000 is still cut.
  if (moves_.NextIncrementalTarget(length()) < moves_.LowLimitCounts()) {
    // The stock is used up: the operator loads the next piece.
    calls_.shell->DisplayScreen(screen::frmWorkOrderLoadEntry);
    return;
  }
  if (chkSaw->isChecked())
    MoveCut();
  else
    cmdMoveToPosition_Click();
}

// The follow-up step for option 2 alone: it counts the part, then moves to the current line.
// Unlike AutoGo, a Yes to the question here moves at once, which is what its warning says.
void frmWorkOrder::AutoMove() {
  if (services_.settings.IOOption() != 2) return;
  cmdPartCut_Click();
  if (state_.WorkOrderComplete) {
    if (MsgBox("Press YES to run Work Order again. WARNING- Vadadevoru will move.", MsgButtons::YesNo,
               "Order Complete") != MsgResult::Yes)
      return;
    list_.Rerun();
    ShowCurrentLine();
    cmdMoveToPosition_Click();
    return;
  }
  // In push / pull mode a line of length 0 is a stop for turning the part, and it is passed
  // without being counted. Current() is asked first because an empty box also reads as 0. Without
  // push / pull the zero length reaches cmdMoveToPosition_Click, which makes no move.
  if (list_.Current() && length() == 0 && chkPushPull->isChecked()) {
    MsgBox("Change part orientation in gripper and press OK");
    // The program ended while the box stood: no next line, no move.
    if (programEnding()) return;
    // Also fills the Length box from the next line, which the move below reads.
    cmdNextLine_Click();
  }
  cmdMoveToPosition_Click();
}

// Puts the controls back to manual use. It cancels no run and sends nothing to the drive.
void frmWorkOrder::cmdCancel_Click() {
  for (QCheckBox* c : {chkAuto, chkSaw}) c->setChecked(false);
  // Enabled one by one because unticking does not always do it: no signal comes if chkAuto was
  // already unticked, and chkAuto_Click does nothing in the absolute look.
  for (QWidget* w : std::initializer_list<QWidget*>{
           cmdOpenWorkOrder, cmdMainScreen, cmdPushout, cmdPreviousLine, cmdNextLine, cmdMoveToPosition,
           chkSaw, cmdOffset, cmdGo, cmdLoad, cmdPartCut, cmdAbsoluteMode, cmdIncrementalMode})
    w->setEnabled(true);
  cmdCancel->setEnabled(false);
  lblSawCycled->hide();
}

void frmWorkOrder::chkAuto_Click() {
  // Only the incremental look: the absolute look's automatic advance only arms AutoMove.
  if (shpIncrementalMode->isHidden()) return;
  const bool ticked = chkAuto->isChecked();
  // GO and LOAD are left out of the lock, since the operator needs them to start the run and to
  // load the next piece. The saw tick is locked, so the choice holds for the whole run.
  for (QWidget* w : std::initializer_list<QWidget*>{
           cmdPartCut, cmdAbsoluteMode, cmdIncrementalMode, cmdNew, cmdOpenWorkOrder, cmdMainScreen,
           cmdPushout, cmdPreviousLine, cmdNextLine, cmdMoveToPosition, chkSaw, cmdOffset})
    w->setEnabled(!ticked);
  // GO may have been turned off through DisableGo or by a move under way, so ending the run turns
  // it on again.
  if (!ticked) {
    cmdLoad->setEnabled(true);
    cmdGo->setEnabled(true);
  }
  cmdCancel->setEnabled(ticked);
}

void frmWorkOrder::ShowSawCycledNotice(bool shown) { lblSawCycled->setVisible(shown); }

void frmWorkOrder::DriveOnTarget() {
  if (!state_.ShowMachineSafeWait) return;
  // Cleared at the first report, so one armed wait shows the notice once. The notice stays until
  // CANCEL or ShowSawCycledNotice hides it.
  state_.ShowMachineSafeWait = false;
  lblSawCycled->show();
}

void frmWorkOrder::EnableGo() { cmdGo->setEnabled(true); }
void frmWorkOrder::DisableGo() { cmdGo->setEnabled(false); }
void frmWorkOrder::ShowTrim(double trim) { ui::setCaption(lblTrim, q(vb::CStr(trim))); }

// ---- Printing and the way back ----

void frmWorkOrder::cmdPrint_Click() {
  // Prints the Length box as it stands, without formatting. With two blank lines and a margin of
  // three spaces, "12.5" comes out on the third line after three spaces. The font is set before
  // the first line, and PrinterEndDoc closes the job.
  PrintingApi& printer = *calls_.printing;
  printer.PrinterFontSize(printer.PaperFontSize());
  printer.PrinterFontName(printer.PaperFontName());
  for (long i = 0; i < printer.PaperBlankLines(); ++i) printer.PrinterPrint("");
  printer.PrinterPrint(printer.PaperMarginSpaces() + s(Text1[1]->text()));
  printer.PrinterEndDoc();
}

void frmWorkOrder::cmdMainScreen_Click() {
  runs_.CancelAllRuns();
  // The program ended while the runs stopped (a question stood): nothing more for it.
  if (programEnding()) return;
  const std::string app = services_.folders.RegistryAppName();
  // Display reads these back for option 2 in absolute mode. Leaving through CREATE NEW WORKORDER
  // FILE does not write them, so the ticks of the last return to the main screen come back then.
  SaveSetting(app, "Settings", "chkPushPull", chkPushPull->isChecked() ? "1" : "0");
  SaveSetting(app, "Settings", "chkAuto", chkAuto->isChecked() ? "1" : "0");
  // The length is passed on as the main screen's increment; an empty box leaves the increment as
  // it was.
  if (!Text1[1]->text().isEmpty()) calls_.shell->SetIncrementValue(s(Text1[1]->text()));
  Hide();
  calls_.shell->DisplayScreen(screen::frmMain);
}

// ---- The batch side ----

std::string frmWorkOrder::BatchTrimCut() { return batch_ ? batch_->Values().trimCut : ".500"; }
// batch_ can be null; the batch getters then answer with fixed values, and the two batch actions
// do nothing.
std::string frmWorkOrder::BatchEndTrimCut() { return batch_ ? batch_->Values().endTrimCut : "0"; }
void frmWorkOrder::BatchPartCut() {
  if (batch_) batch_->BatchPartCut();
}
WorkOrdersApi::BatchCounts frmWorkOrder::BatchInfo() {
  // Stands for one piece loaded, no part named, and a quantity and completed count of zero, in the
  // same order as the filled answer below.
  if (!batch_) return {"1", "", "", "", "0", "0"};
  const BatchValues& v = batch_->Values();
  return {v.numLoaded, v.part.partNo, v.part.cutLength, v.part.millLength, v.qty, v.completed};
}
void frmWorkOrder::CheckIfReachedQty() {
  if (batch_) batch_->CheckIfReachedQty();
}

}  // namespace tsst::work_orders
