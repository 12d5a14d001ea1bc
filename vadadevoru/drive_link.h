#pragma once
// The drive port and the values of the drive link that several parts of the station share.
#include <string>

#include "platform/serial/serial_port.h"

namespace tsst {

// The drive's serial port (9600 baud, no parity, 8 data bits, 1 stop bit until changed).
serial::SerialPort& DrivePort();

struct DriveLinkState {
  // The last line built for the MDrive, sent again by command 99.
  std::string LastDriveLine;
  // The last reported position in drive counts, correction removed (written by the report
  // parsers only).
  double CurrentPositionCounts = 0;
};
DriveLinkState& driveLink();

}  // namespace tsst
