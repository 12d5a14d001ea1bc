#pragma once
// The drive link as the rest of the station uses it: the numbered command set and what the
// drive reported last. The drive link implements it.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class DriveApi : public SubsystemApi {
 public:
  // One line of the drive's command language for action cmd and its value; see the drive
  // link. value may be rewritten (a target becomes the corrected target sent).
  virtual bool SendCommand(long cmd, std::string& value) {
    note("SendCommand(" + std::to_string(cmd) + "," + value + ")");
    return false;
  }
  bool SendCommand(long cmd, std::string&& value) { return SendCommand(cmd, value); }
  // "O1" last (true) or "O0" last (false).
  virtual bool DriveOnTarget() const { return false; }
  // The last reported position in drive counts, correction removed.
  virtual double CurrentPositionCounts() const { return 0; }
  // The parameter downloads: homing (before the home command) and motion (after a change of
  // the motion settings or of the load speed); both send through SendCommand.
  virtual void SendHomingParameters() { note("SendHomingParameters"); }
  virtual void SendMotionParameters() { note("SendMotionParameters"); }
  // Moves the stop to its low limit.
  virtual void MoveToLowLimit() { note("MoveToLowLimit"); }
  // The miter-notch settings button of the cut-list configuration screen, with the miter-saw
  // option (the drive's start-up report).
  virtual void ShowMiterNotchButton() { note("ShowMiterNotchButton"); }
};

}  // namespace tsst
