/*
 * Turns key presses into edits of one of four text fields and keeps the highlight state that goes
 * with them. Select or SelectOverwrite picks the field, then SendAKey changes its text. overwrite_
 * and tealField_ are set and cleared together, so a field is teal exactly as long as its overwrite
 * is armed.
 */
#include "cutlist_run/manual_part_keys.h"

#include <cctype>

namespace tsst::cutlist_run {

const std::array<ManualKey, 45>& ManualKeyboard() {
  // Letters send upper case, and SendAKey lowers them when neither SHIFT nor CAPS is on. Keys that
  // send 0 belong to Tab, ToggleCaps and Shift: SendAKey would append the 0 as a character.
  static const std::array<ManualKey, 45> keys = {{
      {"Command39", -1, "1", '1', 0},  {"Command40", -1, "2", '2', 0},
      {"Command41", -1, "3", '3', 0},  {"Command42", -1, "4", '4', 0},
      {"Command43", -1, "5", '5', 0},  {"Command44", -1, "6", '6', 0},
      {"Command45", -1, "7", '7', 0},  {"Command46", -1, "8", '8', 0},
      {"Command47", -1, "9", '9', 0},  {"Command48", -1, "0", '0', 0},
      {"Command9", -1, "-", '-', 0},   {"Command26", -1, "BACKSPACE", kBackSpaceKey, 0},
      {"Command12", 0, "TAB", 0, 1},   {"Command51", -1, "q", 'Q', 1},
      {"Command2", -1, "w", 'W', 1},   {"Command3", -1, "e", 'E', 1},
      {"Command4", -1, "r", 'R', 1},   {"Command5", -1, "t", 'T', 1},
      {"Command6", -1, "y", 'Y', 1},   {"Command7", -1, "u", 'U', 1},
      {"Command8", -1, "i", 'I', 1},   {"Command1", -1, "o", 'O', 1},
      {"Command10", -1, "p", 'P', 1},  {"Command12", 1, "TAB", 0, 1},
      {"Command14", -1, "CAPS", 0, 2}, {"Command15", -1, "a", 'A', 2},
      {"Command16", -1, "s", 'S', 2},  {"Command17", -1, "d", 'D', 2},
      {"Command18", -1, "f", 'F', 2},  {"Command19", -1, "g", 'G', 2},
      {"Command20", -1, "h", 'H', 2},  {"Command21", -1, "j", 'J', 2},
      {"Command22", -1, "k", 'K', 2},  {"Command23", -1, "l", 'L', 2},
      {"Command27", -1, "SHIFT", 0, 3}, {"Command28", -1, "z", 'Z', 3},
      {"Command29", -1, "x", 'X', 3},  {"Command30", -1, "c", 'C', 3},
      {"Command31", -1, "v", 'V', 3},  {"Command32", -1, "b", 'B', 3},
      {"Command33", -1, "n", 'N', 3},  {"Command34", -1, "m", 'M', 3},
      {"Command36", -1, ".", '.', 3},  {"Command25", -1, "SHIFT", 0, 3},
      {"Command38", -1, "SPACE BAR", ' ', 4},
  }};
  return keys;
}

std::string ManualKeyCaption(const ManualKey& key, bool capsOn) {
  std::string caption = key.caption;
  // The length test leaves "TAB" or "SHIFT" as it is.
  if (caption.size() == 1 && std::isalpha(static_cast<unsigned char>(caption[0])))
    caption[0] = static_cast<char>(capsOn ? std::toupper(caption[0]) : std::tolower(caption[0]));
  return caption;
}

bool ManualPartKeys::SendAKey(char key) {
  char c = key;
  // A BACKSPACE uses up a pending SHIFT too, even on an empty field.
  if (shiftOn_ || capsOn_)
    shiftOn_ = false;  // SHIFT and CAPS keep the key's own case; a SHIFT lasts one key
  else
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  std::string& f = text_[active_];
  if (c != kBackSpaceKey) {
    // With "12.5" armed, 7 gives "7" and a following 0 gives "70".
    if (overwrite_) {
      overwrite_ = false;
      tealField_ = -1;
      f = std::string(1, c);
    } else {
      f += c;
    }
    return true;
  }
  if (f.empty()) return false;  // nothing to take off: the overwrite stays armed
  // An armed BACKSPACE empties "12.5" whole; unarmed it leaves "12.".
  if (overwrite_) {
    overwrite_ = false;
    tealField_ = -1;
    f.clear();
  } else {
    f.pop_back();
  }
  return true;
}

void ManualPartKeys::DeselectAll() {
  tealField_ = -1;
  barShown_.fill(false);
  overwrite_ = false;
}

// Deselecting first leaves one bar shown and drops an armed overwrite. The field indexes the
// arrays directly, so it must be 0 to 3.
void ManualPartKeys::Select(int field) {
  DeselectAll();
  active_ = field;
  barShown_[field] = true;
}

void ManualPartKeys::SelectOverwrite(int field) {
  // Select comes first because it clears the overwrite armed below.
  Select(field);
  overwrite_ = true;
  tealField_ = field;
}

uint32_t ManualPartKeys::FieldColour(int field) const {
  return field == tealField_ ? kOverwriteColour : kFieldColour;
}

uint32_t ManualPartKeys::Pulse() {
  static constexpr uint32_t kSteps[4] = {0x004000, 0x008000, 0x00C000, 0x008000};
  // The step is shared by the four bars, so a newly selected field continues the cycle where the
  // last one stopped.
  barColour_[active_] = kSteps[pulseStep_];
  pulseStep_ = (pulseStep_ + 1) % 4;
  return barColour_[active_];
}

}  // namespace tsst::cutlist_run
