#include "vadadevoru/drive_link.h"

#include <exception>

#include "config/config_store.h"
#include "config/device_ports.h"
#include "config/services.h"
#include "platform/host/termination.h"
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

// The listener of a link nobody listens to: every report is parsed and dropped.
class SilentEvents final : public DriveEvents {
 public:
  void PositionReported() override {}
  void MoveComplete() override {}
  void ErrorEcho(char) override {}
  void DriveGone() override {}
  void MoveNotSent() override {}
  void WaitScreen(bool) override {}
  void OnTargetReported(bool) override {}
  void Analog(double) override {}
  void Output(double) override {}
  void Inputs(double, double) override {}
  bool SawCycled() override { return false; }
  bool WorkOrderSawCycled() override { return false; }
  void ReadyForNext() override {}
  bool Loader(const std::string&) override { return false; }
  void StartUpReport(const std::string&, double, const std::string&) override {}
  void FaultReport(const std::string&, const std::string&) override {}
  void CtsDropped() override {}
  void LoaderTriggered() override {}
  void MicroLynxReport(const std::string&, double) override {}
};

}  // namespace

DriveLink::DriveLink(Services& services, const DevicePorts& ports, OperatorNotices& notices)
    : serial::DeviceLink(5),
      Comm1(port()),
      tmrCommRead(receiveTimer),
      services_(services),
      ports_(ports),
      silent_(std::make_unique<SilentEvents>()),
      correction_(services, notices),
      microLynx_(*this) {
  tmrWatchDog.setOnTick([] {});
  tmrResponse.setOnTick([this] { tmrResponse.setEnabled(false); });
  tmrStartupFailed.setOnTick([this] { tmrStartupFailed.setEnabled(false); });
  Comm1.setSettings("9600,n,8,1");
  lines_.onOverlong = [this](const std::string& start) {
    services_.WriteLog("InBuffer: a line longer than any report was dropped: " + start);
  };
}

DriveLink::~DriveLink() = default;

DriveEvents& DriveLink::events() { return listener_ ? *listener_ : *silent_; }

void DriveLink::parseOne() {
  if (services_.settings.DriveType() == "MicroLynx") {
    if (auto c = takeChar()) microLynx_.Feed(*c);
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

void DriveLink::onInputLost() {
  lines_.lost();
  microLynx_.lost();
}

// The drive's line hung up: nothing more comes from it until the start-up connects the drive
// again. The link lets go of the port, leaves the on-target state and tells its listener.
void DriveLink::onPortGone() {
  services_.WriteLog("OnComm_TS1:Port Gone");
  tmrCommRead.setEnabled(false);
  StopSupervision();
  ignoringErrors([this] { closeIfOpen(); });
  // Whatever the drive said last no longer holds.
  if (state_.DriveOnTarget) setOnTarget(false);
  setDriveCaption("MDRIVE - NOT ANSWERING");
  events().DriveGone();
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

void DriveLink::SuperviseHoming(bool on) {
  tmrResponse.setEnabled(on);
  tmrWatchDog.setEnabled(on);
}

void DriveLink::DriveAwaitsProgram() {
  state_.DriveStartState = 1;
  if (Comm1.portOpen()) Comm1.close();
  tmrStartupFailed.setEnabled(false);
  tmrResponse.setEnabled(false);
  tmrWatchDog.setEnabled(false);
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
  const std::set<int> others = ports_.PortsOfOtherDevices(Device::Drive);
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
      ignoringErrors([this] { closeIfOpen(); });
      host().pumpEvents();
      // Judged after the events ran: what they brought (the E-stop, the program's end) stops the
      // search before another port is opened.
      if (searchStopped_ && searchStopped_()) return false;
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
  if (state_.DriveProgramInstalled) {
    state_.DriveProgramInstalled = false;
    host().sleepMs(1000);
    // As command 23 sends it: the raw line, remembered for command 99 with an MDrive.
    const std::string line = "v5=1\r";
    if (services_.settings.DriveType() != "MicroLynx") setLastDriveLine(line);
    Transmit(line);
  }
}

void DriveLink::CheckDriveCTS() {
  if (!Comm1.ctsHolding()) events().CtsDropped();
}

// Writes the line one character at a time, each into an empty output buffer. A port that stops
// taking characters (an unplugged adapter) is given up after kOutputWaitLimitMs.
bool DriveLink::writeLine(const std::string& line) {
  auto& port = Comm1;
  try {
    for (char c : line) {
      int waited = 0;
      while (port.outBufferCount() >= 1) {
        if (waited >= kOutputWaitLimitMs) {
          services_.WriteLog("SendCommand: the drive port does not send; line abandoned");
          return false;
        }
        host().sleepMs(1);
        ++waited;
      }
      port.output(std::string(1, c));
    }
  } catch (const vb::Error& e) {
    services_.WriteLog("SendCommand: " + e.description());
    return false;
  }
  return true;
}

bool DriveLink::Transmit(const std::string& line) {
  // Once the program is ending nothing more goes to the drive: the end moves nothing, whatever
  // was under way when it came (the exit's own move to a limit goes before it).
  if (programEnding()) return false;
  if (!Comm1.portOpen()) return false;
  if (!services_.settings.DemoMode() && !writeLine(line)) return false;
  host().sleepMs(60);
  emit lineSent();
  host().pumpEvents();
  return true;
}

}  // namespace tsst
