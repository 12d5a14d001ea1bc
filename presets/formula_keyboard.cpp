#include "presets/formula_keyboard.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tsst::presets {
namespace {
bool formulaLetter(char lower) { return std::strchr(kFormulaLetters, lower) != nullptr && lower != '\0'; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

CalcKeyAction FormulaKeyboard::Letter(char letter) {
  const char l = lower(letter);
  if (LabelHasFocus == 0) {
    // Only the letters of IIF, AND and the variables, always in capitals; any other letter
    // leaves everything as it is, a pending SHIFT included.
    if (!formulaLetter(l)) return {};
    ShiftOn = 0;
    return {CalcBox::Formula, std::string(1, upper(l)), false};
  }
  char typed = CapsOn ? upper(l) : l;
  if (ShiftOn == 1) {
    typed = upper(l);
    ShiftOn = 0;
  }
  return {CalcBox::Label, std::string(1, typed), false};
}

CalcKeyAction FormulaKeyboard::Symbol(char c) const { return {receiving(), std::string(1, c), false}; }

CalcKeyAction FormulaKeyboard::SpaceBar() const {
  if (LabelHasFocus == 0) return {};
  return {CalcBox::Label, " ", false};
}

CalcKeyAction FormulaKeyboard::Backspace() const { return {receiving(), "", true}; }

CalcBox FormulaKeyboard::Tab() const { return LabelHasFocus == 1 ? CalcBox::Formula : CalcBox::Label; }

int FormulaKeyFilter(int code) {
  if (code == 8) return code;                   // Backspace
  if (code >= 40 && code <= 57) return code;    // ( ) * + , - . / and the digits
  if (code >= 60 && code <= 62) return code;    // < = >
  if (code >= 0 && code < 128) {
    const char c = static_cast<char>(code);
    if (formulaLetter(c)) return code - 32;
    if (c >= 'A' && c <= 'Z' && formulaLetter(lower(c))) return code;
  }
  return 0;
}

FilteredEdit FilterFormulaInsertion(const std::u16string& before, const std::u16string& after,
                                    int caretAfter) {
  // What the edit left of the old text: the longest common end that lies after the caret and,
  // of the rest, the longest common beginning. Between them stands what was inserted.
  const size_t most = std::min(before.size(), after.size());
  const size_t caret = std::clamp<size_t>(caretAfter < 0 ? 0 : static_cast<size_t>(caretAfter), 0, after.size());
  size_t tail = 0;
  while (tail < most && tail < after.size() - caret &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  size_t head = 0;
  while (head < most - tail && before[head] == after[head]) ++head;
  std::u16string inserted;
  for (size_t i = head; i < after.size() - tail; ++i) {
    const int code = FormulaKeyFilter(after[i]);
    if (code != 0) inserted.push_back(static_cast<char16_t>(code));
  }
  FilteredEdit out;
  out.text = after.substr(0, head) + inserted + after.substr(after.size() - tail);
  out.caret = static_cast<int>(head + inserted.size());
  return out;
}

}  // namespace tsst::presets
