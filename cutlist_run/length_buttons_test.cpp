// The bar length and the operator's buttons on the run screen, in a whole station on the
// delivered wood list: the length keypad pressed key by key, the scanner typed on the screen,
// the reuse of the last length and the buttons pressed as the operator presses them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <iostream>

#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "cutlist_run/frm_manual_length.h"
#include "cutlist_run/frm_no_fit.h"
#include "cutlist/optimise_rules.h"
#include "pusher/frm_pusher_board_run.h"
#include "platform/registry/registry.h"
#include "shell/parent_form.h"
#include "tests/support/run_screen.h"
#include "tests/support/station_test.h"
#include "tests/support/ui_test.h"

namespace tsst::cutlist_run {
namespace {

constexpr const char* kWood = "C:\\Cutlists\\WoodExampleList.tdb";
constexpr const char* kNoPartsLeft = "No Parts Left for Current Part Grouping.";

class LengthTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    test::PrepareRunList(services().folders, settings());
    settings().setCleanup(800);
    settings().setOptMode(0);
    settings().setOptOnScan(false);
    settings().setLastLengthEntered("38");
    // The delivered calibration: a reading of 64 is 64 inches, one of 325 is 325.
    settings().setScanNum(64);
    settings().setScanDist(64);
    settings().setScanNum2(325);
    settings().setScanDist2(325);
    settings().ComputeScannerLine();
  }

  frmMainCQ& screen() { return *station->screens().get<frmMainCQ>(screen::frmMainCQ); }
  CutListRun& run() { return screen().run(); }
  frmManualLength& keypad() { return *station->screens().get<frmManualLength>(screen::frmManualLength); }
  frmNoFit& noFit() { return *station->screens().get<frmNoFit>(screen::frmNoFit); }
  ui::Grid& grid() { return *screen().fgCutList; }
  std::string redText() { return station->notices().redBox().Label1->text().toStdString(); }
  bool redShown() { return station->notices().redBox().Visible(); }
  std::string queued() { return station->notices().queueWindow().Label1->text().toStdString(); }
  std::string useCaption() { return screen().cmdNewUseLength->text().toStdString(); }
  bool shown(const char* name) { return station->screens().get<ui::Screen>(name)->Visible(); }
  int count(const std::string& call) { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  double rowLength(long row) {
    return grid().TextMatrix(static_cast<int>(row), static_cast<int>(run().layout().GetLengthGridCol())).toDouble();
  }

  // The list open at RED OAK 4/4: 34.5 (2 left), 30.25 (4), 11.5 (4) in rows 2 to 4.
  void openRedOak() {
    run().DisplayForm();
    files.choose(kWood);
    test::click(&screen(), "cmdOpen");
    ASSERT_TRUE(run().state().ListIsOpen) << redText();
    station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
    run().FillTheGrid3(4);
    ASSERT_EQ(grid().Rows(), 5);
  }
  // RED OAK 4/4 made (length, quantity) 48/2, 40.5/0, 40.5/3, 30/1 before the list is opened.
  void openFirstFitList() {
    {
      auto list = db::Connection::open(kWood);
      list->execute("UPDATE tblParts SET LENGTH = 48, QUANTITY = 2 WHERE AutoIDNum = 3");
      list->execute("UPDATE tblParts SET LENGTH = 40.5, QUANTITY = 0 WHERE AutoIDNum = 1");
      list->execute("UPDATE tblParts SET LENGTH = 40.5, QUANTITY = 3 WHERE AutoIDNum = 2");
      list->execute("INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, PART, THICKNESS, WIDTH, LENGTH) "
                    "SELECT SEQ_NUM, 1, MATERIAL, PART, THICKNESS, WIDTH, 30 FROM tblParts WHERE AutoIDNum = 2");
    }
    run().DisplayForm();
    files.choose(kWood);
    test::click(&screen(), "cmdOpen");
    ASSERT_TRUE(run().state().ListIsOpen) << redText();
    station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
    run().FillTheGrid3(4);
    ASSERT_EQ(grid().Rows(), 6);
  }

  // What the operator does once the keypad is up; runs while the run screen waits for it.
  // Keys: digits, '.' the point, '<' BackSpace, 'E' ENTER/OK, 'C' CANCEL, 'X' the close box,
  // 'K' "-3" typed on a keyboard, 'R' the keyboard's Enter. shownBeforeLast: the text just
  // before the last key.
  void whenKeypadOpens(const std::string& keys, std::string* shownBeforeLast = nullptr) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, keys, shownBeforeLast] {
          frmManualLength& k = keypad();
          ASSERT_TRUE(k.Visible());
          for (size_t i = 0; i < keys.size(); ++i) {
            if (i + 1 == keys.size() && shownBeforeLast) *shownBeforeLast = k.txtLength->text().toStdString();
            const char c = keys[i];
            if (c >= '0' && c <= '9')
              test::click(&k, ui::arrayName("cmdNumber", c - '0'));
            else if (c == '.')
              test::click(&k, "cmdDecimal");
            else if (c == '<')
              test::click(&k, "cmdBackSpace");
            else if (c == 'E')
              test::click(&k, "cmdEnter");
            else if (c == 'C')
              test::click(&k, "cmdCancel");
            else if (c == 'X')
              k.close();
            else if (c == 'K')
              QTest::keyClicks(k.txtLength, "-3");
            else if (c == 'R')
              QTest::keyClick(k.txtLength, Qt::Key_Return);
            if (i + 1 < keys.size() && (c == 'E' || c == 'R')) {
              // Not a length: the keypad stays up for one.
              EXPECT_TRUE(k.Visible()) << keys;
              EXPECT_EQ(k.EntryResult, 0) << keys;
            }
          }
          if (k.EntryResult == 0) {
            ADD_FAILURE() << "the keypad is still up after " << keys;
            k.cmdCancel_Click();
          }
        },
        Qt::QueuedConnection);
  }
  // ENTER NEW LENGTH & LOAD with the keys typed on the keypad.
  void enterLength(const std::string& keys, std::string* shownBeforeLast = nullptr) {
    whenKeypadOpens(keys, shownBeforeLast);
    test::click(&screen(), "cmdNewEnterLength");
    QCoreApplication::processEvents();
  }
  // Keys typed on the run screen where the keyboard sends them: the control with the focus.
  void typeOnRun(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && (focus == &screen() || screen().isAncestorOf(focus)) ? focus : &screen();
    for (QChar c : text) {
      if (c == '\r')
        QTest::keyClick(target, Qt::Key_Return);
      else
        QTest::keyClicks(target, QString(c));
    }
  }
};

TEST_F(LengthTest, TheKeypadGivesTheTextAndAnswerOfEachKeySequence) {
  openRedOak();
  struct Case {
    const char* keys;
    const char* shown;  // the text before the last key
    double result;
    const char* last;   // LastLengthEntered afterwards
    long selected;      // the row selected afterwards (0: none)
  } cases[] = {
      {"35E", "35", 35, "35", 2},         // the pre-filled 38 replaced
      {".5E", ".5", 0.5, "0.5", 0},       // a lone point first; nothing fits 0.5
      {"1.2.E", "1.2", 1.2, "1.2", 0},    // the second point ignored
      {"31<2E", "32", 32, "32", 3},
      {"312<<E", "3", 3, "3", 0},
      {"12<1E", "11", 11, "11", 0},
      {"<C", "", kEntryCancelled, "38", 0},  // BackSpace empties the pre-filled text
      {"0E", "0", kEntryZero, "38", 0},
      {"KR", "-3", kEntryCancelled, "38", 0},
      {"C", "38", kEntryCancelled, "38", 0},
      {"X", "38", kEntryCancelled, "38", 0},
      {"<EC", "", kEntryCancelled, "38", 0},  // an empty ENTER keeps the keypad up
      {".EC", ".", kEntryCancelled, "38", 0},
      {"30R", "30", 30, "30", 4},           // the keyboard's Enter presses ENTER/OK; 30.25 is too long
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    settings().setLastLengthEntered("38");
    run().SetUseLength();
    run().ClearSelectedRow();
    station->notices().redBox().Hide();
    std::string shown;
    enterLength(c.keys, &shown);
    EXPECT_EQ(keypad().windowTitle().toStdString(), "Enter the Length of the Bar.");
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(keypad().Visible());
    EXPECT_DOUBLE_EQ(keypad().EntryResult, c.result);
    EXPECT_EQ(settings().LastLengthEntered(), c.last);
    EXPECT_EQ(useCaption(), std::string("USE LENGTH && LOAD\n") + c.last);
    EXPECT_EQ(run().state().SelectedRow, c.selected);
    // A length that fits nothing says so; a cancelled one does nothing at all.
    EXPECT_EQ(redShown(), c.result > 0 && c.selected == 0) << redText();
    if (redShown()) {
      EXPECT_EQ(redText(), "NO PIECE FOUND <= CLEAR SPAN");
    }
  }
}

TEST_F(LengthTest, TheLengthButtonsWaitForAListWithPartsAndANumber) {
  // No list: neither button does anything, the keypad does not come up.
  run().DisplayForm();
  test::click(&screen(), "cmdNewEnterLength");
  test::click(&screen(), "cmdNewUseLength");
  EXPECT_FALSE(keypad().Visible());
  EXPECT_TRUE(station->notices().MessageQueue().empty());
  EXPECT_EQ(useCaption(), "USE LENGTH && LOAD\n38");

  openRedOak();
  // A last length that is no number: the words and an empty second line, and the reuse says so.
  settings().setLastLengthEntered("long");
  run().SetUseLength();
  EXPECT_EQ(useCaption(), "USE LENGTH && LOAD\n");
  test::click(&screen(), "cmdNewUseLength");
  EXPECT_EQ(queued(), "Last Length entered can not be evaluated as a number. Please use ENTER LENGTH.");
  EXPECT_EQ(run().state().SelectedRow, 0);
  station->notices().InitMessageQueue();
  station->notices().queueWindow().Hide();
  station->notices().SetMessageShowing(false);

  // Nothing left in the grouping: both buttons say so, the keypad stays down.
  settings().setLastLengthEntered("38");
  run().SetAllRemQty(0);
  run().FillTheGrid3(4);
  test::click(&screen(), "cmdNewEnterLength");
  EXPECT_FALSE(keypad().Visible());
  EXPECT_EQ(queued(), kNoPartsLeft);
  test::click(&screen(), "cmdNewUseLength");
  // Queued behind the first, which is still up.
  ASSERT_FALSE(station->notices().MessageQueue().empty());
  EXPECT_EQ(station->notices().MessageQueue().back(), kNoPartsLeft);
  EXPECT_EQ(run().state().SelectedRow, 0);
}

TEST_F(LengthTest, WithoutOptimisingTheFirstRowThatFitsIsSelectedAndItsMoveQueued) {
  openFirstFitList();
  // 48/2, 40.5/0, 40.5/3, 30/1: the row of no parts is passed over and an equal length fits.
  enterLength("40.5E");
  EXPECT_EQ(run().state().SelectedRow, 4);
  EXPECT_TRUE(grid().IsSelected(4));
  EXPECT_DOUBLE_EQ(rowLength(4), 40.5);
  ASSERT_FALSE(run().moveQueue().empty());
  EXPECT_EQ(run().moveQueue().back(), "REG1=40.500");
  EXPECT_FALSE(redShown()) << redText();

  // Shorter than every part left: the red message, the selection as it was.
  enterLength("29.9E");
  EXPECT_TRUE(redShown());
  EXPECT_EQ(redText(), "NO PIECE FOUND <= CLEAR SPAN");
  EXPECT_EQ(run().state().SelectedRow, 4);
  EXPECT_TRUE(grid().IsSelected(4));
  station->notices().redBox().Hide();

  // USE LENGTH & LOAD with 40.5 does what typing 40.5 does; "CQAutoUseLast" is written first.
  settings().setLastLengthEntered("40.5");
  run().ClearSelectedRow();
  run().ResetMoveArray();
  screen().chkAutoLoadOutUsingLastLength->setChecked(false);
  test::click(&screen(), "cmdNewUseLength");
  EXPECT_EQ(run().state().SelectedRow, 4);
  EXPECT_EQ(run().moveQueue().back(), "REG1=40.500");
  EXPECT_EQ(GetSetting(services().folders.RegistryAppName(), "Settings", "CQAutoUseLast", "?"), "0");
  // The red button the run holds does the same.
  run().ClearSelectedRow();
  run().GotRedButtonPress();
  EXPECT_EQ(run().state().SelectedRow, 4);
}

TEST_F(LengthTest, OptimisingOnScanShowsTheOptimiseScreenOrTheNoFitNotice) {
  settings().setOptOnScan(true);
  openRedOak();
  run().ClearSelectedRow();
  enterLength("80E");
  EXPECT_DOUBLE_EQ(apis().optimize->ClearSpan(), 80);
  EXPECT_EQ(apis().optimize->MaterialNum(), 4);
  EXPECT_TRUE(shown(screen::frmOptimize)) << redText();
  EXPECT_FALSE(noFit().Visible());
  EXPECT_EQ(settings().LastLengthEntered(), "80");
  station->screens().get<ui::Screen>(screen::frmOptimize)->Hide();

  // Nothing fits 5: the notice with the optimiser's text, over the run screen; OK closes it.
  enterLength("5E");
  ASSERT_TRUE(noFit().Visible());
  EXPECT_EQ(noFit().windowTitle().toStdString(), "No Parts Fit Clear Span");
  EXPECT_EQ(noFit().Label1->text().toStdString(), std::string(cutlist::kNoPartsFit) + "5");
  // A scan of 7 while it is up changes its text.
  typeOnRun("7\r");
  EXPECT_EQ(noFit().Label1->text().toStdString(), std::string(cutlist::kNoPartsFit) + "7");
  EXPECT_EQ(settings().LastLengthEntered(), "5");  // the scan left it alone
  test::click(&noFit(), "cmdOK");
  EXPECT_FALSE(noFit().Visible());
  EXPECT_TRUE(screen().Visible());
}

TEST_F(LengthTest, TheScannerTypesDigitsAndACarriageReturnIntoTheScreen) {
  ParentForm& frame = station->parentForm();
  frame.show();
  openRedOak();
  QApplication::setActiveWindow(&frame);
  // 0123: a reading of 123 with the delivered calibration, longer than every part: row 2.
  typeOnRun("0123\r");
  EXPECT_EQ(run().state().SelectedRow, 2);
  EXPECT_EQ(settings().LastLengthEntered(), "38");
  EXPECT_EQ(useCaption(), "USE LENGTH && LOAD\n38");
  EXPECT_EQ(run().moveQueue().back(), "REG1=34.500");

  // A lone carriage return does nothing.
  run().ClearSelectedRow();
  typeOnRun("\r");
  EXPECT_EQ(run().state().SelectedRow, 0);
  EXPECT_FALSE(redShown());

  // 3 without a carriage return joins the next scan: 31 fits 30.25.
  typeOnRun("3");
  EXPECT_EQ(run().state().SelectedRow, 0);
  typeOnRun("1\r");
  EXPECT_EQ(run().state().SelectedRow, 3);

  // Digits typed into a text field are the field's: 12 is read, not 912.
  auto* field = new QLineEdit(&screen());
  field->show();
  field->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), field);
  typeOnRun("9");
  EXPECT_EQ(field->text().toStdString(), "9");
  screen().fgCutList->setFocus();
  typeOnRun("12\r");
  EXPECT_EQ(run().state().SelectedRow, 4);
  delete field;

  // More than a reading can hold is dropped; the next scan is read as usual.
  typeOnRun("99999999999\r");
  EXPECT_EQ(run().state().SelectedRow, 4);
  EXPECT_FALSE(redShown()) << redText();
  typeOnRun("35\r");
  EXPECT_EQ(run().state().SelectedRow, 2);

  // In pusher mode a scan selects the same way, the last length left alone.
  settings().setOptMode(1);
  run().ClearSelectedRow();
  typeOnRun("31\r");
  EXPECT_EQ(run().state().SelectedRow, 3);
  EXPECT_EQ(settings().LastLengthEntered(), "38");

  // The keys do not reach a hidden run screen.
  run().ClearSelectedRow();
  screen().Hide();
  QTest::keyClicks(&screen(), "35");
  QTest::keyClick(&screen(), Qt::Key_Return);
  EXPECT_EQ(run().state().SelectedRow, 0);
}

// The pusher run screen's LOAD OUT buttons as the reuse sees them.
struct LoadOuts : PusherRunStandIn {
  LoadOutButton offered = LoadOutButton::None;
  LoadOutButton afterPress = LoadOutButton::None;
  std::vector<LoadOutButton> pressed;
  LoadOutButton AvailableLoadOut() override { return offered; }
  bool PressLoadOut() override {
    if (offered == LoadOutButton::None) return false;
    pressed.push_back(offered);
    offered = afterPress;
    afterPress = LoadOutButton::None;
    return true;
  }
};
struct Boards : DefectingStandIn {
  std::vector<double> bars;
  void RunPusherBoard(double length) override { bars.push_back(length); }
};

TEST_F(LengthTest, InPusherModeTheReusedLengthMakesABarAndPressesEachLoadOutOffered) {
  LoadOuts loadOuts;
  Boards boards;
  apis().pusher.wire(loadOuts);
  apis().defecting.wire(boards);
  settings().setOptMode(1);
  openRedOak();
  using B = LoadOutButton;
  struct Case {
    B offered, afterPress;
    std::vector<B> pressed;
  } cases[] = {
      {B::None, B::None, {}},
      {B::RunningBar, B::None, {B::RunningBar}},
      {B::AutoRun, B::RunningBar, {B::AutoRun, B::RunningBar}},
      {B::AutoRun, B::None, {B::AutoRun}},
  };
  for (const Case& c : cases) {
    loadOuts.offered = c.offered;
    loadOuts.afterPress = c.afterPress;
    loadOuts.pressed.clear();
    boards.bars.clear();
    test::click(&screen(), "cmdNewUseLength");
    EXPECT_EQ(boards.bars, std::vector<double>{38});
    EXPECT_EQ(loadOuts.pressed, c.pressed);
  }
  // A typed length is the bar, and the new last length.
  loadOuts.offered = B::RunningBar;
  loadOuts.pressed.clear();
  boards.bars.clear();
  enterLength("96.25E");
  EXPECT_EQ(boards.bars, std::vector<double>{96.25});
  EXPECT_EQ(loadOuts.pressed, std::vector<B>{B::RunningBar});
  EXPECT_EQ(settings().LastLengthEntered(), "96.25");
  EXPECT_EQ(useCaption(), "USE LENGTH && LOAD\n96.25");
  EXPECT_TRUE(run().moveQueue().empty());
}

TEST_F(LengthTest, TheDemonstrationRedButtonGoesThroughTheDefectInput) {
  settings().setDemoMode(true);
  openRedOak();
  EXPECT_TRUE(screen().cmdRedButton->isVisibleTo(&screen()));
  ASSERT_TRUE(run().OwnsRedButton());
  settings().setLastLengthEntered("31");
  test::click(&screen(), "cmdRedButton");
  EXPECT_EQ(count("ProcessDefectInput:KE:5"), 1);
  EXPECT_EQ(count("frmMainCQ.GotRedButtonPress"), 1);
  EXPECT_EQ(run().state().SelectedRow, 3);
  // SETTINGS takes the red button from the run: the next press does not reach it.
  run().ClearSelectedRow();
  test::click(&screen(), "cmdParms");
  EXPECT_TRUE(shown(screen::frmParms));
  EXPECT_FALSE(run().OwnsRedButton());
  test::click(&screen(), "cmdRedButton");
  EXPECT_EQ(count("frmMainCQ.GotRedButtonPress"), 1);
  EXPECT_EQ(run().state().SelectedRow, 0);
}

TEST_F(LengthTest, TheOperatorButtons) {
  recordDrive();
  openRedOak();
  // Toggle Mode twice: each time the queue empty, no row selected, the other mode's look.
  for (const char* title : {"CutQueue\r\nPusher", "CutQueue\r\nSaw Stop"}) {
    test::touchRow(grid(), 3, run().layout().GetLengthGridCol());
    run().AddMove("REG1=1.000");
    test::click(&screen(), "cdmToggleMode");
    EXPECT_EQ(screen().Label3->text().toStdString(), title);
    EXPECT_TRUE(run().moveQueue().empty());
    EXPECT_EQ(run().state().SelectedRow, 0);
  }
  EXPECT_EQ(settings().OptMode(), 0);

  calls.clear();
  test::click(&screen(), "cmdUnload");
  test::click(&screen(), "cmdPushout");
  EXPECT_EQ(calls, (std::vector<std::string>{"SendCommand(9,1)", "SendCommand(24,1)", "MoveToLowLimit"}));

  // PURGE PRINTER only with the ink-jet printer selected.
  calls.clear();
  apis().printing->SetPrinterState(1);
  screen().cmdPurgePrinter_Click();
  EXPECT_EQ(count("frmEvolutionPrinter.SendPurge"), 0);
  apis().printing->SetPrinterState(2);
  run().DisplayForm();
  test::click(&screen(), "cmdPurgePrinter");
  EXPECT_EQ(count("frmEvolutionPrinter.SendPurge"), 1);

  // OFFSET: the offsets screen.
  test::click(&screen(), "cmdOffset");
  EXPECT_TRUE(shown(screen::frmNewOffsets));

  // SETTINGS: the box's value stored, the red button given up, the settings screen shown.
  run().DisplayForm();
  settings().setOptMode(1);
  run().CheckOptModeChanged();
  screen().chkAutoLoadOutUsingLastLength->setChecked(true);
  test::click(&screen(), "cmdParms");
  EXPECT_EQ(GetSetting(services().folders.RegistryAppName(), "Settings", "CQAutoUseLast", "?"), "1");
  EXPECT_FALSE(run().OwnsRedButton());
  EXPECT_TRUE(shown(screen::frmParms));

  // The hidden clamp button stays hidden.
  run().DisplayForm();
  EXPECT_FALSE(screen().cmdToggleClamps->isVisibleTo(&screen()));
}

struct ManualParts : ProcessorStandIn {
  int opened = 0;
  void cmdManualPartsList_Click() override { ++opened; }
};
struct OpenPlp : SetupStandIn {
  bool granted = false;
  int asked = 0;
  bool cmdPLP_Click() override {
    ++asked;
    return granted;
  }
};

// Toggle Mode from a start in either mode: every press lays the screen out for the mode it sets
// (the run's first layout follows the mode the station started in, not a mode of its own), and a
// row touched after the first press already works as the new mode.
class ToggleModeTest : public LengthTest, public ::testing::WithParamInterface<long> {};

TEST_P(ToggleModeTest, EveryPressLaysTheScreenOutForTheModeItSets) {
  const long start = GetParam();
  settings().setOptMode(start);
  recordDrive();
  station->parentForm().show();
  openRedOak();
  frmMainCQ& s = screen();
  auto shownOnScreen = [&](QWidget* w) { return w->isVisibleTo(&s); };
  long mode = start;
  for (int press = 1; press <= 3; ++press) {
    test::click(&s, "cdmToggleMode");
    mode = mode == 0 ? 1 : 0;
    const bool pusher = mode == 1;
    const std::string at = "start " + std::to_string(start) + ", press " + std::to_string(press);
    EXPECT_EQ(settings().OptMode(), mode) << at;
    EXPECT_EQ(s.Label3->text().toStdString(), pusher ? "CutQueue\r\nPusher" : "CutQueue\r\nSaw Stop") << at;
    EXPECT_EQ(s.cdmToggleMode->text().toStdString(), pusher ? "Switch to Stop Mode" : "Switch to Pusher Mode") << at;
    EXPECT_EQ(shownOnScreen(s.cmdPartCut), !pusher) << at;
    EXPECT_EQ(shownOnScreen(s.cmdUnload), !pusher) << at;
    EXPECT_EQ(shownOnScreen(s.cmdOffset), !pusher) << at;
    EXPECT_EQ(shownOnScreen(s.chkAutoLoadOutUsingLastLength), pusher) << at;
    if (press == 1) {
      test::screenshot(&station->parentForm(), std::string("tsst_frmMainCQ_toggled_to_") +
                                                   (pusher ? "pusher" : "sawstop") + ".png");
      // Saw-stop mode queues the touched row's move; pusher mode queues nothing.
      test::touchRow(grid(), 3, run().layout().GetLengthGridCol());
      EXPECT_EQ(run().state().SelectedRow, 3) << at;
      EXPECT_EQ(run().moveQueue().empty(), pusher) << at;
      if (!pusher) {
        EXPECT_EQ(run().moveQueue().back(), "REG1=30.250") << at;
      }
      run().ClearSelectedRow();
      run().ResetMoveArray();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FromEitherMode, ToggleModeTest, ::testing::Values(1L, 0L),
                         [](const ::testing::TestParamInfo<long>& i) {
                           return i.param == 1 ? std::string("PusherStart") : std::string("SawStopStart");
                         });

TEST_F(LengthTest, CreateManualPartsOpensTheProcessorsEntryOnlyWhenOpenPlpLetsTheOperatorIn) {
  OpenPlp plp;
  ManualParts processor;
  apis().setup.wire(plp);
  apis().processor.wire(processor);
  run().DisplayForm();
  for (bool granted : {false, true}) {
    plp.granted = granted;
    calls.clear();
    const int64_t before = clock.nowMs();
    test::click(&screen(), "cmdManualPLPParts");
    EXPECT_TRUE(shown(screen::frmParms));
    EXPECT_FALSE(run().OwnsRedButton());
    EXPECT_EQ(processor.opened, granted ? 1 : 0) << granted;
    EXPECT_GE(clock.nowMs() - before, 200);
  }
  EXPECT_EQ(plp.asked, 2);
}

TEST_F(LengthTest, ShortestAndLongestPartLeftInTheGrid) {
  double shortest = -1, longest = -1;
  run().DisplayForm();
  run().GetShortAndLong(shortest, longest);
  EXPECT_EQ(shortest, 0);
  EXPECT_EQ(longest, 0);
  {
    auto list = db::Connection::open(kWood);
    list->execute("UPDATE tblParts SET LENGTH = 12.5, QUANTITY = 2 WHERE AutoIDNum = 3");
    list->execute("UPDATE tblParts SET LENGTH = 80, QUANTITY = 0 WHERE AutoIDNum = 1");
    list->execute("UPDATE tblParts SET LENGTH = 47.25, QUANTITY = 1 WHERE AutoIDNum = 2");
  }
  openRedOak();
  run().GetShortAndLong(shortest, longest);
  EXPECT_EQ(shortest, 12.5);
  EXPECT_EQ(longest, 47.25);
  run().SetAllRemQty(0);
  run().FillTheGrid3(4);
  run().GetShortAndLong(shortest, longest);
  EXPECT_EQ(shortest, 10000000000.0);
  EXPECT_EQ(longest, 0);
}


// A list the processor wrote carries the saved mapping's labels, which its open takes into the
// layout: the grids' headings then run wider than the delivered ones ("SEQUENCE NUMBER", "PART
// NAME"). In pusher mode a bar of 46 from the POPLAR grouping brings the pusher run screen up
// with the one part the bar holds: on either desktop that row stands whole above the grid's
// horizontal scroll bar.
class PusherBarGridTest : public LengthTest, public testing::WithParamInterface<QSize> {};

TEST_P(PusherBarGridTest, TheRowBeingCutStandsWholeAboveTheScrollBar) {
  QScreen* desktop = test::DesktopOfSize(GetParam());
  if (!desktop) GTEST_SKIP() << "no desktop of that size";
  ParentForm& frame = station->parentForm();
  frame.setScreen(desktop);
  frame.LoadWindowPlacement();
  frame.show();
  {
    auto list = db::Connection::open(kWood);
    list->execute("UPDATE tblUserLabels SET UserLabel = CASE DBName WHEN 'SEQ_NUM' THEN "
                  "'SEQUENCE NUMBER' WHEN 'PART' THEN 'PART NAME' ELSE DBName END "
                  "WHERE DBName IN ('SEQ_NUM', 'QUANTITY', 'MATERIAL', 'PART', 'THICKNESS', "
                  "'WIDTH', 'LENGTH')");
  }
  settings().setOptMode(1);
  // Inches; the low limit keeps the bar's tail 2 inches from the saw, so one CLEAT of 22.5
  // fits the bar of 46 and the second does not.
  services().units.useForTests(1, 1);
  settings().setLoLimit(0, 2);
  run().DisplayForm();
  files.choose(kWood);
  test::click(&screen(), "cmdOpen");
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  run().FillTheGrid3(3);
  enterLength("46E");

  auto& board = *station->screens().get<frmPusherBoardRun>(screen::frmPusherBoardRun);
  ASSERT_TRUE(board.Visible());
  ASSERT_TRUE(board.fraOpt[0]->isVisible());  // "Running a Bar"
  QApplication::processEvents();
  ui::Grid& g = *board.fgOptList;
  ASSERT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.TextMatrix(0, 4).toStdString(), "SEQUENCE NUMBER");
  const QRect row = g.cellRect(1, 2);
  const QRect rows = g.view()->viewport()->rect();
  EXPECT_TRUE(row.top() >= rows.top() && row.bottom() <= rows.bottom())
      << "the row at " << row.top() << ".." << row.bottom() << " in rows of height "
      << rows.height();
  const std::string size =
      std::to_string(GetParam().width()) + "x" + std::to_string(GetParam().height());
  for (bool english : {true, false}) {
    english ? station->SetEnglish() : station->SetSpanish();
    std::cout << test::screenshot(&board, "tsst_frmPusherBoardRun_bar_" + size +
                                              (english ? "_en" : "_es") + ".png")
              << "\n";
  }
}

INSTANTIATE_TEST_SUITE_P(BothDesktops, PusherBarGridTest,
                         testing::Values(QSize(1024, 768), QSize(1280, 1024)),
                         [](const testing::TestParamInfo<QSize>& info) {
                           return std::to_string(info.param.width()) + "x" +
                                  std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace tsst::cutlist_run
