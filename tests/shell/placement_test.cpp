// The frame's placement from the settings store, the resizing of the visible screens and the
// ways out of the program.
#include <QGuiApplication>
#include <QScreen>

#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "config/config_store.h"
#include "config/services.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"
#include "shell/frame_placement.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/shell_screens.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst::test {
namespace {

class PlacementTest : public StationOnScreenTest {
 protected:
  // The placements below fit this screen (CTest gives it; run alone, set the platform).
  PlacementTest() : StationOnScreenTest(QSize(1280, 1024)) {}
  ParentForm& frame() { return station->parentForm(); }
  std::string stored(const std::string& key) { return GetSetting(kApp, "Settings", key, "-"); }
  void store(const std::string& key, const std::string& v) {
    SaveSetting(kApp, "Settings", key, v);
  }
};

TEST_F(PlacementTest, ReadAndCheckedFromTheSettingsStore) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> values;
    ui::TwRect expected;  // width < 0: the work area at 0, 0
    int state;
  } const cases[] = {
      {"nothing stored", {}, {0, 0, -1, -1}, 0},
      {"width exactly 12225", {{"MainWidth", "12225"}, {"MainLeft", "300"}}, {0, 0, -1, -1}, 0},
      {"too small",
       {{"MainLeft", "150"}, {"MainTop", "90"}, {"MainWidth", "10000"}, {"MainHeight", "7000"}},
       {150, 90, 12225, 8310},
       0},
      {"larger",
       {{"MainLeft", "0"}, {"MainTop", "0"}, {"MainWidth", "13500"}, {"MainHeight", "9000"}},
       {0, 0, 13500, 9000},
       0},
      {"minimised starts normal",
       {{"MainWidth", "13500"}, {"FormState", "1"}},
       {1, 1, 13500, 8310},
       0},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(home() / "registry.ini");
    for (const auto& [k, v] : c.values) store(k, v);
    frame().LoadWindowPlacement();
    ui::TwRect want = c.expected;
    if (want.width < 0) {
      const ui::TwRect work = frame().workAreaTw();
      want.width = work.width;
      want.height = work.height;
    }
    const ui::TwRect got = frame().geometry();
    EXPECT_DOUBLE_EQ(got.left, want.left) << c.name;
    EXPECT_DOUBLE_EQ(got.top, want.top) << c.name;
    EXPECT_DOUBLE_EQ(got.width, want.width) << c.name;
    EXPECT_DOUBLE_EQ(got.height, want.height) << c.name;
    EXPECT_EQ(frame().WindowState(), c.state) << c.name;
    EXPECT_DOUBLE_EQ(station->parentForm().PlacedWidth(), want.width) << c.name;
  }
}

TEST_F(PlacementTest, StoredMaximisedStartsMaximisedAndOption3IsRead) {
  store("MainWidth", "13500");
  store("FormState", "2");
  store("Option3", "1111111");
  frame().LoadWindowPlacement();
  EXPECT_EQ(frame().WindowState(), ui::vbMaximized);
  EXPECT_EQ(station->parentForm().ScreenOptions(), "1111111");
}

// A value that is not a number, or a position no frame can take (beyond the single-precision
// range the frame keeps), centres the minimum frame and rewrites the values.
TEST_F(PlacementTest, AValueThatIsNotANumberCentresTheMinimumFrameAndRewritesTheValues) {
  for (auto [key, value] : {std::pair{"MainWidth", "wide"}, {"MainLeft", "1E+39"},
                            {"MainTop", "-4E+38"}}) {
    SCOPED_TRACE(key);
    SaveSetting(kApp, "Settings", "MainWidth", "13000");
    store(key, value);
    station->parentForm().setPlacedSize(777, station->parentForm().PlacedHeight());
    frame().LoadWindowPlacement();
    const ui::TwRect screen = frame().screenTw();
    EXPECT_DOUBLE_EQ(frame().Width(), 12225);
    EXPECT_DOUBLE_EQ(frame().Height(), 8310);
    EXPECT_DOUBLE_EQ(frame().Left(), screen.width / 2 - 12225 / 2.0);
    EXPECT_EQ(stored("MainWidth"), "12225");
    EXPECT_EQ(stored("MainHeight"), "8310");
    EXPECT_EQ(stored("FormState"), "0");
    EXPECT_EQ(stored("MainLeft"), vb::CStr(screen.width / 2 - 12225 / 2.0));
    EXPECT_EQ(station->parentForm().PlacedWidth(), 777);  // left as it was on this path
  }
}

TEST_F(PlacementTest, FrameResizeFitsOnlyTheVisibleListedScreensAfterStartUp) {
  auto& screens = station->screens();
  for (const char* n : {"frmMain", "frmPresets1", "frmPresets3", "frmHome"}) screens.at(n).Load();
  screens.at("frmMain").Show();
  screens.at("frmPresets3").Show();
  screens.at("frmHome").Show();
  const double page1Width = screens.at("frmPresets1").Width();
  const double homeWidth = screens.at("frmHome").Width();

  station->parentForm().setStartUpCompleteForTests(false);
  frame().setWidth(11000);
  frame().setHeight(9000);
  frame().MDIForm_Resize();
  EXPECT_DOUBLE_EQ(screens.at("frmMain").Width(), 11910);  // nothing while start-up runs
  EXPECT_EQ(station->parentForm().PlacedWidth(), 0);

  station->parentForm().setStartUpCompleteForTests(true);
  frame().MDIForm_Resize();
  EXPECT_DOUBLE_EQ(screens.at("frmMain").Width(), 10500);
  EXPECT_DOUBLE_EQ(screens.at("frmMain").Height(), 8200);
  EXPECT_DOUBLE_EQ(screens.at("frmPresets3").Width(), 10500);
  EXPECT_DOUBLE_EQ(screens.at("frmPresets1").Width(), page1Width);  // hidden
  EXPECT_DOUBLE_EQ(screens.at("frmHome").Width(), homeWidth);       // not a listed screen
  EXPECT_EQ(station->parentForm().PlacedWidth(), 11000);
  EXPECT_EQ(station->parentForm().PlacedHeight(), 9000);

  // The operator dragging the frame's border goes through the same handler.
  frame().resize(1000, 700);
  clock.pumpEvents();
  EXPECT_DOUBLE_EQ(screens.at("frmMain").Width(), 1000 * 15 - 500);
  EXPECT_DOUBLE_EQ(screens.at("frmMain").Height(), 700 * 15 - 800);
}

TEST_F(PlacementTest, CloseBoxOpensTheExitDialogAndTheFrameStays) {
  EXPECT_FALSE(frame().closeFrom(ui::vbFormControlMenu));
  EXPECT_TRUE(frame().isVisible());
  EXPECT_TRUE(station->exitDialog().Visible());
  EXPECT_EQ(endProgramCalls, 0);
  EXPECT_EQ(stored("MainLeft"), "-");
}

TEST_F(PlacementTest, ACloseByTheSystemSavesConfigIniAndThePlacement) {
  station->Start();
  clock.advance(100);  // a demonstration start-up: Config.ini made and the cut list initialised
  ASSERT_TRUE(station->screens().get<cutlist_run::frmMainCQ>(screen::frmMainCQ)->run().Initialized());
  const auto config = fs::mapPath(station->services().folders.ConfigIniPath()).value();
  std::filesystem::remove(config);
  frame().setLeft(300);
  frame().setWidth(13005);
  EXPECT_TRUE(frame().closeFrom(ui::vbAppWindows));
  EXPECT_TRUE(std::filesystem::exists(config));
  EXPECT_TRUE(boxes.shown().size() == 1u);  // only the first start's missing-file question
  EXPECT_EQ(endProgramCalls, 1);
  EXPECT_EQ(stored("MainLeft"), "300");
  EXPECT_EQ(stored("MainWidth"), "13005");
  EXPECT_EQ(stored("FormState"), "0");
}

TEST_F(PlacementTest, ExitWhileMinimisedStoresNoPlacement) {
  frame().setWindowStateVb(ui::vbMinimized);
  station->UnloadAllForms();
  EXPECT_EQ(endProgramCalls, 1);
  EXPECT_EQ(stored("MainLeft"), "-");
  EXPECT_EQ(stored("FormState"), "-");
}

// A stored placement kept inside the work area: shortened to it, never below the least frame,
// then moved in; one inside already stays. Work areas of 1024 x 768 and 1280 x 1024 pixels, a
// task bar of 40 below, and one smaller than the least frame.
TEST(KeepFrameInside, ShortensToTheAreaKeepsTheLeastAndMovesIn) {
  const ui::TwRect small{0, 0, 1024 * 15, 728 * 15}, large{0, 0, 1280 * 15, 984 * 15};
  const ui::TwRect tiny{0, 0, 800 * 15, 560 * 15}, right{1280 * 15, 0, 1024 * 15, 768 * 15};
  struct Case {
    const char* name;
    ui::TwRect stored, area, expected;
  } const cases[] = {
      {"1280x1024 frame on 1024x768", {0, 0, 19200, 15360}, small, {0, 0, 15360, 10920}},
      {"its place kept where it fits", {1, 1, 13500, 9000}, small, {1, 1, 13500, 9000}},
      {"moved back from the right and bottom", {4000, 3000, 13500, 9000}, small,
       {1860, 1920, 13500, 9000}},
      {"moved in from the left and top", {-600, -300, 13500, 9000}, small, {0, 0, 13500, 9000}},
      {"fits the larger screen as stored", {150, 90, 19000, 14000}, large,
       {150, 90, 19000, 14000}},
      {"never below the least frame", {300, 200, 19200, 15360}, tiny, {0, 0, 12225, 8400}},
      {"a second monitor's area", {0, 0, 19200, 15360}, right, {19200, 0, 15360, 11520}},
  };
  for (const Case& c : cases) {
    const ui::TwRect got = KeepFrameInside(c.stored, c.area, 12225, 8310);
    EXPECT_DOUBLE_EQ(got.left, c.expected.left) << c.name;
    EXPECT_DOUBLE_EQ(got.top, c.expected.top) << c.name;
    EXPECT_DOUBLE_EQ(got.width, c.expected.width) << c.name;
    EXPECT_DOUBLE_EQ(got.height, c.expected.height) << c.name;
  }
}

}  // namespace
}  // namespace tsst::test
