#include "shell/station.h"

#include <QCoreApplication>
#include <QLabel>

#include "config/config_store.h"
#include "config/messages.h"
#include "config/stop_all.h"
#include "platform/ui/frame.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/placeholders.h"
#include "vadadevoru/frm_correction.h"
#include "vadadevoru/frm_tala_stop1.h"

#ifndef TSST_VERSION_MAJOR
#define TSST_VERSION_MAJOR 0
#define TSST_VERSION_MINOR 0
#define TSST_VERSION_REVISION 0
#endif

namespace tsst {

namespace {
Station*& current() {
  static Station* s = nullptr;
  return s;
}
}  // namespace

ProgramVersion buildVersion() {
  return {TSST_VERSION_MAJOR, TSST_VERSION_MINOR, TSST_VERSION_REVISION};
}

Station* currentStation() { return current(); }

namespace {
// What the red box and the stop-all path need of the shell, found on the current station.
void linkMessages() {
  auto screen = [](const char* name) -> ui::Screen* {
    Station* s = currentStation();
    return s ? s->screens().find(name) : nullptr;
  };
  MessageLinks& m = messageLinks();
  m.stallVisible = [screen] {
    ui::Screen* stall = screen("frmStall");
    return stall && stall->Visible();
  };
  m.hideStallResend = [screen] {
    if (ui::Screen* stall = screen("frmStall"))
      for (const char* c : {"Command2", "Label2"})
        if (QWidget* w = stall->control(c)) w->hide();
  };
  m.waitShowsHoming = [] {
    Station* s = currentStation();
    return s && s->wait().Visible() && s->wait().lblStatus->text() == "Homing...";
  };
  m.showMainLoading = [] {
    Station* s = currentStation();
    if (!s) return;
    s->state().LaserRoutineActive = false;
    frmMain& main = s->main();
    main.Show();
    main.ZOrder();
    main.setTop(1);
    main.setLeft(1);
    if (QWidget* loading = main.control("Command1")) {
      loading->show();
      ui::setTopTw(loading, 32);
      ui::setLeftTw(loading, 10);
    }
  };
  m.armRestart = [] {
    if (Station* s = currentStation()) s->parentForm().tmrRestart.setEnabled(true);
  };
  stopAllLinks().workOrderCancel = [screen] {
    if (auto* wo = dynamic_cast<frmWorkOrder*>(screen("frmWorkOrder"))) wo->cmdCancel_Click();
  };
}
}  // namespace

Station::Station(StationHooks hooks) : hooks_(std::move(hooks)) {
  if (!hooks_.endProgram) hooks_.endProgram = [] { QCoreApplication::exit(0); };
  if (!hooks_.loadPresets) hooks_.loadPresets = [this] { LoadPresets(presets_); };
  if (!hooks_.initMessageQueue) hooks_.initMessageQueue = InitMessageQueue;
  if (!hooks_.cancelAllRuns) hooks_.cancelAllRuns = CancelAllRuns;
  ui::setEndProgramHandler(hooks_.endProgram);
  frame_ = std::make_unique<ParentForm>(*this);
  current() = this;

  // The screens built here, then a placeholder for every other screen of the set.
  screens_.install(new frmWait(*this));
  screens_.install(new frmHome(*this));
  screens_.install(new frmMain(*this));
  screens_.install(new frmMainCQ(*this));
  screens_.install(new frmExit(*this));
  screens_.install(new frmTabletMode(*this));
  screens_.install(new frmSawCycle(*this));
  for (int k = 1; k <= 4; ++k) screens_.install(new frmPresets(*this, k));
  screens_.install(new frmNewOffsets(*this));
  screens_.install(new frmImages(*this));
  screens_.install(new frmWorkOrder(*this));
  screens_.install(new frmBatchScreen(*this));
  screens_.install(new frmAutoPusher(*this));
  screens_.install(new frmPusherBoardRun(*this));
  screens_.install(new frmOptimize(*this));
  screens_.install(new frmSetup(*this));
  screens_.install(new frmRemote(*this));
  screens_.install(new frmEvolutionPrinter(*this));
  screens_.install(new frmTalArray(*this));
  screens_.install(new frmDefectingBR(*this));
  screens_.install(new frmTalaStop1(*this));
  screens_.install(new frmCorrection(*frame_));
  screens_.install(new frmMessage(*frame_));
  screens_.install(new frmErrorMessageQue(*frame_));
  screens_.install(new frmToast(*frame_));
  linkMessages();
  setRedMessageHandler(ShowRedMessage);

  // PLACEHOLDERS with the controls other screens use of them.
  const std::map<QString, QStringList> controls = {
      {"frmParms", {"cmdDoubleMiterNotchSettings"}},
      {"frmJoystickTest",
       {"ProgressBar1", "Label1", "Shape1", "Shape3", "Shape4", "Shape5", "Shape6", "cmdLoader"}},
      {"frmScale", {"lblLamp", "Shape1", "lblPos"}},
      {"frmIndexMsg", {"Label1", "Command1", "cmdCancel"}},
      {"frmJog", {"lblPos"}},
      {"frmStall", {"Label2", "Command2"}},
  };
  for (const QString& name : allScreenNames()) {
    if (screens_.find(name.toStdString())) continue;
    auto it = controls.find(name);
    screens_.install(
        new PlaceholderScreen(*this, name, it == controls.end() ? QStringList{} : it->second));
  }
}

Station::~Station() {
  if (current() == this) {
    current() = nullptr;
    ui::setEndProgramHandler({});
  }
  frame_.reset();
}

frmWait& Station::wait() { return *screens_.get<frmWait>("frmWait"); }
frmMain& Station::main() { return *screens_.get<frmMain>("frmMain"); }
frmHome& Station::home() { return *screens_.get<frmHome>("frmHome"); }
frmMainCQ& Station::mainCQ() { return *screens_.get<frmMainCQ>("frmMainCQ"); }
frmExit& Station::exitDialog() { return *screens_.get<frmExit>("frmExit"); }
frmNewOffsets& Station::newOffsets() { return *screens_.get<frmNewOffsets>("frmNewOffsets"); }
frmTabletMode& Station::tabletMode() { return *screens_.get<frmTabletMode>("frmTabletMode"); }

void Station::Start() {
  frame_->show();
  frame_->MDIForm_Load();
}

void Station::ClearRunScreenFlags() {
  if (hooks_.initMessageQueue) hooks_.initMessageQueue();
  state_.AutoRunActive = false;
  state_.CutListOwnsRedButton = false;
}

void Station::UnloadAllForms() {
  if (state_.CutQueueInitialized) SaveConfig();
  frame_->closeFrom(ui::vbFormCode);
}

void Station::InitPartsListProcessor() { state_.PLPAvailable = false; }

}  // namespace tsst
