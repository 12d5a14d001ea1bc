// The manual list's data steps over a real ManualPartsTemplate.mdb and PLPDef.mdb: rows added,
// deleted by key, stamped, labelled and copied, and the file name's stamp.
#include "parts_processor/editing/manual_parts_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "parts_processor/editing/field_selection.h"
#include "parts_processor/editing/plp_part.h"
#include "platform/fs/paths.h"
#include "platform/vb/vb.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

using db::Connection;

// The list under test is connected, emptied and only then read, so its recordset starts without
// rows whatever the delivered template holds. Both databases are copied, because the labels come
// from PLPDef.mdb and the rows go to the template.
class ManualPartsListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(test::home() / "C" / "Data");
    std::filesystem::create_directories(test::home() / "C" / "Cutlists");
    std::filesystem::copy_file(test::builtProgramFolder() / "ManualPartsTemplateDefault.mdb",
                               test::home() / "C" / "Data" / "ManualPartsTemplate.mdb");
    std::filesystem::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb",
                               test::home() / "C" / "Data" / "PLPDef.mdb");
    list_.ConnectToDB();
    list_.DeleteAllParts();
    list_.GetPartsRS();
  }
  // A fault set by one test would otherwise still be armed for the next.
  void TearDown() override { fs::clearFaultsForTests(); }
  // Only the name and the sequence number vary; the other values are fixed so that a test can look
  // for them in the saved file.
  static cPLPPart part(const std::string& name, int32_t seq) {
    cPLPPart p;
    p.setSeq_Num(seq);
    p.setQuantity(2);
    p.setThickness(0.75);
    p.setWidth(10);
    p.setLength(30.5);
    p.setPart(name);
    p.setMaterial("OAK");
    p.setUserField(3, "edge");
    return p;
  }
  std::shared_ptr<Connection> plpDef() {
    return Connection::open("C:\\Data\\PLPDef.mdb", db::Origin::Own);
  }

  ManualPartsList list_{[] { return std::string("C:\\Data\\ManualPartsTemplate.mdb"); }};
};

TEST_F(ManualPartsListTest, SavedFileHoldsStampedNumberedRowsAndTheCurrentLabels) {
  // All three rows get the number 7, so the 1, 2, 3 found in the saved file can only come from
  // StampRows.
  for (const char* name : {"SHELF", "SIDE", "TOP"}) list_.AddTheParts(part(name, 7));
  EXPECT_EQ(list_.PartsRecordset().recordCount(), 3);
  auto conn = plpDef();
  // The blanks round the label are there to be trimmed: the saved file must hold "Finish".
  conn->execute("UPDATE tblPartsFileMapping SET UserLabel = ' Finish ' WHERE MainName = 'UF_3'");
  auto mapping = db::Recordset::openTable(conn, "tblPartsFileMapping", {}, {{"IDNum"}});

  list_.StampRows("Kitchen.tdb", true);
  list_.GetUserLabelRS();
  list_.SaveTheUserDefinedColumnNames(mapping);
  // The copy works on the file and not on the connection, so the template is released first.
  list_.DisConnectFromDB();
  list_.CopyTemplateTo("C:\\Cutlists\\Kitchen.tdb");

  auto saved = Connection::open("C:\\Cutlists\\Kitchen.tdb", db::Origin::Own);
  auto rows = db::Recordset::openTable(saved, "tblParts", {}, {{"AutoIDNum"}});
  ASSERT_EQ(rows.recordCount(), 3);
  int seq = 0;
  for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
    // The column was written as "Seq_Num" and is read as "SEQ_NUM"; field names are found in any
    // letter case.
    EXPECT_EQ(rows.value("SEQ_NUM").toLong(), ++seq);
    EXPECT_EQ(rows.text("FileName"), "Kitchen");
    EXPECT_EQ(rows.value("Length").toDouble(), 30.5);
    EXPECT_EQ(rows.text("UF_3"), "edge");
    // The part sets user field 3 only, and an unset one reads as empty text.
    EXPECT_EQ(rows.text("UF_1"), "");
    EXPECT_FALSE(rows.value("Panel").toBool());
  }
  EXPECT_EQ(saved->scalar("SELECT UserLabel FROM tblUserLabels WHERE DBName = 'UF_3'").toText(),
            "Finish");
  // A field whose label was not edited goes through the same step and must still end with a usable
  // label.
  EXPECT_EQ(saved->scalar("SELECT UserLabel FROM tblUserLabels WHERE DBName = 'QUANTITY'").toText(),
            "QUANTITY");
}

TEST_F(ManualPartsListTest, TypedSequenceNumbersStayWhenTheFieldIsOffered) {
  list_.AddTheParts(part("A", 5));
  list_.AddTheParts(part("B", 5));
  // With numberRows false both rows keep the typed 5, even though it occurs twice. The capital
  // ending is not removed from the title, so it stays in the stamp.
  list_.StampRows("x.TDB", false);
  auto& rs = list_.PartsRecordset();
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    EXPECT_EQ(rs.value("SEQ_NUM").toLong(), 5);
    EXPECT_EQ(rs.text("FileName"), "x.TDB");
  }
}

TEST_F(ManualPartsListTest, DeletesEveryKeyInOneTransaction) {
  const int64_t a = list_.AddTheParts(part("A", 1));
  const int64_t b = list_.AddTheParts(part("B", 1));
  const int64_t c = list_.AddTheParts(part("C", 1));
  EXPECT_NE(a, b);
  // The keys are neither in table order nor next to each other, so the row left over shows that
  // deletion goes by key and not by position.
  list_.DeleteParts({c, a});
  auto& rs = list_.PartsRecordset();
  ASSERT_EQ(rs.recordCount(), 1);
  rs.moveFirst();
  EXPECT_EQ(rs.value("AutoIDNum").toLong(), b);
  // A key that is gone deletes nothing and fails nothing; the rows are read again.
  list_.DeleteParts({a});
  // The count is still 1, the row of b.
  EXPECT_EQ(list_.PartsRecordset().recordCount(), 1);
}

TEST_F(ManualPartsListTest, FailedCopyLeavesTheTargetAndTheRows) {
  list_.AddTheParts(part("A", 1));
  // The row is already stored in the template, so releasing the connection does not lose it.
  list_.DisConnectFromDB();
  const auto target = test::home() / "C" / "Cutlists" / "Fail.tdb";
  // The fault hits the rename, the last step of the copy, when the temporary file has already been
  // written; this is the point where a half-finished target could appear.
  fs::failForTests(fs::Op::Rename, target);
  EXPECT_THROW(list_.CopyTemplateTo("C:\\Cutlists\\Fail.tdb"), vb::Error);
  EXPECT_FALSE(std::filesystem::exists(target));
  list_.ConnectToDB();
  list_.GetPartsRS();
  // Connecting again shows that the failed copy took nothing from the template, so the user's rows
  // can be saved once more.
  EXPECT_EQ(list_.PartsRecordset().recordCount(), 1);
}

TEST(StampedFileName, RemovesOnlyATrailingSmallLetterExtension) {
  struct Case {
    const char* title;
    const char* stamped;
  } cases[] = {{"Kitchen.tdb", "Kitchen"},
               {"Kitchen.TDB", "Kitchen.TDB"},
               {"a.tdb.tdb", "a.tdb"},
               {"my.tdbfile.tdb", "my.tdbfile"},
               {"plain", "plain"},
               {".tdb", ""}};
  // The title is printed with a failure, since the cases share one line.
  for (const Case& c : cases) EXPECT_EQ(StampedFileName(c.title), c.stamped) << c.title;
}

TEST(FieldSelectionRules, LabelsAreTrimmedUpperCasedAndUniqueExactly) {
  // Rows 0 and 1 differ only in letter case, which lets the checks below tell an exact comparison
  // from a loose one.
  const std::vector<std::string> labels{"PART", "Part", "SCRIBES", " shelf "};
  EXPECT_EQ(NormalLabel("  my label "), "MY LABEL");
  // Three blanks trim to nothing, so the text is refused as empty and not compared with the other
  // labels.
  EXPECT_EQ(LabelRefusal(labels, 3, "   "), std::string(kEmptyLabel));
  EXPECT_EQ(LabelRefusal(labels, 3, "scribes"), std::string(kDuplicateLabel));
  // "part" becomes "PART", which row 0 already holds, so row 1 may not take it.
  EXPECT_EQ(LabelRefusal(labels, 1, "part"), std::string(kDuplicateLabel));
  // Only an exact match counts: "Part" of another row does not refuse "PART" typed in row 0.
  EXPECT_EQ(LabelRefusal({"X", "Part"}, 0, "part"), std::nullopt);
  // The row's own text does not refuse it.
  EXPECT_EQ(LabelRefusal(labels, 0, "part"), std::nullopt);
}

}  // namespace
}  // namespace tsst::parts_processor
