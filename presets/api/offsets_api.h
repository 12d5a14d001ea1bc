#pragma once
// The offset presets (frmNewOffsets) as the rest of the station reaches them.
#include <functional>
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

// The choice in force as the positioning screens show it on their Offset button and picture.
struct OffsetChoice {
  double value = 0;         // the active offset, display units
  std::string caption;      // label, CR LF, "Offset =" and the offset as stored
  std::string picturePath;  // the picture to show; empty: no picture

  // The caption as a button shows it: its lines broken at LF alone.
  std::string shownCaption() const {
    std::string out;
    for (char c : caption)
      if (c != '\r') out += c;
    return out;
  }
};

class OffsetsApi : public SubsystemApi {
 public:
  // The offset the operator selected (display units), added to every typed target; 0 when
  // none is selected.
  virtual double ActiveOffset() = 0;
  // No offset selected: the active offset becomes 0.
  virtual void ResetOffsetToZero() = 0;
  // Shows the offsets screen in front, sized to the frame; returns at once.
  virtual void Display() = 0;
  // Each screen with an Offset button follows the choice: the follower is told every choice
  // the operator makes (not the start-up reset, which leaves the buttons as they are).
  virtual void FollowChoice(std::function<void(const OffsetChoice&)> follower) = 0;
};

// Until the offsets are built: no offset is ever selected.
class OffsetsStandIn : public OffsetsApi {
 public:
  double ActiveOffset() override { return 0; }
  void ResetOffsetToZero() override {}
  void Display() override {}
  void FollowChoice(std::function<void(const OffsetChoice&)>) override {}
};

}  // namespace tsst
