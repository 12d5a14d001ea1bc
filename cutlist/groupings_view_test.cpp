// What the part groupings screen shows, worked out without a window.
#include "cutlist/groupings_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsst::cutlist {
namespace {

using Strings = std::vector<std::string>;

// Builds a view by hand with just the fields the tree planning reads. A grouping without a given
// quantity gets 1, so its leaf is "notdone".
GroupingsView viewOf(const Strings& labels, const std::vector<Strings>& values,
                     const std::vector<int64_t>& quantities = {}) {
  GroupingsView v;
  v.sortItems = static_cast<long>(labels.size());
  v.sortItemLabels = labels;
  for (size_t i = 0; i < values.size(); ++i) {
    GroupingRow r;
    r.values = values[i];
    r.shownQuantity = i < quantities.size() ? quantities[i] : 1;
    v.rows.push_back(r);
  }
  return v;
}

// Each node as "parent-index:key:text:image".
Strings shape(const std::vector<TreeNodePlan>& plan) {
  // Parents appear as plan indexes, so comparing these strings also checks the order of the nodes.
  Strings out;
  for (const auto& n : plan)
    out.push_back(std::to_string(n.parent) + ":" + n.key + ":" + n.text + ":" + n.image);
  return out;
}

// Each case pairs a view with its full expected plan. In the case with the repeated root, Pine is
// node 3, so K3 hangs under 3; the second Oak follows Pine and therefore opens a new root at index
// 5, the parent of K4. In the first case the quantity 0 turns K2 into "done".
TEST(GroupingsTree, ShapesByLevel) {
  const struct {
    const char* name;
    GroupingsView view;
    Strings nodes;
  } cases[] = {
      {"one sort item: a flat list of keyed leaves",
       viewOf({"Material"}, {{"Oak"}, {"Pine"}, {"Oak"}}, {1, 0, 5}),
       {"-1:K1:Material(Oak):notdone", "-1:K2:Material(Pine):done", "-1:K3:Material(Oak):notdone"}},
      {"two sort items, with a repeated root after another",
       viewOf({"Material", "Size"}, {{"Oak", "2x4"}, {"Oak", "2x6"}, {"Pine", "2x4"}, {"Oak", "2x8"}}),
       {"-1::Material(Oak):item", "0:K1:Size(2x4):notdone", "0:K2:Size(2x6):notdone",
        "-1::Material(Pine):item", "3:K3:Size(2x4):notdone", "-1::Material(Oak):item",
        "5:K4:Size(2x8):notdone"}},
      {"three levels: a change at the middle level opens a new branch below the shared root",
       viewOf({"M", "T", "W"}, {{"Oak", "1", "2"}, {"Oak", "1", "3"}, {"Oak", "2", "3"}}),
       {"-1::M(Oak):item", "0::T(1):item", "1:K1:W(2):notdone", "1:K2:W(3):notdone",
        "0::T(2):item", "4:K3:W(3):notdone"}},
      {"a comma in a value is one level, so both groupings keep their leaves",
       viewOf({"Material", "Size"}, {{"Oak,Red", "2x4"}, {"Oak", "Red,2x4"}}),
       {"-1::Material(Oak,Red):item", "0:K1:Size(2x4):notdone", "-1::Material(Oak):item",
        "2:K2:Size(Red,2x4):notdone"}},
      {"equal values: the second grouping still gets its leaf",
       viewOf({"Material", "Size"}, {{"Oak", "2x4"}, {"Oak", "2x4"}}),
       {"-1::Material(Oak):item", "0:K1:Size(2x4):notdone", "0:K2:Size(2x4):notdone"}},
      {"values compare case-sensitively",
       viewOf({"Material"}, {{"Oak"}, {"OAK"}}),
       {"-1:K1:Material(Oak):notdone", "-1:K2:Material(OAK):notdone"}},
      {"no sort items: one leaf per grouping at the top",
       viewOf({}, {{}, {}}, {0, 3}),
       {"-1:K1:Group #(1):done", "-1:K2:Group #(2):notdone"}},
      {"no groupings", viewOf({"Material"}, {}), {}},
  };
  for (const auto& c : cases) {
    // Adds the case's name to a failure message. EXPECT_EQ does not stop the test, so the
    // remaining cases still run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shape(PlanGroupingsTree(c.view)), c.nodes);
  }
}

// Checks the formatting, the way back from text to number, and the choice of units.
TEST(GroupingsTexts, LengthsQuantitiesAndUnits) {
  // One decimal is kept and rounded: 1234.56 becomes 1,234.6.
  EXPECT_EQ(GroupLengthText(1234.56, 1), "1,234.6");
  // The format keeps a digit on both sides of the point, so a tiny length still shows as 0.0 and
  // not as an empty text.
  EXPECT_EQ(GroupLengthText(0.04, 1), "0.0");
  // 120 inches divided by 12 are 10 feet; below, 1500 mm divided by 1000 are 1.5 metres.
  EXPECT_EQ(GroupLengthText(120, 12), "10.0");
  EXPECT_EQ(GroupLengthText(1500, 1000), "1.5");
  EXPECT_EQ(GroupQuantityText(1234567), "1,234,567");
  EXPECT_EQ(GroupQuantityText(0), "0");
  // Reading back gives the rounded number that was shown, 1234.6, and not the 1234.56 it came
  // from.
  EXPECT_DOUBLE_EQ(ReadShownNumber("1,234.6"), 1234.6);
  EXPECT_DOUBLE_EQ(ReadShownNumber("1,234,567"), 1234567);
  EXPECT_EQ(UnitsFor("0").small, "Inches");
  EXPECT_EQ(UnitsFor("0").large, "Feet");
  EXPECT_EQ(UnitsFor("0").largeDivisor, 12);
  EXPECT_EQ(UnitsFor("1").small, "mm");
  EXPECT_EQ(UnitsFor("1").large, "Meters");
  // Any text but "0" selects the metric units.
  EXPECT_EQ(UnitsFor("anything").largeDivisor, 1000);
}

}  // namespace
}  // namespace tsst::cutlist
