#pragma once
// The ink-jet printer's frames: numbers written one character per 4-bit nibble (code 0x30 plus
// the nibble), the frame of every command the station sends, the reply cut at its EOT, and the
// service log's lines.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "devices/api/inkjet_protocol.h"

namespace tsst::inkjet {

// ConvertLongASciiChar: the character standing for a value 0..255 (code value + 48); a value
// outside raises vb::Error 5.
std::string NibbleChar(long value);
// ConvertASciitoLong: the code of the text's first character minus 48; an empty text raises
// vb::Error 5.
long NibbleValue(const std::string& text);
// ConvertLowerBtyeToLong and ConvertUpperBtyeToLong: the four low bits, and those times 16.
long LowNibble(long value);
long HighNibbleValue(long value);
// ConvertLongToBinaryArray: bits[k] is bit k-1 of a number 0..255 (bits[0] unused), low and
// high its nibbles; a negative number gives all zeros.
void SplitByte(long value, std::array<long, 9>& bits, long& low, long& high);

// ESC, the command, the payload, EOT.
std::string Frame(char command, const std::string& payload);
// The probe, the cancel and the image and direction setting.
std::string ImageDirectionFrame(bool inverted, bool rightToLeft);
// Values already in their bounds (0..7, 1..25).
std::string EncoderDividerFrame(long divider);
std::string InterCharacterFrame(long spacing);
// The three frames of ink 4500 (0) or 4700 (any other value).
std::vector<std::string> InkTypeFrames(long ink);
// The message object of line 1 or 2 for a text, on a label of lineCount lines.
std::string MessageObjectFrame(const std::string& text, long line, long lineCount);
// A staged line's text frame ("$" line 1, "%" line 2), ended by CR inside the frame.
std::string LabelLineFrame(long line, const std::string& text);
std::string PrintNowFrame();
std::string PurgeFrame();
std::string HeadStatusFrame();
std::string CheckCartridgeFrame();

// The cartridge state a reply tells: nullopt for a reply of two characters or fewer.
enum class Cartridge { Unknown, Checking, Valid, NotValid };
std::optional<Cartridge> CartridgeOfReply(const std::string& reply, size_t statusIndex = 2);

// One line of the service log: tag ("SND:" or "REC:"), then "$HH " for every byte.
std::string LogBytes(const char* tag, const std::string& bytes);

// Collects a reply up to its EOT. Bounded: a reply longer than any the printer sends starts
// over, so a line full of noise never grows without bound.
class ReplyCollector {
 public:
  static constexpr size_t kMostChars = 256;
  std::optional<std::string> feed(char c);
  void clear() {
    buffer_.clear();
    skipping_ = false;
  }
  // Characters were lost before the next one: the reply under way is dropped, and so is the
  // rest of the reply the next characters belong to, up to its EOT.
  void lost() {
    buffer_.clear();
    skipping_ = true;
  }

 private:
  std::string buffer_;
  bool skipping_ = false;
};

}  // namespace tsst::inkjet
