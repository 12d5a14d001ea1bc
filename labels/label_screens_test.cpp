// The label settings screen and the printer setup screen in a station over real copies of the
// delivered PrintLabels and Layout databases, driven as an operator would; labels print to the
// recording printer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QTest>
#include <map>

#include "config/config_store.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "labels/frm_cq_labels.h"
#include "labels/frm_print_setup.h"
#include "platform/fs/paths.h"
#include "platform/printing/recording_printer.h"
#include "platform/ui/font_dialog.h"
#include "platform/ui/frame.h"
#include "shell/parent_form.h"
#include "tests/support/labels_fixture.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst {
namespace {

namespace stdfs = std::filesystem;
using Strings = std::vector<std::string>;
using test::choose;
using test::click;

// Each test gets a built station whose two label screens share one label printer object, so what
// SAVE changes on a screen can be read back through labels. The tests compare three places: the
// database file (stored and dump), the settings in memory (memory and labels) and the widgets.
// SetUp gives the file and memory the same known state: printer state 1, ink-jet port 3, printing
// on.
class LabelScreensTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    ui::setTwipsPerPixel(15);
    // The station's screens over label settings that print to the recording printer.
    auto labelsOf = [this](Station& s) -> test::NotingLabelPrinter& {
      // Either screen's factory may run first, and the printer needs the station's services, so
      // the first call creates it and later calls return the same object. Two separate objects
      // would let a SAVE on one screen go unseen by the other.
      if (!labels)
        labels = std::make_unique<test::NotingLabelPrinter>(
            s.services(), [](long) { return std::string(); }, [this](const std::string& t) { loadErrors.push_back(t); },
            LabelPrinter::Calls{ApisOf(s).cutListRun, ApisOf(s).autoPusher, ApisOf(s).inkJet, s.runs()}, paper);
      return *labels;
    };
    options.screens[screen::frmCQLabels] = [labelsOf](Station& s) -> ui::Screen* {
      return new frmCQLabels(s.parentForm(), s.services(), labelsOf(s), s.notices());
    };
    options.screens[screen::frmPrintSetup] = [labelsOf](Station& s) -> ui::Screen* {
      return new frmPrintSetup(s.parentForm(), s.services(), labelsOf(s), s.notices(), ApisOf(s).inkJet);
    };
    // The factories must be in options.screens before this call, and station is used only after
    // it.
    build();
    station->parentForm().resize(1024, 768);
    station->parentForm().show();
    // The folder C:\Data that the program sees is the directory dataDir() names under the test
    // home. Both names must stay in step, or the databases copied below would not be the ones the
    // screens open.
    services().folders.useForTests("C:\\Data", false);
    services().units.useForTests(1, 1);
    settings().InitProfileDiagramSettings();
    stdfs::create_directories(dataDir());
    // The databases are fresh copies for each test, so a test may delete rows, add triggers or
    // remove the file without touching the delivered defaults.
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(), (dataDir() / "Layout.mdb").string()));
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "PrintLabelsDefaults.mdb").string(), printDb()));
    setting("PrinterState", "1");
    setting("InkJetPrinterPort", "3");
    setBool("PRINTLABELS", true);
    // Loads the rows just written into memory. It has to follow the setting calls, and labels is
    // dereferenced here, so a screen factory must have run by now.
    labels->GetPrintLabelInfo();
    // Drops the calls recorded during start-up, so that counts and the comparison with an empty
    // list see only what the test caused.
    calls.clear();
  }
  void TearDown() override {
    // The station goes first because its screens were given a reference to the printer in labels.
    // Resetting labels before that would leave the screens with a dangling reference while they
    // are torn down.
    StationTest::TearDown();
    labels.reset();
    ui::setTwipsPerPixel(0);
  }

  stdfs::path dataDir() const { return test::home() / "C/Data"; }
  std::string printDb() const { return (dataDir() / "PrintLabels.mdb").string(); }
  std::shared_ptr<db::Connection> open() { return db::Connection::open(printDb(), db::Origin::Own); }
  void exec(const std::string& sql) { open()->execute(sql); }
  void setting(const std::string& key, const std::string& text) {
    auto c = open();
    // Deleting before inserting leaves exactly one row for the key, whether or not the delivered
    // file had one. The new row names no FieldValueBool, just as setBool names no FieldText;
    // stored tells the two kinds apart by that null text.
    c->execute("DELETE FROM tblPrintSettings WHERE FieldName = ?", {key});
    c->execute("INSERT INTO tblPrintSettings (FieldName, FieldText) VALUES (?, ?)", {key, text});
  }
  void setBool(const std::string& key, bool on) {
    auto c = open();
    c->execute("DELETE FROM tblPrintSettings WHERE FieldName = ?", {key});
    c->execute("INSERT INTO tblPrintSettings (FieldName, FieldValueBool) VALUES (?, ?)", {key, on});
  }
  // A stored setting: its text, "true"/"false" for a check, "-" when the row is missing.
  std::string stored(const std::string& key) {
    auto rs = db::Recordset::query(open(), "SELECT FieldText, FieldValueBool FROM tblPrintSettings WHERE FieldName = ?", {key});
    if (rs.eof()) return "-";
    // A null FieldText marks a check setting, so the flag is read instead. A row with text is
    // returned as text even if it also holds a flag.
    return rs.value("FieldText").isNull() ? (rs.value("FieldValueBool").toBool() ? "true" : "false") : rs.text("FieldText");
  }
  // Every row of the print-settings file, for "nothing was written".
  Strings dump() {
    Strings out;
    for (const char* table : {"tblPrintFields", "tblSeparators", "tblPrintSettings"}) {
      auto rs = db::Recordset::query(open(), std::string("SELECT * FROM ") + table);
      for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Each line begins with its table's name, so equal rows in two tables stay distinct. The
        // rows come in the order the query yields them, with no sorting, so two dumps are equal
        // when neither the rows nor their order changed.
        std::string line = table;
        for (const auto& f : rs.fields()) line += "|" + rs.text(f.name);
        out.push_back(line);
      }
    }
    return out;
  }
  // A file that refuses every write of its named settings (as a read-only or locked one does).
  void refuseWrites() {
    // The triggers sit on tblPrintSettings alone, so writes to tblPrintFields and tblSeparators
    // still succeed. That lets a test see whether rows written before the refusal are taken back.
    // Deletes are not refused.
    for (const char* what : {"INSERT", "UPDATE"})
      exec(std::string("CREATE TRIGGER refuse") + what + " BEFORE " + what +
           " ON tblPrintSettings BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END");
  }

  frmCQLabels& cq() { return *station->screens().get<frmCQLabels>(screen::frmCQLabels); }
  frmPrintSetup& ps() { return *station->screens().get<frmPrintSetup>(screen::frmPrintSetup); }
  void openLabels() {
    station->DisplayScreen(screen::frmParms);
    click(&station->screens().at(screen::frmParms), "cmdLabels");
    // A failed ASSERT in a helper returns from the helper only; the test that called it runs on,
    // and its later checks may fail as a consequence.
    ASSERT_TRUE(cq().Visible());
  }
  void openPrinterSetup() {
    station->DisplayScreen(screen::frmSetup);
    click(&station->screens().at(screen::frmSetup), "cmdPrinter");
    ASSERT_TRUE(ps().Visible());
  }
  static void tick(QAbstractButton* b) {
    ASSERT_TRUE(b->isVisible());
    // The click lands near the left edge, over the indicator. Qt check boxes and radio buttons
    // react only on their indicator and caption, so a click in the middle of a wide one with a
    // short caption could miss.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
  }
  static void type(QLineEdit* box, const QString& text) {
    // The old text is removed by keys, as an operator would do it. With an empty text no further
    // key is sent and the box stays empty, which the "You must enter a value" cases depend on.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
  }
  static void typeInto(QComboBox* box, const QString& text) {
    ASSERT_TRUE(box->isEditable());
    // Typing into the combo's line edit allows entries the list does not offer, such as "3x" or
    // "barcode 39"; choose is used for picking a listed entry.
    type(box->lineEdit(), text);
  }
  static Strings entries(const QComboBox* box) {
    Strings out;
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
  }
  std::string queuedText() {
    return station->notices().queueWindow().control<QLabel>("Label1")->text().toStdString();
  }
  // Errors raised by a failing read or write are looked for here, while messages about a wrong
  // entry are looked for in queuedText.
  std::string redText() { return station->notices().redBox().Label1->text().toStdString(); }
  // The label settings SAVE changes, as one text.
  std::string memory() {
    // Two equal texts mean that none of the settings listed here changed. Image height, separators
    // and field names are not among them, so a test about those must check them itself. The
    // one-label choice comes from settings(), not from the label printer.
    LabelSettings& l = *labels;
    std::string out = vb::CStr(l.NotBeingUsedGapInches()) + "|" + std::to_string(l.OnScreenFontSize()) + "|" +
                      (settings().CQPrintOneLabel() ? "one" : "stacked") + "|" + (l.LabelPrintingEnabled() ? "on" : "off") +
                      "|" + (l.DimsAsFractions() ? "frac" : "dec") + "|" + std::to_string(l.InkJetLineCount()) + "|" +
                      std::to_string(l.InkJetPort()) + "|" + vb::CStr(l.InkJetHeadOffsetInches()) + "|" +
                      vb::CStr(l.InkJetLabelOffsetInches()) + "|" + std::to_string(l.CurrentPrinterState());
    for (int16_t i = 0; i < 2; ++i) {
      const auto& o = l.Object(i);
      out += "|" + o.PrinterObjectType + "," + vb::CStr(o.ObjectXOffset) + "," + vb::CStr(o.ObjectYOffset) + "," +
             std::to_string(o.QRCodeSize) + "," + std::to_string(o.QRCodeQuality) + "," + vb::CStr(o.ImageWidth) +
             "," + std::to_string(o.ObjectBarCodeFontSize) + "," + o.BarCodeFontName + "," +
             (o.BarCodeAsterisks ? "*" : "");
    }
    return out;
  }

  printing::RecordingPrinter paper;
  std::unique_ptr<test::NotingLabelPrinter> labels;
  Strings loadErrors;
};

// ---- The label settings screen ----

TEST_F(LabelScreensTest, LabelsOpenFromTheConfigurationScreenWithTheStoredPlacesAndAddMissingRows) {
  // These rows set up one case each: a field of the layout (3), the date and time (-1), an id
  // without a match (999), missing field rows (5 and 13), a separator with text, an empty one and
  // a missing one (15).
  exec("UPDATE tblPrintFields SET IDNum = 3 WHERE FieldNum = 0");
  exec("UPDATE tblPrintFields SET IDNum = -1 WHERE FieldNum = 1");
  exec("UPDATE tblPrintFields SET IDNum = 999 WHERE FieldNum = 2");  // no longer in the layout
  exec("DELETE FROM tblPrintFields WHERE FieldNum IN (5, 13)");
  exec("UPDATE tblSeparators SET SeparatorString = ' - ' WHERE SeparatorNum = 0");
  exec("UPDATE tblSeparators SET SeparatorString = '' WHERE SeparatorNum = 1");
  exec("DELETE FROM tblSeparators WHERE SeparatorNum = 15");
  openLabels();
  frmCQLabels& s = cq();
  EXPECT_EQ(s.Caption(), "Print Label Layout");
  const Strings list = entries(s.cmboPrintField[0]);
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ((Strings{list[0], list[1], list[2], list[29]}), (Strings{"EMPTY", "DATE/TIME", "SEQ", "USER FIELD 20"}));
  // Every field box offers the same list; only the selected entry differs.
  for (QComboBox* box : s.cmboPrintField) EXPECT_EQ(entries(box), list);
  EXPECT_EQ(s.cmboPrintField[0]->currentText(), "LENGTH");
  EXPECT_EQ(s.cmboPrintField[1]->currentText(), "DATE/TIME");
  EXPECT_EQ(s.cmboPrintField[2]->currentText(), "EMPTY");
  EXPECT_EQ(s.cmboPrintField[5]->currentText(), "EMPTY");
  EXPECT_EQ(s.txtSeparator[0]->text(), " - ");
  EXPECT_EQ(s.txtSeparator[1]->text(), "");
  // The result is a position in the list: -1 gives 1, where DATE/TIME stands, and an unknown id
  // gives 0, which is EMPTY.
  EXPECT_EQ(s.FindMatchNum(-1), 1);
  EXPECT_EQ(s.FindMatchNum(999), 0);
  // The text page shows first, its button yellow.
  EXPECT_TRUE(s.fraFields[0]->isVisible());
  EXPECT_FALSE(s.fraFields[1]->isVisible());
  EXPECT_EQ(ui::backColor(s.cmdLabelTypes[0]), ui::vbYellow);

  choose(s.cmboPrintField[4], "MATERIAL");
  // A separator box taken by a click is wholly selected: typing replaces its text.
  QTest::mouseClick(s.txtSeparator[0], Qt::LeftButton);
  QTest::keyClicks(s.txtSeparator[0], " / ");
  click(&s, "cmdUpdate");
  EXPECT_FALSE(s.Visible());
  auto fields = db::Recordset::query(open(), "SELECT FieldNum, IDNum FROM tblPrintFields ORDER BY FieldNum");
  Strings rows;
  for (fields.moveFirst(); !fields.eof(); fields.moveNext()) rows.push_back(fields.text("FieldNum") + "=" + fields.text("IDNum"));
  // What SAVE makes of the prepared rows: 0 and 1 keep their ids, 2 turns from 999 into 0 because
  // its box showed EMPTY, 4 takes the id of MATERIAL, and the deleted rows 5 and 13 are back with
  // 0.
  EXPECT_EQ(rows, (Strings{"0=3", "1=-1", "2=0", "3=0", "4=4", "5=0", "6=0", "7=0", "8=0", "9=0", "10=0", "11=0",
                           "12=0", "13=0"}));
  EXPECT_EQ(open()->scalar("SELECT count(*) FROM tblSeparators").toLong(), 16);
  // A separator left empty is stored as one blank, not as an empty string.
  EXPECT_EQ(open()->scalar("SELECT SeparatorString FROM tblSeparators WHERE SeparatorNum = 1").toText(), " ");
  EXPECT_EQ(open()->scalar("SELECT SeparatorString FROM tblSeparators WHERE SeparatorNum = 0").toText(), " / ");
  // SAVE reloaded the settings: the slots hold what the file now holds.
  ASSERT_GE(labels->LabelSeparators.size(), 2u);
  // Slots in memory are one ahead of the numbers in the file: separator 0 is found at index 1. The
  // 15 field names fit the same scheme, 14 fields behind one leading slot.
  EXPECT_EQ(labels->LabelSeparators[1], " / ");
  EXPECT_EQ(labels->LabelFieldNames.size(), 15u);

  // Reopened: the empty separator shows its single blank; back on the configuration screen.
  openLabels();
  EXPECT_EQ(cq().txtSeparator[1]->text(), " ");
  click(&cq(), "cmdCancel");
  EXPECT_TRUE(station->screens().at(screen::frmParms).Visible());
}

TEST_F(LabelScreensTest, ALayoutWithoutPrintableFieldsOffersEmptyAndDateTimeOnly) {
  db::Connection::open((dataDir() / "Layout.mdb").string(), db::Origin::Own)->execute("UPDATE tblLayout SET ValidPrintField = 0");
  openLabels();
  EXPECT_EQ(entries(cq().cmboPrintField[13]), (Strings{"EMPTY", "DATE/TIME"}));
}

TEST_F(LabelScreensTest, EachCheckMessageStopsSaveAndNothingIsWrittenOrTaken) {
  struct Case {
    const char* gap;
    const char* object2X;
    std::string message;
  };
  // Each case has a single wrong entry, so the expected message can come from that entry alone. In
  // the third case the gap of 2 passes and only Object 2 X is at fault.
  const Case cases[] = {
      {"-1", "0", "The value entered for NOT BEING USED Gap must be >= 0, Please re-enter."},
      {"", "0", "You must enter a value for NOT BEING USED Gap."},
      {"2", "x", "The value entered for Object 2 X can not be evaluated as a number. Please re-enter."},
  };
  for (const Case& c : cases) {
    openLabels();
    frmCQLabels& s = cq();
    const Strings before = dump();
    const std::string kept = memory();
    click(&s, "cmdLabelTypes_1");
    // A valid entry typed beside the wrong one. If SAVE took entries one by one as it checked
    // them, this 1.25 would show up in memory() although SAVE was stopped.
    type(s.txtBarCode1Offsets[0], "1.25");
    type(s.txtBarCode2Offsets[0], c.object2X);
    type(s.txtNoLabelGap, c.gap);
    click(&s, "cmdUpdate");
    EXPECT_EQ(queuedText(), c.message);
    EXPECT_TRUE(s.Visible());
    EXPECT_EQ(dump(), before);
    // Nothing typed was taken, not even the entries that passed: CANCEL leaves memory as it was.
    EXPECT_EQ(memory(), kept) << c.message;
    click(&s, "cmdCancel");
    EXPECT_EQ(memory(), kept);
    // Clears the message just read, so the next case finds its own message in the window and not
    // this one.
    station->notices().InitMessageQueue();
    station->notices().SetMessageShowing(false);
  }
}

TEST_F(LabelScreensTest, QrAndImageEntriesAreBroughtIntoRangeWhenSaved) {
  openLabels();
  frmCQLabels& s = cq();
  click(&s, "cmdLabelTypes_1");
  typeInto(s.cmboObject1, "QR Code");
  // Sizes and qualities are brought to the nearest allowed value: 7 becomes 5, 9 becomes 3 and -2
  // becomes 0. Of "3x" the leading number 3 is kept, while the width "abc" has none and becomes 0.
  typeInto(s.Combo1[0], "7");
  typeInto(s.Combo2[0], "9");
  typeInto(s.Combo1[1], "3x");
  typeInto(s.Combo2[1], "-2");
  type(s.txtImageWidth[0], "abc");
  type(s.txtImageHeight[0], "1.5");
  type(s.txtNoLabelGap, "0.75");
  click(&s, "cmdUpdate");
  ASSERT_FALSE(s.Visible());
  EXPECT_EQ(stored("QRCodeSize1"), "5");
  EXPECT_EQ(stored("QRCodeQuality1"), "3");
  EXPECT_EQ(stored("QRCodeSize2"), "3");
  EXPECT_EQ(stored("QRCodeQuality2"), "0");
  EXPECT_EQ(labels->Object(0).ImageWidth, 0);
  EXPECT_EQ(labels->Object(0).ImageHeight, 1.5);
  EXPECT_EQ(labels->Object(0).PrinterObjectType, "QR Code");
  EXPECT_EQ(labels->NotBeingUsedGap(), 0.75);
  EXPECT_EQ(labels->InkJetLineCount(), 2);
  openLabels();
  // The image height is shown with three decimals, the gap without padding: 1.5 comes back as
  // 1.500 but 0.75 stays 0.75.
  EXPECT_EQ(cq().txtImageHeight[0]->text(), "1.500");
  EXPECT_EQ(cq().Combo1[0]->currentText(), "5");
  EXPECT_EQ(cq().txtNoLabelGap->text(), "0.75");
}

TEST_F(LabelScreensTest, TheInkJetLookShowsTwoLinesAndSaveStillWritesEveryRow) {
  labels->SetPrinterState(2);
  // Row 9 belongs to a box that the ink-jet look hides. SAVE must put it back all the same, which
  // the count of 14 rows below proves.
  exec("DELETE FROM tblPrintFields WHERE FieldNum = 9");
  openLabels();
  frmCQLabels& s = cq();
  // Field box 5 is the last one shown and 6 the first one hidden, so these two lists check both
  // sides of the boundary.
  for (QWidget* w : std::initializer_list<QWidget*>{s.cmdLabelTypes[0], s.cmdLabelTypes[1], s.fraPrinterType0, s.lblLine[2],
                                                    s.txtSeparator[14], s.cmboPrintField[6], s.cmboPrintField[11],
                                                    s.txtSeparator[11]})
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  for (QWidget* w : std::initializer_list<QWidget*>{s.lblLine[1], s.txtSeparator[13], s.cmboPrintField[5]})
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
  // Not examined with the ink-jet printer: a gap that is no number does not stop SAVE.
  s.txtNoLabelGap->setText("abc");
  click(&s, "cmdUpdate");
  EXPECT_FALSE(s.Visible());
  EXPECT_EQ(open()->scalar("SELECT count(*) FROM tblPrintFields").toLong(), 14);
  EXPECT_EQ(stored("EVOLines"), "2");
}

TEST_F(LabelScreensTest, ThePrintQuantityFollowsTheStackingFeatureAndReachesConfigIniOnlyOnSaveConfig) {
  settings().setCQPrintOneLabel(false);
  // Writes config.ini with the stacked choice first, so that the text read next is a settled base
  // for the later comparisons.
  SaveConfig(services());
  const std::string ini = test::readText(*fs::mapPath(services().folders.ConfigIniPath()));
  openLabels();
  EXPECT_TRUE(cq().optPrintQty[1]->isChecked());
  click(&cq(), "cmdLabelTypes_0");
  tick(cq().optPrintQty[0]);
  click(&cq(), "cmdUpdate");
  EXPECT_TRUE(settings().CQPrintOneLabel());
  // SAVE on the screen changes the setting in memory only; the ini file stays the same text until
  // SaveConfig runs.
  EXPECT_EQ(test::readText(*fs::mapPath(services().folders.ConfigIniPath())), ini);
  SaveConfig(services());
  EXPECT_NE(test::readText(*fs::mapPath(services().folders.ConfigIniPath())), ini);

  // Stacking off: the pair is hidden and keeps its selection, and SAVE still sets the setting.
  settings().setStackedExtrusionsFeature(false);
  // Memory is set back to stacked while option 0 is still selected from the earlier visit. With
  // the feature off, opening the screen does not refresh the hidden pair, so SAVE takes option 0
  // and turns the setting to one label again.
  settings().setCQPrintOneLabel(false);
  openLabels();
  EXPECT_FALSE(cq().optPrintQty[0]->isVisible());
  EXPECT_FALSE(cq().lblStackNote->isVisible());
  click(&cq(), "cmdUpdate");
  EXPECT_TRUE(settings().CQPrintOneLabel());
}

TEST_F(LabelScreensTest, OptionFramesFollowTheTypeAndATypedTypeIsStoredAsItIs) {
  // Changed in memory, not in the file: the screen fills the object types from the label settings,
  // and this makes object 2 open as a QR code.
  labels->Object(1).PrinterObjectType = "QR Code";
  openLabels();
  frmCQLabels& s = cq();
  click(&s, "cmdLabelTypes_1");
  EXPECT_EQ(ui::backColor(s.cmdLabelTypes[1]), ui::vbYellow);
  // The filling selected field 13: object 2's frame shows.
  EXPECT_TRUE(s.frameQR[1]->isVisible());
  choose(s.cmboObject1, "Image");
  EXPECT_TRUE(s.frameImage[0]->isVisible());
  // Only the object last worked on shows its options. Choosing a type for object 1 therefore hides
  // the QR frame of object 2, though object 2 is still a QR code.
  EXPECT_FALSE(s.frameQR[1]->isVisible());
  EXPECT_TRUE(s.cmboProfileDiagramFileExtension[0]->isVisible());
  EXPECT_EQ(entries(s.cmboProfileDiagramFileExtension[0]), (Strings{"JPG", "BMP", "GIF", "WMF", "EMF", "ICO", "CUR", "DIB"}));
  tick(s.chkExtension[0]);
  EXPECT_FALSE(s.cmboProfileDiagramFileExtension[0]->isVisible());
  EXPECT_FALSE(s.control<QLabel>("lblFileExtension_0")->isVisible());
  typeInto(s.cmboObject1, "barcode 39");
  // The click takes the focus out of the combo, so the typed type is acted on. The lower-case
  // "barcode 39" matches no type with options, so no frame is shown, yet SAVE stores the text
  // exactly as typed.
  QTest::mouseClick(s.txtBarCode1Offsets[0], Qt::LeftButton);
  for (int i = 0; i < 2; ++i)
    for (QGroupBox* f : {s.frame39[i], s.frameQR[i], s.frameImage[i]}) EXPECT_FALSE(f->isVisible());
  choose(s.cmboObject2, "Barcode 39");
  EXPECT_TRUE(s.frame39[1]->isVisible());
  click(&s, "cmdUpdate");
  EXPECT_EQ(stored("PrinterObject1"), "barcode 39");
  EXPECT_EQ(stored("PrinterObject2"), "Barcode 39");
  EXPECT_TRUE(labels->Object(0).ImageFieldHasExtension);
}

TEST_F(LabelScreensTest, TheFontDialogOffersOurCodeFaceAndKeepsASizeOfSix) {
  ui::ScriptedFontDialogs fonts;
  labels->Object(0).BarCodeFontName = "39251";
  labels->Object(0).ObjectBarCodeFontSize = 24;
  openLabels();
  frmCQLabels& s = cq();
  click(&s, "cmdLabelTypes_1");
  choose(s.cmboObject1, "Barcode 39");
  EXPECT_EQ(s.lblBarCodeFontSize[0]->text(), "Barcode Font Size: 24");
  // The answer waits for the next dialog that opens. A dialog opened with no answer waiting counts
  // as cancelled, which the cmdFont_1 click further down relies on.
  fonts.answer(ui::FontChoice{"Courier", 6});
  click(&s, "cmdFont_0");
  ASSERT_EQ(fonts.requests().size(), 1u);
  EXPECT_EQ(fonts.requests()[0].name, "39251");
  EXPECT_EQ(fonts.requests()[0].size, 24);
  EXPECT_EQ(fonts.requests()[0].extraFamilies, (std::vector<std::string>{"39251"}));
  EXPECT_EQ(s.lblBarCodeFontName[0]->text(), "Barcode Font Name: Courier");
  EXPECT_EQ(s.lblBarCodeFontSize[0]->text(), "Barcode Font Size: 6");
  click(&s, "cmdUpdate");
  EXPECT_EQ(labels->Object(0).BarCodeFontName, "Courier");
  // The dialog's size of 6 was shown in the caption, but SAVE took only the name Courier and kept
  // the old size of 24.
  EXPECT_EQ(labels->Object(0).ObjectBarCodeFontSize, 24);

  // A size of 7 or more is stored; a cancelled dialog changes nothing.
  openLabels();
  fonts.answer(ui::FontChoice{"Arial", 12.4});
  click(&cq(), "cmdFont_0");
  click(&cq(), "cmdFont_1");  // cancelled
  EXPECT_EQ(cq().lblBarCodeFontName[1]->text().toStdString(), "Barcode Font Name: " + labels->Object(1).BarCodeFontName);
  click(&cq(), "cmdUpdate");
  // The dialog gives fractional sizes and the setting holds a whole number, so 12.4 is saved as
  // 12.
  EXPECT_EQ(labels->Object(0).ObjectBarCodeFontSize, 12);
  EXPECT_EQ(stored("BarCodeFontSize"), "12");

  // Chosen, then CANCEL: the next opening shows the saved font.
  openLabels();
  fonts.answer(ui::FontChoice{"Serif", 30});
  click(&cq(), "cmdFont_0");
  click(&cq(), "cmdCancel");
  openLabels();
  EXPECT_EQ(cq().lblBarCodeFontName[0]->text(), "Barcode Font Name: Arial");
  EXPECT_EQ(labels->Object(0).ObjectBarCodeFontSize, 12);
}

TEST_F(LabelScreensTest, ARefusedWriteKeepsTheFileMemoryAndScreen) {
  openLabels();
  frmCQLabels& s = cq();
  const Strings before = dump();
  const std::string kept = memory();
  // The file and memory are recorded before the triggers are added. The triggers are no rows, so
  // dump does not see them.
  refuseWrites();
  tick(s.chkPrintDimsAsFractions);
  // This change goes to tblPrintFields, which has no trigger. Its write succeeds and must be
  // undone when a settings row is refused.
  choose(s.cmboPrintField[0], "PART");
  type(s.txtNoLabelGap, "3");
  choose(s.cmboOnScreenFontSize, "20");
  click(&s, "cmdUpdate");
  EXPECT_TRUE(s.Visible());
  // Finding the text at position 0 makes this a test of how the message begins; the rest of it may
  // vary.
  EXPECT_EQ(redText().rfind("Error #: ", 0), 0u) << redText();
  EXPECT_NE(redText().find("readonly"), std::string::npos) << redText();
  EXPECT_EQ(dump(), before);  // the field rows written first went back too
  EXPECT_EQ(memory(), kept);
  click(&s, "cmdCancel");
  EXPECT_EQ(memory(), kept);
  EXPECT_FALSE(s.Visible());
}

TEST_F(LabelScreensTest, AFillingThatStopsShowsTheErrorAndSaveRefusesToWriteWhatItNeverFilled) {
  // Rows numbered beyond the screen's boxes are passed over; a font size beyond the list shows
  // as the nearest.
  exec("INSERT INTO tblPrintFields (FieldNum, IDNum) VALUES (20, 3)");
  exec("INSERT INTO tblSeparators (SeparatorNum, SeparatorString) VALUES (-1, 'x')");
  exec("UPDATE tblPrintFields SET IDNum = 5 WHERE FieldNum = 13");
  // The list ends at 28, so a size of 40 is shown as 28.
  labels->SetOnScreenFontSize(40);
  openLabels();
  EXPECT_EQ(cq().cmboOnScreenFontSize->currentText(), "28");
  EXPECT_EQ(cq().cmboPrintField[13]->currentText(), "PART");
  click(&cq(), "cmdCancel");

  // With the file gone, the next opening cannot read the settings. The screen still appears, with
  // an error, but its boxes were not filled from the file.
  stdfs::remove(printDb());
  const int before = static_cast<int>(station->notices().MessageQueue().size());
  openLabels();
  EXPECT_EQ(redText().rfind("GetSavedSettings, Error #: ", 0), 0u) << redText();
  EXPECT_TRUE(cq().Visible());
  click(&cq(), "cmdUpdate");
  EXPECT_TRUE(cq().Visible());
  // The message may still wait in the queue or may already be in the window, so both places are
  // counted.
  EXPECT_GT(static_cast<int>(station->notices().MessageQueue().size()) + (queuedText().empty() ? 0 : 1), before);
  EXPECT_NE(queuedText().find("could not be read"), std::string::npos) << queuedText();
  // Neither the failed reading nor the refused SAVE may leave a new file behind in place of the
  // missing one.
  EXPECT_FALSE(stdfs::exists(printDb()));
}

TEST_F(LabelScreensTest, TheScreensFollowTheFrameSize) {
  openLabels();
  openPrinterSetup();
  station->parentForm().resize(1100, 800);
  QApplication::processEvents();
  for (ui::Screen* s : std::initializer_list<ui::Screen*>{&cq(), &ps()}) {
    // Both screens are displayed again after the resize, since the checks below expect a layout
    // made for the new frame width.
    ps().Display();
    cq().Display();
    const double fw = station->parentForm().Width();
    EXPECT_EQ(s->Width(), fw - 400) << s->name().toStdString();
    const double frame3 = ui::geometryTw(s->control("Frame3")).left;
    // Frame3 must be centred. The tolerance of 15 twips is one pixel at the scale set in SetUp,
    // which allows for rounding to whole pixels.
    EXPECT_NEAR(frame3, (s->Width() - ui::geometryTw(s->control("Frame3")).width) / 2, 15);
    EXPECT_EQ(ui::geometryTw(s->control("Label6")).width, ui::geometryTw(s->control("Frame3")).width);
  }
}

// ---- The printer setup screen ----

TEST_F(LabelScreensTest, PrinterSetupOpensFromSetupWithDefaultsForMissingRows) {
  openPrinterSetup();
  frmPrintSetup& s = ps();
  EXPECT_EQ(s.cmboFontSize->currentText(), "10");
  EXPECT_EQ(s.cmboLeftMargin->currentText(), "0");
  EXPECT_EQ(s.cmboBlankLines->currentText(), "0");
  EXPECT_EQ(entries(s.cmboBlankLines), (Strings{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(s.cmdboInkJetSerialPort->currentText(), "3");
  // The button's index is the printer state: 1 from SetUp lights button 1. The frames are numbered
  // differently, fraPrinterType[1] being the one for state 2.
  EXPECT_EQ(ui::backColor(s.cmdPrinterType[1]), ui::vbGreen);
  EXPECT_TRUE(s.cmdTest->isVisible());
  EXPECT_FALSE(s.fraPrinterType[1]->isVisible());
  // The rows are changed behind the open screen. Cancelling and opening again shows that the
  // screen reads the file at each opening, and that a missing PRINTLABELS row counts as on.
  exec("DELETE FROM tblPrintSettings WHERE FieldName = 'PRINTLABELS'");
  setting("LEFTMARGIN", "7");
  click(&s, "cmdCancel");
  openPrinterSetup();
  EXPECT_TRUE(s.chkPrintLabels->isChecked());
  EXPECT_EQ(s.cmboLeftMargin->currentText(), "7");
  choose(s.cmboBlankLines, "2");
  tick(s.chkPrintLabels);
  click(&s, "cmdUpdate");
  EXPECT_FALSE(s.Visible());
  EXPECT_EQ((Strings{stored("FONTSIZE"), stored("LEFTMARGIN"), stored("BLANKLINES"), stored("PRINTLABELS"),
                     stored("PrinterState"), stored("InkJetPrinterPort")}),
            (Strings{"10", "7", "2", "false", "1", "3"}));
  EXPECT_EQ(labels->PaperBlankLines(), 2);
  EXPECT_FALSE(labels->LabelPrintingEnabled());
}

TEST_F(LabelScreensTest, ATypeButtonTakesEffectAtOnceAndCancelUndoesIt) {
  openPrinterSetup();
  frmPrintSetup& s = ps();
  const Strings before = dump();
  click(&s, "cmdPrinterType_2");
  // The click alone changes the printer state in memory, before any SAVE; the file is not touched,
  // as the last check of this test shows.
  EXPECT_TRUE(labels->InkJetPrinterSelected());
  EXPECT_EQ(ui::backColor(s.cmdPrinterType[2]), ui::vbGreen);
  EXPECT_EQ(ui::backColor(s.cmdPrinterType[1]), ui::vbButtonFace);
  EXPECT_TRUE(s.fraPrinterType[1]->isVisible());
  EXPECT_FALSE(s.fraPrinterType[0]->isVisible());
  click(&s, "cmdPrinterType_0");
  EXPECT_FALSE(s.fraPrinterType[1]->isVisible());
  EXPECT_FALSE(s.cmdTest->isVisible());
  click(&s, "cmdCancel");
  // CANCEL returns to the state held when the screen opened, 1, and not to the one before the last
  // click, which was 2.
  EXPECT_EQ(labels->CurrentPrinterState(), 1);
  EXPECT_EQ(dump(), before);
}

TEST_F(LabelScreensTest, OffsetsAreCheckedOnlyForTheInkJetPrinterInBothUnits) {
  // Paper printer: the boxes are neither checked nor stored; the gap in memory is.
  labels->SetNotBeingUsedGap(4.5);
  openPrinterSetup();
  type(ps().txtPrintHeadOff, "abc");
  click(&ps(), "cmdUpdate");
  EXPECT_FALSE(ps().Visible());
  EXPECT_EQ(stored("PrintNothingToleranceIn"), "4.5");
  EXPECT_EQ(stored("PrintHeadOffsetIn"), "-");

  struct Case {
    const char* head;
    const char* label;
    std::string message;
  };
  const Case cases[] = {{"", "1", "You must enter a value for PRINT HEAD OFFSET."},
                        {"2", "-1", "The value entered for LABEL OFFSET must be >= 0, Please re-enter."},
                        {"x", "1", "The value entered for PRINT HEAD OFFSET can not be evaluated as a number. Please re-enter."}};
  for (const Case& c : cases) {
    openPrinterSetup();
    click(&ps(), "cmdPrinterType_2");
    // Taken after the type button, because that click already changes the printer state. Taken
    // earlier, the comparison after SAVE would fail for that reason alone.
    const std::string kept = memory();
    const Strings before = dump();
    type(ps().txtPrintHeadOff, c.head);
    type(ps().txtLabelOffset, c.label);
    click(&ps(), "cmdUpdate");
    EXPECT_EQ(queuedText(), c.message);
    EXPECT_TRUE(ps().Visible());
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(memory(), kept) << c.message;
    // CANCEL also puts the printer state back to 1, so each case starts from the paper printer and
    // has to choose the ink-jet one itself.
    click(&ps(), "cmdCancel");
    station->notices().InitMessageQueue();
    station->notices().SetMessageShowing(false);
  }

  // Millimetres: 6 inches shows as 152.4 and is stored unchanged as 6; 0 is accepted.
  services().units.useForTests(1, 25.4);
  labels->SetInkJetHeadOffsetInches(6);
  labels->SetPrinterState(2);
  openPrinterSetup();
  // 6 inches times 25.4 gives 152.4. SAVE must turn this back into exactly 6, with no rounding
  // remainder in the stored text.
  EXPECT_EQ(ps().txtPrintHeadOff->text(), "152.4");
  // The operator is back in the frame after the messages' window; taking the focus selects all.
  ps().window()->activateWindow();
  QApplication::processEvents();
  QTest::mouseClick(ps().txtLabelOffset, Qt::LeftButton);
  // No delete key is sent: the old text goes only because taking the focus selected it. Otherwise
  // the 0 would be added to the old text.
  QTest::keyClicks(ps().txtLabelOffset, "0");
  click(&ps(), "cmdUpdate");
  EXPECT_FALSE(ps().Visible());
  EXPECT_EQ(stored("PrintHeadOffsetIn"), "6");
  EXPECT_EQ(stored("InkLabelOffsetIn"), "0");
  EXPECT_EQ(stored("PrintNothingToleranceIn"), "4.5");  // not written this time
}

TEST_F(LabelScreensTest, TheInkJetPrinterIsToldOnlyWhenItIsChosenAndItsSelectionOrPortChanged) {
  struct Case {
    long state;
    const char* port;
    bool told;
  };
  // The opening state is the one saved. Port 3 to 4 with the ink-jet printer chosen is told, the
  // same change with the paper printer is stored but not told, and an unchanged port is not told.
  const Case cases[] = {{2, "4", true}, {1, "4", false}, {2, "3", false}};
  for (const Case& c : cases) {
    labels->SetPrinterState(c.state);
    labels->SetInkJetPort(3);
    // File and memory are set alike before each case, since the case before may have left port 4
    // in both.
    setting("PrinterState", std::to_string(c.state));
    setting("InkJetPrinterPort", "3");
    calls.clear();
    openPrinterSetup();
    choose(ps().cmdboInkJetSerialPort, c.port);
    click(&ps(), "cmdUpdate");
    EXPECT_EQ(stored("InkJetPrinterPort"), c.port);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnInkJetSettingsChanged"), c.told ? 1 : 0) << c.state << c.port;
  }
  // Chosen now after another printer at opening: told with the port unchanged.
  labels->SetPrinterState(1);
  calls.clear();
  openPrinterSetup();
  click(&ps(), "cmdPrinterType_2");
  click(&ps(), "cmdUpdate");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnInkJetSettingsChanged"), 1);
}

TEST_F(LabelScreensTest, SaveStoresThePortHeldInMemoryEvenOutsideTheList) {
  for (int port : {7, 25}) {
    // Memory and file now disagree on purpose. The box must show the port from memory, and saving
    // with nothing touched must bring the file into line with it.
    labels->SetInkJetPort(port);  // found by the start-up's search, never stored
    openPrinterSetup();
    EXPECT_EQ(ps().cmdboInkJetSerialPort->currentText().toInt(), port);
    QTest::keyClick(&ps(), Qt::Key_Escape);  // Esc saves
    EXPECT_FALSE(ps().Visible());
    EXPECT_EQ(stored("InkJetPrinterPort"), std::to_string(port));
    EXPECT_EQ(labels->InkJetPort(), port);
  }
}

TEST_F(LabelScreensTest, TheTestPrintUsesTheSettingsInMemoryAndInkJetOpensItsScreen) {
  openPrinterSetup();
  choose(ps().cmboFontSize, "30");  // not saved: the test print does not use it
  click(&ps(), "cmdTest");
  ASSERT_EQ(paper.ended.size(), 1u);
  // Joins all entries of the printed page into one text, which the searches below use and which is
  // shown when one of them fails.
  const std::string page = [&] {
    std::string t;
    for (const auto& e : paper.ended[0]) t += e + "\n";
    return t;
  }();
  EXPECT_NE(page.find("TalaStop Test Print 1"), std::string::npos) << page;
  EXPECT_NE(page.find("TalaStop Print Line 2"), std::string::npos) << page;
  EXPECT_NE(page.find("TalaStop Test Print 4"), std::string::npos) << page;
  EXPECT_EQ(page.find(" 30:"), std::string::npos) << page;

  // Printing off in memory: nothing, whatever the box on the screen shows.
  labels->SetLabelPrintingEnabled(false);
  ASSERT_TRUE(ps().chkPrintLabels->isChecked());
  click(&ps(), "cmdTest");
  EXPECT_EQ(paper.ended.size(), 1u);

  click(&ps(), "cmdPrinterType_2");
  click(&ps(), "cmdInkJet");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "frmEvolutionPrinter.Display"), 1);
  EXPECT_TRUE(ps().Visible());
}

TEST_F(LabelScreensTest, APrinterSetupWriteTheFileRefusesKeepsFileMemoryAndScreen) {
  openPrinterSetup();
  click(&ps(), "cmdPrinterType_2");
  // Includes the ink-jet state chosen by the click. The refused SAVE must leave that state in
  // place; only the CANCEL at the end returns it to 1.
  const std::string kept = memory();
  const Strings before = dump();
  refuseWrites();
  // A changed port with the ink-jet printer chosen would be told to that printer after a
  // successful SAVE. The empty call list at the end proves that a refused one tells it nothing.
  choose(ps().cmdboInkJetSerialPort, "9");
  type(ps().txtPrintHeadOff, "2");
  click(&ps(), "cmdUpdate");
  EXPECT_TRUE(ps().Visible());
  EXPECT_EQ(redText().rfind("Error #: ", 0), 0u) << redText();
  EXPECT_EQ(dump(), before);
  EXPECT_EQ(memory(), kept);
  click(&ps(), "cmdCancel");
  EXPECT_EQ(labels->CurrentPrinterState(), 1);
  EXPECT_EQ(calls, Strings{});
}

// The controls on the borderless frame: every pixel of the frame that no control covers is of
// one colour, its background, so that no line runs behind them.
std::vector<std::string> StrayPixels(ui::Screen& s, QWidget* frame) {
  // Image pixels and widget coordinates are used as one scale here, which holds at a device pixel
  // ratio of 1.
  const QImage shot = s.grab().toImage();
  const QRect area(frame->mapTo(&s, QPoint(0, 0)), frame->size());
  QRegion controls;
  // Direct children are enough, because Qt clips deeper ones to their parent's rectangle. Hidden
  // children are left out, so a line behind a hidden control is still found.
  for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisibleTo(&s)) controls += QRect(w->mapTo(&s, QPoint(0, 0)), w->size());
  std::map<QRgb, int> count;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (!controls.contains(QPoint(x, y))) ++count[shot.pixel(x, y)];
  // The commonest uncovered colour counts as the background, so no fixed colour is needed. A
  // border line has far fewer pixels than the area it encloses and so ends up among the strays.
  QRgb background = 0;
  int most = 0;
  for (const auto& [rgb, n] : count)
    if (n > most) most = n, background = rgb;
  // Holds at most five positions, measured from the frame's top left corner: "0,0" is its first
  // pixel. That is enough to find a line without flooding the failure text.
  std::vector<std::string> stray;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (!controls.contains(QPoint(x, y)) && shot.pixel(x, y) != background && stray.size() < 5)
        stray.push_back(std::to_string(x - area.left()) + "," + std::to_string(y - area.top()));
  return stray;
}

// Printer Setup and Cutqueue Label Setup at both frame sizes, in both languages, for paper and
// for the ink-jet printer: the outer frame draws no line (none behind SAVE and CANCEL), and every
// control of the printer's frame lies below that frame's caption and top border.
TEST_F(LabelScreensTest, TheFramesLinesStandClearOfTheirControlsAtBothFrameSizes) {
  for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
    station->parentForm().resize(size);
    QApplication::processEvents();
    for (bool english : {true, false}) {
      english ? station->SetEnglish() : station->SetSpanish();
      for (long state : {1L, 2L}) {
        // Names the combination in failure messages and picture files, for example
        // 1024x768_paper_en. Each of the eight combinations needs its own name, or its pictures
        // would overwrite another's.
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                               (state == 1 ? "_paper" : "_inkjet") + (english ? "_en" : "_es");
        SCOPED_TRACE(at);
        labels->SetPrinterState(state);
        openPrinterSetup();
        QApplication::processEvents();
        EXPECT_EQ(StrayPixels(ps(), ps().Frame3), std::vector<std::string>{});
        // States 1 and 2 map to frames 0 and 1: the paper frame and the ink-jet frame.
        QGroupBox* f = ps().fraPrinterType[state - 1];
        ASSERT_TRUE(f->isVisible());
        for (QWidget* w : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
          if (w->isVisibleTo(f)) {
            EXPECT_GE(w->y(), f->contentsRect().top()) << w->objectName().toStdString();
          }
        }
        test::screenshot(&ps(), "tsst_frmPrintSetup_" + at + ".png");
        click(&ps(), "cmdCancel");
        openLabels();
        QApplication::processEvents();
        EXPECT_EQ(StrayPixels(cq(), cq().Frame3), std::vector<std::string>{});
        test::screenshot(&cq(), "tsst_frmCQLabels_" + at + ".png");
        click(&cq(), "cmdCancel");
      }
    }
  }
}

// The label screens show each caption whole for paper and for the ink-jet printer, in both
// languages.
TEST_F(LabelScreensTest, CaptionsFitInBothLanguages) {
  for (bool english : {true, false}) {
    english ? station->SetEnglish() : station->SetSpanish();
    const std::string tag = english ? "_en" : "_es";
    // The tag keeps the pictures of the two languages apart, for example
    // tsst_frmCQLabels_paper_text_en.png.
    auto fits = [&](QWidget* w, const std::string& shot) { test::ExpectCaptionsFit(w, "tsst_" + shot + tag + ".png"); };
    for (long state : {1L, 2L}) {
      labels->SetPrinterState(state);
      labels->Object(0).PrinterObjectType = "Barcode 39";
      openLabels();
      // With the paper printer the screen has a text page and an object page, so both are checked.
      // The ink-jet look hides the page buttons and needs one check.
      if (state == 1) {
        fits(&cq(), "frmCQLabels_paper_text");
        click(&cq(), "cmdLabelTypes_1");
        // Opening the screen leaves object 2's options in front. Choosing the type again brings up
        // object 1's barcode frame, so its captions are measured too.
        choose(cq().cmboObject1, "Barcode 39");
        fits(&cq(), "frmCQLabels_paper_objects");
      } else {
        fits(&cq(), "frmCQLabels_inkjet");
      }
      click(&cq(), "cmdCancel");
      openPrinterSetup();
      fits(&ps(), state == 1 ? "frmPrintSetup_paper" : "frmPrintSetup_inkjet");
      click(&ps(), "cmdCancel");
    }
  }
}

}  // namespace
}  // namespace tsst
