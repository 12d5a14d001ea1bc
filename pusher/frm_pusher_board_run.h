#pragma once
// "Run Pusher Board": the screen of one pusher run. It shows the run's parts in a grid and the
// board in a plot, and offers the steps of the run: LOAD OUT, the move button (first position,
// then Saw Done and the next stop), Manual Op at a secondary operation, CANCEL RUN, and DONE
// once the run has ended; an automatic run has its own frame with GO and PAUSE RUN. The red
// button, the drive's saw-cycled report and the sequencer step it too. The sequencer tells it
// what to show through PusherRunScreen; the decisions of its end (what DONE does, whether the
// next bar follows) are its own.
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boards/api/defecting_api.h"
#include "config/observable.h"
#include "config/position_texts.h"
#include "config/runs.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "devices/api/inkjet_api.h"
#include "platform/host/host.h"
#include "platform/ui/grid.h"
#include "platform/ui/screen.h"
#include "pusher/api/auto_pusher_api.h"
#include "pusher/board_plot.h"
#include "pusher/defecting_screen.h"
#include "pusher/pusher_run.h"
#include "pusher/run_screen.h"
#include "shell/api/shell_api.h"
#include "work_orders/api/work_orders_api.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tsst {

class Notices;
class Services;

// The board plot's picture box: paints the plot's element lists.
class BoardPlotView;

class frmPusherBoardRun : public ui::Screen, public PusherRunScreen {
  Q_OBJECT
 public:
  struct Calls {
    Slot<CutListRunApi>& cutListRun;
    Slot<WorkOrdersApi>& workOrders;
    Slot<AutoPusherApi>& autoPusher;
    Slot<DefectingApi>& defecting;
    Slot<InkJetApi>& inkJet;
    Slot<ShellApi>& shell;
  };
  // partCounter: the auto pusher's part counter lines, which the auto-pusher panel follows;
  // defectingScreen: the defecting screen once it is built (may answer null).
  frmPusherBoardRun(ui::MdiFrame& frame, Services& services, const Runs& runs, PusherRun& run,
                    const Calls& calls, Notices& notices, const PositionTexts& positions,
                    const Observable<std::vector<std::string>>& partCounter,
                    std::function<DefectingScreen*()> defectingScreen);
  ~frmPusherBoardRun() override;

  // Which LOAD OUT the other screens may press now.
  enum class LoadOutAvailable { None, Manual, Auto };
  LoadOutAvailable AvailableLoadOut() const;
  // Presses the available LOAD OUT; false when none is.
  bool PressLoadOut() override;
  LoadOutButton LoadOutOffered() const override;

  // ---- PusherRunScreen ----
  using ui::Screen::Display;
  void Display(bool autoRun, bool fromDefectBoard) override;
  void StartWaitingForBuildComplete() override { tmrWaitingForBuildComplete.setEnabled(true); }
  void ShowPositionSent(const std::string& text) override;
  void ShowSendFailed(const std::string& text) override;
  void SetMoveButton(bool enable, int captionCode) override;
  void EnableLoadOut(int state) override;
  void EnableAutoRunLoadOut(int state) override;
  void EnableAutoRunGoButton(int state) override;
  void ShowManualOp(bool autoRun, const std::string& caption) override;
  void StopAutoGo() override;
  void ResetPlot() override;
  void Plot_BoardLength(double length) override;
  void Plot_ClearSpan(double start, double end) override;
  void Plot_Parts(double start, double end, const std::string& secondary) override;
  void Plot_SawPos(double p) override;
  void Plot_SecondaryOperation0(double p) override;
  void Plot_SawDone(int) override;
  void PartCut(long idNum) override;
  void SetTotalEstimation(const std::string& text) override;
  void ShowStackNote(const std::string& text) override;
  void ShowPartsGrid(bool shown, const std::vector<long>& ids) override;
  void RunComplete(bool cancelled) override;
  void GotRedButtonPress() override;
  void UserOrRedButtonDone() override;
  bool WaitingForSawCycle() const override;
  void SawComplete() override { cmdSawComplete_Click(); }
  void ShowActivatingLoader() override;

  void EnableAutoRunPauseRunButton(int state);
  void AutoRunGoneOn() override;
  void ShowFinishBarAndStop() override;
  void HideRunScreen() override;
  void SetRedButtonDisplay();
  void DoNextAction();
  void UpdateBatchInfo() override;
  void UpdateAPInfo();
  void SizeControls();
  void PlacePositionSent();
  void InitializeGrid();
  void AddToList(const std::vector<long>& ids);
  void SizeTheGrid();
  bool FromDefectBoard() const { return fromDefectBoard_; }
  void setFromDefectBoard(bool on) { fromDefectBoard_ = on; }
  const BoardPlot& plot() const { return plot_; }

  void cmdLoadOut_Click();
  void cmdLoadOutAutoRun_Click();
  void cmdSawComplete_Click() { DoNextAction(); }

  QLabel* lblTitleBar;
  QLabel* lblPos;
  QCheckBox* chkNext;
  QLabel* lblCQStackParts;
  QGroupBox* fraOpt[4];
  QPushButton* cmdLoadOut;
  QPushButton* cmdSawComplete;
  QPushButton* cmdManualOp;
  QPushButton* cmdCancel;
  QFrame* shpNextAction[3];
  QPushButton* cmdLoadOutAutoRun;
  QPushButton* cmdGoAutoRun;
  QPushButton* cmdManualOpAutoRun;
  QPushButton* cmdAutoRunPauseRun;
  QPushButton* cmdAutoRunCancelRun;
  QPushButton* cmdFinishStick;
  QPushButton* cmdDone[2];
  QLabel* lblOutOfParts[2];
  QGroupBox* fraAdjustKerf;
  QPushButton* cmdAdjustKerf;
  QListWidget* lstBatchInfo;
  QGroupBox* frAutoPusherInfo;
  QGroupBox* Frame7;
  QListWidget* List1;
  QLabel* lblAPFile;
  QLabel* lblAPInfo;
  ui::Grid* fgOptList;
  BoardPlotView* Picture1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* lblTotalEstimation;
  QLabel* lblPositionSent;
  QPushButton* cmdGotRM;
  QPushButton* cmdGotME;
  QPushButton* cmdLockOut;
  QPushButton* cmdRedButton;
  QPushButton* cmdQVX_SawCycle;
  Timer tmrAutoGO{300};
  Timer tmrWaitingForBuildComplete{200};

 private:
  void cmdManualOp_Click();
  void cmdManualOpAutoRun_Click();
  void cmdCancel_Click();
  void cmdAutoRunCancelRun_Click();
  void cmdGoAutoRun_Click();
  void cmdAutoRunPauseRun_Click();
  void cmdFinishStick_Click();
  void cmdAdjustKerf_Click();
  void cmdQVX_SawCycle_Click();
  void tmrAutoGO_Timer();
  void tmrWaitingForBuildComplete_Timer();
  void plcCode0107();
  // The part counter's lines in its list.
  void showPartCounter();
  // The auto-pusher panel's lines, part counter frame and list to the panel's size.
  void sizeAutoPusherPanel();
  // LOAD OUT and the frame's Manual Op in button state 0, 1 or 2.
  static void loadOutState(QPushButton* loadOut, QPushButton* manualOp, int state);
  // After a step: whether a command of it was not sent while the run goes on (then shown).
  bool sendFailedInStep();
  void showPlot();
  static bool shown(const QWidget* w);

  Services& services_;
  const Runs& runs_;
  PusherRun& run_;
  Calls calls_;
  Notices& notices_;
  const Observable<std::vector<std::string>>& partCounter_;
  std::function<DefectingScreen*()> defectingScreen_;
  BoardPlot plot_;
  bool fromDefectBoard_ = false;
  bool autoRun_ = false;
  int moveCode_ = 5;       // the move button's caption, by its code
  bool sendFailed_ = false;  // a command of the step under way was not sent
  std::string failedText_;
  // The grid's rows of each part id, top to bottom (several pieces of one part).
  std::multimap<long, int> rowsOfId_;
};

}  // namespace tsst
