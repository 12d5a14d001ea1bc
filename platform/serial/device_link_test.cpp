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
    const bool all = vh.pumpUntil([&] { return link.lines.size() >= want.size(); }, 20000);
    stop = true;
    if (writer.joinable()) writer.join();
    feeder.stop();
    EXPECT_TRUE(all) << link.lines.size() << " of " << want.size();
    EXPECT_EQ(link.deepest, 1);
    EXPECT_EQ(link.lines, want);
    link.port().close();
  }
}

}  // namespace
}  // namespace tsst::serial
