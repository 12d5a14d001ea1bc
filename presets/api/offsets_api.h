#pragma once
// The offset presets (frmNewOffsets) as the rest of the station reaches them.
#include "config/api/subsystem_api.h"

namespace tsst {

class OffsetsApi : public SubsystemApi {
 public:
  // The offset the operator selected (display units), added to every typed target; 0 when
  // none is selected.
  virtual double ActiveOffset() = 0;
  // No offset selected: the active offset becomes 0.
  virtual void ResetOffsetToZero() = 0;
  // Shows the offsets screen in front, sized to the frame; returns at once.
  virtual void Display() = 0;
};

// Until the offsets are built: no offset is ever selected.
class OffsetsStandIn : public OffsetsApi {
 public:
  double ActiveOffset() override { return 0; }
  void ResetOffsetToZero() override {}
  void Display() override {}
};

}  // namespace tsst
