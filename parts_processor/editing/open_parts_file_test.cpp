// A parts-list database opened for editing in place, over real files: what is refused before a
// row is read (and that the file's own triggers never run), deletions and added lines as another
// reader finds them, and the grid's columns laid out from the mapping and the settings.
#include "parts_processor/editing/open_parts_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "parts_processor/core/processor_settings.h"
#include "parts_processor/editing/plp_part.h"
#include "platform/vb/vb.h"
#include "tests/support/temp_home.h"
#include "tests/support/scripted_notices.h"

namespace tsst::parts_processor {
namespace {

namespace stdfs = std::filesystem;

// Reads in binary so that a before and after comparison covers the exact bytes. A file that cannot
// be opened yields empty text rather than an error.
std::string readAll(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A database written with the bare engine, as another program would write it.
void makeDb(const stdfs::path& p, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file and opens an existing one, so the same helper makes new
  // databases and alters List.tdb. A failed ASSERT here leaves only this helper; the calling test
  // goes on, marked as failed.
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// What a separate connection finds in the file.
long long count(const stdfs::path& p, const std::string& sql) {
  sqlite3* db = nullptr;
  // Read-only, so that looking at the file can neither create it nor change it.
  sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  // A statement that did not compile gives no row either, so an error answers -1 and can't pass
  // for an expected count of 0.
  long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

// Gives each test its own copy of the template with three part rows, and a file_ that has not been
// connected. copy_file has no overwrite option here and throws if List.tdb is already there, so
// the home folder must start without it.
class OpenPartsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::create_directories(folder());
    stdfs::copy_file(test::builtProgramFolder() / "TOPartsFileTemplateDefault.mdb", folder() / "List.tdb");
    makeDb(folder() / "List.tdb",
           "INSERT INTO tblParts (SEQ_NUM, QUANTITY, PART, LENGTH, WIDTH) VALUES"
           " (1, 1, 'SHELF', 30, 10), (2, 1, 'DOOR', 40, 12), (3, 1, 'TOP', 50, 14);");
  }
  // The real folder behind C:\Cutlists; the tests use both spellings for the same file.
  static stdfs::path folder() { return test::home() / "C" / "Cutlists"; }
  OpenPartsFile file_;
};

// Runs each case through MakeConnection and GetRS on the one file_, so a refusal must also leave
// the object fit for the next connection.
TEST_F(OpenPartsFileTest, FilesThatAreNoPartsListAreRefusedUntouched) {
  const char* trigger =
      "CREATE TABLE Log (n INTEGER);"
      "CREATE TABLE Other (x INTEGER);"
      "CREATE TRIGGER t AFTER INSERT ON Other BEGIN INSERT INTO Log VALUES (1); END;";
  struct Case {
    const char* name;
    std::string sql;  // empty: a text file
    int error;        // 0: the connection fails
  };
  // NoKey has a tblParts, but its key is ID instead of AutoIDNum. View has AutoIDNum, but its
  // tblParts is a view over T, which is refused with the same error as having no such table.
  const Case cases[] = {
      {"Text.tdb", "", 0},
      {"NoParts.tdb", std::string(trigger), kErrNoPartsTable},
      {"NoKey.tdb",
       std::string(trigger) + "CREATE TABLE tblParts (ID INTEGER PRIMARY KEY, PART TEXT);"
                              "CREATE TRIGGER u AFTER DELETE ON tblParts BEGIN INSERT INTO Log VALUES (2); END;",
       db::kErrItemNotFound},
      {"View.tdb",
       "CREATE TABLE T (AutoIDNum INTEGER PRIMARY KEY, PART TEXT);"
       "CREATE VIEW tblParts AS SELECT * FROM T;",
       kErrNoPartsTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const stdfs::path p = folder() / c.name;
    if (c.sql.empty()) {
      std::ofstream(p) << "SEQ_NUM,QUANTITY,PART\n1,2,SHELF\n";
    } else {
      makeDb(p, c.sql);
    }
    // Taken after the file is fully written, so any later difference comes from file_.
    const std::string before = readAll(p);
    // With error 0, MakeConnection itself must throw, and reaching the next line fails the case.
    // For the others either call may throw, as long as the number matches; if neither does,
    // "taken" is reported.
    try {
      file_.MakeConnection(p.string());
      EXPECT_NE(c.error, 0);
      file_.GetRS();
      ADD_FAILURE() << "taken";
    } catch (const vb::Error& e) {
      if (c.error != 0) {
        EXPECT_EQ(e.number(), c.error) << e.description();
      }
    }
    // A refused file must already count as closed before Release is called. The bytes are read
    // after Release, so a write made while letting go of the file would show too.
    EXPECT_FALSE(file_.isOpen());
    file_.Release();
    EXPECT_EQ(readAll(p), before);
  }
}

// Follows the row count through the whole test: 3 rows, 1 after the deletion, 2 after the first
// added line, 3 after the second, and still 3 after the line that fails.
TEST_F(OpenPartsFileTest, DeletesAndAddedLinesAreInTheFileAtOnce) {
  const stdfs::path p = folder() / "List.tdb";
  // Another program's trigger must not run when rows go.
  makeDb(p, "CREATE TABLE Log (n INTEGER);"
            "CREATE TRIGGER gone AFTER DELETE ON tblParts BEGIN INSERT INTO Log VALUES (1); END;");
  file_.MakeConnection("C:\\Cutlists\\List.tdb");
  file_.GetRS();
  ASSERT_TRUE(file_.isOpen());
  ASSERT_EQ(file_.PartsRecordset().recordCount(), 3);
  // Both keys are read before anything is deleted, because row positions shift once a row goes.
  const int64_t first = file_.PartsRecordset().valueAt(0, 0).toLong();
  const int64_t third = file_.PartsRecordset().valueAt(2, 0).toLong();
  file_.DeleteParts({first, third});
  // Recordset and file must agree straight after the call. Had the trigger run, Log would hold two
  // rows, one for each deleted part.
  EXPECT_EQ(file_.PartsRecordset().recordCount(), 1);
  EXPECT_EQ(count(p, "SELECT COUNT(*) FROM tblParts"), 1);
  EXPECT_EQ(count(p, "SELECT COUNT(*) FROM Log"), 0);

  // Only UF_2 is filled and the flags stay unset, so the query below can tell defaults written as
  // values from columns left Null: in SQL, UF_1 = '' is not true for a Null.
  cPLPPart part;
  part.setSeq_Num(7);
  part.setQuantity(2);
  part.setLength(25.5);
  part.setPart("BACK");
  part.setUserField(2, "edge");
  const int64_t id = file_.AddParts(part, "List.tdb");
  EXPECT_GT(id, 0);
  EXPECT_EQ(count(p, "SELECT COUNT(*) FROM tblParts WHERE FILENAME = 'List.tdb' AND SEQ_NUM = 7"
                     " AND UF_2 = 'edge' AND UF_1 = '' AND PART = 'BACK' AND B_GRADE = 0"),
            1);
  // A line the file cannot take stores nothing and leaves the rows as they were.
  makeDb(p, "CREATE TRIGGER never BEFORE INSERT ON tblParts BEGIN SELECT RAISE(ABORT, 'x'); END;");
  // Connects again, so that the file is opened with the new trigger already in it. That trigger
  // would abort any insert, so the count going from 2 to 3 proves it did not fire.
  file_.MakeConnection(p.string());
  file_.GetRS();
  EXPECT_NO_THROW(file_.AddParts(part, "List.tdb"));  // the file's trigger does not run
  EXPECT_EQ(count(p, "SELECT COUNT(*) FROM tblParts"), 3);
  // UF_20 is the last field AddPartRow fills, so a row written that way fails with everything else
  // already set. Neither the file nor the recordset may keep the half-filled row.
  makeDb(p, "ALTER TABLE tblParts DROP COLUMN UF_20;");
  file_.GetRS();
  EXPECT_THROW(file_.AddParts(part, "List.tdb"), vb::Error);
  EXPECT_EQ(count(p, "SELECT COUNT(*) FROM tblParts"), 3);
  EXPECT_EQ(file_.PartsRecordset().recordCount(), 3);
}

TEST_F(OpenPartsFileTest, ColumnsFollowTheMappingAndTheSettings) {
  auto mapping = db::Recordset::inMemory({{"IDNum", db::FieldType::Long},
                                          {"MainName", db::FieldType::Text},
                                          {"UserLabel", db::FieldType::Text},
                                          {"ManualField", db::FieldType::Bool}});
  struct Row {
    const char* name;
    const char* label;
    db::Value manual;
  };
  int id = 0;
  // ManualField decides whether a mapped column is offered: false hides it (LENGTH, UF_2), while
  // true or Null lets it show (QUANTITY, UF_1). The last name is plain text that contains quotes;
  // it matches no field, so the caption Bad must appear nowhere.
  for (const Row& r : {Row{"LENGTH", "Len", false}, Row{"QUANTITY", "Qty", true},
                       Row{"SCRIBES", "Marks", true}, Row{"UF_1", "Edge", db::Value()},
                       Row{"UF_2", "Colour", false}, Row{"x' OR MainName <> 'x", "Bad", false}}) {
    mapping.addNew();
    mapping.setValue("IDNum", ++id);
    mapping.setValue("MainName", r.name);
    mapping.setValue("UserLabel", r.label);
    mapping.setValue("ManualField", r.manual);
    mapping.update();
  }
  // Slot 0 is a blank placeholder, so columns count from 1. " Length " and "Quantity" differ from
  // the mapping's names in spaces or letter case and must still find their rows.
  const std::vector<std::string> fields = {"",       "AutoIDNum",  "Quantity", " Length ",
                                           "SCRIBES", "SpaceBalls", "PocketHoles", "B_Grade",
                                           "Panel",  "UF_1",       "UF_2",     "ORIG_QTY"};
  test::ScriptedNotices notices;
  ProcessorSettings s([] { return std::string(); }, notices);
  struct Expect {
    const char* caption;
    bool hiddenOff, hiddenOn;  // every accessory and machine flag off / on
  };
  // Runs parallel to fields, entry by entry. Marks is offered by the mapping yet hidden while
  // scribing is off, so the setting wins over the mapping. A field without a mapping row keeps its
  // own name as caption.
  const Expect expect[] = {{},
                           {"AutoIDNum", true, true},
                           {"Qty", false, false},
                           {"Len", true, true},  // a length not offered stays hidden
                           {"Marks", true, false},
                           {"SpaceBalls", true, false},
                           {"PocketHoles", true, false},
                           {"B_Grade", true, false},
                           {"Panel", true, false},
                           {"Edge", false, false},
                           {"Colour", true, true},
                           {"ORIG_QTY", false, false}};
  for (bool on : {false, true}) {
    s.setScribesEnabled(on);
    s.setSpaceBallsEnabled(on);
    s.setPocketHolesEnabled(on);
    s.setMachineTypeSetting(on ? 1 : 0);
    // Called after the setters and before the layout, so the derived flags belong to this pass and
    // not to the one before.
    s.DeriveMachineFlags();
    const PartsColumnLayout layout = LayOutPartsColumns(fields, mapping, s);
    for (size_t c = 1; c < fields.size(); ++c) {
      SCOPED_TRACE(fields[c] + (on ? " on" : " off"));
      EXPECT_EQ(layout.columns[c].caption, expect[c].caption);
      EXPECT_EQ(layout.columns[c].hidden, on ? expect[c].hiddenOn : expect[c].hiddenOff);
    }
    // The positions are the same in both passes, so a column is located even while it is hidden.
    EXPECT_EQ(layout.lengthColumn, 3);
    EXPECT_EQ(layout.scribesColumn, 4);
    EXPECT_EQ(layout.spaceBallsColumn, 5);
    // The mapping belongs to the caller and serves both passes; a filter left on it would hide
    // rows from the next reader.
    EXPECT_TRUE(mapping.filter().empty());
  }
}

}  // namespace
}  // namespace tsst::parts_processor
