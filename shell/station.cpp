#include "shell/station.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "config/config_store.h"
#include "config/stop_all.h"
#include "config/units.h"
#include "platform/ui/frame.h"
#include "shell/device_connection.h"
#include "shell/frm_main.h"
#include "platform/vb/vb.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/placeholders.h"
#include "shell/shell_screens.h"
#include "shell/main_entry.h"
#include "shell/stand_ins.h"
#include "vadadevoru/frm_correction.h"

#ifndef TSST_VERSION_MAJOR
#define TSST_VERSION_MAJOR 0
#define TSST_VERSION_MINOR 0
#define TSST_VERSION_REVISION 0
#endif

namespace tsst {

ProgramVersion buildVersion() {
  return {TSST_VERSION_MAJOR, TSST_VERSION_MINOR, TSST_VERSION_REVISION};
}

namespace {

QStringList indexed(const QString& name, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << ui::arrayName(name, i);
  return out;
}

template <class T>
ScreenFactory own() {
  return [](Station& s) -> ui::Screen* { return new T(s); };
}

}  // namespace

std::vector<ScreenEntry> DefaultScreenTable() {
  // Flags: L loaded by start-up, H hidden by start-up, R follows the frame's size.
  struct Row {
    const char* name;
    const char* flags;
  };
  // In the order start-up hides them; the ones it loads come in the same order.
  static constexpr Row kRows[] = {
      {"frmEStop", "LH"},          {"frmHome", "H"},
      {"frmPresets1", "LHR"},      {"frmPresets2", "LHR"},
      {"frmPresets3", "LHR"},      {"frmPresets4", "LHR"},
      {"frmError", "LH"},          {"frmStall", "LH"},
      {"frmWait", "LHR"},          {"frmSetup", "LHR"},
      {"frmWorkOrder", "LHR"},     {"frmAutoPusher", "LHR"},
      {"frmMain", "LHR"},          {"frmDiagnostics", "LHR"},
      {"frmMainCQ", "LHR"},        {"frmParms", "LHR"},
      {"frmCQLabels", "LHR"},      {"frmScannerSetup", "LHR"},
      {"frmScannerTest", "LHR"},   {"frmScale", "LH"},
      {"frmMLEncoder", "HR"},      {"frmMDEncoder", "H"},
      {"frmInit", "H"},            {"frmCalcEntry", "LHR"},
      {"frmImages", "LHR"},        {"frmNewSetup", "LHR"},
      {"frmJog", "HR"},            {"frmBatchScreen", "LHR"},
      {"frmPusherBoardRun", "LH"}, {"frmOptimize", "LHR"},
      {"frmJoystickTest", "H"},    {"frmIndexer", "LHR"},
      {"frmIndexMsg", "LHR"},      {"frmNewWorkOrder", "LHR"},
      {"frmNewSetup2", "HR"},      {"frmNewOffsets", "LHR"},
      {"frmOffsetsEntry", "LHR"},  {"frmCQMotionError", "H"},
      {"frmCQMotionLockOut", "H"}, {"frmCQAutoRunPaused", "H"},
      {"frmCqConfirmCutAfterCancel", "H"}, {"frmUnload", "H"},
      {"frmUpdater", "H"},         {"frmToast", "LH"},
      {"frmEditQuantity", "LH"},   {"frmSawWarning", "LHR"},
      {"frmSecondaryOperation", "H"}, {"frmSyncSettings", "H"},
      {"frmPartGroupings", "HR"},  {"frmSync", "LH"},
      {"frmExit", "LH"},           {"frmTalArray", "LHR"},
      {"frmCorrection", "LHR"},
      // Left alone by start-up until called for.
      {"frmTabletMode", ""},       {"frmSawCycle", ""},
      {"frmMainLoadEntry", ""},    {"frmOptions", ""},
      {"frmRemote", ""},           {"frmEvolutionPrinter", ""},
      {"frmDefectingBR", ""},      {"frmTalaStop1", ""},
      {"frmMessage", ""},          {"frmErrorMessageQue", ""},
      {"frmEntry", ""},
      {"frmHelp", ""},
  };
  std::vector<ScreenEntry> table;
  for (const Row& r : kRows) {
    ScreenEntry e;
    e.name = r.name;
    const std::string f = r.flags;
    e.load = f.find('L') != std::string::npos;
    e.hide = f.find('H') != std::string::npos;
    e.resize = f.find('R') != std::string::npos;
    table.push_back(std::move(e));
  }
  auto entry = [&](const char* name) -> ScreenEntry& {
    for (auto& e : table)
      if (e.name == name) return e;
    throw std::logic_error(std::string("no screen ") + name);
  };

  // The shell's own screens.
  entry("frmWait").make = own<frmWait>();
  entry("frmHome").make = own<frmHome>();
  entry("frmMain").make = own<frmMain>();
  entry("frmExit").make = own<frmExit>();
  entry("frmTabletMode").make = own<frmTabletMode>();
  entry("frmHelp").make = own<frmHelp>();
  entry("frmSawCycle").make = own<frmSawCycle>();
  entry("frmMainLoadEntry").make = own<frmMainLoadEntry>();
  entry("frmEntry").make = [](Station& s) -> ui::Screen* { return new frmEntry(s.parentForm()); };
  for (int k = 1; k <= 4; ++k)
    entry(("frmPresets" + std::to_string(k)).c_str()).make = [k](Station& s) -> ui::Screen* {
      return new frmPresets(s, k);
    };
  // The notices are built by the station's Notices; the correction screen by the drive link's
  // table.
  entry("frmMessage").make = [](Station& s) -> ui::Screen* { return &s.notices().redBox(); };
  entry("frmErrorMessageQue").make = [](Station& s) -> ui::Screen* {
    return &s.notices().queueWindow();
  };
  entry("frmToast").make = [](Station& s) -> ui::Screen* { return &s.notices().toast(); };
  entry("frmCorrection").make = [](Station& s) -> ui::Screen* {
    auto* c = new frmCorrection(s.parentForm(), s.services(), s.drive().correction());
    c->showSetup = [&s] { s.DisplayScreen("frmSetup"); };
    return c;
  };

  // Placeholders: the controls the station's tests use of them, and the run screens' lamps.
  for (const char* n : {"frmWorkOrder", "frmPresets1", "frmPresets2", "frmPresets3",
                        "frmPresets4", "frmScale", "frmImages"})
    entry(n).lamp = true;
  entry("frmMainCQ").controls = {"lblPos", "fgCutList", "tmrGrid"};
  entry("frmImages").controls =
      QStringList{"lblLamp", "Shape1", "Shape2", "lblPos", "Timer1"} + indexed("Image1", 0, 11);
  entry("frmWorkOrder").controls = {
      "lblSawCycled", "chkAuto",      "chkSaw",        "chkPushPull",       "cmdGo",
      "lblLamp",      "Shape1",       "cmdLoad",       "cmdUnload",         "cmdOffset",
      "Image1",       "Label6",       "Label8",        "lblKerf",           "lblTrim",
      "shpAbsoluteMode", "shpIncrementalMode", "lblPosition", "Label3",     "Frame1",
      "cmdMainScreen", "cmdNextLine", "cmdPreviousLine", "cmdMoveToPosition", "cmdOpenWorkOrder",
      "Label4",       "cmdCancel"};
  entry("frmBatchScreen").controls = {"lblPos", "lblTrimCut", "lblEndTrimCut"};
  entry("frmAutoPusher").controls =
      QStringList{"txtTrim", "txtLoadPos", "txtOAL"} + indexed("cmdLbl", 0, 41);
  entry("frmPusherBoardRun").controls = {"chkNext", "cmdManualOp", "cmdSawComplete",
                                         "cmdFinishStick", "lblPos"};
  entry("frmOptimize").controls = {"chkNext", "cmdPartCut", "lblPos"};
  entry("frmSetup").controls = {
      "cmdLoader", "Frame3",  "chkMetric", "Frame4",  "lblTimer1", "lblTimer2",  "lblTimer3",
      "cmdBackSpace", "cmdMain", "cmdHelp", "Command1", "cmdEnter", "Option1", "Option2",
      "cmdBreakIn", "cmdHome", "Frame2", "cmdSaveChanges", "cmdErrorCorrection"};
  // Until the setup screens are built, their placeholder is the operator's way to the cut-list
  // configuration screen and back to the main screen.
  entry("frmSetup").make = [controls = entry("frmSetup").controls](Station& s) -> ui::Screen* {
    auto* p = new PlaceholderScreen(s, "frmSetup", controls);
    auto* settings = ui::addButton(p, "cmdCutListSettings", "CUT LIST SETTINGS", {480, 480, 3600, 975});
    QObject::connect(settings, &QPushButton::clicked, p, [&s] { s.DisplayScreen("frmParms"); });
    auto* back = ui::addButton(p, "cmdMainScreen", "MAIN SCREEN", {4320, 480, 3600, 975});
    QObject::connect(back, &QPushButton::clicked, p, [&s] { s.DisplayScreen("frmMain"); });
    return p;
  };
  entry("frmParms").controls = {"cmdDoubleMiterNotchSettings"};
  entry("frmJoystickTest").controls = {"ProgressBar1", "Label1", "Shape1", "Shape3",
                                       "Shape4",       "Shape5", "Shape6", "cmdLoader"};
  entry("frmScale").controls = {"lblLamp", "Shape1", "lblPos"};
  entry("frmIndexMsg").controls = {"Label1", "Command1", "cmdCancel"};
  entry("frmJog").controls = {"lblPos"};
  entry("frmStall").controls = {"Label2", "Command2"};
  return table;
}

Station::Station(StationOptions options) : hooks_(std::move(options.hooks)) {
  apis_ = standIns_.table();
  apis_.shell = this;
  if (!hooks_.endProgram) hooks_.endProgram = [] { QCoreApplication::exit(0); };
  if (!hooks_.loadPresets) hooks_.loadPresets = [this] { LoadPresets(state(), presets_); };
  if (!hooks_.initMessageQueue) hooks_.initMessageQueue = [this] { notices_->InitMessageQueue(); };
  if (!hooks_.cancelAllRuns) hooks_.cancelAllRuns = [this] { CancelAllRuns(apis_); };
  if (!hooks_.stopDriveSupervision) hooks_.stopDriveSupervision = [this] { drive_->StopSupervision(); };
  if (!hooks_.hideDriveWindow)
    hooks_.hideDriveWindow = [this] {
      if (ui::Screen* w = screens_.find("frmTalaStop1")) w->Hide();
    };
  if (!hooks_.connectDevices)
    hooks_.connectDevices = [this] { DeviceConnection(*this).Run(); };
  ui::setEndProgramHandler(hooks_.endProgram);

  joysticks_ = options.joysticks ? options.joysticks : std::make_shared<joystick::LinuxJoysticks>();
  if (!hooks_.countJoysticks)
    hooks_.countJoysticks = [this] { return joystick::CountJoysticks(*joysticks_); };
  frame_ = std::make_unique<ParentForm>(*this);
  drive_ = std::make_unique<DriveLink>(services_, apis_);
  apis_.drive = drive_.get();
  buildPlcLink();
  notices_ = std::make_unique<Notices>(*frame_, services_, apis_);
  services_.redMessage = [this](const std::string& text) { notices_->ShowRedMessage(text); };
  placeholders_ = std::make_unique<PlaceholderStandIns>(*this);
  placeholders_->install(apis_);
  if (options.wireApis) options.wireApis(*this);
  wireSettingsNeighbours();

  buildScreens(std::move(options.screens));

  // What the shell shows of the drive link.
  QObject::connect(drive_.get(), &DriveLink::driveCaptionChanged, frame_.get(),
                   [this](const QString& caption) {
                     if (QWidget* b = home().control("cmdMdrive")) ui::setCaption(b, caption);
                   });
  // What the shell shows of the PLC link: the PLC button carries the search's captions.
  if (QWidget* b = home().control("cmdPlc"); b && !plc_->plcCaption().empty())
    ui::setCaption(b, QString::fromStdString(plc_->plcCaption()));
  QObject::connect(drive_.get(), &DriveLink::lineSent, frame_.get(), [this] {
    // During start-up, before the home screen enables its OK, every line sent adds a
    // progress dot.
    frmHome& h = home();
    if (!h.Visible()) return;
    QWidget* ok = h.control("Command1");
    QWidget* status = h.control("Label2");
    if (!ok || !status || !ok->testAttribute(Qt::WA_Disabled)) return;
    ui::setCaption(status, ui::caption(status) + ".");
  });
}

Station::~Station() {
  ui::setEndProgramHandler({});
  // The screens go with the frame, before the links and services they were given.
  screens_ = ScreenSet{};
  frame_.reset();
}

void Station::buildScreens(std::map<std::string, ScreenFactory> overrides) {
  table_ = DefaultScreenTable();
  for (auto& [name, make] : overrides) {
    bool found = false;
    for (auto& e : table_)
      if (e.name == name) {
        e.make = make;
        found = true;
      }
    if (!found) {
      ScreenEntry e;
      e.name = name;
      e.make = make;
      table_.push_back(std::move(e));
    }
  }
  for (const ScreenEntry& e : table_) {
    ui::Screen* screen = nullptr;
    if (e.make) {
      screen = e.make(*this);
    } else {
      auto* p = new PlaceholderScreen(*this, QString::fromStdString(e.name), e.controls);
      if (e.lamp) p->followOnTarget();
      screen = p;
    }
    screens_.install(screen);
  }
}

void Station::buildPlcLink() {
  plc_ = std::make_unique<PlcLink>(
      services_.settings, [this](const std::string& line) { services_.WriteLog(line); },
      [this] { SaveConfig(services_); },
      [this](const std::string& caption) {
        // The home screen is built after the link; until then the caption waits in the link.
        if (ui::Screen* h = screens_.find("frmHome"))
          if (QWidget* b = h->control("cmdPlc")) ui::setCaption(b, QString::fromStdString(caption));
      });
  // The PLC search never writes to a port Config.ini gives to another device, the drive's
  // included.
  plc_->setOtherDevicePorts([this] {
    const Settings& s = services_.settings;
    std::set<int> ports = drive_->PortsOfOtherDevices();
    if (s.IOOption() == 1) ports.erase(static_cast<int>(vb::Val(s.PLCPort())));
    if (s.MDrivePort(0) > 0) ports.insert(s.MDrivePort(0));
    return ports;
  });
  // The E-stop input dropped while connected: every run stops and the E-stop screen comes up.
  plc_->setOnEStop([this] {
    if (hooks_.cancelAllRuns) hooks_.cancelAllRuns();
    DisplayScreen("frmEStop");
  });
  // The E-stop input came back while not connected: the whole start-up runs again.
  plc_->setOnRestart([this] { ArmRestart(); });
  apis_.plc = plc_.get();
}

void Station::wireSettingsNeighbours() {
  SettingsNeighbours& n = services_.settings.neighbours;
  n.batchTrimCutCaption = [this] { return apis_.workOrders->BatchTrimCut(); };
  n.batchEndTrimCutCaption = [this] { return apis_.workOrders->BatchEndTrimCut(); };
  n.autoPusherTrim = [this] { return apis_.pusher->AutoPusherTrim(); };
  n.autoPusherLoadOffset = [this] { return apis_.pusher->AutoPusherLoadOffset(); };
  n.stackedPieces = [this] { return apis_.pusher->StackedPieces(); };
  n.usingRemainingStock = [this] { return apis_.pusher->UsingRemainingStock(); };
}

void Station::recordStandIns(const SubsystemApi::Recorder& r) {
  setRecorder(r);  // the position displays are a stand-in until the main screen is built
  standIns_.setRecorder(r);
  placeholders_->setRecorder(r);
}

frmWait& Station::wait() { return *screens_.get<frmWait>("frmWait"); }
frmMain& Station::main() { return *screens_.get<frmMain>("frmMain"); }
frmHome& Station::home() { return *screens_.get<frmHome>("frmHome"); }
frmExit& Station::exitDialog() { return *screens_.get<frmExit>("frmExit"); }
frmTabletMode& Station::tabletMode() { return *screens_.get<frmTabletMode>("frmTabletMode"); }

void Station::Start() {
  frame_->show();
  frame_->MDIForm_Load();
}

void Station::ClearRunScreenFlags() {
  if (hooks_.initMessageQueue) hooks_.initMessageQueue();
  state().AutoRunActive = false;
  state().CutListOwnsRedButton = false;
}

void Station::UnloadAllForms() {
  if (state().CutQueueInitialized) SaveConfig(services_);
  frame_->closeFrom(ui::vbFormCode);
}

void Station::InitPartsListProcessor() { state().PLPAvailable = false; }

void Station::DisplayScreen(const std::string& name) {
  if (ui::Screen* s = screens_.find(name)) s->Display();
}

// ---- ShellApi ----

void Station::RefreshPositionDisplays() {
  note("RefreshPositionDisplays");  // a trace for tests; production attaches no recorder
  SharedState& shared = state();
  auto* main = dynamic_cast<frmMain*>(screens_.find("frmMain"));
  if (!main) return;  // before the screens are built
  frmMain& m = *main;
  SetUnitsFactorAndKeys(settings(), shared, m.fractionKeys());
  mainscreen::PositionInputs in;
  in.currentCounts = apis_.drive->CurrentPositionCounts();
  in.unitsFactor = shared.UnitsFactor;
  in.driveUnitsPerInch = shared.DriveUnitsPerInch[0];
  in.sawKerfInches = settings().SawKerf(0);
  in.activeOffset = shared.ActiveOffset;
  in.incremental = m.IncrementalMode();
  in.english = shared.LanguageEnglish;
  // A moving stop reports many times a second: only labels whose text changed are rewritten.
  ui::Screen* screen = nullptr;
  std::string screenName;
  for (const mainscreen::LabelText& t : mainscreen::PositionLabelTexts(in)) {
    if (t.screen != screenName) {
      screenName = t.screen;
      screen = screens_.find(t.screen);
    }
    if (!screen) continue;
    QWidget* label = screen->control(QString::fromStdString(t.control));
    const QString text = QString::fromStdString(t.text);
    if (label && ui::caption(label) != text) ui::setCaption(label, text);
  }
}

bool Station::ScreenLoaded(const std::string& name) {
  ui::Screen* s = screens_.find(name);
  return s && s->isLoaded();
}

bool Station::ScreenVisible(const std::string& name) {
  ui::Screen* s = screens_.find(name);
  return s && s->Visible();
}

void Station::ShowWait() { wait().Display(); }

void Station::HideWait() {
  ui::setCaption(wait().lblStatus, "");
  wait().Hide();
}

bool Station::WaitShowsHoming() {
  return wait().Visible() && wait().lblStatus->text() == "Homing...";
}

void Station::ShowMainLoading() {
  state().LaserRoutineActive = false;
  frmMain& m = main();
  m.Show();
  m.ZOrder();
  m.setTop(1);
  m.setLeft(1);
  if (QWidget* loading = m.control("Command1")) {
    loading->show();
    ui::setTopTw(loading, 32);
    ui::setLeftTw(loading, 10);
  }
}

void Station::ArmRestart() { frame_->tmrRestart.setEnabled(true); }

bool Station::IncrementalMode() {
  auto* m = dynamic_cast<frmMain*>(screens_.find("frmMain"));
  return m && m->IncrementalMode();
}
void Station::SetIncrementalMode() { main().SetIncrementalMode(); }
void Station::SetAbsoluteMode() { main().SetAbsoluteMode(); }
void Station::SetEnglish() { main().SetEnglish(); }
void Station::SetSpanish() { main().SetSpanish(); }

void Station::LaserStepDue() { frame_->tmrLaser.setEnabled(true); }

void Station::LaserRoutineStep() { frame_->pendant().LaserRoutineStep(); }

void Station::DisplayHomeToReHome() { home().DisplayToReHome(); }

void Station::RemoteHomeRequest() { home().RemoteHomeRequest(); }

}  // namespace tsst
