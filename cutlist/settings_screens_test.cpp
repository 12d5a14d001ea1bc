// The stock-definition and parts-list display settings screens, driven as an operator would on
// a 1024 x 768 frame over a real copy of the delivered layout database.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "config/services.h"
#include "cutlist/frm_parms.h"
#include "cutlist/frm_parts_configuration.h"
#include "cutlist/frm_stock_def_error.h"
#include "cutlist/frm_stock_definition.h"
#include "tests/support/recording_apis.h"
#include "cutlist/layout.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/ui/frame.h"
#include "platform/ui/grid.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::cutlist {
namespace {

using Strings = std::vector<std::string>;
using tsst::test::choose;
using tsst::test::click;

// Fixture that puts both settings screens and their shared message window on one frame, over a
// layout database in a temporary home. Both screens report through the same messages window, so a
// test reads the latest report there and tells the sender by its caption. Checks on what was saved
// go to the database file, the settings or Config.ini, not to the screen's own state.
class SettingsScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the frame and screens are built, so that twip sizes convert to the same pixels on
    // whatever display runs the test; at 96 dots per inch a pixel is 1440 / 96 = 15 twips.
    // TearDown puts the value back to 0 for the tests that follow.
    ui::setTwipsPerPixel(15);
    frame = std::make_unique<ui::MdiFrame>();
    frame->resize(1024, 768);
    frame->show();
    // Names the same folder as dataDir(), here as Windows text and there as a host path under the
    // temporary home. The two must be changed together, or the screens would look for Layout.mdb
    // where the fixture did not put it.
    services.folders.useForTests("C:\\VadadevoruRunTimeFiles\\tsst", false);
    std::filesystem::create_directories(dataDir());
    // A failed assertion here ends SetUp and the test body is skipped, so no test runs with the
    // screen pointers still null.
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(), layout()));
    services.settings.InitProfileDiagramSettings();
    // Mixed case on purpose of the checks below: a save stores the list's spelling LENGTH, so a
    // setting that still reads "Length" shows that nothing was saved.
    services.settings.setCQOrderBy("Length");
    services.settings.setCQOrderType("desc");
    services.settings.setCQOrderBy2("NONE");
    services.settings.setCQOrderType2("desc");
    services.settings.setBarLengthDBName("NONE");
    services.settings.setProfileDiagramDBName("NONE");
    services.settings.setProfileDiagramExtensionSelected("");
    services.redMessage = [this](const std::string& m) { red.push_back(m); };
    run.setRecorder([this](const std::string& c) { calls.push_back(c); });
    // Owned by the frame, as the station's screens are.
    messages = new frmStockDefError(*frame);
    // Looks the window up through the fixture at each call instead of holding a reference of its
    // own.
    auto window = [this]() -> frmStockDefError& { return *messages; };
    stock = new frmStockDefinition(*frame, services, runSlot, window);
    parts = new frmPartsConfiguration(*frame, services, runSlot, window);
  }
  void TearDown() override {
    // Destroys the screens while services and runSlot, which they were given by reference, still
    // exist. Left to the destructor, the members would go in reverse order of declaration and the
    // frame would outlive both.
    frame.reset();
    ui::setTwipsPerPixel(0);
  }

  std::filesystem::path dataDir() const {
    return fs::homeFolder() / "C/VadadevoruRunTimeFiles/tsst";
  }
  std::string layout() const { return (dataDir() / "Layout.mdb").string(); }
  std::filesystem::path configIni() const { return dataDir() / "Config.ini"; }

  void exec(const std::string& sql) {
    // Opens a connection of its own for the one statement, so the change is made in the file
    // itself and not through anything a screen holds open.
    db::Connection::open(layout(), db::Origin::Own)->execute(sql);
  }
  // Every layout row, every column, in IDNum order.
  Strings dump() {
    // Reads the file afresh, so comparing a dump from before an action with one from after it
    // shows whether any value of any row was changed on disk.
    auto conn = db::Connection::open(layout(), db::Origin::Own);
    db::Recordset rs = db::Recordset::query(conn, "SELECT * FROM tblLayout ORDER BY IDNum");
    Strings out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
      std::string line;
      for (const auto& f : rs.fields()) line += rs.text(f.name) + "|";
      out.push_back(line);
    }
    return out;
  }
  std::string field(const std::string& dbName, const std::string& column) {
    auto conn = db::Connection::open(layout(), db::Origin::Own);
    // The column name has to be joined into the text because SQL cannot bind an identifier as a
    // parameter; the row's name is a value and is bound.
    return conn->scalar("SELECT " + column + " FROM tblLayout WHERE DBName = ?", {dbName}).toText();
  }
  // A write of the layout that fails when it reaches the given row.
  void failWritesOf(const std::string& dbName) {
    // The trigger is stored in the database, so it also stops the connection a screen opens, and
    // it stays until a test drops it. ABORT undoes the failing statement alone and leaves an open
    // transaction open, so rows written earlier are restored only if the writer rolls back.
    exec("CREATE TRIGGER fail BEFORE UPDATE ON tblLayout WHEN OLD.DBName = '" + dbName +
         "' BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
  }

  static Strings entries(const QListWidget* list) {
    Strings out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }
  // Selects an entry with a real mouse click, so the list's own selection handling runs. Exactly
  // one match is required, since a text found twice would leave it open which entry was meant. A
  // failed assertion leaves this helper but not the test that called it.
  static void pick(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    ASSERT_TRUE(found.first()->isSelected());
  }

  // The grid, worked through its view.
  ui::Grid& grid() { return *parts->fgPartsDisplay; }
  // Mouse events go to the viewport because an item view takes them there; keys go to the view
  // itself, as in typeLabel.
  QWidget* viewport() { return grid().view()->viewport(); }
  void clickCell(int r, int c) {
    // Scrolls the cell into view first, because cellRect gives a place within the viewport and a
    // click on a cell that is scrolled away would miss it.
    grid().ShowCell(r, c);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, grid().cellRect(r, c).center());
    QApplication::processEvents();
  }
  void doubleClickCell(int r, int c) {
    grid().ShowCell(r, c);
    const QPoint at = grid().cellRect(r, c).center();
    // The single click makes the cell current before the double click asks for an edit, and
    // editor() looks at the current cell.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
  }
  // Gives the widget open on the current cell, or null when no edit is going on. Tests use the
  // null both to see that an edit has ended and that a cell refuses to be edited.
  QWidget* editor() { return grid().view()->indexWidget(grid().view()->currentIndex()); }
  // Gives grid row r the column number n through the cell's drop-down list.
  void chooseNumber(int r, int n) {
    // The double click alone is expected to open the drop-down list, so the combo box is not
    // clicked again; the check on the list's visibility holds the screen to that. Entries run from
    // 1 without gaps, so number n stands at index n - 1.
    doubleClickCell(r, frmPartsConfiguration::colNumber);
    auto* combo = qobject_cast<QComboBox*>(editor());
    ASSERT_NE(combo, nullptr);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    // A press on the entry where it shows: the entry's rectangle runs on past the list's narrow
    // viewport, so its middle lies beside the list.
    const QPoint at(list->viewport()->width() / 2,
                    list->visualRect(list->model()->index(n - 1, 0)).center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    ASSERT_EQ(editor(), nullptr);  // the edit ends when the list closes
  }
  // Replaces the whole label as an operator would: F2, clear, type, Return. Return is what commits
  // the text, so a caller sees the label as the screen has accepted it, for example trimmed and in
  // capitals.
  void typeLabel(int r, const QString& text) {
    clickCell(r, frmPartsConfiguration::colLabel);
    QTest::keyClick(grid().view(), Qt::Key_F2);  // F2 edits the current cell
    QApplication::processEvents();
    auto* line = qobject_cast<QLineEdit*>(editor());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
  }
  // Finds a field's present row; renumbering moves rows, so a row number kept from before a move
  // may belong to another field. Row 0 holds the headings and is passed over, and -1 means the
  // field is not in the grid.
  int rowOf(const QString& dbName) {
    for (int r = 1; r < grid().Rows(); ++r)
      if (grid().TextMatrix(r, frmPartsConfiguration::colDBName) == dbName) return r;
    return -1;
  }
  Strings gridColumn(int c) {
    Strings out;
    for (int r = 1; r < grid().Rows(); ++r) out.push_back(grid().TextMatrix(r, c).toStdString());
    return out;
  }
  Strings namesInOrder() { return gridColumn(frmPartsConfiguration::colDBName); }
  // The expected content of the number column: after any move the rows must still count 1 to n
  // from the top, with no gap or repeat.
  static Strings oneToN(int n) {
    Strings out;
    for (int k = 1; k <= n; ++k) out.push_back(std::to_string(k));
    return out;
  }
  std::string message() { return messages->message().toStdString(); }
  // Searches all calls recorded so far, so a test that saves more than once must clear calls
  // between the rounds or an earlier save would answer for a later one.
  bool configChanged() const {
    return std::find(calls.begin(), calls.end(), "frmMainCQ.ConfigHasChanged = True") != calls.end();
  }

  VirtualHost clock;
  std::unique_ptr<ui::MdiFrame> frame;
  Services services;
  tsst::test::RecordingCutListRun run;
  // Declared after run because it is built from it; members are constructed in the order they
  // stand here.
  Slot<CutListRunApi> runSlot{run};
  Strings calls;
  Strings red;
  // These three belong to the frame and are not deleted here; after frame.reset() they must not be
  // used.
  frmStockDefError* messages = nullptr;
  frmStockDefinition* stock = nullptr;
  frmPartsConfiguration* parts = nullptr;
};

// ---------------------------------------------------------------- stock definition

TEST_F(SettingsScreens, StockDefinitionAppliedAndReadBack) {
  // WIDTH gets order 1 and MATERIAL order 2, so the list has to open in SortOrder, with WIDTH
  // first.
  exec("UPDATE tblLayout SET SortItem = -1, SortOrder = 1 WHERE DBName = 'WIDTH'");
  exec("UPDATE tblLayout SET SortItem = -1, SortOrder = 2 WHERE DBName = 'MATERIAL'");
  // A row that may not define stock keeps whatever it holds.
  exec("UPDATE tblLayout SET SortItem = -1, SortOrder = 7 WHERE DBName = 'SEQ_NUM'");
  stock->Display();
  ASSERT_TRUE(stock->Visible());
  EXPECT_EQ(entries(stock->lstStockDef), (Strings{"WIDTH", "MATERIAL"}));
  const Strings left = entries(stock->lstPossibles);
  EXPECT_EQ(left.front(), "LENGTH");
  // The lists show grid labels, not database names, hence SEQ and QTY for SEQ_NUM and QUANTITY.
  // WIDTH and MATERIAL are absent because they already stand in the other list.
  for (const char* never : {"SEQ", "QTY", "WIDTH", "MATERIAL", "SCRIBES"})
    EXPECT_EQ(std::count(left.begin(), left.end(), never), 0) << never;
  EXPECT_TRUE(stock->cmdShift[0]->isVisible());

  pick(stock->lstStockDef, "MATERIAL");
  click(stock, "cmdShift_0");
  EXPECT_EQ(entries(stock->lstStockDef), (Strings{"MATERIAL", "WIDTH"}));
  EXPECT_TRUE(stock->lstStockDef->selectedItems().isEmpty());  // not selected again
  // A moved entry goes to the end of the list it enters: MATERIAL, WIDTH becomes MATERIAL, WIDTH,
  // PART, and taking WIDTH out leaves MATERIAL, PART with WIDTH last among the possibles.
  pick(stock->lstPossibles, "PART");
  click(stock, "cmdMove_0");
  pick(stock->lstStockDef, "WIDTH");
  click(stock, "cmdMove_1");
  EXPECT_EQ(entries(stock->lstStockDef), (Strings{"MATERIAL", "PART"}));
  EXPECT_EQ(entries(stock->lstPossibles).back(), "WIDTH");
  test::screenshot(frame.get(), "stock_definition.png");

  click(stock, "cmdUpdate");
  EXPECT_FALSE(stock->Visible());
  EXPECT_TRUE(messages->Visible());
  EXPECT_EQ(messages->Caption(), "Stock Definition Message");
  EXPECT_EQ(message(), "STOCK DEFINITION HAS BEEN UPDATED.");
  EXPECT_TRUE(configChanged());
  // Both columns are read as text and joined: "-11" is SortItem -1 with SortOrder 1, "-12" is -1
  // with 2, and "00" is a row no longer chosen. SEQ_NUM's "-17" is the -1 and 7 set at the start,
  // which the update must pass over.
  EXPECT_EQ(field("MATERIAL", "SortItem") + field("MATERIAL", "SortOrder"), "-11");
  EXPECT_EQ(field("PART", "SortItem") + field("PART", "SortOrder"), "-12");
  EXPECT_EQ(field("WIDTH", "SortItem") + field("WIDTH", "SortOrder"), "00");
  EXPECT_EQ(field("SEQ_NUM", "SortItem") + field("SEQ_NUM", "SortOrder"), "-17");

  // The run's layout reads the new stock definition.
  Layout read;
  read.LoadLayoutTable(layout());
  read.ReadLayoutColumns("NONE");
  // Three and not two, because the reader counts SEQ_NUM as well; with order 7 it comes after the
  // two rows written as 1 and 2.
  ASSERT_EQ(read.GetNumSortItems(), 3);
  EXPECT_EQ(read.GetSortItemDBName(1), "MATERIAL");
  EXPECT_EQ(read.GetSortItemDBName(2), "PART");
  EXPECT_EQ(read.GetSortItemDBName(3), "SEQ_NUM");  // its own place, untouched
  // And the screen shows it when opened again.
  click(messages, "cmdOK");
  EXPECT_FALSE(messages->Visible());
  stock->Display();
  EXPECT_EQ(entries(stock->lstStockDef), (Strings{"MATERIAL", "PART"}));
}

TEST_F(SettingsScreens, StockDefinitionNoOpsRefusalAndCancelWriteNothing) {
  const Strings before = dump();
  stock->Display();
  const Strings left = entries(stock->lstPossibles);
  // Nothing selected, the first shifted up, the last shifted down: nothing moves.
  click(stock, "cmdMove_0");
  click(stock, "cmdMove_1");
  // Adds a second entry so that the ends of the list can be told apart: MATERIAL is then the
  // first, which cannot go up, and PART the last, which cannot go down.
  pick(stock->lstPossibles, "PART");
  click(stock, "cmdMove_0");
  pick(stock->lstStockDef, "MATERIAL");
  click(stock, "cmdShift_0");
  EXPECT_EQ(entries(stock->lstStockDef), (Strings{"MATERIAL", "PART"}));
  pick(stock->lstStockDef, "PART");
  click(stock, "cmdShift_1");
  EXPECT_EQ(entries(stock->lstStockDef), (Strings{"MATERIAL", "PART"}));

  // An empty definition is refused; the screen stays as it was.
  pick(stock->lstStockDef, "MATERIAL");
  click(stock, "cmdMove_1");
  pick(stock->lstStockDef, "PART");
  click(stock, "cmdMove_1");
  click(stock, "cmdUpdate");
  EXPECT_TRUE(messages->Visible());
  EXPECT_EQ(message(), "YOU MUST HAVE AT LEAST ONE FIELD IN THE STOCK DEFINITION.");
  // The refusal leaves the emptied list on the screen instead of reloading it, so the operator can
  // go on from there, and neither the layout nor the run is touched.
  EXPECT_TRUE(stock->Visible());
  EXPECT_TRUE(entries(stock->lstStockDef).empty());
  EXPECT_EQ(dump(), before);
  EXPECT_FALSE(configChanged());

  // Closes without writing. The lists built up on the screen are dropped, which the next Display
  // proves by showing MATERIAL alone again and the possibles in their first order.
  click(stock, "cmdDonw");
  EXPECT_FALSE(stock->Visible());
  EXPECT_EQ(dump(), before);
  EXPECT_FALSE(configChanged());
  // Opened again: as the layout holds it.
  stock->Display();
  EXPECT_EQ(entries(stock->lstStockDef), (Strings{"MATERIAL"}));
  EXPECT_EQ(entries(stock->lstPossibles), left);
}

TEST_F(SettingsScreens, StockDefinitionFailedWriteLeavesTheLayoutAndStaysOpen) {
  failWritesOf("PART");
  const Strings before = dump();
  stock->Display();
  pick(stock->lstPossibles, "WIDTH");
  click(stock, "cmdMove_0");
  pick(stock->lstPossibles, "PART");
  click(stock, "cmdMove_0");
  click(stock, "cmdUpdate");
  EXPECT_TRUE(stock->Visible());
  EXPECT_TRUE(messages->Visible());
  EXPECT_EQ(messages->Caption(), "Stock Definition Message");
  // rfind with position 0 can match only at the very start, so this checks how the message begins
  // and leaves the database's own error text after it free.
  EXPECT_EQ(message().rfind("STOCK DEFINITION WAS NOT UPDATED.\r\nError #: ", 0), 0u) << message();
  EXPECT_NE(message().find("disk I/O error"), std::string::npos);
  EXPECT_EQ(dump(), before);  // MATERIAL still the stock definition, nothing half-written
  EXPECT_FALSE(configChanged());
  EXPECT_EQ(entries(stock->lstStockDef), (Strings{"MATERIAL", "WIDTH", "PART"}));

  // Once the fault is gone the same choice is written.
  exec("DROP TRIGGER fail");
  // No entry is picked again: the failed update kept MATERIAL, WIDTH, PART on the screen, so PART
  // is now written as the third, with SortOrder 3.
  click(stock, "cmdUpdate");
  EXPECT_FALSE(stock->Visible());
  EXPECT_EQ(field("PART", "SortOrder"), "3");
}

TEST_F(SettingsScreens, UnreadableLayoutIsReportedAndOpensNothing) {
  std::filesystem::remove(layout());
  stock->Display();
  EXPECT_FALSE(stock->Visible());
  EXPECT_TRUE(messages->Visible());
  EXPECT_EQ(message().rfind("Error #: ", 0), 0u);
  parts->Display();
  EXPECT_FALSE(parts->Visible());
  // The window is still open from the stock screen's report, so its being visible would prove
  // nothing here; the changed caption shows that the second screen reported too.
  EXPECT_EQ(messages->Caption(), "Configuration Message");
}

// ---------------------------------------------------------------- parts display settings

TEST_F(SettingsScreens, ColumnNumbersMoveFieldsAndRenumberTheOthers) {
  parts->Display();
  ASSERT_TRUE(parts->Visible());
  // One row per shown layout row, and only their numbers on offer.
  ASSERT_EQ(grid().Rows(), 28);
  // Expects "1|2|...|27": the grid's 28 rows are one heading and 27 fields, and each field can
  // take any of those 27 places.
  EXPECT_EQ(grid().ColComboList(3), QString::fromStdString([] {
              std::string s;
              for (int k = 1; k <= 27; ++k) s += (k > 1 ? "|" : "") + std::to_string(k);
              return s;
            }()));
  EXPECT_TRUE(grid().ColHidden(1));
  EXPECT_EQ(grid().ColWidth(5), 3000);
  const Strings original = namesInOrder();
  EXPECT_EQ(Strings(original.begin(), original.begin() + 7),
            (Strings{"SEQ_NUM", "QUANTITY", "LENGTH", "MATERIAL", "PART", "THICKNESS", "WIDTH"}));
  EXPECT_EQ(gridColumn(3), oneToN(27));

  // Column 7 to column 3: the former 3 to 6 become 4 to 7.
  chooseNumber(7, 3);
  const Strings moved = namesInOrder();
  EXPECT_EQ(Strings(moved.begin(), moved.begin() + 8),
            (Strings{"SEQ_NUM", "QUANTITY", "WIDTH", "LENGTH", "MATERIAL", "PART", "THICKNESS",
                     "FILENAME"}));
  EXPECT_EQ(gridColumn(3), oneToN(27));
  // The current cell follows the moved field: WIDTH was in row 7 and is now in row 3.
  EXPECT_EQ(grid().Row(), 3);
  EXPECT_EQ(grid().Col(), 2);
  // The same number again changes nothing; and back down to 7 restores the order.
  chooseNumber(3, 3);
  EXPECT_EQ(namesInOrder()[2], "WIDTH");
  chooseNumber(3, 7);
  EXPECT_EQ(namesInOrder(), original);
  EXPECT_EQ(gridColumn(3), oneToN(27));

  // Length to column 5, saved: the layout's grid columns follow.
  chooseNumber(3, 5);
  test::screenshot(frame.get(), "parts_configuration.png");
  click(parts, "cmdSaveChanges");
  EXPECT_FALSE(parts->Visible());
  EXPECT_EQ(message(), "CONFIGURATION CHANGES HAVE BEEN SAVED.");
  EXPECT_EQ(messages->Caption(), "Configuration Message");
  EXPECT_TRUE(configChanged());
  Layout read;
  read.LoadLayoutTable(layout());
  read.ReadLayoutColumns("NONE");
  // A field's GridCol is its number on the screen plus one. LENGTH at number 5 is stored as 6, and
  // MATERIAL and PART, which moved up to 3 and 4, as 4 and 5.
  EXPECT_EQ(read.GetLengthGridCol(), 6);
  EXPECT_EQ(read.GetDBNameByGridCol(4), "MATERIAL");
  EXPECT_EQ(read.GetDBNameByGridCol(5), "PART");
  std::set<std::string> names;
  // Numbers 1 to 27 become columns 2 to 28. A set drops repeats, so 27 names mean that no field
  // stands in two columns.
  for (long c = 2; c <= 28; ++c) names.insert(read.GetDBNameByGridCol(c));
  EXPECT_EQ(names.size(), 27u);
}

TEST_F(SettingsScreens, DisplaySettingsSavedWithLabelsAndVisibility) {
  exec("UPDATE tblLayout SET ShowInGrid = 0 WHERE DBName = 'QUANTITY'");
  services.settings.setCQOrderBy("Length");     // shown as LENGTH
  services.settings.setCQOrderType("asc");
  services.settings.setBarLengthDBName("GONE");  // not in the layout: the first entry
  // Given in small letters, as is the extension below, to show that a stored value is matched to
  // its list entry without regard to case.
  services.settings.setProfileDiagramDBName("part");
  services.settings.setProfileDiagramExtensionSelected("gif");
  parts->Display();
  EXPECT_EQ(parts->cmboOrderBy->currentText(), "LENGTH");
  // In both pairs of buttons index 0 is ascending and index 1 descending; the second order still
  // has the "desc" from SetUp.
  EXPECT_TRUE(parts->Option1[0]->isChecked());
  EXPECT_TRUE(parts->Option2[1]->isChecked());
  EXPECT_EQ(parts->cmboBarLengthDbName->currentText(), "NONE");
  EXPECT_EQ(parts->cmboProfileDiagramDBName->currentText(), "PART");
  EXPECT_EQ(parts->cmboProfileDiagramFileExtension->currentText(), "GIF");
  EXPECT_EQ(parts->cmboOrderBy->itemText(0), "SEQ_NUM");  // the first order offers no NONE
  EXPECT_EQ(parts->cmboProfileDiagramFileExtension->count(), 8);
  EXPECT_FALSE(parts->cmboOrderBy->isEditable());

  // Names cannot be edited; QUANTITY and LENGTH cannot be hidden.
  doubleClickCell(rowOf("PART"), 2);
  EXPECT_EQ(editor(), nullptr);
  const int qty = rowOf("QUANTITY");
  EXPECT_FALSE(grid().Checked(qty, 4));
  // QUANTITY starts out hidden here, so this click would show it, yet it is refused as well: for
  // these two fields a click changes nothing in either direction. The save further down is what
  // shows QUANTITY again.
  clickCell(qty, 4);
  EXPECT_FALSE(grid().Checked(qty, 4));
  EXPECT_TRUE(messages->Visible());
  EXPECT_EQ(messages->Caption(), "Configuration Message");
  EXPECT_EQ(message(), "QUANTITY AND LENGTH MUST BE SHOWN IN GRID.");
  click(messages, "cmdOK");
  const int len = rowOf("LENGTH");
  clickCell(len, 4);
  EXPECT_TRUE(grid().Checked(len, 4));
  EXPECT_EQ(message(), "QUANTITY AND LENGTH MUST BE SHOWN IN GRID.");
  // Another field can be hidden and shown.
  const int uf4 = rowOf("UF_4");
  // One click in each direction: UF_4 is shown at the start and becomes hidden, UF_5 is hidden and
  // becomes shown.
  clickCell(uf4, 4);
  EXPECT_FALSE(grid().Checked(uf4, 4));
  const int uf5 = rowOf("UF_5");
  clickCell(uf5, 4);
  EXPECT_TRUE(grid().Checked(uf5, 4));
  // The blanks and small letters are tidied when the edit ends, so the cell reads COLOUR before
  // anything is saved.
  typeLabel(rowOf("UF_1"), "  colour ");
  EXPECT_EQ(grid().TextMatrix(rowOf("UF_1"), 5), "COLOUR");

  click(parts, "cmdSaveChanges");
  EXPECT_FALSE(parts->Visible());
  EXPECT_EQ(field("UF_1", "GridLabel"), "COLOUR");
  EXPECT_EQ(field("UF_4", "ShowInGrid"), "0");
  EXPECT_EQ(field("UF_5", "ShowInGrid"), "-1");
  EXPECT_EQ(field("QUANTITY", "ShowInGrid"), "-1");  // a hidden quantity is shown again
  EXPECT_EQ(field("QUANTITY", "GridCol"), "3");
  // Settings are stored in the spelling of the list entry that was shown: "Length" becomes LENGTH,
  // "gif" becomes GIF, and "GONE", which fell back to the first entry, becomes NONE.
  EXPECT_EQ(services.settings.CQOrderBy(), "LENGTH");
  EXPECT_EQ(services.settings.CQOrderType(), "asc");
  EXPECT_EQ(services.settings.BarLengthDBName(), "NONE");
  EXPECT_EQ(services.settings.ProfileDiagramDBName(), "PART");
  EXPECT_EQ(services.settings.ProfileDiagramExtensionSelected(), "GIF");
  // Reads the file as well, since the settings object alone would not show that the values had
  // reached the disk.
  const std::string ini = test::readText(configIni());
  EXPECT_NE(ini.find("CQOrderBy=LENGTH"), std::string::npos);
  EXPECT_NE(ini.find("ProfileDiagramDBName=PART"), std::string::npos);
}

TEST_F(SettingsScreens, GridErrorsRefuseTheGridButSaveTheListSettings) {
  struct Case {
    const char* what;
    const char* dbName;
    const char* label;
    const char* message;
  };
  // Labels are compared after trimming and without regard to case, so three blanks count as empty
  // and " qty" clashes with the QTY already in the grid.
  const Case cases[] = {
      {"empty label", "PART", "   ", "EACH ROW MUST HAVE A GRID LABEL."},
      {"same label but for case and blanks", "UF_3", " qty", "GRID LABELS MUST BE UNIQUE."},
  };
  const Strings before = dump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no recorded calls, no Config.ini and no second order, so that nothing
    // the case before it saved can satisfy the checks. On the first pass the file does not exist
    // yet, which remove does not treat as an error.
    calls.clear();
    std::filesystem::remove(configIni());
    services.settings.setCQOrderBy2("NONE");
    parts->Display();
    typeLabel(rowOf(c.dbName), c.label);
    choose(parts->cmboOrderBy, "MATERIAL");
    click(parts, "Option1_1");
    choose(parts->cmboOrderBy2, "MATERIAL");  // the same as the first: stored as NONE
    click(parts, "Option2_0");
    choose(parts->cmboBarLengthDbName, "UF_2");
    choose(parts->cmboProfileDiagramFileExtension, "BMP");
    click(parts, "cmdSaveChanges");
    EXPECT_TRUE(parts->Visible());
    EXPECT_TRUE(messages->Visible());
    EXPECT_EQ(messages->Caption(), "Configuration Message");
    EXPECT_EQ(message(), c.message);
    // The grid is refused as a whole and the layout stays as it was, while the settings from the
    // lists and buttons are stored all the same. The second order keeps its direction "asc" even
    // though its field was stored as NONE.
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(configChanged());
    EXPECT_EQ(services.settings.CQOrderBy(), "MATERIAL");
    EXPECT_EQ(services.settings.CQOrderType(), "desc");
    EXPECT_EQ(services.settings.CQOrderBy2(), "NONE");
    EXPECT_EQ(services.settings.CQOrderType2(), "asc");
    EXPECT_EQ(services.settings.BarLengthDBName(), "UF_2");
    EXPECT_EQ(services.settings.ProfileDiagramExtensionSelected(), "BMP");
    ASSERT_TRUE(std::filesystem::exists(configIni()));
    EXPECT_NE(test::readText(configIni()).find("CQOrderBy2=NONE"), std::string::npos);
    click(messages, "cmdOK");
    click(parts, "cmdCancel");
  }
  // A second order that differs from the first is kept.
  parts->Display();
  // The first order is still the MATERIAL saved in the loop, so PART differs from it and is not
  // turned into NONE.
  choose(parts->cmboOrderBy2, "PART");
  click(parts, "cmdSaveChanges");
  EXPECT_EQ(services.settings.CQOrderBy2(), "PART");
  EXPECT_FALSE(parts->Visible());
}

TEST_F(SettingsScreens, LayoutWithFewerRowsSaves) {
  // Five fields shown in the grids.
  exec("UPDATE tblLayout SET GridCol = 0, ShowInGrid = 0 WHERE GridCol > 6");
  // Number 1 is GridCol 2, so keeping the columns up to 6 leaves five fields, SEQ_NUM to PART, and
  // the number list must shrink with them.
  parts->Display();
  ASSERT_EQ(grid().Rows(), 6);
  EXPECT_EQ(grid().ColComboList(3), "1|2|3|4|5");
  EXPECT_EQ(parts->cmboOrderBy->count(), 5);
  chooseNumber(5, 1);
  EXPECT_EQ(namesInOrder(), (Strings{"PART", "SEQ_NUM", "QUANTITY", "LENGTH", "MATERIAL"}));
  click(parts, "cmdSaveChanges");
  EXPECT_FALSE(parts->Visible());
  EXPECT_EQ(message(), "CONFIGURATION CHANGES HAVE BEEN SAVED.");
  // PART at number 1 is stored as 2 and MATERIAL at number 5 as 6. UF_1 had no row in the grid, so
  // the save must leave its 0 alone.
  EXPECT_EQ(field("PART", "GridCol"), "2");
  EXPECT_EQ(field("MATERIAL", "GridCol"), "6");
  EXPECT_EQ(field("UF_1", "GridCol"), "0");
}

TEST_F(SettingsScreens, FailedGridWriteLeavesTheLayoutAndStaysOpen) {
  failWritesOf("MATERIAL");
  const Strings before = dump();
  parts->Display();
  // LENGTH goes from 3 to 5, MATERIAL from 4 to 3 and PART from 5 to 4, so the row whose write
  // fails is one the save cannot leave out.
  chooseNumber(rowOf("LENGTH"), 5);  // LENGTH, MATERIAL and PART all change column
  typeLabel(rowOf("UF_1"), "COLOUR");
  choose(parts->cmboOrderBy, "PART");
  click(parts, "cmdSaveChanges");
  EXPECT_TRUE(parts->Visible());
  EXPECT_EQ(messages->Caption(), "Configuration Message");
  EXPECT_EQ(message().rfind("THE GRID CHANGES WERE NOT SAVED.\r\nError #: ", 0), 0u) << message();
  EXPECT_EQ(dump(), before);
  EXPECT_FALSE(configChanged());
  EXPECT_EQ(services.settings.CQOrderBy(), "PART");  // the list settings are saved all the same
  EXPECT_EQ(grid().TextMatrix(rowOf("UF_1"), 5), "COLOUR");  // the operator's edits stay

  exec("DROP TRIGGER fail");
  // Saves the edits still standing in the grid without entering them again; LENGTH at number 5 is
  // stored as column 6.
  click(parts, "cmdSaveChanges");
  EXPECT_FALSE(parts->Visible());
  EXPECT_EQ(field("LENGTH", "GridCol"), "6");
  EXPECT_EQ(field("UF_1", "GridLabel"), "COLOUR");
}

TEST_F(SettingsScreens, CancelWritesNothing) {
  const Strings before = dump();
  parts->Display();
  // Moves QUANTITY from row 2 to row 9; finding it in row 2 after reopening shows that the move
  // was dropped.
  chooseNumber(2, 9);
  typeLabel(rowOf("PART"), "x");
  clickCell(rowOf("UF_1"), 4);
  choose(parts->cmboOrderBy, "PART");
  click(parts, "cmdCancel");
  EXPECT_FALSE(parts->Visible());
  EXPECT_EQ(dump(), before);
  // SetUp sets values without creating the file, so its absence means that the cancelled screen
  // stored no settings either.
  EXPECT_FALSE(std::filesystem::exists(configIni()));
  EXPECT_EQ(services.settings.CQOrderBy(), "Length");
  EXPECT_FALSE(configChanged());
  EXPECT_FALSE(messages->Visible());
  // Opened again: the layout as it is.
  parts->Display();
  EXPECT_EQ(grid().TextMatrix(rowOf("PART"), 5), "PART");
  EXPECT_EQ(rowOf("QUANTITY"), 2);
}

TEST_F(SettingsScreens, FieldSelectorOnlyWithItsProgramInSingleCutlistMode) {
  services.settings.setSingleCutlistMode(true);
  parts->Display();
  EXPECT_FALSE(parts->cmdFieldSelector->isVisible());
  // An empty file is enough, since the button depends on the program being there and on the mode,
  // and must appear only when both hold. The screen is displayed again after each change so that
  // it takes the new state into account.
  test::writeText(fs::homeFolder() / "C/FieldSelector/FieldSelector.exe", "");
  services.settings.setSingleCutlistMode(false);
  parts->Display();
  EXPECT_FALSE(parts->cmdFieldSelector->isVisible());
  services.settings.setSingleCutlistMode(true);
  parts->Display();
  EXPECT_TRUE(parts->cmdFieldSelector->isVisible());
}

TEST_F(SettingsScreens, MessageWindowScreenshot) {
  stock->Display();
  // Nothing was changed on the screen first: an untouched definition is still written and reported
  // as updated.
  click(stock, "cmdUpdate");
  ASSERT_TRUE(messages->Visible());
  EXPECT_EQ(messages->Label1->text(), "STOCK DEFINITION HAS BEEN UPDATED.");
  test::screenshot(messages, "stock_def_message.png");
}

// ---------------------------------------------------------------- in the station

class SettingsInStation : public test::StationTest {};

TEST_F(SettingsInStation, ConfigurationScreenOpensBothAndDoneReloads) {
  Station& s = build();
  const auto dir = test::home() / "C/VadadevoruRunTimeFiles/tsst";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(),
                           (dir / "Layout.mdb").string()));
  // Comes after build(), because the folders belong to the services of the station just built, and
  // before the first screen opens, so that the screens find the copied layout.
  station->services().folders.useForTests("C:\\VadadevoruRunTimeFiles\\tsst", false);
  // The operator's way in: the run screen's SETTINGS.
  s.settings().setMaxIter(10000);
  s.DisplayScreen("frmParms");
  ui::Screen& hub = s.screens().at("frmParms");
  ASSERT_TRUE(hub.Visible());
  EXPECT_NE(hub.control("cmdDoubleMiterNotchSettings"), nullptr);
  click(&hub, "cmdGroupingCriteria");
  ui::Screen& stockDef = s.screens().at("frmStockDefinition");
  EXPECT_TRUE(stockDef.Visible());
  click(&stockDef, "cmdUpdate");
  EXPECT_FALSE(stockDef.Visible());
  EXPECT_TRUE(s.screens().at("frmStockDefError").Visible());
  click(&hub, "cmdCutlistConfigure");
  EXPECT_TRUE(s.screens().at("frmPartsConfiguration").Visible());
  click(&s.screens().at("frmPartsConfiguration"), "cmdCancel");
  // Drops the calls made while the two screens were opened and closed, so the list below is
  // exactly what cmdDone causes. Its order is checked too: the layout is reloaded and the
  // selection cleared before the main screen is shown.
  calls.clear();
  click(&hub, "cmdDone");
  EXPECT_FALSE(hub.Visible());
  EXPECT_EQ(calls, (Strings{"frmMainCQ.ResetMoveArray", "frmMainCQ.ReloadUpdatedLayout",
                            "frmMainCQ.ClearSelectedRow", "frmMainCQ.Show"}));
}

}  // namespace
}  // namespace tsst::cutlist
