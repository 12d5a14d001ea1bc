#include "app/station_builder.h"

namespace tsst {

StationOptions ProductionOptions(StationHooks hooks) {
  StationOptions options;
  options.hooks = std::move(hooks);
  return options;
}

std::unique_ptr<Station> BuildStation(StationHooks hooks) {
  return std::make_unique<Station>(ProductionOptions(std::move(hooks)));
}

}  // namespace tsst
