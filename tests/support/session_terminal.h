#pragma once
// A terminal someone works in, for tests: a pseudo-terminal that a child process, leading a
// session of its own, holds as its controlling terminal, as a shell window's shell does. Its
// settings are those the system gives a new terminal (cooked: line editing, echo, signals).
// Linked as TSST_HOME/ports/COMn, it stands for a simulator's link left behind once that number
// belongs to someone's terminal. The test reads what reached the terminal from the master side.
// Made with Leader::Work, it is instead the controlling terminal of the work runInSession() runs,
// as of a program started in a shell window, for which /dev/tty is this terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/temp_home.h"

namespace tsst::test {

class SessionTerminal {
 public:
  // Whose controlling terminal it is: a shell's, waiting in it in a process of its own, or that of
  // the work runInSession() runs.
  enum class Leader { Shell, Work };
  explicit SessionTerminal(int portNumber, Leader leader = Leader::Shell) {
    char name[256];
    EXPECT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (leader == Leader::Shell) holdAsAShell();
    const auto link = home() / "ports" / ("COM" + std::to_string(portNumber));
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(name, link);
    before_ = settings();
  }
  ~SessionTerminal() {
    if (holdOpen_ >= 0) ::close(holdOpen_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
    ::close(master_);
    ::close(slave_);
  }

  // Runs `work` in a child process that leads a session of its own with this terminal (made with
  // Leader::Work) as its controlling terminal, and returns its answer (0 to 254); -1 when the
  // session could not take the terminal or the child did not end by itself. The child ends
  // without the process's clean-up.
  int runInSession(const std::function<int()>& work) {
    const pid_t child = fork();
    if (child == 0) _exit(setsid() >= 0 && ioctl(slave_, TIOCSCTTY, 0) == 0 ? work() : 255);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
  }

  // Every setting as it was when the terminal was made.
  void expectSettingsUnchanged() const {
    const termios now = settings();
    EXPECT_EQ(now.c_iflag, before_.c_iflag);
    EXPECT_EQ(now.c_oflag, before_.c_oflag);
    EXPECT_EQ(now.c_cflag, before_.c_cflag);
    EXPECT_EQ(now.c_lflag, before_.c_lflag);  // raw: Ctrl-C no longer a signal, no echo
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(now.c_cc), NCCS),
              std::string(reinterpret_cast<const char*>(before_.c_cc), NCCS));
    EXPECT_EQ(cfgetospeed(&now), cfgetospeed(&before_));
  }
  // What was written to the terminal (its echo of typed input included) since the last call.
  // The terminal echoes in its own time: taken until nothing more comes for 50 ms.
  std::string written() { return takeUntilQuiet(master_, 50); }
  // Descriptors this process holds open, on any file.
  static int descriptorsHere() {
    int n = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end;
         it.increment(ec))
      ++n;
    return n;
  }
  // Keys typed into the terminal.
  void type(const std::string& keys) { (void)!::write(master_, keys.data(), keys.size()); }
  // The typed lines that wait for the terminal's session to read them (taken here).
  std::string typedInput() { return takeUntilQuiet(slave_, 100); }

 private:
  // A child leading a session of its own takes the terminal and waits for the test's end, as a
  // shell waits in its window.
  void holdAsAShell() {
    int ready[2], hold[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(hold), 0);
    child_ = fork();
    if (child_ == 0) {
      // Only what is safe after a fork: a new session that takes the terminal, then a wait for
      // the test's end (the closing of the hold pipe).
      ::close(ready[0]);
      ::close(hold[1]);
      char ok = (setsid() >= 0 && ioctl(slave_, TIOCSCTTY, 0) == 0) ? 'y' : 'n';
      (void)!::write(ready[1], &ok, 1);
      char c;
      while (::read(hold[0], &c, 1) > 0) {
      }
      _exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    holdOpen_ = hold[1];
    char ok = 'n';
    EXPECT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(ok, 'y') << "the child could not take the terminal";
  }
  termios settings() const {
    termios t{};
    EXPECT_EQ(tcgetattr(slave_, &t), 0);
    return t;
  }
  static std::string takeUntilQuiet(int fd, int quietMs) {
    std::string out;
    char buf[256];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, quietMs) > 0 && (p.revents & POLLIN)) {
      const ssize_t r = ::read(fd, buf, sizeof buf);
      if (r <= 0) break;
      out.append(buf, static_cast<size_t>(r));
    }
    return out;
  }

  int master_ = -1, slave_ = -1, holdOpen_ = -1;
  pid_t child_ = -1;
  termios before_{};
};

}  // namespace tsst::test
