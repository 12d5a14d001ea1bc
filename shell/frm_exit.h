#pragma once
// The exit dialog "CONFIRM EXIT", shown when the operator uses the frame's close box: YES leaves
// the program, NO keeps it running, and the two lower buttons first send the stop to its low or
// high travel limit and then leave without waiting for the move (a stop held by the E-stop, or
// not homed, is left where it stands, also when that comes while the runs stop for the move; the
// run's question they may ask meanwhile stays answerable in front of the E-stop).
// Which lower button names which limit follows the home side, so the low-limit button stands on
// the side where travel starts.
#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst {

class Station;

class frmExit : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmExit(Station& station);

  void Display() override;
  void MoveLoLim();
  void MoveHiLim();
  void cmdYES_Click();
  void cmdNO_Click();
  void cmdMoveExit_Click(int index);

  QLabel* Label1 = nullptr;
  QPushButton* cmdYES = nullptr;
  QPushButton* cmdNO = nullptr;
  QPushButton* cmdMoveExit[2] = {};

 private:
  void moveToLimit(double limitInches);
  void leave();
  Station& station_;
};

}  // namespace tsst
