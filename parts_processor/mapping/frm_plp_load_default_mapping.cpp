/*
 * Lists the ready-made mappings found in the database and hands the chosen one to the mapping
 * screen through callbacks. Display shows the window and then has GetDefaultMappings read the list
 * into the grid, where hidden columns carry what the operator need not see. The load button takes
 * the extension and the table name back out of the selected row, so the grid itself is the
 * window's store. Nothing is written to the database here.
 */
#include "parts_processor/mapping/frm_plp_load_default_mapping.h"

#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "parts_processor/core/processor_screens.h"
#include "parts_processor/mapping/mapping_rules.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/frame.h"
#include "platform/ui/grid.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

frmPLPLoadDefaultMapping::frmPLPLoadDefaultMapping(ui::MdiFrame& frame, Calls calls)
    : ui::Screen(frame, screen::frmPLPLoadDefaultMapping, {0, 0, 9000, 6300}, Kind::TopLevel),
      calls_(std::move(calls)) {
  setCaptionText("Load Default Mapping");
  ui::setFont(this, kProcessorFont, 12);
  Label1 = ui::addLabel(this, "Label1",
                        "You can load a default mapping for the following file types. There may not be a "
                        "default mapping for your file.",
                        {240, 120, 8400, 660});
  Label1->setWordWrap(true);
  Label2 = ui::addLabel(this, "Label2", "Select a file type", {240, 840, 4000, 360});
  fgDefaultMappings = ui::addGrid(this, "fgDefaultMappings", {240, 1260, 8400, 3600});
  cmdLoadMapping = ui::addButton(this, "cmdLoadMapping", "Load Default Mapping", {1200, 5100, 3000, 700});
  cmdCancel = ui::addButton(this, "cmdCancel", "CANCEL", {4800, 5100, 3000, 700});
  for (QPushButton* b : {cmdLoadMapping, cmdCancel}) ui::setBackColor(b, kButtonColour);
  connect(cmdLoadMapping, &QPushButton::clicked, this, [this] { cmdLoadMapping_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmPLPLoadDefaultMapping::Display() {
  Load();
  const ui::TwRect work = frame().workAreaTw();
  Move(work.left + (work.width - Width()) / 2, work.top + (work.height - Height()) / 2, Width(), Height());
  Show();
  ZOrder();
  // Runs on each opening, so the list is read afresh. The window is already up when a failed read
  // shows its message.
  GetDefaultMappings();
}

void frmPLPLoadDefaultMapping::GetDefaultMappings() {
  ui::Grid& g = *fgDefaultMappings;
  // Cutting back to the heading row first means that a failed read leaves an empty list, not the
  // entries of the last opening.
  g.setRows(1);
  g.setCols(6);
  g.setTextMatrix(0, 2, "Extension");
  g.setTextMatrix(0, 3, "Description");
  try {
    auto conn = db::Connection::open(calls_.plpDefPath(), db::Origin::Own);
    const auto list = parts_processor::GetDefaultMappings(*conn);
    g.setRows(static_cast<int>(list.size()) + 1);
    for (size_t i = 0; i < list.size(); ++i) {
      // Row 0 is the heading, so entry 0 goes to row 1, entry 1 to row 2 and so on.
      const int r = static_cast<int>(i) + 1;
      g.setTextMatrix(r, 1, QString::number(list[i].idNum));
      g.setTextMatrix(r, 2, QString::fromStdString(list[i].extension));
      g.setTextMatrix(r, 3, QString::fromStdString(list[i].description));
      g.setTextMatrix(r, 4, QString::fromStdString(list[i].tableName));
      g.setTextMatrix(r, 5, list[i].firstRowIsNotPart ? "True" : "False");
    }
  } catch (const vb::Error& e) {
    MsgBox(e.report("Error: "));
  }
  // Hides the id, the table name and the first-row flag, also after a failed read.
  // cmdLoadMapping_Click still reads the table name from hidden column 4, so the column numbers
  // must stay in step.
  for (int c : {1, 4, 5}) g.setColHidden(c, true);
  g.AutoSize(0, 5);
}

int frmPLPLoadDefaultMapping::GetSelectedRowNum() const {
  // Starts below the heading row, which leaves 0 free to mean that nothing is selected.
  for (int r = 1; r < fgDefaultMappings->Rows(); ++r)
    if (fgDefaultMappings->IsSelected(r)) return r;
  return 0;
}

void frmPLPLoadDefaultMapping::cmdLoadMapping_Click() {
  const int row = GetSelectedRowNum();
  if (row == 0) return;
  const std::string table = fgDefaultMappings->TextMatrix(row, 4).toStdString();
  // The extension is set before the mapping is loaded, and the window hides last.
  if (calls_.setExtension) calls_.setExtension(vb::Trim(fgDefaultMappings->TextMatrix(row, 2).toStdString()));
  MsgBox(kDefaultMappingSaveHint);
  if (calls_.loadDefaultMapping) calls_.loadDefaultMapping(table);
  Shutdown();
}

}  // namespace tsst::parts_processor
