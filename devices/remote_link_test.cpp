// The remote station's link in a whole station: its port, the line it assembles, each command
// with its reply or drive command, the gates on moves, output and homing, and the drive's
// reports reaching the station, against the remote station's and the drive's simulators.
#include "devices/remote_link.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "config/messages.h"
#include "shell/device_connection.h"
#include "shell/frm_home.h"
#include "tests/support/drive_link_fixture.h"
#include "tests/support/drive_speed.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tools/drive_sim/drive_simulator.h"
#include "tools/remote_sim/remote_simulator.h"
#include "vadadevoru/reactions/alarm_screens.h"

namespace tsst::test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kRemotePort = 6;
constexpr double kCountsPerInch = 2000;

// The drive as the link reaches it: commands noted, with the clock and what the station had
// received by then; a hook runs inside a command, where the real command set lets events run.
class NotingDrive : public DriveStandIn {
 public:
  using DriveApi::SendCommand;
  bool SendCommand(long cmd, std::string& value) override {
    sent.push_back(std::to_string(cmd) + ":" + value);
    at.push_back(host().nowMs());
    if (during) during(cmd);
    host().pumpEvents();
    return true;
  }
  double CurrentPositionCounts() const override { return position; }
  std::vector<std::string> sent;
  std::vector<int64_t> at;
  std::function<void(long)> during;
  double position = 0;
};

class FixedOffset : public OffsetsStandIn {
 public:
  double ActiveOffset() override { return offset; }
  double offset = 0;
};

class RemoteLinkTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    portsLeadNowhere();
    settings().setIOOption(4);
    settings().setRemoteSerialPort(kRemotePort);
    settings().setHiLimit(0, 48);
    settings().setLoLimit(0, 2);
    settings().setMachineIdentifier("SAW-7");
    useInches();
    apis().drive.wire(drive);
    apis().offsets.wire(offset);
    line = std::make_unique<remotesim::InProcessLink>(sim, kRemotePort);
    ASSERT_TRUE(remote().Connect());
  }
  void TearDown() override {
    remote().port().close();
    line.reset();
    StationTest::TearDown();
  }
  RemoteLink& remote() { return station->remote(); }
  void useInches() { services().units.useForTests(kCountsPerInch, kCountsPerInch); }
  void useMillimetres() { services().units.useForTests(kCountsPerInch / 25.4, kCountsPerInch); }

  // Bytes from the station, then everything it answers and the drive commands they gave.
  struct Outcome {
    Lines replies;
    std::vector<std::string> commands;
  };
  Outcome say(const std::string& bytes) {
    // A station that waits its turn: a drive exchange it started before is over.
    clock.advance(RemoteLink::kAnswerWaitMs);
    sim.clearReceived();
    drive.sent.clear();
    sim.sendRaw(bytes);
    // A receive event takes at most a slice of what waits; the rest follows on later ones.
    for (int i = 0; i < 4; ++i) host().pumpEvents();
    return {sim.receivedLines(), drive.sent};
  }

  NotingDrive drive;
  FixedOffset offset;
  remotesim::RemoteSimulator sim;
  std::unique_ptr<remotesim::InProcessLink> line;
};

// Every rule, with its reply or drive command, in each display unit and with an offset.
TEST_F(RemoteLinkTest, EveryCommandWithItsReplyOrDriveCommand) {
  struct Case {
    int status;
    std::string line;
    Lines inch, mm;                    // replies
    std::vector<std::string> inchCmd;  // drive commands (the same in both units unless mmCmd)
    std::vector<std::string> mmCmd;
  };
  drive.position = 24000;  // 12 inches
  offset.offset = 1.5;
  settings().setHiLimit(0, 120);
  const Case cases[] = {
      {9, "\x04" "1", {"TSSAW-7"}, {"TSSAW-7"}, {}, {}},
      {3, "D10", {"120.000"}, {"3048.000"}, {}, {}},
      {0, "D11", {"2.000"}, {"50.800"}, {}, {}},
      {0, "D12", {}, {}, {}, {}},
      // The position, even while an alarm stands; "P" likewise.
      {3, "G", {"G=12.000"}, {"G=304.800"}, {}, {}},
      {9, "P", {"G=12.000"}, {"G=304.800"}, {}, {}},
      // Moves: the offset added, in drive counts (lengths within the travel in either unit).
      {0, "G=62.5", {}, {}, {"54:128000"}, {"54:5039"}},
      {1, "G62", {}, {}, {"54:127000"}, {"54:5000"}},
      {0, "75.25", {}, {}, {"54:153500"}, {"54:6043"}},
      // Refused moves answer the status; a bare number waits for homing as "G" does.
      {3, "G12", {"S=3"}, {"S=3"}, {}, {}},
      {9, "G=5", {"S=9"}, {"S=9"}, {}, {}},
      {9, "25.25", {"S=9"}, {"S=9"}, {}, {}},
      {2, "7", {"S=2"}, {"S=2"}, {}, {}},
      // A value that is not wholly a number moves nowhere, nor "G=" alone, nor a number too
      // large for a length.
      {0, "G=", {}, {}, {}, {}},
      {0, "G=1X", {}, {}, {}, {}},
      {0, "GX", {}, {}, {}, {}},
      {0, "G=1E400", {}, {}, {}, {}},
      {0, "G=1E308", {}, {}, {}, {}},
      // The drive's inputs and output, and its enable.
      {9, "E", {}, {}, {"55:0"}, {}},
      {9, "I", {}, {}, {"56:0"}, {}},
      {0, "O", {}, {}, {"57:0"}, {}},
      {4, "O", {}, {}, {}, {}},
      {0, "O=5", {}, {}, {"58:1", "57:0"}, {}},
      {1, "O=-2", {}, {}, {"58:0", "57:0"}, {}},
      {0, "O=1", {}, {}, {"58:1", "57:0"}, {}},
      {0, "O=0.5", {}, {}, {}, {}},
      {0, "O=X", {}, {}, {}, {}},
      {0, "OX", {}, {}, {}, {}},
      {0, "O=", {}, {}, {}, {}},
      {9, "O=1", {}, {}, {}, {}},
      // Lines that come faster than this drive answers (it never does): a further request is
      // dropped while the last one waits; the disable is not held back, only its repeat.
      {0, "I\rE\rI\rE\rO=1\rO", {}, {}, {"56:0", "55:0"}, {}},
      // "S" and its like only answer the status, outside an alarm.
      {1, "S", {"S=1"}, {"S=1"}, {}, {}},
      {9, "S=0", {"S=9"}, {"S=9"}, {}, {}},
      {2, "S=1", {"S=2"}, {"S=2"}, {}, {}},
      {0, "XYZ", {}, {}, {}, {}},
  };
  for (bool mm : {false, true}) {
    mm ? useMillimetres() : useInches();
    for (const Case& c : cases) {
      SCOPED_TRACE((mm ? "mm " : "inch ") + c.line);
      remote().SetStatus(c.status);
      const Outcome got = say(c.line + "\r");
      EXPECT_EQ(got.replies, mm ? c.mm : c.inch);
      EXPECT_EQ(got.commands, mm && !c.mmCmd.empty() ? c.mmCmd : c.inchCmd);
      EXPECT_EQ(remote().Status(), c.status);
    }
  }
}

// A move beyond the travel (low limit 2 in, high limit 48 in, an offset of 1.5 display units)
// is refused before the drive hears of it: the station gets status 3 and the red box shows the
// main screen's refusal, as the drive's out-of-range report would give; a target at the high
// limit, or just above the low one, goes.
TEST_F(RemoteLinkTest, AMoveBeyondTheTravelIsRefusedWithStatus3) {
  offset.offset = 1.5;
  struct Case {
    bool mm;
    const char* line;
    const char* sent;  // nullptr: refused
  } cases[] = {
      {false, "G=0.5", nullptr},          {false, "G=0.501", "54:4002"},
      {false, "G=46.5", "54:96000"},      {false, "G=46.501", nullptr},
      {false, "50", nullptr},             {false, "G=-1.5", nullptr},
      {true, "G=49.3", nullptr},          {true, "G=49.4", "54:4008"},
      {true, "G=1217.7", "54:96000"},     {true, "1217.8", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mm ? "mm " : "inch ") + c.line);
    c.mm ? useMillimetres() : useInches();
    remote().SetStatus(0);
    station->notices().redBox().Hide();
    const Outcome got = say(std::string(c.line) + "\r");
    if (c.sent) {
      EXPECT_EQ(got.commands, std::vector<std::string>{c.sent});
      EXPECT_EQ(got.replies, Lines{});
      EXPECT_EQ(remote().Status(), 0);
      EXPECT_FALSE(station->notices().redBox().Visible());
    } else {
      EXPECT_EQ(got.commands, std::vector<std::string>{});
      EXPECT_EQ(got.replies, Lines{"S=3"});
      EXPECT_EQ(remote().Status(), 3);
      EXPECT_TRUE(station->notices().redBox().Visible());
      EXPECT_EQ(station->notices().redBox().Label1->text(),
                "Requested Position Exceeds the Maximum Travel.");
    }
  }
  // The refusal stands as the drive's would: further moves answer the status until the
  // station clears it, and the move after that goes.
  useInches();
  EXPECT_EQ(say("G=12\r").replies, Lines{"S=3"});
  EXPECT_EQ(say("S=0\r").replies, (Lines{"S=0", "S=0"}));
  EXPECT_FALSE(station->notices().redBox().Visible());
  EXPECT_EQ(say("G=12\r").commands, std::vector<std::string>{"54:27000"});
}

TEST_F(RemoteLinkTest, TheOutputRequestFollowsTheOutputAfterAPauseOf100Ms) {
  remote().SetStatus(0);
  say("O=1\r");
  ASSERT_EQ(drive.at.size(), 2u);
  EXPECT_EQ(drive.at[1] - drive.at[0], 100);
}

// Blanks, LF, "<" and ">" are dropped wherever they stand, case does not count, and a CR
// alone ends no line.
TEST_F(RemoteLinkTest, LineShapesAndUnreadCharacters) {
  remote().SetStatus(0);
  offset.offset = 1.5;
  struct Case {
    const char* bytes;
    std::vector<std::string> commands;
    Lines replies;
  };
  const Case cases[] = {
      {" g = 12.5\r", {"54:28000"}, {}},
      {"\n<G>=1\n\r", {"54:5000"}, {}},
      {"\r\r\n", {}, {}},
      {"\r", {}, {}},
      {"s\r", {}, {"S=0"}},
      {"d1", {}, {}},
      {"0\r", {}, {"48.000"}},  // the rest of "d10" arrives later
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const Outcome got = say(c.bytes);
    EXPECT_EQ(got.commands, c.commands);
    EXPECT_EQ(got.replies, c.replies);
  }
  // Under another I/O option the characters wait in the port, unread, and nothing is sent.
  settings().setIOOption(0);
  EXPECT_EQ(say("D10\r").replies, Lines{});
  EXPECT_EQ(remote().port().inBufferCount(), 4);
  settings().setIOOption(4);
  EXPECT_EQ(say("P\r").replies, (Lines{"48.000", "G=0.000"}));
  // A line longer than any command is dropped whole; the next one is taken.
  EXPECT_EQ(say("G=" + std::string(300, '1') + "\rP\r").replies, Lines{"G=0.000"});
  EXPECT_TRUE(drive.sent.empty());
}

TEST_F(RemoteLinkTest, HomeIsTakenOnlyWhereTheHomeScreensOkCould) {
  // The home screen is not asking: no homing, no reply, no change of status.
  remote().SetStatus(9);
  EXPECT_EQ(say("H\r").replies, Lines{});
  EXPECT_TRUE(drive.sent.empty());
  EXPECT_EQ(remote().Status(), 9);
  // It offers OK: the request presses it and the stop is off target.
  station->home().DisplayToReHome();
  ASSERT_TRUE(station->home().HomeRequestShown());
  EXPECT_EQ(say("h\r").replies, Lines{});
  EXPECT_FALSE(drive.sent.empty());
  EXPECT_EQ(remote().Status(), 1);
}

// "S=0" acknowledges an alarm by its screen's OK, which tells the station itself; the command
// then answers the status again.
TEST_F(RemoteLinkTest, AlarmsAcknowledgedThroughS0) {
  auto& stall = *reactions().alarms().stall;
  stall.Display();
  remote().SetStatus(2);
  EXPECT_EQ(say("S=0\r").replies, (Lines{"S=0", "S=0"}));
  EXPECT_FALSE(stall.Visible());
  // The stall screen's OK: its drive line first (the stop-all path it takes may then leave the
  // drive at its run speed).
  ASSERT_FALSE(drive.sent.empty());
  EXPECT_EQ(drive.sent.front(), "22:0");
  EXPECT_EQ(remote().Status(), 0);

  for (int status : {3, 4}) {
    SCOPED_TRACE(status);
    station->notices().ShowRedMessage("Requested Position Exceeds the Maximum Travel.");
    remote().SetStatus(status);
    EXPECT_EQ(say("S=0X\r").replies, (Lines{"S=0", "S=0"}));
    EXPECT_FALSE(station->notices().redBox().Visible());
    EXPECT_EQ(remote().Status(), 0);
  }
}

TEST_F(RemoteLinkTest, SendAndStatusOnlyWhileConnectedUnderTheRemoteOption) {
  remote().SendStatus(3);
  remote().SendStatus(0);
  remote().Send("G=1.000\r\n");
  host().pumpEvents();
  EXPECT_EQ(sim.receivedLines(), (Lines{"S=3", "S=3", "G=1.000"}));
  sim.clearReceived();
  settings().setIOOption(1);
  remote().Send("G=2.000\r\n");
  remote().port().close();
  settings().setIOOption(4);
  remote().SendStatus(4);
  host().pumpEvents();
  EXPECT_EQ(sim.receivedLines(), Lines{});
  EXPECT_EQ(remote().Status(), 4);
}

TEST_F(RemoteLinkTest, ConnectSetsThePortAndTellsAFailureInItsBox) {
  serial::SerialPort& p = remote().port();
  EXPECT_TRUE(p.portOpen());
  EXPECT_EQ(p.commPort(), kRemotePort);
  EXPECT_EQ(p.settings(), "9600,n,8,1");
  EXPECT_TRUE(p.rtsEnable());
  EXPECT_FALSE(p.dtrEnable());
  EXPECT_EQ(p.inputLen(), 1);
  EXPECT_EQ(p.rThreshold(), 1);
  EXPECT_TRUE(p.nullDiscard());
  EXPECT_EQ(remote().Status(), 9);
  std::string baud;
  sim.command("baud", &baud);
  EXPECT_EQ(baud, "9600");

  // Nothing on the port: the box, and the status stays.
  remote().SetStatus(0);
  settings().setRemoteSerialPort(kRemotePort + 1);
  EXPECT_FALSE(remote().Connect());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].title, std::optional<std::string>("Error"));
  EXPECT_EQ(boxes.shown()[0].text.rfind("Error # 8010 was generated by SerialPort in "
                                        "frmRemote.Connect()\r",
                                        0),
            0u)
      << boxes.shown()[0].text;
  EXPECT_EQ(remote().Status(), 0);
  EXPECT_FALSE(p.portOpen());
}

// The start-up's remote step over the real link: its button's captions and colours.
TEST_F(RemoteLinkTest, TheStartUpShowsTheConnectionOnTheHomeButton) {
  settings().setDemoMode(false);
  settings().setDriveType("MDRIVE");
  settings().setTSPortSearch(false);
  QPushButton* button = station->home().cmdRemoteSerial;
  DeviceConnection(*station).Run();
  EXPECT_EQ(ui::caption(button).toStdString(), "REMOTE SERIAL - CONNECTED TO COMM 6");
  EXPECT_EQ(ui::backColor(button), ui::vbGreen);
  EXPECT_EQ(remote().Status(), 9);
  line.reset();
  DeviceConnection(*station).Run();
  EXPECT_EQ(ui::caption(button).toStdString(), "REMOTE SERIAL - FAILED");
  EXPECT_EQ(ui::backColor(button), ui::vbRed);
  ASSERT_FALSE(boxes.shown().empty());
  EXPECT_NE(boxes.shown().back().text.find("in frmRemote.Connect()"), std::string::npos);
}

// A line that arrives while the output command waits (its commands let events run, and it
// pauses 100 ms): the part already read is kept, and the line is carried out after both drive
// commands, never between them.
TEST_F(RemoteLinkTest, ALineArrivingDuringTheOutputCommandWaitsForIt) {
  remote().SetStatus(0);
  size_t repliesAt57 = 99;
  drive.during = [&](long cmd) {
    if (cmd == 58) sim.sendRaw("\r");
    if (cmd == 57) repliesAt57 = sim.receivedLines().size();
  };
  const Outcome got = say("O=1\rP");
  EXPECT_EQ(got.commands, (std::vector<std::string>{"58:1", "57:0"}));
  EXPECT_EQ(repliesAt57, 0u);
  EXPECT_EQ(got.replies, Lines{"G=0.000"});
  EXPECT_EQ(remote().pending(), "");
}

// A flood of "G=40" lines, past the port's buffer by at least `beyond` characters, whose kept
// part (the newest kInBufferSize characters) begins with the "0" of a "G=40": alone it reads as
// a move to 0. Blanks after the last line, which the link drops, set where the part begins.
std::string FloodCutBeforeAZero(size_t beyond) {
  const size_t cap = serial::SerialPort::kInBufferSize;
  std::string flood;
  while (flood.size() < cap + beyond) flood += "G=40\r";
  while (flood[flood.size() - cap] != '0') flood += ' ';
  return flood;
}

// A station that floods past the port's buffer in one burst: the oldest characters go. A move is
// only taken from a line received whole: the line under way ("G=1") and the rest of the line
// the kept part begins in ("0") are dropped, where their halves made "G=10", a target the
// station never sent; the whole "G=40" lines after them move the stop.
TEST_F(RemoteLinkTest, AfterAnOverrunOnlyLinesReceivedWholeMoveTheStop) {
  remote().SetStatus(0);
  say("G=1");
  ASSERT_EQ(remote().pending(), "G=1");
  drive.sent.clear();
  sim.sendRaw(FloodCutBeforeAZero(1000));
  for (int i = 0; i < 4000 && remote().port().inBufferCount() > 0; ++i) clock.advance(5);
  clock.advance(RemoteLink::kAnswerWaitMs + RemoteLink::kMoveCheckMs);  // the move that waits
  EXPECT_EQ(remote().port().inBufferCount(), 0);
  EXPECT_GT(remote().port().overrunCount(), 0u);
  ASSERT_FALSE(drive.sent.empty());
  for (const std::string& c : drive.sent) EXPECT_EQ(c, "54:80000");
  EXPECT_EQ(remote().Status(), 0);
  EXPECT_EQ(sim.receivedLines(), Lines{});
  EXPECT_FALSE(station->notices().redBox().Visible());
  EXPECT_EQ(remote().pending(), "");
}

// Garbage through the receive path: no crash, and every drive command it gives is one a
// well-formed command gives.
TEST_F(RemoteLinkTest, RandomBytesGiveNoMalformedDriveCommand) {
  std::mt19937 random(7);
  const std::string alphabet = "GOEISHDP=.-+0123456789 \r\n<>\x04xE\x7f\x80\xff,&";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> anyByte(0, 255), status(0, 4);
  std::vector<std::string> all;
  for (int round = 0; round < 200; ++round) {
    remote().SetStatus(status(random) == 4 ? 9 : status(random));
    std::string bytes;
    for (int i = 0; i < 40; ++i)
      bytes += i % 7 == 6 ? static_cast<char>(anyByte(random)) : alphabet[pick(random)];
    const Outcome got = say(bytes);
    all.insert(all.end(), got.commands.begin(), got.commands.end());
  }
  ASSERT_FALSE(all.empty());
  for (const std::string& c : all) {
    SCOPED_TRACE(c);
    const std::string cmd = c.substr(0, 3), value = c.substr(3);
    if (cmd == "54:") {
      EXPECT_TRUE(vb::IsNumeric(value));
      EXPECT_EQ(value.find('.'), std::string::npos);
    } else if (cmd == "58:") {
      EXPECT_TRUE(value == "0" || value == "1");
    } else {
      EXPECT_TRUE(cmd == "55:" || cmd == "56:" || cmd == "57:");
      EXPECT_EQ(value, "0");
    }
  }
}

// ---- Against both simulators: the remote station on a pseudo-terminal, the real command set
// and the drive's reports ----

class RemoteAndDriveTest : public DriveLinkTest {
 protected:
  void SetUp() override {
    DriveLinkTest::SetUp();
    services().units.useForTests(3466, 3466);
    settings().setDemoMode(false);
    settings().setIOOption(4);
    settings().setRemoteSerialPort(kRemotePort);
    settings().setHiLimit(0, 120);
    driveLine = std::make_unique<drivesim::InProcessLink>(drive, 9);
    drive.setLog({});
    port().setCommPort(9);
    port().setPortOpen(true);
    port().setInputLen(1);
    port().setRThreshold(0);
    std::filesystem::remove(home() / "ports" / ("COM" + std::to_string(kRemotePort)));
    std::string error;
    ASSERT_TRUE(remoteLine.open(kRemotePort, &error)) << error;
    ASSERT_TRUE(station->remote().Connect());
    station->remote().SetStatus(0);
  }
  void TearDown() override {
    station->remote().port().close();
    driveLine.reset();
    DriveLinkTest::TearDown();
  }
  // The drive's reports to the parser, and the remote station's lines both ways, until the
  // remote station has received n lines (at most 2 s of the virtual clock).
  void step() {
    host().pumpEvents();
    while (port().portOpen() && port().inBufferCount() > 0) link().ParseMDriveReply();
    clock.advance(5);
  }
  Lines until(size_t n) {
    for (int i = 0; i < 400 && remote.receivedLines().size() < n; ++i) step();
    return remote.receivedLines();
  }
  void run(int ms) {
    for (int i = 0; i < ms / 5; ++i) step();
  }
  std::vector<std::string> driveLines() {
    std::vector<std::string> out;
    for (const std::string& l : drive.receivedLines())
      if (l.rfind("V7", 0) == 0 || l.rfind("O4", 0) == 0 || l.rfind("DE", 0) == 0 ||
          l.rfind("PR", 0) == 0)
        out.push_back(l);
    return out;
  }

  drivesim::DriveSimulator drive;
  std::unique_ptr<drivesim::InProcessLink> driveLine;
  remotesim::RemoteSimulator remote;
  remotesim::PtyLink remoteLine{remote, 9600};
};

TEST_F(RemoteAndDriveTest, MovesInputsAndOutputReachTheDriveAndItsReportsTheStation) {
  // A move: the drive's target line, its position reports and the on-target state.
  remote.sendLine("g=1");
  until(1);
  EXPECT_EQ(driveLines(), std::vector<std::string>{"V7=3466"});
  EXPECT_TRUE(drive.moving());
  EXPECT_EQ(station->remote().Status(), 1);
  run(1000);
  EXPECT_FALSE(drive.moving());
  ASSERT_GE(remote.receivedLines().size(), 2u);
  EXPECT_EQ(remote.receivedLines().back(), "G=1.000");
  EXPECT_EQ(station->remote().Status(), 0);

  // The inputs, the output set and read back, the enable.
  remote.clearReceived();
  remote.sendLine("I");
  EXPECT_EQ(until(1), Lines{"I=0,0"});
  remote.clearReceived();
  remote.sendLine("O=1");
  EXPECT_EQ(until(1), Lines{"O=1"});
  remote.sendLine("E");
  until(2);
  EXPECT_EQ(driveLines(), (std::vector<std::string>{"V7=3466", "PR \"<IN\", I1 , I3",
                                                    "O4=1", "PR \"<OU\", I4 ", "DE=0"}));
  // The position asked for, and the identification.
  remote.clearReceived();
  remote.sendLine("P");
  EXPECT_EQ(until(1), Lines{"G=1.000"});
  remote.clearReceived();
  station->settings().setMachineIdentifier("SAW-7");
  remote.command("id");
  EXPECT_EQ(until(1), Lines{"TSSAW-7"});
}

// The remote station's simulator floods past the port's buffer while the station sends the
// drive its move to 5 (the port fills, nothing is read), and the part kept begins with the "0"
// of a "G=40". Read alone it was a move to 0: status 3 and "Requested Position Exceeds the
// Maximum Travel.", after which every move was refused. Only whole lines are read: the stop
// ends at 40.
TEST_F(RemoteAndDriveTest, AFloodPastThePortsBufferMovesTheStopOnlyByWholeLines) {
  serial::SerialPort& received = station->remote().port();
  const std::string flood = FloodCutBeforeAZero(4000);
  bool flooded = false;
  clock.setSleepHook([&](int) {
    if (flooded || !station->remote().draining()) return;
    flooded = true;
    EXPECT_EQ(received.inBufferCount(), 0);
    // In pieces the line carries at once, each read into the port before the next is written.
    constexpr size_t kPiece = 1024;
    for (size_t at = 0; at < flood.size(); at += kPiece) {
      remote.sendRaw(flood.substr(at, kPiece));
      const uint64_t due = std::min(flood.size(), at + kPiece);
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (static_cast<uint64_t>(received.inBufferCount()) + received.overrunCount() < due &&
             std::chrono::steady_clock::now() < end) {
        host().pumpEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    }
  });
  remote.sendLine("G=5");
  for (int i = 0; i < 4000 && (!flooded || received.inBufferCount() > 0); ++i) step();
  clock.setSleepHook({});
  run(RemoteLink::kAnswerWaitMs);
  for (int i = 0; i < 3000 && (drive.moving() || !link().state().DriveOnTarget); ++i) step();

  ASSERT_TRUE(flooded);
  EXPECT_EQ(received.overrunCount(), flood.size() - serial::SerialPort::kInBufferSize);
  EXPECT_EQ(received.inBufferCount(), 0);
  const Lines& heard = remote.receivedLines();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "S=3"), 0);
  EXPECT_FALSE(station->notices().redBox().Visible());
  EXPECT_EQ(station->remote().Status(), 0);
  EXPECT_DOUBLE_EQ(drive.position(), 40 * 3466);
  EXPECT_DOUBLE_EQ(link().state().CurrentPositionCounts, 40 * 3466);
}

// A remote station that babbles: lines beginning with "I" or "E" at the line's full speed for
// 8 s, while the stop makes a long move the station follows. The drive hears one request at a
// time, each answered (or given up) before the next, and no turn of the event loop is held
// longer than about one exchange, so the move's reports are followed throughout.
TEST_F(RemoteAndDriveTest, AFloodOfRequestsGetsTheDriveOneExchangeAtATime) {
  // The drive's reports arrive as the running link takes them: receive events and its timer.
  port().setRThreshold(1);
  link().tmrCommRead.setEnabled(true);
  remote.setLog({});
  // What the drive heard and said, with the clock's time.
  std::vector<std::pair<int64_t, std::string>> driveLog;
  drive.setLog([&](const std::string& l) { driveLog.emplace_back(host().nowMs(), l); });

  // The remote station sends about a character a millisecond, whatever the station does
  // meanwhile: its pauses included.
  const std::string pattern = "I\rE\rIN\rEE\rI1\r";
  size_t offered = 0;
  const int64_t start = host().nowMs(), end = start + 8000;
  auto flood = [&] {
    const int64_t now = std::min(host().nowMs(), end);
    std::string bytes;
    for (; static_cast<int64_t>(offered) < now - start; ++offered)
      bytes += pattern[offered % pattern.size()];
    if (!bytes.empty()) remote.sendRaw(bytes);
  };
  clock.setSleepHook([&](int) { flood(); });

  remote.sendLine("G=40");
  int64_t longestTurn = 0;
  while (host().nowMs() < end + 1000) {
    flood();
    const int64_t before = host().nowMs();
    clock.advance(5);
    longestTurn = std::max(longestTurn, host().nowMs() - before - 5);
  }
  clock.setSleepHook({});

  EXPECT_LT(longestTurn, 250);
  // The move went on under the flood: the station followed the stop to its target.
  EXPECT_FALSE(drive.moving());
  EXPECT_DOUBLE_EQ(link().state().CurrentPositionCounts, 40 * 3466);
  EXPECT_TRUE(link().state().DriveOnTarget);

  // In the drive's own order: a request of the remote station's reaches it only once the last
  // one was answered, or once the station stopped waiting for an answer that does not come; the
  // repeats of a disable come no sooner than that either.
  int requests = 0, disables = 0;
  std::optional<int64_t> unanswered, lastDisable;
  for (const auto& [at, l] : driveLog) {
    if (l.rfind("RX PR \"<IN\"", 0) == 0) {
      ++requests;
      if (unanswered) {
        EXPECT_GE(at - *unanswered, RemoteLink::kAnswerWaitMs) << l << " at " << at;
      }
      unanswered = at;
    } else if (l.rfind("TX <IN", 0) == 0) {
      unanswered.reset();
    } else if (l == "RX DE=0") {
      ++disables;
      if (lastDisable) {
        EXPECT_GE(at - *lastDisable, RemoteLink::kAnswerWaitMs) << "at " << at;
      }
      lastDisable = at;
    }
  }
  EXPECT_GT(requests, 2);
  EXPECT_GT(disables, 2);
}

// A remote station that floods moves: "G=<n>" lines and bare numbers at the line's full speed
// for 5 s, then "P" and "D10". The drive hears one move at a time, each only once the one before
// was answered (on target, or a fault) and no sooner than RemoteLink::kMoveGapMs after it, or
// once the station stopped waiting (kAnswerWaitMs); a newer move replaces one not yet sent, so
// the stop ends at the last target sent. The "P" is read as it arrives, not behind the moves:
// answered within 200 ms of its line; no turn of the loop holds longer than the drive's pause
// after one line (60 ms), which every drive line takes whoever sends it. At both drive speeds.
class RemoteMoveFloodTest : public RemoteAndDriveTest,
                            public ::testing::WithParamInterface<DriveSpeed> {};

TEST_P(RemoteMoveFloodTest, AFloodOfMovesKeepsOneOutstandingAndEndsAtTheLastTarget) {
  const bool fast = GetParam() == DriveSpeed::Fast;
  if (fast) drive.command("fast on");
  port().setRThreshold(1);
  link().tmrCommRead.setEnabled(true);
  remote.setLog({});
  struct Heard {
    int64_t at;
    std::string line;
  };
  std::vector<Heard> driveLog;
  drive.setLog([&](const std::string& l) { driveLog.push_back({host().nowMs(), l}); });

  // Targets from 5 to 44 inches, the line's whole speed (about a character a millisecond),
  // whatever the station does meanwhile, its pauses included; only whole lines are offered.
  std::string flood;
  std::vector<int> targets;
  for (int i = 0; flood.size() < 5000; ++i) {
    const int t = 5 + (i * 7) % 40;
    targets.push_back(t);
    flood += (i % 3 == 2 ? std::to_string(t) : "G=" + std::to_string(t)) + "\r";
  }
  size_t offered = 0;
  const int64_t start = host().nowMs();
  auto offer = [&] {
    const size_t due = std::min(flood.size(), static_cast<size_t>(host().nowMs() - start));
    if (due > offered) {
      remote.sendRaw(flood.substr(offered, due - offered));
      offered = due;
    }
  };
  clock.setSleepHook([&](int) { offer(); });
  // The longest turn of the loop on the station's clock: every pause it takes (its sleeps).
  int64_t longestTurn = 0;
  auto step = [&] {
    offer();
    const int64_t before = host().nowMs();
    clock.advance(5);
    longestTurn = std::max(longestTurn, host().nowMs() - before - 5);
  };
  while (offered < flood.size()) step();
  clock.setSleepHook({});
  // The position asked for, and a limit after it: its answer shows the "P" before was read.
  remote.clearReceived();
  const int64_t askedAt = host().nowMs();
  remote.sendRaw("P\rD10\r");
  int64_t answeredAt = -1;
  while (host().nowMs() - askedAt < 1000) {
    step();
    const Lines& got = remote.receivedLines();
    const auto limit = std::find(got.begin(), got.end(), "120.000");
    if (limit != got.end()) {
      answeredAt = host().nowMs();
      ASSERT_NE(limit, got.begin());
      EXPECT_EQ(std::prev(limit)->rfind("G=", 0), 0u) << "the answer to P";
      break;
    }
  }
  ASSERT_GE(answeredAt, 0) << "P and D10 unanswered";
  EXPECT_LE(answeredAt - askedAt, 200);
  // The move that waited goes, and the stop settles at the last target.
  for (int i = 0; i < RemoteLink::kAnswerWaitMs / 5; ++i) step();
  for (int i = 0; i < 3000 && (drive.moving() || !link().state().DriveOnTarget); ++i) step();

  // No turn holds more than the drive's own pause after one line.
  EXPECT_LE(longestTurn, 60);
  std::vector<Heard> moves;
  std::optional<int64_t> answered;
  for (const Heard& h : driveLog) {
    if (h.line.rfind("RX V7=", 0) == 0) {
      if (!moves.empty()) {
        const int64_t since = h.at - moves.back().at;
        EXPECT_GE(since, RemoteLink::kMoveGapMs) << h.line << " at " << h.at;
        EXPECT_TRUE(answered || since >= RemoteLink::kAnswerWaitMs) << h.line << " at " << h.at;
      }
      moves.push_back(h);
      answered.reset();
    } else if (!moves.empty() && (h.line == "TX O1" || h.line == "TX M9" || h.line == "TX ME")) {
      answered = h.at;
    }
  }
  const int64_t floodMs = static_cast<int64_t>(flood.size());
  ASSERT_FALSE(moves.empty());
  EXPECT_LE(moves.size(), static_cast<size_t>(floodMs / RemoteLink::kMoveGapMs + 2));
  EXPECT_EQ(moves.back().line, "RX V7=" + std::to_string(targets.back() * 3466));
  EXPECT_FALSE(drive.moving());
  EXPECT_DOUBLE_EQ(drive.position(), targets.back() * 3466);
  EXPECT_DOUBLE_EQ(link().state().CurrentPositionCounts, targets.back() * 3466);
  EXPECT_EQ(station->remote().Status(), 0);
}

TSST_AT_BOTH_DRIVE_SPEEDS(RemoteMoveFloodTest);

}  // namespace
}  // namespace tsst::test
