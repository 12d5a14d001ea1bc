#include "vadadevoru/microlynx_reply.h"

#include <QWidget>
#include <cmath>
#include <exception>

#include "app/api/station_apis.h"
#include "config/services.h"
#include "config/stop_all.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "vadadevoru/alarm_screens.h"
#include "vadadevoru/drive_link.h"

namespace tsst {

namespace {

// A set-up value that is not a number: the line is dropped with a log entry.
struct BadValue {
  std::string why;
};

double strictNumber(const std::string& text) {
  try {
    return vb::CDbl(text);
  } catch (const vb::Error&) {
    throw BadValue{"not a number: \"" + text + "\""};
  }
}

const char* const kIoSwitches = "I/O Dipswitch 55 must be on and 56 must be off.";

}  // namespace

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

MicroLynxReply::MicroLynxReply(Services& services, StationApis& apis, DriveLink& drive,
                               ui::MdiFrame& frame)
    : services_(services), apis_(apis), drive_(drive), frame_(frame) {
  lines_.onOverlong = [this](const std::string& start) {
    services_.WriteLog("InBuffer: a line longer than any report was dropped: " + start);
  };
}

void MicroLynxReply::Feed(char c) {
  if (drive_.state().DriveErrorEcho) {
    apis_.driveReports->EchoErrorChar(c);
    return;
  }
  auto line = lines_.feed(c);
  if (!line) return;
  replyLine_ = std::move(*line);
  // Handlers may let events run and so take further lines before they return: each works on
  // its own copy.
  const std::string copy = replyLine_;
  Dispatch(copy);
}

void MicroLynxReply::Dispatch(const std::string& line) {
  bool taken = false;
  try {
    taken = dispatch(line);
  } catch (const BadValue& e) {
    services_.WriteLog("MicroLynx " + line.substr(0, 2) + ": " + e.why + "; report dropped");
    return;
  } catch (const std::exception& e) {
    services_.WriteLog("MicroLynx " + line.substr(0, 2) + ": " + e.what() + "; report dropped");
    return;
  }
  if (!taken) replyLine_.clear();
}

void MicroLynxReply::status(const std::string& text) {
  if (setWaitStatus) setWaitStatus(text);
}

void MicroLynxReply::hide(const char* name) {
  if (ui::Screen* s = frame_.findScreen(name)) s->Hide();
}

bool MicroLynxReply::dispatch(const std::string& line) {
  if (line.size() < 2) return false;
  const std::string code = line.substr(0, 2);
  const std::string value = line.size() > 2 ? line.substr(2, 10) : std::string();
  SharedState& shared = services_.shared;
  ShellApi& shell = *apis_.shell;

  if (code == "WH") {
    if (!shared.BreakInRunning && !shared.LaserRoutineActive) shell.HideWait();
    return true;
  }
  if (code == "WS") {
    if (!shared.BreakInRunning && !shared.LaserRoutineActive) shell.ShowWait();
    return true;
  }
  if (code == "RM") return moveComplete(), true;
  if (code == "PA") return position(value), true;
  if (code == "SA" || code == "FA" || code == "EA" || code == "CA" || code == "BA" ||
      code == "GA" || code == "CT" || code == "TM" || code == "UT" || code == "HL" ||
      code == "LL" || code == "KA" || code == "RV")
    return setupValue(code, strictNumber(value)), true;
  if (code == "DA") {
    apis_.setup->ShowHomeDirection(services_.settings.InvertDirection(0));
    status("Received Direction.");
    return true;
  }
  if (code == "ES") return versionCheck(), true;
  if (code == "U9") return shell.DisplayScreen("frmUnload"), true;
  if (code == "M9") {
    MsgBox("Requested Position Exceeds the Maximum Travel.", MsgButtons::OK, "Max Error",
           MsgIcon::None, true);
    return true;
  }
  if (code == "OT") return shell.DisplayScreen("frmTemp"), true;
  if (code == "TO") return hide("frmTemp"), true;
  if (code == "SE" || code == "FU") {
    MsgBox(kIoSwitches, MsgButtons::OK, "", MsgIcon::None, true);
    return true;
  }
  if (code == "NS") {
    MsgBox("Saw is not running.", MsgButtons::OK, "", MsgIcon::None, true);
    return true;
  }
  if (code == "L1" || code == "L2") return true;
  if (code == "O0" || code == "O1") return onTarget(code == "O1"), true;
  if (code == "ME") return shell.DisplayScreen("frmStall"), true;
  if (code == "T5") return started(), true;
  if (code == "X9") return needsSetup(), true;
  if (code == "RA") return driveError(value), true;
  return false;
}

void MicroLynxReply::setupValue(const std::string& code, double value) {
  Settings& s = services_.settings;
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
    s.setHiLimit(0, value - 0.001);
    status("Received High Limit Setting");
  } else if (code == "LL") {
    s.setLoLimit(0, value + 0.001);
    status("Received Low Limit Setting");
  } else if (code == "KA") {
    s.setSawKerf(0, value);
    // The kerf labels are the shell's position displays.
    apis_.shell->RefreshPositionDisplays();
    status("Received Kerf.");
  } else if (code == "RV") {
    services_.shared.DriveProgramVersion = value;
    status("Received ML Version.");
  }
}

void MicroLynxReply::moveComplete() {
  SharedState& shared = services_.shared;
  if (!shared.BreakInRunning) {
    apis_.pusher->PusherMoveComplete();
    return;
  }
  // The next break-in leg, to the other limit. The command ends its line itself; a second CR
  // in the value would be refused by the send routine and stop the routine.
  const Settings& s = services_.settings;
  std::string value;
  if (shared.BreakInToLowLimit) {
    shared.BreakInToLowLimit = false;
    value = vb::CStr(s.LoLimit(0));
  } else {
    shared.BreakInToLowLimit = true;
    value = vb::CStr(s.HiLimit(0));
  }
  apis_.drive->SendCommand(1, value);
}

void MicroLynxReply::position(const std::string& value) {
  if (services_.shared.LaserRoutineActive) apis_.shell->LaserStepDue();
  drive_.state().CurrentPositionCounts = vb::Val(value);
  apis_.shell->RefreshPositionDisplays();
}

void MicroLynxReply::onTarget(bool on) {
  // The MicroLynx sets the run screens' lamps and nothing else (no remote status, no grid).
  drive_.state().DriveOnTarget = on;
  emit drive_.onTargetChanged(on);
}

void MicroLynxReply::versionCheck() {
  services_.shared.RemoteStatus = 0;
  if (services_.shared.DriveProgramVersion >= kMicroLynxMinVersion) return;
  MsgBox("The Microlynx program but be version 4.5 or higher!", MsgButtons::OK, "",
         MsgIcon::Critical);
  ui::endProgramNow();
}

void MicroLynxReply::started() {
  SharedState& shared = services_.shared;
  CancelAllRuns(apis_);
  drive_.tmrStartupFailed.setEnabled(false);
  if (auto* e = qobject_cast<frmEStop*>(frame_.findScreen("frmEStop"))) e->Disappear();
  if (auto* d = qobject_cast<frmMDDead*>(frame_.findScreen("frmMDDead"))) d->Disappear();
  if (shared.HomeRequested) {
    // The drive restarted after the operator asked to home: start-up runs again.
    apis_.shell->ShowMainLoading();
    host().pumpEvents();
    apis_.shell->ArmRestart();
    return;
  }
  if (!apis_.shell->ScreenVisible("frmHome")) apis_.shell->DisplayHomeToReHome();
}

void MicroLynxReply::needsSetup() {
  SharedState& shared = services_.shared;
  drive_.tmrStartupFailed.setEnabled(false);
  if (shared.DriveSetupNeeded) return;
  shared.DriveSetupNeeded = true;
  shared.HomeRequested = false;
  host().pumpEvents();
  apis_.setup->DisplayMLEncoder();
}

void MicroLynxReply::driveError(const std::string& value) {
  // The error number: the value rounded to a whole number; one outside 1 to 32767 (or no
  // number at all) is not a drive error the screen can name, and the line is dropped.
  double number = 0;
  try {
    number = vb::CDbl(value);
  } catch (const vb::Error&) {
    throw BadValue{"not an error number: \"" + value + "\""};
  }
  const double rounded = std::round(number);
  if (!(rounded >= 1 && rounded <= 32767))
    throw BadValue{"not an error number: \"" + value + "\""};
  const int code = static_cast<int>(rounded);
  if (auto* e = qobject_cast<frmError*>(frame_.findScreen("frmError")))
    e->setText1("Error# " + MicroLynxErrorText(code) + "\r\n");
  drive_.state().DriveErrorEcho = true;
  if (apis_.shell->ScreenVisible("frmHome") && hideHome) hideHome();
  apis_.shell->DisplayScreen("frmError");
}

}  // namespace tsst
