#pragma once
// Starting an outside program and learning when it ends. The program starts directly (no
// shell, no arguments) in the folder given; a start that fails says why. The station waits for
// the end through the host (`pumpUntil`), so the loop keeps running meanwhile. The launcher in
// force is the real one unless a test installs another.
#include <functional>
#include <memory>
#include <string>

namespace tsst::proc {

enum class StartFailure {
  None,
  NotFound,      // no file at the path
  AccessDenied,  // the file may not be run
  NotAProgram,   // a file that is no program (a folder, a text without "#!")
  Other,         // anything else
};

// A program that was started. One still running when this goes is left running, to finish its
// work: the station only stops watching it.
class Program {
 public:
  virtual ~Program() = default;
  virtual bool finished() const = 0;
  // The exit code once finished (-1 when it crashed).
  virtual int exitCode() const = 0;
  // Called once, on the loop, when the program ends.
  std::function<void(int exitCode)> onFinished;
};

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts the program at path (a Linux path) in folder (empty: the station's own). Null, with
  // failure set, when it did not start.
  virtual std::unique_ptr<Program> start(const std::string& path, const std::string& folder,
                                         StartFailure& failure) = 0;
};

// The launcher in force.
Launcher& launcher();
// Installs a launcher (nullptr: the real one). The caller keeps ownership.
void setLauncher(Launcher* l);

// The real launcher, over QProcess.
class QtLauncher : public Launcher {
 public:
  std::unique_ptr<Program> start(const std::string& path, const std::string& folder,
                                 StartFailure& failure) override;
};

// Why a path cannot be started, judged before trying: missing, a folder, not executable.
StartFailure CheckStartable(const std::string& path);

}  // namespace tsst::proc
