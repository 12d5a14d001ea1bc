/*
 * Runs the layer check on small source trees written to a temporary folder and compares the
 * problems it returns. The fixture first writes a tree that keeps its layers, so whatever is
 * reported comes from the files a test adds before it calls run. Single tests cover an upward
 * include, a cycle and a stray file; a table of planted files covers how include paths are
 * resolved and which files are exempt. The last test applies the same check to the project's own
 * source folder.
 */
#include "tools/layer_check/layer_check.h"

#include <gtest/gtest.h>

#include "tests/support/temp_home.h"

namespace tsst::layers {
namespace {

namespace stdfs = std::filesystem;

// A small tree with the station's layers, in the test's temporary folder.
class LayerCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::home() / "src";
    // The order of the lines sets the rank, from platform at 0 through services at 2 and links at
    // 3 to shell at 6. A file may include its own rank or a lower one, so moving a line changes
    // what the tests below expect.
    put("layers.txt",
        "platform platform/\ninterfaces */api/\nservices config/\nlinks vadadevoru/\n"
        "reactions vadadevoru/reactions/\nsubsystems cutlist/ pusher/\nshell shell/\n");
    put("platform/vb/vb.h", "#include <string>\n");
    put("config/settings.h", "#include \"platform/vb/vb.h\"\n#include \"pusher/api/p.h\"\n");
    put("pusher/api/p.h", "#pragma once\n");
    put("vadadevoru/link.h", "#include \"config/settings.h\"\n");
    // cutlist/ and pusher/ share a rank, so this reaches the sibling through its api folder, the
    // one way open between them.
    put("cutlist/a.h", "#include \"vadadevoru/link.h\"\n#include \"pusher/api/p.h\"\n");
    put("pusher/b.h", "#include \"config/settings.h\"\n");
    put("shell/s.cpp", "#include \"cutlist/a.h\"\n");
    // Tests and their support are free.
    put("config/settings_test.cpp", "#include \"shell/s.cpp\"\n\nTEST(Settings, Load) {}\n");
    put("tests/support/station.h", "#include \"shell/s.cpp\"\n");
  }
  void put(const std::string& rel, const std::string& text) { test::writeText(root / rel, text); }
  std::vector<std::string> run() { return check(root, root / "layers.txt"); }
  stdfs::path root;
};

// The other tests rest on this one: a problem in the starting tree would show up in their exact
// lists too.
TEST_F(LayerCheck, AKeptTreePasses) { EXPECT_EQ(run(), std::vector<std::string>{}); }

TEST_F(LayerCheck, AnUpwardIncludeFails) {
  // The cycle runs from vadadevoru to shell, on to cutlist through s.cpp, and back through the
  // include of link.h in a.h. The file's first include stays within its own library and adds
  // nothing.
  put("vadadevoru/link.cpp", "#include \"vadadevoru/link.h\"\n\n#include \"shell/s.cpp\"\n");
  const auto problems = run();
  ASSERT_EQ(problems.size(), 2u);  // the upward include, and the cycle it closes
  EXPECT_EQ(problems[0], "vadadevoru/link.cpp:3: links includes shell/s.cpp of the higher layer shell");
  EXPECT_NE(problems[1].find("cycle between libraries"), std::string::npos);
}

// The folders platform/ gathers are libraries of their own, free of the api/ rule between them.
TEST_F(LayerCheck, ACycleWithinALayerFails) {
  // No header includes itself here: fs.h needs vb.h, and vb_files.h needs fs.h. The cycle exists
  // only between the two folders, which the check tells apart by going one level below platform/.
  put("platform/fs/fs.h", "#include \"platform/vb/vb.h\"\n");
  put("platform/vb/vb_files.h", "#include \"platform/fs/fs.h\"\n");
  const auto problems = run();
  ASSERT_EQ(problems.size(), 1u);
  // The text begins with the member the search reaches first. It starts at config, the first
  // library by name, and config includes platform/vb.
  EXPECT_NE(problems[0].find("cycle between libraries: platform/vb -> platform/fs -> platform/vb"),
            std::string::npos)
      << problems[0];
}

TEST_F(LayerCheck, AFileOutsideEveryLayerFails) {
  // A file that no pattern covers is reported once and its includes are not read.
  put("stray/x.cpp", "int x;\n");
  EXPECT_EQ(run(), std::vector<std::string>{"stray/x.cpp: in no declared layer"});
}

// Files planted in the kept tree, and what the check makes of them.
struct Planted {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  std::vector<std::pair<std::string, std::string>> files;  // path, text
  // Compared in full and in order: files sorted by path, then lines within a file, then cycles.
  // Empty means the files are allowed.
  std::vector<std::string> problems;
  // GoogleTest finds this by argument-dependent lookup and prints the name for the parameter
  // instead of its raw bytes.
  friend void PrintTo(const Planted& p, std::ostream* os) { *os << p.name; }
};

// The parameter interface is added to the fixture, so the kept tree is already in place when a
// case plants its files.
class LayerCheckPlanted : public LayerCheck, public ::testing::WithParamInterface<Planted> {};

TEST_P(LayerCheckPlanted, IsJudgedByWhereItLands) {
  // The planted upward includes point at pusher/b.h because pusher leads only to config. One to
  // cutlist/a.h would also close a cycle, as that header includes vadadevoru/link.h, and add a
  // second problem.
  for (const auto& [rel, text] : GetParam().files) put(rel, text);
  EXPECT_EQ(run(), GetParam().problems);
}

// Paths are resolved before they are judged: from vadadevoru/, "../pusher/./b.h" becomes
// pusher/b.h. In the last case "vadadevoru/reactions/" covers 21 characters against 11 for
// "vadadevoru/", so the longer pattern wins although its line comes later.
INSTANTIATE_TEST_SUITE_P(
    Includes, LayerCheckPlanted,
    ::testing::Values(
        Planted{"RelativeUpward",
                {{"vadadevoru/x.cpp", "#include \"link.h\"\n#include \"../pusher/./b.h\"\n"}},
                {"vadadevoru/x.cpp:2: links includes pusher/b.h of the higher layer subsystems"}},
        Planted{"AngleUpward",
                {{"vadadevoru/x.cpp", "#include <string>\n#include <pusher/b.h>\n"}},
                {"vadadevoru/x.cpp:2: links includes pusher/b.h of the higher layer subsystems"}},
        // A header the build generates is the project's by its folder alone.
        Planted{"AngleUpwardToAGeneratedHeader",
                {{"vadadevoru/x.cpp", "#include <pusher/generated.h>\n"}},
                {"vadadevoru/x.cpp:1: links includes pusher/generated.h of the higher layer "
                 "subsystems"}},
        Planted{"SystemHeadersAreNotTheProjects",
                {{"shell/t.cpp", "#include <QWidget>\n#include <string>\n#include <gtest/gtest.h>\n"
                                 "#include \"../../outside.h\"\n"}},
                {}},
        Planted{"SidewaysOutsideApi",
                {{"cutlist/x.cpp", "#include \"cutlist/a.h\"\n#include \"../pusher/b.h\"\n"}},
                {"cutlist/x.cpp:2: subsystems library cutlist/ includes pusher/b.h of the sibling "
                 "library pusher/ outside its api/"}},
        Planted{"SidewaysThroughApi",
                {{"cutlist/x.cpp", "#include <pusher/api/p.h>\n#include \"../pusher/api/p.h\"\n"}},
                {}},
        // A header is the library's whatever its name says: only test cases are free.
        Planted{"FixtureHeaderUpward",
                {{"vadadevoru/link_fixture.h", "#include \"pusher/b.h\"\n"}},
                {"vadadevoru/link_fixture.h:1: links includes pusher/b.h of the higher layer "
                 "subsystems"}},
        Planted{"TestHeaderUpward",
                {{"vadadevoru/link_test.h", "#include \"pusher/b.h\"\n"}},
                {"vadadevoru/link_test.h:1: links includes pusher/b.h of the higher layer "
                 "subsystems"}},
        Planted{"ScreenNamedTestUpward",
                {{"vadadevoru/frm_link_test.cpp", "#include \"pusher/b.h\"\nvoid frmLinkTest() {}\n"}},
                {"vadadevoru/frm_link_test.cpp:1: links includes pusher/b.h of the higher layer "
                 "subsystems"}},
        Planted{"TestCasesAreFree",
                {{"vadadevoru/link_test.cpp",
                  "#include \"pusher/b.h\"\n#include \"shell/s.cpp\"\n\nTEST_F(LinkTest, Opens) {}\n"}},
                {}},
        // The test support reaches every layer, so no library may include it.
        Planted{"TestSupportInALibrary",
                {{"cutlist/cutlist_fixture.h", "#include \"../tests/support/station.h\"\n"},
                 {"platform/vb/vb_fixture.h", "#include <tests/support/temp_home.h>\n"}},
                {"cutlist/cutlist_fixture.h:1: subsystems includes the test support "
                 "tests/support/station.h",
                 "platform/vb/vb_fixture.h:1: platform includes the test support "
                 "tests/support/temp_home.h"}},
        // The reactions folder sits inside the links' folder but is a layer of its own above it.
        Planted{"LongestFolderDecidesTheLayer",
                {{"vadadevoru/reactions/r.h", "#include \"../../config/settings.h\"\n"},
                 {"vadadevoru/reactions/r.cpp", "#include \"r.h\"\n"},
                 {"vadadevoru/drive.cpp", "#include \"reactions/r.h\"\n"}},
                {"vadadevoru/drive.cpp:1: links includes vadadevoru/reactions/r.h of the higher "
                 "layer reactions"}}),
    [](const auto& info) { return info.param.name; });

// The project itself keeps its layers.
TEST(LayerCheckProject, TheStationKeepsItsLayers) {
  // A layers file that cannot be opened is returned as a problem, so the test then fails instead
  // of passing with nothing compared.
  EXPECT_EQ(check(TSST_SOURCE_DIR, stdfs::path(TSST_SOURCE_DIR) / "cmake" / "layers.txt"),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace tsst::layers
