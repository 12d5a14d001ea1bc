// An example parts list of 100,000 lines read and shown on the mapping grid as the mapping
// screen does it. Run by hand: build/parts_processor/mapping/mapping_benchmark
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <string>

#include "parts_processor/mapping/frm_plp_parts_list_mapping.h"
#include "parts_processor/mapping/mapping_rules.h"
#include "platform/ui/grid.h"

namespace {

std::string bigList() {
  // Each line has six fields like the heading, so the parser goes all the way to cleaned cells
  // instead of stopping at ColumnsDisagree. For i = 1000 the line is 7,"Part
  // 1000",Oak,0.75,12.5,400.
  std::string text = "Qty,Part,Material,Thickness,Width,Length\r\n";
  for (int i = 0; i < 100000; ++i)
    text += std::to_string(i % 7 + 1) + ",\"Part " + std::to_string(i) + "\",Oak,0.75,12.5," +
            std::to_string(300 + i % 900) + "\r\n";
  return text;
}

void BM_ParseOnly(benchmark::State& state) {
  const std::string text = bigList();
  // The skip count of 1 passes over the heading line.
  for (auto _ : state) benchmark::DoNotOptimize(tsst::parts_processor::ParsePartsText(text, ",", 1));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseAndShow(benchmark::State& state) {
  const std::string text = bigList();
  // Made once, outside the timed loop, so its construction is not measured.
  tsst::ui::Grid grid;
  grid.resize(1200, 600);
  for (auto _ : state) {
    const auto parsed = tsst::parts_processor::ParsePartsText(text, ",", 1);
    tsst::parts_processor::ShowParsedFile(grid, parsed);
  }
}
BENCHMARK(BM_ParseAndShow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform when constructed; the final 0 keeps a
  // value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
