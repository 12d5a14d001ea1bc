// Combining parts-list databases on real files: the list's order and refusals, the rows and
// labels of the combined file, a failing source that writes nothing, and the screen on an
// offscreen station reached from the menu of a processor running on its own.
#include "parts_processor/extras/combine_files.h"

#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "config/screen_names.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/extras/frm_plp_combine_files.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "parts_processor/menu/processor_menu.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/ui/grid.h"
#include "tests/support/processor_station.h"
#include "tests/support/scripted_notices.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::parts_processor {
namespace {

namespace stdfs = std::filesystem;
using Texts = std::vector<std::string>;

// A parts-list database in C:\Lists holding rows (part, SEQ_NUM, thickness or Null when < 0).
void makeList(const std::string& name, const std::vector<std::tuple<std::string, long, double>>& rows,
              const std::string& alter = "") {
  const auto file = test::home() / "C" / "Lists" / name;
  stdfs::create_directories(file.parent_path());
  // Starting from the template gives each list the tables the statements below write to, and
  // overwriting lets a name be used again.
  stdfs::copy_file(test::builtProgramFolder() / "TOPartsFileTemplateDefault.mdb", file,
                   stdfs::copy_options::overwrite_existing);
  auto c = db::Connection::open(file.string(), db::Origin::Own);
  // The table is altered before the rows go in. The insert names only five columns, so adding
  // Extra or dropping UF_5 does not disturb it.
  if (!alter.empty()) c->execute(alter);
  // FILENAME takes the list's own name, which lets a combined row be traced back to its source. A
  // thickness of -1 is stored as Null, 0.75 as it is.
  for (const auto& [part, seq, thick] : rows)
    c->execute("INSERT INTO tblParts (PART, SEQ_NUM, THICKNESS, FILENAME, UF_2) VALUES (?, ?, ?, ?, NULL)",
               {part, seq, thick < 0 ? db::Value() : db::Value(thick), name});
  c->execute("UPDATE tblUserLabels SET UserLabel = 'from the source'");
}

// Drives CombineFiles without a screen. SetUp puts the mapping database and the template under
// their working names in the data folder, and calls() leads the object to them. The functions in
// calls() hold this fixture's address, so a CombineFiles made from them must not outlive the
// fixture.
class CombineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::create_directories(data);
    stdfs::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", data / "PLPDef.mdb");
    stdfs::copy_file(test::builtProgramFolder() / "TOPartsFileTemplateDefault.mdb",
                     data / "TOPartsFileTemplate.mdb");
  }
  test::ScriptedNotices notices;
  CombineFiles::Calls calls() {
    CombineFiles::Calls c;
    c.dataFolder = [] { return std::string("C:\\Data"); };
    c.plpDefPath = [] { return std::string("C:\\Data\\PLPDef.mdb"); };
    c.isProcessorDatabase = [this](const std::string& p) {
      return IsProcessorDatabase("C:\\Data", "", p, notices);
    };
    // The first function reports the file the run screen has open, an empty path unless a test
    // sets one; the second only counts the requests to close it.
    c.run = {[this] { return open; }, [this] { ++closes; }};
    return c;
  }
  long count(const std::string& file, const std::string& sql) {
    return static_cast<long>(db::Connection::openReadOnly(file, db::Origin::Own)->scalar(sql).toLong());
  }
  const stdfs::path data = test::home() / "C" / "Data";
  std::string open;
  int closes = 0;
};

// AddFiles works from the last chosen file to the first: A, B, C becomes C, B, A. In the second
// call PLPDef.mdb is therefore refused first, c:\lists\b.tdb is added, the template is refused,
// and B.tdb comes last as a duplicate. Refusals come back in that order and do not stop the other
// files.
TEST_F(CombineTest, FilesChosenTogetherAreAddedLastFirstWithTheirRefusals) {
  CombineFiles c(calls());
  EXPECT_EQ(c.AddFiles({"C:\\Lists\\A.tdb", "C:\\Lists\\B.tdb", "C:\\Lists\\C.tdb"}), Texts{});
  EXPECT_EQ(c.Files(), (Texts{"C:\\Lists\\C.tdb", "C:\\Lists\\B.tdb", "C:\\Lists\\A.tdb"}));
  EXPECT_EQ(c.AddFiles({"C:\\Lists\\B.tdb", "C:\\Data\\TOPartsFileTemplate.mdb", "c:\\lists\\b.tdb",
                        "C:\\Data\\PLPDef.mdb"}),
            (Texts{"PLPDef.mdb is a file used by this software. You can not use this file.",
                   "TOPartsFileTemplate.mdb is a file used by this software. You can not use this file.",
                   "B.tdb is already in the list of Files to Combine."}));
  // Another letter case is another file to the list.
  EXPECT_EQ(c.Files().back(), "c:\\lists\\b.tdb");
  EXPECT_EQ(c.Files().size(), 4u);
}

// The files are chosen as Second, Empty, First so that the list reads First, Empty, Second. Three
// rows, none and five make the eight expected in the result; a source without rows is no error.
TEST_F(CombineTest, RowsOfEverySourceInListOrderUnderTheCurrentLabels) {
  makeList("First.tdb", {{"Shelf", 7, 0.75}, {"Door", 8, -1}, {"Side", 9, 1}});
  makeList("Empty.tdb", {});
  makeList("Second.tdb", {{"Top", 1, 1}, {"Top", 2, 1}, {"Back", 3, 1}, {"Rail", 4, 1}, {"Leg", 5, 1}},
           "ALTER TABLE tblParts ADD COLUMN Extra TEXT");
  CombineFiles c(calls());
  ASSERT_TRUE(c.GetMappingRS()) << c.LastError();
  c.AddFiles({"C:\\Lists\\Second.tdb", "C:\\Lists\\Empty.tdb", "C:\\Lists\\First.tdb"});
  ASSERT_TRUE(c.CombineInto("C:\\Lists\\All.tdb")) << c.LastError();
  EXPECT_EQ(c.Message(), "The Tala Vovarar Parts File: C:\\Lists\\All.tdb, has been created.");
  EXPECT_TRUE(c.Files().empty());

  auto out = db::Connection::openReadOnly("C:\\Lists\\All.tdb", db::Origin::Own);
  auto rows = db::Recordset::query(out, "SELECT * FROM tblParts ORDER BY AutoIDNum");
  ASSERT_EQ(rows.recordCount(), 8);
  Texts seen;
  // Each text is source, sequence number and row number. SEQ_NUM is carried over while AutoIDNum
  // runs on through the sources: the first row of Second.tdb keeps its 1 and becomes row 4.
  for (rows.moveFirst(); !rows.eof(); rows.moveNext())
    seen.push_back(rows.text("FILENAME") + ":" + rows.text("SEQ_NUM") + ":" + rows.text("AutoIDNum"));
  EXPECT_EQ(seen, (Texts{"First.tdb:7:1", "First.tdb:8:2", "First.tdb:9:3", "Second.tdb:1:4",
                         "Second.tdb:2:5", "Second.tdb:3:6", "Second.tdb:4:7", "Second.tdb:5:8"}));
  EXPECT_FALSE(out->hasColumn("tblParts", "Extra"));
  // A Null number stays Null, but the Null that makeList put in the text column UF_2 arrives as an
  // empty text.
  EXPECT_TRUE(out->scalar("SELECT THICKNESS FROM tblParts WHERE PART = 'Door'").isNull());
  EXPECT_EQ(out->scalar("SELECT UF_2 FROM tblParts WHERE PART = 'Door'"), db::Value(""));
  // The labels come from the mapping in PLPDef.mdb, so the text makeList put in the source labels
  // must not appear.
  EXPECT_EQ(count("C:\\Lists\\All.tdb", "SELECT COUNT(*) FROM tblUserLabels WHERE UserLabel = 'from the source'"), 0);
  EXPECT_EQ(out->scalar("SELECT UserLabel FROM tblUserLabels WHERE DBName = 'PART'").toText(),
            db::Connection::open("C:\\Data\\PLPDef.mdb", db::Origin::Own)
                ->scalar("SELECT UserLabel FROM tblPartsFileMapping WHERE MainName = 'PART'")
                .toText());
  // The template keeps the combined rows until its next use; the sources are untouched.
  EXPECT_EQ(count("C:\\Data\\TOPartsFileTemplate.mdb", "SELECT COUNT(*) FROM tblParts"), 8);
  EXPECT_EQ(count("C:\\Lists\\First.tdb", "SELECT COUNT(*) FROM tblParts"), 3);
}

TEST_F(CombineTest, MoreSourcesThanTheEngineAttachesAndNumbersInTextColumns) {
  // Twelve lists, one part each; the last keeps UF_2 as numbers, which the combined file's
  // text column holds as the station writes them.
  Texts chosen, expected;
  for (int i = 1; i <= 12; ++i) {
    const std::string name = "L" + std::to_string(i) + ".tdb";
    makeList(name, {{"P" + std::to_string(i), i, 1}});
    // Put in front each time, the choice runs from L12 to L1, and adding it last first gives the
    // list L1 to L12, the order of expected.
    chosen.insert(chosen.begin(), "C:\\Lists\\" + name);
    expected.push_back("P" + std::to_string(i));
  }
  {
    auto c = db::Connection::open((test::home() / "C" / "Lists" / "L12.tdb").string(), db::Origin::Own);
    // The column is dropped and added again, since SQLite cannot change the type of an existing
    // one. Row P12 is Null in the new column, which gives the empty text among the four values
    // checked below.
    c->execute("ALTER TABLE tblParts DROP COLUMN UF_2");
    c->execute("ALTER TABLE tblParts ADD COLUMN UF_2 REAL");
    c->execute("INSERT INTO tblParts (PART, UF_2) VALUES ('Real', 2.0), ('Real', 0.1), ('Whole', 7)");
    // Stored in a REAL column, 12 is 12.0. The result must read 12, and likewise 2 for 2.0, where
    // SQLite's own conversion to text would write 2.0.
    c->execute("UPDATE tblParts SET UF_2 = 12 WHERE PART = 'Whole'");
  }
  expected.insert(expected.end(), {"Real", "Real", "Whole"});
  CombineFiles c(calls());
  ASSERT_TRUE(c.GetMappingRS());
  c.AddFiles(chosen);
  ASSERT_TRUE(c.CombineInto("C:\\Lists\\All.tdb")) << c.LastError();
  auto out = db::Connection::openReadOnly("C:\\Lists\\All.tdb", db::Origin::Own);
  auto rows = db::Recordset::query(out, "SELECT PART, UF_2 FROM tblParts ORDER BY AutoIDNum");
  Texts parts, uf2;
  for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
    parts.push_back(rows.text("PART"));
    uf2.push_back(rows.text("UF_2"));
  }
  EXPECT_EQ(parts, expected);
  EXPECT_EQ(Texts(uf2.end() - 4, uf2.end()), (Texts{"", "2", "0.1", "12"}));
  EXPECT_EQ(out->scalar("SELECT typeof(UF_2) FROM tblParts WHERE PART = 'Real' LIMIT 1"),
            db::Value("text"));
}

// Good.tdb comes first in the list, so the failure at Short.tdb follows a source that can be read.
// The template without rows shows that nothing of Good.tdb is left there, and the unchanged
// Old.tdb shows that a failed combining leaves an existing target alone.
TEST_F(CombineTest, AFailingSourceWritesNoTargetAndKeepsTheList) {
  makeList("Good.tdb", {{"Shelf", 1, 1}});
  makeList("Short.tdb", {{"Door", 1, 1}}, "ALTER TABLE tblParts DROP COLUMN UF_5");
  test::writeText(test::home() / "C" / "Lists" / "Old.tdb", "the operator's older file");
  CombineFiles c(calls());
  ASSERT_TRUE(c.GetMappingRS());
  c.AddFiles({"C:\\Lists\\Short.tdb", "C:\\Lists\\Good.tdb"});
  EXPECT_FALSE(c.CombineInto("C:\\Lists\\Old.tdb"));
  EXPECT_EQ(c.LastError().rfind("Error: 3265, ", 0), 0u) << c.LastError();
  EXPECT_TRUE(c.Message().empty());
  EXPECT_EQ(c.Files().size(), 2u);
  EXPECT_EQ(test::readText(test::home() / "C" / "Lists" / "Old.tdb"), "the operator's older file");
  EXPECT_EQ(count("C:\\Data\\TOPartsFileTemplate.mdb", "SELECT COUNT(*) FROM tblParts"), 0);

  // A source that is not a database at all, and one that is gone.
  for (const std::string bad : {"C:\\Lists\\Old.tdb", "C:\\Lists\\Gone.tdb"}) {
    // A failed combining keeps its list. Without this call Good.tdb would be refused as a
    // duplicate and the size would be 3 instead of 2.
    c.ClearFileList();
    c.AddFiles({"C:\\Lists\\Good.tdb", bad});
    EXPECT_FALSE(c.CombineInto("C:\\Lists\\New.tdb")) << bad;
    EXPECT_FALSE(stdfs::exists(test::home() / "C" / "Lists" / "New.tdb"));
    EXPECT_EQ(c.Files().size(), 2u);
  }
}

// The open file is given by its path under the test home and the target as C:\LISTS\open.tdb, so
// the two have to be recognised as one file despite form and letter case. One close is expected,
// and the single row shows that the empty list was replaced.
TEST_F(CombineTest, TheRunScreenLetsGoOfTheTargetFirst) {
  makeList("Good.tdb", {{"Shelf", 1, 1}});
  makeList("Open.tdb", {});
  open = (test::home() / "C" / "Lists" / "Open.tdb").string();
  CombineFiles c(calls());
  ASSERT_TRUE(c.GetMappingRS());
  c.AddFiles({"C:\\Lists\\Good.tdb"});
  ASSERT_TRUE(c.CombineInto("C:\\LISTS\\open.tdb"));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(count("C:\\Lists\\Open.tdb", "SELECT COUNT(*) FROM tblParts"), 1);
}

// ---- The screen ----

class CombineScreenTest : public test::ProcessorStationTest {
 protected:
  // The base station is built first, since core() reaches through it to the processor. The menu
  // offers the combining only with the embedded flag off.
  void SetUp() override {
    ProcessorStationTest::SetUp();
    core().settings().setEmbeddedMode(false);
  }
  PartsProcessor& core() {
    return dynamic_cast<PartsProcessor&>(dynamic_cast<ProcessorMenu&>(apis().processor.get()).core());
  }
  frmPLPMain& menu() { return *station->screens().get<frmPLPMain>(screen::frmPLPMain); }
  frmPLPCombineFiles& combine() {
    return *station->screens().get<frmPLPCombineFiles>(screen::frmPLPCombineFiles);
  }
};

// isHidden looks at the button's own state, whether or not the menu itself is on view.
TEST_F(CombineScreenTest, TheMenuOffersItOnlyWhenNotEmbedded) {
  core().settings().setEmbeddedMode(true);
  apis().processor->DisplayMenu();
  EXPECT_TRUE(menu().cmdCombinePartsFiles->isHidden());
  core().settings().setEmbeddedMode(false);
  apis().processor->DisplayMenu();
  EXPECT_FALSE(menu().cmdCombinePartsFiles->isHidden());
  EXPECT_EQ(menu().cmdExit->text(), "EXIT");
}

TEST_F(CombineScreenTest, AnOperatorCombinesTwoListsAndComesBackToTheMenu) {
  makeList("One.tdb", {{"Shelf", 1, 1}, {"Door", 2, 1}});
  makeList("Two.tdb", {{"Top", 1, 1}});
  apis().processor->DisplayMenu();
  test::click(&menu(), "cmdCombinePartsFiles");
  auto& s = combine();
  ASSERT_TRUE(s.Visible());
  EXPECT_FALSE(menu().Visible());
  EXPECT_EQ(s.Caption(), "Combine Tala Vovarar Parts Files");

  test::click(&s, "cmdCombineTheFiles");
  EXPECT_EQ(boxes.texts(), Texts{"No files in the list."});
  EXPECT_TRUE(files.saves().empty());

  files.chooseMany({"C:\\Lists\\Two.tdb", "C:\\Lists\\One.tdb"});
  test::click(&s, "cmdSelectFiles");
  // The heading row and two files. One.tdb was chosen last and so stands first.
  ASSERT_EQ(s.fgFilesToCombine->Rows(), 3);
  EXPECT_EQ(s.fgFilesToCombine->TextMatrix(0, 1), "FILE NAME");
  EXPECT_EQ(s.fgFilesToCombine->TextMatrix(1, 1), "C:\\Lists\\One.tdb");
  EXPECT_EQ(files.shown().back().title, "Tala Vovarar Parts Files");
  test::screenshot(&s, "plp_combine_files.png");
  // The processor's windows keep their own captions in either language of the station.
  station->SetSpanish();
  EXPECT_EQ(s.cmdSelectFiles->text(), "ADD FILE(S)");
  test::screenshot(&s, "plp_combine_files_spanish.png");
  station->SetEnglish();

  // A processor database as the target is refused; the list stays.
  files.choose(services().folders.DataFolder() + "\\PLPDef.mdb");
  // The refusal comes after the save dialog and before any combining, so the grid still holds its
  // two files.
  test::click(&s, "cmdCombineTheFiles");
  EXPECT_EQ(boxes.texts().back(),
            "The file selected is a file used by this software. You can not use this file.");
  EXPECT_EQ(s.fgFilesToCombine->Rows(), 3);

  // The name has no extension; the screen adds .tdb, as the message with Both.tdb shows.
  files.choose("C:\\Lists\\Both");
  test::click(&s, "cmdCombineTheFiles");
  EXPECT_EQ(files.saves().back().title, "Create a New Tala Vovarar Parts File");
  EXPECT_EQ(files.saves().back().companionSuffix, "-journal");  // room for the list's journal
  EXPECT_EQ(boxes.texts().back(), "The Tala Vovarar Parts File: C:\\Lists\\Both.tdb, has been created.");
  EXPECT_EQ(s.fgFilesToCombine->Rows(), 1);
  auto out = db::Connection::openReadOnly("C:\\Lists\\Both.tdb", db::Origin::Own);
  EXPECT_EQ(out->scalar("SELECT group_concat(PART, ',') FROM tblParts").toText(), "Shelf,Door,Top");

  // DONE shows the menu again as it was, without its Display.
  test::click(&s, "cmdDone");
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(menu().Visible());
  // The close box does the same, and a new Display starts with an empty list.
  test::click(&menu(), "cmdCombinePartsFiles");
  // A file is added so that the single heading row at the end proves the list was emptied. The
  // reference s stays usable because closing only hides the screen.
  files.chooseMany({"C:\\Lists\\One.tdb"});
  test::click(&s, "cmdSelectFiles");
  s.close();
  EXPECT_TRUE(menu().Visible());
  test::click(&menu(), "cmdCombinePartsFiles");
  EXPECT_EQ(s.fgFilesToCombine->Rows(), 1);
}

}  // namespace
}  // namespace tsst::parts_processor
