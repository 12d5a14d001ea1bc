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
  virtual bool AutoPartCutArmed() = 0;
  virtual void PartCut() = 0;
  // The red button (defect board or pendant) while the screen is up: PART CUT when it is
  // enabled, else nothing.
  virtual void GotRedButton() = 0;
  // True from the screen's display until it hands back to the cut-list run.
  virtual bool InSawStopOptimize() = 0;
  // Whether the grouping still had parts to cut when the screen handed back.
  virtual bool ArePartsLeft() = 0;
  // The grid follows the current layout (the run calls it whenever it (re)loads the layout).
  virtual void Initialize() = 0;
  // The bar to fill (display units) and the grouping to optimise (numbered from 1).
  virtual void setClearSpan(double length) = 0;
  virtual double ClearSpan() = 0;
  virtual void setMaterialNum(long grouping) = 0;
  virtual long MaterialNum() = 0;
  // Optimises one bar. isSolution True: the screen is up with its list. False: message is
  // what the run's no-fit notice shows, and the screen stays hidden.
  virtual void StartOptimizer(bool& isSolution, std::string& message) = 0;
  // Lists the secondary-operation positions of one part ("|"-separated) and shows the screen.
  virtual void DisplaySecondaryOperationsForSinglePart(const std::string& positions,
                                                       double partLength) = 0;
};

// Without the optimise screen: nothing is armed, no bar finds a solution.
class OptimizeStandIn : public OptimizeApi {
 public:
  bool AutoPartCutArmed() override { return false; }
  void PartCut() override {}
  void GotRedButton() override {}
  bool InSawStopOptimize() override { return false; }
  bool ArePartsLeft() override { return false; }
  void Initialize() override {}
  void setClearSpan(double) override {}
  double ClearSpan() override { return 0; }
  void setMaterialNum(long) override {}
  long MaterialNum() override { return 0; }
  void StartOptimizer(bool& isSolution, std::string& message) override {
    isSolution = false;
    message = "No Parts Found For Current Material Type.";
  }
  void DisplaySecondaryOperationsForSinglePart(const std::string&, double) override {}
};

}  // namespace tsst
