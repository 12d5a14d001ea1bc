// The homing and motion downloads against a drive line and the PLC simulator: every line and
// every PLC word, in the order they leave the station.
#include <QCoreApplication>
#include <QLabel>
#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

#include "config/config_store.h"
#include "config/messages.h"
#include "platform/ui/controls.h"
#include "shell/shell_screens.h"
#include "tests/support/drive_link_fixture.h"
#include "tools/plc_sim/plc_simulator.h"

namespace tsst::test {
namespace {

using Lines = std::vector<std::string>;

const char* const kNegativeOffset =
    "Detected that the Home Offset is less than zero and the setting (NegativeOffsetAllowed) in "
    "the Config.ini file is set to False.";

// The drive on COM9 and the PLC simulator on COM4; what both receive lands in one timeline:
// drive lines as sent ("R2 =166464"), PLC words as written ("V0400=0050") and reads
// ("read V0500").
class DownloadTest : public DriveLinkTest {
 protected:
  void SetUp() override {
    DriveLinkTest::SetUp();
    portsLeadNowhere();
    ApisOf(*station).plc.wire(station->plc());
    attachLine();
    line->onReceive = [this](const std::string& bytes) {
      for (char c : bytes) {
        if (c != '\r') {
          pending += c;
          continue;
        }
        timeline.push_back(pending);
        pending.clear();
      }
    };
    sim.setLog([this](const std::string& l) { plcLog(l); });
    settings().setPLCPort("4");
    settings().setPLCBaud("19200");
    settings().setDemoMode(false);
  }

  // Loads Config.ini with only the given [SYSTEM] keys besides the demonstration switch: every
  // other setting takes its default.
  void loadDefaults(const std::string& systemKeys = "") {
    writeText(home() / "C" / "Data" / "Config.ini", "[SYSTEM]\r\nDemo=False\r\n" + systemKeys);
    ASSERT_TRUE(LoadConfigFile(station->services(), station->notices()));
    ASSERT_FALSE(settings().DemoMode());
  }
  void connectPlc() {
    ASSERT_TRUE(station->plc().FindPLCPort());
    timeline.clear();
    sim.clearFrames();
  }
  Lines take() {
    Lines out;
    out.swap(timeline);
    return out;
  }

  void plcLog(const std::string& l) {
    // "V0400 := 0050"
    if (auto at = l.find(" := "); at != std::string::npos && l[0] == 'V') {
      timeline.push_back(l.substr(0, at) + "=" + l.substr(at + 4));
      return;
    }
    // "RX HEADER 01 30 31 30 ..." with "0" (read) in byte 4: the address field in bytes 6-9.
    if (l.rfind("RX HEADER ", 0) != 0) return;
    std::istringstream in(l.substr(10));
    std::string h, hex;
    while (in >> hex) h += static_cast<char>(std::stoi(hex, nullptr, 16));
    if (h.size() < 9 || h[3] != '0') return;
    std::ostringstream octal;
    octal << std::oct << (std::stoi(h.substr(5, 4), nullptr, 16) - 1);
    std::string a = octal.str();
    if (a.size() < 4) a.insert(0, 4 - a.size(), '0');
    timeline.push_back("read V" + a);
  }
  std::string redBox() { return ui::caption(station->notices().redBox().Label1).toStdString(); }

  plcsim::PlcSimulator sim;
  std::unique_ptr<plcsim::InProcessPlc> plcLine = std::make_unique<plcsim::InProcessPlc>(sim, 4);
  Lines timeline;
  std::string pending;
};

const Lines kDefaultHoming = {"R1= -1", "R2 =166464", "V6 =0", "G0=0", "B4 =166464", "B5 =0"};
const Lines kDefaultMotion = {"A =312120", "D =312120", "Vm =104040", "Rc =100", "Hc =80"};

TEST_F(DownloadTest, DefaultSettingsSendExactlyTheirLines) {
  loadDefaults();
  commands().SendHomingParameters();
  EXPECT_EQ(take(), kDefaultHoming);
  station->commands().MotionSettingsChanged();
  station->commands().SetLoadSpeedActive(true);
  commands().SendMotionParameters();
  EXPECT_EQ(take(), kDefaultMotion);
  EXPECT_FALSE(station->commands().MotionParametersDue());
  EXPECT_FALSE(station->commands().MotionParametersDue());
  EXPECT_TRUE(sim.frames().empty());  // no PLC without its option
  EXPECT_FALSE(station->notices().redBox().Visible());
}

TEST_F(DownloadTest, PlcOptionResetsThePlcAndWritesItsTimers) {
  loadDefaults("IO_Option=1\r\n");
  connectPlc();
  const Lines timers = {"V0400=0050", "V0401=0100", "V0402=0050", "V0407=0200"};
  const int64_t before = clock.nowMs();
  EXPECT_TRUE(commands().SendHomingParameters());
  Lines want = {"R1= -1", "R2 =166464", "V6 =0", "G0=1", "B4 =166464", "B5 =0",
                "read V0500", "read V0501", "V1201=0000", "V1200=0106", "V1200=0107"};
  want.insert(want.end(), timers.begin(), timers.end());
  EXPECT_EQ(take(), want);
  EXPECT_GE(clock.nowMs() - before, 2000);  // the PLC's reset is given its two seconds

  commands().SendMotionParameters();
  want = kDefaultMotion;
  want.insert(want.end(), timers.begin(), timers.end());
  EXPECT_EQ(take(), want);

  // The saw time-out in tenths of a second.
  settings().setSawTimeoutSeconds(5);
  commands().SendMotionParameters();
  EXPECT_EQ(take().back(), "V0407=0050");
  EXPECT_EQ(endProgramCalls, 0);
}

TEST_F(DownloadTest, APlcProgramThatDoesNotFitEndsTheHomingDownload) {
  loadDefaults("IO_Option=1\r\n");
  connectPlc();
  sim.setProgram(0, 0x0020);
  EXPECT_FALSE(commands().SendHomingParameters());  // the stop does not home
  EXPECT_EQ(endProgramCalls, 1);
  EXPECT_EQ(take().back(), "read V0501");  // nothing after the check
}

TEST_F(DownloadTest, IoOptionThreeSendsTheDriveTimersAndKeepsTheFirstOne) {
  loadDefaults("IO_Option=3\r\n");
  connectPlc();
  commands().SendHomingParameters();
  Lines want = kDefaultHoming;
  want[3] = "G0=2";
  EXPECT_EQ(take(), want);
  commands().SendMotionParameters();
  want = kDefaultMotion;
  for (const char* l : {"QA=500", "QB=1000", "QC=500"}) want.push_back(l);
  EXPECT_EQ(take(), want);

  // A first timer of 0 becomes 10, and the next save keeps it.
  settings().setIOTimer1(0);
  settings().setSawTimeoutSeconds(5);
  commands().SendMotionParameters();
  Lines got = take();
  EXPECT_EQ(Lines(got.end() - 4, got.end()), (Lines{"QA=100", "QB=1000", "QC=500", "QF=5"}));
  EXPECT_EQ(settings().IOTimer1(), 10);
  SaveConfig(station->services());
  settings().setIOTimer1(0);
  ASSERT_TRUE(LoadConfigFile(station->services(), station->notices()));
  EXPECT_EQ(settings().IOTimer1(), 10);
  EXPECT_TRUE(sim.frames().empty());  // the drive runs the I/O itself

  // The bundle loader's timers in milliseconds, rounded to the even neighbour.
  settings().setBundleLoaderEdition(true);
  settings().setTimerASeconds(2);
  settings().setTimerBSeconds(0.0125);
  commands().SendMotionParameters();
  got = take();
  EXPECT_EQ(Lines(got.end() - 6, got.end()),
            (Lines{"QA=100", "QB=1000", "QC=500", "K2=2000", "K3=12", "QF=5"}));
  // A timer beyond the 16-bit word is reported and left out; the download goes on.
  settings().setTimerASeconds(40);
  commands().SendMotionParameters();
  got = take();
  EXPECT_EQ(Lines(got.end() - 3, got.end()), (Lines{"QC=500", "K3=12", "QF=5"}));
  EXPECT_NE(redBox().find("K2"), std::string::npos) << redBox();
}

// Settings set one by one on a station without Config.ini: each line as the drive reads it.
TEST_F(DownloadTest, EachLineTakesItsSpacedFormAndItsRounding) {
  auto& s = settings();
  s.setDriveScale(0, 3468);
  s.setDriveStroke(0, 48);
  s.setHiLimit(0, 47.5);
  s.setIOOption(0);
  auto homing = [&] {
    commands().SendHomingParameters();
    return take();
  };
  s.setSTExtrusion(0, false);
  EXPECT_EQ(homing(), (Lines{"R1=1", "R2 =166464", "V6 =0", "G0=0", "B4 =164730", "B5 =0"}));
  s.setInvertDirection(0, true);
  EXPECT_EQ(homing()[0], "R1=-1");
  s.setSTExtrusion(0, true);  // whatever the direction
  EXPECT_EQ(homing()[0], "R1= -1");

  s.setHomeOffset(0, 0.25);
  s.setLoLimit(0, 0.5);
  s.setHighHomingCurrent(0, true);
  Lines got = homing();
  EXPECT_EQ(got[2], "V6 =867");
  EXPECT_EQ(got[5], "B5 =1734");
  EXPECT_EQ(got.back(), "QH=1");
  s.setHomeOffset(0, -0.25);
  EXPECT_EQ(homing()[2], "V6 =-867");

  // Option 4 has no G0 line and no PLC.
  connectPlc();
  s.setIOOption(4);
  got = homing();
  EXPECT_EQ(got, (Lines{"R1= -1", "R2 =166464", "V6 =-867", "B4 =164730", "B5 =1734", "QH=1"}));
  EXPECT_TRUE(sim.frames().empty());

  // Motion: the negative offset is reported, the download goes on.
  s.setDriveAccel(0, 0.0001);  // rounds to no digit: sent as 0
  s.setDriveDecel(0, -866.9 / 3468);
  s.setDriveSpeed(0, 30);
  s.setRunCurrent(0, 100);
  s.setHoldCurrent(0, 80);
  commands().SendMotionParameters();
  EXPECT_EQ(take(), (Lines{"A =0", "D =-867", "Vm =104040", "Rc =100", "Hc =80"}));
  EXPECT_TRUE(station->notices().redBox().Visible());
  EXPECT_EQ(redBox(), kNegativeOffset);

  // The unload distance comes first in the bright-clip edition.
  s.setBrightclipEdition(true);
  s.setUnloadDistance(5);
  station->services().units.useForTests(station->services().units.UnitsFactor(), 3468);
  commands().SendMotionParameters();
  EXPECT_EQ(take().front(), "KS =17340");
}

// A timer of five digits cannot be written: the operator is told, only that timer is left out.
TEST_F(DownloadTest, ATimerTooLongForThePlcIsReportedAndSkipped) {
  loadDefaults("IO_Option=1\r\n");
  connectPlc();
  settings().setIOTimer2(10000);
  settings().setSawTimeoutSeconds(1000);
  commands().SendMotionParameters();
  Lines want = kDefaultMotion;
  for (const char* l : {"V0400=0050", "V0402=0050"}) want.push_back(l);
  EXPECT_EQ(take(), want);
  EXPECT_TRUE(station->notices().redBox().Visible());
  EXPECT_NE(redBox().find("V407"), std::string::npos) << redBox();
  EXPECT_NE(redBox().find("10000"), std::string::npos) << redBox();
  settings().setIOTimer2(9999.4);
  settings().setSawTimeoutSeconds(3);
  commands().SendMotionParameters();
  EXPECT_EQ(Lines(timeline.end() - 4, timeline.end()),
            (Lines{"V0400=0050", "V0401=9999", "V0402=0050", "V0407=0030"}));
}

// A PLC that does not answer where the downloads check its program: a silent PLC, and a PLC
// whose line went away (the simulator's pseudo-terminal closed under the open port, so that
// every write fails). Nothing escapes, the operator sees the red message, the program goes on.
class PlcNotAnsweringTest : public DownloadTest {
 protected:
  enum class Way { Silent, LineGone };
  void SetUp() override {
    DownloadTest::SetUp();
    loadDefaults("IO_Option=1\r\n");
    // The simulator on a pseudo-terminal answers while the station pauses; the kernel carries
    // the bytes on real time, so each pause lasts a little of it.
    clock.setSleepHook([](int ms) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::microseconds(100 * std::min(ms, 2)));
    });
  }
  void TearDown() override {
    station->plc().port().close();
    ptyLink.reset();
    DownloadTest::TearDown();
  }
  void plcStops(Way way) {
    ptyLink.reset();
    station->plc().port().close();
    if (way == Way::Silent) {
      settings().setPLCPort("4");
      connectPlc();
      sim.setSilent(true);
      return;
    }
    settings().setPLCPort("5");
    std::filesystem::remove(home() / "ports" / "COM5");
    ptyLink = std::make_unique<plcsim::PtyLink>(ptySim, 19200);
    std::string error;
    ASSERT_TRUE(ptyLink->open(5, &error)) << error;
    ASSERT_TRUE(station->plc().FindPLCPort());
    lineGoes(ptyLink);
    clock.pumpEvents();
    timeline.clear();
  }
  static constexpr const char* kWays[] = {"silent", "line gone"};

  plcsim::PlcSimulator ptySim;
  std::unique_ptr<plcsim::PtyLink> ptyLink;
};

TEST_F(PlcNotAnsweringTest, TheHomingDownloadStopsBeforeThePlcsPartAndSaysSo) {
  for (Way way : {Way::Silent, Way::LineGone}) {
    SCOPED_TRACE(kWays[static_cast<int>(way)]);
    plcStops(way);
    sim.clearFrames();
    station->notices().redBox().Hide();
    bool mayHome = true;
    EXPECT_NO_THROW(mayHome = commands().SendHomingParameters());
    EXPECT_FALSE(mayHome);
    // The drive's lines up to the check; no PLC word after it, nor any try at one: the silent
    // PLC heard the one enquiry of the read of V0500.
    EXPECT_EQ(take(), (Lines{"R1= -1", "R2 =166464", "V6 =0", "G0=1", "B4 =166464", "B5 =0"}));
    if (way == Way::Silent) {
      EXPECT_EQ(std::count(sim.frames().begin(), sim.frames().end(), "RX ENQ 4E 21 05"), 1);
    }
    EXPECT_TRUE(station->notices().redBox().Visible());
    EXPECT_EQ(redBox(), "The PLC is not answering.");
    EXPECT_EQ(endProgramCalls, 0);
    sim.setSilent(false);
  }
}

// The drive's end-of-start report: the PLC program could not be checked, so nothing about it is
// decided; the program goes on, the drive's own checks and the motion download run, and the
// operator is told. The report is handled, not logged as an unknown line.
TEST_F(PlcNotAnsweringTest, TheEndOfStartStillDownloadsTheMotionAndSaysSo) {
  startUp().DriveProgramVersion = 38;
  for (Way way : {Way::Silent, Way::LineGone}) {
    SCOPED_TRACE(kWays[static_cast<int>(way)]);
    plcStops(way);
    station->notices().redBox().Hide();
    EXPECT_NO_THROW(report("ES"));
    const Lines got = take();
    ASSERT_GE(got.size(), kDefaultMotion.size());
    EXPECT_EQ(Lines(got.begin(), got.begin() + static_cast<long>(kDefaultMotion.size())),
              kDefaultMotion);
    EXPECT_TRUE(station->notices().redBox().Visible());
    EXPECT_EQ(redBox(), "The PLC is not answering.");
    EXPECT_EQ(endProgramCalls, 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(log().find("InBuffer:ES"), std::string::npos) << log();
    sim.setSilent(false);
  }
}

TEST_F(DownloadTest, MoveToLowLimitStopsTheRunsThenSendsTheStoredLimit) {
  settings().setDriveScale(0, 3468);
  station->services().units.useForTests(station->services().units.UnitsFactor(), 3468);
  settings().setLoLimit(0, 0.5);
  calls.clear();
  commands().MoveToLowLimit();
  EXPECT_EQ(take(), Lines{"v1=1734"});
  EXPECT_NE(std::find(calls.begin(), calls.end(), "frmWorkOrder.cmdCancel_Click"), calls.end());
  settings().setLoLimit(0, 0);
  commands().MoveToLowLimit();
  EXPECT_EQ(take(), Lines{"v1=1"});

  // With the PLC, its low-limit word first and 300 ms for the PLC.
  settings().setIOOption(1);
  connectPlc();
  settings().setLoLimit(0, 0.5);
  const int64_t before = clock.nowMs();
  commands().MoveToLowLimit();
  EXPECT_EQ(take(), (Lines{"V1210=0002", "v1=1734"}));
  EXPECT_GE(clock.nowMs() - before, 300);
}

TEST_F(DownloadTest, EveryLineAddsAProgressDotOnTheHomeScreen) {
  loadDefaults();
  auto& home = station->home();
  home.Display();
  home.control("Command1")->setEnabled(false);
  commands().SendMotionParameters();
  EXPECT_EQ(ui::caption(home.control("Label2")), ".....");
}

}  // namespace
}  // namespace tsst::test
