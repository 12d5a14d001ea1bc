#pragma once
// A station on the virtual clock with scripted message boxes, and screenshots for looking at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/ui/msgbox.h"
#include "shell/station.h"

class QWidget;

namespace tsst::test {

class StationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Builds the station (after a test has set hooks).
  Station& build();
  // Writes Config.ini into the data folder the start-up will use.
  void writeConfig(const std::string& text);

  VirtualHost clock;
  ScriptedMessageBoxes boxes;
  StationHooks hooks;
  int endProgramCalls = 0;
  std::unique_ptr<Station> station;
};

// Clicks a control found by name as an operator would (it must be enabled).
void click(QWidget* root, const QString& name);
// Saves what a window shows, with a title strip that carries its caption, as a PNG.
std::string screenshot(QWidget* window, const std::string& file);

}  // namespace tsst::test
