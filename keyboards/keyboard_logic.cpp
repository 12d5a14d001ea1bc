#include "keyboards/keyboard_logic.h"

#include <algorithm>

namespace tsst::keyboards {

const std::vector<SymbolKey>& symbolKeys() {
  static const std::vector<SymbolKey> keys = {
      {"Command39", '1', '!', 3, 8},  {"Command40", '2', '@', 2, 6},
      {"Command41", '3', '#', 2, 7},  {"Command42", '4', '$', 3, 7},
      {"Command43", '5', '%', 2, 6},  {"Command44", '6', '^', 3, 7},
      {"Command45", '7', '&', 3, 6},  {"Command46", '8', '*', 3, 8},
      {"Command47", '9', '(', 3, 8},  {"Command48", '0', ')', 4, 7},
      {"Command49", '-', '_', 3, 7},  {"Command50", '=', '+', 3, 7},
      {"Command11", '[', '{', 3, 8},  {"Command12", ']', '}', 4, 8},
      {"Command13", '\\', '|', 3, 7}, {"Command24", ';', ':', 4, 8},
      {"Command25", '\'', '"', 3, 7}, {"Command35", ',', '<', 3, 8},
      {"Command36", '.', '>', 3, 8},  {"Command37", '/', '?', 3, 7},
  };
  return keys;
}

QString symbolCaption(const SymbolKey& key) {
  const QString upper = key.upper == '&' ? QStringLiteral("&&") : QString(QChar(key.upper));
  return QString(key.blanksBefore, QChar(' ')) + upper + QString(key.blanksBetween, QChar(' ')) +
         QChar(key.lower);
}

KeyboardLogic::KeyboardLogic(int fieldCount) : fieldCount_(std::max(1, fieldCount)) {}

QString KeyboardLogic::PressLetterKey(QChar letter, const QString& text) {
  // SHIFT gives the capital whether or not caps lock is on; it does not invert caps lock.
  if (SHFT == 1) {
    SHFT = 0;
    return text + letter.toUpper();
  }
  return text + (CAPS == 1 ? letter.toUpper() : letter.toLower());
}

QString KeyboardLogic::PressSymbolKey(QChar lower, QChar upper, const QString& text) {
  // Caps lock plays no part: the digit keys type digits with caps lock on.
  if (SHFT == 1) {
    SHFT = 0;
    return text + upper;
  }
  return text + lower;
}

QString KeyboardLogic::PressSpaceBar(const QString& text) const { return text + QChar(' '); }

QString KeyboardLogic::PressBackspace(const QString& text) const {
  if (text.isEmpty()) return text;
  // A character typed on a physical keyboard may take two code units; it goes as a whole.
  qsizetype n = 1;
  if (text.size() >= 2 && text.back().isLowSurrogate() && text.at(text.size() - 2).isHighSurrogate())
    n = 2;
  return text.left(text.size() - n);
}

QString KeyboardLogic::PressClear(const QString&) const { return {}; }

void KeyboardLogic::PressCaps() { CAPS = CAPS == 0 ? 1 : 0; }

// Not a toggle: a second SHIFT leaves the shift pending.
void KeyboardLogic::PressShift() { SHFT = 1; }

void KeyboardLogic::SetActiveField(int index) {
  if (index >= 0 && index < fieldCount_) FieldNum = static_cast<int16_t>(index);
}

void KeyboardLogic::NextField() {
  FieldNum = static_cast<int16_t>(FieldNum + 1 >= fieldCount_ ? 0 : FieldNum + 1);
}

void KeyboardLogic::ResetKeyboard() {
  CAPS = 0;
  SHFT = 0;
  FieldNum = 0;
}

}  // namespace tsst::keyboards
