#pragma once
// The MicroLynx's reports: CR-ended ASCII lines assembled one character at a time and dispatched
// on their first two characters (compared with case). The MicroLynx reports its stored set-up
// values (each acknowledged on the wait screen's status line), its position (in inches) and
// on-target state, completed moves, alarms and its start-up and set-up requests. After a drive
// error ("RA") every character it sends goes to the drive-error screen for the rest of the run.
#include <functional>
#include <string>

#include "platform/serial/device_link.h"

namespace tsst {

namespace ui {
class MdiFrame;
}

class DriveLink;
class Services;
struct StationApis;

// The text of a MicroLynx error code (1100, the output-load errors, else the number).
std::string MicroLynxErrorText(int code);
// The version the MicroLynx program must have at least.
inline constexpr double kMicroLynxMinVersion = 4.5;

class MicroLynxReply {
 public:
  MicroLynxReply(Services& services, StationApis& apis, DriveLink& drive, ui::MdiFrame& frame);

  // One received character (ParseMicroLynxReply's step after the port read).
  void Feed(char c);
  // Dispatches one complete report line.
  void Dispatch(const std::string& line);

  const std::string& ReplyBuffer() const { return lines_.pending(); }
  const std::string& ReplyLine() const { return replyLine_; }

  // What the shell gives: the wait screen's status label, and hiding the home screen.
  std::function<void(const std::string&)> setWaitStatus;
  std::function<void()> hideHome;

 private:
  bool dispatch(const std::string& line);
  void setupValue(const std::string& code, double value);
  void moveComplete();
  void position(const std::string& value);
  void onTarget(bool on);
  void versionCheck();
  void started();
  void needsSetup();
  void driveError(const std::string& value);
  void status(const std::string& text);
  void hide(const char* screen);

  Services& services_;
  StationApis& apis_;
  DriveLink& drive_;
  ui::MdiFrame& frame_;
  serial::LineAssembler lines_{256, 255};
  std::string replyLine_;
};

}  // namespace tsst
