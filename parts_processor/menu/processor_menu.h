#pragma once
// The processor's members that its menu and import screen answer: the menu shown (the
// cut-list settings' OPEN PLP, after PrepareProcessor), the import screen while the processor
// is unavailable, the run screen's CREATE MANUAL PARTS, and the menu closed with the processor.
// Every other member is the core's, handed on unchanged.
#include <functional>
#include <string>

#include "parts_processor/api/processor_api.h"

namespace tsst::parts_processor {

class frmPLPMain;
class frmPLPImportFilesPath;

class ProcessorMenu : public ProcessorApi {
 public:
  struct Screens {
    std::function<frmPLPMain&()> menu;
    std::function<frmPLPImportFilesPath&()> import;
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
  bool AutoProcessPartsFile() override { return core_.AutoProcessPartsFile(); }
  bool AUTOOpenPartsFile(const std::string& path, const std::string& fileName) override {
    return core_.AUTOOpenPartsFile(path, fileName);
  }
  bool AUTOCreateTOPartsFile(const std::string& targetPath) override {
    return core_.AUTOCreateTOPartsFile(targetPath);
  }
  void AutoShutdown() override { core_.AutoShutdown(); }

 private:
  ProcessorApi& core_;
  Screens screens_;
};

}  // namespace tsst::parts_processor
