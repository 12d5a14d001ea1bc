#pragma once
// The table of every subsystem's interface: one slot each, pointing at the subsystem's stand-in
// until the composition root wires the built implementation. Only the composition root (and
// tests, through it) sees this table; every other part is handed the slots it calls.
#include <memory>
#include <vector>

#include "boards/api/defecting_api.h"
#include "cutlist/api/optimize_api.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "devices/api/bin_lights_api.h"
#include "devices/api/inkjet_api.h"
#include "devices/api/remote_api.h"
#include "labels/api/printing_api.h"
#include "parts_processor/api/processor_api.h"
#include "presets/api/offsets_api.h"
#include "pusher/api/auto_pusher_api.h"
#include "pusher/api/pusher_run_api.h"
#include "setup/api/setup_api.h"
#include "shell/api/shell_api.h"
#include "shell/station.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/api/drive_reports_api.h"
#include "vadadevoru/api/plc_api.h"
#include "work_orders/api/work_orders_api.h"

namespace tsst {

// The stand-ins, each doing nothing (or answering "not available").
struct StandIns {
  ShellStandIn shell;
  DriveStandIn drive;
  PlcStandIn plc;
  DriveReportsStandIn driveReports;
  RemoteStandIn remote;
  InkJetStandIn inkJet;
  BinLightsStandIn binLights;
  DefectingStandIn defecting;
  PusherRunStandIn pusher;
  AutoPusherStandIn autoPusher;
  WorkOrdersStandIn workOrders;
  CutListRunStandIn cutListRun;
  OptimizeStandIn optimize;
  OffsetsStandIn offsets;
  SetupStandIn setup;
  PrintingStandIn printing;
  ProcessorStandIn processor;
};

struct StationApis final : StationWiring {
  StandIns standIns;
  Slot<ShellApi> shell{standIns.shell};
  Slot<DriveApi> drive{standIns.drive};
  Slot<PlcApi> plc{standIns.plc};
  Slot<DriveReportsApi> driveReports{standIns.driveReports};
  Slot<RemoteApi> remote{standIns.remote};
  Slot<InkJetApi> inkJet{standIns.inkJet};
  Slot<BinLightsApi> binLights{standIns.binLights};
  Slot<DefectingApi> defecting{standIns.defecting};
  Slot<PusherRunApi> pusher{standIns.pusher};
  Slot<AutoPusherApi> autoPusher{standIns.autoPusher};
  Slot<WorkOrdersApi> workOrders{standIns.workOrders};
  Slot<CutListRunApi> cutListRun{standIns.cutListRun};
  Slot<OptimizeApi> optimize{standIns.optimize};
  Slot<OffsetsApi> offsets{standIns.offsets};
  Slot<SetupApi> setup{standIns.setup};
  Slot<PrintingApi> printing{standIns.printing};
  Slot<ProcessorApi> processor{standIns.processor};
  // What the wiring built that no screen owns (the label settings), kept as long as the slots.
  std::vector<std::shared_ptr<void>> subsystems;

  ShellPlugs plugs() override {
    return {shell,  drive,      plc,        driveReports, remote,  inkJet, binLights, defecting,
            pusher, autoPusher, workOrders, cutListRun,   offsets, setup,  printing,
            processor};
  }
};

// The table a station was built with (it keeps it until everything it built is gone).
inline StationApis& ApisOf(Station& station) {
  return static_cast<StationApis&>(station.wiring());
}

}  // namespace tsst
