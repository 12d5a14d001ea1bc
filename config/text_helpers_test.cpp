/*
 * Pins down the exact message texts, the text clean-up and the grid sizing. The entry check and
 * extension cases run from tables, and a failing row names its input. The grid tests use an
 * in-memory grid whose sizes can be read back after the fit.
 */
#include "config/text_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace tsst {
namespace {

TEST(CheckNumberEntry, MessagesAndValues) {
  struct Case {
    const char* text;
    long lowMode;
    double low;
    long highMode;
    double high;
    bool ok;
    const char* out;  // value on success, message on failure
  } cases[] = {
      {"   ", 0, 0, 0, 0, false, "You must enter a value for Start Trim."},
      {"abc", 0, 0, 0, 0, false,
       "The value entered for Start Trim can not be evaluated as a number. Please re-enter."},
      {"5", 1, 5, 0, 0, false, "The value entered for Start Trim must be > 5, Please re-enter."},
      {"-1", 2, 0, 0, 0, false, "The value entered for Start Trim must be >= 0, Please re-enter."},
      {"0", 0, 0, 1, 0, false, "The value entered for Start Trim must be < 0, Please re-enter."},
      {"1", 0, 0, 2, 0, false, "The value entered for Start Trim must be <= 0, Please re-enter."},
      {"0.1", 2, 0.5, 2, 100, false,
       "The value entered for Start Trim must be >= 0.5, Please re-enter."},
      {"200", 2, 0.5, 2, 100, false,
       "The value entered for Start Trim must be <= 100, Please re-enter."},
      {"-1", 2, -0.08, 0, 0, false,
       "The value entered for Start Trim must be >= -0.08, Please re-enter."},
      // A lower-bound failure is reported even when the upper bound fails too.
      {"-5", 2, 0, 1, -10, false, "The value entered for Start Trim must be >= 0, Please re-enter."},
      {"5", 2, 5, 2, 5, true, "5"},
      {" 12.50 ", 1, 0, 0, 0, true, "12.5"},
      {"-123456", 0, 0, 0, 0, true, "-123456"},
  };
  for (const auto& c : cases) {
    // Both outputs start with a marker, so the loop can show that the one not used for the outcome
    // was left alone.
    std::string message = "untouched", value = "untouched";
    bool ok = CheckNumberEntry("Start Trim", c.text, c.lowMode, c.low, c.highMode, c.high, message,
                               value);
    EXPECT_EQ(ok, c.ok) << c.text;
    // Success compares the normalised number, such as " 12.50 " becoming "12.5"; failure compares
    // the message.
    EXPECT_EQ(ok ? value : message, c.out) << c.text;
    EXPECT_EQ(ok ? message : value, "untouched") << c.text;
  }
}

TEST(TextHelpers, CleanFileNameAndStripExtension) {
  std::string name = " A/B:C* ";
  EXPECT_EQ(CleanFileName(name), "ABC");
  // The caller's string loses the forbidden characters but keeps its outer blanks, unlike the
  // returned copy.
  EXPECT_EQ(name, " ABC ");
  std::string all = "\\/:*?\"<>|x";
  EXPECT_EQ(CleanFileName(all), "x");
  struct Case {
    const char *in, *out;
  } cases[] = {{"Order.2024.tdb", "Order.2024"}, {"Order", "Order"}, {"Order.", "Order"},
               {".tdb", ""}, {"a.b", "a"}};
  // The cut is at the last dot, so "Order.2024.tdb" keeps its first dot and ".tdb" becomes empty.
  for (const auto& c : cases) EXPECT_EQ(StripExtension(c.in), c.out) << c.in;
}

// Holds grid sizes in plain members, with a border of 60 in both directions and a hidden middle
// column. The setters change the outer size but not the client size, so a second fit on the same
// object would start from a wrong border; use a new grid for each fit.
class FakeGrid : public GridGeometry {
 public:
  double w = 3000, cw = 2940, h = 2000, ch = 1940;
  std::vector<double> colW{1000, 500, 700};
  std::vector<bool> hidden{false, true, false};
  std::vector<double> rowH;
  double width() const override { return w; }
  double clientWidth() const override { return cw; }
  double height() const override { return h; }
  double clientHeight() const override { return ch; }
  int cols() const override { return static_cast<int>(colW.size()); }
  int rows() const override { return static_cast<int>(rowH.size()); }
  double colWidth(int c) const override { return colW[static_cast<size_t>(c)]; }
  bool colHidden(int c) const override { return hidden[static_cast<size_t>(c)]; }
  double rowHeight(int r) const override { return rowH[static_cast<size_t>(r)]; }
  void setWidth(double t) override { w = t; }
  void setHeight(double t) override { h = t; }
};

TEST(FitGridToContents, WidthFollowsVisibleColumnsHeightOnlyWhenAllRowsFit) {
  FakeGrid g;
  // Three rows need 60 + 720 = 780, well under 5000, so the height shrinks from 2000. The hidden
  // 500 column is left out of the width.
  g.rowH = {240, 240, 240};
  FitGridToContents(g, 5000, 5000);
  EXPECT_EQ(g.w, 60 + 1000 + 700 + 10);
  EXPECT_EQ(g.h, 60 + 720);

  FakeGrid tall;
  // A hundred rows need 60 + 24000 = 24060, far over the 3000 allowed, while the 1770 needed in
  // width exceeds the 1000 allowed.
  tall.rowH.assign(100, 240);
  FitGridToContents(tall, 1000, 3000);
  EXPECT_EQ(tall.w, 1000);  // capped at maxWidth
  EXPECT_EQ(tall.h, 2000);  // rows do not fit: height kept
}

}  // namespace
}  // namespace tsst
