#pragma once
// The pusher run's alarm dialogs: the stall ("MOTION ERROR") with back-up, resend and cancel,
// the lock-out with OK, and the tool-safe fault with OK. Each is a borderless child of the
// frame covering its client area less a margin; the run decides when each shows and what its
// buttons do. They tell of a fault of the machine: alarm screens of the screen layer, so each
// comes in front at once even of a screen standing in front (the home screen for a lost device).
#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst {

class PusherRun;
class Settings;

// Places a run dialog at 25, 25 twips sized to the frame's client area less 50, its title over
// the full width and the other controls centred.
void PlaceRunDialog(ui::Screen& dialog, QLabel* title, std::initializer_list<QWidget*> centred);

class frmCQMotionError : public ui::Screen {
  Q_OBJECT
 public:
  frmCQMotionError(ui::MdiFrame& frame, PusherRun& run);
  ~frmCQMotionError() override;
  // mode 1: a board on the run screen; 2: the move to the defect start.
  void Display(int mode);
  void Display() override { Display(mode_); }
  int DialogMode() const { return mode_; }

  QLabel* lblTitleBar;
  QLabel* Label1;
  QPushButton* cmdBackPusherUp;
  QPushButton* cmdResendLastMove;
  QPushButton* cmdCancel;

 private:
  PusherRun& run_;
  int mode_ = 1;
};

class frmCQMotionLockOut : public ui::Screen {
  Q_OBJECT
 public:
  frmCQMotionLockOut(ui::MdiFrame& frame, PusherRun& run);
  ~frmCQMotionLockOut() override;
  void Display(int mode);
  void Display() override { Display(mode_); }

  QLabel* lblTitleBar;
  QLabel* Label1;
  QPushButton* cmdDONE;

 private:
  PusherRun& run_;
  int mode_ = 1;
};

class frmCQToolSafeError : public ui::Screen {
  Q_OBJECT
 public:
  frmCQToolSafeError(ui::MdiFrame& frame, const Settings& settings);
  ~frmCQToolSafeError() override;
  // code 1 to 5 for the drive's "F1" to "F5".
  void Display(int code);
  void Display() override { Display(0); }

  QLabel* lblTitleBar;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* cmdOK;

 private:
  const Settings& settings_;
};

}  // namespace tsst
