#pragma once
// The base of every serial peer's link: its port, the receive drain that hands what has arrived
// to the peer's parser in bounded slices (a stream of reports never holds the event loop for
// long; the rest follows on the next event or tick), an optional receive timer beside the
// port's receive event, and the port's line-error, CTS and hang-up events. A peer's link derives from it
// and supplies the parser; its simulator speaks the same protocol over an in-process line or a
// pseudo-terminal.
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "platform/host/host.h"
#include "platform/serial/serial_port.h"

namespace tsst::serial {

// Text of a line-error event ("Framing Error"); nullptr for the receive and CTS events.
const char* commEventText(int event);

class DeviceLink {
 public:
  // receiveTimerMs: the interval of the receive timer (0: the port's receive events alone).
  explicit DeviceLink(int receiveTimerMs = 0);
  virtual ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  SerialPort& port() { return port_; }
  const SerialPort& port() const { return port_; }
  // Runs the drain on each tick once enabled.
  Timer receiveTimer;

  // Characters one receive event or tick hands to the parser at most.
  static constexpr int kDrainLimit = 256;
  // Calls parseOne() until nothing waits (or kDrainLimit calls). A parser that fails loses its
  // report; the link goes on (onParseError is told). Never nested: called while a drain runs
  // (a handler let events run), it returns at once and the running drain takes what waits.
  void drain();
  // A drain is under way.
  bool draining() const { return draining_; }

  // Takes one waiting character from the port (whatever InputLen is set to). When characters
  // were lost before it (the port's input buffer overran), onInputLost() is told first.
  std::optional<char> takeChar();

 protected:
  // Takes at most one character from the port and parses it.
  virtual void parseOne() = 0;
  virtual void onParseError(const std::exception& e) { (void)e; }
  // A line-error event (comEventFrame and the like).
  virtual void onLineError(int event) { (void)event; }
  // Characters were lost just before the one takeChar() is handing over: what the parser was
  // assembling is no whole report, nor is what follows up to the peer's next line or frame end.
  // Each parser drops both and takes the next whole one (LineAssembler::lost), so nothing is
  // ever read from the halves of two reports.
  virtual void onInputLost() {}
  // The CTS line changed.
  virtual void onCtsChanged() {}
  // The line hung up: its far end went away (a pseudo-terminal's peer closed it, a USB adapter
  // was unplugged). Told once; nothing more arrives until the port is opened again.
  virtual void onPortGone() {}
  // Ends the running drain after the character being parsed: the rest waits in the port for
  // the next receive event or tick, so a peer's costly line gives the event loop back first.
  void endDrain() { endDrain_ = true; }

 private:
  void onComm(int event);
  SerialPort port_;
  bool draining_ = false;
  bool endDrain_ = false;
};

// Assembles the ASCII lines of a peer: characters are taken one at a time, LF and the prompt
// characters "<" and ">" are dropped (and, where the peer asks for it, every character above a
// limit), CR ends a line and an empty line is no line. A line longer than any report the peer
// sends is dropped whole, so a flood of garbage never grows without bound.
class LineAssembler {
 public:
  explicit LineAssembler(size_t maxLength = 256, int dropAbove = 255)
      : maxLength_(maxLength), dropAbove_(dropAbove) {}
  // The line that c completes, if it completes one.
  std::optional<std::string> feed(char c);
  const std::string& pending() const { return buffer_; }
  void clear() {
    buffer_.clear();
    skipping_ = false;
  }
  // Characters were lost before the next one: the line under way is dropped, and so is the rest
  // of the line the next characters belong to; the line after its CR is taken.
  void lost() {
    buffer_.clear();
    skipping_ = true;
  }
  // Called with the first characters of each line dropped for its length.
  std::function<void(const std::string& start)> onOverlong;

 private:
  std::string buffer_;
  size_t maxLength_;
  int dropAbove_;
  bool skipping_ = false;  // the line under way is dropped up to its CR
};

}  // namespace tsst::serial
