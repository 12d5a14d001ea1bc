/*
 * Derives both conversion factors from the settings in one shared routine; the two public setters
 * differ only in whether they pass the fraction key hooks.
 */
#include "config/units.h"

#include "config/settings.h"

namespace tsst {

namespace {

void showFractionKeys(const FractionKeyHooks& hooks, bool visible) {
  if (!hooks.showKey) return;
  for (int FractionKeyIndex = 0; FractionKeyIndex < 32; ++FractionKeyIndex)
    hooks.showKey(FractionKeyIndex, visible);
}

}  // namespace

void ComputeUnits(Settings& s, Units& st, const FractionKeyHooks* keys) {
  const bool withKeys = keys != nullptr;
  // Written back to the settings before any read below; a zero scale would make every converted
  // drive value 0.
  if (s.DriveScale(0) == 0) s.setDriveScale(0, 3466.0);
  if (s.MetricUnits() != "1") {
    if (withKeys) {
      // Without an incrementalModeShown hook the mode counts as absolute, so inch display shows
      // the keys.
      const bool incremental = keys->incrementalModeShown && keys->incrementalModeShown();
      showFractionKeys(*keys, !incremental);
    }
    st.unitsFactor_ = 1.0;
  } else {
    if (withKeys) showFractionKeys(*keys, false);
    st.unitsFactor_ = 1.0 / 25.4;
  }
  // With an MDrive a drive value is in counts; the MicroLynx takes inches.
  if (s.DriveType() != "MicroLynx") {
    st.perInch_[0] = s.DriveScale(0);
    // With scale 3468 in millimetres: 3468 / 25.4, about 136.5 counts per millimetre.
    st.unitsFactor_ *= s.DriveScale(0);
  } else {
    st.perInch_[0] = 1.0;
  }
}

void SetUnitsFactor(Settings& settings, Units& units) { ComputeUnits(settings, units, nullptr); }
void SetUnitsFactorAndKeys(Settings& settings, Units& units, const FractionKeyHooks& keys) {
  ComputeUnits(settings, units, &keys);
}

}  // namespace tsst
