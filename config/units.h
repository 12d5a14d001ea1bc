#pragma once
// UnitsFactor (drive units per display unit) and DriveUnitsPerInch(0) (drive units per inch), kept
// in the shared state, from the display unit (Metric "1": millimetres), the drive scale and the drive type.
#include <functional>

namespace tsst {

class Settings;
struct SharedState;

// The main screen's part of SetUnitsFactorAndKeys, given by the main screen.
struct FractionKeyHooks {
  std::function<bool()> incrementalModeShown;           // the main screen is in incremental mode
  std::function<void(int index, bool visible)> showKey;  // cmdFraction(index) 0 to 31
};

// A zero drive scale is replaced by 3466.0 first.
void SetUnitsFactor(Settings& settings, SharedState& shared);
// The same, and shows or hides the main screen's 32 fraction keys: inch display shows them in
// absolute mode and hides them in incremental mode; millimetre display hides them.
void SetUnitsFactorAndKeys(Settings& settings, SharedState& shared, const FractionKeyHooks& keys);

}  // namespace tsst
