// The defecting screen driven as an operator would, offscreen: its states and start buttons,
// the marks inserted in start order, renumbered and deleted, the board plot (to the high limit,
// to the board's end, mirrored, a board of no length, and the numbers of close defects set
// apart), the demonstration buttons, CANCEL and CutQueue, nothing fitting the board; and a whole
// board over the drive's and the defect board's simulators on pseudo-terminals, from Move To
// Defect Start to DONE, also with the defect board, the remote station or the ink-jet printer
// going while it runs (the printer taken up again once it is back, also after its port's name led
// to a silent line, or set aside; one that falls silent as it is taken up holding nothing),
// pressed where its buttons show as an operator presses them; the run's "Cancel Run" question
// holding the run behind it, and the alarms coming in front of the home screen that stands for a
// lost printer; a printer that falls silent on its line holding one label's frame once, the
// pendant's E-stop seen as that hold ends.
#include "pusher/frm_defecting.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <random>
#include <string_view>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/station_apis.h"
#include "config/screen_names.h"
#include "labels/api/printing_api.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/host/termination.h"
#include "platform/joystick/joystick.h"
#include "platform/ui/controls.h"
#include "platform/ui/window_manager.h"
#include "cutlist_run/frm_manual_length.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "pusher/frm_cq_auto_run_dialogs.h"
#include "pusher/frm_cq_motion_dialogs.h"
#include "pusher/frm_pusher_board_run.h"
#include "shell/frm_entry.h"
#include "shell/frm_exit.h"
#include "pusher/pusher_fakes.h"
#include "shell/parent_form.h"
#include "tests/support/pusher_sim_fixture.h"
#include "tests/support/real_time.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"
#include "tests/support/x_requests.h"
#include "config/config_store.h"
#include "config/messages.h"
#include "shell/frm_home.h"
#include "shell/frm_wait.h"
#include "tests/support/child_test.h"

#include "tests/support/drive_speed.h"
#include "tools/defect_sim/defect_peer.h"
#include "tools/inkjet_sim/inkjet_peer.h"
#include "tools/remote_sim/remote_simulator.h"
#include "vadadevoru/reactions/alarm_screens.h"

namespace tsst::test {
namespace {

using Lines = std::vector<std::string>;

bool shown(const QWidget* w) { return !w->isHidden(); }

// The cut-list run as the defecting screen and the run's end ask it.
class CutList : public GroupingCutList {
 public:
  long OutOfPartsState() override { return outOfParts; }
  void SetOwnsRedButton(bool owns) override { ownsRed = owns; }
  bool OwnsRedButton() override { return ownsRed; }
  void GetShortAndLong(double& s, double& l) override {
    s = shortest;
    l = longest;
  }
  long outOfParts = 2;
  bool ownsRed = true;
  double shortest = 7, longest = 10;
};

// The grid's data rows, each as its visible cells joined by "|".
Lines rows(const ui::Grid& g, int lastCol = 3) {
  Lines out;
  for (int r = 1; r < g.Rows(); ++r) {
    std::string row;
    for (int c = 0; c <= lastCol; ++c)
      row += (c ? "|" : "") + g.TextMatrix(r, c).toStdString();
    out.push_back(row);
  }
  return out;
}

void touchRow(ui::Grid& g, int row) {
  QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, g.cellRect(row, 1).center());
}

// Every defect's number on the plot reads on its own: numbered in order, inside the picture,
// running into no other number nor an end caption, and no leader line crosses a number that
// stands on the band.
void ExpectNumbersReadApart(const defecting::DefectPlot& plot, double pictureWidth) {
  auto meet = [](const PlotRect& a, const PlotRect& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.top + b.height &&
           b.top < a.top + a.height;
  };
  const auto& knots = plot.knots();
  for (std::size_t i = 0; i < knots.size(); ++i) {
    const PlotRect& n = knots[i].number;
    SCOPED_TRACE(knots[i].label);
    EXPECT_EQ(knots[i].label, static_cast<int>(i) + 1);
    EXPECT_TRUE(n.left >= 0 && n.right() <= pictureWidth && n.top >= 0);
    for (std::size_t j = i + 1; j < knots.size(); ++j)
      EXPECT_FALSE(meet(n, knots[j].number)) << j + 1;
    for (bool right : {false, true}) EXPECT_FALSE(meet(n, plot.endCaptionBox(right)));
    if (!knots[i].leader) continue;
    // The leader from the number's foot to the defect's top, where it passes the band's numbers.
    const double foot = n.left + n.width / 2, top = n.top + n.height;
    const double at = knots[i].box.left + knots[i].box.width / 2, band = plot.band().top;
    const double low = band - defecting::DefectPlot::kNumberHeight;
    const double passing = foot + (at - foot) * (low - top) / (band - top);
    for (const auto& other : knots) {
      if (other.leader) continue;
      EXPECT_FALSE(other.number.left < std::max(at, passing) &&
                   std::min(at, passing) < other.number.right())
          << other.label;
    }
  }
}

class DefectingScreenTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    apis().cutListRun.wire(cutList);
    apis().drive.wire(drive);
    services().units.useForTests(1000, 1000);  // inches, 1000 counts to the inch
    Settings& s = settings();
    s.setDemoMode(true);
    s.setHiLimit(0, 100);
    s.setLoLimit(0, 0);
    s.setDefectStartIn(12);
  }
  frmDefecting& screen() { return *station->screens().get<frmDefecting>(screen::frmDefecting); }
  PusherRun& run() { return dynamic_cast<PusherRun&>(*recording.pusher.next); }
  const PusherRunState& flags() { return run().state(); }
  DefectInput& defects() { return dynamic_cast<DefectInput&>(*recording.defecting.next); }
  Lines b6() const {
    Lines out;
    for (const auto& c : drive.sent)
      if (c.rfind("23 B6", 0) == 0) out.push_back(c.substr(3, 4));
    return out;
  }

  CutList cutList;
  SendingDrive drive;
};

// Display opens state 0 with the start button where the stop is; Start Defecting, the end of
// the board and CANCEL walk the frames and buttons through the states, the drive told "B6=1"
// and "B6=0".
TEST_F(DefectingScreenTest, TheStatesOfferTheirFramesAndButtons) {
  settings().setDemoMode(false);
  frmDefecting& s = screen();
  struct Start {
    double counts;
    bool positioning;
    bool moveShown, moveEnabled, startShown;
  };
  // Away from the start, a move under way, within 0.15 inch of the start.
  const Start starts[] = {{5000, false, true, true, false},
                          {5000, true, true, false, false},
                          {12150, false, false, false, true}};
  for (const Start& c : starts) {
    drive.counts = c.counts;
    run().setFlagForTests(RunFlag::PositioningMoveSent, c.positioning);
    s.Display();
    EXPECT_EQ(shown(s.cmdMoveToDefectStart), c.moveShown) << c.counts;
    EXPECT_EQ(s.cmdMoveToDefectStart->isEnabled(), c.moveEnabled) << c.counts;
    EXPECT_EQ(shown(s.cmdStartDefecting), c.startShown) << c.counts;
  }
  EXPECT_FALSE(cutList.ownsRed);
  EXPECT_TRUE(s.Visible());
  EXPECT_EQ(s.DefectState(), 0);
  EXPECT_TRUE(shown(s.fraEnable));
  EXPECT_FALSE(shown(s.fraDefecting));
  EXPECT_TRUE(shown(s.fraCutQueue));
  EXPECT_FALSE(shown(s.fraCancel));
  EXPECT_FALSE(shown(s.cmdDeleteKnot));
  EXPECT_FALSE(shown(s.cmdDefectPoints));  // demonstration buttons only in that mode

  click(&s, "cmdStartDefecting");
  EXPECT_EQ(s.DefectState(), 2);
  EXPECT_EQ(b6(), Lines{"B6=1"});
  EXPECT_FALSE(shown(s.fraEnable));
  EXPECT_TRUE(shown(s.fraDefecting));
  EXPECT_TRUE(shown(s.cmdEOB) && s.cmdEOB->isEnabled());
  EXPECT_TRUE(shown(s.cmdEOBGo));
  EXPECT_FALSE(shown(s.cmdOptimize));
  EXPECT_TRUE(shown(s.cmdDeleteKnot) && s.cmdDeleteKnot->isEnabled());
  EXPECT_TRUE(shown(s.fraCancel));
  EXPECT_FALSE(shown(s.fraCutQueue));
  EXPECT_FALSE(shown(s.cmdAtBB));
  EXPECT_EQ(ui::caption(s.cmdEOB).toStdString(), "END OF BOARD\r\nWAIT");
  EXPECT_EQ(s.fgBB[0]->TextMatrix(1, 0).toStdString(), "0.000");
  EXPECT_EQ(s.fgBB[0]->TextMatrix(1, 1).toStdString(), "12.15");

  drive.counts = 60125;
  click(&s, "cmdEOB");
  EXPECT_EQ(s.DefectState(), 3);
  EXPECT_EQ(b6(), (Lines{"B6=1", "B6=0"}));
  EXPECT_FALSE(shown(s.cmdEOB));
  EXPECT_FALSE(shown(s.cmdEOBGo));
  EXPECT_TRUE(shown(s.cmdOptimize) && s.cmdOptimize->isEnabled());
  EXPECT_EQ(s.fgBB[1]->TextMatrix(1, 0).toStdString(), "47.975");
  EXPECT_TRUE(s.fgBB[1]->ColHidden(1));

  // Another state value changes nothing; CANCEL starts over without moving the stop.
  s.EnableFromDefectState(7);
  EXPECT_TRUE(shown(s.cmdOptimize));
  const size_t sent = drive.sent.size();
  click(&s, "cmdCancel");
  EXPECT_EQ(b6(), (Lines{"B6=1", "B6=0", "B6=0"}));
  EXPECT_EQ(drive.sent.size(), sent + 1);
  EXPECT_EQ(s.DefectState(), 0);
  EXPECT_TRUE(shown(s.fraCutQueue));
  EXPECT_FALSE(shown(s.cmdOptimize));
  EXPECT_EQ(s.fgBB[1]->TextMatrix(1, 0).toStdString(), "");
  EXPECT_FALSE(flags().defectingStarted());

  // CutQueue hands the red button back and leaves the marks alone.
  click(&s, "cmdCutQueue");
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(cutList.ownsRed);
}

// The start buttons' table.
TEST_F(DefectingScreenTest, EnableStartDefectingTable) {
  frmDefecting& s = screen();
  s.Display();
  struct Case {
    int value;
    bool moveShown, moveEnabled, startShown, startEnabled;
  };
  const Case cases[] = {{0, true, false, false, false},
                        {1, true, true, false, false},
                        {2, false, false, true, true},
                        {3, false, false, false, false},
                        {-1, false, false, false, false}};
  for (const Case& c : cases) {
    s.EnableStartDefecting(c.value);
    EXPECT_EQ(shown(s.cmdMoveToDefectStart), c.moveShown) << c.value;
    EXPECT_EQ(s.cmdMoveToDefectStart->isEnabled(), c.moveEnabled) << c.value;
    EXPECT_EQ(shown(s.cmdStartDefecting), c.startShown) << c.value;
    EXPECT_EQ(s.cmdStartDefecting->isEnabled(), c.startEnabled) << c.value;
  }
  // The red button before Start Defecting presses whichever is offered, nothing while neither.
  s.EnableStartDefecting(0);
  s.GotRedButtonPush();
  EXPECT_EQ(s.DefectState(), 0);
  EXPECT_TRUE(drive.sent.empty());
  s.EnableStartDefecting(1);
  s.GotRedButtonPush();
  ASSERT_EQ(drive.sent.size(), 1u);  // the move to the defect start
  EXPECT_FALSE(s.cmdMoveToDefectStart->isEnabled());
  EXPECT_TRUE(flags().positioningMoveSent());
  s.EnableStartDefecting(2);
  s.GotRedButtonPush();
  EXPECT_EQ(s.DefectState(), 2);
}

// In demonstration mode: Got RM offers Start Defecting, the Red Button presses it (BB 10), the
// Defect Points pairs go in start order, a touched row is deleted and the rest renumbered, the
// end of the board (140) gives 130 and the plot ends in "BE".
TEST_F(DefectingScreenTest, MarksGoInStartOrderAndDeleteRenumbers) {
  frmDefecting& s = screen();
  s.Display();
  EXPECT_TRUE(shown(s.cmdDefectPoints));
  click(&s, "cmdGotRM");
  EXPECT_TRUE(shown(s.cmdStartDefecting));
  click(&s, "cmdRedButton");
  ASSERT_EQ(s.DefectState(), 2);
  EXPECT_EQ(s.fgBB[0]->TextMatrix(1, 1).toStdString(), "10");
  for (int i = 0; i < 3; ++i) click(&s, "cmdDefectPoints");
  EXPECT_EQ(rows(*s.fgKnots, 5), (Lines{"1|20|25|5|30|35", "2|60|65|5|70|75", "3|80|85|5|90|95"}));
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(s.fgKnots->ColAlignment(c), ui::Grid::Align::RightCenter) << c;
  EXPECT_EQ(s.fgBB[1]->ColAlignment(0), ui::Grid::Align::RightCenter);
  // Before the end: scaled to the high limit's travel from BB (100 - 10).
  const defecting::DefectPlot& plot = s.plot();
  EXPECT_EQ(plot.rightCaption(), "HL");
  EXPECT_NEAR(plot.PlotScale(), plot.band().width / 90, 1e-9);
  ASSERT_EQ(plot.knots().size(), 3u);
  EXPECT_NEAR(plot.knots()[1].box.left, plot.PlotLeft() + 60 * plot.PlotScale(), 1e-9);
  EXPECT_NEAR(plot.knots()[1].box.width, 5 * plot.PlotScale(), 1e-9);
  EXPECT_EQ(plot.knots()[1].label, 2);
  EXPECT_NEAR(plot.knots()[1].number.top + plot.knots()[1].number.height, plot.band().top, 1e-9);

  touchRow(*s.fgKnots, 2);
  click(&s, "cmdDeleteKnot");
  EXPECT_EQ(rows(*s.fgKnots), (Lines{"1|20|25|5", "2|80|85|5"}));
  ASSERT_EQ(defects().knots()->BoardKnots().size(), 2u);
  EXPECT_EQ(defects().knots()->BoardKnots()[1].KS, 80);
  EXPECT_EQ(s.plot().knots().size(), 2u);
  // Nothing selected: Delete Defect does nothing.
  for (int r = 1; r < s.fgKnots->Rows(); ++r) s.fgKnots->setIsSelected(r, false);
  click(&s, "cmdDeleteKnot");
  EXPECT_EQ(s.fgKnots->Rows(), 3);

  click(&s, "cmdEOB");
  EXPECT_EQ(s.fgBB[1]->TextMatrix(1, 0).toStdString(), "130");
  EXPECT_EQ(plot.rightCaption(), "BE");
  EXPECT_EQ(plot.leftCaption(), "BS");
  EXPECT_NEAR(plot.PlotScale(), plot.band().width / 130, 1e-9);
  // Pairs 4 and 5 still go in after the end; from the sixth press on nothing is sent.
  click(&s, "cmdDefectPoints");
  click(&s, "cmdDefectPoints");
  click(&s, "cmdDefectPoints");
  EXPECT_EQ(rows(*s.fgKnots), (Lines{"1|5|7|2", "2|20|25|5", "3|80|85|5", "4|100|105|5"}));
  EXPECT_EQ(s.TestDefectStep(), 7);
  std::cout << screenshot(&s, "tsst_frmDefecting_demo.png") << "\n";
}

// Numbers of close defects set apart: a crowd at either end of the band, and one whose spread
// numbers' leaders would cross the number of a defect beside it, which goes up with them.
TEST(DefectingRules, CloseDefectsNumbersAreSetApart) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> marks;
    std::vector<bool> leads;
  };
  const Case cases[] = {
      {"at the ends", {{0, 0.3}, {0.5, 0.8}, {50, 51}, {99.2, 99.5}, {99.7, 100}},
       {true, true, false, true, true}},
      {"beside a crowd",
       {{30, 30.4}, {30.6, 31}, {31.2, 31.6}, {31.8, 32.2}, {32.4, 32.8}, {33, 33.4}, {35.3, 35.7}},
       {true, true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    for (bool mirrored : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (mirrored ? ", mirrored" : ""));
      defecting::DefectPlot plot;
      plot.setBand({600, 975, 13000, 855});
      plot.setInvert(mirrored);
      plot.setDigitWidth(150);
      plot.BoardLength(100);
      for (const auto& [from, to] : c.marks) plot.AddKnot(from, to);
      ExpectNumbersReadApart(plot, 14200);
      for (std::size_t i = 0; i < c.leads.size(); ++i)
        EXPECT_EQ(plot.knots()[i].leader, c.leads[i]) << i + 1;
    }
  }
}

// Rounding to three decimals, ties to even, shortest text.
TEST(DefectingRules, GridNumbersAreRoundedTiesToEvenAndShort) {
  const std::pair<double, const char*> cases[] = {
      {60, "60"}, {12.5, "12.5"}, {7.125, "7.125"}, {0.0005, "0"}, {0.0015, "0.002"},
      {2.0625, "2.062"}, {-1.25, "-1.25"}, {1.23456, "1.235"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(defecting::RoundedText(v), text) << v;
}

// Mirrored, a defect is drawn from the right; a board whose beginning is at the high limit has
// no length yet, and its defects are not drawn (never a division by zero).
TEST_F(DefectingScreenTest, MirroredAndZeroLengthPlots) {
  settings().setDemoMode(false);
  settings().setInvertDirection(0, true);
  frmDefecting& s = screen();
  drive.counts = 12000;
  s.Display();
  click(&s, "cmdStartDefecting");
  ApisOf(*station).defecting->ProcessDefectInput("KS", 20);
  ApisOf(*station).defecting->ProcessDefectInput("KE", 30);
  const defecting::DefectPlot& plot = s.plot();
  EXPECT_EQ(plot.leftCaption(), "HL");
  EXPECT_EQ(plot.rightCaption(), "BS");
  ASSERT_EQ(plot.knots().size(), 1u);
  EXPECT_NEAR(plot.knots()[0].box.left, plot.PlotRight() - 30 * plot.PlotScale(), 1e-9);
  EXPECT_NEAR(plot.knots()[0].box.right(), plot.PlotRight() - 20 * plot.PlotScale(), 1e-9);

  settings().setInvertDirection(0, false);
  drive.counts = 100000;  // at the high limit
  click(&s, "cmdCancel");
  click(&s, "cmdMoveToDefectStart");
  s.EnableStartDefecting(2);
  click(&s, "cmdStartDefecting");
  ApisOf(*station).defecting->ProcessDefectInput("KS", 1);
  ApisOf(*station).defecting->ProcessDefectInput("KE", 2);
  EXPECT_EQ(rows(*s.fgKnots), Lines{"1|1|2|1"});
  EXPECT_EQ(s.plot().PlotScale(), 0);
  EXPECT_TRUE(s.plot().knots().empty());
  std::cout << screenshot(&s, "tsst_frmDefecting_zero_length.png") << "\n";
}

// Three defects within two inches, one at the board's beginning and a few spread, drawn both
// ways: every defect's number reads on its own, none running into another or into the end
// captions; the close ones' numbers lead to their defects.
TEST_F(DefectingScreenTest, TheNumbersOfCloseDefectsReadApart) {
  settings().setDemoMode(false);
  frmDefecting& s = screen();
  station->parentForm().resize(1024, 768);
  const std::pair<double, double> marks[] = {{0.2, 0.6}, {30, 30.4}, {30.7, 31}, {31.3, 31.9},
                                             {55, 58},   {80, 81},   {97, 99.5}};
  const bool leads[] = {false, true, true, true, false, false, false};
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "straight");
    settings().setInvertDirection(0, mirrored);
    services().units.useForTests(1000, 1000);  // as set up: a language switch sets it again
    drive.counts = 12000;
    s.Display();
    click(&s, "cmdStartDefecting");
    for (const auto& [from, to] : marks) {
      ApisOf(*station).defecting->ProcessDefectInput("KS", from);
      ApisOf(*station).defecting->ProcessDefectInput("KE", to);
    }
    drive.counts = 112000;
    click(&s, "cmdEOB");
    const defecting::DefectPlot& plot = s.plot();
    const auto& knots = plot.knots();
    ASSERT_EQ(knots.size(), std::size(marks));
    ExpectNumbersReadApart(plot, ui::geometryTw(s.findChild<QWidget*>("Picture1")).width);
    // A number on its own stands on its defect.
    for (std::size_t i = 0; i < knots.size(); ++i) {
      EXPECT_EQ(knots[i].leader, leads[i]) << i + 1;
      if (!leads[i]) {
        EXPECT_NEAR(knots[i].number.top + knots[i].number.height, plot.band().top, 1e-9);
      }
    }
    for (bool english : {true, false}) {
      english ? station->SetEnglish() : station->SetSpanish();
      ExpectCaptionsFit(&s, std::string("tsst_frmDefecting_close_defects") +
                                (mirrored ? "_mirrored" : "") + (english ? "_en.png" : "_es.png"));
    }
  }
}

// A board nothing fits goes back to the start of the screen with its message.
TEST_F(DefectingScreenTest, NothingFitsStartsTheBoardOver) {
  ASSERT_TRUE(cutList.openTemplateList(services()));
  cutList.add(500, 1);
  cutList.group();
  frmDefecting& s = screen();
  s.Display();
  click(&s, "cmdGotRM");
  click(&s, "cmdStartDefecting");
  click(&s, "cmdDefectPoints");
  ASSERT_EQ(s.fgKnots->Rows(), 2);
  click(&s, "cmdEOBGo");
  EXPECT_EQ(s.DefectState(), 0);
  EXPECT_EQ(s.fgKnots->Rows(), 1);
  EXPECT_TRUE(s.Visible());
  EXPECT_TRUE(shown(s.fraEnable));
  EXPECT_FALSE(flags().boardActive());
}

// ---- A whole board over the simulators ----

class DefectingStationTest : public PusherSimTest<CutList> {
 protected:
  static constexpr int kBoardPort = 7;
  void SetUp() override {
    options.wireApis = [this](Station& s) { ApisOf(s).cutListRun.wire(cutList); };
    DriveLinkTest::SetUp();
    portsLeadNowhere();
    services().units.useForTests(3466, 3466);  // inches, 3466 counts to the inch
    Settings& s = settings();
    pusherMachine(s);
    s.setDriveScale(0, 3466);
    s.setDefectStartIn(5);
    s.setHasJoystickDefecting(true);
    s.setDefectPort(std::to_string(kBoardPort));
    realTimePauses();
    driveOnPty();
    boardLink = std::make_unique<defectsim::PtyLink>(board, 9600);
    ASSERT_TRUE(boardLink->open(kBoardPort));
    ASSERT_TRUE(station->defectBoard().OpenComm());
    // The drive's start-up reported its own I/O option; this board runs by hand.
    s.setIOOption(2);
  }
  void TearDown() override {
    station->defectBoard().port().close();
    boardLink.reset();
    PusherSimTest::TearDown();
  }
  frmDefecting& defecting() {
    return *station->screens().get<frmDefecting>(screen::frmDefecting);
  }
  frmPusherBoardRun& run() {
    return *station->screens().get<frmPusherBoardRun>(screen::frmPusherBoardRun);
  }
  bool until(const std::function<bool()>& done) { return clock.pumpUntil(done, 60000); }
  Lines b6() const {
    Lines out;
    for (const auto& l : driveSim.receivedLines())
      if (l.rfind("B6", 0) == 0) out.push_back(l);
    return out;
  }
  // Inches from the beginning of the board as the board counts them.
  static std::string count(double inches) { return std::to_string(std::lround(inches * 21671)); }

  defectsim::DefectBoardPeer board;
  std::unique_ptr<defectsim::PtyLink> boardLink;
};

TEST_F(DefectingStationTest, ABoardIsMarkedOptimisedRunAndTheNextOneOffered) {
  add(10, 2);
  add(7, 1);
  cutList.group();
  frmDefecting& d = defecting();
  d.Display();
  ASSERT_TRUE(shown(d.cmdMoveToDefectStart));
  ASSERT_TRUE(d.cmdMoveToDefectStart->isEnabled());

  // The move to the defect start; its report at the start presses Start Defecting.
  click(&d, "cmdMoveToDefectStart");
  ASSERT_TRUE(until([&] { return d.DefectState() == 2; }));
  ASSERT_TRUE(until([&] { return !b6().empty(); }));
  EXPECT_EQ(b6(), Lines{"B6=1"});
  ASSERT_TRUE(until([&] { return board.resets() == 1; }));
  EXPECT_EQ(d.fgBB[0]->TextMatrix(1, 1).toStdString(), "5");

  // The board's marks, with noise, split lines and junk, the later defect first.
  board.setNoise(true);
  board.setSplit(3);
  board.sendMark("KS", count(20));
  board.command("junk KS12x");
  board.sendMark("KE", count(22));
  board.setNoise(false);
  board.sendMark("KS", count(8));
  board.sendRaw("\r");
  board.sendMark("KE", count(9));
  ASSERT_TRUE(until([&] { return d.fgKnots->Rows() == 3; }));
  EXPECT_EQ(rows(*d.fgKnots, 5), (Lines{"1|8|9|1|13|14", "2|20|22|2|25|27"}));
  ASSERT_EQ(d.plot().knots().size(), 2u);
  EXPECT_LT(d.plot().knots()[0].box.left, d.plot().knots()[1].box.left);
  std::cout << screenshot(&d, "tsst_frmDefecting_marked.png") << "\n";

  // The stop pushed the board through; the end of the board there, optimised at once.
  driveSim.command("pos " + std::to_string(41 * 3466));
  ASSERT_TRUE(until([&] { return ApisOf(*station).drive->CurrentPositionCounts() == 41 * 3466; }));
  click(&d, "cmdEOBGo");
  EXPECT_EQ(b6(), (Lines{"B6=1", "B6=0"}));
  EXPECT_EQ(d.fgBB[1]->TextMatrix(1, 0).toStdString(), "36");
  ASSERT_TRUE(flags().boardActive());
  frmPusherBoardRun& r = run();
  ASSERT_TRUE(r.Visible());
  EXPECT_TRUE(r.FromDefectBoard());
  EXPECT_EQ(r.plot().parts().size(), 3u);

  // The board lies at the stop already: the run goes to its end by the move button.
  EXPECT_FALSE(r.cmdLoadOut->isEnabled());
  for (int i = 0; i < 12 && flags().boardActive(); ++i) {
    ASSERT_TRUE(until([&] { return r.cmdSawComplete->isEnabled() || !flags().boardActive(); }));
    if (!flags().boardActive()) break;
    click(&r, "cmdSawComplete");
  }
  ASSERT_FALSE(flags().boardActive());

  // DONE: parts are left, so the defecting screen is back for the next board.
  click(&r, "cmdDone_0");
  EXPECT_FALSE(r.Visible());
  EXPECT_TRUE(d.Visible());
  EXPECT_EQ(d.DefectState(), 0);
  EXPECT_EQ(d.fgKnots->Rows(), 1);
  EXPECT_FALSE(cutList.ownsRed);
}

// The longest gap between two turns of the event loop on the host's clock, from its making to
// longest(): a 5 ms timer ticks only while the loop turns.
class LoopGapMeter {
 public:
  explicit LoopGapMeter(VirtualHost& clock) : clock_(clock), last_(clock.nowMs()) {
    timer_.setEnabled(true);
  }
  int64_t longest() {
    mark();
    timer_.setEnabled(false);
    return gap_;
  }

 private:
  void mark() {
    gap_ = std::max(gap_, clock_.nowMs() - last_);
    last_ = clock_.nowMs();
  }
  VirtualHost& clock_;
  int64_t last_, gap_ = 0;
  Timer timer_{5, [this] { mark(); }};
};

// The same board at both drive speeds, the remote station on a line of its own as well; the
// defect board and then the remote station go while the board runs at the stop.
class DefectingPeerLossRoadTest : public DefectingStationTest,
                                  public ::testing::WithParamInterface<DriveSpeed> {
 protected:
  static constexpr int kRemotePort = 6;
  void SetUp() override {
    fastDrive = GetParam() == DriveSpeed::Fast;
    DefectingStationTest::SetUp();
    // The label settings as the start-up reads them: the cuts compose their labels.
    const auto db = *fs::mapPath(services().folders.PrintLabelsDbPath());
    std::filesystem::create_directories(db.parent_path());
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "PrintLabelsDefaults.mdb").string(), db.string()));
    ApisOf(*station).printing->GetPrintLabelInfo();
    settings().setRemoteSerialPort(kRemotePort);
    remoteLink = std::make_unique<remotesim::PtyLink>(remote, 9600);
    ASSERT_TRUE(remoteLink->open(kRemotePort));
    ASSERT_TRUE(station->remote().Connect());
    // The frame on the desktop, as the operator sees it: a press lands on what shows there.
    station->parentForm().show();
  }
  void TearDown() override {
    station->remote().port().close();
    station->inkJet().port().close();
    remoteLink.reset();
    printerLink.reset();
    DefectingStationTest::TearDown();
  }
  frmMessage& red() { return station->notices().redBox(); }
  std::string redText() { return red().Visible() ? red().Label1->text().toStdString() : ""; }
  // The board of the list's parts, marked with one defect, its end at the stop, optimised and
  // on the run screen.
  frmPusherBoardRun& startMarkedBoard() {
    cutList.group();
    frmDefecting& d = defecting();
    d.Display();
    click(&d, "cmdMoveToDefectStart");
    EXPECT_TRUE(until([&] { return d.DefectState() == 2; }));
    board.sendMark("KS", count(20));
    board.sendMark("KE", count(22));
    EXPECT_TRUE(until([&] { return d.fgKnots->Rows() == 2; }));
    driveSim.command("pos " + std::to_string(41 * 3466));
    EXPECT_TRUE(until([&] { return ApisOf(*station).drive->CurrentPositionCounts() == 41 * 3466; }));
    click(&d, "cmdEOBGo");
    EXPECT_TRUE(run().Visible());
    return run();
  }
  // The stop of the board's plan the run is at (0 once the board is released).
  int stopAt() {
    const cSawBoard* plan = PusherSimTest::run().plan();
    return plan ? plan->CurrPos() : 0;
  }
  // Waits for Saw Done to be offered; false once the board is done instead.
  bool sawDoneOffered() {
    EXPECT_TRUE(until([&] { return run().cmdSawComplete->isEnabled() || !flags().boardActive(); }));
    return flags().boardActive();
  }
  // The ink-jet printer as the label printer, on a line of its own, started as the start-up
  // starts it.
  void inkJetOnPty() {
    ApisOf(*station).printing->SetPrinterState(2);
    ApisOf(*station).printing->SetInkJetPort(kPrinterPort);
    printerLink = std::make_unique<sim::PtyLink>(printer, 9600);
    ASSERT_TRUE(printerLink->open(kPrinterPort));
    ASSERT_TRUE(station->inkJet().StartUp());
    startUpFrames = printer.frameBytes();
    printer.clearFrames();
  }
  // What the start-up sent the printer: its probe, then its parameters.
  Lines startUpFrames;
  // The printer's line goes while the board runs, its port's name leading nowhere meanwhile; the
  // operator acknowledges the loss and goes back to the run with the home screen's OK.
  void loseThePrinterAndGoBackToTheRun() {
    lineGoes(printerLink);
    ASSERT_TRUE(until([&] { return !redText().empty(); }));
    pressAt(red().cmdOK);
    frmHome& home = station->home();
    ASSERT_TRUE(home.Visible());
    pressAt(home.Command1);
    EXPECT_FALSE(home.Visible());
    EXPECT_TRUE(run().Visible());
  }
  // The printer back on a new line of its own, its port's name leading there.
  void printerBack() {
    printerLink = std::make_unique<sim::PtyLink>(printer, 9600);
    ASSERT_TRUE(printerLink->open(kPrinterPort));
  }
  static constexpr int kPrinterPort = 5;
  // The list's parts, each with a label, the ink-jet printer printing them: the board started.
  frmPusherBoardRun& startLabelledBoard() {
    inkJetOnPty();
    labelledParts = {add(10, 2), add(7, 1), add(4, 3)};
    return startMarkedBoard();
  }
  std::vector<int64_t> labelledParts;
  // The stops of the board that print a label, and those whose turn has come.
  int labels(bool due) {
    int n = 0;
    if (const cSawBoard* plan = PusherSimTest::run().plan())
      for (int p = 1; p <= plan->NumPositions(); ++p)
        n += plan->Item(p).IsPrintPos && (!due || plan->Item(p).PostProcessingDone);
    return n;
  }
  // The labels the printer was told to print.
  long printed() {
    return std::count_if(printer.frames().begin(), printer.frames().end(),
                         [](const inkjetsim::ReceivedFrame& f) { return f.command == '6'; });
  }
  // The saw's red button (on the defect board): Saw Done, whichever screen is in front.
  void redButton() {
    if (!sawDoneOffered()) return;
    const int at = stopAt();
    board.sendMark("KE", "0");
    EXPECT_TRUE(until([&] { return stopAt() != at; }));
  }
  // Notices the red box showed at cut(), each acknowledged.
  std::vector<std::string> told;
  // A notice standing in the red box is noted in told (its captions checked and kept as the
  // screenshot shot, if named) and acknowledged: the red button presses nothing while it stands.
  void acknowledgeNotice(const std::string& shot = {}) {
    if (!red().Visible()) return;
    told.push_back(redText());
    if (!shot.empty()) ExpectCaptionsFit(&red(), shot);
    pressAt(red().cmdOK);
  }
  // The saw's red button once the run waits for the cut, the notices standing then and those the
  // cut brings (shown by the time the run waits for the next one) acknowledged.
  void cut(const std::string& shot = {}) {
    if (!sawDoneOffered()) return;
    acknowledgeNotice(shot);
    redButton();
    sawDoneOffered();
    acknowledgeNotice(shot);
  }
  // Cuts until a label comes due, the printer away.
  void cutToALabelDueWhileAway() {
    const int due = labels(true);
    for (int i = 0; i < 12 && labels(true) == due; ++i) cut();
  }
  // No run was stopped since calls were cleared.
  void expectNoRunStopped() {
    for (const std::string& call : calls) {
      EXPECT_EQ(call.find("EndPusherRun"), std::string::npos) << call;
      EXPECT_EQ(call.find("cmdCancel_Click"), std::string::npos) << call;
    }
  }
  // Saw Done pressed on the run screen until the board is done.
  void sawToTheEnd() {
    for (int i = 0; i < 12 && sawDoneOffered(); ++i) {
      const int at = stopAt();
      pressAt(run().cmdSawComplete);
      ASSERT_TRUE(until([&] { return stopAt() != at; }));
    }
  }

  remotesim::RemoteSimulator remote;
  std::unique_ptr<remotesim::PtyLink> remoteLink;
  inkjetsim::InkJetPeer printer;
  std::unique_ptr<sim::PtyLink> printerLink;
};

TEST_P(DefectingPeerLossRoadTest, ABoardRunsToItsEndThoughItsDevicesGoAndTheirLossIsAcknowledged) {
  add(10, 2);
  add(7, 1);
  frmDefecting& d = defecting();
  frmPusherBoardRun& r = startMarkedBoard();
  ASSERT_TRUE(flags().boardActive());
  const size_t parts = r.plot().parts().size();
  ASSERT_GE(parts, 2u);

  struct Loss {
    const char* name;
    std::function<void()> go;
    QPushButton* button;
    std::string message;
  };
  frmHome& home = station->home();
  const Loss losses[] = {
      {"defect board", [&] { lineGoes(boardLink); }, home.cmdDefecting,
       "The defect board is not answering. Make sure its power is on and its cable is plugged "
       "in, then press TRY AGAIN."},
      {"remote station", [&] { lineGoes(remoteLink); }, home.cmdRemoteSerial,
       "The remote station is not answering. Make sure its power is on and its cable is "
       "plugged in, then press TRY AGAIN."},
  };
  int sawn = 0;
  for (const Loss& loss : losses) {
    SCOPED_TRACE(loss.name);
    // A cut of the board first: the run is under way when the device goes.
    ASSERT_TRUE(until([&] { return r.cmdSawComplete->isEnabled(); }));
    click(&r, "cmdSawComplete");
    ++sawn;
    ASSERT_FALSE(red().Visible()) << redText();
    calls.clear();
    loss.go();
    ASSERT_TRUE(until([&] { return !redText().empty(); }));
    EXPECT_EQ(redText(), loss.message);
    EXPECT_TRUE(home.Visible());
    EXPECT_EQ(ui::backColor(loss.button), ui::vbRed);
    EXPECT_FALSE(home.cmdTryAgain->isHidden());

    // The operator acknowledges it: the box goes and nothing stops.
    click(&red(), "cmdOK");
    EXPECT_FALSE(red().Visible());
    for (const std::string& call : calls) {
      EXPECT_EQ(call.find("EndPusherRun"), std::string::npos) << call;
      EXPECT_EQ(call.find("cmdCancel_Click"), std::string::npos) << call;
    }
    EXPECT_TRUE(flags().boardActive());
    EXPECT_TRUE(r.Visible());
  }

  // The board runs on to its end.
  for (int i = 0; i < 12 && flags().boardActive(); ++i) {
    ASSERT_TRUE(until([&] { return r.cmdSawComplete->isEnabled() || !flags().boardActive(); }));
    if (!flags().boardActive()) break;
    click(&r, "cmdSawComplete");
    ++sawn;
  }
  EXPECT_FALSE(red().Visible()) << redText();
  EXPECT_FALSE(flags().boardActive());
  EXPECT_GE(sawn, static_cast<int>(parts));
  click(&r, "cmdDone_0");
  EXPECT_FALSE(r.Visible());
  EXPECT_TRUE(d.Visible());
}

// The defect board goes while the board runs: the home screen comes up over the run screen with
// its button red, TRY AGAIN and OK. The operator's presses where the run's buttons are land on
// the home screen; TRY AGAIN while the defect board is still away keeps it so, without a box; OK
// leads back to the run as it was, nothing homed nor stopped, whose buttons take the presses
// again, and the board runs to its end. A re-home request later still shows the defect board
// red with TRY AGAIN.
TEST_P(DefectingPeerLossRoadTest, OKLeadsBackToTheRunWhoseButtonsTakeThePressesAgain) {
  add(10, 2);
  add(7, 1);
  frmPusherBoardRun& r = startMarkedBoard();
  ASSERT_TRUE(flags().boardActive());
  frmHome& home = station->home();
  // A cut of the board first: the run is under way when the defect board goes.
  ASSERT_TRUE(sawDoneOffered());
  int at = stopAt();
  pressAt(r.cmdSawComplete);
  ASSERT_TRUE(until([&] { return stopAt() != at; }));
  calls.clear();
  lineGoes(boardLink);
  ASSERT_TRUE(until([&] { return !redText().empty(); }));
  pressAt(red().cmdOK);
  EXPECT_FALSE(red().Visible());
  ASSERT_TRUE(home.Visible());
  EXPECT_EQ(ui::caption(home.cmdDefecting).toStdString(), "DEFECTING - NOT ANSWERING");

  // The home screen stands where the run's buttons are: a press there does not reach them, and
  // OK there leads back without homing (a remote home request is not taken).
  ASSERT_TRUE(sawDoneOffered());
  at = stopAt();
  pressAt(r.cmdSawComplete);
  EXPECT_EQ(stopAt(), at);
  EXPECT_TRUE(home.Visible());
  EXPECT_TRUE(home.Command1->isVisible());
  EXPECT_TRUE(home.Command1->isEnabled());
  EXPECT_EQ(ui::caption(home.Command1), "OK");
  EXPECT_FALSE(home.Label1->isVisible());
  EXPECT_FALSE(home.HomeRequestShown());

  // TRY AGAIN while it is still away: no box, its button red with TRY AGAIN and OK.
  const size_t boxesBefore = boxes.shown().size();
  pressAt(home.cmdTryAgain);
  EXPECT_EQ(boxes.shown().size(), boxesBefore) << ::testing::PrintToString(boxes.texts());
  EXPECT_TRUE(home.Visible());
  EXPECT_EQ(ui::caption(home.cmdDefecting).toStdString(), "DEFECTING - FAILED");
  EXPECT_EQ(ui::backColor(home.cmdDefecting), ui::vbRed);
  EXPECT_TRUE(home.cmdTryAgain->isVisible());
  EXPECT_TRUE(home.Command1->isVisible());
  EXPECT_TRUE(home.Command1->isEnabled());

  // OK: the run as it was, in front.
  const size_t linesBefore = driveSim.receivedLines().size();
  pressAt(home.Command1);
  EXPECT_FALSE(home.Visible());
  EXPECT_TRUE(r.Visible());
  EXPECT_TRUE(flags().boardActive());
  EXPECT_EQ(stopAt(), at);
  EXPECT_EQ(driveSim.receivedLines().size(), linesBefore);
  for (const std::string& call : calls) {
    EXPECT_EQ(call.find("EndPusherRun"), std::string::npos) << call;
    EXPECT_EQ(call.find("AbortPusherMode"), std::string::npos) << call;
  }

  // The run's buttons take the presses again: the board runs to its end, and DONE.
  for (int i = 0; i < 12 && sawDoneOffered(); ++i) {
    at = stopAt();
    pressAt(r.cmdSawComplete);
    ASSERT_TRUE(until([&] { return stopAt() != at; }));
  }
  EXPECT_FALSE(flags().boardActive());
  EXPECT_FALSE(red().Visible()) << redText();
  pressAt(r.cmdDone[0]);
  EXPECT_FALSE(r.Visible());
  EXPECT_TRUE(defecting().Visible());

  // A re-home request later: the defect board, still away, shows red with TRY AGAIN.
  station->DisplayHomeToReHome();
  EXPECT_TRUE(home.Visible());
  EXPECT_TRUE(home.HomeRequestShown());
  EXPECT_EQ(ui::caption(home.cmdDefecting).toStdString(), "DEFECTING - FAILED");
  EXPECT_EQ(ui::backColor(home.cmdDefecting), ui::vbRed);
  EXPECT_TRUE(home.cmdTryAgain->isVisible());
}

// The ink-jet printer prints the board's labels, then goes while the board runs. The operator
// acknowledges its loss, goes back to the run with the home screen's OK (the red button presses
// nothing while the home screen stands in front) and cuts on with the saw's red button (on the
// defect board): the labels due while it is away are not printed, which one notice says (its OK
// stops nothing), no alarm comes, and every cut is counted. Once it is back the station finds it
// by itself and the next labels print; the board runs to its end.
TEST_P(DefectingPeerLossRoadTest, LabelsDueWhileTheInkJetPrinterIsAwayAreSkippedToldOnceAndPrintAgain) {
  frmPusherBoardRun& r = startLabelledBoard();
  const auto left = [&] {
    int64_t n = 0;
    for (int64_t id : labelledParts) n += quantity(id);
    return n;
  };
  const int64_t before = left();
  ASSERT_TRUE(flags().boardActive());
  const size_t parts = r.plot().parts().size();
  frmHome& home = station->home();
  const int total = labels(false);
  ASSERT_GE(total, 4);
  for (int i = 0; i < 12 && printed() == 0; ++i) redButton();
  ASSERT_GT(printed(), 0);
  EXPECT_EQ(printed(), labels(true));

  lineGoes(printerLink);
  ASSERT_TRUE(until([&] { return !redText().empty(); }));
  EXPECT_EQ(redText(),
            "The ink-jet printer is not answering. Make sure its power is on and its cable is "
            "plugged in, then press TRY AGAIN.");
  pressAt(red().cmdOK);
  ASSERT_TRUE(home.Visible());
  pressAt(home.Command1);
  ASSERT_FALSE(home.Visible());
  // Two labels come due while it is away, each cut counted.
  const int dueAtLoss = labels(true);
  const int64_t leftAtLoss = left();
  for (int i = 0; i < 12 && labels(true) < dueAtLoss + 2; ++i)
    cut("tsst-red-notice-label-not-printed.png");
  ASSERT_EQ(labels(true), dueAtLoss + 2);
  EXPECT_EQ(told, std::vector<std::string>{
                      "The ink-jet printer is not answering: this part's label was not printed. "
                      "Make sure its power is on and its cable is plugged in: labels are printed "
                      "again as soon as it answers."});
  EXPECT_LT(left(), leftAtLoss);
  EXPECT_TRUE(flags().boardActive());
  const int remaining = total - labels(true);
  ASSERT_GT(remaining, 0);

  // It is back: found by the station itself, the operator still at the run, whose labels print.
  printerLink = std::make_unique<sim::PtyLink>(printer, 9600);
  ASSERT_TRUE(printerLink->open(kPrinterPort));
  ASSERT_TRUE(until([&] {
    return ui::caption(home.cmdInkJet).toStdString() == "INKJET PRINTER - CONNECTED TO COMM 5";
  }));
  EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbGreen);
  EXPECT_FALSE(home.Visible());
  EXPECT_TRUE(r.Visible());
  printer.clearFrames();
  sawToTheEnd();
  EXPECT_FALSE(flags().boardActive());
  EXPECT_EQ(printed(), remaining);
  EXPECT_FALSE(red().Visible()) << redText();
  EXPECT_EQ(left(), before - static_cast<int64_t>(parts));
}

// The ink-jet printer goes while the board runs; the operator acknowledges it and goes back to
// the run with the home screen's OK, where no TRY AGAIN is offered, and cuts on: the label due
// meanwhile is not printed, and the notice says so and what to do. Once the printer is back the
// station finds it by itself, without a re-home: its button turns green and the next labels
// print; the board runs to its end.
TEST_P(DefectingPeerLossRoadTest, AnInkJetPrinterThatIsBackIsFoundByItselfAndPrintsTheNextLabels) {
  frmPusherBoardRun& r = startLabelledBoard();
  ASSERT_TRUE(flags().boardActive());
  frmHome& home = station->home();
  const int total = labels(false);
  ASSERT_GE(total, 4);
  for (int i = 0; i < 12 && printed() == 0; ++i) redButton();
  ASSERT_GT(printed(), 0);

  lineGoes(printerLink);
  ASSERT_TRUE(until([&] { return !redText().empty(); }));
  pressAt(red().cmdOK);
  ASSERT_TRUE(home.Visible());
  pressAt(home.Command1);
  EXPECT_FALSE(home.Visible());
  EXPECT_TRUE(r.Visible());
  const int dueAtLoss = labels(true);
  for (int i = 0; i < 12 && labels(true) == dueAtLoss; ++i) cut();
  EXPECT_EQ(told, std::vector<std::string>{InkJetLink::kLabelNotPrinted});
  const int remaining = total - labels(true);
  ASSERT_GT(remaining, 0);

  // It is back: found by the station itself, the operator still at the run.
  printer.clearFrames();
  printerLink = std::make_unique<sim::PtyLink>(printer, 9600);
  ASSERT_TRUE(printerLink->open(kPrinterPort));
  ASSERT_TRUE(until([&] {
    return ui::caption(home.cmdInkJet).toStdString() == "INKJET PRINTER - CONNECTED TO COMM 5";
  }));
  EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbGreen);
  EXPECT_FALSE(home.Visible());
  EXPECT_TRUE(r.Visible());
  EXPECT_FALSE(station->parentForm().tmrRestart.enabled());
  EXPECT_FALSE(printer.frames().empty());  // its parameters, given again
  printer.clearFrames();
  sawToTheEnd();
  EXPECT_FALSE(flags().boardActive());
  EXPECT_EQ(printed(), remaining);
  EXPECT_FALSE(red().Visible()) << redText();
}

// The ink-jet printer goes while the board runs, and its port's name leads meanwhile to a line
// where nothing answers (as COM1 leads to the machine's own first port once the printer's link is
// gone), then to the printer's new line. The station's look for it gives the silent line the
// start-up's three tries, lets go of it and opens the port by its name afresh: the printer is
// found by itself, given its parameters as the start-up gives them, and the next labels print
// byte for byte as the first did.
TEST_P(DefectingPeerLossRoadTest, APrinterBackOnANewLineIsFoundThoughItsPortLedToASilentLineMeanwhile) {
  frmPusherBoardRun& r = startLabelledBoard();
  frmHome& home = station->home();
  const int total = labels(false);
  ASSERT_GE(total, 4);
  for (int i = 0; i < 12 && printed() == 0; ++i) redButton();
  // The run waits for the next cut, every label due printed.
  ASSERT_TRUE(sawDoneOffered());
  ASSERT_GT(printed(), 0);
  ASSERT_EQ(printed(), labels(true));
  // Each label's frames, the first as it went out.
  const Lines first = printer.frameBytes();
  const Lines label(first.begin(), first.begin() + 6);
  ASSERT_EQ(first.size(), label.size() * static_cast<size_t>(printed()));
  ASSERT_EQ(label.back(), "\x1b" "6" "\x04");

  loseThePrinterAndGoBackToTheRun();
  inkjetsim::InkJetPeer silent;
  silent.setSilent(true);
  sim::PtyLink silentLink(silent, 9600);
  ASSERT_TRUE(silentLink.open(kPrinterPort));
  ASSERT_TRUE(until([&] { return !silent.frames().empty(); }));

  printer.clearFrames();
  printerBack();
  ASSERT_TRUE(until([&] {
    return ui::caption(home.cmdInkJet).toStdString() == "INKJET PRINTER - CONNECTED TO COMM 5";
  }));
  EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbGreen);
  const std::string probe = startUpFrames.front();
  EXPECT_EQ(silent.frameBytes(), Lines(3, probe));
  EXPECT_EQ(printer.frameBytes(), startUpFrames);
  EXPECT_FALSE(home.Visible());
  EXPECT_TRUE(r.Visible());
  const int remaining = total - labels(true);
  ASSERT_GT(remaining, 0);
  printer.clearFrames();
  sawToTheEnd();
  EXPECT_FALSE(flags().boardActive());
  Lines labelsPrinted;
  for (int i = 0; i < remaining; ++i) labelsPrinted.insert(labelsPrinted.end(), label.begin(), label.end());
  EXPECT_EQ(printer.frameBytes(), labelsPrinted);
  EXPECT_EQ(silent.frames().size(), 3u);
  EXPECT_FALSE(red().Visible()) << redText();
}

// The ink-jet printer goes while the board runs, and comes back answering the station's look for
// it and then nothing. Taking it up again holds nothing: the event loop turns all the while (no
// gap over 50 ms on the host's clock), no alarm comes, the printer is away again with its button
// red, and the board runs to its end, the one notice of a label not printed told before it came
// back the only one.
TEST_P(DefectingPeerLossRoadTest, APrinterThatFallsSilentWhileItIsTakenUpAgainHoldsNothingAndStaysAway) {
  frmPusherBoardRun& r = startLabelledBoard();
  frmHome& home = station->home();
  ASSERT_GE(labels(false), 4);
  for (int i = 0; i < 12 && printed() == 0; ++i) redButton();
  ASSERT_GT(printed(), 0);
  calls.clear();
  loseThePrinterAndGoBackToTheRun();
  cutToALabelDueWhileAway();
  EXPECT_EQ(told, std::vector<std::string>{InkJetLink::kLabelNotPrinted});

  printer.clearFrames();
  printer.answerOnly(1);
  printerBack();
  LoopGapMeter meter(clock);
  // Its answer to the look, the cancel's three tries unanswered, and the look again.
  ASSERT_TRUE(until([&] { return printer.frames().size() >= 5; }));
  EXPECT_LE(meter.longest(), 50);
  EXPECT_EQ(printer.frameBytes(), Lines(5, startUpFrames.front()));
  EXPECT_FALSE(red().Visible()) << redText();
  EXPECT_EQ(ui::caption(home.cmdInkJet).toStdString(), "INKJET PRINTER - NOT ANSWERING");
  EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbRed);
  EXPECT_TRUE(flags().boardActive());
  EXPECT_TRUE(r.Visible());

  // The board runs to its end, no label printed nor told.
  for (int i = 0; i < 12 && flags().boardActive(); ++i) cut();
  EXPECT_FALSE(flags().boardActive());
  EXPECT_EQ(told, std::vector<std::string>{InkJetLink::kLabelNotPrinted});
  EXPECT_EQ(printed(), 0);
  EXPECT_EQ(ui::caption(home.cmdInkJet).toStdString(), "INKJET PRINTER - NOT ANSWERING");
  EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbRed);
  expectNoRunStopped();
}

// The ink-jet printer goes while the board runs; the operator acknowledges it and, the home
// screen in front, presses TRY AGAIN once the printer is back answering its probe and then
// nothing. Taking it up holds nothing: the event loop turns all the while (no gap over 50 ms on
// the host's clock), no alarm comes, the printer is away again with its button red and not
// answering, TRY AGAIN still offered, the board still under way and the station still looking
// for the printer. Once it answers again, TRY AGAIN takes it up as the start-up does and leads
// back to the run, which runs to its end with its labels printed.
TEST_P(DefectingPeerLossRoadTest, TryAgainWithAPrinterThatFallsSilentHoldsNothingAndLeavesItAway) {
  frmPusherBoardRun& r = startLabelledBoard();
  frmHome& home = station->home();
  ASSERT_GE(labels(false), 4);
  for (int i = 0; i < 12 && printed() == 0; ++i) redButton();
  // The run waits for the next cut, every label due printed.
  ASSERT_TRUE(sawDoneOffered());
  ASSERT_GT(printed(), 0);
  ASSERT_EQ(printed(), labels(true));
  calls.clear();
  lineGoes(printerLink);
  ASSERT_TRUE(until([&] { return !redText().empty(); }));
  pressAt(red().cmdOK);
  ASSERT_TRUE(home.Visible());
  const int dueAtLoss = labels(true);

  printer.clearFrames();
  printer.answerOnly(1);
  printerBack();
  LoopGapMeter meter(clock);
  pressAt(home.cmdTryAgain);
  EXPECT_EQ(ui::caption(home.cmdInkJet).toStdString(), "INKJET PRINTER - CONNECTING...");
  // Its probe answered, then the cancel's three tries unanswered.
  EXPECT_TRUE(until([&] {
    return ui::caption(home.cmdInkJet).toStdString() == "INKJET PRINTER - NOT ANSWERING";
  }));
  ASSERT_LE(meter.longest(), 50);
  ASSERT_FALSE(red().Visible()) << redText();
  EXPECT_EQ(printer.frameBytes(), Lines(4, startUpFrames.front()));
  EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbRed);
  EXPECT_TRUE(home.Visible());
  EXPECT_FALSE(home.cmdTryAgain->isHidden());
  EXPECT_TRUE(flags().boardActive());

  // The printer is looked for meanwhile; nothing was printed nor told, the run left as it was.
  EXPECT_TRUE(until([&] { return printer.frames().size() > 4; }));
  EXPECT_EQ(printer.frameBytes().back(), startUpFrames.front());
  EXPECT_EQ(printed(), 0);
  EXPECT_EQ(labels(true), dueAtLoss);
  EXPECT_EQ(ui::caption(home.cmdInkJet).toStdString(), "INKJET PRINTER - NOT ANSWERING");
  EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbRed);
  expectNoRunStopped();

  // It answers again: TRY AGAIN takes it up and the operator is back at the run, whose labels
  // print to its end.
  printer.command("silent off");
  printer.clearFrames();
  pressAt(home.cmdTryAgain);
  ASSERT_TRUE(until([&] { return !home.Visible(); }));
  EXPECT_EQ(ui::caption(home.cmdInkJet).toStdString(), "INKJET PRINTER - CONNECTED TO COMM 5");
  EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbGreen);
  EXPECT_EQ(printer.frameBytes(), startUpFrames);
  EXPECT_TRUE(r.Visible());
  EXPECT_FALSE(red().Visible()) << redText();
  const int remaining = labels(false) - labels(true);
  ASSERT_GT(remaining, 0);
  printer.clearFrames();
  sawToTheEnd();
  EXPECT_FALSE(flags().boardActive());
  EXPECT_EQ(printed(), remaining);
  expectNoRunStopped();
}

// The ink-jet printer goes while the board runs. The operator acknowledges it and presses its red
// button on the home screen, and OK on "DISABLE PRINTER": the printer is set aside without the
// station starting again (no question about the run, no re-home). The operator is back at the
// run, the printer not installed, and the board runs to its end with no label due from it nor
// any told.
TEST_P(DefectingPeerLossRoadTest, DisablingTheLostPrinterSetsItAsideAndLeadsBackToTheRun) {
  frmPusherBoardRun& r = startLabelledBoard();
  ASSERT_TRUE(flags().boardActive());
  ASSERT_GE(labels(false), 2);
  frmHome& home = station->home();
  ASSERT_TRUE(sawDoneOffered());
  const int at = stopAt();
  pressAt(r.cmdSawComplete);
  ASSERT_TRUE(until([&] { return stopAt() != at; }));

  lineGoes(printerLink);
  ASSERT_TRUE(until([&] { return !redText().empty(); }));
  pressAt(red().cmdOK);
  ASSERT_TRUE(home.Visible());
  calls.clear();
  pressAt(home.cmdInkJet);
  EXPECT_EQ(boxes.shown().back().title, "DISABLE PRINTER");
  EXPECT_FALSE(station->parentForm().tmrRestart.enabled());
  EXPECT_FALSE(home.Visible());
  EXPECT_TRUE(r.Visible());
  EXPECT_TRUE(flags().boardActive());
  EXPECT_FALSE(ApisOf(*station).printing->InkJetPrinterSelected());
  EXPECT_EQ(ui::caption(home.cmdInkJet).toStdString(), "INKJET PRINTER - NOT INSTALLED");
  EXPECT_FALSE(home.cmdInkJet->isEnabled());

  printer.clearFrames();
  sawToTheEnd();
  EXPECT_FALSE(flags().boardActive());
  EXPECT_FALSE(red().Visible()) << redText();
  EXPECT_TRUE(printer.frames().empty());
  for (const std::string& call : calls) {
    EXPECT_EQ(call.find("EndPusherRun"), std::string::npos) << call;
    EXPECT_EQ(call.find("AbortPusherMode"), std::string::npos) << call;
  }
  pressAt(r.cmdDone[0]);
  EXPECT_TRUE(defecting().Visible());
  // No start-up comes later either.
  clock.pumpUntil([] { return false; }, 3000);
  EXPECT_TRUE(defecting().Visible());
  EXPECT_FALSE(home.Visible());
}

TSST_AT_BOTH_DRIVE_SPEEDS(DefectingPeerLossRoadTest);

// ---- The run's question and the alarms, pressed as an operator presses ----

// The same board with the saw's pendant on its poll (its E-stop is button 10).
class RunQuestionRoadTest : public DefectingPeerLossRoadTest {
 protected:
  void SetUp() override {
    options.joysticks = pad;
    DefectingPeerLossRoadTest::SetUp();
    // The start-up switches the poll on when it finds the pendant.
    station->parentForm().tmrJoystick.setEnabled(true);
    placeFrame();
  }
  // The frame placed on its desktop as the start-up places it, and the home screen in it.
  void placeFrame() {
    ParentForm& frame = station->parentForm();
    frame.resize(800, 600);
    frame.LoadWindowPlacement();
    frame.setPlacedSize(frame.Width(), frame.Height());
    station->home().Display();
    station->home().Hide();
  }
  frmCqConfirmCutAfterCancel& question() {
    return *station->screens().get<frmCqConfirmCutAfterCancel>(screen::frmCqConfirmCutAfterCancel);
  }
  // The pendant's E-stop held for a few polls.
  void holdEStop() {
    pad->buttons = 512;
    clock.pumpUntil([] { return false; }, 200);
  }
  // Every button up: the E-stop is over. The start-up that follows is not run here, nor the
  // operator's homing after it: the stop stands homed again, unless the test asks for the stop
  // as the start-up leaves it (what the start-up does first about the drive: not homed).
  void releaseEStop(bool homedAgain = true) {
    pad->buttons = 0;
    EXPECT_TRUE(until([&] { return !station->screens().at(screen::frmEStop).Visible(); }));
    station->parentForm().tmrRestart.setEnabled(false);
    if (homedAgain)
      reactions().startUpForTests().StopHomed = true;
    else
      ApisOf(*station).driveReports->NewStartUp();
  }
  // The E-stop pressed while a wait stands, and, with `release`, let go again (the stop as the
  // start-up that follows leaves it: to be homed again).
  void eStopDuringTheWait(bool release) {
    holdEStop();
    EXPECT_TRUE(station->screens().at(screen::frmEStop).Visible());
    if (release) releaseEStop(false);
  }
  // The lines since the first `from` the drive received that move the stop: a target (to or by),
  // the unload's distance, the homing.
  Lines motionSince(size_t from) const {
    Lines out;
    const Lines& all = driveSim.receivedLines();
    for (size_t i = from; i < all.size(); ++i) {
      const std::string& l = all[i];
      for (const char* start : {"v1=", "A1=", "A2=", "A3=", "A4=", "A6=", "A7=", "V7=", "K4=", "V0="})
        if (l.rfind(start, 0) == 0) out.push_back(l);
      if (l.rfind("A5=", 0) == 0 && l != "A5=0") out.push_back(l);
    }
    return out;
  }
  // The reported road: the board rests at a reached part end, the frame's close opens "CONFIRM
  // EXIT" and a limit's button is pressed; the runs stop for the move and ask "Cancel Run"; the
  // pendant's E-stop comes while it stands (and, with `release`, goes again); then the question
  // is answered "Part was NOT completed ...". The program ends without the move: the drive gets
  // no motion line, and the part counts nothing.
  void limitExitUnderTheRunsQuestion(bool lowLimit, bool release) {
    add(10, 4);
    add(7, 3);
    frmExit& exit = station->exitDialog();
    ParentForm& frame = station->parentForm();
    auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
    startMarkedBoard();
    const auto [asked, part, before] = restWhereTheQuestionIsAsked();
    ASSERT_GT(asked, 0);
    test::closeFromOutside(&frame);
    ASSERT_TRUE(until([&] { return exit.Visible(); }));
    QPushButton* button = exit.cmdMoveExit[(lowLimit == settings().InvertDirection(0)) ? 1 : 0];
    EXPECT_EQ(ui::caption(button).toStdString(),
              lowLimit ? "MOVE TO LOW LIMT AND EXIT" : "MOVE TO HIGH LIMT AND EXIT");
    ASSERT_TRUE(seenSoon(button));
    const size_t heard = driveSim.receivedLines().size();
    bool answered = false;
    Timer during(100, [&] {
      if (!question().Visible()) return;
      during.setEnabled(false);
      eStopDuringTheWait(release);
      EXPECT_EQ(station->screens().at(screen::frmEStop).Visible(), !release);
      if (release) {
        EXPECT_FALSE(reactions().StopHomed());
        EXPECT_TRUE(seenSoon(question().cmdSawNotDone));
        screenshotOfDesktop(&frame, std::string("tsst_limit_exit_question_after_the_estop_") +
                                        (lowLimit ? "low" : "high") + ".png");
        pressSeen(question().cmdSawNotDone);
      } else {
        // The question is the exit's own: it stands in front of the held E-stop, where the
        // operator's press reaches it, and its answer ends the program as YES does.
        EXPECT_TRUE(test::ShownAgain({&frame, eStop.window(), &question()}));
        pressSeen(question().cmdSawNotDone);
        EXPECT_FALSE(question().Visible()) << "the answer was lost";
      }
      answered = true;
    });
    during.setEnabled(true);
    pressAt(button);
    EXPECT_TRUE(answered);
    EXPECT_EQ(endProgramCalls, 1);
    // The program is ending, so no wait of its own runs on: the simulator is given its events
    // directly, to hear what was sent.
    QTest::qWait(500);
    EXPECT_EQ(motionSince(heard), Lines{});
    EXPECT_EQ(quantity(part), before);
  }
  // Saw Done pressed until the run rests at a reached stop that ends a part whose cut is not yet
  // counted: that stop (0 when none came).
  int restAtAPartEnd() {
    for (int step = 0; step < 12 && sawDoneOffered(); ++step) {
      const cSawBoard& plan = *PusherSimTest::run().plan();
      const int i = plan.CurrPos();
      if (i >= 1 && i <= plan.NumPositions()) {
        const cSawAction& stop = plan.Item(i);
        if (stop.EndOfPart && stop.MoveCompleted && !stop.PostProcessingDone) return i;
      }
      const int at = stopAt();
      pressSeen(run().cmdSawComplete);
      if (!until([&] { return stopAt() != at; })) return 0;
    }
    return 0;
  }
  // The run resting at a reached part end where the "Cancel Run" question would be asked (only
  // without an I/O option): that stop (0 when none came), its part and the part's quantity left.
  struct AskedPart {
    int stop;
    long part;
    int64_t left;
  };
  AskedPart restWhereTheQuestionIsAsked() {
    const int stop = restAtAPartEnd();
    if (stop == 0) return {0, 0, 0};
    settings().setIOOption(0);
    const long part = PusherSimTest::run().plan()->Item(stop).EOPIDNum;
    return {stop, part, quantity(part)};
  }
  // What the operator sees where the control is: the control itself, nothing in front of it.
  static bool seen(QWidget* control) {
    QWidget* there = QApplication::widgetAt(control->mapToGlobal(control->rect().center()));
    return there && (there == control || control->isAncestorOf(there));
  }
  // Seen within moments of real time: a window manager places what was shown on its own time,
  // while the station's clock stands (run on meanwhile, its timers would show what does not
  // belong to the moment: the printer's probe its red notice again).
  static bool seenSoon(QWidget* control) {
    return QTest::qWaitFor([&] { return seen(control); },
                           test::UnderWindowManager() ? test::kWindowManagerMs : 3000);
  }
  // Pressed once it is seen: a press meant for the control itself, which a window manager may
  // not have placed yet.
  static void pressSeen(QWidget* control) {
    EXPECT_TRUE(seenSoon(control)) << control->objectName().toStdString() << ":"
                                   << test::DescribeWindows({control->window()});
    pressAt(control);
  }
  // The board resting where the run asks "Cancel Run", the pendant's E-stop held over it: once the
  // question stands in front of the E-stop, seen and settled, `standing` runs (the part asked
  // about, its quantity before); then the finger's "Part was completed ..." counts the part once,
  // the E-stop standing on.
  void whileTheQuestionStandsOverTheHeldEStop(
      const std::function<void(int64_t part, int64_t before)>& standing) {
    add(10, 4);
    add(7, 3);
    auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
    startMarkedBoard();
    const auto [asked, part, before] = restWhereTheQuestionIsAsked();
    ASSERT_GT(asked, 0);
    bool answered = false;
    Timer during(100, [&, part = part, before = before] {
      if (!question().Visible()) return;
      during.setEnabled(false);
      ASSERT_TRUE(seenSoon(eStop.Label1));
      ASSERT_TRUE(seenSoon(question().cmdSawDone));
      test::settleWindows();
      standing(part, before);
      pressSeen(question().cmdSawDone);
      answered = true;
    });
    during.setEnabled(true);
    holdEStop();
    ASSERT_TRUE(until([&] { return answered && !question().Visible(); }));
    EXPECT_EQ(before - quantity(part), 1);
    EXPECT_TRUE(eStop.Visible());
  }
  // Where a storm of requests left the station's windows: the desktop the frame is on shown (a
  // pager's desktop button) and the frame brought back there (its task list button) where it is
  // down; "CONFIRM EXIT", which the frame's close among the requests opens, answered NO; then the
  // frame, the E-stop and the question stand, the E-stop's window over the client area, no smaller
  // than the E-stop it holds (sized from the frame as it stood before). A window manager may keep
  // a window minimised after such a storm whatever its task list asks, any program's (Fluxbox, on
  // a busy machine): with the frame kept so, the E-stop and the question stand without it.
  void bringBackWhereAStormLeftThem() {
    ParentForm& frame = station->parentForm();
    frmExit& exit = station->exitDialog();
    QWidget* eStop = station->screens().at(screen::frmEStop).window();
    std::vector<QWidget*> all = {&frame, eStop, &question()};
    std::printf("As the storm left them:%s\n", test::DescribeWindows(all).c_str());
    test::desktopOfWindowShown(&frame);
    if (!test::WindowSystemShows(&frame)) {
      constexpr uint32_t kFromPager = 2;
      ui::AskWindowManager(frame.winId(), "_NET_ACTIVE_WINDOW", {kFromPager, 0, 0, 0});
      if (!QTest::qWaitFor([&] { return test::WindowSystemShows(&frame); },
                           test::kWindowManagerMs)) {
        std::printf("The window manager keeps the frame minimised:%s\n",
                    test::DescribeWindows(all).c_str());
        all.erase(all.begin());
      }
    }
    const bool frameShown = all.front() == &frame;
    if (exit.Visible()) {
      std::vector<QWidget*> front = {eStop, &exit};
      if (frameShown) front.insert(front.begin(), &frame);
      EXPECT_TRUE(test::ShownAgain(front));
      pressSeen(exit.cmdNO);
    }
    EXPECT_TRUE(test::ShownAgain(all)) << test::DescribeWindows(all);
    if (!frameShown) return;
    const auto overTheClientArea = [&] {
      const std::optional<QRect> area = ui::ShownFramed(frame);
      const std::optional<QRect> cover = ui::ShownFramed(*eStop);
      return area && cover && cover->topLeft() == area->topLeft() && cover->contains(*area);
    };
    EXPECT_TRUE(QTest::qWaitFor(overTheClientArea, test::kWindowManagerMs))
        << "the E-stop's window is not over the frame's client area:"
        << test::DescribeWindows(all);
  }
  // The board under way, the ink-jet printer's line goes and the operator acknowledges its
  // notice: the home screen stands in front with the printer's red button.
  void losePrinterUnderTheHomeScreen() {
    ASSERT_TRUE(sawDoneOffered());
    lineGoes(printerLink);
    ASSERT_TRUE(until([&] { return !redText().empty(); }));
    ASSERT_TRUE(seenSoon(red().cmdOK));
    EXPECT_EQ(test::TitleButtons(&red()), std::vector<std::string>{});
    pressAt(red().cmdOK);
    ASSERT_TRUE(station->home().StandsInFront());
    ASSERT_TRUE(seenSoon(station->home().cmdInkJet));
  }

  // The red-button messages that reached the station's defect input, and those the cut-list run
  // took.
  long redPresses() const {
    return std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
      return c.rfind("ProcessDefectInput:KE", 0) == 0;
    });
  }
  long runTookRed() const {
    return std::count(calls.begin(), calls.end(), "frmMainCQ.GotRedButtonPress");
  }
  // Pressed and let go on the pendant, then on the defect board; what either would send has its
  // time to go.
  void pressTheRedButtons() {
    const auto before = redPresses();
    pad->buttons = 2;
    clock.pumpUntil([] { return false; }, 200);
    pad->buttons = 0;
    EXPECT_TRUE(until([&] { return redPresses() == before + 1; }));
    board.sendMark("KE", "0");
    EXPECT_TRUE(until([&] { return redPresses() == before + 2; }));
    clock.pumpUntil([] { return false; }, 1000);
  }

  std::shared_ptr<joystick::FakeJoysticks> pad = std::make_shared<joystick::FakeJoysticks>();
};

// CANCEL RUN, or the pendant's E-stop, while the run rests at a reached part end asks "Cancel
// Run": was the part sawn? The run's green "Saw Done / Move to Next" still shows beside the
// question, but a press there sends the drive nothing and counts nothing while it stands; the
// answer then counts the part it asked about, or leaves it.
TEST_P(RunQuestionRoadTest, APressBehindTheCancelQuestionMovesAndCountsNothing) {
  add(10, 4);
  add(7, 3);
  struct Case {
    const char* name;
    std::function<void(frmPusherBoardRun&)> cancel;
    bool sawn;
  };
  const Case cases[] = {
      {"CANCEL RUN, sawing done", [](frmPusherBoardRun& r) { pressAt(r.cmdCancel); }, true},
      {"the pendant's E-stop, sawing not done", [this](frmPusherBoardRun&) { holdEStop(); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmPusherBoardRun& r = startMarkedBoard();
    const auto [asked, part, before] = restWhereTheQuestionIsAsked();
    ASSERT_GT(asked, 0);
    int sent = 0;
    const QMetaObject::Connection noting =
        QObject::connect(&link(), &DriveLink::lineSent, [&] { ++sent; });
    bool pressedBehind = false;
    Timer behind(100, [&] {
      if (!question().Visible()) return;
      behind.setEnabled(false);
      pressedBehind = true;
      // The move button shows beside the question, offered as the stop left it; the E-stop's
      // question is asked over the E-stop, which shows around it, in front of the run.
      if (pad->buttons) {
        EXPECT_TRUE(seen(station->screens().get<frmEStop>(screen::frmEStop)->Label1));
        EXPECT_FALSE(seen(r.cmdSawComplete));
        screenshotOfDesktop(&station->parentForm(), "tsst_cancel_question_over_the_estop.png");
      } else {
        EXPECT_TRUE(seen(r.cmdSawComplete));
      }
      EXPECT_TRUE(r.cmdSawComplete->isEnabled());
      sent = 0;
      pressAt(r.cmdSawComplete);
      clock.pumpUntil([] { return false; }, 1000);
      EXPECT_EQ(sent, 0);
      EXPECT_EQ(stopAt(), asked);
      EXPECT_EQ(quantity(part), before);
      EXPECT_TRUE(question().Visible());
      pressAt(c.sawn ? question().cmdSawDone : question().cmdSawNotDone);
    });
    behind.setEnabled(true);
    c.cancel(r);
    ASSERT_TRUE(until([&] { return pressedBehind && !question().Visible(); }));
    QObject::disconnect(noting);
    EXPECT_FALSE(flags().boardActive());
    EXPECT_EQ(before - quantity(part), c.sawn ? 1 : 0);
    if (pad->buttons) {
      EXPECT_TRUE(station->screens().at(screen::frmEStop).Visible());
      releaseEStop();
    }
    red().Hide();
    // DONE: the defecting screen for the next board.
    if (r.Visible()) pressAt(r.cmdDone[0]);
  }
}

// The ink-jet printer goes while the board runs and the operator acknowledges its notice: the
// home screen stands in front with its red button. A stall of the drive ("Motor Stall"), then
// the pendant's E-stop, comes in front of it at once, seen before any press; once the alarm is
// over, the home screen stands in front again, the printer still away.
TEST_P(RunQuestionRoadTest, AnAlarmComesInFrontOfTheHomeScreenStandingForALostPrinter) {
  startLabelledBoard();
  frmHome& home = station->home();
  losePrinterUnderTheHomeScreen();
  auto& stall = *station->screens().get<frmStall>(screen::frmStall);
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  struct Alarm {
    const char* name;
    ui::Screen& screen;
    QWidget* label;
    std::function<void()> raise, end;
  };
  const Alarm alarms[] = {
      {"stall", stall, stall.Label3, [&] { driveSim.command("stall"); },
       [&] { pressAt(stall.Command1); }},
      {"E-stop", eStop, eStop.Label1, [&] { holdEStop(); }, [&] { releaseEStop(); }},
  };
  for (const Alarm& a : alarms) {
    SCOPED_TRACE(a.name);
    a.raise();
    ASSERT_TRUE(until([&] { return a.screen.Visible(); }));
    EXPECT_TRUE(seen(a.label));
    EXPECT_TRUE(home.Visible());
    screenshotOfDesktop(&station->parentForm(), std::string("tsst_alarm_over_the_home_screen_") +
                                                    a.name + ".png");
    a.end();
    EXPECT_FALSE(a.screen.Visible());
    ASSERT_TRUE(home.Visible());
    EXPECT_TRUE(seen(home.cmdInkJet));
    EXPECT_TRUE(seen(home.cmdTryAgain));
    EXPECT_EQ(ui::caption(home.cmdInkJet).toStdString(), "INKJET PRINTER - NOT ANSWERING");
  }
}

// A window manager's close (its close box, its close key, a taskbar's close) takes no alarm away.
// The pendant's E-stop held during a run: its window closed from outside, "E-Stop" still stands
// in front and the run screen's buttons stay behind it, a press there reaching nobody. The frame's
// close box opens "CONFIRM EXIT" in front of it, which stays through a close from outside too and
// takes the finger's NO: the E-stop in front again, also after minimises and closes again and
// again. The printer lost, its red notice and the home screen standing in front for it are shown
// again after fifty minimises in a second, each taking the finger's press. A stall standing in
// front with the home screen, and that screen itself, stay through a close from outside too,
// each answered by its own button.
TEST_P(RunQuestionRoadTest, AWindowManagersCloseTakesNoAlarmAwayAndTheFramesCloseBoxAsksOverTheEStop) {
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  auto& stall = *station->screens().get<frmStall>(screen::frmStall);
  frmExit& exit = station->exitDialog();
  frmHome& home = station->home();
  ParentForm& frame = station->parentForm();
  add(10, 4);
  frmPusherBoardRun& r = startMarkedBoard();
  holdEStop();
  ASSERT_TRUE(until([&] { return eStop.Visible(); }));
  ASSERT_TRUE(seenSoon(eStop.Label1));
  test::closeFromOutside(eStop.window());
  clock.pumpUntil([] { return false; }, 500);
  EXPECT_TRUE(eStop.Visible());
  EXPECT_TRUE(seen(eStop.Label1));
  EXPECT_TRUE(r.Visible());
  EXPECT_FALSE(seen(r.cmdDone[0]));
  pressAt(r.cmdDone[0]);
  EXPECT_TRUE(r.Visible());
  screenshotOfDesktop(&frame, "tsst_estop_closed_from_outside.png");

  test::closeFromOutside(&frame);
  ASSERT_TRUE(until([&] { return exit.Visible(); }));
  ASSERT_TRUE(seenSoon(exit.cmdNO));
  EXPECT_TRUE(eStop.Visible());
  screenshotOfDesktop(&frame, "tsst_exit_dialog_over_the_estop.png");
  test::closeFromOutside(&exit);
  EXPECT_TRUE(exit.Visible());
  pressAt(exit.cmdNO);
  EXPECT_FALSE(exit.Visible());
  EXPECT_TRUE(seenSoon(eStop.Label1));
  // Minimised and closed from outside again and again, the frame's close among: "CONFIRM EXIT"
  // stands in front and takes the finger's NO, and the E-stop is shown again in front.
  test::minimisedAndClosedAgainAndAgain(eStop.window(), &frame, 20);
  ASSERT_TRUE(until([&] { return exit.Visible(); }));
  EXPECT_TRUE(test::ShownAgain({&frame, eStop.window(), &exit}));
  pressSeen(exit.cmdNO);
  EXPECT_FALSE(exit.Visible());
  EXPECT_TRUE(test::ShownAgain({&frame, eStop.window()}));
  EXPECT_TRUE(seenSoon(eStop.Label1));
  EXPECT_TRUE(eStop.Visible());
  releaseEStop();
  red().Hide();
  if (r.Visible()) pressAt(r.cmdDone[0]);

  // The printer's line lost during a run: its red notice, minimised fifty times in a second, is
  // shown again and its OK takes the finger; so is the home screen standing in front for it.
  startLabelledBoard();
  ASSERT_TRUE(sawDoneOffered());
  lineGoes(printerLink);
  ASSERT_TRUE(until([&] { return !redText().empty(); }));
  ASSERT_TRUE(seenSoon(red().cmdOK));
  test::minimisedAgainAndAgain(&red(), 50);
  EXPECT_TRUE(test::ShownAgain({&frame, &red()}));
  pressSeen(red().cmdOK);
  EXPECT_FALSE(red().Visible());
  ASSERT_TRUE(home.StandsInFront());
  ASSERT_TRUE(seenSoon(home.cmdInkJet));
  test::minimisedAgainAndAgain(home.window(), 50);
  EXPECT_TRUE(test::ShownAgain({&frame, home.window()}));
  EXPECT_TRUE(seenSoon(home.cmdInkJet));
  driveSim.command("stall");
  ASSERT_TRUE(until([&] { return stall.Visible(); }));
  ASSERT_TRUE(seenSoon(stall.Label3));
  ASSERT_TRUE(home.StandsInFront());
  test::closeFromOutside(stall.window());
  EXPECT_TRUE(stall.Visible());
  EXPECT_TRUE(seenSoon(stall.Label3));
  pressAt(stall.Command1);
  EXPECT_FALSE(stall.Visible());
  ASSERT_TRUE(seenSoon(home.cmdInkJet));
  EXPECT_EQ(test::TitleButtons(home.window()), std::vector<std::string>{});
  test::closeFromOutside(home.window());
  EXPECT_TRUE(home.StandsInFront());
  EXPECT_TRUE(seen(home.cmdInkJet));
  EXPECT_FALSE(exit.Visible());
}

// A window manager's minimise hides neither the pendant's E-stop nor its "Cancel Run" question:
// held at a reached part end, each minimised from outside (a task list's button, a title bar's
// minimise), once or fifty times in a second, is shown again, the question in front; gone down
// with the desktop shown or with the frame minimised, both stand in front again as the frame is
// brought back, and the question is answered by a finger, the part counted once. The frame's
// close then opens "CONFIRM EXIT" in front of the E-stop, and the finger's YES ends the program;
// nothing moved. Under a window manager, neither the question nor the exit dialog shows a title
// button.
TEST_P(RunQuestionRoadTest, AWindowManagersMinimiseHidesNoEStopNorQuestionAndTheExitDialogStandsInFront) {
  add(10, 4);
  add(7, 3);
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  frmExit& exit = station->exitDialog();
  ParentForm& frame = station->parentForm();
  frmPusherBoardRun& r = startMarkedBoard();
  (void)r;
  const auto [asked, part, before] = restWhereTheQuestionIsAsked();
  ASSERT_GT(asked, 0);
  const auto bothSeen = [&] { return seenSoon(eStop.Label1) && seenSoon(question().cmdSawDone); };
  bool answered = false;
  // The E-stop's question is asked inside the pendant's poll: the operator acts while it stands.
  Timer during(100, [&] {
    if (!question().Visible()) return;
    during.setEnabled(false);
    EXPECT_TRUE(bothSeen());
    for (const test::WayDownAndBack& way :
         test::WaysDownAndBack(eStop.window(), &question(), &frame)) {
      SCOPED_TRACE(way.name);
      way.take();
      EXPECT_TRUE(test::ShownAgain({&frame, eStop.window(), &question()}));
      EXPECT_TRUE(bothSeen());
      EXPECT_EQ(quantity(part), before);
    }
    EXPECT_EQ(test::TitleButtons(&question()), std::vector<std::string>{});
    pressSeen(question().cmdSawDone);
    answered = true;
  });
  during.setEnabled(true);
  holdEStop();
  ASSERT_TRUE(until([&] { return answered && !question().Visible(); }));
  EXPECT_EQ(before - quantity(part), 1);
  EXPECT_TRUE(seen(eStop.Label1));

  // The frame's close and the exit dialog's YES: the drive is told nothing.
  const size_t heard = driveSim.receivedLines().size();
  test::closeFromOutside(&frame);
  ASSERT_TRUE(until([&] { return exit.Visible(); }));
  ASSERT_TRUE(seenSoon(exit.cmdYES));
  EXPECT_TRUE(eStop.Visible());
  EXPECT_EQ(test::TitleButtons(&exit), std::vector<std::string>{});
  screenshotOfDesktop(&frame, "tsst_exit_dialog_over_the_estop_yes.png");
  pressAt(exit.cmdYES);
  EXPECT_EQ(endProgramCalls, 1);
  QTest::qWait(500);
  EXPECT_EQ(driveSim.receivedLines().size(), heard);
}

// A storm of requests from outside (a runaway pager or script): 200 rounds of every kind of request
// about a window a window manager takes (its states, a size and place, a minimise, an activation,
// a close, a move started and broken off, a restack, its frame's extents, a desktop, a full
// screen's monitors) for the frame, the E-stop's window and the run's "Cancel Run" question, in
// about a second, while the pendant's E-stop stands over the run. Within 2 s of its end the station
// and the window manager are as quiet as before it (the window system tells no more of the
// station's windows than idle, and the station takes no more processor time); the frame on show,
// the E-stop stands in front over its client area, the question keeps the size its design gives,
// whole and in front, and takes the finger's answer; nothing moved or counted meanwhile. The
// frame's close among the requests opens "CONFIRM EXIT", which takes the finger's NO.
TEST_P(RunQuestionRoadTest, AWindowManagersStormOfRequestsLeavesTheEStopInFrontAndTheStationQuiet) {
  if (!test::UnderWindowManager()) GTEST_SKIP() << "the requests need a window manager";
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  ParentForm& frame = station->parentForm();
  whileTheQuestionStandsOverTheHeldEStop([&](int64_t part, int64_t before) {
    const QSize designed = question().size();
    const size_t heard = driveSim.receivedLines().size();
    const std::vector<WId> windows = {frame.winId(), eStop.window()->winId(),
                                      question().winId()};
    test::AnotherProgram other;
    other.watch(windows);
    // Over 3 s: what the window system tells of them (and what of which), what the station asks
    // of it and the processor time the station takes.
    struct Quiet {
      int told;
      std::string what;
      test::xrequests::Counts asked;
      double cpu;
    };
    const auto quiet = [&] {
      Quiet q;
      q.cpu = test::ProgramCpuMs();
      const test::xrequests::Counts then = test::xrequests::Now();
      other.toldSince();
      QTest::qWait(3000);
      q.told = other.toldSince(&q.what);
      q.asked = test::xrequests::Since(then);
      q.cpu = test::ProgramCpuMs() - q.cpu;
      return q;
    };
    ASSERT_TRUE(test::xrequests::Counting());
    const Quiet idle = quiet();
    // One round's requests about a window, each as a pager or a script sends it.
    using Request = std::pair<const char*, std::array<uint32_t, 5>>;
    const auto a = [&](const char* name) { return other.atom(name); };
    constexpr uint32_t kToggle = 2, kAdd = 1, kFromPager = 2, kEveryDesktop = 0xFFFFFFFF;
    const auto round = [&](uint32_t n) {
      return std::vector<Request>{
          {"_NET_WM_STATE",
           {kToggle, a("_NET_WM_STATE_MAXIMIZED_VERT"), a("_NET_WM_STATE_MAXIMIZED_HORZ"),
            kFromPager, 0}},
          {"_NET_WM_STATE", {kToggle, a("_NET_WM_STATE_FULLSCREEN"), 0, kFromPager, 0}},
          {"_NET_WM_STATE", {kToggle, a("_NET_WM_STATE_SHADED"), 0, kFromPager, 0}},
          {"_NET_WM_STATE", {kAdd, a("_NET_WM_STATE_HIDDEN"), 0, kFromPager, 0}},
          // Its place and size (x, y, width and height given).
          {"_NET_MOVERESIZE_WINDOW", {0xF00 | (kFromPager << 12), 10 + n % 50, 10 + n % 30, 300, 200}},
          {"WM_CHANGE_STATE", {3, 0, 0, 0, 0}},
          {"_KDE_WM_CHANGE_STATE", {3, 0, 0, 0, 0}},
          {"_NET_CLOSE_WINDOW", {0, kFromPager, 0, 0, 0}},
          // A move started as a press on its title bar starts one (broken off at once below).
          {"_NET_WM_MOVERESIZE", {100, 100, 8, 1, kFromPager}},
          {"_NET_RESTACK_WINDOW", {kFromPager, 0, n % 2, 0, 0}},
          {"_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0, 0}},
          // Onto every desktop and back onto the one shown. (Onto another, Fluxbox may keep a
          // window minimised there for good, any program's: a task list brings it back no more.)
          {"_NET_WM_DESKTOP", {n % 2 ? kEveryDesktop : 0, kFromPager, 0, 0, 0}},
          {"_NET_WM_FULLSCREEN_MONITORS", {0, 0, 0, 0, kFromPager}},
          {"_NET_ACTIVE_WINDOW", {kFromPager, 0, 0, 0, 0}},
      };
    };
    // Each round in an order of its own, the same at every run.
    std::mt19937 order(1);
    for (uint32_t n = 0; n < 200; ++n) {
      for (const WId w : windows) {
        std::vector<Request> requests = round(n);
        std::shuffle(requests.begin(), requests.end(), order);
        for (const auto& [request, data] : requests) {
          other.ask(w, request, data);
          // A move that went on would hold the pointer until a press let it go.
          if (std::string_view(request) == "_NET_WM_MOVERESIZE")
            other.ask(w, request, {100, 100, 11, 0, kFromPager});
        }
      }
      QTest::qWait(5);
    }
    // Its end: once the window manager has carried out its last request (Fluxbox may take
    // seconds over them, whoever's windows they are about). The station runs meanwhile.
    QElapsedTimer carriedOut;
    carriedOut.start();
    EXPECT_TRUE(other.awaitWindowManager(60000, [] { QTest::qWait(10); }));
    const qint64 carriedOutMs = carriedOut.elapsed();
    QTest::qWait(2000);
    const Quiet after = quiet();
    std::printf("Idle: %d told of the windows, %ld asked, %.1f ms of processor in 3 s. The storm "
                "carried out %lld ms after it was sent; 2 s later: %d told (%s), %ld asked, %.1f "
                "ms in 3 s\n",
                idle.told, idle.asked.total(), idle.cpu, static_cast<long long>(carriedOutMs),
                after.told, after.what.c_str(), after.asked.total(), after.cpu);
    EXPECT_LE(after.asked.total(), idle.asked.total())
        << after.asked.configures << " configures, " << after.asked.sent << " events sent, "
        << after.asked.maps << " maps";
    EXPECT_LE(after.cpu, idle.cpu * 2 + 150);
    // A busy window manager goes on with what it asked itself over the storm after it has carried
    // the storm out (a loaded Fluxbox for seconds), and the window system tells of that. Once it
    // answers at once again, a window it let go late, withdrawn and shown anew once, tells its
    // map, state, frame and place: a couple of dozen at most. The station and the window manager
    // answering each other would tell hundreds in 3 s.
    QElapsedTimer atEase;
    atEase.start();
    int roundTrips = 0;
    EXPECT_TRUE(other.awaitWindowManagerAtEase(300000, roundTrips, [] { QTest::qWait(10); }));
    const qint64 atEaseMs = atEase.elapsed();
    const Quiet settled = quiet();
    std::printf("The window manager answered at once %lld ms later, after %d round trips; then "
                "%d told in 3 s (%s), %ld asked\n",
                static_cast<long long>(atEaseMs), roundTrips, settled.told, settled.what.c_str(),
                settled.asked.total());
    EXPECT_LE(settled.told, idle.told + 30) << settled.what;
    bringBackWhereAStormLeftThem();
    // What the operator sees (however small the storm left the frame): the E-stop's text but
    // where its question stands in front of it, as the X server shows it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return test::ShownOnTheScreen(eStop.Label1, {&question()}); },
        test::kWindowManagerMs))
        << "the E-stop is not seen:" << test::DescribeWindows({&frame, eStop.window(), &question()});
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::KeepsItsSize(&question(), designed); },
                                test::kWindowManagerMs));
    EXPECT_TRUE(test::CaptionsCutOff(&question()).empty());
    screenshotOfDesktop(&frame, "tsst_estop_and_its_question_after_a_storm_of_requests.png");
    EXPECT_EQ(quantity(part), before);
    EXPECT_EQ(motionSince(heard), Lines{});
  });
}

// A hostile script's storm about every window it finds, the station's among them (the frame, the
// E-stop's window and the run's "Cancel Run" question standing in front of it): moves and sizes,
// states, activations, minimises, closes, moves and resizes begun with the pointer, restacks,
// desktops (AnotherProgram::storm). Once the window manager has carried it out, the station asks
// the X server no more than it does idle, and a waiting station asks nothing: nothing of it fights
// the window manager. The frame brought back by its task list button, the question stands on the
// desktop shown at its design size, inside the screen and answerable, the E-stop over the frame's
// client area, and the finger's answer counts the part once.
TEST_P(RunQuestionRoadTest, AWindowManagersStormAboutEveryWindowLeavesTheStationAskingNothing) {
  if (!test::UnderWindowManager()) GTEST_SKIP() << "the requests need a window manager";
  // A window manager takes minutes over the storm, whatever the drive: once is enough.
  if (GetParam() == test::DriveSpeed::Fast) GTEST_SKIP() << "run at the normal drive's speed";
  ASSERT_TRUE(test::xrequests::Counting());
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  ParentForm& frame = station->parentForm();
  whileTheQuestionStandsOverTheHeldEStop([&](int64_t part, int64_t before) {
    const QSize designed = question().size();
    const size_t heard = driveSim.receivedLines().size();
    const std::vector<WId> windows = {frame.winId(), eStop.window()->winId(),
                                      question().winId()};
    test::AnotherProgram other;
    // What the station asks of the X server over 3 s.
    const auto asks = [&] {
      const test::xrequests::Counts then = test::xrequests::Now();
      test::runOnRealTime(clock, 3000);
      return test::xrequests::Since(then);
    };
    const test::xrequests::Counts idle = asks();
    EXPECT_EQ(idle.total(), 0) << "a waiting station asked " << idle.configures
                               << " configures, sent " << idle.sent << " events and mapped "
                               << idle.maps << " in 3 s";
    other.storm(windows, 200);
    QElapsedTimer carriedOut;
    carriedOut.start();
    const test::xrequests::Counts stormed = test::xrequests::Now();
    // The station runs meanwhile. (A window manager takes its time over such a storm: JWM and
    // Fluxbox by themselves a minute or more, several on a busy machine.)
    EXPECT_TRUE(other.awaitWindowManager(900000, [&] { test::runOnRealTime(clock, 10); }));
    const qint64 carriedOutMs = carriedOut.elapsed();
    const test::xrequests::Counts meanwhile = test::xrequests::Since(stormed);
    test::runOnRealTime(clock, 2000);
    const test::xrequests::Counts after = asks();
    std::printf("The storm carried out %lld ms after it was sent, the station asking %ld "
                "meanwhile; 2 s later it asked %ld configures, sent %ld events and mapped %ld "
                "in 3 s (idle: %ld)\n",
                static_cast<long long>(carriedOutMs), meanwhile.total(), after.configures,
                after.sent, after.maps, idle.total());
    EXPECT_LE(after.total(), idle.total());
    // A busy window manager goes on working through what it asked itself over the storm after it
    // has carried the storm out. The operator's roads below each wait on its answers: they begin
    // once it answers at once again.
    QElapsedTimer atEase;
    atEase.start();
    const test::xrequests::Counts drained = test::xrequests::Now();
    int roundTrips = 0;
    EXPECT_TRUE(other.awaitWindowManagerAtEase(900000, roundTrips,
                                               [&] { test::runOnRealTime(clock, 10); }));
    std::printf("The window manager answered at once %lld ms later, after %d round trips, the "
                "station asking %ld meanwhile\n",
                static_cast<long long>(atEase.elapsed()), roundTrips,
                test::xrequests::Since(drained).total());
    const std::vector<QWidget*> all = {&frame, eStop.window(), &question()};
    bringBackWhereAStormLeftThem();
    EXPECT_TRUE(test::OnTheDesktopShown(&question()));
    // The frame still listed in a task bar: the operator's way back to it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          for (const test::ListedWindow& w : test::WindowsTheWindowManagerLists())
            if (w.widget == &frame) return !w.skipsTaskBar && !w.skipsPager;
          return false;
        },
        test::kWindowManagerMs))
        << test::DescribeWindows(all);
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::KeepsItsSize(&question(), designed); },
                                test::kWindowManagerMs));
    const QRect screen = frame.screen()->geometry();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return screen.contains(test::FrameWindow(&question())); }, test::kWindowManagerMs))
        << "the question's frame beyond the screen:" << test::DescribeWindows(all);
    EXPECT_TRUE(test::CaptionsCutOff(&question()).empty());
    // What the operator sees: the E-stop's text but where the question stands in front of it (a
    // move from outside may have put it there), and the question's buttons.
    for (QWidget* seen : {static_cast<QWidget*>(eStop.Label1),
                          static_cast<QWidget*>(question().cmdSawDone),
                          static_cast<QWidget*>(question().cmdSawNotDone)})
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            return test::ShownOnTheScreen(
                seen, seen == eStop.Label1 ? std::vector<QWidget*>{&question()}
                                           : std::vector<QWidget*>{});
          },
          test::kWindowManagerMs))
          << seen->objectName().toStdString() << " is not seen:" << test::DescribeWindows(all);
    screenshotOfDesktop(&frame, "tsst_estop_and_its_question_after_a_storm_about_every_window.png");
    EXPECT_EQ(quantity(part), before);
    EXPECT_EQ(motionSince(heard), Lines{});
    // Settled again (the window manager through with all it was asked), the station asks nothing.
    EXPECT_TRUE(other.awaitWindowManager(test::kWindowManagerMs,
                                         [&] { test::runOnRealTime(clock, 10); }));
    test::settleWindows();
    const test::xrequests::Counts settled = asks();
    EXPECT_EQ(settled.total(), 0) << settled.configures << " configures, " << settled.sent
                                  << " events sent, " << settled.maps << " maps";
  });
}

// The pendant's E-stop held at a reached part end of a run: its "Cancel Run" question answered
// "Part was NOT completed ...", the frame's close box opens "CONFIRM EXIT" in front of the E-stop,
// and the finger's MOVE TO LOW LIMT AND EXIT ends the program without the move: nothing at all
// goes to the drive while the E-stop is held, the part counted nothing.
TEST_P(RunQuestionRoadTest, AWindowManagersLowLimitExitOverTheHeldEStopMovesNothing) {
  add(10, 4);
  add(7, 3);
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  frmExit& exit = station->exitDialog();
  ParentForm& frame = station->parentForm();
  startMarkedBoard();
  const auto [asked, part, before] = restWhereTheQuestionIsAsked();
  ASSERT_GT(asked, 0);
  bool answered = false;
  Timer during(100, [&] {
    if (!question().Visible()) return;
    during.setEnabled(false);
    // Answered as the operator answers it, once it stands in front of the E-stop, settled.
    EXPECT_TRUE(test::ShownAgain({&frame, eStop.window(), &question()}));
    pressSeen(question().cmdSawNotDone);
    answered = true;
  });
  during.setEnabled(true);
  holdEStop();
  ASSERT_TRUE(until([&] { return answered && !question().Visible(); }));
  EXPECT_EQ(quantity(part), before);
  ASSERT_TRUE(seenSoon(eStop.Label1));

  const size_t heard = driveSim.receivedLines().size();
  test::closeFromOutside(&frame);
  ASSERT_TRUE(until([&] { return exit.Visible(); }));
  EXPECT_TRUE(eStop.Visible());
  QPushButton* lowLimit = exit.cmdMoveExit[settings().InvertDirection(0) ? 1 : 0];
  EXPECT_EQ(ui::caption(lowLimit).toStdString(), "MOVE TO LOW LIMT AND EXIT");
  ASSERT_TRUE(seenSoon(lowLimit));
  screenshotOfDesktop(&frame, "tsst_low_limit_exit_over_the_estop.png");
  pressAt(lowLimit);
  EXPECT_EQ(endProgramCalls, 1);
  // The program is ending, so no wait of its own runs on: the simulator is given its events
  // directly, to hear what was sent.
  QTest::qWait(500);
  EXPECT_EQ(driveSim.receivedLines().size(), heard);
  EXPECT_EQ(quantity(part), before);
}

// ---- The program's end while an alarm or a question stands over the run ----

// What a tick, a device's report or a press put up over the run, standing when the program ends:
// the run's "Cancel Run" question waits inside what asked it (the pendant's poll, the drive
// link's report, the red box's OK, CANCEL RUN), an alarm stands over the work.
struct StandingOverTheRun {
  const char* name;
  // Whether the run's question stands (the wait); the frame's close box then waits behind it,
  // so the exit is not reached.
  bool question;
  bool exitReachable;
};
const StandingOverTheRun kStandingOverTheRun[] = {
    {"the E-stop's question", true, false},
    {"the E-stop", false, true},
    {"lost air", false, true},
    {"a stall", false, true},
    {"a lost drive's question", true, false},
    {"a lost remote station", false, false},
    {"the E-stop over the lost printer's red box", false, false},
    {"the red box's question", true, false},
    {"CANCEL RUN's question", true, false},
};
// How the program ends: a signal from outside, or CONFIRM EXIT's YES (0) reached by the frame's
// close box.
struct EndOfTheProgram {
  const char* name;
  int signal;
};
const EndOfTheProgram kEndsOfTheProgram[] = {
    {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"CONFIRM EXIT's YES", 0}};
constexpr const char* kEndOverTheRunChild = "TSST_END_OVER_THE_RUN_CHILD";

// The child: the run under way, what the case names put up over it and standing, until the way
// named ends the program (the parent's signal, or the exit pressed here). Nothing may follow the
// end: no window shown, nothing sent to the drive, nothing counted, the question hidden as the
// end closed it and asked no second time.
TEST_P(RunQuestionRoadTest, ChildEndsWhileAnAlarmOrQuestionStands) {
  const char* which = std::getenv(kEndOverTheRunChild);
  if (!which) GTEST_SKIP() << "the child of the test of the program's end over the run";
  const StandingOverTheRun* standing = nullptr;
  const EndOfTheProgram* end = nullptr;
  for (const StandingOverTheRun& st : kStandingOverTheRun)
    for (const EndOfTheProgram& e : kEndsOfTheProgram)
      if (std::string(st.name) + "|" + e.name == which) standing = &st, end = &e;
  ASSERT_NE(standing, nullptr) << which;
  const std::string name = standing->name;
  add(10, 4);
  add(7, 3);
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  auto& stall = *station->screens().get<frmStall>(screen::frmStall);
  frmExit& exit = station->exitDialog();
  ParentForm& frame = station->parentForm();
  frmHome& home = station->home();
  frmPusherBoardRun& r = startMarkedBoard();
  ASSERT_TRUE(sawDoneOffered());
  int64_t part = 0, before = 0;
  if (standing->question) {
    const auto asked = restWhereTheQuestionIsAsked();
    ASSERT_GT(asked.stop, 0);
    part = asked.part;
    before = asked.left;
  }
  QPointer<frmCqConfirmCutAfterCancel> asking = &question();
  int asks = 0;
  QObject::connect(asking.data(), &ui::Screen::shownChanged, [&](bool shown) { asks += shown; });

  // What the case puts up, and when it stands.
  std::function<void()> raise;
  std::function<bool()> stands;
  if (name == "the E-stop's question" || name == "the E-stop") {
    raise = [&] { pad->buttons = 512; };
    stands = [&] {
      return eStop.Visible() && ui::caption(eStop.Label1) == "E-Stop" &&
             (!standing->question || question().Visible());
    };
  } else if (name == "lost air") {
    settings().setPLCPort("1");
    settings().setIOOption(1);
    plc.read = [](const std::string& address) { return address == "1201" ? "0007" : ""; };
    raise = [&] { driveSim.command("error 99"); };
    stands = [&] { return eStop.Visible() && ui::caption(eStop.Label1).startsWith("Lost Air"); };
  } else if (name == "a stall") {
    raise = [&] { driveSim.command("stall"); };
    stands = [&] { return stall.Visible(); };
  } else if (name == "a lost drive's question") {
    raise = [&] { lineGoes(driveLink); };
    stands = [&] { return home.Visible() && question().Visible(); };
  } else if (name == "a lost remote station") {
    raise = [&] { lineGoes(remoteLink); };
    stands = [&] { return home.StandsInFront() && red().Visible(); };
  } else if (name == "the E-stop over the lost printer's red box") {
    raise = [&] {
      inkJetOnPty();
      lineGoes(printerLink);
      ASSERT_TRUE(until([&] { return red().Visible(); }));
      pad->buttons = 512;
    };
    stands = [&] {
      return red().Visible() && eStop.Visible() && ui::caption(eStop.Label1) == "E-Stop";
    };
  } else if (name == "the red box's question") {
    raise = [&] {
      services().ShowRedMessage("Requested Position Exceeds the Maximum Travel.");
      ASSERT_TRUE(until([&] { return red().Visible(); }));
      pressAt(red().cmdOK);
    };
    stands = [&] { return question().Visible(); };
  } else {
    raise = [&] { pressAt(r.cmdCancel); };
    stands = [&] { return question().Visible(); };
  }

  // The station's own close by the system, as the program installs it.
  onTerminationSignal([this] { station->parentForm().CloseForTheSystem(); });
  test::WindowsShown shown(test::WindowsShown::OnceEnding);
  size_t heard = 0;
  bool stood = false;
  Timer during(50, [&] {
    if (stood || !stands()) return;
    stood = true;
    during.setEnabled(false);
    heard = driveSim.receivedLines().size();
    std::printf("STANDING\n");
    std::fflush(stdout);
    if (end->signal != 0) return;
    // The frame's close box, then YES, as the operator presses them, looking at the station once
    // the window manager has taken up what came (a busy window manager may still be activating
    // the alarm's window: the close key would go to it).
    test::settleWindows();
    test::closeFromOutside(&frame);
    ASSERT_TRUE(until([&] { return exit.Visible(); })) << "no CONFIRM EXIT";
    pressSeen(exit.cmdYES);
  });
  during.setEnabled(true);
  raise();
  ASSERT_TRUE(until([] { return programEnding(); })) << "not ended";
  // What would follow the end has its time: the waits the end broke off return, the loop turns.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  onTerminationSignal({});

  EXPECT_TRUE(stood);
  EXPECT_EQ(endProgramCalls, 1);
  EXPECT_EQ(shown.names, std::vector<std::string>{});
  EXPECT_EQ(driveSim.receivedLines().size(), heard);
  ASSERT_FALSE(asking.isNull());
  EXPECT_FALSE(asking->isVisible());
  EXPECT_EQ(asks, standing->question ? 1 : 0);
  if (standing->question) {
    EXPECT_EQ(quantity(part), before);
  }
  std::printf("ENDED\n");
  std::fflush(stdout);
}

// However the program ends while an alarm or a question that a tick, a device's report or a
// press put up stands over the run (the question still waiting inside what asked it), it ends
// once, by itself, within seconds: nothing crashes, no window comes up after the end, the drive
// hears nothing more, nothing is counted, and the question is not asked again. Each case is a
// process of its own, the signals sent from outside.
TEST_P(RunQuestionRoadTest, TheProgramsEndOverAnAlarmOrQuestionStandingOverTheRunTakesNoNextStep) {
  if (std::getenv(kEndOverTheRunChild)) GTEST_SKIP();
  // The end is the same at either speed of the drive.
  if (GetParam() == DriveSpeed::Fast) GTEST_SKIP() << "run at the normal speed";
  const std::string filter = std::string("BothSpeeds/RunQuestionRoadTest.") +
                             "ChildEndsWhileAnAlarmOrQuestionStands/" + DriveSpeedName(::testing::TestParamInfo<DriveSpeed>(GetParam(), 0));
  for (const StandingOverTheRun& standing : kStandingOverTheRun)
    for (const EndOfTheProgram& end : kEndsOfTheProgram) {
      if (end.signal == 0 && !standing.exitReachable) continue;
      const std::string which = std::string(standing.name) + "|" + end.name;
      SCOPED_TRACE(which);
      ChildTest child(filter.c_str(), kEndOverTheRunChild, QString::fromStdString(which));
      ASSERT_TRUE(child.readUntil("STANDING", 120000)) << child.out.toStdString();
      const qint64 took =
          end.signal ? child.signalAndAwaitEnd(end.signal, 30000) : child.awaitEnd(30000);
      ASSERT_GE(took, 0) << "still running after its end: " << child.out.toStdString();
      EXPECT_TRUE(child.out.contains("ENDED")) << child.out.toStdString();
      EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
      EXPECT_TRUE(child.endedWell())
          << (child.process.exitStatus() == QProcess::CrashExit
                  ? std::string("crashed")
                  : "exit code " + std::to_string(child.process.exitCode()))
          << ": " << child.out.toStdString();
    }
}

// The reported road, under a window manager too: MOVE TO LOW LIMT AND EXIT asks the run's
// "Cancel Run" question as the runs stop for the move; the pendant's E-stop is pressed and let go
// while it stands (the station to start up again, the stop no longer homed), and the answer "Part
// was NOT completed ..." ends the program without the move: no "v1=" to a stop whose position is
// not known.
TEST_P(RunQuestionRoadTest, AWindowManagersLowLimitExitAfterAnEStopPressedAndReleasedUnderTheRunsQuestionMovesNothing) {
  limitExitUnderTheRunsQuestion(true, true);
}

// The same with MOVE TO HIGH LIMT AND EXIT.
TEST_P(RunQuestionRoadTest, AWindowManagersHighLimitExitAfterAnEStopPressedAndReleasedUnderTheRunsQuestionMovesNothing) {
  limitExitUnderTheRunsQuestion(false, true);
}

// The same road with the E-stop pressed and still held as the question is answered: the
// question, asked for the exit, stays in front of the E-stop, and the operator's answer there
// ends the program as YES does, moving nothing (a press meant for it landed on the E-stop,
// standing over it, and the program went on until the E-stop was let go).
TEST_P(RunQuestionRoadTest, TheLowLimitExitWithTheEStopHeldUnderTheRunsQuestionEndsAsYesMovingNothing) {
  limitExitUnderTheRunsQuestion(true, false);
}


// The pusher's roads to a move after a wait: the run's "Cancel Run" question, asked as the runs
// stop before Move to Low Limit or the setup screen's break-in; the run's stall dialog standing
// before its RE-SEND THE LAST MOVE or BACK PUSHER UP; a bar's length keyed in before its board is
// made and its LOAD OUT pressed (USE LENGTH & LOAD, the batch and auto-pusher LOAD). The pendant's
// E-stop pressed while the wait stands, or pressed and let go, sends the drive no motion line: the
// break-in starts no routine, no back-up report or load move is awaited and LOAD OUT is offered
// again. With nothing changed, each moves the stop.
TEST_P(RunQuestionRoadTest, AnEStopDuringThePushersWaitsSendsNoMotion) {
  add(10, 4);
  add(7, 3);
  auto& stall = *station->screens().get<frmCQMotionError>(screen::frmCQMotionError);
  enum class Wait { Question, StallDialog, BarLength };
  struct Road {
    const char* name;
    Wait wait;
    std::function<void()> go;
    std::function<void(bool moved)> then;
  };
  const Road roads[] = {
      {"Move to Low Limit", Wait::Question, [&] { ApisOf(*station).drive->MoveToLowLimit(); },
       [](bool) {}},
      {"the break-in", Wait::Question, [&] { test::SetupScreen(*station).cmdBreakIn_Click(); },
       [&](bool moved) {
         EXPECT_EQ(test::SetupScreen(*station).BreakInRunning(), moved);
         EXPECT_EQ(station->wait().Visible(), moved);
         if (moved) station->wait().cmdCancel_Click();
       }},
      {"the stall dialog's RE-SEND THE LAST MOVE", Wait::StallDialog,
       [&] { click(&stall, "cmdResendLastMove"); }, [](bool) {}},
      {"the stall dialog's BACK PUSHER UP", Wait::StallDialog,
       [&] { click(&stall, "cmdBackPusherUp"); },
       // Its report is awaited only for a move that went.
       [&](bool moved) {
         if (!moved) {
           EXPECT_FALSE(flags().backUpMovePending());
         }
       }},
      {"a bar's LOAD OUT", Wait::BarLength,
       [&] {
         // As USE LENGTH & LOAD does: the board made for the bar, then its LOAD OUT pressed.
         ApisOf(*station).defecting->RunPusherBoard(40);
         EXPECT_TRUE(flags().boardActive());
         EXPECT_TRUE(ApisOf(*station).pusher->PressLoadOut());
       },
       [&](bool moved) {
         if (!moved) {
           EXPECT_FALSE(flags().positioningMoveSent());
           EXPECT_TRUE(run().cmdLoadOut->isEnabled());
         }
       }},
  };
  const int io = settings().IOOption();
  enum class During { Nothing, Pressed, PressedAndReleased };
  for (const Road& road : roads) {
    for (During d : {During::Nothing, During::Pressed, During::PressedAndReleased}) {
      SCOPED_TRACE(std::string(road.name) + (d == During::Nothing   ? ", nothing changed"
                                             : d == During::Pressed ? ", the E-stop pressed"
                                                                    : ", the E-stop pressed and released"));
      cutList.autoRunActive = road.wait == Wait::StallDialog;
      size_t heard = 0;
      if (road.wait == Wait::Question) {
        startMarkedBoard();
        const auto [asked, part, before] = restWhereTheQuestionIsAsked();
        ASSERT_GT(asked, 0);
        heard = driveSim.receivedLines().size();
        bool answered = false;
        Timer during(100, [&] {
          if (!question().Visible()) return;
          during.setEnabled(false);
          if (d != During::Nothing) eStopDuringTheWait(d == During::PressedAndReleased);
          click(&question(), "cmdSawNotDone");
          answered = true;
        });
        during.setEnabled(true);
        road.go();
        EXPECT_TRUE(answered);
      } else {
        if (road.wait == Wait::StallDialog) {
          startMarkedBoard();
          ASSERT_TRUE(sawDoneOffered());
          driveSim.command("stall");
          ASSERT_TRUE(until([&] { return stall.Visible(); }));
        } else {
          cutList.group();
        }
        heard = driveSim.receivedLines().size();
        if (d != During::Nothing) eStopDuringTheWait(d == During::PressedAndReleased);
        road.go();
      }
      clock.pumpUntil([] { return false; }, 1000);
      const Lines moved = motionSince(heard);
      if (d == During::Nothing)
        EXPECT_FALSE(moved.empty());
      else
        EXPECT_EQ(moved, Lines{});
      road.then(!moved.empty());
      // Back to a homed stop with nothing standing, for the next road.
      if (d == During::Pressed) releaseEStop();
      reactions().startUpForTests().StopHomed = true;
      clock.pumpUntil([&] { return !driveSim.moving(); }, 10000);
      // Away from the defect start (a resent move may have gone there), where the next board
      // begins with the move to it.
      driveSim.command("pos " + std::to_string(30 * 3466));
      EXPECT_TRUE(until([&] { return ApisOf(*station).drive->CurrentPositionCounts() == 30 * 3466; }));
      // The stall dialog still up after BACK PUSHER UP: its CANCEL RUN.
      if (stall.Visible()) click(&stall, "cmdCancel");
      red().Hide();
      settings().setIOOption(io);
      if (flags().boardActive()) PusherSimTest::run().EndPusherRun(true);
      if (run().Visible()) pressAt(run().cmdDone[0]);
    }
  }
}

// The saw's red button, on the pendant and on the defect board's line, pressed while a window
// stands over a manual run, each window shown as its callers show it: the run's length keypad,
// the entry dialog, a question in a message box, the file-open dialog, the red notice of a lost
// remote station and the home screen standing for it, and the "Cancel Run" question. Behind each
// the drive is sent nothing, nothing is counted and the window stays; once it is gone the red
// button presses Saw Done again, and the question's answer counts exactly the part it asked
// about.
TEST_P(RunQuestionRoadTest, TheRedButtonBehindAWindowSendsNothingAndCountsNothing) {
  const std::vector<int64_t> parts = {add(10, 2), add(7, 1), add(4, 3)};
  const auto left = [&] {
    int64_t n = 0;
    for (int64_t id : parts) n += quantity(id);
    return n;
  };
  frmPusherBoardRun& r = startMarkedBoard();
  ASSERT_TRUE(sawDoneOffered());
  int sent = 0;
  const QMetaObject::Connection noting =
      QObject::connect(&link(), &DriveLink::lineSent, [&] { ++sent; });
  auto& keypad = *station->screens().get<cutlist_run::frmManualLength>(screen::frmManualLength);
  auto& entry = *station->screens().get<frmEntry>(screen::frmEntry);
  frmHome& home = station->home();
  const auto standingButton = [](const char* name) -> QPushButton* {
    QWidget* dialog = QApplication::activeModalWidget();
    return dialog ? dialog->findChild<QPushButton*>(name) : nullptr;
  };
  const auto standingBox = [] {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  };
  struct Row {
    const char* window;
    // Shows the window as its callers do (and waits for its answer where they wait).
    std::function<void()> show;
    std::function<bool()> standing;
    // The operator's answer, pressed where the window shows.
    std::function<void()> answer;
  };
  const Row rows[] = {
      {"the run's length keypad", [&] { keypad.Ask("Enter the Length of the Bar.", "96"); },
       [&] { return keypad.Visible(); }, [&] { pressAt(keypad.cmdCancel); }},
      {"the entry dialog",
       [&] {
         EntryRequest request;
         request.prompt = "Enter the desired Trim Cut.";
         ApisOf(*station).shell->Entry(request);
       },
       [&] { return entry.Visible(); }, [&] { pressAt(entry.cmdCancel); }},
      {"a question in a message box",
       [&] {
         setMessageBoxes(nullptr);
         MsgBox("Save File before Exiting?", MsgButtons::YesNo);
         setMessageBoxes(&boxes);
       },
       [&] { return standingBox() != nullptr; },
       [&] { pressAt(standingBox()->button(QMessageBox::No)); }},
      {"the file-open dialog",
       [&] {
         setFileDialogs(nullptr);
         OpenFileDialog({"Work Orders|*.csv", "Open", "C:\\"});
         setFileDialogs(&files);
       },
       [&] { return standingButton("cmdCancel") != nullptr; },
       [&] { pressAt(standingButton("cmdCancel")); }},
      {"the red notice of a lost remote station", [&] { lineGoes(remoteLink); },
       [&] { return red().Visible(); }, [&] { pressAt(red().cmdOK); }},
      {"the home screen standing for it", [] {}, [&] { return home.StandsInFront(); },
       [&] { pressAt(home.Command1); }},
  };
  // Waits for the window to stand, presses the red buttons behind it, then answers it.
  const auto behind = [&](const Row& w) {
    bool pressedBehind = false;
    QTimer check;
    check.setInterval(0);
    QObject::connect(&check, &QTimer::timeout, [&] {
      if (pressedBehind || !w.standing()) return;
      pressedBehind = true;
      check.stop();
      const int at = stopAt();
      const int64_t before = left();
      sent = 0;
      pressTheRedButtons();
      EXPECT_EQ(sent, 0);
      EXPECT_EQ(stopAt(), at);
      EXPECT_EQ(left(), before);
      EXPECT_TRUE(flags().boardActive());
      EXPECT_TRUE(w.standing());
      w.answer();
    });
    check.start();
    w.show();
    EXPECT_TRUE(until([&] { return pressedBehind && !w.standing(); }));
  };
  for (const Row& w : rows) {
    SCOPED_TRACE(w.window);
    behind(w);
  }
  // Nothing stands over the run any more: the red button presses Saw Done.
  ASSERT_TRUE(r.Visible());
  ASSERT_TRUE(sawDoneOffered());
  int at = stopAt();
  pressTheRedButtons();
  EXPECT_NE(stopAt(), at);

  // CANCEL RUN at a reached part end: the question asks whether its part was sawn.
  const int asked = restAtAPartEnd();
  ASSERT_GT(asked, 0);
  settings().setIOOption(0);  // the question is asked only without an I/O option
  const long part = PusherSimTest::run().plan()->Item(asked).EOPIDNum;
  const int64_t partBefore = quantity(part);
  const int64_t leftBefore = left();
  behind({"the \"Cancel Run\" question", [&] { pressAt(r.cmdCancel); },
          [&] { return question().Visible(); }, [&] { pressAt(question().cmdSawDone); }});
  QObject::disconnect(noting);
  EXPECT_FALSE(flags().boardActive());
  EXPECT_EQ(partBefore - quantity(part), 1);
  EXPECT_EQ(leftBefore - left(), 1);
}

// CANCEL RUN at a reached part end: "Cancel Run" asks whether the part was sawn. The pendant's
// E-stop, a lock-out or a tool-safe fault reported while it stands is seen at once, in front of
// the question, which stays unanswered behind it, nothing moving; once the alarm is over the
// question is in front again, and the operator's answer counts exactly the part it asks about.
TEST_P(RunQuestionRoadTest, AnAlarmOverTheCancelQuestionIsSeenAtOnceAndTheAnswerCountsOnce) {
  add(10, 4);
  add(7, 3);
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  auto& lockOut = *station->screens().get<frmCQMotionLockOut>(screen::frmCQMotionLockOut);
  struct Alarm {
    const char* name;
    bool autoRunScreen;  // an automatic run screen in charge: the run shows its own dialog
    std::function<void()> raise;
    std::function<QWidget*()> text;
    std::function<void()> end;
  };
  const Alarm alarms[] = {
      {"a lock-out", false, [&] { driveSim.command("lockout"); }, [&] { return red().Label1; },
       [&] { pressAt(red().cmdOK); }},
      {"a tool-safe fault", false, [&] { driveSim.command("toolsafe 1"); },
       [&] { return red().Label1; }, [&] { pressAt(red().cmdOK); }},
      {"the run's lock-out dialog", true, [&] { driveSim.command("lockout"); },
       [&] { return lockOut.Label1; }, [&] { pressAt(lockOut.cmdDONE); }},
      {"the pendant's E-stop", false, [&] { pad->buttons = 512; }, [&] { return eStop.Label1; },
       [&] { releaseEStop(); }},
  };
  const int io = settings().IOOption();
  for (const Alarm& a : alarms) {
    SCOPED_TRACE(a.name);
    cutList.autoRunActive = a.autoRunScreen;
    frmPusherBoardRun& r = startMarkedBoard();
    const auto [asked, part, before] = restWhereTheQuestionIsAsked();
    ASSERT_GT(asked, 0);
    bool answered = false;
    Timer during(100, [&] {
      if (!question().Visible()) return;
      during.setEnabled(false);
      const int64_t raised = clock.nowMs();
      a.raise();
      EXPECT_TRUE(until([&] { return seen(a.text()); }));
      EXPECT_LT(clock.nowMs() - raised, 1000);
      screenshotOfDesktop(&station->parentForm(), std::string("tsst_alarm_over_the_cancel_question_") +
                                                      std::to_string(&a - alarms) + ".png");
      // Not answered for the operator, and nothing moved or counted.
      EXPECT_TRUE(question().Visible());
      EXPECT_EQ(quantity(part), before);
      EXPECT_EQ(stopAt(), asked);
      a.end();
      EXPECT_TRUE(until([&] { return seen(question().cmdSawDone); }));
      pressAt(question().cmdSawDone);
      answered = true;
    });
    during.setEnabled(true);
    pressAt(r.cmdCancel);
    ASSERT_TRUE(until([&] { return answered && !question().Visible(); }));
    EXPECT_FALSE(flags().boardActive());
    EXPECT_EQ(before - quantity(part), 1);
    red().Hide();
    settings().setIOOption(io);
    if (r.Visible()) pressAt(r.cmdDone[0]);
  }
}

// While the pendant's E-stop is held, its screen is what the operator sees, whatever else stands
// or comes: the red box of a printer lost before it, a printer lost or a stall of the drive while
// it is held. Only its own "Cancel Run" question stands over it; a press where the window behind
// would take it, and the board's red button, move and count nothing. Once it is released, every
// window still standing comes in front in its turn and is answered by a finger, the part counted
// once.
TEST_P(RunQuestionRoadTest, TheEStopIsSeenInFrontOfEveryAlarmAndBoxAndEachIsAnsweredAfterIt) {
  add(10, 4);
  add(7, 3);
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  auto& stall = *station->screens().get<frmStall>(screen::frmStall);
  frmHome& home = station->home();
  struct Case {
    const char* name;
    bool beforeTheEStop;  // the window comes before the E-stop, else while it is held
    std::function<void()> raise;
    std::function<bool()> standing;
    // Where the operator answers it.
    std::function<QWidget*()> answer;
  };
  const auto loseThePrinter = [&] { lineGoes(printerLink); };
  const auto redStands = [&] { return red().Visible(); };
  const auto redOk = [&]() -> QWidget* { return red().cmdOK; };
  const Case cases[] = {
      {"the red box, then the E-stop", true, loseThePrinter, redStands, redOk},
      {"the E-stop, then the printer lost", false, loseThePrinter, redStands, redOk},
      {"the E-stop, then a stall", false, [&] { driveSim.command("stall"); },
       [&] { return stall.Visible(); }, [&]() -> QWidget* { return stall.Command1; }},
  };
  const int io = settings().IOOption();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inkJetOnPty();
    frmPusherBoardRun& r = startMarkedBoard();
    const auto [asked, part, before] = restWhereTheQuestionIsAsked();
    ASSERT_GT(asked, 0);
    if (c.beforeTheEStop) {
      c.raise();
      ASSERT_TRUE(until(c.standing));
    }
    int sent = 0;
    const QMetaObject::Connection noting =
        QObject::connect(&link(), &DriveLink::lineSent, [&] { ++sent; });
    bool answered = false;
    // The E-stop's question is asked inside the pendant's poll: the operator acts while it stands.
    Timer during(100, [&] {
      if (!question().Visible()) return;
      during.setEnabled(false);
      if (!c.beforeTheEStop) {
        c.raise();
        EXPECT_TRUE(until(c.standing));
      }
      EXPECT_TRUE(until([&] { return seen(eStop.Label1) && seen(question().cmdSawDone); }));
      EXPECT_FALSE(seen(c.answer()));
      screenshotOfDesktop(&station->parentForm(), std::string("tsst_estop_in_front_") +
                                                      std::to_string(&c - cases) + ".png");
      sent = 0;
      pressAt(c.answer());
      board.sendMark("KE", "0");
      clock.pumpUntil([] { return false; }, 1000);
      EXPECT_TRUE(c.standing());
      EXPECT_EQ(sent, 0);
      EXPECT_EQ(stopAt(), asked);
      EXPECT_EQ(quantity(part), before);
      EXPECT_TRUE(seen(eStop.Label1));
      pressAt(question().cmdSawDone);
      answered = true;
    });
    during.setEnabled(true);
    holdEStop();
    ASSERT_TRUE(until([&] { return answered && !question().Visible(); }));
    QObject::disconnect(noting);
    EXPECT_EQ(before - quantity(part), 1);
    // Answered, the E-stop still held: it stays in front of what stands behind it.
    clock.pumpUntil([] { return false; }, 1000);
    EXPECT_TRUE(seen(eStop.Label1));
    EXPECT_FALSE(seen(c.answer()));
    EXPECT_TRUE(c.standing());
    releaseEStop();
    // Released: what stood behind it is in front, answered by a finger.
    ASSERT_TRUE(until([&] { return seen(c.answer()); }));
    pressAt(c.answer());
    EXPECT_FALSE(c.standing());
    // The home screen standing for the lost printer leads back with its OK.
    if (home.StandsInFront()) {
      ASSERT_TRUE(until([&] { return seen(home.Command1); }));
      pressAt(home.Command1);
      EXPECT_FALSE(home.Visible());
    }
    EXPECT_FALSE(red().Visible());
    EXPECT_EQ(before - quantity(part), 1);
    settings().setIOOption(io);
    if (r.Visible()) pressAt(r.cmdDone[0]);
  }
}

// An alarm in the red box (the printer that did not answer) while the run rests at a reached
// part end: its OK stops the runs, and the run's question whether the part was sawn comes once
// the box is gone, never with the box still standing behind it to take a second OK.
TEST_P(RunQuestionRoadTest, TheRedBoxGoesBeforeTheRunsQuestionComes) {
  add(10, 4);
  add(7, 3);
  frmPusherBoardRun& r = startMarkedBoard();
  const int asked = restAtAPartEnd();
  ASSERT_GT(asked, 0);
  const int io = settings().IOOption();
  settings().setIOOption(0);
  const long part = PusherSimTest::run().plan()->Item(asked).EOPIDNum;
  const int64_t before = quantity(part);
  station->notices().ShowRedMessage("NO RESPONSE FROM PRINTER AFTER 3 TRIES. CANCELLING COMMAND.");
  ASSERT_TRUE(red().Visible());
  bool questioned = false, boxStood = true;
  Timer check(20, [&] {
    if (!question().Visible()) return;
    check.setEnabled(false);
    questioned = true;
    boxStood = red().Visible();
    screenshotOfDesktop(&station->parentForm(), "tsst_cancel_question_after_the_red_box.png");
    pressAt(question().cmdSawDone);
  });
  check.setEnabled(true);
  pressAt(red().cmdOK);
  EXPECT_TRUE(questioned);
  EXPECT_FALSE(boxStood);
  EXPECT_FALSE(red().Visible());
  EXPECT_EQ(before - quantity(part), 1);
  settings().setIOOption(io);
  if (r.Visible()) pressAt(r.cmdDone[0]);
}

// The pendant's E-stop held: the E-stop's screen stands over the work, and the defect board's red
// button (its line is not held with the pendant's buttons) reaches nobody behind it, where the
// cut-list run that owns the red button would load a board: the drive is sent nothing.
TEST_P(RunQuestionRoadTest, TheBoardsRedButtonBehindTheEStopReachesNobody) {
  add(10, 2);
  startMarkedBoard();
  ASSERT_TRUE(sawDoneOffered());
  holdEStop();
  ASSERT_TRUE(station->screens().at(screen::frmEStop).Visible());
  cutList.ownsRed = true;
  int sent = 0;
  const QMetaObject::Connection noting =
      QObject::connect(&link(), &DriveLink::lineSent, [&] { ++sent; });
  const auto before = redPresses();
  board.sendMark("KE", "0");
  EXPECT_TRUE(until([&] { return redPresses() == before + 1; }));
  clock.pumpUntil([] { return false; }, 1000);
  EXPECT_EQ(runTookRed(), 0);
  EXPECT_EQ(sent, 0);
  QObject::disconnect(noting);
  // Once the E-stop is over (the start-up that follows is not run here), the run takes it.
  releaseEStop();
  board.sendMark("KE", "0");
  EXPECT_TRUE(until([&] { return runTookRed() == 1; }));
}

// Every start-up run (the first, after the E-stop's release, after TRY AGAIN) finds a stop that
// may have lost its position: until the operator's OK has homed it again, the saw's red buttons,
// on the pendant and on the defect board, reach nobody and move nothing, where the cut-list run
// that owns the red button would load a board. Once the drive reports the stop homed, they do.
TEST_P(RunQuestionRoadTest, BeforeTheStopIsHomedAgainTheRedButtonsMoveNothing) {
  add(10, 2);
  cutList.ownsRed = true;
  // What every start-up run does first about the drive: the stop is to be homed again.
  ApisOf(*station).driveReports->NewStartUp();
  ASSERT_FALSE(reactions().StopHomed());
  int sent = 0;
  const QMetaObject::Connection noting =
      QObject::connect(&link(), &DriveLink::lineSent, [&] { ++sent; });
  pressTheRedButtons();
  QObject::disconnect(noting);
  EXPECT_EQ(runTookRed(), 0);
  EXPECT_EQ(sent, 0);
  // The home screen asks to home the stop; its OK homes it with the drive.
  frmHome& home = station->home();
  home.DisplayToReHome();
  ASSERT_TRUE(home.Command1->isEnabled());
  pressAt(home.Command1);
  ASSERT_TRUE(until([&] { return reactions().StopHomed(); })) << redText();
  pressTheRedButtons();
  EXPECT_EQ(runTookRed(), 2);
}

// An automatic run screen is in charge, so the pusher run takes the drive's stall with its own
// dialog. The ink-jet printer goes while the board runs and the operator acknowledges its
// notice: the home screen stands in front. The run's stall dialog comes in front of it at once,
// seen before any press, and takes the presses there; once it is answered the home screen stands
// in front again.
TEST_P(RunQuestionRoadTest, TheRunsStallDialogComesInFrontOfTheHomeScreenStandingForALostPrinter) {
  cutList.autoRunActive = true;
  startLabelledBoard();
  frmHome& home = station->home();
  losePrinterUnderTheHomeScreen();
  auto& stall = *station->screens().get<frmCQMotionError>(screen::frmCQMotionError);
  driveSim.command("stall");
  ASSERT_TRUE(until([&] { return stall.Visible(); }));
  EXPECT_TRUE(seen(stall.Label1));
  EXPECT_EQ(stall.Label1->text().toStdString(), "MOTION ERROR (STALL) DURING PUSHER BAR RUN");
  EXPECT_TRUE(home.StandsInFront());
  screenshotOfDesktop(&station->parentForm(), "tsst_run_stall_over_the_home_screen.png");
  ASSERT_TRUE(seen(stall.cmdCancel));
  pressAt(stall.cmdCancel);
  EXPECT_FALSE(stall.Visible());
  EXPECT_FALSE(flags().boardActive());
  ASSERT_TRUE(home.StandsInFront());
  EXPECT_TRUE(seen(home.cmdInkJet));
  EXPECT_TRUE(seen(home.cmdTryAgain));
}

// For the eye, on both desktops in both languages: the run screen with the "Cancel Run" question
// up, and the E-stop in front of the home screen that stands for a lost printer; the question
// reads whole.
TEST_P(RunQuestionRoadTest, TheCancelQuestionAndTheEStopOverTheHomeScreenScreenshots) {
  ParentForm& frame = station->parentForm();
  frmHome& home = station->home();
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  inkJetOnPty();
  ForEachDesktopInEachLanguage(*station, [&](const std::string& at) {
    // The frame placed on this desktop, then a board run to a part end.
    placeFrame();
    add(10, 2);
    add(7, 1);
    frmPusherBoardRun& r = startMarkedBoard();
    ASSERT_GT(restAtAPartEnd(), 0);
    settings().setIOOption(0);
    Timer shot(100, [&] {
      if (!question().Visible()) return;
      shot.setEnabled(false);
      ExpectCaptionsFit(&question(), "tsst_cancel_question_" + at + ".png");
      screenshotOfDesktop(&frame, "tsst_cancel_question_over_the_run_" + at + ".png");
      pressAt(question().cmdSawNotDone);
    });
    shot.setEnabled(true);
    pressAt(r.cmdCancel);
    EXPECT_FALSE(question().Visible());
    settings().setIOOption(2);
    pressAt(r.cmdDone[0]);

    // The pendant's E-stop at a part end: the question is asked over the E-stop, whose text
    // shows above it.
    frmPusherBoardRun& again = startMarkedBoard();
    ASSERT_GT(restAtAPartEnd(), 0);
    settings().setIOOption(0);
    Timer overEStop(100, [&] {
      if (!question().Visible()) return;
      overEStop.setEnabled(false);
      EXPECT_TRUE(seen(eStop.Label1));
      EXPECT_TRUE(seen(question().cmdSawDone));
      EXPECT_TRUE(seen(question().cmdSawNotDone));
      screenshotOfDesktop(&frame, "tsst_cancel_question_over_the_estop_" + at + ".png");
      pressAt(question().cmdSawNotDone);
    });
    overEStop.setEnabled(true);
    holdEStop();
    EXPECT_FALSE(question().Visible());
    releaseEStop();
    settings().setIOOption(2);
    if (again.Visible()) pressAt(again.cmdDone[0]);

    // The printer goes, its notice acknowledged: the home screen stands in front. (The notice's
    // window, made before this home screen's, shows beneath it on the test's platform, which
    // stacks windows in the order they were made: its OK is clicked.)
    lineGoes(printerLink);
    ASSERT_TRUE(until([&] { return !redText().empty(); }));
    click(&red(), "cmdOK");
    ASSERT_TRUE(home.StandsInFront());
    holdEStop();
    ASSERT_TRUE(eStop.Visible());
    EXPECT_TRUE(seen(eStop.Label1));
    screenshotOfDesktop(&frame, "tsst_estop_over_the_home_screen_" + at + ".png");
    releaseEStop();
    EXPECT_TRUE(seen(home.cmdInkJet));
    screenshotOfDesktop(&frame, "tsst_home_screen_after_the_estop_" + at + ".png");
    // The printer is back: TRY AGAIN takes it up and, once it answered its parameters, the home
    // screen goes.
    printerLink = std::make_unique<sim::PtyLink>(printer, 9600);
    ASSERT_TRUE(printerLink->open(kPrinterPort));
    ASSERT_TRUE(seen(home.cmdTryAgain));
    pressAt(home.cmdTryAgain);
    EXPECT_TRUE(until([&] { return !home.Visible(); }));
  });
}

TSST_AT_BOTH_DRIVE_SPEEDS(RunQuestionRoadTest);

// ---- A printer that falls silent on its line ----

// The same board, its pendant polled, its labels printed by the ink-jet printer, which then stops
// answering while its line stays (its power off behind an adapter, a jammed controller).
class SilentPrinterRoadTest : public RunQuestionRoadTest {
 protected:
  void TearDown() override {
    clock.onSleep = {};
    RunQuestionRoadTest::TearDown();
  }
  // Saw Done pressed on the run screen until a label more comes due (false once the board is
  // done first); a notice a press brings before is noted in told and acknowledged, and so is the
  // one of the label's press when acknowledge is set.
  bool sawToTheNextLabel(bool acknowledge = true) {
    const int due = labels(true);
    for (int i = 0; i < 12 && labels(true) == due && sawDoneOffered(); ++i) {
      const int at = stopAt();
      pressAt(run().cmdSawComplete);
      if (!until([&] { return stopAt() != at; })) return false;
      if (red().Visible() && (acknowledge || labels(true) == due)) {
        told.push_back(redText());
        pressAt(red().cmdOK);
      }
    }
    return labels(true) > due;
  }
};

// A part's label prints, then the printer falls silent. The next part's label holds the station
// for one frame's tries at most, its cancel sent three times and nothing of it after: the
// pendant's E-stop pressed a second into that hold is seen as the hold ends, the red box says the
// printer did not answer, and its button is red and not answering. Its OK stops the runs. On the
// next board the label due sends nothing and holds nothing, one notice saying it was not printed;
// once the printer answers again the station takes it up by itself, and the next label prints
// byte for byte as the first did.
TEST_P(SilentPrinterRoadTest, ASilentPrinterHoldsOneFrameOnceThenIsFoundAgainByItself) {
  frmPusherBoardRun& r = startLabelledBoard();
  frmHome& home = station->home();
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  // The longest the loop waits while the printer answers (the drive's pause after its line).
  LoopGapMeter answering(clock);
  ASSERT_TRUE(sawToTheNextLabel());
  const int64_t usual = answering.longest();
  ASSERT_LT(usual, InkJetLink::kCommandTryMs);
  ASSERT_GT(printed(), 0);
  // Each label's frames, the first as it went out.
  const Lines first = printer.frameBytes();
  const Lines label(first.begin(), first.begin() + 6);
  ASSERT_EQ(first.size(), label.size() * static_cast<size_t>(printed()));
  ASSERT_EQ(label.back(), "\x1b" "6" "\x04");

  // Silent: the next label's first frame reaches it, and a second later the E-stop is pressed.
  printer.setSilent(true);
  printer.clearFrames();
  int64_t holdFrom = -1, eStopSeenAt = -1;
  clock.onSleep = [&](int) {
    if (holdFrom < 0 && !printer.frames().empty()) holdFrom = clock.nowMs();
    if (holdFrom >= 0 && clock.nowMs() >= holdFrom + 1000 && eStopSeenAt < 0) pad->buttons = 512;
  };
  Timer eStopSeen(5, [&] {
    if (eStopSeenAt < 0 && eStop.Visible()) eStopSeenAt = clock.nowMs();
  });
  eStopSeen.setEnabled(true);
  LoopGapMeter meter(clock);
  sawToTheNextLabel(false);
  ASSERT_TRUE(until([&] { return eStopSeenAt >= 0; }));
  const int64_t held = meter.longest();
  clock.onSleep = {};
  std::cout << "[ loop held " << held << " ms (" << usual << " ms with the printer answering); "
            << "E-stop seen " << eStopSeenAt - holdFrom << " ms after the hold began ]"
            << std::endl;
  const int64_t oneFrame = InkJetLink::kCommandTryMs * 3;
  EXPECT_GE(held, oneFrame);
  EXPECT_LE(held, oneFrame + usual);
  EXPECT_LE(eStopSeenAt - holdFrom, oneFrame + usual);
  EXPECT_EQ(printer.frameBytes(), Lines(3, label.front()));
  EXPECT_EQ(redText(), "NO RESPONSE FROM PRINTER AFTER 3 TRIES. CANCELLING COMMAND.");
  EXPECT_TRUE(told.empty()) << ::testing::PrintToString(told);
  EXPECT_EQ(ui::caption(home.cmdInkJet).toStdString(), "INKJET PRINTER - NOT ANSWERING");
  EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbRed);
  EXPECT_FALSE(station->inkJet().port().portOpen());
  releaseEStop();
  pressAt(red().cmdOK);
  EXPECT_FALSE(red().Visible());
  EXPECT_FALSE(flags().boardActive());
  ASSERT_TRUE(home.Visible());
  pressAt(home.Command1);
  if (r.Visible()) pressAt(r.cmdDone[0]);

  // The next board: its label sends nothing and holds nothing, and one notice tells it.
  printer.clearFrames();
  startMarkedBoard();
  LoopGapMeter again(clock);
  ASSERT_TRUE(sawToTheNextLabel());
  EXPECT_LE(again.longest(), usual);
  EXPECT_EQ(told, std::vector<std::string>{InkJetLink::kLabelNotPrinted});
  // Only the station's look for it reached it meanwhile.
  for (const std::string& f : printer.frameBytes()) EXPECT_EQ(f, startUpFrames.front());
  EXPECT_EQ(printed(), 0);

  // It answers again: found by itself and given its parameters; the next label prints whole.
  printer.setSilent(false);
  printer.clearFrames();
  ASSERT_TRUE(until([&] {
    return ui::caption(home.cmdInkJet).toStdString() == "INKJET PRINTER - CONNECTED TO COMM 5";
  }));
  EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbGreen);
  EXPECT_EQ(printer.frameBytes(), startUpFrames);
  printer.clearFrames();
  ASSERT_TRUE(sawToTheNextLabel());
  EXPECT_EQ(printer.frameBytes(), label);
  EXPECT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
  EXPECT_FALSE(red().Visible()) << redText();
}

TSST_AT_BOTH_DRIVE_SPEEDS(SilentPrinterRoadTest);

}  // namespace
}  // namespace tsst::test
