// The pusher run screen driven as an operator would, offscreen: its two run modes, the button
// tables, the end of a run for each source and DONE, the saw-cycled conditions, a stop that
// could not be sent, the grid and the board plot; and a whole board from RunPusherBoard to DONE
// over the drive simulator on a pseudo-terminal, stepped by the button, the pendant's red
// button and the drive's saw-cycled report.
#include <QCheckBox>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <chrono>
#include <cmath>
#include <map>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/station_apis.h"
#include "config/messages.h"
#include "labels/api/printing_api.h"
#include "platform/fs/paths.h"
#include "config/screen_names.h"
#include "platform/joystick/joystick.h"
#include "platform/ui/controls.h"
#include "pusher/board_optimisation.h"
#include "pusher/defect_input.h"
#include "pusher/frm_auto_pusher.h"
#include "pusher/frm_pusher_board_run.h"
#include "pusher/pusher_fakes.h"
#include "tests/support/pusher_sim_fixture.h"
#include "shell/parent_form.h"
#include "tests/support/drive_link_fixture.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"
#include "tools/drive_sim/drive_simulator.h"

namespace tsst::test {
namespace {

using Lines = std::vector<std::string>;

// The cut-list run as the screen's end asks it: what is left, the Auto Use Length box, and
// what it was asked to do.
class CutList : public GroupingCutList {
 public:
  long OutOfPartsState() override { return outOfParts; }
  bool AutoUseLengthShown() override { return autoUseShown; }
  bool AutoUseLengthTicked() override { return autoUseTicked; }
  long PartGroupingCount() override { return groupingCount; }
  void CountForSync(long n) override { calls.push_back("CountForSync " + std::to_string(n)); }
  bool SyncIsDue() override { return syncDue; }
  void CHECKFORSYNCFLAG() override { calls.push_back("CHECKFORSYNCFLAG"); }
  void ReUsePreviousLength() override { calls.push_back("ReUsePreviousLength"); }
  void cmdListAll_Click() override { calls.push_back("GroupingList"); }
  void SetOwnsRedButton(bool owns) override { ownsRed = owns; }
  bool OwnsRedButton() override { return ownsRed; }
  void ClearRunFlags() override { calls.push_back("ClearRunFlags"); }
  long outOfParts = 2;
  bool autoUseShown = true, autoUseTicked = false, ownsRed = false;
  long groupingCount = 1;
  bool syncDue = false;
};

class Batch : public WorkOrdersStandIn {
 public:
  BatchCounts BatchInfo() override { return counts; }
  void CheckIfReachedQty() override { calls.push_back("CheckIfReachedQty"); }
  BatchCounts counts;
  Lines calls;
};

class AutoPusher : public AutoPusherStandIn {
 public:
  int16_t GetStackedQty() const override { return stacked; }
  std::string FileName() const override { return file; }
  void CheckifAutoRun() override { calls.push_back("CheckifAutoRun"); }
  int16_t stacked = 1;
  std::string file = "C:\\Bars\\Door.csv";
  Lines calls;
};

class InkJet : public InkJetStandIn {
 public:
  bool WaitingForBuildComplete() const override { return building; }
  bool building = false;
};

bool shown(const QWidget* w) { return !w->isHidden(); }
std::string caption(const QWidget* w) { return ui::caption(w).toStdString(); }
Lines lines(const QListWidget* l) {
  Lines out;
  for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
  return out;
}

class RunScreenTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    apis().cutListRun.wire(cutList);
    apis().workOrders.wire(batch);
    apis().autoPusher.wire(autoPusher);
    apis().inkJet.wire(inkJet);
    apis().drive.wire(drive);
    services().units.useForTests(1000, 1000);  // inches, 1000 counts to the inch
    settings().setDemoMode(false);
  }
  frmPusherBoardRun& screen() {
    return *station->screens().get<frmPusherBoardRun>(screen::frmPusherBoardRun);
  }
  PusherRun& run() { return dynamic_cast<PusherRun&>(*recording.pusher.next); }
  frmAutoPusher& autoPusherScreen() {
    return *station->screens().get<frmAutoPusher>(screen::frmAutoPusher);
  }
  const PusherRunState& flags() { return run().state(); }
  // A board of two stops, the first reached, the manual frame up.
  void manualRun() {
    auto plan = std::make_unique<cSawBoard>();
    for (double p : {10.0, 20.0}) {
      auto a = std::make_shared<cSawAction>();
      a->TSPosition = 40 - p;
      a->Position = p;
      a->Action = 5;
      plan->Add(a);
    }
    run().setPlanForTests(std::move(plan));
    run().setFlagForTests(RunFlag::BoardActive, true);
    run().setFlagForTests(RunFlag::BoardLoaded, true);
    screen().Display(false, false);
  }

  CutList cutList;
  Batch batch;
  AutoPusher autoPusher;
  InkJet inkJet;
  SendingDrive drive;
};

// The contrast of two colours (WCAG's ratio of their relative luminances, 1 to 21).
double Contrast(QRgb a, QRgb b) {
  auto luminance = [](QRgb c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Where a label's text lies on its screen, laid out as the label lays it.
QRect TextOnScreen(const QLabel* l, const QWidget* screen) {
  const QRect text = QFontMetrics(l->font()).boundingRect(l->contentsRect(),
                                                          static_cast<int>(l->alignment()), l->text());
  return text.translated(l->mapTo(screen, QPoint(0, 0)));
}

// In demonstration mode the position sent reads on the title bar at both frame sizes and in both
// languages, as designed and as the run writes it: its text clear of the title's, and its colour
// against what it is drawn on at a contrast of 4.5 or more.
TEST_F(RunScreenTest, ThePositionSentReadsBesideTheTitleAtBothFrameSizes) {
  settings().setDemoMode(true);
  frmPusherBoardRun& s = screen();
  for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
    station->parentForm().resize(size);
    QApplication::processEvents();
    for (bool english : {true, false}) {
      english ? station->SetEnglish() : station->SetSpanish();
      manualRun();
      for (const char* text : {"", "Position 12 sent."}) {
        if (*text) s.ShowPositionSent(text);
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                               (english ? "_en" : "_es") + (*text ? "_sent" : "");
        SCOPED_TRACE(at);
        QApplication::processEvents();
        const QLabel* sent = s.lblPositionSent;
        ASSERT_TRUE(shown(sent));
        const QRect textAt = TextOnScreen(sent, &s);
        EXPECT_FALSE(textAt.intersects(TextOnScreen(s.lblTitleBar, &s)));
        EXPECT_FALSE(textAt.intersects(TextOnScreen(s.lblPos, &s)));
        EXPECT_TRUE(s.rect().contains(textAt));
        // What the text is drawn on: the colour most of the label's room shows.
        const QImage shot = s.grab().toImage();
        std::map<QRgb, int> count;
        const QRect room(sent->mapTo(&s, QPoint(0, 0)), sent->size());
        for (int y = room.top(); y <= room.bottom(); ++y)
          for (int x = room.left(); x <= room.right(); ++x) ++count[shot.pixel(x, y)];
        QRgb ground = 0;
        int most = 0;
        for (const auto& [rgb, n] : count)
          if (n > most) most = n, ground = rgb;
        EXPECT_GE(Contrast(sent->palette().color(sent->foregroundRole()).rgb(), ground), 4.5);
        test::screenshot(&s, "tsst_frmPusherBoardRun_demo_" + at + ".png");
      }
    }
  }
}

TEST_F(RunScreenTest, DisplayOpensEitherRunModeWithTheMoveButtonWaiting) {
  frmPusherBoardRun& s = screen();
  cutList.ownsRed = true;
  s.Display(true, false);
  EXPECT_TRUE(s.Visible());
  EXPECT_TRUE(shown(s.fraOpt[3]));
  EXPECT_FALSE(shown(s.fraOpt[0]));
  s.Display(false, false);
  EXPECT_TRUE(shown(s.fraOpt[0]));
  EXPECT_FALSE(shown(s.fraOpt[3]));
  for (QWidget* w : std::initializer_list<QWidget*>{s.fraOpt[1], s.fraOpt[2], s.lblOutOfParts[0],
                                                    s.lblOutOfParts[1], s.cmdLoadOut}) {
    EXPECT_FALSE(shown(w)) << w->objectName().toStdString();
  }
  EXPECT_FALSE(s.cmdSawComplete->isEnabled());
  EXPECT_EQ(caption(s.cmdSawComplete), " Please \r\n Wait");
  EXPECT_FALSE(cutList.ownsRed);  // red-button messages now come to the run
  EXPECT_EQ(caption(s.lblTitleBar), "PUSHER MODE - RUNNING A BAR");
  EXPECT_EQ(s.Caption().toStdString(), "Run Pusher Board");
  // The frames lie one over the other; the kerf frame right under them.
  EXPECT_EQ(ui::geometryTw(s.fraOpt[1]).top, ui::geometryTw(s.fraOpt[0]).top);
  EXPECT_EQ(ui::geometryTw(s.fraAdjustKerf).top,
            ui::geometryTw(s.fraOpt[0]).top + ui::geometryTw(s.fraOpt[0]).height);

  // The options decide what shows.
  struct Case {
    int io;
    const char* defectPort;
    bool otf, demo, pendant;
    bool automaticCut, adjustKerf, tests, redHints;
  };
  const Case cases[] = {
      {2, "0", true, false, false, true, true, false, false},
      {2, "3", true, false, false, false, true, false, true},
      {0, "0", true, true, true, false, true, true, true},
      {0, "0", false, false, false, false, false, false, false},
      {1, "0", true, false, false, false, false, false, false},
      {3, "0", true, false, false, false, false, false, false},
      {4, "0", true, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.io);
    settings().setIOOption(c.io);
    settings().setDefectPort(c.defectPort);
    settings().setEnableOTFKerfAdjustment(c.otf);
    settings().setDemoMode(c.demo);
    station->parentForm().setJoystickPresentForTests(c.pendant);
    s.Display(false, false);
    EXPECT_EQ(shown(s.chkNext), c.automaticCut);
    EXPECT_EQ(shown(s.fraAdjustKerf), c.adjustKerf);
    EXPECT_EQ(shown(s.cmdRedButton), c.tests);
    EXPECT_EQ(shown(s.lblPositionSent), c.tests);
    for (QFrame* h : s.shpNextAction) EXPECT_EQ(shown(h), c.redHints);
  }
}

TEST_F(RunScreenTest, TheButtonTablesSetCaptionsAndStates) {
  frmPusherBoardRun& s = screen();
  s.Display(false, false);
  struct Move {
    bool enable;
    int code;
    const char* caption;
    bool cancelEnabled;
  };
  const Move moves[] = {
      {true, 0, " Move to \r\n First Position ", true},
      {true, 1, " Saw Done \r\n Move to Next ", true},
      {true, 2, " Saw Done ", true},
      {true, 5, " Please \r\n Wait", false},
      {true, 6, "Punching.", false},
      {false, 1, " Saw Done \r\n Move to Next ", false},
      {true, 3, " Saw Done \r\n Move to Next ", false},  // another code leaves the caption
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.code);
    s.cmdCancel->setEnabled(false);
    s.cmdAdjustKerf->setEnabled(false);
    s.SetMoveButton(m.enable, m.code);
    EXPECT_EQ(caption(s.cmdSawComplete), m.caption);
    EXPECT_EQ(s.cmdSawComplete->isEnabled(), m.enable);
    EXPECT_EQ(s.cmdCancel->isEnabled(), m.cancelEnabled);
    EXPECT_EQ(s.cmdAdjustKerf->isEnabled(), m.cancelEnabled);
  }
  // Disabling never takes CANCEL RUN away.
  s.SetMoveButton(true, 1);
  s.SetMoveButton(false, 1);
  EXPECT_TRUE(s.cmdCancel->isEnabled());

  struct State {
    int state;
    bool loadShown, loadEnabled, goShown, goEnabled, pauseShown, pauseEnabled;
  };
  const State states[] = {{0, false, false, false, false, false, false},
                          {1, true, false, false, false, true, false},
                          {2, true, true, true, true, true, true}};
  for (const State& st : states) {
    SCOPED_TRACE(st.state);
    s.cmdManualOp->show();
    s.EnableLoadOut(st.state);
    s.EnableAutoRunLoadOut(st.state);
    s.EnableAutoRunGoButton(st.state);
    s.EnableAutoRunPauseRunButton(st.state);
    for (QPushButton* b : {s.cmdLoadOut, s.cmdLoadOutAutoRun}) {
      EXPECT_EQ(shown(b), st.loadShown);
      EXPECT_EQ(b->isEnabled(), st.loadEnabled);
    }
    EXPECT_EQ(shown(s.cmdManualOp), st.state != 2);
    EXPECT_EQ(shown(s.cmdGoAutoRun), st.goShown);
    EXPECT_EQ(s.cmdGoAutoRun->isEnabled(), st.goEnabled);
    EXPECT_EQ(shown(s.cmdAutoRunPauseRun), st.pauseShown);
    EXPECT_EQ(s.cmdAutoRunPauseRun->isEnabled(), st.pauseEnabled);
  }
  // State 3 changes nothing.
  s.EnableLoadOut(3);
  EXPECT_TRUE(shown(s.cmdLoadOut));
  EXPECT_TRUE(s.cmdLoadOut->isEnabled());
}

TEST_F(RunScreenTest, TheEndOfARunDependsOnItsSourceAndWhatIsLeft) {
  frmPusherBoardRun& s = screen();
  station->parentForm().setJoystickPresentForTests(true);
  struct Case {
    const char* name;
    RunSource source;
    bool cancelled;
    long outOfParts;
    bool autoUseShown, autoUseTicked;
    bool visible;
    int frame;  // shown end frame, -1 none
    bool outOfPartsShown;
    Lines calls;
  };
  const Case cases[] = {
      {"batch", RunSource::Batch, false, 2, true, true, false, -1, false, {"CheckIfReachedQty"}},
      {"batch cancelled", RunSource::Batch, true, 2, true, true, false, -1, false, {}},
      {"auto pusher", RunSource::AutoPusher, false, 2, true, true, false, -1, false,
       {"CheckifAutoRun"}},
      {"cut list used up", RunSource::CutList, false, 1, true, true, true, 1, true, {}},
      {"no list", RunSource::CutList, true, 0, true, true, true, 2, true, {}},
      {"parts left, box unticked", RunSource::CutList, false, 2, true, false, true, 1, false, {}},
      {"parts left, box ticked", RunSource::CutList, false, 2, true, true, false, 1, false,
       {"ReUsePreviousLength"}},
      {"parts left, box hidden", RunSource::CutList, false, 2, false, true, true, 1, false, {}},
      {"cancelled, parts left", RunSource::CutList, true, 2, true, true, true, 2, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    station->runs().setRunSource(c.source);
    cutList.outOfParts = c.outOfParts;
    cutList.autoUseShown = c.autoUseShown;
    cutList.autoUseTicked = c.autoUseTicked;
    cutList.calls.clear();
    batch.calls.clear();
    autoPusher.calls.clear();
    s.Display(false, false);
    run().setFlagForTests(RunFlag::UsingRemainingStock, true);
    run().setFlagForTests(RunFlag::OmitReturnToLowLimit, true);
    s.RunComplete(c.cancelled);
    EXPECT_EQ(s.Visible(), c.visible);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(shown(s.fraOpt[f]), f == c.frame) << f;
    if (c.frame >= 0) {
      EXPECT_EQ(shown(s.lblOutOfParts[0]), c.outOfPartsShown);
      EXPECT_EQ(shown(s.lblOutOfParts[1]), c.outOfPartsShown);
    }
    Lines seen = batch.calls;
    seen.insert(seen.end(), autoPusher.calls.begin(), autoPusher.calls.end());
    for (const std::string& call : cutList.calls) {
      if (call != "ClearRunFlags" && call.rfind("Sync", 0) != 0) seen.push_back(call);
    }
    EXPECT_EQ(seen, c.calls);
    // A cancel forgets the bundle loader's bar flags; a finished run leaves them.
    EXPECT_EQ(flags().usingRemainingStock(), !c.cancelled);
    EXPECT_EQ(flags().omitReturnToLowLimit(), !c.cancelled);
    // Batch and auto-pusher runs hand the red button and the automatic run back.
    EXPECT_EQ(std::count(cutList.calls.begin(), cutList.calls.end(), "ClearRunFlags"),
              c.source == RunSource::CutList ? 0 : 1);
    // A finished cut-list run waits for the pendant's red button.
    EXPECT_EQ(flags().runDoneAwaited(), c.source == RunSource::CutList && c.visible);
  }
}

TEST_F(RunScreenTest, DoneLeavesTheRunByTheWayItEnded) {
  frmPusherBoardRun& s = screen();
  station->runs().setRunSource(RunSource::CutList);
  struct Case {
    const char* name;
    bool cancelled;
    long outOfParts;
    long groupings;
    bool autoUseShown, autoUseTicked;
    Lines calls;
  };
  const Case cases[] = {
      {"cancelled, used up, one grouping", true, 1, 1, true, false, {}},
      {"cancelled, used up, several groupings", true, 1, 3, true, false, {"GroupingList"}},
      {"cancelled, parts left", true, 2, 3, true, false, {}},
      {"complete, used up, several groupings", false, 1, 2, true, false, {"GroupingList"}},
      {"complete, parts left, unticked", false, 2, 2, true, false, {}},
      {"complete, parts left, box hidden", false, 2, 2, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cutList.outOfParts = c.outOfParts;
    cutList.groupingCount = c.groupings;
    cutList.autoUseShown = c.autoUseShown;
    cutList.autoUseTicked = c.autoUseTicked;
    s.Display(false, false);
    s.RunComplete(c.cancelled);
    ASSERT_TRUE(s.Visible());
    cutList.calls.clear();
    click(&s, c.cancelled ? "cmdDone_1" : "cmdDone_0");
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(cutList.calls, c.calls);
    EXPECT_FALSE(flags().runDoneAwaited());
  }
  // Single cut-list mode counts the run; a due sync takes over from the next bar, continuing
  // with the last length exactly when the box is ticked.
  settings().setSingleCutlistFeature(true);
  settings().setSingleCutlistMode(true);
  cutList.outOfParts = 2;
  cutList.autoUseShown = true;
  for (bool due : {false, true}) {
    SCOPED_TRACE(due);
    cutList.syncDue = due;
    cutList.autoUseTicked = true;
    s.Display(false, false);
    cutList.autoUseTicked = false;  // the run waits for DONE
    s.RunComplete(false);
    cutList.autoUseTicked = true;
    cutList.calls.clear();
    click(&s, "cmdDone_0");
    EXPECT_EQ(cutList.calls, due ? (Lines{"CountForSync 1", "Sync True", "CHECKFORSYNCFLAG"})
                                 : (Lines{"CountForSync 1", "ReUsePreviousLength"}));
  }
  settings().setSingleCutlistMode(false);
  // A board from the defecting screen gives the red button back to the cut list.
  settings().setHasJoystickDefecting(true);
  cutList.outOfParts = 1;
  s.Display(false, true);
  s.RunComplete(false);
  cutList.ownsRed = false;
  click(&s, "cmdDone_0");
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(cutList.ownsRed);
}

TEST_F(RunScreenTest, TheBatchAndAutoPusherPanelsShowTheirLines) {
  frmPusherBoardRun& s = screen();
  station->runs().setRunSource(RunSource::Batch);
  batch.counts = {"1", "A-100", "24.5", "OAK", "10", "4"};
  s.Display(false, false);
  EXPECT_TRUE(shown(s.lstBatchInfo));
  EXPECT_FALSE(shown(s.frAutoPusherInfo));
  EXPECT_EQ(lines(s.lstBatchInfo),
            (Lines{"BATCH MODE  [Load 1 Stock Piece]", "Part Number: A-100", "Cut Length: 24.5",
                   "Material Type: OAK", "", "4 of 10 Completed"}));
  batch.counts = {"3", "A-100", "24.5", "OAK", "0", "4"};
  s.UpdateBatchInfo();
  EXPECT_EQ(lines(s.lstBatchInfo).front(), "BATCH MODE  [Load 3 Stock Pieces]");
  EXPECT_EQ(lines(s.lstBatchInfo).back(), "4 Parts Completed.");

  // The part counter as the auto pusher read it from its file.
  writeText(*fs::mapPath(services().folders.PusherHistoryPath()), "Rail,3\r\nStile,2\r\n");
  autoPusherScreen().LoadHistory();
  station->runs().setRunSource(RunSource::AutoPusher);
  s.Display(false, false);
  s.ShowPartsGrid(false, {});  // as the optimisation leaves a bar of the auto pusher
  EXPECT_FALSE(shown(s.lstBatchInfo));
  EXPECT_TRUE(shown(s.frAutoPusherInfo));
  EXPECT_EQ(caption(s.lblAPInfo), "Load 1 Stock Piece.");
  EXPECT_EQ(caption(s.lblAPFile), "Filename: C:\\Bars\\Door.csv");
  EXPECT_EQ(lines(s.List1), (Lines{"Rail\t3", "Stile\t2"}));
  // One list, whole in its frame under the caption, the frame whole in the panel.
  EXPECT_TRUE(s.Frame7->contentsRect().contains(s.List1->geometry()));
  EXPECT_TRUE(s.frAutoPusherInfo->contentsRect().contains(s.Frame7->geometry()));
  for (bool english : {true, false}) {
    english ? station->SetEnglish() : station->SetSpanish();
    ExpectCaptionsFit(&s, std::string("tsst_frmPusherBoardRun_auto_pusher") +
                              (english ? "_en.png" : "_es.png"));
  }
  autoPusher.stacked = 2;
  s.UpdateAPInfo();
  EXPECT_EQ(caption(s.lblAPInfo), "Load 2 Stock Pieces.");
  // A bar program named at length is named whole too, in a smaller type.
  autoPusher.file = "C:\\Bars\\Kitchen remodel north wing - rails, stiles and face frame "
                    "parts for the second delivery.csv";
  s.UpdateAPInfo();
  EXPECT_EQ(caption(s.lblAPFile), "Filename: " + autoPusher.file);
  ExpectCaptionsFit(&s, "tsst_frmPusherBoardRun_auto_pusher_long.png");
}

// A piece the run counts on an auto-pusher bar is on the run screen's part counter at once,
// as on the auto pusher's own: each shows what the auto pusher publishes.
TEST_F(RunScreenTest, APieceCountedShowsOnTheRunScreensPartCounter) {
  frmPusherBoardRun& s = screen();
  frmAutoPusher& bar = autoPusherScreen();
  apis().autoPusher.wire(bar);
  bar.SetCutLabels(0, {"Rail", "", "", ""});
  bar.SetCutLabels(1, {"Stile", "", "", ""});
  station->runs().setRunSource(RunSource::AutoPusher);
  s.Display(false, false);
  ASSERT_TRUE(shown(s.frAutoPusherInfo));
  run().CountPartCut(0);
  EXPECT_EQ(lines(s.List1), (Lines{"Rail\t1"}));
  run().CountPartCut(1);
  run().CountPartCut(0);
  EXPECT_EQ(lines(s.List1), (Lines{"Rail\t2", "Stile\t1"}));
  EXPECT_EQ(lines(bar.List1), lines(s.List1));
}

TEST_F(RunScreenTest, TheSawCycledReportPressesTheMoveButtonOnlyWhenASawDoneIsDue) {
  frmPusherBoardRun& s = screen();
  settings().setIOOption(2);
  settings().setDefectPort("0");
  settings().setDemoMode(true);
  struct Case {
    bool ticked;
    int code;
    bool manualOp;
    bool waiting;
  };
  const Case cases[] = {{true, 1, false, true},  {true, 2, false, true},  {true, 0, false, false},
                        {true, 5, false, false}, {false, 1, false, false}, {true, 1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    s.Display(false, false);
    s.chkNext->setChecked(c.ticked);
    s.SetMoveButton(true, c.code);
    s.cmdManualOp->setVisible(c.manualOp);
    EXPECT_EQ(run().WaitingForSawCycle(), c.waiting);
  }
  // The test button presses it the same way (Manual Op aside): a press sends the next stop.
  manualRun();
  s.chkNext->setChecked(true);
  s.SetMoveButton(true, 0);
  click(&s, "cmdQVX_SawCycle");
  EXPECT_TRUE(s.cmdSawComplete->isEnabled());  // nothing pressed at the first position
  s.SetMoveButton(true, 1);
  click(&s, "cmdQVX_SawCycle");
  EXPECT_FALSE(s.cmdSawComplete->isEnabled()) << ::testing::PrintToString(drive.sent);
  EXPECT_FALSE(s.cmdCancel->isEnabled());
  // Adjust Kerf with the automatic part cut ticked only says so.
  s.SetMoveButton(true, 1);
  click(&s, "cmdAdjustKerf");
  EXPECT_EQ(station->notices().queueWindow().Label1->text().toStdString(),
            "To use this feature you must first uncheck the Automatic Part Cut.");
  EXPECT_FALSE(station->screens().at(screen::frmCQRunTimeKerfAdjust).Visible());
  run().resetForTests();
}

TEST_F(RunScreenTest, AStopThatWasNotSentLeavesAWayOnButAPrinterHoldIsNoFailure) {
  frmPusherBoardRun& s = screen();
  manualRun();
  s.SetMoveButton(true, 0);
  // The drive sends nothing: the move button and CANCEL RUN come back, in red.
  drive.answers = false;
  click(&s, "cmdSawComplete");
  EXPECT_TRUE(s.cmdSawComplete->isEnabled());
  EXPECT_TRUE(s.cmdCancel->isEnabled());
  EXPECT_TRUE(station->notices().redBox().Visible());
  EXPECT_EQ(station->notices().redBox().Label1->text().toStdString(), "Command 1 was not sent.");
  EXPECT_TRUE(s.Visible());

  // The ink-jet printer still building: the move waits, the buttons stay off until it went.
  drive.answers = true;
  inkJet.building = true;
  s.SetMoveButton(true, 1);
  click(&s, "cmdSawComplete");
  EXPECT_FALSE(s.cmdSawComplete->isEnabled());
  EXPECT_FALSE(s.cmdCancel->isEnabled());
  EXPECT_TRUE(s.tmrWaitingForBuildComplete.enabled());
  drive.sent.clear();
  clock.advance(450);
  EXPECT_TRUE(drive.sent.empty());
  inkJet.building = false;
  clock.advance(200);
  EXPECT_FALSE(s.tmrWaitingForBuildComplete.enabled());
  // The same stop again, as it never went: 30 inches from the saw line.
  EXPECT_EQ(drive.sent, Lines{"1 30000"});
  run().resetForTests();
}

TEST_F(RunScreenTest, BarRunsHatchTheirPartsByTheirPlaceOnTheBoard) {
  frmPusherBoardRun& s = screen();
  station->runs().setRunSource(RunSource::AutoPusher);
  s.Display(false, false);
  // Three cuts of two bar parts: part 0, part 1, part 0 again.
  auto cuts = std::make_unique<cBoardCuts>();
  for (int id : {0, 1, 0}) {
    cuts->AddACut();
    cuts->Cut(cuts->NumSawCuts()).IDNum = id;
  }
  PusherBoard board;
  board.LaidOut(std::move(cuts), 0, 0);
  run().TakeBoard(std::move(board));
  s.ResetPlot();
  s.Plot_BoardLength(100);
  for (double a : {10.0, 30.0, 50.0}) s.Plot_Parts(a, a + 15, "");
  auto hatched = [&s] {
    std::vector<bool> out;
    for (const auto& p : s.plot().parts()) out.push_back(p.hatched);
    return out;
  };
  s.PartCut(0);
  EXPECT_EQ(hatched(), (std::vector<bool>{true, false, false}));
  s.PartCut(0);
  EXPECT_EQ(hatched(), (std::vector<bool>{true, false, true}));
  s.PartCut(1);
  s.PartCut(0);  // none of part 0 left
  EXPECT_EQ(hatched(), (std::vector<bool>{true, true, true}));
  run().resetForTests();
}

TEST_F(RunScreenTest, TheGridHasARowForEveryPieceAndMarksThemCutInOrder) {
  frmPusherBoardRun& s = screen();
  ASSERT_TRUE(cutList.openTemplateList(services()));
  const int64_t a = cutList.add(10, 2);
  const int64_t b = cutList.add(7, 1);
  PusherBoard board;
  board.ListOpened(cutList.list);
  board.LayoutRead(std::make_shared<cutlist::Layout>(cutList.layout));
  board.RowsRead(
      std::make_unique<db::Recordset>(db::Recordset::openTable(cutList.list, "tblParts")));
  run().TakeBoard(std::move(board));
  station->runs().setRunSource(RunSource::CutList);
  s.Display(false, false);
  s.ResetPlot();
  s.Plot_BoardLength(40);
  for (double p : {0.0, 10.0, 17.0}) s.Plot_Parts(p, p + 7, "");
  // A, an id without a row, B, A: three rows numbered in order, all still to cut.
  s.ShowPartsGrid(true, {a, 999, b, a});
  ui::Grid& g = *s.fgOptList;
  ASSERT_EQ(g.Rows(), 4);
  auto column = [&g](int col) {
    Lines out;
    for (int r = 1; r < g.Rows(); ++r) out.push_back(g.TextMatrix(r, col).toStdString());
    return out;
  };
  EXPECT_EQ(column(0), (Lines{std::to_string(a), std::to_string(b), std::to_string(a)}));
  EXPECT_EQ(column(2), (Lines{"1", "2", "3"}));
  EXPECT_EQ(column(3), (Lines{"NO", "NO", "NO"}));
  EXPECT_EQ(g.CellForeColor(1, 3), ui::vbRed);
  EXPECT_EQ(g.TextMatrix(0, 2).toStdString(), "#");
  EXPECT_EQ(g.TextMatrix(0, 3).toStdString(), "DONE");
  EXPECT_TRUE(g.ColHidden(0));
  EXPECT_TRUE(g.ColHidden(static_cast<int>(cutList.layout.GetQuantityGridCol() + 2)));
  // Each piece of A in turn, then nothing more of it; each hatches its numbered part.
  s.PartCut(a);
  EXPECT_EQ(column(3), (Lines{"YES", "NO", "NO"}));
  EXPECT_EQ(g.CellForeColor(1, 3), ui::vbBlue);
  s.PartCut(a);
  EXPECT_EQ(column(3), (Lines{"YES", "NO", "YES"}));
  s.PartCut(a);
  EXPECT_EQ(column(3), (Lines{"YES", "NO", "YES"}));
  std::vector<bool> hatched;
  for (const auto& p : s.plot().parts()) hatched.push_back(p.hatched);
  EXPECT_EQ(hatched, (std::vector<bool>{true, false, true}));
  run().resetForTests();
}

// ---- The board plot ----

TEST(BoardPlot, PlacesPartsAndMarksPlainAndMirrored) {
  BoardPlot plot;
  plot.setBand({285, 1425, 10000, 780});
  plot.Plot_SawDone();  // before any mark: nothing
  EXPECT_TRUE(plot.marks().empty());
  plot.Plot_BoardLength(100, RunSource::CutList, 0, false);
  EXPECT_EQ(plot.leftLabel(), "Leading Trim");
  EXPECT_EQ(plot.rightLabel(), "End Trim or Home Offset");
  plot.Plot_Parts(10, 20, "5|abc|0|10", true);
  EXPECT_DOUBLE_EQ(plot.parts()[0].box.left, 1285);
  EXPECT_DOUBLE_EQ(plot.parts()[0].box.width, 1000);
  EXPECT_DOUBLE_EQ(plot.parts()[0].box.top, 1325);
  EXPECT_DOUBLE_EQ(plot.parts()[0].box.height, 980);
  ASSERT_EQ(plot.secondaryBars().size(), 2u);
  EXPECT_DOUBLE_EQ(plot.secondaryBars()[0].left, 285 + 1500 - 37.5);  // at 15
  EXPECT_DOUBLE_EQ(plot.secondaryBars()[1].left, 285 + 2500 - 37.5);  // at 25
  plot.Plot_Parts(30, 40, "5|abc|0|10", false);
  EXPECT_DOUBLE_EQ(plot.secondaryBars()[3].left, 285 + 4000 - 37.5);  // at 40 (absolute 10)
  plot.Plot_SawPos(50, 0.125);
  const BoardPlot::Mark& m = plot.marks()[0];
  EXPECT_DOUBLE_EQ(m.bar.right(), 285 + 5000);  // the kerf on the leading-end side
  EXPECT_DOUBLE_EQ(m.bar.width, 12.5);
  EXPECT_DOUBLE_EQ(m.bar.top, 1425 - 350);
  EXPECT_DOUBLE_EQ(m.circle.top, m.bar.top - 250 - 100);
  EXPECT_FALSE(m.sawn);
  plot.Plot_SawDone();
  EXPECT_TRUE(plot.marks()[0].sawn);

  // Mirrored: the stop homes on the right.
  plot.ResetPlot();
  EXPECT_TRUE(plot.parts().empty());
  plot.Plot_BoardLength(100, RunSource::AutoPusher, 2, true);
  EXPECT_EQ(plot.leftLabel(), "Largest (Home Offset or Clamp Offset)");
  EXPECT_EQ(plot.rightLabel(), "Leading Trim");
  plot.Plot_Parts(10, 20, "", false);
  EXPECT_DOUBLE_EQ(plot.parts()[0].box.left, 10285 - 2000);
  EXPECT_DOUBLE_EQ(plot.parts()[0].box.right(), 10285 - 1000);
  plot.Plot_SawPos(50, 0.125);
  EXPECT_DOUBLE_EQ(plot.marks()[0].bar.left, 10285 - 5000);
  EXPECT_DOUBLE_EQ(plot.marks()[0].bar.right(), 10285 - 5000 + 12.5);
  plot.Plot_SecondaryOperation0(30);
  EXPECT_DOUBLE_EQ(plot.marks()[1].bar.width, 2);
  plot.Plot_PartCut(2);  // not drawn: nothing
  plot.Plot_PartCut(1);
  EXPECT_TRUE(plot.parts()[0].hatched);
}

// ---- A whole board over the simulator ----

class PusherRunScreenStationTest : public PusherSimTest<CutList>,
                                   public ::testing::WithParamInterface<DriveSpeed> {
 protected:
  void SetUp() override {
    fastDrive = GetParam() == DriveSpeed::Fast;
    options.joysticks = pad;
    options.wireApis = [this](Station& s) { ApisOf(s).cutListRun.wire(cutList); };
    DriveLinkTest::SetUp();
    portsLeadNowhere();
    services().units.useForTests(3466, 3466);  // inches, 3466 counts to the inch
    Settings& s = settings();
    pusherMachine(s);
    s.setDefectPort("0");
    s.setEnableOTFKerfAdjustment(true);
    realTimePauses();
    driveOnPty();
    // The label settings as the start-up reads them: the cuts compose their labels (without
    // them each cut's label is an error in the red box, which holds the red button).
    const auto db = *fs::mapPath(services().folders.PrintLabelsDbPath());
    std::filesystem::create_directories(db.parent_path());
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "PrintLabelsDefaults.mdb").string(), db.string()));
    ApisOf(*station).printing->GetPrintLabelInfo();
    station->parentForm().setJoystickPresentForTests(true);
    station->parentForm().tmrJoystick.setEnabled(true);
    // The drive's start-up reported its own I/O option; this board runs with the QVX option.
    s.setIOOption(2);
  }
  frmPusherBoardRun& screen() {
    return *station->screens().get<frmPusherBoardRun>(screen::frmPusherBoardRun);
  }
  // The move button offered again once the stop is reached (virtual time, real bytes).
  bool offered() {
    return clock.pumpUntil([this] { return screen().cmdSawComplete->isEnabled(); }, 60000);
  }
  Lines doneColumn() {
    Lines out;
    for (int r = 1; r < screen().fgOptList->Rows(); ++r) {
      out.push_back(screen().fgOptList->TextMatrix(r, 3).toStdString());
    }
    return out;
  }

  std::shared_ptr<joystick::FakeJoysticks> pad = std::make_shared<joystick::FakeJoysticks>();
};

TSST_AT_BOTH_DRIVE_SPEEDS(PusherRunScreenStationTest);

// The same board at either speed of the drive: a fast drive has reached each stop before the
// step that sent it returns, and the buttons must still be offered as the stop reports.
TEST_P(PusherRunScreenStationTest, ABoardRunsFromItsLengthToDone) {
  const int64_t a = add(10, 2);
  const int64_t b = add(7, 1);
  cutList.group();
  ASSERT_EQ(settings().IOOption(), 2) << "the drive's start-up changed the I/O option";
  cutList.outOfParts = 2;
  frmPusherBoardRun& s = screen();

  // The cut-list screen starts a board of 36 inches: its spans are filled off the loop with the
  // wait screen up, then the run screen shows with grid and plot.
  ui::Screen& wait = station->screens().at(screen::frmWait);
  int waitShown = 0;
  QObject::connect(&wait, &ui::Screen::shownChanged, [&](bool on) { waitShown += on; });
  ApisOf(*station).defecting->RunPusherBoard(36);
  EXPECT_EQ(waitShown, 1);
  EXPECT_FALSE(wait.Visible());
  ASSERT_TRUE(flags().boardActive());
  ASSERT_TRUE(s.Visible());
  EXPECT_TRUE(shown(s.fraOpt[0]));
  EXPECT_EQ(doneColumn(), Lines(3, "NO"));
  EXPECT_EQ(s.fgOptList->TextMatrix(1, 2).toStdString(), "1");
  EXPECT_EQ(s.plot().parts().size(), 3u);
  EXPECT_EQ(s.AvailableLoadOut(), frmPusherBoardRun::LoadOutAvailable::Manual);
  std::cout << screenshot(&s, "tsst_frmPusherBoardRun_manual.png") << "\n";

  // LOAD OUT: the load speed and the load move; its report offers the first position.
  std::size_t mark = driveSim.receivedLines().size();
  click(&s, "cmdLoadOut");
  ASSERT_TRUE(offered());
  EXPECT_EQ(Lines(driveSim.receivedLines().begin() + static_cast<long>(mark),
                  driveSim.receivedLines().end()),
            (Lines{"Vm=27728", "A6=" + std::to_string(38 * 3466)}));
  EXPECT_EQ(caption(s.cmdSawComplete), " Move to \r\n First Position ");
  EXPECT_FALSE(shown(s.cmdLoadOut));

  // The first position by the button.
  mark = driveSim.receivedLines().size();
  click(&s, "cmdSawComplete");
  // A normal drive is still on its way; a fast one has arrived.
  if (!fastDrive) {
    EXPECT_FALSE(s.cmdCancel->isEnabled());
  }
  ASSERT_TRUE(offered());
  EXPECT_EQ(caption(s.cmdSawComplete), " Saw Done \r\n Move to Next ");
  EXPECT_TRUE(s.cmdCancel->isEnabled());

  // Saw Done by the pendant's red button.
  ASSERT_FALSE(station->notices().redBox().Visible())
      << station->notices().redBox().Label1->text().toStdString();
  const std::size_t before = driveSim.receivedLines().size();
  pad->buttons = 2;
  clock.advance(120);
  pad->buttons = 0;
  clock.advance(120);
  ASSERT_GT(driveSim.receivedLines().size(), before);
  ASSERT_TRUE(offered());

  // Saw Done by the drive's saw-cycled report, the automatic part cut ticked.
  s.chkNext->setChecked(true);
  const std::size_t beforeCycle = driveSim.receivedLines().size();
  ASSERT_TRUE(driveSim.command("sc"));
  ASSERT_TRUE(clock.pumpUntil(
      [&] { return driveSim.receivedLines().size() > beforeCycle || !flags().boardActive(); },
      60000));
  s.chkNext->setChecked(false);

  // The rest by the button, to Run Complete.
  for (int i = 0; i < 10 && flags().boardActive(); ++i) {
    ASSERT_TRUE(offered());
    click(&s, "cmdSawComplete");
  }
  ASSERT_FALSE(flags().boardActive());
  EXPECT_TRUE(shown(s.fraOpt[1]));
  EXPECT_EQ(doneColumn(), Lines(3, "YES"));
  for (const auto& p : s.plot().parts()) EXPECT_TRUE(p.hatched);
  EXPECT_EQ(quantity(a), 0);
  EXPECT_EQ(quantity(b), 0);
  // What the simulator received after the load move: the first-move speed to the trim cut at
  // 0.5, the run speed, then the cuts at 7.5, 17.5 and 27.5 (7, 10 and 10 inches), their
  // targets falling along the board of 36.
  EXPECT_EQ(Lines(driveSim.receivedLines().begin() + static_cast<long>(mark),
                  driveSim.receivedLines().end()),
            (Lines{"Vm=17330", "A6=123043", "Vm=34660", "A6=98781", "A6=64121", "A6=29461"}));
  std::cout << screenshot(&s, "tsst_frmPusherBoardRun_complete.png") << "\n";

  // DONE: the pendant is there, so the finished run waited for its red button too; here the
  // screen's DONE.
  EXPECT_TRUE(ApisOf(*station).pusher.get().WaitingForSawCycle() == false);
  click(&s, "cmdDone_0");
  EXPECT_FALSE(s.Visible());
}

TEST_P(PusherRunScreenStationTest, AnAutomaticRunAndACancelledOneAsTheyShow) {
  add(10, 3);
  cutList.group();
  cutList.outOfParts = 2;
  settings().setIOOption(3);  // boards run automatically
  frmPusherBoardRun& s = screen();
  ApisOf(*station).defecting->RunPusherBoard(36);
  ASSERT_TRUE(s.Visible());
  EXPECT_TRUE(shown(s.fraOpt[3]));
  EXPECT_EQ(s.AvailableLoadOut(), frmPusherBoardRun::LoadOutAvailable::Auto);
  std::cout << screenshot(&s, "tsst_frmPusherBoardRun_auto.png") << "\n";
  click(&s, "cmdAutoRunCancelRun");
  EXPECT_FALSE(flags().boardActive());
  EXPECT_TRUE(shown(s.fraOpt[2]));
  EXPECT_EQ(s.AvailableLoadOut(), frmPusherBoardRun::LoadOutAvailable::None);
  std::cout << screenshot(&s, "tsst_frmPusherBoardRun_cancelled.png") << "\n";
  // The pendant is there, so the cancelled run waits for its red button: it acts as DONE.
  pad->buttons = 2;
  clock.advance(120);
  pad->buttons = 0;
  clock.advance(120);
  EXPECT_FALSE(s.Visible());
  EXPECT_FALSE(ApisOf(*station).pusher.get().WaitingForSawCycle());
}

}  // namespace
}  // namespace tsst::test
