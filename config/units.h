#pragma once
// UnitsFactor (drive units per display unit) and DriveUnitsPerInch(0) (drive units per inch), kept
// in shared(), from the display unit (Metric "1": millimetres), the drive scale and the drive type.
#include <functional>

namespace tsst {

// A zero drive scale is replaced by 3466.0 first.
void SetUnitsFactor();
// The same, and shows or hides the main screen's 32 fraction keys: inch display shows them in
// absolute mode and hides them in incremental mode; millimetre display hides them.
void SetUnitsFactorAndKeys();

// The main screen's part of SetUnitsFactorAndKeys, installed by the main screen.
struct FractionKeyHooks {
  std::function<bool()> incrementalModeShown;           // shpIncrementalMode is visible
  std::function<void(int index, bool visible)> showKey;  // cmdFraction(index) 0 to 31
};
void setFractionKeyHooks(FractionKeyHooks hooks);

}  // namespace tsst
