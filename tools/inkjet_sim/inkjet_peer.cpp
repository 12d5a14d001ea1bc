/*
 * Cuts the incoming bytes into frames and decides for each frame whether to reply. receive keeps a
 * partly read frame between calls and hands a finished one to frameDone, which records it, counts
 * it under its command character and only then applies the answer settings. The console changes
 * the same settings through command, so a change takes effect with the next frame that completes.
 */
#include "tools/inkjet_sim/inkjet_peer.h"

#include <cstdio>
#include <utility>

#include "devices/api/inkjet_protocol.h"

namespace tsst::inkjetsim {

namespace {

// A frame longer than any the station sends is noise.
constexpr size_t kMostFrame = 128;

}  // namespace

std::string ReceivedFrame::bytes() const {
  return std::string(1, inkjet::kEsc) + command + payload + inkjet::kEot;
}

// The bytes are read as unsigned so that one from 0x80 up prints as two hex digits and not as a
// negative number. ESC d07 EOT becomes <1B>d07<04>.
std::string InkJetPeer::show(const std::string& bytes) {
  std::string out;
  char hex[8];
  for (unsigned char b : bytes) {
    if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    } else {
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      out += hex;
    }
  }
  return out;
}

void InkJetPeer::receive(const std::string& bytes) {
  for (char c : bytes) {
    if (c == inkjet::kEsc) {
      // An ESC in mid-frame starts over: the bytes before it are logged but reach neither frames_
      // nor the send counts.
      if (inFrame_ && !pending_.empty()) log("dropped an unfinished frame: " + show(pending_));
      inFrame_ = true;
      pending_.clear();
      continue;
    }
    if (!inFrame_) continue;
    if (c == inkjet::kEot) {
      frameDone();
      continue;
    }
    // 128 bytes may stand between ESC and EOT. One more drops the frame, and the rest of it is
    // ignored until the next ESC.
    if (pending_.size() >= kMostFrame) {
      log("dropped a frame too long");
      inFrame_ = false;
      pending_.clear();
      continue;
    }
    pending_ += c;
  }
}

void InkJetPeer::frameDone() {
  inFrame_ = false;
  // ESC directly followed by EOT has no command character to read, so it is neither recorded nor
  // answered.
  if (pending_.empty()) return;
  ReceivedFrame f{pending_[0], pending_.substr(1)};
  pending_.clear();
  frames_.push_back(f);
  // Counted before the decision, so unanswered sends count too: with answerFrom_ at 3, sends 1 and
  // 2 get nothing and the third a reply.
  const int sent = ++sends_[f.command];
  const bool answers = !silent_ && !muted_.count(f.command) && sent >= answerFrom_;
  log("RX " + show(f.bytes()) + (answers ? "" : "  (no answer)"));
  if (!answers) return;
  // Only answered frames use up the limit. From 2 it goes to 1, then 0; that second frame still
  // gets its reply below, and silence starts with the next.
  if (answersLeft_ > 0 && --answersLeft_ == 0) {
    silent_ = true;
    answersLeft_ = -1;
    log("answered its last frame: silent from now on");
  }
  std::string reply = std::string(1, f.command) + "0";
  if (f.command == inkjet::kCheckCartridge && cartridge_ != 0) reply += cartridge_;
  send(reply + inkjet::kEot);
}

std::vector<std::string> InkJetPeer::frameBytes() const {
  std::vector<std::string> out;
  for (const auto& f : frames_) out.push_back(f.bytes());
  return out;
}

bool InkJetPeer::command(const std::string& line, std::string* reply) {
  std::string out;
  auto arg = [&](size_t at) { return line.size() > at ? line.substr(at) : std::string(); };
  try {
    if (line == "silent on" || line == "silent off") {
      silent_ = line == "silent on";
      // Drops a count left by "answers N", which would otherwise silence the printer again later.
      answersLeft_ = -1;
    } else if (line.rfind("answers ", 0) == 0) {
      const int n = std::stoi(arg(8));
      if (n < 1) return false;
      answerOnly(n);
    } else if (line.rfind("from ", 0) == 0) {
      answerFrom_ = std::stoi(arg(5));
      // The counts restart, so N is measured from this command on.
      sends_.clear();
    } else if (line.rfind("mute ", 0) == 0 && line.size() == 6) {
      muted_.insert(line[5]);
    } else if (line.rfind("unmute ", 0) == 0 && line.size() == 8) {
      muted_.erase(line[7]);
    } else if (line == "cartridge none") {
      cartridge_ = 0;
    } else if (line.rfind("cartridge ", 0) == 0 && line.size() == 11) {
      cartridge_ = line[10];
    } else if (line.rfind("late ", 0) == 0) {
      setAnswerDelay(std::stoi(arg(5)));
    } else if (line == "frames") {
      for (const auto& f : frames_) out += (out.empty() ? "" : " | ") + show(f.bytes());
    } else if (line == "clear") {
      frames_.clear();
      sends_.clear();
    } else if (line == "baud") {
      const auto b = lineBaud();
      out = b ? std::to_string(*b) : "unknown";
    } else if (line == "help") {
      out = "silent on|off, from N (answer each command from its N-th send), mute C, unmute C, "
            "answers N (answer N more frames, then nothing), cartridge C|none (third character "
            "of the '#' answer), late MS, frames, clear, baud, quit";
    } else {
      return false;
    }
  } catch (const std::exception&) {
    // std::stoi throws on text that is no number or out of range, before the setting is assigned,
    // so the old value stays.
    return false;
  }
  if (reply) *reply = out;
  return true;
}

}  // namespace tsst::inkjetsim
