#pragma once
// The automatic cut-list run screen frmMainCQ as the rest of the station reaches it before it
// is built.
#include <memory>
#include <string>

#include "config/api/subsystem_api.h"
#include "platform/db/database.h"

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

  // ---- What the optimise screen uses of the run ----
  // The open parts list's connection; null when no list is open.
  virtual std::shared_ptr<db::Connection> DBCon() {
    note("frmMainCQ.DBCon");
    return nullptr;
  }
  // The number of pieces of material stacked on the saw ("# Stacked"), as the run holds it.
  virtual long StackedExtrusions() { return 1; }
  // Appends a move text ("REG1=24.125") to the run's move queue.
  virtual void AddMove(const std::string& move) { note("frmMainCQ.AddMove " + move); }
  // Prints the label of the part with that AutoIDNum (nothing for 0 or less).
  virtual void PrintTheLabel(long autoIdNum) {
    note("frmMainCQ.PrintTheLabel " + std::to_string(autoIdNum));
  }
  // Fills (or, for a negative id, empties) a screen's on-screen label; form 1 is the optimise
  // screen.
  virtual void OnScreenLabel(long autoIdNum, long formNumber) {
    note("frmMainCQ.OnScreenLabel " + std::to_string(autoIdNum) + " " +
         std::to_string(formNumber));
  }
  // Re-reads the quantities into the run's grid after the optimise screen handed back.
  virtual void UpdateQuantity() { note("frmMainCQ.UpdateQuantity"); }
  // One part cut on the run screen for its selected row.
  virtual void MainCQPartCut() { note("frmMainCQ.MainCQPartCut"); }
  // Starts a due sync (single cut-list mode).
  virtual void CHECKFORSYNCFLAG() { note("frmMainCQ.CHECKFORSYNCFLAG"); }
  virtual void CountForSync(long count) {
    note("frmMainCQ.CountForSync " + std::to_string(count));
  }
  virtual void SetSyncAutoContinue(bool flag) {
    note(std::string("frmMainCQ.SetSyncAutoContinue ") + (flag ? "True" : "False"));
  }
  // Shows the run screen plainly (its display routine is not run).
  virtual void ShowRunScreen() { note("frmMainCQ.Show"); }
  // Empties the move queue and forgets the last move sent (a stall was cleared).
  virtual void ResetMoveArray() { note("frmMainCQ.ResetMoveArray"); }
  // The cut-list settings (layout, stock definition) were changed: the run reloads its layout
  // when the operator leaves the cut-list configuration.
  virtual void SetConfigHasChanged(bool changed) {
    note(changed ? "frmMainCQ.ConfigHasChanged = True" : "frmMainCQ.ConfigHasChanged = False");
  }
  // The operator left the cut-list configuration with DONE.
  virtual void ReloadUpdatedLayout() { note("frmMainCQ.ReloadUpdatedLayout"); }
};

}  // namespace tsst
