// The keyboard's rules and the dialogs' rules, without a window.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "keyboards/dialog_rules.h"
#include "keyboards/keyboard_logic.h"

namespace tsst::keyboards {
namespace {

// Presses keys named as on the keyboard: a capital letter is its letter key, another single
// character the two-symbol key that types it without SHIFT; SHIFT, CAPS, SPACE, BS, CLEAR.
QString type(KeyboardLogic& kb, QString text, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) {
    if (k == "SHIFT") {
      kb.PressShift();
    } else if (k == "CAPS") {
      kb.PressCaps();
    } else if (k == "SPACE") {
      text = kb.PressSpaceBar(text);
    } else if (k == "BS") {
      text = kb.PressBackspace(text);
    } else if (k == "CLEAR") {
      text = kb.PressClear(text);
    } else if (k.size() == 1 && k[0] >= 'A' && k[0] <= 'Z') {
      // The name is a capital whatever the state of the keyboard; PressLetterKey lowers it unless
      // caps or shift is on, so "Q" alone types "q".
      text = kb.PressLetterKey(QChar(k[0]), text);
    } else {
      // A name that matches no branch and no key in the table leaves the text as it was and fails
      // the test by name. EXPECT does not stop the run, so the remaining keys are still pressed.
      bool found = false;
      // Only the lower symbol is matched, so a shifted one is written as two presses: "SHIFT", "1"
      // gives "!", while "!" by itself is not found.
      for (const SymbolKey& s : symbolKeys())
        if (k.size() == 1 && s.lower == k[0]) {
          text = kb.PressSymbolKey(QChar(s.lower), QChar(s.upper), text);
          found = true;
        }
      EXPECT_TRUE(found) << k;
    }
  }
  return text;
}

// One case: the keys are pressed in order on the start text, then the resulting text and both
// flags are compared.
struct Typing {
  const char* what;
  const char* start;
  std::vector<std::string> keys;
  const char* typed;
  int16_t caps, shift;  // state afterwards
};

TEST(KeyboardLogic, KeysChangeTheTextAtItsEndWithCapsAndOneShotShift) {
  // For example, in "caps keeps a pending shift" SHIFT sets SHFT to 1, the two CAPS presses take
  // CAPS to 1 and back to 0, and A then uses up the shift: "A" with both flags 0.
  const std::vector<Typing> cases = {
      {"plain letter", "", {"Q"}, "q", 0, 0},
      {"shift is one-shot", "", {"SHIFT", "Q", "Q"}, "Qq", 0, 0},
      {"shift twice still shifts one key", "", {"SHIFT", "SHIFT", "A", "B"}, "Ab", 0, 0},
      {"shift does not invert caps", "", {"CAPS", "SHIFT", "A", "B"}, "AB", 1, 0},
      {"caps leaves digits", "", {"CAPS", "1"}, "1", 1, 0},
      {"shifted symbol under caps", "", {"CAPS", "SHIFT", "1"}, "!", 1, 0},
      {"caps off again", "", {"CAPS", "X", "CAPS", "X"}, "Xx", 0, 0},
      {"shift waits over the space bar", "", {"SHIFT", "SPACE", "1"}, " !", 0, 0},
      {"shift waits over backspace", "XY", {"SHIFT", "BS", "A"}, "XA", 0, 0},
      {"shift waits over clear", "XY", {"SHIFT", "CLEAR", "A"}, "A", 0, 0},
      {"clear keeps caps and shift", "XY", {"CAPS", "SHIFT", "CLEAR"}, "", 1, 1},
      {"caps keeps a pending shift", "", {"SHIFT", "CAPS", "CAPS", "A"},
       "A", 0, 0},
      {"backspace on empty", "", {"BS", "BS"}, "", 0, 0},
      {"backspace drops one", "AB", {"BS"}, "A", 0, 0},
      {"appends to what is there", "AB", {"C", "SPACE", "7"}, "ABc 7", 0, 0},
      {"every symbol unshifted", "",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "[", "]", "\\", ";", "'", ",",
        ".", "/"},
       "1234567890-=[]\\;',./", 0, 0},
  };
  for (const Typing& c : cases) {
    // A new keyboard for each case, since some end with caps or shift still on and would change
    // the next one.
    KeyboardLogic kb(1);
    // type() works on kb by reference, so it has to run before the flags are read below.
    EXPECT_EQ(type(kb, c.start, c.keys), QString(c.typed)) << c.what;
    EXPECT_EQ(kb.CAPS, c.caps) << c.what;
    EXPECT_EQ(kb.SHFT, c.shift) << c.what;
  }
  // Every symbol with SHIFT: the shifted one, and no grave accent or tilde anywhere.
  KeyboardLogic kb(1);
  QString shifted;
  for (const SymbolKey& s : symbolKeys()) {
    // Pressed anew for each symbol, because PressSymbolKey clears the shift it uses.
    kb.PressShift();
    shifted = kb.PressSymbolKey(QChar(s.lower), QChar(s.upper), shifted);
  }
  // The text follows the order of symbolKeys(), so reordering that table fails here too.
  EXPECT_EQ(shifted, "!@#$%^&*()_+{}|:\"<>?");
  EXPECT_FALSE(shifted.contains('~') || shifted.contains('`'));
}

TEST(KeyboardLogic, BackspaceTakesAWholeCharacterTypedOnAPhysicalKeyboard) {
  KeyboardLogic kb(1);
  // The text has three code units; its last two are a surrogate pair, so backspace cuts two and
  // leaves one.
  const QString withEmoji = QString("A") + QString::fromUtf8("\xF0\x9F\x98\x80");  // two units
  EXPECT_EQ(kb.PressBackspace(withEmoji), "A");
  // The accented letter is two bytes in UTF-8 but a single code unit in a QString, so only one
  // unit goes.
  EXPECT_EQ(kb.PressBackspace(QString::fromUtf8("\xC3\xA9t\xC3\xA9")), QString::fromUtf8("\xC3\xA9t"));
}

TEST(KeyboardLogic, EnterWalksTheFieldsAndResetStartsAgain) {
  KeyboardLogic four(4);
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    four.NextField();
    seen.push_back(four.FieldNum);
  }
  // With four fields the step from 3 reaches 4, which is the field count, and wraps to 0; the
  // fifth step leaves field 1 active for the checks below.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
  // ENTER leaves caps and a pending shift alone.
  four.PressCaps();
  four.PressShift();
  four.NextField();
  EXPECT_EQ(four.FieldNum, 2);
  EXPECT_EQ(four.CAPS, 1);
  EXPECT_EQ(four.SHFT, 1);
  // A field that takes the focus becomes active; an index of no field changes nothing.
  four.SetActiveField(3);
  EXPECT_EQ(four.FieldNum, 3);
  // Valid indexes are 0 to 3, so 4 and -1 lie just outside either end.
  four.SetActiveField(4);
  four.SetActiveField(-1);
  EXPECT_EQ(four.FieldNum, 3);
  // Field 3, caps and shift are all set at this point, so each check after the reset sees a real
  // change.
  four.ResetKeyboard();
  EXPECT_EQ(four.FieldNum, 0);
  EXPECT_EQ(four.CAPS, 0);
  EXPECT_EQ(four.SHFT, 0);

  // With a single field the next one is the same field: 0 + 1 reaches the count of 1 and wraps to
  // 0.
  KeyboardLogic one(1);
  one.NextField();
  EXPECT_EQ(one.FieldNum, 0);
}

TEST(KeyboardLogic, SymbolKeyCaptionsAndControls) {
  // The blanks come from the key's two counts: "Command39" has 3 and 8, giving three blanks, "!",
  // eight blanks, "1".
  const std::vector<std::pair<const char*, const char*>> captions = {
      {"Command39", "   !        1"}, {"Command40", "  @      2"}, {"Command45", "   &&      7"},
      {"Command48", "    )       0"}, {"Command13", "   |       \\"},
      {"Command25", "   \"       '"}, {"Command24", "    :        ;"},
      {"Command37", "   ?       /"},
  };
  for (const auto& [control, caption] : captions) {
    // Without this flag a control missing from the table would pass with nothing compared.
    bool found = false;
    for (const SymbolKey& s : symbolKeys())
      if (std::string(s.control) == control) {
        EXPECT_EQ(symbolCaption(s), QString(caption)) << control;
        found = true;
      }
    EXPECT_TRUE(found) << control;
  }
  // A set drops duplicates, so two keys sharing a control name would bring the count below 20.
  std::set<std::string> controls;
  for (const SymbolKey& s : symbolKeys()) controls.insert(s.control);
  EXPECT_EQ(controls.size(), 20u);
}

TEST(DialogRules, FileNameEndsInCsvInLowerCase) {
  // An ending counts only with its dot and in full, in either case: "csv" and "bar1.csvx" still
  // get ".csv" added.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"BAR1", "BAR1.csv"},
      {"bar1.csv", "bar1.csv"},
      {"BAR1.CSV", "BAR1.csv"},  // not BAR1.CSV.csv
      {"cuts.Csv", "cuts.csv"},
      {"", ".csv"},
      {"csv", "csv.csv"},
      {".csv", ".csv"},
      {"CSV", "CSV.csv"},
      {"bar1.csvx", "bar1.csvx.csv"},
      {"bar1csv", "bar1csv.csv"},
      {" spaced name ", " spaced name .csv"},  // no trimming
      {"/home/op/C/Cutlists/BAR 7.csv", "/home/op/C/Cutlists/BAR 7.csv"},
  };
  for (const auto& [typed, result] : cases)
    EXPECT_EQ(csvFileName(typed), QString(result)) << typed;
}

TEST(DialogRules, InsertedLengthIsFormattedWhenItIsANumber) {
  // Numbers get three decimals, rounded, so 1234.5678 shows as 1234.568; blanks around a number
  // are accepted, and text that is no number is shown as typed.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"12.5", "Length = 12.500"}, {"0", "Length = 0.000"},
      {"1234.5678", "Length = 1234.568"}, {"12345.5", "Length = 12345.500"},
      {" 7 ", "Length = 7.000"}, {"-3", "Length = -3.000"},
      {"", "Length = "}, {"12 1/2", "Length = 12 1/2"}, {"abc", "Length = abc"},
  };
  for (const auto& [box, text] : cases) EXPECT_EQ(lengthLabel(box), QString(text)) << box;
}

TEST(DialogRules, TheLabelDialogKeepsACutRowThatHasALengthBox) {
  LabelRow row;
  EXPECT_FALSE(row.row());
  EXPECT_TRUE(row.open(0));
  EXPECT_EQ(row.row(), 0);
  EXPECT_TRUE(row.open(41));
  EXPECT_EQ(row.row(), 41);
  // Row 41 is still held when the loop starts, so the first pass shows that a refused open also
  // drops the row kept before.
  for (int notARow : {42, 50, 100, 102, 104, -1}) {
    EXPECT_FALSE(row.open(notARow)) << notARow;
    EXPECT_FALSE(row.row()) << notARow;
  }
}

}  // namespace
}  // namespace tsst::keyboards
