// The run screen's OPEN FILE of a 10,000-line list whose first grouping has 2,000 lines, as the
// operator meets it: the dialog answered, the upkeep (ORIG_QTY added and filled), the groupings,
// the sorted rows and the fill of the 2,000-line grouping into the grid; beside it, bare SQLite
// running the same statements and reading the same rows (BM_OpenBare).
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

void BM_OpenOnTheRunScreen(benchmark::State& state) {
  model();
  tsst::ScriptedMessageBoxes boxes;
  tsst::ScriptedFileDialogs files;
  auto station = tsst::BuildStation({});
  bool manual = false;
  tsst::CheckRunTimeFolders(station->services().folders, manual);
  auto& s = station->settings();
  s.setCQOrderBy("Length");
  s.setCQOrderType("desc");
  s.setCQOrderBy2("NONE");
  s.setProfileDiagramDBName("NONE");
  frmMainCQ& run = *station->screens().get<frmMainCQ>(tsst::screen::frmMainCQ);
  run.DisplayForm();
  for (auto _ : state) {
    state.PauseTiming();
    files.choose(freshCopy());
    state.ResumeTiming();
    run.cmdOpen_Click();
    if (!run.state().ListIsOpen || run.fgCutList->Rows() != kGrouping + 2)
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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
