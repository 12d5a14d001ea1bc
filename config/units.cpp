#include "config/units.h"

#include "config/settings.h"
#include "config/shared_state.h"

namespace tsst {

namespace {

void showFractionKeys(const FractionKeyHooks& hooks, bool visible) {
  if (!hooks.showKey) return;
  for (int FractionKeyIndex = 0; FractionKeyIndex < 32; ++FractionKeyIndex)
    hooks.showKey(FractionKeyIndex, visible);
}

void compute(Settings& s, SharedState& st, const FractionKeyHooks* keys) {
  const bool withKeys = keys != nullptr;
  if (s.DriveScale(0) == 0) s.setDriveScale(0, 3466.0);
  if (s.MetricUnits() != "1") {
    if (withKeys) {
      const bool incremental = keys->incrementalModeShown && keys->incrementalModeShown();
      showFractionKeys(*keys, !incremental);
    }
    st.UnitsFactor = 1.0;
  } else {
    if (withKeys) showFractionKeys(*keys, false);
    st.UnitsFactor = 1.0 / 25.4;
  }
  // With an MDrive a drive value is in counts; the MicroLynx takes inches.
  if (s.DriveType() != "MicroLynx") {
    st.DriveUnitsPerInch[0] = s.DriveScale(0);
    st.UnitsFactor *= s.DriveScale(0);
  } else {
    st.DriveUnitsPerInch[0] = 1.0;
  }
}

}  // namespace

void SetUnitsFactor(Settings& settings, SharedState& shared) { compute(settings, shared, nullptr); }
void SetUnitsFactorAndKeys(Settings& settings, SharedState& shared, const FractionKeyHooks& keys) {
  compute(settings, shared, &keys);
}

}  // namespace tsst
