#include "labels/screen_look.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/screen.h"

namespace tsst {

void SizeAndCentre(ui::Screen& screen, QWidget* content, QWidget* heading) {
  screen.sizeToFrame(screen.frame().Width(), screen.frame().Height());
  ui::Screen::centreOn(screen.Width(), {content});
  ui::setWidthTw(heading, ui::geometryTw(content).width);
  ui::Screen::centreOn(screen.Width(), {heading});
}

void EntriesReadableOnBlack(QWidget* root) {
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (qobject_cast<QComboBox*>(w) || (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parent()))) {
      ui::setBackColor(w, ui::vbWhite);
      ui::setForeColor(w, ui::vbBlack);
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      QPalette p = w->palette();
      p.setColor(QPalette::Base, Qt::white);
      p.setColor(QPalette::Text, Qt::black);
      w->setPalette(p);
    }
  }
}

}  // namespace tsst
