#pragma once
// The PLC's window: a hidden window that carries the PLC port for the rest of the program.
// Nothing shows it; closing it ends the program at once, since without it the saw's I/O and
// E-stop input are gone. The port and its transactions belong to the PLC link.
#include "platform/ui/frame.h"
#include "platform/ui/screen.h"

namespace tsst {

class PlcLink;
namespace serial {
class SerialPort;
}

class frmPLC : public ui::Screen {
  Q_OBJECT
 public:
  frmPLC(ui::MdiFrame& frame, PlcLink& link);

  // The PLC's serial port.
  serial::SerialPort& MSComm1();
  PlcLink& link() { return link_; }

  // Nothing shows this window.
  void Display() override {}
  // The E-stop line: see PlcLink::EStop.
  void EStop();
  // The port's event handler (CTS changes only).
  void MSComm1_OnComm(int event);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  PlcLink& link_;
};

}  // namespace tsst
