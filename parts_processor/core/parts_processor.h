#pragma once
// The parts-list processor as the station reaches it: its start at every start-up (the missing
// databases restored from their defaults, the availability decided), its preparation before the
// menu opens, its exit, and the hand-over of a saved list to the run screen. It owns the
// processor's settings and is the one writer of PLPAvailable. The screens built later (the
// menu, the add-parts screen) reach it through hooks until they exist; the menu and the
// conversion screen answer the members that are theirs (ProcessorMenu).
#include <functional>
#include <string>
#include <vector>

#include "config/api/subsystem_api.h"
#include "parts_processor/api/processor_api.h"
#include "parts_processor/core/processor_settings.h"
#include "parts_processor/core/space_balls.h"

namespace tsst {
class CutListRunApi;
class DataFolders;
class OperatorNotices;
}  // namespace tsst

namespace tsst::parts_processor {

// The processor's files in the data folder and their defaults beside the program.
inline constexpr const char* kPLPDef = "PLPDef.mdb";
inline constexpr const char* kManualTemplate = "ManualPartsTemplate.mdb";
inline constexpr const char* kConversionTemplate = "TOPartsFileTemplate.mdb";
inline constexpr const char* kPLPDefDefault = "PLPDefDefault.mdb";
inline constexpr const char* kManualTemplateDefault = "ManualPartsTemplateDefault.mdb";
inline constexpr const char* kConversionTemplateDefault = "TOPartsFileTemplateDefault.mdb";

// What the processor calls of screens that are not its own or not built yet.
struct ProcessorHooks {
  // Unloading the add-parts screen and the menu.
  std::function<void()> unloadAddParts;
  std::function<void()> unloadMenu;
  // What the cut-list configuration screen's DONE does (it saves, hides and shows the run
  // screen), without its button.
  std::function<void()> parmsDone;
  // The station's wait screen, up while long work runs off the loop.
  std::function<void()> showWait;
  std::function<void()> hideWait;
};

class PartsProcessor : public ProcessorStandIn {
 public:
  // notices: what the processor tells the operator (its errors, an old database).
  PartsProcessor(const DataFolders& folders, Slot<CutListRunApi>& run, OperatorNotices& notices,
                 ProcessorHooks hooks = {});

  // ---- ProcessorApi ----
  std::string FileExtensionSetting() override { return settings_.FileExtensionSetting(); }
  // Restores the missing databases and, with all three present, makes the processor available
  // and prepares it. An error that reaches it is shown and leaves the processor unavailable;
  // it never ends the start-up.
  void InitPartsListProcessor() override;
  bool PLPAvailable() override { return available_; }
  // Picks the prefix from the hint, loads the settings, forces the machine type and the
  // accessories off and saves them, refuses a database of an older version, then loads the
  // rest. An error is shown and leaves the processor unavailable.
  void PrepareProcessor(const std::string& hint) override;
  // Saves the space-ball thresholds and the processing settings, unloads the add-parts screen
  // and the menu.
  void CloseProcessor() override;

  // ---- Start-up ----
  // Copies each missing file from its default beside the program; never replaces a file, and
  // a copy that fails is skipped.
  void CopyMissingProcessorDatabases();
  // ManualPartsTemplate.mdb, PLPDef.mdb and TOPartsFileTemplate.mdb are all in the data folder.
  bool ProcessorFilesPresent() const;
  // The prefixes of the data folder's "<prefix>.PLPDef.mdb" files, entry 0 always empty.
  const std::vector<std::string>& ListPLPDefPrefixes();
  // Empty, or a name followed by a dot; every opener of the processor's database uses it.
  const std::string& PLPDefPrefix() const { return prefix_; }
  // The path of the processor's database under the prefix in force.
  std::string PLPDefPath() const;
  long UserFieldCount() const { return 20; }

  // ---- The run screen ----
  // The list the manual parts screen has just saved ("" when its dialog was cancelled).
  const std::string& SaveAndOpenPath() const { return saveAndOpenPath_; }
  void setSaveAndOpenPath(const std::string& path) { saveAndOpenPath_ = path; }
  // Leaves the processor, does the configuration screen's DONE and opens SaveAndOpenPath on
  // the run screen (an empty path opens nothing).
  void OpenSavedFileInRunScreen();
  // The run screen holds exactly this file (case and blanks count).
  bool IsFileOpenInRunScreen(const std::string& path);
  void CloseFileInRunScreen();

  // The processor's own databases, as the tools refuse them.
  bool IsProcessorDatabase(const std::string& path) const;

  ProcessorSettings& settings() { return settings_; }
  ProcessorHooks& hooks() { return hooks_; }
  // The space-ball thresholds, loaded at every preparation and saved at the close.
  SpaceBallThresholds& spaceBalls() { return spaceBalls_; }
  const std::string& DataFolder() const;

 private:
  void prepare(const std::string& hint);
  void unavailableAfter(const std::exception& e);

  const DataFolders& folders_;
  Slot<CutListRunApi>& run_;
  OperatorNotices& notices_;
  ProcessorHooks hooks_;
  ProcessorSettings settings_;
  SpaceBallThresholds spaceBalls_;
  bool available_ = false;
  std::string prefix_;
  std::vector<std::string> prefixes_{std::string()};
  std::string saveAndOpenPath_;
};

}  // namespace tsst::parts_processor
