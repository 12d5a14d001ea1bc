#pragma once
// The stock definition: which layout fields divide a parts list into part groupings, in which
// order. The rows that may define stock (CanUseForSort) are offered in two lists: the available
// fields and the chosen ones, first item at the top. Moves and shifts change only the two lists;
// Apply writes the choice into tblLayout as its sort items (SortItem, SortOrder).
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tsst::cutlist {

// One list entry: the field's grid label as the operator sees it and the row's IDNum.
struct FieldEntry {
  std::string label;
  long idNum = 0;
  bool operator==(const FieldEntry&) const = default;
};

inline constexpr const char* kStockDefinitionCaption = "Stock Definition Message";
inline constexpr const char* kStockDefinitionEmpty =
    "YOU MUST HAVE AT LEAST ONE FIELD IN THE STOCK DEFINITION.";
inline constexpr const char* kStockDefinitionUpdated = "STOCK DEFINITION HAS BEEN UPDATED.";
inline constexpr const char* kStockDefinitionNotUpdated = "STOCK DEFINITION WAS NOT UPDATED.";

class StockDefinition {
 public:
  // Opens the layout database and fills the two lists from the rows that may define stock: the
  // chosen ones in their SortOrder on the right, the others in table order on the left. Any
  // earlier connection and lists are released first. Errors of the database pass on.
  void Open(const std::string& layoutDbPath);
  // Releases the connection and empties both lists.
  void Close();
  bool isOpen() const { return conn_ != nullptr; }

  const std::vector<FieldEntry>& possibles() const { return possibles_; }
  const std::vector<FieldEntry>& stockDef() const { return stockDef_; }

  // The list moves, given the selected entry's index (-1: none). Each returns whether anything
  // moved; with no selection, or nowhere to go, nothing changes.
  bool MoveLeftToRight(int selected);  // ">": to the end of the stock definition
  bool MoveRightToLeft(int selected);  // "<": back to the end of the available fields
  bool ShiftUp(int selected);
  bool ShiftDown(int selected);

  enum class Outcome { Written, Empty };
  // Writes the stock definition: every row that may define stock loses its place, then the
  // chosen rows get SortItem True and SortOrder 1, 2, ... in list order. An empty definition is
  // refused and writes nothing. The whole write is one transaction: when any part fails the
  // layout keeps what it held and the database error passes on.
  Outcome Apply();

 private:
  std::shared_ptr<db::Connection> conn_;
  std::vector<FieldEntry> possibles_;
  std::vector<FieldEntry> stockDef_;
};

}  // namespace tsst::cutlist
