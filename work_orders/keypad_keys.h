#pragma once
// The digit keypad of the work order's entry screens: rows 7-8-9, 4-5-6, 1-2-3, then ".", "0"
// and the backspace key; yellow keys that never take the focus, so the box being typed into
// keeps it. The digits are cmdNumber(0) to cmdNumber(9) for keypad::WireDigitsAndBackSpace.
#include <QString>

class QPushButton;
class QWidget;

namespace tsst::work_orders {

struct KeypadKeys {
  QPushButton* decimal = nullptr;
  QPushButton* backSpace = nullptr;
};

// The keys at (left, top) in twips, each width x height, gap apart.
KeypadKeys AddKeypadKeys(QWidget* parent, double left, double top, double width, double height,
                         double gap, const QString& backSpaceCaption);

// The LOAD keypads' Cancel and GO under the keys: large yellow buttons that never take the focus.
struct CancelAndGo {
  QPushButton* cancel = nullptr;
  QPushButton* go = nullptr;
};
CancelAndGo AddCancelAndGo(QWidget* parent);

}  // namespace tsst::work_orders
