/*
 * Plays the PLC's end of the serial protocol on a byte stream. receive() drops bytes heard at the
 * wrong speed and queues the rest; process() cuts whole frames off the front of the queue, and
 * state_ decides which frame may come next. Answers go out through transmit(), which logs them
 * first. Operator commands and station writes work on the same memory_, keyed by the address as a
 * number, so a word set at the console is what the next read returns. The fault counters are used
 * up as frames pass, while silence lasts until switched off.
 */
#include "tools/plc_sim/plc_simulator.h"

#include "platform/host/host.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace tsst::plcsim {

namespace {

constexpr char SOH = 0x01, STX = 0x02, ETX = 0x03, EOT = 0x04, ENQ = 0x05, ACK = 0x06,
               ETB = 0x17, NAK = 0x15;
// The enquiry carries this as 20 hex plus the number, so 21. The header check in process() spells
// the station as the text "01", so the two must change together.
constexpr int kStation = 1;

std::string hexBytes(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

// XOR of the bytes from `from` up to but not including `to`. For the block 02 08 01 03 the range 1
// to 3 takes 08 and 01 and gives 09, leaving out the framing bytes.
unsigned char lrc(const std::string& bytes, size_t from, size_t to) {
  unsigned char x = 0;
  for (size_t i = from; i < to; ++i) x ^= static_cast<unsigned char>(bytes[i]);
  return x;
}

// Gives -1 at the first character that is not a hex digit. Empty text gives 0, so callers that
// need a value must test for it themselves.
int hexField(const std::string& text) {
  int v = 0;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    v = v * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10);
  }
  return v;
}

// Pads to four digits and grows beyond that: 256 gives "0400", 16640 gives "40400".
std::string octal(int address) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04o", address);
  return buf;
}

std::string word4(uint16_t w) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", w);
  return buf;
}

}  // namespace

PlcSimulator::PlcSimulator(Options options) : options_(options) {
  // A PLC running a program that fits the station, air on, in run mode.
  for (const char* a : {"0500", "1200", "1201", "0400", "0401", "0402", "0403", "0404", "0405",
                        "0406", "0407"})
    memory_[parseAddress(a)] = 0;
  memory_[parseAddress("0501")] = 0x0019;
  // 0x0800 is bit 11, which is 13 in octal: the air switch X13.
  memory_[parseAddress("40400")] = 0x0800;
  memory_[parseAddress("41200")] = 0;
}

// The limit of six octal digits keeps the result below 262144. "1200" gives 1*512 + 2*64 = 640; an
// 8 or 9, or a V alone, gives -1.
int PlcSimulator::parseAddress(const std::string& address) {
  std::string a = address;
  if (!a.empty() && (a[0] == 'V' || a[0] == 'v')) a.erase(0, 1);
  if (a.empty() || a.size() > 6) return -1;
  int v = 0;
  for (char c : a) {
    if (c < '0' || c > '7') return -1;
    v = v * 8 + (c - '0');
  }
  return v;
}

// Looks up without inserting, so reading an unknown address gives 0 and adds no line to "status".
// A malformed address looks for -1, a key that is not stored.
uint16_t PlcSimulator::word(const std::string& address) const {
  auto it = memory_.find(parseAddress(address));
  return it == memory_.end() ? 0 : it->second;
}

void PlcSimulator::setWord(const std::string& address, uint16_t value) {
  const int a = parseAddress(address);
  if (a >= 0) memory_[a] = value;
}

// Takes effect at once and again after each data block the station writes. No call empties
// program_, so a program once set stays for the life of the object.
void PlcSimulator::setProgram(uint16_t type, uint16_t id) {
  program_[parseAddress("0500")] = type;
  program_[parseAddress("0501")] = id;
  for (const auto& [a, w] : program_) memory_[a] = w;
}

void PlcSimulator::setCts(bool on) {
  cts_ = on;
  log(std::string("E-stop input (CTS) ") + (on ? "on" : "off"));
  sendCts(on);
}

void PlcSimulator::setAir(bool on) {
  uint16_t& w = memory_[parseAddress("40400")];
  w = on ? (w | 0x0800) : (w & ~0x0800);
}

// Run clears both top bits. Leaving run sets only 0x4000 and keeps the others: 0 becomes 4000, and
// back to 0 on the next run.
void PlcSimulator::setRunMode(bool on) {
  uint16_t& w = memory_[parseAddress("41200")];
  w = on ? (w & ~0xC000) : (w | 0x4000);
}

// frames_ and framesAt_ grow together, so one index fits both.
void PlcSimulator::logFrame(const std::string& direction, const std::string& name,
                            const std::string& bytes) {
  std::string line = direction + " " + name;
  if (!bytes.empty()) line += " " + hexBytes(bytes);
  frames_.push_back(line);
  framesAt_.push_back(host().nowMs());
  log(line);
}

void PlcSimulator::transmit(const std::string& name, const std::string& bytes) {
  logFrame("TX", name, bytes);
  send(bytes);
}

void PlcSimulator::receive(const std::string& bytes) {
  // Bytes at the wrong speed never reach buffer_, so they cannot spoil a frame already half
  // received. With no known line speed everything is accepted.
  if (const auto baud = lineBaud(); baud && *baud != options_.baud) {
    logFrame("RX", "noise (line at " + std::to_string(*baud) + " baud)", bytes);
    return;
  }
  buffer_ += bytes;
  process();
}

// Builds the block afresh from memory_ at address_, which process() has set from an accepted
// header. Noise goes first and returns early, so a pending wrong LRC waits for the next real
// block.
void PlcSimulator::sendReadBlock() {
  if (badFrame_ > 0) {
    // Noise that a check of the LRC alone would take for the word 0000.
    --badFrame_;
    transmit("BAD FRAME", std::string(5, '\0'));
    return;
  }
  auto it = memory_.find(address_);
  const uint16_t w = it == memory_.end() ? 0 : it->second;
  // Low byte first: 0800 goes out as 02 00 08 03 with the check 08.
  std::string block{STX, static_cast<char>(w & 0xFF), static_cast<char>(w >> 8), ETX};
  unsigned char check = lrc(block, 1, 3);
  if (badLrc_ > 0) {
    --badLrc_;
    // Flipping all eight bits can never give the right value back: 08 becomes F7.
    check ^= 0xFF;
  }
  block += static_cast<char>(check);
  transmit("DATA", block);
}

// Each pass takes one frame or one byte off buffer_, or returns to wait for the rest of a frame,
// so input may be split anywhere. Frames are cut by length, so a 03 or 04 inside a data word is
// not taken for ETX or EOT.
void PlcSimulator::process() {
  while (!buffer_.empty()) {
    const char c = buffer_[0];
    if (c == EOT) {
      logFrame("RX", "EOT", buffer_.substr(0, 1));
      buffer_.erase(0, 1);
      state_ = State::Idle;
      continue;
    }
    // Accepted after a finished write too, so the station may start again without an EOT. While a
    // data block or an acknowledgement is due, an N is a stray byte.
    if (c == 'N' && state_ != State::WriteData && state_ != State::ReadAck) {
      if (buffer_.size() < 3) return;
      const std::string frame = buffer_.substr(0, 3);
      buffer_.erase(0, 3);
      if (frame[1] != static_cast<char>(0x20 + kStation) || frame[2] != ENQ) {
        logFrame("RX", "enquiry for another station", frame);
        continue;
      }
      logFrame("RX", "ENQ", frame);
      // Silence skips the state change as well as the answer, here and in the branches below: the
      // frame is logged and used up, and the exchange stays where it was.
      if (silent_) continue;
      transmit("ACK", std::string{'N', static_cast<char>(0x20 + kStation), ACK});
      state_ = State::Header;
      continue;
    }
    if (c == SOH && state_ == State::Header) {
      if (buffer_.size() < 17) return;
      const std::string h = buffer_.substr(0, 17);
      buffer_.erase(0, 17);
      logFrame("RX", "HEADER", h);
      if (silent_) continue;
      // The field is the address plus 1: "0281" is 641, so address 640, octal 1200. Zero is
      // refused because it would give -1.
      const int field = hexField(h.substr(5, 4));
      const bool ok = h.substr(1, 2) == "01" && (h[3] == '8' || h[3] == '0') && h[4] == '1' &&
                      field > 0 && h.substr(9, 6) == "000200" && h[15] == ETB &&
                      static_cast<unsigned char>(h[16]) == lrc(h, 1, 15);
      if (!ok || nak_ > 0) {
        // Only a good frame uses up a requested NAK; a malformed one is refused anyway. The state
        // stays, so the station can repeat the frame without a new enquiry.
        if (ok) --nak_;
        transmit("NAK", std::string(1, NAK));
        continue;
      }
      address_ = field - 1;
      transmit("ACK", std::string(1, ACK));
      if (h[3] == '8') {
        state_ = State::WriteData;
      } else {
        state_ = State::ReadAck;
        sendReadBlock();
      }
      continue;
    }
    if (c == STX && state_ == State::WriteData) {
      if (buffer_.size() < 5) return;
      const std::string d = buffer_.substr(0, 5);
      buffer_.erase(0, 5);
      logFrame("RX", "DATA", d);
      if (silent_) continue;
      const bool ok = d[3] == ETX && static_cast<unsigned char>(d[4]) == lrc(d, 1, 3);
      if (!ok || nak_ > 0) {
        if (ok) --nak_;
        transmit("NAK", std::string(1, NAK));
        continue;
      }
      // The casts to unsigned char stop a byte of 80 or more from extending its sign into the high
      // byte. 08 01 gives 0108.
      const uint16_t w = static_cast<uint16_t>(static_cast<unsigned char>(d[1]) |
                                               (static_cast<unsigned char>(d[2]) << 8));
      memory_[address_] = w;
      // Records what the station sent, before the program's own words go back below, so writes()
      // can show a value that memory_ no longer holds.
      writes_.push_back("V" + octal(address_) + "=" + word4(w));
      writesAt_.push_back(host().nowMs());
      log("V" + octal(address_) + " := " + word4(w));
      for (const auto& [a, kept] : program_) memory_[a] = kept;
      transmit("ACK", std::string(1, ACK));
      state_ = State::End;
      continue;
    }
    if ((c == ACK || c == NAK) && state_ == State::ReadAck) {
      logFrame("RX", c == ACK ? "ACK" : "NAK", buffer_.substr(0, 1));
      buffer_.erase(0, 1);
      if (silent_) continue;
      if (c == ACK) {
        transmit("EOT", std::string(1, EOT));
        state_ = State::Idle;
      } else {
        // There is no limit on repeats, and each one uses up a pending fault of its own.
        sendReadBlock();
      }
      continue;
    }
    // Drops a single byte, so a frame behind noise is still found. A header without an enquiry
    // before it ends here byte by byte.
    logFrame("RX", "stray byte", buffer_.substr(0, 1));
    buffer_.erase(0, 1);
  }
}

// Missing arguments stay empty and words after the third are ignored. On failure *reply is left as
// it was.
bool PlcSimulator::command(const std::string& line, std::string* reply) {
  std::istringstream in(line);
  std::string verb, a, b;
  in >> verb >> a >> b;
  std::string out;
  auto onOff = [&](bool* value) {
    if (a != "on" && a != "off") return false;
    *value = a == "on";
    return true;
  };
  bool flag = false;
  if (verb == "help") {
    out = "set ADDR HEX | get ADDR | nak N | badlrc N | badframe N | silent on|off | "
          "cts on|off | air on|off | run on|off | program TYPE ID | baud N | status | quit";
  } else if (verb == "set") {
    const int h = hexField(b);
    if (parseAddress(a) < 0 || b.empty() || b.size() > 4 || h < 0) return false;
    setWord(a, static_cast<uint16_t>(h));
    out = "V" + octal(parseAddress(a)) + " = " + word4(word(a));
  } else if (verb == "get") {
    if (parseAddress(a) < 0) return false;
    out = "V" + octal(parseAddress(a)) + " = " + word4(word(a));
  } else if (verb == "nak" || verb == "badlrc" || verb == "badframe") {
    // Six digits at most keep std::stoi within an int, and the digit test refuses a minus sign.
    if (a.empty() || a.size() > 6 || !std::all_of(a.begin(), a.end(), ::isdigit)) return false;
    (verb == "nak" ? nak_ : verb == "badlrc" ? badLrc_ : badFrame_) = std::stoi(a);
  } else if (verb == "silent") {
    if (!onOff(&silent_)) return false;
  } else if (verb == "cts") {
    if (!onOff(&flag)) return false;
    setCts(flag);
  } else if (verb == "air") {
    if (!onOff(&flag)) return false;
    setAir(flag);
  } else if (verb == "run") {
    if (!onOff(&flag)) return false;
    setRunMode(flag);
  } else if (verb == "program") {
    const int t = hexField(a), i = hexField(b);
    if (a.empty() || b.empty() || a.size() > 4 || b.size() > 4 || t < 0 || i < 0) return false;
    setProgram(static_cast<uint16_t>(t), static_cast<uint16_t>(i));
  } else if (verb == "baud") {
    if (a != "9600" && a != "19200") return false;
    options_.baud = std::stoi(a);
  } else if (verb == "status") {
    std::ostringstream s;
    s << "baud " << options_.baud << ", cts " << (cts_ ? "on" : "off") << ", silent "
      << (silent_ ? "on" : "off") << ", nak " << nak_ << ", badlrc " << badLrc_ << ", badframe " << badFrame_;
    for (const auto& [addr, w] : memory_) s << "\nV" << octal(addr) << " = " << word4(w);
    out = s.str();
  } else {
    return false;
  }
  if (reply) *reply = out;
  return true;
}

}  // namespace tsst::plcsim
