/*
 * Checks a two-point scanner calibration, formats its figures and turns a form's key presses into
 * scan callbacks. FormKeys filters the form and its controls, passing on digits and Enter, while
 * collecting them is left to the callbacks. CheckCalibration works on the typed texts and changes
 * nothing.
 */
#include "boards/scanner_calibration.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <cstdio>

#include "platform/vb/vb.h"

namespace tsst::scanner {

std::optional<std::string> CheckCalibration(const CalibrationEntry& e) {
  struct Point {
    const std::string& reading;
    const std::string& distance;
    const char* n;
  };
  // Point 1 is checked completely before point 2, so its message wins when both are wrong.
  for (const Point& p : {Point{e.reading1, e.distance1, "1"}, Point{e.reading2, e.distance2, "2"}}) {
    const std::string n = p.n;
    if (!vb::IsNumeric(p.reading)) return "SCANNER BARCODE FOR POINT " + n + " MUST BE A NUMBER.";
    if (vb::Val(p.reading) < 0) return "SCANNER BARCODE FOR POINT " + n + " MUST BE >= 0.";
    if (!vb::IsNumeric(p.distance))
      return "DISTANCE FOR POINT " + n +
             " CAN NOT BE EVALUATED AS A NUMBER. CLEAR AND RE-ENTER.";
    if (vb::Val(p.distance) < 0) return "DISTANCE FOR POINT " + n + " MUST BE >= 0.";
  }
  // Compared as numbers, so "10" and "10.0" are the same. Equal readings would leave the line
  // through the points without a finite slope.
  if (vb::Val(e.reading1) == vb::Val(e.reading2))
    return std::string("SCANNER BARCODE FOR POINT 1 AND POINT 2 CAN NOT BE THE SAME.");
  if (vb::Val(e.distance1) == vb::Val(e.distance2))
    return std::string("DISTANCE FOR POINT 1 AND POINT 2 CAN NOT BE THE SAME.");
  return std::nullopt;
}

std::string LineValueText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

std::string DistanceText(double value) { return vb::Format(value, "###0.00"); }

// The form becomes the Qt parent and deletes this object with itself.
FormKeys::FormKeys(QWidget* form, std::function<void(char)> onDigit, std::function<void()> onEnter)
    : QObject(form), onDigit_(std::move(onDigit)), onEnter_(std::move(onEnter)) {
  watch(form);
}

void FormKeys::watch(QWidget* w) {
  w->installEventFilter(this);
  for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool FormKeys::eventFilter(QObject*, QEvent* event) {
  // Accepting this makes Qt send the key as an ordinary press instead of triggering a shortcut.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyRelease) return true;
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (onEnter_) onEnter_();
  } else if (key->text().size() == 1 && key->text()[0].isDigit() &&
             key->text()[0].unicode() < 128) {
    if (onDigit_) onDigit_(static_cast<char>(key->text()[0].unicode()));
  }
  return true;
}

}  // namespace tsst::scanner
