#pragma once
// The LOAD dialog of the main screen: the stock length about to be loaded and the trim cut, on
// a keypad; GO sends the stop to the stock length less the trim cut (plus the active offset) and
// remembers both lengths in the settings store ("StockLen", "Trim") in inches (LoadLengths,
// config/load_lengths.h), where the work-order and batch screens find them too.
#include <functional>
#include <string>

#include "platform/ui/screen.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tsst {

class Station;

class frmMainLoadEntry : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmMainLoadEntry(Station& station);

  void Display() override;
  void cmdGo_Click();

  // 0 = the stock length, 1 = the trim cut.
  int ActiveField() const { return activeField_; }

  QGroupBox* Frame1 = nullptr;
  QLineEdit* txtStockLen = nullptr;
  QLineEdit* txtTrim = nullptr;

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void key(const std::function<void(std::string&)>& change);
  QLineEdit* activeEdit() const { return activeField_ == 0 ? txtStockLen : txtTrim; }

  Station& station_;
  int activeField_ = 0;
};

}  // namespace tsst
