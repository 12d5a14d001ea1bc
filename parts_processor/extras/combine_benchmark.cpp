// Combining ten parts-list databases of 10,000 rows each into a new one, timed as the operator
// waits for it: the combine screen's ADD FILE(S) and COMBINE THE FILES clicked on the real screen
// (the template filled in one transaction and copied to the target), with the loop's longest
// stall (a 1 ms timer's largest gap, longest_stall_ms; the goal is none above 50 ms). Against it
// the sqlite3 program attaching the ten files to a fresh copy of the template and running INSERT
// ... SELECT for each; the goal is at most twice its time.
//   QT_QPA_PLATFORM=offscreen combine_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QPushButton>
#include <filesystem>
#include <string>

#include "parts_processor/core/long_work.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/extras/combine_files.h"
#include "parts_processor/extras/frm_plp_combine_files.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/frame.h"
#include "tests/support/loop_stall.h"

namespace {

namespace stdfs = std::filesystem;
using tsst::db::Connection;
constexpr int kSources = 10;
constexpr int kRows = 10000;

const stdfs::path& home() {
  static stdfs::path dir = [] {
    char tmpl[] = "/tmp/tsst-combine-bench-XXXXXX";
    const stdfs::path d = mkdtemp(tmpl);
    tsst::fs::setHomeFolder(d);
    stdfs::create_directories(d / "C" / "Data");
    stdfs::create_directories(d / "C" / "Lists");
    const stdfs::path program(TSST_PROGRAM_DIR);
    stdfs::copy_file(program / "PLPDefDefault.mdb", d / "C" / "Data" / "PLPDef.mdb");
    stdfs::copy_file(program / "TOPartsFileTemplateDefault.mdb",
                     d / "C" / "Data" / "TOPartsFileTemplate.mdb");
    for (int s = 0; s < kSources; ++s) {
      const stdfs::path file = d / "C" / "Lists" / ("List" + std::to_string(s) + ".tdb");
      stdfs::copy_file(program / "TOPartsFileTemplateDefault.mdb", file);
      auto c = Connection::open(file.string(), tsst::db::Origin::Own);
      // One transaction for each list, so its 10,000 inserts are committed together.
      tsst::db::Transaction t(*c);
      for (int i = 0; i < kRows; ++i)
        c->execute(
            "INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, PART, THICKNESS, WIDTH, LENGTH, "
            "FILENAME, UF_1) VALUES (?, ?, 'Oak', ?, 0.75, ?, ?, ?, ?)",
            {i + 1, 1 + i % 4, "Part " + std::to_string(i % 97), 2.5 + i % 11, 10.0 + i % 300,
             "List" + std::to_string(s), "Job " + std::to_string(i % 13)});
      t.commit();
    }
    return d;
  }();
  return dir;
}

// The chosen files are handled from the last to the first, so listing List9 down to List0 puts
// List0 first in the combining order.
std::vector<std::string> sources() {
  std::vector<std::string> out;
  for (int s = kSources - 1; s >= 0; --s) out.push_back("C:\\Lists\\List" + std::to_string(s) + ".tdb");
  return out;
}

void BM_CombineTenLists(benchmark::State& state) {
  // Called for its effect: the folders and databases must exist before the screen is shown and
  // reads the mapping.
  home();
  tsst::ScriptedMessageBoxes boxes;
  tsst::ScriptedFileDialogs dialogs;
  tsst::ui::MdiFrame frame;
  tsst::parts_processor::frmPLPCombineFiles::Calls calls;
  calls.files.dataFolder = [] { return std::string("C:\\Data"); };
  calls.files.plpDefPath = [] { return std::string("C:\\Data\\PLPDef.mdb"); };
  // Without this the fill and the copy would run at once inside the click, and the stall measured
  // would be the whole combine.
  calls.files.longWork = tsst::parts_processor::LongWorkOf({}, frame);
  tsst::parts_processor::frmPLPCombineFiles screen(frame, calls);
  screen.Display();
  // A message already at this point means that displaying the screen failed.
  if (!boxes.texts().empty()) state.SkipWithError(boxes.texts()[0].c_str());
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A successful combine empties the list of files, so each iteration has to choose them again.
    // This is done with the clock paused.
    dialogs.chooseMany(sources());
    screen.cmdSelectFiles->click();
    dialogs.choose("C:\\Lists\\All.tdb");
    // Counted after the files were added, so exactly one more message, the one with "has been
    // created", proves that this combine succeeded.
    const size_t shown = boxes.texts().size();
    state.ResumeTiming();
    tsst::test::LoopStallMeter meter;
    meter.start();
    screen.cmdCombineTheFiles->click();
    worst = std::max(worst, meter.stop());
    if (boxes.texts().size() != shown + 1 ||
        boxes.texts().back().find("has been created") == std::string::npos)
      state.SkipWithError(boxes.texts().empty() ? "nothing shown" : boxes.texts().back().c_str());
  }
  state.counters["longest_stall_ms"] = worst;
  auto out = Connection::openReadOnly("C:\\Lists\\All.tdb", tsst::db::Origin::Own);
  // All.tdb is the result of the last iteration. A count of exactly 100,000 also shows that rows
  // of earlier iterations did not pile up in the template.
  if (out->scalar("SELECT COUNT(*) FROM tblParts").toLong() != kSources * kRows)
    state.SkipWithError("rows missing");
}
BENCHMARK(BM_CombineTenLists)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sqlite3ProgramAttachAndInsertSelect(benchmark::State& state) {
  const stdfs::path d = home();
  const stdfs::path target = d / "C" / "Lists" / "Sqlite3.tdb";
  std::string columns;
  {
    auto c = Connection::openReadOnly((d / "C" / "Data" / "TOPartsFileTemplate.mdb").string(),
                                      tsst::db::Origin::Own);
    // AutoIDNum is left out because each list numbers its own rows and the same numbers would come
    // in ten times; the target gives new ones.
    for (const auto& col : c->columns("tblParts"))
      if (col.name != "AutoIDNum") columns += (columns.empty() ? "" : ", ") + col.name;
  }
  std::string sql;
  // Ten attached files is SQLite's default limit, so a higher kSources needs an sqlite3 program
  // built to allow more.
  for (int s = 0; s < kSources; ++s)
    sql += "ATTACH '" + (d / "C" / "Lists" / ("List" + std::to_string(s) + ".tdb")).string() +
           "' AS s" + std::to_string(s) + ";";
  // One transaction around all ten inserts, as the screen's fill also uses one.
  sql += "BEGIN;";
  for (int s = kSources - 1; s >= 0; --s)
    sql += "INSERT INTO tblParts (" + columns + ") SELECT " + columns + " FROM s" + std::to_string(s) +
           ".tblParts;";
  sql += "COMMIT;";
  const std::string cmd = "sqlite3 '" + target.string() + "' \"" + sql + "\" > /dev/null";
  for (auto _ : state) {
    state.PauseTiming();
    stdfs::copy_file(d / "C" / "Data" / "TOPartsFileTemplate.mdb", target,
                     stdfs::copy_options::overwrite_existing);
    // The combine fills the template itself, so after the other benchmark this copy can hold its
    // rows and must be emptied. The connection is a temporary and is released before sqlite3 opens
    // the file.
    Connection::open(target.string(), tsst::db::Origin::Own)->execute("DELETE FROM tblParts");
    state.ResumeTiming();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sqlite3 failed");
  }
}
BENCHMARK(BM_Sqlite3ProgramAttachAndInsertSelect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Comes after the benchmarks have finished, as they all share this one folder.
  stdfs::remove_all(home());
  return 0;
}
