/*
 * Turns two-letter reports from the MicroLynx into their effects: a stored setting, a screen shown
 * or hidden, or a message to the operator. Report tries the codes with an action of their own in
 * turn and hands the rest to setupValue, which ignores a code it does not know. Order matters
 * between reports: the version check compares what an earlier RV report stored, and the start and
 * set-up reports share the home-request flag.
 */
#include "vadadevoru/reactions/microlynx_reports.h"

#include "config/messages.h"
#include "config/runs.h"
#include "config/services.h"
#include "platform/host/host.h"
#include "platform/host/termination.h"
#include "platform/vb/vb.h"
#include "setup/api/setup_api.h"
#include "shell/api/shell_api.h"
#include "devices/api/remote_api.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/reactions/alarm_screens.h"
#include "vadadevoru/reactions/drive_reactions.h"

namespace tsst {

namespace {

const char* const kIoSwitches = "I/O Dipswitch 55 must be on and 56 must be off.";

}  // namespace

// An output error is told by its leading digits, 202, 203 or 205, and a last digit from 1 to 6.
// Code 2023 gives group 202 and output 23, so the text names output #23; 2027 and 2041 fail the
// test and come back as the bare number.
std::string MicroLynxErrorText(int code) {
  if (code == 1100)
    return "1100: This error is caused by loose and/or frayed motor wiring.\r\nPlease check ALL "
           "motor connections at the various connectors.";
  const int output = code % 100;
  const int group = code / 10;
  if ((group == 202 || group == 203 || group == 205) && output % 10 >= 1 && output % 10 <= 6)
    return std::to_string(code) + " (The output #" + vb::Format(output, "00") +
           " has no load on it.  Please check wiring.)";
  return std::to_string(code);
}

void MicroLynxReports::status(const std::string& text) { c_.calls.shell->SetWaitStatus(text); }

void MicroLynxReports::Report(const std::string& code, double value) {
  ShellApi& shell = *c_.calls.shell;
  // While a break-in or laser routine runs, WH and WS leave the wait screen alone; WH still ends
  // the start-up wait, since that step stands before the test.
  const bool routine = c_.calls.setup->BreakInRunning() || shell.LaserRoutineActive();
  if (code == "WH") {
    // The wait the home command put up ends: the stop is homed.
    c_.startUp.WaitEnded();
    if (!routine) shell.HideWait();
    return;
  }
  if (code == "WS") {
    if (!routine) shell.ShowWait();
    return;
  }
  if (code == "DA") {
    c_.calls.setup->ShowHomeDirection(c_.services.settings.InvertDirection(0));
    return status("Received Direction.");
  }
  if (code == "ES") return versionCheck();
  if (code == "U9") return c_.alarms.unload->Display();
  if (code == "M9") {
    c_.notices.Show({"Requested Position Exceeds the Maximum Travel.", MsgButtons::OK, "Max Error",
                     MsgIcon::None, true});
    return;
  }
  if (code == "OT") return c_.alarms.temp->Display();
  if (code == "TO") return c_.alarms.temp->Hide();
  if (code == "SE" || code == "FU") {
    c_.notices.Show({kIoSwitches, MsgButtons::OK, "", MsgIcon::None, true});
    return;
  }
  if (code == "NS") {
    c_.notices.Show({"Saw is not running.", MsgButtons::OK, "", MsgIcon::None, true});
    return;
  }
  if (code == "ME") return c_.alarms.stall->Display();
  if (code == "T5") return started();
  if (code == "X9") return needsSetup();
  if (code == "RA") return driveError(static_cast<int>(value));
  setupValue(code, value);
}

void MicroLynxReports::setupValue(const std::string& code, double value) {
  Settings& s = c_.services.settings;
  // Every MicroLynx length is in inches.
  if (code == "SA") {
    s.setDriveStroke(0, value);
    status("Received Stroke.");
  } else if (code == "FA") {
    s.setHomeOffset(0, value);
    status("Received Offset.");
  } else if (code == "EA") {
    s.setDriveSpeed(0, value);
    status("Received Speed.");
  } else if (code == "CA") {
    s.setDriveScale(0, value);
    status("Received Scale.");
  } else if (code == "BA") {
    s.setUnloadDistance(value);
    status("Received Unload.");
  } else if (code == "GA") {
    // The drive's inches are stored as they are, whatever the display units.
    s.setLoadPositionOffsetInches(value);
    status("Received Load Pos.");
  } else if (code == "CT") {
    s.setIOTimer1(value);
    status("Received Timer 1 Setting");
  } else if (code == "TM") {
    s.setIOTimer2(value);
    status("Received Timer 2 Setting");
  } else if (code == "UT") {
    s.setIOTimer3(value);
    status("Received Timer 3 Setting");
  } else if (code == "HL") {
    // The limits are drawn in by a thousandth of an inch at each end, so reported limits of 120
    // and 2 are stored as 119.999 and 2.001.
    s.setHiLimit(0, value - 0.001);
    status("Received High Limit Setting");
  } else if (code == "LL") {
    s.setLoLimit(0, value + 0.001);
    status("Received Low Limit Setting");
  } else if (code == "KA") {
    s.setSawKerf(0, value);
    // The kerf labels are the shell's position displays.
    c_.calls.shell->RefreshPositionDisplays();
    status("Received Kerf.");
  } else if (code == "RV") {
    c_.startUp.DriveProgramVersion = value;
    status("Received ML Version.");
  }
}

// A version equal to the minimum passes, so 4.5 goes on, while 4.4 brings the message and then
// ends the program.
void MicroLynxReports::versionCheck() {
  c_.calls.remote->SetStatus(0);
  if (c_.startUp.DriveProgramVersion >= kMicroLynxMinVersion) return;
  c_.notices.Tell("The Microlynx program but be version 4.5 or higher!", "", MsgIcon::Critical);
  endProgramNow();
}

// The runs are cancelled first, and nothing more is touched if the program is ending by then.
// Without a home request, the re-home display follows unless a Home run is still active.
void MicroLynxReports::started() {
  c_.runs.CancelAllRuns();
  if (programEnding()) return;
  c_.link.StopStartupTimer();
  c_.alarms.eStop->Disappear();
  c_.alarms.dead->Disappear();
  if (c_.startUp.HomeRequested) {
    // The drive restarted after the operator asked to home: start-up runs again.
    c_.calls.shell->ShowMainLoading();
    host().pumpEvents();
    c_.calls.shell->ArmRestart();
    return;
  }
  if (!c_.runs.active(Run::Home)) c_.calls.shell->DisplayHomeToReHome();
}

// The flag is set before pending events run, so a second X9 handled meanwhile stops at the test
// and DisplayMLEncoder is not called twice. A repeated X9 still stops the start-up timer.
void MicroLynxReports::needsSetup() {
  c_.link.StopStartupTimer();
  if (c_.startUp.DriveSetupNeeded) return;
  c_.startUp.DriveSetupNeeded = true;
  c_.startUp.HomeRequested = false;
  host().pumpEvents();
  c_.calls.setup->DisplayMLEncoder();
}

void MicroLynxReports::driveError(int code) {
  // The link is in error-echo mode from now on.
  c_.alarms.error->setText1("Error# " + MicroLynxErrorText(code) + "\r\n");
  if (c_.runs.active(Run::Home)) c_.calls.shell->HideHome();
  c_.alarms.error->Display();
}

}  // namespace tsst
