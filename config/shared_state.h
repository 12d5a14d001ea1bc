#pragma once
// Values that several parts of the station read and write (the data folder, the event-log
// switch and their like). One instance for the program; tests reset it.
#include <string>

namespace tsst {

struct SharedState {
  // "C:\VadadevoruRunTimeFiles\<program folder name>", set by CheckRunTimeFolders.
  std::string DataFolder;
  // The settings store's application name: the data folder's path.
  std::string RegistryAppName;
  // The event log is written only while this holds exactly 1.
  int LoggingEnabled = 0;
};

SharedState& shared();

}  // namespace tsst
