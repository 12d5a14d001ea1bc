#include "shell/presets_file.h"

#include <gtest/gtest.h>

#include "config/data_folders.h"
#include "platform/fs/paths.h"
#include "platform/ini/ini.h"
#include "shell/main_entry.h"
#include "shell/preset_rules.h"
#include "tests/support/temp_home.h"

namespace tsst {
namespace {

class PresetsFile : public ::testing::Test {
 protected:
  DataFolders state;
  void SetUp() override {
    state.useForTests("C:\\VadadevoruRunTimeFiles\\tsst", false);
    std::filesystem::create_directories(file().parent_path());
  }
  std::filesystem::path file() {
    return fs::homeFolder() / "C" / "VadadevoruRunTimeFiles" / "tsst" / "Presets.ini";
  }
  std::array<std::string, kPresetPages + 1> titles{"", "Page 1", "Doors", "", "Page 4"};
};

TEST_F(PresetsFile, AMissingFileGivesDefaultNamesAndEmptyPresets) {
  PresetTables t;
  t.PresetLabels[1][1] = "stale";
  LoadPresets(state, t);
  EXPECT_EQ(t.PresetPageName[2], "Page 2");
  EXPECT_EQ(t.PresetLabels[1][1], "");
  EXPECT_EQ(t.PresetPositions[4][56], "");
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(PresetsFile, LinesReadAsLabelAndPosition) {
  test::writeText(file(),
                  "[PresetPage1]\r\nName=Frames\r\n7=Stile,36.5\r\n8=,36.5\r\n9=Stile,\r\n"
                  "10=Stile,abc\r\n11=A,B,36\r\n12=no comma\r\n13=Rail,-2.25\r\n"
                  "[PresetPage2]\r\nName=\r\n");
  PresetTables t;
  LoadPresets(state, t);
  struct Case {
    int i;
    const char *label, *pos;
  } cases[] = {{7, "Stile", "36.5"}, {8, "", "36.5"}, {9, "", ""},   {10, "", ""},
               {11, "A,B", "36"},    {12, "", ""},     {13, "Rail", "-2.25"}, {14, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(t.PresetLabels[1][c.i], c.label) << c.i;
    EXPECT_EQ(t.PresetPositions[1][c.i], c.pos) << c.i;
  }
  EXPECT_EQ(t.PresetPageName[1], "Frames");
  EXPECT_EQ(t.PresetPageName[2], "Page 2");  // an empty name reads as the default
}

TEST_F(PresetsFile, ALongLabelNeverChangesThePosition) {
  // Cut at 511 characters, "<508 x>,12.5" read back as the position 12.
  PresetTables t;
  LoadPresets(state, t);
  const std::pair<int, size_t> cases[] = {{1, 507}, {2, 508}, {3, 509}, {4, 600}, {5, 2000}};
  for (auto [i, n] : cases) {
    t.PresetLabels[1][i] = std::string(n, 'L');
    t.PresetPositions[1][i] = "12.5";
  }
  ASSERT_TRUE(SavePresets(state, t, titles));
  PresetTables back;
  LoadPresets(state, back);
  for (auto [i, n] : cases) {
    EXPECT_EQ(back.PresetPositions[1][i], "12.5") << n;
    EXPECT_EQ(back.PresetLabels[1][i], std::string(n, 'L')) << n;
  }
}

TEST_F(PresetsFile, SaveWritesEveryKeyAndRoundTripsCommasInLabels) {
  PresetTables t;
  LoadPresets(state, t);
  t.PresetLabels[2][7] = "Stile, left";
  t.PresetPositions[2][7] = "36.5";
  t.PresetLabels[3][56] = "";
  t.PresetPositions[3][56] = "12";
  ASSERT_TRUE(SavePresets(state, t, titles));
  IniFile ini(file());
  for (int k = 1; k <= 4; ++k) {
    EXPECT_TRUE(ini.has("PresetPage" + std::to_string(k), "Name"));
    for (int i = 1; i <= 56; ++i) EXPECT_TRUE(ini.has("PresetPage" + std::to_string(k), std::to_string(i)));
  }
  EXPECT_EQ(ini.get("PresetPage1", "1"), ",");
  EXPECT_EQ(ini.get("PresetPage2", "Name"), "Doors");

  PresetTables back;
  LoadPresets(state, back);
  EXPECT_EQ(back.PresetLabels, t.PresetLabels);
  EXPECT_EQ(back.PresetPositions, t.PresetPositions);
  EXPECT_EQ(back.PresetPageName[2], "Doors");
  EXPECT_EQ(back.PresetPageName[3], "Page 3");  // an empty title saves an empty name
}

// Every number the station writes into a preset, the increment label or the entry is read back
// by the reader of that place as the same number: the writers never use an exponent that the
// readers would stop at, and a stored position is read whole.
TEST_F(PresetsFile, EveryNumberWrittenReadsBackAsItself) {
  const double values[] = {0.00005, 1e-7,    5e-324, 36.75,  0.1 + 0.2, 2.5,
                           123456.789012345678, 1e15, 1e15 + 0.25, 1.2345678901234568e17,
                           1e300,   1.7976931348623157e308};
  for (const double v : values) {
    SCOPED_TRACE(v);
    // The main screen: the increment label and the entry after a fraction key are read by the
    // leading-number and the whole-number readers.
    for (const double signedValue : {v, -v}) {
      const std::string text = mainscreen::Plain(signedValue);
      EXPECT_EQ(mainscreen::LeadingValue(text), signedValue) << text;
      EXPECT_EQ(mainscreen::WholeNumber(text), signedValue) << text;
    }
    // A preset set from an accepted entry, saved, loaded and read as its position.
    PresetTables t;
    presets::ApplyEntry(t, 3, 9, v, "Part");
    ASSERT_TRUE(SavePresets(state, t, titles));
    PresetTables back;
    LoadPresets(state, back);
    EXPECT_EQ(presets::PresetPosition(back.PresetPositions[3][10]), v)
        << back.PresetPositions[3][10];
  }
  // The moves that used to go to the mantissa: 0.00005 x 3468 is 0.1734, not 5 x 3468.
  PresetTables t;
  presets::ApplyEntry(t, 1, 0, 0.00005, "Thin");
  EXPECT_EQ(presets::PresetMove(t.PresetPositions[1][1], 0, 3468), "0.1734");
  // A file written before holds positions in the exponent form; they are read whole.
  test::writeText(file(), "[PresetPage1]\r\n1=Thin,5E-05\r\n2=Long,1E+15\r\n");
  LoadPresets(state, t);
  EXPECT_EQ(presets::PresetPosition(t.PresetPositions[1][1]), 0.00005);
  EXPECT_EQ(presets::PresetMove(t.PresetPositions[1][1], 0, 3468), "0.1734");
  EXPECT_EQ(presets::PresetPosition(t.PresetPositions[1][2]), 1e15);
  EXPECT_EQ(presets::PresetPosition(""), std::nullopt);
  EXPECT_EQ(presets::PresetPosition("abc"), std::nullopt);
  // A fraction key's sum is shown as the station shows numbers, and the entry reads it whole.
  EXPECT_EQ(mainscreen::AddFraction("999999999999999.5", 15), "1000000000000000");
  EXPECT_EQ(mainscreen::AddFraction("15.2871", 23), "16.0371");
  EXPECT_EQ(mainscreen::EntryTarget(mainscreen::AddFraction("999999999999999.5", 15), {1, 0, 0}),
            1e15);
}

}  // namespace
}  // namespace tsst
