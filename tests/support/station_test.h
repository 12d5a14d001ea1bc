#pragma once
// A whole station for a test: built through the composition root, on the virtual clock, with
// scripted message boxes, every stand-in's calls recorded in order and a recording PLC.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/station_builder.h"
#include "platform/host/host.h"
#include "platform/ui/msgbox.h"
#include "shell/station.h"
#include "tests/support/recording_plc.h"
#include "tests/support/ui_test.h"

class QWidget;

namespace tsst::test {

class StationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Builds the station (after a test has set hooks or options).
  Station& build();
  // Writes Config.ini into the data folder the start-up will use.
  void writeConfig(const std::string& text);

  // The built station's services.
  Settings& settings() { return station->settings(); }
  SharedState& shared() { return station->state(); }
  // The calls that reached a stand-in of a subsystem not built yet, oldest first.
  std::vector<std::string> calls;

  VirtualHost clock;
  ScriptedMessageBoxes boxes;
  StationHooks hooks;
  // Further options (screens, interfaces) for build(); its hooks are the ones above.
  StationOptions options;
  RecordingPlc plc;
  int endProgramCalls = 0;
  std::unique_ptr<Station> station;
};

}  // namespace tsst::test
