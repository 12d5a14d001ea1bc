#pragma once
// The layout table tblLayout (Layout.mdb in the data folder) says, for every parts-list column
// the station knows, which grid column shows it and under which heading, whether it is shown,
// may define stock and in which order, may be printed, its value type, and whether it is the
// quantity or the length of a part.
//
// One in-memory copy of the whole table serves every screen: LoadLayoutTable reads it,
// ReadLayoutColumns caches the roles, counts and stock-definition items, and the getters answer
// from memory without touching the database. Calling order: EnsureOrigQtyLayoutRow,
// LoadLayoutTable, ReadLayoutColumns. A caller that changes the database reloads the copy.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/data_folders.h"
#include "platform/db/database.h"

namespace tsst::cutlist {

struct SortItem {
  std::string DBName;
  long GridCol = 0;
  std::string Type;  // "Text", "Long" or "Double"
};

class Layout {
 public:
  // (Re)reads the whole table into memory. Errors pass to the caller; a failed load leaves no
  // copy.
  void LoadLayoutTable(const std::string& layoutDbPath);
  bool IsLoaded() const { return copy_.has_value(); }

  // Refreshes the cached roles, counts and stock-definition items from the copy. The QUANTITY
  // and LENGTH roles are read afresh each time; a layout without both (each in a grid column)
  // is refused with an error, so no list is opened or reloaded through a stale column.
  void ReadLayoutColumns(const std::string& secondaryOperationDBName);

  long GetNumGridCols() const { return numGridCols_; }
  long GetQuantityGridCol() const { return quantityGridCol_; }
  long GetLengthGridCol() const { return lengthGridCol_; }
  const std::string& GetQuantityDBName() const { return quantityDBName_; }
  const std::string& GetLengthDBName() const { return lengthDBName_; }
  long GetSecondaryOpGridCol() const { return secondaryOpGridCol_; }

  // Lookups on the loaded copy; when several rows match, the first in the copy's current order
  // answers: the table's order after the load, by SortOrder once the columns have been read.
  std::string GetGridLabel(long gridCol) const;     // empty when no row
  bool GetShowInGrid(long gridCol) const;           // False when no row
  std::string GetDBNameByGridCol(long gridCol) const;
  // Empty when no row has the IDNum; a row without a DBName is error 94 "Invalid use of Null".
  std::string GetDBNameByIDNum(long idNum) const;

  // Rebuilds the stock-definition items (rows with SortItem not 0, by SortOrder) and the text
  // "SELECT DISTINCT "A","B" FROM "tblParts" " (names quoted, as in every statement built).
  // That text is the selection's description and key only; queries are built from the items
  // with checked, quoted column names.
  void BuildSortItems();
  long GetNumSortItems() const { return static_cast<long>(sortItems_.size()); }
  // Items are numbered from 1; another index is error 9 "Subscript out of range".
  const std::string& GetSortItemDBName(long i) const { return item(i).DBName; }
  long GetSortItemGridCol(long i) const { return item(i).GridCol; }
  const std::string& GetSortItemType(long i) const { return item(i).Type; }
  const std::string& GetDistinctSortSQL() const { return distinctSortSQL_; }
  const std::vector<SortItem>& SortItems() const { return sortItems_; }

 private:
  struct Row {
    long IDNum = 0;
    std::string DBName;
    bool DBNameNull = false;
    long GridCol = 0;
    bool ShowInGrid = false;
    std::string GridLabel;
    long SortOrder = 0;
  };
  void reindex(bool bySortOrder);
  const SortItem& item(long i) const;
  const Row* byGridCol(long gridCol) const;
  db::Recordset& copy();

  std::optional<db::Recordset> copy_;
  std::vector<Row> rows_;
  std::unordered_map<long, size_t> gridColIndex_;
  std::unordered_map<long, size_t> idNumIndex_;

  long numGridCols_ = 0;
  long quantityGridCol_ = 0;
  long lengthGridCol_ = 0;
  std::string quantityDBName_;
  std::string lengthDBName_;
  long secondaryOpGridCol_ = 0;
  std::vector<SortItem> sortItems_;
  std::string distinctSortSQL_;
};

// The layout's column names for those that keep no layout of their own (the label settings, the
// bin lights): Layout.mdb in the data folder is read at the first lookup and that copy answers
// from then on. A load that fails passes its error on and is tried again at the next lookup.
class LayoutColumnNames {
 public:
  explicit LayoutColumnNames(const DataFolders& folders) : folders_(folders) {}
  // The DBName of the row with this IDNum ("" when none).
  std::string ByIDNum(long idNum) { return loaded().GetDBNameByIDNum(idNum); }
  // The DBName of the row shown in this grid column ("" when none).
  std::string ByGridCol(long gridCol) { return loaded().GetDBNameByGridCol(gridCol); }

 private:
  Layout& loaded();

  const DataFolders& folders_;
  Layout layout_;
};

// Adds the ORIG_QTY row to the layout database when it is missing (GridCol 29, type Long,
// printable, shown unless single cut-list mode is on), or hides an existing one in single
// cut-list mode. Works on the database, not on the copy.
void EnsureOrigQtyLayoutRow(const std::string& layoutDbPath, bool singleCutlistMode);

}  // namespace tsst::cutlist
