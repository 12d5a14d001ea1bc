// The defect input: which one owner each red-button and defect message reaches, the pairing of
// defect marks, the defect start and the defect mode lines, and the boards started without
// marking.
#include <gtest/gtest.h>

#include "app/station_apis.h"
#include "platform/vb/vb.h"
#include "pusher/defect_input.h"
#include "pusher/pusher_fakes.h"
#include "tests/support/station_test.h"

namespace tsst::test {
namespace {

using Lines = std::vector<std::string>;

// Every owner notes into one list, so a message reaching two of them shows.
class Optimise : public OptimizeStandIn {
 public:
  explicit Optimise(Lines& seen) : seen_(seen) {}
  bool InSawStopOptimize() override { return inStopMode; }
  void GotRedButton() override { seen_.push_back("optimise"); }
  bool inStopMode = false;

 private:
  Lines& seen_;
};

class CutList : public CutListRunStandIn {
 public:
  explicit CutList(Lines& seen) : seen_(seen) {}
  bool OwnsRedButton() override { return owns; }
  void GotRedButtonPress() override { seen_.push_back("cut list"); }
  bool owns = false;

 private:
  Lines& seen_;
};

class RunScreen : public PusherRunScreen {
 public:
  explicit RunScreen(Lines& seen) : seen_(seen) {}
  void GotRedButtonPress() override { seen_.push_back("run"); }
  void UserOrRedButtonDone() override { seen_.push_back("done"); }

 private:
  Lines& seen_;
};

class Defecting : public DefectingScreen {
 public:
  explicit Defecting(Lines& seen) : seen_(seen) {}
  void GotRedButtonPush() override { seen_.push_back("defecting"); }
  void EnableStartDefecting(int state) override { seen_.push_back("start " + std::to_string(state)); }

 private:
  Lines& seen_;
};

// The shell as the defect input asks it: whether a window stands over the work.
class Shell : public ShellStandIn {
 public:
  bool WindowOverWork() override { return windowOverWork; }
  bool windowOverWork = false;
};

// The drive's report handling as the defect input asks it: whether the stop is homed.
class DriveReports : public DriveReportsStandIn {
 public:
  bool StopHomed() override { return homed; }
  bool homed = true;
};

class DefectInputTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    services().units.useForTests(1000, 1000);  // inches, 1000 counts to the inch
    apis().drive.wire(drive);
    apis().optimize.wire(optimise);
    apis().cutListRun.wire(cutList);
    apis().shell.wire(shell);
    apis().driveReports.wire(driveReports);
    run().setScreen(&screen);
    input = std::make_unique<DefectInput>(
        services(), run(),
        DefectInputCalls{apis().drive, apis().optimize, apis().cutListRun, apis().shell, apis().driveReports},
        [this](std::shared_ptr<cKnots> knots, const std::vector<BarPart>& parts) {
          seen.push_back("optimised");
          optimised = {std::move(knots), parts.size()};
        },
        [this](const std::string& t) { queued.push_back(t); });
    input->setDefectingScreen(&defecting);
  }
  void TearDown() override {
    run().setScreen(nullptr);
    input.reset();
    StationTest::TearDown();
  }
  PusherRun& run() { return dynamic_cast<PusherRun&>(*recording.pusher.next); }
  const PusherRunState& flags() { return run().state(); }
  // Marking started with the beginning of board at bb.
  void marking(double bb) {
    input->StartDefecting(true);
    input->SetBeginningOfBoard(bb);
  }
  std::vector<std::pair<double, double>> defects() const {
    std::vector<std::pair<double, double>> out;
    for (const auto& k : input->knots()->MarkedKnots()) {
      out.emplace_back(k.KS, k.KE);
    }
    return out;
  }

  Lines seen, queued;
  SendingDrive drive;
  Optimise optimise{seen};
  CutList cutList{seen};
  RunScreen screen{seen};
  Defecting defecting{seen};
  Shell shell;
  DriveReports driveReports;
  std::unique_ptr<DefectInput> input;
  // What the last optimisation was handed: the defect list and the number of bar parts.
  std::pair<std::shared_ptr<cKnots>, std::size_t> optimised;
};

// Each state routes each message to its one owner, in the order of the rules: the earlier
// owner takes it even when a later one would too. While a window stands over the work, or the
// stop is not homed since the last start-up, the owner in charge is pressed by none of them.
TEST_F(DefectInputTest, EachMessageReachesTheOneOwnerInCharge) {
  struct Case {
    const char* name;
    bool motionError, stopMode, cutListOwns, manualRun, autoRun, awaitingDone, defectingScreen;
    const char* message;
    Lines owners;
  };
  const Case cases[] = {
      {"a motion error swallows all", true, true, true, true, false, true, true, "KE", {}},
      {"the optimise screen's PART CUT", false, true, true, true, false, true, true, "KE",
       {"optimise"}},
      {"the optimise screen ignores KS", false, true, true, true, false, true, true, "KS", {}},
      {"the cut-list screen", false, false, true, true, false, true, true, "KE", {"cut list"}},
      {"the cut-list screen ignores KS", false, false, true, false, false, false, false, "KS", {}},
      {"a manual run", false, false, false, true, false, true, true, "KE", {"run"}},
      {"a manual run ignores KS", false, false, false, true, false, true, true, "KS", {}},
      {"an automatic run does not take it", false, false, false, true, true, false, false, "KE",
       {}},
      {"DONE by KE", false, false, false, false, false, true, true, "KE", {"done"}},
      {"DONE by KS", false, false, false, false, false, true, true, "KS", {"done"}},
      {"the defecting screen before Start Defecting", false, false, false, false, false, false,
       true, "KE", {"defecting"}},
      {"the defecting screen ignores KS", false, false, false, false, false, false, true, "KS",
       {}},
      {"an unknown message", false, false, false, false, false, true, false, "KX", {"done"}},
  };
  enum class Hold { None, WindowOverWork, StopNotHomed };
  for (const Hold hold : {Hold::None, Hold::WindowOverWork, Hold::StopNotHomed}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (hold == Hold::WindowOverWork ? ", a window over the work"
                                          : hold == Hold::StopNotHomed ? ", the stop not homed"
                                                                       : ""));
      seen.clear();
      shell.windowOverWork = hold == Hold::WindowOverWork;
      driveReports.homed = hold != Hold::StopNotHomed;
      run().setFlagForTests(RunFlag::MotionErrorShown, c.motionError);
      optimise.inStopMode = c.stopMode;
      cutList.owns = c.cutListOwns;
      run().setFlagForTests(RunFlag::BoardActive, c.manualRun);
      run().setFlagForTests(RunFlag::AutoRunMode, c.autoRun);
      run().RunEnded(c.awaitingDone);
      run().setFlagForTests(RunFlag::DefectingScreenActive, c.defectingScreen);
      run().setFlagForTests(RunFlag::DefectingStarted, false);
      input->ProcessDefectInput(c.message, 5);
      EXPECT_EQ(seen, hold != Hold::None ? Lines{} : c.owners);
    }
  }
  shell.windowOverWork = false;
  driveReports.homed = true;
  // The lock-out dialog drops them as the motion error does.
  seen.clear();
  run().setFlagForTests(RunFlag::MotionErrorShown, false);
  run().setFlagForTests(RunFlag::MotionLockOutShown, true);
  optimise.inStopMode = true;
  input->ProcessDefectInput("KE", 5);
  EXPECT_TRUE(seen.empty());
  run().resetForTests();
}

TEST_F(DefectInputTest, MarksPairIntoDefectsFromTheBeginningOfTheBoard) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, double>> messages;
    std::vector<std::pair<double, double>> stored;
  };
  const Case cases[] = {
      {"end before start is swapped", {{"KS", 12}, {"KE", 10}}, {{110, 112}}},
      {"no length stores nothing", {{"KS", 10}, {"KE", 10}}, {}},
      {"a second start replaces the first", {{"KS", 5}, {"KS", 8}, {"KE", 9}}, {{108, 109}}},
      {"two defects", {{"KS", 1}, {"KE", 2}, {"KS", 20}, {"KE", 22.5}}, {{101, 102}, {120, 122.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    marking(100);
    for (const auto& [m, p] : c.messages) input->ProcessDefectInput(m, p);
    EXPECT_EQ(defects(), c.stored);
    EXPECT_FALSE(input->defectStartPending());
  }
  EXPECT_TRUE(queued.empty());

  // An end without a start: one notice each time, the list unchanged.
  marking(100);
  input->ProcessDefectInput("KE", 3);
  input->ProcessDefectInput("KE", 4);
  EXPECT_EQ(queued, Lines(2, "Got a Defect End location without a Defect Start Location."));
  EXPECT_TRUE(defects().empty());

  // A window over the work (the queued notice itself) holds no mark: they move nothing.
  shell.windowOverWork = true;
  input->ProcessDefectInput("KS", 5);
  input->ProcessDefectInput("KE", 7);
  EXPECT_EQ(defects(), (std::vector<std::pair<double, double>>{{105, 107}}));
  shell.windowOverWork = false;

  // Before Start Defecting, or before the beginning of the board: ignored.
  input->ResetDefects();
  input->ProcessDefectInput("KS", 1);
  input->ProcessDefectInput("KE", 2);
  input->StartDefecting(true);
  input->ProcessDefectInput("KS", 1);
  input->ProcessDefectInput("KE", 2);
  EXPECT_TRUE(defects().empty());
  EXPECT_FALSE(input->defectStartPending());
  EXPECT_EQ(queued.size(), 2u);
}

TEST_F(DefectInputTest, TheDefectStartIsReachedWithinAFewHundredthsAndClippedToTheTravel) {
  settings().setDefectStartIn(20);
  settings().setHiLimit(0, 100);
  settings().setLoLimit(0, 1);
  for (auto [offset, there] : std::vector<std::pair<double, bool>>{
           {0, true}, {0.15, true}, {-0.15, true}, {0.151, false}, {-0.151, false}}) {
    SCOPED_TRACE(offset);
    drive.counts = (20 + offset) * 1000;
    EXPECT_EQ(input->AtDefectStart(), there);
  }
  // The screen's start: Start Defecting there, else the move offered (or shown disabled while
  // a positioning move is under way).
  drive.counts = 20000;
  input->RestartDefecting();
  drive.counts = 0;
  input->RestartDefecting();
  run().setFlagForTests(RunFlag::PositioningMoveSent, true);
  input->RestartDefecting();
  EXPECT_EQ(seen, (Lines{"start 2", "start 1", "start 0"}));
  EXPECT_TRUE(flags().defectingScreenActive());

  // The move, 0.1 inch inside either end of the travel.
  for (auto [start, target] : std::vector<std::pair<double, std::string>>{
           {20, "20000"}, {99.95, "99900"}, {150, "99900"}, {1.05, "1100"}, {0, "1100"}}) {
    SCOPED_TRACE(start);
    settings().setDefectStartIn(start);
    drive.sent.clear();
    input->MoveToDefectStart();
    ASSERT_EQ(drive.sent.size(), 1u);
    EXPECT_EQ(drive.sent[0].substr(drive.sent[0].find(' ') + 1), target);
    EXPECT_TRUE(flags().positioningMoveSent());
  }

  drive.sent.clear();
  input->SetDefectMode(true);
  input->SetDefectMode(false);
  EXPECT_EQ(drive.sent, (Lines{"23 B6=1\r", "23 B6=0\r"}));
}

TEST_F(DefectInputTest, BoardsWithoutMarksRunAtOnce) {
  input->AddBarPart(0, 10, "a", "", "", "");
  input->AddBarPart(1, 12, "b", "", "", "");
  input->AddBarPart(0, 7, "c", "", "", "");
  ASSERT_EQ(input->barParts().size(), 1u);
  EXPECT_EQ(input->barParts()[0].Length, 7);
  EXPECT_EQ(input->barParts()[0].Label1, "c");

  input->RunPusherBoard(96);
  EXPECT_EQ(seen, Lines{"optimised"});
  // The optimisation is handed the board just made and the bar's parts.
  EXPECT_EQ(optimised.first, input->knots());
  EXPECT_EQ(optimised.second, 1u);
  const cKnots& knots = *input->knots();
  EXPECT_EQ(knots.BB(), 0);
  EXPECT_EQ(knots.EOB(), 96);
  EXPECT_TRUE(knots.MarkedKnots().empty());
  EXPECT_FALSE(knots.DefectOptimize());
  EXPECT_FALSE(flags().boardActive());
}

// The pendant's red button reaches the station's own defect input.
TEST_F(DefectInputTest, TheStationsDefectInputIsTheOneThePendantCalls) {
  auto* wired = dynamic_cast<DefectInput*>(recording.defecting.next);
  ASSERT_NE(wired, nullptr);
  cutList.owns = true;
  apis().defecting->ProcessDefectInput("KE", 1);
  EXPECT_EQ(seen, Lines{"cut list"});
}


// The drive's move-complete report while the defecting screen shows: Start Defecting is pressed
// at once at the defect start, offered only in demonstration mode, the move offered again
// elsewhere, nothing once defecting has started.
TEST_F(DefectInputTest, AMoveCompleteOnTheDefectingScreenSetsItsStartButtons) {
  run().setDefectStartReached([this] { input->DefectStartMoveComplete(); });
  settings().setDefectStartIn(20);
  run().setFlagForTests(RunFlag::DefectingScreenActive, true);
  struct Case {
    double inches;
    bool demo;
    bool started;
    Lines seen;
  } const cases[] = {
      {20.1, false, false, {"start 2", "defecting"}},
      {25, false, false, {"start 1"}},
      {25, true, false, {"start 2"}},
      {20, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inches);
    seen.clear();
    drive.counts = c.inches * 1000;
    settings().setDemoMode(c.demo);
    run().setFlagForTests(RunFlag::DefectingStarted, c.started);
    run().setFlagForTests(RunFlag::PositioningMoveSent, true);
    run().PusherMoveComplete();
    EXPECT_EQ(seen, c.seen);
    EXPECT_FALSE(flags().positioningMoveSent());
  }
}

}  // namespace
}  // namespace tsst::test
