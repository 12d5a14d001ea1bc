#include "tests/support/station_test.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

#include "config/settings.h"
#include "config/screen_names.h"
#include "platform/fs/paths.h"
#include "platform/host/termination.h"
#include "platform/ui/twips.h"
#include "presets/frm_new_offsets.h"
#include "shell/parent_form.h"
#include "tests/support/temp_home.h"

namespace tsst::test {

void StationTest::SetUp() {
  hooks.endProgram = [this] { ++endProgramCalls; };
  // A station of its own is a program of its own, not ending (a test that builds one station
  // after another ends each).
  resetProgramEndForTests();
}

void StationTest::TearDown() { station.reset(); }

presets::frmNewOffsets& StationTest::offsetsScreen() {
  return *station->screens().get<presets::frmNewOffsets>(screen::frmNewOffsets);
}

Station& StationTest::build() {
  StationOptions o = ProductionOptions(hooks);
  for (auto& [name, make] : options.screens) o.screens[name] = make;
  // No test reads the machine's own joystick devices: without a fake, no pendant is attached.
  if (options.joysticks) {
    o.joysticks = options.joysticks;
  } else {
    auto none = std::make_shared<joystick::FakeJoysticks>();
    none->attached = false;
    o.joysticks = none;
  }
  auto wire = options.wireApis;
  auto production = o.wireApis;
  o.wireApis = [this, wire, production](Station& s) {
    if (production) production(s);
    plc.settings = &s.settings();
    ApisOf(s).plc.wire(plc);
    if (wire) wire(s);
  };
  station = std::make_unique<Station>(std::move(o));
  recording.wrap(apis(), [this](const std::string& call) { calls.push_back(call); });
  // A station built for a test stands as one whose stop was homed; a test that runs a start-up
  // has it homed again, as the operator does, before the saw's buttons act.
  if (auto* reactions = dynamic_cast<DriveReactions*>(&apis().driveReports.get()))
    reactions->startUpForTests().StopHomed = true;
  return *station;
}

void StationTest::writeConfig(const std::string& text) {
  const auto dir = home() / "C" / "VadadevoruRunTimeFiles" / fs::programFolder().filename();
  writeText(dir / "Config.ini", text);
}

void StationOnScreenTest::SetUp() {
  StationTest::SetUp();
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), screen_)
      << "QT_QPA_PLATFORM=" << (platform ? platform : "");
  ui::setTwipsPerPixel(15);
  build();
  station->services().folders.useForTests(kApp, false);
  station->parentForm().show();
}

void StationOnScreenTest::TearDown() {
  StationTest::TearDown();
  ui::setTwipsPerPixel(0);
}

void ForEachDesktopInEachLanguage(Station& station,
                                  const std::function<void(const std::string& at)>& check) {
  for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
    QScreen* desktop = DesktopOfSize(size);
    if (!desktop) GTEST_SKIP() << "no desktop of " << size.width() << "x" << size.height();
    station.parentForm().setScreen(desktop);
    for (bool english : {true, false}) {
      english ? station.SetEnglish() : station.SetSpanish();
      const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                             (english ? "_en" : "_es");
      SCOPED_TRACE(at);
      check(at);
    }
  }
}

}  // namespace tsst::test
