#pragma once
// The service screens: the calibration screen frmScale (its on-target lamp and position), the
// Joystick Jog Mode screen frmJog (the drive's jog is on while it shows) and the MicroLynx
// test screen frmDiagnostics. Each has its way back.
#include <QString>

#include "config/api/subsystem_api.h"
#include "config/position_texts.h"
#include "platform/ui/screen.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"

class QFrame;
class QLabel;
class QPushButton;

namespace tsst::setup {

class frmScale : public ui::Screen {
  Q_OBJECT
 public:
  frmScale(ui::MdiFrame& frame, Slot<ShellApi>& shell, const PositionTexts& texts);
  ~frmScale() override;
  void Display() override;
  // The drive's on-target state with the lamp's caption; the lamp is written only once the
  // screen was created (loaded).
  void FollowOnTarget(bool on, const QString& lampText);
  // MAIN SCREEN: hides this screen and shows the main screen.
  void cmdMainScreen_Click();

  // Set when the screen is first loaded: from then on the drive's reports write its lamp.
  bool ScaleFormLoaded = false;

  QLabel* Label1;
  QLabel* lblLamp;
  QFrame* Shape1;
  QLabel* lblPos;
  QPushButton* cmdMainScreen;

 protected:
  void Form_Load() override;

 private:
  Slot<ShellApi>& shell_;
};

class frmJog : public ui::Screen {
  Q_OBJECT
 public:
  frmJog(ui::MdiFrame& frame, Slot<DriveApi>& drive, const PositionTexts& texts);
  ~frmJog() override;
  // Shows the screen and lets the pendant jog the stop (command 23 "B6=1").
  void Display() override;
  // Done: the jog goes off ("B6=0") and the screen hides over the main screen.
  void cmdDone_Click();

  QLabel* Label1;
  QLabel* lblPos;
  QPushButton* cmdDone;

 private:
  Slot<DriveApi>& drive_;
};

class frmDiagnostics : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmDiagnostics(ui::MdiFrame& frame);
  ~frmDiagnostics() override;
  void Display() override;
  // Done: hides over the home screen it was opened from.
  void cmdDone_Click();

  QLabel* Label1;
  QPushButton* cmdDone;
};

}  // namespace tsst::setup
