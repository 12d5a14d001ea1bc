#pragma once
// The station: the one object that owns the services, the subsystems' interfaces, the device
// links, the frame and every screen. It builds each screen from the one screen table (a
// subsystem's screen registered under its name takes its placeholder's place) and hands what it
// owns to the constructors of what it builds. It also implements the shell's interface for the
// parts below it.
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/api/station_apis.h"
#include "config/messages.h"
#include "config/services.h"
#include "platform/joystick/joystick.h"
#include "shell/presets_file.h"
#include "shell/screen_set.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/plc_link.h"

namespace tsst {

class ParentForm;
class frmWait;
class frmMain;
class frmHome;
class frmExit;
class frmTabletMode;
class Station;
class PlaceholderStandIns;

// Seams of the start-up sequence that the program and tests may replace. One left empty takes
// the station's own step (a query answers false, or 0 joysticks).
struct StationHooks {
  std::function<void()> initMessageQueue;      // empties the message queue
  std::function<void()> cancelAllRuns;         // CancelAllRuns
  std::function<void()> stopDriveSupervision;  // the drive link's supervision timers off
  std::function<void()> hideDriveWindow;       // hide frmTalaStop1
  std::function<void()> loadPresets;           // LoadPresets into the station's tables
  std::function<int()> countJoysticks;         // CountJoysticks(True): pendants that answer
  std::function<void()> connectDevices;        // device connection that ends a non-demo start-up
  // Ends the program at once (after the frame has closed, or when the settings refuse).
  std::function<void()> endProgram;
};

// Makes a screen of the station (its parent is the station's frame).
using ScreenFactory = std::function<ui::Screen*(Station&)>;

// One row of the screen table.
struct ScreenEntry {
  std::string name;
  bool load = false;    // start-up loads it (in table order)
  bool hide = false;    // start-up hides it (in table order)
  bool resize = false;  // follows the frame's size once start-up has completed
  bool lamp = false;    // shows the on-target lamp (a placeholder with lblLamp and Shape1)
  ScreenFactory make;   // empty: a placeholder carrying the controls below
  QStringList controls;
};

// The screen table: every screen of the station in the order start-up hides them, then the
// ones start-up leaves alone.
std::vector<ScreenEntry> DefaultScreenTable();

struct StationOptions {
  StationHooks hooks;
  // Screens of built subsystems, each replacing the table's entry of its name.
  std::map<std::string, ScreenFactory> screens;
  // Replaces interfaces in the station's table (apis()) before any screen is built.
  std::function<void(Station&)> wireApis;
  // The game controllers the pendant is read through (empty: the Linux joystick devices).
  std::shared_ptr<joystick::JoystickService> joysticks;
};

struct ProgramVersion {
  int major = 0;
  int minor = 0;
  int revision = 0;
};
// The program's own version (from the build).
ProgramVersion buildVersion();

class Station : public ShellApi {
 public:
  explicit Station(StationOptions options = {});
  ~Station() override;
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  Services& services() { return services_; }
  Settings& settings() { return services_.settings; }
  SharedState& state() { return services_.shared; }
  StationApis& apis() { return apis_; }
  StandInApis& standIns() { return standIns_; }
  DriveLink& drive() { return *drive_; }
  // The PLC link (the I/O option 1 PLC and its E-stop input).
  PlcLink& plc() { return *plc_; }
  Notices& notices() { return *notices_; }
  ParentForm& parentForm() { return *frame_; }
  ScreenSet& screens() { return screens_; }
  const std::vector<ScreenEntry>& screenTable() const { return table_; }
  // The preset pages' tables (filled from Presets.ini at start-up).
  PresetTables& presets() { return presets_; }
  StationHooks& hooks() { return hooks_; }
  joystick::JoystickService& joysticks() { return *joysticks_; }
  ProgramVersion version = buildVersion();

  frmWait& wait();
  frmMain& main();
  frmHome& home();
  frmExit& exitDialog();
  frmTabletMode& tabletMode();

  // Shows the frame and runs its load event, which arms the first start-up run.
  void Start();

  // Empties the message queue and clears the run-screen flags.
  void ClearRunScreenFlags();
  // Saves Config.ini when the cut-list screen was initialised, then closes every screen and
  // the frame (a close by the program).
  void UnloadAllForms();
  // The parts-list processor's start: until it is built it reports itself unavailable.
  void InitPartsListProcessor();
  // Shows a screen by its name through its Display.
  void DisplayScreen(const std::string& name) override;
  // Every stand-in of a subsystem not built yet notes its calls into r (tests).
  void recordStandIns(const SubsystemApi::Recorder& r);

  // ---- ShellApi ----
  void RefreshPositionDisplays() override;
  bool ScreenLoaded(const std::string& name) override;
  bool ScreenVisible(const std::string& name) override;
  void ShowWait() override;
  void HideWait() override;
  bool WaitShowsHoming() override;
  void ShowMainLoading() override;
  void ArmRestart() override;
  bool IncrementalMode() override;
  void SetIncrementalMode() override;
  void SetAbsoluteMode() override;
  void SetEnglish() override;
  void SetSpanish() override;
  void LaserStepDue() override;
  void LaserRoutineStep() override;
  void DisplayHomeToReHome() override;
  void RemoteHomeRequest() override;

 private:
  void buildScreens(std::map<std::string, ScreenFactory> overrides);
  void wireSettingsNeighbours();
  void buildPlcLink();

  Services services_;
  StandInApis standIns_;
  StationApis apis_;
  StationHooks hooks_;
  PresetTables presets_;
  std::shared_ptr<joystick::JoystickService> joysticks_;
  std::unique_ptr<ParentForm> frame_;
  std::unique_ptr<DriveLink> drive_;
  std::unique_ptr<PlcLink> plc_;
  std::unique_ptr<Notices> notices_;
  std::unique_ptr<PlaceholderStandIns> placeholders_;
  std::vector<ScreenEntry> table_;
  ScreenSet screens_;
};

}  // namespace tsst
