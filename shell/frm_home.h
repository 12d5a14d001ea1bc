#pragma once
// The home screen: one status button per machine device while the station comes up, the
// status line, TRY AGAIN after a failed connection, the no-air banner, and "Press OK to Home."
// with OK once the drive is ready. OK downloads the homing parameters, sends the home command
// and shows the main screen under the wait screen "Homing..."; when the download finds the PLC
// not answering, the stop does not home and TRY AGAIN is offered instead. The device
// connection that fills the buttons lives in DeviceConnection.
#include <QString>
#include <cstdint>
#include <set>
#include <string>

#include "platform/host/host.h"
#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst {

class Station;

// The communication troubleshooting document delivered beside the program.
inline constexpr const char* kCommTroubleshootingDocument =
    "Communication Error Troubleshooting and Bluetooth Pairing.pdf";

// The devices whose status buttons the home screen shows.
enum class HomeDevice { Plc, Drive, Remote, InkJet, Defecting, TalArray };

class frmHome : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmHome(Station& s);

  // ---- What the device connection shows ----
  // A device's button: its caption, and its colour and whether it can be pressed where given.
  void SetDevice(HomeDevice device, const QString& caption);
  void SetDevice(HomeDevice device, const QString& caption, uint32_t colour);
  void SetDeviceColour(HomeDevice device, uint32_t colour);
  void EnableDevice(HomeDevice device, bool enabled);
  QString DeviceCaption(HomeDevice device) const;
  // Adds text to the end of a device's caption.
  void AppendDeviceCaption(HomeDevice device, const QString& text);
  // The bin-light arrays' button is shown only when an array is switched on.
  void ShowTalArrayButton();
  // The PLC reports no air pressure: the banner replaces the home request.
  void ShowNoAir();
  bool NoAirShown() const;
  // Some device did not answer: the status line says so and TRY AGAIN shows.
  void ShowConnectionFailed();
  // The homing download found the PLC not answering (or its program not fitting): the stop
  // does not home; OK goes, the PLC's button turns red and TRY AGAIN runs the start-up again.
  void ShowPlcFailed();
  // A device's line went while the station ran: the home screen in front of the runs, the
  // device's button red with its caption (the drive's opens the troubleshooting document) and
  // TRY AGAIN, which connects the devices again. The loss shows before the runs stop: a run
  // that asks about its part as it stops asks over the red button.
  void ShowDeviceLost(HomeDevice device, const QString& caption);
  // A peer's line went (the remote station, the ink-jet printer, the defect board): the home
  // screen comes in front of the screens as they are, nothing stopped, with the peer's button
  // red, the failure text as its heading and TRY AGAIN, which then opens the peers that went and
  // nothing else; one still away keeps its red button, its port setting and TRY AGAIN. Once they
  // answer, a home screen that came up for them alone goes again. Up for them alone, it offers
  // OK (without the home request), which only hides it: the operator is back at the work as it
  // was, and the peers still away stay red with TRY AGAIN for the screen's next display.
  // Meanwhile every peer still away is probed slowly (tmrPeerProbe) and taken up again, green,
  // once it is back.
  //
  // Shown for a loss, the screen stands in front of every window of the station (a dialog or
  // question open, the processor's windows) and takes the presses whatever stands open, until
  // it goes or is displayed for a start-up or a home request.
  void ShowPeerLost(HomeDevice peer, const QString& caption);
  // Air is missing: the air check polls until it returns.
  void WaitForAir();
  // The PLC search's caption on the PLC button.
  void ShowPlcCaption(const std::string& caption);

  // Resets and shows the screen for a start-up run.
  void Display() override;
  // Shows the home request "Press OK to Home." with OK enabled.
  void DisplayToReHome();
  // True while the screen shows OK enabled for homing: the operator may home now (not while
  // it is up for lost peers alone, where OK only leads back to the work).
  bool HomeRequestShown() const;
  // The remote station's home request: honoured only while OK is shown enabled, as a local
  // press could be; true when it was.
  bool RemoteHomeRequest();

  void Command1_Click();  // OK
  void Command2_Click();  // Diagnostics
  void Label3_Click();    // Initialize
  void cmdTryAgain_Click();
  void cmdInkJet_Click();
  void cmdMdrive_Click();
  void cmdTalArray_Click();
  void tmrAirCheck_Timer();
  void tmrPeerProbe_Timer();

  // How often the peers still away are looked for.
  static constexpr int kPeerProbeMs = 2000;

  Timer tmrAirCheck{200};
  Timer tmrPeerProbe{kPeerProbeMs};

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
  QPushButton* deviceButton(HomeDevice device) const;
  void showFailureText();
  // Peers are away: TRY AGAIN, and the failure text as the one heading at the top unless the
  // no-air banner stands there.
  void showPeersAway();
  // TRY AGAIN for the peers that went: each opened again; the screen goes when all answered and
  // it came up for them alone.
  void reconnectPeers();
  // A peer TRY AGAIN opened answered later (the ink-jet printer, once given its parameters):
  // as if it had answered at once.
  void reconnectedLater(HomeDevice peer);
  // A peer that went is back (or no longer configured): when it was the last one away, the
  // failure text and TRY AGAIN go, and a screen up for a home request no longer stands in front.
  void peerBack(HomeDevice peer);
  // What every display starts from, and the screen's place and controls as a display sets them.
  void startAfresh();
  void place();
  // The screen is no longer up for lost peers alone: OK is left as the peers found it.
  void endShownForPeers();
  // The screen up for lost peers alone goes, leaving OK as it found it.
  void leaveForPeers();
  // During start-up, before OK is enabled, every line sent to the drive adds a progress dot.
  void lineSent();
  void ShowInFrontOfRuns();
  bool microLynx() const;
  Station& station_;
  // What TRY AGAIN does: the start-up run again (after it found a device failing, or the drive
  // gone), else open again the peers that went.
  bool restartOffered_ = false;
  std::set<HomeDevice> lostPeers_;
  // The screen came up for lost peers over the screens the operator worked on.
  bool shownForPeers_ = false;
  // TRY AGAIN is opening the peers that went (it lets events run): the probe waits.
  bool reconnecting_ = false;
  bool okEnabledBefore_ = false;
};

}  // namespace tsst
