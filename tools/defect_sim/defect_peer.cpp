/*
 * Plays a serial button board driven from two sides: receive() takes the station's characters,
 * command() the operator's words. Both build their lines through sendLine(), which applies mute,
 * noise and split as they stand at that moment, so a setting affects only what is sent after it.
 * Raw text goes around all three.
 */
#include "tools/defect_sim/defect_peer.h"

#include <algorithm>

#include "platform/host/host.h"

namespace tsst::defectsim {

void DefectBoardPeer::receive(const std::string& bytes) {
  for (char c : bytes) {
    received_ += c;
    // One time is stored per character, so receivedAt()[i] belongs to received()[i]; the two must
    // grow together.
    receivedAt_.push_back(host().nowMs());
    if (c == 'V') {
      ++versionRequests_;
      log("RX V");
      if (!mute_) sendLine(version_);
    } else if (c == 'R') {
      ++resets_;
      log("RX R");
    } else {
      log("RX " + std::string(1, c));
    }
  }
}

void DefectBoardPeer::sendLine(const std::string& text) {
  if (mute_) return;
  std::string bytes;
  if (noise_) {
    // The prompt characters and line feeds the link must drop, around and inside the line.
    const size_t half = text.size() / 2;
    // "KS500" has half = 2 and becomes "<KS\n500>\r\n", ten characters.
    bytes = "<" + text.substr(0, half) + "\n" + text.substr(half) + ">\r\n";
  } else {
    bytes = text + "\r";
  }
  log("TX " + text);
  if (split_ == 0) {
    send(bytes);
    return;
  }
  // The last piece may be shorter: those ten characters with split 3 go out as 3, 3, 3 and 1. A
  // split of 0 must return earlier, or i would never advance.
  for (size_t i = 0; i < bytes.size(); i += split_) send(bytes.substr(i, split_));
}

void DefectBoardPeer::sendRaw(const std::string& bytes) {
  log("TX raw " + bytes);
  send(bytes);
}

bool DefectBoardPeer::command(const std::string& line, std::string* reply) {
  std::string out;
  const auto space = line.find(' ');
  const std::string word = line.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  // Any word but "on" or "off" leaves the flag as it was and makes the command fail.
  auto onOff = [&](bool& flag) {
    if (rest != "on" && rest != "off") return false;
    flag = rest == "on";
    return true;
  };
  if (word == "ks" || word == "ke") {
    if (rest.empty()) return false;
    sendMark(word == "ks" ? "KS" : "KE", rest);
  } else if (word == "mark") {
    const auto gap = rest.find(' ');
    // Checked before the first send, so a mark with one count sends nothing.
    if (gap == std::string::npos) return false;
    sendMark("KS", rest.substr(0, gap));
    sendMark("KE", rest.substr(gap + 1));
  } else if (word == "junk") {
    sendLine(rest);
  } else if (word == "raw") {
    sendRaw(sim::unescapeConsole(rest));
  } else if (word == "noise") {
    if (!onOff(noise_)) return false;
  } else if (word == "mute") {
    if (!onOff(mute_)) return false;
  } else if (word == "split") {
    // Clamped before the cast, since a negative number would turn into a huge size_t; text that is
    // no number gives 0, whole lines.
    split_ = static_cast<size_t>(std::max(0, std::atoi(rest.c_str())));
  } else if (word == "version") {
    version_ = rest;
  } else if (line == "received") {
    out = received_;
  } else if (line == "resets") {
    out = std::to_string(resets_);
  } else if (line == "baud") {
    const auto baud = lineBaud();
    out = baud ? std::to_string(*baud) : "unknown";
  } else if (line == "help") {
    out =
        "ks N | ke N | mark S E | junk TEXT | raw TEXT (\\r CR, \\n LF) | noise on|off | "
        "split N | mute on|off | version TEXT | received | resets | baud | quit";
  } else {
    return false;
  }
  if (reply) *reply = out;
  return true;
}

}  // namespace tsst::defectsim
