/*
 * Finds the serial port on which the MDrive answers and passes what arrives there to the reply
 * parsers. ConnectMDrive tries the saved port and then, if the settings allow, ports 1 to 16,
 * using ProbeMDrivePort on each; it leaves the line open but idle. StartDriveLink must follow to
 * turn on the read timer and receive events, which both end in drainReceived. All of this works on
 * the one port from DrivePort(), which lives longer than the window.
 */
#include "vadadevoru/frm_tala_stop1.h"

#include <exception>

#include "config/config_store.h"
#include "config/runtime_folders.h"
#include "config/settings.h"
#include "config/stop_all.h"
#include "platform/ui/controls.h"
#include "platform/vb/vb.h"
#include "shell/parent_form.h"
#include "shell/station.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/drive_neighbours.h"
#include "vadadevoru/mdrive_reply.h"
#include "vadadevoru/send_command.h"

namespace tsst {

namespace {

// The probe line: the drive command pr "HI".
const std::string kProbe = "pr \"HI\"";

// Each try waits at most this many polls of the input count for the first two characters of a
// reply, 1 ms apart.
constexpr int kProbePolls = 500;

// Can be called at any time: without a station, home screen or button the text is dropped.
void setDriveCaption(const std::string& text) {
  Station* st = currentStation();
  if (!st) return;
  if (ui::Screen* home = st->screens().find("frmHome"))
    if (QWidget* b = home->control("cmdMdrive")) ui::setCaption(b, QString::fromStdString(text));
}

bool eStopActive() {
  Station* st = currentStation();
  return st && st->state().EStopActive;
}

// Runs a port step whose errors are ignored (the next step then finds the port as it is).
template <class F>
void ignoringErrors(F&& f) {
  // Only exceptions derived from std::exception are swallowed; others still reach the caller.
  try {
    f();
  } catch (const std::exception&) {
  }
}

void closeIfOpen() {
  if (DrivePort().portOpen()) DrivePort().close();
}

// Opens port n when no other device owns it. True when the port is open.
bool openPort(int n, const std::set<int>& others) {
  // Refused before the port object is touched, so another device's port is not even selected. A
  // failure to open counts as false, and the caller moves on.
  if (others.count(n)) return false;
  auto& port = DrivePort();
  try {
    port.setCommPort(n);
    port.setPortOpen(true);
  } catch (const std::exception&) {
    return false;
  }
  return port.portOpen();
}

// Val reads leading digits and gives 0 for text without any, which PortsOfOtherDevices then leaves
// out.
int portNumber(const std::string& text) { return static_cast<int>(vb::Val(text)); }

}  // namespace

frmTalaStop1::frmTalaStop1(Station& station)
    : ui::Screen(station.parentForm(), "frmTalaStop1", {0, 0, 1500, 1500}), Comm1(DrivePort()) {
  tmrCommRead.setOnTick([this] { tmrCommRead_Timer(); });
  // The watchdog tick does nothing here, while the next two timers switch themselves off at their
  // first tick and so act as one-shots.
  tmrWatchDog.setOnTick([] {});
  tmrResponse.setOnTick([this] { tmrResponse.setEnabled(false); });
  tmrStartupFailed.setOnTick([this] { tmrStartupFailed.setEnabled(false); });
  addTimer("tmrCommRead", tmrCommRead);
  addTimer("tmrWatchDog", tmrWatchDog);
  addTimer("tmrResponse", tmrResponse);
  addTimer("tmrStartupFailed", tmrStartupFailed);
  Comm1.setSettings("9600,n,8,1");
  Comm1.setOnComm([this](int event) { Comm1_OnComm(event); });

  auto& hooks = station.hooks();
  // A hook that is already set is kept; the window only fills empty ones.
  if (!hooks.stopDriveSupervision)
    hooks.stopDriveSupervision = [this] {
      tmrResponse.setEnabled(false);
      tmrWatchDog.setEnabled(false);
    };
  if (!hooks.hideDriveWindow) hooks.hideDriveWindow = [this] { Hide(); };
}

frmTalaStop1::~frmTalaStop1() {
  // The port outlives the window: it must no longer call into it.
  Comm1.setOnComm({});
}

void frmTalaStop1::drainReceived() {
  const bool microLynx = settings().DriveType() == "MicroLynx";
  // The limit keeps a steady stream of input from holding the user interface; what is left waits
  // for the next tick or event. The port is tested again on each pass because a report handler may
  // close it, as the factory banner does.
  for (int i = 0; i < kDrainLimit; ++i) {
    if (!Comm1.portOpen() || Comm1.inBufferCount() == 0) return;
    // The try sits inside the loop so that one failing report does not stop the reading of those
    // behind it.
    try {
      if (microLynx)
        driveNeighbours().ParseMicroLynxReply();
      else
        ParseMDriveReply();
    } catch (const std::exception& e) {
      // A report handler failed: the report is lost, the link goes on.
      WriteLog(std::string("OnComm_TS1:") + e.what());
    }
  }
}

void frmTalaStop1::tmrCommRead_Timer() { drainReceived(); }

void frmTalaStop1::Comm1_OnComm(int event) {
  using namespace serial;
  const char* text = nullptr;
  switch (event) {
    case comEvReceive:
      drainReceived();
      return;
    case comEvCTS:
      CheckDriveCTS();
      return;
    case comEventBreak: text = "Break Received"; break;
    case comEventCTSTO: text = "CTS Timeout"; break;
    case comEventDSRTO: text = "DSR Timeout"; break;
    case comEventFrame: text = "Framing Error"; break;
    case comEventOverrun: text = "Overrun Error"; break;
    case comEventCDTO: text = "Carrier Detect Timeout"; break;
    case comEventRxOver: text = "Receive Buffer Overflow"; break;
    case comEventRxParity: text = "Parity Error"; break;
    case comEventTxFull: text = "Transmit Buffer Full"; break;
    case comEventDCB: text = "Error retrieving DCB"; break;
    // Leaving here for other events also ensures that text is set when the log line is built.
    default: return;
  }
  WriteLog(std::string("OnComm_TS1:") + text);
}

frmTalaStop1* DriveWindow() {
  Station* st = currentStation();
  return st ? st->screens().get<frmTalaStop1>("frmTalaStop1") : nullptr;
}

// The ports the search must not write to. PLC, remote and array ports count only when their option
// is in use; numbers of 0 or less mean no port, and duplicates merge in the set.
std::set<int> PortsOfOtherDevices() {
  const Settings& s = settings();
  std::set<int> ports;
  auto add = [&](int n) {
    if (n > 0) ports.insert(n);
  };
  if (s.IOOption() == 1) add(portNumber(s.PLCPort()));
  if (s.IOOption() == 4) add(s.RemoteSerialPort());
  add(driveNeighbours().InkJetPortInUse());
  add(portNumber(s.DefectPort()));
  if (s.TalArray1()) add(s.TalArray1Port());
  if (s.TalArray2()) add(s.TalArray2Port());
  return ports;
}

// Returns 1 when a drive answers, 2 when the line only returns the probe itself (the loop test),
// and 0 for silence, an unknown answer or a port error. The port must be open.
int ProbeMDrivePort() {
  auto& port = DrivePort();
  try {
    port.setDTREnable(false);
    port.setHandshaking(0);
    // An input length of 0 makes input() take the whole buffer, so a reply is read in one piece.
    port.setInputLen(0);
    port.setNullDiscard(true);
    port.setRThreshold(0);
    port.setRTSEnable(true);

    port.output("\x1b");
    host().sleepMs(250);
    port.output("em=2\r");
    host().sleepMs(100);
    // Throws away whatever the two lines above brought in, so it cannot be taken for the answer to
    // the probe.
    port.input();

    for (int tries = 0;;) {
      port.output(kProbe + "\r");
      host().sleepMs(300);
      ++tries;
      // At most three replies are examined. Only an unrecognised reply leads to another try;
      // silence ends the probe after 500 polls.
      if (tries > 3) return 0;
      int polls = 0;
      while (port.inBufferCount() < 2) {
        if (++polls > kProbePolls) return 0;
        host().sleepMs(1);
      }
      host().sleepMs(100);
      const std::string reply = port.input();
      // "HI" may come first, after one other character, or behind an echo of the probe. This must
      // be tested before the loop check below, because an echoing drive's reply also starts with
      // the probe text.
      if (reply.compare(0, 2, "HI") == 0 || (reply.size() >= 3 && reply.compare(1, 2, "HI") == 0) ||
          reply.find(kProbe + "HI?") != std::string::npos)
        return 1;
      if (reply.compare(0, kProbe.size(), kProbe) == 0) return 2;
    }
  } catch (const std::exception&) {
    return 0;
  }
}

// True means the drive answered and the port is open and idle. A loop test result ends the attempt
// at once, on the saved port as well as during the search.
bool ConnectMDrive() {
  auto& s = settings();
  auto& port = DrivePort();
  const std::set<int> others = PortsOfOtherDevices();
  const int saved = s.MDrivePort(0);

  setDriveCaption("MDRIVE - TRYING COMM " + std::to_string(saved));
  ignoringErrors(closeIfOpen);
  // A port that is taken or will not open counts as 0, the same as one where nothing answers.
  int r = openPort(saved, others) ? ProbeMDrivePort() : 0;
  if (r == 1) {
    setDriveCaption("MDRIVE - CONNECTED TO COMM " + std::to_string(saved));
  } else if (r == 2) {
    setDriveCaption("MDRIVE - LOOPTEST SWITCH IS ON");
    return false;
  } else if (!s.TSPortSearch()) {
    WriteLog("Could not find MDrive.");
    setDriveCaption("MDRIVE - NOT FOUND. Click for Help.");
    return false;
  } else {
    bool found = false;
    for (int i = 1; i <= 16 && !found; ++i) {
      // Checked before each port, so an emergency stop ends the search; the event pumping below
      // gives it a chance to be noticed.
      if (eStopActive()) {
        ignoringErrors(closeIfOpen);
        return false;
      }
      ignoringErrors(closeIfOpen);
      host().pumpEvents();
      // A port that belongs to another device is never written to.
      if (others.count(i)) continue;
      setDriveCaption("MDRIVE - TRYING COMM " + std::to_string(i));
      if (!openPort(i, others)) continue;
      r = ProbeMDrivePort();
      if (r == 1) {
        setDriveCaption("MDRIVE - CONNECTED TO COMM " + std::to_string(i));
        // The saved port changes only after a drive has answered on the new one, so a failed
        // search keeps the old number.
        s.setMDrivePort(0, static_cast<int16_t>(i));
        SaveConfig();
        found = true;
      } else if (r == 2) {
        setDriveCaption("MDRIVE - LOOPTEST SWITCH IS ON");
        return false;
      }
    }
    if (!found) {
      WriteLog("Could not find MDrive.");
      setDriveCaption("MDRIVE - NOT FOUND. Click for Help.");
      return false;
    }
  }

  // Connected, link idle.
  port.setDTREnable(false);
  port.setHandshaking(0);
  // Back to one character per read, since the probe had set it to the whole buffer.
  port.setInputLen(1);
  port.setNullDiscard(true);
  port.setRThreshold(0);
  port.setRTSEnable(true);
  if (auto* w = DriveWindow()) w->tmrCommRead.setEnabled(false);
  ignoringErrors([&] {
    if (!port.portOpen()) port.setPortOpen(true);
    port.input();
    port.input();
  });
  return true;
}

bool DriveNeedsProgram() {
  // Pending events run first, so that a factory banner already received can set the state to 1
  // before it is tested.
  host().pumpEvents();
  return driveLink().DriveStartState == 1;
}

void StartDriveLink() {
  auto& port = DrivePort();
  // Old input is read away before character 3 is sent, so that the parser starts with what the
  // drive sends in reply.
  port.input();
  port.input();
  port.output("\x03");
  if (auto* w = DriveWindow()) w->tmrCommRead.setEnabled(true);
  port.setInputLen(1);
  port.setRThreshold(1);
  Station* st = currentStation();
  if (st && st->state().DriveProgramInstalled) {
    // Cleared before sending, so the command goes out once for each installed program.
    st->state().DriveProgramInstalled = false;
    host().sleepMs(1000);
    std::string line = "v5=1\r";
    SendCommand(23, line);
  }
}

void CheckDriveCTS() {
  // Both changes of the CTS line arrive here; only its loss stops the runs, its return does
  // nothing.
  if (!DrivePort().ctsHolding()) CancelAllRuns();
}

}  // namespace tsst
