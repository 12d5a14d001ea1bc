#pragma once
// A whole station for a test: built through the composition root, on the virtual clock, with
// scripted message boxes, every stand-in's and placeholder's calls recorded in order and a
// recording PLC.
#include <gtest/gtest.h>

#include <QSize>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/station_builder.h"
#include "config/screen_names.h"
#include "platform/host/host.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "presets/frm_new_offsets.h"
#include "shell/placeholders.h"
#include "setup/frm_joystick_test.h"
#include "setup/frm_setup.h"
#include "shell/station.h"
#include "tests/support/recording_apis.h"
#include "tests/support/recording_plc.h"
#include "tests/support/ui_test.h"
#include "vadadevoru/reactions/drive_reactions.h"

class QWidget;

namespace tsst::test {

// The setup screen (also the setup's interface) and the controls test screen of a station.
inline setup::frmSetup& SetupScreen(Station& station) {
  return *station.screens().get<setup::frmSetup>(screen::frmSetup);
}
inline setup::frmJoystickTest& JoystickTestScreen(Station& station) {
  return *station.screens().get<setup::frmJoystickTest>(screen::frmJoystickTest);
}

class StationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Builds the station (after a test has set hooks or options).
  Station& build();
  // Writes Config.ini into the data folder the start-up will use.
  void writeConfig(const std::string& text);

  // The built station's services, interface table and placeholders.
  Settings& settings() { return station->settings(); }
  Services& services() { return station->services(); }
  StationApis& apis() { return ApisOf(*station); }
  Placeholders& placeholders() { return station->placeholders(); }
  // The offsets screen (also the offsets' interface).
  presets::frmNewOffsets& offsetsScreen();
  // The drive's report handling as the composition root wired it, and its start-up state.
  DriveReactions& reactions() { return dynamic_cast<DriveReactions&>(apis().driveReports.get()); }
  DriveStartUpState& startUp() { return reactions().startUpForTests(); }
  // The drive's commands are noted into calls ("SendCommand(10,1)") and not sent.
  void recordDrive() { apis().drive.wire(recording.drive); }
  // The calls that reached a stand-in or placeholder of a subsystem not built yet (and the
  // position refreshes), oldest first.
  std::vector<std::string> calls;
  // The recording fakes in front of those stand-ins.
  RecordingApis recording;

  VirtualHost clock;
  ScriptedMessageBoxes boxes;
  // The file-open dialogs, answered by script (cancelled when nothing is queued).
  ScriptedFileDialogs files;
  StationHooks hooks;
  // Further options (screens, interfaces) for build(); its hooks are the ones above.
  StationOptions options;
  RecordingPlc plc;
  int endProgramCalls = 0;
  std::unique_ptr<Station> station;
};

// A station shown on the one screen of the given size its test executable is given (`SCREEN WxH`
// in its CMake declaration), 15 twips to the pixel, its data folder the default one.
class StationOnScreenTest : public StationTest {
 protected:
  static constexpr const char* kApp = "C:\\VadadevoruRunTimeFiles\\tsst";
  explicit StationOnScreenTest(QSize screen) : screen_(screen) {}
  void SetUp() override;
  void TearDown() override;

 private:
  QSize screen_;
};

// Calls check(at) on each desktop the processor's screens are seen on (1024x768, 1280x1024),
// the station's frame put there, in English and in Spanish; at names the case ("1024x768_en")
// for the trace and the screenshots. A test skips where the platform offers no such desktop.
void ForEachDesktopInEachLanguage(Station& station, const std::function<void(const std::string& at)>& check);

}  // namespace tsst::test
