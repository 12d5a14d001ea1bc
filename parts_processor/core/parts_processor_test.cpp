// The processor's start, preparation, exit and hand-over to the run screen, over real SQLite
// copies of the delivered defaults in a fresh TSST_HOME; the run screen is the recording fake.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "config/data_folders.h"
#include "parts_processor/core/parts_processor.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "tests/support/scripted_notices.h"
#include "tests/support/recording_apis.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

namespace stdfs = std::filesystem;

// The run screen as the processor sees it: the file it holds, every call noted.
class RunScreen : public test::RecordingCutListRun {
 public:
  // Empty means that no list is open.
  std::string current;
  std::string GetCurrentFilename() override { return current; }
};

// Fixture with a processor whose two outlets can be read back: boxes holds what the operator was
// told, calls what was asked of the other screens. No test gets a prepared processor from it; each
// one starts or prepares its own.
class ProcessorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // C:\Data is the folder as the processor names it, and data is the same folder as a real path
    // under the test home, so files put there are the ones the processor finds.
    folders.useForTests("C:\\Data", false);
    stdfs::create_directories(data);
    // The run screen and the three hooks below write to one list, so a test can check the order of
    // calls across them.
    run.setRecorder([this](const std::string& call) { calls.push_back(call); });
    ProcessorHooks& h = processor.hooks();
    h.unloadAddParts = [this] { calls.push_back("Unload frmPLPAddParts"); };
    h.unloadMenu = [this] { calls.push_back("Unload frmPLPMain"); };
    h.parmsDone = [this] { calls.push_back("frmParms.cmdDone_Click"); };
  }
  // A copy of the delivered processor database in the data folder under name.
  void deliverPLPDef(const std::string& name = "PLPDef.mdb") {
    // copy_file throws when the target exists, so a test that delivers the same name twice must
    // remove the first copy.
    stdfs::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", data / name);
  }
  std::shared_ptr<db::Connection> open(const std::string& name = "PLPDef.mdb") {
    return db::Connection::open((data / name).string(), db::Origin::Own);
  }
  // Reads the row in the database file and not the value held by settings(), so a check on it
  // shows what was really saved.
  std::string setting(const std::string& key, const std::string& name = "PLPDef.mdb") {
    return open(name)
        ->scalar("SELECT SettingValue FROM tblSettings WHERE SettingName = ?", {key})
        .toText();
  }

  // The order of these members matters: processor keeps references to folders, runSlot and boxes,
  // so it is built after them and destroyed before them.
  const stdfs::path data = test::home() / "C" / "Data";
  DataFolders folders;
  test::ScriptedNotices boxes;
  std::vector<std::string> calls;
  RunScreen run;
  Slot<CutListRunApi> runSlot{run};
  PartsProcessor processor{folders, runSlot, boxes};
};

TEST_F(ProcessorTest, FirstStartCopiesTheThreeDefaultsAndPreparesTheProcessor) {
  EXPECT_FALSE(processor.PLPAvailable());
  processor.InitPartsListProcessor();
  for (const char* f : {"PLPDef.mdb", "ManualPartsTemplate.mdb", "TOPartsFileTemplate.mdb"})
    EXPECT_TRUE(stdfs::is_regular_file(data / f)) << f;
  EXPECT_TRUE(processor.ProcessorFilesPresent());
  EXPECT_TRUE(processor.PLPAvailable());
  EXPECT_TRUE(processor.settings().EmbeddedMode());
  EXPECT_EQ(processor.PLPDefPrefix(), "");
  EXPECT_EQ(processor.UserFieldCount(), 20);
  EXPECT_EQ(processor.settings().AskIfValidSetting(), 1);
  EXPECT_EQ(processor.settings().DelimiterSetting(), ",");
  // Starting and preparing use none of the hooks and ask nothing of the run screen; those calls
  // belong to the close and the hand-over.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(processor.spaceBalls().count(), 2);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ProcessorTest, AnExistingFileIsNeverReplaced) {
  deliverPLPDef();
  open()->execute("INSERT INTO tblMaterials (Material) VALUES ('WALNUT')");
  // Plain text will do here, because the copy step looks at whether the file exists and not at
  // what it holds.
  test::writeText(data / "ManualPartsTemplate.mdb", "kept");
  processor.CopyMissingProcessorDatabases();
  EXPECT_EQ(open()->scalar("SELECT COUNT(*) FROM tblMaterials").toLong(), 1);
  EXPECT_EQ(test::readText(data / "ManualPartsTemplate.mdb"), "kept");
  // The two files already present are skipped one by one, and the loop still reaches the third.
  EXPECT_TRUE(stdfs::is_regular_file(data / "TOPartsFileTemplate.mdb"));
}

TEST_F(ProcessorTest, AMissingFileWithoutItsDefaultLeavesTheProcessorUnavailableSilently) {
  // A program folder without TOPartsFileTemplateDefault.mdb.
  const stdfs::path program = test::home() / "program";
  stdfs::create_directories(program);
  for (const char* f : {"PLPDefDefault.mdb", "ManualPartsTemplateDefault.mdb"})
    stdfs::copy_file(test::builtProgramFolder() / f, program / f);
  fs::setProgramFolder(program);
  deliverPLPDef();
  // A marker: prepare would save 0 over this 2, so finding it unchanged at the end shows that
  // prepare did not run.
  open()->execute("UPDATE tblSettings SET SettingValue = '2' WHERE SettingName = 'MachineType'");

  processor.InitPartsListProcessor();
  // Put back before the checks, as CopyMissingProcessorDatabases takes its defaults from this
  // folder in the other tests too.
  fs::setProgramFolder(test::builtProgramFolder());
  EXPECT_FALSE(stdfs::exists(data / "TOPartsFileTemplate.mdb"));
  EXPECT_TRUE(stdfs::exists(data / "ManualPartsTemplate.mdb"));
  EXPECT_FALSE(processor.PLPAvailable());
  // A missing file is no error: InitPartsListProcessor just sets available_ to false, without a
  // notice.
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(setting("MachineType"), "2");  // not prepared
  EXPECT_TRUE(calls.empty());
}

TEST_F(ProcessorTest, PreparingForcesTheMachineTypeAndAccessoriesOffAndSavesThem) {
  deliverPLPDef();
  auto c = open();
  // Each row is given a value that differs from the one prepare forces or the default would give.
  // In the last statement the comparison yields 1 or 0, so row 3 gets 1 * -1 = -1 and the others
  // get 0, which leaves one delimiter selected.
  for (const char* sql : {"UPDATE tblSettings SET SettingValue = '2' WHERE SettingName = 'MachineType'",
                          "UPDATE tblSettings SET SettingValue = '1' WHERE SettingName IN "
                          "('Scribes', 'SpaceBalls', 'PocketHoles')",
                          "UPDATE tblSettings SET SettingValue = 'CSV' WHERE SettingName = 'FileExtension'",
                          "UPDATE tblSettings SET SettingValue = '3' WHERE SettingName = "
                          "'ProcessingSkipFirstXLines'",
                          "DELETE FROM tblSettings WHERE SettingName = 'AskIfValid'",
                          "UPDATE tblDelimiters SET Selected = (ID = 3) * -1"})
    c->execute(sql);
  // Lets go of the test's own connection before the processor opens the same file.
  c.reset();
  processor.InitPartsListProcessor();
  ASSERT_TRUE(processor.PLPAvailable());
  for (const char* key : {"MachineType", "Scribes", "SpaceBalls", "PocketHoles"})
    EXPECT_EQ(setting(key), "0") << key;
  EXPECT_EQ(setting("AskIfValid"), "1");  // added
  const ProcessorSettings& s = processor.settings();
  EXPECT_EQ(s.MachineTypeSetting(), 0);
  EXPECT_FALSE(s.ScribesEnabled() || s.SpaceBallsEnabled() || s.PocketHolesEnabled());
  EXPECT_FALSE(s.BGradeAllowed() || s.PanelsAllowed());
  // The extension, the skipped lines and the delimiter are loaded after the forced save and are
  // not among the values it resets, so the stored ones come through.
  EXPECT_EQ(processor.FileExtensionSetting(), "CSV");
  EXPECT_EQ(s.ProcessingSkipLinesSetting(), 3);
  EXPECT_EQ(s.DelimiterSetting(), ";");
}

TEST_F(ProcessorTest, AnOlderDatabaseIsRefusedAfterItsForcedSave) {
  deliverPLPDef();
  open()->execute("ALTER TABLE tblPartsCriteria DROP COLUMN Switch_Dims");
  open()->execute("UPDATE tblSettings SET SettingValue = '1' WHERE SettingName = 'Scribes'");
  processor.InitPartsListProcessor();
  // InitPartsListProcessor sets available_ to true before it calls prepare, so it is the refusal
  // inside prepare that turns it off again.
  EXPECT_FALSE(processor.PLPAvailable());
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0],
            "The file C:\\Data\\PLPDef.mdb is from an older version of the Parts List Processor "
            "and cannot be used with this program.\r\nThe Embedded PLP feature will be disabled");
  // The forced save comes before the version test in prepare, so even a refused database has its 1
  // changed to 0.
  EXPECT_EQ(setting("Scribes"), "0");
  // The rest is loaded all the same; a later OPEN PLP refuses it again and never makes it
  // available.
  EXPECT_EQ(processor.settings().DelimiterSetting(), ",");
  processor.PrepareProcessor("");
  EXPECT_EQ(boxes.texts().size(), 2u);
  EXPECT_FALSE(processor.PLPAvailable());
}

TEST_F(ProcessorTest, ADatabaseThatCannotBeReadLeavesTheProcessorUnavailableWithOneBox) {
  deliverPLPDef();
  fs::setUnreadableForTests(data / "PLPDef.mdb");
  EXPECT_NO_THROW(processor.InitPartsListProcessor());
  EXPECT_FALSE(processor.PLPAvailable());
  // prepare returns as soon as the settings report that the database cannot be opened, so the
  // loaders further down do not add boxes of their own.
  ASSERT_EQ(boxes.texts().size(), 1u);
  // rfind with position 0 matches at the start of the text or not at all, so the wording after the
  // number is left open.
  EXPECT_EQ(boxes.texts()[0].rfind("Error: -2147467259, ", 0), 0u) << boxes.texts()[0];
}

// The text written below begins with a zero byte, so its length is passed explicitly: 4 leading
// bytes, 15 letters and blanks and 1 closing zero make 20. Without the length the string would end
// at its first byte and the file would be empty.
TEST_F(ProcessorTest, AFileThatIsNotADatabaseOrLacksItsCriteriaTableNeverEscapes) {
  // An Access file imported under the name: not a database here.
  test::writeText(data / "PLPDef.mdb", std::string("\0\1\0\0Standard Jet DB\0", 20));
  EXPECT_NO_THROW(processor.InitPartsListProcessor());
  EXPECT_FALSE(processor.PLPAvailable());
  EXPECT_EQ(boxes.texts().size(), 1u);

  // A database whose settings open but whose version test fails: the error box, unavailable.
  stdfs::remove(data / "PLPDef.mdb");
  deliverPLPDef();
  open()->execute("DROP TABLE tblPartsCriteria");
  EXPECT_NO_THROW(processor.PrepareProcessor(""));
  EXPECT_FALSE(processor.PLPAvailable());
  // The box from the first half is still in the list, so the new one is entry 1 and the total is
  // 2.
  ASSERT_EQ(boxes.texts().size(), 2u);
  EXPECT_EQ(boxes.texts()[1].rfind("Error: 3265, ", 0), 0u) << boxes.texts()[1];
}

TEST_F(ProcessorTest, ThePrefixComesFromTheHint) {
  deliverPLPDef();
  deliverPLPDef("ABC.PLPDef.mdb");
  deliverPLPDef("XY.PLPDef.mdb");
  // This name must not be listed: it does not contain "PLPDef.mdb". The plain PLPDef.mdb does, but
  // at position 0, which is skipped as having no prefix.
  test::writeText(data / "PLPDefDefault.mdb", "x");
  // A copy and not a reference, because the processor rebuilds its own list at every call and the
  // sort below must not reorder it.
  auto prefixes = processor.ListPLPDefPrefixes();
  ASSERT_EQ(prefixes.size(), 3u);
  EXPECT_EQ(prefixes[0], "");
  // Directory order is unspecified, so the found prefixes are sorted; the empty entry 0 keeps its
  // place.
  std::sort(prefixes.begin() + 1, prefixes.end());
  EXPECT_EQ(prefixes[1], "ABC");
  EXPECT_EQ(prefixes[2], "XY");

  // A prefix at the first character of the hint does not count: the prefix stays.
  processor.PrepareProcessor("XY-list.csv");
  EXPECT_EQ(processor.PLPDefPrefix(), "");
  processor.PrepareProcessor("C:\\Cutlists\\XY-list.csv");
  // The search starts at character 1 and finds XY at 12, behind the folder part, so the prefix
  // becomes the name with its dot.
  EXPECT_EQ(processor.PLPDefPrefix(), "XY.");
  EXPECT_EQ(processor.PLPDefPath(), "C:\\Data\\XY.PLPDef.mdb");
  EXPECT_EQ(setting("MachineType", "XY.PLPDef.mdb"), "0");
  processor.PrepareProcessor("C:\\Cutlists\\none.csv");
  // A hint that matches nothing leaves the prefix of the previous call in force; with prefixed
  // files present, an empty hint is what clears it.
  EXPECT_EQ(processor.PLPDefPrefix(), "XY.");
  processor.PrepareProcessor("");
  EXPECT_EQ(processor.PLPDefPrefix(), "");
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ProcessorTest, ClosingSavesTheProcessingSettingsAndUnloadsTheScreens) {
  processor.InitPartsListProcessor();
  // Both rows are removed so that the save has to create them, unlike a missing threshold row,
  // which stays missing.
  open()->execute("DELETE FROM tblSettings WHERE SettingName IN ('ConvertLengthType', 'NoQuantityField')");
  processor.settings().setConvertLengthTypeSetting(1);
  processor.settings().setMappingSkipLinesSetting(4);
  calls.clear();
  processor.CloseProcessor();
  EXPECT_EQ(calls, (std::vector<std::string>{"Unload frmPLPAddParts",
                                             "Unload frmPLPMain"}));
  EXPECT_EQ(setting("ConvertLengthType"), "1");
  EXPECT_EQ(setting("NoQuantityField"), "0");
  EXPECT_EQ(setting("MappingSkipFirstXLines"), "4");
}

TEST_F(ProcessorTest, SpaceBallThresholdsAreLoadedWhenPreparedAndSavedWhenClosed) {
  // All three files are in place before the start, so nothing is copied and the rows changed below
  // are the ones loaded. The default's name is made by dropping the last 4 characters: PLPDef.mdb
  // gives PLPDef, then PLPDefDefault.mdb.
  for (const char* f : {"PLPDef.mdb", "ManualPartsTemplate.mdb", "TOPartsFileTemplate.mdb"})
    stdfs::copy_file(test::builtProgramFolder() / (std::string(f).substr(0, std::string(f).size() - 4) + "Default.mdb"), data / f);
  open()->execute("UPDATE tblSettings SET SettingValue = ' 50 ' WHERE SettingName = 'ExtraSpaceBalls3'");
  open()->execute("DELETE FROM tblSettings WHERE SettingName = 'ExtraSpaceBalls4'");
  processor.InitPartsListProcessor();
  // Threshold 1 lives in row ExtraSpaceBalls3 and threshold 2 in ExtraSpaceBalls4. Blanks around a
  // value are gone after loading (50) and after saving (70), and a missing row reads as empty.
  EXPECT_EQ(processor.spaceBalls().ExtraSpaceBallLength(1), "50");
  EXPECT_EQ(processor.spaceBalls().ExtraSpaceBallLength(2), "");
  processor.spaceBalls().setExtraSpaceBallLength(1, " 70 ");
  processor.spaceBalls().setExtraSpaceBallLength(2, "90");
  processor.CloseProcessor();
  EXPECT_EQ(setting("ExtraSpaceBalls3"), "70");
  // A missing row is not created, so its threshold is not kept.
  EXPECT_EQ(open()->scalar("SELECT COUNT(*) FROM tblSettings WHERE SettingName = 'ExtraSpaceBalls4'").toLong(), 0);
  // Preparing loads the thresholds from the file again, so the 90 that was held in memory is lost.
  processor.PrepareProcessor("");
  EXPECT_EQ(processor.spaceBalls().ExtraSpaceBallLength(2), "");
}

TEST_F(ProcessorTest, HandingASavedListToTheRunScreen) {
  processor.InitPartsListProcessor();
  calls.clear();
  // Cancelled save: the processor closes and the configuration screen is left; nothing opens.
  processor.OpenSavedFileInRunScreen();
  // The processor is closed before the configuration screen is left, and the list is opened last.
  // The final entry ends in a blank because the path after it is empty.
  EXPECT_EQ(calls, (std::vector<std::string>{"Unload frmPLPAddParts",
                                             "Unload frmPLPMain", "frmParms.cmdDone_Click",
                                             "frmMainCQ.AutoOpenFile "}));
  calls.clear();
  processor.setSaveAndOpenPath("C:\\Cutlists\\new.tdb");
  processor.OpenSavedFileInRunScreen();
  EXPECT_EQ(calls.back(), "frmMainCQ.AutoOpenFile C:\\Cutlists\\new.tdb");
}

TEST_F(ProcessorTest, TheRunScreensFileExactlyAndItsClose) {
  // Two empty names would compare equal, so the processor first requires that the run screen holds
  // a file.
  EXPECT_FALSE(processor.IsFileOpenInRunScreen(""));
  EXPECT_FALSE(processor.IsFileOpenInRunScreen("C:\\Cutlists\\A.tdb"));
  run.current = "C:\\Cutlists\\A.tdb";
  EXPECT_TRUE(processor.IsFileOpenInRunScreen("C:\\Cutlists\\A.tdb"));
  EXPECT_FALSE(processor.IsFileOpenInRunScreen("C:\\Cutlists\\a.tdb"));
  EXPECT_FALSE(processor.IsFileOpenInRunScreen("C:\\Cutlists\\A.tdb "));
  EXPECT_FALSE(processor.IsFileOpenInRunScreen(""));
  processor.CloseFileInRunScreen();
  // The name queries above leave no entry, since the fake's GetCurrentFilename does not record, so
  // the close stands alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"frmMainCQ.cmdCloseList_Click"}));
}

TEST_F(ProcessorTest, TheProcessorsOwnFilesUnderThePrefixInForce) {
  processor.InitPartsListProcessor();
  // Here case and a trailing blank are ignored, in contrast to the exact comparison for the run
  // screen's file.
  EXPECT_TRUE(processor.IsProcessorDatabase("c:\\data\\plpdef.mdb "));
  // The start leaves the prefix empty, so a database under another prefix does not count as the
  // processor's own.
  EXPECT_FALSE(processor.IsProcessorDatabase("C:\\Data\\XY.PLPDef.mdb"));
}

}  // namespace
}  // namespace tsst::parts_processor
