/*
 * Acts on the reports a drive sends, once their code is known: StartUpReport takes what a starting
 * drive says of itself, FaultReport takes its errors. Reports arrive one at a time, so shared
 * state links them: "FL" and "RV" only store the flags and version that "ES" later judges, and an
 * option changed by "IO" leaves a restart mark that "T5" acts on. Several faults are offered to
 * the pusher first and go no further if it takes them. Screens are looked up by name at the moment
 * of use, and a missing one is passed over.
 */
#include "vadadevoru/drive_reports.h"

#include <QLabel>
#include <cmath>
#include <limits>

#include "app/api/station_apis.h"
#include "config/config_store.h"
#include "config/messages.h"
#include "config/services.h"
#include "config/stop_all.h"
#include "platform/host/host.h"
#include "platform/ui/frame.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "vadadevoru/alarm_screens.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/drive_texts.h"

namespace tsst {

namespace {

const char* const kReinstall =
    "The M-Drive program is not compatible with this program, it will need to be re-installed.";
const char* const kNeedVersion30 = "The M-Drive program but be version 3.0 or higher!";
const char* const kNeedVersion38 = "The M-Drive program must be version 3.8 or higher!";
const char* const kNotCompatibleDrive = "This drive is not compatible";

}  // namespace

std::string IncompatibleCallSupportText() {
  return std::string("The M-Drive program is not compatible with this program.  Call Tech support "
                     "at ") +
         kSupportTelephone;
}

std::string CouplerWarningText(int64_t count) {
  return "Warning: The gearbox coupler may have slipped OR The vadadevoru did not reach the Home "
         "Stop. You may want to try re-homing. The calibration will not be accurate if this is "
         "not corrected.  Press OK to start the indexing routine.  " +
         std::to_string(count);
}

// Codes are compared as text, so the leading zeros count: "0005" finds its entry, while "5" gives
// "Unknown Error.". "0007" has no entry because plcError deals with it before asking for a text.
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

DriveReports::DriveReports(Services& services, StationApis& apis, DriveLink& drive,
                           Notices& notices, ui::MdiFrame& frame)
    : QObject(&frame),
      services_(services),
      apis_(apis),
      drive_(drive),
      notices_(notices),
      frame_(frame),
      microLynx_(services, apis, drive, frame) {
  // Both callbacks go through this object and look at its hooks when they run, so the shell may
  // set setWaitStatus and hideHome after construction.
  microLynx_.setWaitStatus = [this](const std::string& text) { waitStatus(text); };
  microLynx_.hideHome = [this] {
    if (hideHome) hideHome();
  };
}

// Callers must test the result. Since qobject_cast of null is null, the single test after a cast
// covers both a missing screen and one of another type.
ui::Screen* DriveReports::screen(const char* name) const { return frame_.findScreen(name); }

void DriveReports::waitStatus(const std::string& text) {
  // Calling an empty std::function throws, so without a hook the status text is dropped.
  if (setWaitStatus) setWaitStatus(text);
}

// The message has to come first, because the program ends on the next step. The result carries no
// news; endOfStart casts it to void so that one return statement can both report and leave.
bool DriveReports::endWith(const std::string& message) {
  MsgBox(message, MsgButtons::OK, "", MsgIcon::Critical);
  ui::endProgramNow();
  return false;
}

// Changes the caption without showing the box. With showRedBox it forms a two-step version of
// redBox, for callers that have work to do between the text and the display.
void DriveReports::setRedText(const std::string& text) {
  ui::setCaption(notices_.redBox().Label1, QString::fromStdString(text));
}

void DriveReports::showRedBox() { notices_.redBox().Display(); }

void DriveReports::redBox(const std::string& text) { notices_.ShowRedMessage(text); }

void DriveReports::stopStartupTimer() { drive_.tmrStartupFailed.setEnabled(false); }

// ---- Start-up and set-up reports ----

void DriveReports::StartUpReport(const std::string& code, double value, const std::string& text) {
  // A code that matches none of these tests is ignored without a log entry.
  if (code == "IO") return ioOption(value);
  if (code == "FL") {
    // Keeps at most three characters, so "CPO12" is stored as "CPO". A shorter or empty text is
    // stored whole, as substr from 0 cannot throw.
    services_.shared.DriveProgramFlags = text.substr(0, 3);
    return;
  }
  if (code == "RV") {
    // Versions are held as ten times the printed number: 28 stands for 2.8 and 38 for 3.8, as the
    // limits and messages in endOfStart show.
    services_.shared.DriveProgramVersion = value;
    return waitStatus("Received MD Version.");
  }
  if (code == "HL" || code == "LL" || code == "FA") return setupValue(code, value);
  if (code == "ES") return endOfStart();
  if (code == "T5") return started();
  if (code == "T6") {
    MsgBox(kNotCompatibleDrive);
    ui::endProgramNow();
    return;
  }
  if (code == "X9") return needsSetup();
  if (code == "Copyright") return factoryBanner(text);
  if (code == "C1") return couplerCheck(value);
}

// Fractions fail the test because they differ from their floor, as 2.5 does from 2; NaN fails too,
// being unequal to itself. The cast to int below therefore sees only 0, 1, 2, 3 or 4.
void DriveReports::ioOption(double value) {
  // The station knows the I/O options 0 to 4; a drive program that reports another is not
  // taken at its word, so the saved option stays usable.
  if (value != std::floor(value) || value < 0 || value > 4) {
    services_.WriteLog("IO: the drive reported I/O option " + vb::CStr(value) + "; ignored");
    return;
  }
  SharedState& shared = services_.shared;
  // Set before the comparison, so a drive that reports the option already saved also counts as
  // having reported one.
  shared.DriveReportedIOOption = true;
  const int n = static_cast<int>(value);
  if (n == services_.settings.IOOption()) return;
  services_.settings.setIOOption(n);
  SaveConfig(services_);
  // Only a mark: nothing restarts here. started() reads it when "T5" arrives, after the drive has
  // finished introducing itself.
  shared.RestartAfterDriveStart = true;
}

// Converts drive counts to inches with the scale of axis entry 0: at a scale of 3450, a report of
// 34500 counts is stored as 10 inches. The last branch stands for "FA", since StartUpReport passes
// on just the three codes.
void DriveReports::setupValue(const std::string& code, double value) {
  Settings& s = services_.settings;
  const double scale = s.DriveScale(0);
  if (scale == 0) {
    // Without a scale the counts cannot become inches; the setting keeps its value.
    services_.WriteLog(code + ": no drive scale; " + vb::CStr(value) + " counts not stored");
    return;
  }
  const double inches = value / scale;
  if (code == "HL") {
    s.setHiLimit(0, inches);
    waitStatus("Received High Limit Setting");
  } else if (code == "LL") {
    s.setLoLimit(0, inches);
    waitStatus("Received Low Limit Setting");
  } else {
    s.setHomeOffset(0, inches);
    waitStatus("Received Offset.");
  }
  SaveConfig(services_);
}

// Runs on "ES" and judges the version and flags gathered so far. The order of the checks decides
// which message the operator sees, since the first failure ends the program.
void DriveReports::endOfStart() {
  const Settings& s = services_.settings;
  SharedState& shared = services_.shared;
  drive_.correction().LoadCorrectionTable();
  shared.RemoteStatus = 0;
  if (s.IOOption() == 1 && !apis_.plc->CheckPLCProgram()) return;  // the PLC link has ended it
  const double version = shared.DriveProgramVersion;
  // This edition needs exactly version 28863 and must leave before the general limits, where any
  // version above 1000 is refused.
  if (s.BrightclipEdition()) {
    if (version != 28863) return (void)endWith(kReinstall);
    if (s.IOOption() != 2) return (void)endWith("Incorrect M-Drive program!");
    apis_.drive->SendMotionParameters();
    return;
  }
  if (version < 28) return (void)endWith("The M-Drive program must be version 2.8 or higher!");
  if (version > 1000) return (void)endWith(kReinstall);
  if (version == 40 || version == 41) return (void)endWith(IncompatibleCallSupportText());
  // These two settings raise the minimum: version 29 passes the 2.8 check, but is refused when
  // high homing current is on or a saw timeout above 0 is set.
  if (s.HighHomingCurrent(0) && version < 30) return (void)endWith(kNeedVersion30);
  if (s.SawTimeoutSeconds() > 0 && version < 30) return (void)endWith(kNeedVersion30);

  apis_.drive->SendMotionParameters();

  const std::string& flags = shared.DriveProgramFlags;
  // The bundle loader needs both the "CPO" flags and version 38. With I/O option 3 the version
  // limit applies only if the flags are "CPO"; other flags pass.
  if (s.BundleLoaderEdition()) {
    if (flags != "CPO")
      return (void)endWith("The M-Drive program is not compatible with this program.");
    if (version < 38) return (void)endWith(kNeedVersion38);
  } else if (s.IOOption() == 3 && flags == "CPO" && version < 38) {
    endWith(kNeedVersion38);
  }
}

// A started drive makes earlier runs meaningless, so they are cancelled before anything else is
// shown or moved.
void DriveReports::started() {
  SharedState& shared = services_.shared;
  drive_.state().DriveStartState = 0;
  CancelAllRuns(apis_);
  apis_.devices->RemoteSendStatus(9);
  services_.WriteLog("Rec. Startup Command (T5)");
  stopStartupTimer();
  if (auto* e = qobject_cast<frmEStop*>(screen("frmEStop"))) e->Disappear();
  if (auto* d = qobject_cast<frmMDDead*>(screen("frmMDDead"))) d->Disappear();
  // Lets the closing of the two alarm screens take effect before a home screen is chosen.
  host().pumpEvents();
  // A requested homing wins over a pending restart and does not need frmHome to be visible.
  // Without a request, nothing is shown unless frmHome is up.
  if (shared.HomeRequested) {
    apis_.shell->DisplayHomeToReHome();
  } else if (apis_.shell->ScreenVisible("frmHome")) {
    if (shared.RestartAfterDriveStart)
      apis_.shell->ArmRestart();
    else
      apis_.shell->DisplayHomeToReHome();
  }
}

void DriveReports::needsSetup() {
  SharedState& shared = services_.shared;
  CancelAllRuns(apis_);
  stopStartupTimer();
  shared.DriveSetupNeeded = true;
  // Drops any pending homing, so that a later "T5" does not start one on the strength of a request
  // made before set-up.
  shared.HomeRequested = false;
  host().pumpEvents();
  if (!apis_.shell->ScreenVisible("frmInit")) apis_.setup->DisplayMDEncoder();
}

// Works on a copy because the digits are changed for the comparison. The swap touches each '6' in
// the line, which does no harm as the notice itself has none: "2001-2006" becomes "2001-2007". The
// notice may stand anywhere in the line.
void DriveReports::factoryBanner(const std::string& banner) {
  std::string line = banner;
  // A banner whose years end in 2006 reads as one ending in 2007.
  for (char& c : line)
    if (c == '6') c = '7';
  if (line.find(kDriveMakerNotice) == std::string::npos) {
    MsgBox(kNotCompatibleDrive);
    ui::endProgramNow();
    return;
  }
  drive_.state().DriveStartState = 1;
  // The port is given up before the updater screen appears, and the supervision timers stop
  // because no answers will come. A read tick after this finds the port closed and returns at
  // once.
  if (drive_.Comm1.portOpen()) drive_.Comm1.close();
  drive_.tmrStartupFailed.setEnabled(false);
  drive_.tmrResponse.setEnabled(false);
  drive_.tmrWatchDog.setEnabled(false);
  apis_.shell->DisplayScreen("frmUpdater");
}

void DriveReports::couplerCheck(double value) {
  const Settings& s = services_.settings;
  // With the warning turned off the count is not stored either, so CouplerCheckCount keeps its
  // earlier value.
  if (!s.EnableIndexWarning(0)) return;
  // Rounded half to even, as the drive's counts are.
  const double rounded = std::fabs(std::nearbyint(value));
  // Converting a double beyond the int64_t range is undefined, so large values become the maximum.
  // NaN fails the comparison and takes the same path.
  const int64_t count =
      rounded < 9.2e18 ? static_cast<int64_t>(rounded) : std::numeric_limits<int64_t>::max();
  drive_.state().CouplerCheckCount = count;
  const double scale = s.DriveScale(0);
  // The window below holds only for scales strictly between 3400 and 3500. Written as a negation,
  // the test also turns away NaN.
  if (!(scale > 3400 && scale < 3500)) return;
  // Both ends of the window are accepted. A count of 17000 passes with high homing current, where
  // the lower end is 16000, but brings up the warning without it. The sign was dropped earlier, so
  // -20000 is judged as 20000.
  const int64_t low = s.HighHomingCurrent(0) ? 16000 : 18000;
  if (count >= low && count <= 28200) return;
  ui::Screen* msg = screen("frmIndexMsg");
  if (!msg) return;
  if (QWidget* l = msg->control("Label1"))
    ui::setCaption(l, QString::fromStdString(CouplerWarningText(count)));
  msg->Display();
}

// ---- Fault reports ----

void DriveReports::FaultReport(const std::string& code, const std::string& text) {
  // Unlike most handlers here, this one only shows a screen: it cancels no run and sends no remote
  // status. Codes not listed do nothing.
  if (code == "U9") return apis_.shell->DisplayScreen("frmUnload");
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

// This fault is not offered to the pusher, so it stops the runs in every case.
void DriveReports::outOfRange() {
  services_.WriteLog("Requested Pos. is out of range.");
  apis_.devices->RemoteSendStatus(3);
  redBox("Requested Position Exceeds the Maximum Travel.");
  CancelAllRuns(apis_);
}

void DriveReports::lockedOut() {
  // True means the pusher has dealt with the fault; the remote station then gets no status from
  // here and the runs are left alone.
  if (apis_.pusher->ShowPusherLockOut()) return;
  apis_.devices->RemoteSendStatus(4);
  CancelAllRuns(apis_);
  redBox("Machine is not in the 'safe' position.  Motion is locked-out.\r\nEnsure the I/O cable "
         "on the MDrive is tight and the Tool-Safe switch is actuated.");
}

// The code must be 1, 2 or 3, as it picks the text at code - 1: "F2" arrives as 2 and takes the
// second text. The pusher gets the same numbering, continued with 4 and 5 by the next two
// handlers.
void DriveReports::toolSafe(int code) {
  if (apis_.pusher->PusherToolSafeError(code)) return;
  CancelAllRuns(apis_);
  static const char* const kTexts[] = {
      "ToolSafe switch is currently Off.  It must be On to start a cycle.",
      "The ToolSafe switch did not turn Off when expected.",
      "The ToolSafe switch did not turn On after a saw cycle.",
  };
  redBox(kTexts[code - 1]);
}

void DriveReports::toolExtended() {
  if (apis_.pusher->PusherToolSafeError(4)) return;
  CancelAllRuns(apis_);
  if (!services_.settings.BundleLoaderEdition()) {
    redBox("Tool Extended switch is currently on. It must be Off to start a cycle.");
    return;
  }
  setRedText(
      "The Autoloader's 'Part Present Switch' should not be on at this time. Please check the "
      "switch operation.");
  // Done between text and display, so the loader buttons are already enabled when the box appears.
  apis_.setup->EnableLoaderButtons();
  showRedBox();
}

void DriveReports::outOfMaterial() {
  const Settings& s = services_.settings;
  // Must be tested before the pusher is asked and before the runs are cancelled: with the material
  // switch disabled, this report means that a bar has dropped, and the cut list run carries on.
  if (s.BundleLoaderEdition() && s.DisableMaterialSwitch()) {
    apis_.setup->EnableLoaderButtons();
    apis_.cutListRun->LoaderHasDroppedABar();
    return;
  }
  if (apis_.pusher->PusherToolSafeError(5)) return;
  CancelAllRuns(apis_);
  if (!s.BundleLoaderEdition()) {
    redBox("Tool Extended switch did not turn on when expected.");
    return;
  }
  setRedText("The Autoloader detected it is out of material.");
  apis_.setup->EnableLoaderButtons();
  showRedBox();
}

// Leaves the runs as they are; it only tells the remote station and brings up the stall screen.
void DriveReports::stall() {
  if (apis_.pusher->ShowPusherMotionError()) return;
  apis_.devices->RemoteSendStatus(2);
  apis_.shell->DisplayScreen("frmStall");
}

void DriveReports::driveError(const std::string& text) {
  // The error number: the value as a whole number without leading zeros ("0012" is 12).
  double value = 0;
  try {
    value = vb::CDbl(text);
  } catch (const vb::Error&) {
    services_.WriteLog("RA: not an error number: " + text);
    return;
  }
  std::string number;
  try {
    number = vb::Format(value, "####");
  } catch (const vb::Error&) {
  }
  // The "####" pattern gives no digits for zero, so "0" and "0000" end here and are logged instead
  // of shown.
  if (number.empty()) {
    services_.WriteLog("RA: not an error number: " + text);
    return;
  }
  // 99 says only that the PLC has an error; plcError has to fetch the actual code.
  if (vb::Val(number) == 99) return plcError(number);
  if (auto* e = qobject_cast<frmError*>(screen("frmError"))) e->setText1("Error# " + number + "\r\n");
  if (apis_.shell->ScreenVisible("frmHome") && hideHome) hideHome();
  apis_.shell->DisplayScreen("frmError");
}

void DriveReports::plcError(const std::string& number) {
  const Settings& s = services_.settings;
  std::string code;
  if (s.PLCPort() != "0" && s.IOOption() == 1) {
    // Register 1201 holds the PLC's own code. An empty answer or "0000" ends the handling further
    // down.
    code = apis_.plc->ReadPLCRegister("1201");
  } else {
    MsgBox("MDrive is reporting a PLC error when no PLC is present.  Please Put the correct "
           "program in the MDrive. Or, select the correct IO option.",
           MsgButtons::OK, "TalaStop, We have a problem", MsgIcon::Critical);
    code = number;
  }
  if (code.empty() || code == "0000") return;
  if (code == "9999") {  // the PLC acknowledges a cancel
    apis_.plc->WritePLCRegister("1201", "0000");
    return;
  }
  auto hideStall = [this] {
    if (ui::Screen* st = screen("frmStall")) st->Hide();
  };
  if (code == "0007") {  // air pressure lost
    CancelAllRuns(apis_);
    hideStall();
    if (auto* e = qobject_cast<frmEStop*>(screen("frmEStop"))) e->DisplayAir();
    return;
  }
  CancelAllRuns(apis_);
  services_.WriteLog("PLC Error#" + code);
  // The code is already copied into the caption, so the register can be cleared afterwards without
  // losing it. For "0005" the box reads "PLC Error #0005" with the saw cut timeout text below.
  setRedText("PLC Error #" + code + "\r\n" + PlcErrorText(code));
  apis_.plc->WritePLCRegister("1201", "0000");
  CancelAllRuns(apis_);
  hideStall();
  showRedBox();
}

// ---- The stall and drive-error screens as the rest of the station reaches them ----

bool DriveReports::StallVisible() {
  // A station without this screen counts as one where it is not visible.
  ui::Screen* s = screen("frmStall");
  return s && s->Visible();
}

void DriveReports::HideStallResend() {
  if (auto* s = qobject_cast<frmStall*>(screen("frmStall"))) s->HideResend();
}

void DriveReports::StallOK() {
  // Runs the button's own handler, so a caller elsewhere gets the same effect as an operator's
  // press.
  if (auto* s = qobject_cast<frmStall*>(screen("frmStall"))) s->Command1_Click();
}

void DriveReports::EchoErrorChar(char c) {
  if (auto* e = qobject_cast<frmError*>(screen("frmError"))) e->echo(c);
}

}  // namespace tsst
