#include "platform/serial/device_link.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "tests/support/real_time.h"

namespace tsst::serial {
namespace {

// A peer's link whose report handling lets events run on every line, as the drive's position
// handling does to keep the screens moving: it notes each line and how deeply line handlings
// were nested when it ran.
class PumpingLink : public DeviceLink {
 public:
  explicit PumpingLink(int timerMs) : DeviceLink(timerMs) {}
  std::vector<std::string> lines;
  int depth = 0, deepest = 0;

 protected:
  void parseOne() override {
    const auto c = takeChar();
    if (!c) return;
    const auto line = assembler_.feed(*c);
    if (!line) return;
    ++depth;
    deepest = std::max(deepest, depth);
    lines.push_back(*line);
    host().pumpEvents();
    --depth;
  }

 private:
  LineAssembler assembler_;
};

std::vector<std::string> numberedLines(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("PA" + std::to_string(100000 + i));
  return out;
}

// A pseudo-terminal linked as COMn whose far end the test holds.
struct Pty {
  explicit Pty(int port) {
    char name[256];
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
    const auto ports = fs::homeFolder() / "ports";
    std::filesystem::create_directories(ports);
    std::filesystem::create_symlink(name, ports / ("COM" + std::to_string(port)));
  }
  ~Pty() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
  int master = -1, slave = -1;
};

// A flood of reports whose handling pumps events: each report is handled before the next one
// starts, however fast they come, so the stack stays as deep as one handling; every report is
// handled once, in order. The peer sends two reports per turn of the event loop (in process) or
// as fast as a pseudo-terminal takes them (a writer beside the station), with and without the
// receive timer.
TEST(DeviceLinkFlood, AHandlingThatPumpsEventsNeverNestsTheNextReport) {
  struct Case {
    const char* name;
    bool pty;
    int timerMs;
  };
  const Case cases[] = {
      {"in-process line, receive events", false, 0},
      {"in-process line, receive events and timer", false, 5},
      {"pseudo-terminal, receive events and timer", true, 5},
      {"pseudo-terminal, receive events", true, 0},
  };
  constexpr int kLines = 400;
  const std::vector<std::string> want = numberedLines(kLines);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualHost vh;
    PumpingLink link(c.timerMs);
    std::shared_ptr<InProcessLine> line;
    std::unique_ptr<Pty> pty;
    const int port = c.pty ? 3 : 8;
    if (c.pty) {
      std::filesystem::remove(fs::homeFolder() / "ports" / "COM3");
      pty = std::make_unique<Pty>(port);
      ASSERT_GE(pty->master, 0);
    } else {
      line = InProcessLine::attach(port);
    }
    link.port().setCommPort(port);
    link.port().setSettings("9600,n,8,1");
    link.port().setPortOpen(true);
    link.port().setInputLen(1);
    link.port().setRThreshold(1);
    link.receiveTimer.setEnabled(c.timerMs > 0);

    size_t sent = 0;
    QTimer feeder;
    std::thread writer;
    std::atomic<bool> stop{false};
    if (c.pty) {
      writer = std::thread([&] {
        for (size_t i = 0; i < want.size() && !stop; ++i) {
          const std::string text = want[i] + "\r\n";
          for (size_t done = 0; done < text.size() && !stop;) {
            const ssize_t w = ::write(pty->master, text.data() + done, text.size() - done);
            if (w > 0) done += static_cast<size_t>(w);
          }
          if (i % 8 == 7) usleep(200);
        }
      });
    } else {
      feeder.setInterval(0);
      QObject::connect(&feeder, &QTimer::timeout, [&] {
        for (int k = 0; k < 2 && sent < want.size(); ++k) line->send(want[sent++] + "\r\n");
      });
      feeder.start();
    }
    const bool all = test::pumpOnRealTime(vh, [&] { return link.lines.size() >= want.size(); });
    stop = true;
    if (writer.joinable()) writer.join();
    feeder.stop();
    EXPECT_TRUE(all) << link.lines.size() << " of " << want.size();
    EXPECT_EQ(link.deepest, 1);
    EXPECT_EQ(link.lines, want);
    link.port().close();
  }
}

// A link with no receive timer, which reads only when its port says something arrived: it notes
// what it takes and each hang-up it is told of.
class ListeningLink : public DeviceLink {
 public:
  std::string got;
  int gone = 0;

 protected:
  void parseOne() override {
    if (const auto c = takeChar()) got += *c;
  }
  void onPortGone() override { ++gone; }
};

class DeviceLinkOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(fs::homeFolder() / "ports" / "COM3");
    pty = std::make_unique<Pty>(3);
    ASSERT_GE(pty->master, 0);
    link.port().setCommPort(3);
    link.port().setSettings("9600,n,8,1");
    link.port().setPortOpen(true);
    link.port().setInputLen(1);
    link.port().setRThreshold(1);
  }
  void TearDown() override { link.port().close(); }
  void peerSends(const std::string& text) {
    for (size_t done = 0; done < text.size();) {
      const ssize_t w = ::write(pty->master, text.data() + done, text.size() - done);
      ASSERT_GT(w, 0);
      done += static_cast<size_t>(w);
    }
  }

  VirtualHost vh;
  std::unique_ptr<Pty> pty;
  ListeningLink link;
};

// A live line with nothing to read answers a read with nothing at all, just as a line whose far
// end went away does. Bursts longer than one receive event takes leave the next event waiting
// when more arrives, and that event takes the new bytes before the port's watch on the line
// looks: the watch finds the line empty. It must go on listening: after a quiet spell the
// link still hears the peer, and never takes the empty line for a hang-up.
TEST_F(DeviceLinkOnPty, ATimerlessLinkStillReadsAfterAnIdlePeriod) {
  std::string sent;
  for (int round = 0; round < 6; ++round) {
    const std::string burst = std::string(300, static_cast<char>('a' + round)) + "\r";
    peerSends(burst);
    sent += burst;
    vh.pumpEvents();
  }
  EXPECT_TRUE(test::pumpOnRealTime(vh, [&] { return link.got.size() >= sent.size(); }, 10));
  EXPECT_EQ(link.got, sent);
  vh.advance(5000);  // quiet

  peerSends("PA123\r");
  sent += "PA123\r";
  EXPECT_TRUE(test::pumpOnRealTime(vh, [&] { return link.got.size() >= sent.size(); }, 10))
      << link.got.size() << " of " << sent.size();
  EXPECT_EQ(link.got, sent);
  EXPECT_EQ(link.gone, 0);
  EXPECT_TRUE(link.port().portOpen());
}

// The far end closes (the peer's program quits, an adapter is unplugged): the link is told once,
// what came before it was taken, and the event loop goes on without spinning on the dead line.
TEST_F(DeviceLinkOnPty, AHangUpIsReportedOnceAsThePortGone) {
  peerSends("HI\r");
  ASSERT_TRUE(test::pumpOnRealTime(vh, [&] { return link.got == "HI\r"; }, 10));
  ::close(pty->master);
  pty->master = -1;
  EXPECT_TRUE(test::pumpOnRealTime(vh, [&] { return link.gone > 0; }, 10));
  for (int i = 0; i < 50; ++i) vh.pumpEvents();
  vh.advance(1000);
  EXPECT_EQ(link.gone, 1);
  EXPECT_EQ(link.got, "HI\r");
  // The port stays open as the station left it; writing to the dead line fails as before.
  EXPECT_TRUE(link.port().portOpen());
  try {
    link.port().output("x");
    ADD_FAILURE() << "wrote to a line that hung up";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number(), comPortUnavailable);
  }
}

}  // namespace
}  // namespace tsst::serial
