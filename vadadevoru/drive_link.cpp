#include "vadadevoru/drive_link.h"

#include <exception>

#include "app/api/station_apis.h"
#include "config/config_store.h"
#include "config/services.h"
#include "config/stop_all.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

// The probe line: the drive command pr "HI".
const std::string kProbe = "pr \"HI\"";

// Each try waits at most this many polls of the input count for the first two characters of a
// reply, 1 ms apart.
constexpr int kProbePolls = 500;

// Runs a port step whose errors are ignored (the next step then finds the port as it is).
template <class F>
void ignoringErrors(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}

int portNumber(const std::string& text) { return static_cast<int>(vb::Val(text)); }

}  // namespace

DriveLink::DriveLink(Services& services, StationApis& apis)
    : serial::DeviceLink(5),
      Comm1(port()),
      tmrCommRead(receiveTimer),
      services_(services),
      apis_(apis),
      correction_(services) {
  tmrWatchDog.setOnTick([] {});
  tmrResponse.setOnTick([this] { tmrResponse.setEnabled(false); });
  tmrStartupFailed.setOnTick([this] { tmrStartupFailed.setEnabled(false); });
  Comm1.setSettings("9600,n,8,1");
  lines_.onOverlong = [this](const std::string& start) {
    services_.WriteLog("InBuffer: a line longer than any report was dropped: " + start);
  };
}

DriveLink::~DriveLink() = default;

void DriveLink::parseOne() {
  if (services_.settings.DriveType() == "MicroLynx") {
    if (auto c = takeChar()) apis_.driveReports->MicroLynxChar(*c);
  } else {
    ParseMDriveReply();
  }
}

void DriveLink::onParseError(const std::exception& e) {
  // A report handler failed: the report is lost, the link goes on.
  services_.WriteLog(std::string("OnComm_TS1:") + e.what());
}

void DriveLink::onLineError(int event) {
  services_.WriteLog(std::string("OnComm_TS1:") + serial::commEventText(event));
}

void DriveLink::setDriveCaption(const std::string& text) {
  driveCaption_ = text;
  emit driveCaptionChanged(QString::fromStdString(text));
}

void DriveLink::closeIfOpen() {
  if (Comm1.portOpen()) Comm1.close();
}

// Opens port n when no other device owns it. True when the port is open.
bool DriveLink::openPort(int n, const std::set<int>& others) {
  if (others.count(n)) return false;
  try {
    Comm1.setCommPort(n);
    Comm1.setPortOpen(true);
  } catch (const std::exception&) {
    return false;
  }
  return Comm1.portOpen();
}

void DriveLink::StopSupervision() {
  tmrResponse.setEnabled(false);
  tmrWatchDog.setEnabled(false);
}

std::set<int> DriveLink::PortsOfOtherDevices() {
  const Settings& s = services_.settings;
  std::set<int> ports;
  auto add = [&](int n) {
    if (n > 0) ports.insert(n);
  };
  if (s.IOOption() == 1) add(portNumber(s.PLCPort()));
  if (s.IOOption() == 4) add(s.RemoteSerialPort());
  add(apis_.devices->InkJetPortInUse());
  add(portNumber(s.DefectPort()));
  if (s.TalArray1()) add(s.TalArray1Port());
  if (s.TalArray2()) add(s.TalArray2Port());
  return ports;
}

int DriveLink::ProbeMDrivePort() {
  auto& port = Comm1;
  try {
    port.setDTREnable(false);
    port.setHandshaking(0);
    port.setInputLen(0);
    port.setNullDiscard(true);
    port.setRThreshold(0);
    port.setRTSEnable(true);

    port.output("\x1b");
    host().sleepMs(250);
    port.output("em=2\r");
    host().sleepMs(100);
    port.input();

    for (int tries = 0;;) {
      port.output(kProbe + "\r");
      host().sleepMs(300);
      ++tries;
      if (tries > 3) return 0;
      int polls = 0;
      while (port.inBufferCount() < 2) {
        if (++polls > kProbePolls) return 0;
        host().sleepMs(1);
      }
      host().sleepMs(100);
      const std::string reply = port.input();
      if (reply.compare(0, 2, "HI") == 0 || (reply.size() >= 3 && reply.compare(1, 2, "HI") == 0) ||
          reply.find(kProbe + "HI?") != std::string::npos)
        return 1;
      if (reply.compare(0, kProbe.size(), kProbe) == 0) return 2;
    }
  } catch (const std::exception&) {
    return 0;
  }
}

bool DriveLink::ConnectMDrive() {
  auto& s = services_.settings;
  auto& port = Comm1;
  const std::set<int> others = PortsOfOtherDevices();
  const int saved = s.MDrivePort(0);

  setDriveCaption("MDRIVE - TRYING COMM " + std::to_string(saved));
  ignoringErrors([this] { closeIfOpen(); });
  int r = openPort(saved, others) ? ProbeMDrivePort() : 0;
  if (r == 1) {
    setDriveCaption("MDRIVE - CONNECTED TO COMM " + std::to_string(saved));
  } else if (r == 2) {
    setDriveCaption("MDRIVE - LOOPTEST SWITCH IS ON");
    return false;
  } else if (!s.TSPortSearch()) {
    services_.WriteLog("Could not find MDrive.");
    setDriveCaption("MDRIVE - NOT FOUND. Click for Help.");
    return false;
  } else {
    bool found = false;
    for (int i = 1; i <= 16 && !found; ++i) {
      if (services_.shared.EStopActive) {
        ignoringErrors([this] { closeIfOpen(); });
        return false;
      }
      ignoringErrors([this] { closeIfOpen(); });
      host().pumpEvents();
      // A port that belongs to another device is never written to.
      if (others.count(i)) continue;
      setDriveCaption("MDRIVE - TRYING COMM " + std::to_string(i));
      if (!openPort(i, others)) continue;
      r = ProbeMDrivePort();
      if (r == 1) {
        setDriveCaption("MDRIVE - CONNECTED TO COMM " + std::to_string(i));
        s.setMDrivePort(0, static_cast<int16_t>(i));
        SaveConfig(services_);
        found = true;
      } else if (r == 2) {
        setDriveCaption("MDRIVE - LOOPTEST SWITCH IS ON");
        return false;
      }
    }
    if (!found) {
      services_.WriteLog("Could not find MDrive.");
      setDriveCaption("MDRIVE - NOT FOUND. Click for Help.");
      return false;
    }
  }

  // Connected, link idle.
  port.setDTREnable(false);
  port.setHandshaking(0);
  port.setInputLen(1);
  port.setNullDiscard(true);
  port.setRThreshold(0);
  port.setRTSEnable(true);
  tmrCommRead.setEnabled(false);
  ignoringErrors([&] {
    if (!port.portOpen()) port.setPortOpen(true);
    port.input();
    port.input();
  });
  return true;
}

bool DriveLink::DriveNeedsProgram() {
  host().pumpEvents();
  return state_.DriveStartState == 1;
}

void DriveLink::StartDriveLink() {
  auto& port = Comm1;
  port.input();
  port.input();
  port.output("\x03");
  tmrCommRead.setEnabled(true);
  port.setInputLen(1);
  port.setRThreshold(1);
  if (services_.shared.DriveProgramInstalled) {
    services_.shared.DriveProgramInstalled = false;
    host().sleepMs(1000);
    std::string line = "v5=1\r";
    SendCommand(23, line);
  }
}

void DriveLink::CheckDriveCTS() {
  if (!Comm1.ctsHolding()) CancelAllRuns(apis_);
}

}  // namespace tsst
