// The parts-list processor: its core (made before the screens: start-up restores its databases
// and decides whether it can be used), its menu's part of the processor slot, and its screens.
#include "app/screen_calls.h"
#include "app/wiring.h"
#include "config/screen_names.h"
#include "cutlist/frm_parms.h"
#include "parts_processor/conversion/frm_plp_process_parts_file.h"
#include "parts_processor/core/frm_plp_error_log.h"
#include "parts_processor/core/long_work.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/editing/frm_plp_add_parts.h"
#include "parts_processor/editing/frm_plp_manual_parts_entry.h"
#include "parts_processor/editing/frm_plp_view_edit_to_parts_file.h"
#include "parts_processor/extras/frm_plp_combine_files.h"
#include "parts_processor/extras/frm_plp_print_mapping.h"
#include "parts_processor/extras/frm_plp_process_files.h"
#include "parts_processor/extras/frm_plp_processes.h"
#include "parts_processor/extras/frm_plp_setup.h"
#include "parts_processor/extras/frm_plp_yield_report_path.h"
#include "parts_processor/mapping/frm_plp_load_default_mapping.h"
#include "parts_processor/mapping/frm_plp_parts_list_mapping.h"
#include "parts_processor/mapping/mapping_check.h"
#include "parts_processor/menu/frm_plp_import_files_path.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "parts_processor/menu/frm_plp_parts_criteria_delete.h"
#include "parts_processor/menu/processor_menu.h"
#include "platform/printing/qt_printer.h"

namespace tsst {

namespace {

// The stored mapping's check before a conversion, its findings in the error window.
std::function<bool()> mappingCheck(Station& s, const BuiltPtr& built) {
  // The error window is looked up by name each time the check runs, so the check can be made
  // before that window exists. The shared pointer is held by value, which keeps the built parts'
  // record alive as long as a screen holds the check.
  return [log = screenRef<parts_processor::frmPLPErrorLog>(s, screen::frmPLPErrorLog), built, &s] {
    // The database path is asked of the core on every run, not stored when the check is made.
    // Calling log() dereferences the window, so frmPLPErrorLog must be in the screen table by
    // then.
    return parts_processor::CheckStoredMappingIntoLog(built->processor->PLPDefPath(), log(),
                                                      s.notices());
  };
}

}  // namespace

// Makes the core and publishes it in two places, the processor slot and built->processor. It runs
// before the screen table is built, so nothing here may touch a screen directly: each hook looks
// its screen up when called. wireProcessorMenu dereferences built->processor and has to come
// later.
void wireProcessor(Station& s, StationApis& apis, const BuiltPtr& built) {
  // Handing a saved list to the run screen does the configuration screen's DONE.
  parts_processor::ProcessorHooks processorHooks;
  // Leaving the processor unloads the add-parts dialog without its Done.
  processorHooks.unloadAddParts = [&s] {
    // The result is tested because the core can outlive or precede the dialog in the table; with
    // no such screen there is nothing to unload and the hook does nothing.
    if (auto* add = s.screens().get<parts_processor::frmPLPAddParts>(screen::frmPLPAddParts))
      add->Unload();
  };
  processorHooks.parmsDone = [&s] {
    // With no configuration screen in the table the hook returns quietly, so neither the save nor
    // the switch to the run screen happens.
    if (auto* parms = s.screens().get<cutlist::frmParms>(screen::frmParms)) parms->SaveAndShowRunScreen();
  };
  // Long work of the processor's screens runs with the wait screen up.
  processorHooks.showWait = [&apis] { apis.shell->ShowWait(); };
  // The counterpart of showWait. Both go through the shell slot when called, so they reach the
  // shell wired at that moment.
  processorHooks.hideWait = [&apis] { apis.shell->HideWait(); };
  // All the hooks must be filled in before this line, as they are moved into the processor here;
  // anything set on processorHooks afterwards would not reach it. Later readers get them back
  // through core->hooks().
  auto processor = std::make_shared<parts_processor::PartsProcessor>(
      s.services().folders, apis.cutListRun, s.notices(), std::move(processorHooks));
  // This shared pointer is what keeps the processor alive after the function returns. The raw
  // pointers stored below, in built and in the process-files call, would dangle without it.
  apis.subsystems.push_back(processor);
  apis.processor.wire(*processor);
  // This stays the core even after the menu is wired over the slot. Code using built->processor
  // therefore talks to the core directly, while code using apis.processor goes through whatever
  // the slot holds.
  built->processor = processor.get();
  // It holds the processor, not Built: Built keeping its own shared pointer would never be freed.
  built->createProcessFiles = [&s, &apis, core = processor.get()](std::shared_ptr<db::Connection> plpDef,
                                                                 const std::string& lastFileOpenedName) {
    // Both windows are found at the call and dereferenced without a test, so both names must be
    // registered. The long-work wrapper is likewise made afresh for each call from the core's
    // hooks, and the connection is moved on, leaving the caller's argument empty.
    return parts_processor::CreateProcessFiles(
        {std::move(plpDef), core->DataFolder(),
         {[&apis] { return apis.cutListRun->GetCurrentFilename(); },
          [core] { core->CloseFileInRunScreen(); }},
         lastFileOpenedName},
        *s.screens().get<parts_processor::frmPLPBaseFileName>(screen::frmPLPBaseFileName),
        *s.screens().get<parts_processor::frmPLPProcessFilesCreated>(screen::frmPLPProcessFilesCreated),
        parts_processor::LongWorkOf(core->hooks(), s.parentForm()));
  };
}

// Needs wireProcessor to have run, since the core is dereferenced at once. The three screen
// references are only made here, not called: the screens do not exist until the table is built.
void wireProcessorMenu(Station& s, StationApis& apis, const BuiltPtr& built) {
  // The processor's menu and import screen answer their members of the processor; the rest is
  // the processor's core.
  auto processorMenu = std::make_shared<parts_processor::ProcessorMenu>(
      *built->processor,
      parts_processor::ProcessorMenu::Screens{
          screenRef<parts_processor::frmPLPMain>(s, screen::frmPLPMain),
          screenRef<parts_processor::frmPLPImportFilesPath>(s, screen::frmPLPImportFilesPath),
          screenRef<parts_processor::frmPLPProcessPartsFile>(s, screen::frmPLPProcessPartsFile)});
  // The slot and the menu's users hold no ownership, so the table of subsystems keeps the menu
  // alive. The core keeps its own entry there, because the menu is built over it.
  apis.subsystems.push_back(processorMenu);
  apis.processor.wire(*processorMenu);
}

// Registering runs before the station exists, when built->processor is still null. That is why the
// makers capture built and read its members inside their bodies, which run after the wiring.
void registerProcessorMenuScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built) {
  // The processor's error window and the removal of parts, materials and processes (PLPDef.mdb
  // in the data folder).
  options.screens[screen::frmPLPErrorLog] = [](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPErrorLog(s.parentForm());
  };
  options.screens[screen::frmPLPPartsCriteriaDelete] = [](Station& s) -> ui::Screen* {
    // The path is joined each time it is asked for, so it follows the data folder: a folder of
    // C:\Data gives C:\Data\PLPDef.mdb. It comes from the station's folders and not from the
    // processor, so this screen can be made without the core.
    return new parts_processor::frmPLPPartsCriteriaDelete(
        s.parentForm(), parts_processor::frmPLPPartsCriteriaDelete::Calls{
                            [&s] { return s.services().folders.DataFolder() + "\\PLPDef.mdb"; },
                            showScreen(s, screen::frmPLPMain), hideScreen(s, screen::frmPLPMain)});
  };
  // The processor's menu: the screens of the processor not built yet open nothing.
  options.screens[screen::frmPLPMain] = [&apis, built](Station& s) -> ui::Screen* {
    parts_processor::frmPLPMain::Calls calls;
    // Goes through the slot, not built->processor, so that the menu's own answer is used once
    // wireProcessorMenu has taken the slot.
    calls.closeProcessor = [&apis] { apis.processor->CloseProcessor(); };
    // The opening calls below carry only a screen name until they are used, so the table may make
    // those screens before or after the menu.
    calls.showErrorLog = displayScreen(s, screen::frmPLPErrorLog);
    calls.openMapping = displayScreen(s, screen::frmPLPPartsListMapping);
    // The same check the conversion screen gets, so a mapping is judged alike from either place.
    calls.mappingHasErrors = mappingCheck(s, built);
    calls.openRemoval = displayScreen(s, screen::frmPLPPartsCriteriaDelete);
    calls.openManualEntry = displayScreen(s, screen::frmPLPManualPartsEntry);
    calls.openViewEdit = displayScreen(s, screen::frmPLPViewEditTOPartsFile);
    calls.openPrintMapping = displayScreen(s, screen::frmPLPPrintMapping);
    // The stand-alone screens, offered only while the processor is not embedded.
    calls.embeddedMode = [built] { return !built->processor || built->processor->settings().EmbeddedMode(); };
    // With no core built, embeddedMode answers true without reading any settings, so the screens
    // below are then not offered. With a core, its EmbeddedMode setting decides.
    calls.openSetup = displayScreen(s, screen::frmPLPSetup);
    calls.openProcesses = displayScreen(s, screen::frmPLPProcesses);
    calls.openCombine = displayScreen(s, screen::frmPLPCombineFiles);
    // Written out because displayScreen calls Display without an argument, while this screen is
    // opened from the menu with true.
    calls.openConversion = [&s] {
      // The lookup is not tested for null, so the conversion screen must be in the table before
      // the menu can use this call.
      s.screens().get<parts_processor::frmPLPProcessPartsFile>(screen::frmPLPProcessPartsFile)->Display(true);
    };
    return new parts_processor::frmPLPMain(s.parentForm(), std::move(calls));
  };
  options.screens[screen::frmPLPImportFilesPath] = [](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPImportFilesPath(
        s.parentForm(), parts_processor::frmPLPImportFilesPath::Calls{
                            [&s] { return s.services().folders.DataFolder(); }, {}});
  };
}

// Unlike the menu's embeddedMode, the calls here use built->processor without testing it, so the
// core has to be wired before the screens use them.
void registerProcessorMappingScreens(StationOptions& options, const BuiltPtr& built) {
  // The column mapping screen and its window of default mappings.
  options.screens[screen::frmPLPPartsListMapping] = [built](Station& s) -> ui::Screen* {
    parts_processor::frmPLPPartsListMapping::Calls calls;
    calls.plpDefPath = [built] { return built->processor->PLPDefPath(); };
    calls.dataFolder = [built] { return built->processor->DataFolder(); };
    calls.prefix = [built] { return built->processor->PLPDefPrefix(); };
    // The written return type matters: without it the lambda would return a copy, and a change
    // made by the screen would not reach the processor's own settings.
    calls.settings = [built]() -> parts_processor::ProcessorSettings& { return built->processor->settings(); };
    calls.errorLog = screenRef<parts_processor::frmPLPErrorLog>(s, screen::frmPLPErrorLog);
    calls.showMenu = showScreen(s, screen::frmPLPMain);
    calls.openDefaultMappings = displayScreen(s, screen::frmPLPLoadDefaultMapping);
    return new parts_processor::frmPLPPartsListMapping(s.parentForm(), std::move(calls), s.notices());
  };
  options.screens[screen::frmPLPLoadDefaultMapping] = [built](Station& s) -> ui::Screen* {
    // The mapping screen and this window refer to each other. Finding each by name at the call
    // breaks the circle, so neither has to be made first. Both lambdas below hold copies of this
    // one reference.
    auto mapping = screenRef<parts_processor::frmPLPPartsListMapping>(s, screen::frmPLPPartsListMapping);
    return new parts_processor::frmPLPLoadDefaultMapping(
        s.parentForm(), parts_processor::frmPLPLoadDefaultMapping::Calls{
                            [built] { return built->processor->PLPDefPath(); },
                            [mapping](const std::string& e) { mapping().setFileExtension(e); },
                            [mapping](const std::string& t) { mapping().LoadADefaultMapping(t); }});
  };
}

void registerProcessorEditingScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built) {
  // The manual creation of a parts-list database, over the processor's scratch template.
  options.screens[screen::frmPLPManualPartsEntry] = [built, &apis](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPManualPartsEntry(
        s.parentForm(), *built->processor,
        parts_processor::frmPLPManualPartsEntry::Calls{
            showScreen(s, screen::frmPLPMain), hideScreen(s, screen::frmPLPMain),
            [&apis] { return apis.cutListRun->GetCurrentFilename(); }},
        s.notices());
  };
  // The view/edit screen of an existing parts-list database and its add-parts dialog.
  options.screens[screen::frmPLPViewEditTOPartsFile] = [built, &apis](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPViewEditTOPartsFile(
        s.parentForm(), *built->processor,
        parts_processor::frmPLPViewEditTOPartsFile::Calls{
            showScreen(s, screen::frmPLPMain), displayScreen(s, screen::frmPLPAddParts),
            [&apis] { return apis.cutListRun->GetCurrentFilename(); }},
        s.notices());
  };
  options.screens[screen::frmPLPAddParts] = [built](Station& s) -> ui::Screen* {
    // The add-parts dialog reaches back to the view/edit screen that opens it; the lookup is put
    // off until the call because each names the other.
    return new parts_processor::frmPLPAddParts(
        s.parentForm(), *built->processor,
        parts_processor::frmPLPAddParts::Calls{screenRef<parts_processor::frmPLPViewEditTOPartsFile>(
            s, screen::frmPLPViewEditTOPartsFile)},
        s.notices());
  };
}

void registerProcessorExtrasScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built) {
  // The printout of the column mapping, on the desktop's default printer.
  options.screens[screen::frmPLPPrintMapping] = [built, &apis](Station& s) -> ui::Screen* {
    auto paper = std::make_shared<printing::QtPrinter>();
    // The screen is given the printer by reference, so the printer must be kept beyond this maker;
    // the subsystems list does that.
    apis.subsystems.push_back(paper);
    return new parts_processor::frmPLPPrintMapping(
        s.parentForm(), *paper,
        parts_processor::frmPLPPrintMapping::Calls{[built] { return built->processor->PLPDefPath(); },
                                                   showScreen(s, screen::frmPLPMain)},
        s.notices());
  };
  // The processor's configuration, its output processes and their folder picker.
  options.screens[screen::frmPLPSetup] = [built](Station& s) -> ui::Screen* {
    // The settings are taken once, as the screen is made, so the core must already be wired when
    // the table makes it.
    return new parts_processor::frmPLPSetup(
        s.parentForm(), built->processor->settings(),
        parts_processor::frmPLPSetup::Calls{showScreen(s, screen::frmPLPMain),
                                            hideScreen(s, screen::frmPLPMain)},
        s.notices());
  };
  options.screens[screen::frmPLPProcesses] = [built](Station& s) -> ui::Screen* {
    // This screen and the folder picker call each other by name. The target number goes out with
    // Display and comes back with the chosen folder in SetPathFromPicker, which tells this screen
    // where the folder belongs.
    return new parts_processor::frmPLPProcesses(
        s.parentForm(),
        parts_processor::frmPLPProcesses::Calls{
            [built] { return built->processor->PLPDefPath(); }, showScreen(s, screen::frmPLPMain),
            [picker = screenRef<parts_processor::frmPLPYieldReportPath>(s, screen::frmPLPYieldReportPath)](
                long target) { picker().Display(target); }},
        s.notices());
  };
  options.screens[screen::frmPLPYieldReportPath] = [built](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPYieldReportPath(
        s.parentForm(),
        parts_processor::frmPLPYieldReportPath::Calls{
            [built] { return built->processor->DataFolder(); },
            [processes = screenRef<parts_processor::frmPLPProcesses>(s, screen::frmPLPProcesses)](
                long target, const QString& folder) { processes().SetPathFromPicker(target, folder); }});
  };
  // Combining parts-list databases, a stand-alone screen of the processor.
  options.screens[screen::frmPLPCombineFiles] = [built, &apis](Station& s) -> ui::Screen* {
    parts_processor::frmPLPCombineFiles::Calls calls;
    calls.files.dataFolder = [built] { return built->processor->DataFolder(); };
    calls.files.plpDefPath = [built] { return built->processor->PLPDefPath(); };
    calls.files.isProcessorDatabase = [built](const std::string& p) {
      return built->processor->IsProcessorDatabase(p);
    };
    // Two calls about the run screen's open list: the first gives its file name when asked, the
    // second has the core close it.
    calls.files.run = {[&apis] { return apis.cutListRun->GetCurrentFilename(); },
                       [built] { built->processor->CloseFileInRunScreen(); }};
    // Made here and not in a lambda, so it reads the core's hooks while the screen is being made;
    // wireProcessor must have filled them by then.
    calls.files.longWork = parts_processor::LongWorkOf(built->processor->hooks(), s.parentForm());
    calls.showMenu = showScreen(s, screen::frmPLPMain);
    return new parts_processor::frmPLPCombineFiles(s.parentForm(), std::move(calls));
  };
}

void registerProcessorConversionScreens(StationOptions& options, StationApis& apis,
                                        const BuiltPtr& built) {
  // The process files' two windows; the conversion screen's button reaches them through
  // parts_processor::CreateProcessFiles.
  options.screens[screen::frmPLPBaseFileName] = [](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPBaseFileName(s.parentForm());
  };
  options.screens[screen::frmPLPProcessFilesCreated] = [](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPProcessFilesCreated(s.parentForm());
  };
  // The conversion of an outside list into a parts-list database, by hand from the menu and
  // hidden for the run screen's automatic conversion.
  options.screens[screen::frmPLPProcessPartsFile] = [built, &apis](Station& s) -> ui::Screen* {
    // One lazy reference, copied into each lambda below, so the error display and the import log
    // write to the same window.
    auto log = screenRef<parts_processor::frmPLPErrorLog>(s, screen::frmPLPErrorLog);
    parts_processor::frmPLPProcessPartsFile::Calls calls;
    calls.showMenu = showScreen(s, screen::frmPLPMain);
    calls.mappingHasErrors = mappingCheck(s, built);
    calls.showErrorLog = [log] { log().Display(); };
    // The three calls clear the window, add a line and show it. The text is converted to a QString
    // as UTF-8.
    calls.log = parts_processor::ImportLog{
        [log] { log().ClearLog(); },
        [log](const std::string& text) { log().AddInfo(QString::fromStdString(text), true); },
        [log] { log().Display(); }};
    calls.runScreenFile = [&apis] { return apis.cutListRun->GetCurrentFilename(); };
    calls.createProcessFiles = [built](std::shared_ptr<db::Connection> plpDef, const std::string& name) {
      // Tests the call before using it: if wireProcessor has not set it, the answer is false and
      // the connection is not moved. Otherwise the result of creating the files is passed back as
      // true or false.
      return built->createProcessFiles && built->createProcessFiles(std::move(plpDef), name);
    };
    return new parts_processor::frmPLPProcessPartsFile(s.parentForm(), *built->processor, std::move(calls),
                                                       s.notices());
  };
}

}  // namespace tsst
