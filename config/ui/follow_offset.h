#pragma once
// A screen's Offset button and picture follow the offset the operator chooses: the button
// takes the choice's caption, the picture its picture (cleared when it has none or it cannot
// be read).
#include "config/api/subsystem_api.h"
#include "presets/api/offsets_api.h"

class QAbstractButton;
class QLabel;

namespace tsst {

void FollowOffsetChoice(Slot<OffsetsApi>& offsets, QAbstractButton* button, QLabel* picture);

}  // namespace tsst
