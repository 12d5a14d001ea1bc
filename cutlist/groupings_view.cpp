/*
 * Turns part groupings into the texts and the tree plan of the screen. BuildGroupingsView formats
 * each length and quantity, then reads the text back, so that the numbers kept for the screen
 * agree with what the operator sees. PlanGroupingsTree works from that view alone and picks each
 * leaf's image by the read-back quantity.
 */
#include "cutlist/groupings_view.h"

#include <algorithm>

#include "cutlist/layout.h"
#include "cutlist/part_groupings.h"
#include "platform/vb/vb.h"

namespace tsst::cutlist {

// Every setting other than "0", an empty one included, means metric.
LengthUnits UnitsFor(const std::string& metricUnits) {
  if (metricUnits == "0") return {"Inches", "Feet", 12};
  return {"mm", "Meters", 1000};
}

std::string GroupLengthText(double totalLength, double divisor) {
  return vb::Format(totalLength / divisor, "#,##0.0");
}

std::string GroupQuantityText(int64_t quantity) {
  return vb::Format(static_cast<double>(quantity), "#,##0");
}

// Drops the thousands separators before converting, so "1,234.6" gives 1234.6; text that is not a
// number gives 0.
double ReadShownNumber(const std::string& text) {
  std::string plain = text;
  plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
  return vb::IsNumeric(plain) ? vb::CDbl(plain) : 0;
}

GroupingsView BuildGroupingsView(const Layout& layout, const PartGroupings& groupings,
                                 double divisor) {
  GroupingsView view;
  view.sortItems = layout.GetNumSortItems();
  for (long k = 1; k <= view.sortItems; ++k)
    view.sortItemLabels.push_back(layout.GetGridLabel(layout.GetSortItemGridCol(k)));
  const long n = groupings.PartGroupingCount();
  view.rows.reserve(static_cast<size_t>(n));
  for (long i = 1; i <= n; ++i) {
    const auto g = groupings.GetPartGrouping(i);
    GroupingRow row;
    // A grouping may hold a different number of values than the layout has sort items; the smaller
    // count keeps both lookups in range.
    const long values = std::min(view.sortItems, g->NumSortItems());
    for (long k = 1; k <= values; ++k) row.values.push_back(g->SortItemValue(k));
    row.length = GroupLengthText(g->TotalLength(), divisor);
    row.quantity = GroupQuantityText(g->TotalQuantity());
    row.shownLength = ReadShownNumber(row.length);
    row.shownQuantity = static_cast<int64_t>(vb::Round(ReadShownNumber(row.quantity)));
    const int64_t q = g->TotalQuantity();
    // Checked before adding, because signed overflow is undefined; the total stops at INT64_MAX.
    view.totalQuantity = (q > 0 && view.totalQuantity > INT64_MAX - q) ? INT64_MAX
                                                                      : view.totalQuantity + q;
    view.rows.push_back(std::move(row));
  }
  return view;
}

std::vector<TreeNodePlan> PlanGroupingsTree(const GroupingsView& view) {
  std::vector<TreeNodePlan> plan;
  plan.reserve(view.rows.size() * 2);
  std::vector<std::string> previous;
  std::vector<int> levelNode;
  for (size_t j = 0; j < view.rows.size(); ++j) {
    const GroupingRow& row = view.rows[j];
    const std::string key = "K" + std::to_string(j + 1);
    const std::string leafImage = row.shownQuantity < 1 ? "done" : "notdone";
    const std::vector<std::string>& v = row.values;
    if (v.empty()) {
      plan.push_back({-1, key, "Group #(" + std::to_string(j + 1) + ")", leafImage});
      // Forgets the last values, so that the next grouping with values starts from a new root.
      previous.clear();
      continue;
    }
    const size_t last = v.size() - 1;
    levelNode.resize(v.size(), -1);
    // Once a level differs, all deeper levels get new nodes even when their texts match: after
    // Oak/2x4, Pine/2x4 needs its own 2x4 under Pine.
    bool changed = false;
    for (size_t m = 0; m <= last; ++m) {
      // The leaf is always added: two groupings with equal values each keep their own.
      if (m >= previous.size() || previous[m] != v[m] || m == last) changed = true;
      if (!changed) continue;
      const std::string label = m < view.sortItemLabels.size() ? view.sortItemLabels[m] : "";
      TreeNodePlan node{-1, "", label + "(" + v[m] + ")", "item"};
      if (m > 0) node.parent = levelNode[m - 1];
      if (m == last) {
        node.key = key;
        node.image = leafImage;
      }
      // The size before the push is the index this node is about to take.
      levelNode[m] = static_cast<int>(plan.size());
      plan.push_back(std::move(node));
    }
    previous = v;
  }
  return plan;
}

}  // namespace tsst::cutlist
