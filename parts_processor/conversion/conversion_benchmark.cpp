// A 100,000-line outside list converted into a parts-list database by the automatic steps in a
// row (the mapping checked and the screen prepared hidden, the import with the criteria, the
// writer and the copy, the shutdown; no timer, no dialog, no question about new parts), against
// the sqlite3 program importing the same file into a fresh database:
//   sqlite3 fresh.db ".import --csv list.csv parts"
// Goal: the conversion takes at most twice the import.
//   conversion_benchmark [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/api/subsystem_api.h"
#include "config/data_folders.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "parts_processor/conversion/frm_plp_process_parts_file.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/mapping/mapping_rules.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/frame.h"
#include "tests/support/scripted_notices.h"

namespace {

namespace stdfs = std::filesystem;
using namespace tsst;
constexpr int kLines = 100000;

struct Bench {
  stdfs::path home;
  std::string list, target, fresh;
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
    x.list = (x.home / "C" / "Lists" / "list.csv").string();
    x.target = (x.home / "C" / "Lists" / "list.tdb").string();
    x.fresh = (x.home / "fresh.db").string();
    std::ofstream out(x.list, std::ios::binary);
    for (int i = 0; i < kLines; ++i) {
      out << (1 + i % 5) << ",Part " << (i % 400) << ",Stock " << (i % 25) << ",0.75,"
          << (2 + i % 17) << "." << (i % 10) << "," << (10 + i % 97) << ".25\r\n";
    }
    return x;
  }();
  return b;
}

void BM_AutomaticConversion(benchmark::State& state) {
  const Bench& b = bench();
  DataFolders folders;
  folders.useForTests("C:\\Data", false);
  CutListRunStandIn runStandIn;
  Slot<CutListRunApi> run(runStandIn);
  test::ScriptedNotices notices;
  parts_processor::PartsProcessor processor(folders, run, notices);
  processor.InitPartsListProcessor();
  if (!processor.PLPAvailable()) return state.SkipWithError("processor not available");
  {
    auto c = db::Connection::open(processor.PLPDefPath(), db::Origin::Own);
    int col = 1;
    for (const char* name : {"QUANTITY", "PART", "MATERIAL", "THICKNESS", "WIDTH", "LENGTH"})
      c->execute("UPDATE tblPartsFileMapping SET PF_Col = ? WHERE MainName = ?", {col++, name});
  }
  processor.settings().setAskIfValidSetting(0);
  ScriptedMessageBoxes boxes;
  ui::MdiFrame frame;
  parts_processor::frmPLPProcessPartsFile::Calls calls;
  calls.mappingHasErrors = [&] {
    std::string report;
    return parts_processor::StoredMappingHasErrors(processor.PLPDefPath(), report, notices);
  };
  calls.log = {[] {}, [](const std::string&) {}, [] {}};
  parts_processor::frmPLPProcessPartsFile screen(frame, processor, calls, notices);
  for (auto _ : state) {
    const bool ok = screen.AutoProcessPartsFile() && screen.AUTOOpenPartsFile(b.list, "list.csv") &&
                    screen.AUTOCreateTOPartsFile(b.target);
    screen.AutoShutdown();
    if (!ok) {
      std::vector<std::string> told = notices.texts();
      for (const auto& t : boxes.texts()) told.push_back(t);
      return state.SkipWithError(told.empty() ? "a step failed" : told[0].c_str());
    }
  }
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
