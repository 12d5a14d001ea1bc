// The mapping screen and the default-mapping window on an offscreen station, driven from the
// processor's menu with a real copy of the delivered PLPDef database and example lists written
// into the temporary root: the file's refusals and its grid, the mapping row, the label edits,
// the check, the clearing, the save (whole, or nothing and the screen kept) and Cancel, and the
// default mappings.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "config/screen_names.h"
#include "parts_processor/core/frm_plp_error_log.h"
#include "parts_processor/mapping/frm_plp_load_default_mapping.h"
#include "parts_processor/mapping/frm_plp_parts_list_mapping.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/ui/grid.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst::test {
namespace {

using parts_processor::frmPLPLoadDefaultMapping;
using parts_processor::frmPLPPartsListMapping;

class MappingScreenTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    services().folders.useForTests("C:\\VadadevoruRunTimeFiles\\TSST", false);
    const auto file = *fs::mapPath(services().folders.DataFolder() + "\\PLPDef.mdb");
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(builtProgramFolder() / "PLPDefDefault.mdb", file);
    conn = db::Connection::open(services().folders.DataFolder() + "\\PLPDef.mdb", db::Origin::Own);
  }
  parts_processor::frmPLPMain& menu() {
    return *station->screens().get<parts_processor::frmPLPMain>(screen::frmPLPMain);
  }
  frmPLPPartsListMapping& mapping() {
    return *station->screens().get<frmPLPPartsListMapping>(screen::frmPLPPartsListMapping);
  }
  frmPLPLoadDefaultMapping& defaults() {
    return *station->screens().get<frmPLPLoadDefaultMapping>(screen::frmPLPLoadDefaultMapping);
  }
  parts_processor::frmPLPErrorLog& log() {
    return *station->screens().get<parts_processor::frmPLPErrorLog>(screen::frmPLPErrorLog);
  }
  // Opens the screen from the menu and an example list written with that text.
  void openExample(const std::string& name, const std::string& text) {
    if (!mapping().Visible()) {
      menu().Display();
      click(&menu(), "cmdDefinePartsFile");
    }
    const auto path = home() / "C" / "Cutlists" / name;
    writeText(path, text);
    files.choose(path.string());
    click(&mapping(), "cmdOpenFile");
  }
  long colOf(long id) {
    return static_cast<long>(conn->scalar("SELECT PF_Col FROM tblPartsFileMapping WHERE IDNum = ?", {id}).toLong());
  }
  // The operator chooses an entry on the mapping row (the edit's events as the grid raises them).
  void chooseOnMappingRow(int col, const QString& entry) {
    ui::Grid& g = *mapping().fgMapping;
    bool cancel = false;
    g.BeforeEdit(1, col, cancel);
    ASSERT_FALSE(cancel);
    ASSERT_TRUE(g.ColComboList(col).split('|').contains(entry)) << entry.toStdString();
    g.setTextMatrix(1, col, entry);
    g.AfterEdit(1, col);
  }
  QString cell(int r, int c) { return mapping().fgMapping->TextMatrix(r, c); }
  std::shared_ptr<db::Connection> conn;
};

const char* kList = "Qty,Part,Material\r\n2,\"Side, left\",Oak\r\n";

TEST_F(MappingScreenTest, OpensAnExampleAndShowsTheStoredMapping) {
  conn->execute("UPDATE tblPartsFileMapping SET PF_Col = 2 WHERE IDNum = 4");
  conn->execute("UPDATE tblPartsFileMapping SET PF_Col = 8 WHERE IDNum = 7");
  menu().Display();
  click(&menu(), "cmdDefinePartsFile");
  ASSERT_TRUE(mapping().Visible());
  EXPECT_FALSE(menu().Visible());
  EXPECT_FALSE(mapping().cmdSaveMapping->isEnabled());
  mapping().txtFileExtension->setText("csv");
  // A bad skip count: no dialog.
  mapping().cmboSkipXLines->setEditText("-1");
  click(&mapping(), "cmdOpenFile");
  EXPECT_EQ(boxes.texts().back(), "Skip first x lines must be >= 0");
  EXPECT_TRUE(files.shown().empty());
  // Columns that disagree: the report in the error window.
  mapping().cmboSkipXLines->setEditText("0.5");  // rounds to 0
  openExample("Order.Csv", kList);
  ASSERT_EQ(files.shown().size(), 1u);
  EXPECT_EQ(files.shown()[0].title, "Open Delimited Parts File");
  EXPECT_EQ(files.shown()[0].initialFolder, "C:\\Cutlists");
  EXPECT_TRUE(log().Visible());
  EXPECT_TRUE(log().report().contains("Row 1, Columns = 3\r\nRow 2, Columns = 4\r\n"));
  EXPECT_EQ(mapping().txtFileExtension->text(), "Csv");
  EXPECT_FALSE(mapping().cmdSaveMapping->isEnabled());
  // A list of blank lines only.
  openExample("blank.csv", "  \r\n\r\n");
  // The host path the dialog handed back, named in the station's form.
  EXPECT_EQ(boxes.texts().back(), "NO DATA FOUND IN THE FILE: C:\\Cutlists\\blank.csv");
  // Skip the heading: accepted; the narrower file resets LENGTH's column 8 at once.
  mapping().cmboSkipXLines->setEditText("1");
  mapping().cmboDelimiter->setCurrentIndex(2);  // SEMICOLON
  openExample("ok.csv", "Qty;Part;Material\r\n2;Side;O'Brien\r\n\r\n3;Top;Oak\r\n");
  ASSERT_TRUE(mapping().cmdSaveMapping->isEnabled());
  ui::Grid& g = *mapping().fgMapping;
  EXPECT_EQ(g.Cols(), 4);
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(cell(0, 3), "Col. 3");
  EXPECT_EQ(cell(2, 0), "Row 2");
  EXPECT_EQ(cell(3, 0), "Row 3");
  EXPECT_EQ(cell(2, 3), "O Brien");
  EXPECT_EQ(cell(1, 0), "MAPPING ROW >:");
  EXPECT_EQ(g.CellBackColor(1, 2), 0xFFFFu);
  EXPECT_EQ(cell(1, 1), "NOT USED");
  EXPECT_EQ(cell(1, 2), "PART NAME");
  EXPECT_EQ(colOf(7), 0);
  EXPECT_TRUE(log().report().startsWith("This is an informational message only."));
  // Each label once in the list; choosing a label another column held moves it.
  bool cancel = false;
  g.BeforeEdit(2, 1, cancel);
  EXPECT_TRUE(cancel);
  cancel = false;
  g.BeforeEdit(1, 1, cancel);
  const QStringList list = g.ColComboList(1).split('|');
  EXPECT_EQ(list.front(), "NOT USED");
  EXPECT_EQ(list.count("PART NAME"), 1);
  EXPECT_EQ(list.size(), 29);
  chooseOnMappingRow(3, "PART NAME");
  EXPECT_EQ(cell(1, 2), "NOT USED");
  EXPECT_EQ(cell(1, 3), "PART NAME");
  screenshot(&mapping(), "plp_mapping.png");
  // Cancel keeps the stored mapping (and the reset), stores the extension in capitals and the
  // delimiter.
  click(&mapping(), "cmdDone");
  EXPECT_FALSE(mapping().Visible());
  EXPECT_TRUE(menu().Visible());
  EXPECT_EQ(colOf(4), 2);
  EXPECT_EQ(conn->scalar("SELECT SettingValue FROM tblSettings WHERE SettingName = 'FileExtension'").toText(), "CSV");
  EXPECT_EQ(conn->scalar("SELECT ID FROM tblDelimiters WHERE Selected <> 0").toLong(), 3);
}

TEST_F(MappingScreenTest, LabelsCheckClearAndSave) {
  mapping();  // built
  openExample("a.txt", "1,Side,Oak,720\r\n2,Top,Birch,600\r\n");
  ui::Grid& labels = *mapping().fgUserLabels;
  EXPECT_TRUE(labels.RowHidden(8));  // SCRIBES
  auto edit = [&](int row, const QString& text) {
    bool cancel = false;
    labels.BeforeEdit(row, 3, cancel);
    if (cancel) return;
    labels.setTextMatrix(row, 3, text);
    labels.AfterEdit(row, 3);
  };
  edit(4, "  ");
  EXPECT_EQ(boxes.texts().back(), "A Display Label can not be empty");
  EXPECT_EQ(labels.TextMatrix(4, 3), "PART NAME");
  edit(4, "quantity");
  EXPECT_EQ(boxes.texts().back(),
            "The new Display Label matchs an existing Display Label. Display Labels must be unique.");
  edit(8, "X");
  EXPECT_EQ(boxes.texts().back(), "LABEL FOR SCRIBES CAN NOT BE CHANGED.");
  chooseOnMappingRow(2, "PART NAME");
  edit(4, "o'brien's part");
  EXPECT_EQ(labels.TextMatrix(4, 3), "O'BRIEN'S PART");
  EXPECT_EQ(cell(1, 2), "O'BRIEN'S PART");
  // LENGTH is required and not mapped.
  click(&mapping(), "cmdCheckMapping");
  EXPECT_TRUE(log().Visible());
  EXPECT_TRUE(log().report().startsWith("THE FOLLOWING ARE ERRORS IN THE MAPPING"));
  chooseOnMappingRow(4, "LENGTH");
  click(&mapping(), "cmdCheckMapping");
  EXPECT_EQ(boxes.texts().back(), "Your Mapping appears to be complete and valid.");
  // Clear All Selections: No keeps, Yes clears the grid only.
  boxes.answer(MsgResult::No);
  click(&mapping(), "cmdReset");
  EXPECT_EQ(boxes.shown().back().title, std::optional<std::string>("Confirm Mapping"));
  EXPECT_EQ(cell(1, 4), "LENGTH");
  boxes.answer(MsgResult::Yes);
  click(&mapping(), "cmdReset");
  EXPECT_EQ(cell(1, 2), "NOT USED");
  EXPECT_EQ(cell(1, 4), "NOT USED");
  chooseOnMappingRow(2, "O'BRIEN'S PART");
  chooseOnMappingRow(4, "LENGTH");
  // The menu's convert check reads the stored mapping: still missing LENGTH.
  std::string report;
  click(&mapping(), "cmdSaveMapping");
  EXPECT_FALSE(mapping().Visible());
  EXPECT_TRUE(menu().Visible());
  EXPECT_EQ(colOf(4), 2);
  EXPECT_EQ(colOf(7), 4);
  EXPECT_EQ(conn->scalar("SELECT UserLabel FROM tblPartsFileMapping WHERE IDNum = 4").toText(), "O'BRIEN'S PART");
}

TEST_F(MappingScreenTest, AFailedSaveStoresNothingAndKeepsTheScreen) {
  conn->execute("UPDATE tblPartsFileMapping SET PF_Col = 1 WHERE IDNum = 7");
  openExample("a.csv", "1,Side\r\n");
  chooseOnMappingRow(2, "LENGTH");
  // Another program locks the database for writing.
  auto other = db::Connection::open(services().folders.DataFolder() + "\\PLPDef.mdb", db::Origin::Own);
  other->beginTransaction();
  other->execute("UPDATE tblSettings SET SettingValue = SettingValue");
  click(&mapping(), "cmdSaveMapping");
  EXPECT_EQ(boxes.texts().back().rfind("Error: ", 0), 0u);
  EXPECT_TRUE(mapping().Visible());
  other->rollback();
  EXPECT_EQ(colOf(7), 1);
  click(&mapping(), "cmdSaveMapping");
  EXPECT_FALSE(mapping().Visible());
  EXPECT_EQ(colOf(7), 2);
}

TEST_F(MappingScreenTest, DefaultMappings) {
  openExample("a.csv", "1,Side,Oak,18,300\r\n");
  click(&mapping(), "cmdLoadDefaultMapping");
  ASSERT_TRUE(defaults().Visible());
  ui::Grid& g = *defaults().fgDefaultMappings;
  ASSERT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.TextMatrix(1, 2), "CSV");
  EXPECT_TRUE(g.ColHidden(4));
  screenshot(&defaults(), "plp_default_mapping.png");
  // Nothing selected: nothing happens.
  click(&defaults(), "cmdLoadMapping");
  EXPECT_TRUE(defaults().Visible());
  g.setIsSelected(1, true);
  mapping().txtFileExtension->setText("xyz");
  click(&defaults(), "cmdLoadMapping");
  EXPECT_FALSE(defaults().Visible());
  EXPECT_EQ(mapping().txtFileExtension->text(), "CSV");
  EXPECT_EQ(cell(1, 1), "QUANTITY");
  EXPECT_EQ(cell(1, 2), "PART NAME");
  EXPECT_EQ(cell(1, 5), "WIDTH");
  EXPECT_TRUE(log().report().contains("Column numbers in the default mapping that exceed"));
  EXPECT_EQ(colOf(2), 0);  // nothing stored
  // A stored table name that the database does not hold is refused.
  conn->execute("UPDATE tblDefaultMappingsID SET DefaultTableName = 'tblSettings; DROP TABLE tblSettings'");
  click(&mapping(), "cmdReset");
  click(&mapping(), "cmdLoadDefaultMapping");
  defaults().fgDefaultMappings->setIsSelected(1, true);
  click(&defaults(), "cmdLoadMapping");
  EXPECT_EQ(boxes.texts().back().rfind("Error: 3265", 0), 0u);
  EXPECT_EQ(cell(1, 1), "NOT USED");
  EXPECT_TRUE(conn->findTable("tblSettings").has_value());
}

}  // namespace
}  // namespace tsst::test
