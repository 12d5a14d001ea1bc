/*
 * Lays out the yellow keys of a keypad and its Cancel and GO buttons. Both builders make each
 * button through one helper, so font, colour and focus policy stay alike. Digit buttons are not
 * returned: later code has to find them by their array names, while the pointers of the other keys
 * go back to the caller.
 */
#include "work_orders/keypad_keys.h"

#include <QPushButton>

#include "platform/ui/controls.h"

namespace tsst::work_orders {

namespace {

QPushButton* key(QWidget* parent, const QString& name, const QString& caption, const ui::TwRect& r,
                 double pt) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setFont(b, "Arial", pt, true);
  ui::setBackColor(b, ui::vbYellow);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

KeypadKeys AddKeypadKeys(QWidget* parent, double left, double top, double width, double height,
                         double gap, const QString& backSpaceCaption) {
  const int digits[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
  // The pitch is size plus gap: with width 1000 and gap 100, column 2 starts 2200 right of left.
  auto at = [&](int row, int column) -> ui::TwRect {
    return {left + (width + gap) * column, top + (height + gap) * row, width, height};
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      key(parent, ui::arrayName("cmdNumber", digits[r][c]), QString::number(digits[r][c]), at(r, c), 18);
  KeypadKeys keys;
  keys.decimal = key(parent, "cmdDecimal", ".", at(3, 0), 24);
  key(parent, ui::arrayName("cmdNumber", 0), "0", at(3, 1), 18);
  keys.backSpace = key(parent, "cmdBackSpace", backSpaceCaption, at(3, 2), 9.75);
  ui::fitCaption(keys.backSpace);
  return keys;
}

CancelAndGo AddCancelAndGo(QWidget* parent) {
  return {key(parent, "cmdCancel", "Cancel", {1410, 6360, 3285, 1215}, 15.75),
          key(parent, "cmdGo", "GO", {4980, 6360, 3285, 1215}, 15.75)};
}

}  // namespace tsst::work_orders
