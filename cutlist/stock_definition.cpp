#include "cutlist/stock_definition.h"

namespace tsst::cutlist {

namespace {

bool validIndex(const std::vector<FieldEntry>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size();
}

bool moveAcross(std::vector<FieldEntry>& from, std::vector<FieldEntry>& to, int selected) {
  if (!validIndex(from, selected)) return false;
  to.push_back(from[static_cast<size_t>(selected)]);
  from.erase(from.begin() + selected);
  return true;
}

}  // namespace

void StockDefinition::Open(const std::string& layoutDbPath) {
  Close();
  auto conn = db::Connection::open(layoutDbPath, db::Origin::Own);
  // SortItem is stored as -1 / 0, so the chosen rows come first, each list in its own order;
  // IDNum keeps the table's order among equals.
  db::Recordset rs = db::Recordset::query(
      conn,
      "SELECT IDNum, GridLabel, SortItem FROM tblLayout WHERE CanUseForSort <> 0"
      " ORDER BY SortItem, SortOrder, IDNum");
  std::vector<FieldEntry> possibles, stockDef;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    FieldEntry e{rs.text("GridLabel"), static_cast<long>(rs.value("IDNum").toLong())};
    (rs.value("SortItem").toBool() ? stockDef : possibles).push_back(std::move(e));
  }
  conn_ = std::move(conn);
  possibles_ = std::move(possibles);
  stockDef_ = std::move(stockDef);
}

void StockDefinition::Close() {
  if (conn_) conn_->close();
  conn_.reset();
  possibles_.clear();
  stockDef_.clear();
}

bool StockDefinition::MoveLeftToRight(int selected) {
  return moveAcross(possibles_, stockDef_, selected);
}

bool StockDefinition::MoveRightToLeft(int selected) {
  return moveAcross(stockDef_, possibles_, selected);
}

bool StockDefinition::ShiftUp(int selected) {
  if (!validIndex(stockDef_, selected) || selected == 0) return false;
  std::swap(stockDef_[static_cast<size_t>(selected)], stockDef_[static_cast<size_t>(selected - 1)]);
  return true;
}

bool StockDefinition::ShiftDown(int selected) {
  if (!validIndex(stockDef_, selected) || static_cast<size_t>(selected) + 1 >= stockDef_.size())
    return false;
  std::swap(stockDef_[static_cast<size_t>(selected)], stockDef_[static_cast<size_t>(selected + 1)]);
  return true;
}

StockDefinition::Outcome StockDefinition::Apply() {
  if (stockDef_.empty()) return Outcome::Empty;
  if (!conn_) throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.",
                              db::kErrSource);
  // Resetting every row and then setting the chosen ones must reach the file together: a
  // failure half-way would leave the list with no stock definition at all.
  db::Transaction t(*conn_);
  conn_->execute("UPDATE tblLayout SET SortOrder = 0, SortItem = 0 WHERE CanUseForSort <> 0");
  long order = 0;
  for (const FieldEntry& e : stockDef_)
    conn_->execute(
        "UPDATE tblLayout SET SortItem = -1, SortOrder = ? WHERE IDNum = ? AND CanUseForSort <> 0",
        {db::Value(++order), db::Value(e.idNum)});
  t.commit();
  return Outcome::Written;
}

}  // namespace tsst::cutlist
