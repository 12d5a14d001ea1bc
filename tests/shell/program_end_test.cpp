// The station's own program, stopped by one request (SIGTERM, as a service manager or a desktop's
// log-out sends it) at moments from its first instant through its start-up to its device
// connection, with the drive answering (its simulator on COM3) and absent (every port leading
// nowhere, each looked at): it ends within seconds, by itself, and writes nothing under a name
// the station does not own.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>
#include <sstream>
#include <string>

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
    stdfs::remove_all(home());
    stdfs::create_directories(home());
    portsLeadNowhere();
    const bool driveAnswers = GetParam();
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
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("TSST_HOME", QString::fromStdString(home().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    station.setProcessEnvironment(env);
    station.setProcessChannelMode(QProcess::MergedChannels);
    station.start(TSST_STATION_PROGRAM, {});
    End end;
    if (!station.waitForStarted(5000)) return end;
    QThread::msleep(static_cast<unsigned long>(delayMs));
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
  std::string output;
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

INSTANTIATE_TEST_SUITE_P(Drive, ProgramEndTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "Answering" : "Absent");
});

}  // namespace
}  // namespace tsst::test
