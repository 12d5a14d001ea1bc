/*
 * Checks typed numbers, cleans file names and sizes grids for the screens. The entry check trims,
 * tests for a number, then compares with the bounds, and hands back either a message or a
 * normalised value. The grid fit works through GridGeometry alone, so it needs no real widget.
 */
#include "config/text_helpers.h"

#include "platform/vb/vb.h"

namespace tsst {

bool CheckNumberEntry(const std::string& name, const std::string& text, long lowMode, double low,
                      long highMode, double high, std::string& message, std::string& value) {
  const std::string t = vb::Trim(text);
  if (t.empty()) {
    message = "You must enter a value for " + name + ".";
    return false;
  }
  if (!vb::IsNumeric(t)) {
    message = "The value entered for " + name +
              " can not be evaluated as a number. Please re-enter.";
    return false;
  }
  const double v = vb::CDbl(t);
  std::string word;
  double bound = 0;
  // The first failing bound ends the chain, so the lower one is reported first. Mode 1 refuses
  // equality: 5 fails against a low of 5.
  if (lowMode == 1 && !(v > low)) {
    word = " must be > ";
    bound = low;
  } else if (lowMode == 2 && v < low) {
    word = " must be >= ";
    bound = low;
  } else if (highMode == 1 && !(v < high)) {
    word = " must be < ";
    bound = high;
  } else if (highMode == 2 && v > high) {
    word = " must be <= ";
    bound = high;
  }
  if (!word.empty()) {
    message = "The value entered for " + name + word + vb::CStr(bound) + ", Please re-enter.";
    return false;
  }
  value = vb::CStr(v);
  return true;
}

std::string CleanFileName(std::string& text) {
  for (char c : std::string("\\/:*?\"<>|")) {
    std::string out;
    for (char x : text)
      if (x != c) out += x;
    // Written back after each pass, so the next character is removed from the already reduced
    // text.
    text = out;
  }
  return vb::Trim(text);
}

std::string StripExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  return name.substr(0, dot);
}

void FitGridToContents(GridGeometry& grid, double maxWidth, double maxHeight) {
  // Single precision, as the sums have always been taken.
  float widthNeeded = static_cast<float>(grid.width() - grid.clientWidth());
  // The total starts from the grid's own border, outer less client width; hidden columns add
  // nothing.
  for (int c = 0; c < grid.cols(); ++c)
    if (!grid.colHidden(c)) widthNeeded += static_cast<float>(grid.colWidth(c));
  widthNeeded += 10;
  grid.setWidth(maxWidth > widthNeeded ? widthNeeded : maxWidth);

  float heightNeeded = static_cast<float>(grid.height() - grid.clientHeight());
  for (int r = 0; r < grid.rows(); ++r) heightNeeded += static_cast<float>(grid.rowHeight(r));
  // Strict, so rows needing exactly maxHeight leave the height unchanged.
  if (maxHeight > heightNeeded) grid.setHeight(heightNeeded);
}

}  // namespace tsst
