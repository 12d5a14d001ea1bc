#pragma once
// The run-time kerf adjustment: the operator measures the part just cut, the difference from
// its target goes onto the kerf, the new kerf is saved as the machine's setting and the stops
// still ahead in the run are moved for it. A borderless child of the frame, opened from the run
// screen or the RUN PAUSED dialog; the rules are the run's (pusher/run_kerf.h).
#include <string>

#include "config/api/subsystem_api.h"
#include "platform/ui/screen.h"
#include "shell/api/shell_api.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tsst {

class Notices;
class PusherRun;
class Services;

class frmCQRunTimeKerfAdjust : public ui::Screen {
  Q_OBJECT
 public:
  // shell: the kerf labels of the other screens follow the saved kerf through it.
  frmCQRunTimeKerfAdjust(ui::MdiFrame& frame, Services& services, PusherRun& run,
                         Notices& notices, Slot<ShellApi>& shell);
  ~frmCQRunTimeKerfAdjust() override;
  // openedFrom 0: the run screen, 1: the RUN PAUSED dialog (whose stop is never asked about).
  void Display(int openedFrom);
  void Display() override { Display(OpenedFrom); }
  void SizeControls();
  bool DataIsValid();
  void ComputeNewKerf();
  void SetTheFocusForTextBox();

  int OpenedFrom = 0;
  int ActiveBox = 0;  // the box the keypad types into: 0 none, 1 measured length, 2 new kerf
  double CurrentKerf = 0;
  double NewKerf = 0;

  QLabel* lblTitleBar;
  QGroupBox* fraCutLastPart;
  QLabel* lblCutAtEndOfPart;
  QGroupBox* fraKerfAdjust;
  QLabel* lblCurrentKerfValue;
  QLabel* lblPartLengthValue;
  QLineEdit* txtMeasuredPartLength;
  QPushButton* cmdCompute;
  QLabel* lblKerfAdjustmentValue;
  QLineEdit* txtNewKerf;
  QPushButton* cmdUpdateKerf;
  QPushButton* cmdCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void cmdCompute_Click();
  void cmdUpdateKerf_Click();
  QLineEdit* activeBox() const;

  Services& services_;
  PusherRun& run_;
  Notices& notices_;
  Slot<ShellApi>& shell_;
  // The design place of the entry frame, below the notice.
  double kerfFrameTop_ = 0;
};

}  // namespace tsst
