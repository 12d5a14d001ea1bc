// A shop's parts list of 100,000 rows: open it, read it into a recordset, filter it to one
// grouping and sort it; the same work through the bare sqlite3 API for comparison.
//   db_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/db/database.h"
#include "platform/fs/paths.h"

namespace {

namespace stdfs = std::filesystem;
constexpr int kRows = 100000;
// Groupings are drawn pseudo-randomly, so each of the 40 gets about 2,500 of the 100,000 rows, and
// the filter keeps roughly one row in forty.
constexpr int kGroupings = 40;

// Accepts three codes because it serves both the calls that answer SQLITE_OK (open, exec, prepare)
// and sqlite3_step, which answers SQLITE_ROW or SQLITE_DONE. Any other code ends the process.
void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    exit(1);
  }
}

// Builds both the stored values and the filter value, so the two match exactly: material(7) gives
// "PROFILE 1007", and the rows run from 1000 to 1039.
std::string material(int g) { return "PROFILE " + std::to_string(1000 + g); }

// A copy of the delivered template filled with kRows parts.
stdfs::path& workFolder() {
  static stdfs::path dir;
  return dir;
}

const std::string& listPath() {
  // The initializer runs once, on the first call, so both benchmarks and their repetitions read
  // the same file.
  static std::string path = [] {
    char tmpl[] = "/tmp/tsst-bench-XXXXXX";
    stdfs::path dir = mkdtemp(tmpl);
    workFolder() = dir;
    tsst::fs::setHomeFolder(dir);
    stdfs::path file = dir / "big.tdb";
    stdfs::copy_file(stdfs::path(TSST_PROGRAM_DIR) / "ManualPartsTemplateDefault.mdb", file);
    sqlite3* db = nullptr;
    check(sqlite3_open(file.c_str(), &db), db);
    // One transaction spans all the inserts; without it SQLite would commit each row separately,
    // which is far slower.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, PART, THICKNESS,"
                             " WIDTH, LENGTH, FILENAME, UF_1, UF_2) VALUES (?,?,?,?,?,?,?,?,?,?)",
                             -1, &st, nullptr),
          db);
    unsigned seed = 12345;
    // The fixed seed gives the same list on each run. Unsigned arithmetic wraps, and the shift
    // drops the low bits, which repeat quickly in such a generator. The first step makes seed
    // 3554416254, which yields 56342; modulo 40 that is 22, so row 1 gets "PROFILE 1022".
    auto rnd = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (int i = 1; i <= kRows; ++i) {
      std::string mat = material(static_cast<int>(rnd() % kGroupings));
      std::string part = "P" + std::to_string(rnd() % 5000);
      // Integer division groups the rows by thousands: 1 to 999 are "JOB 0", 1000 to 1999 are "JOB
      // 1", and row 100000 alone is "JOB 100".
      std::string job = "JOB " + std::to_string(i / 1000);
      sqlite3_bind_int(st, 1, i);
      sqlite3_bind_int(st, 2, static_cast<int>(rnd() % 12) + 1);
      // SQLITE_TRANSIENT makes SQLite copy the text, since these strings die at the end of each
      // pass; the literals below outlive the statement and need no copy.
      sqlite3_bind_text(st, 3, mat.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 4, part.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(st, 5, 1.5);
      sqlite3_bind_double(st, 6, 2.0 + (rnd() % 40) / 8.0);
      sqlite3_bind_double(st, 7, 6.0 + (rnd() % 200000) / 1000.0);
      sqlite3_bind_text(st, 8, "ORDERS", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 9, job.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 10, "WHITE", -1, SQLITE_STATIC);
      check(sqlite3_step(st), db);
      // A stepped statement must be reset before it takes new bindings.
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return file.string();
  }();
  return path;
}

void BM_Layer(benchmark::State& state) {
  // Fetched before the loop so that building the list is not timed.
  const std::string& path = listPath();
  const std::string grouping = material(7);
  for (auto _ : state) {
    auto conn = tsst::db::Connection::open(path, tsst::db::Origin::Outside);
    tsst::db::Recordset rs = tsst::db::Recordset::openTable(conn, "tblParts");
    rs.setFilter({{"MATERIAL", tsst::db::Op::Eq, grouping}});
    rs.setSort({{"LENGTH", tsst::db::Direction::Desc}});
    rs.moveFirst();
    // The sort is descending, so the first row holds the longest part of the grouping. Handing the
    // results to DoNotOptimize keeps the compiler from dropping the reads.
    benchmark::DoNotOptimize(rs.value("LENGTH"));
    benchmark::DoNotOptimize(rs.recordCount());
  }
}

// What the layer keeps of a cell, kept here the plainest way.
using Cell = std::variant<std::monostate, int64_t, double, std::string>;

std::vector<std::vector<Cell>> readAll(sqlite3_stmt* st) {
  std::vector<std::vector<Cell>> rows;
  const int n = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<Cell> row;
    row.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // The stored type picks the matching accessor, so numbers are read without conversion.
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL: row.emplace_back(); break;
        case SQLITE_INTEGER: row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st, i))); break;
        case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, i)); break;
        // Text and blobs both end up here; taking the length from sqlite3_column_bytes keeps zero
        // bytes inside a value.
        default:
          row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                       static_cast<size_t>(sqlite3_column_bytes(st, i))));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void BM_BareSqlite(benchmark::State& state) {
  const std::string& path = listPath();
  const std::string grouping = material(7);
  for (auto _ : state) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    sqlite3_stmt* all = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT rowid, * FROM tblParts", -1, &all, nullptr), db);
    auto rows = readAll(all);
    sqlite3_finalize(all);
    sqlite3_stmt* one = nullptr;
    // The engine does the filtering and sorting here in a second query, rather than reusing the
    // rows already read. NOCASE ignores case for ASCII letters only.
    check(sqlite3_prepare_v2(db,
                             "SELECT rowid, * FROM tblParts WHERE MATERIAL = ? COLLATE NOCASE"
                             " ORDER BY LENGTH DESC",
                             -1, &one, nullptr),
          db);
    sqlite3_bind_text(one, 1, grouping.c_str(), -1, SQLITE_TRANSIENT);
    auto grouped = readAll(one);
    sqlite3_finalize(one);
    // Both statements are finalized by now; sqlite3_close refuses to close a connection that still
    // has open ones.
    sqlite3_close(db);
    benchmark::DoNotOptimize(rows.size());
    benchmark::DoNotOptimize(grouped.size());
  }
}

BENCHMARK(BM_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // The folder is empty when no benchmark ran, for instance when a filter matched none. The
  // error_code overload reports a failed removal without throwing.
  if (!workFolder().empty()) stdfs::remove_all(workFolder(), ec);
  return 0;
}
