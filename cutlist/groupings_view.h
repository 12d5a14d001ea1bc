#pragma once
// What the part groupings screen shows of the open list's groupings, worked out without a
// window: the grid's texts for each grouping in the chosen length unit, the totals as shown, and
// the tree that nests the sort-item values level by level.
//
// The tree compares the groupings' value lists level by level, so a value that holds a comma is
// one level like any other. Groupings that follow one another and share their leading values
// hang under shared nodes; a grouping whose first value differs from its predecessor's starts a
// new root even when an earlier root has the same text. Every grouping gets its leaf, keyed
// "K" and its number. Without sort items each grouping is a leaf at the top, "Group #(<number>)",
// so that it can still be picked.
#include <cstdint>
#include <string>
#include <vector>

namespace tsst::cutlist {

class Layout;
class PartGroupings;

// The length unit's divisor and the two unit captions for the MetricUnits setting.
struct LengthUnits {
  std::string small, large;  // "Inches"/"Feet" or "mm"/"Meters"
  double largeDivisor = 12;
};
LengthUnits UnitsFor(const std::string& metricUnits);

// "1,234.5": a length in the grid; "1,234": a quantity. Read back as the screen reads them.
std::string GroupLengthText(double totalLength, double divisor);
std::string GroupQuantityText(int64_t quantity);
double ReadShownNumber(const std::string& text);

struct GroupingRow {
  std::vector<std::string> values;  // sort items 1..S
  std::string length;               // in the grid's length column
  std::string quantity;             // in the grid's quantity column
  double shownLength = 0;
  int64_t shownQuantity = 0;
};

struct GroupingsView {
  long sortItems = 0;
  std::vector<std::string> sortItemLabels;  // label of sort item k at k - 1
  std::vector<GroupingRow> rows;            // grouping i at i - 1
  int64_t totalQuantity = 0;                // the groupings' quantities, summed unrounded
};
GroupingsView BuildGroupingsView(const Layout& layout, const PartGroupings& groupings,
                                 double divisor);

struct TreeNodePlan {
  int parent = -1;    // index of the parent in the plan; -1 for a root
  std::string key;    // "K<i>" for a grouping's leaf, else empty
  std::string text;   // Label(value)
  std::string image;  // "done", "notdone" or "item"
};
std::vector<TreeNodePlan> PlanGroupingsTree(const GroupingsView& view);

}  // namespace tsst::cutlist
