#pragma once
// "Batch Part Entry Screen": a part number, a cut length and a material type typed on its own
// 44-key keyboard (or a physical one), checked and saved as the part's file. The screen holds
// the controls; the keyboard's rules, the checks and the file are in batch_parts.h.
#include <array>

#include "config/ui/form_resize.h"
#include "platform/ui/screen.h"
#include "work_orders/batch_parts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tsst::work_orders {

class frmBatchScreen;

class frmPartEntry : public ui::Screen {
  Q_OBJECT
 public:
  frmPartEntry(ui::MdiFrame& frame, frmBatchScreen& batch);

  // Fills the three boxes and shows the screen.
  void Edit(const BatchPart& part);
  void Display() override;
  void SendAKey(char key);
  void cmdSave_Click();
  const PartEntryKeys& Keys() const { return keys_; }

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void focusActive();
  void showCaps();

  frmBatchScreen& batch_;
  PartEntryKeys keys_;
  clsFormResize cFormResize;
  std::array<QLineEdit*, 3> boxes_{};
  std::array<QPushButton*, 26> letters_{};
  QLabel* lblErr = nullptr;
};

}  // namespace tsst::work_orders
