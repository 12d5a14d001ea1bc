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
};

}  // namespace tsst
