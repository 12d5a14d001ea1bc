#pragma once
// UnitsFactor (drive units per display unit) and DriveUnitsPerInch(0) (drive units per inch),
// from the display unit (Metric "1": millimetres), the drive scale and the drive type.
#include <array>
#include <functional>

namespace tsst {

class Settings;

// The main screen's part of SetUnitsFactorAndKeys, given by the main screen.
struct FractionKeyHooks {
  std::function<bool()> incrementalModeShown;           // the main screen is in incremental mode
  std::function<void(int index, bool visible)> showKey;  // cmdFraction(index) 0 to 31
};

// The two factors as SetUnitsFactor computed them last (0 until it first runs); only it writes
// them.
class Units {
 public:
  double UnitsFactor() const { return unitsFactor_; }
  // Drive units per inch of drive i (0 to 6; only drive 0 is used).
  double DriveUnitsPerInch(int i = 0) const { return perInch_.at(static_cast<size_t>(i)); }

  // Tests: the factors without settings to compute them from.
  void useForTests(double unitsFactor, double driveUnitsPerInch) {
    unitsFactor_ = unitsFactor;
    perInch_[0] = driveUnitsPerInch;
  }

 private:
  friend void ComputeUnits(Settings& settings, Units& units, const FractionKeyHooks* keys);
  double unitsFactor_ = 0;
  std::array<double, 7> perInch_{};
};


// Computes both factors (keys: the main screen's fraction keys, or none).
void ComputeUnits(Settings& settings, Units& units, const FractionKeyHooks* keys);
// A zero drive scale is replaced by 3466.0 first.
void SetUnitsFactor(Settings& settings, Units& units);
// The same, and shows or hides the main screen's 32 fraction keys: inch display shows them in
// absolute mode and hides them in incremental mode; millimetre display hides them.
void SetUnitsFactorAndKeys(Settings& settings, Units& units, const FractionKeyHooks& keys);

}  // namespace tsst
