#include "platform/serial/serial_port.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/fs/paths.h"
#include "platform/host/termination.h"

namespace tsst::serial {

// ---- Settings text ----

std::optional<LineSettings> LineSettings::parse(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) parts.push_back(vb::Trim(part));
  if (parts.size() != 4) return std::nullopt;
  for (size_t i : {0u, 2u, 3u})
    if (parts[i].empty() || !std::all_of(parts[i].begin(), parts[i].end(), ::isdigit))
      return std::nullopt;
  if (parts[1].size() != 1) return std::nullopt;
  LineSettings s;
  try {
    s.baud = std::stoi(parts[0]);
    s.dataBits = std::stoi(parts[2]);
    s.stopBits = std::stoi(parts[3]);
  } catch (...) {
    return std::nullopt;
  }
  s.parity = static_cast<char>(std::tolower(static_cast<unsigned char>(parts[1][0])));
  if (std::string("noems").find(s.parity) == std::string::npos) return std::nullopt;
  if (s.dataBits < 5 || s.dataBits > 8 || (s.stopBits != 1 && s.stopBits != 2) || s.baud <= 0)
    return std::nullopt;
  return s;
}

namespace {

// ---- termios backend ----

speed_t speedOf(int baud) {
  switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
  }
}

constexpr size_t kReadPerCall = 4096;

class TtyDevice : public Device {
 public:
  TtyDevice(int fd, bool pseudoTerminal) : fd_(fd), pseudoTerminal_(pseudoTerminal) {
    readNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
    QObject::connect(readNotifier_, &QSocketNotifier::activated, [this] {
      // Woken by bytes, by a hang-up, or with nothing to read at all (a receive event took the
      // bytes before this watch looked). A read cannot tell a hang-up from a live line with
      // nothing waiting (both read 0 bytes, the line being set to return at once); the line's
      // state can. A hung-up line stays readable for ever: stop listening to it and say so.
      // Each callback comes last: the port may close and delete this device in it.
      if (hungUp()) {
        readNotifier_->setEnabled(false);
        if (onGone) onGone();
        return;
      }
      if (onActivity) onActivity();
    });
    writeNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Write);
    writeNotifier_->setEnabled(false);
    QObject::connect(writeNotifier_, &QSocketNotifier::activated, [this] { flush(); });
    int bits = 0;
    hasModem_ = ioctl(fd_, TIOCMGET, &bits) == 0;
    serial_icounter_struct c{};
    hasCounters_ = ioctl(fd_, TIOCGICOUNT, &c) == 0;
    if (hasCounters_) counters_ = c;
  }
  ~TtyDevice() override {
    delete readNotifier_;
    delete writeNotifier_;
    ioctl(fd_, TIOCNXCL);
    flock(fd_, LOCK_UN);
    ::close(fd_);
  }

  bool configure(const LineSettings& s, std::string* error) override {
    termios t{};
    if (tcgetattr(fd_, &t) != 0) {
      if (error) *error = std::strerror(errno);
      return false;
    }
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CRTSCTS | CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    switch (pseudoTerminal_ ? 8 : s.dataBits) {
      case 5: t.c_cflag |= CS5; break;
      case 6: t.c_cflag |= CS6; break;
      case 7: t.c_cflag |= CS7; break;
      default: t.c_cflag |= CS8; break;
    }
    // A pseudo-terminal carries whole bytes only, without parity or a character size: asking
    // for them there would be refused, so they are not applicable.
    if (s.parity != 'n' && !pseudoTerminal_) {
      t.c_cflag |= PARENB;
      t.c_iflag |= INPCK;
      if (s.parity == 'o' || s.parity == 'm') t.c_cflag |= PARODD;
      if (s.parity == 'm' || s.parity == 's') t.c_cflag |= CMSPAR;
    }
    if (s.stopBits == 2) t.c_cflag |= CSTOPB;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    speed_t sp = speedOf(s.baud);
    if (sp == 0) {
      if (error) *error = "Unsupported speed";
      return false;
    }
    cfsetispeed(&t, sp);
    cfsetospeed(&t, sp);
    if (tcsetattr(fd_, TCSANOW, &t) != 0) {
      if (error) *error = std::strerror(errno);
      return false;
    }
    // tcsetattr succeeds when any part of the request was taken: read the line back so that a
    // port that refuses a setting says so.
    termios got{};
    if (tcgetattr(fd_, &got) != 0) {
      if (error) *error = std::strerror(errno);
      return false;
    }
    const tcflag_t mask = CSTOPB | CSIZE | PARENB | PARODD | CMSPAR;
    if ((got.c_cflag & mask) != (t.c_cflag & mask) || cfgetospeed(&got) != sp ||
        cfgetispeed(&got) != sp) {
      if (error) *error = "Setting refused by the device";
      return false;
    }
    return true;
  }

  std::string readAvailable() override {
    std::string out;
    char buf[4096];
    // A flood must not hold the event loop: one call takes at most a few kilobytes, the rest
    // waits in the kernel for the next call (the read notifier fires again at once).
    while (out.size() < kReadPerCall) {
      ssize_t r = ::read(fd_, buf, sizeof buf);
      if (r > 0) {
        out.append(buf, static_cast<size_t>(r));
        continue;
      }
      if (r < 0 && errno == EINTR) continue;
      break;
    }
    return out;
  }

  bool write(const std::string& bytes) override {
    pending_ += bytes;
    return flush();
  }

  int pendingOutput() override {
    flush();
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0) queued = 0;
    return static_cast<int>(pending_.size()) + queued;
  }

  std::optional<bool> cts() override {
    if (!hasModem_) return std::nullopt;
    int bits = 0;
    if (ioctl(fd_, TIOCMGET, &bits) != 0) return std::nullopt;
    return (bits & TIOCM_CTS) != 0;
  }
  void setDtr(bool on) override { modemBit(TIOCM_DTR, on); }
  void setRts(bool on) override { modemBit(TIOCM_RTS, on); }
  void discardInput() override { tcflush(fd_, TCIFLUSH); }
  void discardOutput() override {
    pending_.clear();
    writeNotifier_->setEnabled(false);
    tcflush(fd_, TCOFLUSH);
  }

  std::vector<int> takeLineErrors() override {
    std::vector<int> out;
    if (!hasCounters_) return out;
    serial_icounter_struct c{};
    if (ioctl(fd_, TIOCGICOUNT, &c) != 0) return out;
    if (c.brk != counters_.brk) out.push_back(comEventBreak);
    if (c.frame != counters_.frame) out.push_back(comEventFrame);
    if (c.overrun != counters_.overrun) out.push_back(comEventOverrun);
    if (c.buf_overrun != counters_.buf_overrun) out.push_back(comEventRxOver);
    if (c.parity != counters_.parity) out.push_back(comEventRxParity);
    counters_ = c;
    return out;
  }

  bool hasModem() const { return hasModem_; }

 private:
  // The far end went away: the line reports a hang-up (or an error), or refuses to count its
  // input with EIO. A live line with nothing waiting is none of these.
  bool hungUp() const {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
    int waiting = 0;
    return ioctl(fd_, FIONREAD, &waiting) != 0 && errno == EIO;
  }
  bool flush() {
    while (!pending_.empty()) {
      ssize_t w = ::write(fd_, pending_.data(), pending_.size());
      if (w > 0) {
        pending_.erase(0, static_cast<size_t>(w));
        continue;
      }
      if (w < 0 && errno == EINTR) continue;
      if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        writeNotifier_->setEnabled(true);
        return true;
      }
      return false;  // the device is gone
    }
    writeNotifier_->setEnabled(false);
    return true;
  }
  void modemBit(int bit, bool on) {
    if (!hasModem_) return;
    ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);
  }

  int fd_;
  const bool pseudoTerminal_;
  QSocketNotifier* readNotifier_;
  QSocketNotifier* writeNotifier_;
  std::string pending_;
  bool hasModem_ = false, hasCounters_ = false;
  serial_icounter_struct counters_{};
};

// Whether the terminal device `terminal` is some session's controlling terminal: a person's
// shell window, a login on a serial line, the terminal the station was started in. Such a
// terminal is never a device's line, whatever link leads to it (a simulator's link left behind
// points at a pseudo-terminal number that a new shell window may own by now). Linux answers
// TIOCGSID and TIOCGPGRP on a terminal's slave side only for the caller's own controlling
// terminal, so the processes are asked instead: the 7th field of /proc/<pid>/stat (tty_nr) is
// the device number of each one's controlling terminal, in the kernel's encoding, which is that
// of st_rdev. Threads share their process's terminal, so the processes listed suffice. Looked at
// only when a port opens, a few hundred small reads. What /proc does not show is not seen: a
// process of another PID namespace, or of another user where /proc is mounted with hidepid (a
// terminal of another user is closed to the station by its owner's permissions anyway).
bool isSessionsTerminal(dev_t terminal) {
  DIR* proc = opendir("/proc");
  if (!proc) return false;
  bool found = false;
  while (const dirent* e = readdir(proc)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
    char path[sizeof "/proc//stat" + sizeof e->d_name];
    std::snprintf(path, sizeof path, "/proc/%s/stat", e->d_name);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;  // ended meanwhile, or hidden
    // The fields up to tty_nr follow the command's name in parentheses, which may itself hold
    // spaces and parentheses: the last ')' ends it.
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) continue;
    buf[n] = '\0';
    const char* end = std::strrchr(buf, ')');
    unsigned tty = 0;
    if (end && std::sscanf(end + 1, " %*c %*d %*d %*d %u", &tty) == 1 && tty != 0 &&
        static_cast<dev_t>(tty) == terminal) {
      found = true;
      break;
    }
  }
  closedir(proc);
  return found;
}

// What a character device is to the station, judged by its number before it is opened.
enum class LineKind { None, Serial, PseudoTerminal };

// The folder the kernel's terminal tables are read from: /proc, or one a test names.
std::string& kernelTablesRoot() {
  static std::string root = "/proc";
  return root;
}

// The kind of the terminal driver the kernel lists for `device` in /proc/tty/drivers: a line a
// driver and major number, "name /dev/base major minors type", the minors one number or a range
// a-b. Only a serial line (ttyS, ttyUSB, ttyACM and their like) or a pseudo-terminal's slave is
// a line. The system's own terminals (/dev/tty, /dev/console, /dev/ptmx, types "system..."), the
// virtual consoles ("console"), a pseudo-terminal's master and every device no terminal driver
// owns (/dev/null, a watchdog) are none: opening some of them has effects of its own (an open
// watchdog is armed). The driver's name may hold spaces: the fields are taken from the end.
LineKind driverKind(const std::string& drivers, dev_t device) {
  std::istringstream lines(drivers);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    const std::vector<std::string> fields{std::istream_iterator<std::string>(in), {}};
    if (fields.size() < 4) continue;
    const size_t n = fields.size();
    unsigned kind = 0, first = 0, last = 0;
    char end = 0;
    if (std::sscanf(fields[n - 3].c_str(), "%u%c", &kind, &end) != 1) continue;
    const int minors = std::sscanf(fields[n - 2].c_str(), "%u-%u%c", &first, &last, &end);
    if (minors == 1) last = first;
    else if (minors != 2) continue;
    if (major(device) != kind || minor(device) < first || minor(device) > last) continue;
    const std::string& type = fields[n - 1];
    if (type == "serial") return LineKind::Serial;
    if (type == "pty:slave") return LineKind::PseudoTerminal;
    return LineKind::None;
  }
  return LineKind::None;
}

// Whether `device` is one of the kernel's consoles, listed in /proc/consoles with its device
// number last, "major:minor" after the flags in parentheses (a console on no device, such as a
// network console, has none). A machine booted with console=ttyS0 lists its first serial line
// there: the kernel writes its messages to it and a login may run on it, so it is no device's
// line, whatever name leads to it.
bool isKernelConsole(const std::string& consoles, dev_t device) {
  std::istringstream lines(consoles);
  for (std::string line; std::getline(lines, line);) {
    const size_t flagsEnd = line.rfind(')');
    unsigned kind = 0, number = 0;
    if (flagsEnd != std::string::npos &&
        std::sscanf(line.c_str() + flagsEnd + 1, " %u:%u", &kind, &number) == 2 &&
        makedev(kind, number) == device)
      return true;
  }
  return false;
}

// Judges a character device by its number alone, without opening it: a terminal line that is not
// the kernel's console, or none. Without the kernel's tables (no /proc, or one that hides them)
// no serial line can be told from the console, and none is a line: only a pseudo-terminal's
// slave, known by the majors the kernel gives the Unix 98 ones (136 to 143), still is, so that a
// simulator's line keeps working. The old BSD pseudo-terminals (major 3), where a kernel still
// has them, are judged by the tables alone.
LineKind lineKindOf(dev_t device) {
  const std::string root = kernelTablesRoot();
  const auto drivers = tsst::fs::readFile(root + "/tty/drivers");
  const auto consoles = tsst::fs::readFile(root + "/consoles");
  if (!drivers || !consoles) {
    const unsigned kind = major(device);
    return kind >= 136 && kind <= 143 ? LineKind::PseudoTerminal : LineKind::None;
  }
  return isKernelConsole(*consoles, device) ? LineKind::None : driverKind(*drivers, device);
}

std::function<bool(int port)>& deviceOpenHook() {
  static std::function<bool(int)> hook;
  return hook;
}

// Opens the device of port n exclusively: TIOCEXCL keeps other openers out, the lock keeps out
// even those that TIOCEXCL lets through.
std::unique_ptr<TtyDevice> openTty(int port, int* errorNumber, std::string* text) {
  *errorNumber = comPortUnavailable;
  *text = "Port not available";
  // What the port's path leads to is judged before the device is opened (opening the console,
  // or a real line, can itself have effects): the path is resolved without opening the device
  // (O_PATH), and the very file judged is then opened through that descriptor in /proc, so that
  // a link changed in between is never followed (without /proc, no port opens).
  const auto path = tsst::fs::serialPortPath(port);
  const int found = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (found < 0) return nullptr;
  struct stat st {};
  // Only a terminal line is a device: anything else, the kernel's console, or a terminal someone
  // works in is let go before anything touches it (its settings, its input, its exclusive mode),
  // as a port that is not there. A test's hook may refuse the open as well.
  const LineKind kind =
      fstat(found, &st) == 0 && S_ISCHR(st.st_mode) ? lineKindOf(st.st_rdev) : LineKind::None;
  if (kind == LineKind::None || isSessionsTerminal(st.st_rdev) ||
      (deviceOpenHook() && !deviceOpenHook()(port))) {
    ::close(found);
    return nullptr;
  }
  const std::string judged = "/proc/self/fd/" + std::to_string(found);
  const int fd = ::open(judged.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  const int openError = errno;
  ::close(found);
  if (fd < 0) {
    if (openError == EBUSY) *text = "Port already in use";
    return nullptr;
  }
  if (!isatty(fd)) {
    ::close(fd);
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    *text = "Port already in use";
    return nullptr;
  }
  ioctl(fd, TIOCEXCL);
  return std::make_unique<TtyDevice>(fd, kind == LineKind::PseudoTerminal);
}

void postToLoop(std::function<void()> f) {
  if (!QCoreApplication::instance()) return;
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
}

}  // namespace

// ---- In-process line ----

struct InProcessLine::State {
  int port = 0;
  bool open = false;
  LineSettings settings;
  bool dtr = false, rts = false;
  std::string toPort, fromPort, stalledOut;
  bool cts = true, stalled = false;
  std::vector<int> errors;
  std::function<void()> notifyPort;  // set while the port holds the line open
  InProcessLine* line = nullptr;
  void notify() {
    std::weak_ptr<bool> alive = token;
    auto f = notifyPort;
    if (f) postToLoop([alive, f] {
      if (!alive.expired()) f();
    });
  }
  std::shared_ptr<bool> token = std::make_shared<bool>(true);  // replaced at every open
};

namespace {

std::map<int, std::weak_ptr<InProcessLine>>& lines() {
  static std::map<int, std::weak_ptr<InProcessLine>> m;
  return m;
}

class PairDevice : public Device {
 public:
  explicit PairDevice(std::shared_ptr<InProcessLine::State> s) : s_(std::move(s)) {
    s_->open = true;
    s_->token = std::make_shared<bool>(true);
    s_->notifyPort = [this] {
      if (onActivity) onActivity();
    };
  }
  ~PairDevice() override {
    s_->open = false;
    s_->notifyPort = nullptr;
    s_->token.reset();
  }
  bool configure(const LineSettings& st, std::string*) override {
    s_->settings = st;
    return true;
  }
  std::string readAvailable() override {
    std::string out;
    out.swap(s_->toPort);
    return out;
  }
  bool write(const std::string& bytes) override {
    if (s_->stalled) {
      s_->stalledOut += bytes;
      return true;
    }
    deliver(bytes);
    return true;
  }
  int pendingOutput() override { return static_cast<int>(s_->stalledOut.size()); }
  std::optional<bool> cts() override { return s_->cts; }
  void setDtr(bool on) override { s_->dtr = on; }
  void setRts(bool on) override { s_->rts = on; }
  void discardInput() override { s_->toPort.clear(); }
  void discardOutput() override { s_->stalledOut.clear(); }
  std::vector<int> takeLineErrors() override {
    std::vector<int> out;
    out.swap(s_->errors);
    return out;
  }
  void deliver(const std::string& bytes) {
    s_->fromPort += bytes;
    if (s_->line && s_->line->onReceive) s_->line->onReceive(bytes);
  }

 private:
  std::shared_ptr<InProcessLine::State> s_;
};

}  // namespace

InProcessLine::InProcessLine(int port) : port_(port), state_(std::make_shared<State>()) {
  state_->port = port;
  state_->line = this;
}

std::shared_ptr<InProcessLine> InProcessLine::attach(int portNumber) {
  std::shared_ptr<InProcessLine> line(new InProcessLine(portNumber));
  lines()[portNumber] = line;
  return line;
}

InProcessLine::~InProcessLine() {
  state_->line = nullptr;
  auto it = lines().find(port_);
  if (it != lines().end() && it->second.expired()) lines().erase(it);
}

bool InProcessLine::portIsOpen() const { return state_->open; }
LineSettings InProcessLine::settings() const { return state_->settings; }
bool InProcessLine::dtr() const { return state_->dtr; }
bool InProcessLine::rts() const { return state_->rts; }

void InProcessLine::send(const std::string& bytes) {
  if (!state_->open) return;  // nobody listens on a closed port
  state_->toPort += bytes;
  state_->notify();
}

std::string InProcessLine::takeReceived() {
  std::string out;
  out.swap(state_->fromPort);
  return out;
}

void InProcessLine::setCts(bool on) {
  if (state_->cts == on) return;
  state_->cts = on;
  state_->notify();
}

void InProcessLine::setStalled(bool stalled) {
  state_->stalled = stalled;
  if (!stalled && !state_->stalledOut.empty()) {
    std::string out;
    out.swap(state_->stalledOut);
    state_->fromPort += out;
    if (onReceive) onReceive(out);
  }
}

void InProcessLine::injectLineError(int event) {
  state_->errors.push_back(event);
  state_->notify();
}

// ---- SerialPort ----

void setDeviceOpenHookForTests(std::function<bool(int port)> hook) {
  deviceOpenHook() = std::move(hook);
}

void setKernelTablesForTests(const std::string& folder) {
  kernelTablesRoot() = folder.empty() ? "/proc" : folder;
}

SerialPort::SerialPort(QObject* parent) : QObject(parent) {}

SerialPort::~SerialPort() { close(); }

vb::Error SerialPort::error(int number, const std::string& text) const {
  return vb::Error(number, text, "SerialPort");
}

void SerialPort::setCommPort(int n) {
  if (device_) throw error(comPortAlreadyOpen, "Port already open");
  if (n < 1 || n > 255) throw error(comInvalidPortNumber, "Invalid Port Number");
  port_ = n;
}

void SerialPort::setSettings(const std::string& text) {
  auto s = LineSettings::parse(text);
  if (!s) throw error(comInvalidPropertyValue, "Invalid property value");
  if (device_ && !device_->configure(*s, nullptr))
    throw error(comSetStateFailed, "Could not set comm state");
  settings_ = *s;
  settingsText_ = text;
}

bool SerialPort::open(std::string* errorText) {
  try {
    setPortOpen(true);
    return true;
  } catch (const vb::Error& e) {
    if (errorText) *errorText = e.description();
    return false;
  }
}

void SerialPort::setPortOpen(bool on) {
  if (!on) {
    close();
    return;
  }
  if (device_) throw error(comPortAlreadyOpen, "Port already open");
  std::unique_ptr<Device> dev;
  bool pollLines = false;
  auto it = lines().find(port_);
  if (it != lines().end() && !it->second.expired()) {
    auto line = it->second.lock();
    if (line->portIsOpen()) throw error(comPortUnavailable, "Port already in use");
    dev = std::make_unique<PairDevice>(line->state_);  // its changes arrive as activity
  } else {
    int number = 0;
    std::string text;
    auto tty = openTty(port_, &number, &text);
    if (!tty) throw error(number, text);
    pollLines = tty->hasModem();
    dev = std::move(tty);
  }
  std::string why;
  if (!dev->configure(settings_, &why)) throw error(comSetStateFailed, "Could not set comm state");
  dev->setDtr(dtr_);
  dev->setRts(rts_);
  dev->onActivity = [this] { activity(); };
  dev->onGone = [this] { postGone(); };
  device_ = std::move(dev);
  clearBuffer();
  overruns_ = 0;
  lastCts_ = ctsHolding();
  // A real line's modem bits do not wake the event loop; look at them every 20 ms.
  if (pollLines) {
    modemPoll_ = std::make_unique<Timer>(20, [this] { pollModem(); });
    modemPoll_->setEnabled(true);
  }
}

void SerialPort::close() {
  modemPoll_.reset();
  device_.reset();
  clearBuffer();
}

void SerialPort::clearBuffer() {
  inbuf_.clear();
  inHead_ = 0;
  lossAtHead_ = false;
}

void SerialPort::setDTREnable(bool on) {
  dtr_ = on;
  if (device_) device_->setDtr(on);
}

void SerialPort::setRTSEnable(bool on) {
  rts_ = on;
  if (device_) device_->setRts(on);
}

void SerialPort::fill() {
  if (!device_) return;
  std::string got = device_->readAvailable();
  if (got.empty()) return;
  if (nullDiscard_) got.erase(std::remove(got.begin(), got.end(), '\0'), got.end());
  store(got);
  if (rThreshold_ > 0 && !got.empty()) postReceive();
}

// Appends what arrived, keeping at most kInBufferSize characters: the oldest are dropped.
void SerialPort::store(const std::string& got) {
  if (got.empty()) return;
  const size_t cap = kInBufferSize;
  size_t dropped = 0;
  if (got.size() >= cap) {
    dropped = waiting() + got.size() - cap;
    inbuf_.assign(got, got.size() - cap, cap);
    inHead_ = 0;
  } else {
    if (waiting() + got.size() > cap) {
      dropped = waiting() + got.size() - cap;
      inHead_ += dropped;
    }
    if (inHead_ > 0 && inHead_ * 2 >= inbuf_.size()) {
      inbuf_.erase(0, inHead_);
      inHead_ = 0;
    }
    inbuf_ += got;
  }
  if (dropped > 0) {
    // The oldest characters went: the gap always lies just before the first one waiting.
    overruns_ += dropped;
    lossAtHead_ = true;
    postOverrun();
  }
}

int SerialPort::inBufferCount() {
  // A caller polling for a few characters sees them as soon as they are read; with a backlog
  // waiting already, the device is left to the read notifier, so that a handler counting
  // after every character does not read the device after every character.
  if (waiting() < kReadPerCall) fill();
  return static_cast<int>(waiting());
}

void SerialPort::clearInput() {
  if (device_) device_->discardInput();
  clearBuffer();
}

int SerialPort::outBufferCount() {
  if (!device_) throw error(comPortNotOpen, "Operation valid only when the port is open");
  return device_->pendingOutput();
}

void SerialPort::clearOutput() {
  if (device_) device_->discardOutput();
}

std::string SerialPort::input() {
  if (!device_) throw error(comPortNotOpen, "Operation valid only when the port is open");
  // Characters already waiting come first; the device is read when they do not suffice.
  if (inputLen_ == 0 || waiting() < static_cast<size_t>(inputLen_)) fill();
  const size_t n = inputLen_ == 0 ? waiting() : std::min<size_t>(waiting(), inputLen_);
  std::string out = inbuf_.substr(inHead_, n);
  const bool afterLoss = n > 0 && lossAtHead_;
  if (n > 0) lossAtHead_ = false;
  inHead_ += n;
  taken_ += n;
  if (inHead_ == inbuf_.size()) {
    clearBuffer();
  } else if (inHead_ >= 4096 && inHead_ * 2 >= inbuf_.size()) {
    inbuf_.erase(0, inHead_);
    inHead_ = 0;
  }
  inputFollowsLoss_ = afterLoss;
  return out;
}

void SerialPort::output(const std::string& bytes) {
  if (!device_) throw error(comPortNotOpen, "Operation valid only when the port is open");
  // Once the program is ending nothing more goes to a device: the end sends and moves nothing,
  // whatever was under way when it came.
  if (programEnding()) return;
  if (!device_->write(bytes)) throw error(comPortUnavailable, "Port not available");
}

bool SerialPort::ctsHolding() {
  if (!device_) return false;
  return device_->cts().value_or(true);
}

void SerialPort::raise(int event) {
  lastEvent_ = event;
  if (onComm_) {
    auto handler = onComm_;  // the handler may replace itself
    handler(event);
  }
}

void SerialPort::postReceive() {
  if (receivePosted_) return;
  receivePosted_ = true;
  QPointer<SerialPort> self(this);
  postToLoop([self] {
    if (!self) return;
    self->receivePosted_ = false;
    if (!self->device_ || self->rThreshold_ <= 0) return;
    self->fill();
    if (self->waiting() < static_cast<size_t>(self->rThreshold_)) return;
    const uint64_t takenBefore = self->taken_;
    self->raise(comEvReceive);
    // One event per character read: while the handler keeps taking characters, come back for
    // the rest. A handler that took nothing waits for the next arrival. Counted in characters
    // taken, not in what waits: a handler that lets events run may see more arrive than it took.
    if (self && self->device_ && self->waiting() > 0 && self->taken_ > takenBefore)
      self->postReceive();
  });
}

void SerialPort::postOverrun() {
  if (overrunPosted_) return;
  overrunPosted_ = true;
  QPointer<SerialPort> self(this);
  postToLoop([self] {
    if (!self) return;
    self->overrunPosted_ = false;
    if (self->device_) self->raise(comEventRxOver);
  });
}

// Told from the device's own watch, which must not be deleted under it: the event follows on
// the event loop, unless the port was closed meanwhile.
void SerialPort::postGone() {
  QPointer<SerialPort> self(this);
  Device* device = device_.get();
  postToLoop([self, device] {
    if (self && self->device_.get() == device) self->raise(comEvPortGone);
  });
}

void SerialPort::pollModem() {
  if (!device_) return;
  for (int e : device_->takeLineErrors()) raise(e);
  if (!device_) return;
  bool cts = ctsHolding();
  if (cts != lastCts_) {
    lastCts_ = cts;
    raise(comEvCTS);
  }
}

void SerialPort::activity() {
  fill();
  pollModem();
}

}  // namespace tsst::serial
