// The run screen's OPEN FILE of a 10,000-line list whose first grouping has 2,000 lines, as the
// operator meets it: the dialog answered, the upkeep (ORIG_QTY added and filled), the groupings,
// the sorted rows and the fill of the 2,000-line grouping into the grid; beside it, bare SQLite
// running the same statements and reading the same rows (BM_OpenBare). Then, on the open list,
// one PART CUT of a row of that grouping and one UpdateQuantity of the whole grouping, beside
// bare SQLite doing the same keyed write and the same read (BM_PartCutBare, BM_UpdateQuantityBare).
//   cutlist_run_benchmark [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <random>
#include <string>

#include "app/station_builder.h"
#include "config/runtime_folders.h"
#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "shell/station.h"

namespace {

namespace stdfs = std::filesystem;
using tsst::cutlist_run::frmMainCQ;

constexpr int kRows = 10000, kGrouping = 2000;

// The model list: 2,000 lines of one material first (grouping 1), 8,000 of 20 others.
const stdfs::path& model() {
  static const stdfs::path file = [] {
    char tmpl[] = "/tmp/tsst-run-bench-XXXXXX";
    const stdfs::path d = mkdtemp(tmpl);
    tsst::fs::setHomeFolder(d);
    tsst::fs::setProgramFolder(TSST_PROGRAM_DIR);
    const stdfs::path f = d / "model.tdb";
    stdfs::copy_file(stdfs::path(TSST_PROGRAM_DIR) / "ManualPartsTemplateDefault.mdb", f);
    auto conn = tsst::db::Connection::open(f.string(), tsst::db::Origin::Own);
    tsst::db::Transaction tx(*conn);
    std::mt19937_64 rng(5);
    for (int i = 1; i <= kRows; ++i) {
      const std::string material =
          i <= kGrouping ? "AAA PROFILE" : "PROFILE " + std::to_string(100 + rng() % 20);
      conn->execute(
          "INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, PART, THICKNESS, WIDTH, LENGTH)"
          " VALUES (?, ?, ?, ?, ?, ?, ?)",
          {i, static_cast<int>(1 + rng() % 12), material, "P" + std::to_string(i),
           0.5 + static_cast<double>(rng() % 4) * 0.25, 2.0 + static_cast<double>(rng() % 8) / 2,
           6.0 + static_cast<double>(rng() % 2000000) / 10000.0});
    }
    tx.commit();
    return f;
  }();
  return file;
}

std::string freshCopy() {
  const stdfs::path copy = tsst::fs::homeFolder() / "C" / "Cutlists" / "open.tdb";
  stdfs::create_directories(copy.parent_path());
  stdfs::remove(copy);
  stdfs::copy_file(model(), copy);
  return "C:\\Cutlists\\open.tdb";
}

// The run screen of a new station, displayed, with the list sorted by descending length.
frmMainCQ& runScreen(tsst::Station& station) {
  bool manual = false;
  tsst::CheckRunTimeFolders(station.services().folders, manual);
  auto& s = station.settings();
  s.setCQOrderBy("Length");
  s.setCQOrderType("desc");
  s.setCQOrderBy2("NONE");
  s.setProfileDiagramDBName("NONE");
  s.setOptMode(0);
  frmMainCQ& run = *station.screens().get<frmMainCQ>(tsst::screen::frmMainCQ);
  run.run().DisplayForm();
  return run;
}

void BM_OpenOnTheRunScreen(benchmark::State& state) {
  model();
  tsst::ScriptedMessageBoxes boxes;
  tsst::ScriptedFileDialogs files;
  auto station = tsst::BuildStation({});
  frmMainCQ& run = runScreen(*station);
  for (auto _ : state) {
    state.PauseTiming();
    files.choose(freshCopy());
    state.ResumeTiming();
    run.cmdOpen_Click();
    if (!run.run().state().ListIsOpen || run.fgCutList->Rows() != kGrouping + 2)
      state.SkipWithError("the list did not open whole");
  }
}
BENCHMARK(BM_OpenOnTheRunScreen)->Unit(benchmark::kMillisecond);

void BM_OpenBare(benchmark::State& state) {
  const std::string path = (tsst::fs::homeFolder() / "C" / "Cutlists" / "open.tdb").string();
  model();
  auto readAll = [](sqlite3* db, const char* sql, const char* bind) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (bind) sqlite3_bind_text(st, 1, bind, -1, SQLITE_TRANSIENT);
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        if (t) bytes += std::string(reinterpret_cast<const char*>(t)).size();
      }
    sqlite3_finalize(st);
    return bytes;
  };
  for (auto _ : state) {
    state.PauseTiming();
    freshCopy();
    state.ResumeTiming();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    benchmark::DoNotOptimize(readAll(db, "PRAGMA table_info(tblParts)", nullptr));
    sqlite3_exec(db, "BEGIN; ALTER TABLE tblParts ADD COLUMN ORIG_QTY Long;"
                     " UPDATE tblParts SET ORIG_QTY = QUANTITY; COMMIT;", nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(readAll(
        db, "SELECT MATERIAL, SUM(LENGTH * QUANTITY), SUM(QUANTITY), MIN(SEQ_NUM) FROM tblParts"
            " GROUP BY MATERIAL ORDER BY MATERIAL", nullptr));
    benchmark::DoNotOptimize(
        readAll(db, "SELECT * FROM tblParts ORDER BY LENGTH DESC, AutoIDNum ASC", nullptr));
    benchmark::DoNotOptimize(readAll(
        db, "SELECT * FROM tblParts WHERE (MATERIAL = ?) ORDER BY LENGTH DESC, AutoIDNum ASC",
        "AAA PROFILE"));
    sqlite3_close(db);
  }
}
BENCHMARK(BM_OpenBare)->Unit(benchmark::kMillisecond);

// The run screen with the model list open at its 2,000-line grouping, every line with plenty
// left, and its first part row selected.
struct OpenRun {
  tsst::ScriptedMessageBoxes boxes;
  tsst::ScriptedFileDialogs files;
  std::unique_ptr<tsst::Station> station;
  frmMainCQ* run = nullptr;
  OpenRun() {
    model();
    station = tsst::BuildStation({});
    run = &runScreen(*station);
    const std::string path = freshCopy();
    {
      auto conn = tsst::db::Connection::open(
          (tsst::fs::homeFolder() / "C" / "Cutlists" / "open.tdb").string());
      conn->execute("UPDATE tblParts SET QUANTITY = 1000000");
    }
    files.choose(path);
    run->cmdOpen_Click();
    run->run().FillTheGrid3(1);
    run->fgCutList->setRow(2);
    run->fgCutList->setIsSelected(2, true);
  }
  bool whole() const { return run->run().state().ListIsOpen && run->fgCutList->Rows() == kGrouping + 2; }
};

void BM_PartCutOnTheRunScreen(benchmark::State& state) {
  OpenRun open;
  if (!open.whole()) state.SkipWithError("the list did not open whole");
  for (auto _ : state) open.run->run().MainCQPartCut();
}
BENCHMARK(BM_PartCutOnTheRunScreen)->Unit(benchmark::kMicrosecond);

void BM_UpdateQuantityOnTheRunScreen(benchmark::State& state) {
  OpenRun open;
  if (!open.whole()) state.SkipWithError("the list did not open whole");
  for (auto _ : state) open.run->run().UpdateQuantity();
}
BENCHMARK(BM_UpdateQuantityOnTheRunScreen)->Unit(benchmark::kMillisecond);

sqlite3* bareList() {
  freshCopy();
  sqlite3* db = nullptr;
  sqlite3_open((tsst::fs::homeFolder() / "C" / "Cutlists" / "open.tdb").c_str(), &db);
  return db;
}

void BM_PartCutBare(benchmark::State& state) {
  model();
  sqlite3* db = bareList();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "UPDATE tblParts SET QUANTITY = ? WHERE AutoIDNum = ?", -1, &st, nullptr);
  int64_t q = 1000000;
  for (auto _ : state) {
    sqlite3_bind_int64(st, 1, --q);
    sqlite3_bind_int64(st, 2, 1);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_PartCutBare)->Unit(benchmark::kMicrosecond);

void BM_UpdateQuantityBare(benchmark::State& state) {
  model();
  sqlite3* db = bareList();
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT AutoIDNum, QUANTITY, LENGTH FROM tblParts WHERE MATERIAL = ?", -1,
                       &st, nullptr);
    sqlite3_bind_text(st, 1, "AAA PROFILE", -1, SQLITE_STATIC);
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
      sum += static_cast<double>(sqlite3_column_int64(st, 1)) * sqlite3_column_double(st, 2);
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_UpdateQuantityBare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
