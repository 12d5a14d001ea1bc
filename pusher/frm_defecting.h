#pragma once
// "PUSHER MODE -DEFECTING A BOARD": the screen on which the operator marks the defects of one
// board before it is optimised. It sends the stop to the defect start, starts defecting (the
// beginning of the board at the stop, the drive told "B6=1"), shows each mark the defect list
// echoes in its grid and plot, takes the end of the board ("B6=0") and hands the board to the
// optimisation. The marking steps are the defect input's; the screen keeps its own display
// state and implements the defect list's echo and what the defect input asks of it.
#include <QString>
#include <functional>

#include "boards/api/defecting_api.h"
#include "boards/knots.h"
#include "cutlist/layout.h"
#include "cutlist/part_groupings.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "platform/ui/grid.h"
#include "platform/ui/screen.h"
#include "pusher/defect_input.h"
#include "pusher/defecting_rules.h"
#include "pusher/defecting_screen.h"
#include "pusher/pusher_run.h"
#include "vadadevoru/api/drive_api.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tsst {

class Services;
class DefectPlotView;

class frmDefecting : public ui::Screen, public DefectingScreen, public DefectEcho {
  Q_OBJECT
 public:
  struct Calls {
    Slot<DriveApi>& drive;            // the stop's position
    Slot<CutListRunApi>& cutListRun;  // the grouping shown, the red button's owner
    Slot<DefectingApi>& defecting;    // the demonstration's marks and red button
  };
  // The end of the board has the defect input optimise the marked board.
  frmDefecting(ui::MdiFrame& frame, Services& services, DefectInput& input, PusherRun& run,
               const Calls& calls);
  ~frmDefecting() override;

  // The open list's layout and groupings, which the parts summary shows (none: no list).
  void setOpenList(const cutlist::Layout* layout, const cutlist::PartGroupings* groupings);

  // ---- DefectingScreen ----
  void Display() override;
  void Hide() override { ui::Screen::Hide(); }
  void GotRedButtonPush() override;
  void EnableStartDefecting(int state) override;

  // ---- DefectEcho ----
  void AddKnotToGrid(const cKnot& rawKnot, const cKnot& knot, int row, int insertMode) override;
  void ShowBB(double bb) override;
  void ShowEOB(double boardLength, double eob) override;

  void EnableFromDefectState(long state);
  void Optimize();
  void DeleteSelectedDefect();
  void ClearDefectGrid();
  void IntializeGrid();
  void FillGrid();
  void SizeControls();
  void GetBeginningOfBoard();
  void StartingOver();
  void ResetToStart();
  void Plot_Reset();
  void Plot_Defects();
  void Plot_Knots();
  void Plot_BoardLength(double boardLength);

  long DefectState() const { return defectState_; }
  long TestDefectStep() const { return testDefectStep_; }
  const defecting::DefectPlot& plot() const { return plot_; }

  QLabel* lblTitleBar;
  ui::Grid* fgPartsSummary;
  QGroupBox* fraEnable;
  QPushButton* cmdMoveToDefectStart;
  QPushButton* cmdStartDefecting;
  QFrame* shpNextAction;
  QGroupBox* fraDefecting;
  QLabel* lblEnterDefects;
  QPushButton* cmdEOB;
  QPushButton* cmdOptimize;
  QPushButton* cmdEOBGo;
  QGroupBox* fraCancel;
  QPushButton* cmdCancel;
  QGroupBox* fraCutQueue;
  QPushButton* cmdCutQueue;
  ui::Grid* fgKnots;
  QPushButton* cmdDeleteKnot;
  ui::Grid* fgBB[2];
  QPushButton* cmdAtBB;
  DefectPlotView* Picture1;
  QPushButton* cmdDefectPoints;
  QPushButton* cmdGotRM;
  QPushButton* cmdRedButton;
  QPushButton* cmdGotME;
  QPushButton* cmdLockOut;

 private:
  void cmdMoveToDefectStart_Click();
  void cmdStartDefecting_Click();
  void endOfBoard(bool optimise);
  void cmdCancel_Click();
  void cmdCutQueue_Click();
  void cmdDefectPoints_Click();
  double currentPosition() const;
  // The grid fitted to its texts within the given size.
  static void fit(ui::Grid& grid, double maxWidth, double maxHeight);

  Services& services_;
  DefectInput& input_;
  PusherRun& run_;
  Calls calls_;
  const cutlist::Layout* layout_ = nullptr;
  const cutlist::PartGroupings* groupings_ = nullptr;
  defecting::DefectPlot plot_;
  long defectState_ = 0;
  long testDefectStep_ = 1;
  double summaryMaxRight_ = 0;
};

}  // namespace tsst
