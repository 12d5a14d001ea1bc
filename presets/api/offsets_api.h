#pragma once
// The offset presets (frmNewOffsets) as start-up reaches them before they are built.
#include "config/api/subsystem_api.h"

namespace tsst {

class OffsetsApi : public SubsystemApi {
 public:
  // No offset selected: ActiveOffset becomes 0.
  virtual void ResetOffsetToZero() { note("frmNewOffsets.ResetOffsetToZero"); }
  // Shows the offsets screen in front, sized to the frame; returns at once.
  virtual void Display() { note("frmNewOffsets.Display"); }
};

}  // namespace tsst
