#pragma once
// The drive as the rest of the station uses it: the numbered command set, the parameter
// downloads and what the drive reported last. The drive link's command set implements it.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class DriveApi : public SubsystemApi {
 public:
  // One line of the drive's command language for action cmd and its value; see the drive
  // link. value may be rewritten (a target becomes the corrected target sent).
  virtual bool SendCommand(long cmd, std::string& value) = 0;
  bool SendCommand(long cmd, std::string&& value) { return SendCommand(cmd, value); }
  // "O1" last (true) or "O0" last (false).
  virtual bool DriveOnTarget() const = 0;
  // The last reported position in drive counts, correction removed.
  virtual double CurrentPositionCounts() const = 0;
  // The parameter downloads: homing (before the home command) and motion (after a change of
  // the motion settings or of the load speed); both send through SendCommand. The homing
  // download is false when the stop must not home: with the PLC option, the PLC did not answer
  // the check of its program (the operator was told) or its program does not fit (the program
  // is ending); nothing of the PLC's part was sent.
  virtual bool SendHomingParameters() = 0;
  virtual void SendMotionParameters() = 0;
  // The motion settings changed, or the load speed replaced the run speed: the motion download
  // is due before the next move (SendMotionParameters clears it). The pusher's speed commands
  // say which speed the drive runs at: the load speed (true) makes the download due, the run
  // and first-move speeds (false) put the drive back at a speed of its own parameters, so the
  // load speed no longer calls for one.
  virtual void MotionSettingsChanged() = 0;
  virtual void SetLoadSpeedActive(bool active) = 0;
  virtual bool MotionParametersDue() const = 0;
  // Moves the stop to its low limit.
  virtual void MoveToLowLimit() = 0;
  // The miter-notch settings button of the cut-list configuration screen, with the miter-saw
  // option (the drive's start-up report).
  virtual void ShowMiterNotchButton() = 0;
};

// Before the drive link has put itself in its slot: nothing is sent.
class DriveStandIn : public DriveApi {
 public:
  using DriveApi::SendCommand;
  bool SendCommand(long, std::string&) override { return false; }
  bool DriveOnTarget() const override { return false; }
  double CurrentPositionCounts() const override { return 0; }
  bool SendHomingParameters() override { return true; }
  void SendMotionParameters() override {}
  void MotionSettingsChanged() override {}
  void SetLoadSpeedActive(bool) override {}
  bool MotionParametersDue() const override { return false; }
  void MoveToLowLimit() override {}
  void ShowMiterNotchButton() override {}
};

}  // namespace tsst
