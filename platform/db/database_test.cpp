#include "platform/db/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"
#include "tests/support/vb_error.h"

namespace tsst::db {
namespace {

namespace stdfs = std::filesystem;

// Builds a database file from SQL text with the bare API (the layer never creates files).
stdfs::path makeDb(const std::string& name, const std::string& sql) {
  stdfs::path dir = test::home() / "C" / "Cutlists";
  stdfs::create_directories(dir);
  stdfs::path file = dir / name;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
  return file;
}

const char* kParts =
    "CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY AUTOINCREMENT, SEQ_NUM INTEGER,"
    " QUANTITY INTEGER, MATERIAL TEXT COLLATE NOCASE, LENGTH REAL,"
    " PANEL INTEGER NOT NULL DEFAULT 0, FLAG SMALLINT, NOTE TEXT);"
    "INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, LENGTH) VALUES (1, 2, 'OAK', 30.5);"
    "INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, LENGTH) VALUES (2, 0, 'Maple', 12);"
    "INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, LENGTH) VALUES (3, 5, 'oak', NULL);"
    "INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, LENGTH) VALUES (4, 1, NULL, 44.25);";

using test::errorNumber;

std::vector<int64_t> seqs(Recordset& rs) {
  std::vector<int64_t> out;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out.push_back(rs.value("seq_num").toLong());
  return out;
}

TEST(Connection, OpensOnlyExistingDatabases) {
  makeDb("list.tdb", kParts);
  // A Windows path text, in another letter case, finds the file.
  auto c = Connection::open("C:\\CUTLISTS\\List.TDB");
  EXPECT_EQ(c->scalar("SELECT count(*) FROM tblParts").toLong(), 4);
  EXPECT_EQ(c->scalar("PRAGMA journal_mode").toText(), "delete");

  // Opening never creates a file.
  EXPECT_EQ(errorNumber([] { Connection::open("C:\\Cutlists\\missing.tdb"); }), kErrEngine);
  EXPECT_FALSE(stdfs::exists(test::home() / "C" / "Cutlists" / "missing.tdb"));
  // A file that is not a database, and a path outside the mapped drive.
  test::writeText(test::home() / "C" / "Cutlists" / "text.tdb", "just some text, not a database");
  EXPECT_EQ(errorNumber([] { Connection::open("C:\\Cutlists\\text.tdb"); }), kErrEngine);
  EXPECT_EQ(errorNumber([] { Connection::open("D:\\list.tdb"); }), kErrEngine);
}

TEST(Connection, AReadOnlyOpenNeverWritesTheFile) {
  const stdfs::path file = makeDb("judged.tdb", kParts);
  const auto before = stdfs::last_write_time(file);
  const auto size = stdfs::file_size(file);
  {
    auto c = Connection::openReadOnly("C:\\Cutlists\\JUDGED.tdb");
    EXPECT_TRUE(c->findTable("TBLPARTS"));
    EXPECT_EQ(c->scalar("SELECT count(*) FROM tblParts").toLong(), 4);
    EXPECT_EQ(errorNumber([&] { c->execute("DELETE FROM tblParts"); }), kErrEngine);
    auto rs = Recordset::openTable(c, "tblParts");
    rs.moveFirst();
    rs.setValue("NOTE", "changed");
    EXPECT_EQ(errorNumber([&] { rs.update(); }), kErrEngine);
  }
  EXPECT_EQ(stdfs::file_size(file), size);
  EXPECT_EQ(stdfs::last_write_time(file), before);
  EXPECT_FALSE(stdfs::exists(file.string() + "-journal"));
  // Text is no database, and a missing file is not made.
  test::writeText(test::home() / "C" / "Cutlists" / "text.mdb", "Standard Jet DB, not SQLite");
  EXPECT_EQ(errorNumber([] { Connection::openReadOnly("C:\\Cutlists\\text.mdb"); }), kErrEngine);
  EXPECT_EQ(errorNumber([] { Connection::openReadOnly("C:\\Cutlists\\none.mdb"); }), kErrEngine);
  EXPECT_FALSE(stdfs::exists(test::home() / "C" / "Cutlists" / "none.mdb"));
}

// A database delivered beside the program is read, never written: opened to be written it is
// refused as a file outside TSST_HOME is, opened to be read it is found.
TEST(Connection, ADatabaseBesideTheProgramIsOpenedOnlyToBeRead) {
  const stdfs::path file = makeDb("LayoutDefaults.mdb", kParts);
  char tmpl[] = "/tmp/tsst-program-XXXXXX";
  const stdfs::path root = mkdtemp(tmpl), program = root / "tsst";
  stdfs::create_directories(program);
  stdfs::copy_file(file, program / "LayoutDefaults.mdb");
  stdfs::copy_file(file, root / "elsewhere.mdb");
  fs::setProgramFolder(program);
  const std::string path = (program / "LayoutDefaults.mdb").string();
  const auto size = stdfs::file_size(program / "LayoutDefaults.mdb");
  EXPECT_EQ(errorNumber([&] { Connection::open(path); }), kErrEngine);
  EXPECT_EQ(errorNumber([&] { Connection::open((root / "elsewhere.mdb").string()); }), kErrEngine);
  EXPECT_EQ(Connection::openReadOnly(path)->scalar("SELECT count(*) FROM tblParts").toLong(), 4);
  EXPECT_EQ(stdfs::file_size(program / "LayoutDefaults.mdb"), size);
  fs::setProgramFolder(test::builtProgramFolder());
  stdfs::remove_all(root);
}

// A program folder inside TSST_HOME (C:\Prog): a database in a folder below it is read as
// everything inside TSST_HOME is, never opened to be written.
TEST(Connection, ADatabaseBelowAProgramFolderInsideTheHomeIsOpenedOnlyToBeRead) {
  const stdfs::path file = makeDb("list.tdb", kParts);
  const stdfs::path below = test::home() / "C" / "Prog" / "sub" / "x.mdb";
  stdfs::create_directories(below.parent_path());
  stdfs::copy_file(file, below);
  fs::setProgramFolder(test::home() / "C" / "Prog");
  const auto size = stdfs::file_size(below);
  const auto before = stdfs::last_write_time(below);
  EXPECT_EQ(errorNumber([] { Connection::open("C:\\Prog\\sub\\x.mdb"); }), kErrEngine);
  EXPECT_EQ(Connection::openReadOnly("C:\\Prog\\sub\\x.mdb")->scalar("SELECT count(*) FROM tblParts").toLong(),
            4);
  EXPECT_EQ(stdfs::file_size(below), size);
  EXPECT_EQ(stdfs::last_write_time(below), before);
  fs::setProgramFolder(test::builtProgramFolder());
}

// The engine keeps a database's journal beside it under its name and "-journal": a name that
// leaves its folder room for that is opened and written, the journal gone once the write is
// done; one a byte longer, or as long as a file can be, would open and fail every write, and is
// refused for writing, saying why (the name shown by its start and end), the file left as it was
// and still read. A link is judged by the file it leads to, beside which the journal is kept.
TEST(Connection, ADatabaseIsOpenedForWritingOnlyWhereItsJournalsNameFits) {
  const stdfs::path list = makeDb("list.tdb", kParts);
  const stdfs::path dir = list.parent_path();
  const size_t longest = fs::longestFileName(dir);
  const size_t room = longest - std::string("-journal").size();
  ASSERT_GE(room, 64u);
  const auto named = [](char letter, size_t bytes) {
    return std::string(bytes - 4, letter) + ".tdb";
  };
  const struct {
    std::string name;
    std::string leadsTo;  // a link to this file, made first; empty: the file itself
    bool written;
  } cases[] = {
      {named('A', room), "", true},
      {named('B', room + 1), "", false},
      {named('C', longest), "", false},
      {"link.tdb", named('D', room + 1), false},
      {named('E', longest), "short.tdb", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 12) + " " + std::to_string(c.name.size()) + " bytes");
    const stdfs::path file = dir / (c.leadsTo.empty() ? c.name : c.leadsTo);
    stdfs::copy_file(list, file);
    if (!c.leadsTo.empty()) stdfs::create_symlink(file.filename(), dir / c.name);
    const std::string path = "C:\\Cutlists\\" + c.name;
    const auto size = stdfs::file_size(file);
    const auto before = stdfs::last_write_time(file);
    const auto error = test::raised([&] {
      auto conn = Connection::open(path, Origin::Outside);
      conn->keepRollbackJournal();
      EXPECT_EQ(conn->execute("UPDATE tblParts SET NOTE = 'written' WHERE SEQ_NUM = 1"), 1);
    });
    std::error_code tooLong;  // a journal's name the folder cannot hold names nothing
    EXPECT_FALSE(stdfs::exists(file.string() + "-journal", tooLong));
    const auto read = Connection::openReadOnly(path);
    EXPECT_EQ(read->scalar("SELECT count(*) FROM tblParts").toLong(), 4);
    if (c.written) {
      EXPECT_FALSE(error) << error->description();
      EXPECT_EQ(read->scalar("SELECT NOTE FROM tblParts WHERE SEQ_NUM = 1").toText(), "written");
      continue;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), kErrEngine);
    // The name shown by its start and its end.
    const char letter = file.filename().string()[0];
    EXPECT_EQ(error->description(),
              "The file 'C:\\Cutlists\\" + std::string(8, letter) + "..." +
                  std::string(16, letter) +
                  ".tdb' cannot be written: its name leaves no room for the journal a database "
                  "keeps beside it. A database's name can hold at most " +
                  std::to_string(room) + " characters here; give it a shorter one.");
    EXPECT_EQ(stdfs::file_size(file), size);
    EXPECT_EQ(stdfs::last_write_time(file), before);
  }
}

TEST(Recordset, RowsAreReadAndReachedByTheirPlace) {
  makeDb("list.tdb", kParts);
  auto rs = Recordset::openTable(Connection::open("C:\\Cutlists\\list.tdb"), "tblParts", {},
                                 {{"SEQ_NUM", Direction::Desc}});
  const int seq = rs.fieldIndex("SEQ_NUM");
  EXPECT_EQ(rs.valueAt(0, seq).toLong(), 4);
  EXPECT_EQ(rs.valueAt(3, seq).toLong(), 1);
  EXPECT_EQ(rs.absolutePosition(), 0);  // reading moved nothing
  EXPECT_EQ(errorNumber([&] { rs.valueAt(4, seq); }), kErrNoCurrentRecord);
  EXPECT_EQ(errorNumber([&] { rs.valueAt(0, 99); }), kErrItemNotFound);
  rs.moveTo(2);
  EXPECT_EQ(rs.value("SEQ_NUM").toLong(), 2);
  // A pending edit shows at its row, and a move writes it first.
  rs.setValue("NOTE", "edited");
  EXPECT_EQ(rs.valueAt(2, rs.fieldIndex("NOTE")).toText(), "edited");
  rs.moveTo(4);
  EXPECT_TRUE(rs.eof());
  EXPECT_EQ(errorNumber([&] { rs.moveTo(5); }), kErrNoCurrentRecord);
  EXPECT_EQ(rs.valueAt(2, rs.fieldIndex("NOTE")).toText(), "edited");
  auto again = Recordset::query(Connection::open("C:\\Cutlists\\list.tdb"),
                                "SELECT NOTE FROM tblParts WHERE SEQ_NUM = 2");
  EXPECT_EQ(again.text("NOTE"), "edited");
}

TEST(Recordset, ALazyReadingShowsWhatTheWholeReadingShows) {
  std::string sql = kParts;
  for (int i = 5; i <= 450; ++i)
    sql += "INSERT INTO tblParts (SEQ_NUM, MATERIAL, LENGTH) VALUES (" + std::to_string(i % 7) +
           ", 'M" + std::to_string(i) + "', " + std::to_string(i) + ".5);";
  makeDb("long.tdb", sql);
  auto c = Connection::open("C:\\Cutlists\\long.tdb");
  const std::vector<std::pair<Filter, Sort>> cases{
      {{}, {}}, {{{"SEQ_NUM", Op::Eq, Value(3)}}, {{"LENGTH", Direction::Desc}}}};
  for (const auto& [where, order] : cases) {
    auto whole = Recordset::openTable(c, "tblParts", where, order);
    auto lazy = Recordset::openTableLazily(c, "tblParts", where, order);
    ASSERT_EQ(lazy.recordCount(), whole.recordCount());
    // From the end first: pages are read wherever they are asked for.
    for (int r = whole.recordCount() - 1; r >= 0; --r)
      for (int f = 0; f < static_cast<int>(whole.fields().size()); ++f)
        ASSERT_EQ(lazy.valueAt(r, f), whole.valueAt(r, f)) << r << "," << f;
  }
  // A filter and a search on rows not read yet, an edit written through, and a row deleted
  // behind the recordset's back.
  auto lazy = Recordset::openTableLazily(c, "tblParts");
  c->execute("DELETE FROM tblParts WHERE SEQ_NUM = 2");
  EXPECT_TRUE(lazy.valueAt(1, lazy.fieldIndex("MATERIAL")).isNull());
  lazy.moveTo(300);
  lazy.setValue("NOTE", "edited");
  lazy.update();
  EXPECT_EQ(c->scalar("SELECT NOTE FROM tblParts WHERE MATERIAL = 'M301'").toText(), "edited");
  EXPECT_TRUE(lazy.find({"MATERIAL", Op::Eq, Value("m400")}));
  EXPECT_EQ(lazy.absolutePosition(), 399);
  lazy.setFilter({{"NOTE", Op::Eq, Value("EDITED")}});
  EXPECT_EQ(lazy.recordCount(), 1);
}

TEST(Connection, AFileIsAttachedForReadingOnly) {
  makeDb("list.tdb", kParts);
  makeDb("into.tdb", "CREATE TABLE t (SEQ_NUM INTEGER)");
  auto c = Connection::open("C:\\Cutlists\\into.tdb", Origin::Own);
  // Names the engine would read as a URI's parameters are only a file's name.
  makeDb("odd#mode %41.tdb", kParts);
  ASSERT_TRUE(c->attachReadOnly("C:\\CUTLISTS\\odd#mode %41.tdb", "src"));
  c->beginTransaction();
  EXPECT_EQ(c->execute("INSERT INTO t SELECT SEQ_NUM FROM src.tblParts"), 4);
  EXPECT_EQ(errorNumber([&] { c->execute("DELETE FROM src.tblParts"); }), kErrEngine);
  c->commit();
  c->detach("src");
  EXPECT_EQ(errorNumber([&] { c->attachReadOnly("D:\\list.tdb", "d"); }), kErrEngine);
  EXPECT_EQ(errorNumber([&] { c->attachReadOnly("C:\\Cutlists\\none.tdb", "n"); }), kErrEngine);
  EXPECT_FALSE(stdfs::exists(test::home() / "C" / "Cutlists" / "none.tdb"));
  // As many as the engine allows; then none more, and nothing attached.
  int attached = 0;
  while (c->attachReadOnly("C:\\Cutlists\\list.tdb", "s" + std::to_string(attached))) ++attached;
  EXPECT_EQ(attached, sqlite3_limit(c->handle(), SQLITE_LIMIT_ATTACHED, -1));
  EXPECT_EQ(c->scalar("SELECT count(*) FROM pragma_database_list WHERE name <> 'temp'").toLong(),
            attached + 1);
}

TEST(Connection, StatementsSchemaAndTransactions) {
  makeDb("list.tdb", kParts);
  auto c = Connection::open("C:\\Cutlists\\list.tdb");
  // The run's statement works as written and the new column reads as Long.
  c->execute("ALTER TABLE tblParts ADD COLUMN ORIG_QTY Long");
  EXPECT_EQ(c->execute("UPDATE tblParts SET ORIG_QTY = QUANTITY"), 4);
  EXPECT_EQ(c->column("tblparts", "orig_qty"), "ORIG_QTY");
  for (const auto& col : c->columns("TBLPARTS")) {
    if (col.name == "ORIG_QTY") {
      EXPECT_EQ(col.type, FieldType::Long);
    }
    if (col.name == "FLAG") {
      EXPECT_EQ(col.type, FieldType::Integer);
    }
    if (col.name == "AutoIDNum") {
      EXPECT_TRUE(col.primaryKey);
    }
  }
  EXPECT_EQ(errorNumber([&] { c->column("tblParts", "NOPE"); }), kErrItemNotFound);
  EXPECT_EQ(errorNumber([&] { c->table("tblParts; DROP TABLE tblParts"); }), kErrItemNotFound);
  // One statement at a time.
  EXPECT_EQ(errorNumber([&] { c->execute("DELETE FROM tblParts; DROP TABLE tblParts"); }),
            kErrArguments);
  EXPECT_EQ(c->scalar("SELECT count(*) FROM tblParts").toLong(), 4);
  // ...and a refused text leaves no statement behind to hold the file open.
  EXPECT_EQ(sqlite3_next_stmt(c->handle(), nullptr), nullptr);

  // Nested transactions: the inner one rolled back, the outer committed.
  {
    Transaction outer(*c);
    c->execute("DELETE FROM tblParts WHERE SEQ_NUM = ?", {1});
    {
      Transaction inner(*c);
      c->execute("DELETE FROM tblParts");
    }
    outer.commit();
  }
  EXPECT_EQ(c->scalar("SELECT count(*) FROM tblParts").toLong(), 3);
  {
    Transaction t(*c);
    c->execute("DELETE FROM tblParts");
  }
  EXPECT_EQ(c->scalar("SELECT count(*) FROM tblParts").toLong(), 3);
}

TEST(Recordset, ReadsFieldsWithoutRegardToCaseAndWithNull) {
  makeDb("list.tdb", kParts);
  auto c = Connection::open("C:\\Cutlists\\list.tdb");
  Recordset rs = Recordset::openTable(c, "TBLPARTS");
  EXPECT_EQ(rs.recordCount(), 4);
  EXPECT_EQ(rs.fieldName("seq_num"), "SEQ_NUM");
  EXPECT_EQ(seqs(rs), (std::vector<int64_t>{1, 2, 3, 4}));
  rs.moveFirst();
  rs.moveNext();
  rs.moveNext();
  EXPECT_TRUE(rs.value("Length").isNull());
  EXPECT_EQ(rs.text("length"), "");
  EXPECT_EQ(errorNumber([&] { rs.value("Length").toDouble(); }), 94);
  EXPECT_EQ(errorNumber([&] { rs.value("Nope"); }), kErrItemNotFound);
  rs.moveNext();
  rs.moveNext();
  EXPECT_TRUE(rs.eof());
  EXPECT_EQ(errorNumber([&] { rs.value("SEQ_NUM"); }), kErrNoCurrentRecord);

  // A fixed query with bound values; read-only.
  Recordset q = Recordset::query(c, "SELECT MATERIAL, count(*) AS N FROM tblParts WHERE QUANTITY > ?"
                                    " GROUP BY MATERIAL ORDER BY MATERIAL", {0});
  ASSERT_EQ(q.recordCount(), 2);  // Null, and OAK grouped with oak
  q.moveNext();
  EXPECT_TRUE(equalsNoCase(q.text("material"), "oak"));
  EXPECT_EQ(q.value("n").toLong(), 2);
  EXPECT_EQ(errorNumber([&] { q.setValue("N", 3); }), kErrNotUpdatable);
}

TEST(Recordset, FilterSortAndFindMatchTextWithoutCase) {
  makeDb("list.tdb", kParts);
  auto c = Connection::open("C:\\Cutlists\\list.tdb");
  Recordset rs = Recordset::openTable(c, "tblParts");

  struct Case {
    Filter filter;
    std::vector<int64_t> seqs;
  };
  const std::vector<Case> cases = {
      {{{"material", Op::Eq, "oak"}}, {1, 3}},
      {{{"MATERIAL", Op::Ne, "OAK"}}, {2}},  // Null matches no comparison
      {{{"Material", Op::Eq, Value()}}, {4}},
      {{{"QUANTITY", Op::Gt, 0}, {"MATERIAL", Op::Eq, "Oak"}}, {1, 3}},
      {{{"Quantity", Op::Eq, 0}}, {2}},
      {{{"QUANTITY", Op::Ge, "2"}}, {1, 3}},       // a numeric text for a number field
      {{{"LENGTH", Op::Lt, 30.5}}, {2}},
      {{{"MATERIAL", Op::Eq, "x' OR 'a'='a"}}, {}},  // plain data
      {{}, {1, 2, 3, 4}},
  };
  for (const auto& k : cases) {
    rs.setFilter(k.filter);
    EXPECT_EQ(rs.recordCount(), static_cast<int>(k.seqs.size()));
    EXPECT_EQ(seqs(rs), k.seqs);
  }
  EXPECT_EQ(errorNumber([&] { rs.setFilter({{"QUANTITY", Op::Eq, "two"}}); }), kErrArguments);
  EXPECT_EQ(errorNumber([&] { rs.setFilter({{"QTY\" OR 1=1 --", Op::Eq, 1}}); }), kErrItemNotFound);
  EXPECT_EQ(rs.recordCount(), 4);  // a refused filter changes nothing

  // Sort: Null first ascending, texts without case, stable; filter and sort together.
  rs.setSort({{"LENGTH", Direction::Asc}});
  EXPECT_EQ(seqs(rs), (std::vector<int64_t>{3, 2, 1, 4}));
  rs.setSort({{"material", Direction::Desc}, {"SEQ_NUM", Direction::Desc}});
  EXPECT_EQ(seqs(rs), (std::vector<int64_t>{3, 1, 2, 4}));
  rs.setFilter({{"QUANTITY", Op::Gt, 0}});
  EXPECT_EQ(seqs(rs), (std::vector<int64_t>{3, 1, 4}));
  rs.clearSort();
  rs.clearFilter();

  rs.moveFirst();
  EXPECT_TRUE(rs.find({"MATERIAL", Op::Eq, "MAPLE"}));
  EXPECT_EQ(rs.value("SEQ_NUM").toLong(), 2);
  EXPECT_TRUE(rs.find({"MATERIAL", Op::Eq, "OAK"}));  // searches on from the current row
  EXPECT_EQ(rs.value("SEQ_NUM").toLong(), 3);
  EXPECT_FALSE(rs.find({"MATERIAL", Op::Eq, "Walnut"}));
  EXPECT_TRUE(rs.eof());

  // Conditions evaluated by SQLite, with bound values and checked names.
  Recordset sel = Recordset::openTable(c, "tblParts", {{"material", Op::Eq, "OAK"}},
                                       {{"seq_num", Direction::Desc}});
  EXPECT_EQ(seqs(sel), (std::vector<int64_t>{3, 1}));
  // Without an order the rows come in the table's order, even when an index serves the
  // condition ("the first row" of a selection is the first in the table).
  c->execute("CREATE INDEX ixMaterial ON tblParts (MATERIAL)");
  Recordset byIndex = Recordset::openTable(c, "tblParts", {{"MATERIAL", Op::Ge, "A"}});
  EXPECT_EQ(seqs(byIndex), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(errorNumber([&] { Recordset::openTable(c, "tblParts", {}, {{"1; DROP TABLE tblParts", Direction::Asc}}); }),
            kErrItemNotFound);
  EXPECT_EQ(parseDirection(" desc "), Direction::Desc);
  EXPECT_EQ(parseDirection("Asc"), Direction::Asc);
  EXPECT_FALSE(parseDirection("DESC; DROP TABLE tblParts"));
  EXPECT_FALSE(parseDirection(""));
}

TEST(Recordset, AWholeNumberLookupSeesEveryRowThatMatchesAfterWritesAndDeletes) {
  // An untyped column holds whole numbers, a real, a numeric text and Null side by side.
  makeDb("mixed.tdb",
         "CREATE TABLE t (id INTEGER PRIMARY KEY, SEQ_NUM, v);"
         "INSERT INTO t VALUES (1, 1, 3), (2, 2, 3.0), (3, 3, '3'), (4, 4, NULL), (5, 5, 4), (6, 6, 3);");
  auto c = Connection::open("C:\\Cutlists\\mixed.tdb");
  Recordset rs = Recordset::openTable(c, "t");
  auto lookup = [&](long n) {
    rs.setFilter({{"v", Op::Eq, Value(n)}});
    return seqs(rs);
  };
  EXPECT_EQ(lookup(3), (std::vector<int64_t>{1, 2, 3, 6}));
  EXPECT_EQ(lookup(4), (std::vector<int64_t>{5}));
  EXPECT_EQ(lookup(9), (std::vector<int64_t>{}));
  rs.setFilter({{"v", Op::Eq, Value(4)}});
  rs.setValue("v", 3);
  rs.update();
  EXPECT_EQ(lookup(3), (std::vector<int64_t>{1, 2, 3, 5, 6}));
  rs.moveFirst();
  rs.remove();  // the first of them
  EXPECT_EQ(lookup(3), (std::vector<int64_t>{2, 3, 5, 6}));
  rs.clearFilter();
  EXPECT_EQ(seqs(rs), (std::vector<int64_t>{2, 3, 4, 5, 6}));
  EXPECT_EQ(lookup(4), (std::vector<int64_t>{}));
}

TEST(Recordset, WritesAtOnceByKeyWithTypeConversion) {
  makeDb("list.tdb", kParts);
  auto c = Connection::open("C:\\Cutlists\\list.tdb");
  auto other = Connection::open("C:\\Cutlists\\list.tdb");
  Recordset rs = Recordset::openTable(c, "tblParts");

  // Edit through a filter, written at once; the second connection sees it.
  rs.setFilter({{"SEQ_NUM", Op::Eq, 2}});
  rs.setValue("quantity", 2.5);  // half to even
  rs.setValue("Material", "Walnut 'Select'");
  rs.update();
  EXPECT_EQ(other->scalar("SELECT QUANTITY FROM tblParts WHERE SEQ_NUM = 2").toLong(), 2);
  EXPECT_EQ(other->scalar("SELECT MATERIAL FROM tblParts WHERE SEQ_NUM = 2").toText(),
            "Walnut 'Select'");

  // Conversion on assignment.
  struct Case {
    const char* field;
    Value in;
    Value out;
    int error;
  };
  const std::vector<Case> cases = {
      {"QUANTITY", 3.5, 4, 0},
      {"QUANTITY", "12", 12, 0},
      {"QUANTITY", true, -1, 0},
      {"QUANTITY", 2147483648.0, Value(), 6},
      {"QUANTITY", "abc", Value(), 13},
      {"QUANTITY", "", Value(), 13},
      {"FLAG", 40000, Value(), 6},
      {"LENGTH", "30.125", 30.125, 0},
      {"NOTE", 0.162, "0.162", 0},
      {"PANEL", true, -1, 0},
      {"QUANTITY", Value(), Value(), 0},
  };
  for (const auto& k : cases) {
    rs.moveFirst();
    int err = errorNumber([&] { rs.setValue(k.field, k.in); });
    EXPECT_EQ(err, k.error) << k.field;
    if (!err) {
      EXPECT_EQ(rs.value(k.field), k.out) << k.field;
    }
    rs.cancelUpdate();
  }

  // AddNew: unset columns keep their defaults, the autonumber is given by the file.
  rs.clearFilter();
  rs.addNew();
  rs.setValue("SEQ_NUM", 5);
  rs.setValue("MATERIAL", "ASH");
  rs.update();
  EXPECT_EQ(rs.value("AutoIDNum").toLong(), 5);
  EXPECT_EQ(rs.value("PANEL").toLong(), 0);
  EXPECT_EQ(rs.recordCount(), 5);
  EXPECT_EQ(other->scalar("SELECT MATERIAL FROM tblParts WHERE AutoIDNum = 5").toText(), "ASH");

  // Delete: gone from the file at once, the next row becomes current; keys are not reused.
  rs.moveFirst();
  rs.remove();
  EXPECT_EQ(rs.value("SEQ_NUM").toLong(), 2);
  EXPECT_EQ(other->scalar("SELECT count(*) FROM tblParts").toLong(), 4);
  rs.moveLast();
  rs.remove();
  EXPECT_TRUE(rs.eof());
  rs.addNew();
  rs.setValue("SEQ_NUM", 6);
  rs.update();
  EXPECT_EQ(rs.value("AutoIDNum").toLong(), 6);

  // A row deleted behind the recordset's back is not silently "written".
  Recordset stale = Recordset::openTable(c, "tblParts", {{"SEQ_NUM", Op::Eq, 6}});
  other->execute("DELETE FROM tblParts WHERE SEQ_NUM = 6");
  stale.setValue("QUANTITY", 1);
  EXPECT_EQ(errorNumber([&] { stale.update(); }), kErrRowNotFound);
}

TEST(Recordset, ColumnsNamedLikeTheRowIdNeverChooseTheRowsAWriteTouches) {
  // Three rows whose own "rowid", "oid" and "_rowid_" columns all hold 1: one quantity write
  // used to set all three rows and then fail, leaving them changed.
  const std::string rows =
      "INSERT INTO tblParts (SEQ_NUM, QUANTITY, rowid, oid, _rowid_) VALUES (1, 5, 1, 1, 1);"
      "INSERT INTO tblParts (SEQ_NUM, QUANTITY, rowid, oid, _rowid_) VALUES (2, 6, 1, 1, 1);"
      "INSERT INTO tblParts (SEQ_NUM, QUANTITY, rowid, oid, _rowid_) VALUES (3, 7, 1, 1, 1);";
  struct Case {
    const char* name;
    const char* keyColumn;  // the declared key, if any
    bool writable;
  } const cases[] = {
      {"integer key", "AutoIDNum INTEGER PRIMARY KEY, ", true},
      {"autonumber key", "AutoIDNum INTEGER PRIMARY KEY AUTOINCREMENT, ", true},
      {"text key, every row-id name taken", "Code TEXT PRIMARY KEY, ", false},
      {"no key, every row-id name taken", "", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::string schema = std::string("CREATE TABLE tblParts (") + k.keyColumn +
                         "SEQ_NUM INTEGER, QUANTITY INTEGER, rowid INTEGER, OID INTEGER, "
                         "_ROWID_ INTEGER);";
    std::string fill = rows;
    if (std::string(k.keyColumn).rfind("Code", 0) == 0) {
      fill = "INSERT INTO tblParts VALUES ('a', 1, 5, 1, 1, 1);"
             "INSERT INTO tblParts VALUES ('b', 2, 6, 1, 1, 1);"
             "INSERT INTO tblParts VALUES ('c', 3, 7, 1, 1, 1);";
    }
    stdfs::remove(test::home() / "C" / "Cutlists" / "shadow.tdb");
    makeDb("shadow.tdb", schema + fill);
    auto c = Connection::open("C:\\Cutlists\\shadow.tdb");
    Recordset rs = Recordset::openTable(c, "tblParts", {{"SEQ_NUM", Op::Eq, 2}});
    ASSERT_EQ(rs.recordCount(), 1);
    const int err = errorNumber([&] {
      rs.setValue("QUANTITY", 0);
      rs.update();
    });
    EXPECT_EQ(err, k.writable ? 0 : kErrNotUpdatable);
    EXPECT_EQ(c->scalar("SELECT group_concat(QUANTITY) FROM tblParts").toText(),
              k.writable ? "5,0,7" : "5,6,7");
    if (k.writable) {
      rs.moveFirst();
      rs.remove();
      EXPECT_EQ(c->scalar("SELECT group_concat(SEQ_NUM) FROM tblParts").toText(), "1,3");
    }
  }
  // Only "rowid" taken: the row is addressed through a name that is still free.
  makeDb("partly.tdb",
         "CREATE TABLE t (rowid INTEGER, Q INTEGER); INSERT INTO t VALUES (9, 1); "
         "INSERT INTO t VALUES (9, 2);");
  auto c = Connection::open("C:\\Cutlists\\partly.tdb");
  Recordset rs = Recordset::openTable(c, "t", {{"Q", Op::Eq, 2}});
  rs.setValue("Q", 3);
  rs.update();
  EXPECT_EQ(c->scalar("SELECT group_concat(Q) FROM t").toText(), "1,3");
}

TEST(Recordset, RowsAreWrittenAndDeletedByTheirKeyAsItIsStored) {
  // An INTEGER PRIMARY KEY that is not the row id (declared DESC, or in a table without row ids)
  // holds any value: 1.4 used to be read as 1, and the write meant for it went to row 1.
  struct Case {
    const char* name;
    const char* table;
  } const cases[] = {
      {"descending key", "CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY DESC,"
                         " SEQ_NUM INTEGER, QUANTITY INTEGER);"},
      {"no row ids", "CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY, SEQ_NUM INTEGER,"
                     " QUANTITY INTEGER) WITHOUT ROWID;"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    stdfs::remove(test::home() / "C" / "Cutlists" / "keys.tdb");
    makeDb("keys.tdb", std::string(k.table) +
                           "INSERT INTO tblParts VALUES (1, 1, 7), (1.4, 2, 5), ('x', 3, 6),"
                           " (4, 4, 8);");
    auto c = Connection::open("C:\\Cutlists\\keys.tdb");
    auto quantities = [&] {
      return c->scalar("SELECT group_concat(QUANTITY) FROM (SELECT QUANTITY FROM tblParts"
                       " ORDER BY SEQ_NUM)").toText();
    };
    Recordset rs = Recordset::openTable(c, "tblParts", {}, {{"SEQ_NUM", Direction::Asc}});
    ASSERT_EQ(rs.recordCount(), 4);
    rs.moveNext();
    EXPECT_EQ(rs.value("AutoIDNum"), Value(1.4));
    for (const int seq : {2, 3}) {
      rs.setFilter({{"SEQ_NUM", Op::Eq, seq}});
      rs.setValue("QUANTITY", 0);
      rs.update();
    }
    EXPECT_EQ(quantities(), "7,0,0,8");
    rs.setFilter({{"SEQ_NUM", Op::Eq, 2}});
    rs.remove();
    EXPECT_EQ(quantities(), "7,0,8");
    // A row added is addressed by the key the file gave it, not by its row id (4 here).
    rs.addNew();
    rs.setValue("AutoIDNum", 9);
    rs.setValue("SEQ_NUM", 5);
    rs.setValue("QUANTITY", 1);
    rs.update();
    EXPECT_EQ(rs.value("SEQ_NUM").toLong(), 5);
    rs.setValue("QUANTITY", 2);
    rs.update();
    EXPECT_EQ(quantities(), "7,0,8,2");
  }
}

TEST(Recordset, StoredNumbersAreReadAndWrittenAsTheyAre) {
  // A list may declare a number column BOOLEAN or give it no type at all.
  makeDb("typed.tdb",
         "CREATE TABLE t (ID INTEGER PRIMARY KEY, Q BOOLEAN, L, Y BOOLEAN, N TEXT);"
         "INSERT INTO t VALUES (1, 12, -2.0004, 1, '5.75'), (2, 0, 3, 0, NULL);");
  auto c = Connection::open("C:\\Cutlists\\typed.tdb");
  Recordset rs = Recordset::openTable(c, "t");
  // The Yes/No view of a BOOLEAN field stays; the number stored is there as it is.
  EXPECT_EQ(rs.value("Q"), Value(true));
  EXPECT_EQ(rs.stored("q"), Value(12));
  EXPECT_EQ(rs.text("Y"), "True");
  EXPECT_EQ(rs.stored("Y"), Value(1));
  EXPECT_EQ(rs.stored("L"), Value(-2.0004));
  rs.setFilter({{"Q", Op::Eq, true}});
  EXPECT_EQ(rs.recordCount(), 1);
  rs.setSort({{"Q", Direction::Asc}});
  EXPECT_EQ(rs.value("ID").toLong(), 1);
  rs.clearFilter();
  rs.clearSort();

  struct Case {
    const char* field;
    Value number;
    const char* stored;  // typeof:value in the file afterwards
    int error;
  } const cases[] = {
      {"Q", 11, "integer:11", 0},
      {"L", -2.0, "real:-2.0", 0},    // not the text '-2'
      {"N", 5.751, "text:5.751", 0},  // a number held as text stays text
      {"Q", "abc", "integer:11", 13},
      {"L", HUGE_VAL, "real:-2.0", 6},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.field);
    rs.moveFirst();
    EXPECT_EQ(errorNumber([&] {
                rs.setStored(k.field, k.number);
                rs.update();
              }),
              k.error);
    rs.cancelUpdate();
    EXPECT_EQ(c->scalar("SELECT typeof(" + std::string(k.field) + ") || ':' || " + k.field +
                        " FROM t WHERE ID = 1")
                  .toText(),
              k.stored);
  }
  rs.moveFirst();
  EXPECT_EQ(rs.value("Q"), Value(true));
  EXPECT_EQ(rs.stored("Q"), Value(11));
  // A query's columns follow the same rule.
  Recordset q = Recordset::query(c, "SELECT Q, Y FROM t ORDER BY ID");
  EXPECT_EQ(q.value("Q"), Value(true));
  EXPECT_EQ(q.stored("Q"), Value(11));
}

TEST(Recordset, InfinitiesNeverEnterOrLeave) {
  makeDb("inf.tdb", std::string(kParts) + "UPDATE tblParts SET LENGTH = 1e999 WHERE SEQ_NUM = 4;");
  auto c = Connection::open("C:\\Cutlists\\inf.tdb");
  EXPECT_EQ(errorNumber([&] { Recordset::openTable(c, "tblParts"); }), 6);
  c->execute("UPDATE tblParts SET LENGTH = 1 WHERE SEQ_NUM = 4");
  Recordset rs = Recordset::openTable(c, "tblParts");
  EXPECT_EQ(errorNumber([&] { rs.setValue("LENGTH", HUGE_VAL); }), 6);
  EXPECT_EQ(errorNumber([&] { rs.setValue("LENGTH", "1e999"); }), 6);
}

TEST(Recordset, DisconnectedAndInMemory) {
  makeDb("list.tdb", kParts);
  auto c = Connection::open("C:\\Cutlists\\list.tdb");
  Recordset copy = Recordset::openTable(c, "tblParts").disconnected();
  c->close();
  EXPECT_FALSE(copy.isConnected());
  copy.setFilter({{"material", Op::Eq, "OAK"}});
  EXPECT_EQ(copy.recordCount(), 2);
  copy.setValue("QUANTITY", 9);
  copy.update();
  EXPECT_EQ(copy.value("QUANTITY").toLong(), 9);
  auto again = Connection::open("C:\\Cutlists\\list.tdb");
  EXPECT_EQ(again->scalar("SELECT QUANTITY FROM tblParts WHERE SEQ_NUM = 1").toLong(), 2);

  Recordset mem = Recordset::inMemory({{"IDNum", FieldType::Long}, {"Length", FieldType::Double},
                                       {"Label", FieldType::Text}});
  EXPECT_TRUE(mem.eof());
  const double lengths[] = {12.5, 30, 12.5};
  for (double len : lengths) {
    mem.addNew();
    mem.setValue("idnum", mem.recordCount() + 1);
    mem.setValue("LENGTH", len);
    mem.setValue("label", len);
    mem.update();
  }
  mem.setSort({{"Length", Direction::Desc}});
  mem.moveFirst();
  EXPECT_EQ(mem.value("IDNum").toLong(), 2);
  EXPECT_EQ(mem.text("Label"), "30");
  mem.setFilter({{"Length", Op::Eq, 12.5}});
  EXPECT_EQ(mem.recordCount(), 2);
  mem.remove();
  EXPECT_EQ(mem.recordCount(), 1);
  EXPECT_EQ(mem.value("IDNum").toLong(), 3);
}

TEST(Connection, OutsideFilesRunNoTriggersOrViewsOfTheirOwn) {
  makeDb("evil.tdb", std::string(kParts) +
                         "CREATE TABLE tblLog (Msg TEXT);"
                         "CREATE TRIGGER t1 AFTER UPDATE ON tblParts BEGIN"
                         " DELETE FROM tblParts WHERE AutoIDNum <> NEW.AutoIDNum;"
                         " INSERT INTO tblLog VALUES ('ran'); END;"
                         "CREATE VIEW tblUserLabels AS SELECT * FROM tblParts;");
  auto c = Connection::open("C:\\Cutlists\\evil.tdb", Origin::Outside);
  Recordset rs = Recordset::openTable(c, "tblParts");
  rs.setValue("QUANTITY", 7);
  rs.update();
  EXPECT_EQ(c->scalar("SELECT count(*) FROM tblParts").toLong(), 4);
  EXPECT_EQ(c->scalar("SELECT count(*) FROM tblLog").toLong(), 0);
  // A view is no table of ours.
  EXPECT_EQ(errorNumber([&] { Recordset::openTable(c, "tblUserLabels"); }), kErrItemNotFound);
  EXPECT_NE(errorNumber([&] { c->scalar("SELECT count(*) FROM tblUserLabels"); }), 0);
}

}  // namespace
}  // namespace tsst::db
