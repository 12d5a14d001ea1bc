// Pusher mode: the pusher run's sequencer, its board optimisation and the defect input (made
// before the screens), the auto pusher (also its interface) with its touch keyboards, the run
// screen, its alarm dialogs and the defecting screen.
#include "app/wiring.h"
#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "keyboards/frm_keyboard.h"
#include "keyboards/frm_label_designer.h"
#include "pusher/board_optimisation.h"
#include "pusher/defect_input.h"
#include "pusher/frm_auto_pusher.h"
#include "pusher/frm_cq_auto_run_dialogs.h"
#include "pusher/frm_cq_motion_dialogs.h"
#include "pusher/frm_cq_run_time_kerf_adjust.h"
#include "pusher/frm_defecting.h"
#include "pusher/frm_pusher_board_run.h"
#include "pusher/pusher_run.h"

namespace tsst {

void wirePusher(Station& s, StationApis& apis, const BuiltPtr& built) {
  Services& services = s.services();
  Notices& notices = s.notices();
  // The pusher run's sequencer and board optimisation.
  auto pusherRun = std::make_shared<PusherRun>(
      services, s.runs(),
      PusherRunCalls{apis.drive, apis.printing, apis.inkJet, apis.binLights, apis.cutListRun,
                     apis.workOrders, apis.autoPusher},
      [&notices](const std::string& text) { notices.QueueMessage(text); });
  apis.subsystems.push_back(pusherRun);
  apis.pusher.wire(*pusherRun);
  built->pusherRun = pusherRun.get();
  auto optimiser = std::make_shared<PusherBoardOptimiser>(
      services, s.runs(), *pusherRun, apis.cutListRun,
      [&notices](const std::string& text) { notices.QueueMessage(text); });
  optimiser->waitScreen = [&apis](bool on) { on ? apis.shell->ShowWait() : apis.shell->HideWait(); };
  apis.subsystems.push_back(optimiser);
  // The one owner of the red button and the defect marks.
  auto defects = std::make_shared<DefectInput>(
      services, *pusherRun,
      DefectInputCalls{apis.drive, apis.optimize, apis.cutListRun, apis.shell, apis.driveReports},
      [optimiser](std::shared_ptr<cKnots> knots, const std::vector<BarPart>& barParts) {
        optimiser->OptimizePusherBoard(std::move(knots), barParts, true);
      },
      [&notices](const std::string& text) { notices.QueueMessage(text); });
  apis.subsystems.push_back(defects);
  apis.defecting.wire(*defects);
  pusherRun->setDefectStartReached([d = defects.get()] { d->DefectStartMoveComplete(); });
  pusherRun->setCancelAllRuns([&s] { s.runs().CancelAllRuns(); });
  pusherRun->setResetDefects([d = defects.get()] { d->ResetDefects(); });
  // The auto pusher is also its interface (the keyboards and the run call it): made here and
  // handed to the table under its name.
  built->autoPusher = new frmAutoPusher(
      s.parentForm(), services, s.runs(),
      frmAutoPusher::Calls{apis.drive, apis.defecting, apis.cutListRun, apis.printing,
                           apis.shell, apis.pusher, [&s] { s.runs().CancelAllRuns(); },
                           [&s] { return s.screens().find(screen::frmKeyboard); }});
  apis.autoPusher.wire(*built->autoPusher);
  defects->setDefectBoard(&s.defectBoard());
  built->defects = defects.get();
  built->optimiser = optimiser.get();
}

void registerKeyboardScreens(StationOptions& options, StationApis& apis) {
  // Touch keyboards: the bar program's file name and a pusher cut's label texts.
  options.screens[screen::frmKeyboard] = [&apis](Station& s) -> ui::Screen* {
    return new keyboards::frmKeyboard(s.parentForm(), apis.autoPusher);
  };
  options.screens[screen::frmLabelDesigner] = [&apis](Station& s) -> ui::Screen* {
    return new keyboards::frmLabelDesigner(s.parentForm(), apis.autoPusher);
  };
}

void registerPusherScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built) {
  // The auto pusher: made by the wiring, handed to the table by name.
  options.screens[screen::frmAutoPusher] = [built](Station&) -> ui::Screen* {
    return built->autoPusher;
  };
  // The pusher run screen, which the run's sequencer shows its steps on.
  options.screens[screen::frmPusherBoardRun] = [built, &apis](Station& s) -> ui::Screen* {
    auto* run = new frmPusherBoardRun(
        s.parentForm(), s.services(), s.runs(), *built->pusherRun,
        frmPusherBoardRun::Calls{apis.cutListRun, apis.workOrders, apis.autoPusher,
                                 apis.defecting, apis.inkJet, apis.shell},
        s.notices(), s.shellState().positionTexts(), built->autoPusher->historyLines(),
        [built]() -> DefectingScreen* { return built->defecting; });
    built->pusherRun->setScreen(run);
    return run;
  };
  // The defecting screen: the defect input's, the run's and the optimisation's way back to it,
  // the defect list's echo, and a follower of the open list for its parts summary.
  options.screens[screen::frmDefecting] = [built, &apis](Station& s) -> ui::Screen* {
    auto* d = new frmDefecting(s.parentForm(), s.services(), *built->defects, *built->pusherRun,
                               frmDefecting::Calls{apis.drive, apis.cutListRun, apis.defecting});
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
}

void registerPusherDialogs(StationOptions& options, StationApis& apis, const BuiltPtr& built) {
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
}

}  // namespace tsst
