#include "shell/frm_home.h"
#include "config/screen_names.h"
#include "shell/device_connection.h"
#include "shell/frm_main.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "config/settings.h"
#include "platform/host/termination.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/documents.h"
#include "platform/ui/frame.h"
#include "platform/msgbox/msgbox.h"
#include "shell/update_policy.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/station.h"
#include "vadadevoru/drive_link.h"

namespace tsst {

namespace {

constexpr uint32_t kRed = 0x0000FF;          // RGB 255, 0, 0
constexpr uint32_t kLightYellow = 0x80FFFF;  // RGB 255, 255, 128
constexpr uint32_t kYellow = 0x00FFFF;       // RGB 255, 255, 0
constexpr uint32_t kGrey = 0x808080;

QPushButton* makeDeviceButton(QWidget* parent, const char* name, const char* caption, double top) {
  QPushButton* b = ui::addButton(parent, name, caption, {3240, top, 5415, 555});
  ui::setFont(b, "Arial", 12, true);
  ui::setBackColor(b, kLightYellow);
  return b;
}

// A device's caption is read whole whatever state it tells: a long one ("... - CONNECTED TO COMM
// 16", the bin-light arrays' two lines) in smaller type.
void setDeviceCaption(QPushButton* b, const QString& caption) {
  ui::setCaption(b, caption);
  ui::fitCaption(b);
}

}  // namespace

frmHome::frmHome(Station& s)
    : ui::Screen(s.parentForm(), screen::frmHome, {1, 1, 11910, 8445}), station_(s) {
  setCaptionText("Home Request");
  ui::setBackColor(this, ui::vbBlack);

  Label1 = ui::addLabel(this, "Label1", "Press OK to Home.", {240, 360, 11295, 1155},
                        ui::Align::Centre);
  ui::setFont(Label1, "Arial", 24);
  ui::setForeColor(Label1, kRed);
  ui::setBackColor(Label1, ui::vbBlack);

  lblAirPressure = ui::addLabel(
      this, "lblAirPressure",
      "No Air Pressure detected. (Input X13) - MAKE SURE THE SAW IS RUNNING.",
      {180, 300, 11415, 1275}, ui::Align::Centre);
  ui::setFont(lblAirPressure, "Arial", 26.25, true);
  ui::setForeColor(lblAirPressure, kLightYellow);
  ui::setBackColor(lblAirPressure, kRed);
  lblAirPressure->setWordWrap(true);
  lblAirPressure->setFrameShape(QFrame::Box);
  lblAirPressure->hide();

  // Wider and lower in type than the design's 9495 twips at 20.25 points: the fonts here run
  // wider than the design's, and the two-line failure text must fit above the device buttons.
  Label2 = ui::addLabel(this, "Label2", "", {240, 780, 11295, 1095}, ui::Align::Centre);
  ui::setFont(Label2, "Arial", 15.75);
  ui::setForeColor(Label2, ui::vbWhite);
  Label2->setWordWrap(true);

  lblUpdates = ui::addLabel(this, "lblUpdates",
                            "Automatic updates are not switched off on this computer: an update "
                            "may restart it while the saw is working.",
                            {180, 1860, 2895, 2055}, ui::Align::Centre);
  ui::setFont(lblUpdates, "Arial", 12);
  ui::setForeColor(lblUpdates, kYellow);
  lblUpdates->setWordWrap(true);
  lblUpdates->hide();

  cmdPlc = makeDeviceButton(this, "cmdPlc", "PLC - ", 1920);
  cmdMdrive = makeDeviceButton(this, "cmdMdrive", "MDRIVE -", 2520);
  cmdRemoteSerial = makeDeviceButton(this, "cmdRemoteSerial", "REMOTE SERIAL -", 3120);
  cmdInkJet = makeDeviceButton(this, "cmdInkJet", "INKJET PRINTER -", 3720);
  cmdDefecting = makeDeviceButton(this, "cmdDefecting", "DEFECTING -", 4320);
  cmdTalArray = makeDeviceButton(this, "cmdTalArray", "TALARRAY -", 4920);
  cmdTalArray->hide();

  cmdTryAgain = ui::addButton(this, "cmdTryAgain", "Press to Try Again", {3240, 5760, 5415, 615});
  ui::setFont(cmdTryAgain, "Arial", 15.75);
  ui::setBackColor(cmdTryAgain, kYellow);
  cmdTryAgain->hide();

  Command1 = ui::addButton(this, "Command1", "OK", {3150, 6660, 5595, 1695});
  ui::setFont(Command1, "Arial", 18);
  Command1->setEnabled(false);

  Command2 = ui::addButton(this, "Command2", "Diagnostics", {120, 120, 1335, 435});
  ui::setFont(Command2, "Arial", 8.25);
  ui::setBackColor(Command2, kGrey);

  Label3 = ui::addLabel(this, "Label3", "Initialize", {1500, 60, 1275, 555}, ui::Align::Centre);
  ui::setForeColor(Label3, kGrey);
  Label3->installEventFilter(this);

  tmrAirCheck.setOnTick([this] { tmrAirCheck_Timer(); });
  addTimer("tmrAirCheck", tmrAirCheck);
  tmrPeerProbe.setOnTick([this] { tmrPeerProbe_Timer(); });
  addTimer("tmrPeerProbe", tmrPeerProbe);

  // What the home screen shows of the drive link: the drive button's caption and the dots.
  connect(&station_.drive(), &DriveLink::driveCaptionChanged, this,
          [this](const QString& caption) { setDeviceCaption(cmdMdrive, caption); });
  connect(&station_.drive(), &DriveLink::lineSent, this, [this] { lineSent(); });
  // The PLC search may have run before the screen was built.
  if (!station_.plc().plcCaption().empty()) ShowPlcCaption(station_.plc().plcCaption());

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(cmdTryAgain, &QPushButton::clicked, this, [this] { cmdTryAgain_Click(); });
  connect(cmdInkJet, &QPushButton::clicked, this, [this] { cmdInkJet_Click(); });
  connect(cmdMdrive, &QPushButton::clicked, this, [this] { cmdMdrive_Click(); });
  connect(cmdTalArray, &QPushButton::clicked, this, [this] { cmdTalArray_Click(); });
}

bool frmHome::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label3 && event->type() == QEvent::MouseButtonRelease) {
    Label3_Click();
    return true;
  }
  return ui::Screen::eventFilter(watched, event);
}

QPushButton* frmHome::deviceButton(HomeDevice device) const {
  switch (device) {
    case HomeDevice::Plc: return cmdPlc;
    case HomeDevice::Drive: return cmdMdrive;
    case HomeDevice::Remote: return cmdRemoteSerial;
    case HomeDevice::InkJet: return cmdInkJet;
    case HomeDevice::Defecting: return cmdDefecting;
    case HomeDevice::TalArray: return cmdTalArray;
  }
  return cmdMdrive;
}

void frmHome::SetDevice(HomeDevice device, const QString& caption) {
  setDeviceCaption(deviceButton(device), caption);
}

void frmHome::SetDevice(HomeDevice device, const QString& caption, uint32_t colour) {
  setDeviceCaption(deviceButton(device), caption);
  ui::setBackColor(deviceButton(device), colour);
}

void frmHome::SetDeviceColour(HomeDevice device, uint32_t colour) {
  ui::setBackColor(deviceButton(device), colour);
}

void frmHome::EnableDevice(HomeDevice device, bool enabled) {
  deviceButton(device)->setEnabled(enabled);
}

QString frmHome::DeviceCaption(HomeDevice device) const { return ui::caption(deviceButton(device)); }

void frmHome::AppendDeviceCaption(HomeDevice device, const QString& text) {
  SetDevice(device, DeviceCaption(device) + text);
}

void frmHome::ShowTalArrayButton() { cmdTalArray->show(); }

void frmHome::ShowNoAir() { lblAirPressure->show(); }

bool frmHome::NoAirShown() const { return !lblAirPressure->isHidden(); }

void frmHome::showFailureText() {
  ui::setCaption(Label2,
                 "Could not communicate with devices in red. Make sure power is on.\r\n"
                 "Press TRY AGAIN.");
  cmdTryAgain->show();
}

void frmHome::ShowConnectionFailed() {
  restartOffered_ = true;
  showFailureText();
}

void frmHome::ShowPlcFailed() {
  Label1->hide();
  Command1->hide();
  SetDevice(HomeDevice::Plc, "PLC - FAILED", kRed);
  EnableDevice(HomeDevice::Plc, true);
  ShowConnectionFailed();
}

void frmHome::ShowDeviceLost(HomeDevice device, const QString& caption) {
  // The loss is seen first, in front of everything: stopping a run may ask whether its part was
  // sawn, and that question comes over the device's red button. TRY AGAIN is offered once the
  // runs have stopped.
  startAfresh();
  place();
  cmdTryAgain->hide();
  SetDevice(device, caption, kRed);
  EnableDevice(device, true);
  Show();
  StandInFront();
  host().pumpEvents();
  ShowInFrontOfRuns();
  ShowConnectionFailed();
}

void frmHome::ShowPeerLost(HomeDevice peer, const QString& caption) {
  lostPeers_.insert(peer);
  if (!Visible()) {
    // Over the work: no home request is offered from here, and OK leads back to the work.
    Label1->hide();
    okEnabledBefore_ = Command1->isEnabled();
    shownForPeers_ = true;
    Show();
  }
  if (shownForPeers_) {
    Command1->show();
    Command1->setEnabled(true);
  }
  StandInFront();
  ZOrder();
  SetDevice(peer, caption, kRed);
  EnableDevice(peer, true);
  showPeersAway();
  tmrPeerProbe.setEnabled(true);
}

void frmHome::showPeersAway() {
  // The top of the screen holds one heading, the three placed over each other: the no-air
  // banner stands over all (air back, the start-up runs again and connects every device), else
  // the failure text stands while a peer is away, the home request waiting below it (OK as it
  // was) until they are back.
  if (NoAirShown()) {
    cmdTryAgain->show();
    return;
  }
  Label1->hide();
  showFailureText();
}

void frmHome::reconnectPeers() {
  reconnecting_ = true;
  for (HomeDevice peer : std::set<HomeDevice>(lostPeers_))
    if (DeviceConnection(station_).Reconnect(peer, [this, peer] { reconnectedLater(peer); }))
      peerBack(peer);
  reconnecting_ = false;
  if (!lostPeers_.empty()) {
    showPeersAway();
    return;
  }
  if (shownForPeers_) leaveForPeers();
}

void frmHome::reconnectedLater(HomeDevice peer) {
  // Set aside or started afresh meanwhile: nothing of this TRY AGAIN is left to do.
  if (!lostPeers_.count(peer)) return;
  peerBack(peer);
  if (lostPeers_.empty() && shownForPeers_) leaveForPeers();
}

void frmHome::peerBack(HomeDevice peer) {
  lostPeers_.erase(peer);
  if (!lostPeers_.empty() || restartOffered_) return;
  ui::setCaption(Label2, "");
  cmdTryAgain->hide();
  // The home request that waited below the failure text is the heading again.
  if (!shownForPeers_ && !Command1->isHidden() && Command1->isEnabled() && !NoAirShown())
    Label1->show();
  // Up for lost peers alone, the screen waits for the operator's OK, in front as it came.
  if (!shownForPeers_) ReturnAmongScreens();
}

void frmHome::tmrPeerProbe_Timer() {
  // A start-up's TRY AGAIN connects every device afresh: nothing left to look for here.
  if (lostPeers_.empty() || restartOffered_) {
    tmrPeerProbe.setEnabled(false);
    return;
  }
  if (reconnecting_) return;
  for (HomeDevice peer : std::set<HomeDevice>(lostPeers_))
    if (DeviceConnection(station_).Probe(peer)) peerBack(peer);
}

void frmHome::endShownForPeers() {
  if (!shownForPeers_) return;
  shownForPeers_ = false;
  // OK is the home request's again, hidden as the work's peers found it (its state tells the
  // start-up's progress dots whether the drive is ready).
  Command1->hide();
  Command1->setEnabled(okEnabledBefore_);
}

void frmHome::leaveForPeers() {
  endShownForPeers();
  Hide();
}

void frmHome::WaitForAir() {
  ui::setCaption(Label2, "");
  tmrAirCheck.setEnabled(true);
}

void frmHome::ShowPlcCaption(const std::string& caption) {
  setDeviceCaption(cmdPlc, QString::fromStdString(caption));
}

void frmHome::lineSent() {
  if (!Visible() || !Command1->testAttribute(Qt::WA_Disabled)) return;
  ui::setCaption(Label2, ui::caption(Label2) + ".");
}

bool frmHome::microLynx() const { return station_.settings().DriveType() == "MicroLynx"; }

// Both displays stop every run and bring the home screen in front of the run screens.
void frmHome::ShowInFrontOfRuns() {
  station_.hooks().cancelAllRuns();
  if (programEnding()) return;
  station_.runs().setRunSource(RunSource::CutList);
  for (const char* n : {screen::frmAutoPusher, screen::frmWorkOrder, screen::frmBatchScreen})
    if (auto* s = station_.screens().find(n)) s->Hide();
  Show();
  ZOrder();
  host().pumpEvents();
}

void frmHome::startAfresh() {
  // A start-up run connects every device afresh.
  ReturnAmongScreens();
  restartOffered_ = false;
  lostPeers_.clear();
  endShownForPeers();
}

void frmHome::Display() {
  startAfresh();
  ShowInFrontOfRuns();
  place();
}

void frmHome::place() {
  Move(1, 1, Width(), Height());
  const double frameWidth = frame().PlacedWidth();
  sizeToFrame(frameWidth, frame().PlacedHeight());
  // Once hidden for an MDrive, Diagnostics stays hidden until the program starts again.
  if (!microLynx()) Command2->hide();
  centreOn(frameWidth, {Command1, Label1, Label2, cmdPlc, cmdMdrive, cmdRemoteSerial,
                               cmdInkJet, cmdDefecting, cmdTalArray, cmdTryAgain, lblAirPressure});
  Label1->hide();
  ui::setCaption(Label1, "Press OK to Home.");
  const auto& updates = station_.hooks().autoUpdatesDisabled;
  lblUpdates->setVisible((updates ? updates() : AutoUpdatesDisabled()) == "0");
  Command1->hide();
  ui::setCaption(Label2, "");
  lblAirPressure->hide();
  ui::setBackColor(lblAirPressure, kRed);
  Label3->show();
}

void frmHome::DisplayToReHome() {
  // The screen is up for the home request now, whatever brought it up before.
  ReturnAmongScreens();
  endShownForPeers();
  ShowInFrontOfRuns();
  Label1->show();
  Command1->show();
  Command1->setEnabled(true);
  ui::setCaption(Label2, "");
  // Peers still away keep the failure text as the heading, the home request below it.
  if (!lostPeers_.empty()) showPeersAway();
}

bool frmHome::HomeRequestShown() const {
  return Visible() && !shownForPeers_ && !Command1->isHidden() && Command1->isEnabled();
}

bool frmHome::RemoteHomeRequest() {
  // A request from the remote station must not home the stop in the middle of a run or before
  // the drive is ready: it is taken only where a local press of OK could be.
  if (!HomeRequestShown()) {
    station_.services().WriteLog("Remote home request ignored: the home screen is not asking.");
    return false;
  }
  Command1_Click();
  return true;
}

void frmHome::Command1_Click() {
  if (shownForPeers_) {
    // Back to the work as it was: the lost peers keep their red buttons and TRY AGAIN for the
    // screen's next display.
    leaveForPeers();
    return;
  }
  const ShellPlugs& p = station_.plugs();
  p.pusher->AbortPusherMode();
  station_.hooks().cancelAllRuns();
  if (programEnding()) return;
  DriveLink& drive = station_.drive();
  if (!microLynx()) {
    Command2->hide();
    Command1->setEnabled(false);
    host().pumpEvents();
    if (!p.drive->SendHomingParameters()) {
      ShowPlcFailed();
      return;
    }
    // The MDrive's supervision runs while it homes.
    drive.SuperviseHoming(true);
  } else {
    p.drive->SendCommand(23, std::string("scriben=0\r"));
    drive.SuperviseHoming(false);
  }
  if (p.setup->MDriveSetupSaved()) {
    p.drive->SendCommand(52, std::string("2"));
    p.setup->ClearMDriveSetupSaved();
  }
  Hide();
  station_.main().HideLoadingCover();
  // The drive's next start-up report offers homing again; a set-up request is forgotten.
  p.driveReports->HomingStarted();
  // The wait screen is up before the home command goes: a drive that is done with it before
  // the command's pause is over closes it again.
  station_.SetWaitStatus("Homing...");
  station_.DisplayScreen(screen::frmMain);
  station_.ShowWait();
  p.drive->SendCommand(10, std::string("1"));
}

void frmHome::Command2_Click() {
  // The screen it opens comes in front of it, as among the screens.
  ReturnAmongScreens();
  station_.DisplayScreen(screen::frmDiagnostics);
}

void frmHome::Label3_Click() {
  DriveApi& drive = *station_.plugs().drive;
  drive.SendCommand(50, std::string("0"));
  drive.SendCommand(52, std::string("1"));
  station_.DisplayScreen(screen::frmInit);
  Hide();
}

void frmHome::cmdTryAgain_Click() {
  cmdTryAgain->hide();
  if (restartOffered_ || lostPeers_.empty()) {
    station_.ArmRestart();
    return;
  }
  reconnectPeers();
}

void frmHome::cmdInkJet_Click() {
  if (MsgBox("If the printer is malfunctioning, press OK to temporarily disable it and try again.",
             MsgButtons::OKCancel, "DISABLE PRINTER") != MsgResult::OK)
    return;
  station_.plugs().printing->SetPrinterState(0);
  if (!restartOffered_ && lostPeers_.count(HomeDevice::InkJet)) {
    // It went while the station worked: it is set aside (not installed, no label due from it
    // any more) and the operator is led back to the work. Only a start-up's home screen starts
    // again without it.
    DeviceConnection(station_).Reconnect(HomeDevice::InkJet);
    peerBack(HomeDevice::InkJet);
    if (shownForPeers_) leaveForPeers();
    return;
  }
  cmdTryAgain->hide();
  station_.ArmRestart();
}

void frmHome::cmdMdrive_Click() {
  // The document viewer is another program's window: the screen no longer stands over it.
  ReturnAmongScreens();
  const auto document = fs::programFolder() / kCommTroubleshootingDocument;
  ui::OpenDocument(document, [document](ui::DocumentFailure failure) {
    MsgBox(ui::DocumentFailureText(document, failure), MsgButtons::OK, std::nullopt, MsgIcon::Exclamation);
  });
}

void frmHome::cmdTalArray_Click() {
  ReturnAmongScreens();
  station_.plugs().binLights->TalArrayDisplay();
}

void frmHome::tmrAirCheck_Timer() {
  const ShellPlugs& p = station_.plugs();
  if (!p.plc->PLCConnected()) return;
  if (p.driveReports->EStopShowing()) {
    tmrAirCheck.setEnabled(false);
    return;
  }
  if (p.plc->AirPressurePresent()) {
    tmrAirCheck.setEnabled(false);
    station_.ArmRestart();
    return;
  }
  Label1->hide();
  Command1->hide();
  lblAirPressure->show();
}

}  // namespace tsst
