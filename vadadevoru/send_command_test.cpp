/*
 * Checks what the numbered drive commands do through the link: the bytes on the wire, the caller's
 * value afterwards, the remembered last line, the PLC writes and the pause. Most tests walk a
 * table of cases through the helper send, which runs one command and then empties an in-process
 * line, so bytes of one case do not leak into the next. Drive type and I/O option select a
 * command's form and are set before sending. Time is virtual, so pauses can be compared to the
 * millisecond.
 */
#include "vadadevoru/drive_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/device_ports.h"
#include "config/runs.h"
#include "config/services.h"
#include "labels/api/printing_api.h"
#include "pusher/api/pusher_run_api.h"
#include "setup/api/setup_api.h"
#include "work_orders/api/work_orders_api.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/serial/serial_port.h"
#include "platform/msgbox/msgbox.h"
#include "vadadevoru/correction.h"
#include "tests/support/scripted_notices.h"
#include "vadadevoru/drive_link.h"
#include "tests/support/recording_plc.h"

namespace tsst {
namespace {

using test::PlcWrite;
using Writes = std::vector<PlcWrite>;

// Members are built in the order written and each slot refers to the object declared just above
// it, so the interfaces must stay ahead of runs, ports, link and commands, whose constructors take
// them.
class SendCommandTest : public ::testing::Test {
 protected:
  // A drive link and command set of their own, their interfaces the stand-ins but for a
  // recording PLC.
  Services services;
  test::RecordingPlc plc;
  Slot<PlcApi> plcSlot{plc};
  PrintingStandIn printing;
  Slot<PrintingApi> printingSlot{printing};
  PusherRunStandIn pusher;
  Slot<PusherRunApi> pusherSlot{pusher};
  WorkOrdersStandIn workOrders;
  Slot<WorkOrdersApi> workOrdersSlot{workOrders};
  SetupStandIn setup;
  Slot<SetupApi> setupSlot{setup};
  Runs runs{pusherSlot, workOrdersSlot};
  DevicePorts ports{services.settings, printingSlot};
  test::ScriptedNotices notices;
  DriveLink link{services, ports, notices};
  DriveCommands commands{link, services, plcSlot, runs, setupSlot};
  Settings& settings() { return services.settings; }

  // The base state is an MDrive at 3468 counts to the inch with I/O option 0. The line is attached
  // to port 7 before that port is opened, so that the open finds it.
  void SetUp() override {
    plc.settings = &services.settings;
    services.folders.useForTests("C:\\Data", false);
    services.units.useForTests(services.units.UnitsFactor(), 3468);
    settings().setDriveType("MDRIVE");
    settings().setDriveScale(0, 3468);
    settings().setIOOption(0);
    line = serial::InProcessLine::attach(7);
    link.Comm1.setCommPort(7);
    link.Comm1.setPortOpen(true);
  }
  void TearDown() override { link.Comm1.close(); }

  struct Sent {
    bool result;
    std::string bytes;
    std::string value;
  };
  // SendCommand may rewrite the value it is given, so the local copy is returned as the third
  // field. Reading the line also empties it, so the bytes are gathered once, after the command.
  Sent send(long cmd, std::string value) {
    bool r = commands.SendCommand(cmd, value);
    return {r, line->takeReceived(), value};
  }

  VirtualHost vh;
  ScriptedMessageBoxes boxes;
  std::shared_ptr<serial::InProcessLine> line;
};

// For commands such as 0, 1 and 12, a zero is raised to 1 and the caller sees the new value, while
// rounding touches only the bytes: 1234.5 goes out as 1235 and stays 1234.5. Halves round away
// from zero, so -2.5 becomes -3. Commands 19 and 22 let zero through. Command 9 compares text: "1"
// sends 5 inches x 3468 = 17340, but "1.0" sends 0.
TEST_F(SendCommandTest, MDriveTable) {
  settings().setUnloadDistance(5);
  struct Case {
    long cmd;
    const char* value;
    const char* bytes;
    const char* after;  // the caller's value afterwards
  };
  const Case cases[] = {
      {0, "34680", "v1=34680\r", "34680"},
      {0, "0", "v1=1\r", "1"},
      {0, "-5", "v1=1\r", "1"},
      {0, "1234.5", "v1=1235\r", "1234.5"},
      {1, "0", "A6=1\r", "1"},
      {2, "0", "A7=1\r", "1"},
      {3, "500", "A7=500\r", "500"},
      {9, "1", "A5=17340\r", "1"},
      {9, "1.0", "A5=0\r", "1.0"},
      {9, "0", "A5=0\r", "0"},
      {10, "1", "V0=1\r", "1"},
      {11, "200", "A1=200\r", "200"},
      {12, "10.4", "A4=10\r", "10.4"},
      {12, "0", "A4=1\r", "1"},
      {13, "0", "A3=1\r", "1"},
      {14, "7", "A4=7\r", "7"},
      {15, "", "A0=3\r", ""},
      {18, "2.5", "QA=3\r", "2.5"},
      {19, "0", "QB=0\r", "0"},
      {21, "-2.5", "QD=-3\r", "-2.5"},
      {22, "0", "W1=0\r", "0"},
      {23, "R1=1\r", "R1=1\r", "R1=1\r"},
      {25, "0", "B1=\r", "0"},
      {25, "12", "B1=12\r", "12"},
      {36, "100", "A6=100\r", "100"},
      {37, "100", "A7=100\r", "100"},
      {38, "0", "v1=1\r", "1"},
      {41, "0", "A7=1\r", "1"},
      {42, "5", "A6=5\r", "5"},
      {45, "", "", ""},
      {46, "5", "", "5"},
      {50, "3", "G1=3\r", "3"},
      {51, "", "S\r", ""},
      {52, "1", "V5=1\r", "1"},
      {53, "9000", "Vm=9000\r", "9000"},
      {54, "2", "V7=2\r", "2"},
      {55, "", "DE=0\r", ""},
      {56, "", "PR \"<IN\", I1 , I3\r", ""},
      {57, "", "PR \"<OU\", I4 \r", ""},
      {58, "1", "O4=1\r", "1"},
      {59, "", "CP\r", ""},
      {20, "x", "", "x"},
      {47, "", "", ""},
      {100, "", "", ""},
      {-1, "", "", ""},
  };
  for (const auto& c : cases) {
    // Even a command that sends nothing, such as 45 or 100, pauses 60 ms and leaves an empty last
    // line.
    const int64_t before = vh.sleptMs();
    auto s = send(c.cmd, c.value);
    EXPECT_TRUE(s.result) << c.cmd << " " << c.value;
    EXPECT_EQ(s.bytes, c.bytes) << c.cmd << " " << c.value;
    EXPECT_EQ(s.value, c.after) << c.cmd << " " << c.value;
    EXPECT_EQ(link.state().LastDriveLine, c.bytes) << c.cmd;
    EXPECT_EQ(vh.sleptMs() - before, 60) << c.cmd;
  }
  // Commands 3, 36 and 37 write the PLC whatever the I/O option.
  EXPECT_EQ(plc.writes,
            (Writes{{"1200", "0004"}, {"1200", "0016"}, {"1200", "0015"}}));
  // Command 99 repeats the remembered line. The table's last cases left it empty, so a move is
  // sent first to give it something to repeat.
  send(0, "100");
  EXPECT_EQ(send(99, "").bytes, "v1=100\r");
  // The other letter case is not the MicroLynx.
  settings().setDriveType("microlynx");
  EXPECT_EQ(send(0, "12.5").bytes, "v1=13\r");
}

// The MicroLynx gets the value as written: 12.5 is not rounded and 0 is not raised to 1. The last
// line is set to a marker beforehand and must survive the whole table, since these sends do not
// record themselves.
TEST_F(SendCommandTest, MicroLynxTable) {
  settings().setDriveType("MicroLynx");
  link.stateForTests().LastDriveLine = "kept";
  struct Case {
    long cmd;
    const char* value;
    const char* bytes;
  };
  const Case cases[] = {
      {0, "12.5", "REG1=12.5\r"},   {1, "0", "ROM1=0\r"},      {8, "3", "ROM8=3\r"},
      {9, "1", "ULOAD=1\r"},        {10, "1", "VAR12=1\r"},    {15, "1", "SCANSTRT=1\r"},
      {21, "2", "SBT4=2\r"},        {22, "0", "MSTALL=0\r"},   {23, "PRINT ERRA\r", "PRINT ERRA\r"},
      {24, "1", "VAR03=1\r"},       {25, "1", "CANCEL=1\r"},   {20, "1", ""},
      {26, "1", ""},                {99, "", ""},              {-3, "", ""},
  };
  for (const auto& c : cases) {
    auto s = send(c.cmd, c.value);
    EXPECT_TRUE(s.result) << c.cmd;
    EXPECT_EQ(s.bytes, c.bytes) << c.cmd;
    EXPECT_EQ(s.value, c.value) << c.cmd;
  }
  EXPECT_EQ(link.state().LastDriveLine, "kept");
  EXPECT_TRUE(plc.writes.empty());
}

// Commands such as 2, 5 and 7 choose a PLC code by whether the value has reached the switchover,
// and inversion swaps the pair: for command 2, 10000 gives 0002 and 13872, equal to the
// switchover, gives 0003; inverted, they trade places. The I/O option also changes the register:
// 12 and 38 use A2 and A7 here, but A4 and v1 with option 0.
TEST_F(SendCommandTest, DirectionCodesAndPlcWrites) {
  settings().setIOOption(1);
  settings().setClampSwitchover(4);  // 13872 counts
  link.stateForTests().CurrentPositionCounts = 20000;
  struct Case {
    long cmd;
    const char* value;
    bool inverted;
    Writes writes;
    const char* bytes;
  };
  const Case cases[] = {
      {2, "10000", false, {{"1200", "0002"}}, "A7=10000\r"},
      {2, "13872", false, {{"1200", "0003"}}, "A7=13872\r"},
      {2, "10000", true, {{"1200", "0003"}}, "A7=10000\r"},
      {2, "13872", true, {{"1200", "0002"}}, "A7=13872\r"},
      {5, "10000", false, {{"1200", "0009"}}, "A7=10000\r"},
      {5, "13872", false, {{"1200", "0008"}}, "A7=13872\r"},
      {5, "10000", true, {{"1200", "0008"}}, "A7=10000\r"},
      {6, "10000", false, {{"1200", "0011"}}, "A7=10000\r"},
      {6, "13872", true, {{"1200", "0011"}}, "A7=13872\r"},
      {7, "10000", false, {{"1200", "0013"}}, "A7=10000\r"},
      {7, "13872", false, {{"1200", "0012"}}, "A7=13872\r"},
      // (20000 - 2 x 1000) / 3468 = 5.19 inches: at or beyond; 10000 / 3468 = 2.88: below
      {12, "1000", false, {{"1200", "0107"}, {"1200", "0003"}}, "A2=1000\r"},
      {12, "5000", false, {{"1200", "0107"}, {"1200", "0002"}}, "A2=5000\r"},
      {38, "10000", false, {{"1200", "0107"}, {"1200", "0002"}}, "A7=10000\r"},
      {38, "13872", true, {{"1200", "0107"}, {"1200", "0002"}}, "A7=13872\r"},
      {3, "500", false, {{"1200", "0004"}}, "A7=500\r"},
      {8, "0", false, {{"1200", "0014"}}, "A7=1\r"},
      {11, "200", false, {{"1200", "0106"}}, "A1=200\r"},
      {16, "", false, {{"1200", "0104"}}, ""},
      {17, "", false, {{"1200", "0105"}}, ""},
      {36, "100", false, {{"1200", "0016"}}, "A7=100\r"},
      {36, "100", true, {{"1200", "0015"}}, "A7=100\r"},
      {37, "100", false, {{"1200", "0015"}}, "A7=100\r"},
      {37, "100", true, {{"1200", "0016"}}, "A7=100\r"},
  };
  for (const auto& c : cases) {
    settings().setInvertDirection(0, c.inverted);
    plc.writes.clear();
    auto s = send(c.cmd, c.value);
    EXPECT_TRUE(s.result) << c.cmd << " " << c.value;
    EXPECT_EQ(plc.writes, c.writes) << c.cmd << " " << c.value;
    EXPECT_EQ(s.bytes, c.bytes) << c.cmd << " " << c.value;
  }
  // Command 4 pauses a second after its PLC write.
  plc.writes.clear();
  const int64_t before = vh.sleptMs();
  EXPECT_EQ(send(4, "0").bytes, "A6=1\r");
  // One second for the PLC pause plus the usual 60 ms makes 1060.
  EXPECT_EQ(vh.sleptMs() - before, 1060);
  // Without the PLC option command 2 writes nothing; with option 4, 12 and 38 send nothing.
  settings().setIOOption(0);
  plc.writes.clear();
  EXPECT_EQ(send(2, "10000").bytes, "A7=10000\r");
  EXPECT_TRUE(plc.writes.empty());
  settings().setIOOption(4);
  EXPECT_EQ(send(12, "100").bytes, "");
  EXPECT_EQ(send(38, "100").bytes, "");
}

// The target 13850 lies between the table's rows at 0 and 10 inches and takes the lower row's
// correction whole: 13850 + 34.68 = 13884.68. That passes 13872 where 13850 did not, so the PLC
// code reveals whether a command tests before or after correcting. The caller gets the unrounded
// sum, the drive 13885.
TEST_F(SendCommandTest, CorrectedTargetsAndTheDirectionTest) {
  settings().setIOOption(1);
  settings().setClampSwitchover(4);  // 13872 counts
  auto file = *fs::mapPath(link.correction().CorrectionFilePath());
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the rows are written out before
  // the table is loaded.
  std::ofstream(file) << "0,0.01\n10,0.02\n";  // 34.68 counts from 0, 69.36 from 34680
  link.correction().LoadCorrectionTable();
  ASSERT_TRUE(link.correction().CorrectionLoaded());

  auto s = send(2, "13850");  // corrected 13884.68: at or beyond
  EXPECT_EQ(s.bytes, "A7=13885\r");
  EXPECT_EQ(s.value, "13884.68");
  EXPECT_EQ(plc.writes.back(), (PlcWrite{"1200", "0003"}));
  s = send(5, "13850");  // tested before correction: below
  EXPECT_EQ(plc.writes.back(), (PlcWrite{"1200", "0009"}));
  EXPECT_EQ(s.bytes, "A7=13885\r");
  EXPECT_DOUBLE_EQ(link.correction().RemoveCorrection(13884.68), 13850);
}

// These commands report success although the PLC refuses every write, and they neither pause nor
// change the last line. Command 66 turns "5" into 0001 and "0" into 0000.
TEST_F(SendCommandTest, PlcOnlyCommands) {
  plc.answer = [](const PlcWrite&) { return false; };  // a PLC that does not answer
  struct Case {
    long cmd;
    const char* value;
    PlcWrite write;
  };
  const Case cases[] = {
      {60, "", {"1200", "0106"}}, {61, "", {"1200", "0107"}}, {62, "", {"1200", "0108"}},
      {63, "", {"1200", "0109"}}, {64, "", {"1201", "0000"}}, {65, "", {"1210", "0002"}},
      {66, "5", {"1231", "0001"}}, {66, "0", {"1231", "0000"}}, {67, "x", {"1233", "0000"}},
  };
  link.stateForTests().LastDriveLine = "kept";
  for (const auto& c : cases) {
    plc.writes.clear();
    EXPECT_TRUE(send(c.cmd, c.value).result) << c.cmd;
    EXPECT_EQ(plc.writes, Writes{c.write}) << c.cmd;
  }
  EXPECT_EQ(vh.sleptMs(), 0);
  EXPECT_EQ(link.state().LastDriveLine, "kept");
}

// One dot counter runs through all stages, so each expects the total so far: the refused writes
// add none, command 36 adds the first, demonstration mode the second and the closed port none.
TEST_F(SendCommandTest, FailurePaths) {
  settings().setIOOption(1);
  settings().setClampSwitchover(4);
  int dots = 0;
  QObject::connect(&link, &DriveLink::lineSent, [&] { ++dots; });

  // A PLC write that must succeed fails: nothing sent, the last line kept.
  link.stateForTests().LastDriveLine = "kept";
  plc.answer = [](const PlcWrite&) { return false; };
  for (long cmd : {2L, 3L, 4L, 5L, 8L, 11L, 12L, 16L, 38L}) {
    auto s = send(cmd, "100");
    EXPECT_FALSE(s.result) << cmd;
    EXPECT_EQ(s.bytes, "") << cmd;
    EXPECT_EQ(link.state().LastDriveLine, "kept") << cmd;
  }
  // Results ignored for the fixed pairs.
  EXPECT_TRUE(send(36, "100").result);
  plc.answer = nullptr;
  EXPECT_EQ(dots, 1);

  // Demonstration mode: nothing written, yet the pause and the dot.
  settings().setDemoMode(true);
  int64_t before = vh.sleptMs();
  auto s = send(0, "100");
  EXPECT_TRUE(s.result);
  EXPECT_EQ(s.bytes, "");
  EXPECT_EQ(vh.sleptMs() - before, 60);
  EXPECT_EQ(dots, 2);

  // Port closed: False at once, in demonstration mode too; the line is kept for command 99.
  link.Comm1.close();
  before = vh.sleptMs();
  for (bool demo : {true, false}) {
    settings().setDemoMode(demo);
    s = send(0, "200");
    EXPECT_FALSE(s.result);
    // The new text shows that the line is remembered before the port is tested, whereas a failed
    // PLC write returns earlier and keeps the old one.
    EXPECT_EQ(link.state().LastDriveLine, "v1=200\r");
  }
  EXPECT_EQ(vh.sleptMs(), before);
  EXPECT_EQ(dots, 2);
}

// A refused value must leave no trace: no bytes, no pause, and the value and last line as they
// were. A carriage return ends a command, so one inside a value would start a second; command 23
// carries its own final return, but two lines in one value are refused.
TEST_F(SendCommandTest, RefusedValuesSendNothing) {
  struct Case {
    const char* drive;
    long cmd;
    std::string value;
  };
  const Case cases[] = {
      {"MDRIVE", 10, "1\r\x03"},     {"MDRIVE", 53, "9000\rv1=0"}, {"MDRIVE", 58, "\x1b"},
      {"MDRIVE", 0, "100\r"},        {"MDRIVE", 23, "R1=1\rR2=2\r"}, {"MDRIVE", 23, "A=\x7f\r"},
      {"MDRIVE", 0, "abc"},          {"MDRIVE", 1, ""},             {"MDRIVE", 2, "12 inches"},
      {"MicroLynx", 0, "12.5\r"},    {"MicroLynx", 23, "\x03"},
      // Values the drive reads as numbers: text of another kind goes into no assignment.
      {"MDRIVE", 10, "1;v1=0"},      {"MDRIVE", 22, "x"},           {"MDRIVE", 50, ""},
      {"MDRIVE", 52, "2 A"},         {"MDRIVE", 53, "fast"},        {"MDRIVE", 54, "1,2"},
      {"MDRIVE", 58, "on"},
  };
  for (const auto& c : cases) {
    settings().setDriveType(c.drive);
    link.stateForTests().LastDriveLine = "kept";
    auto s = send(c.cmd, c.value);
    EXPECT_FALSE(s.result) << c.cmd;
    EXPECT_EQ(s.bytes, "") << c.cmd;
    EXPECT_EQ(s.value, c.value) << c.cmd;
    EXPECT_EQ(link.state().LastDriveLine, "kept") << c.cmd;
  }
  EXPECT_EQ(vh.sleptMs(), 0);
}

// The line to send, v1=100 and its return, has seven characters. A total wait below two limits
// shows that the send gives up at the first stall instead of waiting the limit for each character.
// Once the line moves again, the rest does not follow.
TEST_F(SendCommandTest, AStalledPortIsGivenUp) {
  line->setStalled(true);
  const int64_t before = vh.sleptMs();
  EXPECT_FALSE(send(0, "100").result);
  const int64_t waited = vh.sleptMs() - before;
  EXPECT_GE(waited, kOutputWaitLimitMs);
  EXPECT_LT(waited, 2 * kOutputWaitLimitMs);
  line->setStalled(false);
  EXPECT_EQ(line->takeReceived(), "v");  // only the first character left
}

}  // namespace
}  // namespace tsst
