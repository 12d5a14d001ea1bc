#include "shell/device_connection.h"

#include <QLabel>
#include <QPushButton>

#include "config/settings.h"
#include "platform/host/host.h"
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

}  // namespace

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
  const bool remote = s.IOOption() == 4 && s.RemoteSerialPort() > 0;
  const bool talArray = s.TalArray1() || s.TalArray2();
  const Row rows[] = {
      {HomeDevice::Plc, s.IOOption() == 1, "PLC"},
      {HomeDevice::Drive, true, "MDRIVE -"},
      {HomeDevice::Remote, remote, "REMOTE SERIAL"},
      {HomeDevice::InkJet, station_.plugs().printing->InkJetPrinterSelected(), "INKJET PRINTER"},
      {HomeDevice::Defecting, vb::Val(s.DefectPort()) > 0, "DEFECTING"},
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
  const QString comm = " - CONNECTED TO COMM ";
  auto fail = [&](HomeDevice d, const QString& caption) {
    h.SetDevice(d, caption, kRed);
    h.EnableDevice(d, true);
    ++failed_;
  };

  fillButtons();
  h.Display();
  host().pumpEvents();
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
  if (pendant.EStopActive()) return Outcome::EStop;

  h.SetDevice(HomeDevice::Drive, "MDRIVE - CONNECTING...");
  DriveLink& drive = station_.drive();
  if (drive.ConnectMDrive()) {
    h.SetDeviceColour(HomeDevice::Drive, kGreen);
  } else {
    // The drive answered with its factory banner: the program installer has the screen.
    if (drive.DriveNeedsProgram()) return Outcome::DriveNeedsProgram;
    h.SetDeviceColour(HomeDevice::Drive, kRed);
    h.EnableDevice(HomeDevice::Drive, true);
    ++failed_;
  }
  bringHomeToFront();
  if (pendant.EStopActive()) return Outcome::EStop;

  if (s.IOOption() == 4 && s.RemoteSerialPort() > 0) {
    h.SetDevice(HomeDevice::Remote, "REMOTE SERIAL - CONNECTING...");
    if (p.remote->Connect())
      h.SetDevice(HomeDevice::Remote,
                  "REMOTE SERIAL" + comm + QString::number(s.RemoteSerialPort()), kGreen);
    else
      fail(HomeDevice::Remote, "REMOTE SERIAL - FAILED");
  }
  if (p.printing->InkJetPrinterSelected()) {
    h.SetDevice(HomeDevice::InkJet, "INKJET PRINTER - CONNECTING...");
    if (p.inkJet->InkJetStartUp() || p.inkJet->InkJetFindEvo() != 0)
      // The search leaves the port it found in the printer settings.
      h.SetDevice(HomeDevice::InkJet,
                  "INKJET PRINTER" + comm + QString::number(p.printing->InkJetPort()), kGreen);
    else
      fail(HomeDevice::InkJet, "INKJET PRINTER - FAILED");
  }
  if (vb::Val(s.DefectPort()) > 0) {
    h.SetDevice(HomeDevice::Defecting, "DEFECTING - CONNECTING...");
    if (p.defecting->OpenComm())
      h.SetDevice(HomeDevice::Defecting,
                  "DEFECTING" + comm + QString::fromStdString(s.DefectPort()), kGreen);
    else
      fail(HomeDevice::Defecting, "DEFECTING - FAILED");
    bringHomeToFront();
  }
  if (s.TalArray1()) {
    h.SetDevice(HomeDevice::TalArray, "TALARRAY1 - CONNECTING...");
    if (p.binLights->TalArrayInitialize(1))
      h.SetDevice(HomeDevice::TalArray, "TALARRAY1" + comm + QString::number(s.TalArray1Port()),
                  kGreen);
    else
      fail(HomeDevice::TalArray, "TALARRAY1 - FAILED");
    bringHomeToFront();
  }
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
