#pragma once
// Where the boards of pusher mode come from: the cut list, the batch screen or the auto pusher.
// The numbers are the ones the station has always compared and shown.
#include <cstdint>

namespace tsst {

enum class RunSource : int16_t { CutList = 0, Batch = 1, AutoPusher = 2 };

}  // namespace tsst
