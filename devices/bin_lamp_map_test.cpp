// Which lamp lights a bin: every layout, switch, swap and dual mode, and the wrap of larger bins.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include "config/services.h"
#include "devices/bin_lamp_map.h"

namespace tsst {
namespace {

struct Lamp {
  int bin;
  long array, row, col;
};

// A settings combination with a few of its bins. The dual flag picks the table to check and also
// stands for array 2's port being open in the lookup.
struct MapCase {
  const char* settings;
  std::function<void(Settings&)> set;
  bool dual;
  std::vector<Lamp> lamps;
};

// The cases set only what they change, so they rest on the defaults being the vertical layout with
// no switch, swap or dual mode. Bins such as 9, 17 and 65 are listed because the row, column or
// array changes there.
TEST(BinLampMap, EveryRowOfTheCheckTable) {
  auto horizontal = [](Settings& s) { s.setTalArrayHorizontal(true); };
  const MapCase cases[] = {
      {"vertical", [](Settings&) {}, false, {{1, 1, 1, 1}, {2, 1, 2, 1}, {9, 1, 1, 2}, {64, 1, 8, 8}}},
      {"horizontal", horizontal, false, {{2, 1, 1, 2}, {9, 1, 2, 1}}},
      {"vertical, rows of #1 switched", [](Settings& s) { s.setSwitchTalArrayRows(true); }, false,
       {{1, 1, 8, 1}, {2, 1, 7, 1}, {9, 1, 8, 2}}},
      {"horizontal, columns of #1 switched",
       [&](Settings& s) {
         horizontal(s);
         s.setSwitchTalArrayCols(true);
       },
       false, {{1, 1, 1, 8}, {2, 1, 1, 7}, {9, 1, 2, 8}}},
      {"horizontal, fill across", horizontal, true,
       {{1, 1, 1, 1}, {8, 1, 1, 8}, {9, 2, 1, 1}, {16, 2, 1, 8}, {17, 1, 2, 1}, {25, 2, 2, 1},
        {121, 2, 8, 1}, {128, 2, 8, 8}}},
      {"horizontal, fill one",
       [&](Settings& s) {
         horizontal(s);
         s.setDualTalArrayMode(true);
       },
       true, {{9, 1, 2, 1}, {64, 1, 8, 8}, {65, 2, 1, 1}, {73, 2, 2, 1}}},
      {"vertical, fill across", [](Settings&) {}, true, {{9, 1, 1, 2}, {65, 2, 1, 1}, {128, 2, 8, 8}}},
      {"vertical, fill one", [](Settings& s) { s.setDualTalArrayMode(true); }, true,
       {{9, 1, 1, 2}, {65, 2, 1, 1}, {128, 2, 8, 8}}},
      {"horizontal, fill one, swap",
       [&](Settings& s) {
         // With one array filled before the other, the swap exchanges the halves of the table:
         // bins 1 to 64 go to array 2, and bin 65 starts array 1.
         horizontal(s);
         s.setDualTalArrayMode(true);
         s.setSwapTalArrays(true);
       },
       true, {{1, 2, 1, 1}, {65, 1, 1, 1}}},
      {"horizontal, fill across, swap, columns of #1 switched",
       [&](Settings& s) {
         // The first pair of switches follows the array that is filled first, not array number 1:
         // with the swap, bin 1 is mirrored to column 8 of array 2, while bin 9 on array 1 stays
         // at column 1.
         horizontal(s);
         s.setSwapTalArrays(true);
         s.setSwitchTalArrayCols(true);
       },
       true, {{1, 2, 1, 8}, {2, 2, 1, 7}, {9, 1, 1, 1}}},
      {"horizontal, fill across, rows of #2 switched",
       [&](Settings& s) {
         // Bin 25 is index 9 of array 2, which is row 2; switched, that becomes 9 - 2 = 7.
         horizontal(s);
         s.setSwitchTalArrayRows2(true);
       },
       true, {{9, 2, 8, 1}, {25, 2, 7, 1}}},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.settings);
    // Each case gets its own settings, so one case's switches do not carry into the next.
    Services services;
    c.set(services.settings);
    BinLampMap map;
    map.SetTalArrayMapping(services.settings);
    for (const Lamp& l : c.lamps) {
      SCOPED_TRACE(l.bin);
      const LampPosition& p = c.dual ? map.DualArrayMap[l.bin] : map.SingleArrayMap[l.bin];
      EXPECT_EQ(std::make_tuple(p.ArrayNum, p.BinNum, p.Row, p.Col),
                std::make_tuple(l.array, long{l.bin}, l.row, l.col));
      // The lookup must agree with the table entry just checked, both in the array and in the text
      // of the lamp line.
      const BinLamp lamp = map.ConvertBinNumToArrayRowCol(std::to_string(l.bin), c.dual);
      EXPECT_EQ(lamp.ArrayNum, l.array);
      EXPECT_EQ(lamp.RowCol, "R" + std::to_string(l.row) + "C" + std::to_string(l.col));
    }
  }
}

TEST(BinLampMap, EachTableLightsEveryLampOnceAndLargerBinsWrap) {
  Services services;
  services.settings.setTalArrayHorizontal(true);
  BinLampMap map;
  map.SetTalArrayMapping(services.settings);
  std::set<std::tuple<long, long, long>> dual, single;
  for (int n = 1; n <= 128; ++n)
    dual.insert({map.DualArrayMap[n].ArrayNum, map.DualArrayMap[n].Row, map.DualArrayMap[n].Col});
  for (int n = 1; n <= 64; ++n)
    single.insert({map.SingleArrayMap[n].ArrayNum, map.SingleArrayMap[n].Row, map.SingleArrayMap[n].Col});
  // A set drops duplicates, so 128 entries from 128 bins prove that no two bins share a lamp.
  EXPECT_EQ(dual.size(), 128u);
  EXPECT_EQ(single.size(), 64u);

  struct Wrap {
    const char* bin;
    bool array2Open;
    const char* sameAs;
  };
  // Bin 100 on one array is 99 % 64 + 1 = 36, and "3.6" is rounded to 4 before the lookup.
  const Wrap wraps[] = {{"129", true, "1"},  {"256", true, "128"}, {"257", true, "1"},
                        {"65", false, "1"},  {"128", false, "64"}, {"100", false, "36"},
                        {"3.6", false, "4"}};
  for (const Wrap& w : wraps) {
    SCOPED_TRACE(w.bin);
    const BinLamp got = map.ConvertBinNumToArrayRowCol(w.bin, w.array2Open);
    const BinLamp want = map.ConvertBinNumToArrayRowCol(w.sameAs, w.array2Open);
    EXPECT_EQ(got.ArrayNum, want.ArrayNum);
    EXPECT_EQ(got.RowCol, want.RowCol);
  }
  // Without array 2 every bin is on array 1.
  EXPECT_EQ(map.ConvertBinNumToArrayRowCol("65", false).ArrayNum, 1);
  EXPECT_EQ(map.ConvertBinNumToArrayRowCol("65", true).ArrayNum, 1);  // fill across: row 5 of #1
  // Bin 73 has q = 4 and k = 8, so it carries on array 1's row 5 at the start of row 5 on array 2.
  EXPECT_EQ(map.ConvertBinNumToArrayRowCol("73", true).ArrayNum, 2);
}

}  // namespace
}  // namespace tsst
