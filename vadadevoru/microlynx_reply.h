#pragma once
// The MicroLynx's reports: CR-ended ASCII lines assembled one character at a time and dispatched
// on their first two characters (compared with case). The MicroLynx reports its stored set-up
// values, its position (in inches) and on-target state, completed moves, alarms and its start-up
// and set-up requests. After a drive error ("RA") every character it sends is echoed for the
// drive-error screen for the rest of the run.
#include <string>

#include "platform/serial/device_link.h"

namespace tsst {

class DriveLink;

class MicroLynxReply {
 public:
  explicit MicroLynxReply(DriveLink& link);

  // One received character (ParseMicroLynxReply's step after the port read).
  void Feed(char c);
  // Dispatches one complete report line.
  void Dispatch(const std::string& line);
  // Characters were lost before the next one: the report under way is dropped up to its CR.
  void lost() { lines_.lost(); }

  const std::string& ReplyBuffer() const { return lines_.pending(); }
  const std::string& ReplyLine() const { return replyLine_; }

 private:
  bool dispatch(const std::string& line);

  DriveLink& link_;
  serial::LineAssembler lines_{256, 255};
  std::string replyLine_;
};

}  // namespace tsst
