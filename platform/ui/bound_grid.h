#pragma once
// A grid bound to a recordset: it shows the recordset's rows (those its filter passes, in its
// order) and writes the operator's edits and removals through it, so each reaches the file at
// once. Rows are not copied: the grid asks the recordset for the cells it paints, so a table of
// tens of thousands of rows costs no more to show than the rows in view.
//
// Numbering as the unbound grid (platform/ui/grid.h): row 0 is the heading row, column 0 the
// fixed column; grid row r is the recordset's shown row r - 1 and grid column c its field c - 1.
// Rows() and Cols() count the heading row and fixed column.
//
// A heading reads the field's name until it is renamed. A Yes/No field shows a check box. The
// operator selects rows as in the unbound grid (a click, Ctrl and Shift for several); the
// selected rows are given top to bottom. An edit that the recordset refuses (a text in a number
// field, a write that fails) leaves the row as the file holds it and is handed to EditFailed.
//
// The recordset belongs to the caller and must outlive the binding (unbind with nullptr before
// it goes). Writing through the grid moves the recordset's current row to the row written;
// reading never does. Whoever changes the recordset's rows behind the grid calls Refresh.
//
// Errors: a row or column outside the grid raises station error 381 "Invalid property array
// index".
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/twips.h"

class QTableView;

namespace vb {
class Error;
}
namespace tsst::db {
class Recordset;
}

namespace tsst::ui {

class BoundGridModel;

class BoundGrid : public QWidget {
  Q_OBJECT
 public:
  explicit BoundGrid(QWidget* parent = nullptr);
  ~BoundGrid() override;

  // Binds the grid to a recordset (nullptr: unbound, no data rows). Binding starts afresh:
  // headings read the field names, no column is hidden or has a drop-down list, nothing is
  // selected.
  void setDataSource(db::Recordset* rs);
  db::Recordset* DataSource() const;

  int Rows() const;
  int Cols() const;

  // The cell's text as the recordset shows its value ("" for Null, "True"/"False" for Yes/No);
  // row 0 the heading, column 0 empty.
  QString TextMatrix(int row, int col) const;
  // Writes a data cell through the recordset (as the operator's edit does); row 0 renames the
  // heading. A refused value throws the recordset's error and leaves the row as it was.
  void setTextMatrix(int row, int col, const QString& text);

  bool Editable() const;
  void setEditable(bool on);

  bool ColHidden(int col) const;
  void setColHidden(int col, bool hidden);
  double ColWidth(int col) const;
  void setColWidth(int col, double twips);
  // Fits the widths of columns col1 to col2 to the heading and the rows in view.
  void AutoSize(int col1, int col2);

  // A column's drop-down list, entries joined by "|" ("" for none). An entry "#id;text" shows
  // text for a cell that holds id and writes id when chosen; a plain entry is both. The cell
  // of such a column shows (and TextMatrix gives) the entry's text; setTextMatrix takes an
  // entry's text or a value. Binding starts without lists.
  QString ColComboList(int col) const;
  void setColComboList(int col, const QString& list);

  // The current row (-1 when none).
  int Row() const;
  void setRow(int row);
  // The current column (-1 when none).
  int Col() const;
  // Makes the data cell current and selects it alone (the rows selected before are let go).
  void SelectCell(int row, int col);
  // Scrolls the grid so that the cell is in view.
  void ShowCell(int row, int col);

  bool IsSelected(int row) const;
  void setIsSelected(int row, bool selected);
  // The selected data rows, top to bottom.
  int SelectedRows() const;
  int SelectedRow(int index) const;
  // All of them at once (a selection of every row of a long list is read once, not per row).
  std::vector<int> SelectedRowList() const;

  // Deletes the row's record through the recordset (from the file at once) and takes the row out.
  // The other selected rows stay selected, however they were selected; those below move up.
  void RemoveItem(int row);
  // Shows the recordset's rows again as they are now (after a change made past the grid).
  void Refresh();

  // Events: an edit about to begin (cancel refuses it), an edit written, an edit refused. With
  // no EditFailed the refusal is shown in an OK-only message box "Error: n, description, source".
  std::function<void(int row, int col, bool& cancel)> BeforeEdit;
  std::function<void(int row, int col)> AfterEdit;
  std::function<void(const vb::Error& error)> EditFailed;

  // The table view inside, for operator-style tests, and a data cell's rectangle in its viewport
  // (empty for a fixed or hidden cell).
  QTableView* view() const;
  QRect cellRect(int row, int col) const;

 private:
  friend class BoundGridModel;
  void checkRow(int row) const;
  void checkCol(int col) const;
  void editRefused(const vb::Error& e);

  std::unique_ptr<BoundGridModel> model_;
  QTableView* view_;
};

// A bound grid placed at its design place (twips, within parent) and named.
BoundGrid* addBoundGrid(QWidget* parent, const QString& name, const TwRect& r);

}  // namespace tsst::ui
