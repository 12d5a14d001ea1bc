// The parts criteria applied to the working table of a real copy of the delivered processor
// database: the reset pass, switched dimensions and their undoing, reapplying without change,
// processes, invalid parts, scribes and space balls with the accessories on.
#include <gtest/gtest.h>

#include <filesystem>

#include "parts_processor/conversion/parts_criteria.h"
#include "platform/db/database.h"
#include "tests/support/scripted_notices.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

namespace stdfs = std::filesystem;

// Runs the criteria against a database file copied in SetUp. The helpers add lines and criteria,
// apply them and read single cells back; the threshold texts and collected notices live in the
// fixture, so they carry over between runs within one test.
class CriteriaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::create_directories(data);
    stdfs::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", data / "PLPDef.mdb");
    db = db::Connection::open("C:\\Data\\PLPDef.mdb", db::Origin::Own);
  }
  // Process 5, ValidPart 0 and Panel -1 differ from the reset values 1, 1 and 0, so a reset that
  // did not happen shows up.
  void line(const std::string& part, double width, double length, const std::string& scribes = "",
            const std::string& spaceBalls = "") {
    db->execute("INSERT INTO tblPartsFileProcessTemplate (PART, WIDTH, LENGTH, SCRIBES, SPACEBALLS, "
                "Process, ValidPart, Panel) VALUES (?, ?, ?, ?, ?, 5, 0, -1)",
                {part, width, length, scribes, spaceBalls});
  }
  // Calling it again for the same part replaces its row, which is how the tests change their mind
  // between runs. Columns not named here take the table's defaults.
  void criterion(const std::string& part, bool valid, long process, bool switchDims,
                 bool reverse = false, double firstBall = 0) {
    db->execute("INSERT OR REPLACE INTO tblPartsCriteria (Part, Valid_Part, Process, Switch_Dims, "
                "Reverse_Scribes, Space_Ball_Loc) VALUES (?, ?, ?, ?, ?, ?)",
                {part, db::Value(valid), process, db::Value(switchDims), db::Value(reverse), firstBall});
  }
  // The row counts from 0 in ProcessRowID order. The column name is joined into the SQL because a
  // bound parameter can only stand for a value.
  db::Value cell(const std::string& column, long row) {
    return db->scalar("SELECT " + column +
                          " FROM tblPartsFileProcessTemplate ORDER BY ProcessRowID LIMIT 1 OFFSET ?",
                      {row});
  }
  // Without an argument all switches are off. The texts go by reference, so a run that normalises
  // them changes what the next run sees.
  bool apply(CriteriaSwitches s = {}) { return ApplyPartsCriteria(db, s, texts, boxes); }

  const stdfs::path data = test::home() / "C" / "Data";
  std::shared_ptr<db::Connection> db;
  std::array<std::string, 2> texts{"", ""};
  test::ScriptedNotices boxes;
};

TEST_F(CriteriaTest, NoPartsChangesNothing) {
  // Relies on the copied database having no lines in its working table.
  EXPECT_FALSE(apply());
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"There are no parts."}));
}

// One criteria row, "shelf", has to reach both "Shelf" and "SHELF", while "Other" has none and
// takes the reset path.
TEST_F(CriteriaTest, SwitchesAppliedOnceUndoneAndUnknownPartsReset) {
  db->execute("INSERT INTO tblProcesses (AutoID, Description, FileID) VALUES (2, 'EDGE', 'EDG')");
  line("Shelf", 10, 100, "", "1|2");
  line("SHELF", 20, 200);
  line("Other", 30, 300, "", "5|5");
  criterion("shelf", false, 2, true);
  ASSERT_TRUE(apply());
  for (long r : {0L, 1L}) {
    EXPECT_EQ(cell("WIDTH", r).toDouble(), r ? 200 : 100);
    EXPECT_EQ(cell("LENGTH", r).toDouble(), r ? 20 : 10);
    EXPECT_TRUE(cell("Dimensions_Switched", r).toBool());
    EXPECT_FALSE(cell("ValidPart", r).toBool());
    EXPECT_EQ(cell("Process", r).toLong(), 2);
    // Space balls are off, so the stored "1|2" is overwritten with the empty text.
    EXPECT_EQ(cell("SPACEBALLS", r).toText(), "");
  }
  // A part without criteria: the reset values, its size untouched, its space balls emptied.
  EXPECT_EQ(cell("ValidPart", 2).toLong(), 1);
  EXPECT_EQ(cell("Process", 2).toLong(), 1);
  EXPECT_EQ(cell("Panel", 2).toLong(), 0);
  EXPECT_EQ(cell("WIDTH", 2).toDouble(), 30);
  EXPECT_EQ(cell("SPACEBALLS", 2).toText(), "");

  ASSERT_TRUE(apply());  // again, unchanged: nothing exchanged twice
  EXPECT_EQ(cell("WIDTH", 0).toDouble(), 100);
  EXPECT_TRUE(cell("Dimensions_Switched", 0).toBool());

  // Now the row wants unswitched while the line is recorded as switched, so 100 x 10 is exchanged
  // back to 10 x 100.
  criterion("Shelf", true, 1, false);
  ASSERT_TRUE(apply());
  EXPECT_EQ(cell("WIDTH", 0).toDouble(), 10);
  EXPECT_EQ(cell("LENGTH", 0).toDouble(), 100);
  EXPECT_FALSE(cell("Dimensions_Switched", 0).toBool());
  EXPECT_TRUE(cell("ValidPart", 0).toBool());
  EXPECT_TRUE(boxes.texts().empty());
  // Sorted by description, not by id, so process 2 comes first.
  EXPECT_EQ(SetProcessDropDown(db), "#2;EDGE|#1;STANDARD");
}

TEST_F(CriteriaTest, ScribesAndSpaceBallsWithTheAccessoriesOn) {
  line("Rail", 5, 100, "10|0|20");
  line("Post", 5, 60);
  criterion("Rail", true, 1, false, true, 10);
  criterion("Post", true, 1, false, false, 10);
  texts = {" 0050 ", "80"};
  // Filled in declaration order: scribes and space balls on, the rest off.
  CriteriaSwitches on{true, true, false, false, false};
  ASSERT_TRUE(apply(on));
  EXPECT_EQ(texts, (std::array<std::string, 2>{"50", "80"}));
  // The zero goes first, leaving 10|20. Each number is a step from the one before, so the marks
  // lie at 10 and 30; seen from the other end of a length of 100 that is 70, then 20.
  EXPECT_EQ(cell("SCRIBES", 0).toText(), "70|20");
  EXPECT_TRUE(cell("Scribes_Reversed", 0).toBool());
  // Length 100 reaches the second threshold, 80: after the first ball at 10, three equal steps of
  // (100 - 2 x 10) / 3 = 26.67 end 10 short of the far end.
  EXPECT_EQ(cell("SPACEBALLS", 0).toText(), "10.00|26.67|26.67|26.67");
  // Length 60 reaches 50 but not 80, so there are two steps of (60 - 20) / 2 = 20.
  EXPECT_EQ(cell("SPACEBALLS", 1).toText(), "10.00|20.00|20.00");
  ASSERT_TRUE(apply(on));  // not reversed twice
  EXPECT_EQ(cell("SCRIBES", 0).toText(), "70|20");
  criterion("Rail", true, 1, false, false, 10);
  ASSERT_TRUE(apply(on));  // reversed back
  // The marks at 70 and 90 turn back into 10, then 20; the zero removed in the first run does not
  // return.
  EXPECT_EQ(cell("SCRIBES", 0).toText(), "10|20");
  EXPECT_FALSE(cell("Scribes_Reversed", 0).toBool());

  texts = {"60", "50"};
  EXPECT_FALSE(apply(on));
  EXPECT_EQ(boxes.texts().back(),
            "Length given for 4 extra space balls must be >= Length given for 3 extra space "
            "balls, please re-enter.");
  // The thresholds are checked before the first write, so the earlier positions remain.
  EXPECT_EQ(cell("SPACEBALLS", 1).toText(), "10.00|20.00|20.00");

  // With the accessories off, scribes are emptied.
  ASSERT_TRUE(apply());
  // The texts still hold the rejected 60 and 50; the run succeeds because they are checked only
  // while space balls are on.
  EXPECT_EQ(cell("SCRIBES", 0).toText(), "");
}

TEST_F(CriteriaTest, ProcessFoldersTrimmed) {
  // Spaces on both sides, so trimming one end alone would fail.
  db->execute("UPDATE tblProcesses SET SaveFileTo = '  C:\\Cut  ' WHERE AutoID = 1");
  TrimProcessFolders(db);
  EXPECT_EQ(db->scalar("SELECT SaveFileTo FROM tblProcesses WHERE AutoID = 1").toText(), "C:\\Cut");
}

}  // namespace
}  // namespace tsst::parts_processor
