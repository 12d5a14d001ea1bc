#include "platform/serial/device_link.h"

#include "platform/host/termination.h"

namespace tsst::serial {

const char* commEventText(int event) {
  switch (event) {
    case comEventBreak: return "Break Received";
    case comEventCTSTO: return "CTS Timeout";
    case comEventDSRTO: return "DSR Timeout";
    case comEventFrame: return "Framing Error";
    case comEventOverrun: return "Overrun Error";
    case comEventCDTO: return "Carrier Detect Timeout";
    case comEventRxOver: return "Receive Buffer Overflow";
    case comEventRxParity: return "Parity Error";
    case comEventTxFull: return "Transmit Buffer Full";
    case comEventDCB: return "Error retrieving DCB";
    default: return nullptr;
  }
}

DeviceLink::DeviceLink(int receiveTimerMs) : receiveTimer(receiveTimerMs) {
  receiveTimer.setOnTick([this] { drain(); });
  port_.setOnComm([this](int event) { onComm(event); });
}

DeviceLink::~DeviceLink() {
  port_.setOnComm({});
  if (port_.portOpen()) port_.close();
}

void DeviceLink::onComm(int event) {
  switch (event) {
    case comEvReceive:
      drain();
      return;
    case comEvCTS:
      onCtsChanged();
      return;
    case comEvPortGone:
      onPortGone();
      return;
    default:
      if (commEventText(event)) onLineError(event);
  }
}

void DeviceLink::drain() {
  // A report's handling may let events run (the drive's position refreshes the screens); the
  // receive event or tick run there must not parse the next report inside this one, or a stream
  // of reports nests one handling in another until the stack runs out. What arrived meanwhile
  // waits in the port, in order, and this loop takes it once the handling has returned.
  if (draining_) return;
  draining_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{draining_};
  endDrain_ = false;
  for (int i = 0; i < kDrainLimit; ++i) {
    // Once the program is ending no further report is handled: its handling would count, print
    // or send for an end that is nobody's answer.
    if (programEnding()) return;
    if (!port_.portOpen() || port_.inBufferCount() == 0) return;
    try {
      parseOne();
    } catch (const std::exception& e) {
      onParseError(e);
    }
    if (endDrain_) return;
  }
}

std::optional<char> DeviceLink::takeChar() {
  if (!port_.portOpen() || port_.inBufferCount() == 0) return std::nullopt;
  const int before = port_.inputLen();
  if (before != 1) port_.setInputLen(1);
  const std::string got = port_.input();
  if (before != 1) port_.setInputLen(before);
  if (got.empty()) return std::nullopt;
  if (port_.inputFollowsLoss()) onInputLost();
  return got[0];
}

std::optional<std::string> LineAssembler::feed(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (c == 10 || c == '<' || c == '>' || c > dropAbove_) return std::nullopt;
  if (c != 13) {
    if (skipping_) return std::nullopt;
    if (buffer_.size() >= maxLength_) {
      skipping_ = true;
      if (onOverlong) onOverlong(buffer_.substr(0, 40));
      buffer_.clear();
      return std::nullopt;
    }
    buffer_ += ch;
    return std::nullopt;
  }
  if (skipping_) {
    skipping_ = false;
    return std::nullopt;
  }
  if (buffer_.empty()) return std::nullopt;
  std::string line = std::move(buffer_);
  buffer_.clear();
  return line;
}

}  // namespace tsst::serial
