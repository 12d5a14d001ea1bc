#pragma once
// The automatic cut-list run screen frmMainCQ as the rest of the station reaches it before it
// is built.
#include "config/api/subsystem_api.h"

namespace tsst {

class CutListRunApi : public SubsystemApi {
 public:
  // Shows the run screen; the first call runs its one-time initialisation.
  virtual void DisplayForm() { note("frmMainCQ.DisplayForm"); }
  virtual void OpenSingleCutlistFileIfClosed() { note("frmMainCQ.OpenSingleCutlistFileIfClosed"); }
  // The grid follows the on-target state while the screen shows.
  virtual void EnableGrid() { note("frmMainCQ.EnableGrid"); }
  virtual void TemporaryDisableGrid() { note("frmMainCQ.TemporaryDisableGrid"); }
  // The bundle loader's reports.
  virtual void PushoutDone() { note("frmMainCQ.PushoutDone"); }
  virtual void LoaderHasDroppedABar() { note("frmMainCQ.LoaderHasDroppedABar"); }
  // The cut-list settings (layout, stock definition) were changed: the run reloads its layout
  // when the operator leaves the cut-list configuration.
  virtual void SetConfigHasChanged(bool changed) {
    note(changed ? "frmMainCQ.ConfigHasChanged = True" : "frmMainCQ.ConfigHasChanged = False");
  }
  // The operator left the cut-list configuration with DONE.
  virtual void ReloadUpdatedLayout() { note("frmMainCQ.ReloadUpdatedLayout"); }
};

}  // namespace tsst
