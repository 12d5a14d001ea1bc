#pragma once
// The defect-marking button board and the defect input dispatcher.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class DefectingApi : public SubsystemApi {
 public:
  // frmDefectingBR.OpenComm: opens the button board's port.
  virtual bool OpenComm() = 0;
  // Opens the port again after the board's line went while the station worked: as OpenComm,
  // but a port that does not open leaves DEFPort as it is (the board is expected back).
  virtual bool ReopenComm() = 0;
  // A defect input (the pendant's red button sends "KE" with the display units of one inch).
  virtual void ProcessDefectInput(const std::string& message, double value) = 0;
  // A board of that length (display units) without defects, optimised and run at once (the
  // cut-list, batch and auto-pusher screens); the cuts of a bar program or batch part before it
  // (index 0 starts a new list).
  virtual void RunPusherBoard(double length) = 0;
  virtual void AddBarPart(int index, double length, const std::string& label1,
                          const std::string& label2, const std::string& label3,
                          const std::string& label4) = 0;
};

// Until the board is built: no board answers and a defect input goes nowhere.
class DefectingStandIn : public DefectingApi {
 public:
  bool OpenComm() override { return false; }
  bool ReopenComm() override { return false; }
  void ProcessDefectInput(const std::string&, double) override {}
  void RunPusherBoard(double) override {}
  void AddBarPart(int, double, const std::string&, const std::string&, const std::string&,
                  const std::string&) override {}
};

}  // namespace tsst
