#pragma once
// What pusher mode keeps for the whole program while a board goes from its defect marks to its
// last cut: one set, owned by the station and handed to the parts of pusher mode that read or
// write it. The board's objects live here from the defect input until the run releases them;
// "Nothing" is an empty pointer.
#include <memory>

#include "boards/knots.h"
#include "pusher/saw_plan.h"

namespace tsst {

struct PusherModeState {
  // The defect list of the board being marked or worked.
  std::unique_ptr<cKnots> CurrentKnots;
  // The saw plan of the board being run.
  std::unique_ptr<cSawBoard> CurrentSawBoard;
};

}  // namespace tsst
