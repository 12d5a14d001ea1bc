#pragma once
// The drive's alarm and notice screens: drive error, motor stall, over-temperature, lost
// communication, E-stop or lost air, and the part to unload; and the least of the two screens
// the start-up reports open before their own subsystem builds them (the drive-program
// installer and the coupler-index warning).
//
// All are borderless child screens of the frame at Top 1, Left 1. Each sizes itself from the
// frame when it is displayed; the rules of what a button sends live in the handlers below and
// in the drive's report handling, which builds these screens and holds them. The alarms (drive
// error, stall, over-temperature, lost communication, E-stop or lost air, and the coupler-index
// warning) are alarm screens of the screen layer: displayed while the home screen stands in
// front for a lost device, each comes in front of it at once.
#include <QString>
#include <functional>
#include <string>

#include "config/api/subsystem_api.h"
#include "platform/host/host.h"
#include "platform/ui/frame.h"
#include "platform/ui/screen.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tsst {

class CutListRunApi;
class DriveApi;
class DriveLink;
class Notices;
class PlcApi;
class RemoteApi;
class Runs;
class Services;
class Settings;
class SetupApi;
class ShellApi;
class WorkOrdersApi;

// A flashing label's next background: yellow turns red, every other colour turns yellow.
uint32_t NextFlashColour(uint32_t current);

// Drive error: "Error!" with the drive's error text; no button.
class frmError : public ui::Screen {
  Q_OBJECT
 public:
  frmError(ui::MdiFrame& frame, const Settings& settings, const DriveLink& link,
           Slot<DriveApi>& drive);
  // The support line: the maker and the telephone from the settings.
  static QString SupportCaption(const std::string& telephone);
  ~frmError() override;

  // Shows the screen in front, sized to the frame; becoming active while the drive echoes
  // asks the drive to print its error.
  void Display() override;
  // Text1's text (line breaks as CR LF) and its replacement.
  std::string text1() const;
  void setText1(const std::string& text);
  // One character of the drive's echoed answer (CR LF or a lone CR or LF: one line break).
  void echo(char c);

  QLabel* Label1;
  QGroupBox* Frame1;
  QPlainTextEdit* Text1;
  QLabel* Label8;

 private:
  void Form_Activate();
  const Settings& settings_;
  const DriveLink& link_;
  Slot<DriveApi>& drive_;
  char lastEcho_ = 0;
};

// Motor stall: OK clears the fault and stops the runs; RESEND resumes the work order's move.
class frmStall : public ui::Screen {
  Q_OBJECT
 public:
  // What OK and RESEND reach.
  struct Calls {
    Runs& runs;
    Slot<DriveApi>& drive;
    Slot<SetupApi>& setup;
    Slot<ShellApi>& shell;
    Slot<CutListRunApi>& cutListRun;
    Slot<RemoteApi>& remote;
    Slot<WorkOrdersApi>& workOrders;
  };
  frmStall(ui::MdiFrame& frame, const Calls& calls);
  ~frmStall() override;

  void Display() override;
  void Command1_Click();  // OK
  void Command2_Click();  // RESEND
  // The red message box leaves only OK on the stall screen.
  void HideResend();

  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label1;
  QPushButton* Command1;
  QLabel* Label2;
  QPushButton* Command2;

 private:
  Calls calls_;
};

// Over-temperature: no button; the drive's report that the temperature is back hides it.
class frmTemp : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmTemp(ui::MdiFrame& frame);
  ~frmTemp() override;
  void Display() override;
  QLabel* Label1;
};

// Lost communication with the drive: a flashing notice.
class frmMDDead : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmMDDead(ui::MdiFrame& frame);
  ~frmMDDead() override;
  void Display() override;
  void Disappear();
  QLabel* Label1;
  Timer Timer1{500};

 private:
  void Timer1_Timer();
};

// E-stop (Timer1 flashes it) or lost air pressure (Timer2 flashes it and polls the air). The
// E-stop text outranks the lost-air text.
class frmEStop : public ui::Screen {
  Q_OBJECT
 public:
  frmEStop(ui::MdiFrame& frame, Runs& runs, Slot<PlcApi>& plc, Slot<DriveApi>& drive,
           Slot<ShellApi>& shell, Notices& notices);
  ~frmEStop() override;

  // Display is DisplayEStop.
  void Display() override { DisplayEStop(); }
  void DisplayEStop();
  void DisplayAir();
  void Disappear();

  QLabel* Label1;
  Timer Timer1{500};
  Timer Timer2{500};

 private:
  void sizeToFrame();
  void toFront();
  void flash();
  void Timer1_Timer();
  void Timer2_Timer();
  Runs& runs_;
  Slot<PlcApi>& plc_;
  Slot<DriveApi>& drive_;
  Slot<ShellApi>& shell_;
  Notices& notices_;
};

// A part to remove before the stop returns to position.
class frmUnload : public ui::Screen {
  Q_OBJECT
 public:
  frmUnload(ui::MdiFrame& frame, Slot<DriveApi>& drive);
  ~frmUnload() override;

  void Display() override;
  void Command1_Click();

  QLabel* Label1;
  QPushButton* Command1;

 protected:
  void Form_Load() override;
  void paintEvent(QPaintEvent* e) override;

 private:
  Slot<DriveApi>& drive_;
};

// The drive-program installer: the screen the factory banner opens. INSTALL asks for the
// drive program (".mxt"), opens the drive's port on its own (the link closed it) and sends the
// program line by line. On success it remembers the file (Config.ini MDriveFilename), shows
// "** INSTALL COMPLETE!  **", closes its port, waits 5000 ms, hides, tells the link that a
// program was installed (its next start sends "v5=1") and runs start-up again. A file that
// cannot be read or a port that does not open is told and nothing else happens.
class frmUpdater : public ui::Screen {
  Q_OBJECT
 public:
  frmUpdater(ui::MdiFrame& frame, Services& services, DriveLink& link, Slot<ShellApi>& shell);
  ~frmUpdater() override;
  void Display() override;
  // INSTALL: the file chosen in the open dialog is installed.
  void cmdInstall_Click();
  // Sends the program file to the drive; true when it was sent whole.
  bool Install(const std::string& file);
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* cmdInstall;

 private:
  bool sendProgram(const std::string& text);
  Services& services_;
  DriveLink& link_;
  Slot<ShellApi>& shell_;
};

// The coupler-index warning: the caller puts the text into Label1. OK starts the
// index-locating procedure (given by its subsystem), CANCEL only closes.
class frmIndexMsg : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmIndexMsg(ui::MdiFrame& frame);
  ~frmIndexMsg() override;
  void Display() override;
  // Shows the screen with the warning's text.
  void ShowWarning(const std::string& text);
  std::function<void()> startIndexing;

  QLabel* Label1;
  QPushButton* Command1;
  QPushButton* cmdCancel;
};

}  // namespace tsst
