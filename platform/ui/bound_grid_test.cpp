#include "platform/ui/bound_grid.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "tests/support/temp_home.h"
#include "tests/support/vb_error.h"

namespace tsst::ui {
namespace {

using test::errorNumber;

const char* kMaterials =
    "CREATE TABLE tblMaterials (ID INTEGER PRIMARY KEY AUTOINCREMENT, Material TEXT,"
    " Thickness REAL, InStock BOOLEAN NOT NULL DEFAULT 0);"
    "INSERT INTO tblMaterials (Material, Thickness, InStock) VALUES"
    " ('Oak', 0.75, -1), ('Maple', 0.5, 0), ('Birch', NULL, 0), ('Ash', 1, -1), ('Cherry', 2, 0);";

// A shown bound grid over a real file, 15 twips to the pixel.
class BoundGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTwipsPerPixel(15);
    const auto file = test::home() / "C" / "Data" / "PLPDef.mdb";
    std::filesystem::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, kMaterials, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    conn_ = db::Connection::open("C:\\Data\\PLPDef.mdb", db::Origin::Own);
    rs_ = db::Recordset::openTable(conn_, "tblMaterials", {}, {{"Material"}});
    window_ = std::make_unique<QWidget>();
    window_->resize(700, 400);
    grid_ = addBoundGrid(window_.get(), "fgMaterials", {0, 0, 9000, 5000});
    grid_->setDataSource(&rs_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override {
    window_.reset();
    setTwipsPerPixel(0);
  }

  // The file's materials as another program sees them, in key order.
  std::vector<std::string> stored(const char* column = "Material") {
    std::vector<std::string> out;
    auto other = db::Recordset::query(db::Connection::open("C:\\Data\\PLPDef.mdb"),
                                      std::string("SELECT ") + column + " FROM tblMaterials ORDER BY ID");
    for (other.moveFirst(); !other.eof(); other.moveNext()) out.push_back(other.value(0).toText());
    return out;
  }

  // Opens the editor of a cell as an operator does, types over its text and presses Enter.
  bool typeInto(int row, int col, const QString& text) {
    const QPoint at = grid_->cellRect(row, col).center();
    QTest::mouseClick(grid_->view()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid_->view()->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(grid_->view()->indexWidget(grid_->view()->currentIndex()));
    if (!editor) return false;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    return true;
  }

  void clickRow(int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(grid_->view()->viewport(), Qt::LeftButton, mods,
                      grid_->cellRect(row, 2).center());
  }

  std::shared_ptr<db::Connection> conn_;
  db::Recordset rs_;
  std::unique_ptr<QWidget> window_;
  BoundGrid* grid_ = nullptr;
};

TEST_F(BoundGridTest, ShowsTheRecordsetWithHiddenColumnsAndRenamedHeadings) {
  EXPECT_EQ(grid_->Rows(), 6);
  EXPECT_EQ(grid_->Cols(), 5);
  EXPECT_EQ(grid_->TextMatrix(0, 2), "Material");
  EXPECT_EQ(grid_->TextMatrix(1, 2), "Ash");  // the recordset's order
  EXPECT_EQ(grid_->TextMatrix(5, 2), "Oak");
  EXPECT_EQ(grid_->TextMatrix(5, 3), "0.75");
  EXPECT_EQ(grid_->TextMatrix(2, 3), "");      // Null
  EXPECT_EQ(grid_->TextMatrix(1, 4), "True");  // Yes/No, shown as a check box
  EXPECT_EQ(grid_->view()->model()->index(0, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(rs_.absolutePosition(), 0);  // reading moves nothing

  grid_->setColHidden(1, true);
  grid_->setColHidden(3, true);
  grid_->setTextMatrix(0, 2, "Materials in use");
  EXPECT_TRUE(grid_->ColHidden(1));
  EXPECT_FALSE(grid_->ColHidden(2));
  EXPECT_EQ(grid_->TextMatrix(0, 2), "Materials in use");
  EXPECT_TRUE(grid_->cellRect(1, 1).isEmpty());
  EXPECT_FALSE(grid_->cellRect(1, 2).isEmpty());
  // A refresh keeps what the screen set; a new binding starts afresh.
  grid_->Refresh();
  EXPECT_TRUE(grid_->ColHidden(3));
  EXPECT_EQ(grid_->TextMatrix(0, 2), "Materials in use");
  grid_->setDataSource(&rs_);
  EXPECT_FALSE(grid_->ColHidden(3));
  EXPECT_EQ(grid_->TextMatrix(0, 2), "Material");

  EXPECT_EQ(errorNumber([&] { grid_->TextMatrix(6, 1); }), 381);
  EXPECT_EQ(errorNumber([&] { grid_->setColHidden(5, true); }), 381);
  grid_->setDataSource(nullptr);
  EXPECT_EQ(grid_->Rows(), 1);
  EXPECT_EQ(grid_->Cols(), 1);
}

TEST_F(BoundGridTest, SelectedRowsComeTopToBottomAndAreRemovedFromTheFile) {
  EXPECT_EQ(grid_->SelectedRows(), 0);
  clickRow(4);
  clickRow(1, Qt::ControlModifier);
  clickRow(3, Qt::ControlModifier);
  ASSERT_EQ(grid_->SelectedRows(), 3);
  EXPECT_EQ(grid_->SelectedRow(0), 1);
  EXPECT_EQ(grid_->SelectedRow(1), 3);
  EXPECT_EQ(grid_->SelectedRow(2), 4);
  EXPECT_EQ(errorNumber([&] { grid_->SelectedRow(3); }), 381);
  // Ash, Cherry and Maple go; the selection left follows the rows.
  while (grid_->SelectedRows() > 0) grid_->RemoveItem(grid_->SelectedRow(0));
  EXPECT_EQ(stored(), (std::vector<std::string>{"Oak", "Birch"}));
  EXPECT_EQ(grid_->Rows(), 3);
  EXPECT_EQ(grid_->TextMatrix(1, 2), "Birch");
  EXPECT_EQ(grid_->TextMatrix(2, 2), "Oak");
  EXPECT_EQ(rs_.recordCount(), 2);
  // A Shift click takes the range.
  clickRow(1);
  clickRow(2, Qt::ShiftModifier);
  EXPECT_EQ(grid_->SelectedRows(), 2);
  grid_->setIsSelected(1, false);
  EXPECT_FALSE(grid_->IsSelected(1));
  EXPECT_TRUE(grid_->IsSelected(2));
}

TEST_F(BoundGridTest, AShiftRangeStaysSelectedRowByRowWhileItsFirstRowIsRemoved) {
  // Ranges taken with a click and a Shift click, the last row of the grid included or not; the
  // first selected row removed until none is left: the rest of the range stays selected each time.
  struct Range {
    int first, last;
  };
  for (const Range range : {Range{4, 5}, Range{2, 5}, Range{1, 5}, Range{2, 3}}) {
    SCOPED_TRACE(std::to_string(range.first) + ".." + std::to_string(range.last));
    grid_->setDataSource(nullptr);
    conn_->execute("DELETE FROM tblMaterials");
    conn_->execute("INSERT INTO tblMaterials (Material) VALUES ('Oak'), ('Maple'), ('Birch'), ('Ash'), ('Cherry')");
    rs_ = db::Recordset::openTable(conn_, "tblMaterials", {}, {{"Material"}});
    grid_->setDataSource(&rs_);
    clickRow(range.first);
    clickRow(range.last, Qt::ShiftModifier);
    for (int left = range.last - range.first + 1; left > 0; --left) {
      ASSERT_EQ(grid_->SelectedRows(), left);
      for (int i = 0; i < left; ++i) EXPECT_EQ(grid_->SelectedRow(i), range.first + i);
      grid_->RemoveItem(grid_->SelectedRow(0));
      grid_->Refresh();
    }
    EXPECT_EQ(grid_->SelectedRows(), 0);
    EXPECT_EQ(stored().size(), static_cast<size_t>(5 - (range.last - range.first + 1)));
    EXPECT_EQ(grid_->Rows(), static_cast<int>(stored().size()) + 1);
  }
}

TEST_F(BoundGridTest, EditsAreWrittenThroughAndRefusedOnesLeaveTheRow) {
  std::vector<std::string> log;
  grid_->AfterEdit = [&](int r, int c) { log.push_back("after " + std::to_string(r) + "," + std::to_string(c)); };
  grid_->EditFailed = [&](const vb::Error& e) { log.push_back("refused " + std::to_string(e.number())); };
  // Not editable: a double click opens no editor.
  EXPECT_FALSE(typeInto(5, 2, "Red Oak"));
  grid_->setEditable(true);
  ASSERT_TRUE(typeInto(5, 2, "Red Oak"));
  EXPECT_EQ(stored()[0], "Red Oak");
  EXPECT_EQ(grid_->TextMatrix(5, 2), "Red Oak");

  // A text in a number field: refused, the file and the cell keep the number.
  grid_->setTextMatrix(5, 3, "1.25");
  EXPECT_EQ(errorNumber([&] { grid_->setTextMatrix(5, 3, "thick"); }), 13);
  EXPECT_EQ(stored("Thickness")[0], "1.25");
  ASSERT_TRUE(typeInto(5, 3, "thin"));
  EXPECT_EQ(stored("Thickness")[0], "1.25");
  EXPECT_EQ(grid_->TextMatrix(5, 3), "1.25");
  // An emptied number holds nothing.
  grid_->setTextMatrix(5, 3, "");
  EXPECT_EQ(stored("Thickness")[0], "");

  // A check box toggled by the operator is written too (Yes/No stored as -1 / 0).
  const QRect box = grid_->cellRect(2, 4);
  grid_->view()->model()->setData(grid_->view()->model()->index(1, 3), Qt::Checked, Qt::CheckStateRole);
  EXPECT_FALSE(box.isEmpty());
  EXPECT_EQ(conn_->scalar("SELECT InStock FROM tblMaterials WHERE ID = 3").toLong(), -1);
  EXPECT_EQ(log, (std::vector<std::string>{"after 5,2", "refused 13", "after 2,4"}));
}

TEST_F(BoundGridTest, ARefusedEditWithNoHandlerShowsTheCommonErrorMessage) {
  ScriptedMessageBoxes boxes;
  auto* model = grid_->view()->model();
  grid_->setEditable(true);
  EXPECT_FALSE(model->setData(model->index(0, 2), "abc", Qt::EditRole));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.rfind("Error: 13, Type mismatch", 0), 0u) << boxes.shown()[0].text;
}

TEST_F(BoundGridTest, ADropDownColumnShowsEntryTextsAndWritesTheChosenEntrysValue) {
  // Thickness as "#value;text" entries: the cells show the texts, the file keeps the values.
  grid_->setEditable(true);
  grid_->setColComboList(3, "#0.5;Half|#0.75;Three quarters|#1;One");
  EXPECT_EQ(grid_->ColComboList(3), "#0.5;Half|#0.75;Three quarters|#1;One");
  EXPECT_EQ(grid_->TextMatrix(5, 3), "Three quarters");  // Oak
  EXPECT_EQ(grid_->TextMatrix(2, 3), "");                // Birch: Null
  EXPECT_EQ(grid_->TextMatrix(3, 3), "2");               // Cherry: no entry holds 2

  // The operator opens the cell's list and picks an entry.
  const QPoint at = grid_->cellRect(1, 3).center();  // Ash, 1
  QTest::mouseClick(grid_->view()->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(grid_->view()->viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
  auto* box = qobject_cast<QComboBox*>(grid_->view()->indexWidget(grid_->view()->currentIndex()));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), "One");
  EXPECT_EQ(box->count(), 3);
  box->setCurrentIndex(0);
  QTest::keyClick(box, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(conn_->scalar("SELECT Thickness FROM tblMaterials WHERE Material = 'Ash'").toDouble(), 0.5);
  EXPECT_EQ(grid_->TextMatrix(1, 3), "Half");

  // Code writes an entry's text or a plain value.
  grid_->setTextMatrix(2, 3, "One");
  EXPECT_EQ(conn_->scalar("SELECT Thickness FROM tblMaterials WHERE Material = 'Birch'").toDouble(), 1);
  grid_->setTextMatrix(2, 3, "0.75");
  EXPECT_EQ(grid_->TextMatrix(2, 3), "Three quarters");
  // A new binding starts without lists.
  grid_->setDataSource(&rs_);
  EXPECT_EQ(grid_->ColComboList(3), "");
  EXPECT_EQ(grid_->TextMatrix(2, 3), "0.75");
}

}  // namespace
}  // namespace tsst::ui
