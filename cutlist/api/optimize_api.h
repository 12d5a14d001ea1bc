#pragma once
// The optimise screen frmOptimize as the rest of the station reaches it: the cut-list run hands
// it a bar and a grouping (or one part's secondary operations), the drive's saw-cycled report
// and the red button press its PART CUT, and the run reads what is left when it hands back.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class OptimizeApi : public SubsystemApi {
 public:
  // Its automatic part cut is ticked and PART CUT is available.
  virtual bool AutoPartCutArmed() { return false; }
  virtual void PartCut() { note("frmOptimize.cmdPartCut_Click"); }

  // The red button (defect board or pendant) while the screen is up: PART CUT when it is
  // enabled, else nothing.
  virtual void GotRedButton() { note("frmOptimize.GotRedButton"); }
  // True from the screen's display until it hands back to the cut-list run.
  virtual bool InSawStopOptimize() { return false; }
  // Whether the grouping still had parts to cut when the screen handed back.
  virtual bool ArePartsLeft() { return false; }

  // The grid follows the current layout (the run calls it whenever it (re)loads the layout).
  virtual void Initialize() { note("frmOptimize.Initialize"); }
  // The bar to fill (display units) and the grouping to optimise (numbered from 1).
  virtual void setClearSpan(double length) { (void)length; note("frmOptimize.ClearSpan"); }
  virtual double ClearSpan() { return 0; }
  virtual void setMaterialNum(long grouping) { (void)grouping; note("frmOptimize.MaterialNum"); }
  virtual long MaterialNum() { return 0; }
  // Optimises one bar. isSolution True: the screen is up with its list. False: message is
  // what the run's no-fit notice shows, and the screen stays hidden.
  virtual void StartOptimizer(bool& isSolution, std::string& message) {
    note("frmOptimize.StartOptimizer");
    isSolution = false;
    message = "No Parts Found For Current Material Type.";
  }
  // Lists the secondary-operation positions of one part ("|"-separated) and shows the screen.
  virtual void DisplaySecondaryOperationsForSinglePart(const std::string& positions,
                                                       double partLength) {
    (void)positions;
    (void)partLength;
    note("frmOptimize.DisplaySecondaryOperationsForSinglePart");
  }
};

}  // namespace tsst
