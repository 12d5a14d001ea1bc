// The setup screen, the software options, the controls test and the cut-list configuration's
// setup items, pressed like an operator on a whole station; the drive is the simulator on a
// pseudo-terminal.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "config/config_store.h"
#include "config/messages.h"
#include "config/passwords.h"
#include "config/screen_names.h"
#include "cutlist/frm_parms.h"
#include "cutlist/frm_profile_diagram.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/documents.h"
#include "setup/frm_joystick_test.h"
#include "setup/frm_options.h"
#include "setup/frm_setup.h"
#include "shell/frm_entry.h"
#include "shell/frm_main.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/pendant.h"
#include "shell/shell_screens.h"
#include "tests/support/drive_pty_fixture.h"

namespace tsst::test {
namespace {

using Texts = std::vector<std::string>;

// The processor, available or not as the test says.
class Processor : public RecordingProcessor {
 public:
  bool available = true;
  bool PLPAvailable() override { return available; }
};

class SetupScreensTest : public DrivePtyTest {
 protected:
  void SetUp() override {
    DrivePtyTest::SetUp();
    settings().setDriveStroke(0, 48);
    settings().setHiLimit(0, 40);
    settings().setLoLimit(0, 2);
    settings().setDriveSpeed(0, 10);
    settings().setDriveAccel(0, 20);
    settings().setDriveDecel(0, 20);
    settings().setRunCurrent(0, 80);
    settings().setHoldCurrent(0, 40);
    settings().setSawKerf(0, 0.125);
    settings().setIOOption(0);
    processor.setRecorder([this](const std::string& c) { calls.push_back(c); });
    apis().processor.wire(processor);
  }
  setup::frmSetup& setup() { return SetupScreen(*station); }
  ui::Screen& screen(const char* name) { return station->screens().at(name); }
  QString caption(ui::Screen& s, const char* control) { return ui::caption(s.control(control)); }
  // Touches a field, empties it with BackSpace and types on the keypad; ENTER unless told.
  void type(const char* box, const std::string& keys, bool enter = true) {
    auto* field = setup().control<QLineEdit>(box);
    ASSERT_NE(field, nullptr) << box;
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_EQ(setup().activeField(), field);
    while (!field->text().isEmpty()) click(&setup(), "cmdBackSpace");
    for (char c : keys)
      click(&setup(), c == '.' ? QString("cmdPoint") : c == '-' ? QString("cmdMinus")
                                                                : ui::arrayName("cmdNumber", c - '0'));
    if (enter) click(&setup(), "cmdEnter");
  }
  QString field(const char* box) { return setup().control<QLineEdit>(box)->text(); }
  Texts queued() {
    Notices& n = station->notices();
    Texts out;
    if (n.queueWindow().Visible()) out.push_back(n.queueWindow().Label1->text().toStdString());
    out.insert(out.end(), n.MessageQueue().begin(), n.MessageQueue().end());
    return out;
  }
  Texts linesSince(size_t from) {
    const auto& all = sim->receivedLines();
    return Texts(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
  }
  std::string configText() {
    return fs::readFile(home() / "C" / "Data" / "Config.ini").value_or("");
  }
  void whenEntryOpens(const std::string& typed) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, typed] {
          auto& e = *station->screens().get<frmEntry>(screen::frmEntry);
          if (!e.Visible()) return ADD_FAILURE() << "no entry dialog";
          EXPECT_EQ(ui::caption(e.control("Label2")), "Please Enter a Password to enter the PLP.");
          if (typed.empty()) return e.cmdCancel_Click();
          for (char c : typed) click(&e, ui::arrayName("cmdNumber", c - '0'));
          e.cmdEnter_Click();
        },
        Qt::QueuedConnection);
  }
  Processor processor;
};

// From the main screen and back; from the cut-list settings and back to them.
TEST_F(SetupScreensTest, ReachedFromTheMainScreenOrTheCutListSettingsAndBack) {
  station->main().Display();
  click(&station->main(), ui::arrayName("cmdSetup", 1));
  ASSERT_TRUE(setup().Visible());
  EXPECT_FALSE(setup().OpenedFromCutQueue());
  click(&setup(), "cmdMain");
  EXPECT_FALSE(setup().Visible());
  EXPECT_TRUE(station->main().Visible());

  ui::Screen& parms = screen(screen::frmParms);
  parms.Display();
  click(&parms, "cmdSetup");
  EXPECT_FALSE(parms.Visible());
  ASSERT_TRUE(setup().Visible());
  EXPECT_TRUE(setup().OpenedFromCutQueue());
  QTest::keyClick(&setup(), Qt::Key_Escape);
  EXPECT_FALSE(setup().Visible());
  EXPECT_TRUE(parms.Visible());

  // The bar-code reader's screens open over the configuration; the bin-light settings only
  // with their feature.
  click(&parms, "cmdScannerSetup");
  EXPECT_TRUE(screen(screen::frmScannerSetup).Visible());
  screen(screen::frmScannerSetup).Hide();
  click(&parms, "cmdScannerTest");
  EXPECT_TRUE(screen(screen::frmScannerTest).Visible());
  screen(screen::frmScannerTest).Hide();
  EXPECT_FALSE(parms.control("cmdTalArray")->isVisibleTo(&parms));
  settings().setTalArrayFeature(true);
  parms.Display();
  calls.clear();
  click(&parms, "cmdTalArray");
  EXPECT_EQ(calls, Texts{"frmTalArray.Display"});
}

// Typed drive settings are held until Save Changes, which stores them, downloads both sets of
// parameters and command 52, and offers homing again; a refused entry keeps the stored value;
// leaving unsaved puts the typed values back.
TEST_F(SetupScreensTest, SaveChangesStoresDownloadsAndOffersHoming) {
  driveOnPty();
  setup().Display();
  EXPECT_EQ(field("txtStroke"), "48.000");
  type("txtHiLimit", "50");  // beyond the stroke
  EXPECT_EQ(queued(), Texts{"The high limit may not be beyond the stroke."});
  EXPECT_EQ(field("txtHiLimit"), "40.000");
  type("txtRunCurrent", "20");
  EXPECT_EQ(field("txtRunCurrent"), "80");
  type("txtStroke", "60");
  type("txtHiLimit", "55.5");
  EXPECT_EQ(settings().HiLimit(0), 55.5);
  EXPECT_EQ(configText().find("55.5"), std::string::npos) << "not stored before Save Changes";

  const size_t before = sim->receivedLines().size();
  click(&setup(), "cmdSaveChanges");
  run(300);
  const Texts lines = linesSince(before);
  // The I/O option is the one the drive reported at its start.
  const std::string io = "G0=" + std::to_string(settings().IOOption());
  const Texts homing = {"R1=1", "R2 =207960", "V6 =0", io, "B4 =192363", "B5 =6932"};
  ASSERT_GE(lines.size(), homing.size() + 6);
  EXPECT_EQ(Texts(lines.begin(), lines.begin() + 6), homing);
  EXPECT_EQ(Texts(lines.begin() + 6, lines.begin() + 11),
            (Texts{"A =69320", "D =69320", "Vm =34660", "Rc =80", "Hc =40"}));
  EXPECT_EQ(lines[11], "V5=2");
  EXPECT_NE(configText().find("55.5"), std::string::npos);
  EXPECT_TRUE(station->home().Visible());

  // Typed but left unsaved: the stored value comes back.
  setup().Display();
  type("txtHiLimit", "30");
  click(&setup(), "cmdMain");
  EXPECT_EQ(settings().HiLimit(0), 55.5);
}

// SAVE ALL: stored and downloaded, then after 2 s the set-up request is answered and start-up
// runs again.
TEST_F(SetupScreensTest, SaveAllRestartsAfterTwoSeconds) {
  driveOnPty();
  station->parentForm().tmrRestart.setEnabled(false);
  startUp().DriveSetupNeeded = true;
  setup().Display();
  const size_t before = sim->receivedLines().size();
  const int64_t start = clock.nowMs();
  click(&setup(), "cmdSaveAll");
  EXPECT_GE(clock.nowMs() - start, 2000);
  EXPECT_FALSE(startUp().DriveSetupNeeded);
  EXPECT_TRUE(station->parentForm().tmrRestart.enabled());
  run(100);
  const Texts lines = linesSince(before);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "R1=1");
  EXPECT_EQ(lines.back(), "V5=2");
}

// The break-in runs the stop from limit to limit on each completed move until CANCEL; the laser
// routine steps an inch a move until CANCEL.
TEST_F(SetupScreensTest, BreakInAndLaserRunUntilCancel) {
  driveOnPty();
  setup().Display();
  const size_t before = sim->receivedLines().size();
  click(&setup(), "cmdBreakIn");
  frmWait& wait = station->wait();
  ASSERT_TRUE(wait.Visible());
  EXPECT_EQ(wait.Label1->text(), "Running Break-In.");
  EXPECT_TRUE(wait.cmdCancel->isVisibleTo(&wait));
  EXPECT_TRUE(setup().BreakInRunning());
  // The first leg to the low limit, then at its move-complete the leg to the high limit.
  for (int i = 0; i < 200 && linesSince(before).size() < 4; ++i) run(100);
  Texts legs = linesSince(before);
  ASSERT_GE(legs.size(), 4u);
  EXPECT_EQ(Texts(legs.begin(), legs.begin() + 4), (Texts{"A6=6932", "A6=138640", "A6=6932", "A6=138640"}));
  EXPECT_TRUE(setup().BreakInToLowLimit());
  click(&wait, "cmdCancel");
  EXPECT_FALSE(setup().BreakInRunning());
  run(1000);
  const size_t after = sim->receivedLines().size();
  run(1000);
  EXPECT_EQ(sim->receivedLines().size(), after) << "no leg after CANCEL";

  setup().Display();
  click(&setup(), "cmdLaser");
  ASSERT_TRUE(wait.Visible());
  EXPECT_EQ(wait.Label1->text(), "Running Laser Routine.");
  EXPECT_TRUE(station->parentForm().pendant().LaserRoutineActive());
  EXPECT_EQ(station->parentForm().pendant().LaserStep(), 1);
  click(&wait, "cmdCancel");
  EXPECT_FALSE(station->parentForm().pendant().LaserRoutineActive());
}

// The home side: no change while the drive asks for its set-up or when the side is already
// stored; a change is stored and homing is offered again.
TEST_F(SetupScreensTest, HomeSideChangesOnlyWhenItShould) {
  setup().Display();
  startUp().DriveSetupNeeded = true;
  click(&setup(), "Option2");
  EXPECT_FALSE(settings().InvertDirection(0));
  EXPECT_TRUE(setup().Option1->isChecked()) << "the stored side stays shown";
  EXPECT_FALSE(station->home().Visible());
  startUp().DriveSetupNeeded = false;
  setup().Option1->setChecked(true);
  click(&setup(), "Option1");  // already stored
  EXPECT_FALSE(station->home().Visible());
  click(&setup(), "Option2");
  EXPECT_TRUE(settings().InvertDirection(0));
  EXPECT_NE(configText().find("True"), std::string::npos);
  EXPECT_TRUE(station->home().Visible());
  // The MicroLynx's report selects the side without a question.
  apis().setup->ShowHomeDirection(false);
  EXPECT_TRUE(setup().Option1->isChecked());
  EXPECT_TRUE(settings().InvertDirection(0));
}

// The operator's settings take effect at ENTER: the kerf on every kerf label, the unit on every
// position, the timers on their captions; the flag switches the language.
TEST_F(SetupScreensTest, UserSettingsTakeEffectAtEnter) {
  settings().setIOOption(1);
  settings().setIOTimer1(50);
  setup().Display();
  EXPECT_TRUE(setup().control("txtTimer1")->isVisibleTo(&setup()));
  EXPECT_EQ(caption(setup(), "lblTimer1"), "Timer 1: 50ms");
  type("txtTimer1", "10000");
  EXPECT_EQ(queued(), Texts{"A timer must be 0 to 9999 ms."});
  type("txtTimer1", "75");
  EXPECT_EQ(settings().IOTimer1(), 75);
  EXPECT_EQ(caption(setup(), "lblTimer1"), "Timer 1: 75ms");
  EXPECT_TRUE(apis().drive->MotionParametersDue());

  type("txtKerf", ".2");
  EXPECT_EQ(caption(setup(), "lblKerf"), "Saw Kerf: 0.200");
  EXPECT_EQ(ui::caption(station->main().control("Label5")), "0.200");
  EXPECT_NE(configText().find("SawKerf= .2"), std::string::npos);

  link().stateForTests().CurrentPositionCounts = 10 * 3466;
  click(&setup(), "chkMetric");
  EXPECT_EQ(settings().MetricUnits(), "1");
  EXPECT_EQ(ui::caption(station->main().control("lblPosition")), "254.000");
  EXPECT_EQ(field("txtStroke"), "1219.200");
  EXPECT_EQ(caption(setup(), "lblKerf"), "Saw Kerf: 5.080");

  click(&setup(), "imgFlag");
  EXPECT_EQ(caption(setup(), "Frame3"), "Parametros de Sistemas:");
  EXPECT_EQ(caption(setup(), "lblKerf"), "Descarga: 5.080");
  EXPECT_EQ(caption(setup(), "lblStroke"), "Carrera");
  EXPECT_EQ(caption(setup(), "lblTimer1"), "Contador de Tiempo 1: 75ms");
  click(&setup(), "imgFlag");
  EXPECT_EQ(caption(setup(), "Frame3"), "System Parameters");

  // The defect board's port.
  click(&setup(), ui::arrayName("optDefect", 2));
  EXPECT_EQ(settings().DefectPort(), "2");
}

// The screens reached from the setup screen, each with its way back.
TEST_F(SetupScreensTest, ServiceButtonsReachTheirScreens) {
  ui::RecordingDocumentLauncher documents;
  setup().Display();
  EXPECT_EQ(caption(setup(), "cmdErrorCorrection"), "Not Using Error\nCompensation");
  click(&setup(), "Command1");
  ASSERT_EQ(documents.opened.size(), 1u);
  EXPECT_EQ(documents.opened[0], fs::programFolder() / setup::kSoftwareManual);
  EXPECT_TRUE(std::filesystem::exists(documents.opened[0]));
  EXPECT_TRUE(boxes.shown().empty());
  // A manual that cannot be opened is named to the operator, with its path.
  documents.failWith = ui::DocumentFailure::Missing;
  click(&setup(), "Command1");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "The document \"TSST PC Software Manual.pdf\" could not be opened:\r\n" +
                                       (fs::programFolder() / setup::kSoftwareManual).string() +
                                       "\r\n\r\nThe file is not there.");
  click(&setup(), "cmdHelp");
  EXPECT_TRUE(screen(screen::frmHelp).Visible());
  screen(screen::frmHelp).Hide();

  click(&setup(), "cmdErrorCorrection");
  ui::Screen& correction = screen(screen::frmCorrection);
  ASSERT_TRUE(correction.Visible());
  click(&correction, "cmdClose");
  EXPECT_TRUE(setup().Visible());

  click(&setup(), "cmdJoystickTest");
  auto& test = JoystickTestScreen(*station);
  ASSERT_TRUE(test.Visible());
  EXPECT_TRUE(apis().setup->PendantTestMode());
  apis().setup->SetPendantTestLamp(4, true);
  EXPECT_EQ(ui::backColor(test.control("Shape4")), 0x00FF00u);
  apis().setup->EnableLoaderButtons();
  EXPECT_TRUE(test.cmdLoader->isEnabled());
  click(&test, "cmdDone");
  EXPECT_FALSE(apis().setup->PendantTestMode());
  EXPECT_TRUE(setup().Visible());

  const std::pair<const char*, const char*> ways[] = {{"cmdScale", screen::frmScale},
                                                      {"cmdEncoder", screen::frmMDEncoder},
                                                      {"cmdPrinter", screen::frmPrintSetup},
                                                      {"cmdOptions", screen::frmOptions}};
  for (const auto& [button, name] : ways) {
    setup().Display();
    click(&setup(), button);
    EXPECT_TRUE(screen(name).Visible()) << name;
    screen(name).Hide();
  }
}

// The software options: the ticks are characters 2 to 7 of "Option3"; Done changes the main
// screen's buttons at once; Cancel leaves them; "?" shows what each stands for.
TEST_F(SetupScreensTest, OptionsChangeTheMainScreensButtons) {
  station->parentForm().setScreenOptionsForTests("1101101");
  auto& options = *station->screens().get<setup::frmOptions>(screen::frmOptions);
  options.Display();
  EXPECT_EQ(options.chkOption[0]->isChecked(), true);
  EXPECT_EQ(options.chkOption[1]->isChecked(), false);
  click(&options, "cmdHelp");
  auto& diagram = *station->screens().get<cutlist::frmProfileDiagram>(screen::frmProfileDiagram);
  EXPECT_TRUE(diagram.Visible());
  EXPECT_EQ(ui::caption(diagram.Label1), "Software Options");
  EXPECT_FALSE(diagram.imgProfileDiagram->pixmap().isNull());
  diagram.Hide();
  options.chkOption[0]->setChecked(false);  // Auto Calc off
  options.chkOption[1]->setChecked(true);   // Work Order on
  click(&options, "cmdDone");
  EXPECT_TRUE(setup().Visible());
  EXPECT_EQ(GetSetting(services().folders.RegistryAppName(), "Settings", "Option3", ""), "1011101");
  station->main().Display();
  EXPECT_EQ(ui::caption(station->main().control("cmdScreen", 0)), "AUTO PUSHER SCREEN");
  EXPECT_EQ(ui::caption(station->main().control("cmdScreen", 1)), "WORK ORDER SCREEN");
  options.Display();
  options.chkOption[2]->setChecked(false);
  click(&options, "cmdCancel");
  EXPECT_EQ(station->parentForm().ScreenOptions(), "1011101");
}

// DONE: a refused entry queues its message and stays; else saved, the run refreshed in order,
// the iterations warning queued, the red button and the run screen given back.
TEST_F(SetupScreensTest, CutListSettingsDoneChecksSavesAndHandsTheRunBack) {
  auto& parms = *station->screens().get<cutlist::frmParms>(screen::frmParms);
  parms.Display();
  parms.txtMaxIter->setText("999");
  calls.clear();
  click(&parms, "cmdDone");
  EXPECT_TRUE(parms.Visible());
  EXPECT_EQ(queued(), Texts{"MAXIMUM ITERATIONS MUST BE A WHOLE NUMBER OF AT LEAST 1000."});
  EXPECT_EQ(calls, Texts{});
  station->notices().InitMessageQueue();
  station->notices().queueWindow().Hide();

  parms.txtMaxIter->setText("60000");
  apis().cutListRun->SetOwnsRedButton(false);
  click(&parms, "cmdDone");
  EXPECT_FALSE(parms.Visible());
  EXPECT_EQ(settings().MaxIter(), 60000);
  EXPECT_NE(configText().find("60000"), std::string::npos);
  EXPECT_EQ(queued(), Texts{cutlist::kMaxIterWarning});
  EXPECT_EQ(calls, (Texts{"frmMainCQ.ResetMoveArray", "frmMainCQ.ReloadUpdatedLayout",
                          "frmMainCQ.ClearSelectedRow", "frmMainCQ.Show"}));
  EXPECT_TRUE(apis().cutListRun->OwnsRedButton());
}

// OPEN PLP: the import screen alone while unavailable; no password, the right one (clear or
// hashed, zeros in front), a wrong one and a cancel; hidden in single cut-list mode.
TEST_F(SetupScreensTest, OpenPlpAsksItsPasswordAndOpensTheMenu) {
  auto& parms = *station->screens().get<cutlist::frmParms>(screen::frmParms);
  processor.available = false;
  parms.Display();
  EXPECT_EQ(parms.cmdPLP->text(), "IMPORT PLP FILES");
  calls.clear();
  click(&parms, "cmdPLP");
  EXPECT_EQ(calls, (Texts{"frmParms.cmdPLP_Click", "frmPLPImportFilesPath.Display"}));

  processor.available = true;
  parms.Display();
  EXPECT_EQ(parms.cmdPLP->text(), "OPEN PLP\nCREATE/MANAGE CUTLISTS");
  struct Case {
    std::string stored;
    const char* typed;  // nullptr: no prompt
    bool opens;
  };
  const Case cases[] = {{"NONE", nullptr, true},        {"", nullptr, true},
                        {"4321", "4321", true},         {*HashPassword("4321"), "04321", true},
                        {"4321", "4322", false},        {"4321", "", false}};
  for (const Case& c : cases) {
    settings().setPLPPassword(c.stored);
    clock.advance(1100);  // the last toast has gone
    calls.clear();
    if (c.typed) whenEntryOpens(c.typed);
    EXPECT_EQ(apis().setup->cmdPLP_Click(), c.opens) << c.stored;
    const Texts opened = {"PrepareProcessor ", "frmPLPMain.Display"};
    Texts noted;
    for (const auto& call : calls)
      if (call != "frmParms.cmdPLP_Click") noted.push_back(call);
    EXPECT_EQ(noted, c.opens ? opened : Texts{}) << c.stored;
    EXPECT_EQ(station->notices().toast().Visible(), !c.opens) << c.stored;
    if (!c.opens) {
      EXPECT_EQ(station->notices().toast().Label1->text(), "Incorrect Password");
    }
  }

  settings().setSingleCutlistFeature(true);
  settings().setSingleCutlistMode(true);
  parms.Display();
  EXPECT_FALSE(parms.cmdPLP->isVisibleTo(&parms));
}

// Every screen of this part shows each caption whole, in both languages.
TEST_F(SetupScreensTest, CaptionsFitInBothLanguages) {
  station->parentForm().resize(1024, 768);
  station->parentForm().show();
  settings().setIOOption(1);
  auto& parms = *station->screens().get<cutlist::frmParms>(screen::frmParms);
  for (bool english : {true, false}) {
    english ? station->SetEnglish() : station->SetSpanish();
    const std::string tag = english ? "en" : "es";
    auto& options = screen(screen::frmOptions);
    auto& test = JoystickTestScreen(*station);
    for (ui::Screen* s : std::initializer_list<ui::Screen*>{&setup(), &options, &test, &parms}) {
      s->Display();
      ExpectCaptionsFit(s, "tsst_" + s->name().toStdString() + "_" + tag + ".png");
      if (s != &setup()) s->Hide();
    }
  }
  auto& options = *station->screens().get<setup::frmOptions>(screen::frmOptions);
  options.cmdHelp_Click();
  ExpectCaptionsFit(&screen(screen::frmProfileDiagram), "tsst_frmOptions_help.png");
}

}  // namespace
}  // namespace tsst::test
