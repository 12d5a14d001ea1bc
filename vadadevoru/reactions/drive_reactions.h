#pragma once
// The drive's report handling: everything a drive report changes outside the link. The link
// hands each report over as a typed event; the handling routes it by the station's typed state
// (which runs are under way, the settings) to the runs, the shell and the alarm screens, and
// never asks which screen is visible.
//
// Parts: the routing of the running reports (position, wait screen, completed moves, saw
// cycles, on target, inputs and outputs, CTS, the loader) is here; the start-up, set-up and
// fault reports are DriveReports; the MicroLynx's are MicroLynxReports; the alarm screens are
// AlarmScreens. All of them reach the rest of the station through the interfaces in Calls.
#include <QObject>
#include <cstdint>
#include <memory>
#include <string>

#include "config/api/subsystem_api.h"
#include "vadadevoru/api/drive_reports_api.h"
#include "vadadevoru/drive_events.h"

namespace tsst {

namespace ui {
class MdiFrame;
}

class CutListRunApi;
class DriveApi;
class DriveLink;
class Notices;
class OptimizeApi;
class PlcApi;
class PusherRunApi;
class RemoteApi;
class Runs;
class Services;
class SetupApi;
class ShellApi;
class WorkOrdersApi;
class frmError;
class frmStall;
class frmTemp;
class frmMDDead;
class frmEStop;
class frmUnload;
class frmUpdater;
class frmIndexMsg;
class DriveReports;
class MicroLynxReports;

// What the operator is told when the drive's line is gone.
extern const char* const kDriveNotAnswering;
// What the operator is told when a move cannot go because the drive is not connected.
extern const char* const kDriveNotConnected;

// The interfaces the report handling calls.
struct DriveReactionCalls {
  Slot<ShellApi>& shell;
  Slot<DriveApi>& drive;
  Slot<PlcApi>& plc;
  Slot<RemoteApi>& remote;
  Slot<SetupApi>& setup;
  Slot<PusherRunApi>& pusher;
  Slot<WorkOrdersApi>& workOrders;
  Slot<CutListRunApi>& cutListRun;
  Slot<OptimizeApi>& optimize;
};

// What the drive's start-up told the station; kept for the rest of the run. Written by the
// report handling only (and reset by start-up and the home screen through DriveReportsApi).
struct DriveStartUpState {
  // The drive reported another I/O option: its next start-up report runs start-up again.
  bool RestartAfterDriveStart = false;
  // The operator asked to home: the next start-up report offers homing again.
  bool HomeRequested = false;
  // The home command went and the drive has not yet ended the wait it puts up.
  bool HomingUnderWay = false;
  // The drive reported the end of the homing asked for since the last start-up run and the
  // last press of the pendant's E-stop.
  bool StopHomed = false;
  // The drive ended a wait ("WH"): the one the home command put up leaves the stop homed.
  void WaitEnded() {
    if (!HomingUnderWay) return;
    HomingUnderWay = false;
    StopHomed = true;
  }
  // The drive asked for its set-up ("X9").
  bool DriveSetupNeeded = false;
  // "RV": version 28 stands for 2.8; "FL=": the program's flags; "IO" seen.
  double DriveProgramVersion = 0;
  std::string DriveProgramFlags;
  bool DriveReportedIOOption = false;
  // The absolute value of the last count the coupler-index check tested ("C1").
  int64_t CouplerCheckCount = 0;
};

// The alarm and notice screens the report handling shows (children of the frame).
struct AlarmScreens {
  frmError* error = nullptr;
  frmStall* stall = nullptr;
  frmTemp* temp = nullptr;
  frmMDDead* dead = nullptr;
  frmEStop* eStop = nullptr;
  frmUnload* unload = nullptr;
  frmUpdater* updater = nullptr;
  frmIndexMsg* indexMsg = nullptr;
};

// What the parts of the handling share.
struct ReportContext {
  Services& services;
  DriveLink& link;
  Runs& runs;
  Notices& notices;
  DriveReactionCalls calls;
  AlarmScreens alarms;
  DriveStartUpState startUp;
};

class DriveReactions : public QObject, public DriveEvents, public DriveReportsApi {
  Q_OBJECT
 public:
  // Builds the alarm screens on the frame and listens to the link.
  DriveReactions(ui::MdiFrame& frame, Services& services, DriveLink& link, Runs& runs,
                 Notices& notices, const DriveReactionCalls& calls);
  ~DriveReactions() override;

  const AlarmScreens& alarms() const { return context_.alarms; }
  const DriveStartUpState& startUp() const { return context_.startUp; }
  // Tests set the start-up state directly.
  DriveStartUpState& startUpForTests() { return context_.startUp; }

  // ---- DriveEvents ----
  void PositionReported() override;
  void MoveComplete() override;
  void ErrorEcho(char c) override;
  void DriveGone() override;
  void MoveNotSent() override;
  void WaitScreen(bool show) override;
  void OnTargetReported(bool on) override;
  void Analog(double value) override;
  void Output(double value) override;
  void Inputs(double a, double b) override;
  bool SawCycled() override;
  bool WorkOrderSawCycled() override;
  void ReadyForNext() override;
  bool Loader(const std::string& code) override;
  void StartUpReport(const std::string& code, double value, const std::string& text) override;
  void FaultReport(const std::string& code, const std::string& text) override;
  void CtsDropped() override;
  void LoaderTriggered() override;
  void MicroLynxReport(const std::string& code, double value) override;

  // ---- DriveReportsApi ----
  bool StallVisible() override;
  void HideStallResend() override;
  void StallOK() override;
  void DisplayEStop() override;
  void EStopReleased() override;
  bool EStopShowing() override;
  void NewStartUp() override;
  void HomingStarted() override;
  bool StopHomed() override;
  void DriveSetupStarted() override;
  bool DriveReportedIOOption() override;
  void SetDriveProgramFlags(const std::string& flags) override;
  void DriveSetupDone() override;

 private:
  bool microLynx() const;
  ReportContext context_;
  std::unique_ptr<DriveReports> reports_;
  std::unique_ptr<MicroLynxReports> microLynx_;
};

}  // namespace tsst
