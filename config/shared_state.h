#pragma once
// Values that several parts of the station read and write (the data folder, the event-log
// switch and their like). One instance for the program; tests reset it.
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

  // Values owned by the pusher run and label printing, read by the settings properties.
  int16_t StackedPieces = 1;          // pieces stacked in the current pusher bar
  bool UsingRemainingStock = false;   // the next pusher bar is the rest of the last one
  int32_t OnScreenFontSize = 0;       // on-screen label font size of the print settings

  // Status last given to the remote operator station (0 clear or on target, 1 off target,
  // 2 stall, 3 out of range, 4 locked out, 9 drive started).
  int RemoteStatus = 0;
};

SharedState& shared();

}  // namespace tsst
