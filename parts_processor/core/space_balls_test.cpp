// The space-ball thresholds: their check and normal form, the computed positions, and their
// storage in a real copy of the delivered processor database.
#include <gtest/gtest.h>

#include <filesystem>

#include "parts_processor/core/space_balls.h"
#include "platform/db/database.h"
#include "tests/support/scripted_notices.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

constexpr const char* kNotNumber =
    "Length given for extra space balls can not be evaluated as a number, please re-enter.";
// Messages are compared in full, so even the blank before the comma belongs to the expected text.
constexpr const char* kNegative =
    "Length given for extra space balls must be >=0 , please re-enter.";
constexpr const char* kOrder =
    "Length given for 4 extra space balls must be >= Length given for 3 extra space balls, "
    "please re-enter.";

TEST(SpaceBallsTest, ValidatingThresholds) {
  test::ScriptedNotices notices;
  struct Case {
    std::array<std::string, 2> in;
    bool ok;
    std::string message;
    std::array<std::string, 2> out;  // texts after the check
    std::array<double, 2> values;    // checked only when ok
  };
  // Two blank texts both count as 1000000 and pass as equals. An empty three-ball text with 50 for
  // four balls fails the order test, since 1000000 is above 50. In the pair "5" and "1,000" the
  // first text passes and the grouping comma makes the second fail.
  for (const Case& c : {
           Case{{"", "  "}, true, "", {"", ""}, {1000000, 1000000}},
           Case{{" 0050 ", "80.50"}, true, "", {"50", "80.5"}, {50, 80.5}},
           Case{{"50", ""}, true, "", {"50", ""}, {50, 1000000}},
           Case{{"50", "50"}, true, "", {"50", "50"}, {50, 50}},
           Case{{"0", "0"}, true, "", {"0", "0"}, {0, 0}},
           Case{{"60", "50"}, false, kOrder, {"60", "50"}, {}},
           Case{{"", "50"}, false, kOrder, {"", "50"}, {}},
           Case{{"-1", "50"}, false, kNegative, {"-1", "50"}, {}},
           Case{{"50", "-1"}, false, kNegative, {"50", "-1"}, {}},
           // The first faulty text ends the check: the second is not examined (nor normalised).
           Case{{"abc", " 007 "}, false, kNotNumber, {"abc", " 007 "}, {}},
           Case{{"5", "1,000"}, false, kNotNumber, {"5", "1,000"}, {}},
       }) {
    auto texts = c.in;
    // No case expects -7, so a passing case proves that both numbers were written by the check.
    std::array<double, 2> values{-7, -7};
    std::string message;
    EXPECT_EQ(ValidateExtraSpaceBalls(texts, values, message, notices), c.ok)
        << c.in[0] << "/" << c.in[1];
    // The message starts empty, so this also shows that a passing check leaves it alone.
    EXPECT_EQ(message, c.message) << c.in[0] << "/" << c.in[1];
    EXPECT_EQ(texts, c.out) << c.in[0] << "/" << c.in[1];
    if (c.ok) {
      EXPECT_EQ(values, c.values) << c.in[0] << "/" << c.in[1];
    }
  }
  EXPECT_TRUE(notices.shown().empty());  // a refusal is the caller's to show
}

TEST(SpaceBallsTest, ComputedPositions) {
  test::ScriptedNotices notices;
  struct Case {
    double length, first;
    std::array<double, 2> thresholds;
    const char* expected;
  };
  // Length 60 lies between the thresholds 50 and 80, so the third ball goes midway between 10 and
  // 50, at 30, and the increments are 10, 20 and 20. With both thresholds at 50 the four-ball test
  // wins, and the span from 5 to 45 is split into three gaps of 13.33. The value 0.125 is exact in
  // binary, so its case tests the rounding rule itself and no representation error.
  for (const Case& c : {
           Case{100, 10, {50, 80}, "10.00|26.67|26.67|26.67"},
           Case{60, 10, {50, 80}, "10.00|20.00|20.00"},
           Case{40, 10, {50, 80}, "10.00|20.00"},
           Case{20, 10, {50, 80}, ""},     // first ball at the middle
           Case{100, 0, {50, 80}, ""},     // no first location
           Case{100, -5, {50, 80}, ""},
           Case{50, 5, {50, 50}, "5.00|13.33|13.33|13.33"},  // equal thresholds: four balls
           Case{80, 10, {50, 80}, "10.00|20.00|20.00|20.00"},  // at the threshold itself
           Case{5000, 10, {1000000, 1000000}, "10.00|4980.00"},
           Case{3, 0.5, {1000000, 1000000}, "0.50|2.00"},  // a leading zero below 1
           // Halves away from zero: 0.125 + 0.25 of a 2-decimal increment.
           Case{10.25, 0.125, {1000000, 1000000}, "0.13|10.00"},
           Case{999999, 1000.5, {1000000, 1000000}, "1000.50|997998.00"},  // no grouping
       }) {
    EXPECT_EQ(ComputeSpaceBallPositions(c.length, c.first, c.thresholds, notices), c.expected)
        << c.length << " " << c.first;
  }
  EXPECT_TRUE(notices.shown().empty());
}

class ThresholdStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder must exist before the copy. copy_file is called without an overwrite option and
    // throws if the target is there, so each test has to start without the file.
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", file);
  }
  // Each call opens a fresh connection, so the assertions read what is stored in the database and
  // not what the object under test holds in memory.
  std::shared_ptr<db::Connection> open() { return db::Connection::open(path, db::Origin::Own); }
  db::Value stored(const std::string& key) {
    return open()->scalar("SELECT SettingValue FROM tblSettings WHERE SettingName = ?", {key});
  }
  // Counting tells a missing row from a row whose value is NULL.
  long rows(const std::string& key) {
    return static_cast<long>(
        open()->scalar("SELECT COUNT(*) FROM tblSettings WHERE SettingName = ?", {key}).toLong());
  }

  // Both names mean the same database: this one serves the filesystem calls, the drive-letter form
  // below is what the class is given.
  const std::filesystem::path file = test::home() / "C" / "Data" / "PLPDef.mdb";
  const std::string path = "C:\\Data\\PLPDef.mdb";
  test::ScriptedNotices boxes;
  // Declared last because it refers to the two members above: the lambda reads path at each load
  // or save, and boxes is held by reference. Members are destroyed in reverse order, so both
  // outlive it.
  SpaceBallThresholds t{[this] { return path; }, boxes};
};

TEST_F(ThresholdStoreTest, LoadTrimsAndSaveWritesOnlyExistingRows) {
  open()->execute("UPDATE tblSettings SET SettingValue = ' 60 ' WHERE SettingName = 'ExtraSpaceBalls3'");
  // A NULL value has to load as an empty text, just as a missing row does further down.
  open()->execute("UPDATE tblSettings SET SettingValue = NULL WHERE SettingName = 'ExtraSpaceBalls4'");
  // Without this text the later check for "" would also pass if loading left old texts in place.
  t.setExtraSpaceBallLength(2, "stale");
  t.LoadExtraSpaceBalls();
  EXPECT_EQ(t.count(), 2);
  EXPECT_EQ(t.ExtraSpaceBallLength(1), "60");
  EXPECT_EQ(t.ExtraSpaceBallLength(2), "");

  // Writes are unchecked; saving trims them.
  t.setExtraSpaceBallLength(1, " abc ");
  t.setExtraSpaceBallLength(2, "75");
  t.SaveExtraSpaceBalls();
  EXPECT_EQ(stored("ExtraSpaceBalls3").toText(), "abc");
  EXPECT_EQ(stored("ExtraSpaceBalls4").toText(), "75");

  // With one row gone, the load must empty text 1 and still read text 2, which shows that the keys
  // are handled independently.
  open()->execute("DELETE FROM tblSettings WHERE SettingName = 'ExtraSpaceBalls3'");
  t.LoadExtraSpaceBalls();
  EXPECT_EQ(t.ExtraSpaceBallLength(1), "");
  EXPECT_EQ(t.ExtraSpaceBallLength(2), "75");
  // A non-empty text gives the save something it could have inserted; the count of 0 shows it did
  // not.
  t.setExtraSpaceBallLength(1, "10");
  t.SaveExtraSpaceBalls();
  EXPECT_EQ(rows("ExtraSpaceBalls3"), 0);
  EXPECT_TRUE(boxes.texts().empty());
  // The index error reaches the caller as an exception and does not become a box.
  EXPECT_THROW(t.ExtraSpaceBallLength(3), vb::Error);
}

TEST_F(ThresholdStoreTest, AFailedLoadIsShownAndLeavesTheTextsEmpty) {
  // Set beforehand so that the empty text after the failed load proves the clearing happens before
  // the database is opened.
  t.setExtraSpaceBallLength(1, "40");
  std::filesystem::remove(file);
  t.LoadExtraSpaceBalls();
  EXPECT_EQ(t.ExtraSpaceBallLength(1), "");
  ASSERT_EQ(boxes.texts().size(), 1u);
  // rfind with position 0 matches at the start only, so this tests the prefix and leaves the
  // database's own wording open.
  EXPECT_EQ(boxes.texts()[0].rfind("Error: ", 0), 0u);
  t.SaveExtraSpaceBalls();  // shown again, nothing created
  EXPECT_EQ(boxes.texts().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace tsst::parts_processor
