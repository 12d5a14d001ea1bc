// The parts criteria applied to a real parts-list database (opened as an outside file) from a
// real copy of the delivered processor database, and the checks of the grid's position lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "parts_processor/editing/to_parts_criteria.h"
#include "platform/db/database.h"
#include "tests/support/scripted_notices.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

namespace stdfs = std::filesystem;

// Machine type 1 with every accessory: everything a criterion can set is allowed.
constexpr CriteriaSwitches kAllOn{true, true, true, true, true};

// One part row as the tests compare it. The position lists stay text, so the two decimals and the
// | separators are checked along with the numbers, and the defaulted equality lets a whole table
// be compared in one expectation.
struct Row {
  bool bGrade, pocketHoles, panel;
  std::string spaceBalls, scribes;
  bool operator==(const Row&) const = default;
};

// Each test works on its own copies of the two databases. copy_file is called without an overwrite
// option and throws when the target exists, so the home folder has to be fresh for each test.
class TOPartsCriteriaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::create_directories(data);
    stdfs::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", data / "PLPDef.mdb");
    stdfs::copy_file(test::builtProgramFolder() / "TOPartsFileTemplateDefault.mdb",
                     data / "List.tdb");
    plpDef = db::Connection::open("C:\\Data\\PLPDef.mdb", db::Origin::Own);
    parts = db::Connection::open("C:\\Data\\List.tdb", db::Origin::Outside);
  }
  // A part row that starts with every flag set and lists in place, so the reset shows.
  void part(const db::Value& name, const db::Value& width, const db::Value& length,
            const std::string& scribes = "1|2") {
    // Name, width and length come as db::Value so that a test can also store a null, which is what
    // db::Value() gives.
    parts->execute("INSERT INTO tblParts (PART, WIDTH, LENGTH, SCRIBES, SPACEBALLS, POCKETHOLES, "
                   "PANEL, B_GRADE) VALUES (?, ?, ?, ?, '9|9', -1, -1, -1)",
                   {name, width, length, scribes});
  }
  void criterion(const std::string& name, bool bGrade, bool pocket, bool panel,
                 double minPanelWidth, double firstBall) {
    // A firstBall of 0 asks for no space balls, and a part must be longer than twice a positive
    // firstBall to get any.
    plpDef->execute("INSERT INTO tblPartsCriteria (Part, B_Grade, Pocket_Holes, Panel, "
                    "Min_Panel_Width, Space_Ball_Loc) VALUES (?, ?, ?, ?, ?, ?)",
                    {name, db::Value(bGrade), db::Value(pocket), db::Value(panel), minPanelWidth,
                     firstBall});
  }
  std::vector<Row> rows() {
    std::vector<Row> out;
    // Ordering by AutoIDNum returns the rows in the order part() added them, so expected rows can
    // be listed in that same order.
    for (auto rs = db::Recordset::query(parts,
                                        "SELECT B_GRADE, POCKETHOLES, PANEL, SPACEBALLS, SCRIBES "
                                        "FROM tblParts ORDER BY AutoIDNum");
         !rs.eof(); rs.moveNext())
      out.push_back(Row{rs.value(0).toBool(), rs.value(1).toBool(), rs.value(2).toBool(),
                        rs.value(3).toText(), rs.value(4).toText()});
    return out;
  }
  TOPartsCriteria::Result apply(const CriteriaSwitches& s) {
    // A new criteria object for each call, so only the databases, the two texts and the boxes
    // carry over from one call to the next. ApplyPartsCriteria may rewrite the texts.
    return TOPartsCriteria(plpDef, s, boxes).ApplyPartsCriteria(parts, texts);
  }

  const stdfs::path data = test::home() / "C" / "Data";
  std::shared_ptr<db::Connection> plpDef, parts;
  // The lengths for a third and a fourth space ball, in that order. The blanks around 48 are there
  // to show that the text comes back trimmed.
  std::array<std::string, 2> texts{" 48 ", "72"};
  test::ScriptedNotices boxes;
};

TEST_F(TOPartsCriteriaTest, EachRuleWithEveryAccessoryOn) {
  // The criterion is written "door" and still has to match "Door" and "DOOR", since letter case
  // does not count in a part name.
  criterion("door", true, true, true, 20, 2);
  criterion("Shelf", false, false, false, 0, 0);
  part("Door", 20, 96);    // panel at the minimum width, four balls
  part("DOOR", 19.9, 60);  // narrower than the minimum, three balls
  part("door", 30, 40);    // two balls
  part("door", 30, 4);     // too short for any ball
  part("door ", 30, 96);   // not trimmed: no criterion
  part("Shelf", 30, 96);   // a criterion that sets nothing
  part("Side", 30, 96);    // no criterion at all
  // A part without a name finds no criterion; it is reset like the others and must not stop the
  // run.
  part(db::Value(), 30, 96);

  ASSERT_EQ(apply(kAllOn), TOPartsCriteria::Result::Applied);
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(texts, (std::array<std::string, 2>{"48", "72"}));  // normal form written back
  const Row reset{false, false, false, "", "1|2"};              // scribing on: scribes kept
  // A list holds the first position and then the gaps, not absolute positions. With a first ball
  // at 2, length 96 leaves 96 - 2 * 2 = 92, and four balls make three gaps of 30.67; length 60
  // leaves 56, two gaps of 28; length 40 leaves one gap of 36. Length 4 is not more than 2 * 2, so
  // its list is empty.
  EXPECT_EQ(rows(), (std::vector<Row>{{true, true, true, "2.00|30.67|30.67|30.67", "1|2"},
                                      {true, true, false, "2.00|28.00|28.00", "1|2"},
                                      {true, true, true, "2.00|36.00", "1|2"},
                                      {true, true, true, "", "1|2"},
                                      reset, reset, reset, reset}));

  // Empty boxes: every part longer than twice the first ball gets exactly two.
  texts = {"", ""};
  ASSERT_EQ(apply(kAllOn), TOPartsCriteria::Result::Applied);
  EXPECT_EQ(texts, (std::array<std::string, 2>{"", ""}));
  // Ball one at 2, ball two 92 further on at 94, which is again 2 from the end of a part 96 long.
  EXPECT_EQ(rows()[0].spaceBalls, "2.00|92.00");
}

TEST_F(TOPartsCriteriaTest, MachineTypeAndAccessoriesLimitWhatCriteriaSet) {
  criterion("Door", true, true, true, 0, 2);
  part("Door", 20, 96);
  struct Case {
    const char* what;
    CriteriaSwitches switches;
    Row expected;
  };
  // By position the switches allow scribes, space balls, B grade, pocket holes and panel. The one
  // criterion asks for everything except scribes, so what a row ends up with is decided by the
  // switches alone.
  const Case cases[] = {
      // Machine type 0, nothing on (the embedded settings): everything reset, scribes emptied.
      {"type 0", {}, {false, false, false, "", ""}},
      {"type 1", {false, false, true, false, true}, {true, false, true, "", ""}},
      {"type 2", {false, false, false, false, true}, {false, false, true, "", ""}},
      {"pocket holes", {false, false, false, true, false}, {false, true, false, "", ""}},
      {"space balls", {false, true, false, false, false},
       {false, false, false, "2.00|30.67|30.67|30.67", ""}},
      {"scribing", {true, false, false, false, false}, {false, false, false, "", "1|2"}},
  };
  for (const auto& c : cases) {
    part("Door", 20, 96);  // a fresh row for each case, flags set and lists filled
    // Leaves only the newest row. The row of the case before has already had its flags and lists
    // changed, so it could not show, for instance, that scribing keeps "1|2".
    parts->execute("DELETE FROM tblParts WHERE AutoIDNum < (SELECT MAX(AutoIDNum) FROM tblParts)");
    texts = {"abc", "72"};  // read only while space balls are on
    if (c.switches.spaceBallsEnabled) texts = {"48", "72"};
    EXPECT_EQ(apply(c.switches), TOPartsCriteria::Result::Applied) << c.what;
    EXPECT_EQ(rows(), std::vector<Row>{c.expected}) << c.what;
    if (!c.switches.spaceBallsEnabled) {
      EXPECT_EQ(texts[0], "abc") << c.what;
    }
  }
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(TOPartsCriteriaTest, ANameIsMatchedAsAValueOnly) {
  // Pasted between quotes into a query, this name would read Part = 'x' OR Part <> 'x', which
  // holds for any name that is not null. Bound as a value it equals only itself, in either letter
  // case, so "Door" and "x" stay without B grade.
  const std::string crafted = "x' OR Part <> 'x";
  criterion(crafted, true, false, false, 0, 0);
  part("Door", 20, 96);
  part(crafted, 20, 96);
  part("X' or part <> 'X", 20, 96);  // the same name in other letters
  part("x", 20, 96);
  ASSERT_EQ(apply(kAllOn), TOPartsCriteria::Result::Applied);
  std::vector<bool> bGrade;
  for (const auto& r : rows()) bGrade.push_back(r.bGrade);
  EXPECT_EQ(bGrade, (std::vector<bool>{false, true, true, false}));
}

TEST_F(TOPartsCriteriaTest, RefusalsAndFailuresLeaveEveryRowAsItWas) {
  criterion("Door", true, true, true, 0, 2);
  part("Door", 20, 96);
  part("Other", 20, 96);
  part("Door", 20, db::Value());  // a length that is no number, met half-way
  part("Door", 20, 50);
  // The state to return to: the flags set and the lists filled by part(), before any criterion was
  // applied.
  const auto before = rows();

  struct Case {
    std::array<std::string, 2> typed;
    TOPartsCriteria::Result result;
    std::string message;
  };
  // The first three pairs of texts are refused for what was typed. The fourth pair is valid, so
  // that run gets as far as the rows and fails on the null length in the third one.
  const Case cases[] = {
      {{"abc", "72"}, TOPartsCriteria::Result::Refused,
       "Length given for extra space balls can not be evaluated as a number, please re-enter."},
      {{"48", "-1"}, TOPartsCriteria::Result::Refused,
       "Length given for extra space balls must be >=0 , please re-enter."},
      {{"72", "48"}, TOPartsCriteria::Result::Refused,
       "Length given for 4 extra space balls must be >= Length given for 3 extra space balls, "
       "please re-enter."},
      {{"48", "72"}, TOPartsCriteria::Result::Failed, "Error: 94, Invalid use of Null"},
  };
  for (const auto& c : cases) {
    boxes.clear();
    texts = c.typed;
    EXPECT_EQ(apply(kAllOn), c.result) << c.message;
    ASSERT_EQ(boxes.texts().size(), 1u);
    // Only the beginning is compared, so a message may go on after the expected words.
    EXPECT_EQ(boxes.texts()[0].substr(0, c.message.size()), c.message);
    if (c.result == TOPartsCriteria::Result::Refused) {
      EXPECT_EQ(texts, c.typed);
    }
    // The first row matches the criterion and comes before the null length, so a change kept from
    // the failed run would show here.
    EXPECT_EQ(rows(), before) << c.message;
  }

  // Without space balls the same rows apply cleanly.
  EXPECT_EQ(apply({false, false, true, true, true}), TOPartsCriteria::Result::Applied);
  // With space balls off the null length no longer stops the run. Scribing is off as well, which
  // is why the scribes are emptied here.
  EXPECT_EQ(rows()[0], (Row{true, true, true, "", ""}));
}

TEST_F(TOPartsCriteriaTest, NoPartsAndNoCriteriaDatabase) {
  {
    EXPECT_EQ(apply(kAllOn), TOPartsCriteria::Result::NoParts);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"There are no parts."});
  }
  // PLPDef could not be opened: the reset alone.
  criterion("Door", true, true, true, 0, 2);
  part("Door", 20, 96);
  // The criterion row exists in plpDef, but a null connection is passed instead, so even with
  // every switch on no flag is set and the run still counts as applied.
  EXPECT_EQ(TOPartsCriteria(nullptr, kAllOn, boxes).ApplyPartsCriteria(parts, texts),
            TOPartsCriteria::Result::Applied);
  EXPECT_EQ(rows(), (std::vector<Row>{{false, false, false, "", "1|2"}}));
}

// Runs the check on plain pairs of texts, without a database or a grid. Rows and columns count
// from 1; column 0 stands for a column that was not found, and row 0 in the result means that no
// row is to be selected.
TEST(PositionCheckTest, FirstFaultyCellAndTexts) {
  // Grid: column 1 LENGTH, column 2 SCRIBES.
  struct Case {
    PositionList which;
    std::vector<std::pair<std::string, std::string>> rows;  // length, list
    int lengthColumn, listColumn;
    PositionCheck::Kind kind;
    int row;
    std::string text;
  };
  using K = PositionCheck::Kind;
  // The operator's words, written out: the heads are checked, not taken from the code.
  const std::string scribeHead = "Error in a Scribes specification in the cell selected. ";
  const std::string ballHead = "Error in a SpaceBalls specification in the cell selected. ";
  // The list entries are added up and compared with the length: "1|2" gives 3 and just fits a part
  // 3 long, while "1|2.5" gives 3.5 and is a fault. The check stops there, so row 2 is reported
  // and the "x" in row 3 is not. An empty list is no fault, but an empty entry as in "1||2" is.
  const Case cases[] = {
      {PositionList::Scribes, {}, 1, 2, K::NoParts, 0, "There are no parts."},
      {PositionList::Scribes, {{"3", ""}}, 0, 0, K::NoLengthColumn, 0,
       "Can't find the length column."},
      {PositionList::Scribes, {{"3", ""}}, 1, 0, K::NoListColumn, 0,
       "Can't find the Scribes column."},
      {PositionList::SpaceBalls, {{"3", ""}}, 1, 0, K::NoListColumn, 0,
       "Can't find the SpaceBalls column."},
      {PositionList::Scribes, {{"3", ""}, {"3", "1|2"}}, 1, 2, K::Clean, 0,
       "No errors found in the Scribes column."},
      {PositionList::SpaceBalls, {{"3", "1|2"}}, 1, 2, K::Clean, 0,
       "No errors found in the SpaceBalls column."},
      {PositionList::Scribes, {{"3", "1|2"}, {"3", "1|2.5"}, {"3", "x"}}, 1, 2, K::Fault, 2,
       scribeHead +
           "The last absolute Scribe position (sum of incremental positions) exceeds the part "
           "length."},
      {PositionList::Scribes, {{"3", "-1"}}, 1, 2, K::Fault, 1,
       scribeHead + "A Scribe Location value is < 0."},
      {PositionList::SpaceBalls, {{"3", ""}, {"3", "1||2"}}, 1, 2, K::Fault, 2,
       ballHead + "A Space Ball location can not be evaluated as a number."},
      {PositionList::SpaceBalls, {{"3", "a"}}, 1, 2, K::Fault, 1,
       ballHead + "A Space Ball location can not be evaluated as a number."},
      {PositionList::Scribes, {{"3", ""}, {"long", "1"}}, 1, 2, K::Failed, 0,
       "Error: 13, Type mismatch"},
  };
  for (const auto& c : cases) {
    const auto result = CheckPositionColumn(
        c.which, static_cast<int>(c.rows.size()), c.lengthColumn, c.listColumn,
        [&](int row, int column) {
          // The check asks for rows from 1 and the vector starts at 0. at() throws on a row
          // outside the list instead of reading past it.
          const auto& r = c.rows.at(static_cast<size_t>(row - 1));
          return column == 1 ? r.first : r.second;
        });
    EXPECT_EQ(result.kind, c.kind) << c.text;
    EXPECT_EQ(result.row, c.row) << c.text;
    EXPECT_EQ(result.text.substr(0, c.text.size()), c.text);
    if (c.kind == K::Fault) {
      EXPECT_EQ(result.column, 2);
      EXPECT_EQ(result.title,
                c.which == PositionList::Scribes ? "Scribe Error" : "SpaceBall Error");
    } else {
      // Only a fault carries a title; the other outcomes, a failure included, leave it unset.
      EXPECT_FALSE(result.title.has_value());
    }
  }
}

}  // namespace
}  // namespace tsst::parts_processor
