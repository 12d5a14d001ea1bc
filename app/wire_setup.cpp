// The machine set-up: the setup screen (the setup slot) with the drive set-up screens' part of
// it, the software options, the controls test and the service screens.
#include "app/screen_calls.h"
#include "app/setup_forwarding.h"
#include "app/wiring.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "cutlist/frm_parms.h"
#include "cutlist/frm_profile_diagram.h"
#include "setup/frm_encoders.h"
#include "setup/frm_init.h"
#include "setup/frm_joystick_test.h"
#include "setup/frm_options.h"
#include "setup/frm_service.h"
#include "setup/frm_setup.h"
#include "shell/follow.h"
#include "shell/parent_form.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/reactions/drive_reactions.h"

namespace tsst {

void wireSetup(Station& s, StationApis& apis, const BuiltPtr& built) {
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
}

void registerSetupScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built) {
  // The setup screen is also the setup's interface: made by the wiring, handed to the table by
  // name. The software options and the controls test go back to it.
  options.screens[screen::frmSetup] = [built](Station&) -> ui::Screen* { return built->setup; };
  options.screens[screen::frmOptions] = [](Station& s) -> ui::Screen* {
    return new setup::frmOptions(
        s.parentForm(), s.services().folders,
        setup::frmOptions::Calls{
            [&s] { return s.parentForm().ScreenOptions(); },
            [&s](const std::string& options) { s.parentForm().ApplyScreenOptions(options); },
            [diagram = screenRef<cutlist::frmProfileDiagram>(s, screen::frmProfileDiagram)](
                const QPixmap& picture, const QString& title) { diagram().ShowPicture(picture, title); },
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
}

}  // namespace tsst
