#pragma once
// The wait screen: "Please Wait...." over the other screens while the station is busy
// (start-up, homing, the drive's start-up reports) and during the setup screen's break-in and
// laser routines, which its CANCEL stops.
#include <string>

#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst {

class Station;

class frmWait : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmWait(Station& station);

  // Shows the screen in front of the others, sized to the frame, its texts centred.
  void Display() override;
  // Shows CANCEL and the routine's text in place of "Please Wait....", then displays.
  void DisplayWithCancel(const std::string& text);
  // CANCEL: ends the running service routine and hides the screen.
  void cmdCancel_Click();
  // The status line under "Please Wait....".
  void SetStatus(const std::string& text);
  std::string Status() const;

  QLabel* Label1;
  QLabel* lblStatus;
  QPushButton* cmdCancel;

 protected:
  void Form_Load() override;
  void Form_Resize() override;

 private:
  void centreControls();
  Station& station_;
};

}  // namespace tsst
