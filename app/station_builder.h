#pragma once
// The composition root: the one place that knows every subsystem. It builds the station with
// the table of interface slots, each built subsystem's screens registered under their names and
// its implementation wired into its slot; what is not built yet keeps its stand-in.
#include <memory>

#include "app/station_apis.h"
#include "shell/station.h"

namespace tsst {

// The station as the program runs it. hooks: the program's (or a test's) seams of start-up.
std::unique_ptr<Station> BuildStation(StationHooks hooks = {});

// The same options, for a test that adds fakes of its own before the station is built.
StationOptions ProductionOptions(StationHooks hooks = {});

}  // namespace tsst
