#pragma once
// The parameter downloads: the drive program keeps its homing and motion settings in variables
// that these fixed sequences of assignment lines fill from the saved settings, and with the PLC
// I/O option the PLC's timers get their values too. Each line goes to the drive through command
// 23; a line that cannot be sent is passed over.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class DriveApi;
class PlcApi;
class Services;

class ParameterDownloads {
 public:
  ParameterDownloads(DriveApi& drive, Services& services, Slot<PlcApi>& plc)
      : drive_(drive), services_(services), plc_(plc) {}

  // False when the stop must not home (see DriveApi::SendHomingParameters).
  bool SendHomingParameters();
  void SendMotionParameters();

 private:
  void sendLine(const std::string& text);
  void sendPlcTimers();
  DriveApi& drive_;
  Services& services_;
  Slot<PlcApi>& plc_;
};

}  // namespace tsst
