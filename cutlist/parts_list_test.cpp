/*
 * Drives the opening of a parts list against real database files: delivered lists and templates
 * are copied under C:\Cutlists, altered through direct SQL, then handed to OpenPartsListFile or
 * its off-loop form. The results are read back from the file itself, often through a second
 * connection, so they show what was stored and not what an object remembers. The fixture holds the
 * settings and the loaded layout that an open takes, and a successful open may replace labels in
 * that layout. Much of the work is on refusals, where the list must come out unchanged, and on the
 * rounding and clean-up, which are compared with plain row-by-row versions kept here.
 */
#include "cutlist/parts_list.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <optional>

#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"
#include "tests/support/vb_error.h"

namespace tsst::cutlist {
namespace {

using test::errorNumber;

// Gives a test its own layout database, loaded layout and default settings. GoogleTest builds a
// new fixture object for each test, so a setting switched on in one does not carry over into the
// next; within one test, though, the layout and its database keep what earlier opens wrote.
class PartsListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::makeFolder("C:\\Cutlists");
    settings.layoutDbPath = (test::home() / "Layout.mdb").string();
    // ASSERT rather than EXPECT: without the layout database the two loads below would have
    // nothing to read, and a failure here ends the test before its body runs.
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(),
                             settings.layoutDbPath));
    // The table is loaded before its columns are read. A test that edits tblLayout by SQL has to
    // repeat both calls, because the layout object was filled here and does not see the edit.
    layout.LoadLayoutTable(settings.layoutDbPath);
    layout.ReadLayoutColumns("NONE");
  }
  // A delivered list or template copied to C:\Cutlists under a name.
  std::string copyList(const std::string& delivered, const std::string& name) {
    std::string to = "C:\\Cutlists\\" + name;
    // EXPECT is used because GoogleTest's ASSERT macros return without a value and so do not
    // compile in a function that returns the path. A failed copy is recorded and the test goes on.
    EXPECT_TRUE(fs::copyFile((fs::programFolder() / delivered).string(), to));
    return to;
  }
  // Opens with Origin::Own, where MakeConnection opens a list as a file from outside. Each call
  // makes a new connection; used as a temporary, its pointer is let go at the end of the
  // statement, so set-up SQL does not hold the list while it is being opened.
  std::shared_ptr<db::Connection> own(const std::string& path) {
    return db::Connection::open(path, db::Origin::Own);
  }
  db::Value scalar(const std::string& path, const std::string& sql) {
    return own(path)->scalar(sql);
  }

  CutListSettings settings;
  Layout layout;
};

TEST_F(PartsListTest, DeliveredFilesHoldTheFormatsColumnsAndTypes) {
  using T = db::FieldType;
  using Columns = std::vector<std::pair<std::string, T>>;
  // These 14 columns and the 20 UF_ columns added below make 34. The label count of 33 further
  // down is that number less the key, and the 35 expected after an open is that number plus
  // ORIG_QTY.
  Columns parts = {{"AutoIDNum", T::Long}, {"SEQ_NUM", T::Long},   {"QUANTITY", T::Long},
                   {"MATERIAL", T::Text},  {"PART", T::Text},      {"THICKNESS", T::Double},
                   {"WIDTH", T::Double},   {"LENGTH", T::Double},  {"SCRIBES", T::Text},
                   {"SPACEBALLS", T::Text}, {"POCKETHOLES", T::Bool}, {"PANEL", T::Bool},
                   {"B_GRADE", T::Bool},   {"FILENAME", T::Text}};
  for (int i = 1; i <= 20; ++i) parts.emplace_back("UF_" + std::to_string(i), T::Text);
  const Columns labels = {{"IDNum", T::Long}, {"DBName", T::Text}, {"UserLabel", T::Text}};
  const Columns layoutCols = {
      {"IDNum", T::Long},         {"DBName", T::Text},    {"GridCol", T::Integer},
      {"ShowInGrid", T::Bool},    {"GridLabel", T::Text}, {"CanUseForSort", T::Bool},
      {"SortItem", T::Bool},      {"SortOrder", T::Integer}, {"ValidPrintField", T::Bool},
      {"Type", T::Text},          {"OpName", T::Text}};
  // Pairs each name with its type in the table's own order, so the vector comparisons fail on a
  // moved column as well as on a missing or retyped one.
  auto columnsOf = [&](const std::string& file, const std::string& table) {
    Columns got;
    for (const auto& c : own(file)->columns(table)) got.emplace_back(c.name, c.type);
    return got;
  };
  for (const char* delivered : {"ManualPartsTemplateDefault.mdb", "QuickPartsTemplateDefault.mdb",
                                "WoodExampleList.tdb", "AluminumExampleList.tdb"}) {
    SCOPED_TRACE(delivered);
    std::string path = copyList(delivered, "f.tdb");
    EXPECT_EQ(columnsOf(path, "tblParts"), parts);
    EXPECT_EQ(columnsOf(path, "tblUserLabels"), labels);
    // One label row per column but the key; a new file has no ORIG_QTY.
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM tblUserLabels").toLong(), 33);
  }
  // A part added with only its key columns: Yes/No False, texts empty, keys from the file.
  std::string path = copyList("ManualPartsTemplateDefault.mdb", "g.tdb");
  db::Recordset rs = db::Recordset::openTable(own(path), "tblParts");
  rs.addNew();
  rs.setValue("SEQ_NUM", 1);
  rs.update();
  EXPECT_EQ(rs.value("PANEL"), db::Value(false));
  EXPECT_EQ(rs.text("POCKETHOLES"), "False");
  EXPECT_EQ(rs.text("UF_20"), "");
  EXPECT_EQ(rs.value("AutoIDNum").toLong(), 1);
  EXPECT_EQ(columnsOf(settings.layoutDbPath, "tblLayout"), layoutCols);
}

TEST_F(PartsListTest, SeqNumIsRequiredInAnyLetterCase) {
  struct Case {
    const char* column;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"SEQ_NUM", true}, {"seq_num", true}, {"Seq_Num", true}, {"SEQNUM", false}};
  int n = 0;
  for (const auto& k : cases) {
    std::string path = copyList("ManualPartsTemplateDefault.mdb", "l" + std::to_string(++n) + ".tdb");
    // The rename goes by way of X_RENAMED, so that a change of letter case alone, SEQ_NUM to
    // seq_num, does not depend on how the engine treats a new name that equals the old one but for
    // case.
    if (std::string(k.column) != "SEQ_NUM") {
      own(path)->execute("ALTER TABLE tblParts RENAME COLUMN SEQ_NUM TO X_RENAMED");
      own(path)->execute(std::string("ALTER TABLE tblParts RENAME COLUMN X_RENAMED TO ") + k.column);
    }
    OpenedList opened = OpenPartsListFile(path, layout, settings);
    EXPECT_EQ(opened.connection != nullptr, k.opens) << k.column;
    EXPECT_EQ(opened.refusal, k.opens ? "" : kOlderVersionMessage);
    // A refused list is left as it was: no ORIG_QTY.
    EXPECT_EQ(own(path)->hasColumn("tblParts", "ORIG_QTY"), k.opens);
  }
  // A file without tblParts is refused the same way.
  std::string empty = copyList("ManualPartsTemplateDefault.mdb", "empty.tdb");
  own(empty)->execute("DROP TABLE tblParts");
  EXPECT_EQ(OpenPartsListFile(empty, layout, settings).refusal, kOlderVersionMessage);
  // A missing file or one that is no database: the connection error first, then the refusal;
  // never a new empty list.
  test::writeText(*fs::mapPath("C:\\Cutlists\\text.tdb"), "not a database");
  for (const char* bad : {"C:\\Cutlists\\none.tdb", "C:\\Cutlists\\text.tdb"}) {
    OpenedList refused = OpenPartsListFile(bad, layout, settings);
    EXPECT_FALSE(refused.connection) << bad;
    // rfind with position 0 matches at the start only, so this is a prefix test: the error number
    // is fixed and the engine's own wording after the comma is left free.
    EXPECT_EQ(refused.connectionError.rfind("Error #: " + std::to_string(db::kErrEngine) + ", ", 0),
              0u)
        << refused.connectionError;
    EXPECT_EQ(refused.refusal, kOlderVersionMessage);
  }
  EXPECT_FALSE(fs::fileExists("C:\\Cutlists\\none.tdb"));
}

// Follows row 1 of the example list through a cut and a second open. It starts with 4 pieces, the
// first open stores ORIG_QTY 4, the cut writes QUANTITY 3, and the second open must keep 4:
// copying again would turn the ordered quantity into 3.
TEST_F(PartsListTest, OrigQtyIsAddedOnceAndKeepsItsValues) {
  std::string path = copyList("WoodExampleList.tdb", "wood.tdb");
  {
    // The inner scope ends the first connection before the list is opened again, so the second
    // open has to find the cut and ORIG_QTY in the file.
    OpenedList opened = OpenPartsListFile(path, layout, settings);
    ASSERT_TRUE(opened.connection);
    EXPECT_EQ(opened.connection->scalar("SELECT count(*) FROM tblParts WHERE ORIG_QTY = QUANTITY")
                  .toLong(),
              7);
    // A cut: the remaining quantity written at once.
    WriteRemainingQuantity(*opened.connection, layout, 1, 3);
    EXPECT_EQ(errorNumber([&] { WriteRemainingQuantity(*opened.connection, layout, 99, 3); }),
              db::kErrRowNotFound);
  }
  OpenedList again = OpenPartsListFile(path, layout, settings);
  ASSERT_TRUE(again.connection);
  auto& c = *again.connection;
  EXPECT_EQ(c.scalar("SELECT QUANTITY FROM tblParts WHERE AutoIDNum = 1").toLong(), 3);
  EXPECT_EQ(c.scalar("SELECT ORIG_QTY FROM tblParts WHERE AutoIDNum = 1").toLong(), 4);
  EXPECT_EQ(c.columns("tblParts").size(), 35u);  // 34 delivered + ORIG_QTY once
  // Restore: twice the ordered quantities.
  SetAllRemQty(c, 2);
  // The ordered 4 times 2 gives 8. Multiplying the remaining 3 would give 6.
  EXPECT_EQ(c.scalar("SELECT QUANTITY FROM tblParts WHERE AutoIDNum = 1").toLong(), 8);
}

TEST_F(PartsListTest, UserLabelsReachTheLayout) {
  std::string path = copyList("WoodExampleList.tdb", "wood.tdb");
  // Opened as the station opens it, off the loop: the layout it reloaded replaces the caller's.
  OpenedList opened = *OpenPartsListFileOffLoop(path, layout, settings);
  EXPECT_TRUE(opened.layoutReloaded);
  // Written trimmed, not put in capitals, and seen by the reloaded layout.
  EXPECT_EQ(layout.GetGridLabel(10), "Cabinet");
  EXPECT_EQ(layout.GetGridLabel(11), "Room");
  // The label is read from the database as well as from the layout object, since a change made
  // only in memory would satisfy the two checks above and be lost at the next load.
  EXPECT_EQ(scalar(settings.layoutDbPath, "SELECT GridLabel FROM tblLayout WHERE DBName = 'UF_1'")
                .toText(),
            "Cabinet");
  opened.connection->close();
  EXPECT_FALSE(OpenPartsListFile(path, layout, settings).layoutReloaded);  // nothing differs now

  // Labels from an outside file are plain display text; an empty label changes nothing.
  std::string odd = copyList("ManualPartsTemplateDefault.mdb", "odd.tdb");
  // The value is bound, so its quote and its SQL words arrive in the label as plain characters.
  // The check below expects the outer spaces and the line end gone and the rest kept letter for
  // letter.
  own(odd)->execute("UPDATE tblUserLabels SET UserLabel = ? WHERE DBName = 'UF_3'",
                    {"  Job'; DROP TABLE tblLayout; --\r\n"});
  own(odd)->execute("UPDATE tblUserLabels SET UserLabel = '   ' WHERE DBName = 'UF_4'");
  EXPECT_TRUE(OpenPartsListFile(odd, layout, settings).layoutReloaded);
  EXPECT_EQ(layout.GetGridLabel(12), "Job'; DROP TABLE tblLayout; --");
  // UF_4 was given three spaces. Trimmed, that is no label at all, so the layout keeps the text it
  // had.
  EXPECT_EQ(layout.GetGridLabel(13), "USER FIELD 4");

  // A list without tblUserLabels opens and leaves the layout alone.
  std::string bare = copyList("ManualPartsTemplateDefault.mdb", "bare.tdb");
  own(bare)->execute("DROP TABLE tblUserLabels");
  OpenedList plain = OpenPartsListFile(bare, layout, settings);
  EXPECT_TRUE(plain.connection);
  EXPECT_FALSE(plain.layoutReloaded);
  EXPECT_EQ(layout.GetGridLabel(10), "Cabinet");
}

TEST_F(PartsListTest, AListNeedsTheLayoutsQuantityAndLengthColumns) {
  std::string path = copyList("AluminumExampleList.tdb", "alu.tdb");
  // The new DBName contains a double quote, which would end a quoted column name early if it were
  // pasted into a statement. It must instead be looked up among the columns of tblParts and fail
  // there as not found.
  own(settings.layoutDbPath)
      ->execute("UPDATE tblLayout SET DBName = ? WHERE OpName = 'QUANTITY'",
                {"QUANTITY\" = 0; --"});
  layout.LoadLayoutTable(settings.layoutDbPath);
  layout.ReadLayoutColumns("NONE");
  EXPECT_EQ(errorNumber([&] { OpenPartsListFile(path, layout, settings); }), db::kErrItemNotFound);
  // The same error number is expected from the off-loop form, so an error raised during the work
  // has to reach the caller as it would from the direct call.
  EXPECT_EQ(errorNumber([&] { OpenPartsListFileOffLoop(path, layout, settings); }),
            db::kErrItemNotFound);
  // Nothing was changed in the list, and no write goes through the odd name.
  EXPECT_FALSE(own(path)->hasColumn("tblParts", "ORIG_QTY"));
  EXPECT_EQ(errorNumber([&] { WriteRemainingQuantity(*own(path), layout, 1, 0); }),
            db::kErrItemNotFound);
  // Had the odd name been run as SQL, quantities would have become 0. The check counts such rows
  // over the whole table, as the damage would not be limited to row 1.
  EXPECT_EQ(scalar(path, "SELECT count(*) FROM tblParts WHERE QUANTITY = 0").toLong(), 0);
}

TEST_F(PartsListTest, AnInfiniteLabelNeverReachesTheLayout) {
  // A label column without a type keeps 1e999 as an infinity, once written as the label "i.f".
  std::string path = copyList("ManualPartsTemplateDefault.mdb", "inf.tdb");
  auto list = own(path);
  list->execute("DROP TABLE tblUserLabels");
  // UserLabel is declared without a type on purpose. SQLite then applies no conversion and keeps
  // the infinity as a number, where a TEXT column would turn it into text on insert.
  list->execute("CREATE TABLE tblUserLabels (IDNum INTEGER PRIMARY KEY, DBName TEXT, UserLabel)");
  list->execute("INSERT INTO tblUserLabels (DBName, UserLabel) VALUES ('UF_1', 1e999)");
  // Joins the grid labels into one string, so a change to a label of another column is noticed
  // too, not just one to UF_1.
  const std::string before =
      scalar(settings.layoutDbPath, "SELECT group_concat(GridLabel, '|') FROM tblLayout").toText();
  OpenedList opened = OpenPartsListFile(path, layout, settings);
  EXPECT_FALSE(opened.layoutReloaded);
  EXPECT_EQ(scalar(settings.layoutDbPath, "SELECT group_concat(GridLabel, '|') FROM tblLayout")
                .toText(),
            before);
}

// In each case the list passes the early checks (SEQ_NUM is there, and the layout's QUANTITY and
// LENGTH columns exist) and fails in the steps that change it. Those steps must be undone as one,
// down to the bytes of the file.
TEST_F(PartsListTest, ARefusedOpenLeavesTheListAsItWas) {
  // Each used to fail only after ORIG_QTY had been added to the file.
  struct Case {
    const char* name;
    std::function<void(db::Connection& list, db::Connection& layoutDb)> make;
  } const cases[] = {
      {"a LENGTH beyond the range of a number",
       [](db::Connection& l, db::Connection&) {
         l.execute("UPDATE tblParts SET LENGTH = 1e999 WHERE AutoIDNum = 3");
       }},
      {"the layout's LENGTH is a column the rounding does not use",
       [](db::Connection& l, db::Connection& lay) {
         // List and layout are renamed together. The layout's column is therefore found in
         // tblParts, and the open gets as far as the rounding, which works on a column called
         // LENGTH.
         l.execute("ALTER TABLE tblParts RENAME COLUMN LENGTH TO LEN2");
         lay.execute("UPDATE tblLayout SET DBName = 'LEN2' WHERE OpName = 'LENGTH'");
       }},
      {"the layout's QUANTITY is a column ORIG_QTY does not copy",
       [](db::Connection& l, db::Connection& lay) {
         // The same arrangement for QUANTITY: the layout check passes with QTY2, and the failure
         // comes when ORIG_QTY is to be copied from QUANTITY.
         l.execute("ALTER TABLE tblParts RENAME COLUMN QUANTITY TO QTY2");
         lay.execute("UPDATE tblLayout SET DBName = 'QTY2' WHERE OpName = 'QUANTITY'");
       }},
  };
  // Rounding and clean-up are both switched on so that the three changing steps belong to the
  // open; with rounding off, the infinite LENGTH would not be reached.
  settings.trimLengthsInCutlist = true;
  settings.singleCutlistMode = true;
  settings.cleanup = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases change the layout database, so a fresh copy is laid down for each one. The load and
    // read further down then bring the layout object into line with it.
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(),
                             settings.layoutDbPath));
    std::string path = copyList("WoodExampleList.tdb", "refused.tdb");
    c.make(*own(path), *own(settings.layoutDbPath));
    own(path)->execute("DROP TABLE tblUserLabels");  // the layout stays as the case made it
    layout.LoadLayoutTable(settings.layoutDbPath);
    layout.ReadLayoutColumns("NONE");
    // Taken after the last set-up statement, so the comparison at the end covers what the open did
    // and nothing else.
    const auto before = fs::readFile(*fs::mapPath(path));
    ASSERT_TRUE(before);
    EXPECT_NE(errorNumber([&] { OpenPartsListFile(path, layout, settings); }), 0);
    EXPECT_FALSE(own(path)->hasColumn("tblParts", "ORIG_QTY"));
    EXPECT_TRUE(fs::readFile(*fs::mapPath(path)) == before);
  }
}

TEST_F(PartsListTest, TextMatchesWithoutRegardToCase) {
  std::string path = copyList("WoodExampleList.tdb", "wood.tdb");
  auto c = MakeConnection(path);
  db::Recordset rs = db::Recordset::openTable(c, "tblParts");
  // Both the column name and the value are given in lower case: the name must be matched to the
  // real column, and the comparison of the text must ignore case as well.
  rs.setFilter({{"material", db::Op::Eq, "red oak 4/4"}});
  EXPECT_EQ(rs.recordCount(), 3);
  auto distinct = db::Recordset::query(c, "SELECT DISTINCT MATERIAL FROM tblParts");
  // Adds a row whose material matches one already in the list but for letter case, so the number
  // of distinct materials must not grow.
  own(path)->execute("INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, LENGTH) VALUES (8, 1, 'Red Oak 4/4', 10)");
  EXPECT_EQ(db::Recordset::query(c, "SELECT DISTINCT MATERIAL FROM tblParts").recordCount(),
            distinct.recordCount());
}

TEST_F(PartsListTest, LengthsAreRoundedToThreeDecimalsWhenAsked) {
  std::string path = copyList("ManualPartsTemplateDefault.mdb", "t.tdb");
  own(path)->execute("INSERT INTO tblParts (SEQ_NUM, QUANTITY, LENGTH) VALUES (1, 1, 30.12345), (2, 1, 1.23456), (3, 1, NULL), (4, 1, 12)");
  settings.trimLengthsInCutlist = true;
  OpenedList opened = OpenPartsListFile(path, layout, settings);
  ASSERT_TRUE(opened.connection);
  db::Recordset rs = db::Recordset::query(opened.connection, "SELECT LENGTH FROM tblParts ORDER BY SEQ_NUM");
  std::vector<std::string> got;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) got.push_back(rs.text("LENGTH"));
  // 30.12345 becomes 30.123 and 1.23456 becomes 1.235. The Null length stays Null and reads as
  // empty text, and 12 does not turn into 12.000, because a number is stored and not the formatted
  // text.
  EXPECT_EQ(got, (std::vector<std::string>{"30.123", "1.235", "", "12"}));
}

TEST_F(PartsListTest, AKeyThatIsNotTheRowIdStillNamesItsOwnRow) {
  // AutoIDNum declared INTEGER PRIMARY KEY DESC is no row id and may hold 1.4: its rounding and
  // its clean-up used to land on row 1.
  std::string path = copyList("ManualPartsTemplateDefault.mdb", "desc.tdb");
  {
    auto c = own(path);
    c->execute("DROP TABLE tblParts");
    c->execute("CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY DESC, SEQ_NUM INTEGER,"
               " QUANTITY INTEGER, MATERIAL TEXT, LENGTH REAL)");
    c->execute("INSERT INTO tblParts VALUES (1, 1, 7, 'OAK', 10), (1.4, 2, 0, 'OAK', 5.7514)");
  }
  // One row reads as key:quantity:length. The inner SELECT puts the rows in SEQ_NUM order before
  // they are joined, as the keys are the thing under test.
  auto rows = [&] {
    return scalar(path, "SELECT group_concat(AutoIDNum || ':' || QUANTITY || ':' || LENGTH, ' ')"
                        " FROM (SELECT * FROM tblParts ORDER BY SEQ_NUM)").toText();
  };
  settings.trimLengthsInCutlist = true;
  OpenPartsListFile(path, layout, settings).connection->close();
  // Only the row with key 1.4 needs rounding, 5.7514 to 5.751. A key cut down to a whole number
  // would be 1 and put that length on the other row.
  EXPECT_EQ(rows(), "1:7:10.0 1.4:0:5.751");
  settings.singleCutlistMode = true;
  // Two rows against a limit of 1 means one deletion, and the row with quantity 0 has key 1.4.
  // Treated as 1, the key would cost the list the row that still has 7 to cut.
  settings.cleanup = 1;
  OpenedList opened = OpenPartsListFile(path, layout, settings);
  ASSERT_TRUE(opened.connection);
  opened.connection->close();
  EXPECT_EQ(opened.cleanup.deleted, 1);
  EXPECT_EQ(rows(), "1:7:10.0");
}

// Pairs a declared column type with a stored length and checks value and storage class after the
// open. SQLite lets the two differ: 5.7514 stays a real in an INTEGER column, since converting it
// would lose digits. A length held as text must stay text, and a whole 7 must stay an integer.
TEST_F(PartsListTest, NumbersAreWrittenAsTheNumbersTheRowMeant) {
  // The declared type of a column used to decide the value written: a BOOLEAN length of 5.7514
  // was rounded to True (-1), an untyped one to the text '-2', an INTEGER one to 6, and a
  // BOOLEAN quantity was written as -1.
  struct Case {
    const char* type;
    const char* length;  // as inserted
    const char* after;   // typeof(LENGTH):LENGTH after the rounding
  } const cases[] = {
      {"BOOLEAN", "5.7514", "real:5.751"},
      {"", "-2.0004", "real:-2.0"},
      {"INTEGER", "5.7514", "real:5.751"},
      {"REAL", "5.7514", "real:5.751"},
      {"TEXT", "'5.7514'", "text:5.751"},
      {"", "'5.7514'", "text:5.751"},
      {"BOOLEAN", "7", "integer:7"},
  };
  settings.trimLengthsInCutlist = true;
  int n = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.type) + " " + k.length);
    std::string path = copyList("ManualPartsTemplateDefault.mdb", "typed" + std::to_string(++n) + ".tdb");
    {
      auto c = own(path);
      c->execute("DROP TABLE tblParts");
      c->execute("CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY, SEQ_NUM INTEGER,"
                 " QUANTITY BOOLEAN, LENGTH " + std::string(k.type) + ")");
      c->execute("INSERT INTO tblParts VALUES (1, 1, 12, " + std::string(k.length) + ")");
    }
    OpenedList opened = OpenPartsListFile(path, layout, settings);
    ASSERT_TRUE(opened.connection);
    // QUANTITY is declared BOOLEAN here, so 11 has to be stored as the integer 11 and not reduced
    // to a yes or no value.
    WriteRemainingQuantity(*opened.connection, layout, 1, 11);
    opened.connection->close();
    EXPECT_EQ(scalar(path, "SELECT typeof(LENGTH) || ':' || LENGTH FROM tblParts").toText(), k.after);
    EXPECT_EQ(scalar(path, "SELECT typeof(QUANTITY) || ':' || QUANTITY FROM tblParts").toText(),
              "integer:11");
  }
}

// The bytes of a list's database and its -wal and -shm files (nullopt: no such file).
std::array<std::optional<std::string>, 3> filesOf(const std::string& path) {
  std::array<std::optional<std::string>, 3> out;
  const char* suffixes[] = {"", "-wal", "-shm"};
  for (size_t i = 0; i < out.size(); ++i) {
    // += appends to the file name itself, giving list.tdb-wal; the / operator would start a new
    // path component.
    std::filesystem::path f = *fs::mapPath(path);
    f += suffixes[i];
    // A file that does not exist stays nullopt and so differs from an empty one. A -wal file that
    // appears or vanishes during an open therefore shows up in the comparison.
    if (std::filesystem::exists(f)) out[i] = test::readText(f);
  }
  return out;
}

// Switches a list to write-ahead logging and runs the statements; the rows stay in the -wal
// file while the connection is open.
sqlite3* walConnection(const std::string& path, const std::string& sql) {
  // Uses the SQLite library directly, so the file gets a journal mode that the program's own
  // connections did not choose. The caller owns the handle and has to close it.
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(fs::mapPath(path)->c_str(), &db), SQLITE_OK);
  // The journal mode is stored in the database file and outlasts this connection. Turning
  // automatic checkpoints off keeps SQLite from moving the rows into the main file while the
  // connection is open.
  const std::string all = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; " + sql;
  EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  return db;
}

TEST_F(PartsListTest, ARefusedListInWalModeKeepsEveryFileAsItWas) {
  // Opening used to switch the list to a rollback journal before it was refused.
  enum class Kept { Closed, HeldByAnotherProgram, LeftByACrash };
  struct Refusal {
    const char* name;
    const char* sql;
    bool thrown;  // an error rather than the older-version notice
  } const refusals[] = {
      {"no SEQ_NUM", "ALTER TABLE tblParts RENAME COLUMN SEQ_NUM TO SEQ_OLD;", false},
      {"a LENGTH beyond the range of a number",
       "INSERT INTO tblParts (SEQ_NUM, QUANTITY, LENGTH) VALUES (2, 1, 1e999);", true},
  };
  // The refusal for the infinite length comes out of the rounding, so the setting has to be on for
  // it to occur.
  settings.trimLengthsInCutlist = true;
  int n = 0;
  for (const Kept kept : {Kept::Closed, Kept::HeldByAnotherProgram, Kept::LeftByACrash}) {
    for (const auto& r : refusals) {
      SCOPED_TRACE(std::string(r.name) + ", kept " + std::to_string(static_cast<int>(kept)));
      const std::string name = "wal" + std::to_string(++n) + ".tdb";
      // The valid row goes in first, because the statement that follows may rename SEQ_NUM, the
      // column this INSERT names.
      const std::string sql =
          std::string("INSERT INTO tblParts (SEQ_NUM, QUANTITY, LENGTH) VALUES (1, 2, 10.5);") + r.sql;
      std::string path = copyList("ManualPartsTemplateDefault.mdb", name);
      int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
      pid_t child = -1;
      if (kept == Kept::Closed) {
        sqlite3_close(walConnection(path, sql));
      } else if (kept == Kept::HeldByAnotherProgram) {
        ASSERT_EQ(pipe(toChild), 0);
        ASSERT_EQ(pipe(fromChild), 0);
        // A second process is needed, not just a second connection. SQLite's file locks on Linux
        // belong to the process, and closing any descriptor of a file drops that process's locks
        // on it; filesOf opens and closes these very files.
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          sqlite3* db = walConnection(path, sql);
          char c = 'r';
          // The byte sent tells the parent that the rows are written; the read then keeps the
          // child, and with it the open connection, in place until the parent has finished
          // comparing.
          if (write(fromChild[1], &c, 1) != 1 || read(toChild[0], &c, 1) != 1) _exit(1);
          sqlite3_close(db);
          // _exit ends the child without running the exit handlers or flushing the output buffers
          // it inherited from the test program.
          _exit(0);
        }
        char c = 0;
        // Blocks until the child has its rows in the -wal file. Opening the list earlier could
        // meet it half prepared.
        ASSERT_EQ(read(fromChild[0], &c, 1), 1);
      } else {
        const std::string source = copyList("ManualPartsTemplateDefault.mdb", "source.tdb");
        sqlite3* db = walConnection(source, sql);
        // The three files are copied while the source connection is still open. Closing it first
        // would fold the -wal file into the database and leave nothing of the crash state to copy.
        for (const char* suffix : {"", "-wal", "-shm"}) {
          std::filesystem::path from = *fs::mapPath(source), to = *fs::mapPath(path);
          from += suffix;
          to += suffix;
          std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        }
        sqlite3_close(db);
      }
      const auto before = filesOf(path);
      ASSERT_TRUE(before[0]);
      // Checks the set-up itself: a -wal file must be there in the held and crashed states and
      // absent in the closed one, otherwise the case would not test the state it is named after.
      EXPECT_EQ(kept != Kept::Closed, before[1].has_value());
      // The two expectations inside count only when the open returns. When it throws, they are
      // skipped and the error number is what gets judged.
      const int error = errorNumber([&] {
        OpenedList opened = OpenPartsListFile(path, layout, settings);
        EXPECT_FALSE(opened.connection);
        EXPECT_EQ(opened.refusal, kOlderVersionMessage);
      });
      EXPECT_EQ(error != 0, r.thrown);
      EXPECT_TRUE(filesOf(path) == before);
      if (child > 0) {
        char c = 'q';
        // Lets the child close its connection. This must come after the files are compared,
        // because the child's close may itself fold in and remove the -wal file.
        EXPECT_EQ(write(toChild[1], &c, 1), 1);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(status, 0);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
      }
    }
  }
  // A list that is taken is switched to a rollback journal, as every list is kept, with the rows
  // its -wal file held.
  const std::string source = copyList("ManualPartsTemplateDefault.mdb", "source.tdb");
  const std::string path = "C:\\Cutlists\\taken.tdb";
  sqlite3* db = walConnection(source, "INSERT INTO tblParts (SEQ_NUM, QUANTITY, LENGTH) VALUES (1, 2, 10.5);");
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::path from = *fs::mapPath(source), to = *fs::mapPath(path);
    from += suffix;
    to += suffix;
    std::filesystem::copy_file(from, to);
  }
  sqlite3_close(db);
  OpenedList opened = OpenPartsListFile(path, layout, settings);
  ASSERT_TRUE(opened.connection);
  EXPECT_EQ(opened.connection->scalar("PRAGMA journal_mode").toText(), "delete");
  // The row was never moved into the source's main file, so finding its quantity 2 in ORIG_QTY
  // shows that the open read the copied -wal file before changing the journal mode.
  EXPECT_EQ(opened.connection->scalar("SELECT ORIG_QTY FROM tblParts").toLong(), 2);
  opened.connection->close();
  EXPECT_FALSE(filesOf(path)[1]);
}

TEST_F(PartsListTest, SingleListCleanUp) {
  struct Case {
    int rows;
    int zero;        // rows with quantity 0: the first ones (lowest AutoIDNum), or the last ones
    int aboveOne;    // rows with quantity 2 among the rest
    int deleted;
    std::vector<std::string> titles;
    bool zeroLast = false;
  };
  // Worked against a limit of 800. 805 rows with 790 zeros: 15 still have a quantity, so the 5
  // rows over the limit go. 801 rows without zeros: refused. 799 rows: under the limit, so the 10
  // zeros stay. 810 rows with 12 zeros: 10 go, and the quantities of 2 only add a notice. In the
  // last case 805 rows still have a quantity, so both notices come, in that order, and nothing is
  // deleted.
  const std::vector<Case> cases = {
      {805, 790, 0, 5, {}},
      {801, 0, 0, 0, {"Invalid Parameter."}},
      {799, 10, 0, 0, {}},
      {800, 0, 1, 0, {"ERROR"}},
      {810, 12, 3, 10, {"ERROR"}},
      {810, 805, 0, 10, {}, true},   // the oldest zero rows go, not the oldest rows
      {810, 5, 1, 0, {"ERROR", "Invalid Parameter."}, true},
  };
  settings.singleCutlistMode = true;
  settings.cleanup = 800;
  int n = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.rows);
    std::string path = copyList("QuickPartsTemplateDefault.mdb", "s" + std::to_string(++n) + ".tdb");
    {
      auto c = own(path);
      db::Transaction tx(*c);
      for (int i = 1; i <= k.rows; ++i) {
        // Shifts the numbering so that the zero rows fall at the end. With 810 rows and 805 zeros,
        // rows 1 to 5 get places 806 to 810 and keep a quantity, while row 6 gets place 1 and is
        // the first zero row.
        int place = k.zeroLast ? (i + k.zero - 1) % k.rows + 1 : i;  // zero rows last
        int qty = place <= k.zero ? 0 : (place <= k.zero + k.aboveOne ? 2 : 1);
        c->execute("INSERT INTO tblParts (SEQ_NUM, QUANTITY, LENGTH) VALUES (?, ?, 10)", {i, qty});
      }
      tx.commit();
    }
    OpenedList opened = OpenPartsListFile(path, layout, settings);
    ASSERT_TRUE(opened.connection);
    EXPECT_EQ(opened.cleanup.deleted, k.deleted);
    std::vector<std::string> titles;
    for (const auto& notice : opened.cleanup.notices) titles.push_back(notice.title);
    EXPECT_EQ(titles, k.titles);
    auto& c = *opened.connection;
    EXPECT_EQ(c.scalar("SELECT count(*) FROM tblParts").toLong(), k.rows - k.deleted);
    // The rows deleted are the zero rows with the lowest AutoIDNum.
    const int firstZero = k.zeroLast ? k.rows - k.zero + 1 : 1;
    // Relies on AutoIDNum counting up from 1 in step with the inserts. With 805 zeros placed last
    // the first zero row is 6, so keys 6 to 15 must be gone. Where nothing is deleted the range is
    // empty and the count is 0 anyway.
    EXPECT_EQ(c.scalar("SELECT count(*) FROM tblParts WHERE AutoIDNum >= ? AND AutoIDNum < ?",
                       {firstZero, firstZero + k.deleted})
                  .toLong(),
              0);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM tblParts WHERE QUANTITY > 0").toLong(),
              k.rows - k.zero);
  }
  settings.cleanup = 800;
  std::string path = copyList("QuickPartsTemplateDefault.mdb", "msg.tdb");
  {
    auto c = own(path);
    db::Transaction tx(*c);
    for (int i = 1; i <= 801; ++i) c->execute("INSERT INTO tblParts (SEQ_NUM, QUANTITY) VALUES (?, 1)", {i});
    tx.commit();
  }
  // Calls the clean-up without an open around it. The temporary connection lives until the end of
  // this statement, which is long enough for the reference the function takes.
  CleanupResult r = DatabaseCleanup(*own(path), 800);
  ASSERT_EQ(r.notices.size(), 1u);
  EXPECT_EQ(r.notices[0].text,
            "The number of parts that have a quanitity greater than zero exceeds the 'Cleanup' "
            "parameter.\r\nPlease go to SETTINGS > SINGLE CUTLIST MODE, and increase the "
            "parameter.");
}


// The rounding and the clean-up as they were written before, one row at a time through a
// recordset: what the set-based upkeep must still write, row for row and type for type.
void roundRowByRow(db::Connection& list) {
  // The list is passed as a reference but the recordset wants shared ownership, so the connection
  // must already be held by a shared_ptr. The same goes for the other two helpers below.
  db::Recordset rs = db::Recordset::openTable(list.shared_from_this(), "tblParts");
  const std::string length = rs.fieldName("Length");
  db::Transaction tx(list);
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const db::Value& v = rs.stored(length);
    if (v.isNull()) continue;
    // Rounds by way of the text: the value is formatted to three decimals and parsed back. Ties
    // therefore fall as the formatter decides, which is what the set-based version has to
    // reproduce.
    double rounded = vb::CDbl(vb::Format(v.toDouble(), "####0.000"));
    // A number that is already round is left unwritten. A text does not count as a number here and
    // is written back even when its value does not change.
    if (v.isNumber() && v.toDouble() == rounded) continue;
    rs.setStored(length, rounded);
    rs.update();
  }
  tx.commit();
}

int cleanUpRowByRow(db::Connection& list, long toDelete) {
  db::Recordset rs = db::Recordset::openTable(list.shared_from_this(), "tblParts",
                                              {{"QUANTITY", db::Op::Eq, 0}},
                                              {{"AutoIDNum", db::Direction::Asc}});
  int deleted = 0;
  db::Transaction tx(list);
  // There is no moveNext: the loop relies on remove() leaving the recordset on the following row.
  // It stops at whichever comes first, the requested number or the end of the zero rows.
  for (rs.moveFirst(); toDelete > 0 && !rs.eof(); --toDelete, ++deleted) rs.remove();
  tx.commit();
  return deleted;
}

// Every row of tblParts with each value's storage class, in key order.
std::string dumpParts(db::Connection& c) {
  std::string out;
  auto cols = c.columns("tblParts");
  // Builds one long SQL expression that turns a row into text such as
  // |integer:1|text:'OAK'|real:5.751. quote() writes a Null as the word NULL; joined in directly,
  // a single Null would make the whole line Null. typeof() keeps 7 and 7.0, or a number and its
  // text, apart.
  std::string sql = "SELECT ''";
  for (const auto& col : cols) {
    const std::string q = db::quoteIdentifier(col.name);
    sql += " || '|' || typeof(" + q + ") || ':' || quote(" + q + ")";
  }
  db::Recordset rs = db::Recordset::query(c.shared_from_this(), sql + " FROM tblParts ORDER BY rowid");
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out += rs.value(0).toText() + "\n";
  return out;
}

TEST_F(PartsListTest, TheUpkeepWritesWhatRowByRowWritingWrote) {
  // Lengths at every edge of the rounding: ties in decimal and in binary, negatives, tiny and
  // huge values, whole numbers, texts that read as numbers, and every declared type.
  const char* lengths[] = {"1.0005",  "1.2345",  "-1.0005",     "0.0004999", "12.3455",
                           "99999.9995", "1e-10", "123456789.12345", "-0.0004", "'5.7514'",
                           "'12'",    "'  3.14159'", "7",        "NULL",      "1e20",
                           "2.675",   "0.0005",  "'1.5e3'",     "-7",        "30.12345",
                           "6.0625",  "12.125",  "-3.5",        "0.001",     "99999999.999",
                           "99999999999.999", "1e13", "-0.0"};
  const char* types[] = {"REAL", "TEXT", "BOOLEAN", "", "INTEGER", "NUMERIC"};
  // Fills a list with one row per length. The quantity i % 3 makes each third row a zero row, 9
  // out of 28, so removing five takes keys 3, 6, 9, 12 and 15 and leaves zero rows behind.
  auto build = [&](const std::string& path, const std::string& type) {
    auto c = own(path);
    c->execute("DROP TABLE tblParts");
    c->execute("CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY, SEQ_NUM INTEGER,"
               " QUANTITY INTEGER, MATERIAL TEXT, LENGTH " + type + ")");
    int i = 0;
    for (const char* l : lengths) {
      ++i;
      c->execute("INSERT INTO tblParts VALUES (" + std::to_string(i) + ", " + std::to_string(i) +
                 ", " + std::to_string(i % 3) + ", 'OAK', " + l + ")");
    }
  };
  int n = 0;
  for (const char* type : types) {
    SCOPED_TRACE(type);
    const std::string a = copyList("ManualPartsTemplateDefault.mdb", "a" + std::to_string(++n) + ".tdb");
    const std::string b = copyList("ManualPartsTemplateDefault.mdb", "b" + std::to_string(n) + ".tdb");
    build(a, type);
    build(b, type);
    auto ca = own(a);
    auto cb = own(b);
    roundRowByRow(*ca);
    TrimLengthsInDatabase(*cb);
    // Compared once after the rounding and again after the removal, so a failure shows which of
    // the two steps differs.
    EXPECT_EQ(dumpParts(*cb), dumpParts(*ca));
    EXPECT_EQ(cleanUpRowByRow(*ca, 5),
              db::Recordset::removeFirst(cb, "tblParts", {{"QUANTITY", db::Op::Eq, 0}},
                                         {{"AutoIDNum", db::Direction::Asc}}, 5));
    EXPECT_EQ(dumpParts(*cb), dumpParts(*ca));
  }
  // The delivered example lists, opened with rounding and the clean-up.
  for (const char* delivered : {"WoodExampleList.tdb", "AluminumExampleList.tdb"}) {
    SCOPED_TRACE(delivered);
    const std::string a = copyList(delivered, "ea" + std::to_string(++n) + ".tdb");
    const std::string b = copyList(delivered, "eb" + std::to_string(n) + ".tdb");
    for (const auto& path : {a, b})
      own(path)->execute("UPDATE tblParts SET LENGTH = LENGTH + 0.00049, QUANTITY = 0 WHERE SEQ_NUM % 2 = 0");
    auto ca = own(a);
    roundRowByRow(*ca);
    cleanUpRowByRow(*ca, 2);
    settings.trimLengthsInCutlist = true;
    settings.singleCutlistMode = true;
    // Two below the row count, so the open has exactly two rows to remove, the number given to the
    // row-by-row clean-up of the other copy.
    settings.cleanup = static_cast<int>(own(b)->scalar("SELECT count(*) FROM tblParts").toLong()) - 2;
    OpenedList opened = *OpenPartsListFileOffLoop(b, layout, settings);
    ASSERT_TRUE(opened.connection);
    // The open also adds ORIG_QTY, and the dump covers each column, so the hand-worked copy gets
    // it too. Adding it last is equivalent, because neither rounding nor clean-up alters the
    // quantity of a row that stays.
    ca->execute("ALTER TABLE tblParts ADD COLUMN ORIG_QTY Long");
    ca->execute("UPDATE tblParts SET ORIG_QTY = QUANTITY");
    EXPECT_EQ(dumpParts(*opened.connection), dumpParts(*ca));
  }
}

TEST_F(PartsListTest, ALengthThatIsNoNumberStopsTheOpenAndChangesNothing) {
  std::string path = copyList("ManualPartsTemplateDefault.mdb", "bad.tdb");
  // The first row could be rounded to 30.123 before 'ten' is met in the second. The final
  // comparison would show it if that first change had stayed in the file.
  own(path)->execute("INSERT INTO tblParts (SEQ_NUM, QUANTITY, LENGTH) VALUES (1, 1, 30.12345), (2, 1, 'ten')");
  const std::string before = dumpParts(*own(path));
  settings.trimLengthsInCutlist = true;
  try {
    OpenPartsListFile(path, layout, settings);
    // Reached only when no error was thrown, in which case the test must fail instead of passing
    // in silence.
    ADD_FAILURE() << "opened";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number(), 13);
  }
  // The dump lists the columns as well as the values, so a leftover ORIG_QTY would be caught here
  // along with a rounded length.
  EXPECT_EQ(dumpParts(*own(path)), before);
}

}  // namespace
}  // namespace tsst::cutlist
