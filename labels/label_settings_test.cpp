/*
 * Checks the label settings against real database files: the defaults, rounding and bounds of a
 * load, where a failing load stops, what a save writes and what it leaves alone. A test puts rows
 * into the settings or layout tables, calls GetPrintLabelInfo or SavePrintLabelInfo, and then
 * looks at the accessors, the stored rows and the noted error texts. The settings table starts out
 * empty, so the rows a test adds are the whole of its stored settings.
 */
#include "labels/label_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "config/services.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"
#include "tests/support/vb_error.h"

namespace tsst {
namespace {

// Label settings over a fresh copy of the delivered print-settings database, with a layout of
// two print fields (IDNum 1 LENGTH, 2 WIDTH), inches shown, and the red box noted.
class LabelSettingsTest : public ::testing::Test {
 protected:
  // The folder must be set before dbPath is asked for, since the path derives from it, and the
  // directory must exist before the copy. Equal unit figures of 1000 make a shown distance the
  // same number as its inches.
  void SetUp() override {
    services.folders.useForTests("C:\\Data", false);
    services.units.useForTests(1000, 1000);
    std::filesystem::create_directories(*fs::mapPath("C:\\Data"));
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "PrintLabelsDefaults.mdb").string(), dbPath()));
  }

  std::string dbPath() const { return fs::mapPath(services.folders.PrintLabelsDbPath())->string(); }
  // Opens a new connection at each call, so a read through it sees what has been committed to the
  // file.
  std::shared_ptr<db::Connection> open() { return db::Connection::open(dbPath(), db::Origin::Own); }
  void exec(const std::string& sql, const std::vector<db::Value>& params = {}) {
    open()->execute(sql, params);
  }
  // Adds a row without looking for one that is there, so a second call for the same key makes a
  // duplicate.
  void setText(const std::string& key, const db::Value& text) {
    exec("INSERT INTO tblPrintSettings (FieldName, FieldText) VALUES (?, ?)", {key, text});
  }
  void setBool(const std::string& key, const db::Value& value) {
    exec("INSERT INTO tblPrintSettings (FieldName, FieldValueBool) VALUES (?, ?)", {key, value});
  }
  // Every row of tblPrintSettings in the table's order: key, text, Boolean.
  std::vector<std::tuple<std::string, db::Value, db::Value>> rows() {
    std::vector<std::tuple<std::string, db::Value, db::Value>> out;
    // Ordering by rowid gives the order of insertion here, which lets a test check where a save
    // put its rows.
    auto rs = db::Recordset::query(open(), "SELECT FieldName, FieldText, FieldValueBool FROM tblPrintSettings ORDER BY rowid");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
      out.emplace_back(rs.text("FieldName"), rs.stored("FieldText"), rs.stored("FieldValueBool"));
    return out;
  }

  // Declared before settings, which holds a reference to it: members are built in this order and
  // destroyed in reverse.
  Services services;
  std::vector<std::string> red;
  LabelSettings settings{services,
                         [](long id) -> std::string {
                           static const std::map<long, std::string> layout = {{1, "LENGTH"}, {2, "WIDTH"}};
                           auto it = layout.find(id);
                           return it == layout.end() ? std::string() : it->second;
                         },
                         [this](const std::string& t) { red.push_back(t); }};
};

// State 0 alone does not raise the no-printer flag; SetPrinterState does. Until a load or a direct
// call runs it, the three flags are false together.
TEST_F(LabelSettingsTest, BeforeAnyLoadEverythingIsEmptyAndNoPrinterFlagIsSet) {
  EXPECT_EQ(settings.CurrentPrinterState(), 0);
  EXPECT_FALSE(settings.NoPrinterSelected());
  EXPECT_FALSE(settings.PaperPrinterSelected());
  EXPECT_FALSE(settings.InkJetPrinterSelected());
  EXPECT_FALSE(settings.LabelPrintingEnabled());
  EXPECT_EQ(settings.PaperFontName(), "");
  EXPECT_TRUE(settings.LabelFieldNames.empty());
  EXPECT_TRUE(settings.LabelSeparators.empty());
}

// The fields start at zero, false or empty, so the other values seen here can only come from the
// load's defaults.
TEST_F(LabelSettingsTest, AnEmptySettingsTableLoadsEveryDefault) {
  settings.GetPrintLabelInfo();
  EXPECT_TRUE(red.empty());
  EXPECT_EQ(settings.PaperFontSize(), 12);
  EXPECT_EQ(settings.PaperFontName(), "Arial");
  EXPECT_EQ(settings.OnScreenFontSize(), 14);
  EXPECT_EQ(services.settings.OnScreenLabelFontSize(), 14);
  EXPECT_EQ(settings.PaperLeftMargin(), 0);
  EXPECT_EQ(settings.PaperMarginSpaces(), "");
  EXPECT_EQ(settings.PaperBlankLines(), 0);
  EXPECT_EQ(settings.CurrentPrinterState(), 0);
  EXPECT_TRUE(settings.NoPrinterSelected());
  EXPECT_EQ(settings.InkJetPort(), 1);
  EXPECT_TRUE(settings.LabelPrintingEnabled());
  EXPECT_FALSE(settings.DimsAsFractions());
  EXPECT_DOUBLE_EQ(settings.NotBeingUsedGapInches(), 4.0);
  EXPECT_DOUBLE_EQ(settings.InkJetHeadOffsetInches(), 6.0);
  EXPECT_DOUBLE_EQ(settings.InkJetLabelOffsetInches(), 0.75);
  EXPECT_EQ(settings.InkJetLineCount(), 2);
  for (int16_t i : {0, 1}) {
    const auto& o = settings.Object(i);
    EXPECT_EQ(o.PrinterObjectType, "Barcode 39");
    EXPECT_DOUBLE_EQ(o.ObjectXOffset, 1.0);
    EXPECT_DOUBLE_EQ(o.ObjectYOffset, 1.0);
    EXPECT_EQ(o.BarCodeFontName, "39251");
    EXPECT_EQ(o.ObjectBarCodeFontSize, 11);
    EXPECT_TRUE(o.BarCodeAsterisks && o.BarCodeUppercase && o.BarCodeSpaceToComma);
    EXPECT_EQ(o.QRCodeSize, 2);
    EXPECT_EQ(o.QRCodeQuality, 2);
    EXPECT_FALSE(o.ImageFieldHasExtension);
    EXPECT_EQ(o.ImageExtension, "BMP");
    EXPECT_DOUBLE_EQ(o.ImageWidth, 0.75);
    EXPECT_DOUBLE_EQ(o.ImageHeight, 0.75);
  }
  // The delivered layout has 14 field rows and 16 separators; the empty element 0 makes that 15
  // and 17.
  ASSERT_EQ(settings.LabelFieldNames.size(), 15u);
  EXPECT_EQ(settings.LabelFieldNames[0], "");
  for (size_t k = 1; k < 15; ++k) EXPECT_EQ(settings.LabelFieldNames[k], "EMPTY");
  ASSERT_EQ(settings.LabelSeparators.size(), 17u);
  for (size_t k = 1; k < 17; ++k) EXPECT_EQ(settings.LabelSeparators[k], " ");
}

// Qualifying rules, rounding and bounds of the whole-number keys.
TEST_F(LabelSettingsTest, WholeNumbersAreRoundedHalfEvenBoundedOrDefaulted) {
  struct Case {
    const char* key;
    db::Value text;
    std::function<long(LabelSettings&)> read;
    long expected;
  };
  auto fontSize = [](LabelSettings& s) { return s.PaperFontSize(); };
  auto printer = [](LabelSettings& s) { return s.CurrentPrinterState(); };
  // A value below the least is raised, one above the most is lowered, and a text that is no number
  // gives the default. QRCodeSize1 has no bounds, so 9 stays, and EVOLines gives 2 whatever its
  // row says.
  const std::vector<Case> cases = {
      {"FONTSIZE", "4", fontSize, 6},
      {"FONTSIZE", "abc", fontSize, 12},
      {"FONTSIZE", "", fontSize, 12},
      {"FONTSIZE", db::Value(), fontSize, 12},
      {"FONTSIZE", "12.5", fontSize, 12},
      {"FONTSIZE", "13.5", fontSize, 14},
      {"ONSCREENFONTSIZE", "6", [](LabelSettings& s) { return long{s.OnScreenFontSize()}; }, 8},
      {"PrinterState", "7", printer, 2},
      {"PrinterState", "-3", printer, 0},
      {"PrinterState", "1", printer, 1},
      {"InkJetPrinterPort", "x", [](LabelSettings& s) { return long{s.InkJetPort()}; }, 1},
      {"QRCodeSize1", "9", [](LabelSettings& s) { return long{s.Object(0).QRCodeSize}; }, 9},
      {"EVOLines", "1", [](LabelSettings& s) { return s.InkJetLineCount(); }, 2},
      {"BarCodeFontSize2", "3", [](LabelSettings& s) { return long{s.Object(1).ObjectBarCodeFontSize}; }, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.text.toText());
    // The first row of a key counts, so one left from the case before would hide a new one for the
    // same key.
    exec("DELETE FROM tblPrintSettings");
    setText(c.key, c.text);
    // A former port other than 1 shows that an unreadable row gives 1 and does not leave the 9.
    settings.SetInkJetPort(9);
    settings.GetPrintLabelInfo();
    EXPECT_TRUE(red.empty());
    EXPECT_EQ(c.read(settings), c.expected);
  }
}

TEST_F(LabelSettingsTest, TextsBooleansAndTheMarginLoadAsGiven) {
  setText("FONTNAME", "Courier New");
  // Empty text counts as no value, so the default 39251 is expected below.
  setText("BarCodeFont", "");
  setText("PrinterObject1", "Sticker");
  setText("LEFTMARGIN", "3");
  // The row is there but null, which gives false although a missing row would give true.
  setBool("PRINTLABELS", db::Value());
  setBool("PrtDimsAsFractions", -1);
  setText("ImageWidth1", "1.25");
  settings.GetPrintLabelInfo();
  EXPECT_EQ(settings.PaperFontName(), "Courier New");
  EXPECT_EQ(settings.Object(0).BarCodeFontName, "39251");
  EXPECT_EQ(settings.Object(0).PrinterObjectType, "Sticker");
  EXPECT_EQ(settings.Object(1).PrinterObjectType, "Barcode 39");
  EXPECT_EQ(settings.PaperMarginSpaces(), "   ");
  EXPECT_FALSE(settings.LabelPrintingEnabled());
  EXPECT_TRUE(settings.DimsAsFractions());
  EXPECT_DOUBLE_EQ(settings.Object(1).ImageWidth, 1.25);
}

// A negative margin gives no spaces; a huge one builds at most the setup screen's largest
// entry, while the number read is kept for the next save.
TEST_F(LabelSettingsTest, TheMarginSpacesStayWithinTheSetupScreensRange) {
  // 100 stands on the edge of the cut. 2000000000 lies under the 32-bit limit of 2147483647, so it
  // loads without Overflow.
  for (auto [text, spaces, kept] : {std::tuple{"-2", 0, -2}, std::tuple{"100", 100, 100},
                                    std::tuple{"2000000000", 100, 2000000000}}) {
    SCOPED_TRACE(text);
    exec("DELETE FROM tblPrintSettings");
    setText("LEFTMARGIN", text);
    settings.GetPrintLabelInfo();
    EXPECT_EQ(settings.PaperMarginSpaces(), std::string(static_cast<size_t>(spaces), ' '));
    EXPECT_EQ(settings.PaperLeftMargin(), kept);
  }
}

// Row order decides between duplicates: 20 was added first, so 30 is not used.
TEST_F(LabelSettingsTest, TheFirstRowOfADuplicatedKeyCounts) {
  setText("FONTSIZE", "20");
  setText("fontsize", "30");
  settings.GetPrintLabelInfo();
  EXPECT_EQ(settings.PaperFontSize(), 20);
}

// 10000000000 is numeric but exceeds 32 bits, so CLng raises error 6 while ONSCREENFONTSIZE is
// read. FONTSIZE and FONTNAME come before it in the key table; LEFTMARGIN, BLANKLINES and
// PRINTLABELS come after it.
TEST_F(LabelSettingsTest, AWholeNumberBeyondItsRangeStopsTheLoadWhereItIs) {
  setText("ONSCREENFONTSIZE", "10000000000");
  setText("BLANKLINES", "3");
  settings.GetPrintLabelInfo();
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].rfind("GetPrintLabelInfo Error #: 6, ", 0), 0u) << red[0];
  EXPECT_EQ(settings.PaperFontName(), "Arial");  // loaded before the failure
  EXPECT_EQ(settings.OnScreenFontSize(), 0);     // kept its former value
  EXPECT_EQ(settings.PaperBlankLines(), 0);      // never reached
  EXPECT_FALSE(settings.LabelPrintingEnabled());
}

// Opening must fail and not create an empty file. It is the load's first step, so the settings
// keep the zeros they started with.
TEST_F(LabelSettingsTest, AMissingDatabaseIsReportedAndChangesNothing) {
  std::filesystem::remove(dbPath());
  settings.GetPrintLabelInfo();
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].rfind("GetPrintLabelInfo Error #: ", 0), 0u);
  EXPECT_EQ(settings.PaperFontSize(), 0);
}

TEST_F(LabelSettingsTest, FieldSlotsArePlacedByPositionWithTheirNames) {
  exec("DELETE FROM tblPrintFields");
  // Added out of order and with no slot 1. Sorted by FieldNum the slots are 0, 2, 3, 4, 5, 6, and
  // position counts: slot 2 is the second row and fills element 2. The ids -7 and 99 have no name
  // and give empty elements.
  const std::vector<std::pair<int, int>> slots = {{5, -7}, {0, 1}, {2, 2}, {3, 0}, {4, -1}, {6, 99}};
  for (auto [slot, id] : slots)
    exec("INSERT INTO tblPrintFields (FieldNum, IDNum) VALUES (?, ?)", {slot, id});
  settings.GetPrintLabelInfo();
  EXPECT_EQ(settings.LabelFieldNames,
            (std::vector<std::string>{"", "LENGTH", "WIDTH", "EMPTY", "DATE/TIME", "", ""}));
}

// Rows 0 and 1 are placed before row 2 raises, which gives the empty element and two names. The
// separators load after the fields, so their list has not been started.
TEST_F(LabelSettingsTest, ANullFieldIdStopsTheLoadAfterTheSlotsBeforeIt) {
  exec("UPDATE tblPrintFields SET IDNum = NULL WHERE FieldNum = 2");
  settings.GetPrintLabelInfo();
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(settings.LabelFieldNames, (std::vector<std::string>{"", "EMPTY", "EMPTY"}));
  EXPECT_TRUE(settings.LabelSeparators.empty());
}

// Numbers 0 to 11 remain, and the empty element in front makes 13. Separator number n stands at
// element n + 1, so the dash of number 2 is at 3.
TEST_F(LabelSettingsTest, SeparatorsLoadWithSpacesForEmptyAndATwelveRowTableGivesTwelve) {
  exec("DELETE FROM tblSeparators WHERE SeparatorNum > 11");
  exec("UPDATE tblSeparators SET SeparatorString = NULL WHERE SeparatorNum = 0");
  exec("UPDATE tblSeparators SET SeparatorString = '' WHERE SeparatorNum = 1");
  exec("UPDATE tblSeparators SET SeparatorString = '-' WHERE SeparatorNum = 2");
  settings.GetPrintLabelInfo();
  ASSERT_EQ(settings.LabelSeparators.size(), 13u);
  EXPECT_EQ(settings.LabelSeparators[1], " ");
  EXPECT_EQ(settings.LabelSeparators[2], " ");
  EXPECT_EQ(settings.LabelSeparators[3], "-");
}

TEST_F(LabelSettingsTest, DistancesShowInDisplayUnitsAndStayInInches) {
  settings.GetPrintLabelInfo();
  EXPECT_DOUBLE_EQ(settings.NotBeingUsedGap(), 4.0);
  // With this factor 4 inches show as 4 * 25.4 = 101.6 and 6 inches as 152.4. No new load is
  // needed, since the inches held do not change.
  services.units.useForTests(1000.0 / 25.4, 1000);  // millimetres shown
  EXPECT_DOUBLE_EQ(settings.NotBeingUsedGap(), 101.6);
  EXPECT_DOUBLE_EQ(settings.InkJetHeadOffset(), 152.4);
  settings.SetNotBeingUsedGap(25.4);
  EXPECT_DOUBLE_EQ(settings.NotBeingUsedGapInches(), 1.0);
  settings.SetInkJetLabelOffset(50.8);
  EXPECT_DOUBLE_EQ(settings.InkJetLabelOffsetInches(), 2.0);
}

// 0, 5 and -1 raise the same flag, yet the number is kept as given: the limit of 0 to 2 belongs to
// the load and not to this setter.
TEST_F(LabelSettingsTest, SetPrinterStateSetsTheThreeFlags) {
  struct Case {
    long state;
    bool none, paper, inkJet;
  };
  for (const Case& c : {Case{1, false, true, false}, Case{2, false, false, true},
                        Case{0, true, false, false}, Case{5, true, false, false},
                        Case{-1, true, false, false}}) {
    SCOPED_TRACE(c.state);
    settings.SetPrinterState(c.state);
    EXPECT_EQ(settings.CurrentPrinterState(), c.state);
    EXPECT_EQ(settings.NoPrinterSelected(), c.none);
    EXPECT_EQ(settings.PaperPrinterSelected(), c.paper);
    EXPECT_EQ(settings.InkJetPrinterSelected(), c.inkJet);
  }
}

TEST_F(LabelSettingsTest, SetPrinterFontWithNoPrinterReturnsQuietly) {
  EXPECT_NO_THROW(settings.SetPrinterFont("Arial"));
  EXPECT_TRUE(red.empty());
}

// The values differ from the defaults, so a key that is not saved shows up after a reload. They
// are spread over objects 0 and 1, so a mixed-up index shows too. Call this after a load, which
// would otherwise overwrite the changes.
void changeEverything(LabelSettings& s) {
  s.SetOnScreenFontSize(18);
  s.SetLabelPrintingEnabled(false);
  s.SetDimsAsFractions(true);
  s.SetPrinterState(2);
  s.SetInkJetPort(4);
  s.SetNotBeingUsedGap(2.5);
  s.SetInkJetHeadOffset(0.1);
  s.SetInkJetLabelOffset(1.0 / 3.0);
  s.Object(1).PrinterObjectType = "QR Code";
  s.Object(0).ObjectXOffset = 1.5;
  s.Object(1).ObjectBarCodeFontSize = 9;
  s.Object(0).BarCodeAsterisks = false;
  s.Object(1).QRCodeQuality = 3;
  s.Object(0).ImageExtension = "png";
  s.Object(1).ImageHeight = 2.125;
}

TEST_F(LabelSettingsTest, ASaveThenALoadGivesBackTheSettings) {
  settings.GetPrintLabelInfo();
  changeEverything(settings);
  settings.SavePrintLabelInfo(open());

  // The new object shares the services, where the on-screen size is already 18; a size missing
  // from the file would load as 14 over it, so the check below still holds the save to account.
  LabelSettings again{services, {}, [this](const std::string& t) { red.push_back(t); }};
  again.GetPrintLabelInfo();
  EXPECT_TRUE(red.empty());
  EXPECT_EQ(again.OnScreenFontSize(), 18);
  EXPECT_FALSE(again.LabelPrintingEnabled());
  EXPECT_TRUE(again.DimsAsFractions());
  EXPECT_TRUE(again.InkJetPrinterSelected());
  EXPECT_EQ(again.InkJetPort(), 4);
  EXPECT_DOUBLE_EQ(again.NotBeingUsedGapInches(), 2.5);
  // 0.1 and 1/3 went through decimal text, so their last digits may differ.
  EXPECT_NEAR(again.InkJetHeadOffsetInches(), 0.1, 1e-15);
  EXPECT_NEAR(again.InkJetLabelOffsetInches(), 1.0 / 3.0, 1e-14);
  EXPECT_EQ(again.Object(1).PrinterObjectType, "QR Code");
  EXPECT_EQ(again.Object(0).PrinterObjectType, "Barcode 39");
  EXPECT_DOUBLE_EQ(again.Object(0).ObjectXOffset, 1.5);
  EXPECT_EQ(again.Object(1).ObjectBarCodeFontSize, 9);
  EXPECT_FALSE(again.Object(0).BarCodeAsterisks);
  EXPECT_TRUE(again.Object(1).BarCodeAsterisks);
  EXPECT_EQ(again.Object(1).QRCodeQuality, 3);
  EXPECT_EQ(again.Object(0).ImageExtension, "png");
  EXPECT_DOUBLE_EQ(again.Object(1).ImageHeight, 2.125);
}

TEST_F(LabelSettingsTest, ASaveOnAnEmptyTableAddsItsFortyKeysInOrder) {
  settings.GetPrintLabelInfo();
  // Switching to millimetres between load and save must not reach the file: the gap is still
  // written as "4".
  services.units.useForTests(1000.0 / 25.4, 1000);
  settings.Object(0).BarCodeFontName = "";
  settings.SavePrintLabelInfo(open());
  const auto stored = rows();
  ASSERT_EQ(stored.size(), 40u);
  const std::vector<std::string> first = {"FONTSIZE", "ONSCREENFONTSIZE", "LEFTMARGIN", "BLANKLINES",
                                          "PrinterState", "InkJetPrinterPort", "BarCodeFontSize",
                                          "BarCodeFont", "BarCodeAst"};
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(std::get<0>(stored[i]), first[i]);
  EXPECT_EQ(std::get<0>(stored.back()), "ImageHeight1");
  std::map<std::string, std::tuple<std::string, db::Value, db::Value>> byKey;
  for (const auto& r : stored) byKey[std::get<0>(r)] = r;
  // FONTNAME is loaded but is not among the saved keys, so a save adds no row for it.
  EXPECT_EQ(byKey.count("FONTNAME"), 0u);
  EXPECT_EQ(std::get<1>(byKey["FONTSIZE"]), db::Value("12"));
  EXPECT_EQ(std::get<1>(byKey["EVOLines"]), db::Value("2"));
  EXPECT_EQ(std::get<1>(byKey["PrintNothingToleranceIn"]), db::Value("4"));  // inches, as held
  EXPECT_EQ(std::get<1>(byKey["InkLabelOffsetIn"]), db::Value("0.75"));
  EXPECT_EQ(std::get<1>(byKey["BarCodeFont"]), db::Value(""));
  // A Boolean goes to its own column, and the text column of its row stays null.
  EXPECT_NE(std::get<2>(byKey["PRINTLABELS"]), db::Value(0));
  EXPECT_EQ(std::get<1>(byKey["PRINTLABELS"]), db::Value());

  // A table that holds every key: rewritten in place, nothing added.
  settings.SetInkJetPort(3);
  settings.SavePrintLabelInfo(open());
  const auto again = rows();
  ASSERT_EQ(again.size(), 40u);
  EXPECT_EQ(std::get<0>(again[5]), "InkJetPrinterPort");
  EXPECT_EQ(std::get<1>(again[5]), db::Value("3"));
}

TEST_F(LabelSettingsTest, ASaveRewritesOnlyTheFirstOfDuplicatesAndKeepsTheOtherColumn) {
  // Both columns are filled, so a save that cleared the column it does not use would be noticed.
  exec("INSERT INTO tblPrintSettings (FieldName, FieldText, FieldValueBool) VALUES ('FONTSIZE', '20', -1)");
  exec("INSERT INTO tblPrintSettings (FieldName, FieldText, FieldValueBool) VALUES ('FONTSIZE', '30', 0)");
  exec("INSERT INTO tblPrintSettings (FieldName, FieldText, FieldValueBool) VALUES ('BarCodeAst', 'note', -1)");
  settings.GetPrintLabelInfo();
  settings.Object(0).BarCodeAsterisks = false;
  settings.SavePrintLabelInfo(open());
  const auto stored = rows();
  // Three rows were there; FONTSIZE and BarCodeAst reuse theirs and the other 38 keys are
  // appended, 41 in total.
  ASSERT_EQ(stored.size(), 40u + 1u);
  EXPECT_EQ(stored[0], std::make_tuple(std::string("FONTSIZE"), db::Value("20"), db::Value(-1)));
  EXPECT_EQ(stored[1], std::make_tuple(std::string("FONTSIZE"), db::Value("30"), db::Value(0)));
  EXPECT_EQ(stored[2], std::make_tuple(std::string("BarCodeAst"), db::Value("note"), db::Value(0)));
}

TEST_F(LabelSettingsTest, AFailingSaveLeavesTheFileAsItWasAndReportsToTheCaller) {
  setText("FONTSIZE", "20");
  settings.GetPrintLabelInfo();
  settings.SetInkJetPort(5);
  // The last key's row is refused, after every other key was written.
  exec("CREATE TRIGGER refuse BEFORE INSERT ON tblPrintSettings WHEN NEW.FieldName = 'ImageHeight1' "
       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // Holds just the FONTSIZE row. The save rewrites it and adds 38 more before the refusal, and the
  // rollback must undo both kinds of write.
  const auto before = rows();
  auto error = test::raised([&] { settings.SavePrintLabelInfo(open()); });
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->number(), 0);
  EXPECT_FALSE(error->description().empty());
  EXPECT_FALSE(error->source().empty());
  EXPECT_EQ(rows(), before);
}

TEST_F(LabelSettingsTest, ASaveToAReadOnlyFileLeavesItUnchanged) {
  if (geteuid() == 0) GTEST_SKIP() << "the file modes do not hold for root";
  setText("FONTSIZE", "20");
  settings.GetPrintLabelInfo();
  const auto before = rows();
  chmod(dbPath().c_str(), 0444);
  auto error = test::raised([&] { settings.SavePrintLabelInfo(open()); });
  // Restored before the checks, so that a failing one leaves no read-only file behind.
  chmod(dbPath().c_str(), 0644);
  EXPECT_TRUE(error.has_value());
  EXPECT_EQ(rows(), before);
}

TEST_F(LabelSettingsTest, ASaveInsideTheCallersTransactionGoesWithIt) {
  auto conn = open();
  settings.GetPrintLabelInfo();
  {
    db::Transaction outer(*conn);
    // The save's own commit is nested in the outer transaction, which ends without one and takes
    // the writes back.
    settings.SavePrintLabelInfo(conn);
    // The caller fails after the save: nothing reaches the file.
  }
  // Read over a new connection, so this shows the state of the file and not that of conn.
  EXPECT_TRUE(rows().empty());
}

}  // namespace
}  // namespace tsst
