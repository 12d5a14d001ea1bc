#pragma once
// Where the stop may be sent. The travel limits are held in inches whatever the display unit,
// so a target is held against them in drive units.

namespace tsst {

// A target at or below the low limit is refused: the stop is never sent onto it.
inline bool AboveLowLimit(double targetCounts, double lowLimitInches, double driveUnitsPerInch) {
  return lowLimitInches * driveUnitsPerInch < targetCounts;
}

// Above the low limit and not beyond the high limit (a target at the high limit goes).
inline bool WithinTravel(double targetCounts, double lowLimitInches, double highLimitInches,
                         double driveUnitsPerInch) {
  return AboveLowLimit(targetCounts, lowLimitInches, driveUnitsPerInch) &&
         targetCounts <= highLimitInches * driveUnitsPerInch;
}

}  // namespace tsst
