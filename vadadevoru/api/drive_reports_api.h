#pragma once
// What the rest of the station asks of the drive's report handling: the stall screen (the red
// message box hides its RESEND; the remote station presses its OK), the E-stop screen (the
// pendant), and the start-up state the home screen and start-up change.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class DriveReportsApi : public SubsystemApi {
 public:
  // The stall screen is visible; hide its RESEND button and label.
  virtual bool StallVisible() = 0;
  virtual void HideStallResend() = 0;
  // The stall screen's OK, as the remote station presses it ("S=0" while the status is 2).
  virtual void StallOK() = 0;
  // The E-stop screen: shown for the pendant's E-stop (every run stopped, the stop no longer
  // homed), taken away when the pendant's buttons are all up again; whether it (or the lost-air
  // alarm) shows.
  virtual void DisplayEStop() = 0;
  virtual void EStopReleased() = 0;
  virtual bool EStopShowing() = 0;
  // A start-up run begins: a drive that reported another I/O option before does not restart
  // it again.
  virtual void NewStartUp() = 0;
  // The operator asked to home the stop: the drive's next start-up report offers homing again
  // and a set-up request is forgotten.
  virtual void HomingStarted() = 0;
  // The stop is homed: the drive reported the end of the homing the operator's OK asked for
  // since the last start-up run and the last press of the pendant's E-stop (or the station runs
  // without a drive). Until then the drive's positions are not the stop's, and nothing may move
  // it (the drive's command set holds every move; the saw's buttons start nothing).
  virtual bool StopHomed() = 0;
  // The drive's set-up screen opened: the set-up is needed and no homing is asked for until
  // the stop is homed again.
  virtual void DriveSetupStarted() = 0;
  // The drive program reported its I/O option ("IO") since the program began.
  virtual bool DriveReportedIOOption() = 0;
  // The drive program's option letters, as the drive-type screen replaces them.
  virtual void SetDriveProgramFlags(const std::string& flags) = 0;
  // The setup screen stored and downloaded every setting (SAVE ALL): a set-up request is
  // answered.
  virtual void DriveSetupDone() = 0;
};

// Before the report handling is wired: no alarm screen shows, and no start-up is awaited.
class DriveReportsStandIn : public DriveReportsApi {
 public:
  bool StallVisible() override { return false; }
  void HideStallResend() override {}
  void StallOK() override {}
  void DisplayEStop() override {}
  void EStopReleased() override {}
  bool EStopShowing() override { return false; }
  void NewStartUp() override {}
  void HomingStarted() override {}
  bool StopHomed() override { return true; }
  void DriveSetupStarted() override {}
  bool DriveReportedIOOption() override { return false; }
  void SetDriveProgramFlags(const std::string&) override {}
  void DriveSetupDone() override {}
};

}  // namespace tsst
