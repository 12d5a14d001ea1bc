// EDIT QTY's dialog: its entry rules as a table, then the dialog over the run screen in a whole
// station on the delivered wood example list, its keys pressed as the operator presses them and
// the list's file read back through its own sqlite3 connection.
#include "cutlist_run/frm_edit_quantity.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <iostream>

#include "config/runtime_folders.h"
#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "platform/fs/paths.h"
#include "shell/parent_form.h"
#include "tests/support/run_screen.h"
#include "tests/support/station_test.h"
#include "tests/support/ui_test.h"

namespace tsst::cutlist_run {
namespace {

TEST(QuantityEntryRules, KeysAfterEachOptionAndWhatApplyAsks) {
  using A = QuantityEntry::Action;
  struct Case {
    int option;
    const char* keys;  // digits, 'B' BackSpace
    const char* text;
    A::Kind kind;
    int value;
  } cases[] = {
      {0, "12", "1", A::AllQuantities, 1},     // the keypad types nothing without an entry
      {1, "", "1", A::AllQuantities, 1},
      {1, "3", "3", A::AllQuantities, 3},      // the preset is replaced by the first key
      {1, "30", "30", A::AllQuantities, 30},   // then appended to
      {1, "30B", "3", A::AllQuantities, 3},
      {1, "B", "", A::AllQuantities, 1},       // BackSpace replaces the preset too: empty is 1
      {1, "BB", "", A::AllQuantities, 1},      // nothing to take off
      {1, "0", "0", A::AllQuantities, 1},      // 0 restores as 1
      {1, "32767", "32767", A::AllQuantities, 32767},
      {1, "32768", "32768", A::Refused, 0},
      {2, "", "1", A::LineQuantity, 1},
      {2, "0", "0", A::LineQuantity, 0},
      {2, "B", "", A::LineQuantity, 0},        // an empty line quantity is 0
      {2, "007", "007", A::LineQuantity, 7},
      {2, "99999999999", "99999999999", A::Refused, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.option) + ":" + c.keys);
    QuantityEntry e;
    e.Choose(c.option);
    EXPECT_EQ(e.ReplaceOnNextKey(), c.option != 0);
    for (const char* k = c.keys; *k; ++k) *k == 'B' ? e.BackSpace() : e.Digit(*k - '0');
    EXPECT_EQ(e.Text(), c.text);
    EXPECT_EQ(e.Apply().kind, c.kind);
    if (c.kind != A::Refused) {
      EXPECT_EQ(e.Apply().value, c.value);
    }
  }
  QuantityEntry e;
  e.Choose(2);
  e.Digit(5);
  EXPECT_EQ(e.Caption(), "Quantity:");
  e.Choose(1);  // a new choice starts afresh
  EXPECT_EQ(e.Text(), "1");
  EXPECT_TRUE(e.ReplaceOnNextKey());
  EXPECT_EQ(e.Caption(), "Multiplier:");
}

class EditQuantityTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    test::PrepareRunList(services().folders, settings());
  }
  // The run shown with the wood list open at RED OAK 4/4: rows 2 to 4 are 34.5 (2 left),
  // 30.25 (4) and 11.5 (4).
  void openRedOak() {
    run().DisplayForm();
    files.choose(kWood);
    test::click(&screen(), "cmdOpen");
    ASSERT_TRUE(run().state().ListIsOpen);
    run().FillTheGrid3(4);
    ASSERT_EQ(cell(2, run().layout().GetLengthGridCol()), "34.5");
    station->screens().at(screen::frmPartGroupings).Hide();
  }
  frmMainCQ& screen() { return *station->screens().get<frmMainCQ>(screen::frmMainCQ); }
  CutListRun& run() { return screen().run(); }
  frmEditQuantity& dialog() {
    return *station->screens().get<frmEditQuantity>(screen::frmEditQuantity);
  }
  ui::Grid& grid() { return *screen().fgCutList; }
  std::string cell(int r, long c) { return grid().TextMatrix(r, static_cast<int>(c)).toStdString(); }
  long gridQuantity(int r) { return std::stol(cell(r, run().layout().GetQuantityGridCol())); }
  long id(int r) { return std::stol(cell(r, 0)); }
  void touch(int row) { test::touchRow(grid(), row, run().layout().GetLengthGridCol()); }
  int64_t fileScalar(const std::string& sql) { return test::FileScalar(kWood, sql); }
  int64_t fileTotal() { return fileScalar("SELECT SUM(QUANTITY) FROM tblParts"); }
  long groupingTotal() { return run().groupings().GetPartGrouping(4)->TotalQuantity(); }
  void press(const QString& name) { test::click(&dialog(), name); }
  void type(const char* keys) {
    for (const char* k = keys; *k; ++k)
      *k == 'B' ? press("cmdBackSpace") : press(ui::arrayName("cmdNumber", *k - '0'));
  }
  std::string entry() { return dialog().txtEdit->text().toStdString(); }

  static constexpr const char* kWood = "C:\\Cutlists\\WoodExampleList.tdb";
};

TEST_F(EditQuantityTest, EditQtyOpensOnTheFirstOptionWithTheLineOptionOnlyForASelection) {
  run().DisplayForm();
  test::click(&screen(), "cmdQty");  // no list: nothing
  EXPECT_FALSE(dialog().Visible());
  openRedOak();
  test::click(&screen(), "cmdQty");
  ASSERT_TRUE(dialog().Visible());
  EXPECT_EQ(dialog().lblMessage->text().toStdString(), "Select an 'Edit' option.");
  EXPECT_TRUE(dialog().Option1[0]->isChecked());
  EXPECT_FALSE(dialog().Option1[2]->isEnabled());
  EXPECT_TRUE(dialog().txtEdit->isHidden());
  EXPECT_FALSE(dialog().Command4->isEnabled());
  EXPECT_LE(dialog().Width(), station->parentForm().Width());

  // The multiplier: "1" selected, replaced by the first key, appended to, BackSpace.
  press("Option1_1");
  EXPECT_EQ(dialog().lblEdit->text().toStdString(), "Multiplier:");
  EXPECT_FALSE(dialog().txtEdit->isHidden());
  EXPECT_EQ(entry(), "1");
  EXPECT_EQ(dialog().txtEdit->selectedText().toStdString(), "1");
  type("3");
  EXPECT_EQ(entry(), "3");
  type("0");
  EXPECT_EQ(entry(), "30");
  type("B");
  EXPECT_EQ(entry(), "3");
  press("Option1_0");
  EXPECT_TRUE(dialog().txtEdit->isHidden());
  press("cmdCancel");
  EXPECT_FALSE(dialog().Visible());

  // With a line selected the line option can be chosen; a new showing starts afresh.
  touch(3);
  test::click(&screen(), "cmdQty");
  EXPECT_TRUE(dialog().Option1[2]->isEnabled());
  EXPECT_TRUE(dialog().Option1[0]->isChecked());
  press("Option1_2");
  EXPECT_EQ(dialog().lblEdit->text().toStdString(), "Quantity:");
  EXPECT_EQ(entry(), "1");
  std::cout << test::screenshot(&station->parentForm(), "edit_quantity.png") << "\n";
}

TEST_F(EditQuantityTest, EachApplyShowsOnScreenAndInTheFile) {
  openRedOak();
  const int64_t original = fileScalar("SELECT SUM(ORIG_QTY) FROM tblParts");
  // Multiplier 3, then 0 and empty restore as 1; the grouping shown stays, no line selected.
  struct Case {
    const char* keys;
    int64_t times;
  } cases[] = {{"3", 3}, {"0", 1}, {"33", 33}, {"B", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    touch(2);
    test::click(&screen(), "cmdQty");
    press("Option1_1");
    type(c.keys);
    press("cmdApply");
    EXPECT_FALSE(dialog().Visible());
    EXPECT_EQ(fileTotal(), c.times * original);
    EXPECT_EQ(run().CurrentPartGroupingNum(), 4);
    EXPECT_EQ(run().state().SelectedRow, 0);
    EXPECT_EQ(gridQuantity(3), 4 * c.times);
  }
  // The plain restore.
  fileScalar("UPDATE tblParts SET QUANTITY = 0");
  test::click(&screen(), "cmdQty");
  press("cmdApply");
  EXPECT_EQ(fileTotal(), original);
  EXPECT_EQ(gridQuantity(2), 2);

  // A line set to 0: struck through, the totals lower by what it had; then to 12.
  touch(2);
  const long total = groupingTotal();
  const size_t queued = run().moveQueue().size();
  struct Line {
    const char* keys;
    long quantity;
    bool struck;
  } lines[] = {{"0", 0, true}, {"12", 12, false}};
  for (const Line& l : lines) {
    SCOPED_TRACE(l.keys);
    test::click(&screen(), "cmdQty");
    press("Option1_2");
    type(l.keys);
    press("cmdApply");
    EXPECT_EQ(gridQuantity(2), l.quantity);
    EXPECT_EQ(grid().CellFontStrikethru(2, 2), l.struck);
    EXPECT_EQ(fileScalar("SELECT QUANTITY FROM tblParts WHERE AutoIDNum = " + std::to_string(id(2))),
              l.quantity);
    EXPECT_EQ(groupingTotal(), total - 2 + l.quantity);
    EXPECT_EQ(run().state().SelectedRow, 2);
  }
  EXPECT_EQ(run().syncCount(), 0);
  EXPECT_EQ(run().moveQueue().size(), queued);
}

TEST_F(EditQuantityTest, CancelEscAndTooLargeAnEntryChangeNothing) {
  openRedOak();
  fileScalar("UPDATE tblParts SET QUANTITY = 1");
  touch(3);
  const std::string shown = cell(3, run().layout().GetQuantityGridCol());
  auto unchanged = [&] {
    EXPECT_EQ(fileTotal(), fileScalar("SELECT COUNT(*) FROM tblParts"));
    EXPECT_EQ(cell(3, run().layout().GetQuantityGridCol()), shown);
  };
  // CANCEL after typing.
  test::click(&screen(), "cmdQty");
  press("Option1_1");
  type("5");
  press("cmdCancel");
  EXPECT_FALSE(dialog().Visible());
  unchanged();
  // Esc on the first option (a restore had APPLY been pressed) cancels.
  test::click(&screen(), "cmdQty");
  QTest::keyClick(&dialog(), Qt::Key_Escape);
  EXPECT_FALSE(dialog().Visible());
  unchanged();
  // Beyond a 16-bit whole number: refused with a message, the dialog stays.
  for (int option : {1, 2}) {
    SCOPED_TRACE(option);
    test::click(&screen(), "cmdQty");
    press(ui::arrayName("Option1", option));
    type("40000");
    press("cmdApply");
    EXPECT_TRUE(dialog().Visible());
    EXPECT_EQ(dialog().lblMessage->text().toStdString(), kEditQuantityTooLarge);
    unchanged();
    press("cmdCancel");
  }
}

TEST_F(EditQuantityTest, ALineWriteThatFailsIsShownAndLeavesTheScreenAsTheFileIs) {
  openRedOak();
  touch(3);
  const long total = groupingTotal();
  const std::string shown = cell(3, run().layout().GetQuantityGridCol());
  // Another program took the part out of the list meanwhile.
  fileScalar("DELETE FROM tblParts WHERE AutoIDNum = " + std::to_string(id(3)));
  test::click(&screen(), "cmdQty");
  press("Option1_2");
  type("9");
  press("cmdApply");
  EXPECT_TRUE(station->notices().redBox().Visible());
  EXPECT_EQ(cell(3, run().layout().GetQuantityGridCol()), shown);
  EXPECT_EQ(groupingTotal(), total);
}

}  // namespace
}  // namespace tsst::cutlist_run
