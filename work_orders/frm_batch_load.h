#pragma once
// The batch screen's material-length keypad: the stock length now on the saw, typed on its
// keys; GO stores it (inches) and runs USE LENGTH & LOAD with it; Cancel only closes.
#include "platform/ui/screen.h"
#include "work_orders/batch_parts.h"

class QGroupBox;
class QLineEdit;

namespace tsst {
class Services;
}

namespace tsst::work_orders {

class WorkOrderState;
class frmBatchScreen;

class frmBatchLoad : public ui::Screen {
  Q_OBJECT
 public:
  frmBatchLoad(ui::MdiFrame& frame, Services& services, WorkOrderState& state, frmBatchScreen& batch);

  void Display() override;
  void cmdGo_Click();
  void cmdCancel_Click();
  bool ClearOnNextKey() const { return keys_.ClearOnNextKey; }

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void key(void (StockLengthKeys::*op)(std::string&, char), char c);

  Services& services_;
  WorkOrderState& state_;
  frmBatchScreen& batch_;
  StockLengthKeys keys_;
  QGroupBox* Frame1 = nullptr;
  QLineEdit* txtStockLen = nullptr;
};

}  // namespace tsst::work_orders
