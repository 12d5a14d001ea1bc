#pragma once
// The drive link: the serial link to the stop's drive (MDrive or MicroLynx). It owns the drive
// port and the link's timers, finds the drive at start-up, starts the running link, writes the
// lines the command set builds, and assembles the drive's reports into typed events for its
// listener (the report handling). What screens show of the link (the drive button's caption,
// the on-target state, a line sent) is published as state and signals; the link holds no screen
// and asks none.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/host/host.h"
#include "platform/serial/device_link.h"
#include "platform/serial/serial_port.h"
#include "vadadevoru/correction.h"
#include "vadadevoru/drive_events.h"
#include "vadadevoru/microlynx_reply.h"

namespace tsst {

class DevicePorts;
class OperatorNotices;
class Services;

struct DriveLinkState {
  // The last line built for the MDrive, sent again by command 99.
  std::string LastDriveLine;
  // The last reported position in drive counts, correction removed (written by the report
  // parsers only).
  double CurrentPositionCounts = 0;
  // Error-echo mode: every received character goes to the drive-error screen instead of into a
  // line. Set by the MicroLynx error report, never cleared.
  bool DriveErrorEcho = false;
  // The on-target state the drive reported last ("O1" true, "O0" false).
  bool DriveOnTarget = false;
  // 1 once the drive printed its factory banner (no drive program; the installer has taken
  // over), 0 on the drive program's start-up report.
  int DriveStartState = 0;
  // A drive program was just installed: the running link's start tells the drive once.
  bool DriveProgramInstalled = false;
};

// The longest report line the drive sends; a longer one is dropped and logged.
inline constexpr size_t kMaxDriveReplyLine = 256;

// How long one character may wait for the port's output buffer to empty.
inline constexpr int kOutputWaitLimitMs = 1000;

class DriveLink : public QObject, public serial::DeviceLink {
  Q_OBJECT
 public:
  // notices: what the correction table tells the operator when its file cannot be used.
  DriveLink(Services& services, const DevicePorts& ports, OperatorNotices& notices);
  ~DriveLink() override;

  Services& services() { return services_; }
  const DriveLinkState& state() const { return state_; }
  // Tests set the link's state directly.
  DriveLinkState& stateForTests() { return state_; }
  Correction& correction() { return correction_; }

  // The report handling that hears every report (none: the reports are parsed and dropped).
  void setListener(DriveEvents* listener) { listener_ = listener; }
  // The port search stops at once while this answers true (the pendant's E-stop).
  void setSearchStopped(std::function<bool()> stopped) { searchStopped_ = std::move(stopped); }

  // The drive's port (9600 baud, no parity, 8 data bits, 1 stop bit until changed).
  serial::SerialPort& Comm1;
  Timer& tmrCommRead;            // receive timer of the running link (5 ms)
  Timer tmrWatchDog{10000};      // supervision; its tick does nothing
  Timer tmrResponse{30000};      // supervision; its tick only switches itself off
  Timer tmrStartupFailed{4000};  // its tick only switches itself off

  // ---- Sending ----
  // Writes one built line to the drive one character at a time, each into an empty output
  // buffer; in demonstration mode nothing is written. Then waits 60 ms, tells lineSent and lets
  // events run. False when the port is closed or stopped taking characters.
  bool Transmit(const std::string& line);
  // The drive's port is open (found at start-up and not lost since).
  bool Connected() const { return Comm1.portOpen(); }
  void setLastDriveLine(const std::string& line) { state_.LastDriveLine = line; }
  // What the command set tells the report handling (command 45 triggered the loader).
  DriveEvents& events();

  // ---- Connection ----
  // Finds the drive (the saved port first, then COM1 to COM16 when TSPortSearch is on) and
  // leaves its port connected and idle, publishing the drive button's caption on the way.
  bool ConnectMDrive();
  // Probes the open drive port: 1 a drive answered, 2 the line echoes the probe (loop-back test
  // switch on), 0 no answer or an error.
  int ProbeMDrivePort();
  // Lets pending events run once; true when the drive reported its factory banner since its
  // last start-up report.
  bool DriveNeedsProgram();
  // Starts the running link: Ctrl-C to the drive, the receive timer and receive events on, and
  // "v5=1" once after a drive-program installation.
  void StartDriveLink();
  // The drive port's CTS line changed: the listener hears when it dropped.
  void CheckDriveCTS();
  // Switches the supervision timers off (start-up).
  void StopSupervision();
  // Switches the supervision timers on (the MDrive is homing) or off (the MicroLynx is).
  void SuperviseHoming(bool on);
  // The start-up timer is no longer needed (the drive reported its start).
  void StopStartupTimer() { tmrStartupFailed.setEnabled(false); }
  // The drive printed the factory banner of a drive without its program: the link closes its
  // port and stops its timers until the program is installed.
  void DriveAwaitsProgram();
  // The drive program reported its start.
  void ProgramStarted() { state_.DriveStartState = 0; }
  // A drive program was installed: the next start of the running link tells the drive.
  void ProgramInstalled() { state_.DriveProgramInstalled = true; }
  // The drive button's caption ("MDRIVE - CONNECTED TO COMM 3").
  const std::string& driveCaption() const { return driveCaption_; }

  // ---- Reports ----
  // Takes at most one character from the drive port and feeds it to the line assembly.
  void ParseMDriveReply();
  // The line assembly for one received character: error-echo mode, the dropped characters (LF,
  // "<", ">" and everything above "{"), CR ending a line; a completed line restarts the
  // supervision timers and is dispatched.
  void FeedMDriveChar(char c);
  // Dispatches one complete report line.
  void DispatchMDriveLine(const std::string& line);
  // The characters received since the last line ended, and the last line dispatched (emptied
  // when an unknown line is logged).
  const std::string& ReplyBuffer() const { return lines_.pending(); }
  const std::string& ReplyLine() const { return replyLine_; }
  // The MicroLynx's line assembly and dispatch.
  MicroLynxReply& microLynx() { return microLynx_; }

 signals:
  void driveCaptionChanged(const QString& caption);
  // After every line sent.
  void lineSent();
  // The drive reported "O0" or "O1".
  void onTargetChanged(bool on);

 protected:
  void parseOne() override;
  void onParseError(const std::exception& e) override;
  void onLineError(int event) override;
  void onInputLost() override;
  void onCtsChanged() override { CheckDriveCTS(); }
  void onPortGone() override;

 private:
  friend class MicroLynxReply;
  void setDriveCaption(const std::string& text);
  bool openPort(int n, const std::set<int>& others);
  void closeIfOpen();
  void restartSupervision();
  bool dispatch(const std::string& line);
  void logUnknown(const std::string& line);
  void setOnTarget(bool on);
  bool writeLine(const std::string& line);

  Services& services_;
  const DevicePorts& ports_;
  DriveEvents* listener_ = nullptr;
  std::unique_ptr<DriveEvents> silent_;
  std::function<bool()> searchStopped_;
  DriveLinkState state_;
  Correction correction_;
  MicroLynxReply microLynx_;
  serial::LineAssembler lines_{kMaxDriveReplyLine, 123};
  std::string replyLine_;
  std::string driveCaption_;
};

// The on-target lamp's caption of a run screen: "On Target" on the main screen, "ON Target" on
// the others, "OFF Target" off; "el Blanco" / "en Blanco" in Spanish.
QString OnTargetLampCaption(bool onTarget, bool english, bool mainScreen);

}  // namespace tsst
