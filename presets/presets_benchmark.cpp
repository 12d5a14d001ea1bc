// One page of twelve camera-size preset pictures (4000 x 3000 JPEG), decoded at the size the
// offsets screen shows them against decoded whole.
//   presets_benchmark [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/picture.h"

namespace {

namespace stdfs = std::filesystem;

// A picture of the screen's design size (2200 x 1650 twips) at 15 twips a pixel.
const QSize kShown(147, 110);

const std::vector<std::string>& page() {
  static const std::vector<std::string> files = [] {
    const stdfs::path folder = stdfs::temp_directory_path() / "tsst_presets_benchmark";
    stdfs::create_directories(folder);
    std::vector<std::string> out;
    for (int i = 0; i < 12; ++i) {
      const stdfs::path file = folder / ("photo" + std::to_string(i) + ".jpg");
      if (!stdfs::exists(file)) {
        // Detail everywhere, as in a photo, so the decoder has real work.
        QImage photo(4000, 3000, QImage::Format_RGB32);
        QPainter p(&photo);
        for (int y = 0; y < 3000; y += 20)
          for (int x = 0; x < 4000; x += 20)
            p.fillRect(x, y, 20, 20, QColor((x * 7 + i * 31) % 256, (y * 3) % 256, (x + y) % 256));
        p.end();
        photo.save(QString::fromStdString(file.string()), "JPG", 90);
      }
      out.push_back(file.string());
    }
    return out;
  }();
  return files;
}

void PageAtShownSize(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& f : page()) benchmark::DoNotOptimize(tsst::ui::ReadPictureAt(f, kShown));
}
BENCHMARK(PageAtShownSize)->Unit(benchmark::kMillisecond);

void PageAtFullSize(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& f : page()) benchmark::DoNotOptimize(tsst::ui::ReadPictureAt(f, QSize()));
}
BENCHMARK(PageAtFullSize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  page();  // the photos are made once, outside the timings
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
