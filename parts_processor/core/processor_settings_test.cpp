// The processor's settings against a real copy of the delivered PLPDef database: the ranges and
// conversions of each key, which rows a save adds, the delimiter, the version test and errors.
#include <gtest/gtest.h>

#include <filesystem>

#include "parts_processor/core/processor_settings.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "tests/support/scripted_notices.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

// Gives each test a fresh database at the path the settings object reads, with helpers that look
// at the rows directly. What a test stores or checks therefore bypasses the code under test.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", file);
  }
  // Opens a new connection at each call, so a helper's statement is independent of the connection
  // the settings use.
  std::shared_ptr<db::Connection> open() { return db::Connection::open(path, db::Origin::Own); }
  // Only updates: for a key without a row it changes nothing, so it can't bring back a removed
  // key.
  void store(const std::string& key, const db::Value& value) {
    open()->execute("UPDATE tblSettings SET SettingValue = ? WHERE SettingName = ?", {value, key});
  }
  void removeKeys(const std::vector<std::string>& keys) {
    for (const auto& k : keys) open()->execute("DELETE FROM tblSettings WHERE SettingName = ?", {k});
  }
  // Gives nullopt both for a missing row and for a Null value; rowsOf tells the two apart.
  std::optional<std::string> stored(const std::string& key) {
    auto v = open()->scalar("SELECT SettingValue FROM tblSettings WHERE SettingName = ?", {key});
    if (v.isNull()) return std::nullopt;
    return v.toText();
  }
  long rowsOf(const std::string& key) {
    return static_cast<long>(
        open()->scalar("SELECT COUNT(*) FROM tblSettings WHERE SettingName = ?", {key}).toLong());
  }

  // The same file in two forms: its real place under the test's home, and below it the Windows
  // path given to the database layer. The two must be changed together.
  const std::filesystem::path file = test::home() / "C" / "Data" / "PLPDef.mdb";
  const std::string path = "C:\\Data\\PLPDef.mdb";
  test::ScriptedNotices boxes;
  // Declared last because it refers to boxes and its lambda reads path. Members are built in this
  // order and destroyed in reverse, so both outlive it.
  ProcessorSettings s{[this] { return path; }, boxes};
};

// Each case names a key, its stored text and the getter to ask, so one loop covers keys from both
// groups of settings.
TEST_F(SettingsTest, WholeNumberKeysTheirRangesAndRounding) {
  struct Case {
    const char* key;
    db::Value text;
    long (ProcessorSettings::*get)() const;
    long expected;
  };
  const auto machine = &ProcessorSettings::MachineTypeSetting;
  const auto ask = &ProcessorSettings::AskIfValidSetting;
  const auto convert = &ProcessorSettings::ConvertLengthTypeSetting;
  const auto mapping = &ProcessorSettings::MappingSkipLinesSetting;
  const auto processing = &ProcessorSettings::ProcessingSkipLinesSetting;
  // "3" and "-1" lie outside 0 to 2 and "two" is no number, so all three fall back to 2. "1.4"
  // rounds to 1, and " 2.5 " rounds to the even 2 with its blanks ignored. AskIfValid has no
  // range, so 5 is kept.
  for (const Case& c :
       {Case{"MachineType", "3", machine, 2}, Case{"MachineType", "-1", machine, 2},
        Case{"MachineType", "two", machine, 2}, Case{"MachineType", "1.4", machine, 1},
        Case{"MachineType", " 2.5 ", machine, 2}, Case{"MachineType", "0", machine, 0},
        Case{"MachineType", db::Value(), machine, 2}, Case{"AskIfValid", "5", ask, 5},
        Case{"AskIfValid", "", ask, 1}, Case{"ConvertLengthType", "7", convert, 0},
        Case{"ConvertLengthType", "-2", convert, 0}, Case{"ConvertLengthType", "2", convert, 2},
        Case{"MappingSkipFirstXLines", "-1", mapping, 0},
        Case{"MappingSkipFirstXLines", "250", mapping, 250},
        Case{"ProcessingSkipFirstXLines", "3", processing, 3}}) {
    store(c.key, c.text);
    // Both loads run for each case, whichever of them reads the key.
    EXPECT_TRUE(s.LoadProcessorSettings());
    EXPECT_TRUE(s.LoadProcessingSettings());
    EXPECT_EQ((s.*c.get)(), c.expected) << c.key << " " << c.text.toText();
    // Puts the key back to a harmless value, so that it can't influence the cases after it.
    store(c.key, "0");
  }
  // Unusable text falls back silently: none of the cases may have shown an error.
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(SettingsTest, FlagsAndTheExtension) {
  struct Case {
    const char* text;
    bool expected;
  };
  // The values around one half show that a flag is rounded first and then compared with 0.
  for (const Case& c : {Case{"2", true}, Case{"0.4", false}, Case{"0.6", true}, Case{"-1", true},
                        Case{"yes", false}, Case{"", false}}) {
    store("Scribes", c.text);
    s.LoadProcessorSettings();
    EXPECT_EQ(s.ScribesEnabled(), c.expected) << c.text;
  }
  store("FileExtension", "  csv ");
  s.LoadFileExtension();
  EXPECT_EQ(s.FileExtensionSetting(), "csv");
  // The blanks go in through the setter and must be gone in the database, so the trimming happens
  // in the save as well as in the load.
  s.setFileExtensionSetting(" TXT ");
  s.SaveFileExtension();
  EXPECT_EQ(stored("FileExtension"), "TXT");
}

TEST_F(SettingsTest, MissingRowsTakeTheDefaultsAndOnlyTheAddedKeysComeBack) {
  // Removes the rows of all the keys the three loads read, so that what follows can only come from
  // the fallbacks.
  removeKeys({"MachineType", "Scribes", "SpaceBalls", "PocketHoles", "AskIfValid", "FileExtension",
              "MappingSkipFirstXLines", "ProcessingSkipFirstXLines", "NoQuantityField",
              "ConvertLengthType"});
  s.LoadProcessorSettings();
  s.LoadProcessingSettings();
  s.LoadFileExtension();
  EXPECT_EQ(s.MachineTypeSetting(), 2);
  EXPECT_EQ(s.AskIfValidSetting(), 1);
  EXPECT_FALSE(s.ScribesEnabled());
  EXPECT_EQ(s.FileExtensionSetting(), "");
  EXPECT_EQ(s.ConvertLengthTypeSetting(), 0);

  // Differs from the loaded default, and yet the save must not create a MachineType row for it.
  s.setMachineTypeSetting(0);
  s.SaveProcessorSettings();
  s.SaveProcessingSettings();
  s.setFileExtensionSetting("CSV");
  s.SaveFileExtension();
  // Counts rows instead of reading values, since a row holding Null would look like a missing one
  // through stored().
  for (const char* never : {"MachineType", "Scribes", "SpaceBalls", "PocketHoles", "FileExtension"})
    EXPECT_EQ(rowsOf(never), 0) << never;
  // The value is the default set by the load above, now written into a new row.
  EXPECT_EQ(stored("AskIfValid"), "1");
  for (const char* added : {"MappingSkipFirstXLines", "ProcessingSkipFirstXLines",
                            "NoQuantityField", "ConvertLengthType"})
    EXPECT_EQ(stored(added), "0") << added;

  // A second save writes the same rows again, adding none.
  s.setProcessingSkipLinesSetting(-4);
  s.setConvertLengthTypeSetting(2);
  // The count of 1 below shows that the row added by the first save was found and updated, and the
  // "-4" that a save does not apply the range of the load.
  s.SaveProcessingSettings();
  EXPECT_EQ(rowsOf("ProcessingSkipFirstXLines"), 1);
  EXPECT_EQ(stored("ProcessingSkipFirstXLines"), "-4");
  EXPECT_EQ(stored("ConvertLengthType"), "2");
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(SettingsTest, SaveWritesTheStoredFormsIntoTheFirstRowOfAKey) {
  // Adds a second row for the key in other letters. A save finds keys in any letter case but
  // writes only the first row, so this one must keep its 9.
  open()->execute("INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('machinetype', '9')");
  s.setMachineTypeSetting(1);
  s.setScribesEnabled(true);
  s.setSpaceBallsEnabled(false);
  s.setAskIfValidSetting(-3);
  s.SaveProcessorSettings();
  // Joins the values of both rows into one text: "1|9" means the first was rewritten and the
  // second left alone.
  auto rows = open()->scalar(
      "SELECT group_concat(SettingValue, '|') FROM tblSettings WHERE SettingName = 'MachineType' "
      "COLLATE NOCASE");
  EXPECT_EQ(rows.toText(), "1|9");
  EXPECT_EQ(stored("Scribes"), "1");
  EXPECT_EQ(stored("SpaceBalls"), "0");
  EXPECT_EQ(stored("AskIfValid"), "-3");
}

TEST_F(SettingsTest, AnOverflowEndsTheLoadWithItsMessageKeysBeforeItKept) {
  // A value that neither the database nor the default would give, so that it can show below
  // whether the load reached this key.
  s.setAskIfValidSetting(7);
  store("MachineType", "1");
  // Beyond the range of a 32-bit whole number, so the conversion raises error 6 and does not fall
  // back like unreadable text.
  store("Scribes", "99999999999");
  s.LoadProcessorSettings();
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0], "Error: 6, Overflow, TSST");
  EXPECT_EQ(s.MachineTypeSetting(), 1);  // done before the error
  EXPECT_FALSE(s.ScribesEnabled());      // its default
  EXPECT_EQ(s.AskIfValidSetting(), 7);   // after it: as it was
}

// Shows the difference between the two kinds of load when the opening fails: the settings keep
// their values, while the delimiter returns to the comma.
TEST_F(SettingsTest, AnUnreadableDatabaseLeavesTheValuesAndSaysSo) {
  s.setMachineTypeSetting(1);
  s.setDelimiterSetting(";");
  fs::setUnreadableForTests(file);
  EXPECT_FALSE(s.LoadProcessorSettings());
  EXPECT_EQ(s.MachineTypeSetting(), 1);
  s.LoadDelimiter();
  EXPECT_EQ(s.DelimiterSetting(), ",");
  // One box from each of the two failed loads.
  ASSERT_EQ(boxes.texts().size(), 2u);
  // rfind with position 0 only tests whether the text starts this way; the description after the
  // number is left open.
  EXPECT_EQ(boxes.texts()[0].rfind("Error: -2147467259, ", 0), 0u) << boxes.texts()[0];
  // This test of the database traps nothing, so the error reaches the caller and no box is added.
  EXPECT_THROW(s.IsOldPLPDef(), vb::Error);
}

TEST_F(SettingsTest, TheDelimiterInForce) {
  s.LoadDelimiter();
  EXPECT_EQ(s.DelimiterSetting(), ",");
  // The first selected row by ID, as it stands (a blank is a separator too).
  open()->execute("UPDATE tblDelimiters SET Selected = (ID IN (5, 2))");
  // The comparison before this stores 1 for a match; this turns it into -1, the form a Yes/No
  // column holds. IDs 2 and 5 are both selected, and the tab of ID 2 wins as the lower one.
  open()->execute("UPDATE tblDelimiters SET Selected = -1 WHERE Selected <> 0");
  s.LoadDelimiter();
  EXPECT_EQ(s.DelimiterSetting(), "\t");
  // Selects ID 5 alone, in the -1 form at once. Its separator is a blank, which would be lost if
  // the load trimmed it.
  open()->execute("UPDATE tblDelimiters SET Selected = (ID = 5) * -1");
  s.LoadDelimiter();
  EXPECT_EQ(s.DelimiterSetting(), " ");

  // Nothing selected, a Null Selected, an empty table: the comma.
  auto c = open();
  // The table is built anew with columns that accept Null, which the cases below need in Selected
  // and in Delimiter.
  c->execute("DROP TABLE tblDelimiters");
  c->execute(
      "CREATE TABLE tblDelimiters (ID INTEGER PRIMARY KEY, Delimiter_Name TEXT, Delimiter TEXT, "
      "Selected BOOLEAN)");
  c->execute("INSERT INTO tblDelimiters VALUES (1, 'SEMICOLON', ';', NULL)");
  c->execute("INSERT INTO tblDelimiters VALUES (2, 'PIPE', '|', 0)");
  // A value no row holds, so the comma afterwards must have been set by the load itself.
  s.setDelimiterSetting("x");
  s.LoadDelimiter();
  EXPECT_EQ(s.DelimiterSetting(), ",");
  c->execute("DELETE FROM tblDelimiters");
  s.LoadDelimiter();
  EXPECT_EQ(s.DelimiterSetting(), ",");
  EXPECT_TRUE(boxes.texts().empty());

  // A selected row without a separator is an error; the comma stays.
  c->execute("INSERT INTO tblDelimiters VALUES (1, 'NONE', NULL, -1)");
  // The error is raised and shown within the load, so nothing reaches the test but the box, and
  // the comma set at the start remains.
  s.LoadDelimiter();
  EXPECT_EQ(s.DelimiterSetting(), ",");
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0].rfind("Error: 94, Invalid use of Null", 0), 0u);
}

// Changes the same database step by step: renaming a column in other letters is no difference,
// dropping one of the two makes it old, and without the table the call throws.
TEST_F(SettingsTest, OlderDatabasesLackASwitchOrReverseColumn) {
  EXPECT_FALSE(s.IsOldPLPDef());
  auto c = open();
  c->execute("ALTER TABLE tblPartsCriteria RENAME COLUMN Switch_Dims TO SWITCH_dims");
  EXPECT_FALSE(s.IsOldPLPDef());  // any letter case counts
  c->execute("ALTER TABLE tblPartsCriteria DROP COLUMN Reverse_Scribes");
  EXPECT_TRUE(s.IsOldPLPDef());
  c->execute("DROP TABLE tblPartsCriteria");
  EXPECT_THROW(s.IsOldPLPDef(), vb::Error);
}

TEST_F(SettingsTest, MachineFlagsAndTheDialogFilter) {
  // Derives the flags again after each change of type, since setting the type alone does not touch
  // them.
  for (long type : {0L, 1L, 2L}) {
    s.setMachineTypeSetting(type);
    s.DeriveMachineFlags();
    EXPECT_EQ(s.BGradeAllowed(), type == 1);
    EXPECT_EQ(s.PanelsAllowed(), type != 0);
  }
  // Blanks alone count as no extension, the same as an empty text.
  EXPECT_EQ(PartsFileDialogFilter("   "), "All Files (*.*)|*.*");
  EXPECT_EQ(PartsFileDialogFilter(""), "All Files (*.*)|*.*");
  EXPECT_EQ(PartsFileDialogFilter(" CSV "), "Parts Files (*.CSV)|*.CSV|All Files (*.*)|*.*");
}

}  // namespace
}  // namespace tsst::parts_processor
