// The drive-type, drive set-up and service screens pressed like an operator on an offscreen
// station, the drive simulator on a pseudo-terminal for the lines they send, on the virtual
// clock; the installer's success after an erase; screenshots in both languages.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <algorithm>

#include "config/screen_names.h"
#include "platform/ini/ini.h"
#include "platform/ui/controls.h"
#include "setup/encoder_setup.h"
#include "setup/frm_encoders.h"
#include "setup/frm_init.h"
#include "setup/frm_service.h"
#include "shell/frm_entry.h"
#include "shell/frm_home.h"
#include "shell/frm_main.h"
#include "shell/parent_form.h"
#include "tests/support/drive_pty_fixture.h"
#include "tests/support/ui_test.h"
#include "vadadevoru/reactions/alarm_screens.h"

namespace tsst::test {
namespace {

using setup::frmInit;
using setup::frmMDEncoder;
using setup::frmMLEncoder;

class SetupServiceTest : public DrivePtyTest {
 protected:
  void SetUp() override {
    DrivePtyTest::SetUp();
    station->parentForm().resize(1024, 768);
    station->parentForm().show();
  }
  template <class T>
  T& screenOf(const char* name) {
    T* s = station->screens().get<T>(name);
    EXPECT_NE(s, nullptr) << name;
    return *s;
  }
  ui::Screen& named(const char* name) { return station->screens().at(name); }
  // The lines the simulator received from the index on.
  std::vector<std::string> linesFrom(size_t from) {
    const auto& all = sim->receivedLines();
    return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
  }
  bool received(size_t from, const std::string& line) {
    for (int t = 0; t < 2000; t += 10) {
      const auto got = linesFrom(from);
      if (std::find(got.begin(), got.end(), line) != got.end()) return true;
      run(10);
    }
    return false;
  }
  std::string config(const char* section, const char* key) {
    return ReadIni(section, key, services().folders.ConfigIniPath());
  }
  Timer& restart() { return station->parentForm().tmrRestart; }
  // The operator's answer in the entry dialog: digits then ENTER, or CANCEL for "".
  void answerEntry(const std::string& digits) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, digits] {
          auto* e = station->screens().get<frmEntry>(screen::frmEntry);
          if (!e || !e->Visible()) return ADD_FAILURE() << "no entry dialog";
          EXPECT_EQ(ui::caption(e->control("Label2")), "Enter the encoder counts per inch");
          if (digits.empty()) return click(e, "cmdCancel");
          for (char c : digits) click(e, ui::arrayName("cmdNumber", c - '0'));
          click(e, "cmdEnter");
        },
        Qt::QueuedConnection);
  }
  // An option button pressed on its round indicator, as an operator's finger finds it.
  void pick(ui::Screen& s, const char* name) {
    auto* o = s.findChild<QRadioButton*>(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->isEnabled()) << name;
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(8, o->height() / 2));
    EXPECT_TRUE(o->isChecked()) << name;
  }
  // The screen shows each caption whole in both languages.
  void shoot(ui::Screen& s, const std::string& file) {
    for (bool english : {true, false}) {
      if (english) station->SetEnglish(); else station->SetSpanish();
      run(20);
      ExpectCaptionsFit(&s, file + (english ? "_en.png" : "_es.png"));
    }
    station->SetEnglish();
  }
};

// Erase with the drive's receive timer running: "CP" and the flags forgotten, no restart; the
// next Ctrl-C finds the factory firmware and the installer. Not running: start-up runs again.
// A cancelled question sends nothing. DONE keeps the drive type and goes back home.
TEST_F(SetupServiceTest, DriveTypeScreenErasesTheProgram) {
  driveOnPty();
  ASSERT_EQ(startUp().DriveProgramFlags, "CPO");
  // The home screen's grey "Initialize" opens the screen.
  station->home().Display();
  station->home().Label3_Click();
  auto& init = screenOf<frmInit>(screen::frmInit);
  ASSERT_TRUE(init.Visible());
  EXPECT_TRUE(init.optMDrive->isChecked());
  EXPECT_EQ(ui::caption(init.cmdErase), "Erase the M-Drive Program");
  shoot(init, "frmInit");

  size_t from = sim->receivedLines().size();
  boxes.answer(MsgResult::Cancel);
  click(&init, "cmdErase");
  run(100);
  EXPECT_TRUE(linesFrom(from).empty());
  EXPECT_TRUE(sim->hasProgram());

  ASSERT_TRUE(link().tmrCommRead.enabled());
  restart().setEnabled(false);
  boxes.answer(MsgResult::OK);
  click(&init, "cmdErase");
  EXPECT_TRUE(received(from, "CP"));
  EXPECT_EQ(boxes.texts().back(), "Erase the M-Drive Program?");
  EXPECT_FALSE(sim->hasProgram());
  EXPECT_EQ(startUp().DriveProgramFlags, "");
  EXPECT_FALSE(restart().enabled());

  // The link not reading: start-up is asked for again.
  link().tmrCommRead.setEnabled(false);
  boxes.answer(MsgResult::OK);
  click(&init, "cmdErase");
  EXPECT_TRUE(restart().enabled());
  restart().setEnabled(false);

  // DONE with the MicroLynx chosen: saved, the erase no longer offered, home again.
  pick(init, "optMicroLynx");
  EXPECT_FALSE(init.cmdErase->isEnabled());
  click(&init, "cmdDone");
  EXPECT_FALSE(init.Visible());
  EXPECT_TRUE(station->home().Visible());
  EXPECT_EQ(config("SYSTEM", "DriveType"), "MicroLynx");
  settings().setDriveType("MDRIVE");
}

// The installer's success: the program sent line by line on its own port, the file
// remembered, "** INSTALL COMPLETE!  **", the port closed, 5000 ms, hidden, the link told and
// start-up asked for; the drive's next start then takes "v5=1" and starts its program. A file
// that cannot be read is told and sends nothing.
TEST_F(SetupServiceTest, InstallerSendsTheProgramAndRestarts) {
  driveOnPty();
  link().Transmit(std::string("CP\r"));
  link().StartDriveLink();
  run(300);
  auto& updater = *station->screens().get<frmUpdater>(screen::frmUpdater);
  ASSERT_TRUE(updater.Visible());
  EXPECT_FALSE(link().Connected());
  shoot(updater, "frmUpdater");

  files.choose((home() / "missing.mxt").string());
  click(&updater, "cmdInstall");
  EXPECT_NE(boxes.texts().back().find("could not be read"), std::string::npos);
  EXPECT_FALSE(sim->hasProgram());

  const auto program = home() / "C" / "Programs" / "Stop.mxt";
  writeText(program, "'stop program\r\nVA A1=0\r\n\r\nPG 1\r\n");
  files.choose(program.string());
  restart().setEnabled(false);
  const int64_t before = clock.nowMs();
  click(&updater, "cmdInstall");
  EXPECT_TRUE(restart().enabled());
  restart().setEnabled(false);
  EXPECT_EQ(ui::caption(updater.Label1), "** INSTALL COMPLETE!  **");
  EXPECT_GE(clock.nowMs() - before, 5000);
  EXPECT_FALSE(updater.Visible());
  EXPECT_TRUE(link().state().DriveProgramInstalled);
  EXPECT_EQ(config("SYSTEM", "MDriveFilename"), program.string());
  run(200);
  EXPECT_EQ(sim->installedProgram(), (std::vector<std::string>{"'stop program", "VA A1=0", "PG 1"}));

  // The port was given back: the link finds the drive again and tells it once.
  const size_t from = sim->receivedLines().size();
  ASSERT_TRUE(link().ConnectMDrive());
  link().StartDriveLink();
  EXPECT_TRUE(received(from, "v5=1"));
  EXPECT_TRUE(sim->hasProgram());
  EXPECT_FALSE(link().state().DriveProgramInstalled);
}

// The MDrive set-up: Display asks for the set-up and forgets a home request; the drive's
// reported I/O option is shown, not chosen; millimetres show at once; a bad scale is refused;
// SAVE keeps Config.ini and re-homes, and the home screen's OK tells the drive "V5=2" once.
TEST_F(SetupServiceTest, MDriveSetupSavesAndReHomes) {
  driveOnPty();
  reactions().startUpForTests().HomeRequested = true;
  apis().setup->DisplayMDEncoder();
  auto& md = screenOf<frmMDEncoder>(screen::frmMDEncoder);
  ASSERT_TRUE(md.Visible());
  EXPECT_TRUE(startUp().DriveSetupNeeded);
  EXPECT_FALSE(startUp().HomeRequested);
  EXPECT_FALSE(md.cboIOOption->isEnabled());  // the drive reported "IO1"
  EXPECT_EQ(md.txtScale->text(), "3466");
  shoot(md, "frmMDEncoder");

  link().stateForTests().CurrentPositionCounts = 10 * 3466;
  pick(md, "optMillimeters");
  EXPECT_EQ(settings().MetricUnits(), "1");
  EXPECT_NEAR(services().units.UnitsFactor(), 3466 / 25.4, 1e-9);
  // The positions shown follow the unit at once.
  auto& scale = screenOf<setup::frmScale>(screen::frmScale);
  EXPECT_EQ(ui::caption(scale.lblPos), "Current Pos: 254.000");

  md.txtScale->setText("abc");
  click(&md, "cmdSave");
  EXPECT_TRUE(md.Visible());
  EXPECT_NE(boxes.texts().back().find("greater than 0"), std::string::npos);
  EXPECT_FALSE(apis().setup->MDriveSetupSaved());

  // The keypad: a cancel keeps what is there, a number replaces it.
  answerEntry("");
  click(&md, "cmdScaleKeypad");
  EXPECT_EQ(md.txtScale->text(), "abc");
  answerEntry("4000");
  click(&md, "cmdScaleKeypad");
  EXPECT_EQ(md.txtScale->text(), "4000");
  click(&md, "cmdSave");
  EXPECT_FALSE(md.Visible());
  EXPECT_EQ(config("MDRIVE1", "Scale"), "4000");
  EXPECT_EQ(config("SYSTEM", "Metric"), "1");
  EXPECT_TRUE(apis().setup->MDriveSetupSaved());
  ASSERT_TRUE(station->home().HomeRequestShown());

  const size_t from = sim->receivedLines().size();
  click(&station->home(), "Command1");
  EXPECT_TRUE(received(from, "V5=2"));
  EXPECT_FALSE(apis().setup->MDriveSetupSaved());
  settings().setMetricUnits("0");
}

// The MicroLynx set-up: CANCEL puts the unit back; another drive type saved asks for start-up
// again; the I/O option is chosen here when the drive did not report it.
TEST_F(SetupServiceTest, MicroLynxSetupChoosesTheDriveType) {
  settings().setDriveType("MicroLynx");
  settings().setMetricUnits("0");
  settings().setIOOption(0);
  apis().setup->DisplayMLEncoder();
  auto& ml = screenOf<frmMLEncoder>(screen::frmMLEncoder);
  ASSERT_TRUE(ml.Visible());
  EXPECT_TRUE(ml.optMicroLynx->isChecked());
  EXPECT_TRUE(ml.cboIOOption->isEnabled());
  shoot(ml, "frmMLEncoder");
  pick(ml, "optMillimeters");
  EXPECT_EQ(settings().MetricUnits(), "1");
  click(&ml, "cmdCancel");
  EXPECT_EQ(settings().MetricUnits(), "0");
  EXPECT_TRUE(station->home().Visible());

  apis().setup->DisplayMLEncoder();
  pick(ml, "optMDrive");
  choose(ml.cboIOOption, "2");
  restart().setEnabled(false);
  click(&ml, "cmdSave");
  EXPECT_EQ(config("SYSTEM", "DriveType"), "MDRIVE");
  EXPECT_EQ(config("SYSTEM", "IO_Option"), "2");
  EXPECT_TRUE(restart().enabled());
  EXPECT_FALSE(apis().setup->MDriveSetupSaved());
}

// The jog screen: "B6=1" when shown, "B6=0" on Done; its position "Current Pos: " and the
// number in English, the number alone in Spanish.
TEST_F(SetupServiceTest, JogScreenSwitchesTheJog) {
  driveOnPty();
  station->DisplayScreen(screen::frmMain);
  size_t from = sim->receivedLines().size();
  click(&station->main(), "cmdJog");
  auto& jog = screenOf<setup::frmJog>(screen::frmJog);
  ASSERT_TRUE(jog.Visible());
  EXPECT_TRUE(received(from, "B6=1"));
  sim->command("pos 34660");
  run(100);
  EXPECT_EQ(ui::caption(jog.lblPos), "Current Pos: 10.000");
  station->SetSpanish();
  EXPECT_EQ(ui::caption(jog.lblPos), "10.000");
  station->SetEnglish();
  shoot(jog, "frmJog");
  from = sim->receivedLines().size();
  click(&jog, "cmdDone");
  EXPECT_TRUE(received(from, "B6=0"));
  EXPECT_FALSE(jog.Visible());
  EXPECT_TRUE(station->main().Visible());
}

// The calibration screen: created at start-up with its loaded flag, its lamp following the
// drive in both languages, its position label in both wordings, MAIN SCREEN back.
TEST_F(SetupServiceTest, CalibrationScreenLampAndPosition) {
  driveOnPty();
  auto& scale = screenOf<setup::frmScale>(screen::frmScale);
  scale.Display();
  EXPECT_TRUE(scale.ScaleFormLoaded);
  sim->command("say O1");
  run(100);
  EXPECT_EQ(ui::caption(scale.lblLamp), "ON Target");
  EXPECT_EQ(ui::backColor(scale.Shape1), 0x00FF00u);
  station->SetSpanish();
  sim->command("say O0");
  run(100);
  EXPECT_EQ(ui::caption(scale.lblLamp), "en Blanco");
  EXPECT_EQ(ui::backColor(scale.Shape1), 0x0000FFu);
  sim->command("pos 6932");
  run(100);
  EXPECT_EQ(ui::caption(scale.lblPos), "Possition Actual: 2.000");
  station->SetEnglish();
  EXPECT_EQ(ui::caption(scale.lblPos), "Current Pos: 2.000");
  shoot(scale, "frmScale");
  click(&scale, "cmdMainScreen");
  EXPECT_FALSE(scale.Visible());
  EXPECT_TRUE(station->main().Visible());
}

// The MicroLynx test screen from the home screen's Diagnostics and back; the coupler-index
// warning in front at the top left, 400 by 700 twips smaller than the frame, OK closing it.
TEST_F(SetupServiceTest, DiagnosticsAndIndexWarning) {
  station->home().Display();
  station->home().Command2_Click();
  auto& diag = screenOf<setup::frmDiagnostics>(screen::frmDiagnostics);
  ASSERT_TRUE(diag.Visible());
  shoot(diag, "frmDiagnostics");
  click(&diag, "cmdDone");
  EXPECT_FALSE(diag.Visible());
  EXPECT_TRUE(station->home().Visible());

  auto& index = *station->screens().get<frmIndexMsg>(screen::frmIndexMsg);
  index.ShowWarning("Warning: The gearbox coupler may have slipped");
  ASSERT_TRUE(index.Visible());
  const auto& frame = station->parentForm();
  EXPECT_EQ(index.Left(), 1);
  EXPECT_EQ(index.Top(), 1);
  EXPECT_NEAR(index.Width(), frame.Width() - 400, 15);
  EXPECT_NEAR(index.Height(), frame.Height() - 700, 15);
  EXPECT_NEAR(index.Command1->x() * 2 + index.Command1->width(), index.width(), 2);
  shoot(index, "frmIndexMsg");
  click(&index, "Command1");
  EXPECT_FALSE(index.Visible());
}

// The rules: a scale is a plain number above 0; the set-up read and stored whole.
TEST(EncoderSetupRules, ScaleAndStore) {
  using setup::ParseEncoderScale;
  for (const char* bad : {"", "abc", "0", "-5", "12x", "1e12"})
    EXPECT_FALSE(ParseEncoderScale(bad)) << bad;
  EXPECT_EQ(ParseEncoderScale(" 3466.5 "), 3466.5);
  Units units;
  Settings s(units);
  setup::StoreEncoderSetup(s, {true, 4000, 3, "MicroLynx"});
  const auto v = setup::ReadEncoderSetup(s);
  EXPECT_TRUE(v.metric);
  EXPECT_EQ(v.scale, 4000);
  EXPECT_EQ(v.ioOption, 3);
  EXPECT_EQ(v.driveType, "MicroLynx");
}

}  // namespace
}  // namespace tsst::test
