#pragma once
// A stand-in for the defect-marking button board, so the station's board link can be tried
// without one. On command it sends a mark, "KS" (defect start) or "KE" (defect end) with a
// count and CR; it answers "V" with its identification line (beginning "Manual Defect") and
// takes "R" (reset) without a reply. To try the link's tolerance it can wrap its lines in "<",
// ">" and LF, send junk lines, split a line over several writes, and stay mute. It notes every
// character it receives with the host clock's time.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim_common/simulated_peer.h"

namespace tsst::defectsim {

class DefectBoardPeer : public sim::SimulatedPeer {
 public:
  static constexpr const char* kDefaultVersion = "Manual Defect Board V2.1";

  void receive(const std::string& bytes) override;
  // ks N | ke N | mark S E | junk TEXT | raw TEXT (\r CR, \n LF) | noise on|off | split N |
  // mute on|off | version TEXT | received | resets | baud | help.
  bool command(const std::string& line, std::string* reply = nullptr) override;

  // A board line: text, then CR, wrapped in noise and cut into pieces as set.
  void sendLine(const std::string& text);
  void sendMark(const std::string& message, const std::string& count) { sendLine(message + count); }
  void sendRaw(const std::string& bytes);

  void setNoise(bool on) { noise_ = on; }
  // Each line goes out in writes of at most n characters (0: whole).
  void setSplit(size_t n) { split_ = n; }
  void setMute(bool on) { mute_ = on; }
  void setVersion(std::string text) { version_ = std::move(text); }

  // What the station sent, and when each character came.
  const std::string& received() const { return received_; }
  const std::vector<int64_t>& receivedAt() const { return receivedAt_; }
  int resets() const { return resets_; }
  int versionRequests() const { return versionRequests_; }

 private:
  bool noise_ = false;
  bool mute_ = false;
  size_t split_ = 0;
  std::string version_ = kDefaultVersion;
  std::string received_;
  std::vector<int64_t> receivedAt_;
  int resets_ = 0;
  int versionRequests_ = 0;
};

using InProcessLink = sim::InProcessLink;
using PtyLink = sim::PtyLink;

}  // namespace tsst::defectsim
