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
  // Empties the move queue and forgets the last move sent (a stall was cleared).
  virtual void ResetMoveArray() { note("frmMainCQ.ResetMoveArray"); }
};

}  // namespace tsst
