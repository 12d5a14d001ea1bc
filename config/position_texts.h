#pragma once
// The position and kerf labels of the run screens, as the shell publishes them whenever their
// inputs change (a position report, the kerf, the units, the offset, the entry mode, the
// language). Each screen follows them and writes only its own labels.
#include <string>
#include <vector>

#include "config/observable.h"

namespace tsst {

namespace ui {
class Screen;
}

struct PositionText {
  std::string screen;
  std::string control;
  std::string text;
  bool operator==(const PositionText&) const = default;
};

using PositionTexts = Observable<std::vector<PositionText>>;

// Writes the screen's position labels now and whenever the texts change (only labels whose
// text changed are rewritten: a moving stop reports many times a second).
void FollowPositionTexts(ui::Screen& screen, const PositionTexts& texts);

}  // namespace tsst
