/*
 * Opens a parts list, shows it one part grouping at a time as rows, turns the row chosen into a
 * stop move and counts finished cuts back into the list's database. An open runs in a fixed order:
 * connection, groupings, sort and count, rows, then ListIsOpen, and a failure on the way closes
 * the run through closeState. Slow reads go through offLoop, during which events still arrive, so
 * busy_ and longWorkRunning() turn away or defer what would mix with them. A row change leads
 * through CheckForRowChange and DoTheRowHasChanged to SendNewMove; a cut goes through
 * MainCQPartCut, which writes the file before the screen. The bar length, from keypad, scanner or
 * last use, ends in fitBar or, in pusher mode, in PackSawBoardLength.
 */
#include "cutlist_run/cutlist_run.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "boards/api/defecting_api.h"
#include "config/runs.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "cutlist/api/optimize_api.h"
#include "cutlist/optimise_rules.h"
#include "cutlist/parts_list.h"
#include "cutlist_run/grouping_lines.h"
#include "cutlist_run/length_entry.h"
#include "cutlist_run/part_cut.h"
#include "labels/api/printing_api.h"
#include "parts_processor/api/processor_api.h"
#include "platform/fs/paths.h"
#include "platform/host/off_loop.h"
#include "platform/registry/registry.h"
#include "platform/vb/vb.h"
#include "presets/api/offsets_api.h"
#include "pusher/api/pusher_run_api.h"
#include "setup/api/setup_api.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"

namespace tsst::cutlist_run {

namespace {

constexpr const char* kRefusedWhileBusy =
    "The list was not opened: other work is still running. Please try again.";
constexpr const char* kNoPartsLeft = "No Parts Left for Current Part Grouping.";
constexpr const char* kLastLengthNotANumber =
    "Last Length entered can not be evaluated as a number. Please use ENTER LENGTH.";
constexpr const char* kNoPieceFound = "NO PIECE FOUND <= CLEAR SPAN";

}  // namespace

// The wait screen up from its making until it goes (an open keeps it up across its steps).
struct CutListRun::WaitHold {
  explicit WaitHold(CutListRun& run) : run_(run) {
    // Holds are counted, so one made inside another does not show the screen twice, and a screen
    // that waitScreenDue has already put up is taken over as it is.
    if (run_.waitHeld_++ == 0 && !run_.waitShown_) {
      run_.waitShown_ = true;
      run_.calls_.shell->ShowWait();
    }
  }
  ~WaitHold() {
    // The last hold to go hides the screen. While a hold exists, the end of waitingFor leaves the
    // screen up, so one off-loop step can follow another without the screen vanishing in between.
    if (--run_.waitHeld_ == 0 && run_.waitShown_) {
      run_.waitShown_ = false;
      run_.calls_.shell->HideWait();
    }
  }
  WaitHold(const WaitHold&) = delete;
  WaitHold& operator=(const WaitHold&) = delete;

 private:
  CutListRun& run_;
};

// The rows written in bulk; the screen hears of them once, at the end.
struct CutListRun::Bulk {
  // While bulk_ is above 0, setCell, setStruck, setSelected and the current-row setters change the
  // rows without a signal. Bulks may nest; the count tells which one is the outermost.
  explicit Bulk(CutListRun& run) : run_(run) { ++run_.bulk_; }
  ~Bulk() {
    if (--run_.bulk_ == 0) emit run_.rowsReset(filled);
  }
  Bulk(const Bulk&) = delete;
  Bulk& operator=(const Bulk&) = delete;
  // Goes out with rowsReset. It stays false on an early return or an exception, so the screen can
  // tell emptied or half-filled rows from a grouping filled to its end.
  bool filled = false;

 private:
  CutListRun& run_;
};

CutListRun::CutListRun(Services& services, Runs& runs, const Calls& calls,
                       OperatorNotices& notices, Messages messages)
    : services_(services), runs_(runs), calls_(calls), notices_(notices),
      messages_(std::move(messages)),
      queue_(Timer1, Timer2, calls.drive, services, [this](const std::string& t) { red(t); }),
      sync_(services.settings, SyncRun{[this] { cmdCloseList_Click(); },
                                       [this] { return OpenSingleCutlistFile(); },
                                       [this] { ReUsePreviousLength(); }}) {
  // The timers stand still until a step needs them. Most handlers switch their own timer off first
  // and so act once per start; applyDeferredCuts leaves its timer on while long work runs, so that
  // a later tick tries again.
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
  tmrAutoPLP.setEnabled(false);
  tmrAutoPLP.setOnTick([this] { tmrAutoPLP_Timer(); });
  tmrGrid.setEnabled(false);
  tmrGrid.setOnTick([this] { EnableGrid(); });
  tmrWaitScreen.setEnabled(false);
  tmrWaitScreen.setOnTick([this] { waitScreenDue(); });
  tmrDeferredCuts.setEnabled(false);
  tmrDeferredCuts.setOnTick([this] { applyDeferredCuts(); });
  partCutCaption_.set(kPartCutCaption);
}

CutListRun::~CutListRun() { Timer1.setEnabled(false); }

void CutListRun::addOpenListFollower(OpenListFollower follower) {
  followers_.push_back(std::move(follower));
  // The new follower hears the present state at once instead of waiting for the next open or
  // close. The followers added earlier are told again too.
  tellFollowers();
}

void CutListRun::tellFollowers() {
  // Followers get pointers to this object's own members, or null: the layout until it is loaded,
  // the groupings while there is no connection. The methods that change either therefore call this
  // after the change; closeState, for one, drops the connection first so that null goes out.
  const cutlist::Layout* layout = layout_.IsLoaded() ? &layout_ : nullptr;
  const cutlist::PartGroupings* groupings = state_.CutListConnection ? &groupings_ : nullptr;
  for (const auto& f : followers_) f(layout, groupings);
}

void CutListRun::red(const std::string& text) {
  if (messages_.red) messages_.red(text);
}

void CutListRun::waitingFor(const std::function<void()>& step) {
  // Work that ends within a moment shows no wait screen; a held one stays up.
  if (!waitShown_) tmrWaitScreen.setEnabled(true);
  // Clean-up sits in a destructor so that it also runs when the step throws. It stops the timer
  // before a late tick can show the screen, and hides the screen unless a WaitHold still wants it.
  struct Done {
    CutListRun& run;
    ~Done() {
      run.tmrWaitScreen.setEnabled(false);
      if (run.waitHeld_ == 0 && run.waitShown_) {
        run.waitShown_ = false;
        run.calls_.shell->HideWait();
      }
    }
  } done{*this};
  step();
}

bool CutListRun::offLoop(const std::function<void()>& work) {
  // Stays false when the work was refused because other long work runs; the lambda's true serves
  // only to mark that the work ran. Callers must test the result, since the variables their work
  // fills are untouched after a refusal.
  bool ran = false;
  waitingFor([&] {
    ran = runOffLoop<bool>([&work] {
            work();
            return true;
          }).has_value();
  });
  return ran;
}

void CutListRun::waitScreenDue() {
  // One tick decides once. The work may have ended or a WaitHold may have shown the screen since
  // the timer was started, so both are checked before showing it.
  tmrWaitScreen.setEnabled(false);
  if (!longWorkRunning() || waitShown_) return;
  waitShown_ = true;
  calls_.shell->ShowWait();
}

void CutListRun::guarded(const std::function<void()>& action) {
  // Entry point for actions started by the screen or a timer: errors end here as text for the
  // operator. A return inside the action leaves just that action, and the calling method goes on
  // after guarded, so a caller that needs the outcome must carry it out in a variable.
  try {
    action();
  } catch (const vb::Error& e) {
    red(e.report());
  } catch (const std::exception& e) {
    // Whatever else went wrong ends the action, not the program.
    red(e.what());
  }
}

std::string CutListRun::layoutDbPath() const {
  // SelectTheLayoutFile sets layoutDbPath_ for a manual list and empties it for other lists. Empty
  // means the station's usual layout database.
  return layoutDbPath_.empty() ? services_.folders.LayoutDbPath() : layoutDbPath_;
}

cutlist::CutListSettings CutListRun::cutListSettings() const {
  const Settings& s = services_.settings;
  cutlist::CutListSettings c;
  c.layoutDbPath = layoutDbPath();
  c.singleCutlistMode = s.SingleCutlistMode();
  c.cleanup = s.Cleanup();
  c.trimLengthsInCutlist = s.TrimLengthsInCutlist();
  c.secondaryOperationDBName = s.SecondaryOperationDBName();
  return c;
}

cutlist::ProfileDiagramSettings CutListRun::profileSettings() const {
  const Settings& s = services_.settings;
  cutlist::ProfileDiagramSettings p;
  p.DBName = s.ProfileDiagramDBName();
  p.Folder = s.ProfileDiagramFolder();
  p.Extension = s.ProfileDiagramExtensionSelected();
  return p;
}

// ---- The rows ----

void CutListRun::setCell(long row, long col, std::string text) {
  rows_.setText(static_cast<int>(row), static_cast<int>(col), std::move(text));
  if (!bulk_) emit cellChanged(static_cast<int>(row), static_cast<int>(col));
}

void CutListRun::setStruck(long row, bool on) {
  rows_.setStruck(static_cast<int>(row), on);
  if (!bulk_) emit rowStruckChanged(static_cast<int>(row));
}

void CutListRun::setSelected(long row, bool on) {
  rows_.setSelected(static_cast<int>(row), on);
  if (!bulk_) emit rowSelectedChanged(static_cast<int>(row));
}

void CutListRun::setCurrentRow(long row) {
  const int before = rows_.Current();
  rows_.setCurrent(static_cast<int>(row));
  if (!bulk_) emit currentRowChanged();
  // The row change is handled here and now, before this method returns: it can select the part,
  // ask about a zero quantity and queue a move. Setting the row that is already current does none
  // of this, which is why callers follow up with CheckForRowChange.
  if (rows_.Current() != before) rowColChange(before);
}

void CutListRun::clearCurrentRow() {
  const int before = rows_.Current();
  rows_.clearCurrent();
  if (!bulk_) emit currentRowChanged();
  // -1 stands for no current cell, so clearing twice raises no second row change.
  if (before != -1) rowColChange(before);
}

void CutListRun::resizeRows(int n) {
  const int before = rows_.Current();
  rows_.setRows(n);
  // Cutting rows off can take the current row away, and the selection has to follow it. No signal
  // is sent from here; the callers resize inside a Bulk, whose end reports the reset.
  if (rows_.Current() != before) rowColChange(before);
}

void CutListRun::rowColChange(int) {
  guarded([this] { CheckForRowChange(); });
}

void CutListRun::CurrentCellMoved(int row, int col) {
  // A touch while long work runs is not taken: the screen shows the run's row again.
  if (longWorkRunning()) return;
  // The touch came from the screen, so the rows are changed directly, without sending
  // currentRowChanged back. A negative row or column means that no cell is current.
  if (row < 0 || col < 0)
    rows_.clearCurrent();
  else
    rows_.setCurrentCell(row, col);
  guarded([this] { CheckForRowChange(); });
}

void CutListRun::MarkRowSelected(int row, bool selected) {
  if (longWorkRunning()) return;
  if (row >= 0 && row < rows_.Rows()) rows_.setSelected(row, selected);
}

void CutListRun::setCellForTests(long row, long col, const std::string& text) { setCell(row, col, text); }

// ---- Lifecycle ----

void CutListRun::DisplayForm() {
  Settings& s = services_.settings;
  // The first display loads the layout and starts the move queue; later ones just reset the queue
  // and the selection. Initialized is set last, because the sync methods take it as the sign that
  // the move queue exists.
  const bool first = !state_.Initialized;
  if (first) {
    guarded([&] {
      // The layout row is ensured before the table is loaded, so that the load already finds it.
      // An error here is reported and the display still goes on.
      cutlist::EnsureOrigQtyLayoutRow(layoutDbPath(), s.SingleCutlistMode());
      layout_.LoadLayoutTable(layoutDbPath());
      layout_.ReadLayoutColumns(s.SecondaryOperationDBName());
    });
    if (messages_.clearQueue) messages_.clearQueue();
  }
  state_.AutoRunActive = true;
  state_.OwnsRedButton = true;
  emit showRequested();
  if (first) {
    Initialize();
    calls_.printing->GetPrintLabelInfo();
    tellFollowers();
    calls_.optimize->Initialize();
    state_.AutoRunActive = false;
    state_.OwnsRedButton = false;
    groupings_.ResetPartGroupings();
    queue_.Start();  // the move queue's timer runs for the rest of the program
    state_.Initialized = true;
  }
  state_.AutoRunActive = true;
  state_.OwnsRedButton = true;
  ResetMoveArray();
  // The screen takes its place and its look (which may untick the box) first.
  emit displayed(first);
  ClearSelectedRow();
  SetUseLength();
  // The front clamps' command word goes to the PLC on every display.
  if (s.IOOption() == 1 && s.PLCProgramType() == 0) calls_.drive->SendCommand(62, "");
  // A station with no stored choice gets "1", that is, ticked. A stored text that Val reads as 0
  // unticks the box.
  const std::string autoUse =
      GetSetting(services_.folders.RegistryAppName(), "Settings", "CQAutoUseLast", "1");
  autoUseLength_.set(vb::Val(autoUse) != 0);
}

void CutListRun::Initialize() {
  // ListIsOpen is cleared before DisplaySelection, which then drops the selected row and blanks
  // the label. Code that calls this in the middle of an open must fill the rows afterwards and set
  // ListIsOpen again.
  state_.ListIsOpen = false;
  state_.SelectedRow = 0;
  state_.CurrentGroupingNum = 0;
  InitializeGrid();
  DisplaySelection();
}

void CutListRun::ClearRunFlags() {
  state_.AutoRunActive = false;
  state_.OwnsRedButton = false;
}

void CutListRun::setFlagsForTests(bool initialized, bool autoRun, bool ownsRedButton) {
  state_.Initialized = initialized;
  state_.AutoRunActive = autoRun;
  state_.OwnsRedButton = ownsRedButton;
}

RunScreenLook CutListRun::LookNow() {
  const Settings& s = services_.settings;
  const RunScreenLook look = RunScreenLookFor({s.OptMode(), s.HasJoystickDefecting(), s.DefectPort(),
                                               calls_.shell->PendantPresent(),
                                               calls_.printing->InkJetPrinterSelected()});
  autoUseLengthShown_ = look.autoUseLengthShown;
  // A box that is not shown is also unticked, so a hidden choice does not stay in force, and
  // saveAutoUseLength would store it as 0.
  if (!look.autoUseLengthShown) autoUseLength_.set(false);
  return look;
}

void CutListRun::CheckOptModeChanged() {
  const long mode = services_.settings.OptMode();
  // The layout is asked for once per change of mode. lastOptMode_ is the mode last laid out for,
  // so a caller that wants a new layout has to leave the old mode there before it sets the new
  // one.
  if (mode == lastOptMode_) return;
  lastOptMode_ = mode;
  emit layoutDue();
}

void CutListRun::CheckBoardDefectEnable() {
  // Reads both values as they stand, so it has to be called after an open or close has settled
  // ListIsOpen and PartCount.
  defectBoardEnabled_.set(state_.ListIsOpen && state_.PartCount > 0);
}

void CutListRun::saveAutoUseLength() {
  SaveSetting(services_.folders.RegistryAppName(), "Settings", "CQAutoUseLast",
              autoUseLength_.get() ? "1" : "0");
}

void CutListRun::ToggleMode() {
  ResetMoveArray();
  Settings& s = services_.settings;
  // The mode before the change is the one the screen shows, whatever mode the run last laid
  // itself out for: every press then lays the screen out for the mode it sets.
  lastOptMode_ = s.OptMode();
  // Mode 0 becomes 1, and a mode other than 0 becomes 0. The moves queued under the old mode are
  // dropped above, and the selection is cleared below, so the operator chooses a row afresh in the
  // new mode.
  s.setOptMode(s.OptMode() == 0 ? 1 : 0);
  CheckOptModeChanged();
  ClearSelectedRow();
}

void CutListRun::OpenSettings() {
  saveAutoUseLength();
  // ReloadUpdatedLayout rereads the layout only if this flag is set again in the meantime, so
  // leaving the settings without a change costs no reload.
  state_.ConfigHasChanged = false;
  lastOptMode_ = services_.settings.OptMode();
  state_.OwnsRedButton = false;
  calls_.shell->DisplayScreen(screen::frmParms);
}

void CutListRun::LeaveRun() {
  saveAutoUseLength();
  state_.AutoRunActive = false;
  state_.OwnsRedButton = false;
}

void CutListRun::DefectBoard() {
  if (longWorkRunning()) return;
  const long g = state_.CurrentGroupingNum;
  // Grouping numbers run from 1 and 0 means none shown. The range is tested first because && stops
  // there and GetPartGrouping is then not called with a number outside the list.
  const bool partsLeft = g >= 1 && g <= groupings_.PartGroupingCount() &&
                         groupings_.GetPartGrouping(g)->TotalQuantity() >= 1;
  if (!partsLeft) {
    if (messages_.queue) messages_.queue("THERE ARE NO PARTS LEFT FOR THE CURRENT PART GROUPING.");
    return;
  }
  if (calls_.displayDefecting) calls_.displayDefecting();
}

void CutListRun::GetShortAndLong(double& shortLength, double& longLength) {
  shortLength = 0;
  longLength = 0;
  if (!listWithRows()) return;
  // No row with parts left keeps the shortest at its start value.
  shortLength = 10000000000.0;
  const long lengthCol = layout_.GetLengthGridCol();
  const long quantityCol = layout_.GetQuantityGridCol();
  if (lengthCol < 0 || quantityCol < 0 || lengthCol >= rows_.Cols() || quantityCol >= rows_.Cols())
    return;
  // Part rows begin at 2, below the summary row 0 and the headings row 1. With lengths 96, 40 and
  // 120 and quantities 2, 0 and 1, the 40 is skipped and the result is 96 and 120.
  for (int r = 2; r < rows_.Rows(); ++r) {
    // Counted: a quantity that is a number and, as a whole number, above 0, and a length that
    // is a number above 0.
    const std::optional<double> quantity = ShownNumber(rows_.View(r, static_cast<int>(quantityCol)));
    const std::optional<double> length = ShownNumber(rows_.View(r, static_cast<int>(lengthCol)));
    // The quantity is rounded before the test, so 0.4 counts as none left and 0.6 as one. A row
    // with text in either cell is passed over instead of raising an error.
    if (!quantity || std::nearbyint(*quantity) <= 0 || !length || *length <= 0) continue;
    shortLength = std::min(shortLength, *length);
    longLength = std::max(longLength, *length);
  }
}

// ---- The bundle loader ----

void CutListRun::PushoutDone() {
  const Settings& s = services_.settings;
  if (!s.BundleLoaderEdition()) return;
  // The pushed-out bar's successor: the last length, unless a board is on the run screen.
  if (!runs_.active(Run::PusherRun)) PackSawBoardLength(s.LastLengthEntered());
  PusherRunApi& pusher = *calls_.pusher;
  // The button is pressed only if it is the automatic run's; another LOAD OUT that happens to be
  // available is left to the operator.
  if (pusher.AvailableLoadOut() == LoadOutButton::AutoRun) pusher.PressLoadOut();
}

void CutListRun::LoaderHasDroppedABar() {
  // Done ahead of the checks, so the loader's buttons come back whatever the edition, the run
  // source or the state of the list.
  calls_.setup->EnableLoaderButtons();
  const Settings& s = services_.settings;
  if (!s.BundleLoaderEdition() || runs_.runSource() != RunSource::CutList || !state_.ListIsOpen) return;
  PusherRunApi& pusher = *calls_.pusher;
  if (!pusher.PusherBoardActive()) return;
  // Reached only with a board active on the pusher. The finish-and-stop state is shown before the
  // move is reported complete.
  pusher.ShowFinishBarAndStop();
  pusher.PusherMoveComplete();
}

void CutListRun::SetRemainingLength() {
  const Settings& s = services_.settings;
  if (!s.BundleLoaderEdition() || runs_.runSource() != RunSource::CutList) return;
  const double uf = services_.units.UnitsFactor();
  // Without a units factor there is nothing to divide by, and the length last shown stays. With a
  // factor of 1000, 5000 counts read "5.000".
  if (uf == 0) return;
  remainingLength_ = vb::Format(calls_.drive->CurrentPositionCounts() / uf, "###0.000");
}

// ---- Opening and closing ----

std::optional<FileOpenRequest> CutListRun::OpenFileRequest() const {
  // A conversion lets events run between and in its steps: a second one would mix with it.
  if (busy_ || conversionRunning_.get()) return std::nullopt;
  const Settings& s = services_.settings;
  const std::string app = services_.folders.RegistryAppName();
  FileOpenRequest request;
  request.title = "TALASTOP PARTS LIST FILE";
  request.initialFolder = StartingFolder(GetSetting(app, "Settings", "LastPath", kCutlistsFolder),
                                         s.ForceCutlistsFolder());
  request.filter = OpenFileFilter(calls_.plpAvailable && calls_.plpAvailable(),
                                  calls_.processor->FileExtensionSetting());
  return request;
}

void CutListRun::OpenChosenList(const std::string& path) {
  if (busy_ || conversionRunning_.get()) return;
  // Checked before anything is stored, so a list refused for its folder changes neither LastPath
  // nor the names of the list still open.
  if (services_.settings.ForceCutlistsFolder() && !InsideCutlistsFolder(path)) {
    calls_.shell->DisplayScreen(screen::frmPathWarning);
    return;
  }
  SaveSetting(services_.folders.RegistryAppName(), "Settings", "LastPath", FolderOfChoice(path));
  // The new names are put in place before the open is known to succeed, so the old ones are kept
  // for the case that it is refused.
  const std::string pathBefore = state_.OpenListPath, nameBefore = state_.OpenListBaseName;
  state_.OpenListBaseName = StripExtension(FileNameOf(path));
  if (!IsPartsListDatabase(path)) {
    // An outside list: the conversion takes it from here. A conversion that fails gives the
    // list still open its own name back.
    conversionNameBefore_ = nameBefore;
    state_.ConversionSourcePath = path;
    state_.ConversionSourceTitle = FileNameOf(path);
    state_.ConversionTargetPath = ConversionTarget(path);
    state_.ConversionStep = 0;
    // Remembers when a database already at the target was last written, for IsAutoConvertASuccess
    // to tell it from a new one. No file there leaves this empty, and then a file found later
    // counts as new.
    conversionTargetBefore_.reset();
    std::error_code ec;
    const fs::stdfs::path target = fs::mapPathOrInvalid(state_.ConversionTargetPath);
    if (fs::stdfs::exists(target, ec)) conversionTargetBefore_ = fs::stdfs::last_write_time(target, ec);
    // Set before the timer starts, so a second open is refused from this moment on. This method
    // returns at once; the timer does the conversion step by step.
    conversionRunning_.set(true);
    tmrAutoPLP.setEnabled(true);
    return;
  }
  state_.OpenListPath = path;
  // False has two meanings, told apart by the connection. If it is still there, the open was
  // refused and the old list is on show, so its names go back. If it is gone, closeState has
  // already cleared both names and they must stay cleared.
  if (!ContinueToOpenFile() && state_.CutListConnection) {
    // Refused while other work ran: the list shown stays, under its own names.
    state_.OpenListPath = pathBefore;
    state_.OpenListBaseName = nameBefore;
  }
}

bool CutListRun::ContinueToOpenFile() {
  if (busy_) return false;
  Settings& s = services_.settings;
  const std::string path = state_.OpenListPath;
  services_.WriteLog("Opening: " + path);
  busy_ = true;
  // busy_ is released on each way out, including the early returns and an exception. Left set, it
  // would block further opens and closes.
  struct Done {
    CutListRun* self;
    ~Done() { self->busy_ = false; }
  } done{this};
  try {
    // The kind of list decides which layout database applies, so this must come before
    // cutListSettings() reads the path.
    if (s.ManualPartsFeature()) SelectTheLayoutFile();
    std::optional<cutlist::OpenedList> opened;
    {
      WaitHold wait(*this);
      opened = cutlist::OpenPartsListFileOffLoop(path, layout_, cutListSettings());
    }
    if (!opened) {
      // Other long work runs: nothing was touched; the list shown stays as it was.
      red(kRefusedWhileBusy);
      return false;
    }
    if (!opened->connectionError.empty()) red(opened->connectionError);
    // One message per failure: the connection's own error was shown just above, and the refusal is
    // given only when there was none.
    if (!opened->connection) {
      closeState();
      state_.OpenListPath.clear();
      if (opened->connectionError.empty()) red(opened->refusal);
      return false;
    }
    state_.CutListConnection = opened->connection;
    // A reloaded layout can have other columns, so the grid's columns are rebuilt before rows are
    // filled by them, and the followers and the optimiser are brought up to the same layout.
    if (opened->layoutReloaded) {
      Initialize();
      tellFollowers();
      calls_.optimize->Initialize();
    }
    for (const cutlist::Notice& n : opened->cleanup.notices)
      notices_.Tell(n.text, n.title, MsgIcon::Critical);
    fileName_.publish(path);
    {
      // The groupings, then the first grouping's lines, under one wait screen.
      WaitHold wait(*this);
      // The order matters: FillTheGrid3 needs the groupings for its query, PartsSort for its
      // ordering and a PartCount above 0, or it shows an empty grid.
      buildGroupings();
      ReadSortAndCount();
      state_.SelectedRow = 0;
      state_.CurrentGroupingNum = 0;
      showFirstGrouping();
    }
    DisplaySelection();
    DisplayTotalQuantityForAllParts();
    // The name labels print is the list's that is open, however it was opened.
    state_.OpenListBaseName = StripExtension(FileNameOf(path));
    state_.ListIsOpen = true;
    CheckBoardDefectEnable();
    tellFollowers();
    return true;
  } catch (const vb::Error& e) {
    // A list that did not open whole is not half shown: the run ends closed and says why.
    closeState();
    state_.OpenListPath.clear();
    // Number 0 marks this program's own messages, such as the refusal while busy, which are shown
    // as plain text. Other errors keep their full report.
    red(e.number() == 0 ? e.description() : e.report());
    return false;
  }
}

void CutListRun::showFirstGrouping() {
  if (services_.settings.SingleCutlistMode()) {
    // After a reopen a grouping's number can differ, so the one last shown is found again by its
    // filter text. 0 means it no longer exists, and the first grouping is shown instead.
    const long n = FindGroupingByFilter(groupings_, state_.LastGroupingFilter);
    if (n != 0) {
      FillTheGrid3(n);
      return;
    }
  }
  FillTheGrid3(1);
  if (groupings_.PartGroupingCount() > 1) cmdListAll_Click();
}

void CutListRun::MakeConnection() {
  // The old connection is let go before the file is opened again. If the open throws, the run is
  // left without a connection instead of with the previous one.
  state_.CutListConnection.reset();
  state_.CutListConnection = cutlist::MakeConnection(state_.OpenListPath);
}

void CutListRun::ReadSortAndCount() {
  const Settings& s = services_.settings;
  state_.PartCount = 0;
  state_.PartsSort = PartsSort(*state_.CutListConnection, s.CQOrderBy(), s.CQOrderType(),
                               s.CQOrderBy2(), s.CQOrderType2());
  // A count of a hundred thousand lines walks the whole table: off the loop too.
  const std::shared_ptr<db::Connection> list = state_.CutListConnection;
  long count = 0;
  if (!offLoop([&] { count = CountParts(*list); })) throw vb::Error(0, kRefusedWhileBusy, screen::frmMainCQ);
  state_.PartCount = count;
}

void CutListRun::buildGroupings() {
  bool built = false;
  waitingFor([&] {
    built = groupings_.BuildPartGroupingsOffLoop(state_.CutListConnection, layout_, profileSettings());
  });
  // Turned into an error so that the open or reopen stops here, before it can fill rows from
  // groupings that were not built.
  if (!built) throw vb::Error(0, kRefusedWhileBusy, screen::frmMainCQ);
}

void CutListRun::SelectTheLayoutFile() {
  Settings& s = services_.settings;
  s.setManualPartsListOpen(false);
  try {
    auto conn = cutlist::MakeConnection(state_.OpenListPath);
    db::Recordset rs = db::Recordset::openTable(conn, "tblParts");
    // Only the first record is looked at. An empty table or one without the column leaves the list
    // an ordinary one.
    if (!rs.eof() && rs.hasField("MATERIAL")) {
      std::string m = rs.text("MATERIAL");
      // Outer spaces are removed, inner ones kept. For a text of spaces alone the first erase
      // empties it, and in the second npos + 1 wraps to 0, which is a valid position in an empty
      // string.
      m.erase(0, m.find_first_not_of(' '));
      m.erase(m.find_last_not_of(' ') + 1);
      s.setManualPartsListOpen(m == "DO_NOT_CHANGE_THIS");
    }
    conn->close();
  } catch (const vb::Error&) {
    // A list that cannot be read here is reported by the open itself.
  }
  const bool manual = s.ManualPartsListOpen();
  manualListOpen_.publish(manual);
  layoutDbPath_ = manual ? services_.folders.DataFolder() + "\\QuickLayout.mdb" : "";
  state_.ConfigHasChanged = true;
  // ReloadUpdatedLayout turns back while busy_ is set, and the open that calls this method has set
  // it. It is lifted for this one call and then put back as it was found.
  const bool wasBusy = busy_;
  busy_ = false;
  ReloadUpdatedLayout();
  busy_ = wasBusy;
}

void CutListRun::closeState() {
  emit profileShown(0);
  // Cleared before the rows go, because emptying them can change the current row, and with a list
  // still marked open that change could ask the operator or queue a move.
  state_.ListIsOpen = false;
  state_.SelectedRow = 0;
  state_.CurrentGroupingNum = 0;
  FillTheGrid3(0);
  state_.OpenListPath.clear();
  state_.OpenListBaseName.clear();  // no list, no name for its labels
  groupings_.ResetPartGroupings();
  state_.PartCount = 0;
  state_.CutListConnection.reset();
  // The prepared statements are matched to their list by the connection's address. A later
  // connection could get the same address, so the mark has to go together with the connection, or
  // the next list might be written with this one's column names.
  quantityWriteList_ = nullptr;
  fileName_.publish("");
  DisplaySelection();
  DisplayTotalQuantityForAllParts();
  CheckBoardDefectEnable();
  tellFollowers();
}

void CutListRun::cmdCloseList_Click() {
  if (busy_ || longWorkRunning()) return;
  closeState();
}

std::optional<std::string> CutListRun::CloseForManualEdit() {
  if (busy_ || longWorkRunning()) return std::nullopt;
  // Copied first, since the close clears it. The caller gets nothing if the close was refused, and
  // an empty text if no list had been open.
  const std::string path = state_.OpenListPath;
  cmdCloseList_Click();
  return path;
}

// ---- Automatic conversion and the single list ----

void CutListRun::tmrAutoPLP_Timer() {
  // One step per tick: the timer is stopped here and started again below only after a step that
  // succeeded. State therefore lives in ConversionStep and not in local variables.
  tmrAutoPLP.setEnabled(false);
  const int step = state_.ConversionStep;
  if (showConversionProgress_) showConversionProgress_(step + 1);
  // Showing the step lets events run: the program may have ended there, and then no step of the
  // conversion begins (no settings saved, no list deleted).
  if (programEnding()) return;
  ProcessorApi& processor = *calls_.processor;
  // Stays false if the step throws, so an error, once guarded has reported it, ends the conversion
  // like a step that failed.
  bool ok = false;
  guarded([&] {
    switch (step) {
      case 0:
        ok = processor.AutoProcessPartsFile();
        break;
      case 1:
        ok = processor.AUTOOpenPartsFile(state_.ConversionSourcePath, state_.ConversionSourceTitle);
        break;
      case 2:
        ok = processor.AUTOCreateTOPartsFile(state_.ConversionTargetPath);
        break;
      case 3:
        processor.AutoShutdown();
        // Judged after the processor has shut down. If the check fails, the processor is left
        // unclosed.
        ok = IsAutoConvertASuccess(state_.ConversionSourcePath, state_.ConversionTargetPath);
        if (ok && !programEnding()) processor.CloseProcessor();
        break;
      case 4: {
        const std::string pathBefore = state_.OpenListPath;
        state_.OpenListPath = state_.ConversionTargetPath;
        // The same rule as in OpenChosenList: a refused open with a list still connected gets its
        // old path and name back. ok is not set here, because the tests below apply to steps
        // before 4.
        if (!ContinueToOpenFile() && state_.CutListConnection) {
          state_.OpenListPath = pathBefore;
          state_.OpenListBaseName = conversionNameBefore_;
        }
        break;
      }
      default:
        break;
    }
  });
  // A step's wait the program's end broke off: no next step, nothing closed or shown for it.
  if (programEnding()) return;
  if (step < 4 && ok) {
    state_.ConversionStep = step + 1;
    tmrAutoPLP.setEnabled(true);
    return;
  }
  // The end, after the open or a failed step.
  if (step < 4 && state_.CutListConnection) state_.OpenListBaseName = conversionNameBefore_;
  conversionRunning_.set(false);
  // Called after success as well as failure; it just takes the progress display away.
  AutoPLPFailed();
}

void CutListRun::AutoPLPFailed() {
  if (hideConversionProgress_) hideConversionProgress_();
}

bool CutListRun::IsAutoConvertASuccess(const std::string& source, const std::string& target) {
  const fs::stdfs::path converted = fs::mapPathOrInvalid(target);
  std::error_code ec;
  if (!fs::stdfs::is_regular_file(converted, ec)) return false;
  // A database left there from before is not this conversion's.
  if (conversionTargetBefore_ && fs::stdfs::last_write_time(converted, ec) == *conversionTargetBefore_)
    return false;
  // A read-only list is not deleted by force (judged by its mode bits, since the station may
  // run as a user whom the file system lets write anyway); it stays, and the operator is told.
  const fs::stdfs::path list = fs::mapPathOrInvalid(source);
  const auto perms = fs::stdfs::status(list, ec).permissions();
  const std::string shown = fs::stationPath(source);
  if (!ec && (perms & fs::stdfs::perms::owner_write) == fs::stdfs::perms::none) {
    red("The list was converted, but " + shown + " is read-only and was kept.");
  } else if (!fs::deleteFile(source)) {
    red("The list was converted, but " + shown + " could not be deleted.");
  }
  return true;
}

void CutListRun::AutoOpenFile(const std::string& path) {
  if (path.empty()) return;
  const std::string pathBefore = state_.OpenListPath, nameBefore = state_.OpenListBaseName;
  state_.OpenListPath = path;
  guarded([&] {
    // Like OpenChosenList for a database, but without the folder rule, the conversion or a new
    // LastPath. A refused open gives the names back; a failed one leaves them cleared.
    if (!ContinueToOpenFile() && state_.CutListConnection) {
      state_.OpenListPath = pathBefore;
      state_.OpenListBaseName = nameBefore;
    }
  });
}

bool CutListRun::OpenSingleCutlistFile() {
  state_.OpenListPath = services_.settings.TSPartsDB();
  return ContinueToOpenFile();
}

namespace {
// A screen shows that a sync must not be started under: the pusher run, the optimise screen,
// the cut-list settings, the part groupings.
bool syncHeld(const Runs& runs) {
  return runs.active(Run::PusherRun) || runs.active(Run::Optimize) ||
         runs.active(Run::CutListSettings) || runs.active(Run::PartGroupings);
}
}  // namespace

void CutListRun::OpenSingleCutlistFileIfClosed() {
  if (!services_.settings.SingleCutlistMode() || longWorkRunning()) return;
  if (state_.ListIsOpen) return;
  if (!runs_.active(Run::CutListRun)) return;
  if (syncHeld(runs_) || sync_.screenShown()) return;
  if (!state_.Initialized) return;  // no move queue yet
  guarded([this] { SyncNow(); });
}

void CutListRun::CHECKFORSYNCFLAG() {
  if (!services_.settings.SingleCutlistMode() || longWorkRunning()) return;
  if (!runs_.active(Run::CutListRun)) return;
  if (syncHeld(runs_) || sync_.screenShown()) return;
  if (!state_.Initialized) return;
  if (!sync_.SyncIsDue() || sync_.SyncIsRunning()) return;
  // The queued moves belong to rows that the sync may replace, as it is given the callbacks that
  // close and reopen the list, so they are dropped before it starts.
  ResetMoveArray();
  sync_.StartSync();
}

void CutListRun::SyncNow() {
  if (runs_.active(Run::PartGroupings)) {
    notices_.Tell("frmPartGroupings.Visible = True");
    return;
  }
  // Marks a sync as due and then goes through the usual check. If the check holds it back, the
  // mark is not withdrawn here, and a later check can still start it.
  sync_.SetSyncDue(true);
  sync_.SetSyncAutoContinue(false);
  CHECKFORSYNCFLAG();
}

void CutListRun::SetAllRemQty(int multiplier) {
  if (busy_ || longWorkRunning() || !state_.CutListConnection) return;
  // The path and the grouping are taken now, because closeState clears them before the list is
  // opened again.
  const std::string path = state_.OpenListPath;
  const long grouping = state_.CurrentGroupingNum;
  bool written = false;
  guarded([&] {
    const std::shared_ptr<db::Connection> list = state_.CutListConnection;
    // The write runs off the loop and the rows are not patched one by one: the list is closed and
    // read again, so rows, totals and groupings all come from the new quantities.
    written = offLoop([&] { cutlist::SetAllRemQty(*list, multiplier); });
  });
  if (!written) return;  // said why; the list stays as it was
  const std::string name = state_.OpenListBaseName;
  closeState();
  state_.OpenListPath = path;
  state_.OpenListBaseName = name;
  reopenList(
      [&] {
        MakeConnection();
        // UpdateUserLabelsDone is called only if the list has the user labels table. When it
        // reports a change, the layout is read again before groupings and rows are built from it.
        if (cutlist::HasUserLabelsTable(state_.CutListConnection) &&
            cutlist::UpdateUserLabelsDone(state_.CutListConnection, layoutDbPath())) {
          layout_.LoadLayoutTable(layoutDbPath());
          layout_.ReadLayoutColumns(services_.settings.SecondaryOperationDBName());
          Initialize();
          tellFollowers();
          calls_.optimize->Initialize();
        }
      },
      [&] { FillTheGrid3(grouping); }, true);
}

void CutListRun::reopenList(const std::function<void()>& connect,
                            const std::function<void()>& showGrouping, bool totals) {
  try {
    // Keeps the order of a first open: connection, groupings, sort and count, rows, and ListIsOpen
    // last. The two callbacks hold what differs between callers.
    connect();
    fileName_.publish(state_.OpenListPath);
    buildGroupings();
    ReadSortAndCount();
    showGrouping();
    state_.SelectedRow = 0;
    state_.LastCheckedRow = 0;
    DisplaySelection();
    if (totals) DisplayTotalQuantityForAllParts();
    state_.ListIsOpen = true;
    CheckBoardDefectEnable();
    tellFollowers();
  } catch (const vb::Error&) {
    // Not half shown: the run ends closed, and the caller reports the error.
    closeState();
    // SetAllRemQty does not catch this, so it reaches that method's own caller;
    // ReloadUpdatedLayout runs inside guarded, which shows it.
    throw;
  }
}

// ---- The rows of the grouping shown ----

void CutListRun::InitializeGrid() {
  if (!layout_.IsLoaded()) return;
  // Two hidden columns stand before the layout's own: column 0 holds a part's id, read by rowId,
  // and column 1 holds 1 for a part row, read by isPartRow. A layout of 5 columns gives 7, with
  // its own in 2 to 6.
  const int cols = static_cast<int>(layout_.GetNumGridCols()) + 2;
  const int before = rows_.Current();
  rows_.setCols(cols);
  for (int c = 2; c < cols; ++c) {
    rows_.setText(1, c, layout_.GetGridLabel(c));
    rows_.setColHidden(c, !layout_.GetShowInGrid(c));
  }
  // Marks the headings as no part row, so selection, cuts and moves pass them by.
  rows_.setText(1, 1, "0");
  rows_.setColHidden(0, true);
  rows_.setColHidden(1, true);
  emit columnsReset();
  if (rows_.Current() != before) rowColChange(before);
}

void CutListRun::ClearGroupingSummaryRow() {
  for (int c = 2; c < rows_.Cols(); ++c) setCell(0, c, "");
  rows_.setData(0, 0);
}

void CutListRun::CheckForZeroQuantStrikeThrough(long row) {
  const int last = rows_.Cols() - 1;
  if (state_.PartCount == 0) return;
  if (row == 1 || row < 0 || row >= rows_.Rows() || last < 1) return;
  // Row 0 is let through although its marker is not 1: the summary row is struck through too, once
  // its grouping has nothing left.
  if (row != 0 && ShownNumber(cell(row, 1)).value_or(0) != 1) return;
  const long q = layout_.GetQuantityGridCol();
  if (q < 0 || q > last) return;
  // A quantity that is no number is not judged: the row stays as it is.
  const std::optional<bool> left = NoneLeft(rows_.View(static_cast<int>(row), static_cast<int>(q)));
  if (!left) return;
  const bool none = *left;
  // A new part row is never struck through: only a change is written.
  if (none || rows_.Struck(static_cast<int>(row))) setStruck(row, none);
}

void CutListRun::UpdateTotalLength(long row, long change) {
  if (row < 2 || row >= rows_.Rows()) return;  // only part rows carry a quantity
  if (ShownNumber(cell(row, 1)).value_or(0) != 1) return;
  // A row's data holds the number of its grouping, which leads from a row to the totals it belongs
  // to.
  const long n = rows_.Data(static_cast<int>(row));
  if (n < 1 || n > groupings_.PartGroupingCount()) return;
  const auto g = groupings_.GetPartGrouping(n);
  const double len = vb::CDbl(cell(row, layout_.GetLengthGridCol()));
  // The totals are adjusted by the difference, not summed again. Two pieces of 30.5 cut means a
  // change of -2: the length falls by 61 and the quantity by 2.
  g->setTotalLength(g->TotalLength() + static_cast<double>(change) * len);
  g->setTotalQuantity(g->TotalQuantity() + change);
  const std::string length = vb::Format(g->TotalLength(), "#,##0.0");
  const std::string quantity = vb::Format(static_cast<double>(g->TotalQuantity()), "#,##0");
  // FillTheGrid3 sets the header row to 0, and then both passes write the same cells. The range
  // test covers a header row that is not in the grid.
  for (long h : {g->HeaderRow(), 0L}) {
    if (h < 0 || h >= rows_.Rows()) continue;
    setCell(h, layout_.GetLengthGridCol(), length);
    setCell(h, layout_.GetQuantityGridCol(), quantity);
  }
  DisplayTotalQuantityForAllParts();
  CheckForZeroQuantStrikeThrough(0);
}

void CutListRun::FillTheGrid3(long n) {
  // The grouping's lines are read off the loop first; a read that fails leaves the grouping
  // shown as far as its summary row, as a fill that fails always has.
  const long count = groupings_.PartGroupingCount();
  const bool listed = state_.PartCount > 0 && n >= 1 && n <= count;
  std::optional<GroupingLines> lines;
  std::exception_ptr failed;
  if (listed) {
    const auto g = groupings_.GetPartGrouping(n);
    GroupingQuery query;
    query.selectionSQL = g->SelectionSQL();
    query.params = g->SelectionParams();
    query.orderBy = OrderByText(state_.PartsSort);
    // The fields are asked for in grid order from column 2, so that each value read has its
    // column's place.
    for (int c = 2; c < rows_.Cols(); ++c) query.fields.push_back(layout_.GetDBNameByGridCol(c));
    query.quantityCol = layout_.GetQuantityGridCol();
    const Settings& s = services_.settings;
    if (s.GetStockLengthFromFirstGroupingPart() && s.BarLengthDBName() != "NONE")
      query.barLengthField = s.BarLengthDBName();
    const std::shared_ptr<db::Connection> list = state_.CutListConnection;
    const int cols = rows_.Cols();
    try {
      // Refused while other long work runs: the rows stay as they are.
      if (!offLoop([&] { lines = ReadGroupingLines(list, query, cols); })) return;
    } catch (...) {
      // Kept for later: the summary row is filled first and the error is raised again below, so
      // the operator sees which grouping failed.
      failed = std::current_exception();
    }
  }

  // Begun after the read. A refused read then returns without a reset being announced, and signals
  // are not held back while events run during the read.
  Bulk bulk(*this);
  emit profileShown(0);
  state_.CurrentGroupingNum = 0;
  state_.LastCheckedRow = 0;
  groupingCaption_.publish("Part Grouping 0 of 0");
  ClearGroupingSummaryRow();
  if (!listed) {
    resizeRows(2);
    setStruck(0, false);
    return;
  }
  const auto g = groupings_.GetPartGrouping(n);
  state_.CurrentGroupingNum = n;
  // Leaves the summary and the headings, so rows of the previous grouping cannot remain under the
  // new summary.
  resizeRows(2);
  groupingCaption_.publish(GroupingCaption(n, count));

  // The summary row.
  rows_.setData(0, n);
  setCell(0, 0, "0");
  setCell(0, 1, "0");
  for (long i = 1; i <= layout_.GetNumSortItems(); ++i)
    setCell(0, layout_.GetSortItemGridCol(i), g->SortItemValue(i));
  setCell(0, layout_.GetLengthGridCol(), vb::Format(g->TotalLength(), "#,##0.000"));
  setCell(0, layout_.GetQuantityGridCol(), vb::Format(static_cast<double>(g->TotalQuantity()), "#,##0"));
  g->setHeaderRow(0);
  g->setFirstRow(2);
  CheckForZeroQuantStrikeThrough(0);

  // The part rows: the grouping's lines selected by their bound values, in the list's order.
  state_.LastGroupingFilter = g->FilterSQL();
  if (failed) std::rethrow_exception(failed);
  // With no lines the last row is 1 and the first is 2, an empty range that the row searches
  // simply skip. Three lines give 1 + 3 = 4, that is, rows 2 to 4.
  int r = 1;
  if (lines->rows.count > 0) {
    // The first part's stock length takes the place of the last length entered, but only if it is
    // a number; otherwise the operator's own last length stays.
    if (lines->firstBarLength && vb::IsNumeric(*lines->firstBarLength)) {
      services_.settings.setLastLengthEntered(vb::Trim(*lines->firstBarLength));
      SetUseLength();
    }
    emit profileShown(n);
    r = 1 + lines->rows.count;
    rows_.setPartRows(std::move(lines->rows), n);
  }
  g->setLastRow(r);
  bulk.filled = true;
}

void CutListRun::DisplayTotalQuantityForAllParts() {
  // Summed afresh over the groupings, from the totals that UpdateTotalLength and UpdateQuantity
  // keep, so no row or file is read here.
  int64_t total = 0;
  double length = 0;
  for (long i = 1; i <= groupings_.PartGroupingCount(); ++i) {
    const auto g = groupings_.GetPartGrouping(i);
    total += g->TotalQuantity();
    length += g->TotalLength();
  }
  // The pusher run's estimate reads these; nothing left, nothing to estimate.
  RunTotals totals;
  const long n = state_.CurrentGroupingNum;
  if (total >= 1) {
    totals.quantityAll = static_cast<long>(total);
    totals.lengthAll = length;
    if (n >= 1 && n <= groupings_.PartGroupingCount()) {
      const auto g = groupings_.GetPartGrouping(n);
      totals.quantityCurrent = g->TotalQuantity();
      totals.lengthCurrent = g->TotalLength();
    }
  }
  totals_ = totals;
  quantityLeft_.publish(total);
}

void CutListRun::DisplayNextGroup(long current) {
  const long count = groupings_.PartGroupingCount();
  if (count < 1) return;
  // At the end the last grouping is filled again: from 3 of 3, min(4, 3) gives 3. Going back, the
  // same limit brings a number beyond the list to its last grouping, and grouping 1 stays put.
  FillTheGrid3(std::min(current + 1, count));
}

void CutListRun::DisplayPrevGroup(long current) {
  const long count = groupings_.PartGroupingCount();
  if (count < 1 || current < 2) return;
  FillTheGrid3(std::min(current - 1, count));
}

void CutListRun::NextGroup() {
  guarded([this] { DisplayNextGroup(state_.CurrentGroupingNum); });
}

void CutListRun::PrevGroup() {
  guarded([this] { DisplayPrevGroup(state_.CurrentGroupingNum); });
}

void CutListRun::cmdListAll_Click() { calls_.shell->DisplayScreen(screen::frmPartGroupings); }

void CutListRun::ReloadUpdatedLayout() {
  // Sent before the checks, so the screen lays itself out again even when the tables need no
  // reload or cannot have one now.
  emit layoutDue();
  if (busy_ || longWorkRunning() || !state_.ConfigHasChanged) return;
  guarded([&] {
    state_.ConfigHasChanged = false;
    const std::string path = state_.OpenListPath;
    const std::string base = state_.OpenListBaseName;
    const bool wasOpen = state_.ListIsOpen;
    if (wasOpen) {
      // The list is put away by hand here and not by closeState, because its name and path are
      // needed for the reopen. The rows go before the layout that describes their columns is
      // replaced.
      state_.ListIsOpen = false;
      {
        Bulk bulk(*this);
        resizeRows(2);
        ClearGroupingSummaryRow();
      }
      state_.OpenListPath.clear();
      groupings_.ResetPartGroupings();
      state_.PartCount = 0;
      state_.CutListConnection.reset();
      quantityWriteList_ = nullptr;
      fileName_.publish("");
      DisplaySelection();
    }
    layout_.LoadLayoutTable(layoutDbPath());
    layout_.ReadLayoutColumns(services_.settings.SecondaryOperationDBName());
    Initialize();
    tellFollowers();
    calls_.optimize->Initialize();
    if (!wasOpen) return;
    state_.OpenListPath = path;
    state_.OpenListBaseName = base;
    reopenList([&] { MakeConnection(); },
               [&] {
                 // Zeroed so that nothing counts as shown; showFirstGrouping then goes back to the
                 // last filter in single-list mode and otherwise takes the first grouping.
                 state_.CurrentGroupingNum = 0;
                 showFirstGrouping();
               },
               false);
    // The grouping list the reload may have opened does not stay up.
    if (state_.ListIsOpen) calls_.shell->HideScreen(screen::frmPartGroupings);
  });
}

bool CutListRun::PartGroupingSelection(long grouping, std::string& sql,
                                       std::vector<db::Value>& params) {
  // On false both outputs are left as the caller had them. The values come back separately from
  // the SQL, to be bound to it.
  if (!state_.CutListConnection || grouping < 1 || grouping > groupings_.PartGroupingCount())
    return false;
  const auto g = groupings_.GetPartGrouping(grouping);
  sql = g->SelectionSQL();
  params = g->SelectionParams();
  return true;
}

// ---- Move queue ----

void CutListRun::SendMove(double length) {
  queue_.AddMove(cutlist::MoveText(calls_.offsets->ActiveOffset(), length));
}

void CutListRun::SendNewMove(long row) {
  if (services_.settings.OptMode() != 0) return;  // pusher mode: the pusher run moves the stop
  if (!state_.ListIsOpen) return;
  if (row < 2 || row > rows_.Rows() - 1) return;
  // The checks on mode, open list and row kind stand here, so callers may pass whatever row is
  // selected; an unsuitable one just queues nothing.
  if (!isPartRow(row)) return;
  SendMove(vb::CDbl(cell(row, layout_.GetLengthGridCol())));
}

// ---- Row selection ----

void CutListRun::EnableGrid() {
  tmrGrid.setEnabled(false);
  gridEnabled_.set(true);
}

void CutListRun::TemporaryDisableGrid() {
  // The grid takes no touch while the stop moves; the timer frees it should "O1" never come.
  gridEnabled_.set(false);
  tmrGrid.setEnabled(true);
}

void CutListRun::ClearSelectedRow() {
  state_.SelectedSecOpText.clear();
  state_.SelectedPartLength = 0;
  partCutCaption_.publish(kPartCutCaption);
  // Both marks are cleared before the current cell is, so the row change which that raises finds
  // no part and queues no move. The highlight goes first, while the current row can still be asked
  // for.
  state_.LastCheckedRow = 0;
  state_.SelectedRow = 0;
  const int current = rows_.Current();
  if (current > 1) setSelected(current, false);
  // No current cell stands for the headings row: no selection.
  clearCurrentRow();
  DisplaySelection();
}

void CutListRun::CheckForRowChange() {
  // No current cell is the headings row.
  const long r = std::max(rows_.Current(), 1);
  // The guard against double handling: the same row may be reported by the setter and by a direct
  // call, and one choice must queue one move. The headings are stored as 0, so a part chosen after
  // a cleared selection is always a change.
  if (r == state_.LastCheckedRow) return;
  state_.LastCheckedRow = r == 1 ? 0 : r;
  DoTheRowHasChanged();
}

void CutListRun::DoTheRowHasChanged() {
  state_.SelectedSecOpText.clear();
  state_.SelectedPartLength = 0;
  partCutCaption_.publish(kPartCutCaption);
  state_.SelectedRow = state_.LastCheckedRow;
  const long row = state_.SelectedRow;
  if (state_.ListIsOpen && row > 1) {
    const Settings& s = services_.settings;
    const long secCol = layout_.GetSecondaryOpGridCol();
    // Columns 0 and 1 are the hidden ones, so a real secondary operation column lies above 1. A
    // valid text here later makes PartCut go through the optimise screen.
    if (s.SecondaryOperationEnable() && s.SecondaryOperationDBName() != "NONE" && secCol > 1 &&
        secCol < rows_.Cols()) {
      const std::string text = cell(row, secCol);
      if (IsValidSecOp(text)) {
        state_.SelectedSecOpText = text;
        state_.SelectedPartLength = vb::CDbl(cell(row, layout_.GetLengthGridCol()));
        partCutCaption_.publish(kPartCutSecondaryCaption);
      }
    }
    // Asked before the move is queued: on Cancel the selection is cleared and the stop stays where
    // it is.
    if (rowQuantity(row) <= 0) {
      if (notices_.Ask(ZeroQuantityQuestion(s.OptMode()), MsgButtons::OKCancel, "") != MsgResult::OK) {
        // Not the operator's Cancel once the program is ending: the row stays as it was.
        if (programEnding()) return;
        ClearSelectedRow();
        DisplaySelection();
        return;
      }
      DisplaySelection();
      QuantityUp();
    }
    SendNewMove(row);
  }
  DisplaySelection();
}

void CutListRun::DisplaySelection() {
  try {
    // Off until shown otherwise, so a quantity that cannot be read, or another error on the way,
    // leaves the part cut disabled.
    partCutEnabled_.set(false);
    if (!state_.ListIsOpen) state_.SelectedRow = 0;
    const long row = state_.SelectedRow;
    if (row > 0 && !isPartRow(row)) {
      OnScreenLabel(-1, 0);
    } else if (row > 0) {
      OnScreenLabel(rowId(row), 0);
      if (!bulk_) emit rowShown(static_cast<int>(row));
      CheckForZeroQuantStrikeThrough(row);
      // In pusher mode the pusher run counts the parts.
      partCutEnabled_.set(rowQuantity(row) > 0 && services_.settings.OptMode() == 0);
    } else {
      OnScreenLabel(-1, 0);
    }
  } catch (const vb::Error& e) {
    partCutEnabled_.set(false);
    red(e.report());
  }
}

void CutListRun::QuantZeroMove() {
  const long row = state_.SelectedRow;
  if (row <= 0 || !state_.ListIsOpen || state_.PartCount == 0 || !isPartRow(row)) return;
  const long g = rows_.Data(static_cast<int>(row));
  if (g < 1 || g > groupings_.PartGroupingCount()) return;
  // The search stays in the row's own grouping and inside the rows now in the grid.
  const long last = std::min<long>(groupings_.GetPartGrouping(g)->LastRow(), rows_.Rows() - 1);
  const long next = NextRowWithQuantity(row, last, [this](long r) { return rowQuantity(r); });
  // 0 means that the grouping has no further row with parts left. The list of groupings is then
  // offered, if there is more than one to choose from.
  if (next == 0) {
    if (groupings_.PartGroupingCount() > 1) cmdListAll_Click();
    return;
  }
  setSelected(row, false);
  setCurrentRow(next);  // the row change selects it
  setSelected(next, true);
  // Does nothing if setCurrentRow has already handled this row. It is needed when the row was
  // current before and no row change was raised.
  CheckForRowChange();
}

// ---- Part cut and quantities ----

long CutListRun::rowId(long row) const { return vb::CLng(cell(row, 0)); }

bool CutListRun::isPartRow(long row) const {
  if (row < 0 || row >= rows_.Rows()) return false;
  return ShownNumber(cell(row, 1)).value_or(0) == 1;
}

long CutListRun::rowQuantity(long row) const {
  const std::optional<double> q = ShownNumber(cell(row, layout_.GetQuantityGridCol()));
  // Text in the quantity cell raises an error instead of passing as 0, which would make a part
  // look finished. Callers run inside a guard or catch it themselves.
  if (!q) throw vb::Error(13, "Type mismatch", screen::frmMainCQ);
  return vb::CLng(*q);
}

bool CutListRun::partRowSelected(long row) const {
  return row > 0 && row < rows_.Rows() && rows_.Selected(static_cast<int>(row)) && isPartRow(row);
}

void CutListRun::writeQuantity(long row, long quantity) {
  if (!state_.ListIsOpen || !state_.CutListConnection || state_.PartCount == 0 || !isPartRow(row))
    return;
  // One keyed write of the part's row, so that the labels read the count as it is now: the
  // number as the file holds it (a quantity held as text stays a text, one held as a real a
  // real), and only when the key names exactly one row; none raises.
  db::Connection& list = *state_.CutListConnection;
  keyedStatementsFor(list);
  const long id = rowId(row);
  if (list.execute(quantityWrite_, {static_cast<long long>(quantity), id}) != 1)
    throw vb::Error(db::kErrRowNotFound,
                    "The part " + std::to_string(id) + " is no longer in the list.", db::kErrSource);
}

void CutListRun::setRowQuantity(long row, long quantity) {
  setCell(row, layout_.GetQuantityGridCol(), std::to_string(quantity));
}

void CutListRun::UpdateDataBase(long row) {
  if (longWorkRunning() || !isPartRow(row)) return;
  writeQuantity(row, rowQuantity(row));
}

long CutListRun::StackedExtrusions() { return StackedPieces(stackedText_); }

void CutListRun::deferCut(bool button) {
  // The flag remembers which way the cut came in, true for PartCut and false for MainCQPartCut, so
  // that it is repeated the same way. Cuts made during long work are kept in order and not lost.
  deferredCuts_.push_back(button);
  tmrDeferredCuts.setEnabled(true);
}

void CutListRun::applyDeferredCuts() {
  if (longWorkRunning()) return;
  tmrDeferredCuts.setEnabled(false);
  // The list is emptied before the cuts are repeated. If one of them starts long work, the
  // following ones are deferred again into the new list and not added to the one being walked.
  const std::vector<bool> cuts = std::exchange(deferredCuts_, {});
  for (bool button : cuts) button ? PartCut() : MainCQPartCut();
}

void CutListRun::PartCut() {
  if (longWorkRunning()) return deferCut(true);
  if (!state_.SelectedSecOpText.empty()) {
    // The optimise screen steps through the part's secondary operations and calls the part cut
    // when it is done.
    calls_.optimize->DisplaySecondaryOperationsForSinglePart(state_.SelectedSecOpText,
                                                             state_.SelectedPartLength);
    return;
  }
  MainCQPartCut();
}

void CutListRun::MainCQPartCut() {
  if (longWorkRunning()) return deferCut(false);
  guarded([this] {
    const long row = state_.SelectedRow;
    if (!partRowSelected(row)) return;
    // Printed before the count goes down, so the label reads the row with the quantity it had
    // before this cut. A printing error is shown there and does not stop the cut.
    PrintTheLabel(rowId(row));
    const long quantity = rowQuantity(row);
    const Settings& s = services_.settings;
    const bool stacked = s.StackedExtrusionsFeature();
    const long pieces = stacked ? StackedExtrusions() : 1;
    const PartCutCount cut = CountPartCut(quantity, pieces);
    // The file first: a failed write leaves what is shown as the file is.
    writeQuantity(row, cut.left);
    // After the write, so a cut that the file did not take is not counted towards the next sync.
    CountForSync(pieces);
    if (stacked && cut.extra > 0) emit stackedWarning(cut.extra);
    UpdateTotalLength(row, cut.change);
    setRowQuantity(row, cut.left);
    CheckForZeroQuantStrikeThrough(row);
    // When a sync is due the cut ends here: no next move is queued, since the sync may replace the
    // rows it would come from.
    if (s.SingleCutlistMode() && SyncIsDue()) {
      SetSyncAutoContinue(false);
      CHECKFORSYNCFLAG();
      return;
    }
    // Parts left: the same row is handled again, which queues its move for the next piece. None
    // left: the next row with a quantity is looked for.
    if (cut.left > 0)
      DoTheRowHasChanged();
    else
      QuantZeroMove();
    DisplaySelection();
  });
}

void CutListRun::keyedStatementsFor(db::Connection& list) {
  if (quantityWriteList_ == &list) return;
  const std::string table = list.table("tblParts");
  const std::string q = db::quoteIdentifier(list.column(table, layout_.GetQuantityDBName()));
  const std::string key = db::quoteIdentifier(list.column(table, "AutoIDNum"));
  const std::string t = db::quoteIdentifier(table);
  // ?1 is the quantity and ?2 the id. A 4 is stored as '4' where the old value was text and as 4.0
  // where it was real. If two rows share the id, the inner count is 2, no row is changed, and
  // writeQuantity raises its error.
  quantityWrite_ = "UPDATE " + t + " SET " + q + " = CASE typeof(" + q +
                   ") WHEN 'text' THEN CAST(?1 AS TEXT) WHEN 'real' THEN CAST(?1 AS REAL) ELSE ?1 END"
                   " WHERE " + key + " = ?2 AND (SELECT count(*) FROM " + t + " WHERE " + key + " = ?2) = 1";
  partRowRead_ = "SELECT * FROM " + t + " WHERE " + key + " = ?";
  // Noted last: if a name lookup above throws, the statements do not pass as belonging to this
  // list and are built again on the next call.
  quantityWriteList_ = &list;
}

std::optional<db::Recordset> CutListRun::partRow(long autoIdNum) {
  // Read for a label on every cut: the names are looked up once for the list, not on each read.
  keyedStatementsFor(*state_.CutListConnection);
  return db::Recordset::query(state_.CutListConnection, partRowRead_,
                              {static_cast<long long>(autoIdNum)});
}

void CutListRun::PrintTheLabel(long autoIdNum) {
  if (!calls_.printing->LabelPrintingEnabled() || !state_.ListIsOpen || !state_.CutListConnection ||
      longWorkRunning())
    return;
  try {
    // The part's row as the file holds it now.
    if (state_.PartCount > 0 && autoIdNum > 0) {
      std::optional<db::Recordset> part = partRow(autoIdNum);
      calls_.printing->PrintCutQueueLabel(*part, static_cast<int32_t>(autoIdNum),
                                          state_.OpenListBaseName);
    }
  } catch (const vb::Error& e) {
    // The part cut goes on without its label.
    red(e.report("PrintTheLabel Error #: "));
  }
}

void CutListRun::OnScreenLabel(long autoIdNum, long formNumber) {
  Observable<std::string>& label = onScreenLabels_[formNumber == 0 ? 0 : 1];
  try {
    // Blanked before the read, so after an error the operator sees no label instead of the
    // previous part's. A negative id means no part and clears the second label as well.
    label.publish("");
    if (autoIdNum < 0) {
      onScreenLabels_[1].publish("");
      return;
    }
    if (state_.ListIsOpen && state_.CutListConnection && state_.PartCount > 0 && !longWorkRunning()) {
      std::optional<db::Recordset> part = partRow(autoIdNum);
      label.publish(calls_.printing->OnScreenLabelText(*part, static_cast<int32_t>(autoIdNum),
                                                       state_.OpenListBaseName));
    }
  } catch (const vb::Error& e) {
    red(e.report());
  }
}

void CutListRun::stepQuantity(long change) {
  if (longWorkRunning()) return;
  guarded([&] {
    const long row = state_.SelectedRow;
    if (!partRowSelected(row)) return;
    const long quantity = rowQuantity(row);
    const std::optional<long> next = StepQuantity(quantity, change);
    if (!next) return;  // never below 0
    changeRowQuantity(row, quantity, *next);
  });
}

void CutListRun::changeRowQuantity(long row, long quantity, long next) {
  // The file is written first and an error there leaves the screen unchanged. The totals then move
  // by the difference: from 7 to 3 the change is -4.
  writeQuantity(row, next);
  UpdateTotalLength(row, next - quantity);
  setRowQuantity(row, next);
  CheckForZeroQuantStrikeThrough(row);
  DisplaySelection();
}

void CutListRun::SetLineQty(int quantity) {
  if (longWorkRunning()) return;
  guarded([&] {
    const long row = state_.SelectedRow;
    if (!partRowSelected(row)) return;
    changeRowQuantity(row, rowQuantity(row), quantity);
  });
}

void CutListRun::EditQuantity() {
  if (!state_.ListIsOpen || state_.PartCount == 0 || longWorkRunning()) return;
  // Opens the dialog only; the quantity chosen comes back through other methods, which check the
  // selected row themselves.
  if (quantityDialog_) quantityDialog_(state_.SelectedRow);
}

void CutListRun::UpdateQuantity() {
  const Settings& s = services_.settings;
  if (runs_.runSource() != RunSource::CutList || !state_.ListIsOpen || !state_.CutListConnection ||
      state_.PartCount == 0 || longWorkRunning())
    return;
  const long n = state_.CurrentGroupingNum;
  const bool shown = n >= 1 && n <= groupings_.PartGroupingCount();
  // The quantities of the grouping shown as the file holds them now, found by id, and the lines
  // counted, read off the loop against the rows as they stand.
  QuantityQuery query;
  // Without a grouping shown the query keeps an empty selection; the part count is still taken
  // over, but no totals or summary cells are written.
  if (shown) {
    const auto g = groupings_.GetPartGrouping(n);
    query.selectionSQL = g->SelectionSQL();
    query.params = g->SelectionParams();
  }
  query.quantityField = layout_.GetQuantityDBName();
  query.lengthCol = layout_.GetLengthGridCol();
  query.quantityCol = layout_.GetQuantityGridCol();
  const std::shared_ptr<db::Connection> list = state_.CutListConnection;
  // The work reads this copy and not the live rows, which belong to the loop. A refusal returns
  // below with the rows as they were.
  const RunRows before = rows_;
  RecountedQuantities recount;
  if (!offLoop([&] { recount = RecountQuantities(list, query, before); })) return;
  state_.PartCount = recount.partCount;
  if (recount.quantities) {
    // The whole quantity column is replaced at once and one rowsChanged covers the range, instead
    // of a signal per cell.
    rows_.setPartColumn(static_cast<int>(query.quantityCol), recount.quantities);
    for (const auto& [row, struck] : recount.struck) rows_.setStruck(row, struck);
    if (rows_.Rows() > RunRows::kFixedRows) emit rowsChanged(RunRows::kFixedRows, rows_.Rows() - 1);
  }
  const long lengthCol = layout_.GetLengthGridCol();
  if (shown) {
    const auto g = groupings_.GetPartGrouping(n);
    // Totals are set from the recount, not adjusted, so they match the file even if quantities
    // were changed by something other than this run.
    g->setTotalLength(recount.lengthSum);
    g->setTotalQuantity(recount.quantitySum);
    setCell(0, lengthCol, vb::Format(recount.lengthSum, "#,##0.0"));
    setCell(0, layout_.GetQuantityGridCol(),
            vb::Format(static_cast<double>(recount.quantitySum), "#,##0"));
  }
  // The row that fitBar noted before it started the optimiser. It is checked again here, because
  // the rows may be fewer now or the part used up.
  const long saved = state_.SavedSelectedRow;
  if (s.AutoMoveNext()) {
    if (calls_.optimize->ArePartsLeft() && saved > 0 && saved < rows_.Rows() &&
        isPartRow(saved) && rowQuantity(saved) > 0)
      SendNewMove(saved);
    DisplaySelection();
    DisplayTotalQuantityForAllParts();
    CheckForZeroQuantStrikeThrough(saved);
  } else {
    ClearSelectedRow();
    DisplaySelection();
    DisplayTotalQuantityForAllParts();
    CheckForZeroQuantStrikeThrough(0);
  }
}

// ---- Bar length: the keypad, the scanner and the reuse ----

bool CutListRun::listWithRows() const { return state_.PartCount > 0 && state_.ListIsOpen; }

int64_t CutListRun::groupingQuantityLeft() const {
  const long n = state_.CurrentGroupingNum;
  // No grouping shown counts as nothing left, so callers need no test of their own before they
  // refuse a bar.
  if (n < 1 || n > groupings_.PartGroupingCount()) return 0;
  return groupings_.GetPartGrouping(n)->TotalQuantity();
}

void CutListRun::SetUseLength() {
  std::string caption = UseLengthCaption(services_.settings.LastLengthEntered());
  // Each pass turns one CR LF into a plain LF, so "A\r\nB" becomes "A\nB". The loop ends because
  // the replacement cannot form a new pair.
  for (size_t at; (at = caption.find("\r\n")) != std::string::npos;) caption.replace(at, 2, "\n");
  useLengthCaption_.publish(caption);
}

void CutListRun::EnterLength() {
  if (!listWithRows() || longWorkRunning()) return;
  if (groupingQuantityLeft() < 1) {
    if (messages_.queue) messages_.queue(kNoPartsLeft);
    return;
  }
  if (!lengthKeypad_) return;
  const double result =
      lengthKeypad_("Enter the Length of the Bar.", services_.settings.LastLengthEntered());
  // Cancelled, negative, zero or no answer (the program ended under it): the last length stays
  // as it was, and nothing loads.
  if (result == kEntryCancelled || result == kEntryZero || result == 0) return;
  state_.EnteredLengthText = vb::CStr(result);
  // Stored first, because ReUsePreviousLength takes the bar's length from this setting and not
  // from the entered text.
  services_.settings.setLastLengthEntered(vb::Trim(state_.EnteredLengthText));
  SetUseLength();
  ReUsePreviousLength();
}

void CutListRun::UseLength() {
  saveAutoUseLength();
  ReUsePreviousLength();
}

void CutListRun::ProcessManualEntry() {
  guarded([this] {
    const double bar = vb::Val(state_.EnteredLengthText);
    services_.settings.setLastLengthEntered(vb::Trim(state_.EnteredLengthText));
    SetUseLength();
    // KeyTyped gathers scanner keys in this same text, so it is emptied before the next reading
    // can be added to a used length. The length itself is already stored, even if there are no
    // parts to fit.
    state_.EnteredLengthText.clear();
    if (state_.PartCount == 0) return;
    fitBar(bar);
  });
}

void CutListRun::fitBar(double bar) {
  if (services_.settings.OptOnScan()) {
    OptimizeApi& optimize = *calls_.optimize;
    optimize.setClearSpan(bar);
    // The optimiser is told which grouping is shown, and the selected row is saved for
    // UpdateQuantity to go on from afterwards.
    optimize.setMaterialNum(state_.CurrentGroupingNum);
    state_.SavedSelectedRow = state_.SelectedRow;
    bool solution = false;
    std::string message;
    optimize.StartOptimizer(solution, message);
    if (!solution && noFitNotice_) noFitNotice_(message);
    return;
  }
  // An empty range to begin with: if no grouping is shown, the search has no rows and the result
  // is no piece found.
  long first = 0, last = -1;
  const long n = state_.CurrentGroupingNum;
  if (n >= 1 && n <= groupings_.PartGroupingCount()) {
    const auto g = groupings_.GetPartGrouping(n);
    first = std::max<long>(g->FirstRow(), 2);
    last = std::min<long>(g->LastRow(), rows_.Rows() - 1);
  }
  const auto cellOf = [this](long col) {
    // Gives the search a column as a function of the row. No value is returned for a column
    // outside the grid, a row that is no part or a cell that is no number, so such rows can be
    // told from those holding 0.
    return [this, col](long r) -> std::optional<double> {
      if (col < 0 || col >= rows_.Cols() || !isPartRow(r)) return std::nullopt;
      return ShownNumber(cell(r, col));
    };
  };
  const long row = FirstFittingRow(first, last, bar, cellOf(layout_.GetQuantityGridCol()),
                                   cellOf(layout_.GetLengthGridCol()));
  if (row == 0) {
    red(kNoPieceFound);
    return;
  }
  // The old highlight is taken off first, because setCurrentRow does not touch it and two rows
  // would otherwise show as selected.
  if (state_.SelectedRow > 1 && state_.SelectedRow < rows_.Rows()) setSelected(state_.SelectedRow, false);
  setCurrentRow(row);  // the row change selects it and queues its move
  setSelected(row, true);
  CheckForRowChange();
}

void CutListRun::KeyTyped(char key) {
  if (longWorkRunning()) return;
  // Keys are gathered until ScannerKey reports a finished reading; until then nothing else
  // happens.
  if (ScannerKey(key, state_.EnteredLengthText)) ProcessScanner();
}

void CutListRun::ProcessScanner() {
  guarded([this] {
    // Nothing gathered, or a number no reading can be: dropped, and the run goes on.
    const std::optional<int32_t> reading = ScannerReading(state_.EnteredLengthText);
    // Emptied whether or not the reading was usable, so a bad scan does not spoil the next one.
    state_.EnteredLengthText.clear();
    if (!reading) return;
    // The raw reading is turned into a length by the scanner settings. Unlike a keypad entry, a
    // scanned length is not stored here as the last length entered.
    const double bar = services_.settings.ScannerDistance(*reading);
    if (state_.PartCount == 0) return;
    fitBar(bar);
  });
}

void CutListRun::ReUsePreviousLength() {
  if (!listWithRows() || longWorkRunning()) return;
  if (groupingQuantityLeft() < 1) {
    if (messages_.queue) messages_.queue(kNoPartsLeft);
    return;
  }
  const std::string last = services_.settings.LastLengthEntered();
  if (!vb::IsNumeric(last)) {
    if (messages_.queue) messages_.queue(kLastLengthNotANumber);
    return;
  }
  state_.EnteredLengthText = vb::Trim(last);
  // Mode 0 looks for a row to cut from the bar; in other modes the bar goes to the pusher run, and
  // the rows here are not searched.
  if (services_.settings.OptMode() == 0) {
    ProcessManualEntry();
    return;
  }
  PackSawBoardLength(state_.EnteredLengthText);
  // The new bar's LOAD OUT, each asked afresh: the automatic run's first, then the bar's.
  PusherRunApi& pusher = *calls_.pusher;
  if (pusher.AvailableLoadOut() == LoadOutButton::AutoRun) pusher.PressLoadOut();
  if (pusher.AvailableLoadOut() == LoadOutButton::RunningBar) pusher.PressLoadOut();
}

void CutListRun::PackSawBoardLength(const std::string& length) {
  const double bar = vb::Val(length);
  services_.settings.setLastLengthEntered(vb::Trim(length));
  SetUseLength();
  // The caller may pass EnteredLengthText itself as length, as ReUsePreviousLength does. Both then
  // are the same string, so it must be read and stored before this line empties it.
  state_.EnteredLengthText.clear();
  calls_.defecting->RunPusherBoard(bar);
}

}  // namespace tsst::cutlist_run
