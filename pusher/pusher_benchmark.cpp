// Pusher board optimisation on shop-like boards over a real cut list:
//   (a) the clear-span optimiser alone on the board's sections, the part list as (b) meets it,
//   (b) OptimizePusherBoard whole (I/O option 0, no screen) for a board of a run: what the
//       operator waits for from one board to the next, every earlier board's pieces counted in
//       the list as the run counts them (the counter listReads: the part list read meanwhile),
//   (b1) the same for the first board of a run, which reads the layout and the part list,
//   (c) the grouping's part list read from the list, and (d) a bare sqlite3 read of the same rows.
//   pusher_benchmark [--benchmark_filter=...]
// Boards of 96 to 288 inches with 0 to 30 defects, a grouping of 3,000 rows, stacked 1 or 2,
// FIRSTFIT off and on.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cutlist/layout.h"
#include "cutlist/part_groupings.h"
#include "platform/fs/paths.h"
#include "pusher/board_optimisation.h"
#include "pusher/kept_part_list.h"
#include "pusher/pusher_fakes.h"
#include "pusher/pusher_run.h"
#include "tests/support/stand_alone_runs.h"

namespace {

using namespace tsst;

constexpr int kRows = 3000;

using CutList = tsst::test::GroupingCutList;

struct World {
  Services services;
  DriveStandIn drive;
  PrintingStandIn printing;
  InkJetStandIn inkJet;
  BinLightsStandIn bins;
  CutList cutList;
  WorkOrdersStandIn work;
  AutoPusherStandIn autoPusher;
  Slot<DriveApi> driveSlot{drive};
  Slot<PrintingApi> printingSlot{printing};
  Slot<InkJetApi> inkJetSlot{inkJet};
  Slot<BinLightsApi> binSlot{bins};
  Slot<CutListRunApi> cutListSlot{cutList};
  Slot<WorkOrdersApi> workSlot{work};
  Slot<AutoPusherApi> autoPusherSlot{autoPusher};
  tsst::test::StandAloneRuns runs;
  std::unique_ptr<PusherRun> run;
  std::shared_ptr<cKnots> knots;  // the board's marks
  std::unique_ptr<PusherBoardOptimiser> optimiser;
  std::string listFile;
  std::vector<std::pair<int64_t, int64_t>> start;  // every part's quantity as made

  World() {
    char tmpl[] = "/tmp/tsst-bench-XXXXXX";
    const std::string home = mkdtemp(tmpl);
    setenv("TSST_HOME", home.c_str(), 1);
    fs::setHomeFolder(home);
    fs::setProgramFolder(TSST_PROGRAM_DIR);
    services.units.useForTests(3466, 3466);
    cutList.openTemplateList(services);
    listFile = fs::mapPath("C:\\Cutlists\\Job.tdb")->string();
    std::mt19937_64 rng(42);
    cutList.list->beginTransaction();
    for (int i = 0; i < kRows; ++i) {
      const double length = 6 + static_cast<double>(rng() % (54 * 16)) / 16;
      cutList.list->execute(
          "INSERT INTO tblParts (SEQ_NUM, MATERIAL, PART, LENGTH, QUANTITY) "
          "VALUES (?, 'OAK', ?, ?, ?)",
          {i + 1, "P" + std::to_string(i), length, static_cast<long long>(1 + rng() % 10)});
    }
    cutList.list->commit();
    db::Recordset rs =
        db::Recordset::query(cutList.list, "SELECT AutoIDNum, QUANTITY FROM tblParts");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
      start.emplace_back(rs.stored(0).toLong(), rs.stored(1).toLong());
    }
    cutList.group();
    services.settings.setSawKerf(0, 0.125);
    services.settings.setMaxIter(10000);
    services.settings.setIOOption(0);
    run = std::make_unique<PusherRun>(
        services, runs.runs(),
        PusherRunCalls{driveSlot, printingSlot, inkJetSlot, binSlot, cutListSlot, workSlot,
                       autoPusherSlot},
        nullptr);
    optimiser = std::make_unique<PusherBoardOptimiser>(services, runs.runs(), *run, cutListSlot,
                                                       nullptr);
  }

  // A board of that length with defects of half an inch to two inches spread along it.
  void board(double length, int defects, uint64_t seed) {
    std::mt19937_64 rng(seed);
    knots = std::make_shared<cKnots>(services);
    knots->SetBB(0);
    for (int i = 0; i < defects; ++i) {
      const double at = 1 + static_cast<double>(rng() % static_cast<uint64_t>((length - 4) * 16)) / 16;
      knots->AddAKnot(at, at + 0.5 + static_cast<double>(rng() % 24) / 16);
    }
    knots->PassEOB(length);
  }

  // The pieces of the board on the run counted in the list as its saw cuts count them, and the
  // board released.
  void sawBoard() {
    if (const cBoardCuts* cuts = run->board().cuts()) {
      for (int i = 1; i <= cuts->NumSawCuts(); ++i) {
        if (cuts->Cut(i).IDNum > 0) run->CountPartCut(cuts->Cut(i).IDNum);
      }
    }
    run->ReleasePusherBoard();
  }
  // Every quantity as it was made.
  void restore() {
    db::Transaction t(*cutList.list);
    for (auto [id, quantity] : start) {
      cutList.list->execute("UPDATE tblParts SET QUANTITY = ? WHERE AutoIDNum = ?",
                            {quantity, id});
    }
    t.commit();
  }
};

World& world() {
  static World w;
  return w;
}

void setCase(World& w, const benchmark::State& st) {
  w.cutList.stacked = st.range(2);
  w.services.settings.setFirstFit(st.range(3) != 0);
}

// The case's board: its length and defects.
void caseBoard(World& w, const benchmark::State& st) {
  w.board(static_cast<double>(st.range(0)), static_cast<int>(st.range(1)), 7);
}

void Args(benchmark::internal::Benchmark* b) {
  for (int length : {96, 288})
    for (int defects : {0, 30})
      for (int stacked : {1, 2})
        for (int firstFit : {0, 1}) b->Args({length, defects, stacked, firstFit});
}

// A run begun for the case: every quantity as made, the run's first board (which reads what
// later boards keep) optimised and sawn.
void startRun(World& w, const benchmark::State& st) {
  setCase(w, st);
  w.restore();
  caseBoard(w, st);
  w.optimiser->OptimizePusherBoard(w.knots, {});
  w.sawBoard();
}

// (a) The optimiser alone on a board of a run: the same board split, the part list as the run
// left it, each clear section filled. The board is then optimised whole and sawn untimed, so
// that (a) and (b) meet the list alike from board to board.
void OptimiserAlone(benchmark::State& st) {
  World& w = world();
  startRun(w, st);
  for (auto _ : st) {
    st.PauseTiming();
    caseBoard(w, st);
    w.knots->AdjustEndSettings(RunSource::CutList);
    w.knots->ProcessTheKnots();
    auto board = std::make_shared<cBoard>(w.services);
    board->setKnots(w.knots);
    board->DetermineTheBoards();
    board->SectionTheBoards();
    w.run->StackPieces(static_cast<int16_t>(st.range(2)));
    w.optimiser->OpenCutQueueConnection();
    w.optimiser->BuildCutQueuePartList();
    st.ResumeTiming();
    bool nothingFits = true;
    w.optimiser->FillClearSpans(board, nothingFits);
    benchmark::DoNotOptimize(nothingFits);
    st.PauseTiming();
    caseBoard(w, st);
    w.optimiser->OptimizePusherBoard(w.knots, {});
    w.sawBoard();
    st.ResumeTiming();
  }
}
BENCHMARK(OptimiserAlone)->Apply(Args)->Iterations(100)->Unit(benchmark::kMillisecond);

// (b) The whole optimisation, from the marks to the saw plan, for a board of a run: the run's
// earlier boards were sawn, their pieces counted in the list.
void OptimizePusherBoard(benchmark::State& st) {
  World& w = world();
  startRun(w, st);
  const long reads = w.optimiser->keptParts().reads();
  for (auto _ : st) {
    st.PauseTiming();
    caseBoard(w, st);
    st.ResumeTiming();
    w.optimiser->OptimizePusherBoard(w.knots, {});
    benchmark::DoNotOptimize(w.run->state().boardActive());
    st.PauseTiming();
    w.sawBoard();
    st.ResumeTiming();
  }
  st.counters["listReads"] = static_cast<double>(w.optimiser->keptParts().reads() - reads);
}
BENCHMARK(OptimizePusherBoard)->Apply(Args)->Iterations(100)->Unit(benchmark::kMillisecond);

// (b1) The first board of a run: the layout and the part list read.
void FirstBoardOfRun(benchmark::State& st) {
  World& w = world();
  setCase(w, st);
  for (auto _ : st) {
    st.PauseTiming();
    caseBoard(w, st);
    auto first = std::make_unique<PusherBoardOptimiser>(w.services, w.runs.runs(), *w.run,
                                                        w.cutListSlot, nullptr);
    st.ResumeTiming();
    first->OptimizePusherBoard(w.knots, {});
    benchmark::DoNotOptimize(w.run->state().boardActive());
    st.PauseTiming();
    w.run->ReleasePusherBoard();
    first.reset();
    st.ResumeTiming();
  }
}
BENCHMARK(FirstBoardOfRun)->Apply(Args)->Iterations(20)->Unit(benchmark::kMillisecond);

// (c) The part list the fill reads, read afresh, and (d) the same rows and columns read with
// bare sqlite3.
void PartListRead(benchmark::State& st) {
  World& w = world();
  KeptPartList::Query query;
  w.cutList.PartGroupingSelection(1, query.selection, query.params);
  query.quantityColumn = w.cutList.layout.GetQuantityDBName();
  query.lengthColumn = w.cutList.layout.GetLengthDBName();
  for (auto _ : st) {
    KeptPartList parts;
    benchmark::DoNotOptimize(parts.Rows(w.cutList.list, query)->size());
  }
}
BENCHMARK(PartListRead)->Unit(benchmark::kMillisecond);

void BareSqliteRead(benchmark::State& st) {
  World& w = world();
  sqlite3* db = nullptr;
  sqlite3_open_v2(w.listFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : st) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT AutoIDNum, QUANTITY, LENGTH FROM tblParts WHERE QUANTITY > 0 "
                       "AND MATERIAL = 'OAK' ORDER BY LENGTH ASC",
                       -1, &stmt, nullptr);
    double sum = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) {
          benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        } else {
          sum += sqlite3_column_double(stmt, c);
        }
      }
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_close(db);
}
BENCHMARK(BareSqliteRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
