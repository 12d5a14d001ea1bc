/*
 * Converts between twips and pixels and places widgets by twips. setGeometryTw stores the exact
 * values in a dynamic property beside the rounded pixel geometry, and geometryTw returns them
 * while they still round to where the widget is. The single-value setters read, change and write
 * through this pair, so rounding does not build up.
 */
#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace tsst::ui {

namespace {
// Zero means not fixed: twipsPerPixel then asks the screen.
double& fixedTpp() {
  static double t = 0;
  return t;
}
constexpr const char* kTwips = "tsstTwipsGeometry";
QRect currentPx(const QWidget* w) { return w->geometry(); }
}  // namespace

double twipsPerPixel() {
  if (fixedTpp() > 0) return fixedTpp();
  // The cast gives null without an application object or with a console one; the fallback of 15 is
  // 1440 / 96.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* s = app->primaryScreen()) {
      const double dpi = s->logicalDotsPerInch();
      if (dpi > 0) return 1440.0 / dpi;
    }
  }
  return 15.0;
}

void setTwipsPerPixel(double tpp) { fixedTpp() = tpp; }

// Rounds to the nearest pixel, halves away from zero: at 15 per pixel, 11825 gives 788, which
// converts back to 11820.
int twipsToPx(double twips) { return static_cast<int>(std::lround(twips / twipsPerPixel())); }
double pxToTwips(int px) { return px * twipsPerPixel(); }

QRect pxRect(const TwRect& r) {
  // Place and size are rounded separately, so edges can differ by a pixel: left 8 and width 8 end
  // at pixel 2, while 16 alone rounds to 1.
  return QRect(twipsToPx(r.left), twipsToPx(r.top), std::max(0, twipsToPx(r.width)),
               std::max(0, twipsToPx(r.height)));
}

TwRect twRect(const QRect& px) {
  return {pxToTwips(px.x()), pxToTwips(px.y()), pxToTwips(px.width()), pxToTwips(px.height())};
}

TwRect insideMargins(const TwRect& outer, const QMargins& px) {
  // At 15 twips per pixel, borders of 4 pixels on both sides take 120 twips off the width.
  return {outer.left + pxToTwips(px.left()), outer.top + pxToTwips(px.top()),
          outer.width - pxToTwips(px.left() + px.right()),
          outer.height - pxToTwips(px.top() + px.bottom())};
}

TwRect aroundMargins(const TwRect& inside, const QMargins& px) {
  return {inside.left - pxToTwips(px.left()), inside.top - pxToTwips(px.top()),
          inside.width + pxToTwips(px.left() + px.right()),
          inside.height + pxToTwips(px.top() + px.bottom())};
}

TwRect geometryTw(const QWidget* w) {
  const QRect px = currentPx(w);
  const QVariant v = w->property(kTwips);
  if (v.isValid()) {
    const QList<QVariant> l = v.toList();
    if (l.size() == 4) {
      TwRect r{l[0].toDouble(), l[1].toDouble(), l[2].toDouble(), l[3].toDouble()};
      // Only while nothing moved the widget in pixels since.
      if (pxRect(r) == px) return r;
    }
  }
  return twRect(px);
}

void setGeometryTw(QWidget* w, const TwRect& r) {
  const QRect px = pxRect(r);
  // Stored first, since setGeometry can deliver move and resize events at once, and a handler
  // reading geometryTw should find the new values.
  w->setProperty(kTwips, QList<QVariant>{r.left, r.top, r.width, r.height});
  w->setGeometry(px);
}

void setLeftTw(QWidget* w, double left) {
  TwRect r = geometryTw(w);
  r.left = left;
  setGeometryTw(w, r);
}
void setTopTw(QWidget* w, double top) {
  TwRect r = geometryTw(w);
  r.top = top;
  setGeometryTw(w, r);
}
void setWidthTw(QWidget* w, double width) {
  TwRect r = geometryTw(w);
  r.width = width;
  setGeometryTw(w, r);
}
void setHeightTw(QWidget* w, double height) {
  TwRect r = geometryTw(w);
  r.height = height;
  setGeometryTw(w, r);
}

}  // namespace tsst::ui
