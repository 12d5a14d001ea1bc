// The removal of parts, materials and processes on an offscreen station over a PLPDef-shaped
// SQLite file in the data folder: rows selected like an operator does and deleted at once, seen
// by another connection; the first process kept; no selection does nothing; the close box as DONE.
#include <QtTest/QTest>
#include <QTableView>
#include <functional>

#include "config/screen_names.h"
#include "parts_processor/menu/frm_plp_parts_criteria_delete.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/ui/bound_grid.h"
#include "shell/parent_form.h"
#include "tests/support/plpdef_fixture.h"
#include "tests/support/processor_station.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst::test {
namespace {

using parts_processor::frmPLPPartsCriteriaDelete;
using Names = std::vector<std::string>;

class RemovalTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    services().folders.useForTests("C:\\VadadevoruRunTimeFiles\\TSST", false);
    path_ = services().folders.DataFolder() + "\\PLPDef.mdb";
  }
  frmPLPPartsCriteriaDelete& removal() {
    return *station->screens().get<frmPLPPartsCriteriaDelete>(screen::frmPLPPartsCriteriaDelete);
  }
  void makeDatabase() { ASSERT_TRUE(MakePLPDef(*fs::mapPath(path_))); }
  // A table's names as another connection reads them from the file, in key order.
  Names stored(const char* table, const char* column) {
    auto rs = db::Recordset::query(db::Connection::open(path_),
                                   std::string("SELECT ") + column + " FROM " + table + " ORDER BY rowid");
    Names out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out.push_back(rs.value(0).toText());
    return out;
  }
  Names shown(ui::BoundGrid* g) {
    Names out;
    for (int r = 1; r < g->Rows(); ++r) out.push_back(g->TextMatrix(r, 2).toStdString());
    return out;
  }
  void clickRow(ui::BoundGrid* g, int row, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, mods, g->cellRect(row, 2).center());
  }
  std::string path_;
};

TEST_F(RemovalTest, SelectedRowsAreDeletedAtOnceAndTheFirstProcessStays) {
  makeDatabase();
  removal().Display();
  ASSERT_TRUE(removal().Visible());
  EXPECT_TRUE(removal().isWindow());
  EXPECT_EQ(removal().Caption(), "Remove Parts, Materials or Processes");
  ui::BoundGrid* parts = removal().fgPartsCriteria;
  // The name column alone, in the screens' orders.
  EXPECT_EQ(shown(parts), (Names{"BACK", "DOOR", "SHELF", "SIDE", "TOP"}));
  EXPECT_EQ(shown(removal().fgMaterials), (Names{"Birch", "Maple", "Oak"}));
  EXPECT_EQ(shown(removal().fgProcesses), (Names{"Standard", "Edge Banding", "CNC"}));
  for (int c = 1; c < parts->Cols(); ++c) EXPECT_EQ(parts->ColHidden(c), c != 2) << c;
  screenshot(&removal(), "plp_removal.png");

  // No selection: nothing happens, and nothing is asked.
  click(&removal(), "cmdDelete1");
  EXPECT_EQ(stored("tblPartsCriteria", "Part").size(), 5u);

  // Three parts at once.
  clickRow(parts, 4, Qt::NoModifier);
  clickRow(parts, 1);
  clickRow(parts, 2);
  click(&removal(), "cmdDelete1");
  EXPECT_EQ(stored("tblPartsCriteria", "Part"), (Names{"SHELF", "TOP"}));
  EXPECT_EQ(shown(parts), (Names{"SHELF", "TOP"}));

  clickRow(removal().fgMaterials, 3, Qt::NoModifier);
  click(&removal(), "cmdDelete2");
  EXPECT_EQ(stored("tblMaterials", "Material"), (Names{"Maple", "Birch"}));

  // The first process selected first: nothing goes; others alone: they go.
  ui::BoundGrid* processes = removal().fgProcesses;
  clickRow(processes, 1, Qt::NoModifier);
  clickRow(processes, 3);
  click(&removal(), "cmdDelete3");
  EXPECT_EQ(stored("tblProcesses", "Description").size(), 3u);
  clickRow(processes, 2, Qt::NoModifier);
  clickRow(processes, 3);
  click(&removal(), "cmdDelete3");
  EXPECT_EQ(stored("tblProcesses", "Description"), (Names{"Standard"}));
  clickRow(processes, 1, Qt::NoModifier);
  click(&removal(), "cmdDelete3");
  EXPECT_EQ(stored("tblProcesses", "Description"), (Names{"Standard"}));
  EXPECT_TRUE(boxes.shown().empty());

  // The close box does what DONE does: the screen closes and lets the file go.
  removal().close();
  EXPECT_FALSE(removal().Visible());
  EXPECT_EQ(parts->DataSource(), nullptr);
}

TEST_F(RemovalTest, AMissingTableIsOneErrorMessageAndTheScreenStaysClosed) {
  ASSERT_TRUE(MakeDatabase(*fs::mapPath(path_), "CREATE TABLE tblPartsCriteria (ID INTEGER PRIMARY KEY, Part TEXT);"));
  removal().Display();
  EXPECT_FALSE(removal().Visible());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.rfind("Error: ", 0), 0u);
  EXPECT_NE(boxes.shown()[0].text.find("tblMaterials"), std::string::npos) << boxes.shown()[0].text;
  EXPECT_EQ(removal().fgPartsCriteria->DataSource(), nullptr);
}

// Each grid over three rows of the restored PLPDef.mdb, the rows picked by each way an operator
// has (a click, Ctrl, Shift either way, a drag, the keyboard) and deleted with the grid's button:
// every selected row goes, whether or not the selection reaches the grid's last row.
class RemovalSelectionTest : public ProcessorStationTest {
 protected:
  frmPLPPartsCriteriaDelete& removal() {
    return *station->screens().get<frmPLPPartsCriteriaDelete>(screen::frmPLPPartsCriteriaDelete);
  }
  // Criteria A, B, C; materials Ash, Elm, Oak; processes STANDARD, RIP, CHOP (in the grids' orders).
  void fill() {
    auto c = plpDef();
    db::Transaction tx(*c);
    c->execute("DELETE FROM tblPartsCriteria");
    c->execute("DELETE FROM tblMaterials");
    c->execute("DELETE FROM tblProcesses WHERE AutoID > 1");
    c->execute("INSERT INTO tblPartsCriteria (Part) VALUES ('C'), ('A'), ('B')");
    c->execute("INSERT INTO tblMaterials (Material) VALUES ('Oak'), ('Ash'), ('Elm')");
    c->execute("INSERT INTO tblProcesses (AutoID, Description, FileID) VALUES (2, 'RIP', 'R'), (3, 'CHOP', 'C')");
    tx.commit();
  }
  Names stored(const std::string& sql) {
    auto rs = db::Recordset::query(plpDef(), sql);
    Names out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out.push_back(rs.value(0).toText());
    return out;
  }
};

TEST_F(RemovalSelectionTest, EveryRowSelectedByAnyMeansIsDeleted) {
  using Select = std::function<void(ui::BoundGrid&)>;
  auto at = [](ui::BoundGrid& g, int row) { return g.cellRect(row, 2).center(); };
  auto row = [&](ui::BoundGrid& g, int r, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, mods, at(g, r));
  };
  struct Way {
    const char* name;
    Select select;
    std::vector<int> left, processesLeft;  // rows left, counted from 0
  };
  const Way ways[] = {
      {"a click on the last row", [&](ui::BoundGrid& g) { row(g, 3); }, {0, 1}, {0, 1}},
      {"Ctrl", [&](ui::BoundGrid& g) { row(g, 2); row(g, 3, Qt::ControlModifier); }, {0}, {0}},
      {"Shift down to the last row",
       [&](ui::BoundGrid& g) { row(g, 2); row(g, 3, Qt::ShiftModifier); }, {0}, {0}},
      {"Shift up from the last row",
       [&](ui::BoundGrid& g) { row(g, 3); row(g, 2, Qt::ShiftModifier); }, {0}, {0}},
      {"Shift short of the last row",
       [&](ui::BoundGrid& g) { row(g, 1); row(g, 2, Qt::ShiftModifier); }, {2}, {0, 1, 2}},
      {"Shift over every row",
       [&](ui::BoundGrid& g) { row(g, 1); row(g, 3, Qt::ShiftModifier); }, {}, {0, 1, 2}},
      {"a drag",
       [&](ui::BoundGrid& g) {
         QTest::mousePress(g.view()->viewport(), Qt::LeftButton, {}, at(g, 2));
         QTest::mouseMove(g.view()->viewport(), at(g, 3));
         QTest::mouseRelease(g.view()->viewport(), Qt::LeftButton, {}, at(g, 3));
       },
       {0}, {0}},
      {"Shift and the down arrow",
       [&](ui::BoundGrid& g) {
         row(g, 2);
         QTest::keyClick(g.view(), Qt::Key_Down, Qt::ShiftModifier);
       },
       {0}, {0}},
  };
  struct Table {
    const char* button;
    ui::BoundGrid* frmPLPPartsCriteriaDelete::*grid;
    const char* sql;
    Names names;
    bool keepsFirst;
  };
  const Table tables[] = {
      {"cmdDelete1", &frmPLPPartsCriteriaDelete::fgPartsCriteria,
       "SELECT Part FROM tblPartsCriteria ORDER BY Part", {"A", "B", "C"}, false},
      {"cmdDelete2", &frmPLPPartsCriteriaDelete::fgMaterials,
       "SELECT Material FROM tblMaterials ORDER BY Material", {"Ash", "Elm", "Oak"}, false},
      {"cmdDelete3", &frmPLPPartsCriteriaDelete::fgProcesses,
       "SELECT Description FROM tblProcesses ORDER BY AutoID", {"STANDARD", "RIP", "CHOP"}, true},
  };
  for (const Table& t : tables) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(t.button) + ", " + way.name);
      fill();
      removal().Display();
      ASSERT_TRUE(removal().Visible());
      ui::BoundGrid& g = *(removal().*t.grid);
      ASSERT_EQ(g.Rows(), 4);
      way.select(g);
      test::click(&removal(), t.button);
      const std::vector<int>& left = t.keepsFirst ? way.processesLeft : way.left;
      Names expected;
      for (int i : left) expected.push_back(t.names[static_cast<size_t>(i)]);
      EXPECT_EQ(stored(t.sql), expected);
      Names shown;
      for (int r = 1; r < g.Rows(); ++r) shown.push_back(g.TextMatrix(r, 2).toStdString());
      EXPECT_EQ(shown, expected);
      EXPECT_TRUE(boxes.shown().empty());
      test::click(&removal(), "cmdDone");
    }
  }
}

}  // namespace
}  // namespace tsst::test
