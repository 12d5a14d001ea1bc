#pragma once
// The rows of the open list the run shows, as plain data: row 0 is the summary of the grouping
// shown, row 1 the column titles, the grouping's part rows follow from row 2. A cell holds the
// text the run screen's grid shows; column 0 is the part's AutoIDNum and column 1 the row's kind
// ("1" a part row, "0" the summary), both hidden. Each row keeps its grouping number, whether it
// is struck through (columns 1 to the last) and whether it is selected; at most one row is
// current, the row the operator or the run moved to.
//
// The rows behave as the grid they stand for: a row or column outside them raises error 381,
// the summary and title rows are never selected, and the current row is lost when the rows
// shrink under it. The run screen's grid shows them as they are, reading the cells it paints.
//
// A grouping of a hundred thousand lines is read off the loop into PartRows (each column's texts
// in one block) and taken in whole; a cell written afterwards is kept beside its column. A copy
// shares the columns read, so that work off the loop can read the rows as they stood.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tsst::cutlist_run {

// A cell as the grid shows it, digit grouping included; nothing when it is not a number.
std::optional<double> ShownNumber(std::string_view cell);

// A text's width in a common proportional font (thousandths of its size, kerning aside): what
// ranks a column's texts for the fit of its width. A character beyond ASCII counts as wider than
// any ASCII one.
uint32_t TextWeight(std::string_view text);

// The texts of one column of part rows, in one block. As texts are added it keeps the ones that
// may be the widest (by TextWeight), so that fitting the column's width measures those alone.
class TextColumn {
 public:
  // How many widest texts a column keeps.
  static constexpr size_t kWidest = 32;

  void reserve(size_t rows, size_t chars);
  void push_back(std::string_view text);
  size_t size() const { return ends_.size(); }
  std::string_view operator[](size_t i) const {
    const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(chars_).substr(begin, ends_[i] - begin);
  }
  // The indexes of the widest texts kept (at most kWidest, in no order).
  void widest(std::vector<uint32_t>& out) const;

 private:
  std::string chars_;
  std::vector<uint32_t> ends_;
  // (weight, index), the least weight first (a heap).
  std::vector<std::pair<uint32_t, uint32_t>> widest_;
};

class RunRows {
 public:
  static constexpr int kFixedRows = 2;  // the summary and the titles

  // Part rows as they are read: the texts by column (a column may be null: empty texts) and
  // which rows are struck through.
  struct PartRows {
    int count = 0;
    std::vector<std::shared_ptr<const TextColumn>> columns;
    std::vector<bool> struck;
  };

  RunRows();

  int Rows() const { return kFixedRows + parts_; }
  int Cols() const { return cols_; }
  // Never fewer than the two fixed rows (error 5). New rows and columns are empty, plain and
  // unselected. A current row or column that no longer exists is dropped (no row is current
  // then).
  void setRows(int n);
  void setCols(int n);

  // A cell's text; View gives it without a copy, valid until the rows change.
  std::string Text(int row, int col) const { return std::string(View(row, col)); }
  std::string_view View(int row, int col) const;
  // Every part row's text of a column in row order, appended in one pass (valid as View's).
  void PartTexts(int col, std::vector<std::string_view>& out) const;
  // The part rows among which the widest text of a column is (the widest its texts kept as they
  // were read, and of the cells written since), a bounded number, appended in no order.
  void WidestPartRows(int col, std::vector<int>& out) const;
  void setText(int row, int col, std::string text);
  long Data(int row) const;
  void setData(int row, long value);
  bool Struck(int row) const;
  void setStruck(int row, bool on);
  bool Selected(int row) const;
  void setSelected(int row, bool on);
  bool ColHidden(int col) const;
  void setColHidden(int col, bool hidden);

  // The part rows replaced by rows read in one go, each of grouping data, plain and unselected.
  // The current row is dropped when it no longer exists.
  void setPartRows(PartRows rows, long data);
  // A column's texts of every part row replaced at once (as many as there are part rows).
  void setPartColumn(int col, std::shared_ptr<const TextColumn> texts);

  // The current row and column; -1 when none is current.
  int Current() const { return currentRow_; }
  int CurrentCol() const { return currentCol_; }
  // Makes a part row current, in the column current before (column 1 when none was).
  void setCurrent(int row);
  // The operator's move, to any cell of a part row.
  void setCurrentCell(int row, int col);
  void clearCurrent();

 private:
  void checkRow(int row) const;
  void checkCol(int col) const;
  size_t at(int row) const { return static_cast<size_t>(row); }

  int cols_ = 2;
  int parts_ = 0;
  std::vector<std::vector<std::string>> fixed_;  // the summary and the titles
  // The part rows' texts: each column as read, and the cells written since, by column and row.
  std::vector<std::shared_ptr<const TextColumn>> columns_;
  std::vector<std::unordered_map<int, std::string>> written_;
  std::vector<long> data_;  // every row's
  std::vector<bool> struck_, selected_;
  std::vector<bool> hidden_;
  int currentRow_ = -1;
  int currentCol_ = -1;
};

}  // namespace tsst::cutlist_run
