#pragma once
// The formula editor's keyboard and key filter as rules: which box each on-screen key types
// into, the one-shot SHIFT and CAPS of the label box, the formula letters the formula box takes
// (always as capitals), and the filter that a physical keyboard's and a paste's characters pass
// through on their way into the formula box. The editor applies what a key answers to its two
// boxes; its boxes' focus events set LabelHasFocus.
#include <string>

namespace tsst::presets {

enum class CalcBox { None, Label, Formula };

// What a key does to the boxes: append text (or take the last character off) at the end of
// one box, leaving the caret at the end and the focus there.
struct CalcKeyAction {
  CalcBox box = CalcBox::None;  // None: nothing changes, not even the focus
  std::string append;
  bool backspace = false;
};

class FormulaKeyboard {
 public:
  int LabelHasFocus = 0;  // 1: the label box received the focus last
  int ShiftOn = 0;        // a SHIFT is pending for the next letter
  int CapsOn = 0;         // letters into the label box in capitals; the letter keys show it

  // A letter key, by its lower-case letter.
  CalcKeyAction Letter(char letter);
  // The digits and ( ) + - * / < > = , .
  CalcKeyAction Symbol(char c) const;
  CalcKeyAction SpaceBar() const;
  CalcKeyAction Backspace() const;
  // The box TAB moves to (caret at its end).
  CalcBox Tab() const;
  void Caps() { CapsOn = CapsOn == 0 ? 1 : 0; }
  void Shift() { ShiftOn = 1; }

  // The box the keys address.
  CalcBox receiving() const { return LabelHasFocus != 0 ? CalcBox::Label : CalcBox::Formula; }
};

// The letters a formula may hold (IIF, AND and the variables), in lower case.
inline constexpr char kFormulaLetters[] = "adfinxyz";

// A character typed while the formula box has the focus (its code): the character that goes in,
// or 0 when it is dropped. Backspace, the digits, ( ) * + , - . / < = > and the formula letters
// pass; the formula letters in lower case become capitals.
int FormulaKeyFilter(int code);

// Text put into the formula box other than by its own keys (typed, pasted, dropped): the text
// before and after the edit. Only what the edit inserted passes the key filter, character by
// character; the rest of the box is left as it stands. caretAfter, the caret after the edit,
// stands after what was inserted and tells it apart where the text around is alike. caret in
// the result: after what was let in.
struct FilteredEdit {
  std::u16string text;
  int caret = 0;
};
FilteredEdit FilterFormulaInsertion(const std::u16string& before, const std::u16string& after,
                                    int caretAfter);

}  // namespace tsst::presets
