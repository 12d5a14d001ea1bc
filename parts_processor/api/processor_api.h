#pragma once
// The parts-list processor as the rest of the station reaches it: start-up, the cut-list
// settings' OPEN PLP, the run screen's manual parts and its automatic conversion steps.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class ProcessorApi : public SubsystemApi {
 public:
  // The processor's extension of outside parts lists, without the dot; may be empty.
  virtual std::string FileExtensionSetting() = 0;

  // Start-up: restores the processor's missing databases and decides whether it can be used.
  virtual void InitPartsListProcessor() = 0;
  // The processor can be used (its databases present, its version check passed).
  virtual bool PLPAvailable() = 0;
  // Readies the processor before its menu opens; the hint picks a PLPDef prefix.
  virtual void PrepareProcessor(const std::string& hint) = 0;
  // frmPLPMain.Display: the processor's menu.
  virtual void DisplayMenu() = 0;
  // frmPLPImportFilesPath.Display: the import screen shown while the processor is unavailable.
  virtual void DisplayImportFilesPath() = 0;
  // frmPLPMain.cmdManualPartsList_Click: the manual parts entry screen, the menu hidden.
  virtual void cmdManualPartsList_Click() = 0;
  // Saves the processor's extra and processing settings and unloads its menu and add-parts
  // screen.
  virtual void CloseProcessor() = 0;

  // ---- The automatic conversion's steps, one a tick of the run screen's timer ----
  // Checks the column mapping and readies the conversion screen, hidden; true when valid.
  virtual bool AutoProcessPartsFile() = 0;
  // Imports the outside list into the working table and applies the criteria.
  virtual bool AUTOOpenPartsFile(const std::string& path, const std::string& fileName) = 0;
  // Writes the parts-list database at the target path.
  virtual bool AUTOCreateTOPartsFile(const std::string& targetPath) = 0;
  // Stores the conversion screen's choices and releases its data; the screen stays hidden.
  virtual void AutoShutdown() = 0;
};

// Without the processor: unavailable, no extension of its own, every conversion step fails.
class ProcessorStandIn : public ProcessorApi {
 public:
  std::string FileExtensionSetting() override { return {}; }
  void InitPartsListProcessor() override {}
  bool PLPAvailable() override { return false; }
  void PrepareProcessor(const std::string&) override {}
  void DisplayMenu() override {}
  void DisplayImportFilesPath() override {}
  void cmdManualPartsList_Click() override {}
  void CloseProcessor() override {}
  bool AutoProcessPartsFile() override { return false; }
  bool AUTOOpenPartsFile(const std::string&, const std::string&) override { return false; }
  bool AUTOCreateTOPartsFile(const std::string&) override { return false; }
  void AutoShutdown() override {}
};

}  // namespace tsst
