#pragma once
// Placeholders for the screens of subsystems that are not built yet. A placeholder carries the
// name of the screen it stands for, the controls other screens' tests use of it, a Display that
// shows it at the standard place in the frame, and the operator's way back: MAIN SCREEN (and
// Esc) hides it and shows the main screen. It follows the published state like every
// screen (its position labels, its captions in the language in force, and, with a lamp, the
// drive's on-target state), and one that stands for a run is that run while it shows. The
// screen table builds one wherever no screen is registered under a name; registering the built
// screen under that name replaces it.
//
// Where callers need more than "nothing" until a subsystem is built, its placeholder is also its
// stand-in: it keeps the least behaviour the rest of the station relies on, on its own controls
// (the pusher run's readiness for a saw cycle).
// Building the subsystem replaces the stand-in in its slot and the placeholder in the table.
#include <QStringList>

#include "platform/host/host.h"
#include "platform/ui/screen.h"
#include "pusher/api/pusher_run_api.h"

namespace tsst {

class Station;

class PlaceholderScreen : public ui::Screen {
  Q_OBJECT
 public:
  PlaceholderScreen(Station& station, const QString& name, const QStringList& controls = {},
                    Kind kind = Kind::Child);
  void Display() override;
  // MAIN SCREEN and Esc: this screen hides and the main screen shows.
  void BackToMain();
  // Sets the on-target lamp (lblLamp, Shape1) when the screen is loaded; the formula screen's
  // pictures are freed on target.
  void showOnTarget(bool on);
  // Connects showOnTarget to the drive link's on-target reports.
  void followOnTarget();

 protected:
  Station& station_;
};

// frmPusherBoardRun, where the composition root registers no run screen: no run is under way.
class PusherRunPlaceholder : public PlaceholderScreen, public PusherRunStandIn {
  Q_OBJECT
 public:
  PusherRunPlaceholder(Station& station, const QStringList& controls);
};

// The placeholders that are stand-ins, as the station finds them once the screens are built.
class Placeholders {
 public:
  PusherRunPlaceholder* pusherRun = nullptr;
};

}  // namespace tsst
