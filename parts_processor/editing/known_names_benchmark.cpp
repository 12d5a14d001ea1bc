// The manual screen's part and material combos filled from a PLPDef of 20,000 part names and
// 2,000 materials (connect, read both lists sorted, fill both combos), against the sqlite3
// program running the screen's two ordered SELECTs on the same file.
//   known_names_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <filesystem>
#include <string>

#include "parts_processor/core/processor_settings.h"
#include "parts_processor/editing/entry_panel.h"
#include "parts_processor/editing/known_names.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "tests/support/scripted_notices.h"

namespace {

namespace stdfs = std::filesystem;
constexpr int kParts = 20000;
constexpr int kMaterials = 2000;

// A name of mixed letter case, in no order.
std::string name(const char* kind, int i) {
  // The int becomes unsigned before the multiplication, so the product wraps round instead of
  // overflowing and scatters the names. For i = 1, h is 2654435761 and h % 1000003 is 427799, so
  // kind "Part" gives "part 427799-1". The index at the end keeps two names apart when their
  // remainders agree.
  const unsigned h = static_cast<unsigned>(i) * 2654435761u;
  std::string s = std::string(kind) + " " + std::to_string(h % 1000003) + "-" + std::to_string(i);
  // The multiplier is odd, so h is odd just when i is: every second name starts with a small
  // letter, and a sort that heeded letter case would split the list in two.
  if (h & 1) s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}

// The static initializer builds the database at the first call. Later calls, from either benchmark
// or from main's clean-up, get the same path.
const std::string& plpDef() {
  static std::string path = [] {
    char tmpl[] = "/tmp/tsst-plpdef-bench-XXXXXX";
    const stdfs::path dir = mkdtemp(tmpl);
    tsst::fs::setHomeFolder(dir);  // the station opens nothing outside its home
    const stdfs::path file = dir / "PLPDef.mdb";
    stdfs::copy_file(stdfs::path(TSST_PROGRAM_DIR) / "PLPDefDefault.mdb", file);
    auto c = tsst::db::Connection::open(file.string(), tsst::db::Origin::Own);
    // One transaction covers all 22,000 inserts; without it each insert would be a commit of its
    // own.
    tsst::db::Transaction t(*c);
    for (int i = 0; i < kParts; ++i)
      c->execute("INSERT INTO tblPartsCriteria (Part) VALUES (?)", {name("Part", i)});
    for (int i = 0; i < kMaterials; ++i)
      c->execute("INSERT INTO tblMaterials (Material) VALUES (?)", {name("Stock", i)});
    t.commit();
    return file.string();
  }();
  return path;
}

// Settings, panel and names are built before the timed loop. Connect releases the lists of the
// pass before, so each pass reads both tables anew.
void BM_ManualScreenCombos(benchmark::State& state) {
  const std::string path = plpDef();
  tsst::test::ScriptedNotices notices;
  tsst::parts_processor::ProcessorSettings settings([&] { return path; }, notices);
  tsst::parts_processor::PartEntryPanel panel(tsst::parts_processor::EntryVariant::ManualScreen, settings);
  tsst::parts_processor::KnownNames names([&] { return path; }, notices);
  for (auto _ : state) {
    names.Connect();
    names.OpenPartsCriteria();
    names.OpenMaterials();
    panel.LoadMaterialCombo(names);
    panel.LoadPartCombo(names);
    benchmark::DoNotOptimize(panel.cmboPart->count());
  }
  // The counts must match exactly, so combos that kept old entries and grew on a second pass would
  // fail here too.
  if (panel.cmboPart->count() != kParts || panel.cmboMaterial->count() != kMaterials)
    state.SkipWithError("combos not filled");
}
BENCHMARK(BM_ManualScreenCombos)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sqlite3ProgramTwoOrderedSelects(benchmark::State& state) {
  const std::string cmd = "sqlite3 '" + plpDef() +
                          "' 'Select * from tblPartsCriteria order by Part;"
                          " Select * from tblMaterials order by Material;' > /dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sqlite3 failed");
  }
}
// The work happens in a child process, so wall-clock time is what counts; this process's own CPU
// time would leave it out.
BENCHMARK(BM_Sqlite3ProgramTwoOrderedSelects)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The database's parent is the temporary folder itself, so the whole home goes with it.
  stdfs::remove_all(stdfs::path(plpDef()).parent_path());
  return 0;
}
