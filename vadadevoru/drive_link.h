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

  // Report assembly, shared by the MDrive and MicroLynx parsers: the characters received since
  // the last line ended, and the last line dispatched (emptied when an unknown line is logged).
  std::string ReplyBuffer;
  std::string ReplyLine;
  // Error-echo mode: every received character goes to the drive-error screen instead of into a
  // line. Set by the MicroLynx error report, never cleared.
  bool DriveErrorEcho = false;
  // The on-target state the drive reported last ("O1" true, "O0" false).
  bool DriveOnTarget = false;
  // 1 once the drive printed its factory banner (no drive program; the installer has taken
  // over), 0 on the drive program's start-up report.
  int DriveStartState = 0;
};
DriveLinkState& driveLink();

}  // namespace tsst
