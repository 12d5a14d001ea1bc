#pragma once
// Values that several parts of the station read and write: the data folder and data-file paths,
// the event-log switch, the units factor, the frame's state and the run flags the screens read.
// One instance lives in the station's services; each value has one owner that writes it.
#include <array>
#include <cstdint>
#include <string>

namespace tsst {

struct SharedState {
  // "C:\VadadevoruRunTimeFiles\<program folder name>", set by CheckRunTimeFolders.
  std::string DataFolder;
  // The settings store's application name: the data folder's path.
  std::string RegistryAppName;
  // The event log is written only while this holds exactly 1.
  int LoggingEnabled = 0;

  // Drive units per display unit and per inch (element 0 of seven drives), computed by
  // SetUnitsFactor; 0 until it first runs.
  double UnitsFactor = 0;
  std::array<double, 7> DriveUnitsPerInch{};

  // Label printing's on-screen label font size, read by the settings.
  int32_t OnScreenFontSize = 0;

  // Status last given to the remote operator station (0 clear or on target, 1 off target,
  // 2 stall, 3 out of range, 4 locked out, 9 drive started).
  int RemoteStatus = 0;

  // ---- Edition and start-up (written by start-up) ----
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

  // ---- The frame ----
  bool StartUpComplete = false;  // the frame's resize handler works only while true
  bool JoystickPresent = false;  // never set back to false
  std::string ScreenOptions;     // enabled screens ("1" and six "1"/"0" flags)
  double MainFrameWidth = 0;     // twips, as last placed or resized
  double MainFrameHeight = 0;

  // ---- Machine and service routines ----
  bool EStopActive = false;
  bool LaserRoutineActive = false;
  int LaserStep = 0;
  bool BreakInRunning = false;     // the setup screen's break-in routine runs
  bool BreakInToLowLimit = false;  // direction of its next move

  // ---- Run flags ----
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
  // What the drive program told of itself at start-up ("RV", "FL=", "IO"); kept for the rest of
  // the run. Version 28 stands for 2.8. The drive-type screen also writes the flags.
  double DriveProgramVersion = 0;
  std::string DriveProgramFlags;
  bool DriveReportedIOOption = false;
  double ActiveOffset = 0;  // display units
  // The motion settings or the load speed changed: the motion parameters go to the drive
  // before the next move (SendMotionParameters clears both).
  bool MotionParamsChanged = false;
  bool LoadSpeedActive = false;
  bool PLPAvailable = false;
  int CurrentPresetPage = 1;
};

}  // namespace tsst
