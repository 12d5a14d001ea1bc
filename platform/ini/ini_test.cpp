/*
 * Checks INI reading and writing against exact file bytes under the test home folder. ReadIni and
 * WriteIni take a Windows path and finish one value per call, while an IniFile gathers changes in
 * memory until save() writes them. The tests lay down raw text or start without a file, then
 * compare what comes back, line ends included.
 */
#include "platform/ini/ini.h"

#include <gtest/gtest.h>

#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"

namespace tsst {
namespace {

// The Linux path of the file that kWin names: drive C: is the folder C under the home folder.
std::filesystem::path file() { return fs::homeFolder() / "C" / "Data" / "Test.ini"; }
const char* kWin = "C:\\Data\\Test.ini";

TEST(Ini, ReadFollowsTheProfileRules) {
  // Spaces around names and values are dropped, quotes come off but keep the space inside them,
  // and a line without an equals sign yields no key. Of the two scale keys the first wins.
  test::writeText(file(),
                  "; comment\r\n[System]\r\n  Scale  =  3466.0  \r\nQuoted=\"a b \"\r\n"
                  "Empty=\r\nNoEquals\r\n[OPTIONS]\r\nDemo=True\r\nscale=first\r\nSCALE=second\r\n");
  struct Case {
    const char *section, *key, *want;
  } cases[] = {
      {"System", "Scale", "3466.0"},   {"SYSTEM", "scale", "3466.0"}, {"system", "Quoted", "a b "},
      {"System", "Empty", ""},         {"System", "Missing", ""},     {"Nowhere", "Scale", ""},
      {"options", "DEMO", "True"},     {"Options", "Scale", "first"}, {"System", "NoEquals", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadIni(c.section, c.key, kWin), c.want) << c.section << "/" << c.key;
  EXPECT_EQ(ReadIni("System", "Scale", "C:\\Data\\Missing.ini"), "");
}

TEST(Ini, ReadIsLimitedTo511Characters) {
  std::string longValue(700, 'x');
  test::writeText(file(), "[S]\r\nK=" + longValue + "\r\n");
  // Of the 700 characters ReadIni hands back the first 511 with no sign of the cut; getWhole
  // returns all 700.
  EXPECT_EQ(ReadIni("S", "K", kWin), std::string(511, 'x'));
  EXPECT_EQ(IniFile(file()).getWhole("S", "K"), longValue);
}

TEST(Ini, WriteReplacesInPlaceAddsKeysAndSectionsAndKeepsEverythingElse) {
  test::writeText(file(),
                  "; keep me\r\n[System]\r\nScale=1\r\nForeign line\r\nOther = 2\r\n\r\n"
                  "[Options]\r\nDemo=False\r\n");
  EXPECT_TRUE(WriteIni("SYSTEM", "scale", "3466.0", kWin));  // in place, old spelling of the key
  EXPECT_TRUE(WriteIni("System", "New", "x", kWin));          // end of its section
  EXPECT_TRUE(WriteIni("Timers", "T1", "60", kWin));          // new section at the end
  // New goes before the blank line that closes its section, and the added section gets a blank
  // line ahead of it. "Other = 2" keeps its spaces because only the line of the key written
  // changes.
  EXPECT_EQ(test::readText(file()),
            "; keep me\r\n[System]\r\nScale=3466.0\r\nForeign line\r\nOther = 2\r\nNew=x\r\n\r\n"
            "[Options]\r\nDemo=False\r\n\r\n[Timers]\r\nT1=60\r\n");
}

TEST(Ini, WriteCreatesAMissingFileAndKeepsLfFiles) {
  EXPECT_FALSE(WriteIni("S", "K", "v", kWin));  // no folder: nothing is created
  std::filesystem::create_directories(file().parent_path());
  EXPECT_TRUE(WriteIni("S", "K", "v", kWin));
  EXPECT_EQ(test::readText(file()), "[S]\r\nK=v\r\n");
  test::writeText(file(), "[S]\nK=v\nL=w");
  EXPECT_TRUE(WriteIni("S", "K", "z", kWin));
  EXPECT_EQ(test::readText(file()), "[S]\nK=z\nL=w");
}

TEST(Ini, ValuesThatWouldAddLinesAreRefused) {
  EXPECT_FALSE(WriteIni("S", "K", "1\r\n[Evil]\r\nX=1", kWin));
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_FALSE(WriteIni("S", "K", "x", "D:\\elsewhere.ini"));
}

TEST(Ini, EveryNameWrittenIsFoundAgain) {
  // A program folder named "Saw]2" used to add a section at every save that was never read.
  std::filesystem::create_directories(file().parent_path());
  for (const std::string section : {"C:\\Saw]2\\tsst\\Settings", "a]", "]", "[x]", "a]]b"}) {
    SCOPED_TRACE(section);
    std::filesystem::remove(file());
    EXPECT_TRUE(WriteIni(section, "K", "1", kWin));
    EXPECT_TRUE(WriteIni(section, "K", "2", kWin));
    EXPECT_EQ(ReadIni(section, "K", kWin), "2");
    const std::string text = test::readText(file());
    // The first header sits at the very start with no newline before it, so a match here means the
    // second write did not find the first one's section.
    EXPECT_EQ(text.find("\n["), std::string::npos) << text;  // one section only
  }
  // Keys that would read as a comment, a header or another key are refused, not lost.
  for (const char* key : {"a=b", ";k", "[k]"}) EXPECT_FALSE(WriteIni("S", key, "1", kWin)) << key;
}

TEST(Ini, ALoneCarriageReturnEndsALine) {
  // Loaded into a value, it made every later save of that value fail as "holds a line break".
  test::writeText(file(), std::string("[S]\r\nA=1\rB=2\nC=x\0y\r\n", 21));
  IniFile ini(file());
  EXPECT_EQ(ini.get("S", "A"), "1");
  EXPECT_EQ(ini.get("S", "B"), "2");
  EXPECT_EQ(ini.get("S", "C"), "xy");
  for (const char* key : {"A", "B", "C"}) EXPECT_TRUE(ini.set("S", key, ini.get("S", key))) << key;
  ASSERT_TRUE(ini.save());
  // The lone CR and the lone LF both come back as CRLF, and the NUL inside C is gone.
  EXPECT_EQ(test::readText(file()), "[S]\r\nA=1\r\nB=2\r\nC=xy\r\n");
}

TEST(Ini, ManyKeysInOnePassGiveTheSameFileAsSingleWrites) {
  const std::string original = "[B]\r\nx=1\r\n[A]\r\nk1=old\r\n";
  test::writeText(file(), original);
  // Odd i goes to the existing A, where k1 replaces old and k3 is added; even i builds the new
  // section C from k0, k2 and k4.
  for (int i = 0; i < 5; ++i) WriteIni(i % 2 ? "A" : "C", "k" + std::to_string(i), "v", kWin);
  const std::string oneByOne = test::readText(file());
  test::writeText(file(), original);
  IniFile ini(file());
  for (int i = 0; i < 5; ++i) ini.set(i % 2 ? "A" : "C", "k" + std::to_string(i), "v");
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(test::readText(file()), oneByOne);
}

TEST(Ini, AFailedSaveLeavesTheOldFileWhole) {
  test::writeText(file(), "[S]\r\nK=old\r\n");
  // The folder stays writable, so replacing the file by a rename would still work; the save has to
  // heed the file's own mode to fail here.
  std::filesystem::permissions(file(), std::filesystem::perms::owner_read);
  IniFile ini(file());
  ini.set("S", "K", "new");
  std::string why;
  EXPECT_FALSE(ini.save(&why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(WriteIni("S", "K", "new", kWin));
  EXPECT_EQ(test::readText(file()), "[S]\r\nK=old\r\n");
}

TEST(Ini, AnOwnerOnlyFileStaysOwnerOnly) {
  IniFile ini(file());
  std::filesystem::create_directories(file().parent_path());
  ini.setMode(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ini.set("S", "K", "v");
  ASSERT_TRUE(ini.save());
  // No mode is given here, so the rewrite has to carry over the one the file has.
  EXPECT_TRUE(WriteIni("S", "K", "w", kWin));
  EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace tsst
