/*
 * Lays out and colours the widgets it is handed, keeping no state between calls. Sizes and places
 * given by callers go through the ui helpers, while RowsBelowCaption works directly in Qt's widget
 * coordinates. Colouring walks the whole tree below a widget, so it reaches only controls that
 * already exist when it is called.
 */
#include "labels/screen_look.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/screen.h"

namespace tsst {

void SizeAndCentre(ui::Screen& screen, QWidget* content, QWidget* heading) {
  screen.sizeToFrame(screen.frame().Width(), screen.frame().Height());
  ui::Screen::centreOn(screen.Width(), {content});
  // The heading takes its new width before it is centred, since its left edge depends on that
  // width.
  ui::setWidthTw(heading, ui::geometryTw(content).width);
  ui::Screen::centreOn(screen.Width(), {heading});
}

namespace {

class BorderlessFrame : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace

QGroupBox* addBorderlessFrame(QWidget* parent, const QString& name, double left, double top,
                              double width, double height) {
  auto* f = new BorderlessFrame(parent);
  f->setObjectName(name);
  ui::setGeometryTw(f, {left, top, width, height});
  return f;
}

void RowsBelowCaption(QGroupBox* frame) {
  frame->ensurePolished();
  const auto controls = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // Starting from the frame's height makes an empty frame give no positive shift. With contents
  // starting at 20 and the topmost control at 12, all move down 8, and a second call finds 0.
  int first = frame->height();
  for (const QWidget* w : controls) first = std::min(first, w->y());
  const int shift = frame->contentsRect().top() - first;
  if (shift <= 0) return;
  for (QWidget* w : controls) w->move(w->x(), w->y() + shift);
}

void EntriesReadableOnBlack(QWidget* root) {
  for (QWidget* w : root->findChildren<QWidget*>()) {
    // The line edit inside an editable combo box is left to its parent's colours.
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
