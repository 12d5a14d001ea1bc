#pragma once
// A stand-in for the stop's drive, so the station can be tried without a machine.
//
// It reads the lines the station sends (assignments such as "v1=34680", raw lines, the probe,
// Ctrl-C) and answers with the drive's reports, each ended by CR LF:
//   probe  pr "HI"             -> HI
//   Ctrl-C (MDrive)            -> IO<option>, FL=<letters>, RV<version>, ES, then T5
//                                 (X9 instead of T5 when set-up is asked for, T6 for an
//                                 incompatible drive, the factory banner for a drive without
//                                 its program)
//   Ctrl-C (MicroLynx)         -> RV<version>, ES, T5
//   a target                   -> O0, PA<position> while moving, PA<target>, O1, RM
//                                 (SC after a move that cycles the saw, L1 after the load
//                                 move "A1=": the bar may be loaded; M9 beyond the travel;
//                                 LO while motion is locked out)
//   home (V0=1 / VAR12=1)      -> WS, PA... down to 0, C1<coupler count>, WH
//   PRINT ERRA                 -> the number of the last drive error
//   CP (erase the program)     -> no answer; the next Ctrl-C prints the factory banner. Once it
//                                 printed that, the factory firmware keeps every line sent (but
//                                 a PRINT) as the installed program, which starts normally at the
//                                 next Ctrl-C
// MicroLynx set-up values: "limits" -> SA, DA, FA, EA, CA, BA, GA, CT, TM, UT, HL, LL, KA; its
// alarms: "temp on|off" -> OT / TO, "switches" -> SE, "sawoff" -> NS (and stall, range, error N
// as for the MDrive).
// A fast drive ("fast on", Options::fast) answers every move and homing at once, while it is
// still being told of it: its done report reaches the station within the pause after the line.
// Positions are counts for the MDrive and inches for the MicroLynx. Faults and other reports
// are injected through command() (the program reads them from its standard input).
// Every line received is logged.
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "tools/sim_common/simulated_peer.h"

namespace tsst::drivesim {

struct Options {
  bool microLynx = false;
  double speed = 20000;       // drive units per second
  double travel = 48 * 3466;  // drive units; targets beyond it (or below 0) report M9
  int reportIntervalMs = 100;
  // Every move and homing done the moment its line arrives, with no position on the way.
  bool fast = false;
  // Reported after Ctrl-C ("IO<option>"); the station takes it as its own. 0, no PLC, as a
  // first start of the station has it.
  int ioOption = 0;
  std::string flags = "CPO";
  double version = 38;  // MicroLynx default: 4.5
  int couplerCount = 23000;
  // The set-up values "limits" reports, in drive units.
  double lowLimit = 3466;
  double homeOffset = 0;
  // MicroLynx set-up values "limits" also reports (inches, seconds).
  double scale = 1;
  double unloadDistance = 6;
  double loadOffset = 2;
  double timers[3] = {1, 2, 3};
  double kerf = 0.125;
};

// A drive that works with the machine's PLC: I/O option 1.
inline Options PlcDrive() {
  Options o;
  o.ioOption = 1;
  return o;
}

// How the drive answers Ctrl-C.
enum class StartMode { Normal, NeedsSetup, Incompatible, Factory };

class DriveSimulator : public sim::SimulatedPeer {
 public:
  explicit DriveSimulator(Options options = {});
  ~DriveSimulator() override;

  // Bytes from the station; every line is logged and kept in receivedLines().
  void receive(const std::string& bytes) override;

  // An operator command: stall (now; "stall next": the next move stalls as it starts), range,
  // lockout [on|off], error N, banner [text], setup, incompatible, loop on|off, sc, say TEXT,
  // start, mode normal|setup|incompatible|factory, fast on|off, speed N, pos N, io N,
  // version N, flags X, unload, toolsafe N (F1 to F5), limits (HL, LL, FA), coupler N, status,
  // help. Returns false for an unknown command; *reply gets a short answer.
  bool command(const std::string& line, std::string* reply = nullptr) override;

  // Sends one report line (CR LF added).
  void report(const std::string& line);

  const std::vector<std::string>& receivedLines() const { return received_; }
  // The host clock's time of each line received (virtual in tests).
  const std::vector<int64_t>& receivedAt() const { return receivedAt_; }
  double position() const { return position_; }
  bool moving() const { return moving_; }
  const Options& options() const { return options_; }
  // The drive program the factory firmware was sent since its erase (empty: none sent).
  const std::vector<std::string>& installedProgram() const { return program_; }
  bool hasProgram() const { return startMode_ != StartMode::Factory; }

  // The factory banner sent in StartMode::Factory (and by "banner"): it carries the drive
  // maker's notice the station looks for.
  static const char* defaultBanner();

 private:
  void handleLine(const std::string& line);
  void handleAssignment(const std::string& name, const std::string& value);
  void startSequence();
  void moveTo(double target, bool cycleSaw, bool load = false);
  void home();
  void tick();
  void arrive();
  void sendPosition();

  Options options_;
  std::string buffer_;
  std::vector<std::string> received_;
  std::vector<int64_t> receivedAt_;
  StartMode startMode_ = StartMode::Normal;
  std::string banner_;
  std::vector<std::string> program_;
  bool bannerShown_ = false;
  bool loopTest_ = false, lockedOut_ = false, stalled_ = false, stallNext_ = false;
  double position_ = 0, target_ = 0;
  bool moving_ = false, homing_ = false, cycleSaw_ = false, loadMove_ = false;
  int in1_ = 0, in3_ = 0, out4_ = 0;
  std::string lastError_ = "0";
  std::unique_ptr<Timer> motion_;
};

// The drive attaches as every simulated peer does: InProcessLink(sim, n) for tests, PtyLink on
// TSST_HOME/ports/COMn.
using InProcessLink = sim::InProcessLink;
using PtyLink = sim::PtyLink;

}  // namespace tsst::drivesim
