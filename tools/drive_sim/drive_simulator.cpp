/*
 * Simulates a stop drive as a small state machine fed from three sides. Station bytes are gathered
 * into lines by receive() and become moves, homing, printed values or program lines; operator
 * commands change the same state or inject reports; the motion timer calls tick() to advance the
 * position until arrive() sends the closing reports. The start mode decides what Ctrl-C answers
 * and whether lines are obeyed or stored. Everything but the loop-back echo leaves through
 * report().
 */
#include "tools/drive_sim/drive_simulator.h"

#include <cmath>
#include <sstream>

#include "platform/vb/vb.h"
#include "vadadevoru/api/drive_protocol.h"

namespace tsst::drivesim {

namespace {

std::string upper(std::string s) { return vb::UCase(s); }

// MicroLynx values keep three decimals (2.5 gives "2.500"); MDrive counts are rounded to a whole
// number.
std::string number(double v, bool microLynx) {
  if (microLynx) return vb::Format(v, "0.000");
  return vb::CStr(static_cast<int64_t>(std::llround(v)));
}

}  // namespace

const char* DriveSimulator::defaultBanner() {
  // Static, so that the pointer returned stays valid after the call.
  static const std::string banner = std::string(kDriveMakerNotice) + " Simulated firmware";
  return banner.c_str();
}

DriveSimulator::DriveSimulator(Options options)
    : options_(std::move(options)), banner_(defaultBanner()) {
  // Reads options_, not the parameter, which has already been moved from. The callback holds this
  // object's address, and the timer is owned by the object it calls.
  motion_ = std::make_unique<Timer>(options_.reportIntervalMs, [this] { tick(); });
}

DriveSimulator::~DriveSimulator() = default;

void DriveSimulator::report(const std::string& line) {
  log("TX " + line);
  send(line + "\r\n");
}

void DriveSimulator::receive(const std::string& bytes) {
  // Echoed bytes are neither logged nor kept, and a line half gathered in buffer_ stays there
  // until the loop test ends.
  if (loopTest_) {  // the loop-back test switch sends every byte straight back
    send(bytes);
    return;
  }
  for (char c : bytes) {
    if (c == 3) {  // Ctrl-C restarts the drive program
      // Text typed before Ctrl-C without a CR is dropped, not run.
      buffer_.clear();
      received_.push_back("^C");
      receivedAt_.push_back(host().nowMs());
      log("RX ^C");
      startSequence();
    } else if (c == 27) {  // ESC abandons the line being typed
      buffer_.clear();
      received_.push_back("<ESC>");
      receivedAt_.push_back(host().nowMs());
      log("RX <ESC>");
    } else if (c == '\r') {
      std::string line;
      // The swap empties buffer_ before the line is handled, so the next character starts a new
      // line. A line may arrive over several calls, as buffer_ outlives each of them.
      line.swap(buffer_);
      received_.push_back(line);
      receivedAt_.push_back(host().nowMs());
      log("RX " + line);
      handleLine(line);
    } else if (c != '\n') {
      buffer_ += c;
    }
  }
}

// The order of the tests matters: prints are answered first, even by the factory firmware; then
// that firmware stores what is left; only then are the erase line and assignments looked at.
void DriveSimulator::handleLine(const std::string& raw) {
  const std::string line = vb::Trim(raw);
  if (line.empty()) return;
  // The upper-case copy serves only for matching; the line itself keeps its case for the MDrive's
  // names and the stored program.
  const std::string up = upper(line);
  if (up.rfind("PR", 0) == 0 && (up.size() == 2 || up[2] == ' ')) {
    // PRINT: the texts in quotes and the values of the variables named after them.
    const std::string args = line.substr(2);
    if (args.find("\"HI\"") != std::string::npos) {
      report("HI");
    } else if (args.find("<IN") != std::string::npos) {
      report("<IN" + std::to_string(in1_) + std::to_string(in3_));
    } else if (args.find("<OU") != std::string::npos) {
      report("<OU" + std::to_string(out4_));
    } else if (upper(args).find("ERRA") != std::string::npos) {
      report(lastError_);
    }
    // A print that names nothing known here ends without an answer, and is not stored as a program
    // line either.
    return;
  }
  if (up == "PRINT ERRA") {
    report(lastError_);
    return;
  }
  if (!options_.microLynx && startMode_ == StartMode::Factory && bannerShown_) {
    // Once it printed its banner, the factory firmware keeps every line it is sent as the new
    // program.
    program_.push_back(line);
    // Stored lines are not carried out: "v1=10" sent now becomes program text and moves nothing.
    return;
  }
  if (!options_.microLynx && line == kEraseDriveProgramLine) {
    // The program is gone: the next Ctrl-C finds the factory firmware.
    startMode_ = StartMode::Factory;
    bannerShown_ = false;
    // Emptied so that the next Ctrl-C shows the banner; a program left here would make
    // startSequence() go straight to the normal start.
    program_.clear();
    return;
  }
  const auto eq = line.find('=');
  if (eq != std::string::npos) {
    // Splits at the first "=", so a later one stays in the value; "v1 = 1200" gives "v1" and
    // "1200".
    handleAssignment(vb::Trim(line.substr(0, eq)), vb::Trim(line.substr(eq + 1)));
    return;
  }
  // Single-word commands ("S" and their like) are taken without a report.
}

void DriveSimulator::handleAssignment(const std::string& name, const std::string& value) {
  const double v = vb::Val(value);
  if (options_.microLynx) {
    // Unlike the MDrive's, these names match in either case. The v != 0 test on VAR12 keeps an
    // assignment of 0 from starting a homing.
    const std::string n = upper(name);
    if (n == "REG1" || n == "ROM1") moveTo(v, false);
    else if (n == "ROM2") moveTo(v, true);
    else if (n == "VAR12" && v != 0) home();
    else if (n == "MSTALL") stalled_ = false;
    return;
  }
  // The MDrive's variable names are case-sensitive, as the drive program's are.
  // V7 is the remote station's target.
  if (name == "v1" || name == "A6" || name == "V7") moveTo(v, false);
  else if (name == "A1") moveTo(v, false, true);
  else if (name == "A7") moveTo(v, true);
  else if (name == "V0" && v != 0) home();
  else if (name == "A5" && v != 0) report("U9");
  else if (name == "W1") stalled_ = false;
  else if (name == "R2" && v > 0) options_.travel = v;
  else if (name == "Vm" && v > 0) options_.speed = v;
  else if (name == "O4") out4_ = static_cast<int>(v);
}

void DriveSimulator::startSequence() {
  // Ctrl-C drops a move or homing under way without its done reports; position_ stays where the
  // last tick left it.
  motion_->setEnabled(false);
  moving_ = homing_ = false;
  // The MicroLynx answers before the factory and incompatible modes are considered, so of the
  // modes only NeedsSetup changes its reply.
  if (options_.microLynx) {
    report("RV" + vb::CStr(options_.version));
    report("ES");
    report(startMode_ == StartMode::NeedsSetup ? "X9" : "T5");
    return;
  }
  // A program sent to the factory firmware runs from this start on.
  if (startMode_ == StartMode::Factory && !program_.empty()) {
    startMode_ = StartMode::Normal;
    bannerShown_ = false;
  }
  switch (startMode_) {
    case StartMode::Factory:
      report(banner_);
      bannerShown_ = true;
      return;
    case StartMode::Incompatible:
      report("T6");
      return;
    case StartMode::Normal:
    case StartMode::NeedsSetup:
      break;
  }
  report("IO" + std::to_string(options_.ioOption));
  report("FL=" + options_.flags);
  report("RV" + vb::CStr(options_.version));
  report("ES");
  report(startMode_ == StartMode::NeedsSetup ? "X9" : "T5");
}

void DriveSimulator::moveTo(double target, bool cycleSaw, bool load) {
  // Refusals come before any state changes, so a refused target leaves a move under way running
  // and "stall next" still armed. The lockout is tested first: a locked-out drive answers LO even
  // for a target beyond the travel.
  if (lockedOut_) {
    report("LO");
    return;
  }
  // Both ends are allowed: with the default travel of 48 * 3466 = 166368, targets 0 and 166368 are
  // accepted.
  if (target < 0 || target > options_.travel) {
    report("M9");
    return;
  }
  // The start point is position_ as it stands, so a target sent during a move redirects it from
  // there.
  target_ = target;
  cycleSaw_ = cycleSaw;
  loadMove_ = load;
  homing_ = false;
  moving_ = true;
  stalled_ = false;
  report("O0");
  // A move the operator asked to stall stops as it starts, before any position.
  if (stallNext_) {
    // Cleared at once so that only one move stalls. The station sees O0, then ME, and no position.
    stallNext_ = false;
    stalled_ = true;
    moving_ = false;
    motion_->setEnabled(false);
    report("ME");
    return;
  }
  if (options_.fast) {
    position_ = target_;
    // The whole exchange, from O0 to RM, goes out before receive() returns; the timer has no part
    // in it.
    arrive();
    return;
  }
  motion_->setInterval(options_.reportIntervalMs);
  motion_->setEnabled(false);
  motion_->setEnabled(true);
}

void DriveSimulator::home() {
  report("WS");
  target_ = 0;
  cycleSaw_ = false;
  // Makes arrive() close with the coupler count and WH in place of O1 and RM.
  homing_ = true;
  moving_ = true;
  stalled_ = false;
  if (options_.fast) {
    position_ = target_;
    arrive();
    return;
  }
  motion_->setEnabled(false);
  motion_->setEnabled(true);
}

void DriveSimulator::sendPosition() { report("PA" + number(position_, options_.microLynx)); }

void DriveSimulator::tick() {
  // A stalled or finished drive turns its own timer off here, without a report.
  if (!moving_ || stalled_) {
    motion_->setEnabled(false);
    return;
  }
  // Milliseconds to seconds: 5000 units per second at a 100 ms interval gives 500 per tick. Worked
  // out on each tick, so a new speed counts from the next one, even in mid-move.
  const double step = options_.speed * options_.reportIntervalMs / 1000.0;
  const double gap = target_ - position_;
  // A gap no larger than one step ends the move, so the target is never overshot. With step 500, a
  // move from 0 to 1200 reports 500, 1000, then 1200; homing from 1000 reports 500, then 0, as a
  // gap of exactly 500 already arrives.
  if (std::fabs(gap) > step) {
    position_ += gap > 0 ? step : -step;
    sendPosition();
    return;
  }
  position_ = target_;
  arrive();
}

// The stop is at its target: the last position and the done reports.
void DriveSimulator::arrive() {
  sendPosition();
  moving_ = false;
  motion_->setEnabled(false);
  if (homing_) {
    homing_ = false;
    // The count follows "C1" directly: 23000 is sent as "C123000".
    report("C1" + std::to_string(options_.couplerCount));
    report("WH");
    // Returns before the saw and load reports, so a loadMove_ left set by an earlier move does not
    // send L1 after a homing.
    return;
  }
  report("O1");
  report("RM");
  if (cycleSaw_) report("SC");
  // At the end of its load move the drive tells that the bar may be loaded.
  if (loadMove_) report("L1");
}

// Only the first word is lower-cased; the rest keeps its case, so "FAST on" works while "fast ON"
// is refused. On false, *reply is left untouched; on true it is set, to an empty string when the
// command has no answer of its own.
bool DriveSimulator::command(const std::string& text, std::string* reply) {
  std::istringstream in(text);
  std::string word, rest;
  in >> word;
  std::getline(in, rest);
  rest = vb::Trim(rest);
  word = vb::LCase(word);
  std::string answer;
  const double v = vb::Val(rest);
  // Must stand before the plain "stall", which would take "stall next" as a stall now.
  if (word == "stall" && rest == "next") {
    stallNext_ = true;
  } else if (word == "stall") {
    stalled_ = true;
    moving_ = false;
    motion_->setEnabled(false);
    report("ME");
  } else if (word == "range") {
    report("M9");
  } else if (word == "lockout") {
    if (rest == "on") lockedOut_ = true;
    else if (rest == "off") lockedOut_ = false;
    else report("LO");
  } else if (word == "error") {
    // Kept as text, so a later PRINT ERRA returns just what was typed: "error 12" sends RA12, then
    // the print answers 12.
    lastError_ = rest;
    report("RA" + rest);
  } else if (word == "unload") {
    report("U9");
  } else if (word == "toolsafe") {
    // Exactly one digit from 1 to 5; "6" or "12" fails before anything is sent.
    if (rest.size() != 1 || rest[0] < '1' || rest[0] > '5') return false;
    report("F" + rest);
  } else if (word == "limits" && options_.microLynx) {
    // The MicroLynx reports every stored set-up value, lengths in inches.
    report("SA" + number(options_.travel, false));
    report("DA");
    report("FA" + number(options_.homeOffset, false));
    report("EA" + number(options_.speed, false));
    report("CA" + number(options_.scale, false));
    report("BA" + number(options_.unloadDistance, false));
    report("GA" + number(options_.loadOffset, false));
    report("CT" + number(options_.timers[0], false));
    report("TM" + number(options_.timers[1], false));
    report("UT" + number(options_.timers[2], false));
    report("HL" + number(options_.travel, false));
    report("LL" + number(options_.lowLimit, false));
    report("KA" + number(options_.kerf, false));
  } else if (word == "temp") {
    report(rest == "off" ? "TO" : "OT");
  } else if (word == "switches") {
    report("SE");
  } else if (word == "sawoff") {
    report("NS");
  } else if (word == "limits") {
    report("HL" + number(options_.travel, false));
    report("LL" + number(options_.lowLimit, false));
    report("FA" + number(options_.homeOffset, false));
  } else if (word == "coupler") {
    options_.couplerCount = static_cast<int>(v);
  } else if (word == "banner") {
    report(rest.empty() ? banner_ : rest);
  } else if (word == "setup") {
    report("X9");
  } else if (word == "incompatible") {
    report("T6");
  } else if (word == "loop") {
    // Any word but "off" switches the echo on. Commands do not pass through receive(), so "loop
    // off" still works during the test.
    loopTest_ = rest != "off";
  } else if (word == "sc") {
    report("SC");
  } else if (word == "say") {
    report(rest);
  } else if (word == "start") {
    startSequence();
  } else if (word == "mode") {
    // Only sets the mode; the station notices at the next Ctrl-C or "start".
    if (rest == "normal") startMode_ = StartMode::Normal;
    else if (rest == "setup") startMode_ = StartMode::NeedsSetup;
    else if (rest == "incompatible") startMode_ = StartMode::Incompatible;
    else if (rest == "factory") startMode_ = StartMode::Factory;
    else return false;
  } else if (word == "fast") {
    if (rest == "on") options_.fast = true;
    else if (rest == "off") options_.fast = false;
    else return false;
  } else if (word == "speed" && v > 0) {
    options_.speed = v;
  } else if (word == "pos") {
    // Places the stop without a move: PA is sent, but no O0, O1 or RM. During a move, the next
    // tick goes on from here.
    position_ = v;
    sendPosition();
  } else if (word == "io") {
    options_.ioOption = static_cast<int>(v);
  } else if (word == "version") {
    options_.version = v;
  } else if (word == "flags") {
    options_.flags = rest;
  } else if (word == "in") {
    std::istringstream vals(rest);
    // "in 1 0" makes a print of "<IN" answer "<IN10". With one number given, in3_ keeps its value.
    vals >> in1_ >> in3_;
  } else if (word == "program") {
    answer = startMode_ == StartMode::Factory ? "none (factory firmware)"
                                              : std::to_string(program_.size()) + " lines installed";
  } else if (word == "status") {
    answer = "position " + number(position_, options_.microLynx) + (moving_ ? " moving" : " idle") +
             (lockedOut_ ? " locked-out" : "") + (loopTest_ ? " loop-test" : "") +
             (options_.fast ? " fast" : "");
  } else if (word == "help") {
    answer =
        "stall [next] | range | lockout [on|off] | error N | banner [text] | setup | incompatible | "
        "loop on|off | sc | say TEXT | start | mode normal|setup|incompatible|factory | "
        "fast on|off | speed N | pos N | io N | version N | flags X | in A B | unload | toolsafe N | limits | "
        "coupler N | temp on|off | switches | sawoff | program | status | quit\n"
        "A move reports O0, PA on its way, PA at its target, O1, RM; then SC when it cycles the "
        "saw (A7=), L1 after the load move (A1=).";
  } else {
    return false;
  }
  if (reply) *reply = answer;
  return true;
}

}  // namespace tsst::drivesim
