// A 100,000-line outside list converted into a parts-list database, timed as the operator waits
// for it: the conversion screen's OPEN PARTS FILE (the import with the criteria, the grid shown)
// and CREATE TALASTOP PARTS FILE (the write and the copy) clicked on the real screen, the
// automatic steps of the run screen's OPEN FILE in a row, and CREATE TALASTOP PROCESS FILE(S).
// Each reports its wall time and the loop's longest stall (a 1 ms timer's largest gap,
// longest_stall_ms). Against them, the sqlite3 program on the same file: its CSV import alone,
// and the import with the criteria's UPDATEs (a reset of every line, then the criteria of each
// part name, joined through an index on the upper-cased name as the engine would be asked to):
//   sqlite3 fresh.db ".import --csv list.csv parts"
// Goals: the conversion takes at most twice the import with the criteria; no stall above 50 ms.
//   QT_QPA_PLATFORM=offscreen conversion_benchmark [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/api/subsystem_api.h"
#include "config/data_folders.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "parts_processor/conversion/frm_plp_process_parts_file.h"
#include "parts_processor/core/long_work.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/extras/frm_plp_process_files.h"
#include "parts_processor/mapping/mapping_rules.h"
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
constexpr int kLines = 100000;

struct Bench {
  stdfs::path home;
  std::string list, target, fresh, outFolder;
};

const Bench& bench() {
  static Bench b = [] {
    Bench x;
    char tmpl[] = "/tmp/tsst-conversion-bench-XXXXXX";
    x.home = mkdtemp(tmpl);
    fs::setHomeFolder(x.home);
    fs::setProgramFolder(TSST_PROGRAM_DIR);
    stdfs::create_directories(x.home / "C" / "Data");
    stdfs::create_directories(x.home / "C" / "Lists");
    stdfs::create_directories(x.home / "C" / "Out");
    x.list = (x.home / "C" / "Lists" / "list.csv").string();
    x.target = (x.home / "C" / "Lists" / "list.tdb").string();
    x.fresh = (x.home / "fresh.db").string();
    x.outFolder = (x.home / "C" / "Out").string();
    std::ofstream out(x.list, std::ios::binary);
    for (int i = 0; i < kLines; ++i) {
      out << (1 + i % 5) << ",Part " << (i % 400) << ",Stock " << (i % 25) << ",0.75,"
          << (2 + i % 17) << "." << (i % 10) << "," << (10 + i % 97) << ".25\r\n";
    }
    return x;
  }();
  return b;
}

// The processor and the conversion screen over the data folder, the mapping of the list set.
struct Screen : test::ProcessorBench {
  std::unique_ptr<parts_processor::frmPLPBaseFileName> baseName;
  std::unique_ptr<parts_processor::frmPLPProcessFilesCreated> created;
  std::unique_ptr<parts_processor::frmPLPProcessPartsFile> screen;

  Screen() {
    if (!start(bench().home)) return;
    {
      auto c = db::Connection::open(processor.PLPDefPath(), db::Origin::Own);
      int col = 1;
      for (const char* name : {"QUANTITY", "PART", "MATERIAL", "THICKNESS", "WIDTH", "LENGTH"})
        c->execute("UPDATE tblPartsFileMapping SET PF_Col = ? WHERE MainName = ?", {col++, name});
      c->execute("UPDATE tblProcesses SET SaveFileTo = 'C:\\Out'");
    }
    processor.settings().setAskIfValidSetting(0);
    baseName = std::make_unique<parts_processor::frmPLPBaseFileName>(frame);
    created = std::make_unique<parts_processor::frmPLPProcessFilesCreated>(frame);
    parts_processor::frmPLPProcessPartsFile::Calls calls;
    calls.mappingHasErrors = [this] {
      std::string report;
      return parts_processor::StoredMappingHasErrors(processor.PLPDefPath(), report, notices);
    };
    calls.log = {[] {}, [](const std::string&) {}, [] {}};
    calls.createProcessFiles = [this](std::shared_ptr<db::Connection> plpDef,
                                      const std::string& name) {
      // The base-name dialog is answered as soon as it is up.
      QTimer::singleShot(0, [this] { baseName->cmdCreateFiles->click(); });
      return parts_processor::CreateProcessFiles(
          {std::move(plpDef), processor.DataFolder(), {}, name}, *baseName, *created,
          parts_processor::LongWorkOf(processor.hooks(), frame));
    };
    screen = std::make_unique<parts_processor::frmPLPProcessPartsFile>(frame, processor, calls,
                                                                        notices);
  }
  bool ready() const { return screen != nullptr; }
  std::string told() const { return ProcessorBench::told("a step failed"); }
  // OPEN PARTS FILE on the list; the number of lines now in the working table.
  void open() {
    dialogs.choose(bench().list);
    screen->cmdOpenPartsFile->click();
  }
  long workingLines() {
    return static_cast<long>(screen->session().PLPDefCon()
                                 ->scalar("SELECT COUNT(*) FROM tblPartsFileProcessTemplate")
                                 .toLong());
  }
};

// Runs the action with the loop's stall measured; the wall time is the benchmark's own.
double measured(const std::function<void()>& action) {
  test::LoopStallMeter meter;
  meter.start();
  action();
  return meter.stop();
}

void BM_ScreenOpenPartsFile(benchmark::State& state) {
  Screen s;
  if (!s.ready()) return state.SkipWithError("processor not available");
  s.screen->Display(true);
  double worst = 0;
  for (auto _ : state) {
    worst = std::max(worst, measured([&] { s.open(); }));
    state.PauseTiming();
    if (s.workingLines() != kLines || s.screen->fgPartsFile->Rows() != kLines + 1)
      return state.SkipWithError(s.told().c_str());
    state.ResumeTiming();
  }
  state.counters["longest_stall_ms"] = worst;
}
BENCHMARK(BM_ScreenOpenPartsFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ScreenCreatePartsFile(benchmark::State& state) {
  Screen s;
  if (!s.ready()) return state.SkipWithError("processor not available");
  s.screen->Display(true);
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.open();
    s.dialogs.choose(bench().target);
    state.ResumeTiming();
    worst = std::max(worst, measured([&] { s.screen->cmdCreateTOPartsFile->click(); }));
    state.PauseTiming();
    if (s.workingLines() != 0) return state.SkipWithError(s.told().c_str());
    state.ResumeTiming();
  }
  state.counters["longest_stall_ms"] = worst;
}
BENCHMARK(BM_ScreenCreatePartsFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ScreenCreateProcessFiles(benchmark::State& state) {
  Screen s;
  if (!s.ready()) return state.SkipWithError("processor not available");
  s.processor.settings().setEmbeddedMode(false);
  s.screen->Display(true);
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.open();
    // The files of the run before are replaced without a question.
    stdfs::remove_all(bench().outFolder);
    stdfs::create_directories(bench().outFolder);
    state.ResumeTiming();
    worst = std::max(worst, measured([&] { s.screen->cmdCreateProcessFiles->click(); }));
    state.PauseTiming();
    if (s.workingLines() != 0) return state.SkipWithError(s.told().c_str());
    state.ResumeTiming();
  }
  state.counters["longest_stall_ms"] = worst;
}
BENCHMARK(BM_ScreenCreateProcessFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_AutomaticConversion(benchmark::State& state) {
  const Bench& b = bench();
  Screen s;
  if (!s.ready()) return state.SkipWithError("processor not available");
  double worst = 0;
  for (auto _ : state) {
    bool ok = false;
    worst = std::max(worst, measured([&] {
      auto& screen = *s.screen;
      ok = screen.AutoProcessPartsFile() && screen.AUTOOpenPartsFile(b.list, "list.csv") &&
           screen.AUTOCreateTOPartsFile(b.target);
      screen.AutoShutdown();
    }));
    if (!ok) return state.SkipWithError(s.told().c_str());
  }
  state.counters["longest_stall_ms"] = worst;
  const long rows =
      db::Connection::open(b.target, db::Origin::Own)->scalar("SELECT COUNT(*) FROM tblParts").toLong();
  if (rows != kLines) state.SkipWithError("not every line was written");
}
BENCHMARK(BM_AutomaticConversion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Sqlite3ProgramCsvImport(benchmark::State& state) {
  const Bench& b = bench();
  const std::string cmd = "sqlite3 '" + b.fresh + "' \".import --csv '" + b.list + "' parts\"";
  for (auto _ : state) {
    state.PauseTiming();
    stdfs::remove(b.fresh);
    state.ResumeTiming();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sqlite3 failed");
  }
}
BENCHMARK(BM_Sqlite3ProgramCsvImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The import into a table of the working table's kind, then the criteria as UPDATEs: every
// line reset, then each line whose part name a criteria row holds (any letter case) given that
// row's flags and process, PLPDef attached.
void BM_Sqlite3ProgramCsvImportAndCriteria(benchmark::State& state) {
  const Bench& b = bench();
  const std::string plpDef = (b.home / "criteria.mdb").string();
  stdfs::copy_file(stdfs::path(TSST_PROGRAM_DIR) / "PLPDefDefault.mdb", plpDef,
                   stdfs::copy_options::overwrite_existing);
  {
    auto c = db::Connection::open(plpDef, db::Origin::Own);
    db::Transaction t(*c);
    for (int i = 0; i < 400; ++i)
      c->execute("INSERT INTO tblPartsCriteria (Part, Valid_Part, Process) VALUES (?, -1, 1)",
                 {"PART " + std::to_string(i)});
    t.commit();
  }
  const std::string sql =
      "CREATE TABLE raw (QUANTITY, PART, MATERIAL, THICKNESS, WIDTH, LENGTH);\n"
      ".import --csv '" + b.list + "' raw\n"
      "CREATE TABLE parts (ProcessRowID INTEGER PRIMARY KEY, FILENAME TEXT, QUANTITY INTEGER, "
      "PART TEXT, MATERIAL TEXT, THICKNESS REAL, WIDTH REAL, LENGTH REAL, SEQ_NUM INTEGER, "
      "ValidPart BOOLEAN, B_Grade BOOLEAN, PocketHoles BOOLEAN, Panel BOOLEAN, Process INTEGER, "
      "SpaceBalls TEXT, SCRIBES TEXT, Dimensions_Switched BOOLEAN, Scribes_Reversed BOOLEAN);"
      "BEGIN;"
      "INSERT INTO parts (FILENAME, QUANTITY, PART, MATERIAL, THICKNESS, WIDTH, LENGTH, SEQ_NUM) "
      "SELECT 'list', QUANTITY, PART, MATERIAL, THICKNESS, WIDTH, LENGTH, rowid FROM raw;"
      "ATTACH '" + plpDef + "' AS def;"
      "UPDATE parts SET ValidPart = 1, B_Grade = 0, PocketHoles = 0, Panel = 0, Process = 1, "
      "SpaceBalls = '', SCRIBES = '';"
      "CREATE TEMP TABLE crit AS SELECT upper(Part) AS up, Valid_Part, Process, Switch_Dims, "
      "Reverse_Scribes FROM def.tblPartsCriteria;"
      "CREATE INDEX temp.crit_up ON crit(up);"
      "UPDATE parts SET ValidPart = c.Valid_Part, Process = c.Process, "
      "Dimensions_Switched = c.Switch_Dims, Scribes_Reversed = c.Reverse_Scribes "
      "FROM temp.crit AS c WHERE upper(parts.PART) = c.up;"
      "COMMIT;";
  const std::string script = (b.home / "criteria.sql").string();
  std::ofstream(script) << sql << "\n";
  const std::string cmd = "sqlite3 '" + b.fresh + "' < '" + script + "'";
  for (auto _ : state) {
    state.PauseTiming();
    stdfs::remove(b.fresh);
    state.ResumeTiming();
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("sqlite3 failed");
      break;
    }
  }
}
BENCHMARK(BM_Sqlite3ProgramCsvImportAndCriteria)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  stdfs::remove_all(bench().home);
  return 0;
}
