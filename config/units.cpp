#include "config/units.h"

#include "config/settings.h"
#include "config/shared_state.h"

namespace tsst {

namespace {

FractionKeyHooks& hooks() {
  static FractionKeyHooks h;
  return h;
}

void showFractionKeys(bool visible) {
  if (!hooks().showKey) return;
  for (int FractionKeyIndex = 0; FractionKeyIndex < 32; ++FractionKeyIndex)
    hooks().showKey(FractionKeyIndex, visible);
}

void compute(bool withKeys) {
  Settings& s = settings();
  SharedState& st = shared();
  if (s.DriveScale(0) == 0) s.setDriveScale(0, 3466.0);
  if (s.MetricUnits() != "1") {
    if (withKeys) {
      const bool incremental = hooks().incrementalModeShown && hooks().incrementalModeShown();
      showFractionKeys(!incremental);
    }
    st.UnitsFactor = 1.0;
  } else {
    if (withKeys) showFractionKeys(false);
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

void SetUnitsFactor() { compute(false); }
void SetUnitsFactorAndKeys() { compute(true); }
void setFractionKeyHooks(FractionKeyHooks h) { hooks() = std::move(h); }

}  // namespace tsst
