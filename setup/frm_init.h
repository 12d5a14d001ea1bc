#pragma once
// The drive-type screen frmInit, reached from the home screen's grey "Initialize": the drive
// type (MDrive or MicroLynx, saved in Config.ini by DONE) and "Erase the M-Drive Program".
// DONE goes back to the home screen.
#include <functional>

#include "config/api/subsystem_api.h"
#include "platform/ui/screen.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/api/drive_reports_api.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace tsst {

class Services;

namespace setup {

class frmInit : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    Slot<ShellApi>& shell;
    Slot<DriveApi>& drive;
    Slot<DriveReportsApi>& reports;
    // The drive link's receive timer runs (the link is started and reading the drive).
    std::function<bool()> receiveTimerRunning;
  };
  frmInit(ui::MdiFrame& frame, Services& services, Calls calls);
  ~frmInit() override;

  // Shows the screen with the drive type in force chosen.
  void Display() override;
  // "Erase the M-Drive Program": the drive loses its program (it answers the next Ctrl-C with
  // its factory banner, and the installer takes over); the program's option letters go with
  // it. Start-up runs again unless the running link is reading the drive.
  void cmdErase_Click();
  // DONE: the chosen drive type is kept (Config.ini) and the home screen shows again.
  void cmdDone_Click();

  QLabel* Label1;
  QRadioButton* optMDrive;
  QRadioButton* optMicroLynx;
  QPushButton* cmdErase;
  QPushButton* cmdDone;

 private:
  void showChoice();
  Services& services_;
  Calls calls_;
};

}  // namespace setup
}  // namespace tsst
