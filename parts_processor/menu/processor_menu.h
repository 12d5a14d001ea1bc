#pragma once
// The processor's members that its menu and import screen answer: the menu shown (the
// cut-list settings' OPEN PLP, after PrepareProcessor), the import screen while the processor
// is unavailable, the run screen's CREATE MANUAL PARTS, the menu closed with the processor, and
// the automatic conversion's steps, which the menu hands to the conversion screen (hidden).
// Every other member is the core's, handed on unchanged.
#include <functional>
#include <string>

#include "parts_processor/api/processor_api.h"

namespace tsst::parts_processor {

class frmPLPMain;
class frmPLPImportFilesPath;
class frmPLPProcessPartsFile;

class ProcessorMenu : public ProcessorApi {
 public:
  struct Screens {
    std::function<frmPLPMain&()> menu;
    std::function<frmPLPImportFilesPath&()> import;
    // The conversion screen (loaded on first use; empty: the core's stand-in steps).
    std::function<frmPLPProcessPartsFile&()> conversion;
  };
  ProcessorMenu(ProcessorApi& core, Screens screens) : core_(core), screens_(std::move(screens)) {}
  // What it hands the members it does not answer to.
  ProcessorApi& core() { return core_; }

  void DisplayMenu() override;
  void DisplayImportFilesPath() override;
  void cmdManualPartsList_Click() override;
  // The core closes the processor (its settings saved); the menu goes with it.
  void CloseProcessor() override;

  std::string FileExtensionSetting() override { return core_.FileExtensionSetting(); }
  void InitPartsListProcessor() override { core_.InitPartsListProcessor(); }
  bool PLPAvailable() override { return core_.PLPAvailable(); }
  void PrepareProcessor(const std::string& hint) override { core_.PrepareProcessor(hint); }
  // Loads the menu without showing it, checks the mapping and prepares the conversion screen
  // hidden, then hides the menu; true when the mapping has no errors.
  bool AutoProcessPartsFile() override;
  bool AUTOOpenPartsFile(const std::string& path, const std::string& fileName) override;
  bool AUTOCreateTOPartsFile(const std::string& targetPath) override;
  void AutoShutdown() override;

 private:
  ProcessorApi& core_;
  Screens screens_;
};

}  // namespace tsst::parts_processor
