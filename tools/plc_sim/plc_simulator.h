#pragma once
// A stand-in for the saw's PLC, so the station's PLC link can be tried without a machine.
//
// It answers DirectNET as a DirectLOGIC PLC at station 1 does, one V-memory word per
// transaction (bytes in hexadecimal):
//   enquiry      4E 21 05                       -> 4E 21 06
//   header       01 "01" "8"|"0" "1" AAAA "00" "02" "00" 17 LRC
//                                               -> 06 (15 when malformed or its LRC is wrong)
//   write data   02 low high 03 LRC             -> 06, the word stored (15 when malformed)
//   read         after the header's 06: 02 low high 03 LRC; the station's 06 -> 04,
//                its 15 -> the block again
//   end          04                             -> back to waiting for an enquiry
// AAAA is the octal V-memory address read as a number, plus 1, in hexadecimal. Bytes sent at a
// baud rate other than the PLC's own are noise to it and get no answer.
//
// V-memory holds the words the station uses (V0500/V0501 program type and identification,
// V1200/V1201 command and error words, the timers V400 to V407, the inputs V40400 with the air
// switch X13, the mode bits V41200); any other address written is kept too. The E-stop input
// is the CTS line of the PLC port. Faults to try the station's retries: NAK the next n headers
// or data blocks, a wrong LRC on the next n read blocks, line noise in place of the next n read
// blocks (five NUL bytes: no STX or ETX, a check byte that still matches), silence. Every frame
// is logged.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/sim_common/simulated_peer.h"

namespace tsst::plcsim {

struct Options {
  int baud = 19200;  // the PLC's own line speed (9600 or 19200)
};

class PlcSimulator : public sim::SimulatedPeer {
 public:
  explicit PlcSimulator(Options options = {});

  // Bytes from the station, noise unless the line (when its baud rate is known) runs at the
  // PLC's own; every frame is logged and kept in frames().
  void receive(const std::string& bytes) override;

  // An operator command: set ADDR HEX, get ADDR, nak N, badlrc N, badframe N, silent on|off,
  // cts on|off, air on|off, run on|off, program TYPE ID, baud N, status, help. ADDR is octal
  // with or without the V.
  // Returns false for an unknown command; *reply gets a short answer.
  bool command(const std::string& line, std::string* reply = nullptr) override;

  // V-memory by octal address ("1200", "V0501").
  uint16_t word(const std::string& address) const;
  void setWord(const std::string& address, uint16_t value);

  // The PLC program's own type (V0500) and identification (V0501): its scan puts them back
  // after every write, as a program that announces itself does. Unset: they hold what is
  // written.
  void setProgram(uint16_t type, uint16_t id);

  void nakNext(int n) { nak_ = n; }
  void badLrcNext(int n) { badLrc_ = n; }
  // The next n read blocks go as line noise: five NUL bytes.
  void badFrameNext(int n) { badFrame_ = n; }
  void setSilent(bool on) { silent_ = on; }
  void setCts(bool on);
  bool cts() const { return cts_; }
  void setAir(bool on);
  void setRunMode(bool on);
  void setBaud(int baud) { options_.baud = baud; }

  // Every frame as logged: "RX ENQ 4E 21 05", "TX ACK 06", ...
  const std::vector<std::string>& frames() const { return frames_; }
  void clearFrames() { frames_.clear(), framesAt_.clear(); }
  // Words written, in order, as "V1200=0108".
  const std::vector<std::string>& writes() const { return writes_; }
  // The host clock's time of each frame and each word written (virtual in tests).
  const std::vector<int64_t>& framesAt() const { return framesAt_; }
  const std::vector<int64_t>& writesAt() const { return writesAt_; }
  const Options& options() const { return options_; }

  // The octal address as a number ("1200" -> 640); -1 when not octal digits.
  static int parseAddress(const std::string& address);

 private:
  enum class State { Idle, Header, WriteData, ReadAck, End };
  void process();
  void transmit(const std::string& name, const std::string& bytes);
  void logFrame(const std::string& direction, const std::string& name, const std::string& bytes);
  void sendReadBlock();

  Options options_;
  std::string buffer_;
  State state_ = State::Idle;
  int address_ = 0;  // octal address of the transaction, as a number
  std::map<int, uint16_t> memory_, program_;
  int nak_ = 0, badLrc_ = 0, badFrame_ = 0;
  bool silent_ = false, cts_ = true;
  std::vector<std::string> frames_, writes_;
  std::vector<int64_t> framesAt_, writesAt_;
};

// The PLC attaches as every simulated peer does. In process (tests) it hears the station at the
// baud rate the station set and its E-stop drives the port's CTS; on a pseudo-terminal
// (PtyLink(sim, 19200)) the station reads CTS as held whatever the E-stop says.
using InProcessPlc = sim::InProcessLink;
using PtyLink = sim::PtyLink;

}  // namespace tsst::plcsim
