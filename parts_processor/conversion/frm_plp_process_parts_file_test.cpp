// The conversion screen on an offscreen station over the restored processor databases: OPEN
// through the menu with the columns shown under their labels, the criteria edited in their grid
// and applied again, the refusals and the skip box, what DONE stores, the hidden preparation.
#include "parts_processor/conversion/frm_plp_process_parts_file.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <filesystem>

#include "config/screen_names.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/ui/bound_grid.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

namespace stdfs = std::filesystem;
using parts_processor::frmPLPProcessPartsFile;
using Texts = std::vector<std::string>;

constexpr const char* kList = "C:\\Lists\\Order 12.csv";

class ConversionScreenTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    services().folders.useForTests("C:\\VadadevoruRunTimeFiles\\TSST", false);
    const auto folder = *fs::mapPath(data());
    stdfs::create_directories(folder);
    for (const auto& [from, to] : {std::pair{"PLPDefDefault.mdb", "PLPDef.mdb"},
                                   std::pair{"ManualPartsTemplateDefault.mdb", "ManualPartsTemplate.mdb"},
                                   std::pair{"TOPartsFileTemplateDefault.mdb", "TOPartsFileTemplate.mdb"}})
      stdfs::copy_file(builtProgramFolder() / from, folder / to);
    station->InitPartsListProcessor();
    stdfs::create_directories(home() / "C" / "Lists");
    stdfs::create_directories(home() / "C" / "Cutlists");
    // QUANTITY, PART NAME, MATERIAL, WIDTH, LENGTH; no SEQ_NUM column: the import numbers them.
    map({{"QUANTITY", 1}, {"PART", 2}, {"MATERIAL", 3}, {"WIDTH", 4}, {"LENGTH", 5}});
    plpDef()->execute("INSERT INTO tblProcesses (Description, FileID, SaveFileTo) VALUES ('CNC', 'CNC', ' C:\\CNC ')");
    writeText(*fs::mapPath(kList), "2,Shelf,Oak,10,30\r\n1,Door,Maple,12,40\r\n3,Shelf,Oak,5,20\r\n");
  }
  void TearDown() override {
    fs::clearFaultsForTests();
    StationTest::TearDown();
  }
  std::string data() { return services().folders.DataFolder(); }
  std::shared_ptr<db::Connection> plpDef() {
    return db::Connection::open(data() + "\\PLPDef.mdb", db::Origin::Own);
  }
  void map(const std::vector<std::pair<std::string, long>>& columns) {
    for (const auto& [name, col] : columns)
      plpDef()->execute("UPDATE tblPartsFileMapping SET PF_Col = ? WHERE MainName = ?", {col, name});
  }
  frmPLPProcessPartsFile& screen() {
    return *station->screens().get<frmPLPProcessPartsFile>(screen::frmPLPProcessPartsFile);
  }
  parts_processor::frmPLPMain& menu() {
    return *station->screens().get<parts_processor::frmPLPMain>(screen::frmPLPMain);
  }
  // The menu's convert button, as the operator reaches the screen.
  frmPLPProcessPartsFile& open() {
    apis().processor->PrepareProcessor("");
    apis().processor->DisplayMenu();
    click(&menu(), "cmdProcessPartsFile");
    EXPECT_TRUE(screen().Visible());
    EXPECT_FALSE(menu().Visible());
    return screen();
  }
  void openList(frmPLPProcessPartsFile& s, const std::string& path = kList) {
    files.choose(path);
    click(&s, "cmdOpenPartsFile");
  }
  // The grid column headed so, or 0.
  static int column(ui::BoundGrid& g, const QString& heading) {
    for (int c = 1; c < g.Cols(); ++c)
      if (g.TextMatrix(0, c) == heading) return c;
    return 0;
  }
  static Texts shownHeadings(ui::BoundGrid& g) {
    Texts out;
    for (int c = 1; c < g.Cols(); ++c)
      if (!g.ColHidden(c)) out.push_back(g.TextMatrix(0, c).toStdString());
    return out;
  }
  static int row(ui::BoundGrid& g, int col, const QString& text) {
    for (int r = 1; r < g.Rows(); ++r)
      if (g.TextMatrix(r, col).compare(text, Qt::CaseInsensitive) == 0) return r;
    return 0;
  }
  std::string working(const std::string& sql) { return plpDef()->scalar(sql).toText(); }
  std::string setting(const std::string& name) {
    return plpDef()->scalar("SELECT SettingValue FROM tblSettings WHERE SettingName = ?", {name}).toText();
  }
  Texts texts() const { return boxes.texts(); }
  // The messages shown since the last call.
  Texts fresh() {
    const Texts all = texts();
    Texts out(all.begin() + static_cast<long>(seen_), all.end());
    seen_ = all.size();
    return out;
  }
  size_t seen_ = 0;
};

TEST_F(ConversionScreenTest, OpenShowsTheListUnderItsLabelsWithTheCriteriaBeside) {
  auto& s = open();
  EXPECT_EQ(s.fgPartsFile->Rows(), 1);
  s.chkAskIfValid->setChecked(false);  // new parts valid without a question
  openList(s);
  ASSERT_EQ(files.shown().size(), 1u);
  EXPECT_EQ(files.shown()[0].title, "Open Comma Delimited Parts File");
  EXPECT_EQ(files.shown()[0].filter, "All Files (*.*)|*.*");
  EXPECT_EQ(GetSetting(fs::programFolder().string(), "Settings", "LastPath1"), kList);
  EXPECT_EQ(s.lblFileOpened->text().toStdString(), kList);
  EXPECT_EQ(s.session().LastFileOpenedName(), "Order 12");
  EXPECT_TRUE(texts().empty()) << texts()[0];

  ui::BoundGrid& g = *s.fgPartsFile;
  ASSERT_EQ(g.Rows(), 4);
  // Columns 2, 3 and 6, the numbered lines and the mapped fields under their labels.
  EXPECT_EQ(shownHeadings(g), (Texts{"ValidPart", "PART", "Process", "SEQUENCE NUMBER", "QUANTITY",
                                     "MATERIAL", "WIDTH", "LENGTH"}));
  EXPECT_EQ(g.TextMatrix(0, column(g, "THICKNESS")), "THICKNESS");  // unmapped: hidden
  EXPECT_TRUE(g.ColHidden(column(g, "THICKNESS")));
  EXPECT_EQ(s.LengthCol(), column(g, "LENGTH"));
  EXPECT_EQ(s.ScribesCol(), column(g, "SCRIBES"));
  EXPECT_NE(s.ScribesCol(), 0);
  // The process column offers the processes by description.
  EXPECT_EQ(g.ColComboList(6), "#2;CNC|#1;STANDARD");
  EXPECT_EQ(g.TextMatrix(1, 6), "STANDARD");
  EXPECT_EQ(g.TextMatrix(2, column(g, "SEQUENCE NUMBER")), "2");

  // The criteria grid: the parts met so far with their four columns shown.
  ui::BoundGrid& c = *s.fgPartsCriteria;
  EXPECT_EQ(shownHeadings(c), (Texts{"Part", "Valid_Part", "Process", "Switch_Dims"}));
  EXPECT_EQ(c.Rows(), 3);
  EXPECT_EQ(c.TextMatrix(1, 2), "Door");  // by Part
  EXPECT_NEAR(c.ColWidth(column(c, "Process")), 2000, 15);  // whole pixels
  // The folders of the processes were trimmed when they were read.
  EXPECT_EQ(working("SELECT SaveFileTo FROM tblProcesses WHERE Description = 'CNC'"), "C:\\CNC");
  screenshot(&s, "plp_conversion_screen.png");
}

TEST_F(ConversionScreenTest, CriteriaEditedInTheirGridAreAppliedAgainOnce) {
  auto& s = open();
  click(&s, "cmdApplyCriteria");  // nothing imported yet
  EXPECT_EQ(texts(), (Texts{"There are no parts."}));
  s.chkAskIfValid->setChecked(false);
  openList(s);
  ui::BoundGrid& c = *s.fgPartsCriteria;
  auto* model = c.view()->model();
  const int door = row(c, 2, "Door"), shelf = row(c, 2, "Shelf");
  const int valid = column(c, "Valid_Part"), sw = column(c, "Switch_Dims"), proc = column(c, "Process");
  // The operator unticks Door and ticks Shelf's switch, and picks CNC for Shelf.
  model->setData(model->index(door - 1, valid - 1), Qt::Unchecked, Qt::CheckStateRole);
  model->setData(model->index(shelf - 1, sw - 1), Qt::Checked, Qt::CheckStateRole);
  c.setTextMatrix(shelf, proc, "CNC");
  EXPECT_EQ(working("SELECT Process FROM tblPartsCriteria WHERE Part = 'Shelf'"), "2");

  for (int pass = 0; pass < 2; ++pass) {  // a second application changes nothing
    click(&s, "cmdApplyCriteria");
    EXPECT_EQ(working("SELECT ValidPart FROM tblPartsFileProcessTemplate WHERE PART = 'Door'"), "0");
    EXPECT_EQ(working("SELECT WIDTH || '/' || LENGTH FROM tblPartsFileProcessTemplate WHERE SEQ_NUM = 1"),
              "30.0/10.0");
    EXPECT_EQ(working("SELECT Process FROM tblPartsFileProcessTemplate WHERE SEQ_NUM = 3"), "2");
  }
  ui::BoundGrid& g = *s.fgPartsFile;
  EXPECT_EQ(g.TextMatrix(1, 6), "CNC");
  // The switch undone: the lines stand as imported again.
  const int shelfNow = row(c, 2, "Shelf");
  model = c.view()->model();
  model->setData(model->index(shelfNow - 1, sw - 1), Qt::Unchecked, Qt::CheckStateRole);
  click(&s, "cmdApplyCriteria");
  EXPECT_EQ(working("SELECT WIDTH || '/' || LENGTH FROM tblPartsFileProcessTemplate WHERE SEQ_NUM = 1"),
            "10.0/30.0");
  EXPECT_EQ(texts(), (Texts{"There are no parts."}));
}

TEST_F(ConversionScreenTest, RefusedFilesTheSkipBoxAndAnEmptyCreate) {
  auto& s = open();
  // CREATE with nothing imported.
  click(&s, "cmdCreateTOPartsFile");
  EXPECT_EQ(fresh(), (Texts{"You must open a comma delimited parts file, or there are no parts in the file."}));
  EXPECT_TRUE(files.saves().empty());

  // The processor's own database, typed in small letters: refused, yet remembered.
  const std::string own = "c:\\vadadevoruruntimefiles\\tsst\\plpdef.mdb";
  openList(s, own);
  EXPECT_EQ(fresh(), (Texts{"The file selected is a file used by this software. You can not use this file."}));
  EXPECT_EQ(s.fgPartsFile->Rows(), 1);
  files.cancel();
  click(&s, "cmdOpenPartsFile");
  EXPECT_EQ(files.shown().back().initialFolder, own);

  // A skip count that is no whole number of 0 or more: its message, no dialog.
  const size_t dialogs = files.shown().size();
  for (const char* bad : {"-1", "x", ""}) {
    s.cmboSkipXLines->setEditText(bad);
    click(&s, "cmdOpenPartsFile");
  }
  EXPECT_EQ(files.shown().size(), dialogs);
  EXPECT_EQ(fresh(), (Texts{"Skip first x lines must be >= 0",
                            "Value entered for Skip first x lines can not be evaluated as a number.",
                            "Value required for Skip first x lines."}));
  // A valid count is put back whole, and the first line skipped.
  s.cmboSkipXLines->setEditText(" 1 ");
  s.chkAskIfValid->setChecked(false);
  openList(s);
  EXPECT_EQ(s.cmboSkipXLines->currentText(), "1");
  EXPECT_EQ(s.fgPartsFile->Rows(), 3);
}

TEST_F(ConversionScreenTest, DoneStoresTheChoicesAndTheCloseBoxIsDone) {
  auto& s = open();
  // Untouched check box: no AskIfValid written (a value put there behind the screen stays).
  plpDef()->execute("UPDATE tblSettings SET SettingValue = 'kept' WHERE SettingName = 'AskIfValid'");
  s.optLengthConversion[2]->setChecked(true);
  s.cmboSkipXLines->setEditText("3");
  click(&s, "cmdDone");
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(menu().Visible());
  EXPECT_EQ(setting("AskIfValid"), "kept");
  EXPECT_EQ(setting("ConvertLengthType"), "2");
  EXPECT_EQ(setting("ProcessingSkipFirstXLines"), "3");

  // Changed, then an OPEN between (cancelled), then the close box: stored once.
  click(&menu(), "cmdProcessPartsFile");
  EXPECT_TRUE(s.optLengthConversion[2]->isChecked());
  EXPECT_EQ(s.cmboSkipXLines->currentText(), "3");
  s.chkAskIfValid->setChecked(!s.chkAskIfValid->isChecked());
  const std::string now = s.chkAskIfValid->isChecked() ? "1" : "0";
  files.cancel();
  click(&s, "cmdOpenPartsFile");
  s.close();
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(menu().Visible());
  EXPECT_EQ(setting("AskIfValid"), now);
}

TEST_F(ConversionScreenTest, PreparedHiddenAndStoppedWhenThereIsNoProcess) {
  screen().Display(false);
  EXPECT_FALSE(screen().Visible());
  EXPECT_TRUE(screen().session().isConnected());
  EXPECT_EQ(screen().fgPartsCriteria->ColComboList(column(*screen().fgPartsCriteria, "Process")),
            "#2;CNC|#1;STANDARD");
  plpDef()->execute("DELETE FROM tblProcesses");
  screen().Display(false);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0].rfind("Error: 3021", 0), 0u) << texts()[0];
  EXPECT_EQ(screen().fgPartsCriteria->Rows(), 1);  // the steps after it did not run
}

}  // namespace
}  // namespace tsst::test
