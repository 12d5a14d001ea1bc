#pragma once
// "C: Path Warning": the notice OPEN FILE shows when a list is chosen outside C:\Cutlists while
// the Cutlists folder is forced. Not modal: the run screen stays usable behind it.
#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst::cutlist_run {

class frmPathWarning : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmPathWarning(ui::MdiFrame& frame);
  void Display() override;
  void cmdOK_Click() { Hide(); }

  QLabel* Label1;
  QPushButton* cmdOK;
};

}  // namespace tsst::cutlist_run
