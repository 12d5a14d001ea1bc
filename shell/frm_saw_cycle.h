#pragma once
// "Manual Saw Control": a guarded maintenance mode in which the pendant's two-hand input makes
// the saw cycle where the stop stands. The pendant opens it; OK enables manual saw control for
// five seconds under a caution countdown; a second two-hand press within that time cycles the
// saw (the pendant sends the command and closes the screen). Cancel or the countdown's end
// closes it without a cycle. The screen itself sends nothing to the drive.
#include <string>

#include "platform/host/host.h"
#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst {

class Station;

// The caution text with n seconds left.
std::string SawCycleCautionText(int seconds);

class frmSawCycle : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmSawCycle(Station& station);

  // Stops every run; when the stop's position is not negative, shows the prompt and arms the
  // screen (SawCycleArmed).
  void Display() override;
  void Command1_Click();  // OK: enables manual saw control and starts the countdown
  void Command2_Click();  // Cancel
  void Timer1_Timer();

  // Read and written by the pendant poll: the screen shows (after Display, until closed), and
  // manual saw control is enabled (OK pressed, countdown running).
  bool SawCycleArmed = false;
  bool SawCycleEnabled = false;
  int countdown() const { return countdown_; }

  QLabel* Label3;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Command1;
  QPushButton* Command2;
  Timer Timer1{1000};

 protected:
  void Form_Load() override;
  void paintEvent(QPaintEvent* e) override;

 private:
  Station& station_;
  int countdown_ = 0;
};

}  // namespace tsst
