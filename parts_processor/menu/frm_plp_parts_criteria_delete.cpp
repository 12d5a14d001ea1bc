/*
 * Shows three tables of one database file in grids and deletes the selected rows straight from it.
 * Display() opens the connection, binds one recordset to each grid and swaps the menu for this
 * window; Done() undoes both. The grids hold pointers to the recordset members, so release() lets
 * go in reverse: grids, recordsets, connection. The delete buttons share deleteFrom(), which turns
 * a database error into a message.
 */
#include "parts_processor/menu/frm_plp_parts_criteria_delete.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "parts_processor/core/processor_screens.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::parts_processor {

namespace {
constexpr double kWidth = 14700, kHeight = 9000;
}  // namespace

int DeleteSelectedRows(ui::BoundGrid& grid, bool keepFirstRow) {
  int deleted = 0;
  // The selection is read afresh on each pass because a removal renumbers the rows below it. With
  // rows 2 and 3 selected, removing 2 turns the old row 3 into row 2, which the next pass finds.
  // The loop ends only because RemoveItem also takes the row out of the selection.
  while (grid.SelectedRows() > 0) {
    const int row = grid.SelectedRow(0);
    // This ends the whole run rather than skipping a row: with rows 1 and 3 selected in that order
    // nothing goes, while 3 and then 1 loses row 3.
    if (keepFirstRow && row == 1) break;
    grid.RemoveItem(row);
    ++deleted;
  }
  return deleted;
}

frmPLPPartsCriteriaDelete::frmPLPPartsCriteriaDelete(ui::MdiFrame& frame, Calls calls)
    : ui::Screen(frame, screen::frmPLPPartsCriteriaDelete, {0, 0, kWidth, kHeight}, Kind::TopLevel),
      calls_(std::move(calls)) {
  setCaptionText("Remove Parts, Materials or Processes");
  ui::setFont(this, kProcessorFont, 9.75);
  cmdDone = ui::addButton(this, "cmdDone", "DONE", {12780, 120, 1680, 600});
  ui::setBackColor(cmdDone, kExitButtonColour);

  const char* explanations[] = {
      "You can use this table to delete Parts from the Parts Crtieria that you no longer use.",
      "You can use this table to delete Materials you no longer use.",
      "You can use this table to delete Processes you no longer use."};
  const char* frames[] = {"Parts Criteria", "Materials", "Processes"};
  const char* grids[] = {"fgPartsCriteria", "fgMaterials", "fgProcesses"};
  const char* deletes[] = {"Delete Selected Part(s)", "Delete Selected Material",
                           "Delete Selected Process"};
  QGroupBox* boxes[3];
  ui::BoundGrid* made[3];
  QPushButton* buttons[3];
  for (int i = 0; i < 3; ++i) {
    // Columns start at 120, 4980 and 9840; at 4620 wide they leave gaps of 240, and the last ends
    // at 14460, in line with DONE.
    const double left = 120 + i * 4860.0;
    QLabel* l = ui::addLabel(this, ui::arrayName("lblExplain", i), explanations[i], {left, 840, 4620, 840});
    l->setWordWrap(true);
    boxes[i] = ui::addFrame(this, ui::arrayName("Frame", i + 1), frames[i], {left, 1740, 4620, 6060});
    made[i] = ui::addBoundGrid(boxes[i], grids[i], {120, 300, 4380, 5640});
    buttons[i] = ui::addButton(this, ui::arrayName("cmdDelete", i + 1), deletes[i], {left, 7920, 4620, 600});
    buttons[i]->setObjectName(QString("cmdDelete%1").arg(i + 1));
    ui::setBackColor(buttons[i], kButtonColour);
  }
  Frame1 = boxes[0];
  Frame2 = boxes[1];
  Frame3 = boxes[2];
  Frame1->setObjectName("Frame1");
  Frame2->setObjectName("Frame2");
  Frame3->setObjectName("Frame3");
  fgPartsCriteria = made[0];
  fgMaterials = made[1];
  fgProcesses = made[2];
  cmdDelete1 = buttons[0];
  cmdDelete2 = buttons[1];
  cmdDelete3 = buttons[2];

  connect(cmdDone, &QPushButton::clicked, this, [this] { Done(); });
  connect(cmdDelete1, &QPushButton::clicked, this, [this] { cmdDelete1_Click(); });
  connect(cmdDelete2, &QPushButton::clicked, this, [this] { cmdDelete2_Click(); });
  connect(cmdDelete3, &QPushButton::clicked, this, [this] { cmdDelete3_Click(); });
}

// The recordset members are destroyed before the base class deletes the child grids, so the grids
// must be unbound here first.
frmPLPPartsCriteriaDelete::~frmPLPPartsCriteriaDelete() { release(); }

void frmPLPPartsCriteriaDelete::SizeForm() { centreOnDesktop(); }

void frmPLPPartsCriteriaDelete::Display() {
  try {
    SizeForm();
    // One connection while the screen is shown; the grids read and delete through it.
    conn_ = db::Connection::open(calls_.databasePath(), db::Origin::Own);
    struct Binding {
      ui::BoundGrid* grid;
      db::Recordset* rs;
      const char* table;
      const char* order;
    };
    // Sorting by AutoID puts the lowest AutoID in row 1, the row cmdDelete3_Click protects;
    // another order would protect another process.
    for (const Binding& b : {Binding{fgPartsCriteria, &partsCriteriaRS_, "tblPartsCriteria", "Part"},
                             Binding{fgMaterials, &materialsRS_, "tblMaterials", "MATERIAL"},
                             Binding{fgProcesses, &processesRS_, "tblProcesses", "AutoID"}}) {
      // A grid may still be bound from an earlier Display, so it is detached before its recordset
      // is replaced.
      b.grid->setDataSource(nullptr);
      *b.rs = db::Recordset::openTable(conn_, b.table, {}, {{b.order}});
      b.grid->setDataSource(b.rs);
      // The key first and the name second: the name alone is shown.
      b.grid->setColHidden(1, true);
      for (int c = 3; c < b.grid->Cols(); ++c) b.grid->setColHidden(c, true);
      if (b.grid->Cols() > 2) b.grid->setColWidth(2, 3900);
    }
  } catch (const vb::Error& e) {
    // One message for the first failure; the screen stays closed and the menu comes back.
    release();
    // The menu is back before the message appears, and the early return keeps hideMenu from
    // running.
    Hide();
    if (calls_.showMenu) calls_.showMenu();
    MsgBox(e.report("Error: "), MsgButtons::OK);
    return;
  }
  Show();
  ZOrder();
  if (calls_.hideMenu) calls_.hideMenu();
}

void frmPLPPartsCriteriaDelete::deleteFrom(ui::BoundGrid& grid, bool keepFirstRow) {
  try {
    DeleteSelectedRows(grid, keepFirstRow);
  } catch (const vb::Error& e) {
    // Rows removed before the failure are already gone from the file, so the grid is refreshed to
    // match it.
    grid.Refresh();
    MsgBox(e.report("Error: "), MsgButtons::OK);
  }
}

void frmPLPPartsCriteriaDelete::cmdDelete1_Click() { deleteFrom(*fgPartsCriteria, false); }
void frmPLPPartsCriteriaDelete::cmdDelete2_Click() { deleteFrom(*fgMaterials, false); }
void frmPLPPartsCriteriaDelete::cmdDelete3_Click() { deleteFrom(*fgProcesses, true); }

void frmPLPPartsCriteriaDelete::release() {
  for (ui::BoundGrid* g : {fgPartsCriteria, fgMaterials, fgProcesses})
    if (g) g->setDataSource(nullptr);
  partsCriteriaRS_ = {};
  materialsRS_ = {};
  processesRS_ = {};
  conn_.reset();
}

void frmPLPPartsCriteriaDelete::Done() {
  release();
  if (calls_.showMenu) calls_.showMenu();
  Hide();
}

void frmPLPPartsCriteriaDelete::closeEvent(QCloseEvent* e) {
  // The close box does what DONE does.
  e->ignore();
  Done();
}

}  // namespace tsst::parts_processor
