#pragma once
// The preset screens' tests: a station on the virtual clock with the drive simulator on a
// pseudo-terminal, for the moves a preset sends.
#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "shell/parent_form.h"
#include "tests/support/drive_pty_fixture.h"
#include "tests/support/temp_home.h"
#include "tools/drive_sim/drive_simulator.h"

namespace tsst::test {

class PresetsDriveTest : public DrivePtyTest {
 protected:
  void SetUp() override {
    DrivePtyTest::SetUp();
    services().units.useForTests(S, S);
    settings().setLoLimit(0, 0);
    station->parentForm().resize(1024, 768);
    station->parentForm().show();
  }

  // A picture file of the given size (a camera photo is large).
  std::string picture(const std::string& name, QColor colour, QSize size = {320, 240}) {
    const auto file = home() / "pics" / name;
    std::filesystem::create_directories(file.parent_path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
    return file.string();
  }

  // The target of the first move line ("A7=n" or "v1=n") the simulator received after the
  // first `before` lines.
  std::string targetAfter(size_t before) {
    for (int t = 0; t < 5000; t += 10) {
      const auto lines = sim->receivedLines();
      for (size_t i = before; i < lines.size(); ++i)
        if (lines[i].rfind("A7=", 0) == 0 || lines[i].rfind("v1=", 0) == 0) return lines[i].substr(3);
      run(10);
    }
    return "none";
  }

};

}  // namespace tsst::test
