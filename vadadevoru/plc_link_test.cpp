#include "vadadevoru/plc_link.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <filesystem>

#include "config/settings.h"
#include "config/services.h"
#include "platform/host/termination.h"
#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"
#include "platform/host/host.h"
#include "platform/ui/frame.h"
#include "tests/support/scripted_notices.h"
#include "tools/plc_sim/plc_simulator.h"
#include "tests/support/sim_program.h"

namespace tsst {
namespace {

namespace stdfs = std::filesystem;

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

const std::string EOT = bytes({0x04}), ACK = bytes({0x06}), NAK = bytes({0x15});
const std::string kEnquiry = bytes({0x4E, 0x21, 0x05});
const std::string kWrite1200Header =
    bytes({0x01, 0x30, 0x31, 0x38, 0x31, 0x30, 0x32, 0x38, 0x31, 0x30, 0x30, 0x30, 0x32, 0x30, 0x30, 0x17, 0x01});
const std::string kRead40400Header =
    bytes({0x01, 0x30, 0x31, 0x30, 0x31, 0x34, 0x31, 0x30, 0x31, 0x30, 0x30, 0x30, 0x32, 0x30, 0x30, 0x17, 0x06});
const std::string kNotConnected =
    "Tried to read from PLC when not connected. Please re-start program.";
const std::string kNotCompatible = "THIS TALASTOP PROGRAM IS NOT COMPATIBLE WITH THIS HARDWARE";
const std::string kNotRunning =
    "The PLC is not in run mode. Open the enclosure and flip the toggle switch to the RUN position.";

size_t count(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

// Ports 1 to 16 lead nowhere unless a test attaches a line: the search never reaches the
// machine's own serial ports.
// A link with its settings, event log, saves and captions, and a simulated PLC on COM4.
class PlcLinkTest : public ::testing::Test {
 protected:
  PlcLinkTest()
      : link(settings, boxes, [this](const std::string& l) { log.push_back(l); }, [this] { ++saves; },
             [this](const std::string& c) { captions.push_back(c); }) {
    test::portsLeadNowhere();
    settings.setPLCPort("4");
    settings.setPLCBaud("19200");
    setEndProgramHandler([this] { ++ended; });
  }
  ~PlcLinkTest() override { setEndProgramHandler(nullptr); }

  // Opens the link on the simulator's port.
  void connect() {
    ASSERT_TRUE(link.FindPLCPort());
    plc.line().takeReceived();
    sim.clearFrames();
  }
  std::string sent() { return plc.line().takeReceived(); }
  bool logged(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  VirtualHost vh;
  test::ScriptedNotices boxes;
  Units units;
  Settings settings{units};
  std::vector<std::string> log, captions;
  int saves = 0, ended = 0;
  plcsim::PlcSimulator sim;
  plcsim::InProcessPlc plc{sim, 4};
  PlcLink link;
};

TEST_F(PlcLinkTest, WriteAndReadSendEveryByteOfTheTransaction) {
  connect();
  EXPECT_TRUE(link.WritePLCRegister("1200", "0108"));
  EXPECT_EQ(sent(), EOT + kEnquiry + kWrite1200Header + bytes({0x02, 0x08, 0x01, 0x03, 0x09}) + EOT);
  EXPECT_EQ(sim.word("1200"), 0x0108);
  EXPECT_EQ(plc.line().settings(), (serial::LineSettings{19200, 'o', 8, 1}));

  EXPECT_EQ(link.ReadPLCRegister("40400"), "0800");
  EXPECT_EQ(sent(), EOT + kEnquiry + kRead40400Header + ACK);
  sim.setWord("1201", 0xA50C);
  EXPECT_EQ(link.ReadPLCRegister("1201"), "A50C");
  EXPECT_TRUE(log.empty());
}

TEST_F(PlcLinkTest, ValuesArePaddedInPlaceAndAddressesReadAsOctal) {
  connect();
  std::string value = "8";
  EXPECT_TRUE(link.WritePLCRegister("1200", value));
  EXPECT_EQ(value, "0008");
  std::string out = sent();
  EXPECT_NE(out.find(bytes({0x02, 0x08, 0x00, 0x03, 0x08})), std::string::npos);

  std::string tooLong = "12345";
  EXPECT_FALSE(link.WritePLCRegister("1200", tooLong));
  EXPECT_EQ(tooLong, "12345");
  EXPECT_EQ(sent(), "");

  EXPECT_TRUE(link.WritePLCRegister("400", "0001"));
  const std::string short400 = sent();
  EXPECT_TRUE(link.WritePLCRegister("0400", "0001"));
  EXPECT_EQ(sent(), short400);
  EXPECT_NE(short400.find("810101"), std::string::npos);  // write, V memory, field 0101
  EXPECT_TRUE(link.WritePLCRegister("1231", "1"));
  EXPECT_NE(sent().find("81029A"), std::string::npos);  // field 029A
  EXPECT_EQ(sim.writes(), (std::vector<std::string>{"V1200=0000", "V1200=0008", "V0400=0001", "V0400=0001",
                                                     "V1231=0001"}));
}

// Each step is sent at most four times; a silent PLC costs one enquiry and the time-out.
TEST_F(PlcLinkTest, RetriesThenTheCommunicationsOrTimeOutError) {
  connect();
  sim.nakNext(2);
  EXPECT_TRUE(link.WritePLCRegister("1200", "0106"));
  EXPECT_EQ(count(sent(), kWrite1200Header), 3u);
  EXPECT_TRUE(log.empty());

  sim.nakNext(3);
  EXPECT_FALSE(link.WritePLCRegister("1200", "0107"));
  std::string out = sent();
  EXPECT_EQ(count(out, kWrite1200Header), 4u);  // refused three times, sent a fourth, failed
  EXPECT_NE(out.back(), EOT[0]);                // the transaction ends without EOT
  EXPECT_EQ(log, std::vector<std::string>{"PLC: Communications Error"});
  EXPECT_EQ(sim.word("1200"), 0x0106);

  // A wrong block is refused and the PLC's repeated block taken.
  log.clear();
  sim.badLrcNext(2);
  EXPECT_EQ(link.ReadPLCRegister("40400"), "0800");
  EXPECT_EQ(sent(), EOT + kEnquiry + kRead40400Header + NAK + NAK + ACK);
  sim.badLrcNext(3);
  EXPECT_EQ(link.ReadPLCRegister("40400"), "");
  EXPECT_EQ(sent(), EOT + kEnquiry + kRead40400Header + NAK + NAK + NAK);
  EXPECT_EQ(log, std::vector<std::string>{"PLC: Communications Error"});

  log.clear();
  sim.setSilent(true);
  const int64_t before = vh.nowMs();
  EXPECT_FALSE(link.WritePLCRegister("1200", "0000"));
  EXPECT_EQ(sent(), EOT + kEnquiry);
  EXPECT_GE(vh.nowMs() - before, kPlcAnswerTimeoutMs);
  EXPECT_EQ(link.ReadPLCRegister("41200"), "");
  EXPECT_EQ(log, (std::vector<std::string>{"PLC: Time Out Error", "PLC: Time Out Error"}));
  EXPECT_TRUE(boxes.shown().empty());
}

// A read block is STX, the word's low and high bytes, ETX and their check byte. Line noise
// whose check byte happens to match (five NUL bytes read as the word 0000: "no error", "run
// mode", "a program that fits") is refused like a wrong check byte and read again.
TEST_F(PlcLinkTest, OnlyAWholeDataBlockFrameIsTakenAsTheWord) {
  connect();
  sim.setWord("1201", 0x0102);
  sim.badFrameNext(2);
  EXPECT_EQ(link.ReadPLCRegister("1201"), "0102");
  std::string out = sent();
  EXPECT_EQ(out.substr(out.size() - 3), NAK + NAK + ACK);
  EXPECT_EQ(count(out, NAK), 2u);
  EXPECT_TRUE(log.empty());

  sim.badFrameNext(3);
  EXPECT_EQ(link.ReadPLCRegister("1201"), "");
  out = sent();
  EXPECT_EQ(out.substr(out.size() - 3), NAK + NAK + NAK);
  EXPECT_EQ(log, std::vector<std::string>{"PLC: Communications Error"});

  // Each part of the frame counts: a PLC of the test's own answers the header with the block
  // of each case, and the NAK that follows with the right one.
  link.port().close();
  const std::string good = bytes({0x02, 0x02, 0x01, 0x03, 0x03});
  struct Case {
    const char* name;
    std::string block;
    bool taken;
  };
  const Case cases[] = {
      {"the PLC's block", good, true},
      {"no STX", bytes({0x00, 0x02, 0x01, 0x03, 0x03}), false},
      {"no ETX", bytes({0x02, 0x02, 0x01, 0x00, 0x03}), false},
      {"ETB for ETX", bytes({0x02, 0x02, 0x01, 0x17, 0x03}), false},
      {"noise: five NUL bytes", bytes({0x00, 0x00, 0x00, 0x00, 0x00}), false},
      {"a wrong check byte", bytes({0x02, 0x02, 0x01, 0x03, 0x00}), false},
  };
  auto line = serial::InProcessLine::attach(6);
  std::string first;
  line->onReceive = [&](const std::string& b) {
    if (b == kEnquiry) line->send(bytes({0x4E, 0x21, 0x06}));
    else if (b.size() == 17 && b[0] == 0x01) line->send(ACK + first);
    else if (b == NAK) line->send(good);
    else if (b == ACK) line->send(EOT);
  };
  link.port().setCommPort(6);
  link.port().setPortOpen(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    first = c.block;
    line->takeReceived();
    EXPECT_EQ(link.ReadPLCRegister("1201"), "0102");
    const std::string wrote = line->takeReceived();
    EXPECT_EQ(count(wrote, NAK), c.taken ? 0u : 1u);
    EXPECT_EQ(wrote.back(), ACK[0]);
  }
  link.port().close();
}

// A read block behind a flood past the port's buffer, whose kept part begins with what looks
// like a whole block (the word 0909) and goes on in EOTs: characters that follow a loss are no
// answer, so the word is never taken from them; the step's tries run out.
TEST_F(PlcLinkTest, AnAnswerReadAfterAnOverrunIsNotTaken) {
  link.port().close();
  const size_t cap = serial::SerialPort::kInBufferSize;
  const std::string flood = std::string(10, 'x') + bytes({0x02, 0x09, 0x09, 0x03, 0x00}) +
                            std::string(cap - 5, EOT[0]);
  auto line = serial::InProcessLine::attach(6);
  bool headerAnswered = false;
  line->onReceive = [&](const std::string& b) {
    if (b == kEnquiry) line->send(bytes({0x4E, 0x21, 0x06}));
    else if (b.size() == 17 && b[0] == 0x01) {
      line->send(ACK);
      headerAnswered = true;
    } else if (b == NAK) line->send(bytes({0x02, 0x02, 0x01, 0x03, 0x03}));
    else if (b == ACK) line->send(EOT);
  };
  // The block comes while the link waits for it.
  vh.setSleepHook([&](int) {
    if (!headerAnswered) return;
    headerAnswered = false;
    line->send(flood);
  });
  link.port().setCommPort(6);
  link.port().setPortOpen(true);
  EXPECT_EQ(link.ReadPLCRegister("1201"), "");
  vh.setSleepHook({});
  EXPECT_GT(link.port().overrunCount(), 0u);
  EXPECT_EQ(log, std::vector<std::string>{"PLC: Communications Error"});
  link.port().close();
}

TEST_F(PlcLinkTest, DemonstrationModeSendsNothingAndReadsTellTheOperator) {
  connect();
  settings.setDemoMode(true);
  std::string value = "8";
  EXPECT_TRUE(link.WritePLCRegister("1200", value));
  EXPECT_EQ(value, "8");  // nothing happens at all
  EXPECT_EQ(link.ReadPLCRegister("40400"), "");
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{kNotConnected});

  settings.setDemoMode(false);
  link.port().close();
  EXPECT_EQ(link.ReadPLCRegister("40400"), "");
  EXPECT_FALSE(link.WritePLCRegister("1200", "0000"));
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kNotConnected, kNotConnected}));
  EXPECT_TRUE(log.empty());  // a write on a closed port fails without a log line
}

// Saved port 2 at 19200 holds no PLC; COM3 belongs to another device; the PLC is on COM4 at
// 9600 baud.
TEST_F(PlcLinkTest, SearchFindsThePlcOnAnotherPortAndBaudAndSavesBoth) {
  sim.setBaud(9600);
  auto empty = serial::InProcessLine::attach(2);
  auto other = serial::InProcessLine::attach(3);
  std::string toOther;
  other->onReceive = [&](const std::string& b) { toOther += b; };
  settings.setPLCPort("2");
  EXPECT_TRUE(link.FindPLCPort({3}));
  EXPECT_EQ(settings.PLCPort(), "4");
  EXPECT_EQ(settings.PLCBaud(), "9600");
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(link.port().portOpen());
  EXPECT_EQ(link.plcCaption(), "PLC Found on 4 at 9600 Baud");
  EXPECT_EQ(captions, (std::vector<std::string>{
                          "Connecting To PLC...",
                          "Connecting To PLC...\r\nChecking Port 1 at 9600 Baud",
                          "Connecting To PLC...\r\nChecking Port 2 at 9600 Baud",
                          "Connecting To PLC...\r\nChecking Port 3 at 9600 Baud",
                          "Connecting To PLC...\r\nChecking Port 4 at 9600 Baud",
                          "PLC Found on 4 at 9600 Baud"}));
  EXPECT_EQ(empty->takeReceived(), EOT + kEnquiry + EOT + kEnquiry);  // at 19200, then 9600
  EXPECT_EQ(toOther, "");
  EXPECT_EQ(log, (std::vector<std::string>{
                     "PLC: Time Out Error", "PLC: Time Out Error",
                     "PLC: port search skips COM3, which belongs to another device"}));
  EXPECT_EQ(sim.writes(), std::vector<std::string>{"V1200=0000"});

  // Found on the saved port: nothing saved, nothing else tried.
  captions.clear();
  log.clear();
  EXPECT_TRUE(link.FindPLCPort({3}));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(captions, (std::vector<std::string>{"Connecting To PLC...", "PLC Found on 4 at 9600 Baud"}));
  EXPECT_EQ(empty->takeReceived(), "");

  // Nowhere: every port tried at both rates, the saved one again in its turn; nothing kept open.
  sim.setSilent(true);
  EXPECT_FALSE(link.FindPLCPort({4}));
  EXPECT_FALSE(link.port().portOpen());
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(captions.back(), "Connecting To PLC...\r\nChecking Port 16 at 19,200 Baud");
  EXPECT_EQ(std::count(log.begin(), log.end(), "PLC: port search skips COM4, which belongs to another device"), 3);
}

TEST_F(PlcLinkTest, PlcProgramChecksEndTheProgramWithTheMessage) {
  struct Case {
    uint16_t type, id;
    bool fits;
  };
  const Case cases[] = {
      {0x0000, 0x0019, true},  {0x0000, 0x0020, false}, {0x0000, 0x1001, false},
      {0x0000, 0x03E8, false},  // "03E8" reads as 3 x 10^8
      {0x00A0, 0x0019, true},   // "00A0" reads as 0
      {0x0001, 0x0019, false},
  };
  connect();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.type << " " << c.id);
    // Each case a start of its own: the end the case before came to is not this one's.
    resetProgramEndForTests();
    sim.setWord("0500", c.type);
    sim.setWord("0501", c.id);
    const size_t boxesBefore = boxes.shown().size();
    const int endedBefore = ended;
    EXPECT_EQ(link.ReadPLCVariant(), c.fits ? PlcProgramCheck::Fits : PlcProgramCheck::DoesNotFit);
    fprintf(stderr, "DEBUG %x -> %d\n", c.type, settings.PLCProgramType());
    EXPECT_EQ(ended - endedBefore, c.fits ? 0 : 1);
    if (c.fits) {
      EXPECT_EQ(boxes.shown().size(), boxesBefore);
    } else {
      EXPECT_EQ(boxes.shown().size(), boxesBefore + 1);
      if (boxes.shown().size() > boxesBefore) {
        EXPECT_EQ(boxes.shown().back().text, kNotCompatible);
      }
    }
  }
}

// V0500 reads as a decimal number, so a word such as "1E10" is 10^10, beyond every int: it is
// still a program type above 0, which this station cannot run, and is kept as one.
TEST_F(PlcLinkTest, AProgramTypeBeyondAnyIntegerDoesNotFit) {
  struct Case {
    uint16_t type;
    bool fits;
  };
  const Case cases[] = {
      {0x1E10, false},  // 10^10
      {0x3E09, false},  // 3 x 10^9, just past 2^31
      {0x9E99, false},  // 9 x 10^99
      {0x2E09, false},  // 2 x 10^9, inside an int
      {0x0E99, true},   // 0 x 10^99
      {0x0000, true},
  };
  connect();
  sim.setWord("0501", 0x0019);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.type);
    // Each case a start of its own: the end the case before came to is not this one's.
    resetProgramEndForTests();
    sim.setWord("0500", c.type);
    const int endedBefore = ended;
    const size_t boxesBefore = boxes.shown().size();
    EXPECT_EQ(link.ReadPLCVariant(), c.fits ? PlcProgramCheck::Fits : PlcProgramCheck::DoesNotFit);
    EXPECT_EQ(ended - endedBefore, c.fits ? 0 : 1);
    if (c.fits) {
      EXPECT_EQ(settings.PLCProgramType(), 0);
      EXPECT_EQ(boxes.shown().size(), boxesBefore);
    } else {
      EXPECT_GT(settings.PLCProgramType(), 0);
      EXPECT_EQ(boxes.shown().size(), boxesBefore + 1);
      if (boxes.shown().size() > boxesBefore) {
        EXPECT_EQ(boxes.shown().back().text, kNotCompatible);
      }
    }
  }
}

// A PLC that does not answer the check of its program: silent, or its line gone (the port
// fails every write). Nothing escapes, nothing is decided about the program (the saved type
// stays, the program goes on), the operator is told through the notice and the log says why.
TEST(PlcLinkNotAnswering, TheProgramCheckSaysNoAnswerAndTellsTheOperator) {
  test::portsLeadNowhere();
  VirtualHost vh;
  test::ScriptedNotices boxes;
  Units units;
  Settings settings{units};
  settings.setPLCPort("4");
  settings.setPLCBaud("19200");
  std::vector<std::string> log, notices;
  int ended = 0;
  setEndProgramHandler([&] { ++ended; });
  PlcLink link(settings, boxes, [&](const std::string& l) { log.push_back(l); }, [] {});
  link.setNotice([&](const std::string& n) { notices.push_back(n); });
  plcsim::PlcSimulator sim;
  auto plc = std::make_unique<plcsim::InProcessPlc>(sim, 4);
  ASSERT_TRUE(link.FindPLCPort());
  settings.setPLCProgramType(7);

  sim.setSilent(true);
  EXPECT_EQ(link.ReadPLCVariant(), PlcProgramCheck::NoAnswer);
  EXPECT_EQ(link.CheckPLCProgram(), PlcProgramCheck::NoAnswer);
  EXPECT_EQ(notices, (std::vector<std::string>{kPlcNotAnswering, kPlcNotAnswering}));
  EXPECT_EQ(std::string(kPlcNotAnswering), "The PLC is not answering.");
  EXPECT_EQ(log, (std::vector<std::string>{
                     "PLC: Time Out Error", "PLC: no answer to the read of V0500; program not checked",
                     "PLC: Time Out Error", "PLC: no answer to the read of V0501; program not checked"}));

  // The line gone: the PLC's pseudo-terminal closes under the open port.
  link.port().close();
  plc.reset();
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  stdfs::remove(fs::homeFolder() / "ports" / "COM5");
  stdfs::create_symlink(name, fs::homeFolder() / "ports" / "COM5");
  link.port().setCommPort(5);
  link.port().setSettings("19200,o,8,1");
  link.port().setPortOpen(true);
  ::close(master);
  ::close(slave);
  log.clear();
  notices.clear();
  PlcApi& api = link;
  PlcProgramCheck read = PlcProgramCheck::Fits, check = PlcProgramCheck::Fits;
  EXPECT_NO_THROW(read = api.ReadPLCVariant());
  EXPECT_NO_THROW(check = api.CheckPLCProgram());
  EXPECT_EQ(read, PlcProgramCheck::NoAnswer);
  EXPECT_EQ(check, PlcProgramCheck::NoAnswer);
  EXPECT_EQ(notices, (std::vector<std::string>{kPlcNotAnswering, kPlcNotAnswering}));
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].rfind("PLC: Error #: 8010", 0), 0u) << log[0];

  EXPECT_EQ(settings.PLCProgramType(), 7);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(boxes.shown().empty());
  link.port().close();
  setEndProgramHandler(nullptr);
}

TEST_F(PlcLinkTest, InitWritesTheStartWordsAndNeedsRunMode) {
  EXPECT_TRUE(link.InitPLC());
  EXPECT_TRUE(link.PLCConnected());
  EXPECT_EQ(sim.writes(), (std::vector<std::string>{"V1200=0000", "V1200=0000", "V1201=0000",
                                                     "V0500=0000", "V0501=0000", "V0503=0001",
                                                     "V1200=0108"}));
  EXPECT_EQ(settings.PLCProgramType(), 0);
  EXPECT_TRUE(boxes.shown().empty());

  for (uint16_t bits : {0x4000, 0x8000, 0xC000}) {
    sim.setWord("41200", bits);
    EXPECT_FALSE(link.InitPLC());
    EXPECT_FALSE(link.PLCConnected());
    EXPECT_TRUE(link.port().portOpen());
  }
  EXPECT_EQ(boxes.texts(), std::vector<std::string>(3, kNotRunning));
  sim.setWord("41200", 0x3FFF);  // other bits do not matter
  EXPECT_TRUE(link.PLCInRunMode());
  sim.setSilent(true);
  EXPECT_FALSE(link.PLCInRunMode());  // no answer: not in run mode

  // A program that does not fit ends the program before the run mode is asked for.
  sim.setSilent(false);
  sim.setWord("41200", 0x8000);
  sim.setProgram(0, 0x0020);
  EXPECT_FALSE(link.InitPLC());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(boxes.texts().back(), kNotCompatible);
  EXPECT_EQ(boxes.texts().size(), 4u);  // no run-mode message after it
  EXPECT_FALSE(link.PLCConnected());
}

// The PLC answers the search and the start words, then falls silent before its program is
// checked: not connected, nothing ended, no run-mode message; the operator reads why.
TEST_F(PlcLinkTest, InitWithAPlcThatStopsAnsweringIsNotConnected) {
  std::vector<std::string> notices;
  link.setNotice([&](const std::string& n) { notices.push_back(n); });
  int writes = 0;
  plc.line().onReceive = [&](const std::string& b) {
    // The search's word and the six start words are taken; then the PLC says nothing.
    if (writes < 7) sim.receive(b);
    if (b.size() == 5 && b[0] == 0x02) ++writes;
  };
  EXPECT_FALSE(link.InitPLC());
  EXPECT_EQ(writes, 7);
  EXPECT_FALSE(link.PLCConnected());
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(notices, std::vector<std::string>{kPlcNotAnswering});
}

TEST_F(PlcLinkTest, AirPressureReadsInputX13AndTrapsNothingButPortErrors) {
  connect();
  EXPECT_TRUE(link.AirPressurePresent());
  sim.setAir(false);
  sim.setWord("40400", 0xF7FF);  // every input but X13
  EXPECT_FALSE(link.AirPressurePresent());
  sim.setWord("40400", 0x0800);
  sim.setSilent(true);
  EXPECT_FALSE(link.AirPressurePresent());
  EXPECT_EQ(log, std::vector<std::string>{"PLC: Time Out Error"});
}

// The E-stop line is the port's CTS.
TEST_F(PlcLinkTest, CtsDropWhileConnectedRaisesTheEStopAndItsReturnRestarts) {
  int estops = 0, restarts = 0;
  link.setOnEStop([&] { ++estops; });
  link.setOnRestart([&] { ++restarts; });
  ASSERT_TRUE(link.InitPLC());
  sim.setCts(false);
  vh.pumpEvents();
  EXPECT_EQ(estops, 1);
  EXPECT_FALSE(link.PLCConnected());
  EXPECT_TRUE(link.port().portOpen());  // the E-stop does not close the port
  sim.setCts(true);
  vh.pumpEvents();
  EXPECT_EQ(restarts, 1);

  // The restart runs the start-up again: the port reopens and the link connects.
  ASSERT_TRUE(link.InitPLC());
  EXPECT_TRUE(link.PLCConnected());

  // Not connected: a drop does nothing, a rise restarts.
  sim.setWord("41200", 0x8000);
  EXPECT_FALSE(link.InitPLC());
  sim.setCts(false);
  vh.pumpEvents();
  EXPECT_EQ(estops, 1);
  sim.setCts(true);
  vh.pumpEvents();
  EXPECT_EQ(restarts, 2);
}

// A PLC link opened on a fresh pseudo-terminal linked as COM5, whose far end a test can pull.
struct PlcOnPty {
  VirtualHost vh;
  test::ScriptedNotices boxes;
  Units units;
  Settings settings{units};
  std::vector<std::string> log;
  PlcLink link{settings, boxes, [this](const std::string& l) { log.push_back(l); }, [] {}};
  int master = -1, slave = -1;

  bool open() {
    char name[256];
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return false;
    stdfs::create_directories(fs::homeFolder() / "ports");
    stdfs::create_symlink(name, fs::homeFolder() / "ports" / "COM5");
    link.port().setCommPort(5);
    link.port().setSettings("9600,o,8,1");
    link.port().setPortOpen(true);
    return true;
  }
  // The adapter is unplugged.
  void unplug() {
    ::close(master);
    ::close(slave);
  }
};

// A port that fails under a timer's read is logged and read as no answer.
TEST(PlcLinkPortErrors, AirCheckTrapsAPortThatWentAway) {
  PlcOnPty plc;
  ASSERT_TRUE(plc.open());
  PlcLink& link = plc.link;
  const std::vector<std::string>& log = plc.log;
  plc.unplug();
  EXPECT_FALSE(link.AirPressurePresent());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("PLC: Error #: ", 0), 0u) << log[0];
  // The station's interface reads the same way (report handlers, the E-stop screen's timer).
  PlcApi& api = link;
  EXPECT_EQ(api.ReadPLCRegister("1201"), "");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], log[0]);
  EXPECT_THROW(link.ReadPLCRegisterUntrapped("41200"), vb::Error);  // untrapped where the start-up traps
  EXPECT_FALSE(link.WritePLCRegister("1200", "0000"));
}

// The PLC's pseudo-terminal closes under the open link: the link logs the line gone, once.
TEST(PlcLinkPortErrors, AHangUpOfThePlcLineIsLogged) {
  PlcOnPty plc;
  ASSERT_TRUE(plc.open());
  plc.vh.pumpEvents();
  EXPECT_TRUE(plc.log.empty());
  plc.unplug();
  EXPECT_TRUE(plc.vh.pumpUntil([&] { return !plc.log.empty(); }, 1000));
  plc.vh.advance(500);
  EXPECT_EQ(plc.log, std::vector<std::string>{"PLC: Port Gone"});
  plc.link.port().close();
}

// The simulator program on a pseudo-terminal at 9600 baud with odd parity: the link starts,
// and starts again on the same port (a retry, an E-stop cycle, a restart).
TEST(PlcLinkOverPty, StartsAndRestartsAgainstTheSimulatorProgram) {
  test::portsLeadNowhere();
  stdfs::remove(fs::homeFolder() / "ports" / "COM7");
  QProcess proc;
  ASSERT_TRUE(test::startSimulatorProgram(proc, PLC_SIM_PROGRAM, {"--port", "7", "--baud", "9600"}, 7));

  test::ScriptedNotices boxes;
  Units units;
  Settings settings{units};
  settings.setPLCPort("7");
  settings.setPLCBaud("9600");
  std::vector<std::string> log;
  int saves = 0;
  PlcLink link(settings, boxes, [&](const std::string& l) { log.push_back(l); }, [&] { ++saves; });
  for (int run = 0; run < 2; ++run) {
    EXPECT_TRUE(link.InitPLC()) << run;
    EXPECT_TRUE(link.PLCConnected());
    EXPECT_EQ(link.plcCaption(), "PLC Found on 7 at 9600 Baud");
  }
  std::string value = "8";
  EXPECT_TRUE(link.WritePLCRegister("0401", value));
  EXPECT_EQ(value, "0008");
  EXPECT_EQ(link.ReadPLCRegister("401"), "0008");
  EXPECT_TRUE(link.AirPressurePresent());
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(boxes.shown().empty());
  link.port().close();

  proc.write("quit\n");
  EXPECT_TRUE(proc.waitForFinished(5000));
  const std::string out = proc.readAllStandardOutput().toStdString();
  EXPECT_NE(out.find("RX DATA 02 08 00 03 08"), std::string::npos) << out;
  EXPECT_NE(out.find("TX DATA 02 08 00 03 08"), std::string::npos) << out;
}

// End to end: the simulator program sends noise in place of a read block; the link refuses it
// and reads the word again.
TEST(PlcLinkOverPty, NoiseInPlaceOfAReadBlockIsRefusedAndReadAgain) {
  test::portsLeadNowhere();
  stdfs::remove(fs::homeFolder() / "ports" / "COM7");
  QProcess proc;
  ASSERT_TRUE(test::startSimulatorProgram(proc, PLC_SIM_PROGRAM, {"--port", "7", "--baud", "9600"}, 7));

  test::ScriptedNotices boxes;
  Units units;
  Settings settings{units};
  settings.setPLCPort("7");
  settings.setPLCBaud("9600");
  std::vector<std::string> log;
  PlcLink link(settings, boxes, [&](const std::string& l) { log.push_back(l); }, [] {});
  ASSERT_TRUE(link.FindPLCPort());
  std::string out;
  proc.write("badframe 1\nset 1201 0102\n");
  for (int i = 0; i < 100 && out.find("V1201 = 0102") == std::string::npos; ++i) {
    proc.waitForReadyRead(50);
    out += proc.readAllStandardOutput().toStdString();
  }
  ASSERT_NE(out.find("V1201 = 0102"), std::string::npos) << out;
  EXPECT_EQ(link.ReadPLCRegister("1201"), "0102");
  EXPECT_TRUE(log.empty());
  link.port().close();

  proc.write("quit\n");
  EXPECT_TRUE(proc.waitForFinished(5000));
  out += proc.readAllStandardOutput().toStdString();
  const size_t noise = out.find("TX BAD FRAME 00 00 00 00 00");
  ASSERT_NE(noise, std::string::npos) << out;
  EXPECT_NE(out.find("RX NAK 15", noise), std::string::npos) << out;
  EXPECT_NE(out.find("TX DATA 02 02 01 03 03", noise), std::string::npos) << out;
}

}  // namespace
}  // namespace tsst
