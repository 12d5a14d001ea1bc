#include "vadadevoru/reactions/drive_reactions.h"

#include "config/messages.h"
#include "config/runs.h"
#include "config/services.h"
#include "cutlist/api/optimize_api.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "devices/api/remote_api.h"
#include "platform/host/host.h"
#include "platform/host/termination.h"
#include "platform/vb/vb.h"
#include "pusher/api/pusher_run_api.h"
#include "setup/api/setup_api.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/reactions/alarm_screens.h"
#include "vadadevoru/reactions/drive_reports.h"
#include "vadadevoru/reactions/microlynx_reports.h"
#include "work_orders/api/work_orders_api.h"

namespace tsst {

const char* const kDriveNotAnswering =
    "The drive is not answering. Make sure its power is on and its cable is plugged in, then "
    "press TRY AGAIN.";
const char* const kDriveNotConnected =
    "The drive is not connected: the stop did not move. Press TRY AGAIN to connect it.";

DriveReactions::DriveReactions(ui::MdiFrame& frame, Services& services, DriveLink& link,
                               Runs& runs, Notices& notices, const DriveReactionCalls& calls)
    : QObject(&frame), context_{services, link, runs, notices, calls, {}, {}} {
  const DriveReactionCalls& c = calls;
  AlarmScreens& a = context_.alarms;
  a.error = new frmError(frame, services.settings, link, c.drive);
  a.stall = new frmStall(frame, {runs, c.drive, c.setup, c.shell, c.cutListRun, c.remote,
                                 c.workOrders});
  a.temp = new frmTemp(frame);
  a.dead = new frmMDDead(frame);
  a.eStop = new frmEStop(frame, runs, c.plc, c.drive, c.shell, notices);
  a.unload = new frmUnload(frame, c.drive);
  a.updater = new frmUpdater(frame, services, link, c.shell);
  a.indexMsg = new frmIndexMsg(frame);
  reports_ = std::make_unique<DriveReports>(context_);
  microLynx_ = std::make_unique<MicroLynxReports>(context_);
  link.setListener(this);
}

DriveReactions::~DriveReactions() { context_.link.setListener(nullptr); }

bool DriveReactions::microLynx() const {
  return context_.services.settings.DriveType() == "MicroLynx";
}

// ---- The running reports ----

void DriveReactions::PositionReported() {
  const DriveReactionCalls& c = context_.calls;
  if (c.shell->LaserRoutineActive()) c.shell->LaserStepDue();
  if (!microLynx()) {
    // The MDrive's position goes to the remote station too, unless it holds a fault.
    const double uf = context_.services.units.UnitsFactor();
    if (c.remote->Status() < 2 && uf != 0)
      c.remote->Send("G=" + vb::Format(context_.link.state().CurrentPositionCounts / uf,
                                       "###0.000") +
                     "\r\n");
  }
  c.shell->RefreshPositionDisplays();
  if (!microLynx()) host().pumpEvents();
}

void DriveReactions::MoveComplete() {
  const DriveReactionCalls& c = context_.calls;
  // The set-up screen's break-in routine runs its next leg; otherwise the pusher run steps on.
  if (c.setup->BreakInRunning())
    c.setup->BreakInNextLeg();
  else
    c.pusher->PusherMoveComplete();
}

void DriveReactions::ErrorEcho(char c) { context_.alarms.error->echo(c); }

void DriveReactions::DriveGone() {
  // The home screen shows the drive red first (a run stopping for it may ask whether its part
  // was sawn, and asks over it), the runs stop, TRY AGAIN connects the drive again and the
  // operator is told why.
  context_.calls.shell->DriveLost();
  context_.runs.CancelAllRuns();
  if (programEnding()) return;
  context_.notices.ShowRedMessage(kDriveNotAnswering);
}

void DriveReactions::MoveNotSent() {
  // The move is gone for good; the home screen's TRY AGAIN is the way to a drive that moves.
  context_.calls.shell->DriveLost();
  context_.runs.CancelAllRuns();
  if (programEnding()) return;
  context_.notices.ShowRedMessage(kDriveNotConnected);
}

void DriveReactions::WaitScreen(bool show) {
  const DriveReactionCalls& c = context_.calls;
  if (c.setup->BreakInRunning() || c.shell->LaserRoutineActive()) return;
  if (!show) {
    // The wait the home command put up ends: the stop is homed, its positions known again.
    context_.startUp.WaitEnded();
    c.shell->HideWait();
    c.shell->RefreshPositionDisplays();
    return;
  }
  // A run screen keeps the front: the operator sees the stop move on it.
  const Runs& runs = context_.runs;
  for (Run r : {Run::Batch, Run::AutoPusher, Run::CutListRun, Run::PusherRun, Run::Optimize,
                Run::Main, Run::WorkOrder})
    if (runs.active(r)) return;
  c.shell->ShowWait();
}

void DriveReactions::OnTargetReported(bool on) {
  const DriveReactionCalls& c = context_.calls;
  // A fault status (2 and above) or the start-up status stays until it is cleared.
  if (c.remote->Status() < 2) c.remote->SetStatus(on ? 0 : 1);
  // The cut-list grid is locked while the stop moves, only while the run is up.
  if (context_.runs.active(Run::CutListRun)) {
    if (on)
      c.cutListRun->EnableGrid();
    else
      c.cutListRun->TemporaryDisableGrid();
  }
  if (on) c.workOrders->DriveOnTarget();
}

void DriveReactions::Analog(double value) { context_.calls.setup->ShowAnalog(value); }

void DriveReactions::Output(double value) {
  context_.calls.remote->Send("O=" + vb::CStr(value) + "\r\n");
}

void DriveReactions::Inputs(double a, double b) {
  context_.calls.remote->Send("I=" + vb::CStr(a) + "," + vb::CStr(b) + "\r\n");
  context_.calls.setup->ShowInputs(a, b);
}

bool DriveReactions::SawCycled() {
  const DriveReactionCalls& c = context_.calls;
  const Runs& runs = context_.runs;
  const int io = context_.services.settings.IOOption();
  if (runs.active(Run::WorkOrder)) {
    if (c.workOrders->LoadPending()) return true;
    if (c.shell->IncrementalMode()) {
      c.workOrders->ShowSawCycledNotice(false);
      if (c.workOrders->AutoRun()) c.workOrders->AutoGo();
    } else if (io == 2 && c.workOrders->AutoRun()) {
      c.workOrders->AutoMove();
    }
    return true;
  }
  if (io == 2 && runs.active(Run::PusherRun)) {
    if (c.pusher->WaitingForSawCycle()) c.pusher->SawComplete();
    return true;
  }
  if (io == 2 && runs.active(Run::Optimize)) {
    if (c.optimize->AutoPartCutArmed()) c.optimize->PartCut();
    return true;
  }
  return false;
}

bool DriveReactions::WorkOrderSawCycled() {
  const DriveReactionCalls& c = context_.calls;
  if (!context_.runs.active(Run::WorkOrder)) return false;
  c.workOrders->ShowSawCycledNotice(false);
  if (c.workOrders->AutoRun()) c.workOrders->AutoGo();
  return true;
}

void DriveReactions::ReadyForNext() {
  if (context_.runs.active(Run::WorkOrder)) context_.calls.workOrders->EnableGo();
}

bool DriveReactions::Loader(const std::string& code) {
  if (context_.services.settings.BundleLoaderEdition()) {
    if (code == "T7")
      context_.calls.cutListRun->PushoutDone();
    else
      context_.calls.cutListRun->LoaderHasDroppedABar();
    return false;
  }
  context_.notices.Tell("<" + code + "> this should never happen.");
  endProgramNow();
  return true;
}

void DriveReactions::CtsDropped() { context_.runs.CancelAllRuns(); }

void DriveReactions::LoaderTriggered() { context_.calls.pusher->ShowActivatingLoader(); }

// ---- Start-up, set-up and fault reports ----

void DriveReactions::StartUpReport(const std::string& code, double value, const std::string& text) {
  reports_->StartUpReport(code, value, text);
}

void DriveReactions::FaultReport(const std::string& code, const std::string& text) {
  reports_->FaultReport(code, text);
}

void DriveReactions::MicroLynxReport(const std::string& code, double value) {
  microLynx_->Report(code, value);
}

// ---- DriveReportsApi ----

bool DriveReactions::StallVisible() { return context_.alarms.stall->Visible(); }
void DriveReactions::HideStallResend() { context_.alarms.stall->HideResend(); }
void DriveReactions::StallOK() { context_.alarms.stall->Command1_Click(); }
void DriveReactions::DisplayEStop() {
  // The E-stop breaks off whatever moved, and its release starts the station up again: from the
  // press on the stop counts as not homed (a homing under way no longer ends homed), so that
  // nothing moves it between the release and that start-up either.
  context_.startUp.StopHomed = false;
  context_.startUp.HomingUnderWay = false;
  context_.alarms.eStop->DisplayEStop();
}
void DriveReactions::EStopReleased() { context_.alarms.eStop->Disappear(); }
bool DriveReactions::EStopShowing() { return context_.alarms.eStop->Visible(); }
void DriveReactions::NewStartUp() {
  context_.startUp.RestartAfterDriveStart = false;
  // A start-up follows a stop (the E-stop, a lost drive, an alarm's OK): the drive may have lost
  // its position, and the stop is homed again before anything moves it.
  context_.startUp.StopHomed = false;
  context_.startUp.HomingUnderWay = false;
}

void DriveReactions::HomingStarted() {
  context_.startUp.HomeRequested = true;
  context_.startUp.StopHomed = false;
  context_.startUp.HomingUnderWay = true;
  context_.startUp.DriveSetupNeeded = false;
}

void DriveReactions::DriveSetupStarted() {
  context_.startUp.DriveSetupNeeded = true;
  context_.startUp.HomeRequested = false;
}

bool DriveReactions::StopHomed() {
  // Without a drive there is nothing to home.
  return context_.startUp.StopHomed || context_.services.settings.DemoMode();
}

bool DriveReactions::DriveReportedIOOption() { return context_.startUp.DriveReportedIOOption; }

void DriveReactions::SetDriveProgramFlags(const std::string& flags) {
  context_.startUp.DriveProgramFlags = flags;
}

void DriveReactions::DriveSetupDone() { context_.startUp.DriveSetupNeeded = false; }

}  // namespace tsst
