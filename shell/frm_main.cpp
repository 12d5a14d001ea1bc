/*
 * Builds the main screen's controls in code and turns key presses into drive moves. The keys edit
 * one text box; ENTER empties it and, in absolute mode, sends the resulting target to the drive,
 * while in incremental mode it leaves the number in the Label2 caption, from which GO takes its
 * step. The flag incremental_ decides between the two, and the mode setters change it together
 * with the visible controls and the state published through the station. Display stops the runs,
 * brings the screen forward and settles which buttons show.
 */
#include "shell/frm_main.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/ui/follow_offset.h"
#include "config/screen_names.h"
#include "config/settings.h"
#include "platform/host/termination.h"
#include "platform/vb/vb.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/main_entry.h"
#include "shell/parent_form.h"
#include "shell/follow.h"
#include "shell/station.h"
#include "platform/ui/keypad.h"
#include "vadadevoru/drive_link.h"

namespace tsst {

namespace {

constexpr uint32_t kScreenBack = 0xC0C0C0;  // light grey
constexpr uint32_t kModeLamp = 0x00FF00;    // green
constexpr uint32_t kLoadingBack = 0x808080;

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    const ui::TwRect& r, double pt, bool bold = true) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setFont(b, "Arial", pt, bold);
  b->setFocusPolicy(Qt::NoFocus);  // the entry keeps the focus while the keys are pressed
  return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, const ui::TwRect& r,
              double pt, bool bold = false, ui::Align align = ui::Align::Left) {
  QLabel* l = ui::addLabel(parent, name, caption, r, align);
  ui::setFont(l, "Arial", pt, bold);
  return l;
}

}  // namespace

frmMain::frmMain(Station& station)
    : ui::Screen(station.parentForm(), screen::frmMain, {1, 1, 11910, 7770}), station_(station) {
  ui::setBackColor(this, kScreenBack);
  // The controls must exist before the followers below are attached: cmdOffset is null until
  // build() has run, and Image1 is looked up by name.
  build();
  resizer_.setFormx(this);
  // The timer switches itself off on its first tick, so one accepted step frees GO once.
  // cmdGo_Click starts it again for the next step.
  Timer1.setOnTick([this] {
    Timer1.setEnabled(false);
    cmdGo->setEnabled(true);
  });
  addTimer("Timer1", Timer1);
  // Passing this as the context ends the connection with the screen, so a late report from the
  // drive can't reach a destroyed lamp.
  connect(&station_.drive(), &DriveLink::onTargetChanged, this, [this](bool on) { showOnTarget(on); });
  FollowPositionTexts(*this, station_.shellState().positionTexts());
  FollowOffsetChoice(station_.plugs().offsets, cmdOffset, control<QLabel>("Image1"));
  FollowLanguage(*this, station_.shellState(), station_.settings());
  // The lamp says what the drive reported last, in the new language; nothing else decides
  // from it.
  const Observable<bool>& english = station_.shellState().english();
  connect(&english, &ObservableBase::changed, this,
          [this] { showOnTarget(station_.plugs().drive->DriveOnTarget()); });
}

void frmMain::build() {
  // ---- Left: title, position, entry, lamp, modes, service buttons ----
  Label3 = label(this, "Label3", "Main Screen", {120, 60, 3500, 450}, 14, true);
  // A QLabel has no double-click signal, so the title's mouse events are watched in eventFilter.
  Label3->installEventFilter(this);
  QGroupBox* Frame1 = ui::addFrame(this, "Frame1", "Current Position:", {120, 560, 3500, 1300});
  ui::setFont(Frame1, "Arial", 10, true);
  lblPosition = label(Frame1, "lblPosition", "888.888", {120, 330, 3260, 850}, 26, true,
                      ui::Align::Right);
  QGroupBox* Frame2 = ui::addFrame(this, "Frame2", "Target Position:", {120, 1960, 3500, 1100});
  ui::setFont(Frame2, "Arial", 10, true);
  txtTarget = ui::addTextBox(Frame2, "txtTarget", "", {120, 330, 3260, 650});
  ui::setFont(txtTarget, "Arial", 20, true);
  txtTarget->setAlignment(Qt::AlignRight);
  // Return on a keyboard takes the same path as the ENTER key, through its clicked signal.
  connect(txtTarget, &QLineEdit::returnPressed, this, [this] { cmdEnter->click(); });

  // Red and "Off Target" agree with each other until the first showOnTarget call sets both the
  // colour and the caption.
  Shape1 = ui::addShape(this, "Shape1", {120, 3160, 3500, 650}, ui::vbRed);
  lblLamp = label(this, "lblLamp", "Off Target", {120, 3260, 3500, 450}, 16, true,
                  ui::Align::Centre);
  // The caption lies over Shape1 and lets mouse events through to what is beneath it.
  lblLamp->setAttribute(Qt::WA_TransparentForMouseEvents);

  shpAbsoluteMode = ui::addShape(this, "shpAbsoluteMode", {120, 3920, 150, 600}, kModeLamp);
  cmdAbsoluteMode = button(this, "cmdAbsoluteMode", "Absolute Mode", {300, 3920, 1450, 600}, 8);
  shpIncrementalMode = ui::addShape(this, "shpIncrementalMode", {1800, 3920, 150, 600}, kModeLamp);
  // Matches incremental_, which starts false: the screen opens in absolute mode, with only that
  // mode's lamp showing.
  shpIncrementalMode->hide();
  cmdIncrementalMode =
      button(this, "cmdIncrementalMode", "Incremental Mode", {1980, 3920, 1640, 600}, 8);

  Label1 = label(this, "Label1", "Increment:", {120, 4600, 2000, 380}, 9, true);
  Label2 = label(this, "Label2", "0", {2150, 4600, 1470, 380}, 9, true);
  Label4 = label(this, "Label4", "+ Saw Kerf:", {120, 5000, 2000, 380}, 9, true);
  Label5 = label(this, "Label5", "0", {2150, 5000, 1470, 380}, 9, true);
  // The increment and saw kerf lines belong to incremental mode; SetIncrementalMode shows them and
  // SetAbsoluteMode hides them again.
  for (QLabel* l : {Label1, Label2, Label4, Label5}) l->hide();

  cmdUnload = button(this, "cmdUnload", "UNLOAD", {120, 5450, 1700, 650}, 11);
  // LOAD has the same rectangle as UNLOAD. The mode setters show one and hide the other, so a
  // change to either must keep them exclusive.
  cmdLoad = button(this, "cmdLoad", "LOAD", {120, 5450, 1700, 650}, 11);
  cmdLoad->hide();
  cmdOffset = button(this, "cmdOffset", "Offset = None", {1920, 5450, 1700, 650}, 10);
  cmdPushout = button(this, "cmdPushout", "Move to Low Limit", {120, 6200, 1700, 650}, 8);
  // Shares its rectangle with cmdPushout and is created after it, so it stacks above. Once Display
  // shows it, the low-limit key is covered.
  cmdJog = button(this, "cmdJog", "Joystick Jog Mode", {120, 6200, 1700, 650}, 8);
  cmdJog->hide();
  cmdPrint = button(this, "cmdPrint", "Print Dimension", {1920, 6200, 1700, 650}, 8);
  // Captions a little wide for their buttons in this font keep some air at their edges.
  for (QPushButton* b : {cmdAbsoluteMode, cmdIncrementalMode, cmdPushout, cmdPrint, cmdJog})
    ui::fitCaption(b);
  // Starts empty; the constructor hands it to FollowOffsetChoice, which finds it by this name.
  ui::addLabel(this, "Image1", "", {2900, 6950, 700, 600});
  // Index 0 is English and index 1 Spanish. The wiring below looks the two keys up by the same
  // indices.
  button(this, ui::arrayName("imgLang", 0), "English", {120, 6950, 1300, 600}, 10);
  button(this, ui::arrayName("imgLang", 1), QString::fromUtf8("Español"), {1500, 6950, 1300, 600},
         10);

  // ---- Middle: the keypad ----
  const double col[] = {3750, 4710, 5670};
  const double row[] = {100, 1100, 2100, 3100, 4100};
  // -1 marks a place without a digit key: in the last row the wide 0 covers the second column and
  // the decimal point takes the third.
  const int digitAt[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, -1, -1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      const int d = digitAt[r][c];
      if (d < 0) continue;
      // The columns are 960 apart and a key is 900 wide, so a 0 reaching over two columns is 960 +
      // 900 = 1860 wide.
      const double width = d == 0 ? 1860 : 900;
      button(this, ui::arrayName("cmdNumber", d), QString::number(d), {col[c], row[r], width, 880},
             22);
    }
  QPushButton* cmdDecimal = button(this, "cmdDecimal", ".", {col[2], row[3], 900, 880}, 22);
  cmdPlus = button(this, "cmdPlus", "+", {col[0], row[4], 900, 880}, 22);
  cmdMinus = button(this, "cmdMinus", "-", {col[1], row[4], 900, 880}, 22);
  QPushButton* cmdBackSpace =
      button(this, "cmdBackSpace", "BackSpace", {col[0], 5100, 2820, 800}, 12);
  cmdEnter = button(this, "cmdEnter", "ENTER", {col[0], 6000, 2820, 1600}, 24);

  // ---- Right of the keypad: fraction keys (GO takes their place in incremental mode) ----
  for (int i = 0; i < 32; ++i) {
    // CLEAR ALL gets a row of its own below the 31 fractions.
    const ui::TwRect r = i == 31 ? ui::TwRect{6650, 100 + 8 * 840.0, 3050, 780}
                                 : ui::TwRect{6650 + (i % 4) * 770.0, 100 + (i / 4) * 840.0, 740, 800};
    // The fractions run four to a row. Key 5, for example, has column 5 % 4 = 1 and row 5 / 4 = 1,
    // so it lies at 6650 + 770 = 7420 across and 100 + 840 = 940 down. Key 30 ends the eighth row,
    // and CLEAR ALL starts at 6820.
    cmdFraction[i] = button(this, ui::arrayName("cmdFraction", i),
                            q(mainscreen::FractionCaption(i)), r, i == 31 ? 10 : 7.5, i == 31);
  }
  // GO is as wide as the four fraction columns (3 * 770 + 740 = 3050) and lies over them, so the
  // fraction keys must be hidden whenever it shows.
  cmdGo = button(this, "cmdGo", "GO", {6650, 100, 3050, 3500}, 36);
  cmdGo->hide();

  // ---- Right: the screen buttons ----
  QGroupBox* fraButtons = ui::addFrame(this, ui::arrayName("fraButtons", 0), "", {9750, 0, 2100, 7700});
  button(fraButtons, ui::arrayName("cmdSetup", 1), "SETUP SCREEN", {60, 150, 1980, 850}, 7.5);
  for (int i = 0; i < 6; ++i) {
    // These have no caption yet and stay hidden until PopulateScreenButtons gives them one.
    cmdScreen[i] = button(fraButtons, ui::arrayName("cmdScreen", i), "", {60, 1150 + i * 1000.0, 1980, 850}, 7.5);
    cmdScreen[i]->hide();
  }

  // The cover over the keypad until the stop is homed.
  Command1 = button(this, "Command1", "Loading... ", {60, 60, 11835, 7635}, 28);
  ui::setBackColor(Command1, kLoadingBack);
  Command1->hide();

  // ---- Wiring ----
  keypad::WireDigitsAndBackSpace(*this, cmdBackSpace,
                                 [this](const keypad::Change& change) { edit(change); });
  connect(cmdDecimal, &QPushButton::clicked, this, [this] { edit([](std::string& t) { t += '.'; }); });
  // The sign keys replace the whole text with what AppendSign returns. They act in absolute mode
  // only, since SetIncrementalMode disables them.
  connect(cmdPlus, &QPushButton::clicked, this,
          [this] { edit([](std::string& t) { t = mainscreen::AppendSign(t, '+'); }); });
  connect(cmdMinus, &QPushButton::clicked, this,
          [this] { edit([](std::string& t) { t = mainscreen::AppendSign(t, '-'); }); });
  // One press of a fraction key adds its fraction to the typed number and enters the sum at once,
  // without a separate ENTER. Index 31 is left out because it is CLEAR ALL, wired on its own
  // below.
  for (int i = 0; i < 31; ++i)
    connect(cmdFraction[i], &QPushButton::clicked, this, [this, i] {
      // A number too large to take a fraction is left as it is; ENTER refuses it.
      try {
        txtTarget->setText(q(mainscreen::AddFraction(s(txtTarget->text()), i)));
      } catch (const vb::Error&) {
      }
      cmdEnter_Click();
    });
  // Unlike the fraction keys, this one doesn't go on to cmdEnter_Click, so clearing sends nothing
  // to the drive.
  connect(cmdFraction[31], &QPushButton::clicked, this, [this] {
    txtTarget->clear();
    txtTarget->setFocus();
  });
  connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
  connect(cmdGo, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
  connect(cmdLoad, &QPushButton::clicked, this, [this] { station_.DisplayScreen(screen::frmMainLoadEntry); });
  connect(cmdUnload, &QPushButton::clicked, this, [this] {
    DriveApi& drive = *station_.plugs().drive;
    drive.SendCommand(9, "1");
    drive.SendCommand(24, "1");
  });
  connect(cmdPushout, &QPushButton::clicked, this, [this] { station_.plugs().drive->MoveToLowLimit(); });
  connect(cmdOffset, &QPushButton::clicked, this, [this] { station_.DisplayScreen(screen::frmNewOffsets); });
  connect(cmdJog, &QPushButton::clicked, this, [this] { station_.DisplayScreen(screen::frmJog); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdAbsoluteMode, &QPushButton::clicked, this, [this] { SetAbsoluteMode(); });
  connect(cmdIncrementalMode, &QPushButton::clicked, this, [this] { SetIncrementalMode(); });
  connect(control<QPushButton>("imgLang", 0), &QPushButton::clicked, this, [this] { SetEnglish(); });
  connect(control<QPushButton>("imgLang", 1), &QPushButton::clicked, this, [this] { SetSpanish(); });
  connect(control<QPushButton>("cmdSetup", 1), &QPushButton::clicked, this, [this] { cmdSetup_Click(); });
  // The caption is read at the moment of the press, not now: PopulateScreenButtons fills it in
  // later and may change it.
  for (QPushButton* b : cmdScreen)
    connect(b, &QPushButton::clicked, this, [this, b] { ChangeScreen(ui::caption(b)); });
}

// Puts the cover back at 60, 60, because ShowLoadingCover leaves it at 10, 32. In demo mode the
// cover stays hidden and the keypad is usable at once.
void frmMain::Form_Load() {
  setLeft(1);
  setTop(1);
  ui::setLeftTw(Command1, 60);
  ui::setTopTw(Command1, 60);
  Command1->setVisible(!station_.settings().DemoMode());
  Command1->raise();
}

void frmMain::HideLoadingCover() { Command1->hide(); }

// Shows the cover whatever the demo setting says, unlike Form_Load.
void frmMain::ShowLoadingCover() {
  Show();
  ZOrder();
  setTop(1);
  setLeft(1);
  Command1->show();
  ui::setTopTw(Command1, 32);
  ui::setLeftTw(Command1, 10);
}

// The keys that edit the entry give it the focus, change it and put the caret at its end.

void frmMain::edit(const std::function<void(std::string&)>& change) {
  keypad::EditAtEnd(txtTarget, change);
}

// Takes the entry out of the box first and judges it afterwards, so a refused entry is cleared as
// well. Due motion settings are sent even if the entry turns out to be empty or only sets the
// increment.
void frmMain::cmdEnter_Click() {
  DriveApi& drive = *station_.plugs().drive;
  // A change of the motion settings (or the load speed) goes to the drive before the next
  // move; the download clears what made it due.
  if (drive.MotionParametersDue()) drive.SendMotionParameters();

  // The text must be copied before the box is cleared, as everything below works on the copy.
  const std::string entry = s(txtTarget->text());
  txtTarget->clear();
  txtTarget->setFocus();
  if (entry.empty()) return;
  if (incremental_) {
    // An increment too large for any drive value is refused like any bad entry.
    try {
      // The number is converted before the caption is touched, so when the conversion throws, the
      // previous increment stays in Label2 and GO still uses it.
      ui::setCaption(Label2, q(mainscreen::Plain(mainscreen::LeadingValue(entry))));
    } catch (const vb::Error&) {
    }
    return;
  }
  const auto target = mainscreen::EntryTarget(
      entry, {station_.services().units.UnitsFactor(), station_.plugs().offsets->ActiveOffset(),
              drive.CurrentPositionCounts()});
  // Without a valid target no command is sent and the stop stays where it is.
  if (!target) return;
  std::string value = mainscreen::Plain(*target);
  drive.SendCommand(0, value);
}

// Reads the increment back from the Label2 caption, where either ENTER or SetIncrementValue has
// put it. The caption starts as "0", so GO does nothing until a positive number is there.
void frmMain::cmdGo_Click() {
  const std::string inc = s(ui::caption(Label2));
  if (inc.empty() || mainscreen::LeadingValue(inc) <= 0) return;
  // Disabled before the command goes out, so a quick second press can't add another step. An
  // accepted step leaves it to Timer1 to enable GO again; a refused one enables it directly.
  cmdGo->setEnabled(false);
  const Units& units = station_.services().units;
  const Settings& settings = station_.settings();
  DriveApi& drive = *station_.plugs().drive;
  // The saw kerf goes in beside the increment, and the low limit and present position let the rule
  // decide whether the step is allowed.
  const mainscreen::Step step = mainscreen::IncrementalStep(
      {mainscreen::LeadingValue(inc), units.UnitsFactor(), units.DriveUnitsPerInch(),
       settings.SawKerf(0), settings.LowLimit(0), drive.CurrentPositionCounts()});
  if (step.allowed) {
    std::string value = mainscreen::Plain(step.target);
    drive.SendCommand(0, value);
    Timer1.setEnabled(true);
    return;
  }
  // The refused step never started Timer1, so GO would stay disabled without this line.
  cmdGo->setEnabled(true);
  // The message callback may be unset; the runs are cancelled either way.
  if (station_.services().redMessage)
    station_.services().redMessage("Requested Position Exceeds the Maximum Travel.");
  station_.hooks().cancelAllRuns();
}

// Prints one value: the position in absolute mode, the increment in incremental mode. The font
// size is set first, the blank lines push the text down the paper, and PrinterEndDoc comes last
// because it closes the document.
void frmMain::cmdPrint_Click() {
  PrintingApi& printer = *station_.plugs().printing;
  printer.PrinterFontSize(printer.PaperFontSize());
  for (long i = 0; i < printer.PaperBlankLines(); ++i) printer.PrinterPrint("");
  // The position as the drive has it: the offset is a length typed by the operator, not part
  // of the stop's place.
  std::string text;
  // Counts divided by the factor give the length: 31750 counts at a factor of 2540 print as
  // "12.500". A factor of 0 would divide by zero, so then only the margin is printed.
  const double uf = station_.services().units.UnitsFactor();
  if (!incremental_)
    text = uf != 0 ? vb::Format(station_.plugs().drive->CurrentPositionCounts() / uf, "###0.000") : "";
  else
    text = s(ui::caption(Label2));
  printer.PrinterPrint(printer.PaperMarginSpaces() + text);
  printer.PrinterEndDoc();
}

void frmMain::Display() {
  Settings& settings = station_.settings();
  station_.hooks().cancelAllRuns();
  // The runs are stopped even when the program is ending, but the screen is then not shown again.
  if (programEnding()) return;
  station_.runs().setRunSource(RunSource::CutList);
  Show();
  ZOrder();
  // Waiting events are handled between showing the screen and reading the frame's size for the fit
  // below.
  host().pumpEvents();
  const ui::MdiFrame& f = frame();
  sizeToFrame(f.Width(), f.Height());
  txtTarget->setFocus();
  if (mainscreen::LeadingValue(settings.DefectPort()) != 0) cmdJog->show();
  PopulateScreenButtons();
  // This must follow PopulateScreenButtons, which makes the screen buttons visible again. Hiding
  // them earlier would have no effect.
  if (settings.IOOption() == 4) {
    for (QPushButton* b : cmdScreen) b->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdIncrementalMode, shpIncrementalMode,
                                                       cmdAbsoluteMode, shpAbsoluteMode, cmdUnload})
      w->hide();
  }
  PrintingApi& printer = *station_.plugs().printing;
  // Settled anew at every Display, so a change in the printer's state shows the next time the
  // screen is brought up this way.
  cmdPrint->setEnabled(printer.CurrentPrinterState() == 1 && printer.LabelPrintingEnabled());
}

// Can be called repeatedly, since it sets the buttons from the current settings. The bundle loader
// edition gets a single button and no mode keys, and returns before the general list is read.
void frmMain::PopulateScreenButtons() {
  const Settings& settings = station_.settings();
  if (settings.BundleLoaderEdition()) {
    ui::setCaption(cmdScreen[0], "CUTQUEUE SCREEN");
    cmdScreen[0]->show();
    cmdIncrementalMode->hide();
    cmdAbsoluteMode->hide();
    return;
  }
  const auto captions =
      mainscreen::ScreenButtonCaptions(station_.parentForm().ScreenOptions(), settings.DemoMode());
  // With three captions, buttons 0 to 2 are filled and shown and 3 to 5 are hidden; captions
  // beyond the sixth are not used.
  for (size_t i = 0; i < 6; ++i) {
    if (i < captions.size()) {
      ui::setCaption(cmdScreen[i], q(captions[i]));
      ui::fitCaption(cmdScreen[i]);
    }
    cmdScreen[i]->setVisible(i < captions.size());
  }
}

// The caption is the key, compared exactly and with case, so a text changed in
// ScreenButtonCaptions must change here too. Each branch sets the run source before the new screen
// is displayed, so that screen starts with the right one.
void frmMain::ChangeScreen(const QString& caption) {
  const Services& services = station_.services();
  if (caption == "AUTO CALC SCREEN") {
    station_.runs().setRunSource(RunSource::CutList);
    services.WriteLog("Activating AutoCalcScreen");
    station_.DisplayScreen(screen::frmImages);
  } else if (caption == "AUTO PUSHER SCREEN") {
    services.WriteLog("Activating AutoPusher Screen");
    Hide();
    station_.runs().setRunSource(RunSource::AutoPusher);
    station_.plugs().autoPusher->Display();
  } else if (caption == "WORK ORDER SCREEN") {
    services.WriteLog("Activating WorkOrder Screen");
    Hide();
    station_.runs().setRunSource(RunSource::CutList);
    station_.DisplayScreen(screen::frmWorkOrder);
  } else if (caption == "PRESETS SCREEN") {
    station_.runs().setRunSource(RunSource::CutList);
    const int page = station_.CurrentPresetPage;
    services.WriteLog("Activating Preset " + std::to_string(page + 1) + " Screen");
    Hide();
    // A page from 2 to 4 opens as it is; any other value, such as 0 or 7, opens page 1.
    station_.DisplayScreen(screen::PresetPage(page >= 2 && page <= 4 ? page : 1));
  } else if (caption == "CUTQUEUE SCREEN") {
    station_.runs().setRunSource(RunSource::CutList);
    services.WriteLog("Activating Cutqueue Screen");
    station_.ShowCutQueueScreen();
  } else if (caption == "BATCH SCREEN") {
    services.WriteLog("Activating Batch Screen");
    Hide();
    station_.runs().setRunSource(RunSource::Batch);
    station_.DisplayScreen(screen::frmBatchScreen);
  }
}

void frmMain::cmdSetup_Click() {
  // Set before the setup screen opens, so that it knows it was not reached from the cut queue.
  station_.plugs().setup->SetOpenedFromCutQueue(false);
  Hide();
  station_.DisplayScreen(screen::frmSetup);
}

// The hooks capture this, so they must not be called after the screen is gone. showKey uses its
// index directly on cmdFraction and needs a value from 0 to 31.
FractionKeyHooks frmMain::fractionKeys() {
  FractionKeyHooks hooks;
  hooks.incrementalModeShown = [this] { return incremental_; };
  hooks.showKey = [this](int index, bool visible) {
    // Acts only when the key's state differs from the wanted one. isHidden() tells the key's own
    // setting, whereas isVisible() would also be false while the whole screen is hidden.
    if (cmdFraction[index]->isHidden() == visible) cmdFraction[index]->setVisible(visible);
  };
  return hooks;
}

// ---- Entry modes ----

void frmMain::SetIncrementalMode() {
  // The flag changes first and the published state and signal come last, so a listener finds the
  // screen already switched.
  incremental_ = true;
  cmdPlus->setEnabled(false);
  cmdMinus->setEnabled(false);
  shpAbsoluteMode->hide();
  shpIncrementalMode->show();
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, Label1, Label5, Label4, cmdLoad, cmdGo})
    w->show();
  cmdUnload->hide();
  // The offset key and the fraction keys go because ENTER uses neither in this mode; it only
  // stores the number.
  cmdOffset->hide();
  for (QPushButton* k : cmdFraction) k->hide();
  // The work-order screen follows the published mode.
  station_.shellState_.incremental_.publish(true);
  emit entryModeChanged(true);
}

// Undoes SetIncrementalMode step by step, so a control added to one of the two needs its
// counterpart in the other.
void frmMain::SetAbsoluteMode() {
  incremental_ = false;
  cmdPlus->setEnabled(true);
  cmdMinus->setEnabled(true);
  shpAbsoluteMode->show();
  shpIncrementalMode->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, Label1, Label4, Label5, cmdLoad, cmdGo})
    w->hide();
  cmdUnload->show();
  cmdOffset->show();
  // The fraction keys come back only when MetricUnits is "0"; otherwise they stay hidden in this
  // mode too.
  if (station_.settings().MetricUnits() == "0")
    for (QPushButton* k : cmdFraction) k->show();
  station_.shellState_.incremental_.publish(false);
  emit entryModeChanged(false);
}

// Writes the caption that cmdGo_Click reads, so the next GO moves by this value.
void frmMain::SetIncrementValue(const std::string& text) { ui::setCaption(Label2, q(text)); }

// ---- Languages ----

void frmMain::SetEnglish() { station_.SetEnglish(); }
void frmMain::SetSpanish() { station_.SetSpanish(); }

// Called both when the drive's report changes and when the language does, so it sets caption and
// colour together from the current state.
void frmMain::showOnTarget(bool on) {
  ui::setCaption(lblLamp, OnTargetLampCaption(on, station_.shellState().english().get(), true));
  ui::setBackColor(Shape1, on ? ui::vbGreen : ui::vbRed);
}

// ---- Title double-click: the frame back to its standard size ----

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  // The event still goes on to the base class, so the double-click is noticed without being
  // swallowed.
  if (watched == Label3 && event->type() == QEvent::MouseButtonDblClick) restoreFrameSize();
  return ui::Screen::eventFilter(watched, event);
}

void frmMain::restoreFrameSize() {
  ui::MdiFrame& f = frame();
  // A maximised frame keeps its size and place.
  if (f.WindowState() == ui::vbMaximized) return;
  const ui::TwRect screen = f.screenTw();
  f.setWidth(12225);
  f.setHeight(8310);
  // Half of the spare width goes on each side: on a screen 15225 wide, (15225 - 12225) / 2 = 1500.
  // Adding screen.left keeps the frame on a screen that doesn't start at 0.
  f.setLeft(screen.left + (screen.width - 12225) / 2);
  f.setTop(screen.top + (screen.height - 8310) / 2);
}

}  // namespace tsst
