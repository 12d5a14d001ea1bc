#include "shell/station.h"

#include <QCoreApplication>

#include "config/config_store.h"
#include "platform/ui/frame.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/placeholders.h"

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

Station::Station(StationHooks hooks) : hooks_(std::move(hooks)) {
  if (!hooks_.endProgram) hooks_.endProgram = [] { QCoreApplication::exit(0); };
  if (!hooks_.loadPresets) hooks_.loadPresets = [this] { LoadPresets(presets_); };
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

  // PLACEHOLDERS with the controls other screens use of them.
  const std::map<QString, QStringList> controls = {
      {"frmParms", {"cmdDoubleMiterNotchSettings"}},
      {"frmJoystickTest",
       {"ProgressBar1", "Label1", "Shape1", "Shape3", "Shape4", "Shape5", "Shape6", "cmdLoader"}},
      {"frmScale", {"lblLamp", "Shape1", "lblPos"}},
      {"frmIndexMsg", {"Label1", "Command1", "cmdCancel"}},
      {"frmJog", {"lblPos"}},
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
