/*
 * Builds full-window screens from a plain list of control names: a name's prefix decides whether
 * it becomes a button, check box, option, text box, label or timer. The widgets start hidden,
 * apart from a MAIN SCREEN button that leads back through the station. From construction on, a
 * screen follows the shared position texts and language in the shell state. The on-target lamp is
 * separate: it reacts to the drive only once followOnTarget has been called.
 */
#include "shell/placeholders.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

// The low byte is red and the high one blue, the reverse of the usual web notation.
constexpr uint32_t kGreen = 0x00FF00;  // RGB(0, 255, 0)
constexpr uint32_t kRed = 0x0000FF;    // RGB(255, 0, 0)

// The prefix match is case-sensitive, and a name that fits none, such as "Shape1", becomes a
// label.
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
  // Held by pointer, so a timer handed to addTimer keeps its address when the vector grows.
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
      // Made at the first timer name only; as a child of the screen it is deleted with it.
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
  // Reusing a listed cmdMainScreen avoids two controls of one name. That one was hidden by
  // makeControl, hence the show() below.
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

// The connection reports changes only, so the lamp is not set by this call. Calling it twice would
// connect twice.
void PlaceholderScreen::followOnTarget() {
  connect(&station_.drive(), &DriveLink::onTargetChanged, this, [this](bool on) { showOnTarget(on); });
}

// A change that arrives while the screen is not loaded is dropped. The lamp and the shape are each
// optional.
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

}  // namespace tsst
