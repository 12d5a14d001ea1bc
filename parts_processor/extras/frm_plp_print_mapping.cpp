/*
 * Shows the column mapping as a table and prints that table. Display resets the grid, shows the
 * window and has LoadTheGrid fill it from the database; cmdPrint_Click then reads the cells back
 * from the grid, so the printout carries what is on the screen and the database is not asked
 * again. Errors in loading and printing end in a message box and leave the window open. Shutdown
 * returns to the menu and blanks the grid.
 */
#include "parts_processor/extras/frm_plp_print_mapping.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "parts_processor/core/processor_screens.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/extras/mapping_printout.h"
#include "platform/db/database.h"
#include "platform/printing/printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace tsst::parts_processor {

namespace {

constexpr double kWidth = 10725, kHeight = 7965;

}  // namespace

frmPLPPrintMapping::frmPLPPrintMapping(ui::MdiFrame& frame, printing::Printer& printer,
                                       Calls calls, OperatorNotices& notices)
    : ui::Screen(frame, screen::frmPLPPrintMapping, {0, 0, kWidth, kHeight}, Kind::TopLevel),
      printer_(printer),
      calls_(std::move(calls)),
      notices_(notices) {
  // No control menu and no close box: Done is the only way out.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setCaptionText("Print Current Mapping");
  ui::setFont(this, kProcessorFont, 9.75);
  Label1 = ui::addLabel(this, "Label1",
                        "Shows the current mapping. You can print this mapping to use for setting "
                        "labels on your TalaStop or Tala Vovarar.",
                        {240, 120, 10200, 540});
  Label1->setWordWrap(true);
  fgUserLabels = ui::addGrid(this, "fgUserLabels", {240, 720, 10200, 6000});
  cmdPrint = ui::addButton(this, "cmdPrint", "Print", {3240, 6960, 1935, 615});
  cmdDone = ui::addButton(this, "cmdDone", "Done", {5520, 6960, 1935, 615});
  for (QPushButton* b : {cmdPrint, cmdDone}) {
    ui::setBackColor(b, kButtonColour);
    ui::setFont(b, kProcessorFont, 12);
  }
  designedTable();
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
}

// Also clears what an earlier display left: going back to one row drops the old lines, and the
// loop blanks the headings. Column 0 stays a narrow empty margin, as the data goes into columns 1
// to 4.
void frmPLPPrintMapping::designedTable() {
  fgUserLabels->setRows(1);
  fgUserLabels->setCols(5);
  for (int c = 0; c < fgUserLabels->Cols(); ++c) {
    fgUserLabels->setTextMatrix(0, c, "");
    fgUserLabels->setColWidth(c, c == 0 ? 240 : 1800);
  }
}

void frmPLPPrintMapping::Display() {
  designedTable();
  centreOnDesktop();
  Show();
  ZOrder();
  LoadTheGrid();
}

void frmPLPPrintMapping::LoadTheGrid() {
  try {
    // Opened before the grid is touched, so a database that cannot be opened leaves the headings
    // blank.
    auto plpDef = db::Connection::open(calls_.plpDefPath(), db::Origin::Own);
    fgUserLabels->setCols(5);
    fgUserLabels->setRows(1);
    const MappingLine& headers = MappingHeaders();
    for (int c = 0; c < 4; ++c)
      fgUserLabels->setTextMatrix(0, c + 1, QString::fromStdString(headers[static_cast<size_t>(c)]));
    // The lines are read in full before the first is written, so a failed read leaves the heading
    // row alone.
    const auto lines = ReadMappingLines(plpDef);
    int row = 0;
    for (const MappingLine& line : lines) {
      // row is raised first: the first line sets 2 rows and fills row 1.
      fgUserLabels->setRows(++row + 1);
      for (int c = 0; c < 4; ++c)
        fgUserLabels->setTextMatrix(row, c + 1,
                                    QString::fromStdString(line[static_cast<size_t>(c)]));
    }
    fgUserLabels->AutoSize(0, fgUserLabels->Cols() - 1);
  } catch (const std::exception& e) {
    ShowErrorBox(notices_, e, 5, db::kErrSource);
  }
}

void frmPLPPrintMapping::cmdPrint_Click() {
  std::vector<std::vector<std::string>> cells;
  std::vector<double> widths;
  // A hidden column keeps its place with width 0, so that widths and cells still agree by index; a
  // hidden row is left out altogether.
  for (int c = 0; c < fgUserLabels->Cols(); ++c)
    widths.push_back(fgUserLabels->ColHidden(c) ? 0 : fgUserLabels->ColWidth(c));
  for (int r = 0; r < fgUserLabels->Rows(); ++r) {
    if (fgUserLabels->RowHidden(r)) continue;
    std::vector<std::string> row;
    for (int c = 0; c < fgUserLabels->Cols(); ++c)
      row.push_back(fgUserLabels->TextMatrix(r, c).toStdString());
    cells.push_back(std::move(row));
  }
  try {
    PrintTable(printer_, cells, widths);
  } catch (const std::exception& e) {
    ShowErrorBox(notices_, e, 5, db::kErrSource);
  }
}

void frmPLPPrintMapping::Shutdown() {
  if (calls_.showMenu) calls_.showMenu();
  Hide();
  designedTable();
}

// Done hides the window instead of closing it, so ignoring the event here does not hold it up.
void frmPLPPrintMapping::closeEvent(QCloseEvent* e) {
  // No close box: the window leaves only through Done.
  e->ignore();
}

}  // namespace tsst::parts_processor
