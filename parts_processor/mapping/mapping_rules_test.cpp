// The mapping's rules against real text and a real copy of the delivered PLPDef database: the
// example file's lines and cells, the skip count, the extension, the mapping row's choices, the
// label edits, both checks, the save (whole or nothing) and the default mappings.
#include "parts_processor/mapping/mapping_rules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/database.h"
#include "tests/support/scripted_notices.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

using Outcome = ParsedPartsFile::Outcome;

// Feeds the parser a mix of CR LF, a bare CR and lines holding only spaces. Splitting at the CR
// leaves the LF at the front of the following line, so the blank test and the first field both
// have to ignore it.
TEST(ParsePartsText, LinesEndAtCarriageReturnsAndBlankLinesAreDropped) {
  const auto r = ParsePartsText("  1,A,B  \r\n\r\n   \r2, C ,D\r\n3,\"E, F\",G", ",", 0);
  ASSERT_EQ(r.outcome, Outcome::ColumnsDisagree);  // the quoted comma splits: 4 fields
  // Rows are numbered after the blank lines are dropped: the third kept line is Row 3, although
  // two blank lines stand before the second one.
  EXPECT_NE(r.report.find("Row 1, Columns = 3\r\nRow 2, Columns = 3\r\nRow 3, Columns = 4\r\n"),
            std::string::npos);
  // rfind with position 0 can match only at the start, so this checks that the report opens with
  // the heading.
  EXPECT_EQ(r.report.rfind("The Number of Columns in each row does not match.\r\n\r\n", 0), 0u);

  // The three lines have 2, 3 and 4 fields. The last one reaches 4 because its closing comma opens
  // an empty field.
  const auto ok = ParsePartsText("Qty,Part\r\n1, \" A \" ,O'Brien\r\n2,B,C,\r\n", ",", 0);
  EXPECT_EQ(ok.outcome, Outcome::ColumnsDisagree);
  // Spaces outside the quotes go, those inside stay, and the quotes themselves are removed. An
  // apostrophe becomes a space, so O'Brien is read as "O Brien". The closing comma of "2,B,"
  // supplies the empty third field that makes both rows 3 wide.
  const auto good = ParsePartsText("1, \" A \" ,O'Brien\r\n\r\n2,B,\r\n", ",", 0);
  ASSERT_EQ(good.outcome, Outcome::Parsed);
  EXPECT_EQ(good.width, 3);
  ASSERT_EQ(good.rows.size(), 2u);
  EXPECT_EQ(good.rows[0], (std::vector<std::string>{"1", " A ", "O Brien"}));
  EXPECT_EQ(good.rows[1], (std::vector<std::string>{"2", "B", ""}));
}

TEST(ParsePartsText, SkipCountAndNoData) {
  // The heading line has 3 fields and the two data lines have 5, so the text parses only once the
  // heading is skipped.
  const std::string text = "a;b;c\r\n1;2;3;4;5\r\n6;7;8;9;10\r\n";
  EXPECT_EQ(ParsePartsText(text, ";", 0).outcome, Outcome::ColumnsDisagree);
  const auto r = ParsePartsText(text, ";", 1);
  ASSERT_EQ(r.outcome, Outcome::Parsed);
  EXPECT_EQ(r.width, 5);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(r.rows.size(), 2u);
  // Skipping as many lines as the text has leaves no rows, which is reported as NoData and not as
  // a parsed file of width 0.
  EXPECT_EQ(ParsePartsText(text, ";", 3).outcome, Outcome::NoData);
  EXPECT_EQ(ParsePartsText("  \r\n\r\n \r", ",", 0).outcome, Outcome::NoData);
  EXPECT_EQ(ParsePartsText("", ",", 0).outcome, Outcome::NoData);
  // A tab-delimited list; a list with line feeds alone is one line.
  EXPECT_EQ(ParsePartsText("1\t2\r\n3\t4\r\n", "\t", 0).width, 2);
  const auto lf = ParsePartsText("1,2\n3,4\n", ",", 0);
  ASSERT_EQ(lf.outcome, Outcome::Parsed);
  EXPECT_EQ(lf.rows.size(), 1u);
  EXPECT_EQ(NoDataMessage("C:\\x.csv"), "NO DATA FOUND IN THE FILE: C:\\x.csv");
}

TEST(MappingRules, ExtensionAndSkipCount) {
  // The extension is what follows the last dot. No dot, or nothing after it, gives an empty text.
  EXPECT_EQ(GetPartsFileExtension("parts.list.csv"), "csv");
  EXPECT_EQ(GetPartsFileExtension("PARTS"), "");
  EXPECT_EQ(GetPartsFileExtension("a."), "");
  EXPECT_EQ(GetPartsFileExtension("  "), "");
  struct Case { const char* text; bool refused; long value; const char* message; };
  // Halves round to the even neighbour: 2.5 gives 2 while 3.5 gives 4. Spaces around the number
  // are accepted.
  for (const Case& c : {Case{"2.5", false, 2, ""}, Case{"3.5", false, 4, ""}, Case{" 150 ", false, 150, ""},
                        Case{"-1", true, 0, "Skip first x lines must be >= 0"},
                        Case{"", true, 0, "Value required for Skip first x lines."},
                        Case{"abc", true, 0, "Value entered for Skip first x lines can not be evaluated as a number."}}) {
    // Starts at a value that no case expects, so an accepted text that failed to set v would show
    // up.
    long v = -7;
    std::string m;
    EXPECT_EQ(NotValidSkipLinesValue(c.text, v, m), c.refused) << c.text;
    if (c.refused) EXPECT_EQ(m, c.message) << c.text;
    else EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(MappingRules, ComboListChoicesAndLabelEdits) {
  std::vector<std::string> labels{"A", "B", "C", "B"};
  // "NOT USED" leads the list, and the second "B" is dropped while the order of first appearance
  // is kept.
  EXPECT_EQ(CreateComboList(labels), (std::vector<std::string>{"NOT USED", "A", "B", "C"}));
  // Entry i of a mapping row stands for file column i. Entry 0 is an unused place that keeps the
  // index equal to the column number.
  std::vector<std::string> row{"", "A", "B", "NOT USED", "A"};
  // Column 4 has just been given "A", so the older "A" at column 1 falls back to "NOT USED". A
  // label can belong to one column at a time.
  MoveChosenLabel(row, 4);
  EXPECT_EQ(row, (std::vector<std::string>{"", "NOT USED", "B", "NOT USED", "A"}));
  // "NOT USED" is exempt from that rule: choosing it at column 3 must leave the other columns as
  // they are.
  row[3] = "NOT USED";
  MoveChosenLabel(row, 3);
  EXPECT_EQ(row[1], "NOT USED");
  EXPECT_EQ(row[2], "B");

  labels = {"QUANTITY", "PART NAME", "SCRIBES"};
  std::string n;
  // Edits are compared trimmed and without regard to case, so retyping the same label in lower
  // case counts as no change.
  EXPECT_EQ(CheckLabelEdit("QUANTITY", " quantity ", labels, n), LabelEdit::Unchanged);
  EXPECT_EQ(CheckLabelEdit("QUANTITY", "   ", labels, n), LabelEdit::Empty);
  EXPECT_EQ(CheckLabelEdit("QUANTITY", "part name", labels, n), LabelEdit::NotUnique);
  EXPECT_EQ(CheckLabelEdit("QUANTITY", "scribes", labels, n), LabelEdit::NotUnique);
  ASSERT_EQ(CheckLabelEdit("PART NAME", "o'brien's part", labels, n), LabelEdit::Changed);
  EXPECT_EQ(n, "O'BRIEN'S PART");
  std::vector<std::string> mapping{"", "PART NAME", "NOT USED"};
  // The row number counts from 1, so 2 addresses labels[1]. The mapping entry that holds the old
  // text is renamed too; otherwise column 2's grid choice would name a label that no longer
  // exists.
  ApplyLabelEdit(labels, mapping, 2, "PART NAME", n);
  EXPECT_EQ(labels[1], n);
  EXPECT_EQ(mapping[1], n);
}

// Gives each test its own connection to a copy of the delivered database. copy_file without
// options throws if the target exists, so the home folder must not hold a PLPDef.mdb when SetUp
// runs.
class MappingDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", file);
    conn = db::Connection::open(path, db::Origin::Own);
  }
  long colOf(long id) {
    return static_cast<long>(
        conn->scalar("SELECT PF_Col FROM tblPartsFileMapping WHERE IDNum = ?", {id}).toLong());
  }
  std::string labelOf(long id) {
    return conn->scalar("SELECT UserLabel FROM tblPartsFileMapping WHERE IDNum = ?", {id}).toText();
  }
  // The same file under two names: the real location for std::filesystem, and the "C:\" text that
  // the database code maps to it.
  const std::filesystem::path file = test::home() / "C" / "Data" / "PLPDef.mdb";
  const std::string path = "C:\\Data\\PLPDef.mdb";
  std::shared_ptr<db::Connection> conn;
  test::ScriptedNotices boxes;
};

TEST_F(MappingDbTest, ChecksOfTheGridAndOfTheStoredMapping) {
  const auto rows = ReadMappingRows(*conn);
  auto labels = LabelsOf(rows);
  ASSERT_EQ(rows.size(), 28u);
  // LENGTH (7) is the delivered required field.
  std::string report;
  EXPECT_TRUE(StoredMappingHasErrors(path, report, boxes));
  EXPECT_EQ(report, "THERE ARE ERRORS IN THE PARTS FILE MAPPING\r\n\r\nYou must select a column for DB "
                    "Name: LENGTH, Display Label: LENGTH, This is a required field.\r\n\r\n");
  // "length" in lower case still satisfies the required LENGTH row, since labels are matched
  // without regard to case.
  std::vector<std::string> grid{"", "QUANTITY", "length", "NOT USED"};
  EXPECT_EQ(CheckGridMapping(rows, labels, GetUserMappingFromGrid(grid, labels)), "");
  grid[2] = "NOT USED";
  // labels[i] belongs to IDNum i + 1, so index 6 is the LENGTH row. The message takes the display
  // label from the edited list, while the DB name stays as stored.
  labels[6] = "LONG SIDE";
  EXPECT_EQ(CheckGridMapping(rows, labels, GetUserMappingFromGrid(grid, labels)),
            "THE FOLLOWING ARE ERRORS IN THE MAPPING\r\n\r\nYou must select a column for DB Name: "
            "LENGTH, Display Label: LONG SIDE, This is a required field.\r\n\r\n");
  conn->execute("UPDATE tblPartsFileMapping SET PF_Col = 3 WHERE IDNum = 7");
  EXPECT_FALSE(StoredMappingHasErrors(path, report, boxes));
  EXPECT_EQ(report, "");
  // A database that cannot be read: the error shown, no errors claimed.
  EXPECT_FALSE(StoredMappingHasErrors("C:\\Data\\Missing.mdb", report, boxes));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.rfind("Error: ", 0), 0u);
}

TEST_F(MappingDbTest, SaveStoresExactlyTheGridAndLabelsInOneGo) {
  // Column 9 is absent from the grid saved below, so the save has to clear this row to 0 and not
  // merely write the rows it finds in the grid.
  conn->execute("UPDATE tblPartsFileMapping SET PF_Col = 9 WHERE IDNum = 3");
  auto labels = LabelsOf(ReadMappingRows(*conn));
  labels[3] = "O'BRIEN'S PART";  // PART
  // When the save begins, each of these two labels is still stored on the other row.
  std::swap(labels[0], labels[1]);  // labels exchanged between two rows
  // Grid texts are matched to the new labels, ignoring case and outer spaces: column 1 goes to
  // IDNum 4, column 3 to IDNum 7, and column 4 to IDNum 2 through its exchanged label.
  const std::vector<std::string> grid{"", "o'brien's part", "NOT USED", " LENGTH ", "SEQUENCE NUMBER"};
  SaveMapping(*conn, labels, grid);
  EXPECT_EQ(colOf(4), 1);
  EXPECT_EQ(colOf(7), 3);
  EXPECT_EQ(colOf(2), 4);  // now labelled SEQUENCE NUMBER
  EXPECT_EQ(colOf(3), 0);
  EXPECT_EQ(labelOf(4), "O'BRIEN'S PART");
  EXPECT_EQ(labelOf(1), "QUANTITY");
  EXPECT_EQ(labelOf(2), "SEQUENCE NUMBER");
  // ManualField: required, SCRIBES and mapped rows only.
  auto manual = [&](long id) {
    return conn->scalar("SELECT ManualField FROM tblPartsFileMapping WHERE IDNum = ?", {id}).toLong() != 0;
  };
  EXPECT_TRUE(manual(4));
  EXPECT_TRUE(manual(7));
  EXPECT_TRUE(manual(8));
  EXPECT_FALSE(manual(3));
  EXPECT_FALSE(manual(9));

  // A save that fails stores nothing: an empty label is refused by the table.
  labels[4] = "";
  // This grid would move LENGTH from column 3 to 2 and unmap IDNum 4. The old values checked below
  // show that neither change outlived the refused label of IDNum 5.
  EXPECT_THROW(SaveMapping(*conn, labels, {"", "NOT USED", "LENGTH"}), vb::Error);
  EXPECT_EQ(colOf(4), 1);
  EXPECT_EQ(colOf(7), 3);
  EXPECT_EQ(labelOf(4), "O'BRIEN'S PART");
  EXPECT_EQ(labelOf(5), "THICKNESS");
}

TEST_F(MappingDbTest, SavedMappingOnANarrowerFileIsResetAtOnce) {
  // Column 5 lies beyond the 3-column file loaded below, and IDNum 4 and 6 both claim column 2.
  conn->execute("UPDATE tblPartsFileMapping SET PF_Col = 5 WHERE IDNum = 2");
  conn->execute("UPDATE tblPartsFileMapping SET PF_Col = 2 WHERE IDNum IN (4, 6)");
  const auto labels = LabelsOf(ReadMappingRows(*conn));
  bool reset = false;
  const auto row = LoadSavedMapping(*conn, labels, 3, reset);
  EXPECT_TRUE(reset);
  // Three columns give four entries. WIDTH, the later of the two rows on column 2, takes the
  // place, yet IDNum 4 keeps its stored column because only columns beyond the width are reset.
  EXPECT_EQ(row, (std::vector<std::string>{"", "NOT USED", "WIDTH", "NOT USED"}));
  EXPECT_EQ(colOf(2), 0);
  EXPECT_EQ(colOf(4), 2);
  // The reset was stored, so a second load finds nothing too wide and must set the flag back to
  // false itself.
  LoadSavedMapping(*conn, labels, 3, reset);
  EXPECT_FALSE(reset);
}

TEST_F(MappingDbTest, DefaultMappingsAreReadOnlyFromTablesThatExist) {
  const auto list = GetDefaultMappings(*conn);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].extension, "CSV");
  auto labels = LabelsOf(ReadMappingRows(*conn));
  // Applying a default mapping also puts its own labels back, so this edit is expected to be
  // undone.
  labels[1] = "QTY";
  std::vector<std::string> grid;
  bool out = false;
  // With a width of 5 the grid gets entries 0 to 5. LENGTH at column 6 is left out and reported
  // through the flag.
  ApplyDefaultMapping(ReadDefaultMapping(*conn, list[0].tableName), labels, grid, 5, out);
  EXPECT_TRUE(out);  // LENGTH names column 6
  EXPECT_EQ(grid, (std::vector<std::string>{"", "QUANTITY", "PART NAME", "MATERIAL", "THICKNESS", "WIDTH"}));
  EXPECT_EQ(labels[1], "QUANTITY");
  EXPECT_EQ(colOf(2), 0);  // nothing stored

  // A table name cannot be bound as an SQL parameter, so a name must match an existing table
  // before it is used. Names with extra SQL attached fail like a missing one, and tblSettings is
  // still there afterwards.
  for (const char* name : {"tblMissing", "tblDefaultMappingCSV; DROP TABLE tblSettings",
                           "tblDefaultMappingCSV\" --"})
    EXPECT_THROW(ReadDefaultMapping(*conn, name), vb::Error) << name;
  EXPECT_TRUE(conn->findTable("tblSettings").has_value());
}

}  // namespace
}  // namespace tsst::parts_processor
