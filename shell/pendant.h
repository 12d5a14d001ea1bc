#pragma once
// The saw pendant (a game controller on joystick 0), polled every 50 ms by the frame while one
// was found at start-up, and the setup screen's laser routine, which steps the stop one inch at
// a time from the low to the high limit.
//
// Pendant buttons: 1 and 3 together cycle the saw (both pressed within one poll after all were
// up, only while the stop is on target, through the manual saw control screen); 2 is the red
// button (one "KE" defect input on its release); 10 and above is the E-stop (the E-stop screen
// until every button is up again, then the station starts up again). With the controls test
// screen open the buttons only light its lamps.
#include <cstdint>

namespace tsst {

class Station;

namespace joystick {
class JoystickService;
}

class Pendant {
 public:
  Pendant(Station& station, joystick::JoystickService& joysticks);

  // The tmrJoystick tick: one read of joystick 0. A failed read (the pendant unplugged) changes
  // nothing, so a held E-stop stays held until the pendant reports every button up.
  void Poll();
  // Acts on one successful read's buttons mask.
  void Buttons(uint32_t mask);

  // The laser routine's next step: one inch further; past the high limit the routine ends.
  void LaserRoutineStep();

  bool LastSendResult = false;
  bool EStopLatched() const { return EStopLatched_; }
  // The pendant's E-stop is held (every button must be up before the station starts again).
  bool EStopActive() const { return eStopActive_; }
  // Held as of now: held already, or, while the pendant is polled, a read of it this moment
  // shows the E-stop in (a press made while the loop paused, not yet acted on: the next poll
  // acts on it). What decides whether the stop may move.
  bool EStopHeldNow();
  void setEStopActiveForTests(bool on) { eStopActive_ = on; }

  // The setup screen's laser routine: it runs from its start until CANCEL or its end.
  bool LaserRoutineActive() const { return laserActive_; }
  void setLaserRoutineActive(bool on) { laserActive_ = on; }
  void StopLaserRoutine() { laserActive_ = false; }
  // The routine from its start: step 0, running, and its first step.
  void StartLaserRoutine() {
    laserStep_ = 0;
    laserActive_ = true;
    LaserRoutineStep();
  }
  int LaserStep() const { return laserStep_; }

 private:
  void released();
  void twoHand();
  void raiseEStop();
  void lamps(bool red, bool one, bool three);

  Station& station_;
  joystick::JoystickService& joysticks_;
  // Spent (0) once its button was seen pressed alone; back to 1 when all buttons are up.
  int ButtonOneCount_ = 1;
  int ButtonThreeCount_ = 1;
  bool SawCycleLatch_ = false;
  bool RedButtonDown_ = false;
  bool RedButtonSeen_ = false;
  bool EStopLatched_ = false;
  bool eStopActive_ = false;
  bool laserActive_ = false;
  int laserStep_ = 0;
};

}  // namespace tsst
