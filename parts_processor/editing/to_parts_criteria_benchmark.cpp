// Apply Criteria with every accessory on over a parts list of 10,000 rows and a PLPDef of 2,000
// criteria rows, against the sqlite3 program running the equivalent UPDATEs (PLPDef attached),
// each on a fresh copy of the same files.
//   to_parts_criteria_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "parts_processor/editing/to_parts_criteria.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/msgbox/msgbox.h"
#include "tests/support/scripted_notices.h"

namespace {

namespace stdfs = std::filesystem;
constexpr int kRows = 10000;
constexpr int kCriteria = 2000;

// Parity picks the spelling, giving "PART 0", "Part 1", "PART 2". The number keeps the names
// distinct even when letter case is ignored, so each name has exactly one criteria row.
std::string partName(int i) { return (i % 2 ? "Part " : "PART ") + std::to_string(i); }

struct Files {
  stdfs::path dir, plpDef, parts, work;
};

// Builds the folder and both source databases on the first call; later calls return the same
// paths. The sources are only copied or read afterwards, so each run starts from equal data. main
// removes the folder at the end.
const Files& files() {
  static Files f = [] {
    // mkdtemp writes the final name into this array, so it must be writable and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/tsst-criteria-bench-XXXXXX";
    Files f;
    f.dir = mkdtemp(tmpl);
    tsst::fs::setHomeFolder(f.dir);  // the station opens nothing outside its home
    f.plpDef = f.dir / "PLPDef.mdb";
    f.parts = f.dir / "List.tdb";
    f.work = f.dir / "Work.tdb";
    stdfs::copy_file(stdfs::path(TSST_PROGRAM_DIR) / "PLPDefDefault.mdb", f.plpDef);
    stdfs::copy_file(stdfs::path(TSST_PROGRAM_DIR) / "TOPartsFileTemplateDefault.mdb", f.parts);
    auto c = tsst::db::Connection::open(f.plpDef.string(), tsst::db::Origin::Own);
    {
      tsst::db::Transaction t(*c);
      // The flags recur at every third, fourth and fifth row, so they occur alone and combined.
      // Odd rows place balls at 2.0; even rows have 0.0, which places none.
      for (int i = 0; i < kCriteria; ++i)
        c->execute("INSERT INTO tblPartsCriteria (Part, B_Grade, Pocket_Holes, Panel, "
                   "Min_Panel_Width, Space_Ball_Loc) VALUES (?, ?, ?, ?, ?, ?)",
                   {partName(i), tsst::db::Value(i % 3 == 0), tsst::db::Value(i % 4 == 0),
                    tsst::db::Value(i % 5 == 0), 12.0, i % 2 ? 2.0 : 0.0});
      t.commit();
    }
    auto p = tsst::db::Connection::open(f.parts.string(), tsst::db::Origin::Own);
    // Every tenth row matches no criterion and is only reset. Widths run from 8 to 17 around the
    // minimum of 12: row 5 takes criterion 35 with width 13 and becomes a panel, while row 10
    // takes criterion 70 with width 8 and does not. Lengths from 20 to 109 fall on both sides of
    // the thresholds 48 and 72. The old space balls and B_GRADE give the reset something to clear.
    tsst::db::Transaction t(*p);
    // Most rows name a known part (in other letters), some none.
    for (int i = 0; i < kRows; ++i)
      p->execute("INSERT INTO tblParts (PART, WIDTH, LENGTH, SCRIBES, SPACEBALLS, B_GRADE) "
                 "VALUES (?, ?, ?, '1|2', '9|9', -1)",
                 {i % 10 == 9 ? "Unknown " + std::to_string(i) : partName((i * 7) % kCriteria),
                  8.0 + i % 10, 20.0 + i % 90});
    t.commit();
    return f;
  }();
  return f;
}

// The UPDATEs below test no switches, so the two ways agree only with all five on. Scribes then
// keeps its '1|2', and the UPDATEs leave that column alone as well.
constexpr tsst::parts_processor::CriteriaSwitches kAllOn{true, true, true, true, true};

void BM_ApplyCriteria(benchmark::State& state) {
  // Called before the loop so that building the databases is not timed.
  const Files& f = files();
  tsst::test::ScriptedNotices boxes;
  for (auto _ : state) {
    state.PauseTiming();
    stdfs::copy_file(f.parts, f.work, stdfs::copy_options::overwrite_existing);
    state.ResumeTiming();
    // Opening both databases is part of the timed work, as the sqlite3 program also has to open
    // them on every run.
    auto plpDef = tsst::db::Connection::open(f.plpDef.string(), tsst::db::Origin::Own);
    auto parts = tsst::db::Connection::open(f.work.string(), tsst::db::Origin::Outside);
    // Made anew for each run, because ApplyPartsCriteria writes the texts back in normal form.
    std::array<std::string, 2> texts{"48", "72"};
    const auto result =
        tsst::parts_processor::TOPartsCriteria(plpDef, kAllOn, boxes).ApplyPartsCriteria(parts, texts);
    if (result != tsst::parts_processor::TOPartsCriteria::Result::Applied)
      state.SkipWithError("not applied");
  }
  if (!boxes.texts().empty()) state.SkipWithError(boxes.texts()[0].c_str());
}
BENCHMARK(BM_ApplyCriteria)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rules as plain UPDATEs: the reset, then each flag and the space balls (thresholds 48
// and 72) from the criteria row of the same name in any letter case.
std::string sqlite3Command(const stdfs::path& work) {
  const Files& f = files();
  // Here %s is only a marker that col replaces with a column name; nothing formats it. A part
  // without a criteria row makes the subquery Null, and Null <> 0 is not true, so that part keeps
  // its reset values.
  const std::string crit =
      "(SELECT c.%s FROM d.tblPartsCriteria c WHERE c.Part = tblParts.PART COLLATE NOCASE)";
  auto col = [&](const char* name) {
    std::string s = crit;
    s.replace(s.find("%s"), 2, name);
    return s;
  };
  const std::string loc = col("Space_Ball_Loc");
  // One transaction, like the run it is measured against. With a location of 2, a length of 40
  // gives 2.00|36.00, a length of 50 gives 2.00|23.00|23.00, and a length of 80 gives
  // 2.00|25.33|25.33|25.33. The larger threshold has to be tested first, since a length of 80 also
  // passes the test for 48.
  const std::string sql =
      "ATTACH '" + f.plpDef.string() + "' AS d; BEGIN;"
      " UPDATE tblParts SET B_GRADE = 0, POCKETHOLES = 0, PANEL = 0, SPACEBALLS = '';"
      " UPDATE tblParts SET B_GRADE = -1 WHERE " + col("B_Grade") + " <> 0;"
      " UPDATE tblParts SET POCKETHOLES = -1 WHERE " + col("Pocket_Holes") + " <> 0;"
      " UPDATE tblParts SET PANEL = -1 WHERE " + col("Panel") + " <> 0 AND WIDTH >= " +
      col("Min_Panel_Width") + ";"
      " UPDATE tblParts SET SPACEBALLS = (SELECT CASE WHEN l <= 0 OR LENGTH / 2.0 <= l THEN ''"
      " WHEN LENGTH >= 72 THEN printf('%.2f|%.2f|%.2f|%.2f', l, (LENGTH - 2 * l) / 3,"
      " (LENGTH - 2 * l) / 3, (LENGTH - 2 * l) / 3)"
      " WHEN LENGTH >= 48 THEN printf('%.2f|%.2f|%.2f', l, (LENGTH - 2 * l) / 2,"
      " (LENGTH - 2 * l) / 2)"
      " ELSE printf('%.2f|%.2f', l, LENGTH - 2 * l) END FROM (SELECT " + loc + " AS l))"
      " WHERE " + loc + " IS NOT NULL;"
      " COMMIT;";
  // The SQL is full of single quotes, so the shell gets it in double quotes; text added to it must
  // not contain a double quote or a dollar sign.
  return "sqlite3 '" + work.string() + "' \"" + sql + "\" > /dev/null";
}

void BM_Sqlite3ProgramUpdates(benchmark::State& state) {
  const Files& f = files();
  const std::string cmd = sqlite3Command(f.work);
  for (auto _ : state) {
    state.PauseTiming();
    stdfs::copy_file(f.parts, f.work, stdfs::copy_options::overwrite_existing);
    state.ResumeTiming();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sqlite3 failed");
  }
}
// Wall-clock time, because the work happens in a child process whose CPU time the benchmark's own
// process would not show. The other benchmark uses the same clock so the figures can be compared.
BENCHMARK(BM_Sqlite3ProgramUpdates)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Both ways on fresh copies, then the rows compared: the sqlite3 program's UPDATEs are the same
// rules.
void CheckSameOutcome() {
  const Files& f = files();
  const stdfs::path ours = f.dir / "Ours.tdb", theirs = f.dir / "Theirs.tdb";
  stdfs::copy_file(f.parts, ours, stdfs::copy_options::overwrite_existing);
  stdfs::copy_file(f.parts, theirs, stdfs::copy_options::overwrite_existing);
  {
    tsst::test::ScriptedNotices boxes;
    std::array<std::string, 2> texts{"48", "72"};
    // Both connections are temporaries that end with this statement, so this function holds
    // neither open when the sqlite3 program reads the result.
    tsst::parts_processor::TOPartsCriteria(
        tsst::db::Connection::open(f.plpDef.string(), tsst::db::Origin::Own), kAllOn, boxes)
        .ApplyPartsCriteria(tsst::db::Connection::open(ours.string(), tsst::db::Origin::Outside),
                            texts);
  }
  if (std::system(sqlite3Command(theirs).c_str()) != 0) std::printf("sqlite3 failed\n");
  // Rows are paired by key and counted if any of the five rewritten columns differs, so 0 means
  // the same outcome.
  const std::string cmd =
      "sqlite3 '" + ours.string() + "' \"ATTACH '" + theirs.string() +
      "' AS t; SELECT COUNT(*) FROM tblParts a JOIN t.tblParts b USING (AutoIDNum) WHERE"
      " a.B_GRADE <> b.B_GRADE OR a.POCKETHOLES <> b.POCKETHOLES OR a.PANEL <> b.PANEL OR"
      " a.SPACEBALLS <> b.SPACEBALLS OR a.SCRIBES <> b.SCRIBES;\"";
  std::printf("rows that differ from the sqlite3 program's: ");
  // The child process prints its count straight to the same output; without the flush the label
  // could appear after it.
  std::fflush(stdout);
  if (std::system(cmd.c_str()) != 0) std::printf("compare failed\n");
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Runs before the benchmarks and outside their timing, and its first use of files() builds the
  // databases. Its result is only printed and does not affect the exit status.
  CheckSameOutcome();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  stdfs::remove_all(files().dir);
  return 0;
}
