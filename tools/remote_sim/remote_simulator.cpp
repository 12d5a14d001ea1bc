/*
 * Cuts incoming bytes into lines ending in CR LF, logs and keeps them, and turns console commands
 * into text sent to the station. Received lines pile up in received_ until "clear".
 */
#include "tools/remote_sim/remote_simulator.h"

namespace tsst::remotesim {

void RemoteSimulator::receive(const std::string& bytes) {
  for (char c : bytes) {
    // buffer_ outlives the call, so CR and LF may arrive separately. A lone CR or LF stays in the
    // line as text.
    if (c == '\n' && !buffer_.empty() && buffer_.back() == '\r') {
      buffer_.pop_back();
      log("RX " + buffer_);
      received_.push_back(std::move(buffer_));
      buffer_.clear();
    } else {
      buffer_ += c;
    }
  }
}

void RemoteSimulator::sendRaw(const std::string& bytes) {
  log("TX " + bytes);
  send(bytes);
}

bool RemoteSimulator::command(const std::string& line, std::string* reply) {
  std::string out;
  const auto space = line.find(' ');
  const std::string word = line.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  if (word == "send") {
    sendLine(sim::unescapeConsole(rest));
  } else if (word == "raw") {
    sendRaw(sim::unescapeConsole(rest));
  } else if (line == "id") {
    // The literal is split because "\x041" would be read as one escape, the character 41 hex.
    sendLine("\x04" "1");
  } else if (line == "lines") {
    for (const std::string& l : received_) out += (out.empty() ? "" : " | ") + l;
  } else if (line == "clear") {
    received_.clear();
  } else if (line == "baud") {
    // Empty when the line's speed is not known.
    const auto baud = lineBaud();
    out = baud ? std::to_string(*baud) : "unknown";
  } else if (line == "help") {
    out = "send TEXT | raw TEXT (^D EOT, \\r CR, \\n LF) | id | lines | clear | baud | quit";
  } else {
    return false;
  }
  if (reply) *reply = out;
  return true;
}

}  // namespace tsst::remotesim
