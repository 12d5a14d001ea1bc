// The removal of parts, materials and processes on an offscreen station over a PLPDef-shaped
// SQLite file in the data folder: rows selected like an operator does and deleted at once, seen
// by another connection; the first process kept; no selection does nothing; the close box as DONE.
#include <QtTest/QTest>
#include <QTableView>

#include "config/screen_names.h"
#include "parts_processor/menu/frm_plp_parts_criteria_delete.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/ui/bound_grid.h"
#include "tests/support/plpdef_fixture.h"
#include "shell/parent_form.h"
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

}  // namespace
}  // namespace tsst::test
