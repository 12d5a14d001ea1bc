#pragma once
// The services every part of the station builds on: the data folders, the units factors, the
// settings, the event log and the way to tell the operator that something failed. The station
// owns one instance and hands it by reference to what it builds; a test builds its own.
#include <functional>
#include <string>

#include "config/data_folders.h"
#include "config/settings.h"
#include "config/units.h"

namespace tsst {

class Services {
 public:
  Services() = default;
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  DataFolders folders;
  Units units;
  Settings settings{units};

  // The event log (TS_Error_Log.txt in the data folder, while the log switch is on).
  void WriteLog(const std::string& message) const;
  // Failures of the settings store and their like: the red message box, which the station wires
  // before it builds anything that could fail; with no red message box wired (a plain test that
  // wires none) the text goes to the event log.
  void ShowRedMessage(const std::string& text) const;
  std::function<void(const std::string&)> redMessage;
};

}  // namespace tsst
