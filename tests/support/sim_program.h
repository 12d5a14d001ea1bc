#pragma once
// A simulator program started on its own, as a developer runs it, with the test's TSST_HOME.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <filesystem>

#include "platform/fs/paths.h"

namespace tsst::test {

// Starts program with args and waits until it has linked TSST_HOME/ports/COM<port> to its
// line; false when it did not start or never linked the port.
inline bool startSimulatorProgram(QProcess& proc, const QString& program, const QStringList& args,
                                  int port) {
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("TSST_HOME", QString::fromStdString(fs::homeFolder().string()));
  proc.setProcessEnvironment(env);
  proc.start(program, args);
  if (!proc.waitForStarted(5000)) return false;
  const auto link = fs::homeFolder() / "ports" / ("COM" + std::to_string(port));
  for (int i = 0; i < 100 && !std::filesystem::exists(link); ++i) proc.waitForReadyRead(50);
  return std::filesystem::exists(link);
}

}  // namespace tsst::test
