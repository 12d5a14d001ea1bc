#include "keyboards/touch_keyboard.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/command_button.h"
#include "platform/ui/controls.h"

namespace tsst::keyboards {

namespace {

constexpr double kKey = 495;   // a key's width and height
constexpr double kStep = 720;  // from one key's left edge to the next in a row
constexpr double kRow1 = 1680, kRow2 = 2400, kRow3 = 3120, kRow4 = 3840, kRow5 = 4560;
constexpr double kRight = 10095;  // right edge of BACKSPACE and ENTER

// A narrow key that shows its two symbols on two lines, the upper above the lower: blanks in
// its caption only separate the symbols. Its text stays the caption as given.
class WrappedKey : public ui::CommandButton {
 public:
  using ui::CommandButton::CommandButton;
  QString shownCaption() const override { return text().simplified().replace(' ', '\n'); }
};

}  // namespace

TouchKeyboard::TouchKeyboard(QWidget* host, Options options)
    : QWidget(host), logic_(1) {
  setObjectName("TouchKeyboard");
  ui::setGeometryTw(this, {kLeft, kTop, kRight - kLeft, kRow5 + options.spaceBarHeight - kTop});

  // Row 1: the digit keys, then BACKSPACE.
  const auto& symbols = symbolKeys();
  auto symbolKey = [&](const SymbolKey& k, double left, double top) {
    QPushButton* b = addKey(k.control, symbolCaption(k), left, top, kKey, kKey, true);
    const QChar lower(k.lower), upper(k.upper);
    connect(b, &QPushButton::clicked, this, [this, lower, upper] { PressSymbolKey(lower, upper); });
    if (QString(k.control) == "Command45") ui::setFont(b, "Times New Roman", 8.25);
  };
  for (int i = 0; i < 12; ++i) symbolKey(symbols[i], 360 + i * kStep, kRow1);
  QPushButton* backSpace = addKey("Command26", "BACKSPACE", 9000, kRow1, 1095, kKey);
  connect(backSpace, &QPushButton::clicked, this, [this] { PressBackspace(); });
  // One word a pixel wider than the key in the default button font: drawn a little smaller.
  ui::fitCaption(backSpace);

  auto letterRow = [&](const char* letters, int firstControl, double left, double top) {
    for (int i = 0; letters[i]; ++i) {
      const QChar letter(letters[i]);
      QPushButton* b = addKey("Command" + QString::number(firstControl + i), QString(letter),
                              left + i * kStep, top, kKey, kKey);
      connect(b, &QPushButton::clicked, this, [this, letter] { PressLetterKey(letter); });
    }
  };

  // Row 2: Q to P, then [ ] and the backslash.
  letterRow("QWERTYUIOP", 1, 600, kRow2);
  for (int i = 0; i < 3; ++i) symbolKey(symbols[12 + i], 7800 + i * kStep, kRow2);

  // Row 3: CAPS, A to L, ; and the apostrophe, then ENTER where the host has several fields.
  connect(addKey("Command14", "CAPS", 360, kRow3, 735, kKey), &QPushButton::clicked, this,
          [this] { PressCaps(); });
  letterRow("ASDFGHJKL", 15, 1320, kRow3);
  for (int i = 0; i < 2; ++i) symbolKey(symbols[15 + i], 7800 + i * kStep, kRow3);
  if (options.enterKey)
    connect(addKey("Command52", "ENTER", 9240, kRow3, 855, kKey), &QPushButton::clicked, this,
            [this] { NextField(); });

  // Row 4: SHIFT, Z to M, , . /, then CLEAR.
  connect(addKey("Command27", "SHIFT", 480, kRow4, 855, kKey), &QPushButton::clicked, this,
          [this] { PressShift(); });
  letterRow("ZXCVBNM", 28, 1560, kRow4);
  for (int i = 0; i < 3; ++i) symbolKey(symbols[17 + i], 6600 + i * kStep, kRow4);
  connect(addKey("Command53", "CLEAR", 8760, kRow4, 1215, kKey), &QPushButton::clicked, this,
          [this] { PressClear(); });

  // Row 5: the space bar.
  connect(addKey("Command38", "SPACE BAR", 1320, kRow5, 7515, options.spaceBarHeight),
          &QPushButton::clicked, this, [this] { PressSpaceBar(); });
}

QPushButton* TouchKeyboard::addKey(const QString& name, const QString& caption, double left,
                                   double top, double width, double height, bool wrapped) {
  QPushButton* b = nullptr;
  if (wrapped) {
    b = new WrappedKey(caption, this);
    b->setObjectName(name);
    // A touch key leaves the caret where it is: the key hands the focus back to the field.
    b->setFocusPolicy(Qt::NoFocus);
    ui::setGeometryTw(b, {left - kLeft, top - kTop, width, height});
  } else {
    b = ui::addButton(this, name, caption, {left - kLeft, top - kTop, width, height});
  }
  b->setAutoDefault(false);
  return b;
}

QPushButton* TouchKeyboard::key(const QString& name) const {
  return findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

void TouchKeyboard::setFields(std::vector<QLineEdit*> fields) {
  for (QLineEdit* f : fields_) f->removeEventFilter(this);
  fields_ = std::move(fields);
  logic_ = KeyboardLogic(static_cast<int>(fields_.size()));
  for (QLineEdit* f : fields_) f->installEventFilter(this);
}

QLineEdit* TouchKeyboard::activeField() const {
  const int i = logic_.FieldNum;
  return i >= 0 && i < static_cast<int>(fields_.size()) ? fields_[i] : nullptr;
}

bool TouchKeyboard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i] == watched) SetActiveField(static_cast<int>(i));
  }
  return QWidget::eventFilter(watched, event);
}

void TouchKeyboard::setActiveText(const QString& text) {
  if (QLineEdit* f = activeField()) f->setText(text);
}

static QString textOf(const QLineEdit* f) { return f ? f->text() : QString(); }

void TouchKeyboard::PressLetterKey(QChar letter) {
  setActiveText(logic_.PressLetterKey(letter, textOf(activeField())));
  closingStep();
}

void TouchKeyboard::PressSymbolKey(QChar lower, QChar upper) {
  setActiveText(logic_.PressSymbolKey(lower, upper, textOf(activeField())));
  closingStep();
}

void TouchKeyboard::PressSpaceBar() {
  setActiveText(logic_.PressSpaceBar(textOf(activeField())));
  closingStep();
}

void TouchKeyboard::PressBackspace() {
  setActiveText(logic_.PressBackspace(textOf(activeField())));
  closingStep();
}

void TouchKeyboard::PressClear() {
  setActiveText(logic_.PressClear(textOf(activeField())));
  closingStep();
}

void TouchKeyboard::PressCaps() {
  logic_.PressCaps();
  closingStep();
}

void TouchKeyboard::PressShift() {
  logic_.PressShift();
  closingStep();
}

void TouchKeyboard::NextField() {
  logic_.NextField();
  closingStep();
}

void TouchKeyboard::SetActiveField(int index) { logic_.SetActiveField(index); }

void TouchKeyboard::ResetKeyboard() {
  logic_.ResetKeyboard();
  closingStep();
}

void TouchKeyboard::closingStep() {
  QLineEdit* f = activeField();
  if (!f) return;
  f->setCursorPosition(static_cast<int>(f->text().size()));
  f->setFocus(Qt::OtherFocusReason);
}

}  // namespace tsst::keyboards
