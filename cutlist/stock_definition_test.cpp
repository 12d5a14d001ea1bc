/*
 * Checks on a real layout database that a move or shift with nothing to do returns false and
 * leaves both lists as they were. The test opens a fresh copy of the default layout, brings the
 * chosen list to two entries, takes a snapshot of both lists and runs the refused calls through
 * one table against it. Two calls that succeed close the test. Apply is not called, so the choice
 * stays in memory.
 */
#include "cutlist/stock_definition.h"

#include <gtest/gtest.h>

#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"

namespace tsst::cutlist {
namespace {

std::string layoutCopy() {
  std::string to = (test::home() / "Layout.mdb").string();
  EXPECT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(), to));
  return to;
}

std::vector<std::string> labels(const std::vector<FieldEntry>& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(e.label);
  return out;
}

// Moves and shifts that have nothing to do change neither list.
TEST(StockDefinitionRules, MovesWithNothingToDoChangeNothing) {
  StockDefinition def;
  def.Open(layoutCopy());
  ASSERT_EQ(labels(def.stockDef()), std::vector<std::string>{"MATERIAL"});
  ASSERT_TRUE(def.MoveLeftToRight(0));  // LENGTH, the first available field
  ASSERT_EQ(labels(def.stockDef()), (std::vector<std::string>{"MATERIAL", "LENGTH"}));
  const auto left = def.possibles(), right = def.stockDef();
  struct Case {
    const char* what;
    bool (StockDefinition::*op)(int);
    int selected;
  };
  // With n entries the last valid index is n - 1, so n is the smallest index past the list.
  const int n = static_cast<int>(left.size());
  const Case cases[] = {
      {"> with no selection", &StockDefinition::MoveLeftToRight, -1},
      {"> past the list", &StockDefinition::MoveLeftToRight, n},
      {"< with no selection", &StockDefinition::MoveRightToLeft, -1},
      {"Shift Up on the first", &StockDefinition::ShiftUp, 0},
      {"Shift Up with no selection", &StockDefinition::ShiftUp, -1},
      {"Shift Down on the last", &StockDefinition::ShiftDown, 1},
      {"Shift Down with no selection", &StockDefinition::ShiftDown, -1},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE((def.*c.op)(c.selected)) << c.what;
    EXPECT_EQ(def.possibles(), left) << c.what;
    EXPECT_EQ(def.stockDef(), right) << c.what;
  }
  EXPECT_TRUE(def.ShiftDown(0));
  EXPECT_EQ(labels(def.stockDef()), (std::vector<std::string>{"LENGTH", "MATERIAL"}));
  // After the shift MATERIAL stands at index 1.
  EXPECT_TRUE(def.MoveRightToLeft(1));
  EXPECT_EQ(def.possibles().back().label, "MATERIAL");  // back to the end of the list
}

}  // namespace
}  // namespace tsst::cutlist
