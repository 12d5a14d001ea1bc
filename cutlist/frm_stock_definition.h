#pragma once
// "Stock Definition": the operator chooses, among the layout fields that may define stock, the
// ones that tell one stock from another and puts them in order; APPLY writes the choice into
// the layout and marks the cut-list settings as changed, so that the run rebuilds its part
// groupings when the operator leaves the cut-list configuration. CANCEL writes nothing.
#include "config/api/subsystem_api.h"
#include "cutlist/frm_stock_def_error.h"
#include "cutlist/stock_definition.h"
#include "platform/ui/screen.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tsst {
class CutListRunApi;
class Services;
}  // namespace tsst

namespace tsst::cutlist {

class frmStockDefinition : public ui::Screen {
  Q_OBJECT
 public:
  frmStockDefinition(ui::MdiFrame& frame, Services& services, Slot<CutListRunApi>& run,
                     MessageWindow messages);

  // Placed in the frame and shown in front; the two lists read afresh from the layout. A layout
  // that cannot be read is reported in the message window and the screen is not opened.
  void Display() override;

  void MoveLeftToRight();
  void MoveRightToLeft();
  void ShiftUp();
  void ShiftDown();
  // Writes the stock definition; isError is set when it refused or failed (and has shown why).
  void UpdateSettings(bool& isError);
  // Releases the layout database and closes the screen.
  void Shutdown();

  void cmdUpdate_Click();  // APPLY
  void cmdDonw_Click();    // CANCEL

  const StockDefinition& definition() const { return def_; }

  QLabel* Label5;
  QGroupBox* Frame1;
  QLabel* Label4;
  QLabel* Label3;
  QListWidget* lstPossibles;
  QListWidget* lstStockDef;
  QPushButton* cmdMove[2];
  QPushButton* cmdShift[2];
  QPushButton* cmdUpdate;
  QPushButton* cmdDonw;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void showLists();
  void report(const QString& text);

  Services& services_;
  Slot<CutListRunApi>& run_;
  MessageWindow messages_;
  StockDefinition def_;
};

}  // namespace tsst::cutlist
