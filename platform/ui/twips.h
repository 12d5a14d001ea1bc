#pragma once
// Screen geometry in twips (1440 per logical inch; 15 per pixel at 96 dpi), as every screen of
// the station is laid out. A widget placed through these helpers keeps the exact twips it was
// given, so a screen set to 11825 twips wide reads back 11825 and not the pixel-rounded value;
// a widget moved in pixels by anything else reads back its pixel geometry converted.
class QMargins;
class QRect;
class QWidget;

namespace tsst::ui {

struct TwRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// Twips per pixel: 1440 / the primary screen's logical dpi (15 when no screen answers).
double twipsPerPixel();
// Fixes the conversion (tests); 0 returns to the screen's value.
void setTwipsPerPixel(double tpp);

int twipsToPx(double twips);
double pxToTwips(int px);
// A rectangle in pixels (a width or height below nothing is none) and in twips.
QRect pxRect(const TwRect& r);
TwRect twRect(const QRect& px);

// A window's inside within its outer bounds, and its outer bounds around its inside, the title
// bar and borders given in pixels.
TwRect insideMargins(const TwRect& outer, const QMargins& px);
TwRect aroundMargins(const TwRect& inside, const QMargins& px);

// Place and size of a control within its parent, or of a window on the desktop.
TwRect geometryTw(const QWidget* w);
void setGeometryTw(QWidget* w, const TwRect& r);
// VB-style single-property setters; each keeps the other three values.
void setLeftTw(QWidget* w, double left);
void setTopTw(QWidget* w, double top);
void setWidthTw(QWidget* w, double width);
void setHeightTw(QWidget* w, double height);

}  // namespace tsst::ui
