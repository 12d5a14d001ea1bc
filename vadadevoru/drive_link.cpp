#include "vadadevoru/drive_link.h"

namespace tsst {

serial::SerialPort& DrivePort() {
  // Never destroyed: the port may still be open when the program's objects go away.
  static serial::SerialPort* port = [] {
    auto* p = new serial::SerialPort;
    p->setSettings("9600,n,8,1");
    return p;
  }();
  return *port;
}

DriveLinkState& driveLink() {
  static DriveLinkState s;
  return s;
}

}  // namespace tsst
