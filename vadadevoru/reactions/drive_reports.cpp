/*
 * Turns the coded reports of the drive into settings, start-up state, screen changes and operator
 * messages. DriveReactions passes each report to one of two dispatchers, which pick a handler by
 * code and drop codes they do not list; the handlers share one ReportContext. Order matters at
 * start-up: "ES" judges the version and flags that "RV" and "FL" stored before it, and "T5" acts
 * on the restart mark that "IO" may have left. Fault handlers that defer to the pusher run stop as
 * soon as it takes the fault. After cancelling the runs, a handler with more to do first checks
 * whether the program is ending.
 */
#include "vadadevoru/reactions/drive_reports.h"

#include <cmath>
#include <limits>

#include "config/config_store.h"
#include "config/messages.h"
#include "config/runs.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "devices/api/remote_api.h"
#include "platform/host/host.h"
#include "platform/host/termination.h"
#include "platform/vb/vb.h"
#include "pusher/api/pusher_run_api.h"
#include "setup/api/setup_api.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/api/drive_protocol.h"
#include "vadadevoru/api/plc_api.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/reactions/alarm_screens.h"
#include "vadadevoru/reactions/drive_reactions.h"

namespace tsst {

namespace {

const char* const kReinstall =
    "The M-Drive program is not compatible with this program, it will need to be re-installed.";
const char* const kNeedVersion30 = "The M-Drive program but be version 3.0 or higher!";
const char* const kNeedVersion38 = "The M-Drive program must be version 3.8 or higher!";
const char* const kNotCompatibleDrive = "This drive is not compatible";

}  // namespace

std::string IncompatibleCallSupportText(const std::string& telephone) {
  return "The M-Drive program is not compatible with this program.  Call Tech support at " +
         telephone;
}

std::string CouplerWarningText(int64_t count) {
  return "Warning: The gearbox coupler may have slipped OR The vadadevoru did not reach the Home "
         "Stop. You may want to try re-homing. The calibration will not be accurate if this is "
         "not corrected.  Press OK to start the indexing routine.  " +
         std::to_string(count);
}

// The whole string must match, so "0005" finds its text while "5" gives the unknown one. "0007"
// has no entry because plcError shows the air screen for it before it would look up a text.
std::string PlcErrorText(const std::string& code) {
  static const struct {
    const char* code;
    const char* text;
  } kTexts[] = {
      {"0001", "One Scribe Sensor Should be on for Saw to Cycle."},
      {"0002", "Tried to scribe with the Saw valve on."},
      {"0003", "Saw not running."},
      {"0004", "Drills are not running."},
      {"0005", "Saw cut Timeout Error.  Sensor X16 did not make."},
      {"0006", "Saw Return Timeout Error.  Sensor X15 did not make."},
      {"0008", "Saw is not in the Safe position.  Cannot start."},
      {"0009", "Left Drill Sensor is ON.  Cannot Start."},
      {"0010", "Right Drill Sensor is ON.  Cannot Start."},
      {"0011", "One of the Scribe Sensors should be on.  Saw is now disabled."},
      {"0012",
       "The Saw Extended switch (X16), and the Saw Retracted switch (X15) can't be on at the same "
       "time."},
  };
  for (const auto& t : kTexts)
    if (code == t.code) return t.text;
  return "Unknown Error.";
}

// Callers return straight after this call, so no later start-up step runs for a refused drive. The
// handlers return void and discard the result.
bool DriveReports::endWith(const std::string& message) {
  c_.notices.Tell(message, "", MsgIcon::Critical);
  endProgramNow();
  return false;
}

void DriveReports::redBox(const std::string& text) { c_.notices.ShowRedMessage(text); }

// ---- Start-up and set-up reports ----

void DriveReports::StartUpReport(const std::string& code, double value, const std::string& text) {
  if (code == "IO") return ioOption(value);
  if (code == "FL") {
    // Only the first three characters count, because endOfStart compares them with "CPO" exactly:
    // "CPO12" is kept as "CPO". A shorter or empty text is kept whole.
    c_.startUp.DriveProgramFlags = text.substr(0, 3);
    return;
  }
  if (code == "RV") {
    // Kept as sent, in tenths for ordinary programs (38 is 3.8). It is still 0 before the first
    // "RV", which endOfStart refuses as too old.
    c_.startUp.DriveProgramVersion = value;
    return c_.calls.shell->SetWaitStatus("Received MD Version.");
  }
  if (code == "HL" || code == "LL" || code == "FA") return setupValue(code, value);
  if (code == "ES") return endOfStart();
  if (code == "T5") return started();
  if (code == "T6") {
    c_.notices.Tell(kNotCompatibleDrive);
    endProgramNow();
    return;
  }
  if (code == "X9") return needsSetup();
  if (code == "Copyright") return factoryBanner(text);
  if (code == "C1") return couplerCheck(value);
}

void DriveReports::ioOption(double value) {
  // Set before the value is checked, so even a report that is ignored counts as an "IO" seen.
  c_.startUp.DriveReportedIOOption = true;
  // The station knows the I/O options 0 to 4; a drive program that reports another is not
  // taken at its word, so the saved option stays usable.
  if (value != std::floor(value) || value < 0 || value > 4) {
    c_.services.WriteLog("IO: the drive reported I/O option " + vb::CStr(value) + "; ignored");
    return;
  }
  const int n = static_cast<int>(value);
  if (n == c_.services.settings.IOOption()) return;
  c_.services.settings.setIOOption(n);
  SaveConfig(c_.services);
  // Left only when the option really changed. started() then arms a restart instead of offering
  // homing, and NewStartUp clears the mark.
  c_.startUp.RestartAfterDriveStart = true;
}

void DriveReports::setupValue(const std::string& code, double value) {
  Settings& s = c_.services.settings;
  const double scale = s.DriveScale(0);
  if (scale == 0) {
    // Without a scale the counts cannot become inches; the setting keeps its value.
    c_.services.WriteLog(code + ": no drive scale; " + vb::CStr(value) + " counts not stored");
    return;
  }
  // The drive reports counts and the settings hold inches: at a scale of 3400 counts per inch,
  // 6800 counts become 2 inches. A negative value keeps its sign if the scale is positive.
  const double inches = value / scale;
  if (code == "HL") {
    s.setHiLimit(0, inches);
    c_.calls.shell->SetWaitStatus("Received High Limit Setting");
  } else if (code == "LL") {
    s.setLoLimit(0, inches);
    // StartUpReport lets just three codes through to here, so this last branch is "FA". A fourth
    // code added there would need its own branch, or it would overwrite the home offset.
    c_.calls.shell->SetWaitStatus("Received Low Limit Setting");
  } else {
    s.setHomeOffset(0, inches);
    c_.calls.shell->SetWaitStatus("Received Offset.");
  }
  SaveConfig(c_.services);
}

void DriveReports::endOfStart() {
  const Settings& s = c_.services.settings;
  c_.link.correction().LoadCorrectionTable();
  // OnTargetReported leaves a status of 2 or above alone, so going back to 0 lets its reports
  // change the status again.
  c_.calls.remote->SetStatus(0);
  // A PLC program that does not fit: the PLC link has ended the program. A PLC that did not
  // answer decides nothing: the program goes on, and so do the drive's checks and its motion
  // download, which the drive needs whatever the PLC runs (the operator has been told; the
  // next start-up checks the PLC program again).
  if (s.IOOption() == 1 &&
      c_.calls.plc->CheckPLCProgram() == PlcProgramCheck::DoesNotFit)
    return;
  const double version = c_.startUp.DriveProgramVersion;
  // This edition is tested first because its version, 28863, would fail the upper bound of 1000
  // applied to the others. It must match exactly, and the checks below do not apply to it.
  if (s.BrightclipEdition()) {
    if (version != 28863) return (void)endWith(kReinstall);
    if (s.IOOption() != 2) return (void)endWith("Incorrect M-Drive program!");
    c_.calls.drive->SendMotionParameters();
    return;
  }
  if (version < 28) return (void)endWith("The M-Drive program must be version 2.8 or higher!");
  if (version > 1000) return (void)endWith(kReinstall);
  if (version == 40 || version == 41)
    return (void)endWith(IncompatibleCallSupportText(s.SupportTelephone()));
  // These two settings raise the minimum version just while they are in use: a 2.9 program (29)
  // passes with both off and is refused with either one on.
  if (s.HighHomingCurrent(0) && version < 30) return (void)endWith(kNeedVersion30);
  if (s.SawTimeoutSeconds() > 0 && version < 30) return (void)endWith(kNeedVersion30);

  c_.calls.drive->SendMotionParameters();

  const std::string& flags = c_.startUp.DriveProgramFlags;
  if (s.BundleLoaderEdition()) {
    if (flags != "CPO")
      return (void)endWith("The M-Drive program is not compatible with this program.");
    // The loader edition needs more than the general minimum: version 35 passes the check against
    // 28 above and is refused here, after the motion parameters have been sent.
    if (version < 38) return (void)endWith(kNeedVersion38);
  } else if (s.IOOption() == 3 && flags == "CPO" && version < 38) {
    endWith(kNeedVersion38);
  }
}

void DriveReports::started() {
  c_.link.ProgramStarted();
  // Cancelling may wait for the operator, and the program can end during that wait; the check that
  // follows keeps the remote station and the screens from being touched then.
  c_.runs.CancelAllRuns();
  if (programEnding()) return;
  c_.calls.remote->SendStatus(9);
  c_.services.WriteLog("Rec. Startup Command (T5)");
  c_.link.StopStartupTimer();
  c_.alarms.eStop->Disappear();
  c_.alarms.dead->Disappear();
  host().pumpEvents();
  // A requested homing goes first, whatever run is active and even if a restart is marked. Without
  // one, the restart mark matters only while the home run is active; otherwise no screen is
  // brought up.
  if (c_.startUp.HomeRequested) {
    c_.calls.shell->DisplayHomeToReHome();
  } else if (c_.runs.active(Run::Home)) {
    if (c_.startUp.RestartAfterDriveStart)
      c_.calls.shell->ArmRestart();
    else
      c_.calls.shell->DisplayHomeToReHome();
  }
}

void DriveReports::needsSetup() {
  c_.runs.CancelAllRuns();
  if (programEnding()) return;
  c_.link.StopStartupTimer();
  c_.startUp.DriveSetupNeeded = true;
  // Set-up replaces a pending homing request; left standing, it would make the next "T5" offer
  // homing.
  c_.startUp.HomeRequested = false;
  host().pumpEvents();
  // Tested after the events are pumped, since handling them can change which runs are active.
  if (!c_.runs.active(Run::DriveInit)) c_.calls.setup->DisplayMDEncoder();
}

void DriveReports::factoryBanner(const std::string& banner) {
  std::string line = banner;
  // A banner whose years end in 2006 reads as one ending in 2007.
  for (char& c : line)
    if (c == '6') c = '7';
  if (line.find(kDriveMakerNotice) == std::string::npos) {
    c_.notices.Tell(kNotCompatibleDrive);
    endProgramNow();
    return;
  }
  c_.link.DriveAwaitsProgram();
  c_.calls.shell->DisplayScreen(screen::frmUpdater);
}

void DriveReports::couplerCheck(double value) {
  const Settings& s = c_.services.settings;
  // With the warning switched off the count is not stored either, so CouplerCheckCount keeps its
  // earlier value.
  if (!s.EnableIndexWarning(0)) return;
  // Rounded half to even, as the drive's counts are.
  const double rounded = std::fabs(std::nearbyint(value));
  // Values too large for the integer type are capped at its maximum rather than cast, which would
  // be undefined. NaN fails the comparison and ends up there too.
  const int64_t count =
      rounded < 9.2e18 ? static_cast<int64_t>(rounded) : std::numeric_limits<int64_t>::max();
  c_.startUp.CouplerCheckCount = count;
  const double scale = s.DriveScale(0);
  if (!(scale > 3400 && scale < 3500)) return;
  // The window includes both ends. A count of 17000 is accepted with high homing current and
  // brings the warning without it; -20000 is judged as 20000.
  const int64_t low = s.HighHomingCurrent(0) ? 16000 : 18000;
  if (count >= low && count <= 28200) return;
  c_.alarms.indexMsg->ShowWarning(CouplerWarningText(count));
}

// ---- Fault reports ----
// Stopping the runs may wait for the operator (the pusher run's "Cancel Run" question); a report
// whose wait the program's end broke off does nothing more.

void DriveReports::FaultReport(const std::string& code, const std::string& text) {
  if (code == "U9") return c_.alarms.unload->Display();
  if (code == "M9") return outOfRange();
  if (code == "LO") return lockedOut();
  if (code == "F1") return toolSafe(1);
  if (code == "F2") return toolSafe(2);
  if (code == "F3") return toolSafe(3);
  if (code == "F4") return toolExtended();
  if (code == "F5") return outOfMaterial();
  if (code == "ME") return stall();
  if (code == "RA") return driveError(text);
}

void DriveReports::outOfRange() {
  c_.services.WriteLog("Requested Pos. is out of range.");
  c_.calls.remote->SendStatus(3);
  redBox("Requested Position Exceeds the Maximum Travel.");
  // The message has already gone out, so nothing follows the cancel and no check for the program
  // ending is needed.
  c_.runs.CancelAllRuns();
}

void DriveReports::lockedOut() {
  // When the pusher run takes the fault, neither the remote status nor the other runs are touched.
  if (c_.calls.pusher->ShowPusherLockOut()) return;
  c_.calls.remote->SendStatus(4);
  c_.runs.CancelAllRuns();
  if (programEnding()) return;
  redBox("Machine is not in the 'safe' position.  Motion is locked-out.\r\nEnsure the I/O cable "
         "on the MDrive is tight and the Tool-Safe switch is actuated.");
}

void DriveReports::toolSafe(int code) {
  // The pusher run gets the number of the "F" code: 1 to 3 from here, 4 and 5 from the next two
  // handlers. The same number picks the text below, so it must stay within 1 to 3 here.
  if (c_.calls.pusher->PusherToolSafeError(code)) return;
  c_.runs.CancelAllRuns();
  if (programEnding()) return;
  static const char* const kTexts[] = {
      "ToolSafe switch is currently Off.  It must be On to start a cycle.",
      "The ToolSafe switch did not turn Off when expected.",
      "The ToolSafe switch did not turn On after a saw cycle.",
  };
  redBox(kTexts[code - 1]);
}

void DriveReports::toolExtended() {
  if (c_.calls.pusher->PusherToolSafeError(4)) return;
  c_.runs.CancelAllRuns();
  if (programEnding()) return;
  if (!c_.services.settings.BundleLoaderEdition()) {
    redBox("Tool Extended switch is currently on. It must be Off to start a cycle.");
    return;
  }
  c_.calls.setup->EnableLoaderButtons();
  redBox(
      "The Autoloader's 'Part Present Switch' should not be on at this time. Please check the "
      "switch operation.");
}

void DriveReports::outOfMaterial() {
  const Settings& s = c_.services.settings;
  // With the material switch disabled, this report counts as a bar dropped by the loader: the
  // cut-list run is told, and no run is cancelled.
  if (s.BundleLoaderEdition() && s.DisableMaterialSwitch()) {
    c_.calls.setup->EnableLoaderButtons();
    c_.calls.cutListRun->LoaderHasDroppedABar();
    return;
  }
  if (c_.calls.pusher->PusherToolSafeError(5)) return;
  c_.runs.CancelAllRuns();
  if (programEnding()) return;
  if (!s.BundleLoaderEdition()) {
    redBox("Tool Extended switch did not turn on when expected.");
    return;
  }
  c_.calls.setup->EnableLoaderButtons();
  redBox("The Autoloader detected it is out of material.");
}

void DriveReports::stall() {
  if (c_.calls.pusher->ShowPusherMotionError()) return;
  c_.calls.remote->SendStatus(2);
  c_.alarms.stall->Display();
}

void DriveReports::driveError(const std::string& text) {
  // The error number: the value as a whole number without leading zeros ("0012" is 12).
  double value = 0;
  try {
    value = vb::CDbl(text);
  } catch (const vb::Error&) {
    c_.services.WriteLog("RA: not an error number: " + text);
    return;
  }
  std::string number;
  try {
    // The "####" pattern gives no digits for zero, so a report of 0 leaves the string empty and is
    // logged as no error number, as is a value that cannot be formatted.
    number = vb::Format(value, "####");
  } catch (const vb::Error&) {
  }
  if (number.empty()) {
    c_.services.WriteLog("RA: not an error number: " + text);
    return;
  }
  // 99 is not an error of the drive itself; it says that the code must be read from the PLC.
  if (vb::Val(number) == 99) return plcError(number);
  c_.alarms.error->setText1("Error# " + number + "\r\n");
  if (c_.runs.active(Run::Home)) c_.calls.shell->HideHome();
  c_.alarms.error->Display();
}

void DriveReports::plcError(const std::string& number) {
  const Settings& s = c_.services.settings;
  std::string code;
  // The register is read only when a PLC port is set and the I/O option is 1. Otherwise the
  // drive's own number stands in as the code, so "99" ends as "PLC Error #99" with the unknown
  // text.
  if (s.PLCPort() != "0" && s.IOOption() == 1) {
    code = c_.calls.plc->ReadPLCRegister("1201");
  } else {
    c_.notices.Tell("MDrive is reporting a PLC error when no PLC is present.  Please Put the "
                    "correct program in the MDrive. Or, select the correct IO option.",
                    "TalaStop, We have a problem", MsgIcon::Critical);
    if (programEnding()) return;
    code = number;
  }
  // An empty read or "0000" means there is no error to show, so the runs go on.
  if (code.empty() || code == "0000") return;
  if (code == "9999") {  // the PLC acknowledges a cancel
    c_.calls.plc->WritePLCRegister("1201", "0000");
    return;
  }
  if (code == "0007") {  // air pressure lost: its screen stops the runs once it shows
    c_.alarms.stall->Hide();
    c_.alarms.eStop->DisplayAir();
    return;
  }
  c_.runs.CancelAllRuns();
  if (programEnding()) return;
  c_.services.WriteLog("PLC Error#" + code);
  // Zeroing the register marks the error as taken; otherwise the next 99 report would read the
  // same code again. The code is already held locally for the message.
  c_.calls.plc->WritePLCRegister("1201", "0000");
  c_.runs.CancelAllRuns();
  if (programEnding()) return;
  c_.alarms.stall->Hide();
  redBox("PLC Error #" + code + "\r\n" + PlcErrorText(code));
}

}  // namespace tsst
