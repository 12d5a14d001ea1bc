#pragma once
// The offset editor's keyboard as rules: which box each key types into, the one-shot SHIFT,
// CAPS and the case the letter keys show. The editor applies what a key answers to its two
// boxes; its boxes' focus events set LabelHasFocus.
#include <string>

namespace tsst::presets {

enum class EditorBox { None, Label, Offset };

// What a key does to the boxes: append text (or take the last character off) at the end of
// one box, leaving the caret at the end and the focus there.
struct KeyAction {
  EditorBox box = EditorBox::None;  // None: nothing changes, the focus stays
  std::string append;
  bool backspace = false;
};

class OffsetKeyboard {
 public:
  int LabelHasFocus = 0;  // 1: the label box received the focus last
  int ShiftOn = 0;
  int CapsOn = 0;
  bool captionsUpper = false;  // the letter keys' captions

  // A letter key (its lower-case letter).
  KeyAction Letter(char letter);
  // The digits, "-" and ".".
  KeyAction Character(char c);
  KeyAction SpaceBar();
  KeyAction Backspace();
  // The box TAB moves to (caret at its end).
  EditorBox Tab() const;
  void Caps();
  void LeftShift();
  void RightShift();

 private:
  EditorBox addressed() const { return LabelHasFocus ? EditorBox::Label : EditorBox::Offset; }
};

}  // namespace tsst::presets
