// Test entry point: one QApplication for the process (offscreen under CTest), and for every
// test a fresh TSST_HOME, no refused file operations and a program not ending.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/fs/paths.h"
#include "platform/host/termination.h"
#include "platform/ui/application.h"

namespace {

class FreshHome : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    char tmpl[] = "/tmp/tsst-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
    setenv("TSST_HOME", dir_.c_str(), 1);
    tsst::fs::setHomeFolder(dir_);
    tsst::fs::setProgramFolder(TSST_TEST_PROGRAM_DIR);
    // The program's end of a test before is not this one's.
    tsst::resetProgramEndForTests();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::all, ec);
    std::filesystem::remove_all(dir_, ec);
    tsst::fs::setHomeFolder({});
    // A test that stopped early must not refuse the next one's files.
    tsst::fs::clearFaultsForTests();
  }
  std::filesystem::path dir_;
};

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform with the desktops the station is used on (offscreen_desktops.json):
  // 1024x768, the first, where every window opens, and 1280x1024. Both lie at the origin, so a
  // frame put on the larger one stays there while the start-up places it at the origin, and
  // everything that asks the frame's desktop (its work area, centring) asks that one.
  const char* platform = getenv("QT_QPA_PLATFORM");
  if (!platform || std::string(platform) == "offscreen")
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TSST_TEST_DESKTOPS, 1);
  // The station's own application object, so an error escaping an event handler is caught where
  // it is in the program.
  tsst::ui::Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHome);
  return RUN_ALL_TESTS();
}
