#include "shell/presets_file.h"

#include <gtest/gtest.h>

#include "config/data_folders.h"
#include "platform/fs/paths.h"
#include "platform/ini/ini.h"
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

}  // namespace
}  // namespace tsst
