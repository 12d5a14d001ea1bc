/*
 * Runs the life of a document for the back ends. Each drawing method passes its work to output,
 * which opens a document at the first use and, on any exception, aborts it and raises the same
 * exception again. The position moves down only once drawing has succeeded, and goes back to 0,0
 * when a document ends or is aborted.
 */
#include "platform/printing/printer.h"

#include <QImage>
#include <algorithm>
#include <cmath>

#include "platform/printing/code39.h"
#include "platform/vb/vb.h"

namespace tsst::printing {

namespace {
constexpr double kDefaultDpi = 96.0;
constexpr double kMetresPerInch = 0.0254;

// Files keep whole dots per metre (3780 for 96 dpi): the resolution is the nearest whole dpi.
double dpiOf(int dotsPerMetre) {
  // At 3780 dots per metre, 3780 x 0.0254 = 96.012 gives 96 dpi. The floor of 1 matters for tiny
  // values: 10 would round to 0, and the natural sizes divide by this.
  return dotsPerMetre > 0 ? std::max(1.0, std::round(dotsPerMetre * kMetresPerInch)) : kDefaultDpi;
}
}  // namespace

void raisePrinterError(const std::string& cause) {
  throw vb::Error(482, "Printer error: " + cause, "Printer");
}

template <typename F>
void Printer::output(F&& draw) {
  try {
    if (!open_) {
      beginDocument();
      // Set only after beginDocument returns, so when that throws, AbortDoc does not call
      // abortDocument for a document that never began.
      open_ = true;
    }
    draw();
  } catch (...) {
    AbortDoc();
    throw;
  }
}

void Printer::newLine(double height) {
  x_ = 0;
  y_ += height;
}

void Printer::Print(const std::string& line) {
  double height = 0;
  output([&] {
    drawText(x_, y_, line);
    height = lineHeight();
  });
  newLine(height);
}

void Printer::PrintCode39(const std::string& text) {
  // Modules in proportion to the size: an 11-point code has a narrow module of 22 twips
  // (0.015 in), which every label scanner reads.
  const double height = fontSize_ * kTwipsPerPoint;
  const double narrow = fontSize_ * 2;
  output([&] { drawBars(text, Code39Bars(text, x_, y_, narrow, height)); });
  newLine(height);
}

void Printer::DrawPicture(const QImage& picture, double x, double y, double width, double height) {
  // One missing dimension replaces both, so a width given alone is not kept.
  if (width <= 0 || height <= 0) {
    width = NaturalWidth(picture);
    height = NaturalHeight(picture);
  }
  output([&] { drawPicture(picture, x, y, width, height); });
}

void Printer::EndDoc() {
  if (!open_) return;
  try {
    endDocument();
  } catch (...) {
    // open_ is still true here, so the back end's abortDocument runs even after its endDocument
    // has failed.
    AbortDoc();
    throw;
  }
  open_ = false;
  x_ = y_ = 0;
}

void Printer::AbortDoc() {
  // The position is reset even with no document open, which also drops one set before a failed
  // start.
  if (open_) abortDocument();
  open_ = false;
  x_ = y_ = 0;
}

double Printer::NaturalWidth(const QImage& picture) {
  return picture.width() * kTwipsPerInch / dpiOf(picture.dotsPerMeterX());
}

double Printer::NaturalHeight(const QImage& picture) {
  return picture.height() * kTwipsPerInch / dpiOf(picture.dotsPerMeterY());
}

}  // namespace tsst::printing
