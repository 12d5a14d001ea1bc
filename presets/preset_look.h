#pragma once
// The look the preset screens and their editors share: yellow bold captions on black, green
// buttons.
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/controls.h"

namespace tsst::presets::look {

inline constexpr uint32_t kBand = 0x000040;    // the title's dark red band
inline constexpr uint32_t kButton = 0x00C000;  // green

inline QLabel* label(QWidget* parent, const QString& name, const QString& caption,
                     const ui::TwRect& r, double pt, ui::Align align = ui::Align::Left) {
  QLabel* l = ui::addLabel(parent, name, caption, r, align);
  ui::setBackColor(l, ui::vbBlack);
  ui::setForeColor(l, ui::vbYellow);
  ui::setFont(l, "Arial", pt, true);
  return l;
}

inline QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                           const ui::TwRect& r) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setBackColor(b, kButton);
  ui::setFont(b, "Arial", 12, true);
  return b;
}

// A flat button that shows only its picture (or its text, for the page name).
inline QPushButton* flat(QWidget* parent, const QString& name, const QString& caption,
                         const ui::TwRect& r) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  b->setFlat(true);
  b->setFocusPolicy(Qt::NoFocus);
  b->setStyleSheet("QPushButton { border: none; background: black; color: yellow; }");
  return b;
}

// The hourglass while a page loads.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace tsst::presets::look
