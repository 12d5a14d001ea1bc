#pragma once
// The values the shell and its neighbours share: feature flags of the edition, the data-file
// paths built at start-up, the frame's state and the run flags the screens read. One instance
// lives in the station.
#include <string>

namespace tsst {

struct StationState {
  // The feature and edition flags and RunSource are setting properties (config/settings.h).
  std::string DefaultScreenOptions = "1101101";

  std::string BatchPartsFolder = "C:\\Batch Parts";
  bool RestartAfterDriveStart = false;
  bool LanguageEnglish = true;

  // Data files, built on DataFolder by every start-up run.
  std::string PresetsIniPath;
  std::string ConfigIniPath;
  std::string AutoCalcIniPath;
  std::string PusherHistoryPath;
  std::string OffsetsIniPath;
  std::string PrintLabelsDbPath;
  std::string LayoutDbPath;

  // Frame state.
  bool StartUpComplete = false;  // the frame's resize handler works only while true
  bool JoystickPresent = false;  // never set back to false
  std::string ScreenOptions;     // enabled screens ("1" and six "1"/"0" flags)
  double MainFrameWidth = 0;     // twips, as last placed or resized
  double MainFrameHeight = 0;
  bool EStopActive = false;
  bool LaserRoutineActive = false;
  int LaserStep = 0;
  bool BreakInRunning = false;     // the setup screen's break-in routine runs
  bool BreakInToLowLimit = false;  // direction of its next move

  // Run flags.
  bool AutoRunActive = false;
  bool CutListOwnsRedButton = false;
  bool CutQueueInitialized = false;
  bool HomeRequested = false;
  bool DriveSetupNeeded = false;
  bool JoystickTestMode = false;
  bool ShowMachineSafeWait = false;
  bool WorkOrderLoadPending = false;
  bool AutoRunPaused = false;
  bool DriveProgramInstalled = false;
  double ActiveOffset = 0;  // display units
  bool PLPAvailable = false;
  int CurrentPresetPage = 1;
};

}  // namespace tsst
