#pragma once
// The link to one bin-light array: an 8 by 8 board of lamps with a NEXT button on its own port.
// The station writes lamp lines ("R3C8", "R0C0" for all off, each ended by CR); the array sends
// frames "<" text ">" ("NEXT", "ACK", "ERR" or anything else). The link publishes each frame's
// text; what the station does with it is the bin queue's (devices/bin_lights.h).
#include <functional>
#include <optional>
#include <string>

#include "platform/serial/device_link.h"

namespace tsst {

// Cuts "<" text ">" frames out of what an array sends. "<" starts a frame afresh (what came
// before it is dropped), ">" ends one; a frame of one character or none is no frame. Without a
// "<" the characters since the last ">" still make the frame, as the arrays' noise needs. The
// buffer never holds more than kLimit characters: beyond that it is emptied, so a line that
// never sends a "<" or ">" cannot grow it without bound.
class BinFrameParser {
 public:
  static constexpr size_t kLimit = 256;
  // The frame that c completes, if it completes one.
  std::optional<std::string> feed(char c);
  const std::string& buffer() const { return buffer_; }
  // Characters were lost before the next one: the frame under way is dropped, and so is the
  // rest of the frame the next characters belong to, up to its ">" or the next "<".
  void lost() {
    buffer_.clear();
    skipping_ = true;
  }

 private:
  std::string buffer_;
  bool skipping_ = false;
};

class BinLightLink : public serial::DeviceLink {
 public:
  // array: 1 or 2, as the link's log lines name it.
  explicit BinLightLink(int array) : array_(array) {}
  int array() const { return array_; }

  // Opens the array's port at "9600,n,8,1", no handshaking, DTR and RTS off, NULs dropped, a
  // receive event for every character. An open port is closed and set up again when reopen is
  // set and left as it is otherwise. Raises vb::Error when the port cannot be opened (port 0
  // included).
  void open(int portNumber, bool reopen);
  bool isOpen() const { return port().portOpen(); }
  // Writes one line, CR added. Raises vb::Error when the port is not open.
  void writeLine(const std::string& line);

  // Each frame's text, as it came (blanks and case untouched).
  std::function<void(const std::string& text)> onFrame;
  const BinFrameParser& parser() const { return parser_; }

 protected:
  void parseOne() override;
  void onInputLost() override { parser_.lost(); }

 private:
  int array_;
  BinFrameParser parser_;
};

}  // namespace tsst
