/*
 * Routes processor calls to the menu, import and conversion screens or to the core. Screens are
 * fetched through callbacks at each use; the menu and import ones must be set, while an empty
 * conversion callback sends the automatic steps to the core. Each step makes that choice anew, so
 * the callback has to stay the same throughout a run.
 */
#include "parts_processor/menu/processor_menu.h"

#include "parts_processor/conversion/frm_plp_process_parts_file.h"
#include "parts_processor/menu/frm_plp_import_files_path.h"
#include "parts_processor/menu/frm_plp_main.h"

namespace tsst::parts_processor {

void ProcessorMenu::DisplayMenu() { screens_.menu().Display(); }

void ProcessorMenu::DisplayImportFilesPath() { screens_.import().Display(); }

void ProcessorMenu::cmdManualPartsList_Click() {
  // Reached from the run screen with the menu loaded by OPEN PLP, or not shown at all: loading
  // gives it its embedded look either way.
  frmPLPMain& menu = screens_.menu();
  menu.Load();
  menu.cmdManualPartsList_Click();
}

void ProcessorMenu::CloseProcessor() {
  core_.CloseProcessor();
  screens_.menu().Hide();
}

bool ProcessorMenu::AutoProcessPartsFile() {
  if (!screens_.conversion) return core_.AutoProcessPartsFile();
  frmPLPMain& menu = screens_.menu();
  menu.Load();
  // The result is held so that the menu is hidden whether or not the mapping is valid.
  const bool valid = screens_.conversion().AutoProcessPartsFile();
  menu.Hide();
  return valid;
}

bool ProcessorMenu::AUTOOpenPartsFile(const std::string& path, const std::string& fileName) {
  if (!screens_.conversion) return core_.AUTOOpenPartsFile(path, fileName);
  return screens_.conversion().AUTOOpenPartsFile(path, fileName);
}

bool ProcessorMenu::AUTOCreateTOPartsFile(const std::string& targetPath) {
  if (!screens_.conversion) return core_.AUTOCreateTOPartsFile(targetPath);
  return screens_.conversion().AUTOCreateTOPartsFile(targetPath);
}

void ProcessorMenu::AutoShutdown() {
  // Returning the void call ends the function here, so an empty callback is never invoked below.
  if (!screens_.conversion) return core_.AutoShutdown();
  screens_.conversion().AutoShutdown();
}

}  // namespace tsst::parts_processor
