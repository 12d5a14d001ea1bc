// The quick manual parts editor: its key rules as one table, then the screen in a whole station
// on real list files (the delivered template, the wood example list, lists made here), its keys
// and fields pressed and clicked as the operator does, its pulse on the virtual clock.
#include "cutlist_run/frm_manual_part_entry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <iostream>
#include <iterator>

#include "config/messages.h"
#include "config/runtime_folders.h"
#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "platform/fs/paths.h"
#include "platform/ui/grid.h"
#include "shell/parent_form.h"
#include "tests/support/run_screen.h"
#include "tests/support/station_test.h"
#include "tests/support/ui_test.h"

namespace tsst::cutlist_run {
namespace {

// Operations: '^' SHIFT, '#' CAPS, '<' BACKSPACE, '>' TAB, '*' double-click on the active field;
// any other character goes through SendAKey as a key or a physical keyboard sends it.
TEST(ManualPartKeysRules, KeysShiftCapsOverwriteAndTab) {
  // One row is one run on a fresh ManualPartKeys: select `field`, give it `before`, apply `ops`,
  // then compare. In the first row SHIFT is on, BACKSPACE removes the x and uses SHIFT up, so the
  // A that follows goes in as a small a.
  struct Case {
    const char* name;
    int field;
    const char* before;
    const char* ops;
    const char* after;  // the field the keys ended on
    int endField;
    bool overwrite, shift, caps, errCleared;  // errCleared: by the last operation that is a key
  } cases[] = {
      {"shift used up by backspace", 2, "x", "^<A", "a", 2, false, false, false, true},
      {"caps with shift", 3, "", "#^BC", "BC", 3, false, false, true, true},
      {"physical small letter under caps", 3, "", "#a", "a", 3, false, false, true, true},
      {"physical capital without caps", 3, "", "A", "a", 3, false, false, false, true},
      {"shift keeps a digit's own", 1, "", "^1A", "1a", 1, false, false, false, true},
      {"backspace deletes the last", 1, "12.5", "<", "12.", 1, false, false, false, true},
      {"overwrite then keys", 2, "12", "*50", "50", 2, false, false, false, true},
      {"overwrite then backspace", 2, "12", "*<", "", 2, false, false, false, true},
      {"backspace on empty in overwrite", 2, "", "*<", "", 2, true, false, false, false},
      {"backspace on empty", 0, "", "<", "", 0, false, false, false, false},
      {"space", 3, "OAK", " R", "OAK r", 3, false, false, false, true},
      {"tab wraps to the file name", 3, "", ">", "", 0, false, false, false, false},
      {"tab ends overwrite, text kept", 1, "36", "*>", "", 2, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualPartKeys k;
    k.Select(c.field);
    k.SetText(c.field, c.before);
    // Holds the answer of the latest SendAKey only. SHIFT, CAPS, TAB and the double-click leave it
    // as it was, so a row without a key expects false.
    bool cleared = false;
    for (const char* op = c.ops; *op; ++op) {
      switch (*op) {
        case '^': k.Shift(); break;
        case '#': k.ToggleCaps(); break;
        case '>': k.Tab(); break;
        case '*': k.SelectOverwrite(k.ActiveField()); break;
        // '<' is translated to the backspace key here, so the table cannot type that character
        // itself.
        default: cleared = k.SendAKey(*op == '<' ? kBackSpaceKey : *op);
      }
    }
    EXPECT_EQ(k.ActiveField(), c.endField);
    // Reads the field the keys ended on. For a TAB row that is the next field, which is why "tab
    // ends overwrite" expects an empty text; the field it left is checked after the loop.
    EXPECT_EQ(k.Text(c.endField), c.after);
    EXPECT_EQ(k.OverwriteMode(), c.overwrite);
    // Looks at the starting field, so a TAB out of overwrite must also give the field it left its
    // normal colour back.
    EXPECT_EQ(k.FieldColour(c.field), c.overwrite ? kOverwriteColour : kFieldColour);
    EXPECT_EQ(k.ShiftOn(), c.shift);
    EXPECT_EQ(k.CapsOn(), c.caps);
    EXPECT_EQ(cleared, c.errCleared);
    // Exactly one bar shows at a time, the active field's.
    for (int f = 0; f < 4; ++f) EXPECT_EQ(k.BarShown(f), f == c.endField);
  }
  // TAB from overwrite keeps the text it left.
  ManualPartKeys k;
  // Field 1 gets its text before it is selected: SetText works on any field, not just the active
  // one.
  k.SetText(1, "36");
  k.SelectOverwrite(1);
  k.Tab();
  EXPECT_EQ(k.Text(1), "36");
  // The keyboard: 45 keys, letters sending capitals, captions by CAPS.
  int letters = 0;
  for (const ManualKey& key : ManualKeyboard())
    if (std::string(key.caption).size() == 1 && std::isalpha(key.caption[0])) {
      ++letters;
      // A letter key sends its capital whatever its caption shows. SendAKey then decides the case
      // from SHIFT and CAPS, so a key and a physical capital are treated alike.
      EXPECT_EQ(key.sends, std::toupper(key.caption[0]));
      EXPECT_EQ(ManualKeyCaption(key, true), std::string(1, static_cast<char>(key.sends)));
    }
  EXPECT_EQ(letters, 26);
}

TEST(ManualPartKeysRules, ThePulseCyclesTheActiveBarAndLeavesTheOthers) {
  ManualPartKeys k;
  // The colours repeat after four pulses, up from 0x004000 to 0x00C000 and back down; the fifth
  // entry shows the wrap to the start.
  const uint32_t steps[] = {0x004000, 0x008000, 0x00C000, 0x008000, 0x004000};
  for (uint32_t colour : steps) EXPECT_EQ(k.Pulse(), colour);
  k.Select(2);
  // The step belongs to the keys as a whole, not to a field. Five pulses have run, so the sixth
  // gives the second colour even though field 2 has only just been selected.
  EXPECT_EQ(k.Pulse(), 0x008000u);
  EXPECT_EQ(k.BarColour(0), 0x004000u);  // kept as the last pulse left it
}

std::string bytesOf(const std::string& path) {
  // Opened in binary so that the comparison is byte for byte. A file that cannot be opened gives
  // an empty string.
  std::ifstream in(fs::mapPathOrInvalid(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fixture for the editor inside a whole station. The helpers reach the screens by name and read
// what the operator would see: the grid cells, the labels and the red message box.
class ManualPartEntryTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    // The station has to be built before the tests can reach its screens.
    build();
    bool manual = true;
    CheckRunTimeFolders(services().folders, manual);
    settings().setManualPartsFeature(true);
  }
  frmManualPartEntry& editor() {
    return *station->screens().get<frmManualPartEntry>(screen::frmManualPartEntry);
  }
  ui::Grid& grid() { return *editor().VSFlexGrid1; }
  frmMainCQ& screen() { return *station->screens().get<frmMainCQ>(screen::frmMainCQ); }
  CutListRun& run() { return screen().run(); }
  std::string cell(int r, int c) { return grid().TextMatrix(r, c).toStdString(); }
  std::string text(QLabel* l) { return l->text().toStdString(); }
  void press(const QString& name) { test::click(&editor(), name); }
  std::string redText() { return station->notices().redBox().Label1->text().toStdString(); }
  std::string copyWood(const std::string& to) {
    // EXPECT instead of ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(fs::copyFile((fs::programFolder() / "WoodExampleList.tdb").string(), to));
    return to;
  }
  std::string templatePath() { return services().folders.DataFolder() + "\\QuickPartsTemplate.mdb"; }
};

TEST_F(ManualPartEntryTest, NewOpensTheTemplateAndAPathItsListNeitherWritten) {
  const std::string templ = bytesOf(templatePath());
  // Without this, two failed reads would compare equal at the end and the test would prove
  // nothing.
  ASSERT_FALSE(templ.empty());
  editor().Display("NEW");
  EXPECT_TRUE(editor().Visible());
  EXPECT_EQ(text(editor().Label3), "Create Manual Parts List");
  EXPECT_EQ(text(editor().lblFileName), "");
  // For "NEW" the editor works on the template while the file name stays blank, so the template's
  // path is never shown to the operator as the list's name.
  EXPECT_EQ(editor().connectedPath(), templatePath());
  EXPECT_FALSE(station->notices().redBox().Visible()) << redText();
  // A list without parts: the title row, column 0 hidden, 999 empty rows.
  EXPECT_EQ(grid().Rows(), 1000);
  EXPECT_EQ(grid().Cols(), 6);
  const char* titles[] = {"AutoIDNum", "SEQ_NUM", "LENGTH", "ORIG_QTY", "QUANTITY", "DESC"};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(cell(0, c), titles[c]);
  EXPECT_TRUE(grid().ColHidden(0));
  EXPECT_EQ(cell(1, 2), "");
  EXPECT_EQ(cell(999, 5), "");

  const std::string wood = copyWood("C:\\Cutlists\\Quick.tdb");
  const std::string before = bytesOf(wood);
  editor().Display(wood);
  EXPECT_EQ(text(editor().Label3), "Edit Manual Parts List");
  EXPECT_EQ(text(editor().lblFileName), wood);
  EXPECT_EQ(grid().Rows(), 1000);
  EXPECT_NE(cell(1, 2), "");
  EXPECT_NE(cell(1, 5), "");
  std::cout << test::screenshot(&station->parentForm(), "manual_part_entry_list.png") << "\n";
  // Column 0 is hidden but still filled, and it carries the part's own AutoIDNum from the file.
  EXPECT_EQ(cell(1, 0), std::to_string(test::FileScalar(wood, "SELECT AutoIDNum FROM tblParts LIMIT 1")));
  // Keys, SAVE and ADD used: neither file changed by a byte.
  test::click(&editor(), "Command39");
  press("cmdSave");
  press("cmdAddParts");
  press("cmdCancel");
  EXPECT_EQ(bytesOf(wood), before);
  EXPECT_EQ(bytesOf(templatePath()), templ);
}

TEST_F(ManualPartEntryTest, CreateManualPartsOpensTheEditorAndCancelComesBack) {
  test::UseRunListSettings(settings());
  run().DisplayForm();
  // isHidden() tells whether the button itself was hidden, whatever the state of the windows
  // around it.
  ASSERT_FALSE(screen().cmdCreate->isHidden());
  test::click(&screen(), "cmdCreate");
  EXPECT_TRUE(editor().Visible());
  // The two screens take turns: opening the editor hides the run screen, and CANCEL reverses that.
  EXPECT_FALSE(screen().Visible());
  EXPECT_EQ(text(editor().Label3), "Create Manual Parts List");
  press("cmdCancel");
  EXPECT_FALSE(editor().Visible());
  EXPECT_TRUE(screen().Visible());

  // A quick list open on the run: EDIT MANUAL PARTS closes it and edits it.
  const std::string quick = copyWood("C:\\Cutlists\\Quick.tdb");
  // FileScalar is used here to run an update. It puts this marker in every part's MATERIAL and has
  // to come before the list is opened, since a list marked this way is the one for which the run
  // screen offers EDIT MANUAL PARTS.
  test::FileScalar(quick, "UPDATE tblParts SET MATERIAL = 'DO_NOT_CHANGE_THIS'");
  files.choose(quick);
  test::click(&screen(), "cmdOpen");
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  ASSERT_FALSE(screen().cmdEditManualParts->isHidden());
  test::click(&screen(), "cmdEditManualParts");
  // The run lets go of the list before the editor takes it over, so the same file is not open on
  // both screens.
  EXPECT_FALSE(run().state().ListIsOpen);
  EXPECT_TRUE(editor().Visible());
  EXPECT_EQ(text(editor().Label3), "Edit Manual Parts List");
  EXPECT_EQ(text(editor().lblFileName), quick);
}

TEST_F(ManualPartEntryTest, ALongListGrowsTheGridAndMissingColumnsShowEmpty) {
  const std::string path = "C:\\Cutlists\\Long.mdb";
  sqlite3* db = nullptr;
  // SQLite needs the real path, so the station's drive-letter path is mapped first.
  ASSERT_EQ(sqlite3_open(fs::mapPathOrInvalid(path).c_str(), &db), SQLITE_OK);
  // The table has 1200 parts, more than the 999 empty rows a grid starts with. It has no ORIG_QTY
  // column, and its part names are padded with blanks.
  sqlite3_exec(db,
               "CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY, SEQ_NUM INTEGER, LENGTH REAL, "
               "QUANTITY INTEGER, PART TEXT);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
               "INSERT INTO tblParts SELECT i, i, 10 + i, 2, '  rail ' || i || '  ' FROM n;",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  editor().Display(path);
  EXPECT_FALSE(station->notices().redBox().Visible()) << redText();
  // 1200 parts and the title row.
  EXPECT_EQ(grid().Rows(), 1201);
  EXPECT_EQ(cell(1200, 1), "1200");
  EXPECT_EQ(cell(1200, 3), "");  // no ORIG_QTY column
  // The DESC column is filled from PART. The outer blanks are trimmed and the inner one is kept.
  EXPECT_EQ(cell(1200, 5), "rail 1200");
}

TEST_F(ManualPartEntryTest, AListThatCannotBeOpenedIsSaidTwiceAndCancelStillWorks) {
  // The run screen is up first, and CANCEL has to bring it back at the end.
  run().DisplayForm();
  editor().Display("C:\\Cutlists\\Missing.mdb");
  ASSERT_TRUE(station->notices().redBox().Visible());
  const std::string second = redText();
  // The search is held to position 0, so this checks how the message begins. The red box keeps
  // only its latest text, which is why the parts' message is the one seen here.
  EXPECT_EQ(second.rfind("Error #: 3704, ", 0), 0u) << second;  // the parts, after the file
  // Repeats the connection alone. Its message differs from the one above, which shows that
  // Display() reported two separate failures.
  editor().MakeConnection();
  EXPECT_NE(redText(), second);  // the file's own message came first
  // With no list connected, a refresh still leaves a full-sized grid with blank rows.
  editor().RefreshList();
  EXPECT_EQ(grid().Rows(), 1000);
  EXPECT_EQ(cell(1, 1), "");
  station->notices().redBox().Hide();
  press("cmdCancel");
  EXPECT_FALSE(editor().Visible());
  EXPECT_TRUE(screen().Visible());
}

TEST_F(ManualPartEntryTest, FieldsTakeTouchAndPhysicalKeysAndThePulseRunsWhileHidden) {
  editor().Display("NEW");
  QTest::mouseClick(editor().lblQty, Qt::LeftButton);
  EXPECT_EQ(editor().keys().ActiveField(), 2);
  EXPECT_FALSE(editor().borders[2]->isHidden());
  EXPECT_TRUE(editor().borders[0]->isHidden());
  // These two keys type 1 and 2, so the field reads 12.
  press("Command39");
  press("Command40");
  EXPECT_EQ(text(editor().lblQty), "12");
  QTest::mouseDClick(editor().lblQty, Qt::LeftButton);
  // The double-click puts the field in overwrite, and the colour is how the operator sees it. The
  // next key, a 5, replaces the whole 12 and restores the normal colour.
  EXPECT_EQ(ui::backColor(editor().lblQty), kOverwriteColour);
  press("Command43");
  EXPECT_EQ(text(editor().lblQty), "5");
  EXPECT_EQ(ui::backColor(editor().lblQty), kFieldColour);
  // A title selects its field; TAB moves on; CAPS switches the letter captions.
  QTest::mouseClick(editor().lblTitles[3], Qt::LeftButton);
  // The description is the last field, so TAB wraps to the file name, which then receives the keys
  // typed below.
  press("Command12_1");
  EXPECT_EQ(editor().keys().ActiveField(), 0);
  press("Command14");
  EXPECT_EQ(editor().control<QPushButton>("Command51")->text().toStdString(), "Q");
  // CAPS changes the letter captions only; its own caption stays the same.
  EXPECT_EQ(editor().control<QPushButton>("Command14")->text().toStdString(), "CAPS");
  press("Command14");
  EXPECT_EQ(editor().control<QPushButton>("Command51")->text().toStdString(), "q");
  // Physical keys go to the field, whichever control has the focus, and no further.
  press("Command51");
  // The keys are sent to CANCEL on purpose. With CAPS off the capital goes in small, so "q" grows
  // to "qab", the backspace makes it "qa" and the space "qa ".
  QTest::keyClicks(editor().cmdCancel, "Ab");
  QTest::keyClick(editor().cmdCancel, Qt::Key_Backspace);
  QTest::keyClick(editor().cmdCancel, Qt::Key_Space);
  EXPECT_EQ(text(editor().lblFileName), "qa ");  // the space went in and did not press CANCEL
  // A space normally presses the focused button, so an editor that is still open shows that the
  // key was taken before CANCEL saw it.
  EXPECT_TRUE(editor().Visible());
  QTest::keyClick(editor().cmdCancel, Qt::Key_Backspace);
  EXPECT_EQ(text(editor().lblFileName), "qa");
  std::cout << test::screenshot(&station->parentForm(), "manual_part_entry.png") << "\n";

  // The pulse, also while hidden, on the active bar only.
  QTest::mouseClick(editor().lblDesc, Qt::LeftButton);
  // Hidden before the clock moves, so all four pulses below happen out of sight.
  editor().Hide();
  const uint32_t steps[] = {0x004000, 0x008000, 0x00C000, 0x008000};
  // Pulses may already have run by now, so the expected colours are counted from the current step,
  // wrapping after four.
  const int start = editor().keys().PulseStep();
  for (int i = 0; i < 4; ++i) {
    // Each 100 on the virtual clock makes one pulse, with no real waiting.
    clock.advance(100);
    EXPECT_EQ(ui::backColor(editor().borders[3]), steps[(start + i) % 4]);
  }
}

}  // namespace
}  // namespace tsst::cutlist_run
