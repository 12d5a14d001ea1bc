#pragma once
// SendCommand: turns an action number and one value into one line of the drive's command
// language (the MDrive's or the MicroLynx's table), writes the PLC first where the action needs
// it, and writes the line to the drive port one character at a time. Fire and forget: it never
// waits for the motion; what follows arrives as drive reports.
#include <functional>
#include <string>

namespace tsst {

// value is taken by reference: with an MDrive a value of 0 may become "1" and a target becomes
// the corrected target actually sent. Returns False when the value is refused (a control
// character, or a target that is not a number), when a PLC write that must succeed failed, when
// the drive port is not open, or when the port stopped taking characters; else True.
bool SendCommand(long cmd, std::string& value);
inline bool SendCommand(long cmd, std::string&& value) { return SendCommand(cmd, value); }

// How long one character may wait for the port's output buffer to empty.
inline constexpr int kOutputWaitLimitMs = 1000;

// Miter-saw hooks of commands 2 and 41; the option is never switched on in this edition.
void MoveMiterForward();
void MoveMiterBackward();

// What SendCommand does to screens built elsewhere. Left empty, each acts on the station's own
// screen (frmHome's Label2, frmPusherBoardRun's cmdFinishStick); a test may install its own.
struct SendCommandHooks {
  // After every line sent: the home screen adds a progress dot while its OK is disabled.
  std::function<void()> lineSent;
  // Command 45 in the bundle-loader edition: the pusher run screen shows "Activating Loader...".
  std::function<void()> activatingLoader;
};
SendCommandHooks& sendCommandHooks();

}  // namespace tsst
