/*
 * Fits a stored frame into an area by applying one clamp first to the horizontal side, then to the
 * vertical.
 */
#include "shell/frame_placement.h"

#include <algorithm>

namespace tsst {

namespace {

// One side: its length and start within [areaStart, areaStart + areaLength].
void keepInside(double& start, double& length, double areaStart, double areaLength,
                double least) {
  length = std::max(std::min(length, areaLength), least);
  const double areaEnd = areaStart + areaLength;
  if (start + length > areaEnd) start = areaEnd - length;
  // Comes last so the start edge wins: a least length of 500 in an area from 0 to 400 gives start
  // -100 above, then 0 here.
  if (start < areaStart) start = areaStart;
}

}  // namespace

ui::TwRect KeepFrameInside(const ui::TwRect& stored, const ui::TwRect& area, double leastWidth,
                           double leastHeight) {
  ui::TwRect r = stored;
  keepInside(r.left, r.width, area.left, area.width, leastWidth);
  keepInside(r.top, r.height, area.top, area.height, leastHeight);
  return r;
}

}  // namespace tsst
