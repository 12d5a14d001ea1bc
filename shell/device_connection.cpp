#include "shell/device_connection.h"

#include <QLabel>
#include <QPushButton>

#include "config/settings.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/vb/vb.h"
#include "shell/frm_home.h"
#include "shell/station.h"

namespace tsst {

namespace {

constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kRed = 0x0000FF;

void setButton(QPushButton* b, const QString& caption, uint32_t colour) {
  ui::setCaption(b, caption);
  ui::setBackColor(b, colour);
}

}  // namespace

void DeviceConnection::bringHomeToFront() {
  host().pumpEvents();
  station_.home().ZOrder();
}

void DeviceConnection::fillButtons() {
  const Settings& s = station_.settings();
  StationApis& apis = station_.apis();
  frmHome& h = station_.home();
  struct Row {
    QPushButton* button;
    bool configured;
    const char* word;
  };
  const bool remote = s.IOOption() == 4 && s.RemoteSerialPort() > 0;
  const bool talArray = s.TalArray1() || s.TalArray2();
  const Row rows[] = {{h.cmdPlc, s.IOOption() == 1, "PLC"},
                      {h.cmdMdrive, true, "MDRIVE -"},
                      {h.cmdRemoteSerial, remote, "REMOTE SERIAL"},
                      {h.cmdInkJet, apis.printing->InkJetPrinterSelected(), "INKJET PRINTER"},
                      {h.cmdDefecting, vb::Val(s.DefectPort()) > 0, "DEFECTING"},
                      {h.cmdTalArray, talArray, "TALARRAY"}};
  for (const Row& r : rows) {
    r.button->setEnabled(false);
    if (r.configured)
      setButton(r.button, r.word, kYellow);
    else
      setButton(r.button, QString(r.word) + " - NOT INSTALLED", kGrey);
  }
  if (talArray) h.cmdTalArray->show();
}

DeviceConnection::Outcome DeviceConnection::Run() {
  Settings& s = station_.settings();
  SharedState& st = station_.state();
  StationApis& apis = station_.apis();
  frmHome& h = station_.home();
  const QString comm = " - CONNECTED TO COMM ";
  auto fail = [&](QPushButton* b, const QString& caption) {
    setButton(b, caption, kRed);
    b->setEnabled(true);
    ++failed_;
  };

  fillButtons();
  h.Display();
  host().pumpEvents();
  if (st.EStopActive) return Outcome::EStop;

  failed_ = 0;
  if (s.IOOption() == 1) {
    if (apis.plc->InitPLC()) {
      setButton(h.cmdPlc, "PLC" + comm + QString::fromStdString(s.PLCPort()), kGreen);
      if (!apis.plc->AirPressurePresent()) h.lblAirPressure->show();
    } else {
      ui::setCaption(h.cmdPlc, "PLC - CONNECTING...");
      fail(h.cmdPlc, "PLC - FAILED");
    }
    bringHomeToFront();
  }
  if (st.EStopActive) return Outcome::EStop;

  ui::setCaption(h.cmdMdrive, "MDRIVE - CONNECTING...");
  DriveLink& drive = station_.drive();
  if (drive.ConnectMDrive()) {
    ui::setBackColor(h.cmdMdrive, kGreen);
  } else {
    // The drive answered with its factory banner: the program installer has the screen.
    if (drive.DriveNeedsProgram()) return Outcome::DriveNeedsProgram;
    ui::setBackColor(h.cmdMdrive, kRed);
    h.cmdMdrive->setEnabled(true);
    ++failed_;
  }
  bringHomeToFront();
  if (st.EStopActive) return Outcome::EStop;

  if (s.IOOption() == 4 && s.RemoteSerialPort() > 0) {
    ui::setCaption(h.cmdRemoteSerial, "REMOTE SERIAL - CONNECTING...");
    if (apis.devices->RemoteConnect())
      setButton(h.cmdRemoteSerial, "REMOTE SERIAL" + comm + QString::number(s.RemoteSerialPort()),
                kGreen);
    else
      fail(h.cmdRemoteSerial, "REMOTE SERIAL - FAILED");
  }
  if (apis.printing->InkJetPrinterSelected()) {
    ui::setCaption(h.cmdInkJet, "INKJET PRINTER - CONNECTING...");
    if (apis.devices->InkJetStartUp() || apis.devices->InkJetFindEvo() != 0)
      // The search leaves the port it found in the printer settings.
      setButton(h.cmdInkJet, "INKJET PRINTER" + comm + QString::number(apis.printing->InkJetPort()),
                kGreen);
    else
      fail(h.cmdInkJet, "INKJET PRINTER - FAILED");
  }
  if (vb::Val(s.DefectPort()) > 0) {
    ui::setCaption(h.cmdDefecting, "DEFECTING - CONNECTING...");
    if (apis.defecting->OpenComm())
      setButton(h.cmdDefecting, "DEFECTING" + comm + QString::fromStdString(s.DefectPort()), kGreen);
    else
      fail(h.cmdDefecting, "DEFECTING - FAILED");
    bringHomeToFront();
  }
  if (s.TalArray1()) {
    ui::setCaption(h.cmdTalArray, "TALARRAY1 - CONNECTING...");
    if (apis.devices->TalArrayInitialize(1))
      setButton(h.cmdTalArray, "TALARRAY1" + comm + QString::number(s.TalArray1Port()), kGreen);
    else
      fail(h.cmdTalArray, "TALARRAY1 - FAILED");
    bringHomeToFront();
  }
  // The one button shows both arrays, one line each.
  const QString prefix = ui::caption(h.cmdTalArray) + "\r\n";
  if (s.TalArray2()) {
    ui::setCaption(h.cmdTalArray, prefix + "TALARRAY2 - CONNECTING...");
    if (apis.devices->TalArrayInitialize(2))
      setButton(h.cmdTalArray, prefix + "TALARRAY2" + comm + QString::number(s.TalArray2Port()),
                kGreen);
    else
      fail(h.cmdTalArray, prefix + "TALARRAY2 - FAILED");
    bringHomeToFront();
  }

  if (failed_ >= 1) {
    ui::setCaption(h.Label2,
                   "Could not communicate with devices in red. Make sure power is on.\r\n"
                   "Press TRY AGAIN.");
    h.cmdTryAgain->show();
    return Outcome::Failed;
  }
  if (!h.lblAirPressure->isHidden()) {
    ui::setCaption(h.Label2, "");
    h.tmrAirCheck.setEnabled(true);
    return Outcome::WaitingForAir;
  }
  drive.StartDriveLink();
  st.StartUpComplete = true;
  return Outcome::DriveLinkStarted;
}

}  // namespace tsst
