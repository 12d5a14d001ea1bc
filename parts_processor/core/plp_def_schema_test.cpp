// The delivered PLPDefDefault.mdb and TOPartsFileTemplateDefault.mdb: every table and column the
// processor relies on, in its order, and the rows and defaults it reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/vb/vb.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

using db::Connection;
using db::Recordset;

// A copy of a delivered default in the test's home, so that writes never reach the build.
std::shared_ptr<Connection> openCopy(const char* name) {
  // The copy lives in the test's home under the same name as the delivered file, so SQL that
  // inserts or deletes in these tests changes the copy alone.
  const auto copy = test::home() / name;
  // copy_file without options throws when the target already exists, so one test can open each
  // default only once in the same home.
  std::filesystem::copy_file(test::builtProgramFolder() / name, copy);
  return Connection::open(copy.string(), db::Origin::Own);
}

// Keeps the order in which the connection reports the columns. The callers compare whole vectors
// or fixed positions, so sorting the names here would defeat the tests of order.
std::vector<std::string> columnNames(Connection& c, const char* table) {
  std::vector<std::string> names;
  for (const auto& row : c.columns(table)) names.push_back(row.name);
  return names;
}

// Gives UF_1 to UF_20, without leading zeros: n = 7 yields "UF_7". The names must match the stored
// ones exactly, since the mapping test looks them up in a case-sensitive std::set.
std::vector<std::string> userFields() {
  std::vector<std::string> uf;
  for (int n = 1; n <= 20; ++n) uf.push_back("UF_" + std::to_string(n));
  return uf;
}

// Every MainName the processor looks up by name.
std::vector<std::string> namedFields() {
  // Eight fixed names and the twenty user fields make 28. The list is checked twice: against
  // MainName in the processor's mapping table and against DBName in the conversion template's
  // label table, so a name added here needs a row in both databases.
  std::vector<std::string> names = {"QUANTITY", "MATERIAL", "PART",    "THICKNESS",
                                    "WIDTH",    "LENGTH",   "SEQ_NUM", "SCRIBES"};
  for (const auto& uf : userFields()) names.push_back(uf);
  return names;
}

TEST(PlpDefSchema, TablesAndColumnsInTheirOrder) {
  auto c = openCopy("PLPDefDefault.mdb");
  using V = std::vector<std::string>;
  // Comparing whole vectors makes a missing, an extra or a moved column fail alike.
  EXPECT_EQ(columnNames(*c, "tblSettings"), (V{"SettingName", "SettingValue"}));
  EXPECT_EQ(columnNames(*c, "tblDelimiters"), (V{"ID", "Delimiter_Name", "Delimiter", "Selected"}));
  EXPECT_EQ(columnNames(*c, "tblPartsFileMapping"),
            (V{"IDNum", "MainName", "UserLabel", "PF_Col", "RequiredField", "ManualField", "DataType"}));
  EXPECT_EQ(columnNames(*c, "tblDefaultMappingsID"),
            (V{"IDNum", "Extension", "Description", "DefaultTableName", "FirstRowIsNotPart"}));
  // The first column's name is not compared here, only that it exists. The size is asserted before
  // begin() + 1 is formed, because stepping past the start of an empty vector is undefined.
  const V criteria = columnNames(*c, "tblPartsCriteria");
  ASSERT_EQ(criteria.size(), 11u);
  EXPECT_EQ(V(criteria.begin() + 1, criteria.end()),
            (V{"Part", "Valid_Part", "B_Grade", "Pocket_Holes", "Space_Ball_Loc", "Panel",
               "Min_Panel_Width", "Process", "Switch_Dims", "Reverse_Scribes"}));
  const V materials = columnNames(*c, "tblMaterials");
  // Stops the test before index 1 is read from a shorter vector.
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[1], "Material");
  EXPECT_EQ(columnNames(*c, "tblProcesses"), (V{"AutoID", "Description", "FileID", "SaveFileTo"}));

  // The working table: Panel, B_Grade and Process 4th to 6th, every tblParts column of the
  // conversion template but AutoIDNum, and the three criteria results.
  const V work = columnNames(*c, "tblPartsFileProcessTemplate");
  // Indexes 3 to 5 are the fourth to sixth columns. The check asks for at least six, since the
  // further columns are tested by name below and not by position.
  ASSERT_GE(work.size(), 6u);
  EXPECT_EQ(work[3], "Panel");
  EXPECT_EQ(work[4], "B_Grade");
  EXPECT_EQ(work[5], "Process");
  // Looks a column up by name in any letter case, wherever it stands in the working table.
  auto has = [&work](const std::string& name) {
    for (const auto& w : work)
      if (vb::EqualsNoCase(w, name)) return true;
    return false;
  };
  auto parts = openCopy("TOPartsFileTemplateDefault.mdb");
  // Walks the conversion template's own columns, so a column added to tblParts there must also be
  // added to the working table or this loop fails. AutoIDNum is the one exception and has to be
  // absent.
  for (const auto& col : columnNames(*parts, "tblParts")) {
    if (vb::EqualsNoCase(col, "AutoIDNum"))
      EXPECT_FALSE(has(col));
    else
      EXPECT_TRUE(has(col)) << col;
  }
  for (const char* col : {"ValidPart", "Dimensions_Switched", "Scribes_Reversed"})
    EXPECT_TRUE(has(col)) << col;
}

TEST(PlpDefSchema, DelimitersMappingsAndProcesses) {
  auto c = openCopy("PLPDefDefault.mdb");
  // Delimiters: IDs 1..N, the comma selected, the separators as they stand.
  auto d = Recordset::openTable(c, "tblDelimiters", {}, {{"ID", db::Direction::Asc}});
  // The counter is raised before each comparison, so the rows must read 1, 2, 3 and so on. With
  // IDs 1, 2, 4 the third row would be compared with 3 and fail.
  long id = 0;
  std::set<std::string> separators;
  for (; !d.eof(); d.moveNext()) {
    EXPECT_EQ(d.value("ID").toLong(), ++id);
    separators.insert(d.value("Delimiter").toText());
    // Compares two truth values, so it fails when the comma is not selected and also when another
    // separator is.
    EXPECT_EQ(d.value("Selected").toBool(), d.value("Delimiter").toText() == ",");
  }
  EXPECT_TRUE(separators.count(","));
  EXPECT_TRUE(separators.count("\t"));
  EXPECT_TRUE(separators.count(" "));

  // Mapping: gapless IDNum, a row for every named field, labels in capitals and unique.
  auto m = Recordset::openTable(c, "tblPartsFileMapping", {}, {{"IDNum", db::Direction::Asc}});
  std::set<std::string> names, labels;
  // Counts like the delimiter IDs above, and after the loop holds the number of mapping rows. The
  // default mappings further down use it as their upper limit.
  long n = 0;
  for (; !m.eof(); m.moveNext()) {
    EXPECT_EQ(m.value("IDNum").toLong(), ++n);
    names.insert(m.text("MainName"));
    const std::string label = m.text("UserLabel");
    EXPECT_FALSE(label.empty());
    EXPECT_EQ(label, vb::UCase(label));
    // insert().second is false when the label is already in the set, which is how a duplicate
    // shows up.
    EXPECT_TRUE(labels.insert(label).second) << label;
    const std::string type = vb::UCase(m.text("DataType"));
    EXPECT_TRUE(type == "LONG" || type == "DOUBLE" || type == "TEXT") << type;
    // The delivered mapping assigns no file column yet: each row's PF_Col is 0. A positive value
    // is what the default mappings below count as mapped.
    EXPECT_EQ(m.value("PF_Col").toLong(), 0);
  }
  for (const auto& f : namedFields()) EXPECT_TRUE(names.count(f)) << f;
  // The loop left the recordset at its end; setting a filter places it on the first match again.
  // The lower-case "length" also proves that the filter ignores letter case.
  m.setFilter({{"MainName", db::Op::Eq, std::string("length")}});
  ASSERT_FALSE(m.eof());
  EXPECT_TRUE(m.value("RequiredField").toBool());
  EXPECT_EQ(vb::UCase(m.text("DataType")), "DOUBLE");

  // At least one default mapping, its table naming rows within 1..N.
  auto ids = Recordset::openTable(c, "tblDefaultMappingsID");
  ASSERT_GT(ids.recordCount(), 0);
  for (; !ids.eof(); ids.moveNext()) {
    // The table to open is itself data, read from DefaultTableName, so a row naming a table that
    // does not exist fails the test here.
    auto rows = Recordset::openTable(c, ids.text("DefaultTableName"), {},
                                     {{"IDNum", db::Direction::Asc}});
    ASSERT_GT(rows.recordCount(), 0);
    bool mapped = false;
    for (; !rows.eof(); rows.moveNext()) {
      EXPECT_GE(rows.value("IDNum").toLong(), 1);
      EXPECT_LE(rows.value("IDNum").toLong(), n);
      // One row with a positive PF_Col is enough for the whole table; rows left at 0 are allowed.
      mapped = mapped || rows.value("PF_Col").toLong() > 0;
    }
    EXPECT_TRUE(mapped);
  }

  // Process 1 has to exist because a criteria row added with its part name alone gets Process 1,
  // as the next test shows.
  auto p = Recordset::openTable(c, "tblProcesses");
  p.setFilter({{"AutoID", db::Op::Eq, 1}});
  EXPECT_FALSE(p.eof());
}

TEST(PlpDefSchema, CriteriaRowsAddedWithPartAloneReadBackWithValues) {
  auto c = openCopy("PLPDefDefault.mdb");
  // Names only the Part column, so each other value read below has to come from the table's own
  // defaults.
  c->execute("INSERT INTO tblPartsCriteria (Part) VALUES (?)", {db::Value("SHELF")});
  auto rs = Recordset::openTable(c, "tblPartsCriteria");
  rs.setFilter({{"Part", db::Op::Eq, std::string("shelf")}});  // any letter case
  ASSERT_FALSE(rs.eof());
  // Goes through the fields the recordset reports and not a fixed list, so a column added later
  // without a default fails here by name.
  for (const auto& f : rs.fields()) EXPECT_FALSE(rs.value(f.name).isNull()) << f.name;
  EXPECT_TRUE(rs.value("Valid_Part").toBool());
  EXPECT_EQ(rs.value("Process").toLong(), 1);
  EXPECT_FALSE(rs.value("Switch_Dims").toBool());
  // Yes/No columns hold -1 / 0.
  EXPECT_EQ(c->scalar("SELECT Valid_Part FROM tblPartsCriteria").toLong(), -1);
  // A part name is unique in any letter case.
  EXPECT_THROW(c->execute("INSERT INTO tblPartsCriteria (Part) VALUES ('Shelf')"), vb::Error);
}

// SQLite gives a plain integer key the highest existing value plus one, so deleting the newest row
// would free its number for the next. The test inserts, deletes and inserts again: if the first
// row got 5, the second must get 6 or more.
TEST(PlpDefSchema, AutonumbersAreNeverReused) {
  auto c = openCopy("PLPDefDefault.mdb");
  struct Case {
    const char* insert;
    const char* remove;
  };
  for (const Case& k : {
           Case{"INSERT INTO tblMaterials (Material) VALUES ('OAK')",
                "DELETE FROM tblMaterials WHERE MaterialID = ?"},
           Case{"INSERT INTO tblProcesses (Description, FileID) VALUES ('PAINT', 'P')",
                "DELETE FROM tblProcesses WHERE AutoID = ?"},
           Case{"INSERT INTO tblPartsCriteria (Part) VALUES ('LEG')",
                "DELETE FROM tblPartsCriteria WHERE CriteriaID = ?"}}) {
    c->execute(k.insert);
    // Has to be read before the second insert, which replaces the connection's last row id.
    const auto first = c->lastInsertRowid();
    c->execute(k.remove, {db::Value(static_cast<long long>(first))});
    c->execute(k.insert);
    EXPECT_GT(c->lastInsertRowid(), first) << k.insert;
  }
}

TEST(PlpDefSchema, TheConversionTemplateLabelsEveryNamedField) {
  auto c = openCopy("TOPartsFileTemplateDefault.mdb");
  // The template is delivered without parts, so the COUNT must be 0.
  EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM tblParts").toLong(), 0);
  auto labels = Recordset::openTable(c, "tblUserLabels");
  for (const auto& f : namedFields()) {
    // Each pass replaces the filter of the pass before, and eof then means that no label row
    // exists for that field.
    labels.setFilter({{"DBName", db::Op::Eq, f}});
    EXPECT_FALSE(labels.eof()) << f;
  }
}

}  // namespace
}  // namespace tsst::parts_processor
