#pragma once
// Game controllers (the saw pendant). The station reads joystick 0's button mask every 50 ms;
// this is the service it reads it through. The Linux implementation reads the joystick device
// (/dev/input/js<id>) without blocking and keeps the buttons and axes it reported; tests use
// FakeJoysticks.
#include <array>
#include <cstdint>
#include <string>

namespace tsst::joystick {

// One position read: three axes and the buttons mask (bit 0 is button 1).
struct JoyInfo {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  uint32_t buttons = 0;
};

class JoystickService {
 public:
  virtual ~JoystickService() = default;
  // The number of joystick ids the service supports (attached or not).
  virtual int NumDevs() = 0;
  // One position read of joystick id. False when the read failed (no such device, unplugged);
  // out is then left as it was.
  virtual bool GetPos(int id, JoyInfo& out) = 0;
};

// CountJoysticks(onlyAttached): with onlyAttached, the ids whose position read succeeds;
// otherwise the number of ids supported.
int CountJoysticks(JoystickService& service, bool onlyAttached = true);

// The Linux joystick devices. The device of id n is devicePrefix followed by n.
class LinuxJoysticks : public JoystickService {
 public:
  static constexpr int kMaxDevices = 16;
  explicit LinuxJoysticks(std::string devicePrefix = "/dev/input/js");
  ~LinuxJoysticks() override;
  LinuxJoysticks(const LinuxJoysticks&) = delete;
  LinuxJoysticks& operator=(const LinuxJoysticks&) = delete;

  int NumDevs() override { return kMaxDevices; }
  bool GetPos(int id, JoyInfo& out) override;

 private:
  struct Device {
    int fd = -1;
    JoyInfo state;
  };
  bool open(int id);
  void close(int id);
  std::string prefix_;
  std::array<Device, kMaxDevices> devices_{};
};

// A pendant for tests: attached or not, the buttons held, and reads that fail on demand.
class FakeJoysticks : public JoystickService {
 public:
  int NumDevs() override { return LinuxJoysticks::kMaxDevices; }
  bool GetPos(int id, JoyInfo& out) override {
    ++reads;
    if (id != 0 || !attached || failReads) return false;
    out = JoyInfo{};
    out.buttons = buttons;
    return true;
  }
  bool attached = true;
  bool failReads = false;
  uint32_t buttons = 0;
  int reads = 0;
};

}  // namespace tsst::joystick
