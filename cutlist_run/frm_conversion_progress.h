#pragma once
// "Converting file...": the small light-green window in front while the run converts an outside
// parts list, its bar at the step under way (1 to 5). Not modal.
#include "platform/ui/screen.h"

class QLabel;
class QProgressBar;

namespace tsst::cutlist_run {

class frmConversionProgress : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmConversionProgress(ui::MdiFrame& frame);
  // Shows the window in front, centred in the frame, and lets pending events run once.
  void Display() override;
  // The bar at value, then Display.
  void ShowProgress(int value);

  QLabel* Label1;
  QProgressBar* ProgressBar1;
};

}  // namespace tsst::cutlist_run
