/*
 * Shows the processor settings in option buttons and check boxes and writes them back on request.
 * Display fills the controls through GetSettings before the window appears; cmdUpdate_Click reads
 * them with UpdateSettings, saves, then derives the flags. Both buttons and the close box end in
 * Shutdown, which hides the window, so the controls keep their state until the next Display loads
 * the settings again. The index of an option button is the machine type itself.
 */
#include "parts_processor/extras/frm_plp_setup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "config/screen_names.h"
#include "parts_processor/core/processor_screens.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/core/processor_settings.h"
#include "platform/ui/controls.h"

namespace tsst::parts_processor {

namespace {
constexpr const char* kSource = screen::frmPLPSetup;
// Shared by both frames; only their tops differ. The first ends at 360 + 2760 = 3120, which leaves
// 360 before the second starts at 3480.
constexpr double kFrameLeft = 1320, kFrameWidth = 8532, kFrameHeight = 2760;
}  // namespace

frmPLPSetup::frmPLPSetup(ui::MdiFrame& frame, ProcessorSettings& settings, Calls calls,
                         OperatorNotices& notices)
    : ui::Screen(frame, screen::frmPLPSetup, {0, 0, 11850, 8115}, Kind::TopLevel),
      settings_(settings),
      calls_(std::move(calls)),
      notices_(notices) {
  setCaptionText("TalaStop Configuration");
  ui::setFont(this, kProcessorFont, 12);
  Frame1 = ui::addFrame(this, "Frame1", "What Type of Machine Do You Have?",
                        {kFrameLeft, 360, kFrameWidth, kFrameHeight});
  Frame2 = ui::addFrame(this, "Frame2", "What Accessories Do You Have?",
                        {kFrameLeft, 3480, kFrameWidth, kFrameHeight});
  const char* machines[] = {"TalaStop with CutQueue", "Tala Vovarar with Joystick Defecting",
                            "Tala Vovarar with Crayon Defecting"};
  const char* accessories[] = {"Scribing", "Space Balls", "Pocket Holes"};
  for (int i = 0; i < 3; ++i) {
    // The rows start at 480, 1200 and 1920; the last ends at 2415, inside the frame height of
    // 2760.
    const ui::TwRect place{600, 480.0 + i * 720, kFrameWidth - 1200, 495};
    optMachineType[i] = ui::addOption(Frame1, ui::arrayName("optMachineType", i), machines[i], place);
    chkAccessory[i] = ui::addCheck(Frame2, ui::arrayName("chkAccessory", i), accessories[i], place);
    // As wide as their captions, so a press anywhere on one takes it.
    for (QWidget* w : {static_cast<QWidget*>(optMachineType[i]), static_cast<QWidget*>(chkAccessory[i])})
      w->resize(w->sizeHint().width(), w->height());
  }
  // The crayon machine is chosen until the settings are loaded.
  optMachineType[2]->setChecked(true);
  cmdUpdate = ui::addButton(this, "cmdUpdate", "Update Configuration", {3000, 6600, 2172, 732});
  cmdCancel = ui::addButton(this, "cmdCancel", "Cancel", {6480, 6600, 2172, 732});
  for (QPushButton* b : {cmdUpdate, cmdCancel}) {
    ui::setBackColor(b, kButtonColour);
    WrapCaption(b);
  }
  connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmPLPSetup::Display() {
  TrapStep(notices_, kSource, [&] {
    Load();
    centreOnDesktop();
    GetSettings();
  });
  // Even after an error the screen shows and the menu hides.
  Show();
  ZOrder();
  // Either callback may be left empty, and calling an empty std::function throws, hence the test
  // here and in Shutdown.
  if (calls_.hideMenu) calls_.hideMenu();
}

void frmPLPSetup::GetSettings() {
  TrapStep(notices_, kSource, [&] {
    const long type = settings_.MachineTypeSetting();
    // The type indexes an array of three, so a value such as 3 has to stop here. No control has
    // been touched yet, so all keep what they showed.
    if (type < 0 || type > 2) throw vb::Error(340, "Control array element '" + std::to_string(type) + "' doesn't exist", kSource);
    optMachineType[type]->setChecked(true);
    // Cleared before the settings are read, so an error in a later read leaves a box empty instead
    // of showing the tick of the last visit.
    for (QCheckBox* c : chkAccessory) c->setChecked(false);
    chkAccessory[0]->setChecked(settings_.ScribesEnabled());
    chkAccessory[1]->setChecked(settings_.SpaceBallsEnabled());
    chkAccessory[2]->setChecked(settings_.PocketHolesEnabled());
  });
}

void frmPLPSetup::UpdateSettings() {
  TrapStep(notices_, kSource, [&] {
    // Stands if no button is checked, and matches the constructor's initial choice.
    long type = 2;
    for (int i = 0; i < 3; ++i) {
      if (optMachineType[i]->isChecked()) {
        type = i;
        break;
      }
    }
    settings_.setMachineTypeSetting(type);
    settings_.setScribesEnabled(chkAccessory[0]->checkState() == Qt::Checked);
    settings_.setSpaceBallsEnabled(chkAccessory[1]->checkState() == Qt::Checked);
    settings_.setPocketHolesEnabled(chkAccessory[2]->checkState() == Qt::Checked);
  });
}

void frmPLPSetup::cmdUpdate_Click() {
  TrapStep(notices_, kSource, [&] {
    UpdateSettings();
    // Reports its own failure; the flags are derived and the screen closes all the same.
    settings_.SaveProcessorSettings();
    // Has to follow UpdateSettings, so that the flags come from the type just chosen and not the
    // former one.
    settings_.DeriveMachineFlags();
  });
  Shutdown();
}

void frmPLPSetup::cmdCancel_Click() { Shutdown(); }

void frmPLPSetup::Shutdown() {
  if (calls_.showMenu) calls_.showMenu();
  Hide();
}

void frmPLPSetup::closeEvent(QCloseEvent* e) {
  // The close box leaves as Cancel does; the screen is hidden, not destroyed.
  e->ignore();
  Shutdown();
}

}  // namespace tsst::parts_processor
