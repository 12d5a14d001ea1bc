#include "app/station_builder.h"

#include <memory>

#include "app/wiring.h"
#include "cutlist/layout.h"

namespace tsst {

StationOptions ProductionOptions(StationHooks hooks) {
  StationOptions options;
  options.hooks = std::move(hooks);
  auto apisOwner = std::make_unique<StationApis>();
  StationApis& apis = *apisOwner;
  options.wiring = std::move(apisOwner);
  auto built = std::make_shared<Built>();

  // The screens by name; the table makes them in its own order, after the wiring below.
  registerKeyboardScreens(options, apis);
  registerDeviceScreens(options, built);
  registerProcessorMenuScreens(options, apis, built);
  registerProcessorMappingScreens(options, built);
  registerProcessorEditingScreens(options, apis, built);
  registerProcessorExtrasScreens(options, apis, built);
  registerProcessorConversionScreens(options, apis, built);
  registerCutListSettingsScreens(options, apis);
  registerSetupScreens(options, apis, built);
  registerCutListScreens(options, apis, built);
  registerCutListRunScreens(options, apis, built);
  registerDriveAlarmScreens(options, built);
  registerLabelScreens(options, apis, built);
  registerWorkOrderScreens(options, apis, built);
  registerPresetScreens(options, apis, built);
  registerPusherScreens(options, apis, built);
  registerPusherDialogs(options, apis, built);
  registerScannerScreens(options);

  // What the screens need made before them, in this order.
  options.wireApis = [built, &apis](Station& s) {
    // The offsets first: the screens with an Offset button follow its choice as they are made.
    wireOffsets(s, apis, built);
    wireCutListRun(s, apis, built);
    wireProcessor(s, apis, built);
    wireOpenListFollowers(s, built);
    // The drive's reactions before the setup screen, which reads their start-up state.
    wireDriveReactions(s, apis, built);
    wireSetup(s, apis, built);
    wireWorkOrders(s, apis, built);
    // The label settings and the bin lights read the layout's column names from one copy of
    // Layout.mdb of their own, loaded at their first lookup.
    auto columns = std::make_shared<cutlist::LayoutColumnNames>(s.services().folders);
    wireLabels(s, apis, built, columns);
    wireBinLights(s, apis, built, columns);
    wirePusher(s, apis, built);
    // The menu's part of the processor slot goes over the core wired above.
    wireProcessorMenu(s, apis, built);
  };
  return options;
}

std::unique_ptr<Station> BuildStation(StationHooks hooks) {
  return std::make_unique<Station>(ProductionOptions(std::move(hooks)));
}

}  // namespace tsst
