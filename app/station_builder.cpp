#include "app/station_builder.h"

#include <QLabel>
#include <memory>

#include "app/setup_forwarding.h"

#include "boards/frm_scanner_screens.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "cutlist/frm_location_settings.h"
#include "cutlist/frm_optimize.h"
#include "cutlist/frm_parms.h"
#include "cutlist/frm_part_groupings.h"
#include "cutlist/frm_parts_configuration.h"
#include "cutlist/frm_profile_diagram.h"
#include "cutlist/frm_stock_def_error.h"
#include "cutlist/frm_stock_definition.h"
#include "cutlist/layout.h"
#include "cutlist_run/frm_main_cq.h"
#include "cutlist_run/frm_path_warning.h"
#include "cutlist_run/frm_edit_quantity.h"
#include "cutlist_run/frm_manual_part_entry.h"
#include "cutlist_run/frm_manual_length.h"
#include "cutlist_run/frm_no_fit.h"
#include "cutlist_run/frm_conversion_progress.h"
#include "cutlist_run/frm_sync.h"
#include "cutlist_run/frm_sync_settings.h"
#include "devices/reactions/frm_tal_array.h"
#include "devices/reactions/frm_remote.h"
#include "devices/reactions/frm_evolution_printer.h"
#include "keyboards/frm_keyboard.h"
#include "keyboards/frm_label_designer.h"
#include "labels/frm_cq_labels.h"
#include "labels/frm_print_setup.h"
#include "labels/label_printer.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/core/frm_plp_error_log.h"
#include "parts_processor/mapping/frm_plp_load_default_mapping.h"
#include "parts_processor/mapping/frm_plp_parts_list_mapping.h"
#include "parts_processor/mapping/mapping_rules.h"
#include "parts_processor/menu/frm_plp_import_files_path.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "parts_processor/menu/processor_menu.h"
#include "parts_processor/menu/frm_plp_parts_criteria_delete.h"
#include "parts_processor/editing/frm_plp_manual_parts_entry.h"
#include "parts_processor/editing/frm_plp_add_parts.h"
#include "parts_processor/editing/frm_plp_view_edit_to_parts_file.h"
#include "parts_processor/extras/frm_plp_print_mapping.h"
#include "parts_processor/extras/frm_plp_processes.h"
#include "parts_processor/extras/frm_plp_setup.h"
#include "parts_processor/extras/frm_plp_yield_report_path.h"
#include "parts_processor/extras/frm_plp_combine_files.h"
#include "parts_processor/extras/frm_plp_process_files.h"
#include "parts_processor/conversion/frm_plp_process_parts_file.h"
#include "platform/printing/qt_printer.h"
#include "platform/ui/controls.h"
#include "pusher/board_optimisation.h"
#include "pusher/defect_input.h"
#include "pusher/frm_auto_pusher.h"
#include "pusher/frm_defecting.h"
#include "pusher/frm_cq_auto_run_dialogs.h"
#include "pusher/frm_cq_motion_dialogs.h"
#include "pusher/frm_cq_run_time_kerf_adjust.h"
#include "pusher/frm_pusher_board_run.h"
#include "pusher/pusher_run.h"
#include "shell/parent_form.h"
#include "shell/placeholders.h"
#include "shell/shell_screens.h"
#include "setup/frm_encoders.h"
#include "setup/frm_init.h"
#include "setup/frm_service.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/reactions/alarm_screens.h"
#include "vadadevoru/reactions/drive_reactions.h"
#include "vadadevoru/reactions/frm_plc.h"
#include "shell/follow.h"
#include "setup/frm_joystick_test.h"
#include "setup/frm_options.h"
#include "setup/frm_setup.h"
#include "work_orders/frm_batch_load.h"
#include "work_orders/frm_batch_screen.h"
#include "work_orders/frm_new_work_order.h"
#include "work_orders/frm_part_entry.h"
#include "presets/frm_images.h"
#include "presets/frm_calc_entry.h"
#include "presets/frm_new_offsets.h"
#include "presets/frm_offsets_entry.h"
#include "work_orders/frm_work_order.h"
#include "work_orders/frm_work_order_load_entry.h"
#include "work_orders/work_order_state.h"

namespace tsst {

namespace {

// What the wiring made before the screen table is built, for the screens it registers.
struct Built {
  cutlist::frmOptimize* optimize = nullptr;
  cutlist_run::frmMainCQ* run = nullptr;
  DriveReactions* reactions = nullptr;
  frmTalArray* talArray = nullptr;
  LabelPrinter* labels = nullptr;
  PusherRun* pusherRun = nullptr;
  frmAutoPusher* autoPusher = nullptr;
  work_orders::frmWorkOrder* workOrder = nullptr;
  work_orders::frmBatchScreen* batch = nullptr;
  DefectInput* defects = nullptr;
  PusherBoardOptimiser* optimiser = nullptr;
  frmDefecting* defecting = nullptr;
  presets::frmNewOffsets* offsets = nullptr;
  presets::PresetsState* presetsState = nullptr;
  parts_processor::PartsProcessor* processor = nullptr;
  setup::frmSetup* setup = nullptr;
  // CREATE TALASTOP PROCESS FILE(S) whole, for the conversion screen's hook: the screen's
  // PLPDef connection and LastFileOpenedName in, true when the working table was emptied.
  std::function<bool(std::shared_ptr<db::Connection>, const std::string&)> createProcessFiles;
};

// A screen of the table shows (a sync is not started under the screens that hold the run).
bool shows(Station& s, const char* name) {
  auto* w = s.screens().get<ui::Screen>(name);
  return w && w->Visible();
}

}  // namespace

StationOptions ProductionOptions(StationHooks hooks) {
  StationOptions options;
  options.hooks = std::move(hooks);
  auto apisOwner = std::make_unique<StationApis>();
  StationApis& apis = *apisOwner;
  options.wiring = std::move(apisOwner);
  auto built = std::make_shared<Built>();

  // Touch keyboards: the bar program's file name and a pusher cut's label texts.
  options.screens[screen::frmKeyboard] = [&apis](Station& s) -> ui::Screen* {
    return new keyboards::frmKeyboard(s.parentForm(), apis.autoPusher);
  };
  options.screens[screen::frmLabelDesigner] = [&apis](Station& s) -> ui::Screen* {
    return new keyboards::frmLabelDesigner(s.parentForm(), apis.autoPusher);
  };
  // The PLC's window, which carries the PLC link's port.
  options.screens[screen::frmPLC] = [](Station& s) -> ui::Screen* {
    return new frmPLC(s.parentForm(), s.plc());
  };
  // The remote station's window, which carries the remote link's port.
  options.screens[screen::frmRemote] = [](Station& s) -> ui::Screen* {
    return new frmRemote(s.parentForm(), s.remote());
  };
  // The parts-list processor's windows: its error window and the removal of parts, materials
  // and processes (PLPDef.mdb in the data folder).
  options.screens[screen::frmPLPErrorLog] = [](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPErrorLog(s.parentForm());
  };
  options.screens[screen::frmPLPPartsCriteriaDelete] = [](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPPartsCriteriaDelete(
        s.parentForm(),
        parts_processor::frmPLPPartsCriteriaDelete::Calls{
            [&s] { return s.services().folders.DataFolder() + "\\PLPDef.mdb"; },
            [&s] { s.screens().get<ui::Screen>(screen::frmPLPMain)->Show(); },
            [&s] { s.screens().get<ui::Screen>(screen::frmPLPMain)->Hide(); }});
  };
  // The processor's menu: the screens of the processor not built yet open nothing.
  options.screens[screen::frmPLPMain] = [&apis, built](Station& s) -> ui::Screen* {
    parts_processor::frmPLPMain::Calls calls;
    calls.closeProcessor = [&apis] { apis.processor->CloseProcessor(); };
    calls.showErrorLog = [&s] { s.screens().get<ui::Screen>(screen::frmPLPErrorLog)->Display(); };
    calls.openMapping = [&s] {
      s.screens().get<ui::Screen>(screen::frmPLPPartsListMapping)->Display();
    };
    // The stored mapping's check before a conversion, its findings in the error window.
    calls.mappingHasErrors = [&s, built] {
      auto* log = s.screens().get<parts_processor::frmPLPErrorLog>(screen::frmPLPErrorLog);
      log->ClearLog();
      std::string report;
      const bool errors = parts_processor::StoredMappingHasErrors(built->processor->PLPDefPath(), report,
                                                                 s.notices());
      log->AddInfo(QString::fromStdString(report), true);
      return errors;
    };
    calls.openRemoval = [&s] {
      s.screens().get<ui::Screen>(screen::frmPLPPartsCriteriaDelete)->Display();
    };
    calls.openManualEntry = [&s] {
      s.screens().get<ui::Screen>(screen::frmPLPManualPartsEntry)->Display();
    };
    calls.openViewEdit = [&s] {
      s.screens().get<ui::Screen>(screen::frmPLPViewEditTOPartsFile)->Display();
    };
    calls.openPrintMapping = [&s] {
      s.screens().get<ui::Screen>(screen::frmPLPPrintMapping)->Display();
    };
    // The stand-alone screens, offered only while the processor is not embedded.
    calls.embeddedMode = [built] { return !built->processor || built->processor->settings().EmbeddedMode(); };
    calls.openSetup = [&s] { s.screens().get<ui::Screen>(screen::frmPLPSetup)->Display(); };
    calls.openProcesses = [&s] { s.screens().get<ui::Screen>(screen::frmPLPProcesses)->Display(); };
    calls.openCombine = [&s] { s.screens().get<ui::Screen>(screen::frmPLPCombineFiles)->Display(); };
    calls.openConversion = [&s] {
      s.screens().get<parts_processor::frmPLPProcessPartsFile>(screen::frmPLPProcessPartsFile)->Display(true);
    };
    return new parts_processor::frmPLPMain(s.parentForm(), std::move(calls));
  };
  // The column mapping screen and its window of default mappings.
  options.screens[screen::frmPLPPartsListMapping] = [built](Station& s) -> ui::Screen* {
    parts_processor::frmPLPPartsListMapping::Calls calls;
    calls.plpDefPath = [built] { return built->processor->PLPDefPath(); };
    calls.dataFolder = [built] { return built->processor->DataFolder(); };
    calls.prefix = [built] { return built->processor->PLPDefPrefix(); };
    calls.settings = [built]() -> parts_processor::ProcessorSettings& { return built->processor->settings(); };
    calls.errorLog = [&s]() -> parts_processor::frmPLPErrorLog& {
      return *s.screens().get<parts_processor::frmPLPErrorLog>(screen::frmPLPErrorLog);
    };
    calls.showMenu = [&s] { s.screens().get<ui::Screen>(screen::frmPLPMain)->Show(); };
    calls.openDefaultMappings = [&s] {
      s.screens().get<ui::Screen>(screen::frmPLPLoadDefaultMapping)->Display();
    };
    return new parts_processor::frmPLPPartsListMapping(s.parentForm(), std::move(calls), s.notices());
  };
  options.screens[screen::frmPLPLoadDefaultMapping] = [built](Station& s) -> ui::Screen* {
    auto mapping = [&s] {
      return s.screens().get<parts_processor::frmPLPPartsListMapping>(screen::frmPLPPartsListMapping);
    };
    return new parts_processor::frmPLPLoadDefaultMapping(
        s.parentForm(), parts_processor::frmPLPLoadDefaultMapping::Calls{
                            [built] { return built->processor->PLPDefPath(); },
                            [mapping](const std::string& e) { mapping()->setFileExtension(e); },
                            [mapping](const std::string& t) { mapping()->LoadADefaultMapping(t); }});
  };
  // The manual creation of a parts-list database, over the processor's scratch template.
  options.screens[screen::frmPLPManualPartsEntry] = [built, &apis](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPManualPartsEntry(
        s.parentForm(), *built->processor,
        parts_processor::frmPLPManualPartsEntry::Calls{
            [&s] { s.screens().get<ui::Screen>(screen::frmPLPMain)->Show(); },
            [&s] { s.screens().get<ui::Screen>(screen::frmPLPMain)->Hide(); },
            [&apis] { return apis.cutListRun->GetCurrentFilename(); }},
        s.notices());
  };
  // The view/edit screen of an existing parts-list database and its add-parts dialog.
  options.screens[screen::frmPLPViewEditTOPartsFile] = [built, &apis](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPViewEditTOPartsFile(
        s.parentForm(), *built->processor,
        parts_processor::frmPLPViewEditTOPartsFile::Calls{
            [&s] { s.screens().get<ui::Screen>(screen::frmPLPMain)->Show(); },
            [&s] { s.screens().get<ui::Screen>(screen::frmPLPAddParts)->Display(); },
            [&apis] { return apis.cutListRun->GetCurrentFilename(); }},
        s.notices());
  };
  options.screens[screen::frmPLPAddParts] = [built](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPAddParts(
        s.parentForm(), *built->processor,
        parts_processor::frmPLPAddParts::Calls{
            [&s]() -> parts_processor::frmPLPViewEditTOPartsFile& {
              return *s.screens().get<parts_processor::frmPLPViewEditTOPartsFile>(
                  screen::frmPLPViewEditTOPartsFile);
            }},
        s.notices());
  };
  // The printout of the column mapping, on the desktop's default printer.
  options.screens[screen::frmPLPPrintMapping] = [built, &apis](Station& s) -> ui::Screen* {
    auto paper = std::make_shared<printing::QtPrinter>();
    apis.subsystems.push_back(paper);
    return new parts_processor::frmPLPPrintMapping(
        s.parentForm(), *paper,
        parts_processor::frmPLPPrintMapping::Calls{
            [built] { return built->processor->PLPDefPath(); },
            [&s] { s.screens().get<ui::Screen>(screen::frmPLPMain)->Show(); }},
        s.notices());
  };
  // The processor's configuration, its output processes and their folder picker.
  options.screens[screen::frmPLPSetup] = [built](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPSetup(
        s.parentForm(), built->processor->settings(),
        parts_processor::frmPLPSetup::Calls{
            [&s] { s.screens().get<ui::Screen>(screen::frmPLPMain)->Show(); },
            [&s] { s.screens().get<ui::Screen>(screen::frmPLPMain)->Hide(); }},
        s.notices());
  };
  options.screens[screen::frmPLPProcesses] = [built](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPProcesses(
        s.parentForm(),
        parts_processor::frmPLPProcesses::Calls{
            [built] { return built->processor->PLPDefPath(); },
            [&s] { s.screens().get<ui::Screen>(screen::frmPLPMain)->Show(); },
            [&s](long target) {
              s.screens()
                  .get<parts_processor::frmPLPYieldReportPath>(screen::frmPLPYieldReportPath)
                  ->Display(target);
            }},
        s.notices());
  };
  options.screens[screen::frmPLPYieldReportPath] = [built](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPYieldReportPath(
        s.parentForm(),
        parts_processor::frmPLPYieldReportPath::Calls{
            [built] { return built->processor->DataFolder(); },
            [&s](long target, const QString& folder) {
              s.screens()
                  .get<parts_processor::frmPLPProcesses>(screen::frmPLPProcesses)
                  ->SetPathFromPicker(target, folder);
            }});
  };
  // Combining parts-list databases, a stand-alone screen of the processor.
  options.screens[screen::frmPLPCombineFiles] = [built, &apis](Station& s) -> ui::Screen* {
    parts_processor::frmPLPCombineFiles::Calls calls;
    calls.files.dataFolder = [built] { return built->processor->DataFolder(); };
    calls.files.plpDefPath = [built] { return built->processor->PLPDefPath(); };
    calls.files.isProcessorDatabase = [built](const std::string& p) {
      return built->processor->IsProcessorDatabase(p);
    };
    calls.files.run = {[&apis] { return apis.cutListRun->GetCurrentFilename(); },
                       [built] { built->processor->CloseFileInRunScreen(); }};
    calls.showMenu = [&s] { s.screens().get<ui::Screen>(screen::frmPLPMain)->Show(); };
    return new parts_processor::frmPLPCombineFiles(s.parentForm(), std::move(calls));
  };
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
    auto log = [&s] { return s.screens().get<parts_processor::frmPLPErrorLog>(screen::frmPLPErrorLog); };
    parts_processor::frmPLPProcessPartsFile::Calls calls;
    calls.showMenu = [&s] { s.screens().get<ui::Screen>(screen::frmPLPMain)->Show(); };
    calls.mappingHasErrors = [log, built, &s] {
      log()->ClearLog();
      std::string report;
      const bool errors = parts_processor::StoredMappingHasErrors(built->processor->PLPDefPath(), report,
                                                                 s.notices());
      log()->AddInfo(QString::fromStdString(report), true);
      return errors;
    };
    calls.showErrorLog = [log] { log()->Display(); };
    calls.log = parts_processor::ImportLog{
        [log] { log()->ClearLog(); },
        [log](const std::string& text) { log()->AddInfo(QString::fromStdString(text), true); },
        [log] { log()->Display(); }};
    calls.runScreenFile = [&apis] { return apis.cutListRun->GetCurrentFilename(); };
    calls.createProcessFiles = [built](std::shared_ptr<db::Connection> plpDef, const std::string& name) {
      return built->createProcessFiles && built->createProcessFiles(std::move(plpDef), name);
    };
    return new parts_processor::frmPLPProcessPartsFile(s.parentForm(), *built->processor, std::move(calls),
                                                       s.notices());
  };
  options.screens[screen::frmPLPImportFilesPath] = [](Station& s) -> ui::Screen* {
    return new parts_processor::frmPLPImportFilesPath(
        s.parentForm(), parts_processor::frmPLPImportFilesPath::Calls{
                            [&s] { return s.services().folders.DataFolder(); }, {}});
  };
  // The ink-jet printer's service screen, over its link.
  options.screens[screen::frmEvolutionPrinter] = [](Station& s) -> ui::Screen* {
    return new frmEvolutionPrinter(s.parentForm(), s.inkJet());
  };
  // The cut-list settings screens, their message window, and the configuration screen that
  // opens them.
  auto messages = [](Station& s) {
    return [&s]() -> cutlist::frmStockDefError& {
      return *s.screens().get<cutlist::frmStockDefError>(screen::frmStockDefError);
    };
  };
  options.screens[screen::frmStockDefError] = [](Station& s) -> ui::Screen* {
    return new cutlist::frmStockDefError(s.parentForm());
  };
  options.screens[screen::frmStockDefinition] = [messages, &apis](Station& s) -> ui::Screen* {
    return new cutlist::frmStockDefinition(s.parentForm(), s.services(), apis.cutListRun,
                                           messages(s));
  };
  options.screens[screen::frmPartsConfiguration] = [messages, &apis](Station& s) -> ui::Screen* {
    return new cutlist::frmPartsConfiguration(s.parentForm(), s.services(), apis.cutListRun,
                                              messages(s));
  };
  options.screens[screen::frmParms] = [&apis](Station& s) -> ui::Screen* {
    return new cutlist::frmParms(
        s.parentForm(), s.services(),
        cutlist::frmParms::Calls{apis.shell, apis.cutListRun, apis.setup, apis.processor, apis.binLights},
        s.notices());
  };
  // The setup screen is also the setup's interface: made by the wiring, handed to the table by
  // name. The software options and the controls test go back to it.
  options.screens[screen::frmSetup] = [built](Station&) -> ui::Screen* { return built->setup; };
  options.screens[screen::frmOptions] = [](Station& s) -> ui::Screen* {
    return new setup::frmOptions(
        s.parentForm(), s.services().folders,
        setup::frmOptions::Calls{
            [&s] { return s.parentForm().ScreenOptions(); },
            [&s](const std::string& options) { s.parentForm().ApplyScreenOptions(options); },
            [&s](const QPixmap& picture, const QString& title) {
              auto* diagram = s.screens().get<cutlist::frmProfileDiagram>(screen::frmProfileDiagram);
              diagram->setPicture(picture);
              ui::setCaption(diagram->Label1, title);
              diagram->Display();
            },
            [&s] { s.DisplayScreen(screen::frmSetup); }});
  };
  options.screens[screen::frmJoystickTest] = [built](Station& s) -> ui::Screen* {
    auto* test = new setup::frmJoystickTest(
        s.parentForm(),
        setup::frmJoystickTest::Calls{
            [built] { return built->reactions->startUp().DriveProgramFlags; },
            [&s] { return s.settings().BundleLoaderEdition(); },
            [&s] { s.DisplayScreen(screen::frmSetup); }});
    built->setup->setJoystickTest(test);
    return test;
  };
  // The part groupings, the profile picture they show large, and the notch and secondary
  // operation settings the configuration screen opens.
  options.screens[screen::frmPartGroupings] = [&apis](Station& s) -> ui::Screen* {
    auto profile = [&s]() -> cutlist::frmProfileDiagram& {
      return *s.screens().get<cutlist::frmProfileDiagram>(screen::frmProfileDiagram);
    };
    return new cutlist::frmPartGroupings(s.parentForm(), s.services(), apis.cutListRun,
                                         s.notices(), profile);
  };
  options.screens[screen::frmProfileDiagram] = [](Station& s) -> ui::Screen* {
    return new cutlist::frmProfileDiagram(s.parentForm());
  };
  options.screens[screen::frmDoubleMiterNotchSettings] = [](Station& s) -> ui::Screen* {
    return new cutlist::frmDoubleMiterNotchSettings(s.parentForm(), s.services(), s.notices());
  };
  options.screens[screen::frmSecondaryOperation] = [built](Station& s) -> ui::Screen* {
    auto* screen = new cutlist::frmSecondaryOperation(s.parentForm(), s.services(), s.notices());
    screen->setLayout(&built->run->layoutForSettings());
    return screen;
  };
  // The optimise screen is also the optimise interface: made by the wiring (before the screen
  // table is built) and handed to the table under its name.
  options.screens[screen::frmOptimize] = [built](Station&) -> ui::Screen* { return built->optimize; };
  // The cut-list run is also its interface: made by the wiring, handed to the table by name.
  options.screens[screen::frmMainCQ] = [built](Station&) -> ui::Screen* { return built->run; };
  options.screens[screen::frmPathWarning] = [](Station& s) -> ui::Screen* {
    return new cutlist_run::frmPathWarning(s.parentForm());
  };
  // EDIT QTY's dialog works on the run it is shown from.
  options.screens[screen::frmEditQuantity] = [built](Station& s) -> ui::Screen* {
    auto* d = new cutlist_run::frmEditQuantity(s.parentForm(), *built->run);
    built->run->setQuantityDialog([d](long selectedRow) {
      d->setMessage(cutlist_run::kEditQuantityPrompt);
      d->Display(selectedRow);
    });
    return d;
  };
  // The quick manual parts editor: CANCEL goes back to the run screen.
  options.screens[screen::frmManualPartEntry] = [&apis, built](Station& s) -> ui::Screen* {
    auto* e = new cutlist_run::frmManualPartEntry(s.parentForm(), s.services(), s.notices(), apis.shell);
    built->run->setManualPartsEditor([e](const std::string& file) { e->Display(file); });
    return e;
  };
  // ENTER NEW LENGTH & LOAD's keypad, and the notice of a bar no parts fit.
  options.screens[screen::frmManualLength] = [built](Station& s) -> ui::Screen* {
    auto* k = new cutlist_run::frmManualLength(s.parentForm());
    built->run->setLengthKeypad(
        [k](const QString& caption, const std::string& text) { return k->Ask(caption, text); });
    return k;
  };
  options.screens[screen::frmNoFit] = [built](Station& s) -> ui::Screen* {
    auto* n = new cutlist_run::frmNoFit(s.parentForm());
    n->setAfterOk([run = built->run] { run->NoFitClosed(); });
    built->run->setNoFitNotice([n](const std::string& message) { n->ShowMessage(message); });
    return n;
  };
  // The conversion's progress window, the sync's progress screen and its settings, each over
  // the run.
  options.screens[screen::frmConversionProgress] = [built](Station& s) -> ui::Screen* {
    auto* w = new cutlist_run::frmConversionProgress(s.parentForm());
    built->run->setConversionProgress([w](int value) { w->ShowProgress(value); },
                                      [w] { w->Hide(); });
    return w;
  };
  options.screens[screen::frmSync] = [built, &apis](Station& s) -> ui::Screen* {
    auto* w = new cutlist_run::frmSync(s.parentForm(), built->run->sync(),
                                       [&apis] { apis.shell->DisplayScreen(screen::frmSyncSettings); });
    built->run->sync().setScreen(w);
    return w;
  };
  options.screens[screen::frmSyncSettings] = [built](Station& s) -> ui::Screen* {
    return new cutlist_run::frmSyncSettings(s.parentForm(), s.services(), *built->run,
                                            [&s] { s.parentForm().SetFeaturesForCurrentBuild(); });
  };
  // The drive's report handling builds its alarm screens; the table takes them by name.
  options.screens[screen::frmError] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().error; };
  options.screens[screen::frmStall] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().stall; };
  options.screens[screen::frmTemp] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().temp; };
  options.screens[screen::frmMDDead] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().dead; };
  options.screens[screen::frmEStop] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().eStop; };
  options.screens[screen::frmUnload] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().unload; };
  options.screens[screen::frmUpdater] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().updater; };
  options.screens[screen::frmIndexMsg] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().indexMsg; };
  // The label settings and printer setup screens edit the label settings the wiring made.
  options.screens[screen::frmCQLabels] = [built](Station& s) -> ui::Screen* {
    return new frmCQLabels(s.parentForm(), s.services(), *built->labels, s.notices());
  };
  options.screens[screen::frmPrintSetup] = [built, &apis](Station& s) -> ui::Screen* {
    return new frmPrintSetup(s.parentForm(), s.services(), *built->labels, s.notices(), apis.inkJet);
  };
  // The work-order screen is also the work orders' interface: made by the wiring.
  options.screens[screen::frmWorkOrder] = [built](Station&) -> ui::Screen* { return built->workOrder; };
  // The work-order entry screen, and the LOAD keypad over the work-order screen.
  options.screens[screen::frmNewWorkOrder] = [&apis](Station& s) -> ui::Screen* {
    return new work_orders::frmNewWorkOrder(s.parentForm(), s.services(), apis.shell);
  };
  options.screens[screen::frmWorkOrderLoadEntry] = [built](Station& s) -> ui::Screen* {
    return new work_orders::frmWorkOrderLoadEntry(s.parentForm(), s.services(), built->workOrder->state(),
                                                  *built->workOrder);
  };
  // The batch screen answers the work orders' batch side: made by the wiring; its keypad and
  // part entry screen are made on first use.
  options.screens[screen::frmBatchScreen] = [built](Station&) -> ui::Screen* { return built->batch; };
  options.screens[screen::frmBatchLoad] = [built](Station& s) -> ui::Screen* {
    return new work_orders::frmBatchLoad(s.parentForm(), s.services(), built->workOrder->state(),
                                         *built->batch);
  };
  options.screens[screen::frmPartEntry] = [built](Station& s) -> ui::Screen* {
    return new work_orders::frmPartEntry(s.parentForm(), *built->batch);
  };
  // The bin-light arrays' screen is also their interface: made by the wiring.
  options.screens[screen::frmTalArray] = [built](Station&) -> ui::Screen* { return built->talArray; };
  // The auto pusher: made by the wiring, handed to the table by name.
  options.screens[screen::frmAutoPusher] = [built](Station&) -> ui::Screen* {
    return built->autoPusher;
  };
  // The offsets screen is also the offsets' interface: made by the wiring; its editor is made
  // with the table and handed to it.
  options.screens[screen::frmNewOffsets] = [built](Station&) -> ui::Screen* { return built->offsets; };
  options.screens[screen::frmOffsetsEntry] = [built](Station& s) -> ui::Screen* {
    auto* editor = new presets::frmOffsetsEntry(s.parentForm(), *built->offsets);
    built->offsets->setEditor(editor);
    return editor;
  };
  // The Auto Calc screen follows the drive's on-target reports, handed over with the lamp's text.
  options.screens[screen::frmImages] = [built, &apis](Station& s) -> ui::Screen* {
    auto* images = new presets::frmImages(
        s.parentForm(), s.services(),
        presets::frmImages::Calls{apis.shell, apis.drive, apis.offsets, apis.printing,
                                  [&s] { s.runs().CancelAllRuns(); }},
        s.notices(), s.shellState().positionTexts(), *built->presetsState);
    QObject::connect(&s.drive(), &DriveLink::onTargetChanged, images, [images, &s](bool on) {
      images->FollowOnTarget(on, OnTargetLampCaption(on, s.shellState().english().get(), false));
    });
    images->setEditor([&s] {
      if (auto* editor = s.screens().get<presets::frmCalcEntry>(screen::frmCalcEntry)) editor->Display();
    });
    return images;
  };
  // The formula editor, opened by the Auto Calc screen in define mode; made before it in the
  // table, it finds it by name.
  options.screens[screen::frmCalcEntry] = [](Station& s) -> ui::Screen* {
    return new presets::frmCalcEntry(s.parentForm(), s.services(), [&s] {
      return s.screens().get<presets::frmImages>(screen::frmImages);
    });
  };

  // The pusher run screen, which the run's sequencer shows its steps on.
  options.screens[screen::frmPusherBoardRun] = [built, &apis](Station& s) -> ui::Screen* {
    auto* run = new frmPusherBoardRun(
        s.parentForm(), s.services(), s.pusherMode(), *built->pusherRun,
        frmPusherBoardRun::Calls{apis.cutListRun, apis.workOrders, apis.autoPusher,
                                 apis.defecting, apis.inkJet, apis.shell},
        s.notices(), s.shellState().positionTexts(),
        [built]() -> DefectingScreen* { return built->defecting; });
    built->pusherRun->setScreen(run);
    return run;
  };
  // The pusher run's alarm dialogs.
  options.screens[screen::frmCQMotionError] = [built](Station& s) -> ui::Screen* {
    auto* d = new frmCQMotionError(s.parentForm(), *built->pusherRun);
    built->pusherRun->dialogs().motionError = [d](int mode) { d->Display(mode); };
    return d;
  };
  options.screens[screen::frmCQMotionLockOut] = [built](Station& s) -> ui::Screen* {
    auto* d = new frmCQMotionLockOut(s.parentForm(), *built->pusherRun);
    built->pusherRun->dialogs().lockOut = [d](int mode) { d->Display(mode); };
    return d;
  };
  options.screens[screen::frmCQAutoRunPaused] = [built, &apis](Station& s) -> ui::Screen* {
    auto* d = new frmCQAutoRunPaused(s.parentForm(), s.services().settings, *built->pusherRun,
                                     apis.drive);
    built->pusherRun->dialogs().autoRunPaused = [d] { d->Display(); };
    return d;
  };
  options.screens[screen::frmCqConfirmCutAfterCancel] = [built](Station& s) -> ui::Screen* {
    auto* d = new frmCqConfirmCutAfterCancel(s.parentForm());
    built->pusherRun->dialogs().confirmCut = [d] { return d->Ask(); };
    return d;
  };
  options.screens[screen::frmCQToolSafeError] = [built](Station& s) -> ui::Screen* {
    auto* d = new frmCQToolSafeError(s.parentForm(), s.services().settings);
    built->pusherRun->dialogs().toolSafe = [d](int code) { d->Display(code); };
    return d;
  };
  options.screens[screen::frmCQRunTimeKerfAdjust] = [built, &apis](Station& s) -> ui::Screen* {
    auto* d = new frmCQRunTimeKerfAdjust(s.parentForm(), s.services(), *built->pusherRun,
                                         s.notices(), apis.shell);
    built->pusherRun->dialogs().kerfAdjust = [d](int from) { d->Display(from); };
    return d;
  };

  // The bar-code scanner's calibration and its test.
  options.screens[screen::frmScannerSetup] = [](Station& s) -> ui::Screen* {
    return new frmScannerSetup(s.parentForm(), s.services());
  };
  options.screens[screen::frmScannerTest] = [](Station& s) -> ui::Screen* {
    return new frmScannerTest(s.parentForm(), s.services());
  };
  // The defecting screen: the defect input's, the run's and the optimisation's way back to it,
  // the defect list's echo, and a follower of the open list for its parts summary.
  options.screens[screen::frmDefecting] = [built, &apis](Station& s) -> ui::Screen* {
    auto* d = new frmDefecting(s.parentForm(), s.services(), s.pusherMode(), *built->defects,
                               *built->pusherRun,
                               frmDefecting::Calls{apis.drive, apis.cutListRun, apis.defecting},
                               [o = built->optimiser] { o->OptimizePusherBoard(true); });
    built->defecting = d;
    built->defects->setDefectingScreen(d);
    built->defects->setDefectEcho(d);
    built->pusherRun->setDefectingScreen(d);
    built->optimiser->showDefecting = [d] { d->Display(); };
    built->run->addOpenListFollower(
        [d](const cutlist::Layout* layout, const cutlist::PartGroupings* groupings) {
          d->setOpenList(layout, groupings);
        });
    return d;
  };

  // The machine set-up and service screens: the drive type, the two drive set-up screens, the
  // calibration screen (following the drive's on-target reports with its lamp's text), the jog
  // screen and the MicroLynx test screen.
  options.screens[screen::frmInit] = [&apis](Station& s) -> ui::Screen* {
    return new setup::frmInit(s.parentForm(), s.services(),
                              setup::frmInit::Calls{apis.shell, apis.drive, apis.driveReports, [&s] {
                                return s.drive().tmrCommRead.enabled();
                              }});
  };
  options.screens[screen::frmMDEncoder] = [&apis](Station& s) -> ui::Screen* {
    return new setup::frmMDEncoder(s.parentForm(), s.services(), {apis.shell, apis.driveReports});
  };
  options.screens[screen::frmMLEncoder] = [&apis](Station& s) -> ui::Screen* {
    return new setup::frmMLEncoder(s.parentForm(), s.services(), {apis.shell, apis.driveReports});
  };
  options.screens[screen::frmScale] = [&apis](Station& s) -> ui::Screen* {
    auto* scale = new setup::frmScale(s.parentForm(), apis.shell, s.shellState().positionTexts());
    QObject::connect(&s.drive(), &DriveLink::onTargetChanged, scale, [scale, &s](bool on) {
      scale->FollowOnTarget(on, OnTargetLampCaption(on, s.shellState().english().get(), false));
    });
    return scale;
  };
  options.screens[screen::frmJog] = [&apis](Station& s) -> ui::Screen* {
    return new setup::frmJog(s.parentForm(), apis.drive, s.shellState().positionTexts());
  };
  options.screens[screen::frmDiagnostics] = [](Station& s) -> ui::Screen* {
    return new setup::frmDiagnostics(s.parentForm());
  };

  options.wireApis = [built, &apis](Station& s) {
    // The offsets first: the screens with an Offset button follow its choice as they are made.
    auto presetsState = std::make_shared<presets::PresetsState>();
    apis.subsystems.push_back(presetsState);
    built->presetsState = presetsState.get();
    built->offsets = new presets::frmNewOffsets(s.parentForm(), s.services(),
                                                presets::frmNewOffsets::Calls{apis.shell}, *presetsState);
    apis.offsets.wire(*built->offsets);
    built->optimize = new cutlist::frmOptimize(
        s.parentForm(), s.services(), cutlist::frmOptimize::Calls{apis.cutListRun, apis.offsets, apis.shell},
        s.notices(), s.shellState().positionTexts());
    apis.optimize.wire(*built->optimize);
    built->run = new cutlist_run::frmMainCQ(
        s.parentForm(), s.services(),
        cutlist_run::frmMainCQ::Calls{apis.shell, apis.drive, apis.printing, apis.optimize,
                                      apis.processor, [&s] { return s.PLPAvailable(); },
                                      [&s]() -> cutlist::frmProfileDiagram& {
                                        return *s.screens().get<cutlist::frmProfileDiagram>(
                                            screen::frmProfileDiagram);
                                      },
                                      apis.offsets,
                                      [optimize = built->optimize]() -> QTextEdit* {
                                        return optimize->txtOnScreenLabel;
                                      },
                                      [built] {
                                        if (built->defecting) built->defecting->Display();
                                      },
                                      apis.defecting, apis.setup, apis.inkJet, apis.pusher,
                                      [&s] { return shows(s, screen::frmPartGroupings); },
                                      [&s] {
                                        return s.runs().active(Run::PusherRun) ||
                                               s.runs().active(Run::Optimize) ||
                                               shows(s, screen::frmParms) ||
                                               shows(s, screen::frmPartGroupings);
                                      }},
        s.notices(), s.shellState().positionTexts());
    apis.cutListRun.wire(*built->run);
    // The parts-list processor: start-up restores its databases and decides whether it can be
    // used; handing a saved list to the run screen presses the configuration screen's DONE.
    parts_processor::ProcessorHooks processorHooks;
    // Leaving the processor unloads the add-parts dialog without its Done.
    processorHooks.unloadAddParts = [&s] {
      if (auto* add = s.screens().get<parts_processor::frmPLPAddParts>(screen::frmPLPAddParts))
        add->Unload();
    };
    processorHooks.parmsDone = [&s] {
      if (auto* parms = s.screens().get<cutlist::frmParms>(screen::frmParms)) parms->cmdDone_Click();
    };
    auto processor = std::make_shared<parts_processor::PartsProcessor>(s.services().folders, apis.cutListRun,
                                                           s.notices(), std::move(processorHooks));
    apis.subsystems.push_back(processor);
    apis.processor.wire(*processor);
    built->processor = processor.get();
    // It holds the processor, not Built: Built keeping its own shared pointer would never be freed.
    built->createProcessFiles = [&s, &apis, core = processor.get()](std::shared_ptr<db::Connection> plpDef,
                                                                   const std::string& lastFileOpenedName) {
      return parts_processor::CreateProcessFiles(
          {std::move(plpDef), core->DataFolder(),
           {[&apis] { return apis.cutListRun->GetCurrentFilename(); },
            [core] { core->CloseFileInRunScreen(); }},
           lastFileOpenedName},
          *s.screens().get<parts_processor::frmPLPBaseFileName>(screen::frmPLPBaseFileName),
          *s.screens().get<parts_processor::frmPLPProcessFilesCreated>(screen::frmPLPProcessFilesCreated));
    };
    // The screens that show the open list follow the run's layout and groupings.
    built->run->addOpenListFollower(
        [optimize = built->optimize](const cutlist::Layout* layout,
                                     const cutlist::PartGroupings* groupings) {
          optimize->setOpenList(layout, groupings);
        });
    built->run->addOpenListFollower(
        [&s](const cutlist::Layout* layout, const cutlist::PartGroupings* groupings) {
          if (auto* list = s.screens().get<cutlist::frmPartGroupings>(screen::frmPartGroupings))
            list->setOpenList(layout, groupings);
        });
    built->reactions = new DriveReactions(
        s.parentForm(), s.services(), s.drive(), s.runs(), s.notices(),
        DriveReactionCalls{apis.shell, apis.drive, apis.plc, apis.remote, apis.setup, apis.pusher,
                           apis.workOrders, apis.cutListRun, apis.optimize});
    apis.driveReports.wire(*built->reactions);
    // The setup screen reads the drive's start-up state and answers its set-up request.
    built->setup = new setup::frmSetup(
        s.parentForm(), s.services(),
        setup::frmSetup::Calls{apis.shell, apis.drive, apis.processor, apis.driveReports,
                               [&s] { s.runs().CancelAllRuns(); },
                               [&s] { return s.drive().correction().CorrectionLoaded(); },
                               [&s] {
                                 if (auto* parms = s.screens().get<cutlist::frmParms>(screen::frmParms))
                                   parms->ShowMiterNotchButton();
                               }},
        built->reactions->startUp(), s.notices(),
        setup::frmSetup::Follows{s.shellState().positionTexts(), s.shellState().english()});
    FollowLanguage(*built->setup, s.shellState(), s.settings());
    // The drive set-up screens answer their part of the setup interface through it.
    auto encoderScreens = std::make_shared<EncoderScreensSetup>(s);
    apis.subsystems.push_back(encoderScreens);
    built->setup->setEncoderScreens(encoderScreens.get());
    apis.setup.wire(*built->setup);
    // The work orders' shared values, and the work-order screen over them.
    auto workOrderState = std::make_shared<work_orders::WorkOrderState>();
    apis.subsystems.push_back(workOrderState);
    built->workOrder = new work_orders::frmWorkOrder(
        s.parentForm(), s.services(), s.runs(), s.drive(),
        work_orders::frmWorkOrder::Calls{apis.shell, apis.drive, apis.offsets, apis.printing},
        *workOrderState,
        work_orders::frmWorkOrder::Follows{s.shellState().incremental(), s.shellState().english(),
                                           s.shellState().positionTexts()});
    FollowLanguage(*built->workOrder, s.shellState(), s.settings());
    apis.workOrders.wire(*built->workOrder);
    built->batch = new work_orders::frmBatchScreen(
        s.parentForm(), s.services(), s.runs(), s.notices(),
        work_orders::frmBatchScreen::Calls{apis.shell, apis.drive, apis.printing, apis.defecting,
                                           apis.cutListRun, apis.pusher},
        *workOrderState, [&s] { return s.parentForm().BatchPartsFolder(); },
        s.shellState().positionTexts());
    built->batch->setPartEntry([&s] {
      return s.screens().get<work_orders::frmPartEntry>(screen::frmPartEntry);
    });
    built->workOrder->setBatchScreen(built->batch);
    // The label settings name their field slots from the layout. Until the cut-list run holds
    // the layout it loads, they read Layout.mdb themselves when a slot names a column.
    Services& services = s.services();
    auto layout = std::make_shared<cutlist::Layout>();
    Notices& notices = s.notices();
    // Labels print on the desktop's default printer.
    auto paper = std::make_shared<printing::QtPrinter>();
    auto labels = std::make_shared<LabelPrinter>(
        services,
        [layout, &services](long idNum) {
          if (!layout->IsLoaded()) layout->LoadLayoutTable(services.folders.LayoutDbPath());
          return layout->GetDBNameByIDNum(idNum);
        },
        [&notices](const std::string& text) { notices.ShowRedMessageWhereItIs(text); },
        LabelPrinter::Calls{apis.cutListRun, apis.autoPusher, apis.inkJet}, *paper);
    apis.subsystems.push_back(paper);
    apis.subsystems.push_back(labels);
    apis.printing.wire(*labels);
    built->labels = labels.get();

    // The bin lights find the parts' bin-number field by its grid column in the same layout,
    // and tell the home screen's button about a port that does not open.
    built->talArray = new frmTalArray(
        s.parentForm(), services, s.binLightLink(1), s.binLightLink(2),
        BinLightsCalls{
            [layout, &services](long gridCol) {
              if (!layout->IsLoaded()) layout->LoadLayoutTable(services.folders.LayoutDbPath());
              return layout->GetDBNameByGridCol(gridCol);
            },
            [&notices](const std::string& text) { notices.QueueMessage(text); },
            [&s](const std::string& text) {
              s.home().SetDevice(HomeDevice::TalArray,
                                 s.home().DeviceCaption(HomeDevice::TalArray) +
                                     QString::fromStdString(text));
            },
            [&s] { s.home().ZOrder(); }});
    apis.binLights.wire(*built->talArray);

    // The pusher run's sequencer and board optimisation.
    auto pusherRun = std::make_shared<PusherRun>(
        services, s.pusherMode(),
        PusherRunCalls{apis.drive, apis.printing, apis.inkJet, apis.binLights, apis.cutListRun,
                       apis.workOrders, apis.autoPusher},
        [&notices](const std::string& text) { notices.QueueMessage(text); });
    apis.subsystems.push_back(pusherRun);
    apis.pusher.wire(*pusherRun);
    built->pusherRun = pusherRun.get();
    auto optimiser = std::make_shared<PusherBoardOptimiser>(
        services, s.pusherMode(), *pusherRun, apis.cutListRun,
        [&notices](const std::string& text) { notices.QueueMessage(text); });
    optimiser->waitScreen = [&apis](bool on) { on ? apis.shell->ShowWait() : apis.shell->HideWait(); };
    apis.subsystems.push_back(optimiser);
    // The one owner of the red button and the defect marks.
    auto defects = std::make_shared<DefectInput>(
        services, s.pusherMode(), *pusherRun,
        DefectInputCalls{apis.drive, apis.optimize, apis.cutListRun},
        [optimiser] { optimiser->OptimizePusherBoard(true); },
        [&notices](const std::string& text) { notices.QueueMessage(text); });
    apis.subsystems.push_back(defects);
    apis.defecting.wire(*defects);
    pusherRun->setDefectStartReached([d = defects.get()] { d->DefectStartMoveComplete(); });
    pusherRun->setCancelAllRuns([&s] { s.runs().CancelAllRuns(); });
    pusherRun->setResetDefects([d = defects.get()] { d->ResetDefects(); });
    // The auto pusher is also its interface (the keyboards and the run call it): made here and
    // handed to the table under its name.
    built->autoPusher = new frmAutoPusher(
        s.parentForm(), services, s.pusherMode(),
        frmAutoPusher::Calls{
            apis.drive, apis.defecting, apis.cutListRun, apis.printing, apis.shell,
            [&s] { s.runs().CancelAllRuns(); },
            [&s] { return s.screens().get<frmPusherBoardRun>(screen::frmPusherBoardRun); },
            [&s] { return s.screens().find(screen::frmKeyboard); }});
    apis.autoPusher.wire(*built->autoPusher);
    defects->setDefectBoard(&s.defectBoard());
    built->defects = defects.get();
    built->optimiser = optimiser.get();
    // The processor's menu and import screen answer their members of the processor; the rest
    // is the processor's core.
    auto processorMenu = std::make_shared<parts_processor::ProcessorMenu>(
        *built->processor,
        parts_processor::ProcessorMenu::Screens{
            [&s]() -> parts_processor::frmPLPMain& {
              return *s.screens().get<parts_processor::frmPLPMain>(screen::frmPLPMain);
            },
            [&s]() -> parts_processor::frmPLPImportFilesPath& {
              return *s.screens().get<parts_processor::frmPLPImportFilesPath>(
                  screen::frmPLPImportFilesPath);
            },
            [&s]() -> parts_processor::frmPLPProcessPartsFile& {
              return *s.screens().get<parts_processor::frmPLPProcessPartsFile>(
                  screen::frmPLPProcessPartsFile);
            }});
    apis.subsystems.push_back(processorMenu);
    apis.processor.wire(*processorMenu);
  };
  return options;
}

std::unique_ptr<Station> BuildStation(StationHooks hooks) {
  return std::make_unique<Station>(ProductionOptions(std::move(hooks)));
}

}  // namespace tsst
