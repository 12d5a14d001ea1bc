#pragma once
// "Print Current Mapping": the processor's column mapping as a table (the parts-list column, its
// display label, whether it is mapped to a column of the outside list, whether it is offered for
// manual entry), read anew at every display, and its printout on the default printer. A window
// of its own without a close box: Done is the way back to the processor's menu.
#include <QString>
#include <functional>
#include <string>

#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst {
class OperatorNotices;
}
namespace tsst::printing {
class Printer;
}
namespace tsst::ui {
class Grid;
}

namespace tsst::parts_processor {

class frmPLPPrintMapping : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    // The processor database's path as it stands now (the data folder, prefix and PLPDef.mdb).
    std::function<std::string()> plpDefPath;
    // The processor's menu shown again as it was (not displayed anew).
    std::function<void()> showMenu;
  };
  // printer: the default printer the table goes to; notices: the error box.
  frmPLPPrintMapping(ui::MdiFrame& frame, printing::Printer& printer, Calls calls,
                     OperatorNotices& notices);

  // Starts from the designed, empty table, centres the window on the desktop, shows it and
  // loads the table.
  void Display() override;
  // Fills the table from the mapping; a failure shows "Error: n, desc, src" and leaves what was
  // written before it, the widths not fitted.
  void LoadTheGrid();
  // Prints the table as it is shown; a failed print is reported and the window stays.
  void cmdPrint_Click();
  void cmdDone_Click() { Shutdown(); }
  // The menu shown again; the screen unloaded (hidden, its table back to the design).
  void Shutdown();

  QLabel* Label1;
  ui::Grid* fgUserLabels;
  QPushButton* cmdPrint;
  QPushButton* cmdDone;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void designedTable();

  printing::Printer& printer_;
  Calls calls_;
  OperatorNotices& notices_;
};

}  // namespace tsst::parts_processor
