#pragma once
// Where the station keeps its data: the data folder ("C:\VadadevoruRunTimeFiles\<program folder
// name>", decided by the start-up's folder check) and the data files in it, and the event-log
// switch (set by the settings load). Everyone reads them; only those two steps write them.
#include <string>

namespace tsst {

struct RunTimeFolderResult;

class DataFolders {
 public:
  const std::string& DataFolder() const { return data_; }
  // The settings store's application name: the data folder's path.
  const std::string& RegistryAppName() const { return data_; }
  std::string PresetsIniPath() const { return file("Presets.ini"); }
  std::string ConfigIniPath() const { return file("Config.ini"); }
  std::string AutoCalcIniPath() const { return file("AutoCalc.ini"); }
  std::string PusherHistoryPath() const { return file("AutoPusherHistory.txt"); }
  std::string OffsetsIniPath() const { return file("Offsets.ini"); }
  std::string PrintLabelsDbPath() const { return file("PrintLabels.mdb"); }
  std::string LayoutDbPath() const { return file("Layout.mdb"); }
  // The event log is written only while this is on.
  bool LoggingEnabled() const { return logging_; }

  // Tests: a data folder (a Windows path text) and the log switch, without a start-up.
  void useForTests(const std::string& dataFolder, bool logging) {
    data_ = dataFolder;
    logging_ = logging;
  }

 private:
  friend RunTimeFolderResult CheckRunTimeFolders(DataFolders& folders, bool& manualPartsFeature);
  friend void SwitchEventLogOff(DataFolders& folders);
  std::string file(const char* name) const { return data_ + "\\" + name; }
  std::string data_;
  bool logging_ = false;
};

// The settings load switches the event log off (the station runs without it).
void SwitchEventLogOff(DataFolders& folders);

}  // namespace tsst
