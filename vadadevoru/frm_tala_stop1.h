#pragma once
// The drive connection: the hidden window frmTalaStop1 that owns the drive port Comm1 and the
// link's timers, the search for the drive at start-up, the start of the running link and the
// receive path that feeds every received character to the report parser of the drive kind.
#include <set>

#include "platform/host/host.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/screen.h"

namespace tsst {

class Station;

class frmTalaStop1 : public ui::Screen {
  Q_OBJECT
 public:
  // Also gives the station its drive-link hooks (supervision timers off, window hidden) when
  // they are not set.
  explicit frmTalaStop1(Station& station);
  ~frmTalaStop1() override;

  // The drive's port (the program's one DrivePort()).
  serial::SerialPort& Comm1;
  Timer tmrCommRead{5};         // receive timer of the running link
  Timer tmrWatchDog{10000};     // supervision; its tick does nothing
  Timer tmrResponse{30000};     // supervision; its tick only switches itself off
  Timer tmrStartupFailed{4000}; // never switched on; its tick only switches itself off

  void Comm1_OnComm(int event);
  void tmrCommRead_Timer();

  // Characters one receive event or tick hands to the parser at most, so that a stream of
  // reports never holds the user interface for long; the rest follow on the next event.
  static constexpr int kDrainLimit = 256;
  // Feeds the parser one character per call until nothing waits (or kDrainLimit calls).
  void drainReceived();
};

// The station's drive window (nullptr when there is no station or no such screen).
frmTalaStop1* DriveWindow();

// Finds the drive (the saved port first, then COM1 to COM16 when TSPortSearch is on) and leaves
// its port connected and idle. Writes the home screen's drive button caption on the way.
bool ConnectMDrive();
// Probes the open drive port: 1 a drive answered, 2 the line echoes the probe (loop-back test
// switch on), 0 no answer or an error.
int ProbeMDrivePort();
// Lets pending events run once; true when the drive reported its factory banner since its last
// start-up report.
bool DriveNeedsProgram();
// Starts the running link: Ctrl-C to the drive, the receive timer and receive events on, and
// "v5=1" once after a drive-program installation.
void StartDriveLink();
// The drive port's CTS line changed: all runs stop when it dropped.
void CheckDriveCTS();

// Ports that Config.ini gives to the other devices (PLC, remote station, ink-jet printer,
// defect board, bin-light arrays): the drive search never writes to them.
std::set<int> PortsOfOtherDevices();

}  // namespace tsst
