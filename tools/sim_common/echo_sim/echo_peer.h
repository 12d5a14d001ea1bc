#pragma once
// The smallest simulated peer: it sends back every byte the station writes (in upper case when
// asked), so a serial path can be tried end to end and the simulator skeleton has a peer of its
// own to be tested with. Commands: say TEXT, cts on|off, baud, status, help.
#include <string>

#include "tools/sim_common/simulated_peer.h"

namespace tsst::echosim {

class EchoPeer : public sim::SimulatedPeer {
 public:
  explicit EchoPeer(bool upperCase = false) : upperCase_(upperCase) {}
  void receive(const std::string& bytes) override;
  bool command(const std::string& line, std::string* reply = nullptr) override;

 private:
  bool upperCase_;
  size_t heard_ = 0;
};

}  // namespace tsst::echosim
