#include "platform/ui/grid.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "tests/support/vb_error.h"

namespace tsst::ui {
namespace {

using test::errorNumber;

// A shown grid in a window of its own, with 15 twips to the pixel, and a log of its events.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTwipsPerPixel(15);
    window_ = std::make_unique<QWidget>();
    window_->resize(700, 400);
    grid_ = addGrid(window_.get(), "fgTest", {0, 0, 9000, 5000});
    grid_->RowColChange = [this] { log_.push_back("RowColChange " + cell(grid_->Row(), grid_->Col())); };
    grid_->BeforeEdit = [this](int r, int c, bool& cancel) {
      log_.push_back("BeforeEdit " + cell(r, c));
      cancel = refuse_;
    };
    grid_->AfterEdit = [this](int r, int c) {
      log_.push_back("AfterEdit " + cell(r, c) + " " + grid_->TextMatrix(r, c).toStdString());
    };
    grid_->ComboCloseUp = [this](int r, int c, bool& finish) {
      log_.push_back("ComboCloseUp " + cell(r, c));
      finish = finishOnClose_;
    };
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override {
    window_.reset();
    setTwipsPerPixel(0);
  }

  static std::string cell(int r, int c) { return std::to_string(r) + "," + std::to_string(c); }

  // A grid of headings and data rows: "r<row>c<col>" in every data cell.
  void fill(int rows, int cols) {
    grid_->setRows(rows);
    grid_->setCols(cols);
    for (int c = 0; c < cols; ++c) grid_->setTextMatrix(0, c, QString("H%1").arg(c));
    for (int r = 1; r < rows; ++r)
      for (int c = 0; c < cols; ++c) grid_->setTextMatrix(r, c, QString("r%1c%2").arg(r).arg(c));
    log_.clear();
  }

  QWidget* viewport() const { return grid_->view()->viewport(); }
  void click(int r, int c, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(viewport(), Qt::LeftButton, mods, grid_->cellRect(r, c).center());
  }
  void doubleClick(int r, int c) {
    // The press and release of the first click, then the double click.
    const QPoint at = grid_->cellRect(r, c).center();
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
  }
  // A key on a widget, and what it sets off (an editor commits after the key has been seen).
  static void press(QWidget* w, Qt::Key key) {
    QTest::keyClick(w, key);
    QApplication::processEvents();
  }
  static void enter(QWidget* w) { press(w, Qt::Key_Return); }
  // The editor open in the current cell, if any.
  QWidget* editor() const { return grid_->view()->indexWidget(grid_->view()->currentIndex()); }
  QLineEdit* lineEditor() const { return qobject_cast<QLineEdit*>(editor()); }
  QComboBox* comboEditor() const { return qobject_cast<QComboBox*>(editor()); }
  bool editing() const { return editor() != nullptr; }

  std::unique_ptr<QWidget> window_;
  Grid* grid_ = nullptr;
  std::vector<std::string> log_;
  bool refuse_ = false;
  bool finishOnClose_ = true;
};

using Log = std::vector<std::string>;

TEST_F(GridTest, CountsTextAndFixedCells) {
  EXPECT_EQ(grid_->Rows(), 50);
  EXPECT_EQ(grid_->Cols(), 10);
  EXPECT_EQ(grid_->FixedRows(), 1);
  EXPECT_EQ(grid_->FixedCols(), 1);
  fill(4, 3);
  EXPECT_EQ(grid_->TextMatrix(2, 1), "r2c1");
  // The fixed row and column are the view's headings, not its cells.
  QAbstractItemModel* m = grid_->view()->model();
  EXPECT_EQ(m->rowCount(), 3);
  EXPECT_EQ(m->columnCount(), 2);
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "H2");
  EXPECT_EQ(m->headerData(0, Qt::Vertical).toString(), "r1c0");
  EXPECT_EQ(m->index(1, 0).data().toString(), "r2c1");
  EXPECT_TRUE(grid_->cellRect(0, 1).isEmpty());
  EXPECT_TRUE(grid_->cellRect(1, 0).isEmpty());

  // Growing gives empty rows and columns; shrinking drops the cells beyond.
  grid_->setRows(2);
  grid_->setRows(4);
  EXPECT_EQ(grid_->TextMatrix(1, 1), "r1c1");
  EXPECT_EQ(grid_->TextMatrix(3, 1), "");
  grid_->setCols(4);
  EXPECT_EQ(grid_->TextMatrix(1, 3), "");
  EXPECT_EQ(grid_->TextMatrix(0, 2), "H2");

  // Without a fixed column, column 0 is a cell like the others.
  grid_->setFixedCols(0);
  EXPECT_FALSE(grid_->cellRect(1, 0).isEmpty());
  EXPECT_EQ(m->index(0, 0).data().toString(), "r1c0");
  EXPECT_TRUE(grid_->view()->verticalHeader()->isHidden());
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "H0");
}

TEST_F(GridTest, ErrorsOutsideTheGrid) {
  fill(3, 3);
  struct Case {
    int r, c;
  } bad[] = {{-1, 0}, {3, 0}, {0, 3}, {0, -1}};
  for (const auto& b : bad) {
    EXPECT_EQ(errorNumber([&] { grid_->TextMatrix(b.r, b.c); }), 381) << b.r << "," << b.c;
    EXPECT_EQ(errorNumber([&] { grid_->setTextMatrix(b.r, b.c, "x"); }), 381);
    EXPECT_EQ(errorNumber([&] { grid_->setCellBackColor(1, 1, b.r, b.c, vbRed); }), 381);
  }
  EXPECT_EQ(errorNumber([&] { grid_->setRows(-1); }), 5);
  EXPECT_EQ(errorNumber([&] { grid_->setFixedRows(3); }), 5);
  EXPECT_EQ(errorNumber([&] { grid_->setRow(0); }), 381);  // the heading row is never current
  EXPECT_EQ(errorNumber([&] { grid_->setCol(0); }), 381);
  EXPECT_EQ(errorNumber([&] { grid_->SelectedRow(0); }), 381);
  EXPECT_TRUE(log_.empty());
}

TEST_F(GridTest, SettingRowRaisesRowColChangeOnceAndAtOnce) {
  fill(5, 3);
  EXPECT_EQ(grid_->Row(), -1);
  grid_->setRow(2);
  EXPECT_EQ(log_, (Log{"RowColChange 2,1"}));  // inside the call, once
  grid_->setRow(2);
  EXPECT_EQ(log_.size(), 1u);  // same row: no event
  grid_->setCol(2);
  grid_->setRow(4);
  EXPECT_EQ(log_, (Log{"RowColChange 2,1", "RowColChange 2,2", "RowColChange 4,2"}));

  // Emptying down to the heading row leaves no current row, so the next row set is a change
  // even when it has the old number.
  log_.clear();
  grid_->setRows(1);
  EXPECT_EQ(grid_->Row(), -1);
  EXPECT_EQ(log_, (Log{"RowColChange -1,-1"}));
  grid_->setRows(5);
  grid_->setRow(4);
  EXPECT_EQ(log_, (Log{"RowColChange -1,-1", "RowColChange 4,1"}));

  // Rows removed below the current one leave it where it is.
  log_.clear();
  grid_->setRow(2);
  grid_->setRows(3);
  EXPECT_EQ(grid_->Row(), 2);
  EXPECT_EQ(log_, (Log{"RowColChange 2,1"}));
}

TEST_F(GridTest, AClickMakesTheCellCurrentAndSelectsItsRow) {
  fill(6, 3);
  std::vector<bool> selectedDuringEvent;
  grid_->RowColChange = [&] {
    log_.push_back("RowColChange " + cell(grid_->Row(), grid_->Col()));
    selectedDuringEvent.push_back(grid_->IsSelected(grid_->Row()));
  };
  click(3, 2);
  EXPECT_EQ(log_, (Log{"RowColChange 3,2"}));
  EXPECT_EQ(selectedDuringEvent, std::vector<bool>{true});
  EXPECT_TRUE(grid_->IsSelected(3));
  click(5, 1);
  EXPECT_FALSE(grid_->IsSelected(3));  // a plain click selects its row alone
  click(2, 1, Qt::ControlModifier);
  EXPECT_EQ(grid_->SelectedRows(), 2);
  EXPECT_EQ(grid_->SelectedRow(0), 2);
  EXPECT_EQ(grid_->SelectedRow(1), 5);
  click(2, 1);  // the current cell again: no event
  EXPECT_EQ(log_, (Log{"RowColChange 3,2", "RowColChange 5,1", "RowColChange 2,1"}));
  EXPECT_EQ(grid_->SelectedRows(), 1);
}

TEST_F(GridTest, SelectionFlagsAndCurrentRowAreSetApartByCode) {
  fill(6, 3);
  grid_->setIsSelected(4, true);
  EXPECT_TRUE(log_.empty());  // selecting does not move the current cell
  EXPECT_EQ(grid_->Row(), -1);
  grid_->setRow(2);
  EXPECT_FALSE(grid_->IsSelected(2));  // nor does moving it select
  EXPECT_TRUE(grid_->IsSelected(4));
  grid_->setIsSelected(2, true);
  grid_->setIsSelected(4, false);
  EXPECT_TRUE(grid_->IsSelected(2));
  EXPECT_FALSE(grid_->IsSelected(4));
  EXPECT_FALSE(grid_->IsSelected(0));  // the heading row is never selected
  grid_->setIsSelected(0, true);
  EXPECT_FALSE(grid_->IsSelected(0));
  EXPECT_EQ(grid_->SelectedRows(), 1);
}

TEST_F(GridTest, EditingByTheOperator) {
  fill(4, 4);
  // Not editable: a double click opens nothing and asks nothing.
  doubleClick(1, 2);
  EXPECT_FALSE(editing());
  EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                          [](const std::string& s) { return s.rfind("BeforeEdit", 0) == 0; }),
            0);

  grid_->setEditable(true);
  log_.clear();
  doubleClick(2, 3);
  ASSERT_TRUE(editing());
  ASSERT_NE(lineEditor(), nullptr);
  EXPECT_EQ(log_, (Log{"RowColChange 2,3", "BeforeEdit 2,3"}));
  lineEditor()->selectAll();
  QTest::keyClicks(lineEditor(), "NEW");
  enter(lineEditor());
  EXPECT_FALSE(editing());
  EXPECT_EQ(grid_->TextMatrix(2, 3), "NEW");
  EXPECT_EQ(log_.back(), "AfterEdit 2,3 NEW");

  // Typing on the current cell starts an edit with the key typed.
  log_.clear();
  press(grid_->view(), Qt::Key_7);
  ASSERT_TRUE(editing());
  enter(lineEditor());
  EXPECT_EQ(grid_->TextMatrix(2, 3), "7");
  EXPECT_EQ(log_, (Log{"BeforeEdit 2,3", "AfterEdit 2,3 7"}));

  // Esc abandons the edit: nothing stored, no AfterEdit.
  log_.clear();
  press(grid_->view(), Qt::Key_F2);
  ASSERT_TRUE(editing());
  QTest::keyClicks(lineEditor(), "zzz");
  press(lineEditor(), Qt::Key_Escape);
  EXPECT_FALSE(editing());
  EXPECT_EQ(grid_->TextMatrix(2, 3), "7");
  EXPECT_EQ(log_, (Log{"BeforeEdit 2,3"}));

  // AfterEdit runs for an edit that leaves the text as it was.
  log_.clear();
  press(grid_->view(), Qt::Key_F2);
  enter(lineEditor());
  EXPECT_EQ(log_, (Log{"BeforeEdit 2,3", "AfterEdit 2,3 7"}));
}

TEST_F(GridTest, ACancelledBeforeEditLeavesTheCellAlone) {
  fill(4, 4);
  grid_->setEditable(true);
  refuse_ = true;
  doubleClick(1, 2);
  EXPECT_FALSE(editing());
  EXPECT_EQ(lineEditor(), nullptr);
  press(grid_->view(), Qt::Key_X);
  press(grid_->view(), Qt::Key_F2);
  EXPECT_FALSE(editing());
  EXPECT_EQ(grid_->TextMatrix(1, 2), "r1c2");
  EXPECT_EQ(log_, (Log{"RowColChange 1,2", "BeforeEdit 1,2", "BeforeEdit 1,2", "BeforeEdit 1,2"}));

  // Refusing one cell only: the handler decides per cell.
  grid_->BeforeEdit = [](int, int c, bool& cancel) { cancel = c == 2; };
  doubleClick(1, 3);
  EXPECT_TRUE(editing());
}

TEST_F(GridTest, CheckBoxColumn) {
  fill(4, 4);
  grid_->setTextMatrix(1, 2, "-1");
  grid_->setColCheckBox(2, true);
  // The texts of a check-box column read as VB turns them into a Boolean.
  struct Case {
    const char* in;
    bool on;
  } cases[] = {{"True", true}, {"true", true}, {"-1", true}, {"2", true},
               {"False", false}, {"0", false}, {"", false}, {"yes", false}};
  EXPECT_TRUE(grid_->Checked(1, 2));
  for (const auto& k : cases) {
    grid_->setTextMatrix(3, 2, k.in);
    EXPECT_EQ(grid_->Checked(3, 2), k.on) << k.in;
    EXPECT_EQ(grid_->TextMatrix(3, 2), k.on ? "True" : "False") << k.in;
  }
  EXPECT_EQ(grid_->TextMatrix(2, 2), "False");
  EXPECT_EQ(grid_->TextMatrix(0, 2), "H2");  // the heading is text
  QAbstractItemModel* m = grid_->view()->model();
  EXPECT_EQ(m->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_FALSE(m->index(0, 1).data(Qt::DisplayRole).isValid());

  // Not editable: a click only selects.
  click(2, 2);
  EXPECT_FALSE(grid_->Checked(2, 2));

  grid_->setEditable(true);
  log_.clear();
  click(2, 2);
  EXPECT_TRUE(grid_->Checked(2, 2));
  EXPECT_EQ(log_, (Log{"BeforeEdit 2,2", "AfterEdit 2,2 True"}));
  EXPECT_FALSE(editing());
  press(grid_->view(), Qt::Key_Space);
  EXPECT_FALSE(grid_->Checked(2, 2));

  refuse_ = true;
  log_.clear();
  click(1, 2);
  EXPECT_TRUE(grid_->Checked(1, 2));
  EXPECT_EQ(log_, (Log{"RowColChange 1,2", "BeforeEdit 1,2"}));
}

TEST_F(GridTest, ChoosingFromTheDropDownList) {
  fill(4, 4);
  grid_->setEditable(true);
  grid_->setColComboList(3, "1|2|3|4");
  EXPECT_EQ(grid_->ColComboList(3), "1|2|3|4");
  grid_->setTextMatrix(2, 3, "2");

  doubleClick(2, 3);
  QComboBox* combo = comboEditor();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), "2");
  EXPECT_FALSE(combo->isEditable());  // an entry of the list or nothing
  ASSERT_TRUE(combo->view()->isVisible());  // the list has dropped down
  QAbstractItemView* list = combo->view();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(3, 0)).center());
  QApplication::processEvents();
  EXPECT_FALSE(editing());  // finished from ComboCloseUp
  EXPECT_EQ(grid_->TextMatrix(2, 3), "4");
  EXPECT_EQ(log_, (Log{"RowColChange 2,3", "BeforeEdit 2,3", "ComboCloseUp 2,3", "AfterEdit 2,3 4"}));

  // Without FinishEdit the edit stays open after the list closes; Enter then stores the choice.
  finishOnClose_ = false;
  log_.clear();
  press(grid_->view(), Qt::Key_F2);
  QApplication::processEvents();
  combo = comboEditor();
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->view()->isVisible());
  combo->view()->setCurrentIndex(combo->model()->index(0, 0));
  press(combo->view(), Qt::Key_Return);
  EXPECT_TRUE(editing());
  EXPECT_EQ(grid_->TextMatrix(2, 3), "4");
  press(combo, Qt::Key_Return);
  EXPECT_FALSE(editing());
  EXPECT_EQ(grid_->TextMatrix(2, 3), "1");
  EXPECT_EQ(log_, (Log{"BeforeEdit 2,3", "ComboCloseUp 2,3", "AfterEdit 2,3 1"}));

  // A text that is not in the list is kept when nothing is chosen.
  finishOnClose_ = true;
  grid_->setTextMatrix(1, 3, "99");
  doubleClick(1, 3);
  combo = comboEditor();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentIndex(), -1);
  press(combo->view(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(editing());
  EXPECT_EQ(grid_->TextMatrix(1, 3), "99");

  // Columns without a list edit as text.
  doubleClick(1, 2);
  EXPECT_EQ(comboEditor(), nullptr);
  EXPECT_NE(lineEditor(), nullptr);
}

// A screen may rework the grid from AfterEdit: here a renumbering column whose new number moves
// its row (the other rows renumbered, the rows sorted, the moved row made current).
TEST_F(GridTest, AfterEditMayRenumberSortAndMoveTheCurrentRow) {
  fill(6, 3);
  grid_->setEditable(true);
  grid_->setColComboList(1, "1|2|3|4|5");
  for (int r = 1; r < 6; ++r) {
    grid_->setTextMatrix(r, 1, QString::number(r));
    grid_->setTextMatrix(r, 2, QString("F%1").arg(r));
  }
  QString kept;
  grid_->BeforeEdit = [&](int r, int c, bool&) { kept = grid_->TextMatrix(r, c); };
  grid_->AfterEdit = [&](int r, int c) {
    const int from = kept.toInt(), to = grid_->TextMatrix(r, c).toInt();
    if (from == to) return;
    for (int i = 1; i < grid_->Rows(); ++i) {
      if (i == r) continue;
      const int n = grid_->TextMatrix(i, 1).toInt();
      if (to < from && n >= to && n < from) grid_->setTextMatrix(i, 1, QString::number(n + 1));
      if (to > from && n > from && n <= to) grid_->setTextMatrix(i, 1, QString::number(n - 1));
    }
    grid_->Sort(1);
    grid_->setRow(to);
    grid_->setCol(2);
  };
  doubleClick(5, 1);
  QComboBox* combo = comboEditor();
  ASSERT_NE(combo, nullptr);
  QAbstractItemView* list = combo->view();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(1, 0)).center());
  QApplication::processEvents();
  EXPECT_FALSE(editing());
  std::vector<QString> fields, numbers;
  for (int r = 1; r < 6; ++r) {
    fields.push_back(grid_->TextMatrix(r, 2));
    numbers.push_back(grid_->TextMatrix(r, 1));
  }
  EXPECT_EQ(fields, (std::vector<QString>{"F1", "F5", "F2", "F3", "F4"}));
  EXPECT_EQ(numbers, (std::vector<QString>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(grid_->Row(), 2);
  EXPECT_EQ(grid_->Col(), 2);
  EXPECT_TRUE(grid_->IsSelected(2));  // the operator's click selected the moved row
}

TEST_F(GridTest, NoRowsAtAll) {
  fill(3, 3);
  grid_->setRow(2);
  grid_->setRows(0);
  EXPECT_EQ(grid_->Rows(), 0);
  EXPECT_EQ(grid_->FixedRows(), 0);
  EXPECT_EQ(grid_->Row(), -1);
  EXPECT_EQ(errorNumber([&] { grid_->setRow(0); }), 381);
  const double width = grid_->ColWidth(1);
  grid_->Sort(1);
  grid_->AutoSize(0, 2);
  EXPECT_EQ(grid_->ColWidth(1), width);
  EXPECT_GT(width, 0);
  EXPECT_EQ(grid_->SelectedRows(), 0);
  grid_->setRows(2);  // the heading row does not come back by itself
  EXPECT_EQ(grid_->TextMatrix(0, 1), "");
  EXPECT_FALSE(grid_->cellRect(0, 1).isEmpty());
}

TEST_F(GridTest, ColoursAndStrikeThroughOverRanges) {
  fill(5, 4);
  EXPECT_EQ(grid_->CellBackColor(1, 1), vbWindowBackground);
  grid_->setCellBackColor(3, 3, 2, 1, 0x80FF80);  // corners in either order
  grid_->setCellFontStrikethru(4, 1, 4, 3, true);
  for (int r = 1; r < 5; ++r)
    for (int c = 1; c < 4; ++c) {
      EXPECT_EQ(grid_->CellBackColor(r, c), (r == 2 || r == 3) ? 0x80FF80u : vbWindowBackground)
          << r << "," << c;
      EXPECT_EQ(grid_->CellFontStrikethru(r, c), r == 4) << r << "," << c;
    }
  QAbstractItemModel* m = grid_->view()->model();
  EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(128, 255, 128));
  EXPECT_FALSE(m->index(0, 0).data(Qt::BackgroundRole).isValid());
  EXPECT_TRUE(m->index(3, 1).data(Qt::FontRole).value<QFont>().strikeOut());
  EXPECT_FALSE(m->index(2, 1).data(Qt::FontRole).isValid());
  // The text colour works the same way.
  grid_->setCellForeColor(1, 2, 4, 2, vbRed);
  EXPECT_EQ(grid_->CellForeColor(4, 2), vbRed);
  EXPECT_EQ(grid_->CellForeColor(4, 1), vbWindowText);
  EXPECT_EQ(m->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
  EXPECT_FALSE(m->index(0, 0).data(Qt::ForegroundRole).isValid());

  // A system colour returns the cells to the grid's own; strike-through comes off the same way.
  grid_->setCellBackColor(2, 1, 3, 3, vbButtonFace);
  grid_->setCellFontStrikethru(4, 2, 4, 2, false);
  EXPECT_EQ(grid_->CellBackColor(2, 2), vbWindowBackground);
  EXPECT_FALSE(m->index(1, 0).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(grid_->CellFontStrikethru(4, 2));
  EXPECT_TRUE(grid_->CellFontStrikethru(4, 3));
}

TEST_F(GridTest, AColumnsAlignmentHoldsForItsCellsAndHeading) {
  fill(3, 3);
  QAbstractItemModel* m = grid_->view()->model();
  const auto align = [](const QVariant& v) { return v.value<Qt::Alignment>(); };
  EXPECT_EQ(grid_->ColAlignment(2), ui::Grid::Align::LeftCenter);
  EXPECT_EQ(align(m->index(0, 1).data(Qt::TextAlignmentRole)), Qt::AlignLeft | Qt::AlignVCenter);
  grid_->setColAlignment(2, ui::Grid::Align::RightCenter);
  grid_->setColAlignment(0, ui::Grid::Align::CenterCenter);
  EXPECT_EQ(grid_->ColAlignment(2), ui::Grid::Align::RightCenter);
  EXPECT_EQ(align(m->index(1, 1).data(Qt::TextAlignmentRole)), Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_EQ(align(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole)),
            Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_EQ(align(m->index(1, 0).data(Qt::TextAlignmentRole)), Qt::AlignLeft | Qt::AlignVCenter);
  // The fixed column is the row headings.
  EXPECT_EQ(align(m->headerData(0, Qt::Vertical, Qt::TextAlignmentRole)),
            Qt::AlignHCenter | Qt::AlignVCenter);
  EXPECT_THROW(grid_->setColAlignment(3, ui::Grid::Align::RightCenter), std::exception);
}

TEST_F(GridTest, WidthsHiddenColumnsAndFittingToContents) {
  fill(4, 5);
  grid_->setColWidth(4, 3000);
  EXPECT_EQ(grid_->ColWidth(4), 3000);
  grid_->setColWidth(4, 1007);  // between two pixels: reads back as set while it stands
  EXPECT_EQ(grid_->ColWidth(4), 1007);

  grid_->setTextMatrix(2, 2, "A MUCH LONGER TEXT THAN THE OTHERS IN THIS COLUMN");
  grid_->setTextMatrix(0, 3, "A LONG HEADING OF COLUMN THREE");
  grid_->setColHidden(1, true);
  const double hiddenWidth = grid_->ColWidth(1);
  grid_->setTextMatrix(3, 1, "A LONG TEXT IN A HIDDEN COLUMN, LONGER THAN ALL");
  grid_->AutoSize(0, 4);
  const QFontMetrics fm(grid_->view()->font());
  EXPECT_GE(grid_->ColWidth(2),
            pxToTwips(fm.horizontalAdvance("A MUCH LONGER TEXT THAN THE OTHERS IN THIS COLUMN")));
  EXPECT_GE(grid_->ColWidth(3), pxToTwips(fm.horizontalAdvance("A LONG HEADING OF COLUMN THREE")));
  EXPECT_LT(grid_->ColWidth(4), 1000);  // "r1c4" is narrow: fitted down
  EXPECT_EQ(grid_->ColWidth(1), hiddenWidth);  // hidden: skipped
  EXPECT_TRUE(grid_->ColHidden(1));
  EXPECT_TRUE(grid_->view()->isColumnHidden(0));

  // A struck-through cell is measured in the grid's font, struck through.
  QFont big = grid_->font();
  big.setPointSize(20);
  grid_->setFont(big);
  grid_->setTextMatrix(1, 4, "WWWWWWWWWWWWWWWWWWWWWW");
  grid_->setCellFontStrikethru(1, 4, 1, 4, true);
  grid_->AutoSize(4);
  EXPECT_GE(grid_->view()->columnWidth(3),
            QFontMetrics(big).horizontalAdvance("WWWWWWWWWWWWWWWWWWWWWW"));

  // Hiding the fixed column hides the row headings.
  grid_->setColHidden(0, true);
  EXPECT_TRUE(grid_->view()->verticalHeader()->isHidden());
  grid_->setColHidden(0, false);
  EXPECT_FALSE(grid_->view()->verticalHeader()->isHidden());
  grid_->setColWidth(0, 600);
  QApplication::processEvents();
  EXPECT_EQ(grid_->ColWidth(0), 600);
  EXPECT_EQ(grid_->view()->verticalHeader()->width(), 40);
}

// A fit over thousands of rows is the fit of its widest text, wherever that row stands and
// however many characters the other texts have.
TEST_F(GridTest, AutoSizeOverThousandsOfRowsFindsTheWidestText) {
  fill(3002, 3);
  for (int r = 1; r < 3002; ++r) grid_->setTextMatrix(r, 1, QString::number(r * 7));
  grid_->setTextMatrix(1700, 1, "WMW WMW");
  grid_->setTextMatrix(2500, 1, "iiiiiiiiiiiiii");  // more characters, narrower
  grid_->setCellFontStrikethru(1700, 1, 1700, 1, true);
  grid_->AutoSize(1);
  const double fitted = grid_->ColWidth(1);
  for (int r = 1; r < 3002; ++r)
    if (r != 1700) grid_->setTextMatrix(r, 1, "");
  grid_->AutoSize(1);
  EXPECT_EQ(fitted, grid_->ColWidth(1));
}

// What sizing a grid to its contents reads (outer minus client size plus the visible columns
// and all rows) is exactly what shows every visible column and row without scroll bars, and a
// hidden column takes no room.
TEST_F(GridTest, GeometryForSizingToContents) {
  fill(6, 5);
  grid_->setColWidth(2, 4000);
  grid_->setColHidden(2, true);
  grid_->AutoSize(0, 4);
  QApplication::processEvents();
  double width = grid_->Width() - grid_->ClientWidth();
  for (int c = 0; c < grid_->Cols(); ++c)
    if (!grid_->ColHidden(c)) width += grid_->ColWidth(c);
  double height = grid_->Height() - grid_->ClientHeight();
  for (int r = 0; r < grid_->Rows(); ++r) height += grid_->RowHeight(r);
  EXPECT_LT(width, 4000);
  grid_->setWidth(width);
  grid_->setHeight(height);
  QApplication::processEvents();
  EXPECT_EQ(grid_->Width(), width);
  EXPECT_EQ(grid_->view()->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(grid_->view()->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(grid_->ClientWidth(), width - (grid_->Width() - grid_->ClientWidth()));
  // One pixel narrower and the last column no longer fits.
  grid_->setWidth(width - 15);
  QApplication::processEvents();
  EXPECT_GT(grid_->view()->horizontalScrollBar()->maximum(), 0);
}

// A screen fits its grid in the handler that filled it, before any event runs: columns made
// wider than the grid need a horizontal scroll bar, and the inside size read at once already
// leaves room for it, so a grid sized to its rows shows the last of them whole above the bar.
TEST_F(GridTest, SizingToTheRowsAtOnceLeavesRoomForTheScrollBarTheColumnsNeed) {
  fill(2, 3);
  grid_->setHeight(3000);
  QApplication::processEvents();
  ASSERT_FALSE(grid_->view()->horizontalScrollBar()->isVisible());
  grid_->setColWidth(1, grid_->Width() * 2);
  double height = grid_->Height() - grid_->ClientHeight();
  for (int r = 0; r < grid_->Rows(); ++r) height += grid_->RowHeight(r);
  grid_->setHeight(height);
  QApplication::processEvents();
  ASSERT_TRUE(grid_->view()->horizontalScrollBar()->isVisible());
  EXPECT_EQ(grid_->view()->verticalScrollBar()->maximum(), 0);
  const QRect last = grid_->cellRect(1, 1);
  EXPECT_LE(last.bottom(), grid_->view()->viewport()->rect().bottom())
      << "the row ends at " << last.bottom() << " in rows of height "
      << grid_->view()->viewport()->height();
}

TEST_F(GridTest, HiddenRowsTakeNoRoomAndKeepTheirTexts) {
  fill(6, 3);
  const double shownHeight = grid_->RowHeight(2);
  const QString text = grid_->TextMatrix(2, 1);
  EXPECT_GT(shownHeight, 0);
  grid_->setRowHidden(2, true);
  grid_->setRowHidden(0, true);  // a fixed row stays
  EXPECT_TRUE(grid_->RowHidden(2));
  EXPECT_FALSE(grid_->RowHidden(0));
  EXPECT_FALSE(grid_->RowHidden(3));
  EXPECT_EQ(grid_->RowHeight(2), 0);
  EXPECT_GT(grid_->RowHeight(0), 0);
  EXPECT_EQ(grid_->TextMatrix(2, 1), text);
  grid_->setRowHidden(2, false);
  EXPECT_FALSE(grid_->RowHidden(2));
  EXPECT_EQ(grid_->RowHeight(2), shownHeight);
  EXPECT_EQ(errorNumber([&] { grid_->setRowHidden(6, true); }), 381);
  EXPECT_EQ(errorNumber([&] { (void)grid_->RowHidden(-1); }), 381);
}

TEST(GridNotShown, InsideSizeIsLaidOutBeforeTheFirstShow) {
  Grid grid;
  grid.setWidth(3000);
  grid.setHeight(3000);
  // Borders and scroll bars only, not the whole grid, lie between the outer and inner size.
  EXPECT_LT(grid.Width() - grid.ClientWidth(), 400);
  EXPECT_LT(grid.Height() - grid.ClientHeight(), 400);
  EXPECT_GT(grid.ClientHeight(), 2500);
}

TEST_F(GridTest, SortingCarriesEachRowWhole) {
  fill(7, 4);
  grid_->setColCheckBox(3, true);
  const char* keys[] = {"", "10", "2", "b", "A", "2", "1.5"};  // rows 1 to 6
  for (int r = 1; r < 7; ++r) {
    grid_->setTextMatrix(r, 1, keys[r]);
    grid_->setTextMatrix(r, 0, QString("row%1").arg(r));
  }
  grid_->setCellBackColor(5, 1, 5, 2, vbGreen);  // the second "2"
  grid_->setCellFontStrikethru(3, 1, 3, 3, true);  // "b"
  grid_->setChecked(3, 3, true);
  grid_->setIsSelected(2, true);  // the first "2"
  grid_->setRow(4);               // "A"
  log_.clear();

  grid_->Sort(1);
  // Numbers by value first, then texts without regard to case; equal keys keep their order.
  std::vector<QString> order;
  for (int r = 1; r < 7; ++r) order.push_back(grid_->TextMatrix(r, 1));
  EXPECT_EQ(order, (std::vector<QString>{"1.5", "2", "2", "10", "A", "b"}));
  EXPECT_EQ(grid_->TextMatrix(2, 0), "row2");  // the fixed column goes with its row
  EXPECT_EQ(grid_->TextMatrix(3, 0), "row5");
  EXPECT_TRUE(grid_->IsSelected(2));
  EXPECT_EQ(grid_->SelectedRows(), 1);
  EXPECT_EQ(grid_->CellBackColor(3, 1), vbGreen);
  EXPECT_EQ(grid_->CellBackColor(2, 1), vbWindowBackground);
  EXPECT_TRUE(grid_->CellFontStrikethru(6, 2));
  EXPECT_TRUE(grid_->Checked(6, 3));
  EXPECT_FALSE(grid_->Checked(3, 3));
  EXPECT_EQ(grid_->TextMatrix(0, 1), "H1");  // the headings stay
  // The current cell stays on its row, which moved from 4 to 5.
  EXPECT_EQ(grid_->Row(), 5);
  EXPECT_EQ(log_, (Log{"RowColChange 5,1"}));
  EXPECT_EQ(grid_->view()->model()->index(4, 0).data().toString(), "A");

  grid_->Sort(1, Grid::SortOrder::GenericDescending);
  order.clear();
  for (int r = 1; r < 7; ++r) order.push_back(grid_->TextMatrix(r, 1));
  EXPECT_EQ(order, (std::vector<QString>{"b", "A", "10", "2", "2", "1.5"}));
  EXPECT_EQ(grid_->Row(), 2);
}

TEST_F(GridTest, ScrollingACellIntoView) {
  fill(200, 3);
  EXPECT_EQ(grid_->TopRow(), 1);
  grid_->ShowCell(150, 1);
  QApplication::processEvents();
  EXPECT_GT(grid_->TopRow(), 100);
  EXPECT_TRUE(viewport()->rect().contains(grid_->cellRect(150, 1)));
  grid_->ShowCell(0, 0);  // a fixed cell: its first data row and column
  QApplication::processEvents();
  EXPECT_EQ(grid_->TopRow(), 1);
  // Setting the row by code brings it into view as well.
  grid_->setRow(199);
  QApplication::processEvents();
  EXPECT_TRUE(viewport()->rect().contains(grid_->cellRect(199, 1)));
}

TEST_F(GridTest, TwoFixedRowsStayInViewWhileTheDataRowsScroll) {
  fill(300, 4);
  grid_->setFixedRows(2);
  grid_->setFixedCols(1);
  grid_->setTextMatrix(0, 2, "total");
  grid_->setCellBackColor(0, 1, 0, 3, 0x80FFFF);
  EXPECT_EQ(grid_->FixedRows(), 2);
  EXPECT_EQ(grid_->TopRow(), 2);
  QApplication::processEvents();
  {
    // The first fixed row is a band above the headings, in its own back colour.
    QHeaderView* h = grid_->view()->horizontalHeader();
    const QImage image = h->grab().toImage();
    const int x = h->sectionViewportPosition(1) + 3;  // grid column 2
    EXPECT_EQ(image.pixelColor(x, 3), QColor(255, 255, 128));
    EXPECT_NE(image.pixelColor(x, h->height() - 3), QColor(255, 255, 128));
  }
  EXPECT_EQ(grid_->view()->model()->rowCount(), 298);  // the data rows only
  EXPECT_EQ(errorNumber([&] { grid_->setRow(1); }), 381);
  const int headerHeight = grid_->view()->horizontalHeader()->height();
  grid_->setFixedRows(1);
  QApplication::processEvents();
  EXPECT_LT(grid_->view()->horizontalHeader()->height(), headerHeight);  // one band, not two
  grid_->setFixedRows(2);
  QApplication::processEvents();

  // Setting the top row scrolls it to the top; the row-in-view test follows.
  EXPECT_TRUE(grid_->RowIsVisible(2));
  EXPECT_FALSE(grid_->RowIsVisible(250));
  grid_->setTopRow(250);
  QApplication::processEvents();
  EXPECT_EQ(grid_->TopRow(), 250);
  EXPECT_TRUE(grid_->RowIsVisible(250));
  EXPECT_FALSE(grid_->RowIsVisible(2));
  EXPECT_TRUE(grid_->RowIsVisible(0));  // a fixed row is always in view
  grid_->setTopRow(1);  // a fixed row: back to the top
  QApplication::processEvents();
  EXPECT_EQ(grid_->TopRow(), 2);
}

TEST_F(GridTest, RowDataGoesWithItsRow) {
  fill(5, 3);
  EXPECT_EQ(grid_->RowData(3), 0);  // a new row
  for (int r = 1; r < 5; ++r) {
    grid_->setTextMatrix(r, 1, QString::number(10 - r));
    grid_->setRowData(r, 100 + r);
  }
  grid_->Sort(1);  // rows 4, 3, 2, 1 by their texts 6..9
  EXPECT_EQ(grid_->RowData(1), 104);
  EXPECT_EQ(grid_->RowData(4), 101);
  grid_->setRows(3);
  grid_->setRows(5);
  EXPECT_EQ(grid_->RowData(2), 103);
  EXPECT_EQ(grid_->RowData(4), 0);  // added again: a new row
  EXPECT_EQ(errorNumber([&] { grid_->RowData(5); }), 381);
}

TEST_F(GridTest, PlacedInTwips) {
  Grid* g = addGrid(window_.get(), "fgOptList", {75, 1260, 11775, 4515});
  EXPECT_EQ(g->objectName(), "fgOptList");
  EXPECT_EQ(g->Width(), 11775);
  EXPECT_EQ(g->Height(), 4515);
  EXPECT_EQ(geometryTw(g).left, 75);
}

// A screenshot as an operator sees it: fixed column, coloured and struck-through rows, a
// selected row, a check-box column and an open drop-down list.
TEST_F(GridTest, Screenshot) {
  window_->resize(620, 300);
  grid_->resize(600, 280);
  grid_->setRows(8);
  grid_->setCols(6);
  grid_->setEditable(true);
  const char* heads[] = {"", "", "DB Name", "Column #", "Show In Grid", "Grid Label"};
  for (int c = 0; c < 6; ++c) grid_->setTextMatrix(0, c, heads[c]);
  const char* names[] = {"SEQ_NUM", "QUANTITY", "LENGTH", "MATERIAL", "WIDTH", "THICKNESS", "PART"};
  for (int r = 1; r < 8; ++r) {
    grid_->setTextMatrix(r, 0, QString::number(r));
    grid_->setTextMatrix(r, 1, QString::number(100 + r));
    grid_->setTextMatrix(r, 2, names[r - 1]);
    grid_->setTextMatrix(r, 3, QString::number(r));
    grid_->setTextMatrix(r, 4, r % 3 ? "True" : "False");
    grid_->setTextMatrix(r, 5, names[r - 1]);
  }
  grid_->setColHidden(1, true);
  grid_->setColCheckBox(4, true);
  grid_->setColComboList(3, "1|2|3|4|5|6|7");
  grid_->setCellBackColor(1, 1, 7, 5, vbWhite);
  grid_->setCellBackColor(4, 1, 5, 5, 0x80FF80);
  grid_->setCellFontStrikethru(2, 1, 3, 5, true);
  grid_->AutoSize(0, 5);
  grid_->setColWidth(5, 2000);
  QApplication::processEvents();
  doubleClick(4, 3);
  // The click selected the edited row; show its colour and another row selected instead.
  grid_->setIsSelected(4, false);
  grid_->setIsSelected(6, true);
  QApplication::processEvents();
  QComboBox* combo = comboEditor();
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->view()->isVisible());
  QPixmap shot = window_->grab();
  QWidget* popup = combo->view()->window();
  {
    QPainter p(&shot);
    p.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - window_->mapToGlobal(QPoint(0, 0)),
                 popup->grab());
  }
  EXPECT_TRUE(shot.save("/tmp/tsst_grid.png"));
}

}  // namespace
}  // namespace tsst::ui
