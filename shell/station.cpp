#include "shell/station.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include "config/config_store.h"
#include "config/screen_names.h"
#include "config/stop_all.h"
#include "config/units.h"
#include "platform/host/termination.h"
#include "platform/ui/application.h"
#include "platform/ui/frame.h"
#include "shell/device_connection.h"
#include "shell/frm_main.h"
#include "platform/vb/vb.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/placeholders.h"
#include "shell/shell_screens.h"
#include "shell/main_entry.h"
#include "vadadevoru/reactions/frm_correction.h"

#ifndef TSST_VERSION_MAJOR
// Fallback for a build that defines no version: the program then reports 0.0.0. The test looks at
// the major number alone, so a build that sets one of the three must set them all.
#define TSST_VERSION_MAJOR 0
#define TSST_VERSION_MINOR 0
#define TSST_VERSION_REVISION 0
#endif

namespace tsst {

ProgramVersion buildVersion() {
  return {TSST_VERSION_MAJOR, TSST_VERSION_MINOR, TSST_VERSION_REVISION};
}

namespace {

// Names of the members of a control array, with both ends included: from 0 to 11 gives twelve
// names. A start above the end gives an empty list.
QStringList indexed(const QString& name, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << ui::arrayName(name, i);
  return out;
}

// Factory for a screen whose constructor takes just the station. The screen is made when
// buildScreens calls the factory, not when the table is filled, so the table can be built before
// the station has anything to hand over.
template <class T>
ScreenFactory own() {
  return [](Station& s) -> ui::Screen* { return new T(s); };
}

// A placeholder that is also a stand-in: the station finds it among its placeholders.
template <class T>
ScreenFactory placeholder(const char* name, T* Placeholders::*member, QStringList controls) {
  // The captures are copies because the factory outlives this call. The name is copied only as a
  // pointer, so it must point to text that lives as long as the table, such as the screen name
  // constants.
  return [name, member, controls](Station& s) -> ui::Screen* {
    T* p;
    // Chosen at compile time: a type constructible from the station and a control list takes the
    // first branch, and the other constructor need not exist for it. The reverse holds for a type
    // that must be told its name.
    if constexpr (std::is_constructible_v<T, Station&, const QStringList&>) {
      (void)name;  // such a placeholder knows its own name
      p = new T(s, controls);
    } else {
      p = new T(s, name, controls);
    }
    s.placeholders().*member = p;
    return p;
  };
}

}  // namespace

// Rows give the order and the flags; the code after them fills in factories, runs and controls by
// name. The row order matters, since buildScreens creates the screens in it and start-up loads and
// hides in it.
std::vector<ScreenEntry> DefaultScreenTable() {
  // Flags: L loaded by start-up, H hidden by start-up, R follows the frame's size.
  struct Row {
    const char* name;
    const char* flags;
  };
  // In the order start-up hides them; the ones it loads come in the same order.
  static constexpr Row kRows[] = {
      {screen::frmEStop, "LH"},          {screen::frmHome, "H"},
      {screen::frmPresets1, "LHR"},      {screen::frmPresets2, "LHR"},
      {screen::frmPresets3, "LHR"},      {screen::frmPresets4, "LHR"},
      {screen::frmError, "LH"},          {screen::frmStall, "LH"},
      {screen::frmWait, "LHR"},          {screen::frmSetup, "LHR"},
      {screen::frmWorkOrder, "LHR"},     {screen::frmAutoPusher, "LHR"},
      {screen::frmMain, "LHR"},          {screen::frmDiagnostics, "LHR"},
      {screen::frmMainCQ, "LHR"},        {screen::frmParms, "LHR"},
      {screen::frmCQLabels, "LHR"},      {screen::frmScannerSetup, "LHR"},
      {screen::frmScannerTest, "LHR"},   {screen::frmScale, "LH"},
      {screen::frmMLEncoder, "HR"},      {screen::frmMDEncoder, "H"},
      {screen::frmInit, "H"},            {screen::frmCalcEntry, "LHR"},
      {screen::frmImages, "LHR"},        {screen::frmNewSetup, "LHR"},
      {screen::frmJog, "HR"},            {screen::frmBatchScreen, "LHR"},
      {screen::frmPusherBoardRun, "LH"}, {screen::frmOptimize, "LHR"},
      {screen::frmJoystickTest, "H"},    {screen::frmIndexer, "LHR"},
      {screen::frmIndexMsg, "LHR"},      {screen::frmNewWorkOrder, "LHR"},
      {screen::frmNewSetup2, "HR"},      {screen::frmNewOffsets, "LHR"},
      {screen::frmOffsetsEntry, "LHR"},  {screen::frmCQMotionError, "H"},
      {screen::frmCQMotionLockOut, "H"}, {screen::frmCQAutoRunPaused, "H"},
      {screen::frmCqConfirmCutAfterCancel, "H"}, {screen::frmUnload, "H"},
      {screen::frmUpdater, "H"},         {screen::frmToast, "LH"},
      {screen::frmEditQuantity, "LH"},   {screen::frmSawWarning, "LHR"},
      {screen::frmSecondaryOperation, "H"}, {screen::frmSyncSettings, "H"},
      {screen::frmPartGroupings, "HR"},  {screen::frmSync, "LH"},
      {screen::frmExit, "LH"},           {screen::frmTalArray, "LHR"},
      {screen::frmCorrection, "LHR"},
      {screen::frmDefecting, "LH"},
      // Left alone by start-up until called for.
      {screen::frmTabletMode, ""},       {screen::frmSawCycle, ""},
      {screen::frmMainLoadEntry, ""},    {screen::frmOptions, ""},
      {screen::frmRemote, ""},           {screen::frmEvolutionPrinter, ""},
      {screen::frmDefectingBR, ""},      {screen::frmTalaStop1, ""},
      {screen::frmMessage, ""},          {screen::frmErrorMessageQue, ""},
      {screen::frmEntry, ""},
      {screen::frmHelp, ""},
      {screen::frmCQToolSafeError, ""},
      {screen::frmCQRunTimeKerfAdjust, ""},
      {screen::frmManualPartEntry, ""},
      {screen::frmWorkOrderLoadEntry, ""},
      {screen::frmBatchLoad, ""},
      {screen::frmPartEntry, ""},
      {screen::frmManualLength, ""},
      {screen::frmNoFit, ""},
  };
  std::vector<ScreenEntry> table;
  for (const Row& r : kRows) {
    ScreenEntry e;
    e.name = r.name;
    const std::string f = r.flags;
    // Each letter is looked for separately, so their order in the string is free. "LHR" sets load,
    // hide and resize; "HR" leaves load false; an empty string sets none of them.
    e.load = f.find('L') != std::string::npos;
    e.hide = f.find('H') != std::string::npos;
    e.resize = f.find('R') != std::string::npos;
    table.push_back(std::move(e));
  }
  // Finds a row for changing in place. The reference points into the vector, so no row may be
  // added while one is held. A name without a row throws, which shows a missing row as soon as the
  // table is built rather than when the screen is first wanted.
  auto entry = [&](const char* name) -> ScreenEntry& {
    for (auto& e : table)
      if (e.name == name) return e;
    throw std::logic_error(std::string("no screen ") + name);
  };

  // The shell's own screens.
  entry(screen::frmWait).make = own<frmWait>();
  entry(screen::frmHome).make = own<frmHome>();
  entry(screen::frmMain).make = own<frmMain>();
  entry(screen::frmExit).make = own<frmExit>();
  entry(screen::frmTabletMode).make = own<frmTabletMode>();
  entry(screen::frmHelp).make = own<frmHelp>();
  entry(screen::frmSawCycle).make = own<frmSawCycle>();
  entry(screen::frmMainLoadEntry).make = own<frmMainLoadEntry>();
  // Takes the parent form instead of the station, so the general factory above does not fit it.
  entry(screen::frmEntry).make = [](Station& s) -> ui::Screen* { return new frmEntry(s.parentForm()); };
  // The page number is captured by value, because the factories run after this loop has finished.
  // Pages 1 to 4 each keep their own number.
  for (int k = 1; k <= 4; ++k)
    entry(screen::PresetPage(k).c_str()).make = [k](Station& s) -> ui::Screen* {
      return new frmPresets(s, k);
    };
  // The notices are built by the station's Notices; the correction screen by the drive link's
  // table.
  entry(screen::frmMessage).make = [](Station& s) -> ui::Screen* { return &s.notices().redBox(); };
  entry(screen::frmErrorMessageQue).make = [](Station& s) -> ui::Screen* {
    return &s.notices().queueWindow();
  };
  entry(screen::frmToast).make = [](Station& s) -> ui::Screen* { return &s.notices().toast(); };
  entry(screen::frmCorrection).make = [](Station& s) -> ui::Screen* {
    auto* c = new frmCorrection(s.parentForm(), s.services(), s.drive().correction(), s.notices());
    // The correction screen is given a callback for opening the set-up screen, which is looked up
    // by name at the moment of the call. It may thus be built later than this one or be replaced
    // by another.
    c->showSetup = [&s] { s.DisplayScreen(screen::frmSetup); };
    return c;
  };

  // The runs: each is under way while its screen shows.
  entry(screen::frmHome).run = Run::Home;
  entry(screen::frmInit).run = Run::DriveInit;
  entry(screen::frmMain).run = Run::Main;
  entry(screen::frmWorkOrder).run = Run::WorkOrder;
  entry(screen::frmBatchScreen).run = Run::Batch;
  entry(screen::frmMainCQ).run = Run::CutListRun;
  entry(screen::frmOptimize).run = Run::Optimize;
  entry(screen::frmAutoPusher).run = Run::AutoPusher;
  entry(screen::frmPusherBoardRun).run = Run::PusherRun;
  entry(screen::frmParms).run = Run::CutListSettings;
  entry(screen::frmPartGroupings).run = Run::PartGroupings;

  // Placeholders: the controls the station's tests use of them, and the run screens' lamps.
  for (const char* n : {screen::frmPresets1, screen::frmPresets2, screen::frmPresets3,
                        screen::frmPresets4, screen::frmScale, screen::frmImages})
    entry(n).lamp = true;
  // Fixed controls plus the image array, Image1 with indexes 0 to 11: 5 + 12 = 17 names.
  entry(screen::frmImages).controls =
      QStringList{"lblLamp", "Shape1", "Shape2", "lblPos", "Timer1"} + indexed("Image1", 0, 11);
  entry(screen::frmPusherBoardRun).controls = {"chkNext", "cmdManualOp", "cmdSawComplete",
                                         "cmdFinishStick", "lblPos"};
  entry(screen::frmOptimize).controls = {"chkNext", "cmdPartCut", "lblPos"};
  entry(screen::frmSetup).controls = {
      "cmdLoader", "Frame3",  "chkMetric", "Frame4",  "lblTimer1", "lblTimer2",  "lblTimer3",
      "cmdBackSpace", "cmdMain", "cmdHelp", "Command1", "cmdEnter", "Option1", "Option2",
      "cmdBreakIn", "cmdHome", "Frame2", "cmdSaveChanges", "cmdErrorCorrection", "lblKerf"};
  entry(screen::frmParms).controls = {"cmdDoubleMiterNotchSettings"};
  entry(screen::frmJoystickTest).controls = {"ProgressBar1", "Label1", "Shape1", "Shape2",
                                             "Shape3",       "Shape4", "Shape5", "Shape6",
                                             "cmdLoader"};
  entry(screen::frmScale).controls = {"lblLamp", "Shape1", "lblPos"};
  entry(screen::frmIndexMsg).controls = {"Label1", "Command1", "cmdCancel"};
  entry(screen::frmJog).controls = {"lblPos"};
  entry(screen::frmStall).controls = {"Label2", "Command2"};

  // The placeholders that are also stand-ins.
  auto withPlaceholder = [&](const char* name, auto member) {
    // Copies the row's controls into the factory, so this must come after the controls have been
    // assigned. A control added to the row later would not reach the placeholder.
    ScreenEntry& e = entry(name);
    e.make = placeholder(name, member, e.controls);
  };
  withPlaceholder(screen::frmPusherBoardRun, &Placeholders::pusherRun);
  return table;
}

// The initialisers depend on one another: the slots come from the wiring, and the runs and device
// ports are given slots and settings. They run in the order the class declares the members, so
// reordering those declarations can break this.
Station::Station(StationOptions options)
    : wiring_(std::move(options.wiring)),
      plugs_(wiring_->plugs()),
      runs_(plugs_.pusher, plugs_.workOrders),
      ports_(services_.settings, plugs_.printing),
      hooks_(std::move(options.hooks)) {
  plugs_.shell.wire(*this);
  // Only hooks left empty get the station's own step. Several of these steps use the notices, the
  // drive link or the screens, which do not exist yet; they reach them through the station when
  // called, so they must not be called before those are built.
  if (!hooks_.endProgram) hooks_.endProgram = [] { QCoreApplication::exit(0); };
  if (!hooks_.loadPresets)
    hooks_.loadPresets = [this] { LoadPresets(services_.folders, presets_); };
  if (!hooks_.initMessageQueue) hooks_.initMessageQueue = [this] { notices_->InitMessageQueue(); };
  if (!hooks_.cancelAllRuns) hooks_.cancelAllRuns = [this] { runs_.CancelAllRuns(); };
  if (!hooks_.stopDriveSupervision) hooks_.stopDriveSupervision = [this] { drive_->StopSupervision(); };
  if (!hooks_.hideDriveWindow)
    hooks_.hideDriveWindow = [this] {
      if (ui::Screen* w = screens_.find(screen::frmTalaStop1)) w->Hide();
    };
  if (!hooks_.connectDevices)
    hooks_.connectDevices = [this] { DeviceConnection(*this).Run(); };
  // The handler receives a copy of the hook. Replacing hooks_.endProgram after construction does
  // not change what this handler does.
  setEndProgramHandler(hooks_.endProgram);
  // An error that escapes an event handler is logged and shown, and the station goes on.
  ui::setUnhandledErrorHandler([this](const ui::UnhandledError& e) {
    const std::string text = "Error # " + vb::Str(e.number) + " was generated by " + e.source +
                             "\r\n" + e.description;
    services_.WriteLog("Unhandled error: " + text);
    // The handler is set before the notices are built, so an error during that stretch is only
    // logged. Once they exist it is shown as well.
    if (notices_) notices_->ShowRedMessage(text);
  });

  joysticks_ = options.joysticks ? options.joysticks : std::make_shared<joystick::LinuxJoysticks>();
  if (!hooks_.countJoysticks)
    hooks_.countJoysticks = [this] { return joystick::CountJoysticks(*joysticks_); };
  // The frame receives a station that is still incomplete: at this point there are no notices,
  // links or screens for it to use.
  frame_ = std::make_unique<ParentForm>(*this);
  // The notices come before the links: what a link tells or asks the operator goes through them.
  notices_ = std::make_unique<Notices>(
      *frame_, services_,
      Notices::RedBoxCalls{plugs_.driveReports, runs_, plugs_.drive, plugs_.shell, plugs_.remote});
  services_.redMessage = [this](const std::string& text) { notices_->ShowRedMessage(text); };
  drive_ = std::make_unique<DriveLink>(services_, ports_, *notices_);
  // The pendant's E-stop and the program's end stop the drive's port search at once.
  drive_->setSearchStopped(
      [this] { return frame_->pendant().EStopActive() || programEnding(); });
  // The drive commands are built on the drive link, so the link comes first. They get the PLC and
  // set-up slots, not the objects behind them, as the PLC link is made only a few lines below.
  commands_ = std::make_unique<DriveCommands>(*drive_, services_, plugs_.plc, runs_, plugs_.setup);
  // Asked at the time of a move, not once here, so the commands see the E-stop and homing state as
  // it is then.
  commands_->setMotionHold([this] { return MotionHeld(); });
  plugs_.drive.wire(*commands_);
  buildPlcLink();
  remote_ = std::make_unique<RemoteLink>(
      services_, *notices_,
      RemoteCalls{plugs_.drive, plugs_.driveReports, plugs_.shell, plugs_.offsets});
  plugs_.remote.wire(*remote_);
  remote_->onGone = [this] { PeerLost(HomeDevice::Remote); };
  buildInkJetLink();
  defectBoard_ = std::make_unique<DefectBoardLink>(
      services_, DefectBoardCalls{plugs_.defecting, plugs_.setup});
  defectBoard_->onGone = [this] { PeerLost(HomeDevice::Defecting); };
  placeholders_ = std::make_unique<Placeholders>();
  if (options.wireApis) options.wireApis(*this);
  wireSettingsNeighbours();

  buildScreens(std::move(options.screens));

  // The placeholders that are stand-ins take the slots nothing built was wired into.
  auto standIn = [](auto& slot, auto* placeholder) {
    if (placeholder && !slot.wired()) slot.wire(*placeholder);
  };
  standIn(plugs_.pusher, placeholders_->pusherRun);
}

Station::~Station() {
  // Both handlers are dropped first. The error handler captures this station, so an error raised
  // while the screens are being destroyed must no longer reach it.
  setEndProgramHandler({});
  ui::setUnhandledErrorHandler({});
  // The screens go with the frame, before the links and services they were given.
  screens_ = ScreenSet{};
  frame_.reset();
}

// Merges the given screens into the table, then creates and installs them in table order. While a
// factory runs, a lookup finds only the screens installed before it, so a constructor must not
// count on a later row.
void Station::buildScreens(std::map<std::string, ScreenFactory> overrides) {
  table_ = DefaultScreenTable();
  for (auto& [name, make] : overrides) {
    bool found = false;
    for (auto& e : table_)
      if (e.name == name) {
        // Only the factory is replaced. A built frmJog, for example, keeps the row's hide and
        // resize flags and its place in the order; the row's control list is then no longer used.
        e.make = make;
        found = true;
      }
    if (!found) {
      // A name without a row goes to the end with no flags, run or lamp, so start-up neither loads
      // nor hides it through the table.
      ScreenEntry e;
      e.name = name;
      e.make = make;
      table_.push_back(std::move(e));
    }
  }
  for (const ScreenEntry& e : table_) {
    // A stop request while the screens are made (seconds on a busy machine) leaves the rest
    // unmade: the station is not started, and goes as it stands.
    if (programEnding()) break;
    ui::Screen* screen = nullptr;
    if (e.make) {
      screen = e.make(*this);
    } else {
      screen = new PlaceholderScreen(*this, QString::fromStdString(e.name), e.controls);
    }
    // The cast yields null for a screen that is not a placeholder, so a built screen in a lamp row
    // has to drive its own lamp.
    if (auto* p = qobject_cast<PlaceholderScreen*>(screen); p && e.lamp) p->followOnTarget();
    if (e.run) runs_.follow(*screen, *e.run);
    screens_.install(screen);
  }
}

void Station::buildPlcLink() {
  // The callbacks capture the station and find their targets when they are called, so the link can
  // be built before the home screen it reports to.
  plc_ = std::make_unique<PlcLink>(
      services_.settings, *notices_, [this](const std::string& line) { services_.WriteLog(line); },
      [this] { SaveConfig(services_); },
      [this](const std::string& caption) {
        // The home screen is built after the link; until then the caption waits in the link.
        if (auto* h = screens_.get<frmHome>(screen::frmHome)) h->ShowPlcCaption(caption);
      });
  // The PLC search never writes to a port Config.ini gives to another device, the drive's
  // included.
  plc_->setOtherDevicePorts([this] { return ports_.PortsOfOtherDevices(Device::Plc); });
  // The E-stop input dropped while connected: every run stops and the E-stop screen comes up.
  plc_->setOnEStop([this] {
    // The runs are cancelled even when the program is ending; the check after it only keeps a new
    // screen from coming up during the shutdown.
    if (hooks_.cancelAllRuns) hooks_.cancelAllRuns();
    if (programEnding()) return;
    DisplayScreen(screen::frmEStop);
  });
  // The E-stop input came back while not connected: the whole start-up runs again.
  plc_->setOnRestart([this] { ArmRestart(); });
  // A PLC that does not answer is told in the red message.
  plc_->setNotice([this](const std::string& text) { services_.ShowRedMessage(text); });
  plugs_.plc.wire(*plc_);
}

void Station::buildInkJetLink() {
  // The home screen and the printer screen are looked up at each call and skipped when absent,
  // since the link is built before them.
  inkJet_ = std::make_unique<InkJetLink>(
      services_, ports_,
      InkJetCalls{plugs_.printing, [this](const std::string& text) { notices_->QueueMessage(text); },
                  [this](const std::string& text) { notices_->ShowRedMessage(text); },
                  // The search's captions and the home screen brought to the front.
                  [this](const std::string& caption) {
                    if (auto* h = screens_.get<frmHome>(screen::frmHome))
                      h->SetDevice(HomeDevice::InkJet, QString::fromStdString(caption));
                  },
                  [this] {
                    if (auto* h = screens_.get<frmHome>(screen::frmHome)) h->ZOrder();
                  },
                  [this] {
                    if (auto* s = screens_.get<ui::Screen>(screen::frmEvolutionPrinter)) s->Display();
                  },
                  [this](const std::string& text) { notices_->ShowRedNotice(text); }});
  plugs_.inkJet.wire(*inkJet_);
  // The two losses differ in what the operator sees: a line that is gone also raises a red notice,
  // while a silent printer only changes the home screen here.
  inkJet_->onGone = [this] { PeerLost(HomeDevice::InkJet); };
  inkJet_->onSilent = [this] { PeerAway(HomeDevice::InkJet); };
}

void Station::PeerLost(HomeDevice peer) {
  PeerAway(peer);
  // A notice, not an alarm: its OK stops nothing, as the loss itself stopped nothing.
  notices_->ShowRedNotice(PeerNotAnsweringMessage(peer));
}

void Station::PeerAway(HomeDevice peer) {
  // Does nothing when the home screen has not been built, as a link can lose its peer before that.
  if (auto* h = screens_.get<frmHome>(screen::frmHome))
    h->ShowPeerLost(peer, PeerNotAnsweringCaption(peer));
}

void Station::wireSettingsNeighbours() {
  SettingsNeighbours& n = services_.settings.neighbours;
  n.batchTrimCutCaption = [this] { return plugs_.workOrders->BatchTrimCut(); };
  n.batchEndTrimCutCaption = [this] { return plugs_.workOrders->BatchEndTrimCut(); };
  n.autoPusherTrim = [this] { return plugs_.pusher->AutoPusherTrim(); };
  n.autoPusherLoadOffset = [this] { return plugs_.pusher->AutoPusherLoadOffset(); };
  n.stackedPieces = [this] { return plugs_.pusher->StackedPieces(); };
  n.usingRemainingStock = [this] { return plugs_.pusher->UsingRemainingStock(); };
}

void Station::ClearRunScreenFlags() {
  if (hooks_.initMessageQueue) hooks_.initMessageQueue();
  plugs_.cutListRun->ClearRunFlags();
}

void Station::UnloadAllForms() {
  // The configuration is written before the windows close, and only if the cut-list screen was
  // initialised. Otherwise the file is left as it is.
  if (plugs_.cutListRun->Initialized()) SaveConfig(services_);
  frame_->closeFrom(ui::vbFormCode);
}

void Station::InitPartsListProcessor() { plugs_.processor->InitPartsListProcessor(); }

// An unknown name or a screen already hidden is passed over, so callers need not check first.
void Station::HideScreen(const std::string& name) {
  if (ui::Screen* screen = screens_.find(name); screen && screen->Visible()) screen->Hide();
}

void Station::DisplayScreen(const std::string& name) {
  if (ui::Screen* s = screens_.find(name)) s->Display();
}

// The language is published before the refresh because the position texts are worked out from the
// published value. ResetLanguage skips the refresh and changes only the language.
void Station::publishLanguage(bool english, bool refresh) {
  // The captions are set again, whatever changed them meanwhile.
  shellState_.english_.publish(english);
  if (refresh) RefreshPositionDisplays();
}

// ---- ShellApi ----

void Station::RefreshPositionDisplays() {
  auto* main = screens_.get<frmMain>(screen::frmMain);
  if (!main) return;  // before the screens are built
  // Must come before the inputs are gathered: it brings the units object up to date with the
  // settings, and the two factors read below come from that object. Reading them first could pair
  // the current counts with the previous units.
  SetUnitsFactorAndKeys(settings(), services_.units, main->fractionKeys());
  mainscreen::PositionInputs in;
  in.currentCounts = plugs_.drive->CurrentPositionCounts();
  in.unitsFactor = services_.units.UnitsFactor();
  in.driveUnitsPerInch = services_.units.DriveUnitsPerInch();
  in.sawKerfInches = settings().SawKerf(0);
  in.activeOffset = plugs_.offsets->ActiveOffset();
  in.incremental = shellState_.incremental_.get();
  in.english = shellState_.english_.get();
  // Every screen writes its own labels from the texts.
  shellState_.positions_.set(mainscreen::PositionLabelTexts(in));
}

void Station::ShowWait() { wait().Display(); }

// The text is cleared as well as the window hidden, so the next display does not open with an old
// status.
void Station::HideWait() {
  wait().SetStatus("");
  wait().Hide();
}

void Station::SetWaitStatus(const std::string& text) { wait().SetStatus(text); }

// Compares the exact text, dots included. Rewording or translating the status where it is set
// would make this answer false.
bool Station::WaitShowsHoming() { return wait().Visible() && wait().Status() == "Homing..."; }

void Station::ShowMainLoading() {
  frame_->pendant().StopLaserRoutine();
  main().ShowLoadingCover();
}

// Only switches a timer on. The start-up then runs from the timer's event and not inside the
// caller, which may be a link's own callback.
void Station::ArmRestart() { frame_->tmrRestart.setEnabled(true); }

bool Station::IncrementalMode() { return shellState_.incremental_.get(); }
void Station::SetIncrementalMode() { main().SetIncrementalMode(); }
void Station::SetAbsoluteMode() { main().SetAbsoluteMode(); }

bool Station::PendantPresent() { return frame_->JoystickPresent(); }
bool Station::LaserRoutineActive() { return frame_->pendant().LaserRoutineActive(); }
// Schedules a step through the frame's timer, whereas LaserRoutineStep carries one out within the
// call.
void Station::LaserStepDue() { frame_->tmrLaser.setEnabled(true); }
void Station::LaserRoutineStep() { frame_->pendant().LaserRoutineStep(); }
void Station::StopLaserRoutine() { frame_->pendant().StopLaserRoutine(); }
void Station::StartLaserRoutine() { frame_->pendant().StartLaserRoutine(); }

// The E-stop is tested before homing, so when both hold the move the answer is EStop. NotHomed is
// given only when no E-stop stands.
MotionHold Station::MotionHeld() {
  DriveReportsApi& reports = *plugs_.driveReports;
  if (frame_->pendant().EStopHeldNow() || reports.EStopShowing()) return MotionHold::EStop;
  if (!reports.StopHomed()) return MotionHold::NotHomed;
  return MotionHold::None;
}

bool Station::WindowOverWork() {
  // The modal window shown last takes every press; the red box and the queued message wait
  // for their OK on top of everything, modal or not; an alarm (the E-stop, a stall, a lost
  // drive, the run's motion dialogs) stands over the work until the fault is dealt with.
  return QGuiApplication::modalWindow() != nullptr || notices_->redBox().Visible() ||
         notices_->queueWindow().Visible() || frame_->alarmShown();
}

void Station::ShowWaitWithCancel(const std::string& text) { wait().DisplayWithCancel(text); }

void Station::DisplayHomeToReHome() { home().DisplayToReHome(); }
void Station::HideHome() { home().Hide(); }
bool Station::RemoteHomeRequest() { return home().RemoteHomeRequest(); }

void Station::DriveLost() {
  // The wait window is taken down first, as whatever it was waiting for may have depended on the
  // drive. The home screen then shows the caption the link has at this moment.
  HideWait();
  home().ShowDeviceLost(HomeDevice::Drive, QString::fromStdString(drive_->driveCaption()));
}

void Station::KeepExitDialogInFront() {
  if (exitDialog().Visible()) exitDialog().ZOrder();
}

// The same entry window serves each request, so the prompt, field kind and check box are set anew
// each time. Ask returns once the operator has answered, and only then are the fields read.
EntryAnswer Station::Entry(const EntryRequest& request) {
  frmEntry& entry = *screens_.get<frmEntry>(screen::frmEntry);
  entry.Prepare(QString::fromStdString(request.prompt), request.labelField, request.password);
  if (request.check)
    entry.ShowCheck(QString::fromStdString(request.checkCaption), request.checked);
  else
    entry.HideCheck();
  EntryAnswer answer;
  answer.result = entry.Ask();
  answer.label = entry.EntryLabel;
  answer.text = entry.EntryText;
  answer.checked = entry.CheckValue();
  // Result 0 marks an entry that ended without an answer, so callers should look at this flag
  // before using the text.
  answer.ended = answer.result == 0;
  return answer;
}

void Station::ShowCutQueueScreen() {
  // Runs are cancelled before the source changes, so no run in progress sees it switch to the cut
  // list. Cancelling may coincide with the program's end, hence the check before anything is
  // displayed.
  hooks_.cancelAllRuns();
  if (programEnding()) return;
  runs_.setRunSource(RunSource::CutList);
  plugs_.cutListRun->DisplayForm();
  plugs_.cutListRun->OpenSingleCutlistFileIfClosed();
}

void Station::SetIncrementValue(const std::string& text) { main().SetIncrementValue(text); }

// These accessors dereference the lookup without a test. They may be used only once the screens
// are built; code that can run earlier must call screens_.get and check for null, as
// RefreshPositionDisplays does.
frmWait& Station::wait() { return *screens_.get<frmWait>(screen::frmWait); }
frmMain& Station::main() { return *screens_.get<frmMain>(screen::frmMain); }
frmHome& Station::home() { return *screens_.get<frmHome>(screen::frmHome); }
frmExit& Station::exitDialog() { return *screens_.get<frmExit>(screen::frmExit); }
frmTabletMode& Station::tabletMode() { return *screens_.get<frmTabletMode>(screen::frmTabletMode); }

void Station::Start() {
  // The frame is shown before its load event is run by hand. Construction alone starts nothing, so
  // the owner has to call this once the station is complete.
  frame_->show();
  frame_->MDIForm_Load();
}

}  // namespace tsst
