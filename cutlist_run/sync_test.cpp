// The sync's step machine on its own: the counter, the steps and their failures with a fake
// progress screen, the outside program through a fake launcher on the virtual clock, real files
// in a temporary root; the delimited reading of the error log; the settings' save rules.
#include "cutlist_run/sync.h"

#include <gtest/gtest.h>

#include "config/services.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/vb/vb.h"
#include "tests/support/fake_programs.h"
#include "tests/support/temp_home.h"

namespace tsst::cutlist_run {
namespace {

struct FakeSyncScreen : SyncScreen {
  void Display(bool autoContinue) override {
    shown = true;
    notes.push_back(autoContinue ? "Display auto" : "Display");
  }
  void ShowStep(int step) override { steps.push_back(step); }
  void Hide() override { shown = false; }
  bool Shown() const override { return shown; }
  void ShowProgramMissing(const std::string& path) override { notes.push_back("missing " + path); }
  void ShowFailure(const std::string& text) override { notes.push_back("failure " + text); }
  void ShowLog(const std::vector<std::string>& items, const std::string& logName) override {
    log = items;
    notes.push_back("log " + logName);
  }
  void ShowListMissing(const std::string& path) override { notes.push_back("list missing " + path); }
  bool shown = false;
  std::vector<int> steps;
  std::vector<std::string> notes;
  std::vector<std::string> log;
};

class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s().setSingleCutlistFeature(true);
    s().setSingleCutlistMode(true);
    s().setNumParts(1);
    s().setSyncEXEPath("C:\\Sync\\TSSync");
    s().setErrorLogFile("ErrorLog.txt");
    s().setTSPartsDB("C:\\Cutlists\\TSParts.tdb");
    write("C:\\Sync\\TSSync", "#!/bin/sh\n");
    write("C:\\Cutlists\\TSParts.tdb", "list");
    sync.setScreen(&screen);
  }
  Settings& s() { return services.settings; }
  static void write(const std::string& path, const std::string& text) {
    test::writeText(fs::mapPathOrInvalid(path), text);
  }
  // Runs the steps to their end.
  void runSync() {
    sync.StartSync();
    clock.advance(1000);
  }

  VirtualHost clock;
  Services services;
  test::FakePrograms programs;
  FakeSyncScreen screen;
  std::vector<std::string> runCalls;
  modSync sync{services.settings,
               SyncRun{[this] { runCalls.push_back("close"); },
                       [this] {
                         runCalls.push_back("open");
                         return openResult;
                       },
                       [this] { runCalls.push_back("reuse"); }}};
  bool openResult = true;
};

TEST_F(SyncTest, CountingMakesASyncDueAtNumPartsInSingleCutlistModeOnly) {
  // NumParts 2: a stack of 3 makes it due at once.
  s().setNumParts(2);
  sync.CountForSync(3);
  EXPECT_TRUE(sync.SyncIsDue());
  sync.ResetSyncCount();
  EXPECT_FALSE(sync.SyncIsDue());
  EXPECT_EQ(sync.syncCount(), 0);

  // Counted while the mode is off: kept, and due at the next count once it is on.
  s().setSingleCutlistMode(false);
  sync.CountForSync(1);
  sync.CountForSync(1);
  EXPECT_FALSE(sync.SyncIsDue());
  s().setSingleCutlistMode(true);
  sync.CountForSync(0);
  EXPECT_TRUE(sync.SyncIsDue());

  // NumParts 0 makes every count due; no feature, nothing is due.
  sync.ResetSyncCount();
  s().setNumParts(0);
  sync.CountForSync(0);
  EXPECT_TRUE(sync.SyncIsDue());
  sync.ResetSyncCount();
  s().setSingleCutlistFeature(false);
  sync.CountForSync(5);
  EXPECT_FALSE(sync.SyncIsDue());

  // Beyond the 32-bit range: the caller's error handling, the count as it was.
  sync.CountForSync(2147483647L - 5);
  EXPECT_THROW(sync.CountForSync(10), vb::Error);
  EXPECT_EQ(sync.syncCount(), 2147483647);
}

TEST_F(SyncTest, ASuccessfulSyncClosesDeletesTheOldLogRunsReopensAndContinues) {
  write("C:\\Sync\\ErrorLog.txt", "old failure\r\n");
  bool logGoneAtStart = false;
  programs.onStart = [&] { logGoneAtStart = !fs::fileExists("C:\\Sync\\ErrorLog.txt"); };
  sync.SetSyncAutoContinue(true);
  sync.CountForSync(1);
  runSync();
  EXPECT_TRUE(logGoneAtStart);
  ASSERT_EQ(programs.starts.size(), 1u);
  EXPECT_EQ(programs.starts[0].path, fs::mapPathOrInvalid("C:\\Sync\\TSSync").string());
  EXPECT_EQ(programs.starts[0].folder, fs::mapPathOrInvalid("C:\\Sync").string());
  EXPECT_EQ(screen.steps, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(runCalls, (std::vector<std::string>{"close", "open", "reuse"}));
  EXPECT_EQ(screen.notes, (std::vector<std::string>{"Display auto"}));
  EXPECT_FALSE(screen.shown);
  EXPECT_FALSE(sync.SyncIsRunning());
  EXPECT_FALSE(sync.SyncIsDue());
  EXPECT_FALSE(sync.SyncAutoContinue());

  // Without the continuation, nothing runs after the reopen.
  runCalls.clear();
  runSync();
  EXPECT_EQ(runCalls, (std::vector<std::string>{"close", "open"}));
}

// A program that never ends keeps its step waiting while timers and events go on; ended, the
// sync goes on.
TEST_F(SyncTest, AnEndlessProgramLeavesTheLoopRunningAndNoSecondSyncStarts) {
  programs.endless = true;
  int ticks = 0;
  Timer other(100, [&] {
    ++ticks;
    if (ticks == 50) {
      EXPECT_TRUE(sync.SyncIsRunning());
      sync.StartSync();  // refused: one runs
      programs.last->end();
    }
  });
  other.setEnabled(true);
  sync.StartSync();
  clock.advance(8000);
  EXPECT_GE(ticks, 50);
  EXPECT_EQ(programs.starts.size(), 1u);
  EXPECT_EQ(runCalls, (std::vector<std::string>{"close", "open"}));
  EXPECT_FALSE(sync.SyncIsRunning());
}

TEST_F(SyncTest, EachFailureStopsWithItsScreenAndResetsTheMachine) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string note;
    bool started;
  };
  const Case cases[] = {
      {"program missing", [&] { s().setSyncEXEPath("C:\\Sync\\Gone"); },
       "missing C:\\Sync\\Gone", false},
      {"relative program path", [&] { s().setSyncEXEPath("TSSync"); }, "missing TSSync", false},
      {"start refused", [&] { programs.fail = proc::StartFailure::AccessDenied; },
       "failure Access denied.", true},
      {"not a program", [&] { programs.fail = proc::StartFailure::NotAProgram; },
       "failure No program is associated with this kind of file.", true},
      {"other start error", [&] { programs.fail = proc::StartFailure::Other; },
       "failure An unexpected error occured.", true},
      {"log left", [&] {
         programs.onStart = [] { write("C:\\Sync\\ErrorLog.txt", "Part 12, \"Missing, length\", 3\r\nend\r\n"); };
       },
       "log ErrorLog.txt", true},
      {"list missing", [&] { s().setTSPartsDB(""); }, "list missing ", true},
      {"list not opened", [&] { openResult = false; },
       "failure The parts list C:\\Cutlists\\TSParts.tdb could not be opened.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    programs.fail = proc::StartFailure::None;
    programs.onStart = {};
    programs.starts.clear();
    openResult = true;
    screen = FakeSyncScreen{};
    runCalls.clear();
    sync.SetSyncAutoContinue(true);
    c.arrange();
    sync.CountForSync(1);
    runSync();
    ASSERT_FALSE(screen.notes.empty());
    EXPECT_EQ(screen.notes.back(), c.note);
    EXPECT_EQ(programs.starts.size(), c.started ? 1u : 0u);
    EXPECT_TRUE(screen.shown);
    EXPECT_FALSE(sync.SyncIsRunning());
    EXPECT_FALSE(sync.SyncIsDue());
    EXPECT_EQ(std::count(runCalls.begin(), runCalls.end(), "reuse"), 0);
    // A failed sync leaves the continuation as it was.
    EXPECT_TRUE(sync.SyncAutoContinue());
    fs::deleteFile("C:\\Sync\\ErrorLog.txt");
  }
  EXPECT_EQ(screen.log, (std::vector<std::string>{}));  // the last case showed no log
}

TEST_F(SyncTest, TheLogIsShownItemByItem) {
  programs.onStart = [] {
    write("C:\\Sync\\ErrorLog.txt", "Part 12, \"Missing, length\", 3\r\n  lone\r\n\r\n\"q\"x,y\n");
  };
  runSync();
  EXPECT_EQ(screen.log,
            (std::vector<std::string>{"Part 12", "Missing, length", "3", "lone", "q", "y"}));
}

TEST_F(SyncTest, ALogNameWithAFolderDeletesNothingAndStopsAtStepTwo) {
  for (const char* name : {"..\\Config.ini", "sub/log.txt", "C:\\x.txt", ""}) {
    SCOPED_TRACE(name);
    screen = FakeSyncScreen{};
    programs.starts.clear();
    write("C:\\Sync\\keep.txt", "keep");
    s().setErrorLogFile(name);
    runSync();
    ASSERT_FALSE(screen.notes.empty());
    EXPECT_EQ(screen.notes.back().rfind("failure The error log name", 0), 0u) << screen.notes.back();
    EXPECT_EQ(screen.steps.back(), 2);
    EXPECT_TRUE(programs.starts.empty());
    EXPECT_FALSE(sync.SyncIsRunning());
  }
  EXPECT_TRUE(fs::fileExists("C:\\Sync\\keep.txt"));
}

TEST_F(SyncTest, PathHelpers) {
  EXPECT_EQ(SyncFolderOfPath("C:\\Sync\\TSSync.exe"), "C:\\Sync\\");
  EXPECT_EQ(SyncFolderOfPath("TSSync.exe"), "");
  EXPECT_TRUE(SyncFileExists("C:\\Sync\\TSSync"));
  EXPECT_TRUE(SyncFileExists("C:\\Sync"));
  EXPECT_FALSE(SyncFileExists("TSSync"));
  EXPECT_FALSE(SyncFileExists(""));
  EXPECT_TRUE(IsBareFileName("ErrorLog.txt"));
  for (const char* bad : {"", "a\\b", "a/b", "..", "C:x"}) EXPECT_FALSE(IsBareFileName(bad)) << bad;
}

TEST_F(SyncTest, SaveRulesOfTheSettings) {
  s().setSingleCutlistMode(true);
  auto plan = [&](bool enable, const std::string& parts, const std::string& cleanup,
                  const std::string& exe) {
    return PlanSyncSettingsSave(s(), SyncSettingsEntry{enable, parts, cleanup, exe});
  };
  // Mode on, the same path: nothing to start; a new existing path starts a sync.
  write("C:\\Sync\\Other", "#!/bin/sh\n");
  auto p = plan(true, "5", "800", "C:\\Sync\\TSSync");
  EXPECT_FALSE(p.exeNotFound || p.modeChanged || p.pathChanged);
  EXPECT_EQ(p.numParts, 5);
  EXPECT_EQ(p.cleanup, 800);
  EXPECT_TRUE(plan(true, "5", "800", "C:\\Sync\\Other").pathChanged);
  // The mode stays on with a missing program: refused; switched on with it: saved.
  EXPECT_TRUE(plan(true, "5", "800", "C:\\Sync\\Gone").exeNotFound);
  s().setSingleCutlistMode(false);
  p = plan(true, "5", "800", "C:\\Sync\\Gone");
  EXPECT_FALSE(p.exeNotFound);
  EXPECT_TRUE(p.modeChanged && p.newMode);
  EXPECT_FALSE(p.pathChanged);
  // Off, any path is kept as typed.
  p = plan(false, "2.5", "x", "C:\\Nowhere\\prog");
  EXPECT_FALSE(p.exeNotFound || p.modeChanged);
  EXPECT_EQ(p.numParts, 2);  // half to even
  EXPECT_EQ(p.cleanup, 0);
  EXPECT_EQ(p.exePath, "C:\\Nowhere\\prog");
  // Beyond 16 bits: refused with a message.
  EXPECT_EQ(plan(false, "40000", "800", "").refusal, kSyncPartsTooLarge);
  EXPECT_EQ(plan(false, "1", "-40000", "").refusal, kSyncCleanupTooLarge);
  EXPECT_TRUE(plan(false, "32767", "-32768", "").refusal.empty());
}

}  // namespace
}  // namespace tsst::cutlist_run
