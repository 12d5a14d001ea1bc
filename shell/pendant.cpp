#include "shell/pendant.h"

#include "config/screen_names.h"
#include "platform/host/termination.h"
#include "platform/joystick/joystick.h"
#include "platform/vb/vb.h"
#include "shell/frm_saw_cycle.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/station.h"
#include "vadadevoru/api/drive_reports_api.h"

namespace tsst {

namespace {

constexpr uint32_t kSawButton1 = 1;  // button 1
constexpr uint32_t kRedButton = 2;   // button 2
constexpr uint32_t kSawButton2 = 4;  // button 3
// Button 10 and every one above it is the E-stop.
constexpr uint32_t kEStopButtons = ~uint32_t{0x1FF};

}  // namespace

Pendant::Pendant(Station& station, joystick::JoystickService& joysticks)
    : station_(station), joysticks_(joysticks) {}

void Pendant::Poll() {
  joystick::JoyInfo info;
  if (!joysticks_.GetPos(0, info)) return;
  Buttons(info.buttons);
}

bool Pendant::EStopHeldNow() {
  if (eStopActive_) return true;
  if (!station_.parentForm().tmrJoystick.enabled()) return false;
  joystick::JoyInfo info;
  return joysticks_.GetPos(0, info) && (info.buttons & kEStopButtons) != 0;
}

void Pendant::lamps(bool red, bool one, bool three) {
  SetupApi& setup = *station_.plugs().setup;
  setup.SetPendantTestLamp(5, red);
  setup.SetPendantTestLamp(4, one);
  setup.SetPendantTestLamp(3, three);
}

void Pendant::Buttons(uint32_t b) {
  const bool testMode = station_.plugs().setup->PendantTestMode();
  if (b == 0) {
    released();
  } else if (b == kRedButton) {
    if (testMode) {
      lamps(true, false, false);
    } else {
      RedButtonDown_ = true;
      RedButtonSeen_ = true;
    }
  } else if (b == kSawButton1) {
    if (ButtonOneCount_ > 0) --ButtonOneCount_;
    if (testMode) {
      station_.plugs().setup->SetPendantTestLamp(4, true);
      station_.plugs().setup->SetPendantTestLamp(3, false);
    }
  } else if (b == kSawButton2) {
    if (ButtonThreeCount_ > 0) --ButtonThreeCount_;
    if (testMode) {
      station_.plugs().setup->SetPendantTestLamp(3, true);
      station_.plugs().setup->SetPendantTestLamp(4, false);
    }
  } else if (b == (kSawButton1 | kSawButton2)) {
    if (testMode) {
      station_.plugs().setup->SetPendantTestLamp(4, true);
      station_.plugs().setup->SetPendantTestLamp(3, true);
    }
    twoHand();
  }
  if ((b & kEStopButtons) != 0) raiseEStop();
}

void Pendant::released() {
  ButtonOneCount_ = 1;
  ButtonThreeCount_ = 1;
  if (station_.plugs().setup->PendantTestMode()) {
    lamps(false, false, false);
  } else {
    if (eStopActive_) {
      eStopActive_ = false;
      EStopLatched_ = false;
      station_.plugs().driveReports->EStopReleased();
      station_.parentForm().tmrRestart.setEnabled(true);
    }
    if (RedButtonDown_) {
      RedButtonDown_ = false;
      RedButtonSeen_ = false;
      station_.plugs().defecting->ProcessDefectInput("KE", station_.settings().UnitsPerInch() * 1);
    }
  }
  SawCycleLatch_ = false;
}

void Pendant::twoHand() {
  if (ButtonOneCount_ <= 0 || ButtonThreeCount_ <= 0) return;
  // The stop must stand on target: the drive's own report, whatever the lamps' language.
  if (!station_.plugs().drive->DriveOnTarget() || station_.plugs().setup->PendantTestMode()) return;
  auto* saw = station_.screens().get<frmSawCycle>(screen::frmSawCycle);
  if (!saw) return;
  if (saw->SawCycleArmed && saw->SawCycleEnabled) {
    SawCycleLatch_ = true;
    std::string position = vb::CStr(station_.plugs().drive->CurrentPositionCounts());
    LastSendResult = station_.plugs().drive->SendCommand(2, position);
    saw->SawCycleEnabled = false;
    saw->SawCycleArmed = false;
    saw->Hide();
  } else if (!saw->SawCycleArmed && !SawCycleLatch_) {
    saw->Display();
  }
}

void Pendant::raiseEStop() {
  if (EStopLatched_ || eStopActive_) return;
  eStopActive_ = true;
  EStopLatched_ = true;
  // The E-stop's screen first: the runs it stops may ask the operator, over it, whether a part
  // was sawn, and the operator sees meanwhile that the E-stop is in.
  station_.plugs().driveReports->DisplayEStop();
  // The program ended while the question stood: nothing more for it.
  if (programEnding()) return;
  station_.hooks().cancelAllRuns();
}

void Pendant::LaserRoutineStep() {
  const Settings& s = station_.settings();
  laserStep_ += 1;
  const double target = laserStep_ + s.LoLimit(0);  // inches
  if (target > s.HiLimit(0) + 0.002) {
    station_.wait().cmdCancel_Click();
    return;
  }
  // Inches to drive units, whatever the display units.
  std::string value = vb::CStr(target * station_.services().units.DriveUnitsPerInch());
  LastSendResult = station_.plugs().drive->SendCommand(0, value);
  // A step that did not go (the E-stop, a stop no longer homed) ends the routine as its end and
  // CANCEL do: no later position report steps it on.
  if (!LastSendResult) station_.wait().cmdCancel_Click();
}

}  // namespace tsst
