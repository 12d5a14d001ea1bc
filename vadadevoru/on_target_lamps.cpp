// The on-target state's followers: the remote station's status, the cut-list grid lock, the
// run screens' lamps (each screen sets its own from onTargetChanged) and the work order's
// "machine safe" notice.
#include "app/api/station_apis.h"
#include "config/services.h"
#include "vadadevoru/drive_link.h"

namespace tsst {

QString OnTargetLampCaption(bool onTarget, bool english, bool mainScreen) {
  if (onTarget) return !english ? "el Blanco" : mainScreen ? "On Target" : "ON Target";
  return english ? "OFF Target" : "en Blanco";
}

void DriveLink::UpdateOnTargetLamps() {
  SharedState& shared = services_.shared;
  const bool on = state_.DriveOnTarget;
  if (shared.RemoteStatus < 2) shared.RemoteStatus = on ? 0 : 1;

  if (apis_.shell->ScreenLoaded("frmMainCQ") && apis_.shell->ScreenVisible("frmMainCQ")) {
    if (on)
      apis_.cutListRun->EnableGrid();
    else
      apis_.cutListRun->TemporaryDisableGrid();
  }
  emit onTargetChanged(on);
  if (!on) return;

  if (shared.ShowMachineSafeWait) {
    shared.ShowMachineSafeWait = false;
    apis_.workOrders->ShowSawCycledNotice(true);
  }
}

}  // namespace tsst
