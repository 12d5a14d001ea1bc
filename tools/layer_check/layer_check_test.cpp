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
    put("layers.txt",
        "platform platform/\ninterfaces */api/\nservices config/\nlinks vadadevoru/\n"
        "subsystems cutlist/ pusher/\nshell shell/\n");
    put("platform/vb/vb.h", "#include <string>\n");
    put("config/settings.h", "#include \"platform/vb/vb.h\"\n#include \"pusher/api/p.h\"\n");
    put("pusher/api/p.h", "#pragma once\n");
    put("vadadevoru/link.h", "#include \"config/settings.h\"\n");
    put("cutlist/a.h", "#include \"vadadevoru/link.h\"\n#include \"pusher/b.h\"\n");
    put("pusher/b.h", "#include \"config/settings.h\"\n");
    put("shell/s.cpp", "#include \"cutlist/a.h\"\n");
    put("config/settings_test.cpp", "#include \"shell/s.cpp\"\n");  // tests are free
  }
  void put(const std::string& rel, const std::string& text) { test::writeText(root / rel, text); }
  std::vector<std::string> run() { return check(root, root / "layers.txt"); }
  stdfs::path root;
};

TEST_F(LayerCheck, AKeptTreePasses) { EXPECT_EQ(run(), std::vector<std::string>{}); }

TEST_F(LayerCheck, AnUpwardIncludeFails) {
  put("vadadevoru/link.cpp", "#include \"vadadevoru/link.h\"\n\n#include \"shell/s.cpp\"\n");
  const auto problems = run();
  ASSERT_EQ(problems.size(), 2u);  // the upward include, and the cycle it closes
  EXPECT_EQ(problems[0], "vadadevoru/link.cpp:3: links includes shell/s.cpp of the higher layer shell");
  EXPECT_NE(problems[1].find("cycle between libraries"), std::string::npos);
}

TEST_F(LayerCheck, ACycleWithinALayerFails) {
  put("pusher/c.h", "#include \"cutlist/a.h\"\n");
  const auto problems = run();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("cycle between libraries: cutlist -> pusher -> cutlist"), std::string::npos)
      << problems[0];
}

TEST_F(LayerCheck, AFileOutsideEveryLayerFails) {
  put("stray/x.cpp", "int x;\n");
  EXPECT_EQ(run(), std::vector<std::string>{"stray/x.cpp: in no declared layer"});
}

// The project itself keeps its layers.
TEST(LayerCheckProject, TheStationKeepsItsLayers) {
  EXPECT_EQ(check(TSST_SOURCE_DIR, stdfs::path(TSST_SOURCE_DIR) / "cmake" / "layers.txt"),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace tsst::layers
