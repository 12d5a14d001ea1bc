#include "parts_processor/menu/processor_menu.h"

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

}  // namespace tsst::parts_processor
