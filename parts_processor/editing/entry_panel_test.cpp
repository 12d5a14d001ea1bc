// The part-line entry panel in both layouts, over a real PLPDef.mdb: labels from the mapping,
// the settings' entries, CheckData's messages, the user-field grid and the sorted combos.
#include "parts_processor/editing/entry_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "parts_processor/core/processor_settings.h"
#include "parts_processor/editing/known_names.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "tests/support/scripted_notices.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::parts_processor {
namespace {

using db::Connection;
using Texts = std::vector<std::string>;

// Runs the panel against a copy of the default settings database, so a test can rewrite
// field-mapping rows freely. A typical test changes rows through setManual, offerUserFields or
// plain SQL, adjusts settings_, and then builds a panel with dialog() or manual(), which run the
// set-up procedures in a fixed order. The panel works on a detached copy of the mapping, so a
// later database change shows only once the rows are read or handed over again. Errors the panel
// traps and the messages of CheckData arrive in boxes_, whose texts the tests compare.
class EntryPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(test::home() / "C" / "Data");
    // Without an overwrite option copy_file throws when the target exists, so the home must not
    // hold a PLPDef.mdb yet.
    std::filesystem::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", file());
    // Set before manual() runs EnableOptions, which shows saveAndOpen_ only in embedded mode.
    settings_.setEmbeddedMode(true);
  }
  static std::filesystem::path file() { return test::home() / "C" / "Data" / "PLPDef.mdb"; }
  // The same file as file(), under the drive path that the program's own code opens; file() is for
  // the filesystem calls.
  static std::string path() { return "C:\\Data\\PLPDef.mdb"; }
  // Callers may pass the result straight on as a temporary: GetMappingRS disconnects its rows, so
  // the panel doesn't need the connection afterwards.
  std::shared_ptr<Connection> db() { return Connection::open(path(), db::Origin::Own); }
  // Changes the database row alone. A panel that already holds its mapping keeps the old flag
  // until it gets new rows.
  void setManual(const std::string& mainName, bool on) {
    db()->execute("UPDATE tblPartsFileMapping SET ManualField = ? WHERE MainName = ?",
                  {on ? -1 : 0, mainName});
  }
  // Writes all twenty rows, so the fields above count are switched off too: a count of 3 offers
  // UF_1 to UF_3 and withdraws UF_4 to UF_20, whatever an earlier call left.
  void offerUserFields(int count) {
    for (int i = 1; i <= 20; ++i) setManual("UF_" + std::to_string(i), i <= count);
  }
  // The dialog as its Display leaves it: mapping read, entries set up, grid built.
  std::unique_ptr<PartEntryPanel> dialog() {
    auto p = std::make_unique<PartEntryPanel>(EntryVariant::AddPartsDialog, settings_);
    // Must come first, since the three steps after it look their rows up in this mapping.
    // SetUserFieldsToShow comes last because it hides rows that InitializeUserFieldGrid has to
    // create.
    p->GetMappingRS(db());
    p->SetUpForCriteria();
    p->InitializeUserFieldGrid();
    p->SetUserFieldsToShow();
    return p;
  }
  // The manual screen: labels as its field selection gives them, then its own set-up.
  std::unique_ptr<PartEntryPanel> manual() {
    auto p = std::make_unique<PartEntryPanel>(EntryVariant::ManualScreen, settings_);
    p->GetMappingRS(db());
    // CheckData takes the names in its messages from these captions, so they differ from the
    // dialog's on purpose: a message with QTY can only come from this screen.
    ui::setCaption(p->lblSeqNum, "SEQUENCE NUMBER");
    ui::setCaption(p->Label1, "QTY");
    ui::setCaption(p->Label2[0], "THICK");
    ui::setCaption(p->Label2[1], "WIDE");
    ui::setCaption(p->Label2[2], "LONG");
    ui::setCaption(p->Label2[4], "PART NAME");
    ui::setCaption(p->Label2[3], "STOCK");
    // The constructor leaves Seq_Num empty and fill() doesn't touch it, so the line gets its
    // number here.
    p->txtSeqNum->setText("1");
    p->EnableOptions(&saveAndOpen_);
    p->InitializeUserFieldGrid();
    p->SetUserFieldsToShow();
    return p;
  }
  // Fills what a valid line needs apart from Seq_Num. setEditText changes the typed text only and
  // adds nothing to the combo lists.
  static void fill(PartEntryPanel& p) {
    p.txtQuantity->setText("2");
    p.txtThickness->setText("0.75");
    p.txtWidth->setText("10");
    p.txtLength->setText("30");
    p.cmboPart->setEditText("Shelf");
    p.cmboMaterial->setEditText("Oak");
  }
  // boxes_ collects texts over the whole test, so the count taken before the call is where this
  // call's own messages start: with two boxes already shown and one new, the result holds just the
  // third.
  Texts check(PartEntryPanel& p, bool& isError) {
    const size_t before = boxes_.texts().size();
    p.CheckData(isError);
    const auto all = boxes_.texts();
    return Texts(all.begin() + static_cast<long>(before), all.end());
  }

  // The boxes the panel shows itself, and what the rules it is handed tell.
  ScriptedMessageBoxes boxes_;
  test::ScriptedNotices notices_;
  // Has to stay below notices_, which its initializer uses, because members are built in
  // declaration order. Panels keep a reference to this object, so changing it affects their next
  // EnableOptions or CheckData.
  ProcessorSettings settings_{[] { return path(); }, notices_};
  QPushButton saveAndOpen_;
};

TEST_F(EntryPanelTest, DialogLabelsFromTheMappingAndHidesWhatIsNotOffered) {
  auto p = dialog();
  EXPECT_TRUE(boxes_.texts().empty());
  EXPECT_EQ(ui::caption(p->lblSeqNum), "SEQUENCE NUMBER");
  EXPECT_EQ(ui::caption(p->Label1), "QUANTITY");
  EXPECT_EQ(ui::caption(p->Label2[4]), "PART NAME");
  EXPECT_EQ(ui::caption(p->Label2[0]), "THICKNESS");
  EXPECT_TRUE(p->ThicknessShown());
  // Settings as start-up leaves them: no accessory entry.
  for (QWidget* w : {static_cast<QWidget*>(p->txtScribes), static_cast<QWidget*>(p->txtSpaceBalls),
                     static_cast<QWidget*>(p->chkPocketHoles), static_cast<QWidget*>(p->chkPanel),
                     static_cast<QWidget*>(p->chkB_Grade), static_cast<QWidget*>(p->Label2[5])})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_EQ(p->txtQuantity->text(), "1");

  // Thickness and Seq_Num not offered: hidden, "0" and "1"; scribing on: the SCRIBES label.
  setManual("THICKNESS", false);
  setManual("SEQ_NUM", false);
  settings_.setScribesEnabled(true);
  settings_.setMachineTypeSetting(1);
  // After this derivation B_GRADE and PANEL are offered, as checked below; the space balls have
  // their own setting, still off. It has to happen before dialog() reads the settings.
  settings_.DeriveMachineFlags();
  auto q = dialog();
  EXPECT_FALSE(q->ThicknessShown());
  // The panel itself is never shown here, so isVisible() would be false for every control.
  // isHidden() tells whether the control was hidden itself.
  EXPECT_TRUE(q->txtThickness->isHidden());
  EXPECT_EQ(q->txtThickness->text(), "0");
  EXPECT_TRUE(q->txtSeqNum->isHidden());
  EXPECT_EQ(q->txtSeqNum->text(), "1");
  EXPECT_FALSE(q->txtScribes->isHidden());
  EXPECT_EQ(ui::caption(q->Label2[5]), "SCRIBES");
  EXPECT_FALSE(q->chkB_Grade->isHidden());
  EXPECT_FALSE(q->chkPanel->isHidden());
  EXPECT_TRUE(q->txtSpaceBalls->isHidden());
}

TEST_F(EntryPanelTest, DialogSetUpStopsAtAMissingRowButNotAtThickness) {
  // SetUpForCriteria tests for THICKNESS before looking it up, but looks PART up directly. The
  // order SEQ_NUM, QUANTITY, PART, MATERIAL, WIDTH, LENGTH decides which captions below are
  // already replaced when the error ends it.
  db()->execute("DELETE FROM tblPartsFileMapping WHERE MainName IN ('THICKNESS', 'PART')");
  auto p = dialog();
  EXPECT_FALSE(p->ThicknessShown());
  EXPECT_TRUE(p->txtThickness->isHidden());
  EXPECT_EQ(ui::caption(p->Label1), "QUANTITY");
  EXPECT_EQ(ui::caption(p->Label2[4]), "Part");      // the design caption stays
  EXPECT_EQ(ui::caption(p->Label2[1]), "Width");     // later steps not done
  ASSERT_FALSE(boxes_.texts().empty());
  // rfind with position 0 can match only at the start of the text, so this compares the prefix and
  // leaves the description free.
  EXPECT_EQ(boxes_.texts()[0].rfind("Error: 3021, ", 0), 0u) << boxes_.texts()[0];
}

TEST_F(EntryPanelTest, DialogMappingOutlivesTheReleasedConnection) {
  KnownNames names([] { return path(); }, notices_);
  names.Connect();
  PartEntryPanel p(EntryVariant::AddPartsDialog, settings_);
  p.GetMappingRS(names.SettingsConnection());
  // Released before the first look-up, so the steps below succeed only if the mapping really is
  // detached.
  names.Release();
  p.SetUpForCriteria();
  p.InitializeUserFieldGrid();
  p.SetUserFieldsToShow();
  EXPECT_TRUE(boxes_.texts().empty());
  EXPECT_EQ(ui::caption(p.Label2[2]), "LENGTH");
  EXPECT_EQ(p.fgUserFieldEntries->TextMatrix(20, 1), "USER FIELD 20");

  // Without a connection (PLPDef missing) the reading reports, and so does each later step.
  PartEntryPanel q(EntryVariant::AddPartsDialog, settings_);
  // GetMappingRS empties the mapping before it tests the connection, so the two later steps have
  // no rows to find. A trapped procedure ends at its first error, which makes one box per call,
  // three in all.
  q.GetMappingRS(names.SettingsConnection());
  q.SetUpForCriteria();
  q.InitializeUserFieldGrid();
  const auto texts = boxes_.texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].rfind("Error: 3704, ", 0), 0u) << texts[0];
}

TEST_F(EntryPanelTest, CheckDataShowsOnlyTheFirstFailureUnderEachScreensNames) {
  auto d = dialog();
  auto m = manual();
  bool isError = false;
  fill(*d);
  fill(*m);
  d->txtSeqNum->setText("3");
  EXPECT_TRUE(check(*d, isError).empty());
  EXPECT_FALSE(isError);
  EXPECT_TRUE(check(*m, isError).empty());
  EXPECT_FALSE(isError);

  d->txtQuantity->setText("");
  d->cmboPart->setEditText("");
  // Quantity and part are both empty, yet one message comes back: the check stops at its first
  // fault, and quantity is tested before part.
  EXPECT_EQ(check(*d, isError), Texts{"Value required for QUANTITY."});
  EXPECT_TRUE(isError);
  m->txtQuantity->setText("0");
  EXPECT_EQ(check(*m, isError), Texts{"QTY must be > 0"});
  // Above 2147483647, the largest signed 32-bit integer.
  m->txtQuantity->setText("3000000000");
  EXPECT_EQ(check(*m, isError), Texts{"Value entered for QTY is too large for a whole number."});
  EXPECT_TRUE(isError);
  m->txtQuantity->setText("2.5");
  m->cmboPart->setEditText(" ");
  EXPECT_EQ(check(*m, isError), Texts{"Please select or enter a PART NAME"});
  // CheckData writes rewritten entries back before it looks at the fault, so 2.5 has become 2
  // although the line failed at the part.
  EXPECT_EQ(m->txtQuantity->text(), "2");
  // With PART not offered on the manual screen an empty part passes.
  m->cmboPart->hide();
  m->txtThickness->setText("");
  EXPECT_TRUE(check(*m, isError).empty());
  EXPECT_FALSE(isError);
  EXPECT_EQ(m->txtThickness->text(), "0");
  // values() is replaced only when the whole line passes, so these numbers belong to a passing
  // check.
  EXPECT_EQ(m->values().quantity, 2);
  EXPECT_EQ(m->values().length, 30);
}

TEST_F(EntryPanelTest, DisabledAndHiddenEntriesAreStillChecked) {
  auto m = manual();
  fill(*m);
  // While the field selection is open its host disables the entries; a hidden Thickness is
  // still tested on the manual screen.
  m->txtThickness->setText("-1");
  m->txtThickness->setEnabled(false);
  // Hiding the box doesn't change thicknessShown_, which only SetUpForCriteria sets, and CheckData
  // reads the text whether or not the box is enabled.
  m->txtThickness->hide();
  bool isError = false;
  EXPECT_EQ(check(*m, isError), Texts{"THICK must be >= 0"});
  EXPECT_TRUE(isError);
}

TEST_F(EntryPanelTest, AccessoriesOnCheckTheListsAgainstTheLength) {
  settings_.setScribesEnabled(true);
  settings_.setSpaceBallsEnabled(true);
  settings_.setPocketHolesEnabled(true);
  settings_.setMachineTypeSetting(1);
  settings_.DeriveMachineFlags();
  auto m = manual();
  EXPECT_FALSE(m->txtScribes->isHidden());
  EXPECT_EQ(ui::caption(m->Label2[5]), "Scribes");
  EXPECT_EQ(ui::caption(m->Label2[6]), "Spaceballs");
  fill(*m);
  m->txtLength->setText("7");
  // The positions are increments: 3 + 4 = 7, which may equal the length of 7 but exceeds the 6.9
  // tried next.
  m->txtScribes->setText("3|4");
  m->chkB_Grade->setChecked(true);
  bool isError = true;
  EXPECT_TRUE(check(*m, isError).empty());
  EXPECT_FALSE(isError);
  EXPECT_TRUE(m->chkB_Grade->isChecked());
  m->txtLength->setText("6.9");
  EXPECT_EQ(check(*m, isError),
            Texts{"The last absolute Scribe position (sum of incremental positions) exceeds the "
                  "part length."});
  // Back to a length the scribes fit, or their message would come before the space balls are
  // reached.
  m->txtLength->setText("7");
  m->txtSpaceBalls->setText("2|x");
  EXPECT_EQ(check(*m, isError), Texts{"A Space Ball location can not be evaluated as a number."});

  // Switched off again (the manual screen hides and clears at once).
  settings_.setScribesEnabled(false);
  settings_.setMachineTypeSetting(0);
  settings_.DeriveMachineFlags();
  // The panel doesn't follow the settings by itself; this call applies them. Null is allowed and
  // skips the save button.
  m->EnableOptions(nullptr);
  EXPECT_TRUE(m->txtScribes->isHidden());
  EXPECT_EQ(m->txtScribes->text(), "");
  EXPECT_FALSE(m->chkB_Grade->isChecked());
}

TEST_F(EntryPanelTest, EnableOptionsShowsSaveAndOpenOnlyWhenEmbedded) {
  auto m = manual();
  EXPECT_FALSE(saveAndOpen_.isHidden());
  settings_.setEmbeddedMode(false);
  m->EnableOptions(&saveAndOpen_);
  EXPECT_TRUE(saveAndOpen_.isHidden());
  EXPECT_TRUE(m->chkPocketHoles->isHidden());
  EXPECT_FALSE(m->chkPocketHoles->isChecked());
}

TEST_F(EntryPanelTest, UserFieldGridRowsLabelsAndHiddenRows) {
  offerUserFields(3);
  db()->execute("UPDATE tblPartsFileMapping SET UserLabel = 'Edge band' WHERE MainName = 'UF_2'");
  // Elements of an initializer list can't be moved out, so the pointers are released and owned
  // again inside the loop. Both panels exist before the first pass, so an ASSERT that returned
  // early would leak the second one.
  for (auto* p : {dialog().release(), manual().release()}) {
    std::unique_ptr<PartEntryPanel> owner(p);
    ui::Grid& g = *p->fgUserFieldEntries;
    // Twenty user fields and the heading row.
    EXPECT_EQ(g.Rows(), 21);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_TRUE(g.ColHidden(0));
    EXPECT_EQ(g.TextMatrix(0, 1), "Display Label");
    EXPECT_EQ(g.TextMatrix(2, 1), "Edge band");
    EXPECT_EQ(g.TextMatrix(20, 0), "20");
    EXPECT_GE(g.ColWidth(2), 2000);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(g.RowHidden(i), i > 3) << i;
    EXPECT_TRUE(boxes_.texts().empty());
  }
}

TEST_F(EntryPanelTest, AFieldSwitchedOffLosesItsValue) {
  offerUserFields(2);
  auto m = manual();
  ui::Grid& g = *m->fgUserFieldEntries;
  g.setTextMatrix(1, 2, "kept");
  g.setTextMatrix(2, 2, "lost");
  setManual("UF_2", false);
  m->setMappingRecordset(db::Recordset::openTable(db(), "tblPartsFileMapping", {},
                                                  {{"IDNum", db::Direction::Asc}})
                             .disconnected());
  // Relabels the rows and clears column 2 only where a field is not offered, so "kept" survives.
  // InitializeUserFieldGrid would empty every value.
  m->SetUserFieldsToShow();
  EXPECT_EQ(g.TextMatrix(1, 2), "kept");
  EXPECT_EQ(g.TextMatrix(2, 2), "");
  EXPECT_TRUE(g.RowHidden(2));
  setManual("UF_2", true);
  m->GetMappingRS(db());
  m->SetUserFieldsToShow();
  EXPECT_FALSE(g.RowHidden(2));
  // Offering the field again can't bring the text back, because it was erased when the row was
  // hidden.
  EXPECT_EQ(g.TextMatrix(2, 2), "");
}

TEST_F(EntryPanelTest, GridSizeStaysWithinTheRecordedLargest) {
  offerUserFields(20);
  auto d = dialog();
  ui::Grid& g = *d->fgUserFieldEntries;
  // All twenty offered: the rows need more than the design height, which the grid keeps.
  EXPECT_NEAR(g.Height(), PartEntryPanel::kGridDesignHeight, 15);
  EXPECT_LE(g.Width(), PartEntryPanel::kGridDesignWidth + 1);

  offerUserFields(2);
  auto m = manual();
  ui::Grid& mg = *m->fgUserFieldEntries;
  const double few = mg.Height();
  EXPECT_LT(few, 1800);
  // More fields offered than before: the grid grows to its largest height, its rows scroll.
  offerUserFields(20);
  m->GetMappingRS(db());
  m->SetUserFieldsToShow();
  // Nothing has been recorded yet, so the limit is still the design height, not the small size the
  // grid had with two fields.
  EXPECT_NEAR(mg.Height(), m->UserFieldGridMaxHeight(), 15);
  // A larger recorded size (the manual screen widens the grid) is the new limit.
  mg.setHeight(6000);
  mg.setWidth(6000);
  // Takes the grid's current size, so it must follow the two setters and precede
  // SetUserFieldsToShow, which sizes the grid anew.
  m->recordUserFieldGridMaxSize();
  m->SetUserFieldsToShow();
  // Well above the design height of 3735, which shows that the old limit no longer holds the grid
  // down.
  EXPECT_GT(mg.Height(), PartEntryPanel::kGridDesignHeight + 100);
  EXPECT_LE(mg.Height(), 6000 + 1);
}

TEST_F(EntryPanelTest, NullLabelReadsEmptyAndAMissingRowEndsTheGridThere) {
  auto m = manual();
  auto rows = db::Recordset::openTable(db(), "tblPartsFileMapping", {},
                                       {{"IDNum", db::Direction::Asc}})
                  .disconnected();
  // The filter makes the matching row the current record, the one that setValue and remove act on.
  rows.setFilter({{"MainName", db::Op::Eq, std::string("UF_4")}});
  rows.setValue("UserLabel", db::Value());
  rows.update();
  rows.setFilter({{"MainName", db::Op::Eq, std::string("UF_7")}});
  rows.remove();
  rows.clearFilter();
  m->setMappingRecordset(rows);
  ui::Grid& g = *m->fgUserFieldEntries;
  // A marker past the missing UF_7: the loop writes rows 1 to 6 and ends at 7, so row 9 must still
  // hold this text.
  g.setTextMatrix(9, 1, "before");
  m->InitializeUserFieldGrid();
  EXPECT_EQ(g.TextMatrix(4, 1), "");
  EXPECT_EQ(g.TextMatrix(6, 1), "USER FIELD 6");
  EXPECT_EQ(g.TextMatrix(9, 1), "before");
  ASSERT_EQ(boxes_.texts().size(), 1u);
  EXPECT_EQ(boxes_.texts()[0].rfind("Error: 3021, ", 0), 0u);
}

TEST_F(EntryPanelTest, CombosFillSortedAndTakeTypedNames) {
  {
    auto c = db();
    for (const char* n : {"shelf", "Back", "DOOR"})
      c->execute("INSERT INTO tblPartsCriteria (Part) VALUES (?)", {n});
  }
  KnownNames names([] { return path(); }, notices_);
  names.Connect();
  // Both lists must be read before the combos load. A list that was read but is empty, like the
  // materials here, leaves an empty combo without an error; a list that wasn't read is an error.
  names.OpenPartsCriteria();
  names.OpenMaterials();
  auto m = manual();
  m->LoadPartCombo(names);
  m->LoadMaterialCombo(names);
  QComboBox* part = m->cmboPart;
  ASSERT_EQ(part->count(), 3);
  EXPECT_EQ(part->itemText(0), "Back");
  EXPECT_EQ(part->currentIndex(), 0);
  EXPECT_EQ(part->currentText(), "Back");
  EXPECT_EQ(m->cmboMaterial->count(), 0);
  EXPECT_EQ(m->cmboMaterial->currentText(), "");
  EXPECT_EQ(m->cmboMaterial->currentIndex(), -1);

  // Matches DOOR despite the blanks and the letter case, so nothing is added and the entry's own
  // spelling replaces the typed text.
  part->setEditText("  door ");
  m->CheckForCmboNewPart();
  EXPECT_EQ(part->count(), 3);
  EXPECT_EQ(part->currentText(), "DOOR");
  part->setEditText(" Cabinet side ");
  m->CheckForCmboNewPart();
  // The first call inserts the trimmed name between Back and DOOR, at index 1. The second finds it
  // there, so the count stays at 4.
  m->CheckForCmboNewPart();
  ASSERT_EQ(part->count(), 4);
  EXPECT_EQ(part->itemText(1), "Cabinet side");
  EXPECT_EQ(part->currentIndex(), 1);
  EXPECT_EQ(part->currentText(), "Cabinet side");
  m->cmboMaterial->setEditText("O'Neil oak");
  m->CheckForCmboNewMaterial();
  EXPECT_EQ(m->cmboMaterial->itemText(0), "O'Neil oak");
  EXPECT_TRUE(boxes_.texts().empty());
  // Nothing reaches the database through the combo check.
  EXPECT_EQ(db()->scalar("SELECT count(*) FROM tblPartsCriteria").toLong(), 3);

  // Lists not read (PLPDef missing): each fill reports and leaves its combo empty.
  KnownNames none([] { return std::string("C:\\Data\\Missing.mdb"); }, notices_);
  none.Connect();
  // loadCombo clears the box before it finds the list missing, so the four earlier names are gone
  // as well.
  m->LoadPartCombo(none);
  m->LoadMaterialCombo(none);
  EXPECT_EQ(part->count(), 0);
  EXPECT_EQ(notices_.texts().size(), 1u);  // the connection
  EXPECT_EQ(boxes_.texts().size(), 2u);    // each fill
}

TEST_F(EntryPanelTest, FocusSelectsTheWholeTextAndKeysRunInEachScreensOrder) {
  for (auto variant : {EntryVariant::AddPartsDialog, EntryVariant::ManualScreen}) {
    PartEntryPanel p(variant, settings_);
    p.show();
    QApplication::setActiveWindow(&p);
    // A window that isn't active has no focus widget, so the focus checks below need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    p.txtWidth->setText("12.5");
    p.txtLength->setFocus();
    // Width is reached by keyboard from Length, which tests the tab order and the select-on-focus
    // wiring together.
    QTest::keyClick(p.txtLength, Qt::Key_Tab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), p.txtWidth);
    EXPECT_EQ(p.txtWidth->selectedText(), "12.5");
    QTest::keyClick(p.txtWidth, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), p.txtLength);
    const auto order = p.keyboardOrder();
    const bool dialog = variant == EntryVariant::AddPartsDialog;
    EXPECT_EQ(order.front(), dialog ? static_cast<QWidget*>(p.txtQuantity)
                                    : static_cast<QWidget*>(p.txtSeqNum));
    EXPECT_EQ(order.back(), dialog ? static_cast<QWidget*>(p.fgUserFieldEntries->view())
                                   : static_cast<QWidget*>(p.txtSpaceBalls));
    // Seq_Num heads the left column in the dialog and closes it on the manual screen.
    EXPECT_EQ(p.txtSeqNum->y() < p.txtQuantity->y(), dialog);
  }
}

// Both layouts with every optional entry offered show each caption whole (the processor's
// windows have one language).
TEST_F(EntryPanelTest, CaptionsFit) {
  settings_.setScribesEnabled(true);
  settings_.setSpaceBallsEnabled(true);
  settings_.setPocketHolesEnabled(true);
  settings_.setMachineTypeSetting(1);
  settings_.DeriveMachineFlags();
  // Like the settings above, this must precede both builders, which decide then which entries and
  // rows are hidden.
  offerUserFields(5);
  auto d = dialog();
  auto m = manual();
  fill(*d);
  fill(*m);
  d->setWindowTitle("Add parts (panel)");
  m->setWindowTitle("Manual parts (panel)");
  d->show();
  m->show();
  // Lets the pending show and layout events run before the captions are measured.
  QApplication::processEvents();
  test::ExpectCaptionsFit(d.get(), "part_entry_panel_dialog.png");
  test::ExpectCaptionsFit(m.get(), "part_entry_panel_manual.png");
}

}  // namespace
}  // namespace tsst::parts_processor
