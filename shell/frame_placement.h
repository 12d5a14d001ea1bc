#pragma once
// Where the frame goes at start-up when a placement was stored: kept inside the screen it starts
// on, so a station moved to a smaller monitor still shows its buttons.
#include "platform/ui/twips.h"

namespace tsst {

// The stored place of a frame kept inside an area (the desktop's work area): a side longer than
// the area's is shortened to it, never below the least size given; then the frame is moved into
// the area, and where it is larger than the area even at its least it starts at the area's left
// or top edge. A frame that lies inside already keeps its place.
ui::TwRect KeepFrameInside(const ui::TwRect& stored, const ui::TwRect& area, double leastWidth,
                           double leastHeight);

}  // namespace tsst
