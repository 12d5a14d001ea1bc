#pragma once
// The station: the one object that owns the frame, every screen, the shared shell state and
// the links to the settings and the devices. Code reaches a screen through it
// (station.screens().get<frmHome>("frmHome"), or the typed accessors below).
#include <functional>
#include <memory>
#include <string>

#include "shell/presets_file.h"
#include "shell/screen_set.h"
#include "shell/station_state.h"

namespace tsst {

class ParentForm;
class frmWait;
class frmMain;
class frmHome;
class frmMainCQ;
class frmExit;
class frmNewOffsets;
class frmTabletMode;

// Calls into parts of the program that are built elsewhere. Each is wired by the program's
// entry point (and by tests); one that is left empty does nothing (a query answers false,
// or 0 joysticks).
struct StationHooks {
  // Messages and runs.
  std::function<void()> initMessageQueue;  // empties the message queue
  std::function<void()> cancelAllRuns;     // CancelAllRuns
  // Drive link.
  std::function<void()> stopDriveSupervision;  // switch off tmrResponse and tmrWatchDog
  std::function<void()> hideDriveWindow;       // hide frmTalaStop1
  // The rest of the shell.
  std::function<void()> loadPresets;     // LoadPresets (default: the station's preset tables)
  std::function<int()> countJoysticks;   // CountJoysticks(True): pendants that answer
  std::function<void()> connectDevices;  // device connection that ends a non-demo start-up
  // Ends the program at once (after the frame has closed, or when the settings refuse).
  std::function<void()> endProgram;
};

struct ProgramVersion {
  int major = 0;
  int minor = 0;
  int revision = 0;
};
// The program's own version (from the build).
ProgramVersion buildVersion();

class Station {
 public:
  explicit Station(StationHooks hooks = {});
  ~Station();
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  ParentForm& parentForm() { return *frame_; }
  ScreenSet& screens() { return screens_; }
  StationState& state() { return state_; }
  // The preset pages' tables (filled from Presets.ini at start-up).
  PresetTables& presets() { return presets_; }
  StationHooks& hooks() { return hooks_; }
  ProgramVersion version = buildVersion();

  frmWait& wait();
  frmMain& main();
  frmHome& home();
  frmMainCQ& mainCQ();
  frmExit& exitDialog();
  frmNewOffsets& newOffsets();
  frmTabletMode& tabletMode();

  // Shows the frame and runs its load event, which arms the first start-up run.
  void Start();

  // Empties the message queue and clears the run-screen flags.
  void ClearRunScreenFlags();
  // Saves Config.ini when the cut-list screen was initialised, then closes every screen and
  // the frame (a close by the program).
  void UnloadAllForms();
  // PLACEHOLDER for the parts-list processor's start: it reports itself unavailable.
  void InitPartsListProcessor();

 private:
  StationHooks hooks_;
  StationState state_;
  PresetTables presets_;
  ScreenSet screens_;
  std::unique_ptr<ParentForm> frame_;
};

// The program's station (the one most recently built and still alive); nullptr when none.
Station* currentStation();

}  // namespace tsst
