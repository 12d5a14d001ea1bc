/*
 * Paints a push button through its style, breaking the caption afresh at each paint to suit the
 * current font and width.
 */
#include "platform/ui/command_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/ui/controls.h"

namespace tsst::ui {

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

QString CommandButton::shownCaption() const {
  return breakAtSpaces(text(), font(), captionRoom(this).width());
}

void CommandButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  // Only the style option gets the broken lines; setText here would ask for another paint.
  opt.text = shownCaption();
  p.drawControl(QStyle::CE_PushButton, opt);
}

}  // namespace tsst::ui
