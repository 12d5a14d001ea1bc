#pragma once
// A stand-in for the remote operator station, so the station's remote link can be tried
// without one. It sends command lines ended by CR ("G=12.5", "D10", EOT "1", ...) as an
// operator types them at its console or a test scripts them, and records every line the
// station sends back (each ended by CR LF).
#include <string>
#include <vector>

#include "tools/sim_common/simulated_peer.h"

namespace tsst::remotesim {

class RemoteSimulator : public sim::SimulatedPeer {
 public:
  // Bytes from the station; every CR LF line is logged and kept in receivedLines().
  void receive(const std::string& bytes) override;

  // An operator command: send TEXT (TEXT and CR), raw TEXT (as it stands), id (EOT "1" CR),
  // lines, clear, baud, help. In TEXT, "^D" stands for EOT, "\r" for CR and "\n" for LF.
  // Returns false for an unknown command; *reply gets a short answer.
  bool command(const std::string& line, std::string* reply = nullptr) override;

  // A command line: text, then CR.
  void sendLine(const std::string& text) { sendRaw(text + "\r"); }
  // Bytes as they stand (a broken line, blanks, LF, the prompt characters).
  void sendRaw(const std::string& bytes);

  // The lines received, without their CR LF.
  const std::vector<std::string>& receivedLines() const { return received_; }
  void clearReceived() { received_.clear(); }

 private:
  std::string buffer_;
  std::vector<std::string> received_;
};

// The station's link reaches it as every simulated peer: InProcessLink(sim, n) for tests,
// PtyLink on TSST_HOME/ports/COMn.
using InProcessLink = sim::InProcessLink;
using PtyLink = sim::PtyLink;

}  // namespace tsst::remotesim
