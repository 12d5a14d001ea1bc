/*
 * Builds the setup screen and moves values between its boxes, the settings in memory, the stored
 * configuration and the drive. The table from SetupFields drives the boxes, their captions and the
 * checks made by ENTER. A user field is saved as soon as it is entered; a drive field changes in
 * memory, with its old value held in unsaved_, until a save button stores and downloads it or
 * leaving for the main or correction screen puts it back. active_ is the box the keypad writes to.
 * The last part passes calls from the rest of the station on to the test and encoder screens.
 */
#include "setup/frm_setup.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "config/config_store.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "parts_processor/api/processor_api.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/host/termination.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/documents.h"
#include "platform/ui/frame.h"
#include "platform/ui/keypad.h"
#include "platform/vb/vb.h"
#include "setup/frm_joystick_test.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/api/drive_reports_api.h"
#include "vadadevoru/reactions/drive_reactions.h"

namespace tsst::setup {

namespace {

// Colours run blue, green, red from the high byte: here blue is 80 and green and red are FF.
constexpr uint32_t kActiveField = 0x80FFFF;  // light yellow
constexpr uint32_t kGreen = 0x80FF80;
// Tick boxes and option buttons readable on the black screen.
constexpr const char* kIndicators =
    "QCheckBox, QRadioButton { color: white; }"
    "QCheckBox::indicator, QRadioButton::indicator { width: 14px; height: 14px; background: white;"
    " border: 1px solid grey; }"
    "QRadioButton::indicator { border-radius: 7px; }"
    "QCheckBox::indicator:checked, QRadioButton::indicator:checked { background: #00C000; }";

// Takes the text as UTF-8, which accented Spanish captions need.
QString q(const std::string& s) { return QString::fromStdString(s); }

// An exact comparison, capitals included: any other drive type takes the MDrive path in this
// screen.
bool isMicroLynx(const Settings& s) { return s.DriveType() == "MicroLynx"; }

// The error correction button's captions, on two lines.
constexpr const char* kCorrection = "Using Error\nCompensation";
constexpr const char* kNoCorrection = "Not Using Error\nCompensation";

// The pause SAVE ALL leaves the drive before start-up runs again.
constexpr int kSaveAllPauseMs = 2000;

}  // namespace

// The shell, drive, drive reports and processor in calls are used without a test, so they must be
// ready before a handler that needs them runs. The plain callbacks may be left unset.
frmSetup::frmSetup(ui::MdiFrame& frame, Services& services, Calls calls, const DriveStartUpState& startUp,
                   Notices& notices, Follows follows)
    : ui::Screen(frame, screen::frmSetup, {1, 1, 11910, 7770}),
      services_(services),
      calls_(std::move(calls)),
      startUp_(startUp),
      notices_(notices),
      english_(follows.english) {
  setCaptionText("Setup");
  ui::setBackColor(this, ui::vbBlack);

  // System Parameters: the drive's settings, then the home side.
  Frame3 = ui::addFrame(this, "Frame3", "System Parameters", {120, 60, 5400, 5100});
  Frame4 = ui::addFrame(this, "Frame4", "User Parameters", {5640, 60, 3480, 3060});
  // Each group counts its own rows, so the order of the fields in the table is their order on the
  // screen.
  int drive = 0, user = 0;
  for (const SetupField& f : SetupFields()) {
    const QString box = f.box;
    // lblKerf is the kerf as the station publishes it; the field's caption is lblSawKerf.
    const QString label = box == "txtKerf" ? QString("lblSawKerf") : "lbl" + box.mid(3);
    QLabel* l;
    QLineEdit* t;
    if (f.group == FieldGroup::Drive) {
      // Rows step by 390 from 330. Eleven fit: the eleventh stands at 4230 and ends at 4605, just
      // above the home side at 4680.
      const double y = 330.0 + drive++ * 390;
      l = ui::addLabel(Frame3, label, f.english, {120, y, 3000, 375});
      t = ui::addTextBox(Frame3, box, {}, {3240, y, 1920, 375});
    } else {
      // The kerf's row, then its published label and the unit, then the timers.
      const double y = user == 0 ? 330.0 : 1500.0 + (user - 1) * 420;
      // The first user row is at 330 and the next ones at 1500, 1920 and 2340. The gap holds
      // lblKerf at 720 and the Metric tick at 1080, so the kerf must stay the first user field in
      // the table.
      ++user;
      l = ui::addLabel(Frame4, label, f.english, {120, y, 2280, 375});
      t = ui::addTextBox(Frame4, box, {}, {2460, y, 900, 375});
    }
    ui::setForeColor(l, ui::vbWhite);
    ui::setFont(l, "Arial", 9.75, true);
    ui::setFont(t, "Arial", 9.75, true);
    ui::setBackColor(t, ui::vbWhite);
    ui::setForeColor(t, ui::vbBlack);
    // This is what lets eventFilter see a touch on the box and make it the active one; without it
    // the keypad would have no box to write to.
    t->installEventFilter(this);
    // Both maps use the box's name as key, so the caption lblSawKerf is found under "txtKerf".
    boxes_[f.box] = t;
    labels_[f.box] = l;
  }
  auto* home = ui::addLabel(Frame3, "lblHomeSide", "Home Side:", {120, 4680, 1500, 375});
  ui::setForeColor(home, ui::vbWhite);
  ui::setFont(home, "Arial", 9.75, true);
  Option1 = ui::addOption(Frame3, "Option1", "Left", {1740, 4680, 1500, 375});
  Option2 = ui::addOption(Frame3, "Option2", "Right", {3360, 4680, 1500, 375});

  // User Parameters: the kerf (its row above), its label as the station publishes it, the unit.
  lblKerf = ui::addLabel(Frame4, "lblKerf", {}, {120, 720, 3240, 375});
  chkMetric = ui::addCheck(Frame4, "chkMetric", "Metric", {120, 1080, 1800, 375});
  for (QWidget* w : std::initializer_list<QWidget*>{lblKerf, chkMetric, Option1, Option2}) {
    ui::setForeColor(w, ui::vbWhite);
    ui::setFont(w, "Arial", 9.75, true);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{chkMetric, Option1, Option2})
    w->setStyleSheet(w->styleSheet() + kIndicators);
  for (QGroupBox* g : {Frame3, Frame4}) {
    ui::setForeColor(g, ui::vbYellow);
    ui::setFont(g, "Arial", 9.75, true);
  }

  // The defect-marking board's port: NONE, Com1 to Com5.
  fraDefect = ui::addFrame(this, "fraDefect", "Defect Board Port", {5640, 3240, 3480, 1200});
  ui::setForeColor(fraDefect, ui::vbYellow);
  ui::setFont(fraDefect, "Arial", 9.75, true);
  // The index is the port number, with 0 for NONE. Three stand in a row: Com4 has column 1 and row
  // 1, so it lands at 1220, 700.
  for (int i = 0; i <= 5; ++i) {
    auto* o = ui::addOption(fraDefect, ui::arrayName("optDefect", i), i == 0 ? "NONE" : "Com" + QString::number(i),
                            {120.0 + (i % 3) * 1100, 300.0 + (i / 3) * 400, 1050, 375});
    ui::setForeColor(o, ui::vbWhite);
    ui::setFont(o, "Arial", 9.75, true);
    o->setStyleSheet(o->styleSheet() + kIndicators);
    optDefect.push_back(o);
    connect(o, &QRadioButton::clicked, this, [this, i] { optDefect_Click(i); });
  }
  // Setup access levels are not built: the password frame stays hidden.
  Frame2 = ui::addFrame(this, "Frame2", "Password", {5640, 4500, 3480, 600});
  Frame2->hide();

  // The keypad.
  const char* keys[4][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"0", ".", "-"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      const QString k = keys[r][c];
      // The names matter: cmdPoint and cmdMinus are looked up by name further down to be
      // connected.
      const QString name = k == "." ? "cmdPoint" : k == "-" ? "cmdMinus" : ui::arrayName("cmdNumber", k.toInt());
      auto* b = ui::addButton(this, name, k, {9240.0 + c * 780, 120.0 + r * 640, 720, 580});
      ui::setFont(b, "Arial", 14.25, true);
    }
  cmdBackSpace = ui::addButton(this, "cmdBackSpace", "BackSpace", {9240, 2700, 2280, 580});
  cmdEnter = ui::addButton(this, "cmdEnter", "ENTER", {9240, 3360, 2280, 580});
  imgFlag = ui::addButton(this, "imgFlag", "Español", {9240, 4020, 1080, 660});
  cmdMain = ui::addButton(this, "cmdMain", "Return To Main", {9240, 6120, 2280, 700});
  lblIOOption = ui::addLabel(this, "lblIOOption", {}, {9240, 4800, 2280, 375});
  ui::setForeColor(lblIOOption, ui::vbWhite);
  ui::setFont(lblIOOption, "Arial", 9, true);
  // With no box selected active_ is null and a key press does nothing. The same test guards the
  // point and the minus.
  keypad::WireDigitsAndBackSpace(*this, cmdBackSpace, [this](const keypad::Change& change) {
    if (active_) keypad::EditAtEnd(active_, change);
  });
  connect(control<QPushButton>("cmdPoint"), &QPushButton::clicked, this, [this] {
    if (active_) keypad::EditAtEnd(active_, [](std::string& t) { t += '.'; });
  });
  connect(control<QPushButton>("cmdMinus"), &QPushButton::clicked, this, [this] {
    if (active_) keypad::EditAtEnd(active_, [](std::string& t) { t += '-'; });
  });

  // The service buttons, two rows.
  auto row = [this](int r, int i, const char* name, const char* caption) {
    // Six buttons fit in a row: the last starts at 7720 and ends at 9180, clear of the right-hand
    // column at 9240.
    auto* b = ui::addButton(this, name, caption, {120.0 + i * 1520, 5340.0 + r * 780, 1460, 700});
    ui::setFont(b, "Arial", 9.75, true);
    ui::setBackColor(b, kGreen);
    return b;
  };
  cmdSaveChanges = row(0, 0, "cmdSaveChanges", "Save Changes");
  cmdSaveAll = row(0, 1, "cmdSaveAll", "SAVE ALL");
  cmdLaser = row(0, 2, "cmdLaser", "Run Laser Routine");
  cmdBreakIn = row(0, 3, "cmdBreakIn", "Break-In");
  cmdHome = row(0, 4, "cmdHome", "Home");
  cmdLoader = row(0, 5, "cmdLoader", "Trigger Loader");
  cmdErrorCorrection = row(1, 0, "cmdErrorCorrection", kNoCorrection);
  cmdEncoder = row(1, 1, "cmdEncoder", "Drive Set-Up");
  cmdScale = row(1, 2, "cmdScale", "Calibration");
  cmdJoystickTest = row(1, 3, "cmdJoystickTest", "Controls Test");
  cmdOptions = row(1, 4, "cmdOptions", "Software Options");
  cmdPrinter = row(1, 5, "cmdPrinter", "Printer Setup");
  cmdHelp = ui::addButton(this, "cmdHelp", "Help", {10440, 4020, 1080, 660});
  Command1 = ui::addButton(this, "Command1", "PC Software Manual", {9240, 5340, 2280, 700});
  for (QPushButton* b : {cmdMain, imgFlag, cmdHelp, Command1, cmdBackSpace, cmdEnter}) {
    ui::setFont(b, "Arial", 9.75, true);
    ui::setBackColor(b, ui::vbYellow);
  }
  // Must follow the loop above, which has just painted this button yellow.
  ui::setBackColor(cmdMain, 0x8080FF);
  // Reaches the buttons that exist at this point, so a button added to the screen has to be
  // created before this line to have its caption fitted.
  for (QPushButton* b : findChildren<QPushButton*>()) ui::fitCaption(b);

  connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
  connect(cmdSaveChanges, &QPushButton::clicked, this, [this] { SaveMDChanges(); });
  connect(cmdSaveAll, &QPushButton::clicked, this, [this] { cmdSaveAll_Click(); });
  connect(cmdLaser, &QPushButton::clicked, this, [this] { cmdLaser_Click(); });
  connect(cmdBreakIn, &QPushButton::clicked, this, [this] { cmdBreakIn_Click(); });
  connect(cmdErrorCorrection, &QPushButton::clicked, this, [this] { cmdErrorCorrection_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cmdMain, &QPushButton::clicked, this, [this] { cmdMain_Click(); });
  connect(imgFlag, &QPushButton::clicked, this, [this] { imgFlag_Click(); });
  // These use clicked, which Qt does not send for setChecked. Display and ShowHomeDirection can
  // therefore set the marks without storing anything or raising a question.
  connect(chkMetric, &QCheckBox::clicked, this, [this] { chkMetric_Click(); });
  connect(Option1, &QRadioButton::clicked, this, [this] { Option_Click(false); });
  connect(Option2, &QRadioButton::clicked, this, [this] { Option_Click(true); });
  // What cmdHome and cmdLoader do is not given: they do nothing.
  auto show = [this](const char* name) { calls_.shell->DisplayScreen(name); };
  // Printer setup opens with this screen still showing; the four buttons below hide it first. None
  // of the five drops unsaved drive edits, so those are still pending when the user returns.
  connect(cmdPrinter, &QPushButton::clicked, this, [show] { show(screen::frmPrintSetup); });
  connect(cmdOptions, &QPushButton::clicked, this, [this, show] {
    Hide();
    show(screen::frmOptions);
  });
  connect(cmdJoystickTest, &QPushButton::clicked, this, [this, show] {
    Hide();
    show(screen::frmJoystickTest);
  });
  connect(cmdScale, &QPushButton::clicked, this, [this, show] {
    Hide();
    show(screen::frmScale);
  });
  connect(cmdEncoder, &QPushButton::clicked, this, [this, show] {
    Hide();
    // The drive type is read at the click, so a type changed since the screen was built leads to
    // the right encoder screen.
    show(isMicroLynx(services_.settings) ? screen::frmMLEncoder : screen::frmMDEncoder);
  });
  setKeyActions([this] { cmdEnter_Click(); }, [this] { cmdMain_Click(); });
  cFormResize.setFormx(this);

  FollowPositionTexts(*this, follows.positions);
  // Captions change from this signal and not in imgFlag_Click, so a language change made elsewhere
  // reaches this screen too.
  connect(&english_, &ObservableBase::changed, this, [this] { applyLanguage(english_.get()); });
}

// ---- Display ----

void frmSetup::Display() {
  const Settings& s = services_.settings;
  const bool ml = isMicroLynx(s);
  const int io = s.IOOption();
  for (const SetupField& f : SetupFields()) {
    // Which fields apply depends on the drive type and the I/O option, so it is worked out again
    // at each showing. Hidden boxes are still filled below.
    const bool shown = FieldShows(f, s.DriveType(), io);
    boxes_[f.box]->setVisible(shown);
    labels_[f.box]->setVisible(shown);
  }
  fillFields();
  chkMetric->setChecked(s.MetricUnits() == "1");
  (s.InvertDirection(0) ? Option2 : Option1)->setChecked(true);
  // A stored "3" marks Com3. A number outside 0 to 5 has no button: the test keeps the index
  // inside optDefect and the marks stay as they were.
  const int port = static_cast<int>(vb::Val(s.DefectPort()));
  if (port >= 0 && port <= 5) optDefect[static_cast<size_t>(port)]->setChecked(true);
  // The error correction applies to the MDrive's targets only.
  cmdErrorCorrection->setVisible(!ml);
  // A callback that is not set counts as no correction loaded.
  ui::setCaption(cmdErrorCorrection,
                 calls_.correctionLoaded && calls_.correctionLoaded() ? kCorrection : kNoCorrection);
  ui::fitCaption(cmdErrorCorrection);
  // ShowIOOption: the I/O option and the drive program's option letters.
  ui::setCaption(lblIOOption, q(IOOptionCaption(io, startUp_.DriveProgramFlags, english_.get())));
  // The button starts disabled at each showing and waits for EnableLoaderButtons.
  cmdLoader->setEnabled(false);
  // An empty name matches no box, so this clears the highlight and the screen opens with no active
  // field.
  if (active_) selectField({});
  Show();
  ZOrder();
  placeInFrame(frame().Width(), frame().Height());
}

// Rewrites the boxes from the settings, which discards text typed but not entered. The timer
// captions are made here because they contain the timer's value as well as the language.
void frmSetup::fillFields() {
  for (const SetupField& f : SetupFields()) showField(f);
  const Settings& s = services_.settings;
  // Timer n is at index n - 1: txtTimer2 gets IOTimer2. The field table must hold all three
  // timers, since looking up a missing label would add a null one.
  const double timers[] = {s.IOTimer1(), s.IOTimer2(), s.IOTimer3()};
  for (int n = 1; n <= 3; ++n)
    ui::setCaption(labels_["txtTimer" + std::to_string(n)], q(TimerCaption(n, timers[n - 1], english_.get())));
}

void frmSetup::showField(const SetupField& f) {
  boxes_[f.box]->setText(q(FieldText(f, services_.settings)));
}

void frmSetup::applyLanguage(bool english) {
  for (const SetupField& f : SetupFields())
    if (QString(f.box).startsWith("txtTimer") == false) {
      // Timer labels are left out of this loop; the fillFields call below writes them.
      ui::setCaption(labels_[f.box], english ? f.english : f.spanish);
      ui::fitCaption(labels_[f.box]);
    }
  fillFields();
  ui::setCaption(imgFlag, english ? "Español" : "English");
  ui::setCaption(lblIOOption, q(IOOptionCaption(services_.settings.IOOption(),
                                                startUp_.DriveProgramFlags, english)));
}

void frmSetup::refreshPositions() { calls_.shell->RefreshPositionDisplays(); }

// ---- The keypad ----

bool frmSetup::eventFilter(QObject* watched, QEvent* event) {
  // A press counts as well as focus: after Display clears active_, a box may still have the focus,
  // and touching it again would bring no FocusIn.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
    if (auto* box = qobject_cast<QLineEdit*>(watched)) selectField(box->objectName());
  // The event goes on to the base class, so the box still gets its focus and cursor.
  return ui::Screen::eventFilter(watched, event);
}

// The old box turns white before the new one is coloured, so one box at most is highlighted. A
// name that is not in boxes_ leaves none active.
void frmSetup::selectField(const QString& box) {
  if (active_) ui::setBackColor(active_, ui::vbWhite);
  auto it = boxes_.find(box.toStdString());
  active_ = it == boxes_.end() ? nullptr : it->second;
  if (active_) ui::setBackColor(active_, kActiveField);
}

void frmSetup::cmdEnter_Click() {
  if (!active_) return;
  const SetupField* f = FindField(active_->objectName().toStdString());
  if (!f) return;
  Settings& s = services_.settings;
  // No value means the text is not a number. From here an empty refused means the entry is
  // accepted.
  const std::optional<double> typed = ReadEntry(active_->text().toStdString());
  std::string refused = typed ? "" : "Please enter a number.";
  double stored = 0;
  if (typed) {
    // The typed number is turned into its stored form first, and it is that form which is checked
    // and set.
    stored = StoredValue(*f, s, *typed);
    refused = CheckField(*f, s, stored);
  }
  if (!refused.empty()) {
    // The setting has not been touched yet, so showing the field again replaces the refused text
    // with the value still in force.
    notices_.QueueMessage(refused);
    showField(*f);
    return;
  }
  // Read before the set below overwrites it; it is the value a dropped edit goes back to.
  const double before = f->get(s);
  f->set(s, stored);
  showField(*f);
  // emplace leaves an existing entry alone. A field taken from 10 to 12 and then to 15 keeps 10 in
  // unsaved_, so dropping the edit restores the value from before the first change, not 12.
  if (f->group == FieldGroup::Drive) {
    // Taken in memory; stored and downloaded by Save Changes or SAVE ALL.
    unsaved_.emplace(f->box, before);
    return;
  }
  SaveConfig(services_);
  const std::string box = f->box;
  // Position 0 makes this a test for names that begin with txtTimer. Their captions show the
  // value, so they are rewritten too.
  if (box.rfind("txtTimer", 0) == 0) {
    fillFields();
    // The drive takes the I/O timers with the motion download before the next move.
    calls_.drive->MotionSettingsChanged();
  }
  // Only user fields get this far; a drive field has returned above without a save.
  refreshPositions();
}

// Puts the old values back in memory, with no save and no command to the drive. As the list is
// emptied, a second call does nothing.
void frmSetup::dropUnsavedDriveEdits() {
  for (const auto& [box, value] : unsaved_)
    if (const SetupField* f = FindField(box)) f->set(services_.settings, value);
  unsaved_.clear();
}

// Shared by both save buttons. The list is cleared without restoring, which makes the edited
// values the accepted ones; otherwise leaving the screen later would undo what was just saved. For
// a MicroLynx the work ends with the configuration.
void frmSetup::storeAndDownload() {
  unsaved_.clear();
  SaveConfig(services_);
  if (isMicroLynx(services_.settings)) return;
  DriveApi& drive = *calls_.drive;
  drive.SendHomingParameters();
  drive.SendMotionParameters();
  // Goes last, after both parameter sets have been sent.
  std::string stored = "2";
  drive.SendCommand(52, stored);
}

// Ends at the homing screen, while SAVE ALL uses the same download and then restarts the station.
void frmSetup::SaveMDChanges() {
  storeAndDownload();
  refreshPositions();
  calls_.shell->DisplayHomeToReHome();
}

void frmSetup::cmdSaveAll_Click() {
  storeAndDownload();
  // The condition is never true, so the wait runs its full 2000 ms while events are still handled.
  // That is why the program may be ending by the time it returns.
  host().pumpUntil([] { return false; }, kSaveAllPauseMs);
  // Stopped meanwhile: the station ends instead of starting up again.
  if (programEnding()) return;
  calls_.driveReports->DriveSetupDone();
  calls_.shell->ArmRestart();
}

// ---- The service routines ----

void frmSetup::cmdLaser_Click() {
  // The wait with its cancel stands before the routine starts, so there is a way to stop it from
  // the first move.
  calls_.shell->ShowWaitWithCancel("Running Laser Routine.");
  calls_.shell->StartLaserRoutine();
}

void frmSetup::cmdBreakIn_Click() {
  // Other runs are stopped before the break-in asks for its first target, so that two do not
  // command the drive at once.
  if (calls_.cancelAllRuns) calls_.cancelAllRuns();
  // The program ended while the runs stopped (a question stood): nothing more for it.
  if (programEnding()) return;
  std::string target = breakIn_.Start(services_.settings);
  // The runs' stop may have waited for the run's question: a stop the drive's command set holds
  // now (the E-stop, not homed) starts no routine, and no wait stands for its moves.
  if (!calls_.drive->SendCommand(1, target)) {
    // Start had already handed out the first target; this tells breakIn_ that it never went, so
    // the routine is not taken as under way.
    breakIn_.NotStarted();
    return;
  }
  calls_.shell->ShowWaitWithCancel("Running Break-In.");
}

// Sends one further target each time it is called. While the drive accepts them the wait stays up;
// a refusal takes it down.
void frmSetup::BreakInNextLeg() {
  std::string target = breakIn_.NextLeg(services_.settings);
  if (calls_.drive->SendCommand(1, target)) return;
  // A leg that did not go (the E-stop, a stop no longer homed) ends the routine as CANCEL
  // does: no later move-complete report carries it on.
  breakIn_.Cancel();
  calls_.shell->HideWait();
}

// Leaving this way counts as leaving without saving, as Return To Main does.
void frmSetup::cmdErrorCorrection_Click() {
  dropUnsavedDriveEdits();
  Hide();
  calls_.shell->DisplayScreen(screen::frmCorrection);
}

void frmSetup::cmdHelp_Click() { calls_.shell->DisplayScreen(screen::frmHelp); }

void frmSetup::Command1_Click() {
  // The path is copied into the callback, because a failure may be reported after this method has
  // returned.
  const auto document = fs::programFolder() / kSoftwareManual;
  ui::OpenDocument(document, [document](ui::DocumentFailure failure) {
    MsgBox(ui::DocumentFailureText(document, failure), MsgButtons::OK, std::nullopt, MsgIcon::Exclamation);
  });
}

void frmSetup::imgFlag_Click() {
  if (english_.get())
    calls_.shell->SetSpanish();
  else
    calls_.shell->SetEnglish();
  // Comes after the language switch, so the positions are refreshed under the new language.
  refreshPositions();
}

void frmSetup::chkMetric_Click() {
  services_.settings.setMetricUnits(chkMetric->isChecked() ? "1" : "0");
  SaveConfig(services_);
  refreshPositions();
  // The boxes are written again from the settings under the new unit; a number typed but not
  // entered is lost.
  fillFields();
}

// right is the stored InvertDirection(0) value: false for Left, true for Right. By the time this
// runs the click has already moved the mark, so the refusing branch sets it back to the stored
// side.
void frmSetup::Option_Click(bool right) {
  Settings& s = services_.settings;
  // A drive asking for its set-up, or the side already stored (the drive's report selected the
  // button): no question, no command.
  if (startUp_.DriveSetupNeeded || s.InvertDirection(0) == right) {
    (s.InvertDirection(0) ? Option2 : Option1)->setChecked(true);
    return;
  }
  s.setInvertDirection(0, right);
  SaveConfig(services_);
  // The new side is stored first, then the operator is led to home again.
  calls_.shell->DisplayHomeToReHome();
}

void frmSetup::optDefect_Click(int index) {
  // Stored as the bare number, "0" for NONE, which is the form Display reads back.
  services_.settings.setDefectPort(std::to_string(index));
  SaveConfig(services_);
}

void frmSetup::cmdMain_Click() {
  // Done before the screen changes, so the next screen does not work with drive values that were
  // never saved.
  dropUnsavedDriveEdits();
  backToCaller();
}

void frmSetup::backToCaller() {
  Hide();
  // fromCutQueue_ decides the way back: frmParms when set, otherwise the main screen.
  calls_.shell->DisplayScreen(fromCutQueue_ ? screen::frmParms : screen::frmMain);
}

// ---- SetupApi ----

void frmSetup::ShowAnalog(double value) {
  // Without a test screen the report is dropped. The other calls that use test_ guard it the same
  // way.
  if (test_) test_->ShowAnalog(value);
}
void frmSetup::ShowInputs(double a, double b) {
  if (test_) test_->ShowInputs(a, b);
}
// False when there is no test screen, so the pendant is then not in test mode.
bool frmSetup::PendantTestMode() { return test_ && test_->TestMode(); }
void frmSetup::SetPendantTestLamp(int shape, bool lit) {
  if (test_) test_->SetLamp(shape, lit);
}

void frmSetup::EnableLoaderButtons() {
  if (test_) test_->EnableLoader();
  // Done only while the screen shows; Display would disable the button again anyway.
  if (Visible()) cmdLoader->setEnabled(true);
}

void frmSetup::DisplayMDEncoder() {
  // With encoders_ set the request goes to it; without it the shell is asked for the screen by
  // name. The MicroLynx call below does the same.
  if (encoders_)
    encoders_->DisplayMDEncoder();
  else
    calls_.shell->DisplayScreen(screen::frmMDEncoder);
}
void frmSetup::DisplayMLEncoder() {
  if (encoders_)
    encoders_->DisplayMLEncoder();
  else
    calls_.shell->DisplayScreen(screen::frmMLEncoder);
}
// Without encoders_ the answer is that nothing was saved.
bool frmSetup::MDriveSetupSaved() { return encoders_ && encoders_->MDriveSetupSaved(); }
void frmSetup::ClearMDriveSetupSaved() {
  if (encoders_) encoders_->ClearMDriveSetupSaved();
}

void frmSetup::ShowDoubleMiterNotchSettings() {
  if (calls_.showMiterNotchButton) calls_.showMiterNotchButton();
}

// Moves the mark alone: Option_Click does not run, so nothing is stored and no re-homing is asked
// for.
void frmSetup::ShowHomeDirection(bool invert) { (invert ? Option2 : Option1)->setChecked(true); }

// Returns what OpenProcessor reports; any text it has for the operator appears as a toast.
bool frmSetup::cmdPLP_Click() {
  return OpenProcessor(*calls_.processor, *calls_.shell, services_.settings,
                       [this](const std::string& text) { notices_.ShowToast(text); });
}

}  // namespace tsst::setup
