#pragma once
// The automatic cut-list run screen frmMainCQ as the rest of the station reaches it.
#include <memory>
#include <string>
#include <vector>

#include "config/api/subsystem_api.h"
#include "platform/db/database.h"

namespace tsst {

class CutListRunApi : public SubsystemApi {
 public:
  // Shows the run screen; the first call runs its one-time initialisation.
  virtual void DisplayForm() = 0;
  virtual void OpenSingleCutlistFileIfClosed() = 0;
  // The one-time initialisation has run (the settings are then saved when the program ends).
  virtual bool Initialized() = 0;
  // The run holds the red button; the optimise screen takes it while it shows and hands it
  // back when it is done.
  virtual bool OwnsRedButton() = 0;
  virtual void SetOwnsRedButton(bool owns) = 0;
  // Start-up and the stop-all path: the run neither runs automatically nor holds the red
  // button any more.
  virtual void ClearRunFlags() = 0;
  // The grid follows the on-target state while the screen shows.
  virtual void EnableGrid() = 0;
  virtual void TemporaryDisableGrid() = 0;
  // The bundle loader's reports.
  virtual void PushoutDone() = 0;
  virtual void LoaderHasDroppedABar() = 0;

  // ---- What the optimise screen uses of the run ----
  // The open parts list's connection; null when no list is open.
  virtual std::shared_ptr<db::Connection> DBCon() = 0;
  // The open list's file name without folder or extension (what a label's "FileName" shows).
  virtual std::string OpenFileName() = 0;
  // The number of pieces of material stacked on the saw: what the "# Stacked" box's text gives,
  // at least 1 (a text that is no number gives 1); a number beyond a 16-bit whole number raises
  // vb::Error 6 (Overflow), which the caller reports.
  virtual long StackedExtrusions() = 0;
  // Appends a move text ("REG1=24.125") to the run's move queue.
  virtual void AddMove(const std::string& move) = 0;
  // Prints the label of the part with that AutoIDNum (nothing for 0 or less).
  virtual void PrintTheLabel(long autoIdNum) = 0;
  // Fills (or, for a negative id, empties) a screen's on-screen label; form 1 is the optimise
  // screen.
  virtual void OnScreenLabel(long autoIdNum, long formNumber) = 0;
  // Re-reads the quantities into the run's grid after the optimise screen handed back.
  virtual void UpdateQuantity() = 0;
  // One part cut on the run screen for its selected row.
  virtual void MainCQPartCut() = 0;
  // Starts a due sync (single cut-list mode).
  virtual void CHECKFORSYNCFLAG() = 0;
  virtual void CountForSync(long count) = 0;
  virtual void SetSyncAutoContinue(bool flag) = 0;
  // Shows the run screen plainly (its display routine is not run).
  virtual void ShowRunScreen() = 0;
  // Empties the move queue and forgets the last move sent (a stall was cleared).
  virtual void ResetMoveArray() = 0;
  // The cut-list settings (layout, stock definition) were changed: the run reloads its layout
  // when the operator leaves the cut-list configuration.
  virtual void SetConfigHasChanged(bool changed) = 0;
  // The operator left the cut-list configuration with DONE.
  virtual void ReloadUpdatedLayout() = 0;

  // ---- What the part groupings screen uses of the run ----
  // Makes the grouping the run's current one and fills the run's grid with its parts.
  virtual void FillTheGrid3(long grouping) = 0;
  // Recounts the quantity left over all groupings on the run screen.
  virtual void DisplayTotalQuantityForAllParts() = 0;
  // The run's current grouping; 0 when it has none.
  virtual long CurrentPartGroupingNum() = 0;
  // ---- What the pusher run uses of the run ----
  // The condition on tblParts that selects a grouping's lines (columns checked and quoted,
  // values bound to its placeholders); false when there is none.
  virtual bool PartGroupingSelection(long grouping, std::string& sql,
                                     std::vector<db::Value>& params) = 0;
  // Quantity and part length left in all groupings and in the current one.
  virtual long TotalQtyAllParts() = 0;
  virtual long TotalQtyCurrentGroup() = 0;
  virtual double TotalLengthAllParts() = 0;
  virtual double TotalLengthCurrentGroup() = 0;

  // ---- What labels, the pusher run, the processor and the settings screen read ----
  // The path of the list open or being opened; "" when none.
  virtual std::string GetCurrentFilename() = 0;
  // The file name (no folder, no extension) of the list last chosen with OPEN FILE; "" when none.
  virtual std::string openfilename() = 0;
  // 0: no list open (or no rows); 1: the shown grouping has nothing left to cut; 2: it has.
  virtual long OutOfPartsState() = 0;
  // Clears the selected part.
  virtual void ClearSelectedRow() = 0;
  // CLOSE FILE, as the processor presses it for a list it is about to change.
  virtual void cmdCloseList_Click() = 0;
  // Opens a parts-list database the processor has just written ("" opens nothing).
  virtual void AutoOpenFile(const std::string& path) = 0;
  // GROUPING LIST: shows the groupings screen at the run's current grouping.
  virtual void cmdListAll_Click() = 0;
  // The red button while the run holds it.
  virtual void GotRedButtonPress() = 0;

  // ---- What the pusher run screen and the defect input use of the run ----
  // The "Auto Use Length" box: shown (pusher mode, standard edition) and ticked.
  virtual bool AutoUseLengthShown() = 0;
  virtual bool AutoUseLengthTicked() = 0;
  // The next bar of the last length, LOAD OUT pressed; the remaining bar; a sync is due; the
  // number of groupings.
  virtual void ReUsePreviousLength() = 0;
  virtual void SetRemainingLength() = 0;
  virtual bool SyncIsDue() = 0;
  virtual long PartGroupingCount() = 0;
  // An automatic run screen is in charge: the pusher run takes the drive's motion errors.
  virtual bool AutoRunActive() const = 0;
  // Another automatic run screen (the auto pusher's LOAD) takes charge.
  virtual void SetAutoRunActive(bool active) = 0;
  // The shortest and longest part length left in the shown grouping (the defecting screen's
  // summary); 0 and 0 when no list is open or it has no rows.
  virtual void GetShortAndLong(double& shortLength, double& longLength) = 0;
};

// Without the run: no list is open, one piece is stacked, nothing else happens.
class CutListRunStandIn : public CutListRunApi {
 public:
  void DisplayForm() override {}
  void OpenSingleCutlistFileIfClosed() override {}
  bool Initialized() override { return false; }
  bool OwnsRedButton() override { return false; }
  void SetOwnsRedButton(bool) override {}
  void ClearRunFlags() override {}
  void EnableGrid() override {}
  void TemporaryDisableGrid() override {}
  void PushoutDone() override {}
  void LoaderHasDroppedABar() override {}
  std::shared_ptr<db::Connection> DBCon() override { return nullptr; }
  std::string OpenFileName() override { return {}; }
  long StackedExtrusions() override { return 1; }
  void AddMove(const std::string&) override {}
  void PrintTheLabel(long) override {}
  void OnScreenLabel(long, long) override {}
  void UpdateQuantity() override {}
  void MainCQPartCut() override {}
  void CHECKFORSYNCFLAG() override {}
  void CountForSync(long) override {}
  void SetSyncAutoContinue(bool) override {}
  void ShowRunScreen() override {}
  void ResetMoveArray() override {}
  void SetConfigHasChanged(bool) override {}
  void ReloadUpdatedLayout() override {}
  void FillTheGrid3(long) override {}
  void DisplayTotalQuantityForAllParts() override {}
  long CurrentPartGroupingNum() override { return 0; }
  bool PartGroupingSelection(long, std::string&, std::vector<db::Value>&) override { return false; }
  long TotalQtyAllParts() override { return 0; }
  long TotalQtyCurrentGroup() override { return 0; }
  double TotalLengthAllParts() override { return 0; }
  double TotalLengthCurrentGroup() override { return 0; }
  std::string GetCurrentFilename() override { return {}; }
  std::string openfilename() override { return {}; }
  long OutOfPartsState() override { return 0; }
  void ClearSelectedRow() override {}
  void cmdCloseList_Click() override {}
  void AutoOpenFile(const std::string&) override {}
  void cmdListAll_Click() override {}
  void GotRedButtonPress() override {}
  bool AutoUseLengthShown() override { return false; }
  bool AutoUseLengthTicked() override { return false; }
  void ReUsePreviousLength() override {}
  void SetRemainingLength() override {}
  bool SyncIsDue() override { return false; }
  long PartGroupingCount() override { return 0; }
  bool AutoRunActive() const override { return false; }
  void SetAutoRunActive(bool) override {}
  void GetShortAndLong(double& shortLength, double& longLength) override {
    shortLength = 0;
    longLength = 0;
  }
};

}  // namespace tsst
