#pragma once
// The automatic cut-list run without its screen: the open parts list (its connection, sorted
// rows, path and name, layout copy and groupings), the rows of the grouping shown with their
// quantities, strike-through, summary and selection, the move queue, PART CUT and the quantity
// changes (the file first, then what is shown), the totals, the bar length, the automatic
// conversion and the synchronisation of the single cut list. It is the station's cut-list run
// interface.
//
// The run screen frmMainCQ holds the controls: it hands the run what the operator does and
// follows what the run publishes (the signals and Observable values below), setting only its
// own controls. Questions and notices go to the operator through OperatorNotices and the red
// box and message queue the run is handed; the run opens no window itself.
//
// Whatever reads or writes a whole list or grouping (the open, a grouping's fill, the recount of
// its quantities, the restore of every quantity, the reload after the settings) runs off the
// loop on plain data, the wait screen up while it lasts; the loop applies the result. While long
// work runs, the operator's actions on the list are not taken (an open is refused and says so).
#include <QObject>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/api/operator_notices.h"
#include "config/api/subsystem_api.h"
#include "config/observable.h"
#include "cutlist/cutlist_settings.h"
#include "cutlist/layout.h"
#include "cutlist/part_groupings.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "cutlist_run/move_queue.h"
#include "cutlist_run/run_rows.h"
#include "cutlist_run/run_rules.h"
#include "cutlist_run/run_screen_layout.h"
#include "cutlist_run/sync.h"
#include "platform/host/host.h"
#include "platform/msgbox/file_dialog.h"

namespace tsst {
class DefectingApi;
class DriveApi;
class OffsetsApi;
class OptimizeApi;
class PrintingApi;
class ProcessorApi;
class PusherRunApi;
class Runs;
class Services;
class SetupApi;
class ShellApi;
}  // namespace tsst

namespace tsst::cutlist_run {

// The figures the pusher run's estimate reads: quantity and part length left in all groupings
// and in the current one, as the last recount of all groupings left them (all zero while no
// quantity is left).
struct RunTotals {
  long quantityAll = 0;
  long quantityCurrent = 0;
  double lengthAll = 0;
  double lengthCurrent = 0;
  bool operator==(const RunTotals&) const = default;
};

class CutListRun : public QObject, public CutListRunApi {
  Q_OBJECT
 public:
  struct Calls {
    Slot<ShellApi>& shell;
    Slot<DriveApi>& drive;
    Slot<PrintingApi>& printing;
    Slot<OptimizeApi>& optimize;
    Slot<ProcessorApi>& processor;
    // Whether the parts-list processor can convert outside lists (the start-up decides).
    std::function<bool()> plpAvailable;
    // The active offset every queued move adds.
    Slot<OffsetsApi>& offsets;
    // "Defect Board": the defecting screen for a board of the current grouping.
    std::function<void()> displayDefecting;
    // A pusher bar of a length.
    Slot<DefectingApi>& defecting;
    // The pusher run screen's LOAD OUT buttons, pressed when a reused length makes a bar, and
    // the bundle loader's reports handed on to a board under way.
    Slot<PusherRunApi>& pusher;
    // The loader buttons of the set-up screens, enabled again when the loader dropped a bar.
    Slot<SetupApi>& setup;
  };
  // What the run tells the operator besides its questions: the red message box and the
  // message queue (emptied at the first display).
  struct Messages {
    std::function<void(const std::string&)> red;
    std::function<void(const std::string&)> queue;
    std::function<void()> clearQueue;
  };
  CutListRun(Services& services, Runs& runs, const Calls& calls, OperatorNotices& notices,
             Messages messages);
  ~CutListRun() override;

  // A screen that shows the open list: told the run's layout (null until loaded) and
  // groupings (null while no list is open) on every open, reload and close.
  using OpenListFollower = std::function<void(const cutlist::Layout*, const cutlist::PartGroupings*)>;
  void addOpenListFollower(OpenListFollower follower);

  // ---- CutListRunApi ----
  void DisplayForm() override;
  void OpenSingleCutlistFileIfClosed() override;
  bool Initialized() override { return state_.Initialized; }
  bool OwnsRedButton() override { return state_.OwnsRedButton; }
  void SetOwnsRedButton(bool owns) override { state_.OwnsRedButton = owns; }
  void ClearRunFlags() override;
  void EnableGrid() override;
  void TemporaryDisableGrid() override;
  void PushoutDone() override;
  void LoaderHasDroppedABar() override;
  std::shared_ptr<db::Connection> DBCon() override { return state_.CutListConnection; }
  std::string OpenFileName() override { return openfilename(); }
  // The pieces the "# Stacked" text gives (StackedPieces); beyond 16 bits it raises Overflow.
  long StackedExtrusions() override;
  void AddMove(const std::string& move) override { queue_.AddMove(move); }
  void PrintTheLabel(long autoIdNum) override;
  void OnScreenLabel(long autoIdNum, long formNumber) override;
  void UpdateQuantity() override;
  void MainCQPartCut() override;
  void CHECKFORSYNCFLAG() override;
  void CountForSync(long count) override { sync_.CountForSync(count); }
  void SetSyncAutoContinue(bool flag) override { sync_.SetSyncAutoContinue(flag); }
  void ShowRunScreen() override { emit showRequested(); }
  void ResetMoveArray() override { queue_.ResetMoveArray(); }
  void SetConfigHasChanged(bool changed) override { state_.ConfigHasChanged = changed; }
  void ReloadUpdatedLayout() override;
  void FillTheGrid3(long grouping) override;
  void DisplayTotalQuantityForAllParts() override;
  long CurrentPartGroupingNum() override { return state_.CurrentGroupingNum; }
  bool PartGroupingSelection(long grouping, std::string& sql,
                             std::vector<db::Value>& params) override;
  long TotalQtyAllParts() override { return totals_.quantityAll; }
  long TotalQtyCurrentGroup() override { return totals_.quantityCurrent; }
  double TotalLengthAllParts() override { return totals_.lengthAll; }
  double TotalLengthCurrentGroup() override { return totals_.lengthCurrent; }
  std::string GetCurrentFilename() override { return state_.OpenListPath; }
  std::string openfilename() override { return state_.OpenListBaseName; }
  long OutOfPartsState() override { return cutlist_run::OutOfPartsState(state_, groupings_); }
  void ClearSelectedRow() override;
  void cmdCloseList_Click() override;
  void AutoOpenFile(const std::string& path) override;
  void cmdListAll_Click() override;
  void GotRedButtonPress() override { ReUsePreviousLength(); }
  bool AutoUseLengthShown() override { return autoUseLengthShown_; }
  bool AutoUseLengthTicked() override { return autoUseLength_.get(); }
  void ReUsePreviousLength() override;
  void SetRemainingLength() override;
  bool SyncIsDue() override { return sync_.SyncIsDue(); }
  long PartGroupingCount() override { return groupings_.PartGroupingCount(); }
  bool AutoRunActive() const override { return state_.AutoRunActive; }
  void SetAutoRunActive(bool active) override { state_.AutoRunActive = active; }
  void GetShortAndLong(double& shortLength, double& longLength) override;

  // ---- The run's life and its modes ----
  void Initialize();
  bool ConfigHasChanged() const { return state_.ConfigHasChanged; }
  // OptMode changed since the run was last laid out for it: the screen lays itself out again.
  void CheckOptModeChanged();
  void CheckBoardDefectEnable();
  // The look of the screen for the run's mode and the devices present, as it stands now; the
  // run keeps whether it shows the "Auto Use Length" box (hidden, the box is unticked).
  RunScreenLook LookNow();
  // Toggle Mode: the queue emptied, the other mode, no selection.
  void ToggleMode();
  // SETTINGS: the box's state kept, the red button given up, the cut-list settings shown.
  void OpenSettings();
  // MAIN: the box's state kept, the run's flags given up (the screen then leaves).
  void LeaveRun();
  // "Defect Board": the defecting screen while the current grouping has parts left.
  void DefectBoard();

  // ---- Opening and closing ----
  // What OPEN FILE's dialog shows; nothing while an open or a conversion is under way.
  std::optional<FileOpenRequest> OpenFileRequest() const;
  // The list the operator chose with OPEN FILE: opened, or handed to the conversion.
  void OpenChosenList(const std::string& path);
  // Opens the list named by OpenListPath. False when it did not open (the run is then closed,
  // or, when other long work refused it, left as it was); the reason is shown.
  bool ContinueToOpenFile();
  // Opens the single cut list (TSPartsDB); false when it did not open (the open said why).
  bool OpenSingleCutlistFile();
  // EDIT MANUAL PARTS: the quick list closed for its editor; its path, or nothing while an
  // open is under way.
  std::optional<std::string> CloseForManualEdit();
  // Restores every remaining quantity to the multiple of its starting quantity and shows the
  // list again at the grouping that was shown.
  void SetAllRemQty(int multiplier);

  // ---- Totals, strike-through and the groupings ----
  // A part row's quantity changed by change (negative: parts cut): the grouping's totals and
  // its summary row follow, then the count of all parts and the summary's strike-through.
  void UpdateTotalLength(long row, long change);
  // Strikes the row through when its quantity is 0 or less, clears it otherwise.
  void CheckForZeroQuantStrikeThrough(long row);
  void DisplayNextGroup(long current);
  void DisplayPrevGroup(long current);
  // NEXT GROUP and PREV GROUP: from the grouping shown; a failure goes to the red box.
  void NextGroup();
  void PrevGroup();

  // ---- Move queue, row selection and part cut ----
  void SendMove(double length);
  // Queues the move to a part row's length (saw-stop mode, a list open, a part row).
  void SendNewMove(long row);
  // The operator moved to a cell of the rows, or marked a row selected or not.
  void CurrentCellMoved(int row, int col);
  void MarkRowSelected(int row, bool selected);
  void CheckForRowChange();
  void DoTheRowHasChanged();
  void DisplaySelection();
  void QuantZeroMove();
  // PART CUT: the optimise screen for a part with secondary operations, else the cut.
  void PartCut();
  // Writes the row's quantity to its tblParts record; raises when the record is gone.
  void UpdateDataBase(long row);
  // QTY - and QTY +.
  void QuantityDown() { stepQuantity(-1); }
  void QuantityUp() { stepQuantity(+1); }
  // EDIT QTY: the quantity dialog for the open list, told the selected row.
  void EditQuantity();
  void setQuantityDialog(std::function<void(long selectedRow)> display) {
    quantityDialog_ = std::move(display);
  }
  // The selected part row's quantity set to quantity: the file first, then what is shown,
  // the totals and the strike-through. Not counted for the sync; no move.
  void SetLineQty(int quantity);
  // The "# Stacked" box's text as the operator picked or typed it.
  void SetStacked(const std::string& text) { stackedText_ = text; }

  // ---- Bar length: the keypad, the scanner and the reuse of the last length ----
  // ENTER NEW LENGTH & LOAD: the bar length asked on the keypad, pre-filled with the last one,
  // then used as the last.
  void EnterLength();
  // USE LENGTH & LOAD: the box's state kept, the last length used again.
  void UseLength();
  // EnteredLengthText as a bar length: it becomes the last length; then the optimiser (when
  // optimising on a scan) or the first part row of the grouping that fits is selected.
  void ProcessManualEntry();
  // A key typed on the screen outside a text field: digits gather a scanner reading, a carriage
  // return processes it.
  void KeyTyped(char key);
  // The gathered digits as a scanner reading: its bar length, processed as ProcessManualEntry
  // does, the last length left alone.
  void ProcessScanner();
  // A pusher bar of the length: it becomes the last length, and the board is made and run.
  void PackSawBoardLength(const std::string& length);
  // USE LENGTH & LOAD's caption from the last length.
  void SetUseLength();
  // The operator ticked or cleared "Auto Use Length".
  void SetAutoUseLength(bool ticked) { autoUseLength_.set(ticked); }
  // The keypad (modal: the answer as EntryResult) and the no-fit notice.
  void setLengthKeypad(std::function<double(const std::string& caption, const std::string& text)> ask) {
    lengthKeypad_ = std::move(ask);
  }
  void setNoFitNotice(std::function<void(const std::string& message)> show) {
    noFitNotice_ = std::move(show);
  }
  // The remaining piece of the last bar (bundle-loader edition), display units; "" none.
  const std::string& RemainingLength() const { return remainingLength_; }

  // ---- Synchronisation of the single cut list (sync.h) ----
  // SYNC DATA: a sync now (not while the groupings show).
  void SyncNow();
  long syncCount() const { return sync_.syncCount(); }
  modSync& sync() { return sync_; }

  // ---- Automatic conversion ----
  // One conversion step a tick (0 to 4).
  void tmrAutoPLP_Timer();
  void AutoPLPFailed();
  // A list converted by this conversion stands at target: the source is deleted (a read-only
  // source is kept, and one that cannot be deleted is reported) and true.
  bool IsAutoConvertASuccess(const std::string& source, const std::string& target);
  // The conversion's progress window: shown at a value (1 to 5), hidden.
  void setConversionProgress(std::function<void(int)> show, std::function<void()> hide) {
    showConversionProgress_ = std::move(show);
    hideConversionProgress_ = std::move(hide);
  }

  // ---- What the run publishes ----
  const RunRows& rows() const { return rows_; }
  const Observable<std::string>& fileNameShown() const { return fileName_; }
  const Observable<std::string>& groupingCaption() const { return groupingCaption_; }
  // The quantity left over all groupings, as its label shows it.
  const Observable<int64_t>& quantityLeft() const { return quantityLeft_; }
  const Observable<std::string>& useLengthCaption() const { return useLengthCaption_; }
  const Observable<bool>& partCutEnabled() const { return partCutEnabled_; }
  const Observable<std::string>& partCutCaption() const { return partCutCaption_; }
  const Observable<bool>& defectBoardEnabled() const { return defectBoardEnabled_; }
  const Observable<bool>& gridEnabled() const { return gridEnabled_; }
  const Observable<bool>& conversionRunning() const { return conversionRunning_; }
  const Observable<bool>& autoUseLength() const { return autoUseLength_; }
  // A quick manual parts list is open: the groupings' buttons give way to EDIT MANUAL PARTS.
  const Observable<bool>& manualListOpen() const { return manualListOpen_; }
  // The on-screen label of the selected part: form 0 the run screen's, any other number the
  // optimise screen's.
  const Observable<std::string>& onScreenLabel(long formNumber) const {
    return onScreenLabels_[formNumber == 0 ? 0 : 1];
  }
  const RunTotals& totals() const { return totals_; }

  // State the tests read.
  const RunState& state() const { return state_; }
  const cutlist::Layout& layout() const { return layout_; }
  // The same layout for the secondary-operation settings, which re-read its columns when they
  // save a new column.
  cutlist::Layout& layoutForSettings() { return layout_; }
  const cutlist::PartGroupings& groupings() const { return groupings_; }
  const std::deque<std::string>& moveQueue() const { return queue_.items(); }
  const MoveQueue& queue() const { return queue_; }
  // Tests: the flags as a run left them, and a cell's text as another writer left it.
  void setFlagsForTests(bool initialized, bool autoRun, bool ownsRedButton);
  void setCellForTests(long row, long col, const std::string& text);

  Timer Timer1{50};
  Timer Timer2{400};
  Timer tmrAutoPLP{200};
  Timer tmrGrid{5000};
  // Brings the wait screen up when long work outlasts a moment.
  Timer tmrWaitScreen{250};
  // Counts the cuts that came while long work held the list and applies them once it is done.
  Timer tmrDeferredCuts{20};

 signals:
  // Show the screen (every display; ShowRunScreen without the display routine).
  void showRequested();
  // The display routine ended; first: the run's first display.
  void displayed(bool first);
  // The look of the screen may have changed (a reload, another mode).
  void layoutDue();
  // PART CUT took more stacked pieces than the row had: the warning with the extra parts.
  void stackedWarning(long extra);
  // The grouping's profile picture is due: its number, 0 for the empty state.
  void profileShown(long grouping);
  // The rows: columns and titles built anew; every row written anew (filled: a grouping's rows
  // were listed, scrolled to the top); one cell; a row's strike-through or selection; the
  // current row; a row brought into view.
  void columnsReset();
  void rowsReset(bool filled);
  void cellChanged(int row, int col);
  void rowStruckChanged(int row);
  void rowSelectedChanged(int row);
  void currentRowChanged();
  void rowShown(int row);
  // The texts or strike-through of rows first to last changed together (a recount).
  void rowsChanged(int first, int last);

 private:
  // ---- The rows, written through these so that the screen hears of each change ----
  std::string cell(long row, long col) const {
    return rows_.Text(static_cast<int>(row), static_cast<int>(col));
  }
  void setCell(long row, long col, std::string text);
  void setStruck(long row, bool on);
  void setSelected(long row, bool on);
  // The current row moved by the run; the row change is handled as the operator's is.
  void setCurrentRow(long row);
  void clearCurrentRow();
  void resizeRows(int n);
  // A row change of the current row (the run's or the operator's).
  void rowColChange(int before);
  // The rows are written in bulk: the screen hears once, at the end (rowsReset).
  struct Bulk;

  // A list is open with rows: what the length buttons and the reuse need first.
  bool listWithRows() const;
  // The current grouping's quantity left (0 without one).
  int64_t groupingQuantityLeft() const;
  // A bar length for the current grouping: the optimiser or the first row that fits.
  void fitBar(double bar);
  // The "Auto Use Length" box's state kept in the settings store.
  void saveAutoUseLength();

  // The layout database in use: the data folder's Layout.mdb unless a quick list chose its own.
  std::string layoutDbPath() const;
  cutlist::CutListSettings cutListSettings() const;
  cutlist::ProfileDiagramSettings profileSettings() const;
  void tellFollowers();
  void InitializeGrid();
  void ClearGroupingSummaryRow();
  void MakeConnection();
  void SelectTheLayoutFile();
  void showFirstGrouping();
  // The list's order from the sort settings and its lines counted (before a grouping is shown).
  void ReadSortAndCount();
  // The groupings built and the lines counted off the loop; refused: error 0 with the refusal.
  void buildGroupings();
  // Runs a step that waits for long work with the wait screen up (kept up meanwhile when held,
  // else shown once the work has run a moment), and work of the run's own off the loop so.
  // False: refused, other long work runs.
  void waitingFor(const std::function<void()>& step);
  bool offLoop(const std::function<void()>& work);
  // Holds the wait screen up from now until it goes.
  struct WaitHold;
  void waitScreenDue();
  // Shows the list named by OpenListPath again after connect() has connected it: groupings,
  // rows, the grouping showGrouping() fills, no selection. A failure ends the run closed.
  void reopenList(const std::function<void()>& connect, const std::function<void()>& showGrouping,
                  bool totals);
  void closeState();
  void red(const std::string& text);
  // Runs an operator's action whose errors the run reports itself.
  void guarded(const std::function<void()>& action);
  // The part's row of the open list read by its key, as the file holds it now (its labels).
  std::optional<db::Recordset> partRow(long autoIdNum);
  // The keyed write and read below, made for that list unless they already are.
  void keyedStatementsFor(db::Connection& list);
  // A part row's id, kind and quantity as the rows hold them; whether the row is selected as a
  // part; the new quantity written to tblParts before the rows show it.
  long rowId(long row) const;
  bool isPartRow(long row) const;
  long rowQuantity(long row) const;
  bool partRowSelected(long row) const;
  void writeQuantity(long row, long quantity);
  void setRowQuantity(long row, long quantity);
  void stepQuantity(long change);
  // The selected part row from its quantity to next, the file first.
  void changeRowQuantity(long row, long quantity, long next);

  Services& services_;
  Runs& runs_;
  Calls calls_;
  OperatorNotices& notices_;
  Messages messages_;
  RunState state_;
  RunRows rows_;
  int bulk_ = 0;  // > 0 while the rows are written in bulk
  cutlist::Layout layout_;
  cutlist::PartGroupings groupings_;
  std::string layoutDbPath_;  // "": Layout.mdb of the data folder
  std::vector<OpenListFollower> followers_;
  long lastOptMode_ = 0;  // OptMode when the run last laid itself out for it
  bool busy_ = false;  // an open or a fill is under way: operator actions wait
  // PART CUTs that came (the button or the drive's automatic cut) while long work held the
  // list: a cut is never lost, it is counted when the work ends. Each entry: true for the
  // button's way (secondary operations first), false for the count alone.
  std::vector<bool> deferredCuts_;
  void deferCut(bool button);
  void applyDeferredCuts();
  std::string stackedText_;
  bool autoUseLengthShown_ = false;
  RunTotals totals_;
  std::string remainingLength_;
  MoveQueue queue_;
  modSync sync_;
  std::string conversionNameBefore_;  // the open list's name when the conversion began
  // The target's time before the conversion wrote it; none: no file stood there.
  std::optional<std::filesystem::file_time_type> conversionTargetBefore_;
  std::function<void(int)> showConversionProgress_;
  std::function<void()> hideConversionProgress_;
  std::function<void(long)> quantityDialog_;
  std::function<double(const std::string&, const std::string&)> lengthKeypad_;
  std::function<void(const std::string&)> noFitNotice_;
  int waitHeld_ = 0;
  bool waitShown_ = false;
  // The keyed write of a part's quantity and the keyed read of its row, for the list they were
  // made for.
  std::string quantityWrite_;
  std::string partRowRead_;
  const db::Connection* quantityWriteList_ = nullptr;

  Observable<std::string> fileName_;
  Observable<std::string> groupingCaption_;
  Observable<int64_t> quantityLeft_;
  Observable<std::string> useLengthCaption_;
  Observable<bool> partCutEnabled_{false};
  Observable<std::string> partCutCaption_;
  Observable<bool> defectBoardEnabled_{false};
  Observable<bool> gridEnabled_{true};
  Observable<bool> conversionRunning_{false};
  Observable<bool> autoUseLength_{false};
  Observable<bool> manualListOpen_{false};
  std::array<Observable<std::string>, 2> onScreenLabels_;
};

}  // namespace tsst::cutlist_run
