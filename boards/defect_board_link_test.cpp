// The defect board's link in a whole station, against its simulator on a pseudo-terminal: the
// strict reading of its lines and the positions at both scales and in millimetres, noise and
// split lines, a burst, the controls test's lamp, the identification with its 2 s time-out,
// the reset, and the start-up's open with its failure switching the board off.
#include "boards/defect_board_link.h"

#include <QPushButton>
#include <filesystem>
#include <thread>

#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "shell/device_connection.h"
#include "shell/frm_home.h"
#include "shell/placeholders.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tools/defect_sim/defect_peer.h"

namespace tsst::test {
namespace {

constexpr int kBoardPort = 7;

TEST(DefectBoardLine, OnlyAMarkAndAPlainNumberIsALine) {
  struct Case {
    const char* line;
    bool taken;
    const char* message;
    double count;
  };
  const Case cases[] = {
      {"KS12345", true, "KS", 12345},
      {"KE500", true, "KE", 500},
      {"KS  12.5 ", true, "KS", 12.5},
      {"KE.5", true, "KE", 0.5},
      {"KS", false, "", 0},
      {"K", false, "", 0},
      {"XX12", false, "", 0},
      {"ks12", false, "", 0},
      {"KS12a", false, "", 0},
      {"KS1 2", false, "", 0},
      {"KS1.2.3", false, "", 0},
      {"KS.", false, "", 0},
      {"KS-5", false, "", 0},
      {"KS1234567890123", false, "", 0},
      {"Manual Defect V1", false, "", 0},
  };
  for (const Case& c : cases) {
    const auto got = DefectBoardLink::ParseLine(c.line);
    ASSERT_EQ(got.has_value(), c.taken) << c.line;
    if (!got) continue;
    EXPECT_EQ(got->message, c.message) << c.line;
    EXPECT_DOUBLE_EQ(got->count, c.count) << c.line;
  }
}

// What the board's marks reach: every defect message with its position.
class NotingDefecting : public DefectingStandIn {
 public:
  void ProcessDefectInput(const std::string& message, double position) override {
    marks.emplace_back(message, position);
  }
  std::vector<std::pair<std::string, double>> marks;
};

class DefectBoardLinkTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    portsLeadNowhere();
    settings().setDemoMode(false);
    settings().setDefectPort(std::to_string(kBoardPort));
    settings().setDriveScale(0, 3468);
    services().units.useForTests(3468, 3468);
    pty = std::make_unique<defectsim::PtyLink>(sim, 9600);
    ASSERT_TRUE(pty->open(kBoardPort));
  }
  void TearDown() override {
    link().port().close();
    pty.reset();
    StationTest::TearDown();
  }
  DefectBoardLink& link() { return station->defectBoard(); }
  void openWithNotingInput() {
    apis().defecting.wire(noting);
    ASSERT_TRUE(link().OpenComm());
  }
  // Waits (real time: the line is a real device) until n marks have come.
  bool awaitMarks(size_t n) {
    for (int i = 0; i < 400 && noting.marks.size() < n; ++i) {
      host().pumpEvents();
      if (noting.marks.size() < n) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return noting.marks.size() >= n;
  }
  void settle() {
    for (int i = 0; i < 20; ++i) {
      host().pumpEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  defectsim::DefectBoardPeer sim;
  std::unique_ptr<defectsim::PtyLink> pty;
  NotingDefecting noting;
};

// A count is a position at both scales and in millimetres; noise, junk and a lone CR change
// nothing about the lines around them.
TEST_F(DefectBoardLinkTest, MarksBecomePositionsAtBothScalesThroughNoiseAndJunk) {
  openWithNotingInput();
  struct Case {
    double scale;
    bool millimetres;
    double position;
  };
  const Case cases[] = {{3468, false, 0.570}, {2000, false, 19.441}, {3000, false, 19.441},
                        {3468, true, 14.478}};
  for (const Case& c : cases) {
    noting.marks.clear();
    settings().setDriveScale(0, c.scale);
    services().units.useForTests(c.millimetres ? 3468 / 25.4 : 3468, 3468);
    EXPECT_NEAR(link().CountToPosition(12345), c.position, 1e-9) << c.scale;
    sim.sendMark("KS", "12345");
    ASSERT_TRUE(awaitMarks(1));
    EXPECT_EQ(noting.marks[0].first, "KS");
    EXPECT_NEAR(noting.marks[0].second, c.position, 1e-9) << c.scale << " " << c.millimetres;
  }
  services().units.useForTests(3468, 3468);
  settings().setDriveScale(0, 2000);
  noting.marks.clear();
  sim.sendRaw("<KE500>\n\r");
  sim.sendRaw("\r");
  sim.command("junk XYZ");
  sim.command("junk KSabc");
  sim.command("junk K");
  sim.setNoise(true);
  sim.setSplit(2);
  sim.sendMark("KS", "635");
  ASSERT_TRUE(awaitMarks(2));
  settle();
  ASSERT_EQ(noting.marks.size(), 2u);
  EXPECT_EQ(noting.marks[0], (std::pair<std::string, double>{"KE", 0.787}));
  EXPECT_EQ(noting.marks[1], (std::pair<std::string, double>{"KS", 1.0}));
}

// A burst of marks written at once is read whole, in order, in slices of the drain.
TEST_F(DefectBoardLinkTest, ABurstIsReadWholeInOrder) {
  openWithNotingInput();
  settings().setDriveScale(0, 2000);
  std::string burst;
  for (int i = 1; i <= 60; ++i) burst += (i % 2 ? "KS" : "KE") + std::to_string(i * 635) + "\r";
  ASSERT_GT(burst.size(), size_t{serial::DeviceLink::kDrainLimit});
  sim.sendRaw(burst);
  ASSERT_TRUE(awaitMarks(60));
  for (int i = 1; i <= 60; ++i) {
    EXPECT_EQ(noting.marks[static_cast<size_t>(i - 1)].first, i % 2 ? "KS" : "KE");
    EXPECT_NEAR(noting.marks[static_cast<size_t>(i - 1)].second, i, 1e-9);
  }
}

// A mark under way ("KS12") and a flood of "KE635" lines past the port's buffer whose kept part
// begins inside one: their halves made "KS1235", a mark nobody made. After the loss only whole
// lines are read: every mark is an end at 1 inch. (An in-process line on the board's port.)
TEST_F(DefectBoardLinkTest, AfterAnOverrunOnlyWholeLinesAreMarks) {
  const auto line = serial::InProcessLine::attach(kBoardPort);
  openWithNotingInput();
  settings().setDriveScale(0, 2000);
  line->send("KS12");
  for (int i = 0; i < 4; ++i) host().pumpEvents();
  ASSERT_EQ(link().pending(), "KS12");
  const size_t cap = serial::SerialPort::kInBufferSize;
  std::string flood;
  while (flood.size() < cap + 100) flood += "KE635\r";
  while (flood.compare(flood.size() - cap, 3, "35\r") != 0) flood += '\n';
  line->send(flood);
  for (int i = 0; i < 1000 && link().port().inBufferCount() > 0; ++i) host().pumpEvents();
  EXPECT_EQ(link().port().inBufferCount(), 0);
  EXPECT_GT(link().port().overrunCount(), 0u);
  ASSERT_FALSE(noting.marks.empty());
  for (const auto& mark : noting.marks) EXPECT_EQ(mark, (std::pair<std::string, double>{"KE", 1.0}));
  link().port().close();
}

// With the controls test open a mark only lights its lamp: green for a start, grey for an end.
TEST_F(DefectBoardLinkTest, TheControlsTestShowsTheButtonsOnItsLamp) {
  openWithNotingInput();
  setup::frmJoystickTest& testScreen = test::JoystickTestScreen(*station);
  QWidget* lamp = testScreen.control("Shape2");
  ASSERT_NE(lamp, nullptr);
  testScreen.Display();
  sim.sendMark("KS", "100");
  for (int i = 0; i < 200 && ui::backColor(lamp) != 0x00FF00; ++i) settle();
  EXPECT_EQ(ui::backColor(lamp), 0x00FF00u);
  sim.sendMark("KE", "100");
  for (int i = 0; i < 200 && ui::backColor(lamp) != 0x404040; ++i) settle();
  EXPECT_EQ(ui::backColor(lamp), 0x404040u);
  EXPECT_TRUE(noting.marks.empty());
}

// The identification: the answer without its CR, an answer led by LF kept as it came, and a
// mute board given up after 2 s of the host clock; the reset goes out as "R".
TEST_F(DefectBoardLinkTest, VersionAnsweredRefusedOrTimedOutAndReset) {
  openWithNotingInput();
  EXPECT_EQ(link().RequestVersion(), defectsim::DefectBoardPeer::kDefaultVersion);
  EXPECT_TRUE(link().reading());
  sim.setVersion("\nManual Defect V3");
  sim.setNoise(false);
  // The version line is sent as it stands: the LF leads it.
  const std::string led = link().RequestVersion();
  EXPECT_EQ(led, "\nManual Defect V3");
  EXPECT_NE(led.rfind("Manual Defect", 0), 0u);
  sim.setMute(true);
  const int64_t before = host().nowMs();
  EXPECT_EQ(link().RequestVersion(), "");
  EXPECT_GE(host().nowMs() - before, DefectBoardLink::kVersionTimeoutMs);
  EXPECT_LT(host().nowMs() - before, DefectBoardLink::kVersionTimeoutMs + 100);
  EXPECT_EQ(sim.versionRequests(), 3);
  // Marks are read again afterwards.
  sim.setMute(false);
  sim.sendMark("KE", "21671");
  ASSERT_TRUE(awaitMarks(1));
  EXPECT_NEAR(noting.marks[0].second, 1.0, 1e-9);
  link().ResetBoard();
  for (int i = 0; i < 100 && sim.resets() == 0; ++i) settle();
  EXPECT_EQ(sim.resets(), 1);
}

// The start-up's step: connected on the home button; a port that does not open switches the
// board off in Config.ini and shows the failure; no port and demonstration mode open nothing.
TEST_F(DefectBoardLinkTest, StartUpOpensTheBoardOrSwitchesItOff) {
  settings().setDriveType("MDRIVE");
  settings().setTSPortSearch(false);
  services().folders.useForTests("C:\\Data", false);
  fs::makeFolder("C:\\Data");
  QPushButton* button = station->home().cmdDefecting;
  DeviceConnection(*station).Run();
  EXPECT_EQ(ui::caption(button).toStdString(), "DEFECTING - CONNECTED TO COMM 7");
  EXPECT_EQ(ui::backColor(button), ui::vbGreen);
  EXPECT_TRUE(link().port().portOpen());
  link().port().close();
  lineGoes(pty);
  DeviceConnection(*station).Run();
  EXPECT_EQ(ui::caption(button).toStdString(), "DEFECTING - FAILED");
  EXPECT_EQ(ui::backColor(button), ui::vbRed);
  EXPECT_EQ(settings().DefectPort(), "0");
  const std::string ini =
      fs::readFile(fs::mapPathOrInvalid(services().folders.ConfigIniPath())).value_or("");
  EXPECT_NE(ini.find("DEFPort=0"), std::string::npos) << ini;
  // Demonstration mode and no port: closed, untouched.
  EXPECT_FALSE(link().OpenComm());
  settings().setDefectPort(std::to_string(kBoardPort));
  settings().setDemoMode(true);
  EXPECT_FALSE(link().OpenComm());
  EXPECT_EQ(settings().DefectPort(), std::to_string(kBoardPort));
  EXPECT_FALSE(link().port().portOpen());
}

}  // namespace
}  // namespace tsst::test
