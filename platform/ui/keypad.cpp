/*
 * Turns each key press into a small string edit for the caller's callback, which can run it on a
 * box through EditAtEnd.
 */
#include "platform/ui/keypad.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/screen.h"

namespace tsst::keypad {

void EditAtEnd(QLineEdit* box, const Change& change) {
  box->setFocus();
  std::string t = box->text().toStdString();
  change(t);
  box->setText(QString::fromStdString(t));
  // Counted from the box, not t, whose size is in UTF-8 bytes.
  box->setCursorPosition(static_cast<int>(box->text().size()));
}

void WireDigitsAndBackSpace(ui::Screen& screen, QPushButton* backSpace,
                            std::function<void(const Change&)> edit) {
  for (int d = 0; d <= 9; ++d)
    QObject::connect(screen.control<QPushButton>("cmdNumber", d), &QPushButton::clicked, &screen,
                     [edit, d] { edit([d](std::string& t) { t += static_cast<char>('0' + d); }); });
  QObject::connect(backSpace, &QPushButton::clicked, &screen, [edit] {
    edit([](std::string& t) {
      // pop_back on an empty string is undefined behaviour.
      if (!t.empty()) t.pop_back();
    });
  });
}

}  // namespace tsst::keypad
