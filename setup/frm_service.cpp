/*
 * Builds three full-size screens from the same helpers for title, position line and large button,
 * and gives each a way back that its button and its key action share. The calibration screen takes
 * lamp reports from outside through FollowOnTarget and returns by way of the shell. The jog screen
 * switches a drive setting on when shown and off when left, so its Display and cmdDone_Click
 * belong together as a pair. The diagnostics screen just shows and hides.
 */
#include "setup/frm_service.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::setup {

namespace {
// Colours are written blue, green, red from the high byte down: 0x0000FF is red and 0x00FFFF, red
// with green, is yellow.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kYellow = 0x00FFFF;
constexpr uint32_t kGreen = 0x00FF00, kRed = 0x0000FF;
constexpr ui::TwRect kDesign{0, 0, 11910, 8445};

QLabel* title(QWidget* parent, const QString& text) {
  auto* l = ui::addLabel(parent, "Label1", text, {480, 360, 10935, 735});
  ui::setFont(l, "Arial", 24, true);
  ui::setForeColor(l, kYellow);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

// The text starts empty; the screens that use this label call FollowPositionTexts at the end of
// their constructors, when it exists.
QLabel* position(QWidget* parent, double top) {
  auto* l = ui::addLabel(parent, "lblPos", "", {480, top, 10935, 855});
  ui::setFont(l, "Arial", 27.75, true);
  ui::setForeColor(l, kWhite);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

QPushButton* bigButton(QWidget* parent, const char* name, const char* caption, double top) {
  auto* b = ui::addButton(parent, name, caption, {3480, top, 4935, 1215});
  ui::setFont(b, "Arial", 24, true);
  return b;
}
}  // namespace

// ---- frmScale ----

frmScale::frmScale(ui::MdiFrame& frame, Slot<ShellApi>& shell, const PositionTexts& texts)
    : ui::Screen(frame, screen::frmScale, kDesign), shell_(shell) {
  ui::setBackColor(this, kBlack);
  Label1 = title(this, "Calibration");
  // Red goes with the caption "OFF Target" below, so lamp and text agree until the first report is
  // written.
  Shape1 = ui::addShape(this, "Shape1", {4920, 1440, 2055, 615}, kRed);
  lblLamp = ui::addLabel(this, "lblLamp", "OFF Target", {4920, 2160, 2055, 375});
  ui::setFont(lblLamp, "Arial", 12, true);
  ui::setForeColor(lblLamp, kWhite);
  lblLamp->setAlignment(Qt::AlignCenter);
  lblPos = position(this, 2880);
  cmdMainScreen = bigButton(this, "cmdMainScreen", "MAIN SCREEN", 5400);
  connect(cmdMainScreen, &QPushButton::clicked, this, [this] { cmdMainScreen_Click(); });
  setKeyActions({}, [this] { cmdMainScreen_Click(); });
  FollowPositionTexts(*this, texts);
}

frmScale::~frmScale() = default;

// Nothing here clears the flag again, so after the first load the lamp keeps following the drive
// while the screen is hidden and is current when it next shows.
void frmScale::Form_Load() { ScaleFormLoaded = true; }

void frmScale::Display() {
  placeInFrame(frame().Width(), frame().Height());
  // Centring works from Width(), so the screen is placed in the frame first.
  centreOn(Width(), {Label1, Shape1, lblLamp, lblPos, cmdMainScreen});
  Show();
  ZOrder();
}

// A report that comes before the screen is loaded is dropped, not kept for later. Colour and
// caption come from separate arguments, so the caller must pass a text that matches the state.
void frmScale::FollowOnTarget(bool on, const QString& lampText) {
  if (!ScaleFormLoaded) return;
  ui::setCaption(lblLamp, lampText);
  ui::setBackColor(Shape1, on ? kGreen : kRed);
}

void frmScale::cmdMainScreen_Click() {
  Hide();
  shell_->DisplayScreen(screen::frmMain);
}

// ---- frmJog ----

frmJog::frmJog(ui::MdiFrame& frame, Slot<DriveApi>& drive, const PositionTexts& texts)
    : ui::Screen(frame, screen::frmJog, kDesign), drive_(drive) {
  ui::setBackColor(this, kBlack);
  Label1 = title(this, "Joystick Jog Mode");
  lblPos = position(this, 1800);
  cmdDone = bigButton(this, "cmdDone", "Done", 5400);
  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
  setKeyActions({}, [this] { cmdDone_Click(); });
  FollowPositionTexts(*this, texts);
}

frmJog::~frmJog() = default;

void frmJog::Display() {
  placeInFrame(frame().Width(), frame().Height());
  centreOn(Width(), {Label1, lblPos, cmdDone});
  Show();
  ZOrder();
  // Sent after the screen is up, so that Done is already within reach when the pendant can move
  // the stop.
  drive_->SendCommand(23, std::string("B6=1\r"));
}

// The button and the key action both end here, so leaving by either one sends "B6=0". Any new way
// out must also come through here, or the jog would stay on with its screen gone.
void frmJog::cmdDone_Click() {
  drive_->SendCommand(23, std::string("B6=0\r"));
  Hide();
}

// ---- frmDiagnostics ----

frmDiagnostics::frmDiagnostics(ui::MdiFrame& frame) : ui::Screen(frame, screen::frmDiagnostics, kDesign) {
  ui::setBackColor(this, kBlack);
  Label1 = title(this, "MicroLynx Diagnostics");
  cmdDone = bigButton(this, "cmdDone", "Done", 5400);
  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
  setKeyActions({}, [this] { cmdDone_Click(); });
}

frmDiagnostics::~frmDiagnostics() = default;

// Nothing is sent to the drive on showing or leaving, unlike the jog screen.
void frmDiagnostics::Display() {
  placeInFrame(frame().Width(), frame().Height());
  centreOn(Width(), {Label1, cmdDone});
  Show();
  ZOrder();
}

void frmDiagnostics::cmdDone_Click() { Hide(); }

}  // namespace tsst::setup
