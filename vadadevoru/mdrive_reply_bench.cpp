// Throughput of the MDrive report parser: a stream of position and on-target reports, one
// character per call, as a drive that streams positions sends them. The line rate of the drive
// port is 9600 baud, about 960 characters a second.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <string>

#include "config/shared_state.h"
#include "platform/serial/serial_port.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/drive_neighbours.h"
#include "vadadevoru/mdrive_reply.h"

namespace {

std::string stream() {
  std::string s;
  for (int i = 0; i < 100; ++i) s += "PA" + std::to_string(100000 + i * 37) + "\r\n";
  s += "O1\r\nRM\r\n";
  return s;
}

void quietNeighbours() {
  auto& n = tsst::driveNeighbours();
  n.RefreshPositionDisplays = [] {};
  n.RemoteSend = [](const std::string&) {};
  n.PusherMoveComplete = [] {};
}

// The line assembly and dispatch alone.
void BM_FeedCharacters(benchmark::State& state) {
  quietNeighbours();
  tsst::shared().UnitsFactor = 3466;
  const std::string s = stream();
  for (auto _ : state)
    for (char c : s) tsst::FeedMDriveChar(c);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s.size()));
}
BENCHMARK(BM_FeedCharacters);

// Through the drive port: every character taken from the port's input by one parser call.
void BM_ParseFromPort(benchmark::State& state) {
  quietNeighbours();
  tsst::shared().UnitsFactor = 3466;
  auto line = tsst::serial::InProcessLine::attach(9);
  auto& port = tsst::DrivePort();
  port.setCommPort(9);
  port.setPortOpen(true);
  port.setInputLen(1);
  const std::string s = stream();
  for (auto _ : state) {
    line->send(s);
    QCoreApplication::processEvents();
    while (port.inBufferCount() > 0) tsst::ParseMDriveReply();
  }
  port.close();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s.size()));
}
BENCHMARK(BM_ParseFromPort);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
