#include "platform/fs/paths.h"

#include <gtest/gtest.h>

#include "tests/support/temp_home.h"

namespace tsst::fs {
namespace {

TEST(Paths, WindowsPathsMapUnderDriveC) {
  auto home = homeFolder();
  struct Case {
    const char* in;
    std::filesystem::path out;
  } cases[] = {
      {"C:\\Cutlists", home / "C" / "Cutlists"},
      {"c:/Cutlists/a.tdb", home / "C" / "Cutlists" / "a.tdb"},
      {"C:\\VadadevoruRunTimeFiles\\tsst\\Config.ini",
       home / "C" / "VadadevoruRunTimeFiles" / "tsst" / "Config.ini"},
      {"C:\\A\\..\\B", home / "C" / "B"},
      {"C:\\", home / "C"},
      {"\\Cutlists\\x.tdb", home / "C" / "Cutlists" / "x.tdb"},
      {"/usr/share/x", "/usr/share/x"},
  };
  for (const auto& c : cases) {
    auto m = mapPath(c.in);
    ASSERT_TRUE(m) << c.in;
    EXPECT_EQ(*m, c.out) << c.in;
  }
}

TEST(Paths, PathsThatLeaveDriveCAreRefused) {
  for (const char* bad : {"D:\\Data", "C:\\..\\etc\\passwd", "C:\\A\\..\\..\\x", "relative\\x",
                          "\\..\\etc\\passwd", "\\\\server\\share", ""}) {
    EXPECT_FALSE(mapPath(bad)) << bad;
  }
  EXPECT_FALSE(fileExists("C:\\..\\registry.ini"));
}

TEST(Paths, SerialPortsUseTheLinkUnderPortsElseTtyS) {
  EXPECT_EQ(serialPortPath(3), std::filesystem::path("/dev/ttyS2"));
  std::filesystem::create_directories(homeFolder() / "ports");
  std::filesystem::create_symlink("/dev/null", homeFolder() / "ports" / "COM3");
  EXPECT_EQ(serialPortPath(3), homeFolder() / "ports" / "COM3");
}

TEST(Paths, NamesAreFoundWithoutRegardToCase) {
  test::writeText(homeFolder() / "C" / "ProfileDiagrams" / "p100.jpg", "x");
  EXPECT_TRUE(fileExists("C:\\PROFILEDIAGRAMS\\P100.JPG"));
  EXPECT_TRUE(folderExists("c:\\profilediagrams"));
  EXPECT_FALSE(folderExists("C:\\ProfileDiagrams\\p100.jpg"));
  EXPECT_FALSE(fileExists("C:\\ProfileDiagrams"));
}

TEST(Paths, AtomicWriteReplacesWholeAndRefusesReadOnlyTargets) {
  auto f = homeFolder() / "x.ini";
  ASSERT_TRUE(writeFileAtomic(f, "one"));
  ASSERT_TRUE(writeFileAtomic(f, "two"));
  EXPECT_EQ(*readFile(f), "two");
  std::filesystem::permissions(f, std::filesystem::perms::owner_read);
  std::string why;
  EXPECT_FALSE(writeFileAtomic(f, "three", std::filesystem::perms::owner_read, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(*readFile(f), "two");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(homeFolder()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary left behind
  EXPECT_FALSE(writeFileAtomic(homeFolder() / "missing" / "x", "y"));
}

TEST(Paths, AtomicWriteRemovesTheLeftoversOfKilledWrites) {
  // What a kill between writing the temporary file and the rename leaves behind.
  const auto home = homeFolder();
  for (const char* name : {"Config.ini.tmp123", "Config.ini.tmp987654321"})
    test::writeText(home / name, "half");
  // Not ours, or not of this file: kept.
  const char* kept[] = {"Config.ini.tmp", "Config.ini.tmp12a", "Config.ini.tmpx1",
                        "Presets.ini.tmp55", "xConfig.ini.tmp7", "Config.ini.bak"};
  for (const char* name : kept) test::writeText(home / name, "other");
  std::filesystem::create_directory(home / "Config.ini.tmp42");

  ASSERT_TRUE(writeFileAtomic(home / "Config.ini", "whole"));
  EXPECT_EQ(*readFile(home / "Config.ini"), "whole");
  EXPECT_FALSE(std::filesystem::exists(home / "Config.ini.tmp123"));
  EXPECT_FALSE(std::filesystem::exists(home / "Config.ini.tmp987654321"));
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(home / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(home / "Config.ini.tmp42"));
}

TEST(Paths, CopyReplacesTheTarget) {
  test::writeText(homeFolder() / "C" / "a.mdb", "new");
  test::writeText(homeFolder() / "C" / "Cutlists" / "b.mdb", "old");
  EXPECT_TRUE(copyFile("C:\\a.mdb", "C:\\Cutlists\\b.mdb"));
  EXPECT_EQ(test::readText(homeFolder() / "C" / "Cutlists" / "b.mdb"), "new");
  EXPECT_FALSE(copyFile("C:\\missing.mdb", "C:\\Cutlists\\c.mdb"));
}

}  // namespace
}  // namespace tsst::fs
