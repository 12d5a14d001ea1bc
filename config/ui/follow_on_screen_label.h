#pragma once
// A screen's on-screen label box follows the label text its run publishes: each new text is
// shown at the on-screen label font size the label settings keep.
#include <string>

#include "config/observable.h"

class QTextEdit;

namespace tsst {

class Settings;

void FollowOnScreenLabel(QTextEdit* box, const Observable<std::string>& text, const Settings& settings);

}  // namespace tsst
