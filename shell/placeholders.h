#pragma once
// Placeholders for the screens of subsystems that are not built yet. A placeholder carries the
// name of the screen it stands for, the controls other screens' tests use of it, and a Display
// that shows it at the standard place in the frame; one with a lamp follows the drive's
// on-target state like every run screen. The screen table builds one wherever no screen is
// registered under a name; registering the built screen under that name replaces it.
#include <QStringList>

#include "platform/host/host.h"
#include "platform/ui/screen.h"

namespace tsst {

class Station;

class PlaceholderScreen : public ui::Screen {
  Q_OBJECT
 public:
  PlaceholderScreen(Station& station, const QString& name, const QStringList& controls = {},
                    Kind kind = Kind::Child);
  void Display() override;
  // Sets the on-target lamp (lblLamp, Shape1) when the screen is loaded; the formula screen's
  // pictures are freed on target.
  void showOnTarget(bool on);
  // Connects showOnTarget to the drive link's on-target reports.
  void followOnTarget();

 protected:
  Station& station_;
};

}  // namespace tsst
