// The formula editor's keyboard and key filter without a screen: the one-shot SHIFT and CAPS of
// the label box, the formula letters in capitals, and typed or pasted text into the formula box.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "presets/formula_keyboard.h"

namespace tsst::presets {
namespace {

// Presses keys ("a", "SHIFT", "CAPS", "TAB", "SPACE", "BS", or a symbol) on a keyboard and
// keeps the two boxes' texts as the editor would.
struct Boxes {
  FormulaKeyboard keys;
  std::string label, formula;
  void press(const std::string& key) {
    CalcKeyAction a;
    if (key == "SHIFT") return keys.Shift();
    if (key == "CAPS") return keys.Caps();
    if (key == "TAB") {
      keys.LabelHasFocus = keys.Tab() == CalcBox::Label ? 1 : 0;
      return;
    }
    if (key == "SPACE") a = keys.SpaceBar();
    else if (key == "BS") a = keys.Backspace();
    else if (key[0] >= 'a' && key[0] <= 'z') a = keys.Letter(key[0]);
    else a = keys.Symbol(key[0]);
    if (a.box == CalcBox::None) return;
    std::string& text = a.box == CalcBox::Label ? label : formula;
    if (a.backspace) {
      if (!text.empty()) text.pop_back();
    } else {
      text += a.append;
    }
  }
  void press(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) press(k);
  }
};

TEST(FormulaKeyboard, ShiftAndCapsInTheLabelBox) {
  Boxes b;
  b.keys.LabelHasFocus = 1;
  b.press({"a", "SHIFT", "a", "a"});
  EXPECT_EQ(b.label, "aAa");
  // SHIFT is no toggle, and symbol keys do not use it up.
  b.press({"SHIFT", "SHIFT", "1", "b", "b"});
  EXPECT_EQ(b.label, "aAa1Bb");
  // CAPS: capitals, also right after SHIFT, which it uses up; CAPS again: lower case.
  b.press({"CAPS", "q", "SHIFT", "q", "CAPS", "q", "SPACE", "BS", "BS"});
  EXPECT_EQ(b.label, "aAa1BbQQ");
  EXPECT_EQ(b.keys.ShiftOn, 0);
  EXPECT_EQ(b.keys.CapsOn, 0);
}

TEST(FormulaKeyboard, TheFormulaBoxTakesOnlyFormulaLettersAsCapitals) {
  Boxes b;  // a freshly shown editor types into the formula box
  b.press({"i", "i", "f", "(", "x", ">", "y", ",", "x", ",", "y", ")", "+", "z"});
  EXPECT_EQ(b.formula, "IIF(X>Y,X,Y)+Z");
  b.formula.clear();
  b.press({"CAPS", "a", "n", "d", "CAPS"});
  EXPECT_EQ(b.formula, "AND");
  // Other letters and the space bar do nothing, and leave a pending SHIFT for the label box.
  b.press({"SHIFT", "q", "SPACE", "TAB", "q"});
  EXPECT_EQ(b.formula, "AND");
  EXPECT_EQ(b.label, "Q");
  // A formula letter uses up SHIFT.
  b.press({"TAB", "SHIFT", "x", "TAB", "q"});
  EXPECT_EQ(b.formula, "ANDX");
  EXPECT_EQ(b.label, "Qq");
  // Backspace takes the last character of the box addressed; an empty box stays empty.
  b.press({"BS", "BS", "BS", "TAB", "BS", "BS", "BS", "BS", "BS"});
  EXPECT_EQ(b.label, "");
  EXPECT_EQ(b.formula, "");
  EXPECT_EQ(b.keys.Backspace().box, CalcBox::Formula);
}

TEST(FormulaKeyboard, KeyFilterOfTheFormulaBox) {
  for (char c : std::string("0123456789()*+,-./<=>ADFINXYZ\b")) EXPECT_EQ(FormulaKeyFilter(c), c) << c;
  for (char c : std::string("adfinxyz")) EXPECT_EQ(FormulaKeyFilter(c), c - 32) << c;
  for (char c : std::string(" qQbB;:'\"&^\\!?_\t\r\n[]{}|`~@#$%")) EXPECT_EQ(FormulaKeyFilter(c), 0) << c;
  EXPECT_EQ(FormulaKeyFilter(0xE9), 0);
  EXPECT_EQ(FormulaKeyFilter(-1), 0);
}

// Only what an edit inserted is filtered, wherever the caret stood; the rest stays as it is.
TEST(FormulaKeyboard, PastedTextIsFilteredLikeTypedKeys) {
  struct Case {
    std::u16string before, after;
    int caret;
    std::u16string text;
    int newCaret;
  };
  int n = 0;
  for (const Case& c : std::vector<Case>{
           {u"", u"x * 2", 5, u"X*2", 3},
           {u"X+1", u"X+1\r\nSIN(1)", 11, u"X+1IN(1)", 8},
           {u"(X)", u"(x-q0.75)", 8, u"(X-0.75)", 7},
           {u"x+1", u"xx+1", 2, u"xX+1", 2},        // the file's own lower-case x stays
           {u"X+1", u"y", 1, u"Y", 1},              // the whole text replaced
           {u"X+1", u"X1", 1, u"X1", 1},            // a deletion passes
           {u"2", u"2é€", 3, u"2", 1},
       }) {
    const FilteredEdit f = FilterFormulaInsertion(c.before, c.after, c.caret);
    EXPECT_TRUE(f.text == c.text) << "case " << n;
    EXPECT_EQ(f.caret, c.newCaret) << "case " << n;
    ++n;
  }
}

// Random insertions anywhere in random texts: the text around stays as it was, and what was
// inserted comes in filtered, the caret after it.
TEST(FormulaKeyboard, RandomInsertionsKeepTheTextAround) {
  std::mt19937 random(51);
  const std::u16string alphabet = u"0123456789()*+,-./<=>ADFINXYZadfinxyz qQ;\n\"é";
  auto text = [&](size_t most) {
    std::u16string t(random() % (most + 1), u' ');
    for (char16_t& c : t) c = alphabet[random() % alphabet.size()];
    return t;
  };
  for (int n = 0; n < 5000; ++n) {
    const std::u16string before = text(12), inserted = text(6);
    const size_t at = random() % (before.size() + 1);
    std::u16string filtered;
    for (char16_t c : inserted)
      if (FormulaKeyFilter(c) != 0) filtered.push_back(static_cast<char16_t>(FormulaKeyFilter(c)));
    const std::u16string after = before.substr(0, at) + inserted + before.substr(at);
    const FilteredEdit f = FilterFormulaInsertion(before, after, static_cast<int>(at + inserted.size()));
    ASSERT_TRUE(f.text == before.substr(0, at) + filtered + before.substr(at)) << n;
    ASSERT_EQ(f.caret, static_cast<int>(at + filtered.size())) << n;
  }
}

}  // namespace
}  // namespace tsst::presets
