#pragma once
// A screen's own part of what the shell publishes. Each screen subscribes for itself and sets
// only its own controls: its position and kerf labels (the rows of the position texts with its
// name), its captions in the language in force (the rows of the language table with its name,
// and the few captions built apart) and, through the drive link, its on-target lamp.
namespace tsst {

namespace ui {
class Screen;
}
class Settings;
class ShellState;

// Sets the screen's captions for the language whenever it is published.
void FollowLanguage(ui::Screen& screen, const ShellState& state, const Settings& settings);

}  // namespace tsst
