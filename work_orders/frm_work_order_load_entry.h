#pragma once
// The LOAD dialog of the work-order screen: the stock length of the bar about to be loaded and
// the trim cut, on a keypad. GO sends the stop to the bar's load position (command 11), hands
// the stock length and trim to the work-order screen and arms its trim cut; CANCEL disarms it.
// Both lengths are kept in the settings store ("StockLen", "Trim") in inches (LoadLengths,
// config/load_lengths.h), shared with the main screen's LOAD and the batch screens.
#include <functional>
#include <string>

#include "platform/ui/screen.h"

class QGroupBox;
class QLineEdit;

namespace tsst {
class Services;
}

namespace tsst::work_orders {

class WorkOrderMoves;
class WorkOrderState;
class frmWorkOrder;

class frmWorkOrderLoadEntry : public ui::Screen {
  Q_OBJECT
 public:
  frmWorkOrderLoadEntry(ui::MdiFrame& frame, Services& services, WorkOrderState& state,
                        frmWorkOrder& workOrder);

  void Display() override;
  void cmdGo_Click();
  void cmdCancel_Click();

  // 0: the stock length, 1: the trim cut.
  int ActiveBox() const { return activeBox_; }

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void key(const std::function<void(std::string&)>& change);

  Services& services_;
  WorkOrderState& state_;
  frmWorkOrder& workOrder_;
  int activeBox_ = 0;

  QGroupBox* Frame1 = nullptr;
  QLineEdit* txtStockLen = nullptr;
  QLineEdit* txtTrim = nullptr;
};

}  // namespace tsst::work_orders
