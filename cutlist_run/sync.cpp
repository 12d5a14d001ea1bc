/*
 * Counts work until a sync falls due, then carries the sync out as a chain of short steps on a
 * one-shot timer, and separately plans how edited sync settings may be saved. StartSync arms the
 * timer, each tick enters DoSyncStep, and step either re-arms it for the following number or
 * finishes at once. SyncBusy spans the whole chain and keeps a second one from starting. Settings
 * are read anew in each step, so a change made between ticks takes effect in the same sync.
 */
#include "cutlist_run/sync.h"

#include <cmath>

#include "config/settings.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/host/termination.h"
#include "platform/process/process.h"
#include "platform/vb/vb.h"

namespace tsst::cutlist_run {

namespace {
constexpr int kLastStep = 7;
// 1 << 20 is 1,048,576 characters; an item that straddles the cut is shown shortened.
constexpr size_t kLogShownMax = 1 << 20;  // a log larger than this shows its beginning
}  // namespace

bool SyncFileExists(const std::string& path) {
  const std::optional<fs::stdfs::path> p = fs::mapPath(path);
  if (!p || path.empty()) return false;
  // With the error code overload a failed lookup gives false instead of throwing.
  std::error_code ec;
  return fs::stdfs::exists(fs::resolveNoCase(*p), ec) && !ec;
}

// The separator is kept so that logPath can append the name directly: "C:\Sync\TSSync.exe" gives
// "C:\Sync\".
std::string SyncFolderOfPath(const std::string& path) {
  const size_t i = path.find_last_of("\\/");
  return i == std::string::npos ? std::string() : path.substr(0, i + 1);
}

// The colon rules out drive forms such as "C:x". ".." is refused anywhere in the name, so "a..b"
// fails too. Step 2 deletes the file so named, which is why the test is strict.
bool IsBareFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string RunProgramAndWait(const std::string& path) {
  const std::optional<fs::stdfs::path> mapped = fs::mapPath(path);
  // Preset so that a path that can't be mapped, where the launcher is never asked, reports a file
  // not found.
  proc::StartFailure failure = proc::StartFailure::NotFound;
  std::unique_ptr<proc::Program> program;
  if (mapped) {
    const fs::stdfs::path file = fs::resolveNoCase(*mapped);
    program = proc::launcher().start(file.string(), file.parent_path().string(), failure);
  }
  if (!program) {
    switch (failure) {
      case proc::StartFailure::NotFound: return "The file was not found.";
      case proc::StartFailure::AccessDenied: return "Access denied.";
      case proc::StartFailure::NotAProgram: return "No program is associated with this kind of file.";
      default: return "An unexpected error occured.";
    }
  }
  // The loop runs (drive reports, timers, buttons) until the program's end is signalled, or the
  // station's own: the program is then left running, its end awaited no longer.
  while (!program->finished() && !programEnding())
    host().pumpUntil([&] { return program->finished(); }, -1);
  // Also reached when the station's end cut the wait short, so the caller must check
  // programEnding() itself. The program's exit code is not looked at; step 4 judges the run by the
  // log.
  return "";
}

// Each round consumes at least a delimiter or reaches the end, so the loop terminates. "a,,b"
// gives "a", "" and "b", while a comma that ends the text adds no empty item after it.
std::vector<std::string> ReadDelimitedItems(const std::string& text) {
  std::vector<std::string> items;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= n) break;
    std::string item;
    if (text[i] == '"') {
      ++i;
      while (i < n && text[i] != '"') item += text[i++];
      // For "q"x,y the x is skipped and the items are q and y. A quote left open takes the rest of
      // the text, commas and line ends included.
      if (i < n) ++i;  // the closing quote; what follows up to the delimiter is dropped
      while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') ++i;
    } else {
      while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') item += text[i++];
      while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    }
    items.push_back(item);
    if (i < n && text[i] == ',') {
      ++i;
    } else {
      // A line's end: CR LF, CR or LF; blank lines give no item.
      if (i < n && text[i] == '\r') ++i;
      if (i < n && text[i] == '\n') ++i;
      while (i < n && (text[i] == '\r' || text[i] == '\n')) ++i;
    }
  }
  return items;
}

// Settings are held by reference and must outlive this object. The tick callback captures this, so
// the object must stay where it is while the timer can fire.
modSync::modSync(Settings& settings, SyncRun run) : settings_(settings), run_(std::move(run)) {
  tmrSyncStep.setEnabled(false);
  tmrSyncStep.setOnTick([this] { DoSyncStep(); });
}

void modSync::CountForSync(long count) {
  // Summed in 64 bits so the range test sees the true value: 2147483642 + 10 throws before the
  // store and leaves the count at 2147483642.
  const int64_t sum = static_cast<int64_t>(SyncCount) + count;
  if (sum > INT32_MAX || sum < INT32_MIN) throw vb::Error(6, "Overflow", "modSync.CountForSync");
  SyncCount = static_cast<int32_t>(sum);
  // The count grows even while the mode is off, so a later call with 0 can make a sync due once
  // the mode is on. This test only raises the flag; lowering it is left to ResetSyncCount and
  // SetSyncDue.
  if (settings_.SingleCutlistFeature() && settings_.SingleCutlistMode() &&
      SyncCount >= settings_.NumParts())
    SyncDueFlag = true;
}

void modSync::ResetSyncCount() {
  SyncCount = 0;
  SyncDueFlag = false;
}

void modSync::StartSync() {
  if (SyncBusy) return;
  SyncBusy = true;
  ResetSyncCount();
  SyncStepNumber = 1;
  if (screen_) screen_->Display(AutoContinueAfterSync);
  tmrSyncStep.setEnabled(true);
}

// A program path without a folder yields the bare name, which SyncFileExists rejects as relative,
// so step 2 deletes nothing and step 3 reports the program missing.
std::string modSync::logPath() const {
  const std::string name = settings_.ErrorLogFile();
  if (!IsBareFileName(name)) return {};
  return SyncFolderOfPath(settings_.SyncEXEPath()) + name;
}

void modSync::DoSyncStep() {
  // Stopped before the step runs, because step 3 keeps the event loop going and a further tick
  // would enter the machine again.
  tmrSyncStep.setEnabled(false);
  if (screen_) screen_->ShowStep(SyncStepNumber);
  try {
    step(SyncStepNumber);
  } catch (const vb::Error& e) {
    SyncBusy = false;
    ResetSyncCount();
    if (screen_) screen_->ShowFailure(e.report());
    // Set directly, with the timer left off: the resets of the last step are already done above.
    // The automatic continuation keeps its setting.
    SyncStepNumber = kLastStep;
  } catch (const std::exception& e) {
    SyncBusy = false;
    ResetSyncCount();
    if (screen_) screen_->ShowFailure(std::string("Error: ") + e.what());
    SyncStepNumber = kLastStep;
  }
}

void modSync::step(int n) {
  auto next = [this](int to) {
    SyncStepNumber = to;
    if (to == kLastStep) {
      // The last step runs within the same tick, so ShowStep never gets 7 and a failure message
      // stays on screen.
      step(kLastStep);
      return;
    }
    tmrSyncStep.setEnabled(true);
  };
  switch (n) {
    case 1:
      SyncBusy = true;
      // Drops whatever was counted between StartSync and this first tick.
      ResetSyncCount();
      if (run_.closeList) run_.closeList();
      next(2);
      return;
    case 2: {
      const std::string log = logPath();
      if (log.empty()) {
        // A log name that is not a bare file name could name any file: nothing is deleted.
        if (screen_)
          screen_->ShowFailure("The error log name \"" + settings_.ErrorLogFile() +
                               "\" (Config.ini ErrorLogFile) must be a file name without a "
                               "folder. Nothing was deleted.");
        next(kLastStep);
        return;
      }
      // The old log must go before the program starts, since step 4 takes any log it finds as a
      // failure of this run.
      if (SyncFileExists(log) && !fs::deleteFile(log))
        throw vb::Error(75, "The old error log " + log + " could not be deleted.", "modSync");
      next(3);
      return;
    }
    case 3: {
      const std::string exe = settings_.SyncEXEPath();
      if (!SyncFileExists(exe)) {
        if (screen_) screen_->ShowProgramMissing(exe);
        next(kLastStep);
        return;
      }
      const std::string result = RunProgramAndWait(exe);
      // The station ends while the program runs: nothing of its work is read or written.
      if (programEnding()) {
        // The chain stops here without reaching the last step, so the busy flag has to be cleared
        // by hand.
        SyncBusy = false;
        return;
      }
      if (!result.empty()) {
        if (screen_) screen_->ShowFailure(result);
        next(kLastStep);
        return;
      }
      next(4);
      return;
    }
    case 4: {
      const std::string log = logPath();
      if (!log.empty() && SyncFileExists(log)) {
        const std::optional<std::string> text = fs::readFile(fs::mapPathOrInvalid(log));
        if (!text) throw vb::Error(75, "The error log " + log + " could not be read.", "modSync");
        const std::vector<std::string> items = ReadDelimitedItems(text->substr(0, kLogShownMax));
        if (screen_) screen_->ShowLog(items, settings_.ErrorLogFile());
        next(kLastStep);
        return;
      }
      // No log means the program succeeded.
      next(5);
      return;
    }
    case 5: {
      const std::string list = settings_.TSPartsDB();
      if (!SyncFileExists(list)) {
        if (screen_) screen_->ShowListMissing(list);
        next(kLastStep);
        return;
      }
      // An unset callback counts as opened.
      if (run_.openSingleList && !run_.openSingleList()) {
        if (screen_) screen_->ShowFailure("The parts list " + list + " could not be opened.");
        next(kLastStep);
        return;
      }
      SyncStepNumber = 6;
      tmrSyncStep.setEnabled(true);
      return;
    }
    case 6:
      if (screen_) screen_->Hide();
      ResetSyncCount();
      // Cleared before the callback below, so code it reaches sees no sync running and may start
      // one.
      SyncBusy = false;
      if (AutoContinueAfterSync) {
        // The continuation serves one successful sync; it is cleared before use, and failures
        // never get here.
        SetSyncAutoContinue(false);
        if (run_.reUsePreviousLength) run_.reUsePreviousLength();
      }
      return;
    case kLastStep:
      ResetSyncCount();
      SyncBusy = false;
      return;
    default:
      return;
  }
}

// Changes no settings, only describes the save. A missing program blocks it only if the mode was
// on and stays on; when the mode is being switched on, the plan goes through with pathChanged
// false.
SyncSettingsSave PlanSyncSettingsSave(const Settings& s, const SyncSettingsEntry& e) {
  SyncSettingsSave plan;
  const bool mode = s.SingleCutlistMode();
  plan.modeChanged = mode != e.enable;
  plan.newMode = plan.modeChanged ? e.enable : mode;
  if (plan.newMode) {
    if (SyncFileExists(e.exePath)) {
      plan.pathChanged = e.exePath != s.SyncEXEPath();
    } else if (!plan.modeChanged) {
      plan.exeNotFound = true;
      return plan;
    }
  }
  // The number at the start of each text, rounded half to even; 0 when there is none.
  auto whole = [](const std::string& text, int16_t& out) {
    const double v = std::nearbyint(vb::Val(text));
    // Written as a negated range test so that a NaN is refused too. Rounding comes first: 32767.4
    // passes as 32767, 32767.5 becomes 32768 and is refused.
    if (!(v >= INT16_MIN && v <= INT16_MAX)) return false;
    out = static_cast<int16_t>(v);
    return true;
  };
  if (!whole(e.partsText, plan.numParts)) {
    plan.refusal = kSyncPartsTooLarge;
    return plan;
  }
  if (!whole(e.cleanupText, plan.cleanup)) {
    plan.refusal = kSyncCleanupTooLarge;
    return plan;
  }
  // Filled in only once both numbers pass, so a refused plan carries an empty path.
  plan.exePath = e.exePath;
  return plan;
}

}  // namespace tsst::cutlist_run
