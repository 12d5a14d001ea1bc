/*
 * Shows the state of the controls under test as lamps, a bar and a caption. Display resets the
 * lamps and the loader button, then the Show methods and SetLamp update them as reports arrive.
 * Lamps are found by object name, built from the shape number in the constructor and again in
 * SetLamp, so the two must agree. The test mode flag follows the screen's visibility and not the
 * buttons.
 */
#include "setup/frm_joystick_test.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "config/screen_names.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"

namespace tsst::setup {

namespace {
constexpr uint32_t kLampGreen = 0x00FF00;
constexpr uint32_t kLampGrey = 0x404040;
}  // namespace

frmJoystickTest::frmJoystickTest(ui::MdiFrame& frame, Calls calls)
    : ui::Screen(frame, screen::frmJoystickTest, {1, 1, 11910, 7770}), calls_(std::move(calls)) {
  setCaptionText("Controls Test");
  ui::setBackColor(this, ui::vbBlack);
  auto* title = ui::addLabel(this, "lblTitle", "CONTROLS TEST", {60, 60, 11790, 495}, ui::Align::Centre);
  ui::setFont(title, "Arial", 15.75, true);
  ui::setForeColor(title, ui::vbYellow);
  // The lamps, each beside what it shows.
  struct Lamp {
    int shape;
    const char* caption;
  };
  // The order here sets the row, while the number names the lamp. Shape 6 is second, at 900 + 720
  // = 1620, and shape 3 is last, at 4500, just above the analog caption at 5160.
  const Lamp lamps[] = {{1, "Drive Input 1"},          {6, "Drive Input 2"},
                        {2, "Defect Board Button"},    {5, "USB Next Button"},
                        {4, "USB Saw Cycle Button 1"}, {3, "USB Saw Cycle Button 2"}};
  int row = 0;
  for (const Lamp& l : lamps) {
    const double y = 900.0 + row++ * 720;
    ui::addShape(this, "Shape" + QString::number(l.shape), {1800, y, 600, 480}, kLampGrey);
    auto* caption = ui::addLabel(this, "lblShape" + QString::number(l.shape), l.caption, {2580, y + 60, 4200, 375});
    ui::setForeColor(caption, ui::vbWhite);
    ui::setFont(caption, "Arial", 12, true);
  }
  Label1 = ui::addLabel(this, "Label1", "Analog Position = ", {1800, 5160, 6000, 375});
  ui::setForeColor(Label1, ui::vbWhite);
  ui::setFont(Label1, "Arial", 12, true);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 1023);
  ProgressBar1->setTextVisible(false);
  ui::setGeometryTw(ProgressBar1, {1800, 5640, 6000, 420});
  ProgressBar1->setStyleSheet(
      "QProgressBar { background: white; border: 1px solid grey; } QProgressBar::chunk { background: #00C000; }");
  cmdLoader = ui::addButton(this, "cmdLoader", "Trigger Loader", {8400, 900, 2400, 840});
  cmdDone = ui::addButton(this, "cmdDone", "Done", {8400, 5640, 2400, 840});
  for (QPushButton* b : {cmdLoader, cmdDone}) {
    ui::setFont(b, "Arial", 12, true);
    ui::setBackColor(b, ui::vbYellow);
  }
  // What the loader's trigger does is not given: it does nothing.
  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
  setKeyActions({}, [this] { cmdDone_Click(); });
  // JoystickTestMode: set while the screen shows, whoever hides it.
  connect(this, &ui::Screen::shownChanged, this, [this](bool shown) { testMode_ = shown; });
}

void frmJoystickTest::Display() {
  // The loader's trigger belongs to the loader's drive program.
  const bool loader = (calls_.loaderEdition && calls_.loaderEdition()) ||
                      (calls_.driveProgramFlags && calls_.driveProgramFlags() == "CPO");
  // A callback that is not set counts as no. The flags must be exactly "CPO"; a longer text
  // containing it does not show the button.
  cmdLoader->setVisible(loader);
  // Each opening starts with the button disabled, until EnableLoader is called while the screen
  // shows.
  cmdLoader->setEnabled(false);
  for (int shape = 1; shape <= 6; ++shape) SetLamp(shape, false);
  Show();
  ZOrder();
  placeInFrame(frame().Width(), frame().Height());
}

// Hiding comes first, so test mode has ended through shownChanged before the setup screen is
// called for.
void frmJoystickTest::cmdDone_Click() {
  Hide();
  if (calls_.showSetup) calls_.showSetup();
}

void frmJoystickTest::ShowAnalog(double value) {
  const float single = static_cast<float>(value);
  // A value beyond the single-precision range or the bar's range leaves the bar as it is.
  if (std::isfinite(single) && single >= ProgressBar1->minimum() && single <= ProgressBar1->maximum())
    ProgressBar1->setValue(static_cast<int>(single));
  // The caption takes the full value even where the bar does not move. 512.7 puts the bar at 512
  // and reads 512.7; 1500 leaves the bar alone and reads 1500.
  ui::setCaption(Label1, QString::fromStdString("Analog Position = " + vb::CStr(value)));
}

// Only a value of exactly 1 lights a lamp; 0, 2 or 0.5 turns it grey.
void frmJoystickTest::ShowInputs(double a, double b) {
  SetLamp(1, a == 1);
  SetLamp(6, b == 1);
}

// A number without a shape finds no control and is ignored.
void frmJoystickTest::SetLamp(int shape, bool lit) {
  if (QWidget* w = control("Shape" + QString::number(shape)))
    ui::setBackColor(w, lit ? kLampGreen : kLampGrey);
}

// A call while the screen is hidden is dropped, not remembered for the next opening.
void frmJoystickTest::EnableLoader() {
  if (Visible()) cmdLoader->setEnabled(true);
}

}  // namespace tsst::setup
