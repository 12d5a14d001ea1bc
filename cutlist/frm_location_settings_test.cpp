// The double-miter notch and secondary-operation settings screens and their buttons on the
// cut-list configuration screen, in a station over a real layout database.
#include "cutlist/frm_location_settings.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "config/config_store.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "cutlist/layout.h"
#include "platform/fs/paths.h"
#include "platform/ui/frame.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"
#include "vadadevoru/drive_commands.h"

namespace tsst::cutlist {
namespace {

using Strings = std::vector<std::string>;
namespace stdfs = std::filesystem;
using tsst::test::choose;

// Gives each test a station, its own copy of the default layout and known values for every setting
// the two screens edit, so results can be compared as whole strings. The screens are driven by
// mouse and key events, as an operator would.
class LocationSettingsTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    // Set before build so that the screens are laid out at a fixed scale whatever the display: 600
    // twips are 40 pixels.
    ui::setTwipsPerPixel(15);
    build();
    station->parentForm().resize(1024, 768);
    station->parentForm().show();
    // The Windows path given here and dataDir() name the same folder, the C: drive being kept
    // under the test home. The folder must exist before the layout is copied into it.
    services().folders.useForTests("C:\\VadadevoruRunTimeFiles\\tsst", false);
    stdfs::create_directories(dataDir());
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(), layoutPath()));
    // With a factor of 1 the offsets pass through unconverted, so display units are inches until a
    // test changes them.
    services().units.useForTests(1, 1);
    settings().setMetricUnits("0");
    // These values reappear in the expected strings below, such as "NONE|-0.08|INC|off"; change
    // them together.
    settings().setDoubleMiterNotchDBName("NONE");
    settings().setDoubleMiterNotchOffsetIn(-0.08);
    settings().setDoubleMiterNotchPosIncremental(true);
    settings().setEnableDoubleMiterNotches(false);
    settings().setSecondaryOperationDBName("NONE");
    settings().setSecondaryOperationOffsetIn(5);
    settings().setSecondaryOperationPosIncremental(true);
    settings().setSecondaryOperationEnable(false);
    settings().setSecondaryOperationMessage("PERFORM MANUAL SECONDARY OPERATION");
  }
  void TearDown() override {
    // Runs after the base teardown and replaces the fixed 15, so that scale does not carry over
    // into later tests.
    StationTest::TearDown();
    ui::setTwipsPerPixel(0);
  }
  stdfs::path dataDir() const { return test::home() / "C/VadadevoruRunTimeFiles/tsst"; }
  std::string layoutPath() const { return (dataDir() / "Layout.mdb").string(); }

  frmDoubleMiterNotchSettings& notch() {
    return *station->screens().get<frmDoubleMiterNotchSettings>(screen::frmDoubleMiterNotchSettings);
  }
  frmSecondaryOperation& secondary() {
    return *station->screens().get<frmSecondaryOperation>(screen::frmSecondaryOperation);
  }
  ui::Screen& parms() { return station->screens().at(screen::frmParms); }

  static Strings entries(const QComboBox* combo) {
    Strings out;
    for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
    return out;
  }
  // An option button or check box is clicked on its box, where the operator touches it.
  static void tick(QAbstractButton* b) {
    ASSERT_TRUE(b->isEnabled());
    // The click lands 8 pixels in from the edge where the box is drawn. For a right-to-left check
    // box 360 pixels wide that is x = 352; a left-to-right one uses x = 8.
    const int x = b->layoutDirection() == Qt::RightToLeft ? b->width() - 8 : 8;
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(x, b->height() / 2));
  }
  // Deletes the old text first, so typing only blanks leaves only blanks. Keys are sent one by
  // one, so the box handles them as real input.
  static void type(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
  }
  // Every control of a screen as the operator sees it.
  static std::string state(LocationSettingsScreen& s) {
    // Joins field, offset, spacing and enable state, as in "UF_1|-0.08|ABS|off". Neither or both
    // spacing buttons being checked would show up as an empty part or "INCABS".
    std::string out = s.cmboField->currentText().toStdString() + "|" + s.txtOffset->text().toStdString() +
                      "|" + (s.optSpacing[0]->isChecked() ? "INC" : "") +
                      (s.optSpacing[1]->isChecked() ? "ABS" : "") + "|" +
                      (s.chkEnable->isChecked() ? "on" : "off");
    // The notch screen has no message box, so its pointer is null and its string ends after four
    // parts.
    if (s.txtSecondaryMessage) out += "|" + s.txtSecondaryMessage->text().toStdString();
    return out;
  }
  // Covers the settings of both screens in one string, so a comparison also catches one screen
  // altering the other's values.
  std::string settingsNow() {
    const Settings& s = settings();
    return s.DoubleMiterNotchDBName() + "|" + vb::CStr(s.DoubleMiterNotchOffsetIn()) + "|" +
           (s.DoubleMiterNotchPosIncremental() ? "INC" : "ABS") + "|" +
           (s.EnableDoubleMiterNotches() ? "on" : "off") + " / " + s.SecondaryOperationDBName() + "|" +
           vb::CStr(s.SecondaryOperationOffsetIn()) + "|" +
           (s.SecondaryOperationPosIncremental() ? "INC" : "ABS") + "|" +
           (s.SecondaryOperationEnable() ? "on" : "off") + "|" + s.SecondaryOperationMessage();
  }
  const std::deque<std::string>& queued() { return station->notices().MessageQueue(); }
  std::string queuedText() {
    return station->notices().queueWindow().control<QLabel>("Label1")->text().toStdString();
  }
  std::string redText() { return station->notices().redBox().Label1->text().toStdString(); }
};

TEST_F(LocationSettingsTest, ListFromTheLayoutAndControlsFromTheSettings) {
  // A field placed in no grid column (0 or 1) is not offered; blanks around a name go.
  auto conn = db::Connection::open(layoutPath(), db::Origin::Own);
  // The screens ask for grid columns above 1, so moving this row to 1 takes it off the list.
  conn->execute("UPDATE tblLayout SET GridCol = 1 WHERE DBName = 'SEQ_NUM'");
  conn->execute("UPDATE tblLayout SET DBName = '  UF_2 ' WHERE DBName = 'UF_2'");
  // Releases the test's own connection before the screens open the same file.
  conn.reset();
  settings().setDoubleMiterNotchDBName("UF_1");
  settings().setDoubleMiterNotchPosIncremental(false);
  parms().Display();
  test::click(&parms(), "cmdSecondaryOperations");
  EXPECT_TRUE(secondary().Visible());
  // The miter button stays hidden until the drive's set-up asks for it, so this call has to come
  // before the click.
  apis().setup->ShowDoubleMiterNotchSettings();
  test::click(&parms(), "cmdDoubleMiterNotchSettings");
  ASSERT_TRUE(notch().Visible());
  const Strings list = entries(notch().cmboField);
  ASSERT_EQ(list.size(), 27u);  // "NONE" and grid columns 3 to 28
  // From the first field on, the entry at index i stands for grid column i + 2: UF_2 at index 9 is
  // column 11, between UF_1 at 10 and UF_3 at 12.
  EXPECT_EQ((Strings{list[0], list[1], list[2], list[9]}), (Strings{"NONE", "QUANTITY", "LENGTH", "UF_2"}));
  EXPECT_EQ(list.back(), "UF_19");  // hidden columns too
  EXPECT_EQ(state(notch()), "UF_1|-0.08|ABS|off");
  EXPECT_EQ(state(secondary()), "NONE|5|INC|off|PERFORM MANUAL SECONDARY OPERATION");
  EXPECT_EQ(notch().control<QLabel>("Label5")->text(), "Double Miter Notch Settings");
  EXPECT_EQ(secondary().control<QRadioButton>("optSpacing", 1)->text(), "ABSOLUTE (1|2|3)");
  std::cerr << "DBG " << notch().txtOffset->isVisible() << " " << notch().txtOffset->geometry().x() << "," << notch().txtOffset->geometry().y() << " " << notch().txtOffset->width() << "x" << notch().txtOffset->height() << "\n";
  test::screenshot(&notch(), "tsst_frmDoubleMiterNotchSettings.png");
  test::screenshot(&secondary(), "tsst_frmSecondaryOperation.png");

  // A stored name no longer in the list leaves "NONE" selected; a layout with no grid columns
  // offers "NONE" alone.
  test::click(&notch(), "cmdCancel");
  settings().setDoubleMiterNotchDBName("GONE");
  // Every row now falls outside the query, which tests the empty recordset. The temporary
  // connection is released at the end of the statement, before Display reads the file.
  db::Connection::open(layoutPath(), db::Origin::Own)->execute("UPDATE tblLayout SET GridCol = 0");
  notch().Display();
  EXPECT_EQ(entries(notch().cmboField), (Strings{"NONE"}));
  EXPECT_EQ(notch().cmboField->currentText(), "NONE");
}

TEST_F(LocationSettingsTest, SaveStoresEveryControlInDisplayUnits) {
  // The factor turns display values into inches, so -0.08 in appears as -0.08 × 25.4 = -2.032 and
  // 5 in as 127.
  services().units.useForTests(1 / 25.4, 1);  // millimetre display
  settings().setMetricUnits("1");
  settings().setDoubleMiterNotchOffsetIn(-2.032);   // -0.08 in
  settings().setSecondaryOperationOffsetIn(127);    // 5 in
  notch().Display();
  secondary().Display();
  EXPECT_EQ(notch().txtOffset->text(), "-2.032");
  EXPECT_EQ(secondary().txtOffset->text(), "127");

  choose(notch().cmboField, "UF_1");
  // The blanks are deliberate: the entry must be trimmed before it is checked and stored.
  type(notch().txtOffset, " 25.4 ");
  tick(notch().optSpacing[1]);
  tick(notch().chkEnable);
  test::click(&notch(), "cmdSaveChanges");
  EXPECT_FALSE(notch().Visible());
  EXPECT_EQ(settings().DoubleMiterNotchDBName(), "UF_1");
  EXPECT_NEAR(settings().DoubleMiterNotchOffsetIn(), 25.4, 1e-9);
  EXPECT_FALSE(settings().DoubleMiterNotchPosIncremental());
  EXPECT_TRUE(settings().EnableDoubleMiterNotches());
  // Only the factor changes, not the setting: 25.4 mm × 1/25.4 reads back as 1 inch, so what is
  // stored does not depend on the display unit.
  services().units.useForTests(1, 1);  // the same setting read in inches
  EXPECT_NEAR(settings().DoubleMiterNotchOffsetIn(), 1, 1e-12);
  services().units.useForTests(1 / 25.4, 1);

  // The secondary screen: a negative offset, an emptied message, "NONE"; the layout's cached
  // secondary column follows at once.
  Layout layout;
  // Loads the layout with UF_1 as its secondary column, grid column 10, so that the save has a
  // cached value to change: choosing UF_3 must move it to 12.
  layout.LoadLayoutTable(layoutPath());
  layout.ReadLayoutColumns("UF_1");
  ASSERT_EQ(layout.GetSecondaryOpGridCol(), 10);
  // The screen keeps only the pointer, so the layout has to outlive both saves below.
  secondary().setLayout(&layout);
  choose(secondary().cmboField, "UF_3");
  type(secondary().txtOffset, "-12.7");
  // Blanks alone must be stored as an empty message.
  type(secondary().txtSecondaryMessage, "   ");
  tick(secondary().chkEnable);
  test::click(&secondary(), "cmdSaveChanges");
  EXPECT_FALSE(secondary().Visible());
  EXPECT_EQ(settings().SecondaryOperationDBName(), "UF_3");
  EXPECT_NEAR(settings().SecondaryOperationOffsetIn(), -12.7, 1e-9);
  EXPECT_EQ(settings().SecondaryOperationMessage(), "");
  EXPECT_TRUE(settings().SecondaryOperationEnable());
  EXPECT_EQ(layout.GetSecondaryOpGridCol(), 12);
  secondary().Display();
  // The layout is still set, so this save re-reads its columns with "NONE" as the name; the checks
  // below require that no message results.
  choose(secondary().cmboField, "NONE");
  test::click(&secondary(), "cmdSaveChanges");
  EXPECT_EQ(settings().SecondaryOperationDBName(), "NONE");
  EXPECT_TRUE(queued().empty());
  EXPECT_FALSE(station->notices().queueWindow().isVisible());
}

TEST_F(LocationSettingsTest, RefusedOffsetAndCancelChangeNothing) {
  // Both refusals and cancels are measured against this one snapshot, taken before any screen is
  // opened.
  const std::string before = settingsNow();
  // One entry is blank and one is not a plain number; a fraction such as 1/2 is not worked out.
  // Each has its own message, naming the offset as that screen calls it.
  const struct {
    const char* offset;
    const char* notchMessage;
    const char* secondaryMessage;
  } cases[] = {
      {"  ", "You must enter a value for Notch Offset.",
       "You must enter a value for Secondary Operation Offset."},
      {"1/2", "The value entered for Notch Offset can not be evaluated as a number. Please re-enter.",
       "The value entered for Secondary Operation Offset can not be evaluated as a number. Please re-enter."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    for (LocationSettingsScreen* s : {static_cast<LocationSettingsScreen*>(&notch()),
                                      static_cast<LocationSettingsScreen*>(&secondary())}) {
      // Clears what the previous pass left behind; otherwise an old message window could satisfy
      // the visibility check without a new refusal.
      station->notices().queueWindow().Hide();
      station->notices().SetMessageShowing(false);
      station->notices().InitMessageQueue();
      s->Display();
      // Each control shared by the two screens is moved away from its stored value, so storing any
      // one of them despite the refusal would show in settingsNow().
      choose(s->cmboField, "UF_4");
      tick(s->optSpacing[1]);
      tick(s->chkEnable);
      type(s->txtOffset, c.offset);
      // Taken after the edits and before the save, so it holds the refused entry too, which must
      // remain in the box.
      const std::string shown = state(*s);
      test::click(s, "cmdSaveChanges");
      // Refused: the message queued, nothing stored, the screen as the operator left it.
      EXPECT_TRUE(station->notices().queueWindow().isVisible());
      EXPECT_EQ(queuedText(), s == &notch() ? c.notchMessage : c.secondaryMessage);
      EXPECT_TRUE(s->Visible());
      EXPECT_EQ(state(*s), shown);
      EXPECT_EQ(settingsNow(), before);
      test::click(s, "cmdCancel");
      EXPECT_FALSE(s->Visible());
      EXPECT_EQ(settingsNow(), before);
      // The next opening starts afresh from the settings.
      s->Display();
      EXPECT_EQ(state(*s), s == &notch() ? "NONE|-0.08|INC|off"
                                         : "NONE|5|INC|off|PERFORM MANUAL SECONDARY OPERATION");
      s->close();  // the close box closes without storing as well
      EXPECT_FALSE(s->Visible());
    }
  }
}

TEST_F(LocationSettingsTest, UnreadableLayoutIsReportedAndOpensNothing) {
  // Puts plain text in place of the layout, so the file exists but cannot be read as a database.
  fs::deleteFile(layoutPath());
  test::writeText(layoutPath(), "not a database");
  const std::string before = settingsNow();
  for (LocationSettingsScreen* s : {static_cast<LocationSettingsScreen*>(&notch()),
                                    static_cast<LocationSettingsScreen*>(&secondary())}) {
    // Hides the box left from the previous screen, so its visibility afterwards belongs to this
    // Display.
    station->notices().redBox().Hide();
    s->Display();
    // Display shows the screen before reading the layout, so this checks that the error path hid
    // it again.
    EXPECT_FALSE(s->Visible());
    EXPECT_TRUE(station->notices().redBox().isVisible());
    EXPECT_TRUE(redText().starts_with("Error #: ")) << redText();
    EXPECT_EQ(settingsNow(), before);
  }
  // A layout that cannot be read must be reported without ending the program.
  EXPECT_EQ(endProgramCalls, 0);
}

TEST_F(LocationSettingsTest, ConfigIniOnlyAtSaveConfigAndNotchingOffAfterARestart) {
  // Writes a first Config.ini, so the comparisons below are between files made by the same
  // routine.
  SaveConfig(services());
  const stdfs::path ini = dataDir() / "Config.ini";
  const auto original = fs::readFile(ini);
  ASSERT_TRUE(original);
  notch().Display();
  choose(notch().cmboField, "UF_1");
  tick(notch().chkEnable);
  test::click(&notch(), "cmdSaveChanges");
  ASSERT_TRUE(settings().EnableDoubleMiterNotches());
  // The setting has already changed in memory here, yet the file must still be byte for byte the
  // same.
  EXPECT_EQ(fs::readFile(ini), original);
  SaveConfig(services());
  EXPECT_NE(fs::readFile(ini), original);

  // The next start reads the column back but starts with notching off.
  Services restarted;
  // A second Services object pointed at the same folder stands for the next start: it knows only
  // what was written to the file.
  restarted.folders.useForTests("C:\\VadadevoruRunTimeFiles\\tsst", false);
  ASSERT_TRUE(LoadConfigFile(restarted, station->notices()));
  EXPECT_EQ(restarted.settings.DoubleMiterNotchDBName(), "UF_1");
  EXPECT_FALSE(restarted.settings.EnableDoubleMiterNotches());
}

TEST_F(LocationSettingsTest, ConfigurationButtons) {
  // MITER NOTCHES shows only when the drive's set-up finds the miter-saw option (off after
  // every settings load), which asks the set-up to show it.
  parms().Display();
  QWidget* miter = parms().control("cmdDoubleMiterNotchSettings");
  ASSERT_NE(miter, nullptr);
  ASSERT_FALSE(settings().MiterSawOption());
  // With the option off this call must leave the button hidden; the direct set-up call after it
  // shows that the button can appear.
  station->commands().ShowMiterNotchButton();
  EXPECT_FALSE(miter->isVisible());
  apis().setup->ShowDoubleMiterNotchSettings();
  EXPECT_TRUE(miter->isVisible());
  // SECONDARY OPERATIONS waits while a manual parts list is open.
  settings().setManualPartsListOpen(true);
  parms().Display();
  EXPECT_FALSE(parms().control("cmdSecondaryOperations")->isEnabled());
  test::screenshot(&parms(), "tsst_frmParms.png");
  settings().setManualPartsListOpen(false);
  // Displayed again because the button's enabled state is taken up when the screen opens.
  parms().Display();
  test::click(&parms(), "cmdSecondaryOperations");
  EXPECT_TRUE(secondary().Visible());
}

// Each caption of the two screens, at both frame sizes and in both languages, stands in a label
// tall enough for its font's ascent and descent, so that no descender ("(Use to adjust
// secondary locations)") is cut.
TEST_F(LocationSettingsTest, EveryCaptionHoldsItsDescendersAtBothFrameSizes) {
  // The resize is followed by processEvents so that the new size has taken effect before a screen
  // is placed and measured.
  for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
    station->parentForm().resize(size);
    QApplication::processEvents();
    for (bool english : {true, false}) {
      english ? station->SetEnglish() : station->SetSpanish();
      for (LocationSettingsScreen* s : std::initializer_list<LocationSettingsScreen*>{&notch(), &secondary()}) {
        const std::string at = s->name().toStdString() + "_" + std::to_string(size.width()) + "x" +
                               std::to_string(size.height()) + (english ? "_en" : "_es");
        SCOPED_TRACE(at);
        s->Display();
        QApplication::processEvents();
        for (QLabel* l : s->findChildren<QLabel*>()) {
          // Visibility is judged relative to the screen, so labels it hides are skipped, as are
          // empty ones, which have no text to cut.
          if (!l->isVisibleTo(s) || l->text().isEmpty()) continue;
          const QFontMetrics m(l->font());
          // contentsRect leaves out a label's own border: the boxed title, 495 twips or 33 pixels
          // tall, has 31 left inside a one-pixel frame.
          EXPECT_GE(l->contentsRect().height(), m.ascent() + m.descent())
              << l->objectName().toStdString() << ": " << l->text().toStdString();
        }
        test::screenshot(s, "tsst_" + at + ".png");
        // Closes the screen so that the next size or language starts with a fresh Display.
        test::click(s, "cmdCancel");
      }
    }
  }
}

}  // namespace
}  // namespace tsst::cutlist
