#pragma once
// For tests and benchmarks: the cut-list run as the pusher run sees it, over a real parts list
// made from the delivered template and its part groupings (grouping 1 shown), and a run screen
// that notes what it was told.
#include <memory>
#include <string>
#include <vector>

#include "config/services.h"
#include "cutlist/layout.h"
#include "cutlist/part_groupings.h"
#include "platform/fs/paths.h"
#include "platform/vb/vb.h"
#include "pusher/run_screen.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "vadadevoru/api/drive_api.h"

namespace tsst::test {

class GroupingCutList : public CutListRunStandIn {
 public:
  std::shared_ptr<db::Connection> list;
  cutlist::PartGroupings groupings;
  long stacked = 1;
  std::vector<std::string> calls;
  cutlist::Layout layout;

  // The delivered layout in the data folder and a list from the template in C:\Cutlists; false
  // when a file could not be copied.
  bool openTemplateList(Services& services) {
    services.folders.useForTests("C:\\Data", false);
    fs::makeFolder("C:\\Data");
    fs::makeFolder("C:\\Cutlists");
    if (!fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(),
                      services.folders.LayoutDbPath()) ||
        !fs::copyFile((fs::programFolder() / "ManualPartsTemplateDefault.mdb").string(),
                      "C:\\Cutlists\\Job.tdb")) {
      return false;
    }
    list = db::Connection::open("C:\\Cutlists\\Job.tdb", db::Origin::Outside);
    layout.LoadLayoutTable(services.folders.LayoutDbPath());
    layout.ReadLayoutColumns("NONE");
    return true;
  }
  // The list's groupings as it now is.
  void group() { groupings.BuildPartGroupings(list, layout, {}); }
  // One more OAK part of that length and quantity; its AutoIDNum.
  int64_t add(double length, int64_t quantity) {
    list->execute(
        "INSERT INTO tblParts (SEQ_NUM, MATERIAL, PART, LENGTH, QUANTITY) VALUES (?, 'OAK', ?, "
        "?, ?)",
        {++seq, "P" + std::to_string(seq), length, static_cast<long long>(quantity)});
    return list->lastInsertRowid();
  }
  int64_t quantity(int64_t id) {
    return list->scalar("SELECT QUANTITY FROM tblParts WHERE AutoIDNum = ?", {id}).toLong();
  }
  long seq = 0;
  // An automatic run screen is in charge (the pusher run then takes the drive's alarms).
  bool autoRunActive = false;
  bool AutoRunActive() const override { return autoRunActive; }

  std::shared_ptr<db::Connection> DBCon() override { return list; }
  // A typed count beyond a whole 16-bit number raises the overflow, as the run's box does.
  bool stackedOverflows = false;
  long StackedExtrusions() override {
    if (stackedOverflows) throw vb::overflowError();
    return stacked;
  }
  void UpdateQuantity() override { calls.push_back("UpdateQuantity"); }
  void SetSyncAutoContinue(bool f) override { calls.push_back(f ? "Sync True" : "Sync False"); }
  // The grouping the run shows (1 unless a test chooses another).
  long grouping = 1;
  long CurrentPartGroupingNum() override { return grouping; }
  bool PartGroupingSelection(long g, std::string& sql, std::vector<db::Value>& params) override {
    if (g < 1 || g > groupings.PartGroupingCount()) return false;
    sql = groupings.GetPartGrouping(g)->SelectionSQL();
    params = groupings.GetPartGrouping(g)->SelectionParams();
    return true;
  }
};

// A drive that notes each command ("37 20000") and answers as told.
class SendingDrive : public DriveStandIn {
 public:
  using DriveStandIn::SendCommand;
  bool SendCommand(long cmd, std::string& value) override {
    sent.push_back(std::to_string(cmd) + " " + value);
    return answers;
  }
  double CurrentPositionCounts() const override { return counts; }
  bool answers = true;
  double counts = 0;
  std::vector<std::string> sent;
};

// The machine of the pusher tests over the simulators: a travel of 0 to 47 inches, the load
// position 2 inches past the board, the three speeds, no kerf, half an inch of start trim.
inline void pusherMachine(Settings& s) {
  s.setDemoMode(false);
  s.setHiLimit(0, 47);
  s.setLoLimit(0, 0);
  s.setLoadPositionOffset(2);
  s.setDriveSpeed(0, 10);
  s.setFirstMoveSpeed(5);
  s.setLoadSpeed(8);
  s.setSawKerf(0, 0);
  s.setStartTrimIn(0.5);
  s.setFirstFit(false);
  s.setMaxIter(10000);
}

class NotingRunScreen : public PusherRunScreen {
 public:
  std::vector<std::string> calls;
  void SetMoveButton(bool on, int code) override {
    calls.push_back("Move " + std::string(on ? "on " : "off ") + std::to_string(code));
  }
  void EnableLoadOut(int s) override { calls.push_back("LoadOut " + std::to_string(s)); }
  void EnableAutoRunLoadOut(int s) override { calls.push_back("AutoLoadOut " + std::to_string(s)); }
  void EnableAutoRunGoButton(int s) override { calls.push_back("Go " + std::to_string(s)); }
  void ShowManualOp(bool, const std::string&) override { calls.push_back("ManualOp"); }
  void Plot_SawPos(double p) override { calls.push_back("SawPos " + vb::CStr(p)); }
  void Plot_SawDone(int i) override { calls.push_back("SawDone " + std::to_string(i)); }
  void RunComplete(bool c) override { calls.push_back(c ? "Cancelled" : "Complete"); }
  void ShowPositionSent(const std::string& t) override { calls.push_back(t); }
};

}  // namespace tsst::test
