/*
 * Puts up a prompt, then a five-second caution countdown, and publishes its state in two flags for
 * other code to read. Display arms the screen, Command1_Click enables the cycle and starts Timer1,
 * and Timer1_Timer counts down to zero. The time-out and Cancel share Command2_Click, which clears
 * both flags, hides the screen and stops the timer.
 */
#include "shell/frm_saw_cycle.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "platform/host/termination.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/parent_form.h"
#include "shell/station.h"

namespace tsst {

namespace {

constexpr uint32_t kDarkRed = 0x000040;  // RGB 64, 0, 0
constexpr int kSeconds = 5;

}  // namespace

std::string SawCycleCautionText(int seconds) {
  return "CAUTION:  The TalaStop Saw Cycle Feature is now in Maintenance Mode. "
         "If you are not trained in the safe operation of this feature PRESS CANCEL NOW or wait " +
         std::to_string(seconds) +
         " seconds for the feature to time out and return to normal operating mode."
         "If you activate the Saw Cycle Input Device again the saw will cycle."
         "Make sure that neither your nor another person's appendages are in or near the cutting "
         "area before you continue.";
}

frmSawCycle::frmSawCycle(Station& station)
    : ui::Screen(station.parentForm(), screen::frmSawCycle, ui::TwRect{1, 1, 12000, 6885}),
      station_(station) {
  ui::setBackColor(this, ui::vbBlack);
  // Cancel is the default button: Enter presses it.
  setKeyActions([this] { Command2->click(); }, {});
  Label3 = ui::addLabel(this, "Label3", "Manual Saw Control", {60, 60, 11835, 375},
                        ui::Align::Centre);
  ui::setFont(Label3, "Arial", 14.25);
  ui::setForeColor(Label3, ui::vbYellow);
  ui::setBackColor(Label3, kDarkRed);
  Label3->setFrameShape(QFrame::Box);
  Label1 = ui::addLabel(this, "Label1", "", {60, 1680, 11835, 435}, ui::Align::Centre);
  ui::setFont(Label1, "MS Sans Serif", 12);
  ui::setForeColor(Label1, ui::vbYellow);
  Label2 = ui::addLabel(this, "Label2", "Manual Saw Control Is Enabled", {180, 540, 11595, 4755},
                        ui::Align::Centre);
  ui::setFont(Label2, "Arial", 18, true);
  ui::setForeColor(Label2, ui::vbRed);
  Label2->setWordWrap(true);
  // Label2 covers the area of the OK button down to 5295, so the two are shown in turn. Cancel
  // starts at 5400 and stays in reach during the countdown.
  Label2->hide();
  Command1 = ui::addButton(this, "Command1", "OK", {4920, 3900, 2055, 1395});
  Command2 = ui::addButton(this, "Command2", "Cancel", {1973, 5400, 8055, 1395});
  for (QPushButton* b : {Command1, Command2}) {
    ui::setFont(b, "MS Sans Serif", 24);
    ui::setBackColor(b, ui::vbYellow);
  }
  Command2->setDefault(true);
  QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  QObject::connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  Timer1.setOnTick([this] { Timer1_Timer(); });
  addTimer("Timer1", Timer1);
}

void frmSawCycle::Form_Load() {
  setTop(1);
  setLeft(1);
}

// Puts the screen back at its corner if it has been moved. The comparison comes first so that a
// screen already in place is not moved again from within its own painting.
void frmSawCycle::paintEvent(QPaintEvent* e) {
  if (Top() != 1 || Left() != 1) {
    setTop(1);
    setLeft(1);
  }
  ui::Screen::paintEvent(e);
}

// Both early returns come before Show and leave the two flags as they were.
void frmSawCycle::Display() {
  station_.hooks().cancelAllRuns();
  if (programEnding()) return;
  // Not at a known place (not homed, or below the fence's zero): no manual saw cycle.
  if (!(station_.plugs().drive->CurrentPositionCounts() >= 0)) return;
  Show();
  ZOrder();
  host().pumpEvents();
  Label1->setText("Press OK to enable the Manual Saw Control.  Cancel to exit.");
  const double fw = frame().Width(), fh = frame().Height();
  sizeToFrame(fw, fh);
  centreOn(fw, {Command1, Command2, Label1, Label2, Label3});
  Command1->show();
  Label1->show();
  Label2->hide();
  // Set after pumpEvents, so handlers that run while the screen comes up cannot change the flags
  // afterwards; the screen counts as armed once its layout is ready.
  SawCycleEnabled = false;
  SawCycleArmed = true;
}

void frmSawCycle::Command1_Click() {
  // The text is written with the full count before Label2 appears; the first tick comes a second
  // later.
  countdown_ = kSeconds;
  Label2->setText(QString::fromStdString(SawCycleCautionText(countdown_)));
  Command1->hide();
  Label1->hide();
  Label2->show();
  SawCycleEnabled = true;
  Timer1.setEnabled(true);
}

void frmSawCycle::Timer1_Timer() {
  // From 5, the ticks show 4, 3, 2 and 1; the fifth reaches 0 and closes the screen, about five
  // seconds after OK.
  --countdown_;
  if (countdown_ <= 0) {
    Timer1.setEnabled(false);
    SawCycleEnabled = false;
    Command2_Click();
    return;
  }
  Label2->setText(QString::fromStdString(SawCycleCautionText(countdown_)));
}

// Brings back the prompt layout for the next showing. Stopping the timer keeps a countdown that
// was cut short from ticking on behind a hidden screen.
void frmSawCycle::Command2_Click() {
  Command1->show();
  Label2->hide();
  SawCycleEnabled = false;
  SawCycleArmed = false;
  Hide();
  Timer1.setEnabled(false);
  countdown_ = 0;
}

}  // namespace tsst
