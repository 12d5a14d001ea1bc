/*
 * Checks that what SaveSetting stores comes back unchanged from GetSetting, kept apart by
 * application and section, with the default for what was not saved. Both tests begin by expecting
 * a default, so their keys must not be in the store yet.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/fs/paths.h"

namespace tsst {
namespace {

TEST(Registry, SettingsAreKeptPerApplicationAndSection) {
  const std::string app = "C:\\VadadevoruRunTimeFiles\\tsst";
  EXPECT_EQ(GetSetting(app, "Settings", "MainLeft", "0"), "0");
  EXPECT_TRUE(SaveSetting(app, "Settings", "MainLeft", "120"));
  EXPECT_TRUE(SaveSetting(app, "Settings", "Option3", "1101101"));
  EXPECT_TRUE(SaveSetting("C:\\VadadevoruRunTimeFiles\\other", "Settings", "MainLeft", "7"));
  // Saved as "Settings" and "MainLeft": the lookup ignores case in both names.
  EXPECT_EQ(GetSetting(app, "settings", "mainleft"), "120");
  EXPECT_EQ(GetSetting(app, "Settings", "Option3", "x"), "1101101");
  EXPECT_EQ(GetSetting("C:\\VadadevoruRunTimeFiles\\other", "Settings", "MainLeft"), "7");
  EXPECT_EQ(GetSetting(app, "Other", "MainLeft", "d"), "d");
  EXPECT_TRUE(SaveSetting(app, "Settings", "Empty", ""));
  EXPECT_EQ(GetSetting(app, "Settings", "Empty", "d"), "");  // a stored empty text is a value
  // A leading blank, quotes, trailing blanks and a 600-character text must each survive; every
  // pass overwrites the same key.
  for (const std::string& v :
       std::vector<std::string>{" .5", "\"quoted\"", "a  ", std::string(600, 'x')}) {
    EXPECT_TRUE(SaveSetting(app, "Settings", "Exact", v));
    EXPECT_EQ(GetSetting(app, "Settings", "Exact"), v);
  }
  EXPECT_TRUE(std::filesystem::exists(fs::homeFolder() / "registry.ini"));
}

TEST(Registry, AProgramFolderNameWithABracketIsReadBack) {
  // The window placement of a program kept in "C:\Saw]2" was written at every exit and never read.
  const std::string app = "C:\\Saw]2\\tsst";
  for (int exitNo = 0; exitNo < 3; ++exitNo) {
    EXPECT_EQ(GetSetting(app, "Settings", "MainLeft", "d"), exitNo == 0 ? "d" : "120");
    for (const char* key : {"MainLeft", "MainTop", "MainWidth"})
      EXPECT_TRUE(SaveSetting(app, "Settings", key, "120"));
  }
  auto bytes = fs::readFile(fs::homeFolder() / "registry.ini");
  ASSERT_TRUE(bytes);
  // Nine saves over three passes must share one section header. The count covers the whole file,
  // so a section left by another test would fail it too.
  EXPECT_EQ(std::count(bytes->begin(), bytes->end(), '['), 1) << *bytes;
}

}  // namespace
}  // namespace tsst
