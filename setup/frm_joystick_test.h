#pragma once
// The controls test screen frmJoystickTest: the pendant's buttons, the defect board's button,
// the drive's two inputs and its analog input, each on a lamp or the bar, and the loader's
// trigger. While it shows (JoystickTestMode) the pendant's buttons and the defect board's marks
// only light its lamps. Done goes back to the setup screen.
#include <functional>
#include <string>

#include "platform/ui/screen.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QFrame;

namespace tsst::setup {

class frmJoystickTest : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    // The drive program's option letters (DriveProgramFlags).
    std::function<std::string()> driveProgramFlags;
    // The bundle-loader edition (its loader is triggered from here).
    std::function<bool()> loaderEdition;
    // Back to the setup screen.
    std::function<void()> showSetup;
  };
  frmJoystickTest(ui::MdiFrame& frame, Calls calls);

  void Display() override;
  void cmdDone_Click();

  // The drive's analog input: the bar takes it as a single-precision number, the label the
  // value as reported.
  void ShowAnalog(double value);
  // The drive's two inputs on Shape1 and Shape6: green at 1, dark grey otherwise.
  void ShowInputs(double a, double b);
  // Lamp ShapeN (2 the defect board; 3, 4, 5 the pendant's buttons) green while held.
  void SetLamp(int shape, bool lit);
  // "Trigger Loader" enabled, when the screen shows.
  void EnableLoader();
  // JoystickTestMode: the screen is open.
  bool TestMode() const { return testMode_; }

  QProgressBar* ProgressBar1;
  QLabel* Label1;
  QPushButton* cmdLoader;
  QPushButton* cmdDone;

 private:
  Calls calls_;
  bool testMode_ = false;
};

}  // namespace tsst::setup
