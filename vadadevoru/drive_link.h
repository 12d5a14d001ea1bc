#pragma once
// The drive link: the serial link to the stop's drive (MDrive or MicroLynx). It owns the drive
// port and the link's timers, finds the drive at start-up, starts the running link, sends the
// numbered command set (SendCommand) and assembles and dispatches the drive's reports. What the
// reports change elsewhere goes through the station's interfaces; what the screens show of the
// link (the drive button's caption, the on-target state, a line sent) is published as state and
// signals, so no screen is written from here.
#include <QObject>
#include <QString>
#include <cstdint>
#include <set>
#include <string>

#include "platform/host/host.h"
#include "platform/serial/device_link.h"
#include "platform/serial/serial_port.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/correction.h"

namespace tsst {

class Services;
struct StationApis;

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
  // The absolute value of the last count the coupler-index check tested ("C1").
  int64_t CouplerCheckCount = 0;
};

// The longest report line the drive sends; a longer one is dropped and logged.
inline constexpr size_t kMaxDriveReplyLine = 256;

// How long one character may wait for the port's output buffer to empty.
inline constexpr int kOutputWaitLimitMs = 1000;

class DriveLink : public QObject, public serial::DeviceLink, public DriveApi {
  Q_OBJECT
 public:
  DriveLink(Services& services, StationApis& apis);
  ~DriveLink() override;

  Services& services() { return services_; }
  DriveLinkState& state() { return state_; }
  Correction& correction() { return correction_; }

  // The drive's port (9600 baud, no parity, 8 data bits, 1 stop bit until changed).
  serial::SerialPort& Comm1;
  Timer& tmrCommRead;            // receive timer of the running link (5 ms)
  Timer tmrWatchDog{10000};      // supervision; its tick does nothing
  Timer tmrResponse{30000};      // supervision; its tick only switches itself off
  Timer tmrStartupFailed{4000};  // its tick only switches itself off

  // ---- DriveApi ----
  // value is taken by reference: with an MDrive a value of 0 may become "1" and a target
  // becomes the corrected target actually sent. Returns False when the value is refused (a
  // control character, or a number the drive needs that is not one), when a PLC write that
  // must succeed failed, when the drive port is not open, or when the port stopped taking
  // characters; else True. Fire and forget: it never waits for the motion.
  bool SendCommand(long cmd, std::string& value) override;
  using DriveApi::SendCommand;
  bool DriveOnTarget() const override { return state_.DriveOnTarget; }
  double CurrentPositionCounts() const override { return state_.CurrentPositionCounts; }

  // ---- Parameter downloads ----
  // Each line goes to the drive through command 23; a line that cannot be sent is passed over.
  // Homing: direction, travel, home offset, I/O mode, soft limits, with the PLC option a PLC
  // reset and the PLC's timers, and the homing current.
  void SendHomingParameters() override;
  // Motion: acceleration, deceleration, speed, currents, the PLC's timers and the timers of
  // I/O option 3. Clears MotionParamsChanged and LoadSpeedActive.
  void SendMotionParameters() override;
  // Stops every run and moves the stop to its stored low limit.
  void MoveToLowLimit() override;
  void ShowMiterNotchButton() override;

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
  // The drive port's CTS line changed: all runs stop when it dropped.
  void CheckDriveCTS();
  // Switches the supervision timers off (start-up).
  void StopSupervision();
  // Ports that Config.ini gives to the other devices (PLC, remote station, ink-jet printer,
  // defect board, bin-light arrays): the drive search never writes to them.
  std::set<int> PortsOfOtherDevices();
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
  // Sets the on-target state's followers after each "O0" or "O1" report.
  void UpdateOnTargetLamps();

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
  void onCtsChanged() override { CheckDriveCTS(); }

 private:
  void setDriveCaption(const std::string& text);
  bool openPort(int n, const std::set<int>& others);
  void closeIfOpen();
  void restartSupervision();
  bool dispatch(const std::string& line);
  void logUnknown(const std::string& line);
  void position(double value);
  void waitHide();
  void waitShow();
  void moveComplete();
  bool sawCycled();
  bool workOrderSawCycled();
  bool loader(const std::string& code);
  bool writeLine(const std::string& line);
  void sendLine(const std::string& text);
  void sendPlcTimers();

  Services& services_;
  StationApis& apis_;
  DriveLinkState state_;
  Correction correction_;
  serial::LineAssembler lines_{kMaxDriveReplyLine, 123};
  std::string replyLine_;
  std::string driveCaption_;
};

// The on-target lamp's caption of a run screen: "On Target" on the main screen, "ON Target" on
// the others, "OFF Target" off; "el Blanco" / "en Blanco" in Spanish.
QString OnTargetLampCaption(bool onTarget, bool english, bool mainScreen);

}  // namespace tsst
