#pragma once
// "Work Order Screen": the operator opens a work-order file and cuts it line by line, moving
// the stop to each line's length (absolute look) or stepping it from the stock's end by length
// plus kerf (incremental look), and may let the drive's saw-cycled reports count the parts and
// move on by themselves. The screen holds the controls and their wiring; the file and the line
// list are WorkOrderList, the moves WorkOrderMoves, the shared values WorkOrderState.
//
// The shell writes the looks, the captions of the language in force and the position and kerf
// labels on this screen's controls through what it publishes; the screen is the work orders'
// interface for the drive's report handling, the stall screen and the stop-all path.
#include <array>
#include <string>

#include "config/api/subsystem_api.h"
#include "config/observable.h"
#include "config/position_texts.h"
#include "config/ui/form_resize.h"
#include "platform/ui/screen.h"
#include "work_orders/api/work_orders_api.h"
#include "work_orders/work_order_list.h"
#include "work_orders/work_order_moves.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tsst {
class DriveApi;
class DriveLink;
class OffsetsApi;
class PrintingApi;
class Runs;
class Services;
class ShellApi;
}  // namespace tsst

namespace tsst::work_orders {

class frmBatchScreen;

class frmWorkOrder : public ui::Screen, public WorkOrdersApi {
  Q_OBJECT
 public:
  // What the screen calls.
  struct Calls {
    Slot<ShellApi>& shell;
    Slot<DriveApi>& drive;
    Slot<OffsetsApi>& offsets;
    Slot<PrintingApi>& printing;
  };
  // What the shell publishes that the screen follows: the entry mode (its look), the language
  // (its lamp's words) and the position texts.
  struct Follows {
    const Observable<bool>& incremental;
    const Observable<bool>& english;
    const PositionTexts& positions;
  };
  frmWorkOrder(ui::MdiFrame& frame, Services& services, Runs& runs, const DriveLink& link,
               const Calls& calls, WorkOrderState& state, const Follows& follows);
  ~frmWorkOrder() override;

  void Display() override;

  // ---- WorkOrdersApi ----
  void Cancel() override { cmdCancel_Click(); }
  bool AutoRun() override;
  bool LoadPending() override;
  void ShowSawCycledNotice(bool shown) override;
  void DriveOnTarget() override;
  void AutoGo() override;
  void AutoMove() override;
  void ReSend() override { moves_.ReSend(); }
  void EnableGo() override;
  // The batch screen's until it is built: its design values.
  // The batch side, answered by the batch screen.
  void setBatchScreen(frmBatchScreen* batch) { batch_ = batch; }
  std::string BatchTrimCut() override;
  std::string BatchEndTrimCut() override;
  void BatchPartCut() override;
  BatchCounts BatchInfo() override;
  void CheckIfReachedQty() override;

  // The buttons.
  void cmdOpenWorkOrder_Click();
  void cmdNextLine_Click();
  void cmdPreviousLine_Click();
  void cmdPartCut_Click();
  void cmdMoveToPosition_Click();
  void MoveCut();
  void cmdGo_Click();
  void cmdCancel_Click();
  void cmdUnload_Click() { moves_.Unload(); }
  void cmdPushout_Click();
  void cmdPrint_Click();
  void cmdMainScreen_Click();

  WorkOrderList& list() { return list_; }
  WorkOrderState& state() { return state_; }
  WorkOrderMoves& moves() { return moves_; }
  // What the LOAD keypad's GO does here: GO waits for the drive's "ready" report; the trim of
  // the load is shown.
  void DisableGo();
  void ShowTrim(double trim);

 protected:
  void Form_Load() override;

 private:
  void build();
  void ShowCurrentLine();
  void showCaptions();
  void chkAuto_Click();
  void applyLook(bool incremental);
  void showOnTarget(bool on);
  // The Length box's number, and whether a line is counted to take it from.
  double length() const;
  // A move below the low limit: the red box, then every run stops.
  void refuse();
  void handle(MoveResult r);

  Services& services_;
  Runs& runs_;
  Calls calls_;
  frmBatchScreen* batch_ = nullptr;
  WorkOrderState& state_;
  const Observable<bool>& english_;
  WorkOrderList list_;
  WorkOrderMoves moves_;
  clsFormResize cFormResize;

  QLabel* Label3 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLabel* lblPosition = nullptr;
  QLabel* lblLamp = nullptr;
  QFrame* Shape1 = nullptr;
  QLabel* lblSawCycled = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* lblKerf = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* lblTrim = nullptr;
  QFrame* shpAbsoluteMode = nullptr;
  QFrame* shpIncrementalMode = nullptr;
  QLabel* Image1 = nullptr;
  std::array<QPushButton*, 2> imgLang{};
  QLineEdit* txtPath = nullptr;
  QLabel* Label4 = nullptr;
  std::array<QLineEdit*, 10> Text1{};
  std::array<QLabel*, 10> Label2{};
  QPushButton* cmdOpenWorkOrder = nullptr;
  QPushButton* cmdNextLine = nullptr;
  QPushButton* cmdPreviousLine = nullptr;
  QPushButton* cmdPartCut = nullptr;
  QPushButton* cmdMoveToPosition = nullptr;
  QPushButton* cmdGo = nullptr;
  QPushButton* cmdLoad = nullptr;
  QPushButton* cmdUnload = nullptr;
  QPushButton* cmdOffset = nullptr;
  QPushButton* cmdCancel = nullptr;
  QCheckBox* chkAuto = nullptr;
  QCheckBox* chkSaw = nullptr;
  QCheckBox* chkPushPull = nullptr;
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdPushout = nullptr;
  QPushButton* cmdAbsoluteMode = nullptr;
  QPushButton* cmdIncrementalMode = nullptr;
  QPushButton* cmdNew = nullptr;
  QPushButton* cmdMainScreen = nullptr;
};

}  // namespace tsst::work_orders
