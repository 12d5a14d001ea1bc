#pragma once
// "Vovarar Parts to Cut": the saw-stop optimise screen of the automatic cut-list run. The run
// hands it a bar length and a grouping (StartOptimizer), or one part's secondary-operation
// positions; the screen lists the pieces chosen for the bar, moves the stop to each row through
// the run's move queue, and PART CUT prints the piece's label, writes the part's new quantity to
// the list at once and goes on to the next open row. When every row is done, or on DONE, it
// hands back to the run.
//
// The rules (the parts query, stacking, the optimisation, the write-back) are in
// optimise_rules.h; this screen holds the controls and the row-by-row wiring.
#include <QString>
#include <memory>
#include <string>

#include "config/api/subsystem_api.h"
#include "config/observable.h"
#include "config/position_texts.h"
#include "cutlist/api/optimize_api.h"
#include "config/ui/form_resize.h"
#include "cutlist/optimise_rules.h"
#include "platform/host/host.h"
#include "platform/ui/grid.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace tsst {
class CutListRunApi;
class Notices;
class OffsetsApi;
class Services;
class ShellApi;
}  // namespace tsst

namespace tsst::cutlist {

class frmOptimize : public ui::Screen, public OptimizeApi {
  Q_OBJECT
 public:
  // What the screen calls: the cut-list run it works for, the selected offset, and the shell
  // (whether a pendant is there).
  struct Calls {
    Slot<CutListRunApi>& run;
    Slot<OffsetsApi>& offsets;
    Slot<ShellApi>& shell;
  };
  frmOptimize(ui::MdiFrame& frame, Services& services, const Calls& calls, Notices& notices,
              const PositionTexts& positions);
  ~frmOptimize() override;

  // The open list's layout and groupings, as the cut-list run holds them (null: no list).
  void setOpenList(const Layout* layout, const PartGroupings* groupings);
  // The on-screen label the cut-list run publishes for this screen; the label box shows it.
  void followOnScreenLabel(const Observable<std::string>& label);

  // ---- OptimizeApi ----
  bool AutoPartCutArmed() override;
  void PartCut() override { cmdPartCut_Click(); }
  void GotRedButton() override;
  bool InSawStopOptimize() override { return inSawStopOptimize_; }
  bool ArePartsLeft() override { return partsLeft_; }
  void Initialize() override;
  void setClearSpan(double length) override { clearSpan_ = length; }
  double ClearSpan() override { return clearSpan_; }
  void setMaterialNum(long grouping) override { materialNum_ = grouping; }
  long MaterialNum() override { return materialNum_; }
  void StartOptimizer(bool& isSolution, std::string& message) override;
  void DisplaySecondaryOperationsForSinglePart(const std::string& positions,
                                               double partLength) override;

  void Display() override;
  void cmdPartCut_Click();
  void cmdDone_Click();

  // State the tests read.
  long SelectedRow() const { return selectedRow_; }
  long StackedPieces() const { return stacked_; }
  bool SecondaryOperationMode() const { return secondaryMode_; }

  QLabel* Label4;
  QLabel* lblPos;
  QCheckBox* chkNext;
  QPushButton* cmdDone;
  QLabel* Label2;
  QLabel* lblIterations;
  QLabel* Label3;
  QLabel* lblResidual;
  QLabel* lblCQStackParts;
  QLabel* Label1;
  QLabel* Label5;
  QLabel* lblQtyLeftToCut;
  ui::Grid* fgOptList;
  QGroupBox* Frame1;
  QTextEdit* txtOnScreenLabel;
  QFrame* Shape1;
  QPushButton* cmdPartCut;
  Timer Timer1{1000};

 protected:
  void Form_Load() override;

 private:
  void InitializeGrid();
  void SetForStopModeOptimize();
  void SetForSinglePartSecondaryOperation();
  void CheckForStackedMode();
  // Shows an optimisation's list and its messages; False when there is no list to show.
  bool showOptimisation(BarOptimisation& result);
  void fillGrid(const std::vector<ListRow>& rows);
  void makeFirstRowCurrent();
  void rowChanged();
  void DisplaySelection();
  void SendNewMove(long row);
  void cmdPartCutDoingSinglePartForSecondaryOperation();
  void CheckForZeroQuantStrikeThrough(long row);
  void QuantZeroMove();
  void moveTo(long from, long to);
  int64_t quantity(long row) const;
  int64_t TotalQuantityLeft() const;
  bool TotalQuantityIsZero() const;
  void DisplayTotalQuantityLeft();
  void DoneWithParts();
  void SetRedButtonDisplay();
  void Timer1_Timer();
  void red(const std::string& text);
  void releaseParts();

  Services& services_;
  Calls calls_;
  Notices& notices_;
  const Layout* layout_ = nullptr;
  const PartGroupings* groupings_ = nullptr;
  std::unique_ptr<clsFormResize> resizer_;

  double clearSpan_ = 0;
  long materialNum_ = 0;
  long stacked_ = 1;
  bool secondaryMode_ = false;
  bool optimising_ = false;  // a bar is being optimised off the loop
  long selectedRow_ = 0;
  bool inSawStopOptimize_ = false;
  bool partsLeft_ = false;
  OptimiseSettings settings_;
  std::unique_ptr<PartsForBar> parts_;
  PartCutBook book_;
  bool stackNoteYellow_ = false;
};

}  // namespace tsst::cutlist
