#pragma once
// The station: the one object that owns the services, the links, the frame and every screen.
// It builds each screen from the one screen table (a subsystem's screen registered under its
// name takes its placeholder's place) and hands what it owns to the constructors of what it
// builds. It also implements the shell's interface for the parts below it.
//
// The subsystems' interfaces are not its own: the composition root owns their slots (and keeps
// them alive inside the station, see StationWiring) and hands the station the ones the shell
// calls (ShellPlugs). The station puts itself, its drive and PLC links and its placeholders'
// stand-ins into theirs.
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "boards/api/defecting_api.h"
#include "boards/defect_board_link.h"
#include "config/device_ports.h"
#include "config/messages.h"
#include "config/observable.h"
#include "config/position_texts.h"
#include "config/runs.h"
#include "config/services.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "devices/api/bin_lights_api.h"
#include "devices/bin_light_link.h"
#include "devices/api/inkjet_api.h"
#include "devices/api/remote_api.h"
#include "devices/remote_link.h"
#include "devices/inkjet_link.h"
#include "labels/api/printing_api.h"
#include "parts_processor/api/processor_api.h"
#include "platform/joystick/joystick.h"
#include "presets/api/offsets_api.h"
#include "pusher/api/auto_pusher_api.h"
#include "pusher/api/pusher_run_api.h"
#include "setup/api/setup_api.h"
#include "shell/api/shell_api.h"
#include "shell/main_entry.h"
#include "shell/presets_file.h"
#include "shell/screen_set.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/api/drive_reports_api.h"
#include "vadadevoru/api/plc_api.h"
#include "vadadevoru/drive_commands.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/plc_link.h"
#include "work_orders/api/work_orders_api.h"

namespace tsst {

class ParentForm;
class frmWait;
class frmMain;
class frmHome;
enum class HomeDevice;
class frmExit;
class frmTabletMode;
class Station;
class Placeholders;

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
  // AutoUpdatesDisabled of the machine, read at each display of the home screen (empty: this
  // machine's apt settings).
  std::function<std::string()> autoUpdatesDisabled;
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
  // The run under way while this screen shows (a placeholder follows it; a built run screen
  // says so itself).
  std::optional<Run> run;
  ScreenFactory make;   // empty: a placeholder carrying the controls below
  QStringList controls;
};

// The screen table: every screen of the station in the order start-up hides them, then the
// ones start-up leaves alone.
std::vector<ScreenEntry> DefaultScreenTable();

// The interfaces the station and the screens it builds call, as late-bound slots.
struct ShellPlugs {
  Slot<ShellApi>& shell;
  Slot<DriveApi>& drive;
  Slot<PlcApi>& plc;
  Slot<DriveReportsApi>& driveReports;
  Slot<RemoteApi>& remote;
  Slot<InkJetApi>& inkJet;
  Slot<BinLightsApi>& binLights;
  Slot<DefectingApi>& defecting;
  Slot<PusherRunApi>& pusher;
  Slot<AutoPusherApi>& autoPusher;
  Slot<WorkOrdersApi>& workOrders;
  Slot<CutListRunApi>& cutListRun;
  Slot<OffsetsApi>& offsets;
  Slot<SetupApi>& setup;
  Slot<PrintingApi>& printing;
  Slot<ProcessorApi>& processor;
};

// The owner of the slots, given by the composition root: the station keeps it until everything
// it built is gone.
class StationWiring {
 public:
  virtual ~StationWiring() = default;
  virtual ShellPlugs plugs() = 0;
};

// What the shell publishes for the screens to follow: the language of the captions and the
// entry mode of the main and work-order screens. The station sets the language, the main
// screen the entry mode; everyone else only reads and follows.
class ShellState {
 public:
  const Observable<bool>& english() const { return english_; }
  const Observable<bool>& incremental() const { return incremental_; }
  // Every run screen's position and kerf labels for the language in force.
  const PositionTexts& positionTexts() const { return positions_; }

 private:
  friend class Station;
  friend class frmMain;
  Observable<bool> english_{true};
  Observable<bool> incremental_{false};
  PositionTexts positions_;
};

struct StationOptions {
  StationHooks hooks;
  // The owner of the interface slots (required).
  std::unique_ptr<StationWiring> wiring;
  // Screens of built subsystems, each replacing the table's entry of its name.
  std::map<std::string, ScreenFactory> screens;
  // Wires the built subsystems into their slots, after the links and before any screen is
  // built.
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
  // The main screen publishes the entry mode it owns.
  friend class frmMain;

 public:
  explicit Station(StationOptions options);
  ~Station() override;
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  StationWiring& wiring() { return *wiring_; }
  const ShellPlugs& plugs() const { return plugs_; }
  Services& services() { return services_; }
  Settings& settings() { return services_.settings; }
  Runs& runs() { return runs_; }
  const DevicePorts& devicePorts() const { return ports_; }
  const ShellState& shellState() const { return shellState_; }
  DriveLink& drive() { return *drive_; }
  DriveCommands& commands() { return *commands_; }
  // What holds the stop where it stands now: the pendant's E-stop held (read afresh, so that a
  // press the poll has not seen yet, during a pause inside a send, counts), the E-stop's screen
  // standing (for it or for the lost air), or a stop not homed since the last start-up or E-stop.
  // The drive's command set asks it as each line that would move the stop is about to go.
  MotionHold MotionHeld();
  bool StopMayMove() { return MotionHeld() == MotionHold::None; }
  // The PLC link (the I/O option 1 PLC and its E-stop input).
  PlcLink& plc() { return *plc_; }
  // The remote operator station's link (I/O option 4).
  RemoteLink& remote() { return *remote_; }
  // The ink-jet marking printer's link (the ink-jet slot).
  InkJetLink& inkJet() { return *inkJet_; }
  // The defect-marking button board's link (its marks go to the defecting slot).
  DefectBoardLink& defectBoard() { return *defectBoard_; }
  // The links to bin-light arrays 1 and 2.
  BinLightLink& binLightLink(int array) { return array == 2 ? binLight2_ : binLight1_; }
  Notices& notices() { return *notices_; }
  ParentForm& parentForm() { return *frame_; }
  ScreenSet& screens() { return screens_; }
  const std::vector<ScreenEntry>& screenTable() const { return table_; }
  // The placeholders of the subsystems not built yet that keep some least behaviour.
  Placeholders& placeholders() { return *placeholders_; }
  // The preset pages' tables (filled from Presets.ini at start-up) and the page shown last.
  PresetTables& presets() { return presets_; }
  int CurrentPresetPage = 1;
  StationHooks& hooks() { return hooks_; }
  joystick::JoystickService& joysticks() { return *joysticks_; }
  ProgramVersion version = buildVersion();
  // The parts-list processor can be used (the processor decides, at start-up and on OPEN PLP).
  bool PLPAvailable() const { return plugs_.processor->PLPAvailable(); }

  frmWait& wait();
  frmMain& main();
  frmHome& home();
  frmExit& exitDialog();
  frmTabletMode& tabletMode();

  // Shows the frame and runs its load event, which arms the first start-up run.
  void Start();

  // Empties the message queue and clears the cut-list run's flags.
  void ClearRunScreenFlags();
  // Saves Config.ini when the cut-list screen was initialised, then closes every screen and
  // the frame (a close by the program).
  void UnloadAllForms();
  // The parts-list processor's start (it restores its databases and decides whether it can be
  // used); its failures are its own and never end the start-up.
  void InitPartsListProcessor();
  // A start-up run puts the captions back in English.
  void ResetLanguage() { publishLanguage(true, false); }

  // ---- ShellApi ----
  void RefreshPositionDisplays() override;
  void ShowWait() override;
  void HideWait() override;
  void SetWaitStatus(const std::string& text) override;
  bool WaitShowsHoming() override;
  void ShowMainLoading() override;
  void ArmRestart() override;
  bool IncrementalMode() override;
  void SetIncrementalMode() override;
  void SetAbsoluteMode() override;
  void SetEnglish() override { publishLanguage(true); }
  void SetSpanish() override { publishLanguage(false); }
  bool PendantPresent() override;
  bool LaserRoutineActive() override;
  void LaserStepDue() override;
  void LaserRoutineStep() override;
  void StopLaserRoutine() override;
  // Shows a screen by its name through its Display.
  void DisplayScreen(const std::string& name) override;
  void HideScreen(const std::string& name) override;
  void DisplayHomeToReHome() override;
  void HideHome() override;
  bool RemoteHomeRequest() override;
  void KeepExitDialogInFront() override;
  void DriveLost() override;
  EntryAnswer Entry(const EntryRequest& request) override;
  void ShowCutQueueScreen() override;
  void SetIncrementValue(const std::string& text) override;
  void ShowWaitWithCancel(const std::string& text) override;
  void StartLaserRoutine() override;
  bool WindowOverWork() override;

 private:
  void buildScreens(std::map<std::string, ScreenFactory> overrides);
  void wireSettingsNeighbours();
  void buildPlcLink();
  void buildInkJetLink();
  // A peer's line hung up: the home screen shows it with TRY AGAIN and the red message says
  // what to check. Unlike the drive's, nothing else stops for it.
  void PeerLost(HomeDevice peer);
  // The same without the red message: the peer's own alarm tells it (the ink-jet printer that
  // fell silent on its line).
  void PeerAway(HomeDevice peer);
  void publishLanguage(bool english, bool refresh = true);

  std::unique_ptr<StationWiring> wiring_;
  ShellPlugs plugs_;
  Services services_;
  Runs runs_;
  DevicePorts ports_;
  ShellState shellState_;
  StationHooks hooks_;
  PresetTables presets_;
  std::shared_ptr<joystick::JoystickService> joysticks_;
  std::unique_ptr<ParentForm> frame_;
  // Built right after the frame, so every link is handed it; it outlives them.
  std::unique_ptr<Notices> notices_;
  std::unique_ptr<DriveLink> drive_;
  std::unique_ptr<DriveCommands> commands_;
  std::unique_ptr<PlcLink> plc_;
  BinLightLink binLight1_{1}, binLight2_{2};
  std::unique_ptr<RemoteLink> remote_;
  std::unique_ptr<InkJetLink> inkJet_;
  std::unique_ptr<DefectBoardLink> defectBoard_;
  std::unique_ptr<Placeholders> placeholders_;
  std::vector<ScreenEntry> table_;
  ScreenSet screens_;
};

}  // namespace tsst
