#include "cutlist/parts_display_settings.h"

#include <gtest/gtest.h>

#include "config/services.h"
#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"

namespace tsst::cutlist {
namespace {

TEST(PartsDisplayRules, RenumberingKeepsTheColumnsOneToN) {
  struct Case {
    int from, to;
    std::vector<int> after;  // by grid position, before the rows are ordered
  };
  const Case cases[] = {
      {7, 3, {1, 2, 4, 5, 6, 7, 3, 8}},  // the former 3 to 6 become 4 to 7
      {5, 2, {1, 3, 4, 5, 2, 6, 7, 8}},
      {2, 6, {1, 6, 2, 3, 4, 5, 7, 8}},  // down: the ones in between move up
      {1, 8, {8, 1, 2, 3, 4, 5, 6, 7}},
      {8, 1, {2, 3, 4, 5, 6, 7, 8, 1}},
      {4, 4, {1, 2, 3, 4, 5, 6, 7, 8}},  // the same number again changes nothing
      {4, 9, {1, 2, 3, 4, 5, 6, 7, 8}},  // beyond the rows: nothing
  };
  for (const Case& c : cases) {
    std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7, 8};
    RenumberColumns(numbers, c.from, c.to);
    EXPECT_EQ(numbers, c.after) << c.from << " -> " << c.to;
  }
}

TEST(PartsDisplayRules, LabelsMustBePresentAndUnique) {
  auto rows = [](std::vector<std::string> labels) {
    std::vector<DisplayRow> out;
    for (auto& l : labels) out.push_back({0, "X", 1, true, l});
    return out;
  };
  struct Case {
    std::vector<std::string> labels;
    GridCheck expected;
  };
  const Case cases[] = {
      {{"qty", " Length ", "mat"}, GridCheck::Ok},
      {{"QTY", "   ", "MAT"}, GridCheck::MissingLabel},
      {{"QTY", "", "QTY"}, GridCheck::MissingLabel},  // a missing label is reported first
      {{"Oak", " OAK  ", "PINE"}, GridCheck::DuplicateLabel},  // case and end blanks do not count
      {{"A B", "AB"}, GridCheck::Ok},
  };
  for (const Case& c : cases) {
    auto r = rows(c.labels);
    EXPECT_EQ(CheckGrid(r), c.expected) << c.labels[0] << "," << c.labels[1];
  }
  auto r = rows({" qty ", "Length"});
  CheckGrid(r);
  EXPECT_EQ(r[0].label, "QTY");
  EXPECT_EQ(r[1].label, "LENGTH");
}

TEST(PartsDisplayRules, OnlyQuantityAndLengthMustBeShown) {
  for (const char* n : {"QUANTITY", " quantity ", "Length"}) EXPECT_TRUE(MustBeShown(n)) << n;
  for (const char* n : {"QTY", "LENGTHS", "", "ORIG_QTY"}) EXPECT_FALSE(MustBeShown(n)) << n;
}

// The column names offered, and so stored, are the layout's own or NONE; a stored name that is
// not among them is shown as the list's first entry, and nothing outside the lists is stored.
TEST(PartsDisplayRules, OnlyNamesOfTheLayoutAreStored) {
  const std::string db = (test::home() / "Layout.mdb").string();
  ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(), db));
  Services services;
  Settings& s = services.settings;
  s.InitProfileDiagramSettings();
  s.setCQOrderBy("x\" desc; DROP TABLE tblParts; --");
  s.setCQOrderBy2("width");
  s.setBarLengthDBName("Nowhere");
  PartsDisplaySettings settings;
  settings.Open(db);
  ASSERT_EQ(settings.OrderByChoices().size(), 27u);
  EXPECT_EQ(settings.OrderBy2Choices().front(), "NONE");
  ListChoice c = settings.CurrentChoice(s);
  EXPECT_EQ(c.orderBy, 0);
  EXPECT_EQ(settings.OrderBy2Choices()[static_cast<size_t>(c.orderBy2)], "WIDTH");
  EXPECT_EQ(c.barLength, 0);
  settings.StoreListSettings(s, c);
  EXPECT_EQ(s.CQOrderBy(), "SEQ_NUM");
  EXPECT_EQ(s.CQOrderBy2(), "WIDTH");
  EXPECT_EQ(s.BarLengthDBName(), "NONE");
  // An index outside a list keeps that setting.
  c.orderBy = 99;
  c.profile = -1;
  s.setProfileDiagramDBName("PART");
  settings.StoreListSettings(s, c);
  EXPECT_EQ(s.CQOrderBy(), "SEQ_NUM");
  EXPECT_EQ(s.ProfileDiagramDBName(), "PART");

  // A layout without grid rows offers no first order: the setting is kept.
  db::Connection::open(db, db::Origin::Own)->execute("UPDATE tblLayout SET GridCol = 0");
  settings.Open(db);
  EXPECT_TRUE(settings.OrderByChoices().empty());
  settings.StoreListSettings(s, settings.CurrentChoice(s));
  EXPECT_EQ(s.CQOrderBy(), "SEQ_NUM");
  EXPECT_EQ(s.CQOrderBy2(), "NONE");
}

}  // namespace
}  // namespace tsst::cutlist
