// How the PLC link's bounded wait serves a slow PLC: the simulator program on a pseudo-terminal
// holds every answer back by the delay given (0 to 1200 ms), and the link reads one word per
// iteration on the real clock. A read is three turn-arounds (enquiry, header with its data
// block, closing), so it takes about three delays; every read must succeed while the delay
// stays below kPlcAnswerTimeoutMs, and fail beyond it. The counter "failed" counts reads that
// gave no word.
//
//   plc_link_bench (build with -DTSST_BENCHMARKS=ON)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>

#include "config/settings.h"
#include "config/services.h"
#include "platform/fs/paths.h"
#include "tests/support/scripted_notices.h"
#include "vadadevoru/plc_link.h"

namespace {

void BM_ReadFromSlowPlc(benchmark::State& state) {
  const int delay = static_cast<int>(state.range(0));
  QProcess sim;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("TSST_HOME", QString::fromStdString(tsst::fs::homeFolder().string()));
  sim.setProcessEnvironment(env);
  sim.start(PLC_SIM_PROGRAM, {"--port", "3", "--baud", "9600", "--delay", QString::number(delay)});
  const auto link3 = tsst::fs::homeFolder() / "ports" / "COM3";
  for (int i = 0; i < 100 && !std::filesystem::exists(link3); ++i) sim.waitForReadyRead(50);
  if (!std::filesystem::exists(link3)) {
    state.SkipWithError("the simulator did not start");
    return;
  }
  tsst::Units units;
  tsst::Settings settings{units};
  settings.setPLCPort("3");
  settings.setPLCBaud("9600");
  int failed = 0;
  tsst::test::ScriptedNotices notices;
  tsst::PlcLink link(settings, notices, [](const std::string&) {}, [] {});
  link.port().setCommPort(3);
  link.port().setSettings("9600,o,8,1");
  link.port().setPortOpen(true);
  for (auto _ : state) {
    if (link.ReadPLCRegister("40400") != "0800") ++failed;
  }
  state.counters["failed"] = failed;
  state.counters["timeout_ms"] = tsst::kPlcAnswerTimeoutMs;
  link.port().close();
  sim.write("quit\n");
  sim.waitForFinished(5000);
}
BENCHMARK(BM_ReadFromSlowPlc)
    ->Arg(0)->Arg(100)->Arg(300)->Arg(600)->Arg(900)->Arg(1200)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  char tmpl[] = "/tmp/tsst-plc-bench-XXXXXX";
  const std::string home = mkdtemp(tmpl);
  setenv("TSST_HOME", home.c_str(), 1);
  tsst::fs::setHomeFolder(home);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return 0;
}
