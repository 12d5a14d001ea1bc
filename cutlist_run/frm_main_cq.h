#pragma once
// frmMainCQ, the automatic cut-list run screen: the operator opens a parts list (OPEN FILE),
// sees it one part grouping at a time in fgCutList and works it part by part. The screen is
// made once, set up on its first display, then hidden and shown again with its list kept.
//
// The run's state lives in one RunState (run_rules.h); the screen holds the controls and the
// wiring. The open list's layout and groupings are the run's own; the screens that show the
// list (the optimise screen, the groupings screen) follow them through the open-list followers
// the composition root adds, told on every open, reload and close.
#include <QString>
#include <array>
#include <filesystem>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/api/subsystem_api.h"
#include "config/position_texts.h"
#include "config/runs.h"
#include "cutlist/cutlist_settings.h"
#include "cutlist/layout.h"
#include "cutlist/part_groupings.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "cutlist_run/move_queue.h"
#include "cutlist_run/run_rules.h"
#include "cutlist_run/run_screen_layout.h"
#include "cutlist_run/sync.h"
#include "platform/host/host.h"
#include "platform/ui/grid.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace tsst {
class DefectingApi;
class DriveApi;
class InkJetApi;
class Notices;
class OffsetsApi;
class OptimizeApi;
class PrintingApi;
class ProcessorApi;
class PusherRunApi;
class Services;
class SetupApi;
class ShellApi;
}  // namespace tsst

namespace tsst::cutlist {
class frmProfileDiagram;
}

namespace tsst::cutlist_run {

// Built over several steps: what is not built yet keeps the stand-in's least behaviour.
class frmMainCQ : public ui::Screen, public CutListRunStandIn {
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
    // The enlarged profile picture screen.
    std::function<cutlist::frmProfileDiagram&()> profileDiagram;
    // The offsets screen: the active offset every queued move adds; the Offset button opens it
    // and shows its choice.
    Slot<OffsetsApi>& offsets;
    // The optimise screen's on-screen label box (form 1 of OnScreenLabel); null: none.
    std::function<QTextEdit*()> optimizeLabelBox;
    // "Defect Board": the defecting screen for a board of the current grouping.
    std::function<void()> displayDefecting;
    // A pusher bar of a length, and the demonstration's red button.
    Slot<DefectingApi>& defecting;
    // The settings screen's OPEN PLP (CREATE MANUAL PARTS through the processor).
    Slot<SetupApi>& setup;
    // PURGE PRINTER.
    Slot<InkJetApi>& inkJet;
    // The pusher run screen's LOAD OUT buttons, pressed when a reused length makes a bar.
    Slot<PusherRunApi>& pusher;
    // The part groupings screen shows.
    std::function<bool()> groupingsShown = {};
    // A screen shows that a sync must not be started under: the pusher run, the optimise
    // screen, the cut-list settings, the part groupings.
    std::function<bool()> syncHeldByScreens = {};
  };
  // runs: where the boards come from (another source's counts are not the list's to refresh).
  frmMainCQ(ui::MdiFrame& frame, Services& services, const Runs& runs, const Calls& calls,
            Notices& notices, const PositionTexts& positions);
  ~frmMainCQ() override;

  // A screen that shows the open list: told the run's layout (null until loaded) and
  // groupings (null while no list is open) on every open, reload and close.
  using OpenListFollower = std::function<void(const cutlist::Layout*, const cutlist::PartGroupings*)>;
  void addOpenListFollower(OpenListFollower follower);

  // ---- CutListRunApi: what is built so far ----
  void DisplayForm() override;
  bool Initialized() override { return state_.Initialized; }
  bool OwnsRedButton() override { return state_.OwnsRedButton; }
  void SetOwnsRedButton(bool owns) override { state_.OwnsRedButton = owns; }
  void ClearRunFlags() override;
  std::shared_ptr<db::Connection> DBCon() override { return state_.CutListConnection; }
  std::string OpenFileName() override { return openfilename(); }
  bool PartGroupingSelection(long grouping, std::string& sql,
                             std::vector<db::Value>& params) override;
  long StackedExtrusions() override;
  void AddMove(const std::string& move) override { queue_.AddMove(move); }
  void ShowRunScreen() override { Display(); }
  void ResetMoveArray() override;
  void SetConfigHasChanged(bool changed) override { state_.ConfigHasChanged = changed; }
  void ReloadUpdatedLayout() override;
  void FillTheGrid3(long grouping) override;
  void DisplayTotalQuantityForAllParts() override;
  long CurrentPartGroupingNum() override { return state_.CurrentGroupingNum; }
  std::string GetCurrentFilename() override { return state_.OpenListPath; }
  std::string openfilename() override { return state_.OpenListBaseName; }
  long OutOfPartsState() override { return cutlist_run::OutOfPartsState(state_, groupings_); }
  void ClearSelectedRow() override;
  void cmdListAll_Click() override;
  bool AutoUseLengthShown() override;
  bool AutoUseLengthTicked() override;
  long PartGroupingCount() override { return groupings_.PartGroupingCount(); }
  void GetShortAndLong(double& shortLength, double& longLength) override;
  // "Defect Board": the defecting screen while the current grouping has parts left.
  void cmdStartScanning_Click();

  // ---- Bar length: the keypad, the scanner and the reuse of the last length ----
  void cmdNewEnterLength_Click() { cmdEnterLength_Click(); }
  // The bar length asked on the keypad, pre-filled with the last one, then used as the last.
  void cmdEnterLength_Click();
  // EnteredLengthText as a bar length: it becomes the last length; then the optimiser (when
  // optimising on a scan) or the first part row of the grouping that fits is selected.
  void ProcessManualEntry();
  // A key typed while the screen or one of its controls has the focus (not consumed): digits
  // gather a scanner reading, a carriage return processes it.
  void Form_KeyPress(char key);
  // The gathered digits as a scanner reading: its bar length, processed as ProcessManualEntry
  // does, the last length left alone.
  void ProcessScanner();
  void ReUsePreviousLength() override;
  // A pusher bar of the length: it becomes the last length, and the board is made and run.
  void PackSawBoardLength(const std::string& length);
  // USE LENGTH & LOAD shows the last length.
  void SetUseLength();
  void GotRedButtonPress() override { ReUsePreviousLength(); }
  void cmdUseLength_Click();
  // The keypad (modal: the answer as EntryResult) and the no-fit notice, set by the
  // composition root.
  void setLengthKeypad(std::function<double(const QString& caption, const std::string& text)> ask) {
    lengthKeypad_ = std::move(ask);
  }
  void setNoFitNotice(std::function<void(const std::string& message)> show) {
    noFitNotice_ = std::move(show);
  }
  // OK of the no-fit notice: the grid takes the keys again.
  void NoFitClosed();

  // ---- The operator's buttons ----
  void cdmToggleMode_Click();
  void cmdParms_Click();
  void cmdPushout_Click();
  void cmdUnload_Click();
  void cmdRedButton_Click();
  void cmdPurgePrinter_Click();
  // CREATE MANUAL PARTS through the processor: the settings, OPEN PLP, and the processor's
  // manual parts entry only when OPEN PLP let the operator in.
  void cmdManualPLPParts_Click();

  // ---- The run's own operations ----
  void Initialize();
  bool ConfigHasChanged() const { return state_.ConfigHasChanged; }
  void CheckOptModeChanged();
  void CheckBoardDefectEnable();
  void cmdOpen_Click();
  void cmdCloseList_Click() override;
  void cmdMain_Click();
  // Opens the list named by OpenListPath. False when it did not open (the run is then closed,
  // or, when other long work refused it, left as it was); the reason is shown.
  bool ContinueToOpenFile();
  // Restores every remaining quantity to the multiple of its starting quantity and shows the
  // list again at the grouping that was shown.
  void SetAllRemQty(int multiplier);

  // ---- Totals, strike-through and the grid's navigation ----
  // A part row's quantity changed by change (negative: parts cut): the grouping's totals and
  // its summary row follow, then the label of all parts and the summary's strike-through.
  void UpdateTotalLength(long row, long change);
  // Strikes the row through when its quantity cell is 0 or less, clears it otherwise.
  void CheckForZeroQuantStrikeThrough(long row);
  // The scroll buttons: 0 PAGE up, 1 PAGE down, 2 TOP, 3 BOTTOM, 4 LINE up, 5 LINE down.
  void cmdPageUp_Click(int index);
  void cmdPageUp_MouseDown(int index);
  void cmdPageUp_MouseUp(int index);
  void DisplayNextGroup(long current);
  void DisplayPrevGroup(long current);

  // ---- Profile picture and toast ----
  // The grouping's profile picture and name; 0: the empty state.
  void DisplayProfileDiagram(long grouping);
  // The picture enlarged over the whole frame.
  void imgProfileDiagram_Click();
  // A short notice for about three seconds; the same text again changes nothing.
  void ShowToast(const QString& text);

  // ---- Layout ----
  // Places the controls for the screen's size and gives it the look of the run's mode and of
  // the devices present (run_screen_layout.h).
  void SizeControls();
  // Fits the grid's columns to what they show.
  void ReSizeGrid();

  // ---- Move queue, row selection and part cut ----
  void SendMove(double length);
  // Queues the move to a part row's length (saw-stop mode, a list open, a part row).
  void SendNewMove(long row);
  void EnableGrid() override;
  void TemporaryDisableGrid() override;
  void CheckForRowChange();
  void DoTheRowHasChanged();
  void DisplaySelection();
  void QuantZeroMove();
  void cmdPartCut_Click();
  void MainCQPartCut() override;
  void PrintTheLabel(long autoIdNum) override;
  void OnScreenLabel(long autoIdNum, long formNumber) override;
  // Writes the row's grid quantity to its tblParts record; raises when the record is gone.
  void UpdateDataBase(long row);
  void UpdateQuantity() override;
  void cmdQuantityDown_Click();
  void cmdQuantityUp_Click();
  void cmdQtyWarning_Click();
  // EDIT QTY: the quantity dialog for the open list, told the selected row.
  void cmdQty_Click();
  void setQuantityDialog(std::function<void(long selectedRow)> display) {
    quantityDialog_ = std::move(display);
  }
  // The selected part row's quantity set to quantity: the file first, then the cell, the
  // totals and the strike-through. Not counted for the sync; no move.
  void SetLineQty(int quantity);
  // CREATE MANUAL PARTS and EDIT MANUAL PARTS: the quick manual parts editor, on "NEW" or on the
  // open quick list (closed first).
  void cmdCreate_Click();
  void cmdEditManualParts_Click();
  void setManualPartsEditor(std::function<void(const std::string& file)> display) {
    manualPartsEditor_ = std::move(display);
  }
  // ---- Synchronisation of the single cut list (sync.h) ----
  void CountForSync(long count) override { sync_.CountForSync(count); }
  bool SyncIsDue() override { return sync_.SyncIsDue(); }
  void SetSyncAutoContinue(bool flag) override { sync_.SetSyncAutoContinue(flag); }
  // Starts a due sync when single cut-list mode is on, this screen shows with no screen over it
  // that holds the run, and none runs; the move queue is emptied first.
  void CHECKFORSYNCFLAG() override;
  // SYNC DATA: a sync now.
  void cmdSync_Click();
  long syncCount() const { return sync_.syncCount(); }
  modSync& sync() { return sync_; }

  // ---- Automatic conversion and the single list ----
  // Opens a parts-list database the processor wrote ("" opens nothing).
  void AutoOpenFile(const std::string& path) override;
  // Opens the single cut list (TSPartsDB); false when it did not open (the open said why).
  bool OpenSingleCutlistFile();
  // In single cut-list mode with no list open, on arrival here: SYNC DATA.
  void OpenSingleCutlistFileIfClosed() override;
  // One conversion step a tick (0 to 4).
  void tmrAutoPLP_Timer();
  void AutoPLPFailed();
  // A list converted by this conversion stands at target: the source is deleted (a read-only
  // source is kept, and one that cannot be deleted is reported) and true.
  bool IsAutoConvertASuccess(const std::string& source, const std::string& target);
  bool conversionRunning() const { return conversionRunning_; }
  // The conversion's progress window: shown at a value (1 to 5), hidden.
  void setConversionProgress(std::function<void(int)> show, std::function<void()> hide) {
    showConversionProgress_ = std::move(show);
    hideConversionProgress_ = std::move(hide);
  }

  // State the tests read.
  const RunState& state() const { return state_; }
  const cutlist::Layout& layout() const { return layout_; }
  // The same layout for the secondary-operation settings, which re-read its columns when they
  // save a new column.
  cutlist::Layout& layoutForSettings() { return layout_; }
  const cutlist::PartGroupings& groupings() const { return groupings_; }
  const std::deque<std::string>& moveQueue() const { return queue_.items(); }
  const MoveQueue& queue() const { return queue_; }
  bool AutoRunActive() const override { return state_.AutoRunActive; }
  void SetAutoRunActive(bool active) override { state_.AutoRunActive = active; }
  // Tests: the flags as a run left them.
  void setFlagsForTests(bool initialized, bool autoRun, bool ownsRedButton);

  QLabel* lblPos;
  QLabel* lblFileName;
  QLabel* lblMaterialTypesNum;
  QLabel* lblTotalQtyAllParts;
  QLabel* lblSingleCutlistMode;
  ui::Grid* fgCutList;
  QPushButton* cmdOpen;
  QPushButton* cmdCloseList;
  QPushButton* cmdListAll;
  QPushButton* cmdPrevGroup;
  QPushButton* cmdNextGroup;
  QPushButton* cmdPartCut;
  QPushButton* cmdQuantityUp;
  QPushButton* cmdQuantityDown;
  QPushButton* cmdQty;
  QPushButton* cmdParms;
  QPushButton* cmdMain;
  QPushButton* cmdSync;
  QPushButton* cmdCreate;
  QPushButton* cmdManualPLPParts;
  QPushButton* cmdEditManualParts;
  QPushButton* cmdRedButton;
  QPushButton* cmdToggleClamps;
  QPushButton* cmdStartScanning;
  QPushButton* cmdNewEnterLength;
  QPushButton* cmdNewUseLength;
  QPushButton* cmdPushout;
  QPushButton* cmdPageUp[6];
  QCheckBox* chkAutoLoadOutUsingLastLength;
  QGroupBox* fraStacked;
  QComboBox* cmboStackedExtrusions;
  QLabel* imgProfileDiagram;
  QLabel* lblProfileDiagramName;
  QGroupBox* frameToast;
  QLabel* lblToast;
  // The title band, the bottom band and the buttons of one mode.
  QLabel* Label3;
  QFrame* Shape1;  // the hardware red button's circle
  QPushButton* cdmToggleMode;
  QPushButton* cmdOffset;
  QLabel* Image1;  // the active offset's picture
  QPushButton* cmdPurgePrinter;
  QGroupBox* Frame1;
  QPushButton* cmdUnload;
  QTextEdit* txtOnScreenLabel;
  QPushButton* cmdQtyWarning;
  Timer Timer1{50};
  Timer tmrAutoPLP{200};
  Timer tmrGrid{5000};
  Timer tmrRepeat{100};
  Timer tmrToast{10};
  Timer Timer2{400};

 private:
  // A list is open with rows: what the length buttons and the reuse need first.
  bool listWithRows() const;
  // The current grouping's quantity left (0 without one).
  int64_t groupingQuantityLeft() const;
  // A bar length for the current grouping: the optimiser or the first row that fits.
  void fitBar(double bar);
  // The text field with the focus takes its own keys.
  bool textFieldHasFocus() const;

  // The layout database in use: the data folder's Layout.mdb unless a quick list chose its own.
  std::string layoutDbPath() const;
  cutlist::CutListSettings cutListSettings() const;
  cutlist::ProfileDiagramSettings profileSettings() const;
  void tellFollowers();
  void InitializeGrid();
  void ClearGroupingSummaryRow();
  void tmrRepeat_Timer();
  void tmrToast_Timer();
  void Form_Resize() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void MakeConnection();
  void GetRSs();
  void SelectTheLayoutFile();
  void showFirstGrouping();
  // Shows the list named by OpenListPath again after connect() has connected it: groupings,
  // rows, the grouping showGrouping() fills, no selection. A failure ends the run closed.
  void reopenList(const std::function<void()>& connect, const std::function<void()>& showGrouping,
                  bool totals);
  void closeState();
  void red(const std::string& text);
  // Runs an operator's action whose errors the run reports itself.
  void guarded(const std::function<void()>& action);
  // Part cut helpers: a part row's id, kind and quantity as the grid holds them; whether the row
  // is selected as a part; the new quantity written to tblParts before the grid shows it.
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
  const Runs& runs_;
  Calls calls_;
  Notices& notices_;
  RunState state_;
  cutlist::Layout layout_;
  cutlist::PartGroupings groupings_;
  std::string layoutDbPath_;  // "": Layout.mdb of the data folder
  std::vector<OpenListFollower> followers_;
  long lastOptMode_ = 0;  // OptMode when the run last laid itself out for it
  bool busy_ = false;  // an open or a fill is under way: operator actions wait
  int RepeatButtonIndex = 0;  // the scroll button held down
  int ToastTicks = 0;
  std::array<QWidget*, placed::kCount> placed_{};  // the controls the layout moves
  MoveQueue queue_;
  modSync sync_;
  bool conversionRunning_ = false;
  std::string conversionNameBefore_;  // the open list's name when the conversion began
  // The target's time before the conversion wrote it; none: no file stood there.
  std::optional<std::filesystem::file_time_type> conversionTargetBefore_;
  std::function<void(int)> showConversionProgress_;
  std::function<void()> hideConversionProgress_;
  std::function<void(long)> quantityDialog_;
  std::function<void(const std::string&)> manualPartsEditor_;
  std::function<double(const QString&, const std::string&)> lengthKeypad_;
  std::function<void(const std::string&)> noFitNotice_;
};

}  // namespace tsst::cutlist_run
