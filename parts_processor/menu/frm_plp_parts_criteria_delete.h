#pragma once
// "Remove Parts, Materials or Processes": three grids bound to PLPDef's part criteria, materials
// and processes, each showing the name column only, and a delete button under each that removes
// the selected rows from the file at once, without a question. The first process (the lowest
// AutoID, the one every part gets before its criteria apply) is never deleted here. Opened from
// the processor's menu, which it hides while it is shown and shows again when it closes.
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/ui/screen.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace tsst::ui {
class BoundGrid;
}

namespace tsst::parts_processor {

// Deletes the selected rows of a bound grid, one after the other, first selected first, each
// from the file at once. With keepFirstRow nothing is deleted once the first selected row is the
// grid's first data row. The rows deleted.
int DeleteSelectedRows(ui::BoundGrid& grid, bool keepFirstRow);

class frmPLPPartsCriteriaDelete : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    // The processor database's path as it stands now (the data folder, prefix and PLPDef.mdb).
    std::function<std::string()> databasePath;
    // The processor's menu shown again, and hidden.
    std::function<void()> showMenu;
    std::function<void()> hideMenu;
  };
  frmPLPPartsCriteriaDelete(ui::MdiFrame& frame, Calls calls);
  ~frmPLPPartsCriteriaDelete() override;

  // Sizes the screen, connects, fills the three grids, shows the screen in front and hides the
  // menu. A failure shows the common error message, leaves the screen closed and the menu shown.
  void Display() override;
  // Centres the screen at its designed size.
  void SizeForm();
  void cmdDelete1_Click();
  void cmdDelete2_Click();
  void cmdDelete3_Click();
  // Releases the grids, recordsets and connection, shows the menu and closes the screen.
  void Done();

  QPushButton* cmdDone;
  QGroupBox* Frame1;
  QGroupBox* Frame2;
  QGroupBox* Frame3;
  ui::BoundGrid* fgPartsCriteria;
  ui::BoundGrid* fgMaterials;
  ui::BoundGrid* fgProcesses;
  QPushButton* cmdDelete1;
  QPushButton* cmdDelete2;
  QPushButton* cmdDelete3;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void release();
  void deleteFrom(ui::BoundGrid& grid, bool keepFirstRow);

  Calls calls_;
  std::shared_ptr<db::Connection> conn_;
  db::Recordset partsCriteriaRS_, materialsRS_, processesRS_;
};

}  // namespace tsst::parts_processor
