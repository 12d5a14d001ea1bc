#pragma once
// Every subsystem's interface, as one part of the station reaches another. The station owns the
// implementations (a stand-in for each subsystem not built yet) and hands this table to the
// parts it builds; a test swaps in its own fakes before the station is built.
#include "boards/api/defecting_api.h"
#include "cutlist/api/optimize_api.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "devices/api/aux_devices_api.h"
#include "labels/api/printing_api.h"
#include "presets/api/offsets_api.h"
#include "pusher/api/auto_pusher_api.h"
#include "pusher/api/pusher_run_api.h"
#include "setup/api/setup_api.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/api/drive_reports_api.h"
#include "vadadevoru/api/plc_api.h"
#include "work_orders/api/work_orders_api.h"

namespace tsst {

struct StationApis {
  ShellApi* shell = nullptr;
  DriveApi* drive = nullptr;
  PlcApi* plc = nullptr;
  DriveReportsApi* driveReports = nullptr;
  AuxDevicesApi* devices = nullptr;
  DefectingApi* defecting = nullptr;
  PusherRunApi* pusher = nullptr;
  AutoPusherApi* autoPusher = nullptr;
  WorkOrdersApi* workOrders = nullptr;
  CutListRunApi* cutListRun = nullptr;
  OptimizeApi* optimize = nullptr;
  OffsetsApi* offsets = nullptr;
  SetupApi* setup = nullptr;
  PrintingApi* printing = nullptr;
};

// The stand-ins of every interface: each does nothing (or answers "not available") and notes
// its calls when a recorder is attached.
struct StandInApis {
  ShellApi shell;
  DriveApi drive;
  PlcApi plc;
  DriveReportsApi driveReports;
  AuxDevicesApi devices;
  DefectingApi defecting;
  PusherRunApi pusher;
  AutoPusherApi autoPusher;
  WorkOrdersApi workOrders;
  CutListRunApi cutListRun;
  OptimizeApi optimize;
  OffsetsApi offsets;
  SetupApi setup;
  PrintingApi printing;

  StationApis table() {
    return {&shell,      &drive,      &plc,      &driveReports, &devices, &defecting, &pusher,
            &autoPusher, &workOrders, &cutListRun, &optimize,   &offsets, &setup,
            &printing};
  }
  // Every stand-in notes into one recorder.
  void setRecorder(const SubsystemApi::Recorder& r) {
    for (SubsystemApi* a : std::initializer_list<SubsystemApi*>{
             &shell, &drive, &plc, &driveReports, &devices, &defecting, &pusher, &autoPusher,
             &workOrders, &cutListRun, &optimize, &offsets, &setup, &printing})
      a->setRecorder(r);
  }
};

}  // namespace tsst
