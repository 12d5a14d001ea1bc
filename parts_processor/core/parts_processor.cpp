#include "parts_processor/core/parts_processor.h"

#include <filesystem>
#include <system_error>

#include "config/api/operator_notices.h"
#include "config/data_folders.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "parts_processor/core/processor_tools.h"
#include "platform/fs/paths.h"
#include "platform/host/termination.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

PartsProcessor::PartsProcessor(const DataFolders& folders, Slot<CutListRunApi>& run,
                               OperatorNotices& notices, ProcessorHooks hooks)
    : folders_(folders), run_(run), notices_(notices), hooks_(std::move(hooks)),
      settings_([this] { return PLPDefPath(); }, notices),
      spaceBalls_([this] { return PLPDefPath(); }, notices) {}

const std::string& PartsProcessor::DataFolder() const { return folders_.DataFolder(); }

std::string PartsProcessor::PLPDefPath() const {
  return DataFolder() + "\\" + prefix_ + kPLPDef;
}

void PartsProcessor::unavailableAfter(const std::exception& e) {
  available_ = false;
  ShowErrorBox(notices_, e, 5);
}

void PartsProcessor::InitPartsListProcessor() {
  try {
    prefix_.clear();
    settings_.setEmbeddedMode(true);
    CopyMissingProcessorDatabases();
    // A stop request during the start-up: nothing more is read or written for the processor.
    if (programEnding()) return;
    if (ProcessorFilesPresent()) {
      available_ = true;
      prepare("");
    } else {
      available_ = false;
    }
  } catch (const std::exception& e) {
    // An old or damaged database must not keep the station from starting.
    unavailableAfter(e);
  }
}

void PartsProcessor::CopyMissingProcessorDatabases() {
  const std::pair<const char*, const char*> files[] = {
      {kManualTemplate, kManualTemplateDefault},
      {kPLPDef, kPLPDefDefault},
      {kConversionTemplate, kConversionTemplateDefault}};
  for (const auto& [name, fallback] : files) {
    if (programEnding()) return;  // no default is written after a stop request
    try {
      const std::string target = DataFolder() + "\\" + name;
      const std::string source = (fs::programFolder() / fallback).string();
      if (!fs::fileExists(target) && fs::fileExists(source)) fs::copyFile(source, target);
    } catch (...) {
      // A copy that fails leaves its file missing; the next one runs.
    }
  }
}

bool PartsProcessor::ProcessorFilesPresent() const {
  for (const char* name : {kManualTemplate, kPLPDef, kConversionTemplate}) {
    if (!fs::fileExists(DataFolder() + "\\" + name)) return false;
  }
  return true;
}

const std::vector<std::string>& PartsProcessor::ListPLPDefPrefixes() {
  prefixes_.assign(1, std::string());
  const auto folder = fs::mapPath(DataFolder());
  if (!folder) return prefixes_;
  const auto real = fs::resolveNoCase(*folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(real, ec)) return prefixes_;
  for (const auto& entry : std::filesystem::directory_iterator(real)) {
    const std::string name = entry.path().filename().string();
    const auto at = name.find(kPLPDef);
    // "ABC.PLPDef.mdb" gives ABC: the character before the name (the dot) is dropped.
    if (at != std::string::npos && at > 0) prefixes_.push_back(name.substr(0, at - 1));
  }
  return prefixes_;
}

void PartsProcessor::PrepareProcessor(const std::string& hint) {
  try {
    prepare(hint);
  } catch (const std::exception& e) {
    unavailableAfter(e);
  }
}

void PartsProcessor::prepare(const std::string& hint) {
  if (hint.empty()) {
    prefix_.clear();
  } else {
    const auto& list = ListPLPDefPrefixes();
    if (list.size() <= 1) {
      prefix_.clear();
    } else {
      for (size_t i = 1; i < list.size(); ++i) {
        // A match at the first character does not count.
        const auto at = hint.find(list[i], 1);
        if (!list[i].empty() && at != std::string::npos) {
          prefix_ = list[i] + ".";
          break;
        }
      }
    }
  }

  if (!settings_.LoadProcessorSettings()) {
    // The database cannot be opened at all (its error is shown): nothing below could use it.
    available_ = false;
    return;
  }
  settings_.setMachineTypeSetting(0);
  settings_.setScribesEnabled(false);
  settings_.setSpaceBallsEnabled(false);
  settings_.setPocketHolesEnabled(false);
  settings_.SaveProcessorSettings();

  if (settings_.IsOldPLPDef()) {
    notices_.Tell("The file " + DataFolder() + "\\" + prefix_ + kPLPDef +
                  " is from an older version of the Parts List Processor and cannot be used with "
                  "this program.\r\nThe Embedded PLP feature will be disabled");
    available_ = false;
  }

  settings_.DeriveMachineFlags();
  spaceBalls_.LoadExtraSpaceBalls();
  settings_.LoadFileExtension();
  settings_.LoadProcessingSettings();
  settings_.LoadDelimiter();
}

void PartsProcessor::CloseProcessor() {
  spaceBalls_.SaveExtraSpaceBalls();
  settings_.SaveProcessingSettings();
  if (hooks_.unloadAddParts) hooks_.unloadAddParts();
  if (hooks_.unloadMenu) hooks_.unloadMenu();
}

void PartsProcessor::OpenSavedFileInRunScreen() {
  CloseProcessor();
  // The configuration screen stays shown when its check fails; the list opens all the same.
  if (hooks_.parmsDone) hooks_.parmsDone();
  run_->AutoOpenFile(saveAndOpenPath_);
}

bool PartsProcessor::IsFileOpenInRunScreen(const std::string& path) {
  const std::string current = run_->GetCurrentFilename();
  return !current.empty() && current == path;
}

void PartsProcessor::CloseFileInRunScreen() { run_->cmdCloseList_Click(); }

bool PartsProcessor::IsProcessorDatabase(const std::string& path) const {
  return parts_processor::IsProcessorDatabase(DataFolder(), prefix_, path, notices_);
}

}  // namespace tsst::parts_processor
