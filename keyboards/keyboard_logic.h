#pragma once
// The rules of the on-screen keyboard, apart from any window: caps lock, the one-shot shift and
// which of the host's fields is active. Every key works on the active field's text and always
// at its end (a touch key never types at the caret); the host hands the text in and writes the
// result back, so the keyboard keeps no copy of what was typed.
#include <QChar>
#include <QString>
#include <cstdint>
#include <vector>

namespace tsst::keyboards {

// A key that types one of two characters: lower without SHIFT, upper with it.
struct SymbolKey {
  const char* control;  // its control's name ("Command39")
  char lower;
  char upper;
  int blanksBefore;   // blanks before the upper symbol in the caption
  int blanksBetween;  // blanks between the upper and the lower symbol
};

// The twenty two-symbol keys, in the order of the rows.
const std::vector<SymbolKey>& symbolKeys();
// The caption of a two-symbol key: blanks, upper, blanks, lower, so that the narrow key shows
// the upper symbol above the lower one. An ampersand is doubled (a single one would mark a
// mnemonic and not show).
QString symbolCaption(const SymbolKey& key);

class KeyboardLogic {
 public:
  // fieldCount: the number of the host's fields (at least 1).
  explicit KeyboardLogic(int fieldCount = 1);

  int fieldCount() const { return fieldCount_; }

  // Caps lock: 0 off, 1 on.
  int16_t CAPS = 0;
  // One-shot shift: 1 while pending for the next letter or two-symbol key.
  int16_t SHFT = 0;
  // Index of the active field.
  int16_t FieldNum = 0;

  // Each key takes the active field's text and returns its new text.
  QString PressLetterKey(QChar letter, const QString& text);
  QString PressSymbolKey(QChar lower, QChar upper, const QString& text);
  QString PressSpaceBar(const QString& text) const;
  QString PressBackspace(const QString& text) const;
  QString PressClear(const QString& text) const;
  void PressCaps();
  void PressShift();

  // A field took the focus; an index that names no field is ignored.
  void SetActiveField(int index);
  // ENTER: the next field, past the last one the first again.
  void NextField();
  // The host is shown: caps and shift off, the first field active.
  void ResetKeyboard();

 private:
  int fieldCount_;
};

}  // namespace tsst::keyboards
