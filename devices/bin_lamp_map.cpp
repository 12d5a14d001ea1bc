/*
 * Turns a bin number into an array number and a lamp line. SetTalArrayMapping works out both
 * tables from the settings, and ConvertBinNumToArrayRowCol only looks a bin up in them, so the
 * tables must be rebuilt after a layout setting changes.
 */
#include "devices/bin_lamp_map.h"

#include "platform/vb/vb.h"

namespace tsst {

namespace {

// The place of local index b (1 to 64) on one array.
LampPosition place(long arrayNum, long bin, long b, bool horizontal, bool switchRows,
                   bool switchCols) {
  LampPosition p;
  p.ArrayNum = arrayNum;
  p.BinNum = bin;
  if (horizontal) {
    p.Row = (b - 1) / 8 + 1;
    p.Col = (b - 1) % 8 + 1;
  } else {
    p.Col = (b - 1) / 8 + 1;
    p.Row = (b - 1) % 8 + 1;
  }
  // Mirrors 1 to 8 onto 8 to 1, so the result stays on the board.
  if (switchRows) p.Row = 9 - p.Row;
  if (switchCols) p.Col = 9 - p.Col;
  return p;
}

}  // namespace

void BinLampMap::SetTalArrayMapping(const Settings& s) {
  const bool horizontal = s.TalArrayHorizontal();
  SingleArrayMap = {};
  DualArrayMap = {};
  for (long n = 1; n <= 64; ++n)
    SingleArrayMap[n] =
        place(1, n, n, horizontal, s.SwitchTalArrayRows(), s.SwitchTalArrayCols());

  const long first = s.SwapTalArrays() ? 2 : 1;
  // Gives the other array's number: 3 - 1 = 2 and 3 - 2 = 1.
  const long second = 3 - first;
  const bool fillAcross = horizontal && !s.DualTalArrayMode();
  for (long n = 1; n <= 128; ++n) {
    bool onFirst;
    long b;
    if (fillAcross) {
      // The two arrays make one band of 8 rows of 16 lamps.
      const long q = (n - 1) / 16, k = (n - 1) % 16;
      onFirst = k < 8;
      // Bin 25 has q = 1 and k = 8, so it falls on the second array at b = 8 + 8 - 7 = 9, the
      // start of that array's second group of eight.
      b = onFirst ? 8 * q + k + 1 : 8 * q + k - 7;
    } else {
      onFirst = n <= 64;
      b = onFirst ? n : n - 64;
    }
    DualArrayMap[n] =
        onFirst ? place(first, n, b, horizontal, s.SwitchTalArrayRows(), s.SwitchTalArrayCols())
                : place(second, n, b, horizontal, s.SwitchTalArrayRows2(), s.SwitchTalArrayCols2());
  }
}

BinLamp BinLampMap::ConvertBinNumToArrayRowCol(const std::string& sbinnumber,
                                               bool array2Open) const {
  long n = vb::CLng(sbinnumber);
  BinLamp lamp;
  if (n < 1) return lamp;  // the queue admits none; nothing to look up
  const LampPosition* p;
  if (array2Open) {
    // One is taken off before the remainder so that 128 stays 128 instead of becoming 0; 129
    // becomes 1.
    n = (n - 1) % 128 + 1;
    p = &DualArrayMap[n];
    lamp.ArrayNum = p->ArrayNum;
  } else {
    n = (n - 1) % 64 + 1;
    p = &SingleArrayMap[n];
    lamp.ArrayNum = 1;
  }
  lamp.RowCol = "R" + std::to_string(p->Row) + "C" + std::to_string(p->Col);
  return lamp;
}

}  // namespace tsst
