#pragma once
// Entry checks and small text helpers shared by the settings and run screens.
#include <string>

namespace tsst {

// Bound modes: 1 strict, 2 inclusive, anything else no bound on that side.
// On success value receives the number as a general number text and message is untouched;
// on failure message receives the text to show and value is untouched.
bool CheckNumberEntry(const std::string& name, const std::string& text, long lowMode, double low,
                      long highMode, double high, std::string& message, std::string& value);

// Removes \ / : * ? " < > | and returns the result trimmed; the caller's text loses the same
// characters but keeps its blanks.
std::string CleanFileName(std::string& text);

// "Order.2024.tdb" -> "Order.2024"; a name without "." is returned as it is.
std::string StripExtension(const std::string& name);

// What FitGridToContents needs of a grid (sizes in twips).
class GridGeometry {
 public:
  virtual ~GridGeometry() = default;
  virtual double width() const = 0;
  virtual double clientWidth() const = 0;
  virtual double height() const = 0;
  virtual double clientHeight() const = 0;
  virtual int cols() const = 0;
  virtual int rows() const = 0;
  virtual double colWidth(int col) const = 0;
  virtual bool colHidden(int col) const = 0;
  virtual double rowHeight(int row) const = 0;
  virtual void setWidth(double twips) = 0;
  virtual void setHeight(double twips) = 0;
};

// Sizes a grid to its visible columns (always, never beyond maxWidth, 10 twips of slack) and
// to its rows (only when they all fit under maxHeight).
void FitGridToContents(GridGeometry& grid, double maxWidth, double maxHeight);

}  // namespace tsst
