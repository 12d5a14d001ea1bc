#include "cutlist_run/run_rows.h"

#include "platform/vb/vb.h"

namespace tsst::cutlist_run {

namespace {
vb::Error badIndex() { return vb::Error(381, "Invalid property array index"); }
}  // namespace

RunRows::RunRows() : rows_(kFixedRows), hidden_(2, false) {
  for (Row& r : rows_) r.cells.resize(static_cast<size_t>(cols_));
}

void RunRows::checkRow(int row) const {
  if (row < 0 || row >= Rows()) throw badIndex();
}

void RunRows::checkCol(int col) const {
  if (col < 0 || col >= cols_) throw badIndex();
}

void RunRows::setRows(int n) {
  if (n < 0) throw vb::invalidArgumentError();
  if (currentRow_ >= n) clearCurrent();
  rows_.resize(static_cast<size_t>(n));
  for (Row& r : rows_) r.cells.resize(static_cast<size_t>(cols_));
}

void RunRows::setCols(int n) {
  if (n < 0) throw vb::invalidArgumentError();
  if (currentCol_ >= n) clearCurrent();
  cols_ = n;
  hidden_.resize(static_cast<size_t>(n), false);
  for (Row& r : rows_) r.cells.resize(static_cast<size_t>(n));
}

const std::string& RunRows::Text(int row, int col) const {
  checkRow(row);
  checkCol(col);
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
}

void RunRows::setText(int row, int col, std::string text) {
  checkRow(row);
  checkCol(col);
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)] = std::move(text);
}

long RunRows::Data(int row) const {
  checkRow(row);
  return rows_[static_cast<size_t>(row)].data;
}

void RunRows::setData(int row, long value) {
  checkRow(row);
  rows_[static_cast<size_t>(row)].data = value;
}

bool RunRows::Struck(int row) const {
  checkRow(row);
  return rows_[static_cast<size_t>(row)].struck;
}

void RunRows::setStruck(int row, bool on) {
  checkRow(row);
  rows_[static_cast<size_t>(row)].struck = on;
}

bool RunRows::Selected(int row) const {
  checkRow(row);
  return row >= kFixedRows && rows_[static_cast<size_t>(row)].selected;
}

void RunRows::setSelected(int row, bool on) {
  checkRow(row);
  if (row < kFixedRows) return;
  rows_[static_cast<size_t>(row)].selected = on;
}

bool RunRows::ColHidden(int col) const {
  checkCol(col);
  return hidden_[static_cast<size_t>(col)];
}

void RunRows::setColHidden(int col, bool hidden) {
  checkCol(col);
  hidden_[static_cast<size_t>(col)] = hidden;
}

void RunRows::setCurrent(int row) {
  setCurrentCell(row, currentCol_ >= 0 ? currentCol_ : 1);
}

void RunRows::setCurrentCell(int row, int col) {
  checkRow(row);
  checkCol(col);
  if (row < kFixedRows) throw badIndex();
  currentRow_ = row;
  currentCol_ = col;
}

void RunRows::clearCurrent() {
  currentRow_ = -1;
  currentCol_ = -1;
}

}  // namespace tsst::cutlist_run
