// Fitting the run screen's columns over a hundred thousand part rows: the rows keep each
// column's widest texts as they are read and written, and the grid measures those (and the rows
// in view) instead of every text, to the same widths.
#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cutlist_run/run_rows.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/twips.h"

namespace tsst::cutlist_run {
namespace {

constexpr int kParts = 100000;
constexpr int kCols = 5;

// The rows as the run screen's grid reads them, counting the texts read; keeping off, a fit
// reads every text as it did before the rows kept their widest.
class CountedRows : public ui::GridRows {
 public:
  explicit CountedRows(const RunRows& rows) : rows_(rows) {}
  int count() const override { return rows_.Rows() - RunRows::kFixedRows; }
  std::string_view text(int row, int col) const override {
    ++reads;
    return rows_.View(row, col);
  }
  ui::GridCellLook look(int row, int) const override { return {0x80000000u, 0x80000000u, rows_.Struck(row)}; }
  long data(int) const override { return 0; }
  bool widestRows(int col, std::vector<int>& out) const override {
    if (!keep) return false;
    rows_.WidestPartRows(col, out);
    return true;
  }
  mutable long reads = 0;
  bool keep = true;

 private:
  const RunRows& rows_;
};

// Part rows as a list's lines give them: lengths, names (a few wide or long ones anywhere, a
// name beyond ASCII), quantities.
RunRows::PartRows Lines() {
  RunRows::PartRows p;
  p.count = kParts;
  std::vector<TextColumn> texts(kCols);
  for (int r = 0; r < kParts; ++r) {
    texts[0].push_back(std::to_string(r + 1));
    texts[1].push_back("1");
    texts[2].push_back(r == 77777 ? "12345.678" : std::to_string(10 + r % 300) + "." +
                                                      std::to_string(100 + r % 900));
    std::string name = "Part-" + std::to_string(r % 5000);
    if (r == 45678) name = "WMW WMW WMW";
    if (r == 99999) name = "iiiiiiiiiiiiiiiiiiiiiiii";  // more characters, narrower
    if (r == 12) name = "Ñandú Ñandú";
    texts[3].push_back(name);
    texts[4].push_back(std::to_string(1 + r % 50));
  }
  for (TextColumn& t : texts) p.columns.push_back(std::make_shared<const TextColumn>(std::move(t)));
  p.struck.assign(kParts, false);
  p.struck[45678] = true;  // struck through: measured in its own font
  return p;
}

TEST(RunRowsFit, AHundredThousandRowsFitAsWhenEveryTextWasMeasured) {
  ui::setTwipsPerPixel(15);
  RunRows rows;
  rows.setCols(kCols);
  const char* titles[kCols] = {"ID", "KIND", "LENGTH", "DESC", "QTY"};
  for (int c = 0; c < kCols; ++c) rows.setText(1, c, titles[c]);
  rows.setPartRows(Lines(), 1);
  // A cell written after the read, wider than any read in its column.
  rows.setText(RunRows::kFixedRows + 500, 4, "123456789");
  // A kept row written narrower: the next widest stands for it.
  rows.setText(RunRows::kFixedRows + 77777, 2, "1.5");

  QWidget window;
  window.resize(900, 500);
  ui::Grid* grid = ui::addGrid(&window, "fgCutList", {120, 900, 12000, 6600});
  grid->setFixedCols(1);
  grid->setCols(kCols);
  grid->setRows(2);
  grid->setFixedRows(2);
  for (int c = 0; c < kCols; ++c) grid->setTextMatrix(1, c, titles[c]);
  CountedRows source(rows);
  grid->setRowSource(&source);
  grid->SourceReset();
  window.show();
  QApplication::processEvents();

  grid->AutoSize(2, kCols - 1);
  std::vector<double> kept;
  for (int c = 2; c < kCols; ++c) kept.push_back(grid->ColWidth(c));
  // Each column's kept texts, the written ones and the rows in view: not the hundred thousand.
  EXPECT_LE(source.reads, 3 * (2 * static_cast<long>(TextColumn::kWidest) + 200));

  source.keep = false;
  source.reads = 0;
  grid->AutoSize(2, kCols - 1);
  EXPECT_GE(source.reads, 3L * kParts);
  for (int c = 2; c < kCols; ++c) EXPECT_EQ(kept[c - 2], grid->ColWidth(c)) << titles[c];
  ui::setTwipsPerPixel(0);
}

// The widest texts a column keeps, by their characters' widths: a long number over short ones,
// wide letters over more narrow ones, a character beyond ASCII over an ASCII one; at most
// kWidest of them.
TEST(RunRowsFit, AColumnKeepsItsWidestTexts) {
  TextColumn column;
  for (int i = 0; i < 1000; ++i) column.push_back(std::to_string(i % 90));
  column.push_back("WWWW");      // 1000
  column.push_back("iiiiiiii");  // 1001
  column.push_back("123456");    // 1002
  column.push_back("ÑÑÑ");       // 1003
  std::vector<uint32_t> widest;
  column.widest(widest);
  EXPECT_EQ(widest.size(), TextColumn::kWidest);
  for (uint32_t i : {1000u, 1002u, 1003u})
    EXPECT_NE(std::find(widest.begin(), widest.end(), i), widest.end()) << i;
  EXPECT_GT(TextWeight("WWWW"), TextWeight("iiiiiiii"));
  EXPECT_GT(TextWeight("123456"), TextWeight("99"));
}

}  // namespace
}  // namespace tsst::cutlist_run
