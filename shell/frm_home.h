#pragma once
// The home screen: one status button per machine device while the station comes up, the
// status line, TRY AGAIN after a failed connection, the no-air banner, and "Press OK to Home."
// with OK once the drive is ready. OK downloads the homing parameters, sends the home command
// and shows the main screen under the wait screen "Homing...". The device connection that
// fills the buttons lives in DeviceConnection.
#include <QString>

#include "platform/host/host.h"
#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst {

class Station;

// The communication troubleshooting document delivered beside the program.
inline constexpr const char* kCommTroubleshootingDocument =
    "Communication Error Troubleshooting and Bluetooth Pairing.pdf";

class frmHome : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmHome(Station& s);

  // Resets and shows the screen for a start-up run.
  void Display() override;
  // Shows the home request "Press OK to Home." with OK enabled.
  void DisplayToReHome();
  // True while the screen shows OK enabled: the operator may home now.
  bool HomeRequestShown() const;
  // The remote station's home request: honoured only while OK is shown enabled, as a local
  // press could be.
  void RemoteHomeRequest();

  void Command1_Click();  // OK
  void Command2_Click();  // Diagnostics
  void Label3_Click();    // Initialize
  void cmdTryAgain_Click();
  void cmdInkJet_Click();
  void cmdMdrive_Click();
  void cmdTalArray_Click();
  void tmrAirCheck_Timer();

  Timer tmrAirCheck{200};

  QLabel* Label1;
  QLabel* lblAirPressure;
  QLabel* Label2;
  QLabel* lblUpdates;
  QPushButton* cmdPlc;
  QPushButton* cmdMdrive;
  QPushButton* cmdRemoteSerial;
  QPushButton* cmdInkJet;
  QPushButton* cmdDefecting;
  QPushButton* cmdTalArray;
  QPushButton* cmdTryAgain;
  QPushButton* Command1;
  QPushButton* Command2;
  QLabel* Label3;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowInFrontOfRuns();
  bool microLynx() const;
  Station& station_;
};

}  // namespace tsst
