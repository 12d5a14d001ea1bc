/*
 * Turns each key press into a KeyAction for the caller to apply, and touches no box itself.
 * LabelHasFocus, which the caller keeps current, picks the box, while ShiftOn and CapsOn pick a
 * letter's case.
 */
#include "presets/offset_keyboard.h"

#include <cctype>

namespace tsst::presets {

KeyAction OffsetKeyboard::Letter(char letter) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (LabelHasFocus == 0) {
    // The offset box takes no letters but X and Y, always in upper case.
    if (lower != 'x' && lower != 'y') return {};
    // Only X and Y get this far, so a refused letter leaves a pending SHIFT for the next key.
    ShiftOn = 0;
    return {EditorBox::Offset, std::string(1, upper), false};
  }
  char typed = CapsOn ? upper : lower;
  if (ShiftOn == 1) {
    // SHIFT does not invert CAPS: with both on, d still gives D.
    typed = upper;
    ShiftOn = 0;
    captionsUpper = false;
  }
  return {EditorBox::Label, std::string(1, typed), false};
}

KeyAction OffsetKeyboard::Character(char c) { return {addressed(), std::string(1, c), false}; }

KeyAction OffsetKeyboard::SpaceBar() {
  if (LabelHasFocus == 0) return {};
  return {EditorBox::Label, " ", false};
}

KeyAction OffsetKeyboard::Backspace() {
  return {addressed(), "", true};
}

EditorBox OffsetKeyboard::Tab() const {
  return LabelHasFocus == 1 ? EditorBox::Offset : EditorBox::Label;
}

void OffsetKeyboard::Caps() {
  CapsOn = CapsOn == 0 ? 1 : 0;
  captionsUpper = CapsOn == 1;
}

void OffsetKeyboard::LeftShift() {
  ShiftOn = 1;
  captionsUpper = true;
}

void OffsetKeyboard::RightShift() { ShiftOn = 1; }

}  // namespace tsst::presets
