/*
 * Lets the operator choose the drive type and erase the MDrive's program. Display loads the stored
 * type into the two option buttons; the choice stays on the screen until DONE compares it with the
 * settings and saves it if it differs. The erase acts at once and does not depend on DONE. Which
 * type is chosen also decides whether the erase button is enabled.
 */
#include "setup/frm_init.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "config/config_store.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "setup/setup_look.h"

namespace tsst::setup {

namespace {
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kYellow = 0x00FFFF;
constexpr char kMicroLynx[] = "MicroLynx";
constexpr char kMDrive[] = "MDRIVE";
// The erase command's number in the drive's command set.
constexpr long kEraseDriveProgram = 59;
}  // namespace

frmInit::frmInit(ui::MdiFrame& frame, Services& services, Calls calls)
    : ui::Screen(frame, screen::frmInit, {0, 0, 11910, 8445}), services_(services),
      calls_(std::move(calls)) {
  ui::setBackColor(this, kBlack);
  Label1 = ui::addLabel(this, "Label1", "Drive Type", {480, 360, 10935, 735});
  ui::setFont(Label1, "Arial", 24, true);
  ui::setForeColor(Label1, kYellow);
  Label1->setAlignment(Qt::AlignCenter);
  optMDrive = ui::addOption(this, "optMDrive", "MDrive", {3480, 1560, 4935, 735});
  optMicroLynx = ui::addOption(this, "optMicroLynx", "MicroLynx", {3480, 2400, 4935, 735});
  for (QRadioButton* o : {optMDrive, optMicroLynx}) {
    ui::setFont(o, "Arial", 18, true);
    ui::setForeColor(o, kWhite);
    ui::setBackColor(o, kBlack);
    o->setStyleSheet(o->styleSheet() + kOptionIndicatorStyle);
  }
  cmdErase = ui::addButton(this, "cmdErase", "Erase the M-Drive Program", {3480, 3720, 4935, 975});
  ui::setFont(cmdErase, "Arial", 14.25, true);
  cmdDone = ui::addButton(this, "cmdDone", "DONE", {3480, 5400, 4935, 1215});
  ui::setFont(cmdDone, "Arial", 24, true);
  // The erase belongs to the MDrive: the MicroLynx keeps no drive program.
  connect(optMDrive, &QRadioButton::toggled, this, [this](bool on) { cmdErase->setEnabled(on); });
  connect(cmdErase, &QPushButton::clicked, this, [this] { cmdErase_Click(); });
  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
  // The key action runs DONE, so leaving the screen by key also stores a changed choice.
  setKeyActions({}, [this] { cmdDone_Click(); });
}

frmInit::~frmInit() = default;

void frmInit::showChoice() {
  const bool microLynx = services_.settings.DriveType() == kMicroLynx;
  optMicroLynx->setChecked(microLynx);
  optMDrive->setChecked(!microLynx);
  // Set here as well as in the toggled handler, because toggled fires only on a change. On a first
  // showing with MicroLynx stored, optMDrive was never checked, so no signal would disable the
  // button.
  cmdErase->setEnabled(!microLynx);
}

void frmInit::Display() {
  placeInFrame(frame().Width(), frame().Height());
  centreOn(Width(), {Label1, optMDrive, optMicroLynx, cmdErase, cmdDone});
  showChoice();
  Show();
  ZOrder();
}

void frmInit::cmdErase_Click() {
  // The drive is left without a program until one is installed: asked once before it goes.
  if (MsgBox("Erase the M-Drive Program?", MsgButtons::OKCancel, "WARNING") != MsgResult::OK)
    return;
  calls_.drive->SendCommand(kEraseDriveProgram, std::string());
  // The program's flags are emptied along with it, so that nothing goes on acting on options of an
  // erased program.
  calls_.reports->SetDriveProgramFlags("");
  // An unset callback counts as a timer that is not running, so start-up is armed then too.
  if (!calls_.receiveTimerRunning || !calls_.receiveTimerRunning()) calls_.shell->ArmRestart();
}

void frmInit::cmdDone_Click() {
  const std::string chosen = optMicroLynx->isChecked() ? kMicroLynx : kMDrive;
  // An unchanged type skips both the save and the refresh. A stored text that is neither name
  // shows as MDrive, so DONE replaces it with "MDRIVE".
  if (chosen != services_.settings.DriveType()) {
    services_.settings.setDriveType(chosen);
    SaveConfig(services_);
    // The drive's units follow its type.
    calls_.shell->RefreshPositionDisplays();
  }
  Hide();
  calls_.shell->DisplayScreen(screen::frmHome);
}

}  // namespace tsst::setup
