// The manual parts screen on an offscreen station over the restored processor databases: lines
// typed and added, deleted, saved (the file's rows and labels), the refusals, the hand-over to
// the run screen, the mended failures and the field selection.
#include "parts_processor/editing/frm_plp_manual_parts_entry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QtTest/QTest>
#include <filesystem>

#include "config/screen_names.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "parts_processor/editing/entry_panel.h"
#include "parts_processor/editing/field_selection.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/grid.h"
#include "shell/parent_form.h"
#include "tests/support/processor_station.h"
#include "tests/support/run_screen.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

namespace stdfs = std::filesystem;
using parts_processor::frmPLPManualPartsEntry;
using Texts = std::vector<std::string>;

class ManualEntryTest : public ProcessorStationTest {
 protected:
  void SetUp() override {
    ProcessorStationTest::SetUp();
    stdfs::create_directories(home() / "C" / "Cutlists");
  }
  void TearDown() override {
    fs::clearFaultsForTests();
    StationTest::TearDown();
  }
  void setManual(const std::string& mainName, bool on) {
    plpDef()->execute("UPDATE tblPartsFileMapping SET ManualField = ? WHERE MainName = ?",
                      {on ? -1 : 0, mainName});
  }
  frmPLPManualPartsEntry& open() {
    apis().processor->cmdManualPartsList_Click();
    auto& s = screen();
    EXPECT_TRUE(s.Visible());
    return s;
  }
  frmPLPManualPartsEntry& screen() {
    return *station->screens().get<frmPLPManualPartsEntry>(screen::frmPLPManualPartsEntry);
  }
  parts_processor::frmPLPMain& menu() {
    return *station->screens().get<parts_processor::frmPLPMain>(screen::frmPLPMain);
  }
  void type(frmPLPManualPartsEntry& s, const char* length, const char* part = "SHELF") {
    s.panel->txtQuantity->setText("2");
    s.panel->txtThickness->setText("0.75");
    s.panel->txtWidth->setText("10");
    s.panel->txtLength->setText(length);
    s.panel->cmboPart->setEditText(part);
    s.panel->cmboMaterial->setEditText("OAK");
    click(&s, "cmdAddTheParts");
  }
  int templateRows() {
    auto c = db::Connection::open(data() + "\\ManualPartsTemplate.mdb", db::Origin::Own);
    return static_cast<int>(c->scalar("SELECT COUNT(*) FROM tblParts").toLong());
  }
  Texts texts() const { return boxes.texts(); }
};

TEST_F(ManualEntryTest, OpeningEmptiesTheTemplateAndShowsTheChosenFields) {
  {
    auto c = db::Connection::open(data() + "\\ManualPartsTemplate.mdb", db::Origin::Own);
    c->execute("INSERT INTO tblParts (QUANTITY, LENGTH) VALUES (1, 5)");
  }
  auto& s = open();
  EXPECT_FALSE(menu().Visible());
  EXPECT_EQ(s.Caption(), "Manually Create a TalaStop Parts File");
  EXPECT_EQ(s.fgManualParts->Rows(), 1);
  EXPECT_EQ(templateRows(), 0);
  EXPECT_TRUE(texts().empty()) << texts().front();
  EXPECT_EQ(s.panel->txtQuantity->text(), "1");
  EXPECT_EQ(s.panel->txtSeqNum->text(), "1");
  EXPECT_FALSE(s.fraUserLabels->isVisibleTo(&s));
  // The key and the file name are never shown; the accessories are off while embedded.
  const auto& names = s.GridColumnNames();
  for (size_t c = 1; c < names.size(); ++c) {
    const bool hidden = s.fgManualParts->ColHidden(static_cast<int>(c));
    if (names[c] == "AUTOIDNUM" || names[c] == "FILENAME" || names[c] == "SCRIBES" ||
        names[c] == "PANEL") {
      EXPECT_TRUE(hidden) << names[c];
    }
    if (names[c] == "LENGTH") {
      EXPECT_FALSE(hidden);
    }
  }
  // The screen sits 100 twips inside the work area.
  const ui::TwRect area = station->parentForm().workAreaTw();
  EXPECT_NEAR(s.Left(), area.left + 100, 20);
  EXPECT_NEAR(s.Width(), area.width - 200, 20);
  click(&s, "cmdDone");
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(menu().Visible());
}

TEST_F(ManualEntryTest, ListTypedDeletedFromAndSaved) {
  setManual("SEQ_NUM", false);
  setManual("UF_1", true);
  plpDef()->execute("UPDATE tblPartsFileMapping SET UserLabel = 'EDGE' WHERE MainName = 'UF_1'");
  auto& s = open();
  EXPECT_TRUE(s.panel->txtSeqNum->isHidden());
  s.panel->fgUserFieldEntries->setTextMatrix(1, 2, " band ");
  for (const char* length : {"30", "40", "50", "60"}) type(s, length, "NEWPART");
  ASSERT_EQ(s.fgManualParts->Rows(), 5);
  // The new part name is registered once.
  EXPECT_EQ(plpDef()->scalar("SELECT COUNT(*) FROM tblPartsCriteria WHERE Part = 'NEWPART'").toLong(), 1);

  // No selection asks nothing; No deletes nothing; Yes deletes the selected rows.
  click(&s, "cmdDeleteSelectedRows");
  EXPECT_EQ(s.fgManualParts->Rows(), 5);
  s.fgManualParts->setIsSelected(2, true);
  s.fgManualParts->setIsSelected(4, true);
  boxes.answer(MsgResult::No);
  click(&s, "cmdDeleteSelectedRows");
  EXPECT_EQ(boxes.shown().back().title, std::optional<std::string>("Confirm Delete"));
  EXPECT_EQ(boxes.shown().back().defaultButton, std::optional<MsgResult>(MsgResult::No));
  EXPECT_EQ(boxes.shown().back().text, "Are you sure you want to deleted the selected rows?");
  EXPECT_EQ(s.fgManualParts->Rows(), 5);
  boxes.answer(MsgResult::Yes);
  click(&s, "cmdDeleteSelectedRows");
  ASSERT_EQ(s.fgManualParts->Rows(), 3);
  EXPECT_EQ(templateRows(), 2);

  files.choose((home() / "C" / "Cutlists" / "Kitchen").string());
  click(&s, "cmdSaveToFile");
  ASSERT_EQ(files.saves().size(), 1u);
  EXPECT_EQ(files.saves()[0].title, "Create Parts File");
  EXPECT_EQ(files.saves()[0].filter, "Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*");
  EXPECT_EQ(files.saves()[0].initialFolder, "C:\\Cutlists");
  EXPECT_EQ(files.saves()[0].companionSuffix, "-journal");  // room for the list's journal
  auto saved = db::Connection::open((home() / "C" / "Cutlists" / "Kitchen.tdb").string(), db::Origin::Own);
  auto rows = db::Recordset::openTable(saved, "tblParts", {}, {{"AutoIDNum"}});
  ASSERT_EQ(rows.recordCount(), 2);
  rows.moveFirst();
  EXPECT_EQ(rows.value("LENGTH").toDouble(), 30);
  EXPECT_EQ(rows.value("SEQ_NUM").toLong(), 1);
  EXPECT_EQ(rows.text("FILENAME"), "Kitchen");
  EXPECT_EQ(rows.text("UF_1"), "band");
  EXPECT_EQ(rows.text("PART"), "NEWPART");
  rows.moveNext();
  EXPECT_EQ(rows.value("LENGTH").toDouble(), 50);
  EXPECT_EQ(rows.value("SEQ_NUM").toLong(), 2);
  EXPECT_EQ(saved->scalar("SELECT UserLabel FROM tblUserLabels WHERE DBName = 'UF_1'").toText(), "EDGE");
  // The screen stays open with an emptied list and its entries reset.
  EXPECT_TRUE(s.Visible());
  EXPECT_EQ(s.fgManualParts->Rows(), 1);
  EXPECT_EQ(templateRows(), 0);
  EXPECT_EQ(s.panel->txtQuantity->text(), "1");
  EXPECT_EQ(s.panel->txtLength->text(), "60");

  // DELETE ALL PARTS asks first; Enter (the default) keeps the rows.
  type(s, "70");
  click(&s, "cmdDeleteAllParts");
  EXPECT_EQ(s.fgManualParts->Rows(), 2);
  boxes.answer(MsgResult::Yes);
  click(&s, "cmdDeleteAllParts");
  EXPECT_EQ(boxes.shown().back().text, "Are you sure you want to delete all the parts?");
  EXPECT_EQ(s.fgManualParts->Rows(), 1);
}

TEST_F(ManualEntryTest, SelectedRowsAreDeletedByTheirKeyWhereverItsColumnStands) {
  {
    // The key as the last column of the template's table.
    auto c = db::Connection::open(data() + "\\ManualPartsTemplate.mdb", db::Origin::Own);
    std::string sql = c->scalar("SELECT sql FROM sqlite_master WHERE name = 'tblParts'").toText();
    const std::string key = "AutoIDNum INTEGER PRIMARY KEY AUTOINCREMENT,";
    ASSERT_NE(sql.find(key), std::string::npos);
    sql.erase(sql.find(key), key.size());
    sql.insert(sql.rfind(')'), ", AutoIDNum INTEGER PRIMARY KEY AUTOINCREMENT");
    c->execute("DROP TABLE tblParts");
    c->execute(sql);
  }
  auto& s = open();
  ASSERT_EQ(s.GridColumnNames().back(), "AUTOIDNUM");
  for (const char* length : {"30", "40", "50"}) type(s, length);
  s.fgManualParts->setIsSelected(2, true);
  click(&s, "cmdDeleteSelectedRows");  // Enter's answer: No
  EXPECT_EQ(templateRows(), 3);
  s.fgManualParts->setRow(2);
  s.fgManualParts->setIsSelected(2, true);
  boxes.answer(MsgResult::Yes);
  click(&s, "cmdDeleteSelectedRows");
  auto c = db::Connection::open(data() + "\\ManualPartsTemplate.mdb", db::Origin::Own);
  EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM tblParts WHERE LENGTH = 40").toLong(), 0);
  EXPECT_EQ(templateRows(), 2);
  EXPECT_EQ(s.fgManualParts->Rows(), 3);
  // The row that was current is current again when it still exists.
  EXPECT_EQ(s.fgManualParts->Row(), 2);
}

TEST_F(ManualEntryTest, RefusalsWriteNothing) {
  auto& s = open();
  for (const char* button : {"cmdSaveToFile", "cmdSaveAndOpen"}) {
    click(&s, button);
    EXPECT_EQ(texts().back(), "There are no parts to save.");
  }
  EXPECT_TRUE(files.saves().empty());
  type(s, "30");
  for (const char* name : {"PLPDef.mdb", "manualpartstemplate.MDB", "TOPartsFileTemplate.mdb"}) {
    files.choose(data() + "\\" + name);
    click(&s, "cmdSaveAndOpen");
    EXPECT_EQ(texts().back(), "The file selected is a file used by this software. You can not use this file.");
    EXPECT_TRUE(s.Visible());
    EXPECT_EQ(templateRows(), 1);
  }
}

TEST_F(ManualEntryTest, CancelledSaveAndOpenKeepsTheScreenAndTheList) {
  auto& s = open();
  type(s, "30");
  files.cancel();
  click(&s, "cmdSaveAndOpen");
  EXPECT_TRUE(s.Visible());
  EXPECT_EQ(s.fgManualParts->Rows(), 2);
  EXPECT_EQ(templateRows(), 1);
}

TEST_F(ManualEntryTest, SaveAndOpenHandsTheSavedListToTheRunScreen) {
  // The operator comes from the run screen, as CREATE MANUAL PARTS does.
  PrepareRunList(services().folders, services().settings);
  apis().shell->ShowCutQueueScreen();
  auto& s = open();
  type(s, "30");
  const std::string target = "C:\\Cutlists\\Run.tdb";
  files.choose(target);
  click(&s, "cmdSaveAndOpen");
  EXPECT_TRUE(stdfs::exists(home() / "C" / "Cutlists" / "Run.tdb"));
  EXPECT_FALSE(s.Visible());
  EXPECT_FALSE(menu().Visible());
  // The run screen is asked to open exactly the saved file.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "frmMainCQ.AutoOpenFile " + target), calls.end());
  // The run screen has it open, with the typed part in its rows.
  EXPECT_EQ(apis().cutListRun->GetCurrentFilename(), target);
  auto& run = *station->screens().get<ui::Screen>(screen::frmMainCQ);
  EXPECT_TRUE(run.Visible());
}

TEST_F(ManualEntryTest, ATargetTheRunScreenHoldsIsClosedThereFirst) {
  struct Holding : CutListRunStandIn {
    std::string file;
    std::string GetCurrentFilename() override { return file; }
  } run;
  // The run screen holds the file under another spelling of the same path.
  run.file = "C:\\CUTLISTS\\.\\Held.tdb";
  stdfs::copy_file(builtProgramFolder() / "ManualPartsTemplateDefault.mdb",
                   home() / "C" / "Cutlists" / "Held.tdb");
  recording.cutListRun.next = &run;
  auto& s = open();
  type(s, "30");
  files.choose("C:\\Cutlists\\Held.tdb");
  click(&s, "cmdSaveToFile");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "frmMainCQ.cmdCloseList_Click"), calls.end());
  auto saved = db::Connection::open("C:\\Cutlists\\Held.tdb", db::Origin::Own);
  EXPECT_EQ(saved->scalar("SELECT COUNT(*) FROM tblParts").toLong(), 1);
  recording.cutListRun.next = nullptr;
}

TEST_F(ManualEntryTest, AFailedCopyKeepsTheRowsAndHandsNothingOver) {
  auto& s = open();
  type(s, "30");
  type(s, "40");
  fs::failForTests(fs::Op::Rename, home() / "C" / "Cutlists" / "Locked.tdb");
  files.choose("C:\\Cutlists\\Locked.tdb");
  click(&s, "cmdSaveAndOpen");
  EXPECT_EQ(texts().back().rfind("Error: 75", 0), 0u) << texts().back();
  EXPECT_FALSE(stdfs::exists(home() / "C" / "Cutlists" / "Locked.tdb"));
  EXPECT_TRUE(s.Visible());
  EXPECT_EQ(s.fgManualParts->Rows(), 3);
  EXPECT_EQ(templateRows(), 2);
  for (const auto& c : calls) EXPECT_EQ(c.rfind("frmMainCQ.AutoOpenFile", 0), std::string::npos) << c;
  // The next try saves them.
  fs::clearFaultsForTests();
  files.choose("C:\\Cutlists\\Locked.tdb");
  click(&s, "cmdSaveToFile");
  EXPECT_TRUE(stdfs::exists(home() / "C" / "Cutlists" / "Locked.tdb"));
  EXPECT_EQ(templateRows(), 0);
}

TEST_F(ManualEntryTest, FieldSelectionEditsRefusalsSaveAndCancel) {
  plpDef()->execute("UPDATE tblPartsFileMapping SET UserLabel = 'Colour two' WHERE MainName = 'UF_2'");
  auto& s = open();
  click(&s, "cmdDefineFields");
  ui::Grid& g = *s.fgUserLabels;
  ASSERT_TRUE(s.fraUserLabels->isVisibleTo(&s)) << (texts().empty() ? "" : texts().back());
  // The locked controls, and those that stay enabled.
  for (QWidget* w : {static_cast<QWidget*>(s.cmdAddTheParts), static_cast<QWidget*>(s.cmdSaveToFile),
                     static_cast<QWidget*>(s.panel->txtLength), static_cast<QWidget*>(s.cmdDefineFields)})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  for (QWidget* w : {static_cast<QWidget*>(s.cmdSaveAndOpen), static_cast<QWidget*>(s.cmdDone),
                     static_cast<QWidget*>(s.panel->txtSeqNum), static_cast<QWidget*>(s.fgManualParts)})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  screenshot(&s, "plp_manual_field_selection.png");

  auto rowOf = [&](const QString& mainName) {
    for (int r = 1; r < g.Rows(); ++r)
      if (g.TextMatrix(r, 2) == mainName) return r;
    return -1;
  };
  EXPECT_TRUE(g.RowHidden(rowOf("SCRIBES")));
  EXPECT_TRUE(g.ColHidden(1));
  EXPECT_TRUE(g.ColHidden(4));
  bool cancel = false;
  g.BeforeEdit(rowOf("PART"), 2, cancel);
  EXPECT_TRUE(cancel);
  cancel = false;
  g.BeforeEdit(0, 3, cancel);
  EXPECT_TRUE(cancel);

  auto edit = [&](int row, const QString& text) {
    bool c = false;
    g.BeforeEdit(row, 3, c);
    ASSERT_FALSE(c);
    g.setTextMatrix(row, 3, text);
    g.AfterEdit(row, 3);
  };
  const int uf2 = rowOf("UF_2");
  const QString before = g.TextMatrix(uf2, 3);
  ASSERT_EQ(before, "Colour two");
  // A refusal puts back the label it had, in capitals.
  edit(uf2, "   ");
  EXPECT_EQ(texts().back(), parts_processor::kEmptyLabel);
  EXPECT_EQ(g.TextMatrix(uf2, 3), "COLOUR TWO");
  edit(uf2, g.TextMatrix(rowOf("SCRIBES"), 3).toLower());
  EXPECT_EQ(texts().back(), parts_processor::kDuplicateLabel);
  EXPECT_EQ(g.TextMatrix(uf2, 3), "COLOUR TWO");
  edit(uf2, "  colour ");
  EXPECT_EQ(g.TextMatrix(uf2, 3), "COLOUR");
  // A required field stays ticked.
  const int length = rowOf("LENGTH");
  g.setChecked(length, 4, true);
  g.setChecked(length, 5, false);
  g.AfterEdit(length, 5);
  EXPECT_TRUE(g.Checked(length, 5));
  EXPECT_EQ(texts().back(), parts_processor::kRequiredField);
  g.setChecked(rowOf("UF_2"), 5, true);
  g.setChecked(rowOf("THICKNESS"), 5, false);
  g.setChecked(rowOf("WIDTH"), 5, false);
  g.setChecked(length, 4, false);
  g.setChecked(length, 5, false);

  // CANCEL writes nothing.
  click(&s, "cmdCanel");
  EXPECT_FALSE(s.fraUserLabels->isVisibleTo(&s));
  EXPECT_TRUE(s.cmdAddTheParts->isEnabled());
  EXPECT_EQ(plpDef()->scalar("SELECT UserLabel FROM tblPartsFileMapping WHERE MainName = 'UF_2'").toText(),
            before.toStdString());

  // The same edits again, saved.
  click(&s, "cmdDefineFields");
  EXPECT_EQ(g.TextMatrix(uf2, 3), before);
  edit(uf2, "colour");
  g.setChecked(rowOf("UF_2"), 5, true);
  g.setChecked(rowOf("THICKNESS"), 5, false);
  g.setChecked(rowOf("WIDTH"), 5, false);
  g.setChecked(length, 5, false);
  click(&s, "cmdMappingGridSaveChanges");
  EXPECT_FALSE(s.fraUserLabels->isVisibleTo(&s));
  EXPECT_EQ(plpDef()->scalar("SELECT UserLabel FROM tblPartsFileMapping WHERE MainName = 'UF_2'").toText(), "COLOUR");
  EXPECT_TRUE(plpDef()->scalar("SELECT ManualField FROM tblPartsFileMapping WHERE MainName = 'UF_2'").toBool());
  // Hidden thickness and width hold their fixed values; the length is always typed.
  EXPECT_TRUE(s.panel->txtThickness->isHidden());
  EXPECT_EQ(s.panel->txtThickness->text(), "0");
  EXPECT_TRUE(s.panel->txtWidth->isHidden());
  EXPECT_EQ(s.panel->txtWidth->text(), "1");
  EXPECT_FALSE(s.panel->txtLength->isHidden());
  EXPECT_FALSE(s.panel->fgUserFieldEntries->RowHidden(2));
  EXPECT_EQ(s.panel->fgUserFieldEntries->TextMatrix(2, 1), "COLOUR");

  // Kept across reopening.
  click(&s, "cmdDone");
  auto& again = open();
  EXPECT_TRUE(again.panel->txtThickness->isHidden());
  EXPECT_EQ(again.panel->fgUserFieldEntries->TextMatrix(2, 1), "COLOUR");
  again.panel->txtLength->setText("25");
  again.panel->cmboPart->setEditText("SHELF");
  again.panel->cmboMaterial->setEditText("OAK");
  click(&again, "cmdAddTheParts");
  ASSERT_EQ(again.fgManualParts->Rows(), 2);
  screenshot(&again, "plp_manual_entry.png");
}

TEST_F(ManualEntryTest, ARefusedLabelInSmallLettersComesBackInCapitalsAndIsSavedSo) {
  // Labels stored in small letters, edited in the grid as an operator does and refused.
  struct Case {
    const char* mainName;
    const char* stored;
    const char* typed;
    const char* message;
    const char* kept;
  } cases[] = {{"WIDTH", "Width", "", parts_processor::kEmptyLabel, "WIDTH"},
               {"THICKNESS", " Thickness ", "length", parts_processor::kDuplicateLabel, "THICKNESS"}};
  for (const Case& c : cases)
    plpDef()->execute("UPDATE tblPartsFileMapping SET UserLabel = ? WHERE MainName = ?",
                      {std::string(c.stored), std::string(c.mainName)});
  auto& s = open();
  click(&s, "cmdDefineFields");
  ui::Grid& g = *s.fgUserLabels;
  QWidget* cells = g.view()->viewport();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainName);
    int row = 1;
    while (row < g.Rows() && g.TextMatrix(row, 2) != c.mainName) ++row;
    ASSERT_LT(row, g.Rows());
    g.ShowCell(row, 3);
    const QPoint at = g.cellRect(row, 3).center();
    QTest::mouseClick(cells, Qt::LeftButton, {}, at);
    QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(g.view()->indexWidget(g.view()->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, c.typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().back(), c.message);
    EXPECT_EQ(g.TextMatrix(row, 3).toStdString(), c.kept);
  }
  click(&s, "cmdMappingGridSaveChanges");
  for (const Case& c : cases)
    EXPECT_EQ(plpDef()->scalar("SELECT UserLabel FROM tblPartsFileMapping WHERE MainName = ?",
                               {std::string(c.mainName)}).toText(),
              c.kept);
}

// On a desktop of either size the user fields stand whole beside ADD / EDIT FIELDS: the button
// covers no part of the grid, the grid lies whole in its frame, and both its columns (the label
// and the value typed) are seen whole, heading and rows.
TEST_F(ManualEntryTest, TheUserFieldsStandWholeBesideAddEditFieldsAtBothDesktopSizes) {
  setManual("UF_1", true);
  setManual("UF_2", true);
  plpDef()->execute("UPDATE tblPartsFileMapping SET UserLabel = 'CUSTOMER ORDER' WHERE MainName = 'UF_1'");
  ForEachDesktopInEachLanguage(*station, [&](const std::string& at) {
    auto& s = open();
    QApplication::processEvents();
    const auto& grid = *s.panel->fgUserFieldEntries;
    const auto onScreen = [&s](const QWidget* w) { return QRect(w->mapTo(&s, QPoint(0, 0)), w->size()); };
    const QRect frame = onScreen(s.Frame1);
    const QRect gridAt = onScreen(&grid);
    const QRect button = onScreen(s.cmdDefineFields);
    EXPECT_TRUE(s.cmdDefineFields->isVisibleTo(&s));
    EXPECT_TRUE(s.rect().contains(button));
    EXPECT_TRUE(frame.contains(gridAt));
    EXPECT_FALSE(button.intersects(gridAt));
    EXPECT_LE(grid.ColWidth(1) + grid.ColWidth(2), grid.ClientWidth() + 1);
    EXPECT_GE(grid.ColWidth(2), 2000 - 15);
    screenshot(&s, "tsst_frmPLPManualPartsEntry_" + at + ".png");
    click(&s, "cmdDone");
  });
}

// The manual screen labels its entries as the operator named the fields in the mapping,
// however long the names: on a desktop of either size each label stands whole in its place.
TEST_F(ManualEntryTest, TheLabelsFromTheMappingStandWholeAtBothDesktopSizes) {
  nameFieldsAtLength();
  ForEachDesktopInEachLanguage(*station, [&](const std::string& at) {
    auto& s = open();
    QApplication::processEvents();
    EXPECT_EQ(s.panel->lblSeqNum->text(), "SEQUENCE NUMBER");
    EXPECT_EQ(s.panel->Label2[3]->text(), "MATERIAL SPECIES");
    ExpectCaptionsFit(&s, "tsst_frmPLPManualPartsEntry_mapping_labels_" + at + ".png");
    click(&s, "cmdDone");
  });
}

// With the field selection open on a desktop of either size, the panel lies whole in what is seen
// of the screen (its client area where it lies on the desktop its size was taken from), its grid
// whole in it, and SAVE CHANGES and CANCEL are seen whole, clear of the grid, with nothing over
// them, and take a click.
TEST_F(ManualEntryTest, TheFieldSelectionStandsWholeInTheScreenAtBothDesktopSizes) {
  ForEachDesktopInEachLanguage(*station, [&](const std::string& at) {
    auto& s = open();
    click(&s, "cmdDefineFields");
    QApplication::processEvents();
    ASSERT_TRUE(s.fraUserLabels->isVisibleTo(&s));
    const QRect desktop = station->parentForm().screen()->availableGeometry();
    const QRect seen = s.rect() & QRect(s.mapFromGlobal(desktop.topLeft()), desktop.size());
    const auto inScreen = [&s](const QWidget* w) { return QRect(w->mapTo(&s, QPoint(0, 0)), w->size()); };
    const QRect panel = inScreen(s.fraUserLabels);
    EXPECT_TRUE(seen.contains(panel)) << "panel at " << panel.x() << "+" << panel.width();
    const QRect grid = inScreen(s.fgUserLabels);
    EXPECT_TRUE(panel.contains(grid));
    for (QPushButton* b : {s.cmdMappingGridSaveChanges, s.cmdCanel}) {
      SCOPED_TRACE(b->objectName().toStdString());
      const QRect button = inScreen(b);
      EXPECT_TRUE(seen.contains(button)) << "button at " << button.x() << "+" << button.width();
      EXPECT_TRUE(panel.contains(button));
      EXPECT_FALSE(button.intersects(grid));
      EXPECT_EQ(s.childAt(button.center()), b);
      EXPECT_TRUE(b->isEnabled());
    }
    ExpectCaptionsFit(&s, "tsst_frmPLPManualPartsEntry_fields_" + at + ".png");
    click(&s, "cmdCanel");
    EXPECT_FALSE(s.fraUserLabels->isVisibleTo(&s));
    click(&s, "cmdDone");
  });
}

// With every field of a part line offered, Tab walks the line from Seq_Num through the user
// fields, the ticks and ADD / EDIT FIELDS to the entries, and on over the parts to Seq_Num again;
// a press on a tick or on ADD / EDIT FIELDS leaves the caret in the entry it was in.
TEST_F(ManualEntryTest, TabWalksThePartLineInItsOrderAndAPressLeavesTheCaretInItsEntry) {
  for (const char* field :
       {"SEQ_NUM", "QUANTITY", "THICKNESS", "WIDTH", "PART", "MATERIAL", "UF_1", "UF_2"})
    setManual(field, true);
  accessoriesOn();
  auto& s = open();
  const auto* p = s.panel;
  EXPECT_EQ(FocusByTab(p->txtSeqNum, 15),
            (Texts{"txtSeqNum", "fgUserFieldEntries", "chkPocketHoles", "chkB_Grade", "chkPanel",
                   "cmdDefineFields", "txtQuantity", "txtThickness", "txtWidth", "txtLength",
                   "cmboPart", "cmboMaterial", "txtScribes", "txtSpaceBalls", "fgManualParts",
                   "txtSeqNum"}));

  p->txtWidth->setFocus();
  for (QCheckBox* tick : {p->chkPocketHoles, p->chkB_Grade, p->chkPanel}) {
    pressAt(tick);
    EXPECT_TRUE(tick->isChecked()) << tick->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), p->txtWidth) << tick->objectName().toStdString();
  }
  // The field selection leaves Seq_Num open to typing.
  p->txtSeqNum->setFocus();
  pressAt(s.cmdDefineFields);
  EXPECT_TRUE(s.fraUserLabels->isVisibleTo(&s));
  EXPECT_EQ(QApplication::focusWidget(), p->txtSeqNum);
  click(&s, "cmdCanel");
  click(&s, "cmdDone");
}

}  // namespace
}  // namespace tsst::test
