/*
 * Opens an array's port, writes lamp lines to it and cuts the characters it sends into frames.
 * Each parseOne call takes at most one character and feeds it to the parser; onFrame is called
 * only when that character completes a frame.
 */
#include "devices/bin_light_link.h"

#include <utility>

namespace tsst {

std::optional<std::string> BinFrameParser::feed(char c) {
  if (c == '<') {
    buffer_.clear();
    skipping_ = false;
    return std::nullopt;
  }
  if (c == '>') {
    std::string frame;
    frame.swap(buffer_);
    // The ">" that ends a damaged frame also ends the skipping, so the next frame counts again.
    if (std::exchange(skipping_, false)) return std::nullopt;
    if (frame.size() > 1) return frame;
    return std::nullopt;
  }
  if (skipping_) return std::nullopt;
  if (buffer_.size() >= kLimit) buffer_.clear();
  buffer_ += c;
  return std::nullopt;
}

void BinLightLink::open(int portNumber, bool reopen) {
  serial::SerialPort& p = port();
  if (p.portOpen()) {
    if (!reopen) return;
    p.close();
  }
  p.setCommPort(portNumber);
  p.setSettings("9600,n,8,1");
  p.setHandshaking(0);
  p.setDTREnable(false);
  p.setRTSEnable(false);
  p.setNullDiscard(true);
  p.setInputLen(1);
  p.setRThreshold(1);
  p.setPortOpen(true);
}

void BinLightLink::writeLine(const std::string& line) { port().output(line + "\r"); }

void BinLightLink::parseOne() {
  const auto c = takeChar();
  if (!c) return;
  if (auto frame = parser_.feed(*c); frame && onFrame) onFrame(*frame);
}

}  // namespace tsst
