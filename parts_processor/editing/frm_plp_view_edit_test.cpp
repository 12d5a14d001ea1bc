// The view/edit screen and its add-parts dialog on an offscreen station over the restored
// processor databases and real parts-list files: OPEN and its refusals, the run screen's
// question, the captions and columns, deletes and edits as another reader sees them, adding
// lines, and the criteria grid with Apply Criteria and the two checks.
#include "parts_processor/editing/frm_plp_view_edit_to_parts_file.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/screen_names.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/core/position_lists.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/editing/entry_panel.h"
#include "parts_processor/editing/frm_plp_add_parts.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "parts_processor/menu/processor_menu.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/grid.h"
#include "platform/ui/twips.h"
#include "tests/support/processor_station.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

namespace stdfs = std::filesystem;
using parts_processor::frmPLPAddParts;
using parts_processor::frmPLPViewEditTOPartsFile;
using parts_processor::PartEntryPanel;
using Texts = std::vector<std::string>;

// What Debian's sqlite3 program, a separate process, reads from a file.
std::string sqlite3Says(const stdfs::path& file, const std::string& sql) {
  const std::string command = "sqlite3 '" + file.string() + "' \"" + sql + "\"";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "?";
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string bytesOf(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ViewEditTest : public ProcessorStationTest {
 protected:
  void SetUp() override {
    ProcessorStationTest::SetUp();
    stdfs::create_directories(lists());
    stdfs::copy_file(builtProgramFolder() / "TOPartsFileTemplateDefault.mdb", lists() / "List.tdb");
    auto c = db::Connection::open(list(), db::Origin::Own);
    c->execute(
        "INSERT INTO tblParts (SEQ_NUM, QUANTITY, PART, MATERIAL, THICKNESS, WIDTH, LENGTH, SCRIBES,"
        " SPACEBALLS, B_GRADE, UF_1, UF_2) VALUES"
        " (1, 2, 'SHELF', 'OAK', 0.75, 10, 96, '', '', -1, 'band', 'red'),"
        " (2, 1, 'DOOR', 'OAK', 0.75, 9.5, 60, '1|2', '', 0, '', ''),"
        " (3, 4, 'x'' OR Part <> ''x', 'ASH', 0.75, 12, 40, '', '', 0, '', '')");
  }
  void TearDown() override {
    recording.cutListRun.next = nullptr;
    StationTest::TearDown();
  }
  static stdfs::path lists() { return home() / "C" / "Cutlists"; }
  static std::string list() { return "C:\\Cutlists\\List.tdb"; }
  parts_processor::frmPLPMain& menu() {
    return *station->screens().get<parts_processor::frmPLPMain>(screen::frmPLPMain);
  }
  frmPLPViewEditTOPartsFile& screen() {
    return *station->screens().get<frmPLPViewEditTOPartsFile>(screen::frmPLPViewEditTOPartsFile);
  }
  frmPLPAddParts& dialog() {
    return *station->screens().get<frmPLPAddParts>(screen::frmPLPAddParts);
  }
  frmPLPViewEditTOPartsFile& open() {
    menu().Display();
    menu().cmdViewEditTOPartsFile_Click();
    auto& s = screen();
    EXPECT_TRUE(s.Visible());
    EXPECT_FALSE(menu().Visible());
    return s;
  }
  void openFile(frmPLPViewEditTOPartsFile& s, const std::string& path) {
    files.choose(path);
    click(&s, "cmdOpenFile");
  }
  // The grid column whose heading reads caption (0: none).
  static int column(ui::BoundGrid* g, const QString& caption) {
    for (int c = 1; c < g->Cols(); ++c)
      if (g->TextMatrix(0, c) == caption) return c;
    return 0;
  }
  Texts texts() const { return boxes.texts(); }
  std::string lastText() const { return texts().empty() ? "" : texts().back(); }
};

TEST_F(ViewEditTest, OpenRefusalsAndCaptions) {
  plpDef()->execute("UPDATE tblPartsFileMapping SET UserLabel = 'HOW MANY' WHERE MainName = 'QUANTITY'");
  plpDef()->execute("UPDATE tblPartsFileMapping SET ManualField = -1, UserLabel = 'EDGE' WHERE MainName = 'UF_1'");
  plpDef()->execute("UPDATE tblPartsFileMapping SET ManualField = 0, UserLabel = 'COLOUR' WHERE MainName = 'UF_2'");
  db::Connection::open(list(), db::Origin::Own)->execute("ALTER TABLE tblParts ADD COLUMN ORIG_QTY INTEGER");
  auto& s = open();
  EXPECT_EQ(s.Caption(), "View/Edit a TalaStop Parts File");
  EXPECT_EQ(s.fgTOPartsFile->Rows(), 1);
  // The embedded processor's settings: no accessory, no check, no thresholds.
  EXPECT_FALSE(s.cmdCheckScribes->isVisibleTo(&s));
  EXPECT_FALSE(s.cmdCheckSpaceBalls->isVisibleTo(&s));
  EXPECT_FALSE(s.fraSpaceBalls->isVisibleTo(&s));
  EXPECT_TRUE(s.cmdApplyCriteria->isVisibleTo(&s));
  ASSERT_EQ(s.fgPartsCriteria->Cols(), 12);
  for (int c = 1; c < 12; ++c) EXPECT_EQ(s.fgPartsCriteria->ColHidden(c), c != 2 && c != 10) << c;
  // Nothing to add to, delete from, apply or check yet.
  for (const char* b : {"cmdAddParts", "cmdDeleteSelectedRows", "cmdApplyCriteria", "cmdCloseFile"})
    click(&s, b);
  EXPECT_TRUE(texts().empty());
  EXPECT_TRUE(s.Visible());

  // Cancel is silent; the processor's own files are refused.
  files.cancel();
  click(&s, "cmdOpenFile");
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(files.shown().back().title, "Tala Vovarar Parts Files");
  EXPECT_EQ(files.shown().back().filter, "Tala Vovarar Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*");
  openFile(s, data() + "\\PLPDef.mdb");
  EXPECT_EQ(lastText(), parts_processor::kProcessorDatabaseRefusal);
  EXPECT_FALSE(s.FileOpen());

  openFile(s, list());
  ASSERT_TRUE(s.FileOpen());
  EXPECT_EQ(s.FileTitle(), "List.tdb");
  ASSERT_EQ(s.fgTOPartsFile->Rows(), 4);
  EXPECT_TRUE(s.fgTOPartsFile->ColHidden(1));  // the key
  const int qty = column(s.fgTOPartsFile, "HOW MANY");
  const int edge = column(s.fgTOPartsFile, "EDGE");
  ASSERT_GT(qty, 0);
  ASSERT_GT(edge, 0);
  EXPECT_FALSE(s.fgTOPartsFile->ColHidden(edge));
  EXPECT_EQ(s.fgTOPartsFile->TextMatrix(1, edge), "band");
  EXPECT_TRUE(s.fgTOPartsFile->ColHidden(column(s.fgTOPartsFile, "COLOUR")));
  EXPECT_FALSE(s.fgTOPartsFile->ColHidden(column(s.fgTOPartsFile, "ORIG_QTY")));
  for (const char* f : {"SCRIBES", "SPACEBALLS", "POCKETHOLES", "B_GRADE", "PANEL"}) {
    const int c = std::string(f) == "SCRIBES" ? s.ScribesColumn() : column(s.fgTOPartsFile, f);
    ASSERT_GT(c, 0) << f;
    EXPECT_TRUE(s.fgTOPartsFile->ColHidden(c)) << f;
  }
  EXPECT_GT(s.LengthColumn(), 0);
  EXPECT_TRUE(texts().size() == 1) << lastText();

  // A text file under the list's extension: the connection and the reading each report, and
  // the grid is left empty.
  std::ofstream(lists() / "Text.tdb") << "1,2,SHELF,OAK\n";
  openFile(s, "C:\\Cutlists\\Text.tdb");
  ASSERT_EQ(texts().size(), 3u);
  EXPECT_EQ(texts()[1].rfind("Error: ", 0), 0u) << texts()[1];
  EXPECT_EQ(texts()[2].rfind("Error: 3704", 0), 0u) << texts()[2];
  EXPECT_EQ(s.fgTOPartsFile->Rows(), 1);
  EXPECT_FALSE(s.FileOpen());

  // A database of another program: refused with the error box, none of its triggers run and
  // not a byte of it changed.
  {
    auto foreign = lists() / "Foreign.tdb";
    stdfs::copy_file(lists() / "List.tdb", foreign);
    auto c = db::Connection::open(foreign.string(), db::Origin::Own);
    c->execute("CREATE TABLE Log (n INTEGER)");
    c->execute("CREATE TABLE Parts2 (ID INTEGER PRIMARY KEY, PART TEXT)");
    c->execute("INSERT INTO Parts2 (PART) SELECT PART FROM tblParts");
    c->execute("DROP TABLE tblParts");
    c->execute("ALTER TABLE Parts2 RENAME TO tblParts");
    c->execute("CREATE TRIGGER t AFTER UPDATE ON tblParts BEGIN INSERT INTO Log VALUES (1); END");
    c->execute("CREATE TRIGGER d AFTER DELETE ON tblParts BEGIN INSERT INTO Log VALUES (2); END");
    c->close();
    const std::string before = bytesOf(foreign);
    openFile(s, "C:\\Cutlists\\Foreign.tdb");
    EXPECT_EQ(lastText().rfind("Error: 3265", 0), 0u) << lastText();
    EXPECT_EQ(s.fgTOPartsFile->Rows(), 1);
    click(&s, "cmdDeleteSelectedRows");
    EXPECT_EQ(bytesOf(foreign), before);
    EXPECT_EQ(sqlite3Says(foreign, "SELECT COUNT(*) FROM Log"), "0");
  }

  // With every accessory off, Apply Criteria clears every flag and list, whatever the criteria.
  plpDef()->execute("UPDATE tblPartsCriteria SET B_Grade = -1, Panel = -1, Space_Ball_Loc = 2");
  openFile(s, list());
  click(&s, "cmdApplyCriteria");
  EXPECT_EQ(sqlite3Says(lists() / "List.tdb",
                        "SELECT group_concat(B_GRADE || POCKETHOLES || PANEL || SPACEBALLS || SCRIBES) FROM tblParts"),
            "000,000,000");

  // DONE shows the menu; the next opening starts with no file.
  openFile(s, list());
  EXPECT_TRUE(s.FileOpen());
  click(&s, "cmdDone");
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(menu().Visible());
  auto& again = open();
  EXPECT_FALSE(again.FileOpen());
  EXPECT_EQ(again.fgTOPartsFile->Rows(), 1);
  again.close();  // the close box does what DONE does
  EXPECT_FALSE(again.Visible());
  EXPECT_TRUE(menu().Visible());
}

TEST_F(ViewEditTest, TheRunScreensFileIsClosedThereOrLeftAlone) {
  struct Holding : CutListRunStandIn {
    std::string file;
    std::string GetCurrentFilename() override { return file; }
    void cmdCloseList_Click() override { file.clear(); }
  } run;
  recording.cutListRun.next = &run;
  auto& s = open();
  for (const char* held : {"C:\\Cutlists\\List.tdb", "C:\\CUTLISTS\\.\\List.tdb"}) {
    SCOPED_TRACE(held);
    run.file = held;
    boxes.answer(MsgResult::No);
    openFile(s, list());
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(lastText(),
              "The file selected is a file is currently open in the CutQueue.  Close the file and continue?");
    EXPECT_EQ(boxes.shown().back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown().back().title, std::string());
    EXPECT_FALSE(s.FileOpen());
    EXPECT_EQ(run.file, held);
  }
  boxes.answer(MsgResult::Yes);
  openFile(s, list());
  EXPECT_TRUE(run.file.empty());
  EXPECT_TRUE(s.FileOpen());
  EXPECT_EQ(s.fgTOPartsFile->Rows(), 4);
}

TEST_F(ViewEditTest, DeletesAndEditsReachTheFileAtOnce) {
  auto& s = open();
  openFile(s, list());
  const auto file = lists() / "List.tdb";
  // No selection: no question.
  click(&s, "cmdDeleteSelectedRows");
  EXPECT_TRUE(texts().empty());
  s.fgTOPartsFile->setIsSelected(1, true);
  s.fgTOPartsFile->setIsSelected(3, true);
  click(&s, "cmdDeleteSelectedRows");  // unanswered: the default No
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown().back().title, "Confirm Delete");
  EXPECT_EQ(boxes.shown().back().defaultButton, MsgResult::No);
  EXPECT_EQ(sqlite3Says(file, "SELECT COUNT(*) FROM tblParts"), "3");
  boxes.answer(MsgResult::Yes);
  click(&s, "cmdDeleteSelectedRows");
  EXPECT_EQ(sqlite3Says(file, "SELECT group_concat(PART) FROM tblParts"), "DOOR");
  ASSERT_EQ(s.fgTOPartsFile->Rows(), 2);
  EXPECT_EQ(s.fgTOPartsFile->TextMatrix(1, s.file().PartsRecordset().fieldIndex("PART") + 1), "DOOR");

  // An edit in place is stored at once; a text in a number field is refused with the error box.
  QAbstractItemModel* m = s.fgTOPartsFile->view()->model();
  const int length = s.LengthColumn();
  EXPECT_TRUE(m->setData(m->index(0, length - 1), "72.5"));
  EXPECT_EQ(sqlite3Says(file, "SELECT LENGTH FROM tblParts"), "72.5");
  const size_t before = texts().size();
  m->setData(m->index(0, length - 1), "long");
  ASSERT_EQ(texts().size(), before + 1);
  EXPECT_EQ(lastText().rfind("Error: 13", 0), 0u) << lastText();
  EXPECT_EQ(sqlite3Says(file, "SELECT LENGTH FROM tblParts"), "72.5");

  // Every row deleted leaves the header row and the table.
  s.fgTOPartsFile->setIsSelected(1, true);
  boxes.answer(MsgResult::Yes);
  click(&s, "cmdDeleteSelectedRows");
  EXPECT_EQ(s.fgTOPartsFile->Rows(), 1);
  EXPECT_EQ(sqlite3Says(file, "SELECT COUNT(*) FROM tblParts"), "0");
  // With no rows, no question.
  const size_t asked = boxes.shown().size();
  click(&s, "cmdDeleteSelectedRows");
  EXPECT_EQ(boxes.shown().size(), asked);
  // CLOSE FILE keeps the screen.
  click(&s, "cmdCloseFile");
  EXPECT_FALSE(s.FileOpen());
  EXPECT_TRUE(s.Visible());
}

TEST_F(ViewEditTest, PartsAddedThroughTheDialog) {
  plpDef()->execute("UPDATE tblPartsFileMapping SET ManualField = -1, UserLabel = 'EDGE' WHERE MainName = 'UF_1'");
  plpDef()->execute("UPDATE tblPartsFileMapping SET ManualField = 0 WHERE MainName IN ('SEQ_NUM', 'THICKNESS', 'UF_2')");
  auto& s = open();
  openFile(s, list());
  const int criteriaBefore = s.fgPartsCriteria->Rows();
  click(&s, "cmdAddParts");
  auto& d = dialog();
  EXPECT_FALSE(s.Visible());
  ASSERT_TRUE(d.Visible());
  EXPECT_EQ(d.Caption(), "Add Parts to Existing Tala Vovarar Parts File");
  EXPECT_TRUE(d.panel->txtSeqNum->isHidden());
  EXPECT_TRUE(d.panel->txtThickness->isHidden());
  d.panel->txtQuantity->setText("3");
  d.panel->txtWidth->setText("11");
  d.panel->txtLength->setText("42");
  d.panel->cmboPart->setEditText("NEWPART");
  d.panel->cmboMaterial->setEditText("WALNUT");
  d.panel->fgUserFieldEntries->setTextMatrix(1, 2, " edge band ");
  click(&d, "cmdAddParts");
  EXPECT_EQ(lastText(), "Parts have been added.");
  click(&d, "cmdAddParts");  // the same line again: a second, identical row
  const auto file = lists() / "List.tdb";
  EXPECT_EQ(sqlite3Says(file, "SELECT COUNT(*), min(AutoIDNum) < max(AutoIDNum) FROM tblParts WHERE PART = 'NEWPART'"
                              " AND FILENAME = 'List.tdb' AND SEQ_NUM = 1 AND THICKNESS = 0 AND QUANTITY = 3"
                              " AND UF_1 = 'edge band' AND UF_2 = '' AND MATERIAL = 'WALNUT'"),
            "2|1");
  // The names are registered once and listed in the dialog.
  EXPECT_EQ(plpDef()->scalar("SELECT COUNT(*) FROM tblPartsCriteria WHERE Part = 'NEWPART'").toLong(), 1);
  EXPECT_EQ(plpDef()->scalar("SELECT COUNT(*) FROM tblMaterials WHERE Material = 'WALNUT'").toLong(), 1);
  EXPECT_GE(d.panel->cmboPart->findText("NEWPART"), 0);

  // A line the file cannot take is not confirmed.
  {
    auto c = db::Connection::open(list(), db::Origin::Own);
    c->execute("ALTER TABLE tblParts DROP COLUMN UF_20");
  }
  const size_t before = texts().size();
  click(&d, "cmdAddParts");
  ASSERT_EQ(texts().size(), before + 1);
  EXPECT_EQ(lastText().rfind("Error: ", 0), 0u) << lastText();

  // The close box does what Done does: both grids show the file and the names as they are now.
  d.close();
  EXPECT_FALSE(d.Visible());
  ASSERT_TRUE(s.Visible());
  EXPECT_EQ(s.fgTOPartsFile->Rows(), 6);
  EXPECT_EQ(s.fgPartsCriteria->Rows(), criteriaBefore + 1);
  EXPECT_EQ(s.fgTOPartsFile->TextMatrix(5, column(s.fgTOPartsFile, "EDGE")), "edge band");
  screenshot(&s, "plp_view_edit.png");
  // Leaving the processor unloads the dialog without showing anything.
  click(&s, "cmdAddParts");
  ASSERT_TRUE(dialog().Visible());
  screenshot(&dialog(), "plp_add_parts.png");
  // The processor's windows keep their own captions in either language.
  station->SetSpanish();
  EXPECT_EQ(dialog().Caption(), "Add Parts to Existing Tala Vovarar Parts File");
  screenshot(&dialog(), "plp_add_parts_spanish.png");
  apis().processor->CloseProcessor();
  EXPECT_FALSE(dialog().Visible());
  EXPECT_FALSE(s.Visible());
}

// The dialog shows every control where it is designed to stand, however long the names the
// operator gave the fields in the mapping: on a desktop of either size, in either language, each
// label from the mapping stands whole in its place (its type smaller where it must be), the
// accessories' captions too with every accessory on, and every control, the user-field grid
// widened by a long label included, lies whole inside the window.
TEST_F(ViewEditTest, TheDialogStandsAtItsDesignedPlacesWholeAtBothDesktopSizes) {
  nameFieldsAtLength();
  plpDef()->execute(
      "UPDATE tblPartsFileMapping SET ManualField = -1, UserLabel = CASE MainName"
      " WHEN 'UF_1' THEN 'CUSTOMER PURCHASE ORDER NUMBER' ELSE 'EDGE BANDING COLOUR' END"
      " WHERE MainName IN ('UF_1', 'UF_2')");
  accessoriesOn();  // the scribes' label too comes from the mapping
  auto& s = open();
  openFile(s, list());
  ForEachDesktopInEachLanguage(*station, [&](const std::string& at) {
    pressAt(s.cmdAddParts);
    auto& d = dialog();
    ASSERT_TRUE(d.Visible());
    QApplication::processEvents();
    EXPECT_EQ(d.panel->lblSeqNum->text(), "SEQUENCE NUMBER");
    EXPECT_EQ(d.panel->Label2[5]->text(), "SCRIBE POSITIONS");
    // The designed places (twips, in the dialog): left, top, width, height.
    const auto* p = d.panel;
    const std::vector<std::pair<QWidget*, ui::TwRect>> designed = {
        {p->txtSeqNum, {1320, 480, 1212, 360}},     {p->txtQuantity, {1320, 960, 732, 375}},
        {p->txtThickness, {1320, 1440, 1212, 360}}, {p->txtWidth, {1320, 1920, 1212, 360}},
        {p->txtLength, {1320, 2400, 1212, 360}},    {p->cmboPart, {4320, 840, 3012, 375}},
        {p->cmboMaterial, {4320, 1320, 3012, 375}}, {p->txtScribes, {4320, 1920, 2652, 360}},
        {p->txtSpaceBalls, {4320, 2400, 2652, 360}}, {p->chkPocketHoles, {1800, 3300, 1932, 372}},
        {p->chkPanel, {3960, 3300, 1215, 372}},     {p->chkB_Grade, {5520, 3240, 1575, 492}},
        {d.cmdAddParts, {4440, 4680, 1812, 732}},   {d.cmdDone, {7500, 4680, 1812, 732}}};
    const auto inDialog = [&d](const QWidget* w) { return QRect(w->mapTo(&d, QPoint(0, 0)), w->size()); };
    const auto px = [](double tw) { return ui::twipsToPx(tw); };
    for (const auto& [control, place] : designed) {
      const QRect r = inDialog(control);
      EXPECT_NEAR(r.x(), px(place.left), 1) << control->objectName().toStdString();
      EXPECT_NEAR(r.y(), px(place.top), 1) << control->objectName().toStdString();
      EXPECT_NEAR(r.width(), px(place.width), 1) << control->objectName().toStdString();
      EXPECT_NEAR(r.height(), px(place.height), 1) << control->objectName().toStdString();
    }
    // The labels start where designed; the grid at its place, no larger than its design.
    EXPECT_NEAR(inDialog(p->lblSeqNum).topLeft().x(), px(360), 1);
    EXPECT_NEAR(inDialog(p->lblSeqNum).topLeft().y(), px(540), 1);
    EXPECT_NEAR(inDialog(p->Label1).topLeft().x(), px(480), 1);
    EXPECT_NEAR(inDialog(p->Label1).topLeft().y(), px(1020), 1);
    const QRect grid = inDialog(p->fgUserFieldEntries);
    EXPECT_NEAR(grid.x(), px(7800), 1);
    EXPECT_NEAR(grid.y(), px(240), 1);
    EXPECT_LE(grid.width(), px(PartEntryPanel::kGridDesignWidth) + 1);
    EXPECT_GT(grid.width(), px(4000));  // widened by the long label
    EXPECT_EQ(ControlsCutOff(&d), Texts{});
    ExpectCaptionsFit(&d, "tsst_frmPLPAddParts_" + at + ".png");
    pressAt(d.cmdDone);
    ASSERT_TRUE(s.Visible());
  });
}

// With every field of a part line offered, Tab walks the dialog's line from Seq_Num through the
// user fields to the entries, the ticks, "Add The Parts" and "Done", and to Seq_Num again; a press
// on a tick or on "Add The Parts" leaves the caret in the entry it was in.
TEST_F(ViewEditTest, TabWalksTheDialogsPartLineInItsOrderAndAPressLeavesTheCaretInItsEntry) {
  plpDef()->execute("UPDATE tblPartsFileMapping SET ManualField = -1"
                    " WHERE MainName IN ('SEQ_NUM', 'THICKNESS', 'UF_1', 'UF_2')");
  accessoriesOn();
  auto& s = open();
  openFile(s, list());
  pressAt(s.cmdAddParts);
  auto& d = dialog();
  ASSERT_TRUE(d.Visible());
  const auto* p = d.panel;
  EXPECT_EQ(FocusByTab(p->txtSeqNum, 15),
            (Texts{"txtSeqNum", "fgUserFieldEntries", "txtQuantity", "txtThickness", "txtWidth",
                   "txtLength", "cmboPart", "cmboMaterial", "txtScribes", "txtSpaceBalls",
                   "chkPocketHoles", "chkPanel", "chkB_Grade", "cmdAddParts", "cmdDone",
                   "txtSeqNum"}));

  p->txtLength->setFocus();
  for (QCheckBox* tick : {p->chkPocketHoles, p->chkPanel, p->chkB_Grade}) {
    pressAt(tick);
    EXPECT_TRUE(tick->isChecked()) << tick->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), p->txtLength) << tick->objectName().toStdString();
  }
  p->txtSeqNum->setText("1");
  p->txtQuantity->setText("2");
  p->txtThickness->setText("0.75");
  p->txtWidth->setText("10");
  p->txtLength->setText("30");
  p->cmboPart->setEditText("SHELF");
  p->cmboMaterial->setEditText("OAK");
  pressAt(d.cmdAddParts);
  EXPECT_EQ(lastText(), "Parts have been added.");
  EXPECT_EQ(QApplication::focusWidget(), p->txtLength);
  pressAt(d.cmdDone);
  EXPECT_TRUE(s.Visible());
}

TEST_F(ViewEditTest, CriteriaAppliedAndListsChecked) {
  accessoriesOn();
  processor().spaceBalls().setExtraSpaceBallLength(1, " 48 ");
  processor().spaceBalls().setExtraSpaceBallLength(2, "72");
  plpDef()->execute("DELETE FROM tblPartsCriteria WHERE Part IN ('SHELF', 'DOOR')");
  plpDef()->execute("INSERT INTO tblPartsCriteria (Part, B_Grade, Pocket_Holes, Panel, Min_Panel_Width,"
                    " Space_Ball_Loc) VALUES ('shelf', -1, -1, -1, 10, 2), ('DOOR', 0, 0, -1, 10, 2)");
  plpDef()->execute("INSERT INTO tblPartsCriteria (Part, B_Grade, Space_Ball_Loc) VALUES ('x'' OR Part <> ''x', -1, 0)");
  auto& s = open();
  EXPECT_TRUE(s.cmdCheckScribes->isVisibleTo(&s));
  EXPECT_TRUE(s.cmdCheckSpaceBalls->isVisibleTo(&s));
  EXPECT_TRUE(s.fraSpaceBalls->isVisibleTo(&s));
  EXPECT_EQ(s.txtExtraSpaceBalls[0]->text(), " 48 ");
  for (int c = 1; c < 12; ++c) EXPECT_EQ(s.fgPartsCriteria->ColHidden(c), c == 1 || c == 3 || c == 9) << c;
  openFile(s, list());
  const auto file = lists() / "List.tdb";

  // A threshold that is no number: its message, no row changed, the text as typed.
  s.txtExtraSpaceBalls[1]->setText("abc");
  click(&s, "cmdApplyCriteria");
  EXPECT_EQ(lastText(), "Length given for extra space balls can not be evaluated as a number, please re-enter.");
  EXPECT_EQ(sqlite3Says(file, "SELECT group_concat(B_GRADE) FROM tblParts"), "-1,0,0");
  EXPECT_EQ(s.txtExtraSpaceBalls[1]->text(), "abc");

  s.txtExtraSpaceBalls[1]->setText("72");
  click(&s, "cmdApplyCriteria");
  EXPECT_EQ(s.txtExtraSpaceBalls[0]->text(), "48");
  EXPECT_EQ(sqlite3Says(file, "SELECT group_concat(PART || ':' || B_GRADE || POCKETHOLES || PANEL || ':' || SPACEBALLS || ':' || SCRIBES, ';') FROM tblParts"),
            "SHELF:-1-1-1:2.00|30.67|30.67|30.67:;DOOR:000:2.00|28.00|28.00:1|2;x' OR Part <> 'x:-100::");
  ASSERT_EQ(s.fgTOPartsFile->Rows(), 4);

  // The checks: the first faulty cell is selected and named.
  db::Connection::open(list(), db::Origin::Own)->execute("UPDATE tblParts SET SCRIBES = '1|70' WHERE PART = 'DOOR'");
  click(&s, "cmdApplyCriteria");  // shows the file as it now is; scribes stay while scribing is on
  click(&s, "cmdCheckScribes");
  EXPECT_EQ(boxes.shown().back().title, "Scribe Error");
  EXPECT_EQ(lastText(), std::string(parts_processor::kScribesFaultHead) +
                            "The last absolute Scribe position (sum of incremental positions) exceeds the part length.");
  EXPECT_EQ(s.fgTOPartsFile->Row(), 2);
  EXPECT_EQ(s.fgTOPartsFile->Col(), s.ScribesColumn());
  click(&s, "cmdCheckSpaceBalls");
  EXPECT_EQ(lastText(), "No errors found in the SpaceBalls column.");
  screenshot(&s, "plp_view_edit_criteria.png");
  station->SetSpanish();
  EXPECT_EQ(s.Caption(), "View/Edit a TalaStop Parts File");
  screenshot(&s, "plp_view_edit_criteria_spanish.png");
}

}  // namespace
}  // namespace tsst::test
