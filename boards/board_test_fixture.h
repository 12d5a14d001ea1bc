#pragma once
// Services for the board model's tests: inch or millimetre display, a kerf of 0.162 inch, no
// low limit, and the red messages recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/services.h"

namespace tsst::test {

class BoardModelTest : public ::testing::Test {
 protected:
  static constexpr double kDrivePerInch = 3466.0;

  BoardModelTest() {
    inchDisplay();
    services.settings.setSawKerf(0, 0.162);
    services.settings.setLoLimit(0, 0);
    services.redMessage = [this](const std::string& text) { red.push_back(text); };
  }
  void inchDisplay() { services.units.useForTests(kDrivePerInch, kDrivePerInch); }
  void millimetreDisplay() { services.units.useForTests(kDrivePerInch / 25.4, kDrivePerInch); }

  Services services;
  std::vector<std::string> red;
};

}  // namespace tsst::test
