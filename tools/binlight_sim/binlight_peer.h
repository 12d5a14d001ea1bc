#pragma once
// A bin-light array: 8 by 8 lamps and a NEXT button at 9600 8N1. It takes lamp lines
// ("R3C8" CR lights row 3, column 8; "R0C0" CR puts every lamp out), notes each line with the
// host clock's time, and sends "<NEXT>", "<ACK>", "<ERR>" or any "<text>" when the operator
// asks, and the noisy frames a real line brings. Commands: next, ack, err, say TEXT,
// noise lower|blanks|nolt|one, lit, lines, help.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim_common/simulated_peer.h"

namespace tsst::binlightsim {

struct ReceivedLine {
  int64_t atMs = 0;  // host clock
  std::string text;  // without its CR
};

class BinLightPeer : public sim::SimulatedPeer {
 public:
  void receive(const std::string& bytes) override;
  bool command(const std::string& line, std::string* reply = nullptr) override;

  // Every line received, oldest first.
  const std::vector<ReceivedLine>& lines() const { return lines_; }
  std::vector<std::string> texts() const;
  void clearLines() { lines_.clear(); }
  // The lamp lit (row, column), none after "R0C0".
  std::optional<std::pair<int, int>> lit() const { return lit_; }
  // "R3C8", or "OFF".
  std::string litText() const;
  // Sends "<" text ">".
  void sendFrame(const std::string& text) { send("<" + text + ">"); }

 private:
  std::string pending_;
  std::vector<ReceivedLine> lines_;
  std::optional<std::pair<int, int>> lit_;
};

}  // namespace tsst::binlightsim
