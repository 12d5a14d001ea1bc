#pragma once
// A road run against the drive simulator at two speeds: a normal drive, whose stop reports on
// its way, and a fast one, done with each move within the pause after its line, so that the
// move's reports are handled before the station's send returns. Both must end the same.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace tsst::test {

enum class DriveSpeed { Normal, Fast };

inline std::string DriveSpeedName(const ::testing::TestParamInfo<DriveSpeed>& info) {
  return info.param == DriveSpeed::Fast ? "FastDrive" : "NormalDrive";
}

#define TSST_AT_BOTH_DRIVE_SPEEDS(Fixture)                                                  \
  INSTANTIATE_TEST_SUITE_P(BothSpeeds, Fixture,                                             \
                           ::testing::Values(::tsst::test::DriveSpeed::Normal,              \
                                             ::tsst::test::DriveSpeed::Fast),               \
                           ::tsst::test::DriveSpeedName)

// A pause of the station on the virtual clock while the far end of a pseudo-terminal answers:
// its bytes travel in a little real time. For a fast drive the pause after a line (the longer
// ones) lasts until the drive's answer is back, as it is on a machine.
inline void pauseWithPeer(int ms, bool fastDrive) {
  QCoreApplication::processEvents();
  std::this_thread::sleep_for(std::chrono::microseconds(200 * std::min(ms, 5)));
  if (!fastDrive || ms < 20) return;
  for (int i = 0; i < 15; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  QCoreApplication::processEvents();
}

}  // namespace tsst::test
