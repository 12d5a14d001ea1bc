// The offset presets' rules without a screen: numbers and captions, the value of an offset,
// Offsets.ini's keys and DEFINE's rule, and the editor keyboard's case and box rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini/ini.h"
#include "presets/offset_keyboard.h"
#include "presets/offsets_ini.h"
#include "tests/support/temp_home.h"

namespace tsst::presets {
namespace {

TEST(OffsetsRules, NumbersAndCaptions) {
  EXPECT_EQ(PresetNumber(0, 0), 1);
  EXPECT_EQ(PresetNumber(0, 11), 12);
  EXPECT_EQ(PresetNumber(1, 0), 13);
  EXPECT_EQ(PageNumberCaption(1), "Page Number 2");
  EXPECT_EQ(PageNameCaption(0, ""), "Page 1 Name");
  EXPECT_EQ(PageNameCaption(0, "Glass"), "Glass");
  EXPECT_EQ(PresetCaption("Glass stop", "1.25"), "Glass stop (1.25)");
  EXPECT_EQ(PresetCaption("Glass stop", ""), "");  // a label without an offset shows nothing
  EXPECT_EQ(ChoiceCaption("Glass", "1.5"), "Glass\r\nOffset =1.5");
  EXPECT_EQ(ChoiceCaption("", "NONE"), "\r\nOffset =NONE");
}

TEST(OffsetsRules, OffsetValuesAndWhichCanBeChosen) {
  struct Case {
    const char* text;
    double value;
    bool chosen;
  };
  for (const Case& c : std::vector<Case>{{"1.5", 1.5, true},
                                         {"-2", -2, true},
                                         {"2.5 mm", 2.5, true},
                                         {" 1 2", 12, true},
                                         {"1e1", 10, true},
                                         {"0", 0, false},
                                         {"0.000", 0, false},
                                         {"abc", 0, false},
                                         {"", 0, false}}) {
    EXPECT_DOUBLE_EQ(OffsetValue(c.text), c.value) << c.text;
    EXPECT_EQ(CanChoose(c.text), c.chosen) << c.text;
  }
}

TEST(OffsetsIniFile, KeysInTheirOrderAndRefusedValues) {
  const std::string path = (test::home() / "Offsets.ini").string();
  OffsetsIni ini(path);
  // No file: everything reads empty.
  EXPECT_EQ(ini.read().Preset(13).offset, "");
  EXPECT_EQ(ini.read().PageName(0), "");
  ASSERT_TRUE(ini.WritePreset(13, {"/p/a.jpg", "Glass", "1.5"}));
  ASSERT_TRUE(ini.WritePageName(1, "Doors"));
  ASSERT_TRUE(ini.WriteZeroImage("/p/zero.jpg"));
  const std::string text = test::readText(path);
  EXPECT_NE(text.find("[Offsets]\r\nImage13=/p/a.jpg\r\nOffset13=1.5\r\nLabel13=Glass\r\nImage0=/p/zero.jpg\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("[PageNames]\r\nPage2=Doors\r\n"), std::string::npos) << text;
  const OffsetsIni::Snapshot read = ini.read();
  EXPECT_EQ(read.Preset(13).label, "Glass");
  EXPECT_EQ(read.PageName(1), "Doors");
  EXPECT_EQ(read.ZeroImage(), "/p/zero.jpg");
  // A line break would add keys of its own: refused, and the stored value stays.
  EXPECT_FALSE(ini.WritePreset(13, {"/p/a.jpg", "Glass\r\nOffset14=9", "1.5"}));
  EXPECT_FALSE(ini.WritePageName(1, "A\nB"));
  EXPECT_EQ(ini.read().Preset(13).label, "Glass");
  EXPECT_EQ(ini.read().Preset(14).offset, "");
}

TEST(OffsetsIniFile, DefineNeedsAllowEditYes) {
  const std::string path = (test::home() / "Offsets.ini").string();
  OffsetsIni ini(path);
  EXPECT_TRUE(ini.AllowEdit());  // empty: "Yes" is written and taken
  EXPECT_EQ(ReadIni("OffsetsSettings", "AllowEdit", path), "Yes");
  for (const char* value : {"YES", "yes", "yEs"}) {
    WriteIni("OffsetsSettings", "AllowEdit", value, path);
    EXPECT_TRUE(ini.AllowEdit()) << value;
  }
  for (const char* value : {"no", "Y", "true"}) {
    WriteIni("OffsetsSettings", "AllowEdit", value, path);
    EXPECT_FALSE(ini.AllowEdit()) << value;
  }
}

// Types a sequence of keys and answers what the label box and the offset box hold.
struct Typist {
  OffsetKeyboard keys;
  std::string label, offset;
  void apply(const KeyAction& a) {
    if (a.box == EditorBox::None) return;
    std::string& box = a.box == EditorBox::Label ? label : offset;
    if (a.backspace) {
      if (!box.empty()) box.pop_back();
    } else {
      box += a.append;
    }
    keys.LabelHasFocus = a.box == EditorBox::Label;
  }
  void letters(const std::string& s) {
    for (char c : s) apply(keys.Letter(c));
  }
};

TEST(OffsetKeyboardRules, ShiftCapsAndTheirCaptions) {
  Typist t;
  t.keys.LabelHasFocus = 1;
  t.letters("a");
  t.keys.LeftShift();
  EXPECT_TRUE(t.keys.captionsUpper);
  t.letters("aa");
  EXPECT_EQ(t.label, "aAa");
  EXPECT_FALSE(t.keys.captionsUpper);
  // A digit keeps a pending SHIFT for the next letter.
  t.keys.LeftShift();
  t.apply(t.keys.Character('5'));
  EXPECT_EQ(t.keys.ShiftOn, 1);
  t.letters("a");
  EXPECT_EQ(t.label, "aAa5A");
  EXPECT_EQ(t.keys.ShiftOn, 0);
  // SHIFT twice does not toggle.
  t.label.clear();
  t.keys.LeftShift();
  t.keys.LeftShift();
  t.letters("bc");
  EXPECT_EQ(t.label, "Bc");
  // CAPS, then SHIFT: both letters upper case, the captions lower after the shifted one.
  t.label.clear();
  t.keys.Caps();
  EXPECT_TRUE(t.keys.captionsUpper);
  t.keys.LeftShift();
  t.letters("d");
  EXPECT_FALSE(t.keys.captionsUpper);
  EXPECT_EQ(t.keys.CapsOn, 1);
  t.letters("e");
  EXPECT_EQ(t.label, "DE");
  t.keys.Caps();
  EXPECT_EQ(t.keys.CapsOn, 0);
  // The right SHIFT: upper case without changing the captions.
  t.label.clear();
  t.keys.RightShift();
  EXPECT_FALSE(t.keys.captionsUpper);
  t.letters("ff");
  EXPECT_EQ(t.label, "Ff");
  EXPECT_FALSE(t.keys.captionsUpper);
}

TEST(OffsetKeyboardRules, TheOffsetBoxTakesDigitsAndXYOnly) {
  Typist t;
  t.keys.LabelHasFocus = 0;
  t.keys.LeftShift();
  t.letters("k");  // nothing, and SHIFT stays pending
  EXPECT_EQ(t.offset, "");
  EXPECT_EQ(t.keys.ShiftOn, 1);
  t.letters("x");  // X, clearing SHIFT, captions left upper case
  EXPECT_EQ(t.keys.ShiftOn, 0);
  EXPECT_TRUE(t.keys.captionsUpper);
  t.letters("y");
  t.apply(t.keys.SpaceBar());  // no space in an offset
  for (char c : std::string("12.5")) t.apply(t.keys.Character(c));
  EXPECT_EQ(t.offset, "XY12.5");
  EXPECT_EQ(t.label, "");
  t.apply(t.keys.Backspace());
  EXPECT_EQ(t.offset, "XY12.");
  // TAB alternates: three presses from the offset box end in the label box.
  for (int i = 0; i < 3; ++i) t.keys.LabelHasFocus = t.keys.Tab() == EditorBox::Label;
  EXPECT_EQ(t.keys.LabelHasFocus, 1);
  // In the label box x is an ordinary letter.
  t.letters("x");
  t.apply(t.keys.SpaceBar());
  EXPECT_EQ(t.label, "x ");
}

}  // namespace
}  // namespace tsst::presets
