// The machine's devices: the drive's report handling and its alarm screens, the windows of the
// PLC, the remote station and the ink-jet printer, the bin-light arrays, and the bar-code
// scanner's screens.
#include "app/wiring.h"
#include "boards/frm_scanner_screens.h"
#include "config/screen_names.h"
#include "cutlist/layout.h"
#include "devices/reactions/frm_evolution_printer.h"
#include "devices/reactions/frm_remote.h"
#include "devices/reactions/frm_tal_array.h"
#include "shell/frm_home.h"
#include "vadadevoru/reactions/alarm_screens.h"
#include "vadadevoru/reactions/drive_reactions.h"
#include "vadadevoru/reactions/frm_plc.h"

namespace tsst {

void wireDriveReactions(Station& s, StationApis& apis, const BuiltPtr& built) {
  built->reactions = new DriveReactions(
      s.parentForm(), s.services(), s.drive(), s.runs(), s.notices(),
      DriveReactionCalls{apis.shell, apis.drive, apis.plc, apis.remote, apis.setup, apis.pusher,
                         apis.workOrders, apis.cutListRun, apis.optimize});
  apis.driveReports.wire(*built->reactions);
}

void wireBinLights(Station& s, StationApis& apis, const BuiltPtr& built,
                   const std::shared_ptr<cutlist::LayoutColumnNames>& columns) {
  // The bin lights find the parts' bin-number field by its grid column in the layout, and tell
  // the home screen's button about a port that does not open.
  Notices& notices = s.notices();
  built->talArray = new frmTalArray(
      s.parentForm(), s.services(), s.binLightLink(1), s.binLightLink(2),
      BinLightsCalls{[columns](long gridCol) { return columns->ByGridCol(gridCol); },
                     [&notices](const std::string& text) { notices.QueueMessage(text); },
                     [&s](const std::string& text) {
                       s.home().AppendDeviceCaption(HomeDevice::TalArray, QString::fromStdString(text));
                     },
                     [&s] { s.home().ZOrder(); }});
  apis.binLights.wire(*built->talArray);
}

void registerDeviceScreens(StationOptions& options, const BuiltPtr& built) {
  // The PLC's window, which carries the PLC link's port.
  options.screens[screen::frmPLC] = [](Station& s) -> ui::Screen* {
    return new frmPLC(s.parentForm(), s.plc());
  };
  // The remote station's window, which carries the remote link's port.
  options.screens[screen::frmRemote] = [](Station& s) -> ui::Screen* {
    return new frmRemote(s.parentForm(), s.remote());
  };
  // The ink-jet printer's service screen, over its link.
  options.screens[screen::frmEvolutionPrinter] = [](Station& s) -> ui::Screen* {
    return new frmEvolutionPrinter(s.parentForm(), s.inkJet());
  };
  // The bin-light arrays' screen is also their interface: made by the wiring.
  options.screens[screen::frmTalArray] = [built](Station&) -> ui::Screen* { return built->talArray; };
}

void registerDriveAlarmScreens(StationOptions& options, const BuiltPtr& built) {
  // The drive's report handling builds its alarm screens; the table takes them by name.
  options.screens[screen::frmError] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().error; };
  options.screens[screen::frmStall] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().stall; };
  options.screens[screen::frmTemp] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().temp; };
  options.screens[screen::frmMDDead] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().dead; };
  options.screens[screen::frmEStop] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().eStop; };
  options.screens[screen::frmUnload] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().unload; };
  options.screens[screen::frmUpdater] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().updater; };
  options.screens[screen::frmIndexMsg] = [built](Station&) -> ui::Screen* { return built->reactions->alarms().indexMsg; };
}

void registerScannerScreens(StationOptions& options) {
  // The bar-code scanner's calibration and its test.
  options.screens[screen::frmScannerSetup] = [](Station& s) -> ui::Screen* {
    return new frmScannerSetup(s.parentForm(), s.services());
  };
  options.screens[screen::frmScannerTest] = [](Station& s) -> ui::Screen* {
    return new frmScannerTest(s.parentForm(), s.services());
  };
}

}  // namespace tsst
