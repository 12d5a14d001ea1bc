// The optimise screen's rules without a window, on a real parts list.
#include "cutlist/optimise_rules.h"

#include <gtest/gtest.h>

#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"
#include "tests/support/vb_error.h"

namespace tsst::cutlist {
namespace {

TEST(OptimiseRulesTest, MoveTextHasThreeDecimalsALeadingZeroAndTheOffset) {
  struct Case {
    double offset, length;
    const char* text;
  } cases[] = {{0, 24.125, "REG1=24.125"}, {0, 0.5, "REG1=0.500"}, {0, -0.5, "REG1=-0.500"},
               {1.25, 10, "REG1=11.250"},  {0, 1234.56789, "REG1=1234.568"},
               {0, 304.79999999999995, "REG1=304.800"}};
  for (const auto& c : cases) EXPECT_EQ(MoveText(c.offset, c.length), c.text) << c.length;
}

TEST(OptimiseRulesTest, SecondaryOperationPositions) {
  using V = std::vector<double>;
  EXPECT_EQ(SecondaryOperationPositions("10|20", 100, true), (V{90, 70}));
  EXPECT_EQ(SecondaryOperationPositions("10|20", 100, false), (V{90, 80}));
  // Elements that are not numbers are skipped; blanks around a number are not.
  EXPECT_EQ(SecondaryOperationPositions("10||x| 20 |\"5\"", 100, true), (V{90, 70}));
  EXPECT_EQ(SecondaryOperationPositions("", 100, true), V{});
}

TEST(OptimiseRulesTest, StackedCountIsAtLeastOneAndNeedsTheFeature) {
  EXPECT_EQ(StackedCount(true, 3), 3);
  EXPECT_EQ(StackedCount(true, 0), 1);
  EXPECT_EQ(StackedCount(true, -2), 1);
  EXPECT_EQ(StackedCount(false, 3), 1);
}

class GetPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string layoutPath = (test::home() / "Layout.mdb").string();
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(), layoutPath));
    fs::makeFolder("C:\\Cutlists");
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "ManualPartsTemplateDefault.mdb").string(),
                             "C:\\Cutlists\\l.tdb"));
    list = db::Connection::open("C:\\Cutlists\\l.tdb", db::Origin::Outside);
    layout.LoadLayoutTable(layoutPath);
    layout.ReadLayoutColumns("NONE");
  }
  void add(const std::string& material, double length, long long quantity) {
    list->execute("INSERT INTO tblParts (SEQ_NUM, MATERIAL, LENGTH, QUANTITY) VALUES (?, ?, ?, ?)",
                  {++seq, material, length, quantity});
  }
  const cTypeMaterial& grouping(const std::string& material) {
    groupings.BuildPartGroupings(list, layout, {});
    for (long i = 1; i <= groupings.PartGroupingCount(); ++i)
      if (groupings.GetPartGrouping(i)->SortItemValue(1) == material)
        return *groupings.GetPartGrouping(i);
    throw std::runtime_error("no grouping " + material);
  }

  std::shared_ptr<db::Connection> list;
  Layout layout;
  PartGroupings groupings;
  long long seq = 0;
};

TEST_F(GetPartsTest, OffersWholeStacksShortestFirstWithoutWrapping) {
  add("OAK", 40, 7);
  add("OAK", 20, 2);
  add("OAK", 20, 5);
  add("OAK", 30, 0);
  add("OAK", 50, 5000000000LL);  // beyond 16 and 32 bits
  add("O'AK", 10, 9);           // a quote in the grouping's value is only a value
  {
    PartsForBar p = GetParts(list, layout, grouping("OAK"), 1, 0.125);
    EXPECT_EQ(p.parts.size(), 4u);
    ASSERT_EQ(p.subParts.NumLengths(), 3);
    EXPECT_EQ(p.subParts.PartLength(1), 20);
    EXPECT_EQ(p.subParts.Quantity(1), 7);
    EXPECT_EQ(p.subParts.CutLength(1), 20.125);
    EXPECT_EQ(p.subParts.Quantity(3), 5000000000LL);
    EXPECT_TRUE(p.readError.empty());
  }
  {
    // Stacks of 3: the 2 is not read, 5 gives one stack, 7 two, 5e9 a third of it.
    PartsForBar p = GetParts(list, layout, grouping("OAK"), 3, 0.125);
    EXPECT_EQ(p.parts.size(), 3u);
    ASSERT_EQ(p.subParts.NumLengths(), 3);
    EXPECT_EQ(p.subParts.Quantity(1), 1);
    EXPECT_EQ(p.subParts.Quantity(2), 2);
    EXPECT_EQ(p.subParts.Quantity(3), 1666666666LL);
  }
  EXPECT_EQ(GetParts(list, layout, grouping("O'AK"), 1, 0).parts.size(), 1u);
}

TEST_F(GetPartsTest, AWriteBackIsOneTransactionAndTheBookFollowsOnlyASuccess) {
  add("OAK", 40, 7);
  PartsForBar p = GetParts(list, layout, grouping("OAK"), 2, 0);
  PartCutBook book(list, layout, p.parts);
  const int64_t id = p.parts[0].autoId;
  book.Cut(id, 2);
  EXPECT_EQ(book.Quantity(id), 5);
  EXPECT_EQ(list->scalar("SELECT QUANTITY FROM tblParts").toLong(), 5);
  book.Cut(-1, 2);  // a secondary-operation row: nothing
  EXPECT_EQ(list->scalar("SELECT QUANTITY FROM tblParts").toLong(), 5);
  // The part gone from the file: an error, and the book keeps what the file had.
  list->execute("DELETE FROM tblParts");
  EXPECT_THROW(book.Cut(id, 2), vb::Error);
  EXPECT_EQ(book.Quantity(id), 5);
  EXPECT_TRUE(book.PartsLeft());
}

TEST_F(GetPartsTest, PartCutWritesOnlyARowItsPartNumberNamesAlone) {
  // AutoIDNum declared INTEGER PRIMARY KEY DESC is no row id and may hold 1.4, which the screen's
  // part numbers (whole numbers) show as 1: cutting it used to lower row 1. A part is written by
  // its key as stored, and only when its number names it alone.
  list->execute("DROP TABLE tblParts");
  list->execute("CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY DESC, SEQ_NUM INTEGER,"
                " QUANTITY INTEGER, MATERIAL TEXT, LENGTH REAL)");
  list->execute("INSERT INTO tblParts VALUES (1, 1, 7, 'OAK', 40), (1.4, 2, 3, 'OAK', 30),"
                " (5, 3, 2, 'OAK', 20), (6.5, 4, 4, 'ASH', 20)");
  auto quantities = [&] {
    return list->scalar("SELECT group_concat(QUANTITY) FROM (SELECT QUANTITY FROM tblParts"
                        " ORDER BY SEQ_NUM)").toText();
  };
  PartsForBar oak = GetParts(list, layout, grouping("OAK"), 1, 0);
  ASSERT_EQ(oak.parts.size(), 3u);
  PartCutBook book(list, layout, oak.parts);
  book.Cut(5, 1);
  EXPECT_EQ(quantities(), "7,3,1,4");
  // Rows 1 and 1.4 both show as part 1: which one was cut cannot be told.
  EXPECT_EQ(test::errorNumber([&] { book.Cut(1, 1); }), db::kErrNotUpdatable);
  EXPECT_EQ(quantities(), "7,3,1,4");
  // 6.5 alone in its grouping: written by its own key.
  PartsForBar ash = GetParts(list, layout, grouping("ASH"), 1, 0);
  PartCutBook ashBook(list, layout, ash.parts);
  ashBook.Cut(ash.parts[0].autoId, 1);
  EXPECT_EQ(quantities(), "7,3,1,3");
}

TEST_F(GetPartsTest, QuantitiesAndLengthsAreTheNumbersStoredWhateverTheirDeclaredType) {
  // Declared BOOLEAN, 12 used to read as True (-1): no piece was offered, the grouping's totals
  // were -1 and PART CUT wrote -2.
  list->execute("DROP TABLE tblParts");
  list->execute("CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY, SEQ_NUM INTEGER,"
                " QUANTITY BOOLEAN, MATERIAL TEXT, LENGTH BOOLEAN)");
  list->execute("INSERT INTO tblParts VALUES (1, 1, 12, 'OAK', 30), (2, 2, -1, 'ASH', 20)");
  const cTypeMaterial& oak = grouping("OAK");
  EXPECT_EQ(oak.TotalQuantity(), 12);
  EXPECT_EQ(oak.TotalLength(), 360);
  PartsForBar p = GetParts(list, layout, oak, 1, 0);
  ASSERT_EQ(p.parts.size(), 1u);
  EXPECT_EQ(p.parts[0].quantity, 12);
  EXPECT_EQ(p.parts[0].length, 30);
  ASSERT_EQ(p.subParts.NumLengths(), 1);
  EXPECT_EQ(p.subParts.Quantity(1), 12);
  PartCutBook book(list, layout, p.parts);
  book.Cut(1, 1);
  EXPECT_EQ(list->scalar("SELECT QUANTITY FROM tblParts WHERE AutoIDNum = 1"), db::Value(11));
  // The optimised rows show the length as stored, and the move is made from it.
  cAllOpt opt;
  opt.setClearSpan(100);
  opt.AddASize(p.subParts.Quantity(1), p.subParts.CutLength(1), p.subParts.PartLength(1), 1);
  opt.FindOptimalSolution();
  ASSERT_TRUE(opt.IsSolution());
  const auto rows = BuildOptimisedRows(list, p, opt, layout, {});
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].cells[static_cast<size_t>(layout.GetLengthGridCol())], "30");
}

}  // namespace
}  // namespace tsst::cutlist
