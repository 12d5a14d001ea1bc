// A part's label text against the bare read of its row: BuildPusherLabelText of random parts of
// a 10,000-row list (eight slots, fractions on, both objects), and a plain sqlite3 SELECT of the
// same row by key reading the same columns (prepared once, and prepared for every read).
//   labels_benchmark [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>

#include "config/services.h"
#include "labels/label_printer.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/printing/recording_printer.h"
#include "tests/support/stand_alone_runs.h"

namespace {

using namespace tsst;
namespace stdfs = std::filesystem;

constexpr int kRows = 10000;
// readRow loops over exactly these seven columns, so a column added or dropped here needs the same
// change there.
constexpr const char* kSelect =
    "SELECT PartName, Material, LENGTH, WIDTH, THICKNESS, Qty, Barcode FROM tblParts WHERE AutoIDNum = ?";

// Makes a temporary home folder with a filled parts table, and removes the folder when it goes.
struct ListFixture {
  ListFixture() {
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tsst-labels-bench-XXXXXX";
    home = mkdtemp(tmpl);
    fs::setHomeFolder(home);
    path = (home / "parts.mdb").string();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The closing BEGIN leaves a transaction open across the inserts, so the 10,000 rows are
    // committed once, after the loop, and not one by one.
    sqlite3_exec(db,
                 "CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY, PartName TEXT, Material TEXT, "
                 "LENGTH DOUBLE, WIDTH DOUBLE, THICKNESS DOUBLE, Qty INTEGER, Barcode TEXT, Notes TEXT);"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tblParts VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    // A fixed seed gives the same list on every run, which keeps timings comparable.
    std::mt19937_64 rng(7);
    for (int i = 1; i <= kRows; ++i) {
      const std::string name = "PART-" + std::to_string(i);
      sqlite3_bind_int(insert, 1, i);
      // SQLite must copy this text because name is rebuilt on each pass; the literals below
      // outlive the statement and can be bound as static.
      sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, i % 3 ? "Oak" : "Maple", -1, SQLITE_STATIC);
      // Lengths run from 6 to 52.859375 (6 + 2999/64) in steps of 1/64, so the fraction formatting
      // meets many different denominators.
      sqlite3_bind_double(insert, 4, 6 + static_cast<double>(rng() % 3000) / 64);
      sqlite3_bind_double(insert, 5, 0.75 + static_cast<double>(rng() % 64) / 64);
      sqlite3_bind_double(insert, 6, 0.75);
      sqlite3_bind_int(insert, 7, 1 + static_cast<int>(rng() % 20));
      sqlite3_bind_text(insert, 8, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 9, "a note that no label shows", -1, SQLITE_STATIC);
      sqlite3_step(insert);
      // The statement has to be reset before the next pass can bind new values to it.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ~ListFixture() {
    std::error_code ec;
    // Passing an error code keeps a failed removal from throwing out of the destructor.
    stdfs::remove_all(home, ec);
  }
  stdfs::path home;
  std::string path;
};

// The list is built on the first call and shared by the benchmarks until the program ends. Each of
// them calls this before its timed loop, so building the list is not measured.
ListFixture& list() {
  static ListFixture f;
  return f;
}

void BM_BuildPusherLabelText(benchmark::State& state) {
  ListFixture& f = list();
  Services services;
  printing::RecordingPrinter paper;
  CutListRunStandIn runImpl;
  AutoPusherStandIn pusherImpl;
  Slot<CutListRunApi> run{runImpl};
  Slot<AutoPusherApi> pusher{pusherImpl};
  InkJetStandIn inkJetImpl;
  Slot<InkJetApi> inkJet{inkJetImpl};
  test::StandAloneRuns runs;
  LabelPrinter labels(services, [](long) { return std::string(); }, [](const std::string&) {},
                      LabelPrinter::Calls{run, pusher, inkJet, runs.runs()}, paper);
  // Fifteen elements reach slot 14, the second object; slots not named below stay "EMPTY".
  labels.LabelFieldNames = std::vector<std::string>(15, "EMPTY");
  const std::pair<size_t, const char*> fields[] = {{1, "PartName"}, {2, "Material"}, {4, "LENGTH"},
                                                   {5, "WIDTH"},    {6, "THICKNESS"}, {7, "Qty"},
                                                   {13, "Barcode"}, {14, "LENGTH"}};
  for (auto [k, name] : fields) labels.LabelFieldNames[k] = name;
  // Seventeen elements cover the twelve separators and the four leads at 13 to 16, so the leads
  // are composed as well.
  labels.LabelSeparators = std::vector<std::string>(17, " ");
  labels.SetDimsAsFractions(true);
  auto conn = db::Connection::open(f.path);
  db::Recordset parts = db::Recordset::openTable(conn, "tblParts");
  // The three benchmarks use the same seed and the same formula, so they ask for the same sequence
  // of parts. Numbers run from 1 to 10,000, and each has a row.
  std::mt19937_64 rng(11);
  std::string l1, l2, l3, l4, o1, o2;
  for (auto _ : state) {
    labels.BuildPusherLabelText(parts, 1 + static_cast<int32_t>(rng() % kRows), l1, l2, l3, l4, o1, o2);
    // Using the result keeps the optimizer from dropping the work that made it.
    benchmark::DoNotOptimize(l1.data());
  }
}
BENCHMARK(BM_BuildPusherLabelText);

// Joins the row's columns as text, so the bare read also pays for turning numbers into text. A
// Null column comes back as a null pointer and is skipped; without a row, out stays empty.
void readRow(sqlite3_stmt* st, std::string& out) {
  out.clear();
  if (sqlite3_step(st) == SQLITE_ROW)
    for (int c = 0; c < 7; ++c)
      if (const unsigned char* t = sqlite3_column_text(st, c)) out += reinterpret_cast<const char*>(t);
}

void BM_SqliteSelectPrepared(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(list().path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
  std::mt19937_64 rng(11);
  std::string out;
  for (auto _ : state) {
    sqlite3_bind_int(st, 1, 1 + static_cast<int>(rng() % kRows));
    readRow(st, out);
    // One step leaves the statement standing on its row, and SQLite refuses a new binding until it
    // is reset.
    sqlite3_reset(st);
    benchmark::DoNotOptimize(out.data());
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteSelectPrepared);

void BM_SqliteSelectEachTime(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(list().path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::mt19937_64 rng(11);
  std::string out;
  for (auto _ : state) {
    // Preparing and finalizing inside the loop adds the cost of compiling the SQL to each read,
    // which is the difference from the benchmark above.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
    sqlite3_bind_int(st, 1, 1 + static_cast<int>(rng() % kRows));
    readRow(st, out);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(out.data());
  }
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteSelectEachTime);

}  // namespace

BENCHMARK_MAIN();
