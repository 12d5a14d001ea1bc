#pragma once
// Which lamp of which array lights a bin: two tables rebuilt whole from the TalArray settings,
// one for array 1 alone (bins 1 to 64) and one for both arrays (bins 1 to 128).
#include <array>
#include <string>

#include "config/settings.h"

namespace tsst {

struct LampPosition {
  long ArrayNum = 0;  // 1 or 2
  long BinNum = 0;    // the bin the entry belongs to (its index)
  long Row = 0;       // 1 to 8
  long Col = 0;       // 1 to 8
};

// An array and its lamp line ("R3C8").
struct BinLamp {
  long ArrayNum = 1;
  std::string RowCol = "R0C0";
};

class BinLampMap {
 public:
  // Index 0 is unused: entry n is bin n.
  std::array<LampPosition, 65> SingleArrayMap{};
  std::array<LampPosition, 129> DualArrayMap{};

  // Rebuilds both tables from the layout, switch, swap and dual-mode settings.
  void SetTalArrayMapping(const Settings& s);
  // The lamp of a bin (a whole number of at least 1; larger numbers wrap round the table). The
  // two-array table is used while array 2's port is open, the one-array table otherwise.
  BinLamp ConvertBinNumToArrayRowCol(const std::string& sbinnumber, bool array2Open) const;
};

}  // namespace tsst
