// The ink-jet printer's link in a whole station, against the printer's simulator: the start-up's
// frames, the probe's tries, the port search, the run-time errors, every command's bytes, the
// no-response message (and over the work the printer put away by it until it answers again),
// the cartridge state, the service log and the parameters' rows. In process
// on the virtual clock, and on a pseudo-terminal for the main path.
#include "devices/inkjet_link.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <filesystem>

#include "config/messages.h"
#include "config/services.h"
#include "config/device_ports.h"
#include "labels/api/printing_api.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "shell/device_connection.h"
#include "shell/frm_home.h"
#include "tests/support/sim_program.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tools/drive_sim/drive_simulator.h"
#include "tools/inkjet_sim/inkjet_peer.h"
#include "tools/sim_common/simulated_peer.h"

namespace tsst::test {
namespace {

using Frames = std::vector<std::string>;
using inkjet::Cartridge;

constexpr int kPort = 5;
const std::string kEsc = "\x1b", kEot = "\x04";
std::string frame(const std::string& body) { return kEsc + body + kEot; }

// The printer's parameters as they leave the link at start-up, with the defaults of missing rows.
const Frames kStartUpFrames = {
    frame("84:"),                                     // the probe
    frame("84:"),                                     // the cancel
    frame(")05"), frame("d01"), frame("84:"),         // spacing, divider, image and direction
    frame("\x7f" "0;90"), frame(",1="), frame("-;>"),  // ink 4500
};

class InkJetLinkTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    portsLeadNowhere();
    const std::string db = fs::mapPath(services().folders.PrintLabelsDbPath())->string();
    std::filesystem::create_directories(std::filesystem::path(db).parent_path());
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "PrintLabelsDefaults.mdb").string(), db));
    printing().SetPrinterState(2);
    printing().SetInkJetPort(kPort);
    line = std::make_unique<sim::InProcessLink>(sim, kPort);
  }
  void TearDown() override {
    link().port().close();
    StationTest::TearDown();
    line.reset();
  }
  InkJetLink& link() { return station->inkJet(); }
  PrintingApi& printing() { return apis().printing.get(); }
  Services& services() { return station->services(); }
  std::string redText() { return ui::caption(station->notices().redBox().Label1).toStdString(); }
  // Every text queued, the one on show first.
  std::vector<std::string> queued() {
    std::vector<std::string> out;
    Notices& n = station->notices();
    if (n.MessageShowing()) out.push_back(ui::caption(n.queueWindow().Label1).toStdString());
    out.insert(out.end(), n.MessageQueue().begin(), n.MessageQueue().end());
    return out;
  }
  std::string homeCaption() { return ui::caption(station->home().cmdInkJet).toStdString(); }
  std::shared_ptr<db::Connection> settingsDb() {
    return db::Connection::open(services().folders.PrintLabelsDbPath(), db::Origin::Own);
  }

  inkjetsim::InkJetPeer sim;
  std::unique_ptr<sim::InProcessLink> line;
};

TEST_F(InkJetLinkTest, StartUpProbesThenSendsTheParametersInOrderAndLogsEachExchange) {
  ASSERT_TRUE(link().StartUp());
  EXPECT_EQ(sim.frameBytes(), kStartUpFrames);
  EXPECT_TRUE(link().StartUpHasBeenDone());
  EXPECT_TRUE(link().port().portOpen());
  EXPECT_EQ(link().port().settings(), "115200,E,7,1");
  // The probe is not logged; the cancel is the log's first exchange.
  EXPECT_EQ(link().log().substr(0, 48), "\r\nSND:$1B $38 $34 $3A $04 \r\nREC:$38 $30 \r\n\r\nSND:");
  EXPECT_TRUE(queued().empty());
  // The printer not selected: the parameters are read, nothing is sent.
  sim.clearFrames();
  printing().SetPrinterState(1);
  EXPECT_FALSE(link().StartUp());
  EXPECT_TRUE(sim.frames().empty());
}

TEST_F(InkJetLinkTest, TheStartUpSequenceShowsTheConnectionOnTheHomeScreen) {
  settings().setDemoMode(false);
  settings().setDriveType("MDRIVE");
  settings().setMDrivePort(0, 3);
  settings().setTSPortSearch(false);
  drivesim::DriveSimulator drive;
  drivesim::InProcessLink driveLine(drive, 3);
  clock.setSleepHook([](int) { QCoreApplication::processEvents(); });
  DeviceConnection(*station).Run();
  clock.setSleepHook({});
  station->drive().Comm1.close();
  EXPECT_EQ(homeCaption(), "INKJET PRINTER - CONNECTED TO COMM 5");
  EXPECT_EQ(ui::backColor(station->home().cmdInkJet), ui::vbGreen);
  EXPECT_EQ(sim.frameBytes(), kStartUpFrames);
}

TEST_F(InkJetLinkTest, AProbeGetsThreeTriesOfHalfASecondThenClosesThePort) {
  struct Case {
    const char* simSays;
    bool up;
  };
  for (const Case c : {Case{"silent on", false}, Case{"from 3", true}}) {
    SCOPED_TRACE(c.simSays);
    sim.command("silent off");
    sim.command(c.simSays);
    sim.clearFrames();
    const int64_t start = clock.nowMs();
    EXPECT_EQ(link().StartUp(), c.up);
    const Frames probes(3, frame("84:"));
    const Frames sent = sim.frameBytes();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(Frames(sent.begin(), sent.begin() + 3), probes);
    EXPECT_EQ(link().port().portOpen(), c.up);
    if (!c.up) {
      EXPECT_EQ(sim.frames().size(), 3u);
      EXPECT_GE(clock.nowMs() - start, 3 * InkJetLink::kProbeTryMs);
      EXPECT_LT(clock.nowMs() - start, 3 * InkJetLink::kProbeTryMs + 100);
      EXPECT_EQ(link().log(), "");  // the probe writes nothing
    }
    EXPECT_TRUE(queued().empty());
    link().port().close();
  }
}

TEST_F(InkJetLinkTest, TheSearchSkipsOtherDevicesPortsAndFindsALaterPortWithoutSavingIt) {
  inkjetsim::InkJetPeer silent, remote;
  silent.setSilent(true);
  sim::InProcessLink silentLine(silent, 2), remoteLine(remote, 3);
  settings().setIOOption(4);
  settings().setRemoteSerialPort(3);
  printing().SetInkJetPort(0);  // no port: the start-up fails before it opens one
  ASSERT_FALSE(link().StartUp());
  EXPECT_EQ(link().FindEvo(), kPort);
  EXPECT_EQ(silent.frameBytes(), Frames(3, frame("84:")));
  EXPECT_TRUE(remote.frames().empty());  // the remote station's port is not the printer's
  EXPECT_EQ(sim.frameBytes(), Frames{frame("84:")});  // found: nothing sent after the probe
  EXPECT_EQ(homeCaption(), "Found InkJet Printer on Port 5");
  EXPECT_EQ(printing().InkJetPort(), kPort);
  EXPECT_TRUE(link().port().portOpen());
  EXPECT_EQ(link().port().settings(), "115200,E,7,1");
  EXPECT_FALSE(link().StartUpHasBeenDone());
  // Nothing answers anywhere: 0, every port closed.
  sim.setSilent(true);
  EXPECT_EQ(link().FindEvo(), 0);
  EXPECT_EQ(homeCaption(), "Could not find Printer.");
  EXPECT_FALSE(link().port().portOpen());
}

TEST_F(InkJetLinkTest, APortLostDuringStartUpIsQueuedAndStartUpFails) {
  // The line goes while the spacing waits for its answer: every later frame meets a closed port.
  sim.mute(')');
  clock.setSleepHook([&](int) {
    if (sim.frames().size() >= 2 && link().port().portOpen()) link().port().close();
  });
  EXPECT_FALSE(link().StartUp());
  clock.setSleepHook({});
  const auto texts = queued();
  // The spacing, the divider, the image and direction, and the ink type that ends the start-up.
  ASSERT_EQ(texts.size(), 4u);
  for (const std::string& t : texts) EXPECT_EQ(t.rfind("Ink Jet Printer - Error #: 8012, ", 0), 0u) << t;
  EXPECT_FALSE(link().StartUpHasBeenDone());
  // A port error reaching the purge is shown, not thrown.
  EXPECT_NO_THROW(link().SendPurge());
  EXPECT_EQ(redText().rfind("Error #: 8012, ", 0), 0u) << redText();
  EXPECT_THROW(link().CancelPrint(), vb::Error);
}

TEST_F(InkJetLinkTest, EveryCommandSendsItsBytesWithItsValuesClamped) {
  ASSERT_TRUE(link().StartUp());
  auto params = [&](bool inverted, bool rtl) {
    InkJetParameters p = link().parameters();
    p.printInverted = inverted;
    p.directionRightToLeft = rtl;
    link().setParameters(p);
  };
  long v = 0;
  const std::string text48(48, 'A'), text50 = std::string(48, 'B') + "CD";
  struct Case {
    const char* what;
    std::function<void()> run;
    Frames sent;
  };
  const Case cases[] = {
      {"divider 9", [&] { v = 9; link().SetEncoderDivider(v); EXPECT_EQ(v, 7); }, {frame("d07")}},
      {"divider -2", [&] { v = -2; link().SetEncoderDivider(v); EXPECT_EQ(v, 0); }, {frame("d00")}},
      {"spacing 0", [&] { v = 0; link().SetInterCharacter(v); EXPECT_EQ(v, 1); }, {frame(")01")}},
      {"spacing 30", [&] { v = 30; link().SetInterCharacter(v); EXPECT_EQ(v, 25); }, {frame(")19")}},
      {"spacing 16", [&] { v = 16; link().SetInterCharacter(v); }, {frame(")10")}},
      {"spacing 10", [&] { v = 10; link().SetInterCharacter(v); }, {frame(")0:")}},
      {"neither", [&] { params(false, false); link().CancelPrint(); }, {frame("808")}},
      {"inverted", [&] { params(true, false); link().SetPrintImageAndDirection(); }, {frame("848")}},
      {"right to left", [&] { params(false, true); link().CancelPrint(); }, {frame("80:")}},
      {"object of 9", [&] { link().SendMessageObject("ABCDEFGHI", 1); },
       {frame("P00010109000000000000")}},
      {"object of 48", [&] { link().SendMessageObject(text48, 2); }, {frame("P01010148000000000000")}},
      {"line of 50", [&] { link().SetLabelLine(1, text50); link().SendLabelLineToPrt(1); },
       {frame("$" + std::string(48, 'B') + "\r")}},
      {"line 2", [&] { link().SetLabelLine(2, " X"); link().SendLabelLineToPrt(2); },
       {frame("% X\r")}},
      {"print", [&] { link().SendPrintNow(); }, {frame("6")}},
      {"purge", [&] { link().SendPurge(); }, {frame("c")}},
      {"head", [&] { link().CheckHeadStatus(); }, {frame("R\x01")}},
      {"ink 4700", [&] { link().SetInkType(1); },
       {frame("\x7f" "0:28"), frame(",0:"), frame("-=2")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.clearFrames();
    c.run();
    EXPECT_EQ(sim.frameBytes(), c.sent);
  }
  EXPECT_TRUE(queued().empty());
  EXPECT_EQ(link().LabelLine(1), std::string(48, 'B'));

  // The converters: bits and nibbles of a byte, and the two that queue their failures.
  std::array<long, 9> bits{};
  long low = -1, high = -1;
  link().ConvertLongToBinaryArray(0xA5, bits, low, high);
  EXPECT_EQ(bits, (std::array<long, 9>{0, 1, 0, 1, 0, 0, 1, 0, 1}));
  EXPECT_EQ(low, 5);
  EXPECT_EQ(high, 10);
  link().ConvertLongToBinaryArray(-4, bits, low, high);
  EXPECT_EQ(bits, (std::array<long, 9>{}));
  EXPECT_EQ(low + high, 0);
  EXPECT_EQ(link().ConvertLowerBtyeToLong(0xA5), 5);
  EXPECT_EQ(link().ConvertUpperBtyeToLong(0xA5), 0x50);
  EXPECT_EQ(link().ConvertASciitoLong(":"), 10);
  EXPECT_EQ(link().ConvertLongASciiChar(15), "?");
  EXPECT_EQ(link().ConvertASciitoLong(""), 0);
  EXPECT_EQ(link().ConvertLongASciiChar(256), "");
  EXPECT_EQ(queued().size(), 2u);
}

// The start-up's parameters: a frame left unanswered is tried three times, the red box says so,
// and the next frame goes regardless.
TEST_F(InkJetLinkTest, AFrameNotAnsweredIsTriedThreeTimesThenTheRedBoxSaysSo) {
  sim.mute(')');
  const int64_t start = clock.nowMs();
  EXPECT_TRUE(link().StartUp());
  Frames sent = kStartUpFrames;
  sent.insert(sent.begin() + 2, 2, frame(")05"));
  EXPECT_EQ(sim.frameBytes(), sent);
  EXPECT_GE(clock.nowMs() - start, 3 * InkJetLink::kCommandTryMs);
  EXPECT_EQ(redText(), "NO RESPONSE FROM PRINTER AFTER 3 TRIES. CANCELLING COMMAND.");
  EXPECT_TRUE(link().port().portOpen());
  // The next command goes regardless.
  sim.clearFrames();
  link().SendPrintNow();
  EXPECT_EQ(sim.frameBytes(), Frames{frame("6")});
}

// Over the work, a printer that falls silent on its line holds the loop for one command's three
// tries, once: the red box says so, and it is put away as a hang-up puts it, its port closed and
// its button red and not answering. Nothing is written to it nor waited for after: the rest of
// the label under way is not sent, and the next label, skipped, tells the one notice. Once it
// answers again the station takes it up by itself, and the next label prints whole. So for each
// command sent over the work.
TEST_F(InkJetLinkTest, OverTheWorkASilentPrinterHoldsOneCommandsTriesAndIsAwayTillItAnswers) {
  const Frames label = {frame("84:"), frame("P00010108000000000000"), frame("P01010104000000000000"),
                        frame("$ DOOR 12\r"), frame("% oak\r"), frame("6")};
  printing().GetPrintLabelInfo();  // labels on, two ink-jet lines
  printing().SetPrinterState(2);
  printing().SetInkJetPort(kPort);
  auto printLabel = [&] { printing().PrintPartLabel("DOOR 12", "oak", "", "", "", "", 5); };
  struct Case {
    const char* what;
    std::function<void()> run;
    std::string frame;
  };
  const Case cases[] = {
      {"a label", printLabel, frame("84:")},
      {"the purge", [&] { link().SendPurge(); }, frame("c")},
      {"the service screen's save", [&] { link().SaveAndSendParameters(link().parameters()); },
       frame(")05")},
      {"the cartridge check", [&] { link().CheckPrinterConfig(); }, frame("#\x01")},
      {"the head status", [&] { link().CheckHeadStatus(); }, frame("R\x01")},
  };
  ASSERT_TRUE(link().StartUp());
  frmHome& home = station->home();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.setSilent(true);
    sim.clearFrames();
    int64_t start = clock.nowMs();
    c.run();
    EXPECT_EQ(sim.frameBytes(), Frames(3, c.frame));
    EXPECT_GE(clock.nowMs() - start, 3 * InkJetLink::kCommandTryMs);
    EXPECT_LT(clock.nowMs() - start, 3 * InkJetLink::kCommandTryMs + 100);
    EXPECT_EQ(redText(), "NO RESPONSE FROM PRINTER AFTER 3 TRIES. CANCELLING COMMAND.");
    EXPECT_EQ(homeCaption(), "INKJET PRINTER - NOT ANSWERING");
    EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbRed);
    EXPECT_FALSE(link().port().portOpen());
    EXPECT_FALSE(link().WaitingForBuildComplete());

    // Away: the next label writes nothing and waits for nothing; the notice tells it.
    start = clock.nowMs();
    printLabel();
    link().SendPurge();
    EXPECT_EQ(sim.frames().size(), 3u);
    EXPECT_EQ(clock.nowMs(), start);
    EXPECT_EQ(redText(), InkJetLink::kLabelNotPrinted);

    // It answers again: the station's look for it finds it, its parameters go as at start-up.
    sim.setSilent(false);
    sim.clearFrames();
    ASSERT_TRUE(clock.pumpUntil(
        [&] { return homeCaption() == "INKJET PRINTER - CONNECTED TO COMM 5"; }, 10000));
    EXPECT_EQ(sim.frameBytes(), kStartUpFrames);
    sim.clearFrames();
    printLabel();
    EXPECT_EQ(sim.frameBytes(), label);
    station->notices().redBox().Hide();
  }
}

TEST_F(InkJetLinkTest, TheCartridgeStateIsReadFromTheReplysThirdCharacter) {
  ASSERT_TRUE(link().StartUp());
  EXPECT_EQ(link().cartridge(), Cartridge::Unknown);
  struct Case {
    const char* simSays;
    Cartridge state;
  };
  const Case cases[] = {{"cartridge 8", Cartridge::NotValid}, {"cartridge 7", Cartridge::Valid},
                        {"cartridge ?", Cartridge::NotValid}, {"cartridge none", Cartridge::Checking},
                        {"mute #", Cartridge::Checking}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.simSays);
    ASSERT_TRUE(sim.command(c.simSays));
    sim.clearFrames();
    link().CheckPrinterConfig();
    EXPECT_EQ(link().cartridge(), c.state);
    EXPECT_EQ(sim.frameBytes().front(), frame("#\x01"));
  }
  // The unused second-character reading.
  link().GotPrinterConfig("#8x");
  EXPECT_EQ(link().cartridge(), Cartridge::NotValid);
}

// A reply behind a flood of replies past the port's buffer, whose kept part begins inside one
// ("008" and EOT of "#0008"): that rest is no reply (its third character read as a cartridge
// not valid); the whole reply after it is taken.
TEST_F(InkJetLinkTest, AfterAnOverrunOnlyAWholeReplyIsTaken) {
  ASSERT_TRUE(link().StartUp());
  const size_t cap = serial::SerialPort::kInBufferSize;
  std::string flood;
  while (flood.size() < cap + 100) flood += "#0008" + kEot;
  while (flood.compare(flood.size() - cap, 4, "008" + kEot) != 0) flood += "#";
  const auto toPrinter = line->line().onReceive;
  line->line().onReceive = [&](const std::string& bytes) {
    if (bytes == frame("#\x01")) line->line().send(flood);
    else toPrinter(bytes);
  };
  link().CheckPrinterConfig();
  EXPECT_GT(link().port().overrunCount(), 0u);
  EXPECT_EQ(link().cartridge(), Cartridge::Valid);
  line->line().onReceive = toPrinter;
}

TEST_F(InkJetLinkTest, TheLogShowsEachByteInHexAndKeepsItsLastThousandCharacters) {
  link().LogSent(frame("808"));
  EXPECT_EQ(link().log(), "\r\nSND:$1B $38 $30 $38 $04 \r\n");
  EXPECT_EQ(link().log().size(), 2u + 24u + 2u);
  link().LogReceived("\r");
  EXPECT_EQ(link().log().substr(28), "REC:$0D \r\n");
  for (int i = 0; i < 100; ++i) link().LogSent(frame("6" + std::to_string(i % 10)));
  EXPECT_EQ(link().log().size(), InkJetLink::kLogLimit);
  EXPECT_EQ(link().log().substr(link().log().size() - 22), "SND:$1B $36 $39 $04 \r\n");
  // Full Reset does nothing while the ink-jet printer is not the selected printer.
  link().SetWaitingForBuildComplete(true);
  printing().SetPrinterState(1);
  link().FullReset();
  EXPECT_TRUE(link().WaitingForBuildComplete());
  EXPECT_EQ(link().log().size(), InkJetLink::kLogLimit);
  printing().SetPrinterState(2);
  ASSERT_TRUE(link().StartUp());
  link().SetWaitingForBuildComplete(true);
  link().FullReset();
  EXPECT_FALSE(link().WaitingForBuildComplete());
  EXPECT_EQ(link().log(), "");
}

TEST_F(InkJetLinkTest, ParametersReadTheirRowsWithDefaultsRoundingAndBounds) {
  // An empty table: the defaults, and a save adds the five rows.
  link().GetParametersFromDB();
  EXPECT_EQ(link().parameters(), InkJetParameters{});
  link().SaveParametersToDB(1);
  {
    db::Recordset rs = db::Recordset::openTable(settingsDb(), "tblPrintSettings");
    int rows = 0;
    for (; !rs.eof(); rs.moveNext()) rows += rs.value("FieldName").toText().rfind("EVLPRT", 0) == 0;
    EXPECT_EQ(rows, 5);
  }
  auto write = [&](const char* key, const db::Value& text, const db::Value& flag) {
    settingsDb()->execute("UPDATE tblPrintSettings SET FieldText = ?, FieldValueBool = ? WHERE FieldName = ?",
                          {text, flag, db::Value(std::string(key))});
  };
  struct Case {
    const char* key;
    const char* text;
    long InkJetParameters::*number;
    long want;
  };
  const Case cases[] = {
      {"EVLPRTENCODER", "9", &InkJetParameters::encoderDivider, 7},
      {"EVLPRTENCODER", "abc", &InkJetParameters::encoderDivider, 1},
      {"EVLPRTENCODER", "2.5", &InkJetParameters::encoderDivider, 2},
      {"EVLPRTENCODER", "3.5", &InkJetParameters::encoderDivider, 4},
      {"EVLPRTENCODER", "1e99", &InkJetParameters::encoderDivider, 7},
      {"EVLPRTINTERCHAR", "0", &InkJetParameters::interCharacter, 1},
      {"EVLPRTINTERCHAR", "", &InkJetParameters::interCharacter, 5},
      {"EVLPRTINTERCHAR", "40", &InkJetParameters::interCharacter, 25},
      {"EVLPRTINTERINK", "7", &InkJetParameters::inkType, 1},
      {"EVLPRTINTERINK", "x", &InkJetParameters::inkType, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.text);
    write(c.key, db::Value(std::string(c.text)), db::Value(false));
    link().GetParametersFromDB();
    EXPECT_EQ(link().parameters().*c.number, c.want);
  }
  // A Null flag reads False.
  write("EVLPRTINVERT", db::Value(), db::Value());
  link().GetParametersFromDB();
  EXPECT_FALSE(link().parameters().printInverted);
  // A missing database is queued; what was read stays.
  const InkJetParameters before = link().parameters();
  std::filesystem::remove(*fs::mapPath(services().folders.PrintLabelsDbPath()));
  link().GetParametersFromDB();
  EXPECT_EQ(link().parameters(), before);
  const auto texts = queued();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("Ink Jet Printer - Error #: ", 0), 0u) << texts[0];
  // Only database 1 is written.
  link().SaveParametersToDB(2);
  EXPECT_EQ(queued().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(*fs::mapPath(services().folders.PrintLabelsDbPath())));
}

TEST_F(InkJetLinkTest, APartLabelGoesOutAsItsFramesAndAClosedPortHoldsNothing) {
  ASSERT_TRUE(link().StartUp());
  printing().GetPrintLabelInfo();  // labels on, two ink-jet lines
  printing().SetPrinterState(2);
  printing().SetInkJetPort(kPort);
  sim.clearFrames();
  printing().PrintPartLabel("DOOR 12", "oak", "", "", "", "", 5);
  EXPECT_EQ(sim.frameBytes(), (Frames{frame("84:"), frame("P00010108000000000000"),
                                      frame("P01010104000000000000"), frame("$ DOOR 12\r"),
                                      frame("% oak\r"), frame("6")}));
  EXPECT_FALSE(link().WaitingForBuildComplete());
  // The port closed: the cancel meets it, the red box says so, and the pusher run is not held.
  link().port().close();
  sim.clearFrames();
  printing().PrintPartLabel("DOOR 12", "oak", "", "", "", "", 5);
  EXPECT_TRUE(sim.frames().empty());
  EXPECT_EQ(redText().rfind("Error #: 8012, ", 0), 0u) << redText();
  EXPECT_FALSE(link().WaitingForBuildComplete());
}

// The main path on a real pseudo-terminal, on the real clock: the simulator program answers the
// start-up.
TEST(InkJetLinkPty, StartsUpAgainstTheSimulatorProgram) {
  QProcess proc;
  ASSERT_TRUE(startSimulatorProgram(proc, INKJET_SIM_PROGRAM, {"--port", "7"}, 7));
  Services services;
  PrintingStandIn standIn;
  struct Selected : PrintingStandIn {
    bool InkJetPrinterSelected() override { return true; }
    int InkJetPort() override { return 7; }
  } selected;
  Slot<PrintingApi> printing{standIn};
  printing.wire(selected);
  DevicePorts ports(services.settings, printing);
  std::vector<std::string> queuedTexts;
  InkJetLink link(services, ports,
                  InkJetCalls{printing, [&](const std::string& t) { queuedTexts.push_back(t); }, {}, {}, {}, {},
                              {}});
  ASSERT_TRUE(link.StartUp());
  link.SetLabelLine(1, " AB-12");
  link.SendLabelLineToPrt(1);
  link.port().close();
  proc.write("quit\n");
  ASSERT_TRUE(proc.waitForFinished(5000));
  const std::string log = proc.readAllStandardOutput().toStdString();
  EXPECT_NE(log.find("RX <1B>d01<04>"), std::string::npos) << log;
  EXPECT_NE(log.find("RX <1B>$ AB-12<0D><04>"), std::string::npos) << log;
  EXPECT_NE(link.log().find("REC:$24 $30 \r\n"), std::string::npos) << link.log();
}

}  // namespace
}  // namespace tsst::test
