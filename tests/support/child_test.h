#pragma once
// This test program run again as a child for one of its tests (the child's part of a test that
// needs a process of its own: a signal sent to it, its end awaited), told by an environment
// variable which part to play.
#include <gtest/gtest.h>
#include <signal.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>

namespace tsst::test {

class ChildTest {
 public:
  // Starts the child running the test named by filter, with variable set to value.
  ChildTest(const char* filter, const char* variable, const QString& value) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(variable, value);
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(),
                  {QString("--gtest_filter=") + filter});
  }
  ~ChildTest() {
    if (process.state() != QProcess::NotRunning) process.kill(), process.waitForFinished(5000);
  }
  // Reads the child's output until it holds text, for at most ms; whether it came.
  bool readUntil(const QByteArray& text, int ms) {
    if (!process.waitForStarted(5000)) return false;
    QElapsedTimer t;
    t.start();
    while (!out.contains(text) && t.elapsed() < ms) {
      process.waitForReadyRead(100);
      out += process.readAllStandardOutput();
    }
    return out.contains(text);
  }
  // Sends the child a signal and waits up to ms for its end; the milliseconds it took, or -1
  // when it did not end (it is then killed). What it printed meanwhile is added to out.
  qint64 signalAndAwaitEnd(int signal, int ms) {
    QElapsedTimer t;
    t.start();
    ::kill(static_cast<pid_t>(process.processId()), signal);
    const bool ended = process.waitForFinished(ms);
    const qint64 took = t.elapsed();
    if (!ended) process.kill(), process.waitForFinished(5000);
    out += process.readAllStandardOutput();
    return ended ? took : -1;
  }
  // Waits up to ms for the child's end, which it comes to by itself; as signalAndAwaitEnd.
  qint64 awaitEnd(int ms) {
    QElapsedTimer t;
    t.start();
    const bool ended = process.waitForFinished(ms);
    const qint64 took = t.elapsed();
    if (!ended) process.kill(), process.waitForFinished(5000);
    out += process.readAllStandardOutput();
    return ended ? took : -1;
  }
  // Ended by itself with exit code 0.
  bool endedWell() const {
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

  QProcess process;
  QByteArray out;
};

}  // namespace tsst::test
