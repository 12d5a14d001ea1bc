#include "platform/joystick/joystick.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tsst::joystick {

namespace {

// The kernel's joystick event (linux/joystick.h): time, value, type, number.
struct JsEvent {
  uint32_t time;
  int16_t value;
  uint8_t type;
  uint8_t number;
};
static_assert(sizeof(JsEvent) == 8);
constexpr uint8_t kButton = 0x01;
constexpr uint8_t kAxis = 0x02;
constexpr uint8_t kInit = 0x80;

}  // namespace

int CountJoysticks(JoystickService& service, bool onlyAttached) {
  const int n = service.NumDevs();
  if (!onlyAttached) return n;
  int found = 0;
  for (int id = n - 1; id >= 0; --id) {
    JoyInfo info;
    if (service.GetPos(id, info)) ++found;
  }
  return found;
}

LinuxJoysticks::LinuxJoysticks(std::string devicePrefix) : prefix_(std::move(devicePrefix)) {}

LinuxJoysticks::~LinuxJoysticks() {
  for (int id = 0; id < kMaxDevices; ++id) close(id);
}

bool LinuxJoysticks::open(int id) {
  Device& d = devices_[static_cast<size_t>(id)];
  if (d.fd >= 0) return true;
  const std::string path = prefix_ + std::to_string(id);
  d.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  d.state = JoyInfo{};
  return d.fd >= 0;
}

void LinuxJoysticks::close(int id) {
  Device& d = devices_[static_cast<size_t>(id)];
  if (d.fd >= 0) ::close(d.fd);
  d.fd = -1;
  d.state = JoyInfo{};
}

bool LinuxJoysticks::GetPos(int id, JoyInfo& out) {
  if (id < 0 || id >= kMaxDevices || !open(id)) return false;
  Device& d = devices_[static_cast<size_t>(id)];
  // Drain every event queued since the last read; the state is what they leave.
  for (;;) {
    JsEvent e{};
    const ssize_t n = ::read(d.fd, &e, sizeof e);
    if (n == static_cast<ssize_t>(sizeof e)) {
      const uint8_t type = e.type & static_cast<uint8_t>(~kInit);
      if (type == kButton && e.number < 32) {
        const uint32_t bit = 1u << e.number;
        d.state.buttons = e.value ? (d.state.buttons | bit) : (d.state.buttons & ~bit);
      } else if (type == kAxis) {
        if (e.number == 0) d.state.x = e.value;
        if (e.number == 1) d.state.y = e.value;
        if (e.number == 2) d.state.z = e.value;
      }
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // nothing more queued
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) break;  // a pipe without a writer: nothing queued
    // The device went away (unplugged) or returned a short event: the read failed; the next
    // read opens the device again.
    close(id);
    return false;
  }
  out = d.state;
  return true;
}

}  // namespace tsst::joystick
