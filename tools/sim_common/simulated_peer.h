#pragma once
// What every simulated peer shares, so that a new one writes only its protocol: the bytes the
// station sends come in through receive(), its answers go out through send(), and the operator's
// commands through command() (its "help" lists them). The peer is attached to the station
// either in process, over a serial::InProcessLine (InProcessLink, for tests), or on a
// pseudo-terminal linked as TSST_HOME/ports/COMn (PtyLink, for the programs and for tests that
// want a real device file). Either attachment tells the peer the baud rate the station set;
// the in-process one also carries the peer's CTS to the station's port.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace tsst::serial {
class InProcessLine;
}

namespace tsst::sim {

class SimulatedPeer {
 public:
  SimulatedPeer();
  virtual ~SimulatedPeer();
  SimulatedPeer(const SimulatedPeer&) = delete;
  SimulatedPeer& operator=(const SimulatedPeer&) = delete;

  // Bytes from the station.
  virtual void receive(const std::string& bytes) = 0;
  // An operator command: false for an unknown one; *reply gets a short answer.
  virtual bool command(const std::string& line, std::string* reply = nullptr) = 0;

  // Where the peer's bytes go (its line, or a test's buffer).
  void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }
  // Where its log lines go.
  void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
  // The baud rate the station's side of the line is set to. Unset: not known.
  void setLineBaud(std::function<int()> baud) { lineBaud_ = std::move(baud); }
  // Where the peer's CTS output goes (the station port's CTS input).
  void setCtsSink(std::function<void(bool)> sink) { ctsSink_ = std::move(sink); }
  // Every answer leaves this long (real time) after it is sent: a slow peer.
  void setAnswerDelay(int ms) { delayMs_ = ms; }

 protected:
  void send(const std::string& bytes);
  void log(const std::string& text) const;
  std::optional<int> lineBaud() const;
  void sendCts(bool on) const;

 private:
  std::function<void(const std::string&)> sink_, log_;
  std::function<int()> lineBaud_;
  std::function<void(bool)> ctsSink_;
  int delayMs_ = 0;
  std::unique_ptr<QObject> delayed_;  // owns the answers still on their way
};

// The consoles' escapes in a typed text: "^D" for EOT, "\r" for CR and "\n" for LF.
std::string unescapeConsole(const std::string& text);

// Attaches a peer to port number n of this process: the station's port n then reaches it
// without a device file. What the port writes also stays in line() for a test to take.
class InProcessLink {
 public:
  InProcessLink(SimulatedPeer& peer, int portNumber);
  ~InProcessLink();
  InProcessLink(const InProcessLink&) = delete;
  InProcessLink& operator=(const InProcessLink&) = delete;
  serial::InProcessLine& line() { return *line_; }

 private:
  SimulatedPeer& peer_;
  std::shared_ptr<serial::InProcessLine> line_;
};

// Attaches a peer to a pseudo-terminal whose station side is linked as TSST_HOME/ports/COMn, so
// the station opens COMn as it would a real port. A pseudo-terminal has no modem lines: the
// station reads its CTS as held whatever the peer says.
class PtyLink {
 public:
  // initialBaud: the station side's speed until the station sets its own (0: as it comes).
  explicit PtyLink(SimulatedPeer& peer, int initialBaud = 0);
  ~PtyLink();  // removes the link it made
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;

  // Opens the pseudo-terminal (raw) and links it as COMn. An existing link of that name is
  // replaced only when it is a symbolic link. False with *error.
  bool open(int portNumber, std::string* error = nullptr);
  std::string devicePath() const { return device_; }
  std::string linkPath() const { return link_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string device_, link_;
};

}  // namespace tsst::sim
