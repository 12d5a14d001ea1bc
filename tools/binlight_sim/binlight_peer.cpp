/*
 * Plays the lamp array's side of the serial line. Received bytes gather in a buffer that lasts
 * between calls, so a line may arrive in pieces; each carriage return ends one, which is noted
 * with its time and may then change the one lamp held lit. Console commands go the other way,
 * sending frames or reporting that same lamp and those noted lines.
 */
#include "tools/binlight_sim/binlight_peer.h"

#include <regex>
#include <utility>

#include "platform/host/host.h"

namespace tsst::binlightsim {

void BinLightPeer::receive(const std::string& bytes) {
  for (char c : bytes) {
    if (c == '\n') continue;
    if (c != '\r') {
      // Characters past the 64th are dropped until the carriage return, so an overlong line is
      // noted cut short.
      if (pending_.size() < 64) pending_ += c;
      continue;
    }
    // Emptied here so the next line starts afresh; a lone carriage return gives an empty line,
    // which is noted too.
    const std::string line = std::exchange(pending_, {});
    lines_.push_back({host().nowMs(), line});
    static const std::regex lamp("R([0-8])C([0-8])");
    std::smatch m;
    if (std::regex_match(line, m, lamp)) {
      const int row = std::stoi(m[1]), col = std::stoi(m[2]);
      // "R0C5" fits the pattern but meets neither branch, so the lamp stays as it was.
      if (row == 0 && col == 0)
        lit_.reset();
      else if (row >= 1 && col >= 1)
        lit_ = std::make_pair(row, col);
      log("RX " + line + "  lamp " + litText());
    } else {
      log("RX " + line + "  (not a lamp line)");
    }
  }
}

std::vector<std::string> BinLightPeer::texts() const {
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

std::string BinLightPeer::litText() const {
  if (!lit_) return "OFF";
  return "R" + std::to_string(lit_->first) + "C" + std::to_string(lit_->second);
}

bool BinLightPeer::command(const std::string& line, std::string* reply) {
  std::string out;
  if (line == "next") {
    sendFrame("NEXT");
  } else if (line == "ack") {
    sendFrame("ACK");
  } else if (line == "err") {
    sendFrame("ERR");
  } else if (line.rfind("say ", 0) == 0) {
    sendFrame(line.substr(4));
  } else if (line == "noise lower") {
    sendFrame("next");
  } else if (line == "noise blanks") {
    sendFrame("  NEXT  ");
  } else if (line == "noise nolt") {
    send("NEXT>");  // the "<" lost on the line
  } else if (line == "noise one") {
    sendFrame("N");
  } else if (line == "lit") {
    out = litText();
  } else if (line == "lines") {
    out = std::to_string(lines_.size()) + " lines";
    if (!lines_.empty()) out += ", last " + lines_.back().text;
  } else if (line == "help") {
    out = "next | ack | err | say TEXT | noise lower|blanks|nolt|one | lit | lines | quit";
  } else {
    // An unknown command returns before the reply is written, leaving the caller's string
    // untouched.
    return false;
  }
  if (reply) *reply = out;
  return true;
}

}  // namespace tsst::binlightsim
