// The main positioning screen driven as an operator would: keys pressed by name, the bytes the
// drive receives read from its line, the labels read back from the run screens.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "config/screen_names.h"
#include "config/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/frm_main.h"
#include "shell/parent_form.h"
#include "tests/support/drive_link_fixture.h"
#include "tests/support/drive_speed.h"
#include "tools/drive_sim/drive_simulator.h"

namespace tsst::test {
namespace {

using Calls = std::vector<std::string>;

// The drive as the main screen reaches it: lines go to the real command set; the downloads,
// which are tested elsewhere, are recorded (and clear what made them due, as the real ones do).
class NotingDrive : public DriveStandIn {
 public:
  // Keeps references only, so the command set and the list must outlive it; the fixture owns the
  // list as driveCalls.
  NotingDrive(DriveCommands& commands, Calls& calls) : commands_(commands), calls_(calls) {}
  using DriveApi::SendCommand;
  bool SendCommand(long cmd, std::string& value) override {
    // Logged before the call goes on, because value is a reference the command set may change: the
    // log shows what the screen passed in.
    calls_.push_back("SendCommand(" + std::to_string(cmd) + "," + value + ")");
    return commands_.SendCommand(cmd, value);
  }
  bool DriveOnTarget() const override { return commands_.DriveOnTarget(); }
  double CurrentPositionCounts() const override { return commands_.CurrentPositionCounts(); }
  bool SendHomingParameters() override {
    calls_.push_back("SendHomingParameters");
    return true;
  }
  void SendMotionParameters() override {
    calls_.push_back("SendMotionParameters");
    motionChanged = loadSpeed = false;
  }
  void MotionSettingsChanged() override { motionChanged = true; }
  void SetLoadSpeedActive(bool active) override { loadSpeed = active; }
  // Either flag alone makes the download due. SendMotionParameters drops both, so one download
  // serves any combination of them.
  bool MotionParametersDue() const override { return motionChanged || loadSpeed; }
  void MoveToLowLimit() override { calls_.push_back("MoveToLowLimit"); }
  bool motionChanged = false, loadSpeed = false;

 private:
  DriveCommands& commands_;
  Calls& calls_;
};

// A paper label printer that is switched on; what it prints is noted.
class PaperPrinter : public PrintingStandIn {
 public:
  explicit PaperPrinter(Calls& calls) : calls_(calls) {}
  // Read from the public state field, so a test can change the printer's condition halfway through
  // and call Display again.
  long CurrentPrinterState() override { return state; }
  bool LabelPrintingEnabled() override { return true; }
  long PaperFontSize() override { return 14; }
  // These two lines, the font size and the three-space margin are what the expected print log in
  // the print test is built from.
  long PaperBlankLines() override { return 2; }
  std::string PaperMarginSpaces() override { return "   "; }
  void PrinterFontSize(long size) override { calls_.push_back("FontSize=" + std::to_string(size)); }
  void PrinterPrint(const std::string& line) override { calls_.push_back("Print:" + line); }
  void PrinterEndDoc() override { calls_.push_back("EndDoc"); }
  long state = 1;

 private:
  Calls& calls_;
};

// Main screen on a station whose drive calls and print jobs are recorded and whose drive line is
// read back as bytes. A test can thus check a key press at three places: the call made
// (driveCalls), the bytes sent (sent) and the caption shown (text).
class MainScreenTest : public DriveLinkTest {
 protected:
  void SetUp() override {
    // The hook must be set before the base SetUp runs, as it puts the recording drive and printer
    // in place on the station it is handed.
    options.wireApis = [this](Station& s) {
      drive = std::make_unique<NotingDrive>(s.commands(), driveCalls);
      ApisOf(s).drive.wire(*drive.get());
      printer = std::make_unique<PaperPrinter>(printed);
      ApisOf(s).printing.wire(*printer.get());
    };
    DriveLinkTest::SetUp();
    attachLine();
    // The scale behind the expected bytes in these tests: 3468 counts to the inch, so 24 in is
    // 83232.
    settings().setDriveScale(0, 3468);
    settings().setMetricUnits("0");
    settings().setDemoMode(false);
    // Collects the red messages as text, so a refusal can be checked by its wording.
    station->services().redMessage = [this](const std::string& t) { redMessages.push_back(t); };
    station->parentForm().show();
    main().Load();
    main().Display();
    station->RefreshPositionDisplays();  // the units factor: 3468 counts per inch
    // Bytes and calls from setting up are dropped here; otherwise the first check in a test would
    // see them before its own.
    line->takeReceived();
    driveCalls.clear();
  }
  frmMain& main() { return station->main(); }
  ui::Screen& screen(const char* name) { return station->screens().at(name); }
  QString text(const char* screenName, const char* control) {
    // Reads the caption of a control on a named screen, whether or not that screen is showing.
    return ui::caption(screen(screenName).control(control));
  }
  QString entry() { return main().control<QLineEdit>("txtTarget")->text(); }
  void press(const QString& name) { click(&main(), name); }
  // Presses the keys that type text.
  void type(const std::string& keys) {
    // Presses one key per character. An unknown character fails the test, but FAIL returns from
    // this helper only and the calling test runs on.
    for (char c : keys) {
      if (c >= '0' && c <= '9')
        press(ui::arrayName("cmdNumber", c - '0'));
      else if (c == '.')
        press("cmdDecimal");
      else if (c == '+')
        press("cmdPlus");
      else if (c == '-')
        press("cmdMinus");
      else
        FAIL() << "no key for " << c;
    }
  }
  // Takes the bytes out as it reads them, so each call returns just what was sent since the last
  // one. A move that is not read here would turn up in the next check.
  std::string sent() { return line->takeReceived(); }
  // Puts the position straight into the link's state with no report on the line. Tests of the
  // labels use feed instead.
  void setCounts(double counts) { link().stateForTests().CurrentPositionCounts = counts; }

  Calls driveCalls;
  Calls printed;
  Calls redMessages;
  std::unique_ptr<NotingDrive> drive;
  std::unique_ptr<PaperPrinter> printer;
};

// An entry is a length, a length with a fraction added or taken off, or a signed step from the
// current position. Lengths get the active offset added, steps do not, and a malformed entry sends
// nothing. The entry is empty afterwards in every case.
TEST_F(MainScreenTest, EachEntryFormMovesTheStop) {
  struct Case {
    const char* keys;
    double offset;
    const char* bytes;
  };
  // The target is inches times 3468, rounded to a whole count with halves going up: 36.125 in is
  // 125281.5 and goes out as 125282, and 35.875 in is 124414.5 and goes out as 124415. A step is
  // added to the position: 100000 + 2 x 3468 = 106936.
  const Case cases[] = {
      {"36", 0, "v1=124848\r"},
      {"36.5", 0.25, "v1=127449\r"},    // 36.75 in
      {"36+0.125", 0, "v1=125282\r"},   // 36.125 in
      {"36-0.125", 0, "v1=124415\r"},   // 35.875 in
      {"36-0.125", 0.5, "v1=126149\r"}, // plus the offset
      {"+2", 0, "v1=106936\r"},         // a step from 100000 counts
      {"+2", 0.5, "v1=106936\r"},       // a step is the step alone
      {"-2", 0.5, "v1=93064\r"},
      {"0-2", 0, "v1=93064\r"},
      {"12+", 0, "v1=41616\r"},
      {"12-", 0, "v1=41616\r"},
      // Malformed: nothing is sent and the entry is emptied.
      {"-", 0, ""},
      {"1.2.3", 0, ""},
      {"0+2", 0, ""},
      {".", 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    // Set again for each row, since the step rows are worked out from 100000 counts and the offset
    // differs from row to row.
    setCounts(100000);
    offsetsScreen().setActiveOffsetForTests(c.offset);
    type(c.keys);
    // Malformed entries are also shown as typed; they are refused at ENTER and not key by key.
    EXPECT_EQ(entry().toStdString(), c.keys);
    press("cmdEnter");
    EXPECT_EQ(sent(), c.bytes) << c.keys;
    EXPECT_EQ(entry(), "") << c.keys;
  }
  // "+" and "-" only once; BackSpace takes the last character.
  type("5-");
  // The plus must be ignored after the minus. Had it been added, the BackSpace below would leave
  // "5-" instead of "5".
  press("cmdPlus");
  press("cmdBackSpace");
  EXPECT_EQ(entry(), "5");
  press("cmdBackSpace");
  // The entry is already empty here, so this press checks that BackSpace does nothing then.
  press("cmdBackSpace");
  EXPECT_EQ(entry(), "");

  // Typing on the keyboard and Return work as ENTER.
  offsetsScreen().setActiveOffsetForTests(0);
  auto* box = main().control<QLineEdit>("txtTarget");
  QTest::keyClicks(box, "24");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(sent(), "v1=83232\r");
}

// Hundreds of nines (a held key) make a number beyond every drive value: refused like any bad
// entry, in both modes and with a fraction key, and the screen goes on.
TEST_F(MainScreenTest, AnEntryBeyondEveryDriveValueIsRefused) {
  auto* box = main().control<QLineEdit>("txtTarget");
  const std::string nines(400, '9');
  // 400 nines are too large for a double. 308 nines still fit, at just under 1e308, but overflow
  // once multiplied by 3468 counts per inch, so a check of the typed number alone would let them
  // through. The minus sign covers the step path.
  for (const std::string& keyed : {nines, nines.substr(0, 308), "-" + nines}) {
    box->setText(QString::fromStdString(keyed));
    press("cmdEnter");
    EXPECT_EQ(sent(), "") << keyed.size();
    EXPECT_EQ(entry(), "");
  }
  box->setText(QString::fromStdString(nines));
  press(ui::arrayName("cmdFraction", 7));
  EXPECT_EQ(sent(), "");
  // In incremental mode ENTER stores the increment and sends no move, so the refusal shows in
  // Label2, which must still read 0.
  station->SetIncrementalMode();
  box->setText(QString::fromStdString(nines));
  press("cmdEnter");
  EXPECT_EQ(text("frmMain", "Label2"), "0");
  EXPECT_EQ(entry(), "");
  station->SetAbsoluteMode();
  // An ordinary length must still work after the refusals: 24 x 3468 = 83232.
  type("24");
  press("cmdEnter");
  EXPECT_EQ(sent(), "v1=83232\r");
}

// Key n stands for (n + 1)/32 in, so 0 is 1/32, 7 is 1/4 and 15 is 1/2; key 31 clears the entry
// instead. A fraction key finishes the entry and moves at once, with no ENTER.
TEST_F(MainScreenTest, FractionKeysAddToTheEntryAndMove) {
  setCounts(100000);
  type("10");
  press(ui::arrayName("cmdFraction", 7));  // 1/4
  EXPECT_EQ(sent(), "v1=35547\r");         // 10.25 in
  type("-3");
  // The fraction takes the sign of the entry: -3 and 1/4 make a step of -3.25 in, 11271 counts
  // back from 100000.
  press(ui::arrayName("cmdFraction", 7));
  EXPECT_EQ(sent(), "v1=88729\r");  // 3.25 in back from 100000
  // With nothing typed, the fraction is a position of its own and not a step: 3468 / 32 = 108.375,
  // sent as 108.
  press(ui::arrayName("cmdFraction", 0));
  EXPECT_EQ(sent(), "v1=108\r");  // 1/32 in
  type("12");
  press(ui::arrayName("cmdFraction", 31));  // CLEAR ALL
  EXPECT_EQ(entry(), "");
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(text("frmMain", "cmdFraction_15"), "1/2\n0.500");
}

TEST_F(MainScreenTest, PendingMotionChangeGoesBeforeTheNextMove) {
  // The values are bits: 1 is a changed motion setting, 2 the load speed, 3 both. With both set
  // there is still a single download, and it comes before the move so that the move runs with the
  // new parameters.
  for (int flags : {1, 2, 3}) {
    if (flags & 1) drive->MotionSettingsChanged();
    if (flags & 2) drive->SetLoadSpeedActive(true);
    driveCalls.clear();
    type("24");
    press("cmdEnter");
    EXPECT_EQ(driveCalls, (Calls{"SendMotionParameters", "SendCommand(0,83232)"})) << flags;
  }
  // Nothing is due any more, as the last download cleared the flags, so the same move now goes out
  // alone.
  driveCalls.clear();
  type("24");
  press("cmdEnter");
  EXPECT_EQ(driveCalls, Calls{"SendCommand(0,83232)"});
}

// In this mode ENTER stores an increment and GO moves the stop back by increment plus kerf, from
// wherever it stands. GO refuses a step that would pass the low limit, and rests for a second
// after each accepted step.
TEST_F(MainScreenTest, IncrementalModeStepsByIncrementAndKerfAboveTheLowLimit) {
  settings().setSawKerf(0, 0.162);
  settings().setLoLimit(0, 1);
  press("cmdIncrementalMode");
  EXPECT_TRUE(station->IncrementalMode());
  EXPECT_TRUE(main().control("cmdGo")->isVisible());
  EXPECT_TRUE(main().control("cmdLoad")->isVisible());
  EXPECT_FALSE(main().control("cmdUnload")->isVisible());
  EXPECT_FALSE(main().control("cmdPlus")->isEnabled());
  for (int i = 0; i < 32; ++i) EXPECT_FALSE(main().control("cmdFraction", i)->isVisible()) << i;

  press("cmdGo");  // no increment yet: inert
  EXPECT_EQ(sent(), "");
  // ENTER only stores the value here: Label2 shows it and no bytes go out.
  type("2.5");
  press("cmdEnter");
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(text("frmMain", "Label2"), "2.5");
  EXPECT_EQ(entry(), "");

  setCounts(50000);
  press("cmdGo");
  // 2.662 x 3468 = 9231.8 counts, and 50000 less that is 40768.2, sent as 40768.
  EXPECT_EQ(sent(), "v1=40768\r");  // (2.5 + 0.162) x 3468 back
  EXPECT_FALSE(main().control("cmdGo")->isEnabled());  // for one second
  clock.advance(1000);
  EXPECT_TRUE(main().control("cmdGo")->isEnabled());

  // A step that would end at or below the low limit (1 in) is refused with the message.
  setCounts(3468 + 9000);
  // The step would end at 12468 - 9231.8 = 3236.2 counts, below the limit of 3468. Clearing the
  // list first makes sure the calls found below come from this refusal.
  calls.clear();
  press("cmdGo");
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(redMessages, Calls{"Requested Position Exceeds the Maximum Travel."});
  // A refused step does not start the one-second rest, so GO can be pressed again at once.
  EXPECT_TRUE(main().control("cmdGo")->isEnabled());
  EXPECT_FALSE(calls.empty());  // every run was stopped

  // Millimetres: the low limit is still compared in drive counts.
  settings().setMetricUnits("1");
  // No position report arrives in this test, so this refresh is what brings the new unit into the
  // factor.
  station->RefreshPositionDisplays();
  type("10");
  press("cmdEnter");
  settings().setSawKerf(0, 0);
  settings().setLoLimit(0, 2);  // 6936 counts
  setCounts(7000);              // 10 mm back ends at 5634.6 counts
  redMessages.clear();
  press("cmdGo");
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(redMessages.size(), 1u);
  // 10 mm is 1365.4 counts, so from 9000 the step ends at 7634.6, above the limit of 6936, and
  // goes out as 7635.
  setCounts(9000);
  press("cmdGo");
  EXPECT_EQ(sent(), "v1=7635\r");

  // Back to absolute: inch display shows the fraction keys again.
  settings().setMetricUnits("0");
  press("cmdAbsoluteMode");
  EXPECT_FALSE(station->IncrementalMode());
  EXPECT_TRUE(main().control("cmdFraction", 31)->isVisible());
  EXPECT_FALSE(main().control("cmdGo")->isVisible());
}

TEST_F(MainScreenTest, ServiceButtons) {
  settings().setUnloadDistance(5);
  press("cmdUnload");
  // 5 in x 3468 = 17340. The distance shows up in the bytes and not in the recorded calls, so it
  // is checked on the line; what follows it there is left open.
  EXPECT_TRUE(sent().starts_with("A5=17340\r"));
  EXPECT_EQ(driveCalls, (Calls{"SendCommand(9,1)", "SendCommand(24,1)"}));
  driveCalls.clear();
  press("cmdPushout");
  EXPECT_EQ(driveCalls, Calls{"MoveToLowLimit"});

  press("cmdOffset");
  EXPECT_TRUE(screen("frmNewOffsets").Visible());
  // LOAD shows only in incremental mode, so the mode is changed before it is pressed.
  press("cmdIncrementalMode");
  press("cmdLoad");
  EXPECT_TRUE(screen("frmMainLoadEntry").Visible());
}

TEST_F(MainScreenTest, PrintDimensionPrintsThePositionWithoutTheOffset) {
  setCounts(124848);
  offsetsScreen().setActiveOffsetForTests(0.25);
  ASSERT_TRUE(main().control("cmdPrint")->isEnabled());
  press("cmdPrint");
  // Font size, the two blank lines, the margin with the dimension, then the end of the document.
  // The position label would read 35.750 with this offset; the print keeps the stop's own 36.000.
  EXPECT_EQ(printed, (Calls{"FontSize=14", "Print:", "Print:", "Print:   36.000", "EndDoc"}));
  printed.clear();
  press("cmdIncrementalMode");
  type("2.5");
  press("cmdEnter");
  press("cmdPrint");
  // Entry 3 is the dimension line. In incremental mode it holds the increment as it was typed, not
  // the position.
  EXPECT_EQ(printed.at(3), "Print:   2.5");
  // Without a paper label printer the button is disabled.
  printer->state = 2;
  // Display reads the printer's state again and sets the button by it.
  main().Display();
  EXPECT_FALSE(main().control("cmdPrint")->isEnabled());
}

TEST_F(MainScreenTest, ScreenButtonsAndNavigation) {
  // Lists the captions of the visible screen buttons in index order, which is the order the
  // expected lists use.
  auto shown = [this] {
    Calls out;
    for (int i = 0; i < 6; ++i) {
      QWidget* b = main().control("cmdScreen", i);
      if (b->isVisible()) out.push_back(ui::caption(b).toStdString());
    }
    return out;
  };
  // After their first character, this string and the next are opposites, so each of the six
  // buttons is seen once shown and once hidden.
  station->parentForm().setScreenOptionsForTests("1101101");
  main().Display();
  EXPECT_EQ(shown(), (Calls{"AUTO CALC SCREEN", "AUTO PUSHER SCREEN", "PRESETS SCREEN",
                            "BATCH SCREEN"}));
  station->parentForm().setScreenOptionsForTests("1010010");
  main().Display();
  EXPECT_EQ(shown(), (Calls{"WORK ORDER SCREEN", "CUTQUEUE SCREEN"}));
  // Demo mode shows all six buttons although the options still switch four of them off.
  settings().setDemoMode(true);
  main().Display();
  EXPECT_EQ(shown().size(), 6u);
  settings().setDemoMode(false);
  // This option hides every screen button whatever the option string says, along with the mode and
  // unload controls checked below.
  settings().setIOOption(4);
  main().Display();
  EXPECT_EQ(shown(), Calls{});
  for (const char* c : {"cmdIncrementalMode", "cmdAbsoluteMode", "shpIncrementalMode",
                        "shpAbsoluteMode", "cmdUnload"})
    EXPECT_FALSE(main().control(c)->isVisible()) << c;
  settings().setIOOption(0);
  settings().setDefectPort("3");
  station->parentForm().setScreenOptionsForTests("1111111");
  main().Display();
  EXPECT_TRUE(main().control("cmdJog")->isVisible());

  struct Case {
    int button;
    const char* target;  // the screen that shows after
    bool mainStays;
    int runSource;
    const char* log;
  };
  station->CurrentPresetPage = 3;
  // The batch screen reads its lengths in the display unit and lists the batch parts folder.
  services().units.useForTests(1, 1);
  std::filesystem::create_directories(home() / "C" / "Batch Parts");
  const Case cases[] = {
      {0, "frmImages", true, 0, "Activating AutoCalcScreen"},
      {2, "frmWorkOrder", false, 0, "Activating WorkOrder Screen"},
      {3, "frmPresets3", false, 0, "Activating Preset 4 Screen"},
      {5, "frmBatchScreen", false, 1, "Activating Batch Screen"},
  };
  for (const Case& c : cases) {
    main().Display();
    // A value none of the screens sets, so a row expecting 0 proves that the button wrote it.
    settings().setRunSource(9);
    press(ui::arrayName("cmdScreen", c.button));
    EXPECT_TRUE(screen(c.target).Visible()) << c.target;
    EXPECT_EQ(main().Visible(), c.mainStays) << c.target;
    EXPECT_EQ(settings().RunSource(), c.runSource) << c.target;
    EXPECT_NE(log().find(c.log), std::string::npos) << c.log;
    // Hidden again so that the next row starts from the main screen alone.
    screen(c.target).Hide();
  }
  main().Display();
  calls.clear();
  press(ui::arrayName("cmdScreen", 1));
  // The auto pusher's Display stops whatever ran first.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "AutoPusher.Display");
  // Only the first call is fixed by position; the end of the pusher run may come anywhere after
  // it.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "EndPusherRun(True)"), calls.end());
  EXPECT_EQ(settings().RunSource(), 2);
  main().Display();
  // An unknown name must leave the main screen standing and not hide it with nothing in its place.
  main().ChangeScreen("NO SUCH SCREEN");
  EXPECT_TRUE(main().Visible());

  calls.clear();
  press(ui::arrayName("cmdSetup", 1));
  EXPECT_EQ(calls, Calls{"frmSetup.blnFromCQ = False"});
  EXPECT_TRUE(screen("frmSetup").Visible());
  EXPECT_FALSE(main().Visible());
}

TEST_F(MainScreenTest, LanguagesSetEveryCaptionAndTheLampFromTheDrive) {
  // Set before the language changes, because the timer caption is put together from the translated
  // text and this setting.
  settings().setIOTimer1(50);
  press(ui::arrayName("imgLang", 1));
  EXPECT_FALSE(station->shellState().english().get());
  const std::pair<const char*, const char*> spanish[] = {
      {"Label3", "Pantalla Principal"}, {"cmdEnter", "ENTRE"},
      {"cmdBackSpace", "Tecla de Retroceso"}, {"cmdGo", "Comienzo"},
      {"cmdFraction_31", "despeje todos"}, {"lblLamp", "en Blanco"}};
  for (auto [c, want] : spanish) EXPECT_EQ(text("frmMain", c), QString::fromUtf8(want)) << c;
  EXPECT_EQ(text("frmPresets2", "Command7"), "Conjunto A Pre Escojido");
  EXPECT_EQ(text("frmSetup", "lblTimer1"), "Contador de Tiempo 1: 50ms");
  EXPECT_EQ(text("frmWorkOrder", "cmdGo"), "Vaya");
  // This caption reads the same English text while Spanish is on.
  EXPECT_EQ(text("frmAutoPusher", "cmdLbl_41"), "Set Label");

  // The lamp tells what the drive reported, whatever the language.
  report("O1");
  EXPECT_EQ(text("frmMain", "lblLamp"), "el Blanco");
  report("O0");
  // Changing the language writes the lamp again from the drive's last report, here O0, and not
  // from the caption it had.
  press(ui::arrayName("imgLang", 0));
  EXPECT_EQ(text("frmMain", "lblLamp"), "OFF Target");
  EXPECT_EQ(text("frmMain", "Frame2"), "Target Position:");
  EXPECT_EQ(text("frmSetup", "lblTimer1"), "Timer 1: 50ms");
  report("O1");
  // English is already on. Pressing it again must still take the lamp from the last report, O1,
  // and not put back a fixed starting text.
  press(ui::arrayName("imgLang", 0));
  EXPECT_EQ(text("frmMain", "lblLamp"), "On Target");
}

// One report updates the labels of all the run screens. Some show the position less the active
// offset (36.000 - 0.25 = 35.750), the others the stop's own position, and the test pins which
// label belongs to which group.
TEST_F(MainScreenTest, PositionLabelsFollowThePositionReport) {
  settings().setSawKerf(0, 0.162);
  offsetsScreen().setActiveOffsetForTests(0.25);
  feed("PA124848\r");
  EXPECT_EQ(text("frmMain", "lblPosition"), "35.750");
  EXPECT_EQ(text("frmMain", "Label5"), "0.162");
  EXPECT_EQ(text("frmMainCQ", "lblPos"), "Current Pos: 36.000");
  EXPECT_EQ(text("frmPusherBoardRun", "lblPos"), "Current Pos: 36.000");
  EXPECT_EQ(text("frmOptimize", "lblPos"), "Current Pos: 36.000");
  EXPECT_EQ(text("frmImages", "lblPos"), "Current Pos: 36.000");
  EXPECT_EQ(text("frmJog", "lblPos"), "Current Pos: 36.000");
  EXPECT_EQ(text("frmBatchScreen", "lblPos"), "35.750");
  EXPECT_EQ(text("frmWorkOrder", "lblPosition"), "35.750");
  EXPECT_EQ(text("frmWorkOrder", "lblKerf"), "0.162");
  EXPECT_EQ(text("frmScale", "lblPos"), "Current Pos: 35.750");
  for (const char* p : {"frmPresets1", "frmPresets2", "frmPresets3", "frmPresets4"})
    EXPECT_EQ(text(p, "lblPos"), "Current Pos: 35.750") << p;

  offsetsScreen().setActiveOffsetForTests(0);
  feed("PA124848\r");
  EXPECT_EQ(text("frmMain", "lblPosition"), "36.000");
  EXPECT_EQ(text("frmScale", "lblPos"), "Current Pos: 36.000");

  // Millimetres: the units factor follows at the next report, the fraction keys go.
  settings().setMetricUnits("1");
  feed("PA124848\r");
  // 36 in x 25.4 = 914.4 mm. The kerf setting stays in inches and is converted for display only:
  // 0.162 x 25.4 = 4.1148, shown as 4.115.
  EXPECT_EQ(text("frmMain", "lblPosition"), "914.400");
  EXPECT_EQ(text("frmMain", "Label5"), "4.115");
  EXPECT_EQ(text("frmMainCQ", "lblPos"), "Current Pos: 914.400");
  EXPECT_FALSE(main().control("cmdFraction", 0)->isVisible());
  // The offset is in the display unit, so 10 now means 10 mm: 914.400 - 10 = 904.400.
  offsetsScreen().setActiveOffsetForTests(10);
  feed("PA124848\r");
  EXPECT_EQ(text("frmMain", "lblPosition"), "904.400");
  EXPECT_EQ(text("frmMainCQ", "lblPos"), "Current Pos: 914.400");

  // Spanish: the prefix-free labels, and the cut-list label, which has no Spanish text, in
  // English with the stop's position.
  main().SetSpanish();
  // At zero counts, labels that take off the offset go negative, to -10.000, while the others read
  // 0.000.
  feed("PA0\r");
  EXPECT_EQ(text("frmImages", "lblPos"), "0.000");
  EXPECT_EQ(text("frmScale", "lblPos"), "Possition Actual: -10.000");
  EXPECT_EQ(text("frmMainCQ", "lblPos"), "Current Pos: 0.000");
}

// With the drive simulator on the drive port: home it, type 24.5 and ENTER; the stop moves
// there and the screen follows.
class MainScreenSimTest : public StationTest, public ::testing::WithParamInterface<DriveSpeed> {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    station->services().folders.useForTests("C:\\Data", station->services().folders.LoggingEnabled());
    std::filesystem::create_directories(home() / "C" / "Data");
    settings().setDriveType("MDRIVE");
    settings().setDriveScale(0, 3468);
    settings().setMetricUnits("0");
    settings().setDemoMode(false);
    settings().setMDrivePort(0, 3);
    settings().setTSPortSearch(false);
    // A wait on the fake clock lets Qt handle its events, so signals due during the wait are
    // delivered.
    clock.setSleepHook([](int) { QCoreApplication::processEvents(); });
    drivesim::Options o;
    // 48 in of travel, enough for both targets of the test, 24.5 and 40.25 in.
    o.travel = 48 * 3468;
    o.fast = GetParam() == DriveSpeed::Fast;
    sim = std::make_unique<drivesim::DriveSimulator>(o);
    // The port number must match the one given to setMDrivePort above, or the station would not
    // find the simulator.
    link = std::make_unique<drivesim::InProcessLink>(*sim, 3);
  }
  void TearDown() override {
    // The port is closed before the link under it goes, and the link before the station is torn
    // down. The simulator outlives the link, which refers to it.
    station->drive().Comm1.close();
    link.reset();
    StationTest::TearDown();
  }
  std::unique_ptr<drivesim::DriveSimulator> sim;
  std::unique_ptr<drivesim::InProcessLink> link;
};

TSST_AT_BOTH_DRIVE_SPEEDS(MainScreenSimTest);

TEST_P(MainScreenSimTest, TypedLengthMovesTheSimulatedStopAndTheScreenFollows) {
  DriveLink& drive = station->drive();
  station->parentForm().show();
  ASSERT_TRUE(drive.ConnectMDrive());
  drive.StartDriveLink();
  clock.advance(200);
  // Homing gives the counts a known zero; the lengths typed later are positions measured from it.
  ASSERT_TRUE(station->commands().SendCommand(10, "1"));  // home
  clock.advance(10000);
  ASSERT_EQ(sim->position(), 0);

  frmMain& m = station->main();
  m.Display();
  for (const char* k : {"cmdNumber_2", "cmdNumber_4", "cmdDecimal", "cmdNumber_5"}) click(&m, k);
  click(&m, "cmdEnter");
  // Time passes only through the clock, so this step has to be long enough for the whole move at
  // either drive speed.
  clock.advance(8000);
  EXPECT_DOUBLE_EQ(sim->position(), 24.5 * 3468);
  EXPECT_EQ(ui::caption(m.control("lblPosition")), "24.500");
  EXPECT_EQ(ui::caption(m.control("lblLamp")), "On Target");
  EXPECT_EQ(ui::backColor(m.control("Shape1")), ui::vbGreen);
  const Calls lines = sim->receivedLines();
  // 24.5 x 3468 = 84966. Looked up in the simulator's log because other lines are sent around it.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "v1=84966"), lines.end());

  // In Spanish the run screens whose position labels have no Spanish text follow the stop as
  // well (and the work order's kerf its setting): none keeps the position it showed before.
  m.SetSpanish();
  // Changed before the move, so that the work order's kerf has a new value to pick up as well.
  settings().setSawKerf(0, 0.125);
  for (const char* k : {"cmdNumber_4", "cmdNumber_0", "cmdDecimal", "cmdNumber_2", "cmdNumber_5"})
    click(&m, k);
  click(&m, "cmdEnter");
  clock.advance(8000);
  // Asserted, not just expected: the label checks below mean nothing if the stop never arrived.
  ASSERT_DOUBLE_EQ(sim->position(), 40.25 * 3468);
  const auto shown = [&](const char* screen, const char* control) {
    return ui::caption(station->screens().at(screen).control(control)).toStdString();
  };
  for (const char* s : {screen::frmMainCQ, screen::frmPusherBoardRun, screen::frmOptimize})
    EXPECT_EQ(shown(s, "lblPos"), "Current Pos: 40.250") << s;
  EXPECT_EQ(shown(screen::frmBatchScreen, "lblPos"), "40.250");
  EXPECT_EQ(shown(screen::frmWorkOrder, "lblPosition"), "40.250");
  EXPECT_EQ(shown(screen::frmWorkOrder, "lblKerf"), "0.125");
  m.SetEnglish();

  // What the screen looks like, in both languages, on a 1024 x 768 frame.
  ParentForm& f = station->parentForm();
  f.setWindowStateVb(ui::vbNormal);
  f.resize(1024, 768);
  // The startup is marked as complete so that the frame is drawn as in normal running.
  station->parentForm().setStartUpCompleteForTests(true);
  QCoreApplication::processEvents();
  m.control("Command1")->hide();  // the home screen's OK takes the cover away
  station->parentForm().setScreenOptionsForTests("1101101");
  m.Display();
  QCoreApplication::processEvents();
  screenshot(&f, "main_screen_english.png");
  m.SetSpanish();
  QCoreApplication::processEvents();
  screenshot(&f, "main_screen_spanish.png");
  // The mode is changed while Spanish is still on, then English is set, so the last picture shows
  // the incremental layout with its captions rewritten.
  m.SetIncrementalMode();
  m.SetEnglish();
  QCoreApplication::processEvents();
  screenshot(&f, "main_screen_incremental.png");
}

}  // namespace
}  // namespace tsst::test
