/*
 * Checks the simulator at three distances. Most tests hand byte strings straight to the object
 * through Bench and compare the answers exactly. One puts it behind an in-process serial port, and
 * the last starts the built program and talks to it through its linked port. Within a test the
 * simulator keeps its state and fault counters from one exchange to the next, so the order of the
 * lines matters.
 */
#include "tools/plc_sim/plc_simulator.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/serial/serial_port.h"
#include "tests/support/sim_program.h"

namespace tsst::plcsim {
namespace {

// Appends byte by byte, so a 00 is kept; a string made from a plain literal would end there.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

const std::string kEnquiry = bytes({0x4E, 0x21, 0x05});
const std::string kEnquiryAck = bytes({0x4E, 0x21, 0x06});
// Writing 0108 to V1200, and the read header of V40400.
const std::string kWriteHeader =
    bytes({0x01, 0x30, 0x31, 0x38, 0x31, 0x30, 0x32, 0x38, 0x31, 0x30, 0x30, 0x30, 0x32, 0x30, 0x30, 0x17, 0x01});
// Low byte first, then the check: 08 XOR 01 is 09.
const std::string kWriteData = bytes({0x02, 0x08, 0x01, 0x03, 0x09});
// Octal 40400 is 16640, or 4100 in hex; plus 1 it is sent as the text "4101". The 30 in the fourth
// place asks for a read.
const std::string kReadHeader =
    bytes({0x01, 0x30, 0x31, 0x30, 0x31, 0x34, 0x31, 0x30, 0x31, 0x30, 0x30, 0x30, 0x32, 0x30, 0x30, 0x17, 0x06});
const std::string ACK = bytes({0x06}), NAK = bytes({0x15}), EOT = bytes({0x04});

// A simulator whose answers are collected.
struct Bench {
  // The sink holds this object's address, so a Bench must stay where it was built.
  explicit Bench(Options o = {}) : sim(o) {
    sim.setSink([this](const std::string& b) { out += b; });
  }
  // Returns only what these bytes brought, which works because the answer arrives before receive()
  // returns.
  std::string say(const std::string& b) {
    out.clear();
    sim.receive(b);
    return out;
  }
  PlcSimulator sim;
  std::string out;
};

TEST(PlcSimulator, WriteAndReadTransactionsByteForByte) {
  Bench b;
  EXPECT_EQ(b.say(EOT), "");
  EXPECT_EQ(b.say(kEnquiry), kEnquiryAck);
  EXPECT_EQ(b.say(kWriteHeader), ACK);
  EXPECT_EQ(b.say(kWriteData), ACK);
  EXPECT_EQ(b.say(EOT), "");
  EXPECT_EQ(b.sim.word("1200"), 0x0108);
  EXPECT_EQ(b.sim.writes(), std::vector<std::string>{"V1200=0108"});

  // Bytes may come split anywhere.
  std::string got;
  // The first three bytes bring nothing; the whole acknowledgement comes with the last one.
  for (char c : EOT + kEnquiry) got += b.say(std::string(1, c));
  EXPECT_EQ(got, kEnquiryAck);
  // The block follows the header's ACK without a further request, so one call collects both.
  EXPECT_EQ(b.say(kReadHeader), ACK + bytes({0x02, 0x00, 0x08, 0x03, 0x08}));
  EXPECT_EQ(b.say(ACK), EOT);
  EXPECT_EQ(b.sim.frames().back(), "TX EOT 04");
  EXPECT_NE(std::find(b.sim.frames().begin(), b.sim.frames().end(),
                      "RX HEADER 01 30 31 30 31 34 31 30 31 30 30 30 32 30 30 17 06"),
            b.sim.frames().end());
}

TEST(PlcSimulator, RefusalsWrongChecksAndSilence) {
  Bench b;
  b.sim.nakNext(2);
  b.say(kEnquiry);
  EXPECT_EQ(b.say(kWriteHeader), NAK);
  EXPECT_EQ(b.say(kWriteHeader), NAK);
  EXPECT_EQ(b.say(kWriteHeader), ACK);
  std::string badData = kWriteData;
  // The right check is 09. After the NAK the simulator still waits for data, so the good block
  // below needs no new enquiry.
  badData[4] = 0x08;
  EXPECT_EQ(b.say(badData), NAK);  // its LRC is wrong: not stored
  EXPECT_EQ(b.sim.word("1200"), 0);
  EXPECT_EQ(b.say(kWriteData), ACK);
  b.say(EOT);

  std::string badHeader = kReadHeader;
  // The right check is 06.
  badHeader[16] = 0x07;
  b.say(kEnquiry);
  EXPECT_EQ(b.say(badHeader), NAK);
  b.sim.badLrcNext(1);
  // F7 is the right check 08 with all bits flipped.
  EXPECT_EQ(b.say(kReadHeader), ACK + bytes({0x02, 0x00, 0x08, 0x03, 0xF7}));
  EXPECT_EQ(b.say(NAK), bytes({0x02, 0x00, 0x08, 0x03, 0x08}));  // sent again, right
  EXPECT_EQ(b.say(ACK), EOT);

  b.sim.setSilent(true);
  // The EOT still returns the simulator to idle while silent, but the unanswered enquiry does not
  // open an exchange.
  EXPECT_EQ(b.say(EOT + kEnquiry), "");
  EXPECT_EQ(b.sim.frames().back(), "RX ENQ 4E 21 05");  // heard and logged all the same
  b.sim.setSilent(false);
  EXPECT_EQ(b.say(bytes({0x4E, 0x22, 0x05})), "");  // station 2 is not this PLC
  EXPECT_EQ(b.say(kEnquiry), kEnquiryAck);
}

// Line noise where a read block belongs: five NUL bytes, no STX, no ETX, and a check byte that
// still matches the two data bytes. A NAK brings the PLC's own block.
TEST(PlcSimulator, BadFrameSendsNoiseInPlaceOfTheReadBlock) {
  Bench b;
  const std::string noise(5, '\0');
  const std::string block = bytes({0x02, 0x00, 0x08, 0x03, 0x08});
  std::string reply;
  // The first noise block follows the header and the second answers the first NAK, so only the
  // second NAK brings the real block.
  EXPECT_TRUE(b.sim.command("badframe 2", &reply));
  b.say(kEnquiry);
  EXPECT_EQ(b.say(kReadHeader), ACK + noise);
  EXPECT_EQ(b.say(NAK), noise);
  EXPECT_EQ(b.say(NAK), block);
  EXPECT_EQ(b.say(ACK), EOT);
  // The last four frames are the NAK received, the block sent, the ACK received and the EOT sent.
  EXPECT_EQ(b.sim.frames()[b.sim.frames().size() - 4], "RX NAK 15");
  EXPECT_NE(std::find(b.sim.frames().begin(), b.sim.frames().end(), "TX BAD FRAME 00 00 00 00 00"),
            b.sim.frames().end());
  // Only read blocks: a write goes through untouched.
  b.sim.badFrameNext(1);
  b.say(kEnquiry);
  EXPECT_EQ(b.say(kWriteHeader), ACK);
  EXPECT_EQ(b.say(kWriteData), ACK);
  b.say(EOT);
  // The noise asked for before the write is still pending and meets this read.
  b.say(kEnquiry);
  EXPECT_EQ(b.say(kReadHeader), ACK + noise);
  EXPECT_EQ(b.say(NAK), block);
  for (const char* bad : {"badframe", "badframe x", "badframe -1"}) EXPECT_FALSE(b.sim.command(bad)) << bad;
  EXPECT_TRUE(b.sim.command("help", &reply));
  EXPECT_NE(reply.find("badframe N"), std::string::npos) << reply;
}

TEST(PlcSimulator, HearsOnlyAtItsOwnBaudRateAndDrivesTheEStopLine) {
  Bench b(Options{9600});
  int lineBaud = 19200;
  b.sim.setLineBaud([&] { return lineBaud; });
  EXPECT_EQ(b.say(kEnquiry), "");
  EXPECT_EQ(b.sim.frames().back(), "RX noise (line at 19200 baud) 4E 21 05");
  lineBaud = 9600;
  // A single acknowledgement also shows that the enquiry heard at the wrong speed was not kept;
  // otherwise two would come back.
  EXPECT_EQ(b.say(kEnquiry), kEnquiryAck);

  std::vector<bool> cts;
  b.sim.setCtsSink([&](bool on) { cts.push_back(on); });
  std::string reply;
  EXPECT_TRUE(b.sim.command("cts off", &reply));
  EXPECT_TRUE(b.sim.command("cts on", &reply));
  EXPECT_EQ(cts, (std::vector<bool>{false, true}));
}

TEST(PlcSimulator, OperatorCommandsSetTheWordsTheStationReads) {
  PlcSimulator sim;
  EXPECT_EQ(sim.word("V0501"), 0x0019);
  EXPECT_EQ(sim.word("40400"), 0x0800);  // air on
  EXPECT_EQ(sim.word("41200"), 0);       // run mode
  std::string reply;
  EXPECT_TRUE(sim.command("set V501 0020", &reply));
  // The address is printed from its number, so V501 comes back padded to four digits.
  EXPECT_EQ(reply, "V0501 = 0020");
  EXPECT_EQ(sim.word("0501"), 0x0020);
  EXPECT_TRUE(sim.command("air off"));
  EXPECT_EQ(sim.word("40400"), 0);
  EXPECT_TRUE(sim.command("run off"));
  // Masks all but the two mode bits, which are what "run" changes.
  EXPECT_EQ(sim.word("41200") & 0xC000, 0x4000);
  EXPECT_TRUE(sim.command("program 0 0020"));
  sim.setWord("0501", 0);
  EXPECT_EQ(sim.word("0501"), 0);  // the operator may overwrite it; the program's scan not
  EXPECT_TRUE(sim.command("get 0400", &reply));
  EXPECT_EQ(reply, "V0400 = 0000");
  // In turn: digits that are not octal, a value over four hex digits, a count that is no number,
  // neither on nor off, and an unknown verb.
  for (const char* bad : {"set 1289 0000", "set 1200 12345", "nak x", "silent maybe", "fly"})
    EXPECT_FALSE(sim.command(bad)) << bad;
}

// Through the in-process line the simulator answers at the station's baud rate and its E-stop
// drives the port's CTS.
TEST(InProcessPlc, AnswersAPortAndDropsItsCts) {
  VirtualHost vh;
  PlcSimulator sim(Options{9600});
  InProcessPlc plc(sim, 6);
  serial::SerialPort port;
  port.setCommPort(6);
  // The speed must match the simulator's 9600, or the enquiry would be logged as noise and go
  // unanswered.
  port.setSettings("9600,o,8,1");
  port.setPortOpen(true);
  port.output(kEnquiry);
  EXPECT_EQ(port.input(), kEnquiryAck);
  EXPECT_EQ(plc.line().takeReceived(), kEnquiry);
  sim.setCts(false);
  vh.pumpEvents();
  EXPECT_FALSE(port.ctsHolding());
}

// The program links a port; an enquiry written at its baud rate is answered and logged.
TEST(PlcSimProgram, LinksAPortAndAnswersAnEnquiry) {
  QProcess proc;
  ASSERT_TRUE(test::startSimulatorProgram(proc, PLC_SIM_PROGRAM, {"--port", "4", "--baud", "9600"}, 4));

  serial::SerialPort port;
  port.setCommPort(4);
  port.setSettings("9600,o,8,1");
  port.setPortOpen(true);
  std::string got;
  port.output(EOT + kEnquiry);
  EXPECT_TRUE(host().pumpUntil(
      [&] {
        // The answer may arrive in pieces, so they are gathered until three bytes, the length of
        // the acknowledgement, are there or three seconds have passed.
        got += port.input();
        return got.size() >= 3;
      },
      3000));
  EXPECT_EQ(got, kEnquiryAck);

  proc.write("quit\n");
  EXPECT_TRUE(proc.waitForFinished(5000));
  const std::string log = proc.readAllStandardOutput().toStdString();
  EXPECT_NE(log.find("RX ENQ 4E 21 05"), std::string::npos) << log;
  // symlink_status looks at the link itself. Following it would report a dangling link as absent,
  // and a link left behind would go unnoticed.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(fs::homeFolder() / "ports" / "COM4")));
}

}  // namespace
}  // namespace tsst::plcsim
