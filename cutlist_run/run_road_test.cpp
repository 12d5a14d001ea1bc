// The main road of a cut-list run against the drive simulator on a real pseudo-terminal: the
// station starts, homes, opens the wood example list on the run screen, and the operator works a
// row until it is used up while another program reads the list's file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "config/screen_names.h"
#include "cutlist/frm_optimize.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "shell/frm_home.h"
#include "shell/frm_main.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "tests/support/drive_speed.h"
#include "tests/support/run_screen.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"
#include "tools/drive_sim/drive_simulator.h"

namespace tsst::cutlist_run {
namespace {

class RunRoadTest : public test::StationTest,
                    public ::testing::WithParamInterface<test::DriveSpeed> {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    fastDrive = GetParam() == test::DriveSpeed::Fast;
    test::portsLeadNowhere();
    if (fastDrive)
      clock.setSleepHook([](int ms) { test::pauseWithPeer(ms, true); });
    else
      clock.setSleepHook([](int) { QCoreApplication::processEvents(); });
    writeConfig(
        "[SYSTEM]\r\nDemo=False\r\nIO_Option=0\r\nTSPortSearch=True\r\nDriveType=MDRIVE\r\n"
        "[MDRIVE1]\r\nMDrivePort=3\r\n[CUTQUEUE]\r\nOPTMODE=0\r\n");
    // The example list as the first start delivers it (Config.ini above made the data folder).
    std::filesystem::create_directories(test::home() / "C" / "Cutlists");
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "WoodExampleList.tdb").string(),
                             "C:\\Cutlists\\WoodExampleList.tdb"));
    drivesim::Options o;
    o.ioOption = 0;
    o.fast = fastDrive;
    sim = std::make_unique<drivesim::DriveSimulator>(o);
    link = std::make_unique<drivesim::PtyLink>(*sim);
    std::string error;
    ASSERT_TRUE(link->open(3, &error)) << error;
  }
  void TearDown() override {
    if (station) station->drive().Comm1.close();
    StationTest::TearDown();
    link.reset();
    sim.reset();
  }
  // The virtual clock runs in small steps so that the pseudo-terminal's bytes arrive.
  void pass(int ms) {
    for (int t = 0; t < ms; t += 20) {
      QCoreApplication::processEvents();
      clock.advance(20);
    }
  }
  template <class Pred>
  bool passUntil(Pred done, int ms) {
    for (int t = 0; t < ms && !done(); t += 20) pass(20);
    return done();
  }
  frmMainCQ& screen() { return *station->screens().get<frmMainCQ>(screen::frmMainCQ); }
  CutListRun& run() { return screen().run(); }
  ui::Grid& grid() { return *screen().fgCutList; }
  std::string cell(int r, long c) { return grid().TextMatrix(r, static_cast<int>(c)).toStdString(); }
  void touch(int row) { test::touchRow(grid(), row, run().layout().GetLengthGridCol()); }
  size_t targetCount() {
    size_t n = 0;
    for (const auto& l : sim->receivedLines()) n += l.rfind("v1=", 0) == 0;
    return n;
  }
  std::string lastTarget() {
    for (auto it = sim->receivedLines().rbegin(); it != sim->receivedLines().rend(); ++it)
      if (it->rfind("v1=", 0) == 0) return it->substr(3);
    return {};
  }
  // The station started and homed, the wood list opened on the run screen at its second
  // grouping.
  void openWoodList() {
    Station& s = build();
    s.parentForm().resize(1024, 768);
    s.Start();
    frmHome& h = s.home();
    ASSERT_TRUE(passUntil([&] { return !h.Label1->isHidden() && h.Command1->isEnabled(); }, 5000));
    test::click(&h, "Command1");
    ASSERT_TRUE(passUntil([&] { return !s.wait().Visible(); }, 20000));

    // The cut-list button of the main screen.
    s.parentForm().setScreenOptionsForTests("1010010");
    s.main().Display();
    QPushButton* cutList = nullptr;
    for (int i = 0; i < 6; ++i) {
      auto* b = qobject_cast<QPushButton*>(s.main().control("cmdScreen", i));
      if (b && b->isVisible() && ui::caption(b) == "CUTQUEUE SCREEN") cutList = b;
    }
    ASSERT_NE(cutList, nullptr);
    QTest::mouseClick(cutList, Qt::LeftButton);
    ASSERT_TRUE(screen().Visible());

    files.choose("C:\\Cutlists\\WoodExampleList.tdb");
    test::click(&screen(), "cmdOpen");
    ASSERT_TRUE(run().state().ListIsOpen)
        << s.notices().redBox().Label1->text().toStdString() << " / "
        << (boxes.texts().empty() ? "" : boxes.texts().back());
    test::click(&s.screens().at(screen::frmPartGroupings), "cmdClose");
    test::click(&screen(), "cmdNextGroup");
    ASSERT_EQ(run().CurrentPartGroupingNum(), 2);
    ASSERT_EQ(grid().Rows(), 4);
    pass(200);
    shot("1_grouping");
  }
  void shot(const std::string& name) {
    test::screenshot(&station->parentForm(), "tsst-run-road-" + name + ".png");
  }

  std::unique_ptr<drivesim::DriveSimulator> sim;
  std::unique_ptr<drivesim::PtyLink> link;
  bool fastDrive = false;
};
TSST_AT_BOTH_DRIVE_SPEEDS(RunRoadTest);

// The list's file as another program reads it while the station holds it open.
int64_t quantityInFile(const std::string& file, long id) {
  return test::FileScalar(file, "SELECT QUANTITY FROM tblParts WHERE AutoIDNum = " + std::to_string(id));
}

// At either speed of the drive: a fast one is on target before the move's send returns.
TEST_P(RunRoadTest, AHomedStationCutsARowOfTheWoodListUntilItIsUsedUp) {
  ASSERT_NO_FATAL_FAILURE(openWoodList());
  Station& s = *station;

  // A row touched: its move reaches the drive, and the grid waits for the stop.
  const long qtyCol = run().layout().GetQuantityGridCol();
  const long id = std::stol(cell(2, 0));
  const long quantity = std::stol(cell(2, qtyCol));
  const std::string file = "C:\\Cutlists\\WoodExampleList.tdb";
  ASSERT_GT(quantity, 1);
  touch(2);
  const bool sent = passUntil([&] { return targetCount() == 1; }, 1000);
  if (!sent) {
    for (const auto& l : sim->receivedLines()) ADD_FAILURE() << "sim got " << l;
    for (const auto& m : run().moveQueue()) ADD_FAILURE() << "queued " << m;
    ADD_FAILURE() << "last " << run().queue().LastMoveSent() << " sel " << run().state().SelectedRow
                  << " red " << s.notices().redBox().Label1->text().toStdString();
  }
  ASSERT_TRUE(sent);
  // A normal drive is seen on its way; a fast one arrived within the send.
  if (!fastDrive) {
    ASSERT_TRUE(passUntil([&] { return !grid().isEnabled(); }, 1000));
    shot("2_moving");
  }
  ASSERT_TRUE(passUntil([&] { return grid().isEnabled(); }, 5000));
  EXPECT_NEAR(sim->position(), std::stod(lastTarget()), 1);

  // PART CUT until the row is used up: the file counts down at each cut as the station runs.
  for (long left = quantity - 1; left >= 0; --left) {
    test::click(&screen(), "cmdPartCut");
    EXPECT_EQ(quantityInFile(file, id), left);
    EXPECT_EQ(std::stol(cell(2, qtyCol)), left);
    pass(500);
    if (left == 2) shot("3_cutting");
  }
  // The same row's move was dropped each time; the next row's move follows.
  EXPECT_TRUE(grid().CellFontStrikethru(2, 2));
  EXPECT_EQ(run().state().SelectedRow, 3);
  ASSERT_TRUE(passUntil([&] { return targetCount() == 2; }, 1000));
  ASSERT_TRUE(passUntil([&] { return grid().isEnabled(); }, 5000));
  EXPECT_NEAR(sim->position(), std::stod(lastTarget()), 1);
  EXPECT_LT(std::stod(lastTarget()), 21 * 3466.0);
  shot("4_next_row");
}

// The optimise screen's pieces cut one after another at either speed of the drive: each cut
// moves the stop to the next piece, and the last hands the run screen back with its grid free.
TEST_P(RunRoadTest, TheOptimisedPiecesOfABarMoveTheStopOneAfterAnother) {
  ASSERT_NO_FATAL_FAILURE(openWoodList());
  auto& optimize = *station->screens().get<cutlist::frmOptimize>(screen::frmOptimize);
  apis().optimize->setMaterialNum(run().CurrentPartGroupingNum());
  apis().optimize->setClearSpan(80);
  bool solved = false;
  std::string message;
  apis().optimize->StartOptimizer(solved, message);
  ASSERT_TRUE(solved) << message;
  ASSERT_TRUE(optimize.Visible());
  // Each piece: its move sent (a piece of the length before keeps the stop where it is) and the
  // stop there, then PART CUT. The stop's places, in inches.
  ASSERT_TRUE(passUntil([&] { return targetCount() == 1; }, 5000));
  std::vector<double> places;
  for (int guard = 0; guard < 20 && optimize.Visible(); ++guard) {
    ASSERT_TRUE(passUntil([&] { return run().moveQueue().empty() && !sim->moving(); }, 5000));
    EXPECT_NEAR(sim->position(), std::stod(lastTarget()), 1);
    places.push_back(std::round(sim->position() / 3466 * 1000) / 1000);
    ASSERT_TRUE(optimize.cmdPartCut->isEnabled());
    test::click(&optimize, "cmdPartCut");
  }
  EXPECT_FALSE(optimize.Visible());
  EXPECT_TRUE(screen().Visible());
  EXPECT_EQ(places, (std::vector<double>{14.258, 21.012, 21.012, 21.012}));
  ASSERT_TRUE(passUntil([&] { return grid().isEnabled(); }, 5000));
  EXPECT_FALSE(station->notices().redBox().Visible());
}

}  // namespace
}  // namespace tsst::cutlist_run
