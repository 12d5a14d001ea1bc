#pragma once
// The kernel's terminal tables of a PC, for tests: its terminal drivers (tty/drivers) and its
// consoles, written in the test's home into a folder that the ports read in place of /proc while
// this object lives. The drivers: the system's own terminals, the virtual consoles, the serial
// lines ttyS0 to ttyS31 (major 4 from minor 64), USB serial lines (major 188) and both sides of
// the pseudo-terminals. The consoles are the test's: a test names a device of its own the kernel's
// console. Made hidden, the folder holds neither table, as a /proc that hides them.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>

#include "platform/serial/serial_port.h"
#include "tests/support/temp_home.h"

namespace tsst::test {

class KernelTables {
 public:
  static constexpr const char* kDrivers =
      "/dev/tty             /dev/tty        5       0 system:/dev/tty\n"
      "/dev/console         /dev/console    5       1 system:console\n"
      "/dev/ptmx            /dev/ptmx       5       2 system\n"
      "/dev/vc/0            /dev/vc/0       4       0 system:vtmaster\n"
      "usbserial            /dev/ttyUSB   188 0-511 serial\n"
      "serial               /dev/ttyS       4 64-95 serial\n"
      "pty_slave            /dev/pts      136 0-1048575 pty:slave\n"
      "pty_master           /dev/ptm      128 0-1048575 pty:master\n"
      "unknown              /dev/tty        4 1-63 console\n";

  enum class Shown { Both, Hidden };
  explicit KernelTables(const std::string& consoles, Shown shown = Shown::Both) {
    const auto folder = home() / "proc";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (shown == Shown::Both) {
      writeText(folder / "tty" / "drivers", kDrivers);
      writeText(folder / "consoles", consoles);
    }
    serial::setKernelTablesForTests(folder.string());
  }
  ~KernelTables() { serial::setKernelTablesForTests({}); }
  KernelTables(const KernelTables&) = delete;
  KernelTables& operator=(const KernelTables&) = delete;

  // The line /proc/consoles gives a console on the device `path` leads to (links followed), as
  // the kernel lists a serial console.
  static std::string consoleOn(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return "ttyS0                -W- (EC  p a)    " + std::to_string(major(st.st_rdev)) + ":" +
           std::to_string(minor(st.st_rdev)) + "\n";
  }
  // A console on no device, listed without a device number (a network console).
  static constexpr const char* kNetworkConsole = "netcon0              -W- (E)\n";
};

}  // namespace tsst::test
