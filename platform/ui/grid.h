#pragma once
// The unbound grid of the station's screens: a table of text cells addressed by row and column
// from 0, where row 0 and column 0 may be fixed (headings that never scroll, never edited and
// never selected). Rows() and Cols() count the fixed row and column, so TextMatrix(0, c) is the
// heading of column c and row 1 is the first data row, as every screen numbers them.
//
// Beside the text a cell carries a back and a text colour and a strike-through flag, set over ranges; a
// column can be made a check-box column or given a drop-down list of entries; a data row has a
// selection flag. Widths and heights are in twips.
//
// The operator works the grid as usual: a click makes a cell current and selects its row (Ctrl
// adds or removes a row, Shift a range); a double click, F2 or typing starts an edit of an
// editable grid; a cell of a drop-down column opens its list; a click or Space toggles a check
// box. Setting Row or Col by code moves the current cell without changing any selection flag.
// A new grid (50 rows, 10 columns, one fixed row and column) has no current cell until code or
// the operator makes one current.
//
// Events (each runs synchronously, inside the call or operator action that caused it):
// - RowColChange: the current cell's row or column has changed, by the operator or by code
//   (setRow, setCol, rows removed under it, a sort moving it). It runs once per change and never
//   when the value set equals the current one. With a mouse or key action, the selection flags
//   are already updated when it runs.
// - BeforeEdit(row, col, cancel): an edit is about to begin, or a check box about to toggle;
//   setting cancel leaves the cell as it is and opens no editor.
// - AfterEdit(row, col): an edit ended with its text stored (Enter, leaving the cell, a check box
//   toggled, FinishEdit from ComboCloseUp); it runs whether or not the text changed. An edit
//   abandoned with Esc stores nothing and raises no AfterEdit.
// - ComboCloseUp(row, col, finishEdit): a cell's drop-down list has closed (an entry chosen or
//   the list dismissed); the chosen entry is the editor's value. Setting finishEdit stores it and
//   ends the edit at once (AfterEdit follows); otherwise the edit stays open.
//
// Errors: a row or column outside the grid raises station error 381 "Invalid property array
// index"; a negative count or a fixed count out of range raises error 5.
//
// Rows from a source: a grid can show data rows it does not hold (GridRows, setRowSource), as
// a list of tens of thousands of lines is shown. The grid then asks the source for the cells it
// paints, measures or is asked about, so that showing them costs no more than the rows in view;
// its fixed rows stay its own. The source's owner tells the grid when its rows were written
// anew (SourceReset) or changed (SourceRowsChanged). While a source shows, the data rows are the
// source's to change: writing their texts, looks or data, sorting them, changing the count of
// rows or fixed rows through the grid raises error 5.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/twips.h"

class QTableView;

namespace tsst::ui {

class GridModel;
class GridView;

// A data cell's look as a source gives it: colours as setCellBackColor takes them (the top bit
// set: the grid's own colour) and the strike-through.
struct GridCellLook {
  uint32_t back = 0x80000000u;
  uint32_t fore = 0x80000000u;
  bool strike = false;
};

// Data rows a grid shows without holding them. Rows and columns are numbered as the grid numbers
// them (the first data row is the grid's FixedRows()).
class GridRows {
 public:
  virtual ~GridRows() = default;
  // The data rows.
  virtual int count() const = 0;
  // A data cell's text in UTF-8, valid until the rows change.
  virtual std::string_view text(int row, int col) const = 0;
  virtual GridCellLook look(int row, int col) const = 0;
  // The number kept with the row (RowData).
  virtual long data(int row) const = 0;
  // Every data row's text of a column in row order, the first being grid row first (valid until
  // the rows change), for a fit of the column's width; a source that holds its texts by column
  // hands them over in one pass.
  virtual void columnTexts(int first, int col, std::vector<std::string_view>& out) const;
  // The data rows (numbered as the grid numbers them) among which a column's widest text lies,
  // a bounded number the source keeps as its rows are set, appended in any order; false when it
  // keeps none, and a fit reads every text of the column.
  virtual bool widestRows(int col, std::vector<int>& out) const {
    (void)col;
    (void)out;
    return false;
  }
};

class Grid : public QWidget {
  Q_OBJECT
 public:
  explicit Grid(QWidget* parent = nullptr);
  ~Grid() override;

  // Counts, fixed row and column included. New rows and columns are empty, plain, unselected.
  int Rows() const;
  void setRows(int n);
  int Cols() const;
  void setCols(int n);
  // Fixed rows 0 to 2, fixed columns 0 or 1 (default 1 and 1). With two fixed rows the heading
  // shows row 0 as a band above row 1.
  int FixedRows() const;
  void setFixedRows(int n);
  int FixedCols() const;
  void setFixedCols(int n);

  QString TextMatrix(int row, int col) const;
  void setTextMatrix(int row, int col, const QString& text);

  // Whether the operator may edit the data cells (default False). BeforeEdit can refuse single
  // cells.
  bool Editable() const;
  void setEditable(bool on);

  bool ColHidden(int col) const;
  void setColHidden(int col, bool hidden);
  double ColWidth(int col) const;
  void setColWidth(int col, double twips);
  // The height of a row; 0 while the row is hidden.
  double RowHeight(int row) const;
  // A hidden data row takes no room and is not shown; its cells keep their texts. A fixed row
  // is never hidden (setting it is ignored).
  bool RowHidden(int row) const;
  void setRowHidden(int row, bool hidden);
  // Fits the widths of columns col1 to col2 to their texts (heading included); hidden columns
  // keep their width.
  void AutoSize(int col1, int col2);
  void AutoSize(int col) { AutoSize(col, col); }

  // The current cell; -1 when there is none (no data row, or the current row was removed).
  int Row() const;
  void setRow(int row);
  int Col() const;
  void setCol(int col);
  // No cell is current any more (Row() and Col() are -1); RowColChange runs when one was.
  void clearCurrent();

  // The selection flag of a data row (False for a fixed row).
  bool IsSelected(int row) const;
  void setIsSelected(int row, bool selected);
  // The selected data rows, top to bottom.
  int SelectedRows() const;
  int SelectedRow(int index) const;

  // Back colour (&H00BBGGRR&) and strike-through over the cells row1..row2 x col1..col2 (either
  // order). A colour with the top bit set returns the cells to the grid's own back colour.
  void setCellBackColor(int row1, int col1, int row2, int col2, uint32_t bgr);
  uint32_t CellBackColor(int row, int col) const;  // the system colour when none is set
  // Text colour over the same kind of range; the system colour when none is set.
  void setCellForeColor(int row1, int col1, int row2, int col2, uint32_t bgr);
  uint32_t CellForeColor(int row, int col) const;
  void setCellFontStrikethru(int row1, int col1, int row2, int col2, bool on);
  bool CellFontStrikethru(int row, int col) const;

  // A check-box column shows a check box instead of text. Its cells read "True" or "False";
  // setting a cell's text checks it when the text is "True" (any case) or a number other than 0.
  bool ColCheckBox(int col) const;
  void setColCheckBox(int col, bool on);
  bool Checked(int row, int col) const;
  void setChecked(int row, int col, bool on);

  // How a column's texts (its heading too) sit in their cells; all are vertically centred.
  enum class Align { LeftCenter, CenterCenter, RightCenter };
  Align ColAlignment(int col) const;
  void setColAlignment(int col, Align align);

  // A drop-down list for the column's cells: its entries separated by "|" ("1|2|3"); the
  // operator can only choose an entry. Empty: plain text editing.
  QString ColComboList(int col) const;
  void setColComboList(int col, const QString& list);

  // Sorts the data rows by the texts of one column, stably: numbers by value, before other texts,
  // which compare without regard to case. Each row keeps its cells, colours, selection flag
  // and check boxes; the current cell stays on its row.
  enum class SortOrder { GenericAscending, GenericDescending };
  void Sort(int col, SortOrder order = SortOrder::GenericAscending);

  // Scrolls so that the cell is in view; the first data row in view.
  void ShowCell(int row, int col);
  int TopRow() const;
  // Scrolls so that the row is the first data row in view (as far as the rows below allow); a
  // fixed row scrolls to the top.
  void setTopRow(int row);
  // The row is wholly in view (fixed rows always are).
  bool RowIsVisible(int row) const;

  // A number kept with each row (0 for a new row); it goes with its row when the rows are sorted.
  long RowData(int row) const;
  void setRowData(int row, long value);

  // Outer size and the size inside the borders and scroll bars, fixed row and column included
  // (twips, as laid out).
  double Width() const;
  double Height() const;
  void setWidth(double twips);
  void setHeight(double twips);
  double ClientWidth() const;
  double ClientHeight() const;

  // Events (one handler each; set to an empty function to remove).
  std::function<void()> RowColChange;
  std::function<void(int row, int col, bool& cancel)> BeforeEdit;
  std::function<void(int row, int col)> AfterEdit;
  std::function<void(int row, int col, bool& finishEdit)> ComboCloseUp;

  // Shows the data rows of a source (nullptr: rows of its own again, none at first); the source
  // must outlive the binding. The current cell is dropped when it was on a data row.
  void setRowSource(const GridRows* rows);
  const GridRows* rowSource() const;
  // The source's rows were written anew (their count may have changed): every data row is
  // plain and unselected, the current cell is dropped when it was on a data row, as setRows
  // does with rows of the grid's own.
  void SourceReset();
  // The source's rows row1 to row2 changed their texts or looks; selection and current cell stay.
  void SourceRowsChanged(int row1, int row2);

  // The table view inside, for operator-style tests (clicks on its viewport).
  QTableView* view() const;
  // The data cell's rectangle in the view's viewport (empty for a fixed or hidden cell).
  QRect cellRect(int row, int col) const;

 private:
  friend class GridView;
  friend class GridDelegate;
  void checkRow(int row) const;
  void checkCol(int col) const;
  void checkCell(int row, int col) const;
  // Raises error 5 when a source shows data rows from row on (writes to them are the source's).
  void checkOwnRows(int row) const;
  // Runs set on every cell of the range (corners in either order, both checked), then redraws.
  void eachCell(int row1, int col1, int row2, int col2,
                const std::function<void(int row, int col)>& set);
  void reportCurrent();
  void applyColumns();
  void operatorToggle(int row, int col);
  void layOutNow() const;
  bool askBeforeEdit(int row, int col);

  std::unique_ptr<GridModel> model_;
  GridView* view_;
  int lastRow_ = -1, lastCol_ = -1;
  int holdEvents_ = 0;  // > 0 while an operator action is under way
  int fixedColWidthPx_ = -1;
};

// A grid placed at its design place (twips, within parent) and named.
Grid* addGrid(QWidget* parent, const QString& name, const TwRect& r);

}  // namespace tsst::ui
