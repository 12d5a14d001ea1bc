// The writer on real copies of the delivered processor database and template: which rows and
// values reach the new parts-list database, the labels, a failed fill that leaves everything as
// it was, and the copy (replacing, atomic, the run screen letting go of its file first).
#include "parts_processor/conversion/to_parts_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

namespace stdfs = std::filesystem;

class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::create_directories(data);
    stdfs::create_directories(test::home() / "C" / "Lists");
    stdfs::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", data / "PLPDef.mdb");
    stdfs::copy_file(test::builtProgramFolder() / "TOPartsFileTemplateDefault.mdb",
                     data / "TOPartsFileTemplate.mdb");
    plp = db::Connection::open("C:\\Data\\PLPDef.mdb", db::Origin::Own);
    writer = std::make_unique<TOPartsFileWriter>(plp, "C:\\Data");
  }
  void TearDown() override { fs::clearFaultsForTests(); }

  // A working-table row: valid flag, part, quantity, thickness (Null when < 0), UF_1 (Null when
  // "-").
  void row(const db::Value& valid, const std::string& part, long qty, double thick = 1.5,
           const std::string& uf1 = "x", long process = 1) {
    plp->execute(
        "INSERT INTO tblPartsFileProcessTemplate (ValidPart, PART, QUANTITY, THICKNESS, MATERIAL, "
        "UF_1, Process, FILENAME) VALUES (?, ?, ?, ?, NULL, ?, ?, 'Order')",
        {valid, part, qty, thick < 0 ? db::Value() : db::Value(thick),
         uf1 == "-" ? db::Value() : db::Value(uf1), process});
  }
  std::shared_ptr<db::Connection> open(const std::string& path) {
    return db::Connection::openReadOnly(path, db::Origin::Own);
  }
  long count(const std::shared_ptr<db::Connection>& c, const std::string& sql) {
    return static_cast<long>(c->scalar(sql).toLong());
  }

  const stdfs::path data = test::home() / "C" / "Data";
  std::shared_ptr<db::Connection> plp;
  std::unique_ptr<TOPartsFileWriter> writer;
};

TEST_F(WriterTest, ValidRowsAreCopiedByNameWithTheirLabels) {
  plp->execute("UPDATE tblPartsFileMapping SET UserLabel = '  Job Tag  ' WHERE MainName = 'UF_1'");
  row(-1, "Shelf", 2, 0.75, "a");
  row(0, "Scrap", 9);           // not valid
  row(db::Value(), "Odd", 9);   // no flag at all: not valid either
  row(1, "Door", 3, -1, "-");   // Null thickness and Null text
  plp->execute("UPDATE tblPartsFileProcessTemplate SET ProcessRowID = ProcessRowID + 500");

  ASSERT_TRUE(writer->CreateTOPartsFile()) << writer->LastError();
  ASSERT_TRUE(writer->CopyTOPartsFileTemplateToUserName("C:\\Lists\\Order.tdb")) << writer->LastError();

  auto out = open("C:\\Lists\\Order.tdb");
  auto parts = db::Recordset::query(out, "SELECT * FROM tblParts ORDER BY AutoIDNum");
  ASSERT_EQ(parts.recordCount(), 2);
  EXPECT_EQ(parts.text("PART"), "Shelf");
  EXPECT_EQ(parts.value("AutoIDNum").toLong(), 1);  // numbered by the new file, not the table
  EXPECT_EQ(parts.value("THICKNESS").toDouble(), 0.75);
  EXPECT_EQ(parts.text("FILENAME"), "Order");
  parts.moveNext();
  EXPECT_EQ(parts.text("PART"), "Door");
  EXPECT_EQ(parts.value("QUANTITY").toLong(), 3);
  EXPECT_TRUE(parts.value("THICKNESS").isNull());   // a missing number stays missing
  EXPECT_EQ(parts.value("UF_1"), db::Value(""));     // missing text becomes ""
  EXPECT_EQ(parts.value("MATERIAL"), db::Value(""));
  // The working table's own columns never reach a parts list.
  for (const char* own : {"ValidPart", "Process", "Dimensions_Switched", "Scribes_Reversed"})
    EXPECT_FALSE(out->hasColumn("tblParts", own)) << own;
  EXPECT_EQ(out->scalar("SELECT UserLabel FROM tblUserLabels WHERE DBName = 'UF_1'").toText(),
            "Job Tag");
  EXPECT_EQ(out->scalar("SELECT UserLabel FROM tblUserLabels WHERE DBName = 'PART'").toText(),
            plp->scalar("SELECT UserLabel FROM tblPartsFileMapping WHERE MainName = 'PART'").toText());
  // The writer leaves the working table to its caller.
  EXPECT_EQ(count(plp, "SELECT COUNT(*) FROM tblPartsFileProcessTemplate"), 4);
}

TEST_F(WriterTest, AllRowsNotValidStillGiveALabelledFile) {
  row(0, "Scrap", 1);
  ASSERT_TRUE(writer->CreateTOPartsFile());
  ASSERT_TRUE(writer->CopyTOPartsFileTemplateToUserName("C:\\Lists\\None.tdb"));
  auto out = open("C:\\Lists\\None.tdb");
  EXPECT_EQ(count(out, "SELECT COUNT(*) FROM tblParts"), 0);
  EXPECT_GT(count(out, "SELECT COUNT(*) FROM tblUserLabels WHERE UserLabel <> ''"), 0);
}

TEST_F(WriterTest, ASecondConversionHoldsOnlyItsOwnParts) {
  row(-1, "First", 1);
  ASSERT_TRUE(writer->CreateTOPartsFile());
  plp->execute("DELETE FROM tblPartsFileProcessTemplate");
  row(-1, "Second", 1);
  row(-1, "Third", 1);
  ASSERT_TRUE(writer->CreateTOPartsFile());
  auto tmpl = open("C:\\Data\\TOPartsFileTemplate.mdb");
  EXPECT_EQ(count(tmpl, "SELECT COUNT(*) FROM tblParts"), 2);
  EXPECT_EQ(count(tmpl, "SELECT COUNT(*) FROM tblParts WHERE PART = 'First'"), 0);
}

TEST_F(WriterTest, AFailedFillLeavesTemplateAndWorkingTableAsTheyWere) {
  row(-1, "Earlier", 1);
  ASSERT_TRUE(writer->CreateTOPartsFile());
  // A working table without a column the template has: the fill cannot be made.
  plp->execute("DELETE FROM tblPartsFileProcessTemplate");
  plp->execute("ALTER TABLE tblPartsFileProcessTemplate DROP COLUMN UF_20");
  row(-1, "Later", 1);
  EXPECT_FALSE(writer->CreateTOPartsFile());
  EXPECT_EQ(writer->LastError().rfind("Error: 3265, ", 0), 0u) << writer->LastError();
  EXPECT_NE(writer->LastError().find("UF_20"), std::string::npos);
  auto tmpl = open("C:\\Data\\TOPartsFileTemplate.mdb");
  EXPECT_EQ(count(tmpl, "SELECT COUNT(*) FROM tblParts WHERE PART = 'Earlier'"), 1);
  EXPECT_EQ(count(tmpl, "SELECT COUNT(*) FROM tblParts"), 1);
  EXPECT_EQ(count(plp, "SELECT COUNT(*) FROM tblPartsFileProcessTemplate"), 1);

  // A missing template fails the fill and the copy alike.
  tmpl.reset();
  stdfs::remove(data / "TOPartsFileTemplate.mdb");
  EXPECT_FALSE(writer->CreateTOPartsFile());
  EXPECT_FALSE(writer->CopyTOPartsFileTemplateToUserName("C:\\Lists\\X.tdb"));
  EXPECT_FALSE(stdfs::exists(test::home() / "C" / "Lists" / "X.tdb"));
}

TEST_F(WriterTest, TheEngineCopyStoresWhatTheRowByRowCopyStores) {
  // A list from elsewhere whose columns take every value as given: each row holds one edge
  // value in every column. UF_3 is declared text afterwards, under a collation the station does
  // not know, so it holds numbers a text column would not take.
  const char* edges[] = {"NULL", "''", "'Oak'", "' 5 '", "'0012'", "'1e3'", "7", "-3", "0",
                         "9223372036854775807", "2.0", "0.1", "-0.5", "1e20", "123456789.125",
                         "-0.0", "X'00FF'", "X''", "'Ñandú'"};
  const auto file = test::home() / "C" / "Lists" / "Edges.tdb";
  stdfs::copy_file(data / "TOPartsFileTemplate.mdb", file);
  std::string names, quoted;
  std::vector<bool> yesNo;  // the template refuses Null there
  {
    auto c = db::Connection::open(file.string(), db::Origin::Own);
    for (const auto& col : c->columns("tblParts")) {
      if (col.name == "AutoIDNum") continue;
      yesNo.push_back(col.type == db::FieldType::Bool);
      names += (names.empty() ? "" : ", ") + col.name;
      quoted += std::string(quoted.empty() ? "" : " || ' ' || ") + "typeof(" + col.name +
                ") || ':' || quote(" + col.name + ")";
    }
    c->execute("DROP TABLE tblParts");
    c->execute("CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY, " + names + ")");
    for (const char* v : edges) {
      std::string values;
      for (const bool flag : yesNo)
        values += std::string(values.empty() ? "" : ", ") +
                  (flag && std::string(v) == "NULL" ? "0" : v);
      c->execute("INSERT INTO tblParts (" + names + ") VALUES (" + values + ")");
    }
    c->execute("PRAGMA writable_schema = ON");
    c->execute("UPDATE sqlite_master SET sql = replace(sql, ' UF_3,', ' UF_3 TEXT COLLATE "
               "ELSEWHERE,') WHERE name = 'tblParts'");
  }
  ASSERT_NE(open(file.string())->scalar("SELECT sql FROM sqlite_master WHERE name = 'tblParts'")
                .toText()
                .find("UF_3 TEXT COLLATE ELSEWHERE,"),
            std::string::npos);
  auto written = [&](const std::string& sql, const std::string& wholeTable) {
    std::vector<TemplateRowSource> source{
        {db::Connection::openReadOnly(file.string(), db::Origin::Outside), sql, {}, wholeTable}};
    EXPECT_TRUE(writer->FillTemplate(source)) << writer->LastError();
    source[0].conn->close();
    auto rows = db::Recordset::query(open("C:\\Data\\TOPartsFileTemplate.mdb"),
                                     "SELECT " + quoted + " AS v FROM tblParts ORDER BY AutoIDNum");
    std::vector<std::string> out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) out.push_back(rows.text("v"));
    return out;
  };
  const auto byRows = written("SELECT * FROM tblParts", "");
  ASSERT_EQ(byRows.size(), std::size(edges));
  // The engine's copy never reads the query: one that fails shows it did not fall back.
  EXPECT_EQ(written("SELECT * FROM no_such_table", "tblParts"), byRows);
}

TEST_F(WriterTest, TheCopyReplacesItsTargetWhateverTheDataFolderSpelling) {
  test::writeText(test::home() / "C" / "Lists" / "Old.tdb", "an older list");
  row(-1, "Shelf", 1);
  for (const std::string folder : {"C:\\Data", "  C:\\Data\\ "}) {
    TOPartsFileWriter w(plp, folder);
    EXPECT_EQ(w.TemplatePath(), "C:\\Data\\TOPartsFileTemplate.mdb");
    ASSERT_TRUE(w.CreateTOPartsFile()) << w.LastError();
    ASSERT_TRUE(w.CopyTOPartsFileTemplateToUserName("C:\\Lists\\Old.tdb")) << w.LastError();
    EXPECT_EQ(count(open("C:\\Lists\\Old.tdb"), "SELECT COUNT(*) FROM tblParts"), 1);
  }
}

TEST_F(WriterTest, AFailedCopyLeavesTheTargetAsItWas) {
  const auto target = test::home() / "C" / "Lists" / "Old.tdb";
  test::writeText(target, "an older list");
  ASSERT_TRUE(writer->CreateTOPartsFile());
  fs::failForTests(fs::Op::Rename, target);
  EXPECT_FALSE(writer->CopyTOPartsFileTemplateToUserName("C:\\Lists\\Old.tdb"));
  EXPECT_EQ(writer->LastError().rfind("Error: 75, ", 0), 0u) << writer->LastError();
  EXPECT_EQ(test::readText(target), "an older list");
  // A folder that does not exist.
  EXPECT_FALSE(writer->CopyTOPartsFileTemplateToUserName("C:\\Nowhere\\New.tdb"));
}

TEST_F(WriterTest, TheRunScreenLetsGoOfTheTargetFirst) {
  ASSERT_TRUE(writer->CreateTOPartsFile());
  stdfs::copy_file(data / "TOPartsFileTemplate.mdb", test::home() / "C" / "Lists" / "Open.tdb");
  struct Case {
    std::string open, target;
    bool closes;
  } cases[] = {
      {"C:\\Lists\\Open.tdb", "C:\\Lists\\Open.tdb", true},
      {"C:\\LISTS\\open.TDB", "c:/Lists/Data/../Open.tdb", true},  // another spelling, same file
      {"C:\\Lists\\Open.tdb", "C:\\Lists\\Other.tdb", false},
      {"", "C:\\Lists\\Open.tdb", false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> calls;
    writer->setRunScreenFile({[&] { return c.open; }, [&] {
                                calls.push_back("close");
                                // The copy has not happened yet when the run screen lets go.
                              }});
    ASSERT_TRUE(writer->CopyTOPartsFileTemplateToUserName(c.target)) << c.target;
    EXPECT_EQ(calls.size(), c.closes ? 1u : 0u) << c.open << " / " << c.target;
  }
}

}  // namespace
}  // namespace tsst::parts_processor
