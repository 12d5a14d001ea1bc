#pragma once
// The remote operator station (frmRemote) as the rest of the station reaches it: the drive's
// reports, the stall screen and the red message box tell it the position and the status.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class RemoteApi : public SubsystemApi {
 public:
  // Opens the remote station's port; True when it is open (the status is then 9).
  virtual bool Connect() = 0;
  // Opens it again after its line went (TRY AGAIN): as Connect, but a port that does not open is
  // not told in a box, since the home screen's button says so, as it does for the other peers.
  virtual bool Reopen() = 0;
  // A text to the station (the caller adds CR LF); nothing unless the station is connected.
  virtual void Send(const std::string& text) = 0;
  // A status other than 0 is stored first; then the stored status goes to the station.
  virtual void SendStatus(int status) = 0;
  // The status the station was last told or is about to be told (0 clear or on target, 1 off
  // target, 2 stall, 3 out of range, 4 locked out, 9 drive started), and storing one without
  // sending it.
  virtual int Status() const = 0;
  virtual void SetStatus(int status) = 0;
};

// Without the remote station: nothing is connected or sent; the status is kept, as the station
// would keep it, so the drive's reports decide the same way with or without a station.
class RemoteStandIn : public RemoteApi {
 public:
  bool Connect() override { return false; }
  bool Reopen() override { return false; }
  void Send(const std::string&) override {}
  void SendStatus(int status) override {
    if (status != 0) status_ = status;
  }
  int Status() const override { return status_; }
  void SetStatus(int status) override { status_ = status; }

 private:
  int status_ = 0;
};

}  // namespace tsst
