#include "shell/placeholders.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <memory>
#include <vector>

#include "config/screen_names.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"
#include "shell/follow.h"
#include "shell/parent_form.h"
#include "shell/station.h"
#include "vadadevoru/drive_link.h"

namespace tsst {

namespace {

// Design size of the full-window screens.
const ui::TwRect kDesign{1, 1, 11910, 7770};

constexpr uint32_t kGreen = 0x00FF00;  // RGB(0, 255, 0)
constexpr uint32_t kRed = 0x0000FF;    // RGB(255, 0, 0)
constexpr uint32_t kLampGreen = 0x00FF00;
constexpr uint32_t kLampGrey = 0x404040;

QWidget* makeControl(QWidget* parent, const QString& name) {
  QWidget* w;
  if (name.startsWith("cmd") || name.startsWith("Command"))
    w = ui::addButton(parent, name, {}, {});
  else if (name.startsWith("chk"))
    w = ui::addCheck(parent, name, {}, {});
  else if (name.startsWith("Option"))
    w = ui::addOption(parent, name, {}, {});
  else if (name.startsWith("txt"))
    w = ui::addTextBox(parent, name, {}, {});
  else
    w = ui::addLabel(parent, name, {}, {});
  w->hide();
  return w;
}

// The timers a placeholder carries by name ("Timer1"), owned by the screen.
class OwnedTimers : public QObject {
 public:
  using QObject::QObject;
  std::vector<std::unique_ptr<Timer>> timers;
};

}  // namespace

PlaceholderScreen::PlaceholderScreen(Station& station, const QString& name,
                                     const QStringList& controls, Kind kind)
    : ui::Screen(station.parentForm(), name, kDesign, kind), station_(station) {
  ui::setBackColor(this, ui::vbBlack);
  OwnedTimers* timers = nullptr;
  for (const QString& c : controls) {
    if (c.startsWith("Timer") || c.startsWith("tmr")) {
      if (!timers) timers = new OwnedTimers(this);
      timers->timers.push_back(std::make_unique<Timer>(1000));
      addTimer(c, *timers->timers.back());
      continue;
    }
    makeControl(this, c);
  }
  // The way back to the main screen, on the control of that name when the screen's own
  // controls have one.
  auto* back = control<QPushButton>("cmdMainScreen");
  if (!back) back = ui::addButton(this, "cmdMainScreen", {}, {});
  ui::setCaption(back, "MAIN SCREEN");
  ui::setGeometryTw(back, {9750, 150, 1980, 850});
  ui::setFont(back, "Arial", 7.5, true);
  back->show();
  connect(back, &QPushButton::clicked, this, [this] { BackToMain(); });
  setKeyActions({}, [this] { BackToMain(); });
  FollowPositionTexts(*this, station.shellState().positionTexts());
  FollowLanguage(*this, station.shellState(), station.settings());
}

void PlaceholderScreen::Display() {
  Show();
  ZOrder();
  placeInFrame(frame().Width(), frame().Height());
}

void PlaceholderScreen::BackToMain() {
  Hide();
  station_.DisplayScreen(screen::frmMain);
}

void PlaceholderScreen::followOnTarget() {
  connect(&station_.drive(), &DriveLink::onTargetChanged, this, [this](bool on) { showOnTarget(on); });
}

void PlaceholderScreen::showOnTarget(bool on) {
  if (!isLoaded()) return;
  const bool english = station_.shellState().english().get();
  if (QWidget* lamp = control("lblLamp"))
    ui::setCaption(lamp, OnTargetLampCaption(on, english, name() == screen::frmMain));
  if (QWidget* shape = control("Shape1")) ui::setBackColor(shape, on ? kGreen : kRed);
}


// ---- frmPusherBoardRun ----

PusherRunPlaceholder::PusherRunPlaceholder(Station& station, const QStringList& controls)
    : PlaceholderScreen(station, screen::frmPusherBoardRun, controls) {}

// ---- frmJoystickTest ----

void JoystickTestPlaceholder::ShowAnalog(double value) {
  const float single = static_cast<float>(value);
  // A value beyond the single-precision range or outside the bar's range leaves the bar as
  // it is; the label shows the value as reported either way.
  if (std::isfinite(single)) {
    if (auto* bar = control<QProgressBar>("ProgressBar1")) {
      if (single >= bar->minimum() && single <= bar->maximum())
        bar->setValue(static_cast<int>(single));
    } else if (auto* w = control("ProgressBar1")) {
      w->setProperty("Value", static_cast<double>(single));
    }
  }
  if (auto* label = control("Label1"))
    ui::setCaption(label, QString::fromStdString("Analog Position = " + vb::CStr(value)));
}

void JoystickTestPlaceholder::ShowInputs(double a, double b) {
  if (auto* w = control("Shape1")) ui::setBackColor(w, a == 1 ? kLampGreen : kLampGrey);
  if (auto* w = control("Shape6")) ui::setBackColor(w, b == 1 ? kLampGreen : kLampGrey);
}

void JoystickTestPlaceholder::SetLamp(int shape, bool lit) {
  if (auto* w = control("Shape" + QString::number(shape)))
    ui::setBackColor(w, lit ? kLampGreen : kLampGrey);
}

void JoystickTestPlaceholder::EnableLoader() {
  if (!Visible()) return;
  if (QWidget* loader = control("cmdLoader")) loader->setEnabled(true);
}

// ---- frmSetup ----

SetupPlaceholder::SetupPlaceholder(Station& station, const QStringList& controls)
    : PlaceholderScreen(station, screen::frmSetup, controls) {
  // Until the setup screens are built, this is the operator's way to the cut-list
  // configuration screen and the printer setup (and, as on every placeholder, back to the main
  // screen).
  auto* settings = ui::addButton(this, "cmdCutListSettings", "CUT LIST SETTINGS", {480, 480, 3600, 975});
  connect(settings, &QPushButton::clicked, this, [&station] { station.DisplayScreen(screen::frmParms); });
  if (auto* back = control<QPushButton>("cmdMainScreen")) ui::setGeometryTw(back, {4320, 480, 3600, 975});
  auto* printer = ui::addButton(this, "cmdPrinter", "Printer Setup", {480, 1680, 3600, 975});
  connect(printer, &QPushButton::clicked, this, [&station] { station.DisplayScreen(screen::frmPrintSetup); });
  // The saw kerf as the position texts publish it.
  if (auto* kerf = control<QLabel>("lblKerf")) {
    ui::setGeometryTw(kerf, {480, 2880, 3600, 495});
    ui::setFont(kerf, "Arial", 12, true);
    ui::setForeColor(kerf, ui::vbWhite);
    kerf->show();
  }
}

JoystickTestPlaceholder* SetupPlaceholder::test() const {
  return station_.placeholders().joystickTest;
}

void SetupPlaceholder::ShowAnalog(double value) {
  if (auto* t = test()) t->ShowAnalog(value);
}
void SetupPlaceholder::ShowInputs(double a, double b) {
  if (auto* t = test()) t->ShowInputs(a, b);
}
bool SetupPlaceholder::PendantTestMode() {
  auto* t = test();
  return t && t->testMode;
}
void SetupPlaceholder::SetPendantTestLamp(int shape, bool lit) {
  if (auto* t = test()) t->SetLamp(shape, lit);
}

void SetupPlaceholder::EnableLoaderButtons() {
  if (auto* t = test()) t->EnableLoader();
  if (Visible())
    if (QWidget* loader = control("cmdLoader")) loader->setEnabled(true);
}

void SetupPlaceholder::DisplayMDEncoder() { station_.DisplayScreen(screen::frmMDEncoder); }
void SetupPlaceholder::DisplayMLEncoder() { station_.DisplayScreen(screen::frmMLEncoder); }

void SetupPlaceholder::ShowDoubleMiterNotchSettings() {
  if (ui::Screen* parms = station_.screens().find(screen::frmParms))
    if (QWidget* button = parms->control("cmdDoubleMiterNotchSettings")) button->show();
}

void SetupPlaceholder::BreakInNextLeg() {
  // The next leg, to the other limit: in drive counts for an MDrive, in inches for a
  // MicroLynx. The command ends its line itself.
  const Settings& s = station_.settings();
  const double scale = s.DriveType() == "MicroLynx" ? 1.0 : s.DriveScale(0);
  const double limit = toLowLimit_ ? s.LoLimit(0) : s.HiLimit(0);
  toLowLimit_ = !toLowLimit_;
  std::string value = vb::CStr(limit * scale);
  station_.plugs().drive->SendCommand(1, value);
}

void SetupPlaceholder::CancelBreakIn() {
  breakIn_ = false;
  toLowLimit_ = !toLowLimit_;
}

void SetupPlaceholder::setBreakInForTests(bool running, bool toLowLimit) {
  breakIn_ = running;
  toLowLimit_ = toLowLimit;
}

}  // namespace tsst
