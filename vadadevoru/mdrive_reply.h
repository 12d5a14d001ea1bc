#pragma once
// The MDrive's reports: short ASCII lines ended by CR, assembled one character per call and
// dispatched on their first two characters (compared with case) in a fixed order.
#include <string>

namespace tsst {

// Takes at most one character from the drive port and feeds it to the line assembly.
void ParseMDriveReply();
// The line assembly for one received character: error-echo mode, the dropped characters (LF,
// "<", ">" and everything above "{"), CR ending a line; a completed line restarts the
// supervision timers and is dispatched.
void FeedMDriveChar(char c);
// Dispatches one complete report line.
void DispatchMDriveLine(const std::string& line);

}  // namespace tsst
