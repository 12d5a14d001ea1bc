#include "platform/serial/device_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <functional>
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

// The far end a test holds of a link's port: a pseudo-terminal linked as COM3, or an in-process
// line on COM8. The link's port is opened on it, a character a receive event.
struct FarEnd {
  std::shared_ptr<InProcessLine> line;
  std::unique_ptr<Pty> pty;
};
FarEnd openOn(DeviceLink& link, bool pty) {
  FarEnd far;
  const int port = pty ? 3 : 8;
  if (pty) {
    std::filesystem::remove(fs::homeFolder() / "ports" / "COM3");
    far.pty = std::make_unique<Pty>(port);
  } else {
    far.line = InProcessLine::attach(port);
  }
  link.port().setCommPort(port);
  link.port().setSettings("9600,n,8,1");
  link.port().setPortOpen(true);
  link.port().setInputLen(1);
  link.port().setRThreshold(1);
  return far;
}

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
    FarEnd end = openOn(link, c.pty);  // (no structured binding: the lambdas below take them)
    std::shared_ptr<InProcessLine>& line = end.line;
    std::unique_ptr<Pty>& pty = end.pty;
    if (c.pty) {
      ASSERT_GE(pty->master, 0);
    }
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

// A link that assembles lines as every peer's link does, dropping what it assembles when it is
// told of a loss. Its first line's handling may stall (as a drive line's send does, letting
// events run): the port then fills while nothing is taken.
class AssemblingLink : public DeviceLink {
 public:
  std::vector<std::string> lines;
  int losses = 0;
  std::function<void()> stallOnFirstLine;
  const std::string& pending() const { return assembler_.pending(); }

 protected:
  void parseOne() override {
    const auto c = takeChar();
    if (!c) return;
    const auto line = assembler_.feed(*c);
    if (!line) return;
    lines.push_back(*line);
    if (lines.size() == 1 && stallOnFirstLine) stallOnFirstLine();
  }
  void onInputLost() override {
    ++losses;
    assembler_.lost();
  }

 private:
  LineAssembler assembler_;
};

// A peer that sends faster than the link takes overruns the port's buffer, whose oldest
// characters go. The link drops the line it was assembling and the rest of the line the kept
// characters begin in: every line it takes was received whole, in order, and the last one sent
// is taken. In process, a line begun ("PA1") meets a burst whose kept part begins in the middle
// of a line; on a pseudo-terminal a writer floods while the first line's handling stalls.
TEST(DeviceLinkOverrun, ALinkFedPastItsBufferTakesOnlyLinesReceivedWhole) {
  const std::vector<std::string> want = numberedLines(20000);  // "PA100000" to "PA119999"
  auto wholeAndInOrder = [&](const std::vector<std::string>& got) {
    int last = -1;
    for (const std::string& l : got) {
      const bool shaped = l.size() == 8 && l.compare(0, 3, "PA1") == 0 &&
                          l.find_first_not_of("0123456789", 2) == std::string::npos;
      if (!shaped || std::stoi(l.substr(2)) - 100000 <= last) return testing::AssertionFailure() << l;
      last = std::stoi(l.substr(2)) - 100000;
    }
    return testing::AssertionSuccess();
  };
  for (const bool pty : {false, true}) {
    SCOPED_TRACE(pty ? "pseudo-terminal" : "in-process line");
    VirtualHost vh;
    AssemblingLink link;
    FarEnd end = openOn(link, pty);
    std::shared_ptr<InProcessLine>& line = end.line;
    std::unique_ptr<Pty>& far = end.pty;
    if (pty) {
      ASSERT_GE(far->master, 0);
    }

    std::string flood;
    for (const std::string& l : want) flood += l + "\r\n";
    std::thread writer;
    std::atomic<bool> stop{false};
    if (pty) {
      link.stallOnFirstLine = [&] {
        test::pumpOnRealTime(vh, [&] { return link.port().overrunCount() > 0; });
      };
      fcntl(far->master, F_SETFL, fcntl(far->master, F_GETFL) | O_NONBLOCK);
      writer = std::thread([&] {
        for (size_t done = 0; done < flood.size() && !stop;) {
          const ssize_t w = ::write(far->master, flood.data() + done, flood.size() - done);
          if (w > 0) done += static_cast<size_t>(w);
          else usleep(100);  // the line is full: the station has yet to read
        }
      });
    } else {
      line->send("PA1");
      for (int i = 0; i < 4; ++i) vh.pumpEvents();
      ASSERT_EQ(link.pending(), "PA1");
      // The part kept begins inside a line: with "PA1" the halves would make a line nobody
      // sent.
      const size_t cut = flood.size() - SerialPort::kInBufferSize;
      ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(flood[cut])) && flood[cut - 1] != '\n');
      line->send(flood);
    }
    const bool all = test::pumpOnRealTime(
        vh, [&] { return !link.lines.empty() && link.lines.back() == want.back(); });
    stop = true;
    if (writer.joinable()) writer.join();
    EXPECT_TRUE(all) << link.lines.size() << " lines";
    EXPECT_GT(link.port().overrunCount(), 0u);
    EXPECT_GE(link.losses, 1);
    EXPECT_TRUE(wholeAndInOrder(link.lines));
    EXPECT_LT(link.lines.size(), want.size());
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
