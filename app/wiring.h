#pragma once
// The composition root's parts, one a subsystem: each register* function puts a subsystem's
// screens into the options' table by name, each wire* function makes what the subsystem builds
// before the screen table (its implementations of interfaces, wired into their slots). Only the
// root's own files see this.
#include <functional>
#include <memory>
#include <string>

#include "app/station_apis.h"
#include "shell/parent_form.h"
#include "shell/station.h"

namespace tsst {

class DriveReactions;
class frmAutoPusher;
class frmDefecting;
class frmTalArray;
class DefectInput;
class LabelPrinter;
class PusherBoardOptimiser;
class PusherRun;
namespace cutlist {
class frmOptimize;
class LayoutColumnNames;
}  // namespace cutlist
namespace cutlist_run {
class CutListRun;
}
namespace db {
class Connection;
}
namespace parts_processor {
class PartsProcessor;
}
namespace presets {
class frmNewOffsets;
struct PresetsState;
}  // namespace presets
namespace setup {
class frmSetup;
}
namespace work_orders {
class frmBatchScreen;
class frmWorkOrder;
}  // namespace work_orders

// What the wiring made before the screen table is built, for the screens it registers.
struct Built {
  cutlist::frmOptimize* optimize = nullptr;
  cutlist_run::CutListRun* run = nullptr;
  DriveReactions* reactions = nullptr;
  frmTalArray* talArray = nullptr;
  LabelPrinter* labels = nullptr;
  PusherRun* pusherRun = nullptr;
  frmAutoPusher* autoPusher = nullptr;
  work_orders::frmWorkOrder* workOrder = nullptr;
  work_orders::frmBatchScreen* batch = nullptr;
  DefectInput* defects = nullptr;
  PusherBoardOptimiser* optimiser = nullptr;
  frmDefecting* defecting = nullptr;
  presets::frmNewOffsets* offsets = nullptr;
  presets::PresetsState* presetsState = nullptr;
  parts_processor::PartsProcessor* processor = nullptr;
  setup::frmSetup* setup = nullptr;
  // CREATE TALASTOP PROCESS FILE(S) whole, for the conversion screen's hook: the screen's
  // PLPDef connection and LastFileOpenedName in, true when the working table was emptied.
  std::function<bool(std::shared_ptr<db::Connection>, const std::string&)> createProcessFiles;
};
using BuiltPtr = std::shared_ptr<Built>;

// ---- Screens, registered by name (the table makes them in its own order) ----
void registerKeyboardScreens(StationOptions& options, StationApis& apis);
void registerDeviceScreens(StationOptions& options, const BuiltPtr& built);
void registerDriveAlarmScreens(StationOptions& options, const BuiltPtr& built);
void registerProcessorMenuScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built);
void registerProcessorMappingScreens(StationOptions& options, const BuiltPtr& built);
void registerProcessorEditingScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built);
void registerProcessorExtrasScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built);
void registerProcessorConversionScreens(StationOptions& options, StationApis& apis,
                                        const BuiltPtr& built);
void registerCutListSettingsScreens(StationOptions& options, StationApis& apis);
void registerCutListScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built);
void registerCutListRunScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built);
void registerLabelScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built);
void registerSetupScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built);
void registerWorkOrderScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built);
void registerPresetScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built);
void registerPusherScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built);
void registerPusherDialogs(StationOptions& options, StationApis& apis, const BuiltPtr& built);
void registerScannerScreens(StationOptions& options);

// ---- What is made before the screens, in this order ----
void wireOffsets(Station& s, StationApis& apis, const BuiltPtr& built);
void wireCutListRun(Station& s, StationApis& apis, const BuiltPtr& built);
void wireProcessor(Station& s, StationApis& apis, const BuiltPtr& built);
void wireOpenListFollowers(Station& s, const BuiltPtr& built);
void wireDriveReactions(Station& s, StationApis& apis, const BuiltPtr& built);
void wireSetup(Station& s, StationApis& apis, const BuiltPtr& built);
void wireWorkOrders(Station& s, StationApis& apis, const BuiltPtr& built);
void wireLabels(Station& s, StationApis& apis, const BuiltPtr& built,
                const std::shared_ptr<cutlist::LayoutColumnNames>& columns);
void wireBinLights(Station& s, StationApis& apis, const BuiltPtr& built,
                   const std::shared_ptr<cutlist::LayoutColumnNames>& columns);
void wirePusher(Station& s, StationApis& apis, const BuiltPtr& built);
void wireProcessorMenu(Station& s, StationApis& apis, const BuiltPtr& built);

}  // namespace tsst
