/*
 * Stands in for a real printer by turning each drawing call into a line of text in the open
 * document, which then moves to the ended or the aborted list. A failure set in failOn fires once
 * and goes through raisePrinterError, so the base class handles it as it would a real one.
 */
#include "platform/printing/recording_printer.h"

#include <QImage>
#include <cmath>
#include <cstdio>

namespace tsst::printing {

std::string twipsText(double v) {
  char buf[64];
  // The tolerance lets a sum that is whole but for floating-point error print as whole:
  // 239.9999999 shows as "240", 21.5 as "21.5".
  if (std::fabs(v - std::round(v)) < 1e-6)
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

void RecordingPrinter::add(const std::string& entry) {
  // Finding the prefix at position 0 means the entry starts with it. The refused entry is not
  // recorded.
  if (!failOn.empty() && entry.rfind(failOn, 0) == 0) {
    failOn.clear();
    ++failures;
    raisePrinterError("the printer did not take " + entry);
  }
  open.push_back(entry);
}

void RecordingPrinter::beginDocument() {
  if (failOn == "begin") {
    failOn.clear();
    ++failures;
    raisePrinterError("no default printer");
  }
  open.clear();
}

void RecordingPrinter::drawText(double x, double y, const std::string& text) {
  add("text " + twipsText(x) + "," + twipsText(y) + " " + FontName() + " " + twipsText(FontSize()) +
      ": " + text);
}

void RecordingPrinter::drawBars(const std::string& text, const std::vector<Bar>& bars) {
  // Measured to the last bar's right edge, without the gap after it: "*A1*" at 11 points shows
  // 1386, not 1408.
  double right = bars.empty() ? CurrentX() : bars.back().x + bars.back().width;
  add("bars " + twipsText(CurrentX()) + "," + twipsText(CurrentY()) + " " + twipsText(FontSize()) +
      ": " + text + " (" + std::to_string(bars.size()) + " bars, " + twipsText(right - CurrentX()) +
      " wide)");
  lastBars = bars;
}

void RecordingPrinter::drawPicture(const QImage& picture, double x, double y, double width, double height) {
  add("picture " + twipsText(x) + "," + twipsText(y) + " " + twipsText(width) + "x" + twipsText(height) +
      " (pixels " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + ")");
}

void RecordingPrinter::endDocument() {
  // Thrown before the entries move, so the abort that follows still finds them in open and files
  // them under aborted.
  if (failOn == "end") {
    failOn.clear();
    ++failures;
    raisePrinterError("the document was not sent");
  }
  ended.push_back(std::move(open));
  open.clear();
}

void RecordingPrinter::abortDocument() noexcept {
  aborted.push_back(std::move(open));
  open.clear();
}

}  // namespace tsst::printing
