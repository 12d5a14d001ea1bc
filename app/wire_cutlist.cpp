// The cut list: its settings screens, the groupings and the screens they open, the optimise
// screen and the cut-list run with the run's dialogs, and the screens that follow the open list.
#include "app/screen_calls.h"
#include "app/wiring.h"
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
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_conversion_progress.h"
#include "cutlist_run/frm_edit_quantity.h"
#include "cutlist_run/frm_main_cq.h"
#include "cutlist_run/frm_manual_length.h"
#include "cutlist_run/frm_manual_part_entry.h"
#include "cutlist_run/frm_no_fit.h"
#include "cutlist_run/frm_path_warning.h"
#include "cutlist_run/frm_sync.h"
#include "cutlist_run/frm_sync_settings.h"
#include "pusher/frm_defecting.h"
#include "shell/parent_form.h"

namespace tsst {

void wireCutListRun(Station& s, StationApis& apis, const BuiltPtr& built) {
  built->optimize = new cutlist::frmOptimize(
      s.parentForm(), s.services(), cutlist::frmOptimize::Calls{apis.cutListRun, apis.offsets, apis.shell},
      s.notices(), s.shellState().positionTexts());
  apis.optimize.wire(*built->optimize);
  Notices& notices = s.notices();
  auto run = std::make_shared<cutlist_run::CutListRun>(
      s.services(), s.runs(),
      cutlist_run::CutListRun::Calls{apis.shell, apis.drive, apis.printing, apis.optimize,
                                     apis.processor, [&s] { return s.PLPAvailable(); }, apis.offsets,
                                     [built] {
                                       if (built->defecting) built->defecting->Display();
                                     },
                                     apis.defecting, apis.pusher, apis.setup},
      notices,
      cutlist_run::CutListRun::Messages{
          [&notices](const std::string& text) { notices.ShowRedMessage(text); },
          [&notices](const std::string& text) { notices.QueueMessage(text); },
          [&notices] { notices.InitMessageQueue(); }});
  apis.subsystems.push_back(run);
  built->run = run.get();
  apis.cutListRun.wire(*built->run);
  // The optimise screen shows the run's on-screen label for it.
  built->optimize->followOnScreenLabel(built->run->onScreenLabel(1));
}

void wireOpenListFollowers(Station& s, const BuiltPtr& built) {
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
}

void registerCutListSettingsScreens(StationOptions& options, StationApis& apis) {
  // The cut-list settings screens, their message window, and the configuration screen that
  // opens them.
  options.screens[screen::frmStockDefError] = [](Station& s) -> ui::Screen* {
    return new cutlist::frmStockDefError(s.parentForm());
  };
  options.screens[screen::frmStockDefinition] = [&apis](Station& s) -> ui::Screen* {
    return new cutlist::frmStockDefinition(s.parentForm(), s.services(), apis.cutListRun,
                                           screenRef<cutlist::frmStockDefError>(s, screen::frmStockDefError));
  };
  options.screens[screen::frmPartsConfiguration] = [&apis](Station& s) -> ui::Screen* {
    return new cutlist::frmPartsConfiguration(s.parentForm(), s.services(), apis.cutListRun,
                                              screenRef<cutlist::frmStockDefError>(s, screen::frmStockDefError));
  };
  options.screens[screen::frmParms] = [&apis](Station& s) -> ui::Screen* {
    return new cutlist::frmParms(
        s.parentForm(), s.services(),
        cutlist::frmParms::Calls{apis.shell, apis.cutListRun, apis.setup, apis.processor, apis.binLights},
        s.notices());
  };
}

void registerCutListScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built) {
  // The part groupings, the profile picture they show large, and the notch and secondary
  // operation settings the configuration screen opens.
  options.screens[screen::frmPartGroupings] = [&apis](Station& s) -> ui::Screen* {
    return new cutlist::frmPartGroupings(s.parentForm(), s.services(), apis.cutListRun, s.notices(),
                                         screenRef<cutlist::frmProfileDiagram>(s, screen::frmProfileDiagram));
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
}

void registerCutListRunScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built) {
  // The cut-list run is made by the wiring; its screen shows it.
  options.screens[screen::frmMainCQ] = [&apis, built](Station& s) -> ui::Screen* {
    return new cutlist_run::frmMainCQ(
        s.parentForm(), s.services(), *built->run,
        cutlist_run::frmMainCQ::Calls{apis.shell, apis.drive, apis.printing, apis.inkJet, apis.offsets,
                                      apis.defecting, apis.setup, apis.processor,
                                      screenRef<cutlist::frmProfileDiagram>(s, screen::frmProfileDiagram)},
        s.notices(), s.shellState().positionTexts());
  };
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
  options.screens[screen::frmManualPartEntry] = [&apis](Station& s) -> ui::Screen* {
    auto* e = new cutlist_run::frmManualPartEntry(s.parentForm(), s.services(), s.notices(), apis.shell);
    screenRef<cutlist_run::frmMainCQ>(s, screen::frmMainCQ)().setManualPartsEditor(
        [e](const std::string& file) { e->Display(file); });
    return e;
  };
  // ENTER NEW LENGTH & LOAD's keypad, and the notice of a bar no parts fit.
  options.screens[screen::frmManualLength] = [built](Station& s) -> ui::Screen* {
    auto* k = new cutlist_run::frmManualLength(s.parentForm());
    built->run->setLengthKeypad([k](const std::string& caption, const std::string& text) {
      return k->Ask(QString::fromStdString(caption), text);
    });
    return k;
  };
  options.screens[screen::frmNoFit] = [built](Station& s) -> ui::Screen* {
    auto* n = new cutlist_run::frmNoFit(s.parentForm());
    n->setAfterOk([runScreen = screenRef<cutlist_run::frmMainCQ>(s, screen::frmMainCQ)] {
      runScreen().NoFitClosed();
    });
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
}

}  // namespace tsst
