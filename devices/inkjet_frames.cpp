/*
 * Builds the byte strings sent to the ink-jet printer and takes its replies apart. Each command
 * builder ends in Frame, which adds the ESC and the EOT. Incoming characters go one at a time
 * through ReplyCollector, whose finished reply, without its EOT, has the form CartridgeOfReply
 * reads. Only the collector keeps state between calls.
 */
#include "devices/inkjet_frames.h"

#include <cstdio>
#include <utility>

#include "config/screen_names.h"
#include "platform/vb/vb.h"

namespace tsst::inkjet {

namespace {

// Errors name the printer's screen as their source, as its operators know it.
constexpr const char* kSource = screen::frmEvolutionPrinter;

}  // namespace

std::string NibbleChar(long value) {
  if (value < 0 || value > 255) throw vb::Error(5, "Invalid procedure call or argument", kSource);
  return std::string(1, static_cast<char>(value + 48));
}

long NibbleValue(const std::string& text) {
  if (text.empty()) throw vb::Error(5, "Invalid procedure call or argument", kSource);
  // The unsigned cast keeps codes from 128 up positive; a character below "0" gives a negative
  // result.
  return static_cast<unsigned char>(text[0]) - 48L;
}

long LowNibble(long value) { return value & 0x0F; }
long HighNibbleValue(long value) { return (value & 0x0F) * 16; }

// Takes off the largest weight that still fits, from 128 down: 165 sets bits 8, 6, 3 and 1, giving
// high 10 and low 5.
void SplitByte(long value, std::array<long, 9>& bits, long& low, long& high) {
  bits.fill(0);
  low = 0;
  high = 0;
  long rest = value;
  for (int k = 8; k >= 1; --k) {
    const long weight = 1L << (k - 1);
    if (weight > rest) continue;
    bits[static_cast<size_t>(k)] = 1;
    rest -= weight;
    if (k <= 4)
      low += weight;
    else
      high += 1L << (k - 5);
  }
}

std::string Frame(char command, const std::string& payload) {
  return std::string(1, kEsc) + command + payload + kEot;
}

std::string ImageDirectionFrame(bool inverted, bool rightToLeft) {
  return Frame(kImageDirection, std::string(inverted ? "4" : "0") + (rightToLeft ? ":" : "8"));
}

std::string EncoderDividerFrame(long divider) { return Frame('d', "0" + NibbleChar(divider)); }

std::string InterCharacterFrame(long spacing) {
  std::array<long, 9> bits{};
  long low = 0, high = 0;
  SplitByte(spacing, bits, low, high);
  // High nibble first: a spacing of 25 is sent as "19".
  return Frame(')', NibbleChar(high) + NibbleChar(low));
}

std::vector<std::string> InkTypeFrames(long ink) {
  if (ink == 0) return {Frame(0x7F, "0;90"), Frame(',', "1="), Frame('-', ";>")};
  return {Frame(0x7F, "0:28"), Frame(',', "0:"), Frame('-', "=2")};
}

std::string MessageObjectFrame(const std::string& text, long line, long lineCount) {
  // At least two digits, so a text of 5 characters gives "05".
  char length[24];
  std::snprintf(length, sizeof length, "%02zu", text.size());
  return Frame('P', "0" + std::to_string(line - 1) + "0101" + length + "00" +
                        (lineCount == 1 ? "01" : "00") + "00000000");
}

std::string LabelLineFrame(long line, const std::string& text) {
  return Frame(line == 2 ? '%' : '$', text + "\r");
}

std::string PrintNowFrame() { return Frame('6', ""); }
std::string PurgeFrame() { return Frame('c', ""); }
std::string HeadStatusFrame() { return Frame('R', "\x01"); }
std::string CheckCartridgeFrame() { return Frame(kCheckCartridge, "\x01"); }

std::optional<Cartridge> CartridgeOfReply(const std::string& reply, size_t statusIndex) {
  if (reply.size() <= 2) return std::nullopt;
  const long status = static_cast<unsigned char>(reply[statusIndex]) - 48L;
  // Bit 3 decides: "8" means not valid, "7" valid.
  return (status & 8) ? Cartridge::NotValid : Cartridge::Valid;
}

std::string LogBytes(const char* tag, const std::string& bytes) {
  std::string out = tag;
  char hex[8];
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "$%02X ", b);
    out += hex;
  }
  return out;
}

std::optional<std::string> ReplyCollector::feed(char c) {
  if (c == kEot) {
    std::string reply;
    reply.swap(buffer_);
    // The EOT ends the skipping too, so the next reply is read normally.
    if (std::exchange(skipping_, false)) return std::nullopt;
    return reply;
  }
  if (skipping_) return std::nullopt;
  // The character that finds the buffer full starts it afresh: 300 characters and an EOT return
  // the last 44.
  if (buffer_.size() >= kMostChars) buffer_.clear();
  buffer_ += c;
  return std::nullopt;
}

}  // namespace tsst::inkjet
