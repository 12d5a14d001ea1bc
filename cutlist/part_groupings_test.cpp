#include "cutlist/part_groupings.h"
#include "cutlist/profile_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"
#include "tests/support/vb_error.h"

namespace tsst::cutlist {
namespace {

using db::Value;
using test::errorNumber;

struct Line {
  Value material;
  Value width;
  Value thickness;
  Value length;
  Value quantity;
  Value uf1 = "";
};

class PartGroupingsTest : public ::testing::Test {
  // Public: the table of failing builds changes the list through them.
 public:
  void SetUp() override {
    layoutPath = (test::home() / "Layout.mdb").string();
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(), layoutPath));
    fs::makeFolder("C:\\Cutlists");
    listPath = "C:\\Cutlists\\list.tdb";
    ASSERT_TRUE(
        fs::copyFile((fs::programFolder() / "ManualPartsTemplateDefault.mdb").string(), listPath));
    list = db::Connection::open(listPath, db::Origin::Outside);
    loadLayout();
  }

  // The stock definition: (DBName, Type) in their order.
  void stockDefinition(const std::vector<std::pair<std::string, std::string>>& items) {
    auto conn = db::Connection::open(layoutPath, db::Origin::Own);
    conn->execute("UPDATE tblLayout SET SortItem = 0, SortOrder = 0");
    int order = 1;
    for (const auto& [name, type] : items) {
      conn->execute("UPDATE tblLayout SET SortItem = -1, SortOrder = ?, Type = ? WHERE DBName = ?",
                    {order++, type, name});
    }
    loadLayout();
  }
  void loadLayout() {
    layout.LoadLayoutTable(layoutPath);
    layout.ReadLayoutColumns("NONE");
  }

  void add(const std::vector<Line>& lines) {
    for (const Line& l : lines) {
      list->execute(
          "INSERT INTO tblParts (SEQ_NUM, MATERIAL, WIDTH, THICKNESS, LENGTH, QUANTITY, UF_1)"
          " VALUES (?, ?, ?, ?, ?, ?, ?)",
          {++seq, l.material, l.width, l.thickness, l.length, l.quantity, l.uf1});
    }
  }

  void build(const ProfileDiagramSettings& profile = {}) {
    if (offLoop)
      ASSERT_TRUE(groupings.BuildPartGroupingsOffLoop(list, layout, profile));
    else
      groupings.BuildPartGroupings(list, layout, profile);
  }

  // The lines a grouping's bound selection finds.
  int64_t selected(const cTypeMaterial& g) {
    return list->scalar("SELECT COUNT(*) FROM tblParts WHERE " + g.SelectionSQL(),
                        g.SelectionParams())
        .toLong();
  }

  std::string layoutPath;
  std::string listPath;
  std::shared_ptr<db::Connection> list;
  Layout layout;
  PartGroupings groupings;
  int seq = 0;
  bool offLoop = false;  // built as the station builds it: off the loop
};

TEST_F(PartGroupingsTest, AnEmptyListHasNoGroupings) {
  build();
  EXPECT_EQ(groupings.PartGroupingCount(), 0);
  EXPECT_EQ(errorNumber([&] { groupings.GetPartGrouping(1); }), 5);
}

// One Text field holding OAK and PINE in five lines: two groupings in the order of the field,
// each with the totals of its own lines; a line with quantity 0 belongs and adds nothing.
TEST_F(PartGroupingsTest, OneTextFieldGroupsAndTotalsItsLines) {
  add({{"PINE", 3.5, 0.75, 24.5, 2},
       {"OAK", 3.5, 0.75, 10.25, 4},
       {"PINE", 3.5, 0.75, 30, 0},
       {"OAK", 3.5, 0.75, 12, 1},
       {"PINE", 3.5, 0.75, 6.125, 3}});
  build();
  ASSERT_EQ(groupings.PartGroupingCount(), 2);
  auto oak = groupings.GetPartGrouping(1);
  auto pine = groupings.GetPartGrouping(2);
  EXPECT_EQ(oak->NumSortItems(), 1);
  EXPECT_EQ(oak->SortItemValue(1), "OAK");
  EXPECT_EQ(oak->TotalLength(), 10.25 * 4 + 12 * 1);
  EXPECT_EQ(oak->TotalQuantity(), 5);
  EXPECT_EQ(pine->SortItemValue(1), "PINE");
  EXPECT_EQ(pine->TotalLength(), 24.5 * 2 + 30 * 0 + 6.125 * 3);
  EXPECT_EQ(pine->TotalQuantity(), 5);
  EXPECT_EQ(oak->FilterSQL(), "MATERIAL = 'OAK' ");
  EXPECT_EQ(oak->TypeSQL(), "Select LENGTH, QUANTITY, Seq_Num from tblParts WHERE MATERIAL = 'OAK' ");
  EXPECT_EQ(selected(*oak), 2);
  EXPECT_EQ(selected(*pine), 3);
  // The builder leaves the grid rows and the picture alone.
  EXPECT_EQ(oak->HeaderRow(), 0);
  EXPECT_EQ(oak->FirstRow(), 0);
  EXPECT_EQ(oak->LastRow(), 0);
  EXPECT_EQ(oak->ProfileDiagramStatus(), kProfileNotConfigured);
  EXPECT_EQ(oak->ProfileDiagramFileName(), "");
  EXPECT_EQ(oak->ProfileDiagramFilePath(), "");
  EXPECT_EQ(errorNumber([&] { oak->SortItemValue(2); }), 9);
  EXPECT_EQ(errorNumber([&] { groupings.GetPartGrouping(0); }), 5);
  EXPECT_EQ(errorNumber([&] { groupings.GetPartGrouping(3); }), 5);

  groupings.ResetPartGroupings();
  EXPECT_EQ(groupings.PartGroupingCount(), 0);
}

// Totals that would pass the largest count stay at it (they used to wrap: undefined behaviour),
// and so do negative ones at the smallest.
TEST_F(PartGroupingsTest, TotalsSaturateAtTheLargestCount) {
  const int64_t big = 9000000000000000000LL;
  add({{"OAK", 3.5, 0.75, 10, Value(static_cast<long long>(big))},
       {"OAK", 3.5, 0.75, 12, Value(static_cast<long long>(big))},
       {"OAK", 3.5, 0.75, 14, 1},
       {"PINE", 3.5, 0.75, 10, Value(static_cast<long long>(-big))},
       {"PINE", 3.5, 0.75, 10, Value(static_cast<long long>(-big))},
       {"WALNUT", 3.5, 0.75, 10, Value(static_cast<long long>(big))},
       {"WALNUT", 3.5, 0.75, 10, -2}});
  build();
  ASSERT_EQ(groupings.PartGroupingCount(), 3);
  EXPECT_EQ(groupings.GetPartGrouping(1)->TotalQuantity(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(groupings.GetPartGrouping(2)->TotalQuantity(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(groupings.GetPartGrouping(3)->TotalQuantity(), big - 2);
}

// Text, Long and Double fields with empty values, letter case, quotes and doubles that print
// alike: every line falls in exactly one grouping, the groupings come in the order of the fields,
// and their key texts are distinct.
TEST_F(PartGroupingsTest, TextLongAndDoubleFieldsWithEmptyValuesAndQuotes) {
  stockDefinition({{"MATERIAL", "Text"}, {"WIDTH", "Long"}, {"THICKNESS", "Double"}});
  const Value null;
  add({{"x' OR 'a'='a", 3, 0.75, 7, 1},
       {"oak", 3, 0.75, 10, 2},
       {null, 3, 0.75, 11, 1},
       {"D'ARCY", 3, 0.1 + 0.2, 12, 1},
       {"OAK", null, 0.75, 13, 1},
       {"", 3, 0.75, 14, 3},
       {"D'ARCY", 3, 0.3, 15, 1},
       {"OAK", 3, 0.75, 16, 1},
       {"OAK", null, 0.75, 17, 2}});
  build();

  struct Expected {
    std::vector<std::string> values;
    std::string filter;
    double totalLength;
    int64_t totalQuantity;
    int64_t lines;
  };
  const std::vector<Expected> expected = {
      {{"", "3", "0.75"}, "MATERIAL = '' AND WIDTH = 3 AND THICKNESS = 0.75 ", 11 + 14 * 3, 4, 2},
      {{"D'ARCY", "3", "0.3"}, "MATERIAL = 'D''ARCY' AND WIDTH = 3 AND THICKNESS = 0.3 ", 15, 1, 1},
      {{"D'ARCY", "3", "0.3"},
       "MATERIAL = 'D''ARCY' AND WIDTH = 3 AND THICKNESS = 0.30000000000000004 ", 12, 1, 1},
      {{"OAK", "", "0.75"}, "MATERIAL = 'OAK' AND WIDTH IS NULL AND THICKNESS = 0.75 ",
       13 + 17 * 2, 3, 2},
      {{"oak", "3", "0.75"}, "MATERIAL = 'oak' AND WIDTH = 3 AND THICKNESS = 0.75 ", 10 * 2 + 16,
       3, 2},
      {{"x' OR 'a'='a", "3", "0.75"},
       "MATERIAL = 'x'' OR ''a''=''a' AND WIDTH = 3 AND THICKNESS = 0.75 ", 7, 1, 1},
  };
  ASSERT_EQ(groupings.PartGroupingCount(), static_cast<long>(expected.size()));
  int64_t lines = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const Expected& e = expected[i];
    auto g = groupings.GetPartGrouping(static_cast<long>(i + 1));
    ASSERT_EQ(g->NumSortItems(), 3);
    for (long v = 1; v <= 3; ++v) EXPECT_EQ(g->SortItemValue(v), e.values[v - 1]);
    EXPECT_EQ(g->FilterSQL(), e.filter);
    EXPECT_EQ(g->TypeSQL(), "Select LENGTH, QUANTITY, Seq_Num from tblParts WHERE " + e.filter);
    EXPECT_EQ(g->TotalLength(), e.totalLength);
    EXPECT_EQ(g->TotalQuantity(), e.totalQuantity);
    EXPECT_EQ(selected(*g), e.lines);
    lines += selected(*g);
  }
  EXPECT_EQ(lines, 9);

  // A rebuild gives the same keys, so a reader finds its grouping again.
  auto before = groupings.GetPartGrouping(4);
  before->setTotalQuantity(99);
  build();
  EXPECT_EQ(groupings.GetPartGrouping(4)->FilterSQL(), before->FilterSQL());
  EXPECT_EQ(groupings.GetPartGrouping(4)->TotalQuantity(), 3);
  EXPECT_EQ(before->TotalQuantity(), 99);
}

// A stock field whose type is neither "Long" nor "Double" (a type written in other letters, or
// one the station does not know) still tells one stock from another: it is compared as text, so
// no line is counted in two groupings.
TEST_F(PartGroupingsTest, AFieldOfAnotherTypeIsComparedAsText) {
  stockDefinition({{"MATERIAL", "text"}, {"WIDTH", "Currency"}});
  add({{"OAK", 3, 0.75, 10, 1}, {"OAK", 4, 0.75, 20, 1}, {"OAK", 3, 0.75, 30, 1}});
  build();
  ASSERT_EQ(groupings.PartGroupingCount(), 2);
  auto three = groupings.GetPartGrouping(1);
  auto four = groupings.GetPartGrouping(2);
  EXPECT_EQ(three->FilterSQL(), "MATERIAL = 'OAK' AND WIDTH = '3' ");
  EXPECT_EQ(four->FilterSQL(), "MATERIAL = 'OAK' AND WIDTH = '4' ");
  EXPECT_EQ(three->TotalLength(), 40);
  EXPECT_EQ(four->TotalLength(), 20);
  EXPECT_EQ(selected(*three), 2);
  EXPECT_EQ(selected(*four), 1);
}

// A failed build leaves the collection empty and hands the error to the caller; a reader's
// grouping from the build before stays as it was.
TEST_F(PartGroupingsTest, ABuildErrorLeavesTheCollectionEmpty) {
  struct Case {
    const char* name;
    std::function<void(PartGroupingsTest&)> change;
    ProfileDiagramSettings profile;
    int error;
  };
  const std::vector<Case> cases = {
      {"no stock-definition item", [](PartGroupingsTest& t) { t.stockDefinition({}); }, {}, 3001},
      {"stock field missing from the list",
       [](PartGroupingsTest& t) {
         auto conn = db::Connection::open(t.layoutPath, db::Origin::Own);
         conn->execute("UPDATE tblLayout SET DBName = 'NO_SUCH' WHERE DBName = 'MATERIAL'");
         t.loadLayout();
       },
       {}, db::kErrItemNotFound},
      {"profile field missing from the list", [](PartGroupingsTest&) {},
       {"NO_SUCH", "C:\\ProfileDiagrams\\", "JPG"}, db::kErrItemNotFound},
      {"a Long value that is no number",
       [](PartGroupingsTest& t) {
         t.stockDefinition({{"MATERIAL", "Text"}, {"WIDTH", "Long"}});
         t.add({{"OAK", "wide", 0.75, 10, 1}});
       },
       {}, 13},
      {"a line without a length",
       [](PartGroupingsTest& t) { t.add({{"OAK", 3, 0.75, Value(), 1}}); }, {}, 94},
      {"a line without a quantity",
       [](PartGroupingsTest& t) { t.add({{"PINE", 3, 0.75, 10, Value()}}); }, {}, 94},
  };
  for (const Case& c : cases)
    for (bool off : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (off ? " off the loop" : ""));
      SetUp();
      offLoop = off;
      add({{"OAK", 3, 0.75, 10, 2}});
      build();
      ASSERT_EQ(groupings.PartGroupingCount(), 1);
      auto held = groupings.GetPartGrouping(1);
      c.change(*this);
      EXPECT_EQ(errorNumber([&] { build(c.profile); }), c.error);
      EXPECT_EQ(groupings.PartGroupingCount(), 0);
      EXPECT_EQ(held->SortItemValue(1), "OAK");
      EXPECT_EQ(held->TotalLength(), 20);
    }
}

TEST_F(PartGroupingsTest, ProfilePictureStates) {
  stockDefinition({{"MATERIAL", "Text"}});
  fs::makeFolder("C:\\ProfileDiagrams");
  test::writeText(test::home() / "C" / "ProfileDiagrams" / "OAK-1.jpg", "picture");
  add({{"A", 1, 1, 10, 1, "  oak<-1>: "},  // cleaned to "oak-1"; the file differs in case only
       {"A", 1, 1, 10, 1, "other"},        // the first line decides
       {"B", 1, 1, 10, 1, " *?| "},
       {"C", 1, 1, 10, 1, "pine"},
       {"D", 1, 1, 10, 1, Value()},
       {"D", 1, 1, 10, 1, "oak-1"}});
  const ProfileDiagramSettings profile{"UF_1", "C:\\ProfileDiagrams\\", "JPG"};
  build(profile);
  struct Expected {
    long status;
    std::string name;
    std::string path;
  };
  const std::vector<Expected> expected = {
      {kProfileFileFound, "oak-1", "C:\\ProfileDiagrams\\oak-1.JPG"},
      {kProfileNoName, "No File Name", ""},
      {kProfileFileMissing, "pine", "C:\\ProfileDiagrams\\pine.JPG"},
      {kProfileNoName, "No File Name", ""},
  };
  ASSERT_EQ(groupings.PartGroupingCount(), 4);
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i + 1);
    auto g = groupings.GetPartGrouping(static_cast<long>(i + 1));
    EXPECT_EQ(g->ProfileDiagramStatus(), expected[i].status);
    EXPECT_EQ(g->ProfileDiagramFileName(), expected[i].name);
    EXPECT_EQ(g->ProfileDiagramFilePath(), expected[i].path);
  }
  EXPECT_EQ(groupings.GetPartGrouping(1)->TypeSQL(),
            "Select LENGTH, QUANTITY, Seq_Num,UF_1 from tblParts WHERE MATERIAL = 'A' ");

  build();  // no profile field configured
  EXPECT_EQ(groupings.GetPartGrouping(1)->ProfileDiagramStatus(), kProfileNotConfigured);
  EXPECT_EQ(groupings.GetPartGrouping(1)->ProfileDiagramFileName(), "");
}

TEST_F(PartGroupingsTest, TheBuildOffTheLoopGivesTheSameCollection) {
  add({{"PINE", 3.5, 0.75, 24.5, 2}, {"OAK", 3.5, 0.75, 10.25, 4}, {"OAK", 3.5, 0.75, 12, 1}});
  build();
  PartGroupings onLoop = groupings;
  groupings.ResetPartGroupings();
  offLoop = true;
  build();
  ASSERT_EQ(groupings.PartGroupingCount(), onLoop.PartGroupingCount());
  for (long i = 1; i <= onLoop.PartGroupingCount(); ++i) {
    auto a = onLoop.GetPartGrouping(i);
    auto b = groupings.GetPartGrouping(i);
    EXPECT_EQ(b->SortItemValue(1), a->SortItemValue(1));
    EXPECT_EQ(b->TotalLength(), a->TotalLength());
    EXPECT_EQ(b->TotalQuantity(), a->TotalQuantity());
    EXPECT_EQ(b->SelectionSQL(), a->SelectionSQL());
  }
}

// Picture names come from the list: only ordinary files inside the picture folder, links
// resolved, of a sensible size, count as found, and the groupings' state agrees.
TEST_F(PartGroupingsTest, ProfilePicturesOnlyInsideTheirFolder) {
  namespace stdfs = std::filesystem;
  const stdfs::path dir = test::home() / "C" / "ProfileDiagrams";
  stdfs::create_directories(dir / "sub.JPG");
  test::writeText(dir / "real.JPG", "picture");
  test::writeText(test::home() / "C" / "secret.JPG", "not a profile");
  stdfs::create_symlink(test::home() / "C" / "secret.JPG", dir / "escape.JPG");
  stdfs::create_symlink(dir / "real.JPG", dir / "alias.JPG");
  test::writeText(dir / "huge.JPG", "");
  stdfs::resize_file(dir / "huge.JPG", kMaxProfilePictureBytes + 1);
  const std::string folder = "C:\\ProfileDiagrams\\";
  const struct {
    const char* path;
    bool opens;
  } cases[] = {
      {"C:\\ProfileDiagrams\\real.JPG", true},
      {"C:\\PROFILEDIAGRAMS\\REAL.jpg", true},  // case as Windows ignores it
      {"C:\\ProfileDiagrams\\alias.JPG", true},  // a link that stays inside
      {"C:\\ProfileDiagrams\\escape.JPG", false},
      {"C:\\ProfileDiagrams\\..\\secret.JPG", false},
      {"C:\\ProfileDiagrams\\sub.JPG", false},
      {"C:\\ProfileDiagrams\\huge.JPG", false},
      {"C:\\ProfileDiagrams\\none.JPG", false},
      {"D:\\ProfileDiagrams\\real.JPG", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ProfilePictureFile(folder, c.path).has_value(), c.opens);
  }
  stockDefinition({{"MATERIAL", "Text"}});
  add({{"A", 1, 1, 10, 1, "escape"}, {"B", 1, 1, 10, 1, "real"}});
  build({"UF_1", folder, "JPG"});
  EXPECT_EQ(groupings.GetPartGrouping(1)->ProfileDiagramStatus(), kProfileFileMissing);
  EXPECT_EQ(groupings.GetPartGrouping(2)->ProfileDiagramStatus(), kProfileFileFound);
}

}  // namespace
}  // namespace tsst::cutlist
