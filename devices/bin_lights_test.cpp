// The bin lights against two simulated arrays in process, on the virtual clock: start-up, the
// queue and NEXT from either array, the frames a noisy line brings, the test load, the log and
// its file, one array or none installed, and the parts' bin numbers from a real parts file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/services.h"
#include "devices/bin_lights.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "tests/support/temp_home.h"
#include "tools/binlight_sim/binlight_peer.h"

namespace tsst {
namespace {

using Lines = std::vector<std::string>;

TEST(BinFrameParser, FramesAndTheBufferCap) {
  struct Case {
    const char* what;
    std::string in;
    Lines frames;
  };
  const Case cases[] = {
      {"plain frames", "<NEXT><ACK>", {"NEXT", "ACK"}},
      {"a lost < : what came after the last > still counts", "<ACK>NEXT>", {"ACK", "NEXT"}},
      {"< starts afresh", "xx<yy<NEXT>", {"NEXT"}},
      {"one character or none is no frame", "<N><>", {}},
      {"blanks, CR and LF are kept for the handler", "< next \r\n>", {" next \r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BinFrameParser p;
    Lines got;
    for (char ch : c.in)
      if (auto f = p.feed(ch)) got.push_back(*f);
    EXPECT_EQ(got, c.frames);
  }
  // A line that never sends "<" or ">" grows the buffer no further than its cap.
  BinFrameParser p;
  for (int i = 0; i < 1000; ++i) {
    p.feed('A');
    ASSERT_LE(p.buffer().size(), BinFrameParser::kLimit);
  }
  EXPECT_EQ(p.feed('>')->size(), 1000u - 3 * BinFrameParser::kLimit);
}

class BinLightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.onSleep = [this](int ms) { sleeps.push_back(ms); };
    test::portsLeadNowhere();
    services.folders.useForTests("C:\\Data", false);
    std::filesystem::create_directories(test::home() / "C" / "Data");
  }
  // Arrays 1 and 2 installed on COM3 and COM4 (either may be left out).
  void install(bool one = true, bool two = true) {
    services.settings.setTalArray1(one);
    services.settings.setTalArray2(two);
    services.settings.setTalArray1Port(3);
    services.settings.setTalArray2Port(4);
  }
  BinLights& make() {
    bins = std::make_unique<BinLights>(
        services, link1, link2,
        BinLightsCalls{[this](long col) { return col == 5 ? binColumn : std::string(); },
                       [this](const std::string& t) { messages.push_back(t); },
                       [this](const std::string& t) { captions.push_back(t); },
                       [this] { ++homeToFront; }});
    return *bins;
  }
  // Both arrays started.
  BinLights& started() {
    install();
    make();
    EXPECT_TRUE(bins->Initialize1());
    EXPECT_TRUE(bins->Initialize2());
    peer1.clearLines();
    peer2.clearLines();
    sleeps.clear();
    return *bins;
  }
  void press(binlightsim::BinLightPeer& peer, const std::string& command) {
    ASSERT_TRUE(peer.command(command));
    for (int i = 0; i < 5; ++i) host().pumpEvents();
  }

  VirtualHost clock;
  std::vector<int> sleeps;
  Services services;
  binlightsim::BinLightPeer peer1, peer2;
  sim::InProcessLink line1{peer1, 3}, line2{peer2, 4};
  BinLightLink link1{1}, link2{2};
  std::unique_ptr<BinLights> bins;
  std::string binColumn = "BIN";
  Lines messages, captions;
  int homeToFront = 0;
};

TEST_F(BinLightsTest, StartUpOpensEachArrayAndPutsItsLampsOut) {
  install();
  BinLights& b = make();
  EXPECT_TRUE(b.Initialize1());
  EXPECT_TRUE(b.Array1Open());
  EXPECT_FALSE(b.Array2Open());
  EXPECT_EQ(peer1.texts(), Lines{"R0C0"});
  EXPECT_TRUE(peer2.texts().empty());  // array 2 is not open yet: its line is only waited for
  EXPECT_EQ(sleeps, (std::vector<int>{50, 50}));
  EXPECT_EQ(homeToFront, 1);
  const serial::LineSettings wire = line1.line().settings();
  EXPECT_EQ(wire.baud, 9600);
  EXPECT_FALSE(line1.line().dtr());
  EXPECT_FALSE(line1.line().rts());

  EXPECT_TRUE(b.Initialize2());
  EXPECT_EQ(peer1.texts(), (Lines{"R0C0", "R0C0"}));
  EXPECT_EQ(peer2.texts(), Lines{"R0C0"});
  EXPECT_EQ(homeToFront, 1);  // array 2's start-up leaves the home screen where it is
  EXPECT_EQ(b.Log(), (std::deque<std::string>{"2-DATASENT: R0C0", "1-DATASENT: R0C0",
                                               "2-Serial Port,4", "1-DATASENT: R0C0",
                                               "1-Serial Port,3"}));
  EXPECT_EQ(b.BinDisplayed(), "OFF");
  EXPECT_TRUE(captions.empty());

  // A port that does not open: the home button is told, nothing is written to it later.
  struct Fail {
    const char* what;
    int port;
  };
  for (const Fail& f : {Fail{"port 0", 0}, Fail{"no such port", 9}}) {
    SCOPED_TRACE(f.what);
    BinLightLink other1{1}, other2{2};
    services.settings.setTalArray1Port(f.port);
    captions.clear();
    BinLights failing(services, other1, other2, BinLightsCalls{{}, {}, [this](const std::string& t) {
                        captions.push_back(t);
                      }, {}});
    EXPECT_FALSE(failing.Initialize1());
    EXPECT_EQ(captions, Lines{" - COULD NOT OPEN PORT"});
    EXPECT_FALSE(failing.Array1Open());
  }
  // Nothing installed: no port, no line, no pause.
  install(false, false);
  sleeps.clear();
  BinLightLink none1{1}, none2{2};
  BinLights nothing(services, none1, none2, {});
  EXPECT_FALSE(nothing.Initialize1());
  EXPECT_FALSE(nothing.Initialize2());
  EXPECT_TRUE(sleeps.empty());
  EXPECT_TRUE(nothing.Log().empty());
}

TEST_F(BinLightsTest, QueuedBinsLightOneAtATimeAndNextFromEitherArrayAdvances) {
  BinLights& b = started();
  const int64_t t0 = clock.nowMs();
  b.QueueBinNumber(3);
  EXPECT_EQ(peer1.texts(), Lines{"R3C1"});
  EXPECT_EQ(b.BinDisplayed(), "3 ON");
  EXPECT_TRUE(b.BinLit());
  b.AddBinNumber("70");
  b.AddBinNumber("9");
  EXPECT_EQ(b.BinQueue(), (std::deque<std::string>{"70", "9"}));  // they wait for NEXT
  EXPECT_EQ(peer1.texts(), Lines{"R3C1"});
  EXPECT_EQ(peer2.texts(), Lines{});

  press(peer1, "next");
  EXPECT_EQ(peer2.texts(), Lines{"R6C1"});  // bin 70 is bin 6 of the second array
  EXPECT_EQ(b.BinDisplayed(), "70 ON");
  EXPECT_EQ(b.Log()[1], "1-DATA_REC :NEXT");
  press(peer2, "next");  // NEXT on array 2 advances the queue too
  EXPECT_EQ(b.Log()[1], "2-DATA_REC :NEXT");
  EXPECT_EQ(peer1.texts(), (Lines{"R3C1", "R1C2"}));
  press(peer1, "next");  // the queue is empty: every lamp off
  EXPECT_EQ(peer1.texts(), (Lines{"R3C1", "R1C2", "R0C0"}));
  EXPECT_EQ(peer2.texts(), (Lines{"R6C1", "R0C0"}));
  EXPECT_EQ(b.BinDisplayed(), "OFF");
  EXPECT_FALSE(b.BinLit());

  // One 50 ms pause after each line, on the host clock, without the lines being timed.
  EXPECT_EQ(sleeps, std::vector<int>(5, 50));
  EXPECT_EQ(peer1.lines()[0].atMs, t0);
  EXPECT_EQ(peer1.lines().back().atMs - peer2.lines().front().atMs, 100);
  EXPECT_EQ(peer2.lines().back().atMs - peer1.lines().back().atMs, 50);

  // The next bin queued lights at once; Simulate Next puts both arrays out before the next lamp.
  b.AddBinNumber("2");
  b.AddBinNumber("66");
  peer1.clearLines();
  peer2.clearLines();
  b.SimulateNext();
  EXPECT_EQ(peer1.texts(), Lines{"R0C0"});
  EXPECT_EQ(peer2.texts(), (Lines{"R0C0", "R2C1"}));
  b.SimulateNext();
  EXPECT_EQ(peer1.texts(), (Lines{"R0C0", "R0C0", "R0C0"}));
  EXPECT_EQ(b.BinDisplayed(), "OFF");
}

TEST_F(BinLightsTest, FramesFromANoisyLine) {
  struct Case {
    int array;
    const char* command;
    const char* logged;  // nullptr: no log line
    bool advances;
  };
  const Case cases[] = {
      {1, "noise lower", "1-DATA_REC :next", true},
      {1, "noise blanks", "1-DATA_REC :NEXT", true},
      {1, "noise nolt", "1-DATA_REC :NEXT", true},
      {1, "noise one", nullptr, false},
      {1, "err", nullptr, false},
      {2, "err", "2-DATA_REC :ERR", false},
      {1, "ack", "1-DATA_REC :ACK", false},
      {2, "say HELLO", "2-DATA_REC :HELLO", false},
      {2, "noise blanks", "2-DATA_REC :NEXT", true},
  };
  BinLights& b = started();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    b.ClearBinAndBinQue();
    b.AddBinNumber("1");
    b.AddBinNumber("2");
    const size_t before = b.Log().size();
    press(c.array == 1 ? peer1 : peer2, c.command);
    if (c.logged)
      EXPECT_NE(std::find(b.Log().begin(), b.Log().end(), c.logged), b.Log().end());
    else
      EXPECT_EQ(b.Log().size(), before);
    EXPECT_EQ(b.BinDisplayed(), c.advances ? "2 ON" : "1 ON");
  }
  EXPECT_TRUE(messages.empty());
}

// A frame under way ("<NEX") and a flood of "<---...LIGHT>" frames past the port's buffer whose kept
// part begins at the last "T" of one: their halves made "NEXT", a press nobody made. After the
// loss only whole frames are read: the bin shown stays.
TEST_F(BinLightsTest, AfterAnOverrunOnlyWholeFramesAreRead) {
  BinLights& b = started();
  b.AddBinNumber("1");
  b.AddBinNumber("2");
  line1.line().send("<NEX");
  for (int i = 0; i < 4; ++i) host().pumpEvents();
  ASSERT_EQ(link1.parser().buffer(), "NEX");
  const size_t cap = serial::SerialPort::kInBufferSize;
  const std::string text = std::string(100, '-') + "LIGHT";
  std::string flood;
  while (flood.size() < cap + 100) flood += "<" + text + ">";
  while (flood.compare(flood.size() - cap, 2, "T>") != 0) flood += 'x';
  line1.line().send(flood);
  for (int i = 0; i < 1000 && link1.port().inBufferCount() > 0; ++i) host().pumpEvents();
  EXPECT_EQ(link1.port().inBufferCount(), 0);
  EXPECT_GT(link1.port().overrunCount(), 0u);
  EXPECT_EQ(b.BinDisplayed(), "1 ON");
  EXPECT_NE(std::find(b.Log().begin(), b.Log().end(), "1-DATA_REC :" + text), b.Log().end());
}

TEST_F(BinLightsTest, OnlyWholeBinsOfAtLeastOneAreQueued) {
  BinLights& b = started();
  b.AddBinNumber("5");  // lit, so the rest wait
  struct Case {
    const char* text;
    const char* queued;  // nullptr: invalid
  };
  const Case cases[] = {{"3.6", "4"}, {"2.5", "2"},   {"0.4", nullptr}, {"0", nullptr},
                        {"-2", nullptr}, {"abc", nullptr}, {"", nullptr},   {"1e12", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto before = b.BinQueue();
    b.AddBinNumber(c.text);
    if (c.queued) {
      EXPECT_EQ(b.Log().front(), std::string("ADD # TO QUE: ") + c.text);
      EXPECT_EQ(b.BinQueue().back(), c.queued);
    } else {
      EXPECT_EQ(b.Log().front(), std::string("INVALID BIN: ") + c.text);
      EXPECT_EQ(b.BinQueue(), before);
    }
  }
  b.QueueBinNumber(0);
  EXPECT_EQ(b.Log().front(), "INVALID BIN: 0");
}

TEST_F(BinLightsTest, TheTestLoadAndClearing) {
  BinLights& b = started();
  b.AddBinNumber("7");
  b.LoadForBinTesting();
  EXPECT_TRUE(b.LoadedForBinTesting());
  EXPECT_EQ(b.BinQueue().size(), 127u);
  EXPECT_EQ(b.BinQueue().front(), "2");
  EXPECT_EQ(b.BinDisplayed(), "1 ON");
  // The clearing puts both arrays out; only bin 1 is sent of the 128.
  EXPECT_EQ(peer1.texts(), (Lines{"R7C1", "R0C0", "R1C1"}));
  EXPECT_EQ(peer2.texts(), Lines{"R0C0"});
  press(peer1, "next");
  EXPECT_EQ(b.BinDisplayed(), "2 ON");

  b.CancelOptions();  // the test load goes with the screen
  EXPECT_TRUE(b.BinQueue().empty());
  EXPECT_EQ(b.Log(), (std::deque<std::string>{"2-DATASENT: R0C0", "1-DATASENT: R0C0"}));
  EXPECT_EQ(b.BinDisplayed(), "OFF");
}

TEST_F(BinLightsTest, OneArrayOrNoneInstalled) {
  // Only array 2: array 1's lines are not written, each still pauses, no message.
  install(false, true);
  BinLights& b = make();
  EXPECT_TRUE(b.Initialize2());
  sleeps.clear();
  b.AddBinNumber("3");  // bin 3 of array 1's table (array 2 is open: the two-array table)
  EXPECT_TRUE(peer1.texts().empty());
  EXPECT_EQ(sleeps, std::vector<int>{50});
  EXPECT_EQ(b.BinDisplayed(), "3 ON");
  EXPECT_TRUE(messages.empty());

  // None: the queue and the label still follow, nothing is written, logged as sent or waited.
  install(false, false);
  sleeps.clear();
  peer2.clearLines();
  b.AddBinNumber("4");
  b.GotNextFromBoard();
  EXPECT_EQ(b.BinDisplayed(), "4 ON");
  b.GotNextFromBoard();
  EXPECT_EQ(b.BinDisplayed(), "OFF");
  EXPECT_TRUE(sleeps.empty());
  EXPECT_TRUE(peer2.texts().empty());
  EXPECT_EQ(b.Log().front(), "ADD # TO QUE: 4");
}

TEST_F(BinLightsTest, AWriteThatFailsIsQueuedAsAMessage) {
  BinLights& b = started();
  link1.port().close();  // the port went away under the station
  b.AddBinNumber("1");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("frmTalArray.SendOutMessage Error #: ", 0), 0u) << messages[0];
  EXPECT_EQ(b.BinDisplayed(), "1 ON");  // as if the line had gone
}

TEST_F(BinLightsTest, TheLogKeepsItsNewest399LinesAndGoesToItsFile) {
  BinLights& b = make();
  for (int i = 1; i <= 450; ++i) b.AddToTextBox("line " + std::to_string(i));
  ASSERT_EQ(b.Log().size(), 399u);
  EXPECT_EQ(b.Log().front(), "line 450");
  EXPECT_EQ(b.Log().back(), "line 52");
  ASSERT_TRUE(b.SaveToFile());
  const std::string text = test::readText(*fs::mapPath("C:\\Data\\TalArray_Log.txt"));
  EXPECT_EQ(text.rfind("line 450\r\nline 449\r\n", 0), 0u);
  EXPECT_EQ(text.size() - text.rfind("line 52\r\n"), 9u);  // the oldest line ends the file

  fs::failForTests(fs::Op::Write, *fs::mapPath("C:\\Data\\TalArray_Log.txt"));
  EXPECT_FALSE(b.SaveToFile());
  fs::clearFaultsForTests();
}

// A parts file as the cut-list programs write it, with a bin column of every kind of value.
std::string partsFile() {
  const auto path = test::home() / "parts.tdb";
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const char* sql =
      "CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY, LENGTH REAL, BIN TEXT, BINNUM REAL);"
      "INSERT INTO tblParts VALUES (1, 10, '12', 12), (2, 10, 'A3', 3.6), (3, 10, NULL, NULL),"
      " (4, 10, '', 2.5), (5, 10, '3.6', 99999999999), (6, 10, ' 7 ', -1);";
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  return path.string();
}

TEST_F(BinLightsTest, BinNumbersOfTheParts) {
  auto conn = db::Connection::open(partsFile());
  auto parts = db::Recordset::openTable(conn, "tblParts");
  struct Case {
    const char* column;
    long part;
    long bin;
  };
  const Case cases[] = {
      {"BIN", 1, 12}, {"BIN", 2, 0}, {"BIN", 3, 0}, {"BIN", 4, 0}, {"BIN", 5, 4}, {"BIN", 6, 7},
      {"BIN", 99, 0},  // no such part
      {"BINNUM", 2, 4}, {"BINNUM", 4, 2}, {"BINNUM", 3, 0},
      {"BINNUM", 5, 0},  // too large for a bin number
      {"NOSUCH", 1, 0},
  };
  services.settings.setTalArrayUserFieldIDNum(5);
  BinLights& b = make();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.part));
    binColumn = c.column;
    b.LoadBinFieldName();
    EXPECT_EQ(b.BinFieldName(), c.column);
    EXPECT_EQ(b.GetPartBinNumber(parts, c.part), c.bin);
    EXPECT_EQ(parts.filter().size(), 1u);  // left filtered on the part
  }
  // No field chosen, or a grid column the layout does not have: every part gives 0.
  services.settings.setTalArrayUserFieldIDNum(0);
  b.LoadBinFieldName();
  EXPECT_EQ(b.GetPartBinNumber(parts, 1), 0);
  services.settings.setTalArrayUserFieldIDNum(6);
  b.LoadBinFieldName();
  EXPECT_EQ(b.BinFieldName(), "");
  EXPECT_EQ(b.GetPartBinNumber(parts, 1), 0);
}

}  // namespace
}  // namespace tsst
