#pragma once
// For tests and benchmarks: the cut-list run as the pusher run sees it, over a real parts list
// and its part groupings (grouping 1 shown).
#include <memory>
#include <string>
#include <vector>

#include "cutlist/part_groupings.h"
#include "cutlist_run/api/cutlist_run_api.h"

namespace tsst::test {

class GroupingCutList : public CutListRunStandIn {
 public:
  std::shared_ptr<db::Connection> list;
  cutlist::PartGroupings groupings;
  long stacked = 1;
  std::vector<std::string> calls;
  std::shared_ptr<db::Connection> DBCon() override { return list; }
  long StackedExtrusions() override { return stacked; }
  void UpdateQuantity() override { calls.push_back("UpdateQuantity"); }
  void SetSyncAutoContinue(bool f) override { calls.push_back(f ? "Sync True" : "Sync False"); }
  long CurrentPartGroupingNum() override { return 1; }
  bool PartGroupingSelection(long g, std::string& sql, std::vector<db::Value>& params) override {
    if (g < 1 || g > groupings.PartGroupingCount()) return false;
    sql = groupings.GetPartGrouping(g)->SelectionSQL();
    params = groupings.GetPartGrouping(g)->SelectionParams();
    return true;
  }
};

}  // namespace tsst::test
