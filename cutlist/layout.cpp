/*
 * Reads tblLayout into a disconnected recordset and a plain row list, then answers from these. The
 * recordset serves the filtered and sorted passes of ReadLayoutColumns and BuildSortItems, while
 * the row list with its two hash indexes serves the lookups by GridCol and IDNum. Both orders must
 * agree: whenever the recordset is sorted by SortOrder, the indexes are rebuilt in that order too.
 * EnsureOrigQtyLayoutRow stands apart and changes the database itself, so it has to run before the
 * load to be seen.
 */
#include "cutlist/layout.h"

#include <algorithm>

namespace tsst::cutlist {

namespace {

constexpr const char* kSource = "TSST layout";

// A null cell counts as 0, which is also the value the roles have when no column was found.
long longOrZero(const db::Value& v) { return v.isNull() ? 0 : static_cast<long>(v.toLong()); }
bool boolOrFalse(const db::Value& v) { return !v.isNull() && v.toBool(); }

}  // namespace

Layout& LayoutColumnNames::loaded() {
  // A failed load leaves IsLoaded false, so the next lookup comes through here and tries again.
  if (!layout_.IsLoaded()) layout_.LoadLayoutTable(folders_.LayoutDbPath());
  return layout_;
}

db::Recordset& Layout::copy() {
  if (!copy_) throw vb::Error(91, "The layout table has not been loaded.", kSource);
  return *copy_;
}

void Layout::LoadLayoutTable(const std::string& layoutDbPath) {
  // The old copy and rows go before the file is opened, so that after a failure no lookup answers
  // from the earlier layout.
  copy_.reset();
  rows_.clear();
  gridColIndex_.clear();
  idNumIndex_.clear();

  db::Recordset rs;
  {
    auto conn = db::Connection::open(layoutDbPath, db::Origin::Own);
    rs = db::Recordset::openTable(conn, "tblLayout").disconnected();
  }  // the connection is closed here; the copy lives on without it

  std::vector<Row> rows;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    Row r;
    r.IDNum = longOrZero(rs.value("IDNum"));
    r.DBName = rs.text("DBName");
    // Kept apart from the text because GetDBNameByIDNum must raise error 94 for a null name, while
    // the lookup by grid column returns the text as it is.
    r.DBNameNull = rs.value("DBName").isNull();
    r.GridCol = longOrZero(rs.value("GridCol"));
    r.ShowInGrid = boolOrFalse(rs.value("ShowInGrid"));
    r.GridLabel = rs.text("GridLabel");
    r.SortOrder = longOrZero(rs.value("SortOrder"));
    rows.push_back(std::move(r));
  }
  rows_ = std::move(rows);
  reindex(false);
  rs.moveFirst();
  // Set last, so that IsLoaded turns true only when every row has been read and indexed.
  copy_ = std::move(rs);
}

void Layout::reindex(bool bySortOrder) {
  // The lookups run per grid cell: index the rows once, the first row of a GridCol or IDNum
  // answering as it would in the copy's current order.
  std::vector<size_t> order(rows_.size());
  // Starts with the table's order; the stable sort then keeps that order among rows of equal
  // SortOrder.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (bySortOrder)
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rows_[a].SortOrder < rows_[b].SortOrder; });
  gridColIndex_.clear();
  idNumIndex_.clear();
  for (size_t i : order) {
    // emplace leaves an existing key alone, so the first row in this order wins. If two rows share
    // GridCol 5 with SortOrder 2 and 1, the first in the table answers after the load, and the one
    // with SortOrder 1 after sorting.
    gridColIndex_.emplace(rows_[i].GridCol, i);
    idNumIndex_.emplace(rows_[i].IDNum, i);
  }
}

void Layout::ReadLayoutColumns(const std::string& secondaryOperationDBName) {
  db::Recordset& rs = copy();
  // A role that finds no row must not keep a column from an earlier layout.
  quantityGridCol_ = 0;
  lengthGridCol_ = 0;
  quantityDBName_.clear();
  lengthDBName_.clear();

  // An earlier BuildSortItems left the copy filtered and sorted; without this a repeated call
  // could pick a role from a different row than the first call did.
  rs.clearSort();
  rs.setFilter({{"GridCol", db::Op::Gt, 1}});
  numGridCols_ = rs.recordCount();

  rs.setFilter({{"OpName", db::Op::Eq, "QUANTITY"}});
  if (!rs.eof()) {
    quantityGridCol_ = longOrZero(rs.value("GridCol"));
    quantityDBName_ = rs.text("DBName");
  }
  rs.setFilter({{"OpName", db::Op::Eq, "LENGTH"}});
  if (!rs.eof()) {
    lengthGridCol_ = longOrZero(rs.value("GridCol"));
    lengthDBName_ = rs.text("DBName");
  }
  if (secondaryOperationDBName != "NONE" && !secondaryOperationDBName.empty()) {
    rs.setFilter({{"DBName", db::Op::Eq, secondaryOperationDBName}});
    if (!rs.eof()) secondaryOpGridCol_ = longOrZero(rs.value("GridCol"));
  }
  // Comes after the role lookups because it leaves the copy sorted by SortOrder.
  BuildSortItems();

  // The check runs at the end, so when it throws, the roles and sort items of the new layout have
  // already replaced the old ones. A role that found no row fails on its empty name and on its
  // grid column 0.
  auto requireRole = [](const std::string& role, const std::string& name, long gridCol) {
    if (vb::Trim(name).empty() || gridCol <= 1) {
      throw vb::Error(db::kErrItemNotFound,
                      "The layout table has no " + role + " column shown in the grid.", kSource);
    }
  };
  requireRole("QUANTITY", quantityDBName_, quantityGridCol_);
  requireRole("LENGTH", lengthDBName_, lengthGridCol_);
}

// The pointer leads into rows_ and is valid only until the next load.
const Layout::Row* Layout::byGridCol(long gridCol) const {
  auto it = gridColIndex_.find(gridCol);
  return it == gridColIndex_.end() ? nullptr : &rows_[it->second];
}

std::string Layout::GetGridLabel(long gridCol) const {
  const Row* r = byGridCol(gridCol);
  return r ? r->GridLabel : std::string();
}

bool Layout::GetShowInGrid(long gridCol) const {
  const Row* r = byGridCol(gridCol);
  return r && r->ShowInGrid;
}

std::string Layout::GetDBNameByGridCol(long gridCol) const {
  const Row* r = byGridCol(gridCol);
  return r ? r->DBName : std::string();
}

std::string Layout::GetDBNameByIDNum(long idNum) const {
  auto it = idNumIndex_.find(idNum);
  if (it == idNumIndex_.end()) return std::string();
  const Row& r = rows_[it->second];
  if (r.DBNameNull) throw vb::Error(94, "Invalid use of Null", kSource);
  return r.DBName;
}

void Layout::BuildSortItems() {
  db::Recordset& rs = copy();
  distinctSortSQL_.clear();
  sortItems_.clear();
  rs.setFilter({{"SortItem", db::Op::Ne, 0}});
  rs.setSort({{"SortOrder", db::Direction::Asc}});
  // The copy stays sorted by SortOrder, and the lookups by grid column answer in that order.
  reindex(true);
  // Without sort items the SQL text stays empty; returning here also keeps pop_back below from
  // running on an empty string.
  if (rs.recordCount() == 0) return;
  std::string names;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    SortItem it;
    it.DBName = rs.text("DBName");
    it.GridCol = longOrZero(rs.value("GridCol"));
    it.Type = rs.text("Type");
    names += db::quoteIdentifier(it.DBName) + ",";
    sortItems_.push_back(std::move(it));
  }
  // Takes off the comma after the last name: "MATERIAL","WIDTH", becomes "MATERIAL","WIDTH".
  names.pop_back();
  distinctSortSQL_ = "SELECT DISTINCT " + names + " FROM " + db::quoteIdentifier("tblParts") + " ";
}

const SortItem& Layout::item(long i) const {
  if (i < 1 || i > static_cast<long>(sortItems_.size())) {
    throw vb::Error(9, "Subscript out of range", kSource);
  }
  // Callers count from 1: item 1 is at index 0, and 0 or one past the count has already been
  // refused.
  return sortItems_[static_cast<size_t>(i - 1)];
}

void EnsureOrigQtyLayoutRow(const std::string& layoutDbPath, bool singleCutlistMode) {
  auto conn = db::Connection::open(layoutDbPath, db::Origin::Own);
  db::Recordset rs = db::Recordset::openTable(conn, "tblLayout");
  rs.setFilter({{"DBName", db::Op::Eq, "ORIG_QTY"}});
  if (!rs.eof()) {
    // Outside single cut-list mode an existing row is left as it is, even when it is hidden.
    if (singleCutlistMode) {
      rs.setValue("ShowInGrid", false);
      rs.update();
    }
    return;
  }
  rs.addNew();
  rs.setValue("DBName", "ORIG_QTY");
  rs.setValue("GridLabel", "ORIG_QTY");
  rs.setValue("Type", "Long");
  rs.setValue("GridCol", 29);
  rs.setValue("ValidPrintField", true);
  rs.setValue("ShowInGrid", !singleCutlistMode);
  rs.setValue("CanUseForSort", false);
  // Keeps the new row out of the stock definition, since BuildSortItems takes only rows whose
  // SortItem is not 0.
  rs.setValue("SortItem", false);
  rs.setValue("SortOrder", 0);
  rs.setValue("OpName", "");
  rs.update();
}

}  // namespace tsst::cutlist
