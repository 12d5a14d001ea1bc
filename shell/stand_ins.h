#pragma once
// The stand-ins of subsystems not built yet whose callers need more than "nothing": each keeps
// the least behaviour the rest of the station relies on, on the subsystem's placeholder screen
// (the run flags of the cut-list screen, the zero offset, the work order's idle buttons, the
// pusher run's readiness for a saw cycle, the pendant test lamps, the loader buttons and the
// MDrive set-up screen). Each also notes its calls like every stand-in. Building a
// subsystem replaces its stand-in in the station's interface table.
#include <memory>

#include "app/api/station_apis.h"

namespace tsst {

class Station;

class PlaceholderStandIns {
 public:
  explicit PlaceholderStandIns(Station& station);
  ~PlaceholderStandIns();
  // Points the table's entries at these stand-ins.
  void install(StationApis& apis);
  void setRecorder(const SubsystemApi::Recorder& r);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tsst
