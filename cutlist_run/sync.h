#pragma once
// The synchronisation of the single cut list: parts and runs are counted until a sync is due;
// a sync then closes the open list, deletes the sync program's old error log, runs the sync
// program and waits for its end, shows the log it left (the sync failed) or reopens the single
// list, and may carry on with the last length. One step a tick of `tmrSyncStep`; the steps and
// their failures show on the progress screen (frmSync), which the machine drives through
// `SyncScreen`. No window here: tests drive the machine with a fake screen.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace tsst {
class Settings;
}

namespace tsst::cutlist_run {

// What a sync does to the run.
struct SyncRun {
  std::function<void()> closeList;
  // Opens the single list; false when it did not open (the open said why).
  std::function<bool()> openSingleList;
  std::function<void()> reUsePreviousLength;
};

// The progress screen as the machine drives it.
class SyncScreen {
 public:
  virtual ~SyncScreen() = default;
  // Shown afresh: the headline, the note when the sync continues by itself, the bar.
  virtual void Display(bool autoContinue) = 0;
  // In front, the bar at step (up to its maximum).
  virtual void ShowStep(int step) = 0;
  virtual void Hide() = 0;
  virtual bool Shown() const = 0;
  // The sync program is missing: "Can't find EXE File." and its path in red, with OK.
  virtual void ShowProgramMissing(const std::string& path) = 0;
  // The program did not start (why), or another failure of a step: the text, with Close.
  virtual void ShowFailure(const std::string& text) = 0;
  // The program left its error log: the log's items, one a line, and its name, with Close.
  virtual void ShowLog(const std::vector<std::string>& items, const std::string& logName) = 0;
  // The single list is missing after the run: "ERROR", "Could not find " & path, with Close.
  virtual void ShowListMissing(const std::string& path) = 0;
};

// A file or a folder at the path (a Windows or Linux text); false for a path that cannot be
// mapped (a relative one among them).
bool SyncFileExists(const std::string& path);
// The text up to and including the last separator; "" when there is none.
std::string SyncFolderOfPath(const std::string& path);
// Starts the program at path (no arguments, its folder as working folder) and waits for its
// end with the loop running. "" when it ran; else why it did not start.
std::string RunProgramAndWait(const std::string& path);
// A file name that names a file in the folder it is put in: no separator, no "..", not empty.
bool IsBareFileName(const std::string& name);
// The items of a delimited text as "Input #" reads them: an item ends at a comma or a line's
// end, leading blanks are skipped, an item in double quotes is taken without them and may hold
// commas.
std::vector<std::string> ReadDelimitedItems(const std::string& text);

class modSync {
 public:
  modSync(Settings& settings, SyncRun run);
  void setScreen(SyncScreen* screen) { screen_ = screen; }

  // Adds count; a sync is due once the count reaches NumParts in single cut-list mode.
  void CountForSync(long count);
  void ResetSyncCount();
  bool SyncIsDue() const { return SyncDueFlag; }
  void SetSyncDue(bool flag) { SyncDueFlag = flag; }
  bool SyncIsRunning() const { return SyncBusy; }
  bool SyncAutoContinue() const { return AutoContinueAfterSync; }
  void SetSyncAutoContinue(bool flag) { AutoContinueAfterSync = flag; }
  // Starts the steps unless a sync runs.
  void StartSync();
  // One step; the timer's tick.
  void DoSyncStep();

  int32_t syncCount() const { return SyncCount; }
  int stepNumber() const { return SyncStepNumber; }
  bool screenShown() const { return screen_ && screen_->Shown(); }

  Timer tmrSyncStep{50};

 private:
  void step(int n);
  // The error log's path, or "" when ErrorLogFile is not a bare file name.
  std::string logPath() const;

  Settings& settings_;
  SyncRun run_;
  SyncScreen* screen_ = nullptr;
  int32_t SyncCount = 0;
  bool SyncDueFlag = false;
  bool SyncBusy = false;
  int SyncStepNumber = 0;
  bool AutoContinueAfterSync = false;
};

// Save The Changes of the sync settings, decided before anything is stored.
struct SyncSettingsEntry {
  bool enable = false;
  std::string partsText, cleanupText, exePath;
};
struct SyncSettingsSave {
  // "EXE FILE NOT FOUND": the mode stays on and the program is missing; nothing is stored.
  bool exeNotFound = false;
  // A count beyond the 16-bit range: the message; nothing is stored.
  std::string refusal;
  bool modeChanged = false;
  bool newMode = false;
  bool pathChanged = false;
  int16_t numParts = 0, cleanup = 0;
  std::string exePath;
};
SyncSettingsSave PlanSyncSettingsSave(const Settings& settings, const SyncSettingsEntry& entry);

inline constexpr const char* kSyncPartsTooLarge =
    "Runs/Parts must be a number from -32768 to 32767. Nothing was saved.";
inline constexpr const char* kSyncCleanupTooLarge =
    "Cleanup must be a number from -32768 to 32767. Nothing was saved.";

}  // namespace tsst::cutlist_run
