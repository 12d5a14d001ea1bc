#include "cutlist/layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "config/data_folders.h"
#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"
#include "tests/support/vb_error.h"

namespace tsst::cutlist {
namespace {

using test::errorNumber;

// A fresh copy of a delivered layout database in the test's data folder.
std::string layoutCopy(const std::string& delivered = "LayoutDefaults.mdb") {
  std::string to = (test::home() / "Layout.mdb").string();
  EXPECT_TRUE(fs::copyFile((fs::programFolder() / delivered).string(), to));
  return to;
}

void exec(const std::string& db, const std::string& sql) {
  db::Connection::open(db, db::Origin::Own)->execute(sql);
}

TEST(LayoutTable, DeliveredLayoutsHoldEveryColumnAndBothRoles) {
  for (const char* delivered : {"LayoutDefaults.mdb", "QuickLayoutDefault.mdb"}) {
    SCOPED_TRACE(delivered);
    Layout layout;
    layout.LoadLayoutTable(layoutCopy(delivered));
    layout.ReadLayoutColumns("NONE");
    EXPECT_EQ(layout.GetQuantityDBName(), "QUANTITY");
    EXPECT_EQ(layout.GetLengthDBName(), "LENGTH");
    EXPECT_EQ(layout.GetDBNameByGridCol(layout.GetQuantityGridCol()), "QUANTITY");
    EXPECT_EQ(layout.GetDBNameByGridCol(layout.GetLengthGridCol()), "LENGTH");
    // The grids' columns 2 .. n+1, each once, every one naming a parts-list column.
    EXPECT_EQ(layout.GetNumGridCols(), 27);
    std::set<std::string> names;
    for (long c = 2; c <= layout.GetNumGridCols() + 1; ++c) {
      EXPECT_FALSE(layout.GetDBNameByGridCol(c).empty()) << c;
      EXPECT_FALSE(layout.GetGridLabel(c).empty()) << c;
      names.insert(layout.GetDBNameByGridCol(c));
    }
    EXPECT_EQ(names.size(), 27u);
    EXPECT_EQ(layout.GetNumSortItems(), 1);
    EXPECT_EQ(layout.GetSortItemDBName(1), "MATERIAL");
    EXPECT_EQ(layout.GetSortItemType(1), "Text");
    EXPECT_EQ(layout.GetDistinctSortSQL(), "SELECT DISTINCT \"MATERIAL\" FROM \"tblParts\" ");
    // Every parts-list column has a row (the rest serve labels and stock definitions).
    for (long id = 1; id <= 33; ++id) EXPECT_FALSE(layout.GetDBNameByIDNum(id).empty()) << id;
    // Lookups that find nothing.
    EXPECT_EQ(layout.GetGridLabel(50), "");
    EXPECT_FALSE(layout.GetShowInGrid(50));
    EXPECT_EQ(layout.GetDBNameByGridCol(50), "");
    EXPECT_EQ(layout.GetDBNameByIDNum(999), "");
    EXPECT_EQ(layout.GetSecondaryOpGridCol(), 0);
  }
}

TEST(LayoutTable, SortItemsAndDuplicateGridColumns) {
  std::string db = layoutCopy();
  exec(db, "UPDATE tblLayout SET SortItem = -1, SortOrder = 2 WHERE DBName = 'MATERIAL'");
  exec(db, "UPDATE tblLayout SET SortItem = -1, SortOrder = 1 WHERE DBName = 'LENGTH'");
  exec(db, "INSERT INTO tblLayout (DBName, GridCol, ShowInGrid, GridLabel, Type)"
           " VALUES ('UF_20', 6, -1, 'SECOND', 'Text')");
  Layout layout;
  layout.LoadLayoutTable(db);
  layout.ReadLayoutColumns("NONE");
  EXPECT_EQ(layout.GetDistinctSortSQL(),
            "SELECT DISTINCT \"LENGTH\",\"MATERIAL\" FROM \"tblParts\" ");
  // A list's column name is an identifier, never SQL of its own.
  exec(db, "UPDATE tblLayout SET DBName = 'A\"B, x' WHERE DBName = 'MATERIAL'");
  {
    Layout odd;
    odd.LoadLayoutTable(db);
    odd.BuildSortItems();
    EXPECT_EQ(odd.GetDistinctSortSQL(), "SELECT DISTINCT \"LENGTH\",\"A\"\"B, x\" FROM \"tblParts\" ");
  }
  exec(db, "UPDATE tblLayout SET DBName = 'MATERIAL' WHERE DBName = 'A\"B, x'");
  ASSERT_EQ(layout.GetNumSortItems(), 2);
  EXPECT_EQ(layout.GetSortItemGridCol(1), layout.GetLengthGridCol());
  EXPECT_EQ(layout.GetSortItemType(1), "Double");
  EXPECT_EQ(errorNumber([&] { layout.GetSortItemDBName(3); }), 9);
  // A row without a DBName or label: empty by GridCol, error 94 by IDNum.
  exec(db, "INSERT INTO tblLayout (IDNum, DBName, GridCol, GridLabel) VALUES (90, NULL, 40, NULL)");
  layout.LoadLayoutTable(db);
  layout.ReadLayoutColumns("NONE");
  EXPECT_EQ(layout.GetDBNameByGridCol(40), "");
  EXPECT_EQ(layout.GetGridLabel(40), "");
  EXPECT_EQ(errorNumber([&] { layout.GetDBNameByIDNum(90); }), 94);
  // Two rows with GridCol 6: the first in the copy's order answers, whatever ran before.
  layout.GetDBNameByIDNum(1);
  EXPECT_EQ(layout.GetDBNameByGridCol(6), "PART");
  // Once the columns are read the copy is in SortOrder: a lower SortOrder answers first, while
  // a copy only loaded answers in the table's order.
  exec(db, "UPDATE tblLayout SET SortOrder = 5 WHERE DBName = 'PART'");
  layout.LoadLayoutTable(db);
  EXPECT_EQ(layout.GetDBNameByGridCol(6), "PART");
  layout.ReadLayoutColumns("NONE");
  EXPECT_EQ(layout.GetDBNameByGridCol(6), "UF_20");
  EXPECT_EQ(layout.GetGridLabel(6), "SECOND");

  exec(db, "UPDATE tblLayout SET SortItem = 0");
  layout.LoadLayoutTable(db);
  layout.ReadLayoutColumns("NONE");
  EXPECT_EQ(layout.GetNumSortItems(), 0);
  EXPECT_EQ(layout.GetDistinctSortSQL(), "");
  EXPECT_EQ(errorNumber([&] { layout.GetSortItemDBName(1); }), 9);
}

TEST(LayoutTable, SecondaryOperationColumnKeepsItsLastValue) {
  Layout layout;
  layout.LoadLayoutTable(layoutCopy());
  layout.ReadLayoutColumns("NONE");
  EXPECT_EQ(layout.GetSecondaryOpGridCol(), 0);
  layout.ReadLayoutColumns("uf_3");  // names match without regard to case
  EXPECT_EQ(layout.GetSecondaryOpGridCol(), 12);
  layout.ReadLayoutColumns("NONE");
  EXPECT_EQ(layout.GetSecondaryOpGridCol(), 12);
  layout.ReadLayoutColumns("X' OR 'a'='a");  // plain data: no row, value kept
  EXPECT_EQ(layout.GetSecondaryOpGridCol(), 12);
}

TEST(LayoutTable, ALayoutWithoutARoleIsRefusedAndKeepsNoStaleColumn) {
  std::string db = layoutCopy();
  Layout layout;
  layout.LoadLayoutTable(db);
  layout.ReadLayoutColumns("NONE");
  ASSERT_EQ(layout.GetQuantityGridCol(), 3);

  struct Case {
    const char* change;
    bool quantityKept;
    bool lengthKept;
  };
  const std::vector<Case> cases = {
      {"UPDATE tblLayout SET OpName = '' WHERE OpName = 'QUANTITY'", false, true},
      {"DELETE FROM tblLayout WHERE OpName = 'LENGTH'", false, false},
  };
  for (const auto& k : cases) {
    exec(db, k.change);
    layout.LoadLayoutTable(db);
    EXPECT_EQ(errorNumber([&] { layout.ReadLayoutColumns("NONE"); }), db::kErrItemNotFound);
    EXPECT_EQ(layout.GetQuantityGridCol() != 0, k.quantityKept);
    EXPECT_EQ(layout.GetQuantityDBName().empty(), !k.quantityKept);
    EXPECT_EQ(layout.GetLengthGridCol() != 0, k.lengthKept);
  }
  // A role whose row is not in the grids is refused as well.
  std::string other = layoutCopy();
  exec(other, "UPDATE tblLayout SET GridCol = 0 WHERE OpName = 'LENGTH'");
  layout.LoadLayoutTable(other);
  EXPECT_EQ(errorNumber([&] { layout.ReadLayoutColumns("NONE"); }), db::kErrItemNotFound);
}

TEST(LayoutTable, LoadFailuresLeaveNoCopy) {
  Layout layout;
  layout.LoadLayoutTable(layoutCopy());
  ASSERT_TRUE(layout.IsLoaded());
  EXPECT_NE(errorNumber([&] { layout.LoadLayoutTable("C:\\nowhere\\Layout.mdb"); }), 0);
  EXPECT_FALSE(layout.IsLoaded());
  EXPECT_EQ(layout.GetGridLabel(2), "");
  EXPECT_NE(errorNumber([&] { layout.ReadLayoutColumns("NONE"); }), 0);
}

TEST(LayoutTable, OrigQtyRowIsAddedOnceAndHiddenInSingleListMode) {
  enum Existing { None, AddedShown, AddedHidden };
  struct Case {
    Existing existing;
    bool single;
    bool shown;
  };
  const std::vector<Case> cases = {{None, false, true},       {None, true, false},
                                   {AddedShown, true, false}, {AddedShown, false, true},
                                   {AddedHidden, false, false}};  // never shown again
  for (const auto& k : cases) {
    std::string db = layoutCopy();
    if (k.existing != None) EnsureOrigQtyLayoutRow(db, k.existing == AddedHidden);
    EnsureOrigQtyLayoutRow(db, k.single);
    auto c = db::Connection::open(db, db::Origin::Own);
    db::Recordset rs = db::Recordset::openTable(c, "tblLayout", {{"DBName", db::Op::Eq, "orig_qty"}});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("GridCol").toLong(), 29);
    EXPECT_EQ(rs.value("ShowInGrid").toLong(), k.shown ? -1 : 0);
    EXPECT_EQ(rs.text("Type"), "Long");
    EXPECT_EQ(rs.text("GridLabel"), "ORIG_QTY");
    EXPECT_EQ(rs.value("ValidPrintField").toLong(), -1);
    EXPECT_EQ(rs.value("SortItem").toLong(), 0);
    c->close();
    Layout layout;
    layout.LoadLayoutTable(db);
    layout.ReadLayoutColumns("NONE");
    EXPECT_EQ(layout.GetNumGridCols(), 28);
    EXPECT_EQ(layout.GetDBNameByGridCol(29), "ORIG_QTY");
    EXPECT_EQ(layout.GetShowInGrid(29), k.shown);
  }
}

// The column names of those that keep no layout of their own: nothing is read before the first
// lookup (one that fails is tried again at the next), and the copy read then answers after.
TEST(LayoutColumnNames, ReadAtTheFirstLookupAndKeptFromThenOn) {
  DataFolders folders;
  folders.useForTests("C:\\Data", false);
  std::filesystem::create_directories(test::home() / "C" / "Data");
  LayoutColumnNames names(folders);
  EXPECT_NE(errorNumber([&] { names.ByIDNum(1); }), 0);
  const std::string path = folders.LayoutDbPath();
  ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(), path));
  Layout direct;
  direct.LoadLayoutTable(path);
  for (long gridCol : {2L, 3L, 28L, 50L})
    EXPECT_EQ(names.ByGridCol(gridCol), direct.GetDBNameByGridCol(gridCol)) << gridCol;
  exec(path, "UPDATE tblLayout SET DBName = 'RENAMED'");
  for (long id : {1L, 7L, 33L, 999L}) EXPECT_EQ(names.ByIDNum(id), direct.GetDBNameByIDNum(id)) << id;
  EXPECT_EQ(names.ByGridCol(2), direct.GetDBNameByGridCol(2));
}

}  // namespace
}  // namespace tsst::cutlist
