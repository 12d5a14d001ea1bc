// The part groupings screen's Display over 5,000 groupings of five sort items, against filling
// bare Qt table and tree widgets with the same texts.
//   groupings_screen_benchmark [--benchmark_filter=...]   (QT_QPA_PLATFORM=offscreen)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>
#include <QTreeWidget>
#include <filesystem>
#include <random>
#include <string>

#include "config/messages.h"
#include "config/runs.h"
#include "config/services.h"
#include "cutlist/frm_part_groupings.h"
#include "cutlist/frm_profile_diagram.h"
#include "cutlist/groupings_view.h"
#include "cutlist/layout.h"
#include "cutlist/part_groupings.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "devices/api/remote_api.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/ui/frame.h"
#include "pusher/api/pusher_run_api.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/api/drive_reports_api.h"
#include "work_orders/api/work_orders_api.h"

namespace {

using namespace tsst;
using namespace tsst::cutlist;
namespace stdfs = std::filesystem;

constexpr int kGroupings = 5000;

// A list of 5,000 groupings over five sort items, its layout and its groupings, built once.
struct Fixture {
  Layout layout;
  PartGroupings groupings;
  // Order matters: the folders and copied databases come first, then the layout's sort items, then
  // the parts, and only then are the layout and groupings read from what was written.
  Fixture() {
    // The process id in the folder name keeps two runs at the same time from overwriting each
    // other's databases.
    const stdfs::path d = stdfs::temp_directory_path() / ("tsst-groupings-bench-" + std::to_string(getpid()));
    stdfs::create_directories(d);
    fs::setHomeFolder(d);
    const stdfs::path program(TSST_PROGRAM_DIR);
    fs::setProgramFolder(program);
    stdfs::copy_file(program / "ManualPartsTemplateDefault.mdb", d / "big.tdb",
                     stdfs::copy_options::overwrite_existing);
    stdfs::copy_file(program / "LayoutDefaults.mdb", d / "Layout.mdb",
                     stdfs::copy_options::overwrite_existing);
    {
      // The block closes this connection before LoadLayoutTable opens the same file below.
      auto conn = db::Connection::open((d / "Layout.mdb").string(), db::Origin::Own);
      // Clears the sort choices that came with the template, so that exactly the five columns
      // named below define the groupings. Their SortItem of -1 counts because BuildSortItems takes
      // every row where it is not 0.
      conn->execute("UPDATE tblLayout SET SortItem = 0, SortOrder = 0");
      int order = 1;
      for (const char* name : {"MATERIAL", "THICKNESS", "WIDTH", "UF_1", "UF_2"})
        conn->execute("UPDATE tblLayout SET SortItem = -1, SortOrder = ? WHERE DBName = ?",
                      {order++, std::string(name)});
    }
    auto list = db::Connection::open((d / "big.tdb").string(), db::Origin::Own);
    {
      // One transaction around all the inserts, so that they are committed once and not row by
      // row.
      db::Transaction tx(*list);
      // The five values act as digits of i: FINISH has 4 values, COLOUR, WIDTH and THICKNESS 5
      // each and PROFILE 10, and 4 * 5 * 5 * 5 * 10 = 5000, so no combination repeats. For i =
      // 1234 the row is PROFILE 1002, thickness 1.0, width 3.0, COLOUR 3, FINISH 2, quantity 2 and
      // length 29.7. Every seventh quantity is 0, which gives the tree finished leaves too.
      for (int i = 0; i < kGroupings; ++i)
        list->execute(
            "INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, THICKNESS, WIDTH, UF_1, UF_2, LENGTH)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {i + 1, i % 7, "PROFILE " + std::to_string(1000 + i / 500), 0.5 + (i / 100 % 5) * 0.25,
             2.0 + (i / 20 % 5), "COLOUR " + std::to_string(i / 4 % 5), "FINISH " + std::to_string(i % 4),
             6.0 + (i % 997) / 10.0});
      tx.commit();
    }
    // ReadLayoutColumns works on the copy this load makes and raises error 91 without one. "NONE"
    // skips the lookup of a secondary operation column.
    layout.LoadLayoutTable((d / "Layout.mdb").string());
    layout.ReadLayoutColumns("NONE");
    groupings.BuildPartGroupings(list, layout, {});
  }
};

// Built at the first call and shared by both benchmarks; each calls it before its timed loop, so
// the database work is not measured.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_DisplayGroupings(benchmark::State& state) {
  Fixture& f = fixture();
  ui::MdiFrame frame;
  frame.resize(1024, 768);
  frame.show();
  Services services;
  services.settings.setMetricUnits("0");
  services.settings.setProfileDiagramDBName("NONE");
  DriveReportsStandIn reportsStandIn;
  DriveStandIn driveStandIn;
  ShellStandIn shellStandIn;
  RemoteStandIn remoteStandIn;
  PusherRunStandIn pusherStandIn;
  WorkOrdersStandIn ordersStandIn;
  CutListRunStandIn runStandIn;
  Slot<DriveReportsApi> reports(reportsStandIn);
  Slot<DriveApi> drive(driveStandIn);
  Slot<ShellApi> shell(shellStandIn);
  Slot<RemoteApi> remote(remoteStandIn);
  Slot<PusherRunApi> pusher(pusherStandIn);
  Slot<WorkOrdersApi> orders(ordersStandIn);
  Slot<CutListRunApi> run(runStandIn);
  Runs runs(pusher, orders);
  Notices notices(frame, services, {reports, runs, drive, shell, remote});
  auto* profile = new frmProfileDiagram(frame);
  auto* screen = new frmPartGroupings(frame, services, run, notices, [profile]() -> frmProfileDiagram& {
    return *profile;
  });
  // Loading the screen and handing it the list happen once, before timing starts.
  screen->Load();
  screen->setOpenList(&f.layout, &f.groupings);
  for (auto _ : state) {
    screen->Display(1);
    // Runs the pending layout and paint events inside the iteration; otherwise their cost would
    // fall outside the measurement of the Display that queued them.
    QApplication::processEvents();
  }
  state.counters["groupings"] = f.groupings.PartGroupingCount();
}
BENCHMARK(BM_DisplayGroupings)->Unit(benchmark::kMillisecond);

// The same texts into a bare table and a bare tree, built the plain way.
void BM_BareQtWidgets(benchmark::State& state) {
  Fixture& f = fixture();
  // View and plan are worked out before the loop, so this benchmark times the filling of the
  // widgets alone. A divisor of 1 leaves the lengths unscaled.
  const GroupingsView view = BuildGroupingsView(f.layout, f.groupings, 1);
  const std::vector<TreeNodePlan> plan = PlanGroupingsTree(view);
  QWidget window;
  window.resize(1024, 768);
  auto* table = new QTableWidget(&window);
  auto* tree = new QTreeWidget(&window);
  table->resize(1000, 350);
  tree->move(0, 360);
  tree->resize(1000, 350);
  window.show();
  // The extra three columns hold the row number, the length and the quantity: 5 sort items give 8
  // columns.
  const int cols = static_cast<int>(view.sortItems) + 3;
  for (auto _ : state) {
    // The table owns the items given to setItem, so clearing it also deletes those of the previous
    // iteration.
    table->clear();
    table->setRowCount(static_cast<int>(view.rows.size()));
    table->setColumnCount(cols);
    for (int r = 0; r < static_cast<int>(view.rows.size()); ++r) {
      const GroupingRow& row = view.rows[static_cast<size_t>(r)];
      // Runs across the row: number in column 0, the sort values in 1 to 5, length in 6, quantity
      // in 7.
      int c = 0;
      table->setItem(r, c++, new QTableWidgetItem(QString::number(r + 1)));
      for (const auto& v : row.values) table->setItem(r, c++, new QTableWidgetItem(QString::fromStdString(v)));
      table->setItem(r, c++, new QTableWidgetItem(QString::fromStdString(row.length)));
      table->setItem(r, c++, new QTableWidgetItem(QString::fromStdString(row.quantity)));
    }
    table->resizeColumnsToContents();
    tree->clear();
    // Holds the created items at their plan positions. PlanGroupingsTree puts a parent before its
    // children, so the item at p.parent already exists when a child needs it.
    std::vector<QTreeWidgetItem*> nodes;
    nodes.reserve(plan.size());
    for (const TreeNodePlan& p : plan) {
      auto* item = p.parent < 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(nodes[static_cast<size_t>(p.parent)]);
      item->setText(0, QString::fromStdString(p.text));
      nodes.push_back(item);
    }
    QApplication::processEvents();
  }
  state.counters["nodes"] = static_cast<double>(plan.size());
}
BENCHMARK(BM_BareQtWidgets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt needs the application object before the first widget is created, and the benchmarks create
  // theirs while they run.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
