// The cut-list run as the operator meets it, timed through the run screen's whole path (what
// runs on the loop included, the events after it processed until the loop is idle), beside
// what the same reads and writes cost bare.
//
// A 10,000-line list whose first grouping has 2,000 lines: OPEN FILE (the dialog answered, the
// upkeep, the groupings, the fill of the 2,000-line grouping into the grid) beside bare SQLite
// running the same statements (BM_OpenBare); one PART CUT of a row of that grouping and one
// UpdateQuantity of the whole grouping, beside bare SQLite doing the same keyed write and read.
//
// A 100,000-line list that is one grouping: the loop's longest stall (a 1 ms timer's longest
// gap, measured inside the station while the action runs) for each operator action of the run
// (BM_LongestStall), and OPEN FILE of both lists against the sqlite3 program reading the same
// rows in the same run (BM_OpenAgainstTheSqliteProgram: ratio = station / program).
//   QT_QPA_PLATFORM=offscreen cutlist_run_benchmark [--benchmark_filter=...]
// The sqlite3 program is looked for on PATH (TSST_SQLITE3 names another).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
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
#include "config/messages.h"
#include "shell/parent_form.h"
#include "shell/station.h"

namespace {

namespace stdfs = std::filesystem;
using tsst::cutlist_run::frmMainCQ;

constexpr int kRows = 10000, kGrouping = 2000, kBigRows = 100000;
constexpr const char* kMaterial = "AAA PROFILE";

const stdfs::path& home() {
  static const stdfs::path d = [] {
    char tmpl[] = "/tmp/tsst-run-bench-XXXXXX";
    const stdfs::path dir = mkdtemp(tmpl);
    tsst::fs::setHomeFolder(dir);
    tsst::fs::setProgramFolder(TSST_PROGRAM_DIR);
    return dir;
  }();
  return d;
}

// A model list of rows lines: the first groupingRows of one material (grouping 1), the rest of
// 20 others. Made once per size.
const stdfs::path& model(int rows, int groupingRows) {
  static std::map<int, stdfs::path> made;
  auto found = made.find(rows);
  if (found != made.end()) return found->second;
  const stdfs::path f = home() / ("model" + std::to_string(rows) + ".tdb");
  stdfs::copy_file(stdfs::path(TSST_PROGRAM_DIR) / "ManualPartsTemplateDefault.mdb", f);
  auto conn = tsst::db::Connection::open(f.string(), tsst::db::Origin::Own);
  tsst::db::Transaction tx(*conn);
  std::mt19937_64 rng(5);
  for (int i = 1; i <= rows; ++i) {
    const std::string material =
        i <= groupingRows ? kMaterial : "PROFILE " + std::to_string(100 + rng() % 20);
    conn->execute(
        "INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, PART, THICKNESS, WIDTH, LENGTH)"
        " VALUES (?, ?, ?, ?, ?, ?, ?)",
        {i, static_cast<int>(1 + rng() % 12), material, "P" + std::to_string(i),
         0.5 + static_cast<double>(rng() % 4) * 0.25, 2.0 + static_cast<double>(rng() % 8) / 2,
         6.0 + static_cast<double>(rng() % 2000000) / 10000.0});
  }
  tx.commit();
  return made.emplace(rows, f).first->second;
}
const stdfs::path& smallModel() { return model(kRows, kGrouping); }
const stdfs::path& bigModel() { return model(kBigRows, kBigRows); }

stdfs::path openPath() { return home() / "C" / "Cutlists" / "open.tdb"; }

std::string freshCopy(const stdfs::path& from) {
  const stdfs::path copy = openPath();
  stdfs::create_directories(copy.parent_path());
  stdfs::remove(copy);
  stdfs::copy_file(from, copy);
  return "C:\\Cutlists\\open.tdb";
}

// The run screen of a new station, displayed in its shown frame (so that what the grid shows
// is painted), with the list sorted by descending length.
frmMainCQ& runScreen(tsst::Station& station) {
  bool manual = false;
  tsst::CheckRunTimeFolders(station.services().folders, manual);
  auto& s = station.settings();
  s.setCQOrderBy("Length");
  s.setCQOrderType("desc");
  s.setCQOrderBy2("NONE");
  s.setProfileDiagramDBName("NONE");
  s.setOptMode(0);
  station.parentForm().show();
  frmMainCQ& run = *station.screens().get<frmMainCQ>(tsst::screen::frmMainCQ);
  run.run().DisplayForm();
  QApplication::processEvents();
  return run;
}

// Everything the loop still has to do after an action: layout, paint, posted events.
void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The loop's longest stall while an action runs: a 1 ms timer's largest gap, in ms, from the
// action's start until the events after it have run.
struct StallMeter {
  QElapsedTimer clock;
  qint64 last = 0, gap = 0;
  QTimer tick;
  StallMeter() {
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [this] {
      const qint64 now = clock.elapsed();
      gap = std::max(gap, now - last);
      last = now;
    });
  }
  // Times the action and its settling; the stall is left in gap.
  double run(const std::function<void()>& action) {
    clock.start();
    tick.start();
    QApplication::processEvents();
    gap = 0;
    last = clock.elapsed();
    const qint64 start = clock.elapsed();
    action();
    settle();
    const qint64 end = clock.elapsed();
    gap = std::max(gap, end - last);
    tick.stop();
    return static_cast<double>(end - start);
  }
};

// The sqlite3 program at path running a script, its output thrown away; ms, start included.
double sqliteProgram(const std::string& path, const std::string& script) {
  const QString program = qEnvironmentVariableIsSet("TSST_SQLITE3")
                              ? qEnvironmentVariable("TSST_SQLITE3")
                              : QStandardPaths::findExecutable("sqlite3");
  if (program.isEmpty()) return -1;
  QElapsedTimer clock;
  clock.start();
  QProcess p;
  p.setStandardOutputFile(QProcess::nullDevice());
  p.start(program, {QString::fromStdString(path)});
  if (!p.waitForStarted()) return -1;
  p.write(QByteArray::fromStdString(script));
  p.closeWriteChannel();
  p.waitForFinished(-1);
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// What the open reads and writes, for the sqlite3 program: the upkeep (ORIG_QTY added and
// filled), the groupings' pass over every line, the shown grouping's lines in the list's order.
std::string openScript() {
  return "BEGIN; ALTER TABLE tblParts ADD COLUMN ORIG_QTY Long;"
         " UPDATE tblParts SET ORIG_QTY = QUANTITY; COMMIT;\n"
         "SELECT DENSE_RANK() OVER (ORDER BY COALESCE(MATERIAL, '') COLLATE NOCASE),"
         " COALESCE(MATERIAL, ''), LENGTH, QUANTITY, SEQ_NUM FROM tblParts ORDER BY rowid;\n"
         "SELECT * FROM tblParts WHERE (COALESCE(MATERIAL, '') = '" +
         std::string(kMaterial) +
         "' COLLATE NOCASE) ORDER BY LENGTH DESC, AutoIDNum ASC;\n";
}

void BM_OpenOnTheRunScreen(benchmark::State& state) {
  smallModel();
  tsst::ScriptedMessageBoxes boxes;
  tsst::ScriptedFileDialogs files;
  auto station = tsst::BuildStation({});
  frmMainCQ& run = runScreen(*station);
  for (auto _ : state) {
    state.PauseTiming();
    files.choose(freshCopy(smallModel()));
    state.ResumeTiming();
    run.cmdOpen_Click();
    settle();
    if (!run.run().state().ListIsOpen || run.fgCutList->Rows() != kGrouping + 2)
      state.SkipWithError("the list did not open whole");
  }
}
BENCHMARK(BM_OpenOnTheRunScreen)->Unit(benchmark::kMillisecond);

void BM_OpenBare(benchmark::State& state) {
  const std::string path = openPath().string();
  smallModel();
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
    freshCopy(smallModel());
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
        kMaterial));
    sqlite3_close(db);
  }
}
BENCHMARK(BM_OpenBare)->Unit(benchmark::kMillisecond);

// OPEN FILE on the run screen (whole path) against the sqlite3 program running the open's
// statements on a fresh copy of the same list, alternately in each iteration. Range: the lines.
void BM_OpenAgainstTheSqliteProgram(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const stdfs::path& from = lines == kBigRows ? bigModel() : smallModel();
  const int shown = lines == kBigRows ? kBigRows : kGrouping;
  tsst::ScriptedMessageBoxes boxes;
  tsst::ScriptedFileDialogs files;
  auto station = tsst::BuildStation({});
  frmMainCQ& run = runScreen(*station);
  double stationMs = 0, programMs = 0, stallMs = 0;
  int n = 0;
  StallMeter meter;
  for (auto _ : state) {
    files.choose(freshCopy(from));
    const double ms = meter.run([&] { run.cmdOpen_Click(); });
    stallMs = std::max(stallMs, static_cast<double>(meter.gap));
    if (!run.run().state().ListIsOpen || run.fgCutList->Rows() != shown + 2)
      state.SkipWithError("the list did not open whole");
    run.run().cmdCloseList_Click();
    settle();
    freshCopy(from);
    const double program = sqliteProgram(openPath().string(), openScript());
    if (program < 0) state.SkipWithError("no sqlite3 program");
    stationMs += ms;
    programMs += program;
    ++n;
    state.SetIterationTime(ms / 1000);
  }
  state.counters["station_ms"] = stationMs / n;
  state.counters["sqlite3_ms"] = programMs / n;
  state.counters["ratio"] = stationMs / programMs;
  state.counters["longest_stall_ms"] = stallMs;
}
BENCHMARK(BM_OpenAgainstTheSqliteProgram)
    ->Arg(kRows)
    ->Arg(kBigRows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The run screen with a model list open at its first grouping, every line with plenty left (the
// grouping's total still a Long), and its first part row selected.
struct OpenRun {
  tsst::ScriptedMessageBoxes boxes;
  tsst::ScriptedFileDialogs files;
  std::unique_ptr<tsst::Station> station;
  frmMainCQ* run = nullptr;
  int shown = 0;
  OpenRun(const stdfs::path& from, int groupingRows) : shown(groupingRows) {
    station = tsst::BuildStation({});
    run = &runScreen(*station);
    const std::string path = freshCopy(from);
    {
      auto conn = tsst::db::Connection::open(openPath().string());
      conn->execute("UPDATE tblParts SET QUANTITY = ?", {2'000'000'000 / groupingRows});
    }
    files.choose(path);
    run->cmdOpen_Click();
    run->run().FillTheGrid3(1);
    settle();
    select();
  }
  void select() {
    if (run->fgCutList->Rows() < 3) return;
    run->fgCutList->setRow(2);
    run->fgCutList->setIsSelected(2, true);
    settle();
  }
  bool whole() const { return run->run().state().ListIsOpen && run->fgCutList->Rows() == shown + 2; }
  // Why it is not: what the red box says.
  std::string why() const {
    return "the list is not shown whole: " +
           station->notices().redBox().Label1->text().toStdString();
  }
};

void BM_PartCutOnTheRunScreen(benchmark::State& state) {
  OpenRun open(smallModel(), kGrouping);
  if (!open.whole()) state.SkipWithError(open.why().c_str());
  for (auto _ : state) {
    open.run->cmdPartCut->click();
    settle();
  }
}
BENCHMARK(BM_PartCutOnTheRunScreen)->Unit(benchmark::kMicrosecond);

void BM_UpdateQuantityOnTheRunScreen(benchmark::State& state) {
  OpenRun open(smallModel(), kGrouping);
  if (!open.whole()) state.SkipWithError(open.why().c_str());
  for (auto _ : state) {
    open.run->run().UpdateQuantity();
    settle();
  }
}
BENCHMARK(BM_UpdateQuantityOnTheRunScreen)->Unit(benchmark::kMillisecond);

sqlite3* bareList() {
  freshCopy(smallModel());
  sqlite3* db = nullptr;
  sqlite3_open(openPath().c_str(), &db);
  return db;
}

void BM_PartCutBare(benchmark::State& state) {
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

// PART CUT on the 2,000-line grouping and the bare prepared UPDATE of one row, alternately in
// each iteration: ratio = PART CUT / UPDATE; the longest single PART CUT and stall.
void BM_PartCutAgainstBare(benchmark::State& state) {
  OpenRun open(smallModel(), kGrouping);
  if (!open.whole()) state.SkipWithError(open.why().c_str());
  sqlite3* db = nullptr;
  sqlite3_open(openPath().c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "UPDATE tblParts SET QUANTITY = ? WHERE AutoIDNum = ?", -1, &st, nullptr);
  const int64_t lastId = kRows;  // a line of another grouping: the run's rows stay as they are
  int64_t q = 1000000;
  double cutMs = 0, bareMs = 0, longest = 0, stall = 0;
  StallMeter meter;
  for (auto _ : state) {
    const double ms = meter.run([&] { open.run->cmdPartCut->click(); });
    longest = std::max(longest, ms);
    stall = std::max(stall, static_cast<double>(meter.gap));
    QElapsedTimer bare;
    bare.start();
    sqlite3_bind_int64(st, 1, --q);
    sqlite3_bind_int64(st, 2, lastId);
    sqlite3_step(st);
    sqlite3_reset(st);
    bareMs += static_cast<double>(bare.nsecsElapsed()) / 1e6;
    cutMs += ms;
    state.SetIterationTime(ms / 1000);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  const double n = static_cast<double>(state.iterations());
  state.counters["part_cut_us"] = 1000 * cutMs / n;
  state.counters["update_us"] = 1000 * bareMs / n;
  state.counters["ratio"] = cutMs / bareMs;
  state.counters["longest_ms"] = longest;
  state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_PartCutAgainstBare)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_UpdateQuantityBare(benchmark::State& state) {
  sqlite3* db = bareList();
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT AutoIDNum, QUANTITY, LENGTH FROM tblParts WHERE MATERIAL = ?", -1,
                       &st, nullptr);
    sqlite3_bind_text(st, 1, kMaterial, -1, SQLITE_STATIC);
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
      sum += static_cast<double>(sqlite3_column_int64(st, 1)) * sqlite3_column_double(st, 2);
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_UpdateQuantityBare)->Unit(benchmark::kMillisecond);

// The loop's longest stall for each operator action on the 100,000-line list that is one
// grouping: 0 OPEN FILE, 1 the grouping's fill (NEXT GROUP), 2 PART CUT, 3 QTY +, 4 the
// grouping's quantities read again (UpdateQuantity), 5 every quantity restored (SetAllRemQty),
// 6 the reload after the settings changed.
void BM_LongestStall(benchmark::State& state) {
  const int action = static_cast<int>(state.range(0));
  OpenRun open(bigModel(), kBigRows);
  if (!open.whole()) state.SkipWithError(open.why().c_str());
  frmMainCQ& screen = *open.run;
  tsst::cutlist_run::CutListRun& run = screen.run();
  double stall = 0, total = 0;
  StallMeter meter;
  for (auto _ : state) {
    std::function<void()> act;
    switch (action) {
      case 0:
        open.files.choose(freshCopy(bigModel()));
        act = [&] { screen.cmdOpen_Click(); };
        break;
      case 1:
        act = [&] { screen.cmdNextGroup->click(); };
        break;
      case 2:
        open.select();
        act = [&] { screen.cmdPartCut->click(); };
        break;
      case 3:
        open.select();
        act = [&] { screen.cmdQuantityUp->click(); };
        break;
      case 4:
        act = [&] { run.UpdateQuantity(); };
        break;
      case 5:
        act = [&] { run.SetAllRemQty(1); };
        break;
      default:
        act = [&] {
          run.SetConfigHasChanged(true);
          run.ReloadUpdatedLayout();
        };
        break;
    }
    const double ms = meter.run(act);
    stall = std::max(stall, static_cast<double>(meter.gap));
    total += ms;
    state.SetIterationTime(ms / 1000);
    if (!open.whole()) state.SkipWithError(open.why().c_str());
  }
  state.counters["action_ms"] = total / static_cast<double>(state.iterations());
  state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_LongestStall)
    ->DenseRange(0, 6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// An idle station's loop for comparison: the longest gap of the same timer over 200 ms.
void BM_IdleStall(benchmark::State& state) {
  OpenRun open(smallModel(), kGrouping);
  double stall = 0;
  StallMeter meter;
  for (auto _ : state) {
    meter.run([] {
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < 200) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    });
    stall = std::max(stall, static_cast<double>(meter.gap));
  }
  state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_IdleStall)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
