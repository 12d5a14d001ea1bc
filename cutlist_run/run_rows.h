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
// shrink under it. The run screen's grid shows them as they are.
#include <string>
#include <vector>

namespace tsst::cutlist_run {

class RunRows {
 public:
  static constexpr int kFixedRows = 2;  // the summary and the titles

  RunRows();

  int Rows() const { return static_cast<int>(rows_.size()); }
  int Cols() const { return cols_; }
  // New rows and columns are empty, plain and unselected. A current row or column that no
  // longer exists is dropped (no row is current then).
  void setRows(int n);
  void setCols(int n);

  const std::string& Text(int row, int col) const;
  void setText(int row, int col, std::string text);
  long Data(int row) const;
  void setData(int row, long value);
  bool Struck(int row) const;
  void setStruck(int row, bool on);
  bool Selected(int row) const;
  void setSelected(int row, bool on);
  bool ColHidden(int col) const;
  void setColHidden(int col, bool hidden);

  // The current row and column; -1 when none is current.
  int Current() const { return currentRow_; }
  int CurrentCol() const { return currentCol_; }
  // Makes a part row current, in the column current before (column 1 when none was).
  void setCurrent(int row);
  // The operator's move, to any cell of a part row.
  void setCurrentCell(int row, int col);
  void clearCurrent();

 private:
  struct Row {
    std::vector<std::string> cells;
    long data = 0;
    bool struck = false;
    bool selected = false;
  };
  void checkRow(int row) const;
  void checkCol(int col) const;

  std::vector<Row> rows_;
  std::vector<bool> hidden_;
  int cols_ = 2;
  int currentRow_ = -1;
  int currentCol_ = -1;
};

}  // namespace tsst::cutlist_run
