// The run screen's automatic conversion of an outside list (through a scripted processor) and
// the single cut list's synchronisation in a whole station: SYNC DATA, the arrival at the run
// screen, the sync and settings screens worked like an operator, and the real sync stand-in
// program rewriting the single list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <filesystem>
#include <iostream>

#include "config/screen_names.h"
#include "cutlist/frm_optimize.h"
#include "cutlist_run/frm_conversion_progress.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "cutlist_run/frm_sync.h"
#include "cutlist_run/frm_sync_settings.h"
#include "parts_processor/api/processor_api.h"
#include "platform/fs/paths.h"
#include "platform/ui/twips.h"
#include "shell/parent_form.h"
#include "tests/support/fake_programs.h"
#include "tests/support/run_screen.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::cutlist_run {
namespace {

namespace stdfs = std::filesystem;

// Paths in the station's own form. The fs:: functions take them as they are, but std::filesystem
// and the helpers that read or write text need the host path, which fs::mapPathOrInvalid gives.
constexpr const char* kWood = "C:\\Cutlists\\WoodExampleList.tdb";
constexpr const char* kSource = "C:\\Cutlists\\job.csv";
constexpr const char* kTarget = "C:\\Cutlists\\job.tdb";
constexpr const char* kSingle = "C:\\Cutlists\\TSParts.tdb";
constexpr const char* kProgram = "C:\\Sync\\TSSync";

// The processor's automatic steps as a script: each answers as told; the third writes the
// target when asked to.
struct ScriptedProcessor : ProcessorStandIn {
  bool PLPAvailable() override { return true; }
  bool AutoProcessPartsFile() override { return step("AutoProcessPartsFile", 0); }
  bool AUTOOpenPartsFile(const std::string& path, const std::string& name) override {
    return step("AUTOOpenPartsFile " + path + " " + name, 1);
  }
  bool AUTOCreateTOPartsFile(const std::string& target) override {
    // The step is noted before anything is written. A step told to fail leaves no target behind,
    // while writeTarget = false gives the other case: the processor reports success although it
    // wrote no file.
    const bool ok = step("AUTOCreateTOPartsFile " + target, 2);
    if (ok && writeTarget) {
      EXPECT_TRUE(fs::copyFile((fs::programFolder() / "WoodExampleList.tdb").string(), target));
    }
    return ok;
  }
  void AutoShutdown() override {
    notes.push_back("AutoShutdown");
    // Records -1 when the progress window is hidden, so comparing the recorded values with 1, 2,
    // 3, 4 also proves that the window was showing at each of these moments.
    if (bars) bars->push_back(progress && progress->Visible() ? progress->ProgressBar1->value() : -1);
  }
  void CloseProcessor() override { notes.push_back("CloseProcessor"); }
  // The common part of the three steps that can fail. The call and the bar's value are recorded
  // first, so a failing step still appears in the notes. The answer is true unless n, counted from
  // 0, equals failAt; the initial -1 matches no step.
  bool step(const std::string& note, int n) {
    notes.push_back(note);
    if (bars) bars->push_back(progress && progress->Visible() ? progress->ProgressBar1->value() : -1);
    return n != failAt;
  }
  int failAt = -1;
  bool writeTarget = true;
  std::vector<std::string> notes;
  // Both pointers are borrowed from the fixture and set in its SetUp. While bars is null no bar
  // values are recorded, and a null progress is recorded as a hidden window.
  std::vector<int>* bars = nullptr;
  frmConversionProgress* progress = nullptr;
};

// A whole station with the scripted processor in place of the real one. Tests press the screens'
// buttons, advance the test clock to let timers fire, and then look at the screens, the settings
// and the files on disk.
class ConversionSyncTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    // The station has to exist before the rest of the set-up, because progress() looks its screen
    // up in the station's screen list.
    build();
    test::PrepareRunList(services().folders, settings());
    // The settings screen test expects this 800 as the selected cleanup entry.
    settings().setCleanup(800);
    apis().processor.wire(processor);
    processor.progress = &progress();
    processor.bars = &bars;
  }

  frmMainCQ& screen() { return *station->screens().get<frmMainCQ>(screen::frmMainCQ); }
  CutListRun& run() { return screen().run(); }
  frmConversionProgress& progress() {
    return *station->screens().get<frmConversionProgress>(screen::frmConversionProgress);
  }
  frmSync& syncScreen() { return *station->screens().get<frmSync>(screen::frmSync); }
  frmSyncSettings& syncSettings() {
    return *station->screens().get<frmSyncSettings>(screen::frmSyncSettings);
  }
  bool shown(const char* name) { return station->screens().get<ui::Screen>(name)->Visible(); }
  std::string redText() { return station->notices().redBox().Label1->text().toStdString(); }
  bool redShown() { return station->notices().redBox().Visible(); }
  std::string text(QWidget* w) { return ui::caption(w).toStdString(); }

  void copyWood(const std::string& to) {
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "WoodExampleList.tdb").string(), to));
  }
  // Opens the list the way an operator does, through the file dialog. The groupings screen is
  // hidden afterwards because SYNC DATA is refused while it is visible. A failed ASSERT_TRUE
  // leaves only this helper, not the test that called it.
  void openWood() {
    files.choose(kWood);
    test::click(&screen(), "cmdOpen");
    ASSERT_TRUE(run().state().ListIsOpen) << redText();
    station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  }
  // OPEN FILE on the outside list.
  void openOutside() {
    // The content plays no part in the result: the scripted processor does not read it and copies
    // the example list to the target instead.
    test::writeText(fs::mapPathOrInvalid(kSource), "a,b,c\r\n1,2,3\r\n");
    files.choose(kSource);
    test::click(&screen(), "cmdOpen");
  }

  // Single cut-list mode with the single list and the sync program (the real stand-in copied
  // beside its orders, or a fake launcher when the test has one).
  void singleMode() {
    settings().setSingleCutlistFeature(true);
    settings().setSingleCutlistMode(true);
    settings().setNumParts(1);
    settings().setTSPartsDB(kSingle);
    settings().setErrorLogFile("ErrorLog.txt");
    settings().setSyncEXEPath(kProgram);
    copyWood(kSingle);
  }
  void installStandIn(const std::string& orders) {
    const stdfs::path folder = fs::mapPathOrInvalid("C:\\Sync");
    stdfs::create_directories(folder);
    stdfs::copy_file(SYNC_FAKE_PROGRAM, folder / "TSSync", stdfs::copy_options::overwrite_existing);
    test::writeText(folder / "sync_fake.ini", orders);
  }
  int standInRuns() {
    const stdfs::path runs = fs::mapPathOrInvalid("C:\\Sync\\sync_fake.runs");
    if (!stdfs::exists(runs)) return 0;
    const std::string t = test::readText(runs);
    return static_cast<int>(std::count(t.begin(), t.end(), '\n'));
  }
  // Lets the steps of a sync run (real programs end in real time).
  void runSync() {
    // Goes on while a sync is running or its step timer is still armed, since either one means
    // that work remains. The limit of 200 turns of 50 ms, 10 seconds on the test clock, keeps a
    // sync that hangs from blocking the test; the expectations after the call then fail instead.
    for (int i = 0; i < 200 && (run().sync().SyncIsRunning() || run().sync().tmrSyncStep.enabled()); ++i)
      clock.advance(50);
  }
  // The frame's window as the desktop shows it: the screen as start-up would size it there.
  void fitToWindow(ui::Screen& w) {
    // The frame's size is converted from pixels first, so the amounts taken off are twips: 400
    // from the width and 1000 (300 + 700) from the height.
    w.Move(1, 1, ui::pxToTwips(station->parentForm().width()) - 400,
           ui::pxToTwips(station->parentForm().height()) - 300 - 700);
  }
  int64_t scalar(const std::string& path, const std::string& sql) { return test::FileScalar(path, sql); }

  ScriptedProcessor processor;
  std::vector<int> bars;
};

// ---- The conversion ----

TEST_F(ConversionSyncTest, AConvertedListOpensAndTheOutsideListGoesOverFiveTicks) {
  run().DisplayForm();
  openWood();
  openOutside();
  // The flag and the disabled button are checked before the clock moves: the click alone must
  // block a second conversion.
  EXPECT_TRUE(run().conversionRunning().get());
  EXPECT_FALSE(screen().cmdOpen->isEnabled());
  // OPEN FILE again meanwhile: refused, no dialog.
  const size_t dialogs = files.shown().size();
  // The button is disabled, so the handler is called directly to show that it refuses by itself.
  // The number of dialogs shown so far must not grow.
  screen().cmdOpen_Click();
  EXPECT_EQ(files.shown().size(), dialogs);
  // One step runs per 200 ms tick. The first four ticks make the three steps and AutoShutdown, and
  // the fifth opens the list. CloseProcessor records no bar value, which is why five notes go with
  // four values.
  for (int i = 0; i < 5; ++i) clock.advance(200);
  EXPECT_EQ(bars, (std::vector<int>{1, 2, 3, 4}));  // the processor's steps saw 1 to 4, shown
  EXPECT_EQ(processor.notes,
            (std::vector<std::string>{"AutoProcessPartsFile",
                                      std::string("AUTOOpenPartsFile ") + kSource + " job.csv",
                                      std::string("AUTOCreateTOPartsFile ") + kTarget,
                                      "AutoShutdown", "CloseProcessor"}));
  EXPECT_EQ(progress().ProgressBar1->value(), 5);  // the open's tick
  EXPECT_FALSE(progress().Visible());
  EXPECT_FALSE(redShown()) << redText();
  EXPECT_TRUE(run().state().ListIsOpen);
  EXPECT_EQ(run().GetCurrentFilename(), kTarget);
  // The target and the outside list share the name "job", so the full path above is what shows
  // that the converted database was opened.
  EXPECT_EQ(run().openfilename(), "job");
  EXPECT_FALSE(fs::fileExists(kSource));
  EXPECT_FALSE(run().conversionRunning().get());
  EXPECT_TRUE(screen().cmdOpen->isEnabled());
}

TEST_F(ConversionSyncTest, AFailedStepHidesTheWindowAndKeepsThePreviousList) {
  // 0 to 2 make that processor step answer false. 3 stands for the case where all steps answer
  // true but no target was written, so failAt is set back to -1 for it.
  for (int failAt : {0, 1, 2, 3}) {
    SCOPED_TRACE(failAt);
    run().DisplayForm();
    openWood();
    fs::deleteFile(kTarget);
    processor.notes.clear();
    processor.failAt = failAt == 3 ? -1 : failAt;
    processor.writeTarget = failAt != 3;  // step 3 fails: no target was written
    openOutside();
    // Six ticks are one more than a successful conversion takes, so a timer still running after
    // the failure would show up as extra notes.
    for (int i = 0; i < 6; ++i) clock.advance(200);
    EXPECT_FALSE(progress().Visible());
    EXPECT_FALSE(run().conversionRunning().get());
    EXPECT_TRUE(fs::fileExists(kSource));
    EXPECT_EQ(run().GetCurrentFilename(), kWood);
    // The name has to follow the list that stays open, although job.csv was the file chosen last.
    EXPECT_EQ(run().openfilename(), "WoodExampleList");
    EXPECT_TRUE(run().state().ListIsOpen);
    EXPECT_EQ(std::count(processor.notes.begin(), processor.notes.end(), "CloseProcessor"), 0);
    // The notes stop at the failure. With failAt 1 they are AutoProcessPartsFile and
    // AUTOOpenPartsFile, 2 in all; with 3 they are the three steps and AutoShutdown, 4 in all.
    EXPECT_EQ(processor.notes.size(), static_cast<size_t>(failAt + 1));
  }
}

TEST_F(ConversionSyncTest, AStaleDatabaseIsNotTakenForTheConversion) {
  run().DisplayForm();
  openWood();
  // A valid database already lies at the target path, so finding a file there does not prove that
  // the conversion wrote it. Taking it would open old parts and delete the outside list, whose
  // data would then be lost.
  copyWood(kTarget);  // left from an earlier day
  processor.writeTarget = false;  // the processor says it wrote, but did not
  openOutside();
  for (int i = 0; i < 6; ++i) clock.advance(200);
  EXPECT_TRUE(fs::fileExists(kSource));
  EXPECT_EQ(run().GetCurrentFilename(), kWood);
  EXPECT_EQ(std::count(processor.notes.begin(), processor.notes.end(), "CloseProcessor"), 0);

  // Written again by the conversion: taken, and the outside list goes.
  processor.writeTarget = true;
  openOutside();
  for (int i = 0; i < 6; ++i) clock.advance(200);
  EXPECT_FALSE(fs::fileExists(kSource));
  EXPECT_EQ(run().GetCurrentFilename(), kTarget);
}

TEST_F(ConversionSyncTest, AnOutsideListThatCannotBeDeletedIsReportedAndTheListOpens) {
  run().DisplayForm();
  openOutside();
  // The fault is set after the outside list was written and covers only the removal of that one
  // path, so the conversion itself runs normally. It is cleared before the checks so that later
  // file work is not affected.
  fs::failForTests(fs::Op::Remove, fs::mapPathOrInvalid(kSource));
  for (int i = 0; i < 6; ++i) clock.advance(200);
  fs::clearFaultsForTests();
  EXPECT_TRUE(redShown());
  EXPECT_NE(redText().find("could not be deleted"), std::string::npos) << redText();
  EXPECT_EQ(run().GetCurrentFilename(), kTarget);
}

TEST_F(ConversionSyncTest, AutoOpenFileOpensAPathAndAnEmptyOneChangesNothing) {
  run().DisplayForm();
  openWood();
  run().AutoOpenFile("");
  EXPECT_EQ(run().GetCurrentFilename(), kWood);
  EXPECT_TRUE(run().state().ListIsOpen);
  // The copy has the same content as the list already open, so only the path can tell which of the
  // two is open.
  copyWood(kTarget);
  run().AutoOpenFile(kTarget);
  EXPECT_EQ(run().GetCurrentFilename(), kTarget);
  EXPECT_TRUE(run().state().ListIsOpen);
}

// ---- The single list: the arrival at the run screen, SYNC DATA, the sync screen ----

TEST_F(ConversionSyncTest, ArrivingWithNoListOpenStartsASyncOnlyUnderItsConditions) {
  test::FakePrograms programs;
  singleMode();
  // The file must exist or the sync would stop at "Can't find EXE File." Its content does not
  // matter here, because the fake records the start in programs.starts.
  test::writeText(fs::mapPathOrInvalid(kProgram), "#!/bin/sh\n");
  // Each of the first four cases breaks one condition and leaves the others true, so a start in
  // that case points to the condition that was not checked. The last case breaks none.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool starts;
  } cases[] = {
      {"mode off", [&] { settings().setSingleCutlistMode(false); }, false},
      {"a list open", [&] {
         run().AutoOpenFile(kWood);
         station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
       }, false},
      {"the optimise screen up", [&] { station->screens().get<ui::Screen>(screen::frmOptimize)->Show(); }, false},
      {"the settings up", [&] { station->screens().get<ui::Screen>(screen::frmParms)->Show(); }, false},
      {"all hold", [] {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    programs.starts.clear();
    // The starting state is restored before arrange runs: the first case switched the mode off and
    // the second left a list open. The starts are cleared even earlier, so a sync begun by
    // DisplayForm would be counted too.
    settings().setSingleCutlistMode(true);
    run().DisplayForm();
    run().cmdCloseList_Click();
    c.arrange();
    // The main screen's cut-list button.
    apis().shell->ShowCutQueueScreen();
    runSync();
    EXPECT_EQ(programs.starts.size(), c.starts ? 1u : 0u);
    // A screen left up would keep blocking the sync in the following cases, including the last
    // one, which must start.
    for (const char* n : {screen::frmOptimize, screen::frmParms})
      station->screens().get<ui::Screen>(n)->Hide();
  }
  // The sync reopened the single list.
  EXPECT_EQ(run().GetCurrentFilename(), kSingle);
  EXPECT_FALSE(shown(screen::frmSync));
}

TEST_F(ConversionSyncTest, SyncDataEmptiesTheQueueAndIsRefusedUnderTheGroupingsScreen) {
  test::FakePrograms programs;
  singleMode();
  test::writeText(fs::mapPathOrInvalid(kProgram), "#!/bin/sh\n");
  run().DisplayForm();
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Show();
  test::click(&screen(), "cmdSync");
  EXPECT_EQ(boxes.texts().back(), "frmPartGroupings.Visible = True");
  EXPECT_TRUE(programs.starts.empty());
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  // The moves are queued after the refused attempt, and the queue is checked before runSync, so it
  // is the accepted click itself that empties it.
  run().AddMove("REG1=24.125");
  run().AddMove("REG1=30.000");
  test::click(&screen(), "cmdSync");
  EXPECT_TRUE(run().moveQueue().empty());
  EXPECT_TRUE(shown(screen::frmSync));
  runSync();
  EXPECT_EQ(programs.starts.size(), 1u);
  EXPECT_TRUE(run().state().ListIsOpen);
}

TEST_F(ConversionSyncTest, TheStandInRefreshesTheListWhichReopensAtTheSameGrouping) {
  singleMode();
  // An error log present after the program ends counts as a failure. This old one has to be
  // deleted before the start, or a good run would be reported as failed.
  test::writeText(fs::mapPathOrInvalid("C:\\Sync\\ErrorLog.txt"), "from yesterday\r\n");
  const std::string single = fs::mapPathOrInvalid(kSingle).string();
  installStandIn("wait_ms=300\ntdb=" + single + "\nadd_quantity=1\nadd_rows=2\n");
  run().DisplayForm();
  run().OpenSingleCutlistFile();
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  run().FillTheGrid3(3);
  // The grouping is remembered by its filter text and not by its number, because the two added
  // rows may change how the groupings are numbered.
  const std::string key = run().groupings().GetPartGrouping(3)->FilterSQL();
  const int64_t before = scalar(kSingle, "SELECT SUM(QUANTITY) FROM tblParts");
  const int64_t rows = scalar(kSingle, "SELECT COUNT(*) FROM tblParts");
  std::vector<int> steps;
  // Connected before the click so that the first step is caught. Qt sends valueChanged only when
  // the value differs, so each step appears once.
  QObject::connect(syncScreen().ProgressBar1, &QProgressBar::valueChanged,
                   [&](int v) { steps.push_back(v); });
  test::click(&screen(), "cmdSync");
  runSync();
  EXPECT_EQ(standInRuns(), 1);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(stdfs::exists(fs::mapPathOrInvalid("C:\\Sync\\ErrorLog.txt")));
  EXPECT_FALSE(shown(screen::frmSync));
  EXPECT_FALSE(redShown()) << redText();
  ASSERT_TRUE(run().state().ListIsOpen);
  EXPECT_EQ(scalar(kSingle, "SELECT COUNT(*) FROM tblParts"), rows + 2);
  // Each old row gains 1 and the two new rows bring quantities of their own, so only a lower bound
  // is tested. If 10 rows held 40 pieces, the sum must now be at least 50.
  EXPECT_EQ(scalar(kSingle, "SELECT SUM(QUANTITY) FROM tblParts") >= before + rows, true);
  EXPECT_EQ(run().groupings().GetPartGrouping(run().CurrentPartGroupingNum())->FilterSQL(), key);
}

TEST_F(ConversionSyncTest, EachFailureScreenHasItsButton) {
  singleMode();
  run().DisplayForm();
  // One row for each way a sync can fail, with the two captions and the controls that must then
  // show. An empty label2 means that the second caption is not compared.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string label1, label2;
    bool ok, close, log;
  } cases[] = {
      {"program missing", [&] { settings().setSyncEXEPath("C:\\Sync\\Gone"); },
       "Can't find EXE File.", "C:\\Sync\\Gone", true, false, false},
      {"relative program path", [&] { settings().setSyncEXEPath("TSSync"); },
       "Can't find EXE File.", "TSSync", true, false, false},
      {"not a program", [&] { installStandIn(""); test::writeText(fs::mapPathOrInvalid(kProgram), "text\n"); stdfs::permissions(fs::mapPathOrInvalid(kProgram), stdfs::perms::owner_all); },
       "Refreshing the Parts List. ", "No program is associated with this kind of file.", false, true, false},
      {"log left", [&] {
         installStandIn("log=ErrorLog.txt\nlog_line=Part 12, \"Missing, length\", 3\nexit=1\n");
       },
       "Refreshing the Parts List. ", "ErrorLog.txt file detected:", false, true, true},
      {"log name with a folder", [&] {
         installStandIn("");
         test::writeText(fs::mapPathOrInvalid("C:\\Config.ini"), "[CUTQUEUE]\r\n");
         // Seen from C:\Sync this name leads to C:\Config.ini. Clearing an old log before the
         // start would then delete a file that is not a log, so the name must be refused; the
         // file's survival is checked after the loop.
         settings().setErrorLogFile("..\\Config.ini");
       },
       "Refreshing the Parts List. ", "", false, true, false},
      {"list missing", [&] { installStandIn(""); settings().setTSPartsDB(""); },
       "ERROR", "Could not find ", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    singleMode();
    // Removes the program, orders and log of the case before. It has to come before arrange, which
    // installs what its own case needs.
    stdfs::remove_all(fs::mapPathOrInvalid("C:\\Sync"));
    c.arrange();
    test::click(&screen(), "cmdSync");
    runSync();
    frmSync& w = syncScreen();
    ASSERT_TRUE(w.Visible());
    EXPECT_EQ(text(w.Label1), c.label1);
    if (!c.label2.empty()) {
      EXPECT_EQ(text(w.Label2), c.label2);
    }
    EXPECT_EQ(w.cmdOK->isVisibleTo(&w), c.ok);
    EXPECT_EQ(w.cmdClose->isVisibleTo(&w), c.close);
    EXPECT_FALSE(w.ProgressBar1->isVisibleTo(&w));
    EXPECT_EQ(w.txtErrorLog->isVisibleTo(&w), c.log);
    if (c.log) {
      // The log line is split at its commas, one field per line, with the quotes dropped. The
      // comma inside the quotes does not split, so "Missing, length" stays one field and the line
      // gives three.
      EXPECT_EQ(w.txtErrorLog->toPlainText().toStdString(), "Part 12\nMissing, length\n3\n");
    }
    EXPECT_FALSE(run().state().ListIsOpen);
    EXPECT_FALSE(run().sync().SyncIsRunning());
    // OK belongs to the wrong program path and leads on to the settings screen, where it can be
    // corrected. Close only leaves the sync screen.
    if (c.ok) {
      test::click(&w, "cmdOK");
      EXPECT_TRUE(shown(screen::frmSyncSettings));
      syncSettings().cmdCancel_Click();
    } else {
      test::click(&w, "cmdClose");
    }
    EXPECT_FALSE(w.Visible());
  }
  // The log name that named another file deleted nothing.
  EXPECT_TRUE(stdfs::exists(fs::mapPathOrInvalid("C:\\Config.ini")));
}

TEST_F(ConversionSyncTest, CancelAutoMoveStopsTheContinuation) {
  test::FakePrograms programs;
  // The fake program runs until end() is called, which leaves time for the operator's click while
  // the sync is under way.
  programs.endless = true;
  singleMode();
  test::writeText(fs::mapPathOrInvalid(kProgram), "#!/bin/sh\n");
  run().DisplayForm();
  run().SetSyncAutoContinue(true);
  // singleMode sets the number of parts to 1, so counting one part is enough to make a sync due.
  run().CountForSync(1);
  int answered = 0;
  Timer operatorTimer(100, [&] {
    // The station answers while the program runs: the operator cancels the continuation.
    if (++answered == 3) {
      EXPECT_EQ(text(syncScreen().lblAuto),
                "NOTE: Machine will automatically continue after Database has been refreshed.");
      test::click(&syncScreen(), "cmdCancelAuto");
      programs.last->end();
    }
  });
  operatorTimer.setEnabled(true);
  run().CHECKFORSYNCFLAG();
  runSync();
  operatorTimer.setEnabled(false);
  // Proves that the timer reached its third tick; without it the expectations inside the callback
  // could have been skipped unnoticed.
  EXPECT_GE(answered, 3);
  EXPECT_EQ(text(syncScreen().lblAuto), "Auto-Continue Canceled.");
  EXPECT_FALSE(run().sync().SyncAutoContinue());
  EXPECT_TRUE(run().state().ListIsOpen);
}

// ---- The settings screen ----

TEST_F(ConversionSyncTest, SavingTheSettings) {
  test::FakePrograms programs;
  singleMode();
  test::writeText(fs::mapPathOrInvalid(kProgram), "#!/bin/sh\n");
  run().DisplayForm();
  run().OpenSingleCutlistFile();
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  frmSyncSettings& w = syncSettings();
  w.Display();
  EXPECT_TRUE(w.chkEnable->isChecked());
  EXPECT_EQ(w.cmbParts->count(), 1000);
  EXPECT_EQ(w.cmbCleanup->count(), 208);
  // The 1 comes from singleMode and the 800 from SetUp: the screen must show the stored settings
  // and not the first entries of its lists.
  EXPECT_EQ(w.cmbParts->currentText().toStdString(), "1");
  EXPECT_EQ(w.cmbCleanup->currentText().toStdString(), "800");
  EXPECT_EQ(text(w.lblEXEFile), kProgram);
  EXPECT_FALSE(w.lblFileNotFound->isVisibleTo(&w));
  EXPECT_EQ(text(w.Label4), "Error Log Filename is currently set to: ErrorLog.txt");
  EXPECT_EQ(text(w.Label6), std::string("TalaStop Parts File is located in: ") + kSingle);

  // The same path: saved, nothing starts.
  w.cmbParts->setEditText("3");
  test::click(&w, "cmdSaveChanges");
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(settings().NumParts(), 3);
  EXPECT_TRUE(programs.starts.empty());

  // A missing program while the mode stays on: refused, nothing stored.
  w.Display();
  // Writing the caption stands in for picking a file, since saving takes the program path from
  // this label.
  ui::setCaption(w.lblEXEFile, "C:\\Sync\\Gone");
  w.cmbParts->setEditText("7");
  test::click(&w, "cmdSaveChanges");
  EXPECT_EQ(boxes.texts().back(), "EXE FILE NOT FOUND");
  EXPECT_TRUE(w.Visible());
  EXPECT_TRUE(w.lblFileNotFound->isVisibleTo(&w));
  // Still 3 and not 7: the program is checked before anything is stored, so a refused save does
  // not leave half of the changes behind.
  EXPECT_EQ(settings().NumParts(), 3);
  // Beyond 16 bits: refused.
  ui::setCaption(w.lblEXEFile, kProgram);
  // 99999 is above 32767, the largest 16-bit whole number. The valid path was put back first, so
  // that this refusal cannot come from the missing program.
  w.cmbParts->setEditText("99999");
  test::click(&w, "cmdSaveChanges");
  EXPECT_EQ(boxes.texts().back(), kSyncPartsTooLarge);
  EXPECT_EQ(settings().NumParts(), 3);
  // Cancel stores nothing.
  test::click(&w, "cmdCancel");
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(settings().NumParts(), 3);

  // A new program picked: saved, and a sync runs at once.
  test::writeText(fs::mapPathOrInvalid("C:\\Sync\\NewSync"), "#!/bin/sh\n");
  w.Display();
  // The dialog gives back a host path. The label and the stored setting must hold the C: form, and
  // the start further down must use the host path again.
  files.choose(fs::mapPathOrInvalid("C:\\Sync\\NewSync").string());
  w.lblEXEFile_Click();
  EXPECT_EQ(files.shown().back().title, "Select a EXE file to Sync Database.");
  // Programs without an extension are offered as well.
  EXPECT_EQ(files.shown().back().filter, "EXE (*.exe) or program|*.exe;*");
  EXPECT_EQ(text(w.lblEXEFile), "C:\\Sync\\NewSync");
  w.cmbParts->setEditText("3");
  test::click(&w, "cmdSaveChanges");
  EXPECT_EQ(settings().SyncEXEPath(), "C:\\Sync\\NewSync");
  runSync();
  ASSERT_EQ(programs.starts.size(), 1u);
  EXPECT_EQ(programs.starts[0].path, fs::mapPathOrInvalid("C:\\Sync\\NewSync").string());
  EXPECT_TRUE(run().state().ListIsOpen);

  // The mode switched off: the list closes and the stacked feature comes back.
  settings().setStackedExtrusionsFeature(false);
  w.Display();
  w.chkEnable->setChecked(false);
  test::click(&w, "cmdSaveChanges");
  EXPECT_FALSE(settings().SingleCutlistMode());
  EXPECT_TRUE(settings().StackedExtrusionsFeature());
  EXPECT_FALSE(run().state().ListIsOpen);
  // And on again with a missing program: saved without a message.
  const size_t messages = boxes.texts().size();
  w.Display();
  w.chkEnable->setChecked(true);
  ui::setCaption(w.lblEXEFile, "C:\\Sync\\Gone");
  test::click(&w, "cmdSaveChanges");
  EXPECT_TRUE(settings().SingleCutlistMode());
  EXPECT_FALSE(settings().StackedExtrusionsFeature());
  EXPECT_EQ(settings().SyncEXEPath(), "C:\\Sync\\Gone");
  EXPECT_EQ(boxes.texts().size(), messages);
}

// ---- End to end, and the screens as the operator sees them ----

TEST_F(ConversionSyncTest, SingleModeArrivalRefreshesTheListWithTheStandIn) {
  singleMode();
  const std::string single = fs::mapPathOrInvalid(kSingle).string();
  installStandIn("wait_ms=200\ntdb=" + single + "\nadd_quantity=5\n");
  const int64_t before = scalar(kSingle, "SELECT SUM(QUANTITY) FROM tblParts");
  const int64_t rows = scalar(kSingle, "SELECT COUNT(*) FROM tblParts");
  // The run screen was not displayed before, so this single call has to bring it up and start the
  // sync by itself.
  apis().shell->ShowCutQueueScreen();
  EXPECT_TRUE(shown(screen::frmSync));
  runSync();
  EXPECT_EQ(standInRuns(), 1);
  EXPECT_FALSE(shown(screen::frmSync));
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  EXPECT_EQ(run().GetCurrentFilename(), kSingle);
  EXPECT_EQ(scalar(kSingle, "SELECT SUM(QUANTITY) FROM tblParts"), before + 5 * rows);
  EXPECT_TRUE(screen().cmdSync->isVisibleTo(&screen()));
}

// The sync's screens and the conversion's progress show each caption whole, in both languages.
TEST_F(ConversionSyncTest, CaptionsFitInBothLanguages) {
  station->parentForm().resize(1024, 768);
  // The frame is given a size and shown before anything is measured, because the sync screens are
  // then sized from its width and height.
  station->parentForm().show();
  singleMode();
  installStandIn("log=ErrorLog.txt\nlog_line=Part 12, \"Missing, length\", 3\nlog_line=Part 40, no such profile\n");
  run().DisplayForm();
  for (bool english : {true, false}) {
    if (english) apis().shell->SetEnglish(); else apis().shell->SetSpanish();
    const std::string lang = english ? "en" : "es";
    test::click(&screen(), "cmdSync");
    runSync();
    // Done after the sync has ended and its log is on the screen, so that the final state is what
    // gets measured. The events are processed next to let the new layout take effect.
    fitToWindow(syncScreen());
    QApplication::processEvents();
    test::ExpectCaptionsFit(&station->parentForm(), "sync_log_" + lang + ".png");
    test::click(&syncScreen(), "cmdClose");
    syncSettings().Display();
    fitToWindow(syncSettings());
    QApplication::processEvents();
    test::ExpectCaptionsFit(&station->parentForm(), "sync_settings_" + lang + ".png");
    syncSettings().cmdCancel_Click();
  }
  // These two views are set up by hand, as a running sync or conversion would move on before it
  // could be measured. The flag is set first so that the automatic continuation is on when the
  // screen is displayed. The loop ended with Spanish, so both are checked in that language.
  run().SetSyncAutoContinue(true);
  syncScreen().Display(true);
  syncScreen().ShowStep(3);
  fitToWindow(syncScreen());
  QApplication::processEvents();
  test::ExpectCaptionsFit(&station->parentForm(), "sync_running.png");
  syncScreen().cmdClose_Click();
  progress().ShowProgress(3);
  QApplication::processEvents();
  test::ExpectCaptionsFit(&station->parentForm(), "conversion_progress.png");
}

}  // namespace
}  // namespace tsst::cutlist_run
