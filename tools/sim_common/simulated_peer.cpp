/*
 * Holds what the peers have in common: sending with an optional delay, callbacks that do nothing
 * while unset, and the link that joins a peer to an in-process line. The link fills in the
 * callbacks when made and clears them when destroyed, so the peer must outlive it.
 */
#include "tools/sim_common/simulated_peer.h"

#include <QObject>
#include <QTimer>

#include "platform/serial/serial_port.h"

namespace tsst::sim {

std::string unescapeConsole(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // At the last character this holds just one character and matches no escape, so a lone "^" or
    // backslash at the end is kept.
    const std::string two = text.substr(i, 2);
    if (two == "^D") {
      out += '\x04';
    } else if (two == "\\r") {
      out += '\r';
    } else if (two == "\\n") {
      out += '\n';
    } else {
      out += text[i];
      continue;
    }
    // Skips the escape's second character: "^D1" gives EOT and then "1".
    ++i;
  }
  return out;
}

SimulatedPeer::SimulatedPeer() : delayed_(std::make_unique<QObject>()) {}

SimulatedPeer::~SimulatedPeer() = default;

void SimulatedPeer::send(const std::string& bytes) {
  // Without a delay the sink runs inside this call; with one, the sink is looked up when the timer
  // fires, so an answer is dropped if the link has gone meanwhile.
  if (delayMs_ <= 0) {
    if (sink_) sink_(bytes);
    return;
  }
  // Answers still on their way when the peer goes are dropped with delayed_.
  QTimer::singleShot(delayMs_, delayed_.get(), [this, bytes] {
    if (sink_) sink_(bytes);
  });
}

void SimulatedPeer::log(const std::string& text) const {
  if (log_) log_(text);
}

std::optional<int> SimulatedPeer::lineBaud() const {
  if (!lineBaud_) return std::nullopt;
  return lineBaud_();
}

void SimulatedPeer::sendCts(bool on) const {
  if (ctsSink_) ctsSink_(on);
}

InProcessLink::InProcessLink(SimulatedPeer& peer, int portNumber)
    : peer_(peer), line_(serial::InProcessLine::attach(portNumber)) {
  serial::InProcessLine* line = line_.get();
  line->onReceive = [this](const std::string& bytes) { peer_.receive(bytes); };
  peer_.setSink([line](const std::string& bytes) { line->send(bytes); });
  peer_.setLineBaud([line] { return line->settings().baud; });
  peer_.setCtsSink([line](bool on) { line->setCts(on); });
}

InProcessLink::~InProcessLink() {
  peer_.setSink(nullptr);
  peer_.setLineBaud(nullptr);
  peer_.setCtsSink(nullptr);
  // The line is shared and may outlive this link, while its callback refers to this object.
  line_->onReceive = nullptr;
}

}  // namespace tsst::sim
