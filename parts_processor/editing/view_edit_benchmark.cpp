// The view/edit screen on a parts-list database of 100,000 rows, timed as the operator waits
// for it: OPEN TALASTOP PARTS FILE (the file read and the grid shown), Apply Criteria (2,000
// criteria rows) and DELETE SELECTED ROWS with every row selected, each clicked on the real
// screen. Each reports its wall time and the loop's longest stall (a 1 ms timer's largest gap,
// longest_stall_ms); the goal is no stall above 50 ms. Beside them the sqlite3 program reading
// every row of the same file:
//   sqlite3 list.tdb "SELECT * FROM tblParts" > /dev/null
//   QT_QPA_PLATFORM=offscreen view_edit_benchmark
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <string>

#include "config/api/subsystem_api.h"
#include "config/data_folders.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/editing/frm_plp_view_edit_to_parts_file.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/frame.h"
#include "tests/support/loop_stall.h"
#include "tests/support/processor_bench.h"
#include "tests/support/scripted_notices.h"

namespace {

namespace stdfs = std::filesystem;
using namespace tsst;
constexpr int kRows = 100000;
// Part names run through kCriteria + 100 numbers, so "Part 2000" to "Part 2099" find no criterion
// and the lookup that fails is timed too.
constexpr int kCriteria = 2000;

// list is the filled database and is not changed after it is built; work is the copy that the
// screen opens and edits.
struct Files {
  stdfs::path home, list, work;
};

// Built on the first call and then shared by all benchmarks in the run, so the 100,000 inserts are
// done once and outside the timed loops.
const Files& files() {
  static Files f = [] {
    Files x;
    // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/tsst-view-edit-bench-XXXXXX";
    x.home = mkdtemp(tmpl);
    fs::setHomeFolder(x.home);
    fs::setProgramFolder(TSST_PROGRAM_DIR);
    stdfs::create_directories(x.home / "C" / "Data");
    stdfs::create_directories(x.home / "C" / "Lists");
    x.list = x.home / "C" / "Lists" / "List.tdb";
    x.work = x.home / "C" / "Lists" / "Work.tdb";
    stdfs::copy_file(stdfs::path(TSST_PROGRAM_DIR) / "TOPartsFileTemplateDefault.mdb", x.list);
    auto c = db::Connection::open(x.list.string(), db::Origin::Own);
    // One transaction for all rows; without it each insert would be committed to disk on its own.
    db::Transaction t(*c);
    for (int i = 0; i < kRows; ++i)
      c->execute("INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, PART, THICKNESS, WIDTH, "
                 "LENGTH, FILENAME, SCRIBES, UF_1) VALUES (?, ?, 'Oak', ?, 0.75, ?, ?, 'List', "
                 "'1|2', ?)",
                 {i + 1, 1 + i % 4, "Part " + std::to_string(i % (kCriteria + 100)), 8.0 + i % 10,
                  20.0 + i % 90, "Job " + std::to_string(i % 13)});
    t.commit();
    return x;
  }();
  return f;
}

// A processor with the view/edit screen shown on it. When start() fails the constructor returns
// early and screen stays null, which ready() reports, so a benchmark has to ask ready() before it
// uses anything else.
struct Screen : test::ProcessorBench {
  std::unique_ptr<parts_processor::frmPLPViewEditTOPartsFile> screen;

  Screen() {
    if (!start(files().home)) return;
    {
      auto c = db::Connection::open(processor.PLPDefPath(), db::Origin::Own);
      db::Transaction t(*c);
      // The remainders mix the settings: criterion 15 sets B grade and panel, no pocket holes, and
      // a first ball at 2. The names are in capitals while the parts have "Part", so matching has
      // to ignore letter case.
      for (int i = 0; i < kCriteria; ++i)
        c->execute("INSERT INTO tblPartsCriteria (Part, B_Grade, Pocket_Holes, Panel, "
                   "Min_Panel_Width, Space_Ball_Loc) VALUES (?, ?, ?, ?, 12, ?)",
                   {"PART " + std::to_string(i), db::Value(i % 3 == 0), db::Value(i % 4 == 0),
                    db::Value(i % 5 == 0), i % 2 ? 2.0 : 0.0});
      t.commit();
    }
    screen = std::make_unique<parts_processor::frmPLPViewEditTOPartsFile>(
        frame, processor, parts_processor::frmPLPViewEditTOPartsFile::Calls{}, notices);
    screen->Display();
  }
  bool ready() const { return screen != nullptr; }
  // A fresh copy of the list opened on the screen.
  void open() {
    stdfs::copy_file(files().list, files().work, stdfs::copy_options::overwrite_existing);
    // The answer has to be waiting before the click, because the click is what asks for the file.
    dialogs.choose(files().work.string());
    screen->cmdOpenFile->click();
  }
  // The grid counts its heading as a row, so an empty list has Rows() 1 and gives 0 here.
  int rows() const { return screen->fgTOPartsFile->Rows() - 1; }
  std::string told() const { return ProcessorBench::told("nothing shown"); }
};

// Runs the meter around the action alone and returns the longest gap in milliseconds.
double measured(const std::function<void()>& action) {
  test::LoopStallMeter meter;
  meter.start();
  action();
  return meter.stop();
}

void BM_ScreenOpenFile(benchmark::State& state) {
  Screen s;
  if (!s.ready()) return state.SkipWithError("processor not available");
  double worst = 0;
  for (auto _ : state) {
    // The worst stall over all iterations is kept, not an average. The copy made in open() is
    // inside the measured time here, while the two benchmarks below pause the clock for it.
    worst = std::max(worst, measured([&] { s.open(); }));
    if (s.rows() != kRows) return state.SkipWithError(s.told().c_str());
  }
  state.counters["longest_stall_ms"] = worst;
}
BENCHMARK(BM_ScreenOpenFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ScreenApplyCriteria(benchmark::State& state) {
  Screen s;
  if (!s.ready()) return state.SkipWithError("processor not available");
  // Both accessories must be on, or the criteria would leave the space balls and pocket holes
  // unset and less work would be timed.
  s.processor.settings().setSpaceBallsEnabled(true);
  s.processor.settings().setPocketHolesEnabled(true);
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.open();
    state.ResumeTiming();
    worst = std::max(worst, measured([&] { s.screen->cmdApplyCriteria->click(); }));
    if (s.rows() != kRows) return state.SkipWithError(s.told().c_str());
  }
  state.counters["longest_stall_ms"] = worst;
}
BENCHMARK(BM_ScreenApplyCriteria)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ScreenDeleteEveryRow(benchmark::State& state) {
  Screen s;
  if (!s.ready()) return state.SkipWithError("processor not available");
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.open();
    s.screen->fgTOPartsFile->view()->selectAll();
    // Deleting asks for confirmation, so the Yes is queued before the click.
    s.boxes.answer(MsgResult::Yes);
    state.ResumeTiming();
    worst = std::max(worst, measured([&] { s.screen->cmdDeleteSelectedRows->click(); }));
    if (s.rows() != 0) return state.SkipWithError(s.told().c_str());
  }
  state.counters["longest_stall_ms"] = worst;
}
BENCHMARK(BM_ScreenDeleteEveryRow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Sqlite3ProgramReadsEveryRow(benchmark::State& state) {
  const std::string cmd =
      "sqlite3 '" + files().list.string() + "' \"SELECT * FROM tblParts\" > /dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sqlite3 failed");
}
// Real time is needed because the work is done in a child process, which the CPU time of this one
// does not include.
BENCHMARK(BM_Sqlite3ProgramReadsEveryRow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set by the caller. It has to be set before
  // QApplication is built, which reads it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  stdfs::remove_all(files().home);
  return 0;
}
