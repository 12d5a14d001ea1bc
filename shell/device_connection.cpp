#include "shell/device_connection.h"

#include <QLabel>
#include <QPushButton>

#include "config/settings.h"
#include "platform/host/host.h"
#include "platform/host/termination.h"
#include "platform/ui/controls.h"
#include "platform/vb/vb.h"
#include "shell/frm_home.h"
#include "shell/parent_form.h"
#include "shell/station.h"

namespace tsst {

namespace {

constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kRed = 0x0000FF;
constexpr const char* kConnectedTo = " - CONNECTED TO COMM ";

// The word a peer's button and its captions begin with, and what the operator calls it.
const char* peerWord(HomeDevice peer) {
  switch (peer) {
    case HomeDevice::Remote: return "REMOTE SERIAL";
    case HomeDevice::InkJet: return "INKJET PRINTER";
    case HomeDevice::Defecting: return "DEFECTING";
    default: return "";
  }
}

const char* peerName(HomeDevice peer) {
  switch (peer) {
    case HomeDevice::Remote: return "remote station";
    case HomeDevice::InkJet: return "ink-jet printer";
    case HomeDevice::Defecting: return "defect board";
    default: return "device";
  }
}

}  // namespace

QString PeerNotAnsweringCaption(HomeDevice peer) {
  return QString(peerWord(peer)) + " - NOT ANSWERING";
}

std::string PeerNotAnsweringMessage(HomeDevice peer) {
  return std::string("The ") + peerName(peer) +
         " is not answering. Make sure its power is on and its cable is plugged in, then "
         "press TRY AGAIN.";
}

bool DeviceConnection::configured(HomeDevice peer) const {
  const Settings& s = station_.settings();
  switch (peer) {
    case HomeDevice::Remote: return s.IOOption() == 4 && s.RemoteSerialPort() > 0;
    case HomeDevice::InkJet: return station_.plugs().printing->InkJetPrinterSelected();
    case HomeDevice::Defecting: return vb::Val(s.DefectPort()) > 0;
    default: return false;
  }
}

bool DeviceConnection::connectPeer(HomeDevice peer, bool reopening, std::function<void()> back) {
  const ShellPlugs& p = station_.plugs();
  frmHome& h = station_.home();
  const QString word = peerWord(peer);
  h.SetDevice(peer, word + " - CONNECTING...");
  bool answered = false;
  switch (peer) {
    case HomeDevice::Remote: answered = reopening ? p.remote->Reopen() : p.remote->Connect(); break;
    case HomeDevice::InkJet:
      // Over the work, the printer that answers its probe is given its parameters without
      // holding the loop (a silent one would hold it for every try of every parameter): their
      // end shows on its button.
      if (reopening && p.inkJet->InkJetReopen(inkJetTakenUp(station_, std::move(back))))
        return false;
      answered = (!reopening && p.inkJet->InkJetStartUp()) || p.inkJet->InkJetFindEvo() != 0;
      break;
    case HomeDevice::Defecting:
      answered = reopening ? p.defecting->ReopenComm() : p.defecting->OpenComm();
      break;
    default: break;
  }
  if (!answered) {
    h.SetDevice(peer, word + " - FAILED", kRed);
    h.EnableDevice(peer, true);
    ++failed_;
    return false;
  }
  showConnected(peer);
  return true;
}

void DeviceConnection::showConnected(HomeDevice peer) {
  const Settings& s = station_.settings();
  // Read after the opening: the ink-jet search leaves the port it found in the printer settings.
  const QString port = peer == HomeDevice::Remote   ? QString::number(s.RemoteSerialPort())
                       : peer == HomeDevice::InkJet ? QString::number(station_.plugs().printing->InkJetPort())
                                                    : QString::fromStdString(s.DefectPort());
  // A connected button is not pressed, however the peer was found: taken up again after its
  // loss it is the start-up's button again, not the failed one whose press set it aside.
  frmHome& h = station_.home();
  h.EnableDevice(peer, false);
  h.SetDevice(peer, peerWord(peer) + QString(kConnectedTo) + port, kGreen);
}

void DeviceConnection::showNotInstalled(HomeDevice peer) {
  frmHome& h = station_.home();
  h.EnableDevice(peer, false);
  h.SetDevice(peer, QString(peerWord(peer)) + " - NOT INSTALLED", kGrey);
}

bool DeviceConnection::Reconnect(HomeDevice peer, std::function<void()> back) {
  return takeUpAgain(peer, [&] { return connectPeer(peer, true, std::move(back)); });
}

std::function<void(bool)> DeviceConnection::inkJetTakenUp(Station& station,
                                                          std::function<void()> back) {
  return [&station, back = std::move(back)](bool answered) {
    DeviceConnection c(station);
    // Set aside meanwhile: its button says so already.
    if (!c.configured(HomeDevice::InkJet)) return;
    if (!answered) {
      station.home().SetDevice(HomeDevice::InkJet, PeerNotAnsweringCaption(HomeDevice::InkJet),
                               kRed);
      return;
    }
    c.showConnected(HomeDevice::InkJet);
    if (back) back();
  };
}

bool DeviceConnection::Probe(HomeDevice peer) {
  return takeUpAgain(peer, [&] {
    const ShellPlugs& p = station_.plugs();
    bool back = false;
    switch (peer) {
      case HomeDevice::Remote: back = p.remote->Reopen(); break;
      case HomeDevice::InkJet: back = p.inkJet->InkJetProbe(); break;
      case HomeDevice::Defecting: back = p.defecting->ReopenComm(); break;
      default: break;
    }
    if (back) showConnected(peer);
    return back;
  });
}

bool DeviceConnection::takeUpAgain(HomeDevice peer, const std::function<bool()>& open) {
  if (!configured(peer)) {
    showNotInstalled(peer);
    return true;
  }
  // The remote station's status tells the stop's state, which the line's loss did not change:
  // the opening's "not ready" would refuse its moves until the drive started again.
  RemoteApi& remote = *station_.plugs().remote;
  const int status = remote.Status();
  if (!open()) return false;
  if (peer == HomeDevice::Remote) remote.SetStatus(status);
  return true;
}

void DeviceConnection::bringHomeToFront() {
  host().pumpEvents();
  station_.home().ZOrder();
}

void DeviceConnection::fillButtons() {
  const Settings& s = station_.settings();
  frmHome& h = station_.home();
  struct Row {
    HomeDevice device;
    bool configured;
    const char* word;
  };
  const bool talArray = s.TalArray1() || s.TalArray2();
  const Row rows[] = {
      {HomeDevice::Plc, s.IOOption() == 1, "PLC"},
      {HomeDevice::Drive, true, "MDRIVE -"},
      {HomeDevice::Remote, configured(HomeDevice::Remote), peerWord(HomeDevice::Remote)},
      {HomeDevice::InkJet, configured(HomeDevice::InkJet), peerWord(HomeDevice::InkJet)},
      {HomeDevice::Defecting, configured(HomeDevice::Defecting), peerWord(HomeDevice::Defecting)},
      {HomeDevice::TalArray, talArray, "TALARRAY"}};
  for (const Row& r : rows) {
    h.EnableDevice(r.device, false);
    if (r.configured)
      h.SetDevice(r.device, r.word, kYellow);
    else
      h.SetDevice(r.device, QString(r.word) + " - NOT INSTALLED", kGrey);
  }
  if (talArray) h.ShowTalArrayButton();
}

DeviceConnection::Outcome DeviceConnection::Run() {
  Settings& s = station_.settings();
  const ShellPlugs& p = station_.plugs();
  const Pendant& pendant = station_.parentForm().pendant();
  frmHome& h = station_.home();
  const QString comm = kConnectedTo;
  auto fail = [&](HomeDevice d, const QString& caption) {
    h.SetDevice(d, caption, kRed);
    h.EnableDevice(d, true);
    ++failed_;
  };

  // Each device's step runs the loop, and with it a stop request, which closes the station
  // there: no device is opened, written to or switched off after it.
  fillButtons();
  h.Display();
  host().pumpEvents();
  if (programEnding()) return Outcome::Ended;
  if (pendant.EStopActive()) return Outcome::EStop;

  failed_ = 0;
  if (s.IOOption() == 1) {
    if (p.plc->InitPLC()) {
      h.SetDevice(HomeDevice::Plc, "PLC" + comm + QString::fromStdString(s.PLCPort()), kGreen);
      if (!p.plc->AirPressurePresent()) h.ShowNoAir();
    } else {
      h.SetDevice(HomeDevice::Plc, "PLC - CONNECTING...");
      fail(HomeDevice::Plc, "PLC - FAILED");
    }
    bringHomeToFront();
  }
  if (programEnding()) return Outcome::Ended;
  if (pendant.EStopActive()) return Outcome::EStop;

  h.SetDevice(HomeDevice::Drive, "MDRIVE - CONNECTING...");
  DriveLink& drive = station_.drive();
  const bool driveConnected = drive.ConnectMDrive();
  if (programEnding()) return Outcome::Ended;
  if (driveConnected) {
    h.SetDeviceColour(HomeDevice::Drive, kGreen);
  } else {
    // The drive answered with its factory banner: the program installer has the screen.
    if (drive.DriveNeedsProgram()) return Outcome::DriveNeedsProgram;
    h.SetDeviceColour(HomeDevice::Drive, kRed);
    h.EnableDevice(HomeDevice::Drive, true);
    ++failed_;
  }
  bringHomeToFront();
  if (programEnding()) return Outcome::Ended;
  if (pendant.EStopActive()) return Outcome::EStop;

  if (configured(HomeDevice::Remote)) connectPeer(HomeDevice::Remote);
  if (programEnding()) return Outcome::Ended;
  if (configured(HomeDevice::InkJet)) connectPeer(HomeDevice::InkJet);
  if (programEnding()) return Outcome::Ended;
  if (configured(HomeDevice::Defecting)) {
    connectPeer(HomeDevice::Defecting);
    bringHomeToFront();
  }
  if (programEnding()) return Outcome::Ended;
  if (s.TalArray1()) {
    h.SetDevice(HomeDevice::TalArray, "TALARRAY1 - CONNECTING...");
    if (p.binLights->TalArrayInitialize(1))
      h.SetDevice(HomeDevice::TalArray, "TALARRAY1" + comm + QString::number(s.TalArray1Port()),
                  kGreen);
    else
      fail(HomeDevice::TalArray, "TALARRAY1 - FAILED");
    bringHomeToFront();
  }
  if (programEnding()) return Outcome::Ended;
  // The one button shows both arrays, one line each.
  const QString prefix = h.DeviceCaption(HomeDevice::TalArray) + "\r\n";
  if (s.TalArray2()) {
    h.SetDevice(HomeDevice::TalArray, prefix + "TALARRAY2 - CONNECTING...");
    if (p.binLights->TalArrayInitialize(2))
      h.SetDevice(HomeDevice::TalArray,
                  prefix + "TALARRAY2" + comm + QString::number(s.TalArray2Port()), kGreen);
    else
      fail(HomeDevice::TalArray, prefix + "TALARRAY2 - FAILED");
    bringHomeToFront();
  }
  if (programEnding()) return Outcome::Ended;

  if (failed_ >= 1) {
    h.ShowConnectionFailed();
    return Outcome::Failed;
  }
  if (h.NoAirShown()) {
    h.WaitForAir();
    return Outcome::WaitingForAir;
  }
  drive.StartDriveLink();
  station_.parentForm().completeStartUp();
  return Outcome::DriveLinkStarted;
}

}  // namespace tsst
