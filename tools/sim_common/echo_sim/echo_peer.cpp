/*
 * Sends the station's bytes back through the base class's send(), so they follow its answer delay
 * and sink, and carries out the console commands that drive the line or report on it.
 */
#include "tools/sim_common/echo_sim/echo_peer.h"

#include <cctype>

namespace tsst::echosim {

void EchoPeer::receive(const std::string& bytes) {
  log("RX " + bytes);
  heard_ += bytes.size();
  std::string out = bytes;
  if (upperCase_)
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  send(out);
}

bool EchoPeer::command(const std::string& line, std::string* reply) {
  std::string out;
  if (line.rfind("say ", 0) == 0) {
    send(line.substr(4));
  } else if (line == "cts on" || line == "cts off") {
    sendCts(line == "cts on");
  } else if (line == "baud") {
    // No line attached gives "unknown"; a line that cannot tell its speed gives "0".
    const auto baud = lineBaud();
    out = baud ? std::to_string(*baud) : "unknown";
  } else if (line == "status") {
    out = "heard " + std::to_string(heard_) + " bytes";
  } else if (line == "help") {
    out = "say TEXT | cts on|off | baud | status | quit";
  } else {
    return false;
  }
  if (reply) *reply = out;
  return true;
}

}  // namespace tsst::echosim
