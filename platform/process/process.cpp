/*
 * Starts outside programs through QProcess and reports their end. QtLauncher first judges the path
 * with CheckStartable, then starts the process and hands back a QtProgram, which follows the
 * process's finished signal. launcher() gives callers either an installed launcher or the real
 * one.
 */
#include "platform/process/process.h"

#include <QProcess>
#include <QStringList>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tsst::proc {

namespace {

// Not owned: whoever installs a launcher must set another or nullptr before destroying it.
Launcher* g_launcher = nullptr;

// Ties a QProcess to the Program interface. The process is held by a plain pointer because it may
// have to outlive this object.
class QtProgram : public Program {
 public:
  QtProgram() : process_(new QProcess) {
    watch_ = QObject::connect(process_, &QProcess::finished,
                              [this](int code, QProcess::ExitStatus status) {
                                // The state is stored before the callback runs, so onFinished
                                // already sees finished() true and the final code.
                                done_ = true;
                                code_ = status == QProcess::NormalExit ? code : -1;
                                if (onFinished) onFinished(code_);
                              });
  }
  // A program still running when its watch goes (the station ending while it works) is left
  // to finish: killed part-way, it could leave its files half written. Its process object goes
  // once it ends, or with the station's.
  ~QtProgram() override {
    // The connected lambda holds this object's address, so it must be cut before the object goes.
    QObject::disconnect(watch_);
    if (process_->state() == QProcess::NotRunning) {
      delete process_;
      return;
    }
    // From here the process owns itself: its own finished signal deletes it.
    QObject::connect(process_, &QProcess::finished, process_, &QObject::deleteLater);
  }
  bool finished() const override { return done_; }
  int exitCode() const override { return code_; }
  QProcess& process() { return *process_; }

 private:
  QProcess* process_;
  QMetaObject::Connection watch_;
  bool done_ = false;
  int code_ = -1;
};

// A file the kernel can run: an ELF image or a script with "#!".
bool looksLikeProgram(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[4] = {};
  in.read(head, 4);
  // gcount still tells how much was read when the file is shorter than four bytes, so a two-byte
  // "#!" passes.
  if (in.gcount() >= 2 && head[0] == '#' && head[1] == '!') return true;
  return in.gcount() == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
}

}  // namespace

Launcher& launcher() {
  static QtLauncher real;
  return g_launcher ? *g_launcher : real;
}

void setLauncher(Launcher* l) { g_launcher = l; }

StartFailure CheckStartable(const std::string& path) {
  struct stat st {};
  // A relative path counts as not found, whatever the current folder holds.
  if (path.empty() || path.front() != '/' || ::stat(path.c_str(), &st) != 0)
    return StartFailure::NotFound;
  // Folders come before the permission test, since they usually carry execute bits and would pass
  // it.
  if (S_ISDIR(st.st_mode)) return StartFailure::NotAProgram;
  if (::access(path.c_str(), X_OK) != 0) return StartFailure::AccessDenied;
  if (!S_ISREG(st.st_mode) || !looksLikeProgram(path)) return StartFailure::NotAProgram;
  return StartFailure::None;
}

std::unique_ptr<Program> QtLauncher::start(const std::string& path, const std::string& folder,
                                           StartFailure& failure) {
  failure = CheckStartable(path);
  if (failure != StartFailure::None) return nullptr;
  auto program = std::make_unique<QtProgram>();
  QProcess& p = program->process();
  p.setProgram(QString::fromStdString(path));
  p.setArguments({});
  if (!folder.empty()) p.setWorkingDirectory(QString::fromStdString(folder));
  // With the null device on all three streams the program reads end of file at once, and its
  // output is discarded instead of piling up in pipes nobody reads.
  p.setStandardInputFile(QProcess::nullDevice());
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  p.start();
  if (!p.waitForStarted(5000)) {
    // The file passed this test in CheckStartable, so it fails here only if the file changed in
    // between. A start that takes over five seconds is reported as Other.
    failure = p.error() == QProcess::FailedToStart && !looksLikeProgram(path)
                  ? StartFailure::NotAProgram
                  : StartFailure::Other;
    return nullptr;
  }
  return program;
}

}  // namespace tsst::proc
