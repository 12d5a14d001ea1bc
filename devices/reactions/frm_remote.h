#pragma once
// The remote station's window: a hidden window, caption "Remote", that carries the remote
// station's port for the rest of the program. Nothing shows it; the port, its lines and their
// rules belong to the remote link.
#include "platform/ui/frame.h"
#include "platform/ui/screen.h"

namespace tsst {

class RemoteLink;
namespace serial {
class SerialPort;
}

class frmRemote : public ui::Screen {
  Q_OBJECT
 public:
  frmRemote(ui::MdiFrame& frame, RemoteLink& link);

  // The remote station's serial port.
  serial::SerialPort& MSComm1();
  RemoteLink& link() { return link_; }

  // Nothing shows this window.
  void Display() override {}

 private:
  RemoteLink& link_;
};

}  // namespace tsst
