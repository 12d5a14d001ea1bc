#pragma once
// The run-time kerf adjustment's rules: what the current stop of a saw plan is (a part end, the
// target length of the last part completed), the figures of the kerf screen, and the move of
// the stops still ahead for a new kerf. Lengths are display units; none of it shows anything.
#include <string>

#include "pusher/saw_plan.h"

namespace tsst {

// A plan is running (boardActive), its cursor lies on a stop and that stop ends a part.
bool CurrentStopIsEndOfPart(const cSawBoard* plan, bool boardActive);
// The target length of the last part completed (the nearest part end at or before the
// cursor), as text; "NONE" when there is none.
std::string CurrentPartLength(const cSawBoard* plan, bool boardActive);

// Moves the stops after the current one for a kerf change from oldKerf to newKerf: each part
// end within a clear stretch by its count of kerfs, the next stretch pushed clear of a moved
// end, the parts that end beyond the last clear board dropped, the targets rewritten. Stops
// off the board (negative positions: loader and clamp stops, the loader's return to its low
// limit) keep their place and target. The number of parts dropped.
int AdjustRunKerf(cSawBoard* plan, bool boardActive, double oldKerf, double newKerf,
                  double unitsPerInch);

// The kerf screen's Compute: the measured length checked against its target, then the
// adjustment (rounded to 4 decimals) and the new kerf as the screen shows them. A failed
// check leaves message set (the text to queue) and ok false.
struct KerfComputation {
  bool ok = false;
  std::string message;
  std::string adjustment;
  std::string newKerf;
};
KerfComputation ComputeKerf(const std::string& currentKerf, const std::string& targetLength,
                            const std::string& measuredLength);

// The messages that tell the operator how many parts the change dropped ("" for none).
std::string RemovedPartsMessage(int removedParts);

}  // namespace tsst
