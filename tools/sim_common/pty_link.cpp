/*
 * Joins a simulated peer to a pseudo-terminal. Bytes the station writes to the slave side come out
 * at the master, where a notifier passes them to the peer's receive(); the peer's answers go back
 * through a sink that writes to the master. The peer must outlive the link, since the link's
 * destructor clears the callbacks that open() gave it, and bytes are only received while the Qt
 * event loop runs.
 */
#include "tools/sim_common/simulated_peer.h"

#include <errno.h>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstring>
#include <filesystem>

#include "platform/fs/paths.h"

namespace tsst::sim {

namespace {

// Returns 0 for a rate not listed, which makes open() leave the terminal's speed as it came.
speed_t speedOf(int baud) {
  switch (baud) {
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
  }
}

int baudOf(speed_t s) {
  switch (s) {
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
  }
}

}  // namespace

struct PtyLink::Impl {
  SimulatedPeer& peer;
  int initialBaud;
  // Both stay -1 until open() succeeds in making the pair. The slave is held open here too, so
  // that its settings can be read and the master does not report an error while the station has
  // the port closed.
  int master = -1, slave = -1;
  std::unique_ptr<QSocketNotifier> notifier;
  Impl(SimulatedPeer& p, int baud) : peer(p), initialBaud(baud) {}
  ~Impl() {
    // The notifier goes before the descriptor it watches is closed.
    notifier.reset();
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
  // Bytes to the station; lost when nobody reads, as on a line with nothing attached.
  void write(const std::string& bytes) const {
    // A write may take only part of the bytes, so the loop goes on from done. The master does not
    // block: a full buffer ends the loop instead of stalling the program.
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t w = ::write(master, bytes.data() + done, bytes.size() - done);
      if (w > 0) done += static_cast<size_t>(w);
      else if (w < 0 && errno == EINTR) continue;
      else break;  // nobody reads: the bytes are lost
    }
  }
  // The baud rate the station set on its side (0 when unknown).
  int stationBaud() const {
    // The terminal settings belong to the device, not to one descriptor, so this sees the speed
    // set by another process on the same slave.
    termios s{};
    if (slave < 0 || tcgetattr(slave, &s) != 0) return 0;
    return baudOf(cfgetospeed(&s));
  }
};

PtyLink::PtyLink(SimulatedPeer& peer, int initialBaud)
    : impl_(std::make_unique<Impl>(peer, initialBaud)) {}

PtyLink::~PtyLink() {
  // These callbacks refer to Impl, so they are cleared before it is destroyed.
  impl_->peer.setSink(nullptr);
  impl_->peer.setLineBaud(nullptr);
  // Empty unless open() succeeded, so a file that made it fail is not touched.
  if (link_.empty()) return;
  std::error_code ec;
  // The name is removed only while it still points to this device; a link that has since been
  // replaced by another program stays.
  if (std::filesystem::is_symlink(link_, ec) && std::filesystem::read_symlink(link_, ec) == device_)
    std::filesystem::remove(link_, ec);
}

bool PtyLink::open(int portNumber, std::string* error) {
  Impl& i = *impl_;
  char name[256];
  if (openpty(&i.master, &i.slave, name, nullptr, nullptr) != 0) {
    if (error) *error = std::string("openpty: ") + std::strerror(errno);
    return false;
  }
  // The station's side starts raw, as a serial line would.
  termios t{};
  tcgetattr(i.slave, &t);
  cfmakeraw(&t);
  if (const speed_t s = speedOf(i.initialBaud)) {
    cfsetispeed(&t, s);
    cfsetospeed(&t, s);
  }
  tcsetattr(i.slave, TCSANOW, &t);
  // The read loop below ends when a read finds nothing more. On a blocking descriptor that last
  // read would hang the event loop.
  fcntl(i.master, F_SETFL, fcntl(i.master, F_GETFL) | O_NONBLOCK);
  device_ = name;

  namespace stdfs = std::filesystem;
  const stdfs::path ports = tsst::fs::homeFolder() / "ports";
  const stdfs::path link = ports / ("COM" + std::to_string(portNumber));
  std::error_code ec;
  stdfs::create_directories(ports, ec);
  // symlink_status also finds a link whose target is gone, which would otherwise make
  // create_symlink fail.
  if (stdfs::exists(stdfs::symlink_status(link, ec))) {
    if (!stdfs::is_symlink(link, ec)) {
      if (error) *error = link.string() + " exists and is not a link";
      return false;
    }
    stdfs::remove(link, ec);
  }
  // This call sets ec anew, so a folder that could not be made or an old link that could not be
  // removed shows up here as a failure to create the link.
  stdfs::create_symlink(device_, link, ec);
  if (ec) {
    if (error) *error = link.string() + ": " + ec.message();
    return false;
  }
  link_ = link.string();

  i.notifier = std::make_unique<QSocketNotifier>(i.master, QSocketNotifier::Read);
  QObject::connect(i.notifier.get(), &QSocketNotifier::activated, [&i] {
    char buf[512];
    for (;;) {
      const ssize_t r = ::read(i.master, buf, sizeof buf);
      if (r <= 0) break;
      i.peer.receive(std::string(buf, static_cast<size_t>(r)));
    }
  });
  i.peer.setSink([&i](const std::string& bytes) { i.write(bytes); });
  i.peer.setLineBaud([&i] { return i.stationBaud(); });
  return true;
}

}  // namespace tsst::sim
