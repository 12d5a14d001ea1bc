#pragma once
// The ink-jet marking printer at 115200,E,7,1. It takes frames of ESC, a command character, a
// payload and EOT (anything outside a frame is dropped), logs each and answers with the command
// character, "0" and EOT; the cartridge check's answer carries a settable cartridge character
// third. It can stay silent, answer a command only from its n-th send, keep silent to one
// command, answer a few frames more and then fall silent, or answer late. Commands: silent
// on|off, from N, mute C, unmute C, answers N, cartridge C|none, late MS, frames, clear, baud,
// help.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/sim_common/simulated_peer.h"

namespace tsst::inkjetsim {

struct ReceivedFrame {
  char command = 0;
  std::string payload;
  std::string bytes() const;  // the whole frame as sent
};

class InkJetPeer : public sim::SimulatedPeer {
 public:
  void receive(const std::string& bytes) override;
  bool command(const std::string& line, std::string* reply = nullptr) override;

  const std::vector<ReceivedFrame>& frames() const { return frames_; }
  // Every frame's bytes, oldest first.
  std::vector<std::string> frameBytes() const;
  void clearFrames() { frames_.clear(); }

  // Answers nothing at all.
  void setSilent(bool silent) { silent_ = silent; }
  // Each command is answered only from its n-th send on (1: at once).
  void setAnswerFrom(int n) { answerFrom_ = n; }
  // One command is never answered.
  void mute(char command) { muted_.insert(command); }
  // It answers again, the next n frames it would answer, then nothing (silent on).
  void answerOnly(int n) {
    silent_ = false;
    answersLeft_ = n;
  }
  // The cartridge check's third reply character ("0" valid, "8" not valid; 0: none, a reply of
  // two characters).
  void setCartridge(char c) { cartridge_ = c; }

 private:
  void frameDone();
  static std::string show(const std::string& bytes);

  bool inFrame_ = false;
  std::string pending_;
  std::vector<ReceivedFrame> frames_;
  std::map<char, int> sends_;
  bool silent_ = false;
  int answerFrom_ = 1;
  std::set<char> muted_;
  // Answers left before it falls silent (negative: no limit).
  int answersLeft_ = -1;
  char cartridge_ = '0';
};

}  // namespace tsst::inkjetsim
