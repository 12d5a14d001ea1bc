#pragma once
// One serial port, shaped like the serial control the screens were written against: a port
// number, a settings text ("9600,n,8,1"), DTR/RTS, reads of InputLen characters, the input and
// output counts, raw output, the CTS line and one OnComm handler that receives the receive,
// CTS-change and error events, and a hang-up of the line (comEvPortGone).
//
// Port n is the device at tsst::fs::serialPortPath(n) (TSST_HOME/ports/COMn, else
// /dev/ttyS(n-1)), opened exclusively so that two programs never share a line. Only a terminal
// line is a device: a serial line or a pseudo-terminal's slave, as the kernel lists its terminal
// drivers, and not the kernel's console. Anything else (/dev/null, /dev/ptmx, a watchdog,
// /dev/tty, /dev/console, the virtual consoles) is none, nor is a terminal that is some session's
// controlling terminal (a person's shell window, a login on the line), whatever link names them:
// the device the path leads to is judged before it is opened, it is left as it was and the port
// is unavailable, as a missing one. A device
// without modem lines (a pseudo-terminal) reads CTS as held. A pseudo-terminal carries whole
// bytes without parity, so there the parity and character size of the settings do not apply;
// a real serial port that refuses a setting raises comSetStateFailed. Unit tests may instead attach an
// in-process pair to a port number (InProcessLine below).
//
// Events are delivered through the Qt event loop, so they run in tsst::host().pumpEvents().
// A real serial line's CTS and error counters are polled every 20 ms with a host timer, so such
// a port must be closed before the host in force is replaced.
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/vb/vb.h"

namespace tsst::serial {

// OnComm event codes.
enum CommEvent : int {
  comEvReceive = 2,
  comEvCTS = 3,
  // Our own, which the serial control did not have: the line hung up (its far end went away).
  // Raised once; the port stays open, nothing more arrives and writes fail with
  // comPortUnavailable until it is closed and opened again.
  comEvPortGone = 100,
  comEventBreak = 1001,
  comEventCTSTO = 1002,
  comEventDSRTO = 1003,
  comEventFrame = 1004,
  comEventOverrun = 1006,
  comEventCDTO = 1007,
  comEventRxOver = 1008,
  comEventRxParity = 1009,
  comEventTxFull = 1010,
  comEventDCB = 1011,
};

// Errors raised by the port, with the numbers the serial control used.
enum CommError : int {
  comInvalidPropertyValue = 380,
  comInvalidPortNumber = 8002,
  comPortAlreadyOpen = 8005,
  comPortUnavailable = 8010,  // missing, or in use by another program
  comPortNotOpen = 8012,
  comSetStateFailed = 8015,
};

// A parsed settings text: "baud,parity,data,stop", parity one of n/o/e/m/s in any case.
struct LineSettings {
  int baud = 9600;
  char parity = 'n';  // lower case
  int dataBits = 8;
  int stopBits = 1;
  // nullopt for a text that is not a valid settings text.
  static std::optional<LineSettings> parse(const std::string& text);
  bool operator==(const LineSettings&) const = default;
};

// An open device under a port. Implemented by the tty backend and the in-process pair.
class Device {
 public:
  virtual ~Device() = default;
  virtual bool configure(const LineSettings& s, std::string* error) = 0;
  // Everything received so far, without waiting.
  virtual std::string readAvailable() = 0;
  // Queues bytes for output; false when the device refused them (gone).
  virtual bool write(const std::string& bytes) = 0;
  // Bytes written but not yet sent.
  virtual int pendingOutput() = 0;
  // nullopt: the device has no modem lines.
  virtual std::optional<bool> cts() = 0;
  virtual void setDtr(bool on) = 0;
  virtual void setRts(bool on) = 0;
  virtual void discardInput() = 0;
  virtual void discardOutput() = 0;
  // Line errors (comEventFrame and the like) seen since the last call.
  virtual std::vector<int> takeLineErrors() { return {}; }
  // Set by the port: called (from the event loop) when bytes arrive or modem lines change.
  std::function<void()> onActivity;
  // Set by the port: called (from the event loop) once when the line hung up.
  std::function<void()> onGone;
};

class SerialPort : public QObject {
  Q_OBJECT
 public:
  explicit SerialPort(QObject* parent = nullptr);
  ~SerialPort() override;

  // Port number (1..255). Changing it while open raises comPortAlreadyOpen.
  void setCommPort(int n);
  int commPort() const { return port_; }

  // "9600,n,8,1" and its like. Invalid text raises comInvalidPropertyValue. Applied at once
  // when open.
  void setSettings(const std::string& text);
  std::string settings() const { return settingsText_; }

  // Opens or closes the port. Opening raises comPortAlreadyOpen, comInvalidPortNumber or
  // comPortUnavailable (missing or busy device) as a vb::Error with source "SerialPort".
  void setPortOpen(bool open);
  bool portOpen() const { return device_ != nullptr; }
  // As setPortOpen(true) without raising; the error is kept in *error.
  bool open(std::string* error = nullptr);
  void close();

  void setDTREnable(bool on);
  bool dtrEnable() const { return dtr_; }
  void setRTSEnable(bool on);
  bool rtsEnable() const { return rts_; }
  // Only "none" (0) is used by the station; kept for completeness of the shape.
  void setHandshaking(int mode) { handshaking_ = mode; }
  int handshaking() const { return handshaking_; }
  // NUL characters are dropped from the input while on.
  void setNullDiscard(bool on) { nullDiscard_ = on; }
  bool nullDiscard() const { return nullDiscard_; }
  // Characters one read takes; 0 reads everything waiting.
  void setInputLen(int n) { inputLen_ = n < 0 ? 0 : n; }
  int inputLen() const { return inputLen_; }
  // 0: no receive events; n >= 1: a receive event when at least n characters wait.
  void setRThreshold(int n) { rThreshold_ = n < 0 ? 0 : n; }
  int rThreshold() const { return rThreshold_; }

  // The input buffer holds at most this many characters. On an overrun the oldest are dropped,
  // as a UART's receive FIFO loses characters, and a comEventRxOver event follows (once for a
  // run of dropped characters).
  static constexpr size_t kInBufferSize = 64 * 1024;
  // Characters dropped by overruns since the port was opened.
  uint64_t overrunCount() const { return overruns_; }
  // Characters were dropped by an overrun just before the first of those the last input() took:
  // they do not go on what came before them. Each input() sets it anew.
  bool inputFollowsLoss() const { return inputFollowsLoss_; }

  // Characters waiting to be read. 0 when closed.
  int inBufferCount();
  // Setting the input count to 0 discards the input.
  void clearInput();
  // Characters written and not yet sent. Raises comPortNotOpen when closed.
  int outBufferCount();
  void clearOutput();
  // Takes up to InputLen characters (all when 0). Raises comPortNotOpen when closed.
  std::string input();
  // Writes the bytes as they are. Raises comPortNotOpen when closed.
  void output(const std::string& bytes);

  // The CTS line: held on a device without modem lines; false when closed.
  bool ctsHolding();
  // The last event delivered.
  int commEvent() const { return lastEvent_; }

  // The one event handler, as OnComm.
  void setOnComm(std::function<void(int event)> handler) { onComm_ = std::move(handler); }

 private:
  void fill();
  void activity();
  void pollModem();
  void raise(int event);
  void postReceive();
  void postOverrun();
  void postGone();
  void store(const std::string& got);
  void clearBuffer();
  size_t waiting() const { return inbuf_.size() - inHead_; }
  vb::Error error(int number, const std::string& text) const;

  int port_ = 1;
  std::string settingsText_ = "9600,n,8,1";
  LineSettings settings_;
  bool dtr_ = false, rts_ = false, nullDiscard_ = false;
  int handshaking_ = 0, inputLen_ = 0, rThreshold_ = 0;
  std::unique_ptr<Device> device_;
  // Received characters: those before inHead_ were already taken. Taking a character moves the
  // head; the taken front is dropped once it is the larger part, so each character costs O(1).
  std::string inbuf_;
  size_t inHead_ = 0;
  uint64_t overruns_ = 0;
  bool lossAtHead_ = false;  // characters were dropped just before the first one waiting
  bool inputFollowsLoss_ = false;
  uint64_t taken_ = 0;  // characters taken by input(), to see whether a receive handler took any
  bool lastCts_ = false;
  bool receivePosted_ = false;
  bool overrunPosted_ = false;
  int lastEvent_ = 0;
  std::unique_ptr<Timer> modemPoll_;
  std::function<void(int)> onComm_;
};

// For tests: called with the port's number once its device is judged to be a line, just before
// it is opened; false leaves the device unopened and the port unavailable, as a missing one.
// An empty hook (the default) lets every line open.
void setDeviceOpenHookForTests(std::function<bool(int port)> hook);
// For tests: the folder that stands for /proc when the kernel's terminal tables are read
// (tty/drivers, its terminal drivers, and consoles, its consoles); empty reads /proc again. A
// folder without them is a machine whose /proc hides them.
void setKernelTablesForTests(const std::string& folder);

// ---- The in-process line for unit tests ----

// The far end of an in-process line: what a simulated device does with the port.
class InProcessLine {
 public:
  // Attaches a line to port number n for this process: opening COMn then uses this line
  // instead of a device file. Detached when the returned object goes.
  static std::shared_ptr<InProcessLine> attach(int portNumber);
  ~InProcessLine();

  int portNumber() const { return port_; }
  bool portIsOpen() const;
  // The settings the port applied last, and its DTR/RTS.
  LineSettings settings() const;
  bool dtr() const;
  bool rts() const;

  // Sends bytes to the port (they arrive through the event loop).
  void send(const std::string& bytes);
  // Takes what the port has written so far.
  std::string takeReceived();
  // Called synchronously whenever the port writes (the bytes are already in the received
  // buffer). A simulator answers from here.
  std::function<void(const std::string& bytes)> onReceive;

  // The CTS line the port sees (held by default).
  void setCts(bool on);
  // While stalled, the port's output stays queued (an unplugged adapter); releasing delivers it.
  void setStalled(bool stalled);
  // Reports a line error event (comEventFrame and the like) to the port.
  void injectLineError(int event);

  struct State;

 private:
  friend class SerialPort;
  explicit InProcessLine(int port);
  int port_;
  std::shared_ptr<State> state_;
};

}  // namespace tsst::serial
