#pragma once
// frmEditQuantity, EDIT QTY's dialog on the run screen: restore every remaining quantity to its
// starting one, restore them times a multiplier, or set the selected line's quantity. Not
// modal: the run screen's timers go on behind it. Loaded once, then hidden and shown again;
// each showing starts on the first option. The rules are QuantityEntry's (quantity_edit.h).
#include <memory>

#include "config/ui/form_resize.h"
#include "cutlist_run/quantity_edit.h"
#include "platform/ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tsst::cutlist_run {

class CutListRun;

class frmEditQuantity : public ui::Screen {
  Q_OBJECT
 public:
  frmEditQuantity(ui::MdiFrame& frame, CutListRun& run);
  ~frmEditQuantity() override;

  // Shown in front of the run screen, sized to the frame, on the first option; the line option
  // only with a selected line (selectedRow > 0).
  void Display(long selectedRow);
  using ui::Screen::Display;
  // The prompt the caller shows above the options.
  void setMessage(const char* text);

  void Option1_Click(int index);
  void cmdNumber_Click(int index);
  void cmdBackSpace_Click();
  void cmdApply_Click();
  void cmdCancel_Click() { Hide(); }

  const QuantityEntry& entry() const { return entry_; }

  QRadioButton* Option1[3];
  QLabel* lblMessage;
  QLabel* lblEdit;
  QLineEdit* txtEdit;
  QPushButton* cmdNumber[10];
  QPushButton* Command4;  // "." : whole numbers only
  QPushButton* cmdBackSpace;
  QPushButton* cmdCancel;
  QPushButton* cmdApply;

 private:
  void showEntry();
  CutListRun& run_;
  QuantityEntry entry_;
  std::unique_ptr<clsFormResize> resizer_;
};

}  // namespace tsst::cutlist_run
