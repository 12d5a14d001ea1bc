// The parts criteria of a processor database that has met 20,000 part names, shown as the removal
// screen shows them: the recordset read in the name's order, bound to a grid with only the name
// column in view, the grid painted once. Beside it the same rows selected by the sqlite3 program
// (output thrown away), when the machine has one.
//   bound_grid_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QPixmap>
#include <QTableView>
#include <filesystem>
#include <string>

#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/ui/bound_grid.h"

namespace {

namespace stdfs = std::filesystem;
constexpr int kRows = 20000;

// Row and done are let through besides OK because the same check serves sqlite3_step as well as
// open, prepare and exec; on any other code the program prints the message and exits.
void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    exit(1);
  }
}

// The static's initialiser runs at the first call only, so the benchmarks and main share one file
// and later calls just return its path.
const stdfs::path& databaseFile() {
  static stdfs::path file = [] {
    char tmpl[] = "/tmp/tsst-bench-XXXXXX";
    stdfs::path dir = mkdtemp(tmpl);
    // With the home folder set here, the file under its C folder is the one opened below as
    // C:\PLPDef.mdb.
    tsst::fs::setHomeFolder(dir);
    stdfs::create_directories(dir / "C");
    stdfs::path f = dir / "C" / "PLPDef.mdb";
    sqlite3* db = nullptr;
    check(sqlite3_open(f.c_str(), &db), db);
    // The closing BEGIN leaves a transaction open, so the 20,000 inserts are committed once at the
    // end and not one by one.
    check(sqlite3_exec(db,
                       "CREATE TABLE tblPartsCriteria (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " Part TEXT UNIQUE, Valid_Part BOOLEAN NOT NULL DEFAULT -1,"
                       " B_Grade BOOLEAN NOT NULL DEFAULT 0, Pocket_Holes BOOLEAN NOT NULL DEFAULT 0,"
                       " Space_Ball_Loc REAL NOT NULL DEFAULT 0, Panel BOOLEAN NOT NULL DEFAULT 0,"
                       " Min_Panel_Width REAL NOT NULL DEFAULT 0, Process INTEGER NOT NULL DEFAULT 1,"
                       " Switch_Dims BOOLEAN NOT NULL DEFAULT 0,"
                       " Reverse_Scribes BOOLEAN NOT NULL DEFAULT 0); BEGIN",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO tblPartsCriteria (Part) VALUES (?)", -1, &st, nullptr),
          db);
    // A fixed seed gives the same names in each run. The first step leaves 3554416254, which makes
    // "PART 84438-0"; the counter at the end keeps names distinct when the number repeats, as Part
    // is UNIQUE.
    unsigned seed = 12345;
    for (int i = 0; i < kRows; ++i) {
      seed = seed * 1103515245u + 12345u;
      const std::string part = "PART " + std::to_string((seed >> 8) % 100000) + "-" + std::to_string(i);
      sqlite3_bind_text(st, 1, part.c_str(), -1, SQLITE_TRANSIENT);
      check(sqlite3_step(st), db);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return f;
  }();
  return file;
}

void BM_CriteriaGridShown(benchmark::State& state) {
  // Called before the loop so that building the file is not timed.
  databaseFile();
  QWidget window;
  window.resize(400, 700);
  for (auto _ : state) {
    auto conn = tsst::db::Connection::open("C:\\PLPDef.mdb", tsst::db::Origin::Own);
    auto rs = tsst::db::Recordset::openTable(conn, "tblPartsCriteria", {}, {{"Part"}});
    auto* grid = tsst::ui::addBoundGrid(&window, "fgPartsCriteria", {0, 0, 5500, 10000});
    grid->setDataSource(&rs);
    // Column 1 is ID and column 2 is Part, the one left in view.
    grid->setColHidden(1, true);
    for (int c = 3; c < grid->Cols(); ++c) grid->setColHidden(c, true);
    const QPixmap shown = window.grab();  // one full paint of what is in view
    benchmark::DoNotOptimize(shown.width());
    // Rows() counts the heading row, hence 20001.
    if (grid->Rows() != kRows + 1) state.SkipWithError("rows missing");
    // The grid is unbound before rs goes at the end of the round, and deleted because the window
    // outlives it: grids left behind would pile up in later paints.
    grid->setDataSource(nullptr);
    delete grid;
  }
}
BENCHMARK(BM_CriteriaGridShown)->Unit(benchmark::kMillisecond);

void BM_Sqlite3ProgramSelects(benchmark::State& state) {
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) {
    state.SkipWithError("no sqlite3 program on this machine");
    return;
  }
  const std::string command = "sqlite3 '" + databaseFile().string() +
                              "' 'SELECT * FROM tblPartsCriteria ORDER BY Part' >/dev/null";
  // Each round starts a new process, so its start-up is part of the time.
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
  }
}
BENCHMARK(BM_Sqlite3ProgramSelects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform when constructed; the 0 keeps a value
  // already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // Two parents up from the file is the temporary folder itself.
  stdfs::remove_all(databaseFile().parent_path().parent_path(), ec);
  return 0;
}
