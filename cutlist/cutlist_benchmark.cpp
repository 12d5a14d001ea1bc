// The clear-span optimiser on shop-like bars, its yield against the exact best fill, and the
// building of the part groupings of a 100,000-line list.
//   cutlist_benchmark [--benchmark_filter=...]
//
// Random lists: 1 to 30 distinct part lengths of 6 to 60 inches in sixteenths, 1 to 10 pieces
// each, a kerf of 1/8 inch, bars of 96 to 288 inches. The exact best fill is a bounded subset
// sum over the same sizes (in sixteenths, so it is exact); it exists here only, to watch the gap.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "cutlist/clear_span_optimiser.h"
#include "cutlist/optimise_rules.h"
#include "cutlist/parts_list.h"
#include "cutlist/layout.h"
#include "cutlist/part_groupings.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/host/off_loop.h"

namespace {

using namespace tsst::cutlist;
namespace stdfs = std::filesystem;

constexpr int64_t kDefaultMaxIter = 10000;
constexpr int64_t kLargestMaxIter = std::numeric_limits<int32_t>::max();  // a Long setting
constexpr int kSixteenths = 16;
constexpr int kKerf = 2;  // 1/8 inch

struct Bar {
  int span;  // sixteenths
  std::vector<std::pair<int, int64_t>> sizes;  // part length in sixteenths, quantity; ascending
};

Bar randomBar(std::mt19937_64& rng, int distinct) {
  static const int kBars[] = {96, 120, 144, 192, 240, 288};
  Bar b;
  b.span = kBars[rng() % 6] * kSixteenths;
  std::vector<int> lengths;
  while (static_cast<int>(lengths.size()) < distinct) {
    int l = 6 * kSixteenths + static_cast<int>(rng() % (54 * kSixteenths + 1));
    if (std::find(lengths.begin(), lengths.end(), l) == lengths.end()) lengths.push_back(l);
  }
  std::sort(lengths.begin(), lengths.end());
  for (int l : lengths) b.sizes.emplace_back(l, 1 + static_cast<int64_t>(rng() % 10));
  return b;
}

std::vector<Bar> bars(int distinct, int count, uint64_t seed) {
  std::mt19937_64 rng(seed + static_cast<uint64_t>(distinct));
  std::vector<Bar> out;
  for (int i = 0; i < count; ++i) out.push_back(randomBar(rng, distinct));
  return out;
}

double inches(int sixteenths) { return static_cast<double>(sixteenths) / kSixteenths; }

// The optimise screen's way: a fresh search over the sizes, shortest first. Returns the length
// the chosen pieces take from the bar (cut lengths), or 0 when nothing fits.
double optimise(cAllOpt& opt, const Bar& b) {
  opt.Reset();
  opt.setClearSpan(inches(b.span));
  int64_t index = 0;
  for (const auto& [length, quantity] : b.sizes) {
    opt.AddASize(quantity, inches(length + kKerf), inches(length), ++index);
  }
  opt.FindOptimalSolution();
  if (!opt.IsSolution()) return 0;
  return inches(b.span) - opt.OptResidual();
}

// The longest fill of the bar by the same cut lengths and quantities (bounded subset sum).
double bestFill(const Bar& b) {
  std::vector<char> reach(static_cast<size_t>(b.span) + 1, 0);
  reach[0] = 1;
  for (const auto& [length, quantity] : b.sizes) {
    const int cut = length + kKerf;
    for (int64_t q = 0; q < quantity; ++q) {
      for (int s = b.span; s >= cut; --s) {
        if (reach[static_cast<size_t>(s - cut)]) reach[static_cast<size_t>(s)] = 1;
      }
    }
  }
  int best = b.span;
  while (!reach[static_cast<size_t>(best)]) --best;
  return inches(best);
}

OptimiserSettings settings(bool firstFit, int64_t maxIter) {
  OptimiserSettings s;
  s.FirstFit = firstFit;
  s.MaxIter = maxIter;
  return s;
}

// Time per bar. Arguments: distinct lengths, FirstFit (0/1), MaxIter.
void BM_OptimiserPerBar(benchmark::State& state) {
  const int distinct = static_cast<int>(state.range(0));
  const auto pool = bars(distinct, 64, 1);
  cAllOpt opt(settings(state.range(1) != 0, state.range(2)));
  size_t i = 0;
  int64_t passes = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(optimise(opt, pool[i++ % pool.size()]));
    passes += opt.NumberOfIterations();
  }
  state.counters["passes/bar"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
}

void OptimiserArgs(benchmark::internal::Benchmark* b) {
  for (int n : {1, 2, 5, 10, 20, 30}) {
    b->Args({n, 1, kDefaultMaxIter});
    b->Args({n, 0, kDefaultMaxIter});
  }
}
BENCHMARK(BM_OptimiserPerBar)->Apply(OptimiserArgs)->Unit(benchmark::kMicrosecond);

// The largest MaxIter lets the enumeration run to its end; with many sizes that end is far.
void LargestArgs(benchmark::internal::Benchmark* b) {
  for (int n : {1, 2, 5, 8, 10, 12}) b->Args({n, 0, kLargestMaxIter});
}
BENCHMARK(BM_OptimiserPerBar)->Apply(LargestArgs)->Unit(benchmark::kMillisecond)->Iterations(64);
// Seconds per bar: a few bars only.
BENCHMARK(BM_OptimiserPerBar)
    ->Args({16, 0, kLargestMaxIter})
    ->Args({20, 0, kLargestMaxIter})
    ->Args({30, 0, kLargestMaxIter})
    ->Unit(benchmark::kSecond)
    ->Iterations(3);

// The yield gap over 200 random bars per case: how much shorter the optimiser's fill is than the
// exact best fill. Arguments: distinct lengths, FirstFit, MaxIter.
void BM_YieldGap(benchmark::State& state) {
  const int distinct = static_cast<int>(state.range(0));
  const auto pool = bars(distinct, 200, 7);
  cAllOpt opt(settings(state.range(1) != 0, state.range(2)));
  double sum = 0, worst = 0, sumPercent = 0;
  int exact = 0;
  for (auto _ : state) {
    sum = worst = sumPercent = 0;
    exact = 0;
    for (const Bar& b : pool) {
      double gap = bestFill(b) - optimise(opt, b);
      if (gap < 1e-9) gap = 0;
      sum += gap;
      sumPercent += 100.0 * gap / inches(b.span);
      worst = std::max(worst, gap);
      if (gap == 0) ++exact;
    }
  }
  const double n = static_cast<double>(pool.size());
  state.counters["gap_mean_in"] = sum / n;
  state.counters["gap_max_in"] = worst;
  state.counters["gap_mean_pct"] = sumPercent / n;
  state.counters["exact_pct"] = 100.0 * exact / n;
}

void YieldArgs(benchmark::internal::Benchmark* b) {
  for (int n : {2, 5, 10, 20, 30}) {
    b->Args({n, 1, kDefaultMaxIter});
    b->Args({n, 0, kDefaultMaxIter});
  }
  for (int n : {2, 5, 10}) b->Args({n, 0, kLargestMaxIter});
}
BENCHMARK(BM_YieldGap)->Apply(YieldArgs)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 100,000-line list in a temporary home, stock defined by one or three fields.
constexpr int kRows = 100000;

const stdfs::path& workFolder() {
  static const stdfs::path dir = [] {
    char tmpl[] = "/tmp/tsst-cutlist-bench-XXXXXX";
    stdfs::path d = mkdtemp(tmpl);
    tsst::fs::setHomeFolder(d);
    const stdfs::path program(TSST_PROGRAM_DIR);
    stdfs::copy_file(program / "ManualPartsTemplateDefault.mdb", d / "big.tdb");
    stdfs::copy_file(program / "LayoutDefaults.mdb", d / "Layout.mdb");
    auto conn = tsst::db::Connection::open((d / "big.tdb").string(), tsst::db::Origin::Own);
    tsst::db::Transaction tx(*conn);
    std::mt19937_64 rng(3);
    for (int i = 1; i <= kRows; ++i) {
      conn->execute(
          "INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, THICKNESS, WIDTH, LENGTH)"
          " VALUES (?, ?, ?, ?, ?, ?)",
          {i, static_cast<int>(1 + rng() % 12), "PROFILE " + std::to_string(1000 + rng() % 40),
           0.5 + static_cast<double>(rng() % 4) * 0.25, 2.0 + static_cast<double>(rng() % 8) / 2,
           6.0 + static_cast<double>(rng() % 2000000) / 10000.0});
    }
    tx.commit();
    return d;
  }();
  return dir;
}

void BM_BuildGroupings(benchmark::State& state) {
  const stdfs::path& dir = workFolder();
  const std::string layoutPath = (dir / "Layout.mdb").string();
  {
    auto conn = tsst::db::Connection::open(layoutPath, tsst::db::Origin::Own);
    conn->execute("UPDATE tblLayout SET SortItem = 0, SortOrder = 0");
    conn->execute("UPDATE tblLayout SET SortItem = -1, SortOrder = 1 WHERE DBName = 'MATERIAL'");
    if (state.range(0) == 3) {
      conn->execute("UPDATE tblLayout SET SortItem = -1, SortOrder = 2 WHERE DBName = 'WIDTH'");
      conn->execute(
          "UPDATE tblLayout SET SortItem = -1, SortOrder = 3 WHERE DBName = 'THICKNESS'");
    }
  }
  Layout layout;
  layout.LoadLayoutTable(layoutPath);
  layout.ReadLayoutColumns("NONE");
  auto list = tsst::db::Connection::open((dir / "big.tdb").string(), tsst::db::Origin::Outside);
  PartGroupings groupings;
  for (auto _ : state) {
    groupings.BuildPartGroupings(list, layout, {});
    benchmark::DoNotOptimize(groupings.PartGroupingCount());
  }
  state.counters["groupings"] = static_cast<double>(groupings.PartGroupingCount());
}
BENCHMARK(BM_BuildGroupings)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Opening the 100,000-row list: ORIG_QTY added and filled, every length rounded to thousandths
// (range 0), and with it the single cut list's clean-up down to 800 rows (range 1). Each
// iteration opens a fresh copy. Beside it, bare SQLite doing the same changes in one
// transaction (BM_OpenListBare), the figure the open is measured against.
// For the clean-up, all but 800 rows are cut (quantity 0), so that 99,200 go.
stdfs::path freshCopy(bool cutAllButSome) {
  const stdfs::path& dir = workFolder();
  const stdfs::path copy = dir / "open.tdb";
  stdfs::remove(copy);
  stdfs::copy_file(dir / "big.tdb", copy);
  if (cutAllButSome) {
    auto conn = tsst::db::Connection::open(copy.string(), tsst::db::Origin::Own);
    conn->execute("UPDATE tblParts SET QUANTITY = 0 WHERE SEQ_NUM > ?", {800});
  }
  return copy;
}

void BM_OpenList(benchmark::State& state) {
  const stdfs::path& dir = workFolder();
  Layout layout;
  layout.LoadLayoutTable((dir / "Layout.mdb").string());
  layout.ReadLayoutColumns("NONE");
  CutListSettings settings;
  settings.layoutDbPath = (dir / "Layout.mdb").string();
  settings.trimLengthsInCutlist = true;
  settings.singleCutlistMode = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = freshCopy(state.range(0) == 1).string();
    state.ResumeTiming();
    OpenedList opened = OpenPartsListFile(path, layout, settings);
    benchmark::DoNotOptimize(opened.cleanup.deleted);
  }
}
BENCHMARK(BM_OpenList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenListBare(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = freshCopy(state.range(0) == 1).string();
    state.ResumeTiming();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string sql =
        "BEGIN; ALTER TABLE tblParts ADD COLUMN ORIG_QTY Long; UPDATE tblParts SET ORIG_QTY = "
        "QUANTITY; UPDATE tblParts SET LENGTH = round(LENGTH, 3) WHERE LENGTH <> round(LENGTH, 3);";
    if (state.range(0) == 1)
      sql += " DELETE FROM tblParts WHERE AutoIDNum IN (SELECT AutoIDNum FROM tblParts WHERE "
             "QUANTITY = 0 ORDER BY AutoIDNum LIMIT (SELECT count(*) - 800 FROM tblParts));";
    sql += " COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
}
BENCHMARK(BM_OpenListBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The layout with the stock defined by MATERIAL alone.
Layout materialLayout() {
  const std::string layoutPath = (workFolder() / "Layout.mdb").string();
  auto conn = tsst::db::Connection::open(layoutPath, tsst::db::Origin::Own);
  conn->execute("UPDATE tblLayout SET SortItem = 0, SortOrder = 0");
  conn->execute("UPDATE tblLayout SET SortItem = -1, SortOrder = 1 WHERE DBName = 'MATERIAL'");
  Layout layout;
  layout.LoadLayoutTable(layoutPath);
  layout.ReadLayoutColumns("NONE");
  return layout;
}

// A copy of the big list whose first `rows` lines are one grouping (the rest deleted).
stdfs::path oneGrouping(int rows) {
  const stdfs::path copy = workFolder() / ("one" + std::to_string(rows) + ".tdb");
  if (!stdfs::exists(copy)) {
    stdfs::copy_file(workFolder() / "big.tdb", copy);
    auto conn = tsst::db::Connection::open(copy.string(), tsst::db::Origin::Own);
    conn->execute("DELETE FROM tblParts WHERE SEQ_NUM > ?", {rows});
    conn->execute("UPDATE tblParts SET MATERIAL = 'PROFILE 1000'");
  }
  return copy;
}

OptimiseSettings barSettings(bool firstFit) {
  OptimiseSettings s;
  s.kerf = 0.125;
  s.optimiser = settings(firstFit, kDefaultMaxIter);
  return s;
}

// One bar of 144 in from a 2,000-line grouping as the optimise screen does it (the parts read,
// the optimiser, the chosen rows read and made; range 0: FirstFit), beside the optimiser alone
// on the same lengths (BM_OptimiserAloneOnTheGrouping).
void BM_OptimiseBar(benchmark::State& state) {
  Layout layout = materialLayout();
  auto list = tsst::db::Connection::open(oneGrouping(2000).string(), tsst::db::Origin::Outside);
  PartGroupings groupings;
  groupings.BuildPartGroupings(list, layout, {});
  const auto grouping = groupings.GetPartGrouping(1);
  const OptimiseSettings s = barSettings(state.range(0) != 0);
  for (auto _ : state) {
    BarOptimisation r = OptimiseBar(list, layout, *grouping, 1, s, 144);
    benchmark::DoNotOptimize(r.rows.size());
  }
}
BENCHMARK(BM_OptimiseBar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OptimiserAloneOnTheGrouping(benchmark::State& state) {
  Layout layout = materialLayout();
  auto list = tsst::db::Connection::open(oneGrouping(2000).string(), tsst::db::Origin::Outside);
  PartGroupings groupings;
  groupings.BuildPartGroupings(list, layout, {});
  const OptimiseSettings s = barSettings(state.range(0) != 0);
  const PartsForBar parts = GetParts(list, layout, *groupings.GetPartGrouping(1), 1, s.kerf);
  cAllOpt opt(s.optimiser);
  for (auto _ : state) {
    opt.Reset();
    opt.setClearSpan(144);
    for (int64_t i = 1; i <= parts.subParts.NumLengths(); ++i)
      opt.AddASize(parts.subParts.Quantity(i), parts.subParts.CutLength(i),
                   parts.subParts.PartLength(i), i);
    opt.FindOptimalSolution();
    benchmark::DoNotOptimize(opt.IsSolution());
  }
}
BENCHMARK(BM_OptimiserAloneOnTheGrouping)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The event loop's longest stall while long work runs as the station runs it (off the loop): a
// 1 ms timer's largest gap, in ms. Range 0: the open of the 100,000-line list with rounding and
// the clean-up; 1: one bar of a 100,000-line grouping with FirstFit off; 2: the groupings of
// the 100,000-line list by three fields.
void BM_LongestStall(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  Layout layout = materialLayout();
  const std::string layoutPath = (workFolder() / "Layout.mdb").string();
  CutListSettings open;
  open.layoutDbPath = layoutPath;
  open.trimLengthsInCutlist = true;
  open.singleCutlistMode = true;
  std::shared_ptr<tsst::db::Connection> list;
  std::shared_ptr<cTypeMaterial> grouping;
  if (kind == 1) {
    list = tsst::db::Connection::open(oneGrouping(kRows).string(), tsst::db::Origin::Outside);
    PartGroupings g;
    g.BuildPartGroupings(list, layout, {});
    grouping = g.GetPartGrouping(1);
  }
  if (kind == 2) {
    auto conn = tsst::db::Connection::open(layoutPath, tsst::db::Origin::Own);
    conn->execute("UPDATE tblLayout SET SortItem = -1, SortOrder = 2 WHERE DBName = 'WIDTH'");
    conn->execute("UPDATE tblLayout SET SortItem = -1, SortOrder = 3 WHERE DBName = 'THICKNESS'");
    layout.LoadLayoutTable(layoutPath);
    layout.ReadLayoutColumns("NONE");
    list = tsst::db::Connection::open((workFolder() / "big.tdb").string(),
                                      tsst::db::Origin::Outside);
  }
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = kind == 0 ? freshCopy(true).string() : std::string();
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed();
    qint64 gap = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      gap = std::max(gap, now - last);
      last = now;
    });
    tick.start();
    QCoreApplication::processEvents();
    last = clock.elapsed();
    state.ResumeTiming();
    if (kind == 0) {
      auto opened = OpenPartsListFileOffLoop(path, layout, open);
      benchmark::DoNotOptimize(opened->cleanup.deleted);
    } else if (kind == 1) {
      auto r = tsst::runOffLoop<BarOptimisation>(
          [&] { return OptimiseBar(list, layout, *grouping, 1, barSettings(false), 144); });
      benchmark::DoNotOptimize(r->rows.size());
    } else {
      PartGroupings g;
      g.BuildPartGroupingsOffLoop(list, layout, {});
      benchmark::DoNotOptimize(g.PartGroupingCount());
    }
    state.PauseTiming();
    QCoreApplication::processEvents();
    gap = std::max(gap, clock.elapsed() - last);
    tick.stop();
    worst = std::max(worst, static_cast<double>(gap));
    state.ResumeTiming();
  }
  state.counters["longest_stall_ms"] = worst;
}
BENCHMARK(BM_LongestStall)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // The stall benchmark needs the event loop the station runs on.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
