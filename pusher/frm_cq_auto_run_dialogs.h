#pragma once
// The auto run's RUN PAUSED dialog (a borderless child of the frame: RESUME RUN, CANCEL RUN,
// offered only once the drive reports the stop on target) and the modal "Cancel Run" question
// whether the part at the current stop was sawn.
#include "config/api/subsystem_api.h"
#include "platform/host/host.h"
#include "platform/ui/screen.h"
#include "vadadevoru/api/drive_api.h"

class QLabel;
class QPushButton;

namespace tsst {

class PusherRun;
class Settings;

class frmCQAutoRunPaused : public ui::Screen {
  Q_OBJECT
 public:
  frmCQAutoRunPaused(ui::MdiFrame& frame, const Settings& settings, PusherRun& run,
                     Slot<DriveApi>& drive);
  ~frmCQAutoRunPaused() override;
  void Display() override;
  // The buttons follow the drive's on-target report (whatever the captions' language).
  void UpdateOnTargetState();

  QLabel* lblTitleBar;
  QLabel* Label1;
  QPushButton* cmdResumeRun;
  QPushButton* cmdCancelRun;
  QPushButton* cmdKerfAdjust;
  QPushButton* cmdGotRM;
  Timer Timer1{200};

 private:
  const Settings& settings_;
  PusherRun& run_;
  Slot<DriveApi>& drive_;
};

class frmCqConfirmCutAfterCancel : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmCqConfirmCutAfterCancel(ui::MdiFrame& frame);
  ~frmCqConfirmCutAfterCancel() override;
  // Asks and waits, modal: only the question takes the presses meanwhile, while timers, the
  // drive's reports and the pendant's poll go on; the answer (false, and no answer, when the
  // program ended under it: its asker then counts, sends and ends nothing).
  bool Ask();
  void Display() override;

  bool SawingCompleted = false;
  QLabel* Label1;
  QPushButton* cmdSawDone;
  QPushButton* cmdSawNotDone;
};

}  // namespace tsst
