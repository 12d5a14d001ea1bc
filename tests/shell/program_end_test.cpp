// The station's own program, stopped by one request (SIGTERM, as a service manager or a desktop's
// log-out sends it) at moments from its first instant through its start-up to its device
// connection, with the drive answering (its simulator on COM3) and absent (every port leading
// nowhere, each looked at): it ends within seconds, by itself, and writes nothing under a name
// the station does not own. On a busy machine too (busy loops beside it), where each step of the
// start-up takes seconds: the request is the end from its arrival, and the start-up writes
// nothing after it.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/paths.h"
#include "tests/support/sim_program.h"
#include "tests/support/temp_home.h"

namespace tsst::test {
namespace {

namespace stdfs = std::filesystem;

class ProgramEndTest : public ::testing::TestWithParam<bool> {
 protected:
  // One start stopped delayMs after it began: the milliseconds its end took (-1: it did not end
  // within 10 s), and whether it ended by itself (exit code 0) or was ended by the request
  // itself, before the program could hear one (its first instant, longer on a busy machine).
  struct End {
    qint64 took = -1;
    bool byItself = false;
    bool endedByTheSignal = false;
  };
  End startAndStop(int delayMs) {
    const bool driveAnswers = GetParam();
    stdfs::remove_all(home());
    stdfs::create_directories(home());
    portsLeadNowhere();
    const stdfs::path data = home() / "C" / "VadadevoruRunTimeFiles" / "tsst";
    stdfs::create_directories(data);
    writeText(data / "Config.ini",
              std::string("[SYSTEM]\r\nDemo=False\r\nIO_Option=0\r\nTSPortSearch=") +
                  (driveAnswers ? "False" : "True") + "\r\n[MDRIVE1]\r\nMDrivePort=3\r\n");
    QProcess sim;
    if (driveAnswers) {
      stdfs::remove(home() / "ports" / "COM3");
      EXPECT_TRUE(startSimulatorProgram(sim, DRIVE_SIM_PROGRAM, {"--port", "3", "--io", "0"}, 3));
    }
    QProcess station;
    if (blocked) {
      // Started with the stop signals blocked, as a launcher's mask may hand them on (a mask is
      // kept across exec).
      station.setChildProcessModifier([] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGHUP);
        sigprocmask(SIG_BLOCK, &set, nullptr);
      });
    }
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("TSST_HOME", QString::fromStdString(home().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    station.setProcessEnvironment(env);
    station.setProcessChannelMode(QProcess::MergedChannels);
    station.start(TSST_STATION_PROGRAM, {});
    End end;
    if (!station.waitForStarted(5000)) return end;
    QThread::msleep(static_cast<unsigned long>(delayMs));
    requestedAt = stdfs::file_time_type::clock::now();
    ::kill(static_cast<pid_t>(station.processId()), SIGTERM);
    QElapsedTimer t;
    t.start();
    const bool ended = station.waitForFinished(10000);
    end.took = ended ? t.elapsed() : -1;
    if (!ended) station.kill(), station.waitForFinished(5000);
    end.byItself = station.exitStatus() == QProcess::NormalExit && station.exitCode() == 0;
    // (Its exit code then names the signal.)
    end.endedByTheSignal =
        station.exitStatus() == QProcess::CrashExit && station.exitCode() == SIGTERM;
    output = station.readAll().toStdString();
    if (driveAnswers) sim.terminate(), sim.waitForFinished(5000);
    return end;
  }
  // The files under the home written since the request, but for what the system's close saves
  // (the settings, Config.ini, and the frame's placement, registry.ini).
  std::vector<std::string> writtenSinceTheRequest() const {
    std::vector<std::string> written;
    std::error_code ec;
    for (auto it = stdfs::recursive_directory_iterator(home(), ec);
         it != stdfs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string name = it->path().filename().string();
      if (name == "Config.ini" || name == "registry.ini") continue;
      if (it->last_write_time(ec) >= requestedAt) written.push_back(it->path().string());
    }
    return written;
  }
  std::string output;
  stdfs::file_time_type requestedAt;
  bool blocked = false;
};

// Threads that keep the machine's cores busy while they are held.
class BusyLoops {
 public:
  explicit BusyLoops(int count) {
    for (int i = 0; i < count; ++i)
      threads_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyLoops() {
    stop_.store(true);
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

TEST_P(ProgramEndTest, OneStopRequestDuringTheStartUpEndsTheProgramWithinSeconds) {
  for (int delayMs : {0, 200, 600, 1200, 2500, 4500}) {
    SCOPED_TRACE("the stop " + std::to_string(delayMs) + " ms after the start");
    const End end = startAndStop(delayMs);
    ASSERT_GE(end.took, 0) << "still running 10 s after one request\n" << output;
    EXPECT_LT(end.took, 5000) << output;
    EXPECT_TRUE(end.byItself || end.endedByTheSignal) << output;
    // Whatever it saved is under the station's own name (its data folder), never an empty one.
    const std::string registry = readText(home() / "registry.ini");
    const std::string own = "[C:\\VadadevoruRunTimeFiles\\";
    std::istringstream lines(registry);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line[0] == '[') {
        EXPECT_EQ(line.compare(0, own.size(), own), 0) << registry;
      }
    }
  }
}

// A launcher may start the program with the stop signals blocked: it hears them all the same.
TEST_P(ProgramEndTest, AStartWithTheStopSignalsBlockedEndsOnOneRequest) {
  blocked = true;
  const End end = startAndStop(1500);
  ASSERT_GE(end.took, 0) << "still running 10 s after one request\n" << output;
  EXPECT_LT(end.took, 5000) << output;
  EXPECT_TRUE(end.byItself) << output;
}

using BusyProgramEndTest = ProgramEndTest;

// Beside eight busy loops, where building the station and each step of its start-up take
// seconds: a stop at each step, every 300 ms from the start to the drive's connection, ends the
// program within a few seconds (it waited for the station's whole build, then its start, before
// it heard the request), and the start-up writes nothing after it (it went on to copy the default
// databases). A step under way as the request comes may finish (one file's copy); none begins.
TEST_P(BusyProgramEndTest, OneStopRequestAtEachStepOfTheStartUpEndsItWithinSeconds) {
  BusyLoops busy(8);
  for (int delayMs = 0; delayMs <= 3000; delayMs += 300) {
    SCOPED_TRACE("the stop " + std::to_string(delayMs) + " ms after the start");
    const End end = startAndStop(delayMs);
    ASSERT_GE(end.took, 0) << "still running 10 s after one request\n" << output;
    EXPECT_LT(end.took, 4000) << output;
    EXPECT_TRUE(end.byItself || end.endedByTheSignal) << output;
    const std::vector<std::string> written = writtenSinceTheRequest();
    EXPECT_LE(written.size(), 1u) << ::testing::PrintToString(written);
  }
}

INSTANTIATE_TEST_SUITE_P(Drive, ProgramEndTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "Answering" : "Absent");
});
// The drive answering: the road through every step of the start-up.
INSTANTIATE_TEST_SUITE_P(Drive, BusyProgramEndTest, ::testing::Values(true),
                         [](const auto&) { return std::string("Answering"); });

}  // namespace
}  // namespace tsst::test
