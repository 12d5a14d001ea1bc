/*
 * Feeds LinuxJoysticks hand-made kernel events through a named pipe and checks the state that
 * GetPos builds from them. Events wait in the pipe until the next GetPos drains them, and buttons
 * and axes carry over between reads. FakeJoysticks is checked on its own, without a device.
 */
#include "platform/joystick/joystick.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_home.h"

namespace tsst::joystick {
namespace {

// A joystick device stood in for by a named pipe: the test writes the kernel's 8-byte events.
class JoystickDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix = (test::home() / "js").string();
    ASSERT_EQ(::mkfifo((prefix + "0").c_str(), 0600), 0);
    // Opened for reading and writing because a write-only, non-blocking open of a pipe fails while
    // nobody reads it. Holding this end open also makes an empty pipe report "try again" instead
    // of end of file.
    writer = ::open((prefix + "0").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
  }
  void TearDown() override {
    if (writer >= 0) ::close(writer);
  }
  void event(uint8_t type, uint8_t number, int16_t value) {
    struct {
      uint32_t time;
      int16_t value;
      uint8_t type;
      uint8_t number;
    } e{0, value, type, number};
    ASSERT_EQ(::write(writer, &e, sizeof e), 8);
  }
  std::string prefix;
  int writer = -1;
};

TEST_F(JoystickDevice, ButtonsAndAxesFollowTheDeviceEvents) {
  LinuxJoysticks js(prefix);
  JoyInfo info;
  ASSERT_TRUE(js.GetPos(0, info));
  EXPECT_EQ(info.buttons, 0u);
  // The initial-state events (flag 0x80) count like the others.
  event(0x81, 0, 1);
  event(0x01, 2, 1);
  event(0x02, 1, -300);
  ASSERT_TRUE(js.GetPos(0, info));
  // With flag 0x80 masked off, 0x81 is a plain button event, so buttons 0 and 2 give 1 + 4 = 5.
  EXPECT_EQ(info.buttons, 5u);
  EXPECT_EQ(info.y, -300);
  event(0x01, 0, 0);
  event(0x01, 9, 1);
  ASSERT_TRUE(js.GetPos(0, info));
  // Releasing button 0 clears bit 0 and leaves 4; button 9 adds 1 << 9 = 512.
  EXPECT_EQ(info.buttons, 4u | 512u);
  // No new events: the state stays.
  ASSERT_TRUE(js.GetPos(0, info));
  EXPECT_EQ(info.buttons, 516u);
}

TEST_F(JoystickDevice, CountFindsOnlyDevicesThatAnswer) {
  LinuxJoysticks js(prefix);
  EXPECT_EQ(CountJoysticks(js), 1);
  EXPECT_EQ(CountJoysticks(js, false), LinuxJoysticks::kMaxDevices);
  JoyInfo info;
  info.buttons = 7;
  // Id 1 is in range but has no pipe; the next two are turned away before they can index the
  // device array.
  EXPECT_FALSE(js.GetPos(1, info));
  EXPECT_FALSE(js.GetPos(-1, info));
  EXPECT_FALSE(js.GetPos(LinuxJoysticks::kMaxDevices, info));
  EXPECT_EQ(info.buttons, 7u) << "a failed read leaves the record alone";
  LinuxJoysticks none((test::home() / "nothing").string());
  EXPECT_EQ(CountJoysticks(none), 0);
}

TEST(FakeJoystick, AnswersOnlyForJoystickZeroWhileAttached) {
  FakeJoysticks fake;
  fake.buttons = 5;
  EXPECT_EQ(CountJoysticks(fake), 1);
  JoyInfo info;
  EXPECT_TRUE(fake.GetPos(0, info));
  EXPECT_EQ(info.buttons, 5u);
  fake.failReads = true;
  info.buttons = 0;
  EXPECT_FALSE(fake.GetPos(0, info));
  EXPECT_EQ(CountJoysticks(fake), 0);
}

}  // namespace
}  // namespace tsst::joystick
