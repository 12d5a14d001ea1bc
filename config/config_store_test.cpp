/*
 * Checks the load and the save of Config.ini against real files in a test data folder. A test
 * usually takes the text of a complete file, edits lines of it, writes it back and loads it into
 * fresh settings, then compares four things: the settings in memory, the text on disk, the
 * questions asked and the red messages. The fixture's helpers read the file from disk again on
 * each call, so a check sees what was written and not what memory holds. Because a load can itself
 * save, most tests first build a file that a load leaves alone.
 */
#include "config/config_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <regex>
#include <variant>

#include "config/passwords.h"
#include "config/setting_keys.h"
#include "config/settings.h"
#include "config/services.h"
#include "platform/fs/paths.h"
#include "platform/ini/ini.h"
#include "tests/support/scripted_notices.h"
#include "platform/vb/vb.h"
#include "tests/support/temp_home.h"

namespace tsst {
namespace {

namespace stdfs = std::filesystem;

// Gives each test its own services, pointed at the test data folder, with questions answered by
// boxes_ and red messages caught in red_. The tests reach load and save only through LoadConfig
// and SaveConfig, as the program does.
class ConfigStore : public ::testing::Test {
 protected:
  Services services;
  Settings& settings() { return services.settings; }
  // A new Settings also forgets that IO_Option was read, so the next load counts as the first of a
  // program run.
  void resetSettings() { services.settings = Settings(services.units); }
  // The order matters: the units are replaced before the settings, which are built from them, and
  // the folder exists before a save needs it.
  void SetUp() override {
    services.folders = DataFolders{};
    services.units = Units{};
    services.folders.useForTests("C:\\VadadevoruRunTimeFiles\\tsst", services.folders.LoggingEnabled());
    stdfs::create_directories(dataDir());
    resetSettings();
    // Each call is one message box. A load joins all its failures into one text, so two unreadable
    // values still give one entry in red_.
    services.redMessage = ([this](const std::string& m) { red_.push_back(m); });
  }
  void TearDown() override {
    // The handler captures this fixture. Members are destroyed in reverse order, red_ before
    // services, so the handler is dropped while red_ still exists.
    services.redMessage = nullptr;
    resetSettings();
  }

  stdfs::path dataDir() const { return fs::homeFolder() / "C/VadadevoruRunTimeFiles/tsst"; }
  stdfs::path file() const { return dataDir() / "Config.ini"; }
  std::string text() const { return test::readText(file()); }
  std::string value(const std::string& section, const std::string& key) const {
    return IniFile(file()).get(section, key);
  }
  // The line as written, blanks included.
  bool hasLine(const std::string& line) const {
    // The line breaks on both sides demand a whole line: "Offset= 0" must not be found inside
    // "LoadPositionOffset=" or a longer number. The first line of the file has no break before it,
    // so the second test looks at position 0 alone.
    return text().find("\r\n" + line + "\r\n") != std::string::npos ||
           text().rfind(line + "\r\n", 0) == 0;
  }
  // A fresh program run loading the file.
  bool freshLoad() {
    // Without the reset the load would keep the IO_Option held in memory, and rows that it skips
    // would show values from the load before.
    resetSettings();
    return LoadConfig(services, boxes_);
  }
  // A complete file that the load leaves alone: the defaults with a drive program file name.
  std::string completeFile() {
    // Answers the question that a load asks when there is no file yet.
    boxes_.answer(MsgResult::Yes);
    EXPECT_TRUE(LoadConfig(services, boxes_));
    // An empty file name counts as a missing value and makes every load write the file again. With
    // a name set, a rewrite seen later has its cause in the test's own edit.
    settings().setMDriveFilename("TalaStop.mxt");
    SaveConfig(services);
    return text();
  }

  test::ScriptedNotices boxes_;
  std::vector<std::string> red_;
};

// With no file, every row is empty and takes its default, and that in turn asks for the rewrite
// that creates the file.
TEST_F(ConfigStore, NoFileYesCreatesEveryWrittenKeyInDemoMode) {
  boxes_.answer(MsgResult::Yes);
  ASSERT_TRUE(LoadConfig(services, boxes_));

  // One question and no more: creating the file must not ask the operator again.
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].title, "WARNING! Could not find Config.ini");
  EXPECT_EQ(boxes_.shown()[0].text,
            "Press Yes to re-create the Config.ini file with the default settings.\r\n"
            "Press No to close and try again.");
  EXPECT_EQ(boxes_.shown()[0].buttons, MsgButtons::YesNo);

  EXPECT_TRUE(settings().DemoMode());
  EXPECT_EQ(settings().DriveType(), "MDRIVE");
  EXPECT_EQ(settings().IOOption(), 0);
  EXPECT_EQ(settings().MaxIter(), 10000);

  // Every key of the save except the bundle-loader and bin-light rows, which this edition
  // neither reads nor writes; none of the keys that only the load reads.
  const std::string t = text();
  // Walks the text from one CRLF to the next; a last line without a CRLF would not be counted. A
  // section name loses its two brackets: "[SYSTEM]" has 8 characters, of which substr(1, 6) is
  // kept.
  int keys = 0;
  std::vector<std::string> sections;
  for (size_t at = 0, nl; (nl = t.find("\r\n", at)) != std::string::npos; at = nl + 2) {
    const std::string line = t.substr(at, nl - at);
    if (line.rfind("[", 0) == 0)
      sections.push_back(line.substr(1, line.size() - 2));
    else if (line.find('=') != std::string::npos)
      ++keys;
  }
  // SYSTEM has 23 keys, OPTIONS 1, MDRIVE1 15, TIMERS 4 and CUTQUEUE 42. A new row that is saved
  // in this edition changes this total and the list in the next test.
  EXPECT_EQ(keys, 85);
  EXPECT_EQ(sections, (std::vector<std::string>{"SYSTEM", "OPTIONS", "MDRIVE1", "TIMERS", "CUTQUEUE"}));
  for (const char* absent : {"NegativeOffsetAllowed", "HasPLC", "PosDir", "TimerA_Seconds",
                             "DisableMaterialSwitch", "TalArray1"})
    EXPECT_EQ(t.find(std::string(absent) + "="), std::string::npos) << absent;

  // Both number forms are covered. Some rows keep a blank where a minus sign would stand and drop
  // the zero before the point, as in "SawKerf= .162"; others, such as "FirstMoveSpeed=10", have no
  // blank.
  for (const char* line :
       {"ProgramVersion=1.0.00", "DriveType=MDRIVE", "MDriveFilename=", "IO_Option=0", "Demo=True",
        "Scale= 3468", "Timer1= 50", "SawKerf= .162", "FirstMoveSpeed=10", "LoadPositionOffset=5",
        "SCANNUM=64", "MAXITER=10000", "CQOrderBy=Length",
        "TSPartsDB=C:\\VadadevoruRunTimeFiles\\tsst\\TSParts.mdb", "BatchScreenPassword=",
        "SupportTelephone=[support telephone not set]"})
    EXPECT_TRUE(hasLine(line)) << line;
  // The match is wanted at position 0: the section header is the first thing in the file, with no
  // blank line above it.
  EXPECT_EQ(t.rfind("[SYSTEM]\r\nProgramVersion=", 0), 0u);

  struct stat st {};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  // The mask removes the file type bits. What is left must be read and write for the owner and
  // nothing for others, as the save asks of the ini file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(red_.empty());
}

// The file a load from nothing writes: every key of the save, in the order of writing, each in
// its own form.
TEST_F(ConfigStore, DefaultFileHoldsEveryWrittenKeyInOrderAndForm) {
  boxes_.answer(MsgResult::Yes);
  ASSERT_TRUE(LoadConfig(services, boxes_));
  // This default is computed from the program's folder, so the expected text cannot be a constant.
  const std::string bitmap = (fs::programFolder() / "Alum.bmp").string();
  const std::vector<std::string> expected = {
      "[SYSTEM]", "ProgramVersion=1.0.00", "DriveType=MDRIVE", "MDriveFilename=",
      "MicroLynxPort=1", "TSPortSearch=True", "IO_Option=0", "PLCPort=1", "PLCBaud=19200",
      "DEFPort=0", "Metric=0", "Demo=True", "TSST=True", "AutoPusherBitmap=" + bitmap,
      "BatchScreenPassword=", "PLPPassword=", "LoadSpeed= 30", "Unload= 5", "FirstMoveSpeed=10",
      "InBoardClampPosition=2", "LoadPositionOffset=5", "ClampSwitchover= 4", "SawKerf= .162",
      "SupportTelephone=[support telephone not set]",
      "[OPTIONS]", "REMOTE_SERIALPORT=0",
      "[MDRIVE1]", "MDrivePort=3", "Scale= 3468", "Speed= 30", "Stroke= 48", "Home2End= 48",
      "Offset= 0", "HiLimit= 48", "LoLimit= 0", "InvertDirection=False", "Accel= 90", "Decel= 90",
      "RunCurrent= 100", "HoldCurrent= 80", "HighHomingCurrent=False", "EnableIndexWarning=True",
      "[TIMERS]", "Timer1= 50", "Timer2= 100", "Timer3= 50", "SawTimeout_Seconds=0",
      "[CUTQUEUE]", "CQOrderBy=Length", "CQOrderBy2=NONE", "CQOrderType=desc",
      "CQOrderType2=desc", "SCANNUM=64", "SCANDIST=64", "SCANNUM2=325", "SCANDIST2=325",
      "OPTONSCAN=True", "FIRSTFIT=True", "MAXITER=10000", "OPTMODE=1", "AUTOMOVENEXT=True",
      "DEFECTSTARTIN=5", "STARTTRIMIN=1", "ENDTRIMIN=2", "HASJOYSTICKDEFECTING=False",
      "LASTLENGTHENTERED=38", "BarLengthDBName=NONE", "GetStockLengthFromFirstGroupingPart=False",
      "OrderByOption=0", "ProfileDiagramDBName=NONE", "ProfileDiagramExtensionSelected=JPG",
      "EnableOTFKerfAdjustment=False", "DoubleMiterNotchDBName=NONE",
      "DoubleMiterNotchOffsetIn=-0.08", "DoubleMiterNotchPosIncremental=True",
      "EnableDoubleMiterNotches=False", "SecondaryOperationDBName_0=NONE",
      "SecondaryOperationOffsetIn_0=5", "SecondaryOperationPosIncremental_0=True",
      "SecondaryOperationEnable_0=False",
      "SecondaryOperationMessage_0=PERFORM MANUAL SECONDARY OPERATION", "CQPrintOneLabel=True",
      "ForceCutlistsFolder=True", "SingleCutlistMode=False", "NumParts=1", "Cleanup=800",
      "SyncEXEPath=C:\\SyncFolder\\SyncFile.exe", "ErrorLogFile=ErrorLog.txt",
      "TSPartsDB=C:\\VadadevoruRunTimeFiles\\tsst\\TSParts.mdb", "TrimLengthsInCutlist=False"};
  std::vector<std::string> lines;
  const std::string t = text();
  // Empty lines are skipped, so the blank lines between sections are not part of the comparison;
  // order and spelling of all other lines are.
  for (size_t at = 0, nl; (nl = t.find("\r\n", at)) != std::string::npos; at = nl + 2)
    if (nl > at) lines.push_back(t.substr(at, nl - at));
  EXPECT_EQ(lines, expected);

  // Read back, the same values.
  const SettingValues first = settings().values();
  // The values are copied first because the fresh load replaces the settings object. Equality then
  // shows that no default is changed by its own text form.
  ASSERT_TRUE(freshLoad());
  EXPECT_TRUE(settings().values() == first);
}

// On No the load returns before it opens the file or takes any default, so false comes back and
// nothing is saved.
TEST_F(ConfigStore, NoFileNoEndsTheProgramAndWritesNothing) {
  boxes_.answer(MsgResult::No);
  EXPECT_FALSE(LoadConfig(services, boxes_));
  EXPECT_FALSE(stdfs::exists(file()));
  EXPECT_EQ(boxes_.shown().size(), 1u);
}

// One file line edited away from a complete file, then a fresh load.
struct LoadCase {
  // Shown by SCOPED_TRACE, so that a failure inside the shared loop tells which case it belongs
  // to.
  const char* name;
  // Applied in order, each on the result of the one before.
  std::vector<std::pair<std::string, const char*>> edits;  // key, new value (nullptr: removed)
  std::function<void(const Settings&)> check;
  // Whether the load itself saved the file. A value that is only clamped or found unreadable does
  // not cause a save; a default taken for a missing key does for some rows and not for others.
  bool rewritten;
  const char* red;  // the red message, or nullptr
};

// Each case starts from the same complete file, changes a few keys and loads once. The check looks
// at the settings, then the loop compares the rewrite and the red message with what the case
// expects.
TEST_F(ConfigStore, LoadEdgeCases) {
  const std::string complete = completeFile();
  const std::vector<LoadCase> cases = {
      {"version differs", {{"ProgramVersion", "0.9.00"}}, [](const Settings&) {}, true, nullptr},
      {"IO_Option 10 reads 3", {{"IO_Option", "10"}},
       [](const Settings& s) { EXPECT_EQ(s.IOOption(), 3); }, true, nullptr},
      {"HasPLC stands in quietly", {{"IO_Option", nullptr}, {"HasPLC", "1"}},
       [](const Settings& s) { EXPECT_EQ(s.IOOption(), 1); }, false, nullptr},
      {"IO_Option unreadable: HasPLC's value", {{"IO_Option", "x"}, {"HasPLC", "1"}},
       [](const Settings& s) { EXPECT_EQ(s.IOOption(), 1); }, false,
       "Error #: 13, Type mismatch, Config.ini IO_Option"},
      {"IO_Option unreadable, no HasPLC: 0", {{"IO_Option", "x"}},
       [](const Settings& s) { EXPECT_EQ(s.IOOption(), 0); }, false,
       "Error #: 13, Type mismatch, Config.ini IO_Option"},
      {"no IO_Option nor HasPLC", {{"IO_Option", nullptr}},
       [](const Settings& s) { EXPECT_EQ(s.IOOption(), 0); }, true, nullptr},
      {"PosDir stands in quietly", {{"InvertDirection", nullptr}, {"PosDir", "True"}},
       [](const Settings& s) { EXPECT_TRUE(s.InvertDirection(0)); }, false, nullptr},
      {"currents clamped high", {{"RunCurrent", "120"}, {"HoldCurrent", "95"}},
       [](const Settings& s) {
         // 120 is cut to 100 and 95 to 80. The clamp works in memory after the row is stored, so
         // the file keeps the operator's numbers until the next save.
         EXPECT_EQ(s.RunCurrent(0), 100);
         EXPECT_EQ(s.HoldCurrent(0), 80);
       },
       false, nullptr},
      {"currents clamped low", {{"RunCurrent", "10"}, {"HoldCurrent", "20"}},
       [](const Settings& s) {
         // The lower limit is 30 for both currents, unlike the upper one.
         EXPECT_EQ(s.RunCurrent(0), 30);
         EXPECT_EQ(s.HoldCurrent(0), 30);
       },
       false, nullptr},
      {"quiet defaults",
       {{"HoldCurrent", nullptr}, {"Metric", nullptr}, {"CQPrintOneLabel", nullptr}},
       [](const Settings& s) {
         // These rows take their default without asking for a rewrite, so the missing lines stay
         // missing in the file.
         EXPECT_EQ(s.HoldCurrent(0), 80);
         EXPECT_EQ(s.MetricUnits(), "0");
         EXPECT_TRUE(s.CQPrintOneLabel());
       },
       false, nullptr},
      {"MAXITER below 1000", {{"MAXITER", "500"}},
       [](const Settings& s) { EXPECT_EQ(s.MaxIter(), 1000); }, false, nullptr},
      {"MAXITER not a number: default, and the load goes on", {{"MAXITER", "many"}, {"OPTMODE", "0"}},
       [](const Settings& s) {
         // The error is caught within the row: MAXITER gets its default of 10000, and the other
         // rows, OPTMODE among them, still get their values from the file.
         EXPECT_EQ(s.MaxIter(), 10000);
         EXPECT_EQ(s.OptMode(), 0);
         EXPECT_EQ(s.SyncEXEPath(), "C:\\SyncFolder\\SyncFile.exe");
       },
       false, "Error #: 13, Type mismatch, Config.ini MAXITER"},
      {"NumParts and Cleanup below one", {{"NumParts", "0"}, {"Cleanup", "0"}},
       [](const Settings& s) {
         // A number below one is replaced before it is stored. For Cleanup the replacement is 10,
         // which is not its default of 800, the value a missing key gets.
         EXPECT_EQ(s.NumParts(), 1);
         EXPECT_EQ(s.Cleanup(), 10);
       },
       false, nullptr},
      {"NumParts not a number, Cleanup missing", {{"NumParts", "x"}, {"Cleanup", nullptr}},
       [](const Settings& s) {
         // "x" has a leading number of 0, which is below one, so NumParts becomes 1 with no type
         // mismatch reported. The rewrite comes from the missing Cleanup alone.
         EXPECT_EQ(s.NumParts(), 1);
         EXPECT_EQ(s.Cleanup(), 800);
       },
       true, nullptr},
      {"flags", {{"Demo", "true"}, {"OPTONSCAN", "yes"}},
       [](const Settings& s) {
         // A flag is true only for the word TRUE in any capitals. Any other text is false without
         // an error, so "yes" turns OPTONSCAN off although its default is True.
         EXPECT_TRUE(s.DemoMode());
         EXPECT_FALSE(s.OptOnScan());
       },
       false, nullptr},
      {"Demo=yes is False without an error", {{"Demo", "yes"}},
       [](const Settings& s) { EXPECT_FALSE(s.DemoMode()); }, false, nullptr},
      {"booleans", {{"TSST", "0"}, {"TSPortSearch", "fALSE"}},
       [](const Settings& s) {
         // This kind of row is read as a number, where "0" and "False" in any capitals both give
         // zero.
         EXPECT_FALSE(s.STExtrusion(0));
         EXPECT_FALSE(s.TSPortSearch());
       },
       false, nullptr},
      {"boolean not readable", {{"TSST", "yes"}, {"TSPortSearch", "False"}},
       [](const Settings& s) {
         // Unlike a flag, "yes" is a type mismatch here, and the row falls back to its default of
         // True.
         EXPECT_TRUE(s.STExtrusion(0));
         EXPECT_FALSE(s.TSPortSearch());
       },
       false, "Error #: 13, Type mismatch, Config.ini TSST"},
      {"leading numbers", {{"REMOTE_SERIALPORT", "COM3"}, {"MDrivePort", "3x"}},
       [](const Settings& s) {
         // Only the digits at the start count: "COM3" begins with a letter and gives 0, "3x" gives
         // 3.
         EXPECT_EQ(s.RemoteSerialPort(), 0);
         EXPECT_EQ(s.MDrivePort(0), 3);
       },
       false, nullptr},
      {"leading number too large", {{"REMOTE_SERIALPORT", "99999"}, {"MDrivePort", "5"}},
       [](const Settings& s) {
         // The leading number 99999 is read without trouble but does not fit 16 bits, whose
         // largest value is 32767. The row reports an overflow and takes its default of 0.
         EXPECT_EQ(s.RemoteSerialPort(), 0);
         EXPECT_EQ(s.MDrivePort(0), 5);
       },
       false, "Error #: 6, Overflow, Config.ini REMOTE_SERIALPORT"},
      {"two unreadable values, one report", {{"LoadSpeed", "abc"}, {"Scale", "1e999"}},
       [](const Settings& s) {
         // Both rows take their defaults, and the two reports share one message box in the order
         // in which the rows are loaded.
         EXPECT_EQ(s.LoadSpeed(), 30);
         EXPECT_EQ(s.DriveScale(0), 3468);
         EXPECT_TRUE(s.DemoMode());
       },
       false,
       "Error #: 13, Type mismatch, Config.ini LoadSpeed\r\n"
       "Error #: 6, Overflow, Config.ini Scale"},
      {"mdrive in small letters", {{"DriveType", "mdrive"}, {"Timer1", "75"}},
       [](const Settings& s) {
         // The name is put in capitals in memory only, so no rewrite follows. The timer shows that
         // the changed name does not stop the timer rows from being read.
         EXPECT_EQ(s.DriveType(), "MDRIVE");
         EXPECT_EQ(s.IOTimer1(), 75);
       },
       false, nullptr},
      {"MICROLYNX is not MicroLynx: timers read", {{"DriveType", "MICROLYNX"}, {"Timer1", "75"}},
       [](const Settings& s) {
         // The rule that skips the timers compares the exact text MicroLynx, so this spelling does
         // not trigger it and is kept as typed.
         EXPECT_EQ(s.DriveType(), "MICROLYNX");
         EXPECT_EQ(s.IOTimer1(), 75);
       },
       false, nullptr},
      {"MicroLynx: timers not read",
       {{"DriveType", "MicroLynx"}, {"Timer1", "75"}, {"SawTimeout_Seconds", "9"}},
       [](const Settings& s) {
         // The skipped rows keep the zero of a new Settings, neither the 75 of the file nor the
         // default of 50. This needs DriveType to be loaded before the timer rows.
         EXPECT_EQ(s.IOTimer1(), 0);
         EXPECT_EQ(s.SawTimeoutSeconds(), 0);
       },
       false, nullptr},
      {"no drive program file name yet: rewritten on every load", {{"MDriveFilename", ""}},
       [](const Settings& s) { EXPECT_EQ(s.MDriveFilename(), ""); }, true, nullptr},
      {"EnableDoubleMiterNotches missing asks for a rewrite", {{"EnableDoubleMiterNotches", nullptr}},
       [](const Settings& s) { EXPECT_FALSE(s.EnableDoubleMiterNotches()); }, true, nullptr},
      {"forced values", {{"EnableDoubleMiterNotches", "True"}, {"NegativeOffsetAllowed", "True"}},
       [](const Settings& s) {
         // Both end up False whatever the file says, without a message and without touching the
         // file.
         EXPECT_FALSE(s.EnableDoubleMiterNotches());
         EXPECT_FALSE(s.NegativeOffsetAllowed());
       },
       false, nullptr},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores the complete file, so that no edit of the case before is carried over.
    test::writeText(file(), complete);
    std::string edited = complete;
    for (const auto& [key, v] : c.edits) {
      // A null value removes the line together with the CRLF before it. That CRLF also ties the
      // match to the start of a line, so a longer key that ends in the same letters is left alone.
      if (!v) {
        edited = std::regex_replace(edited, std::regex("\r\n" + key + "=[^\r]*"), "");
        continue;
      }
      // IniFile reads from disk, so the edits made so far must be written before it is opened.
      // Afterwards the saved text is taken back for the next edit.
      test::writeText(file(), edited);
      IniFile ini(file());
      // Used only for a key that is not the name of a row, such as an old key read in place of a
      // newer one; the table then gives no section for it.
      const std::string section = key == "HasPLC" || key == "NegativeOffsetAllowed" ? "SYSTEM"
                                  : key == "PosDir"                               ? "MDRIVE1"
                                                                                  : "";
      bool found = false;
      for (const auto& k : SettingKeys())
        if (k.key == key) ini.set(k.section, key, v), found = true;
      if (!found) ini.set(section, key, v);
      ASSERT_TRUE(ini.save());
      edited = text();
    }
    // Removals have so far changed only the string, so the final text is written once more before
    // the load.
    test::writeText(file(), edited);
    red_.clear();
    // Every save replaces the file, so a rewrite shows even when it writes the same text.
    const auto inode = [this] {
      struct stat st {};
      return ::stat(file().c_str(), &st) == 0 ? st.st_ino : ino_t{};
    };
    // Taken after the last write of the test itself, so that a different inode can come only from
    // the load.
    const ino_t before = inode();

    ASSERT_TRUE(freshLoad());
    c.check(settings());
    // Either sign is enough: changed text, or the same text in a new file.
    EXPECT_EQ(text() != edited || inode() != before, c.rewritten);
    if (c.red) {
      ASSERT_EQ(red_.size(), 1u);
      EXPECT_EQ(red_[0], c.red);
    } else {
      EXPECT_TRUE(red_.empty());
    }
  }
}

// Two causes of a rewrite at once: the foreign version only asks for one, while IO_Option 10 is
// replaced by 3 on loading. The save that follows must carry both results to disk.
TEST_F(ConfigStore, RewriteCarriesTheRunningVersionAndTheReplacedIOOption) {
  std::string t = completeFile();
  t = std::regex_replace(t, std::regex("ProgramVersion=[^\r]*"), "ProgramVersion=0.9.00");
  t = std::regex_replace(t, std::regex("IO_Option=[^\r]*"), "IO_Option=10");
  test::writeText(file(), t);
  ASSERT_TRUE(freshLoad());
  EXPECT_EQ(value("SYSTEM", "ProgramVersion"), "1.0.00");
  EXPECT_EQ(value("SYSTEM", "IO_Option"), "3");
}

TEST_F(ConfigStore, IOOptionIsReadByTheFirstLoadOfARunOnly) {
  std::string t = completeFile();
  test::writeText(file(), std::regex_replace(t, std::regex("IO_Option=[^\r]*"), "IO_Option=1"));
  ASSERT_TRUE(freshLoad());
  EXPECT_EQ(settings().IOOption(), 1);
  settings().setIOOption(2);  // as the drive link may
  test::writeText(file(), std::regex_replace(t, std::regex("IO_Option=[^\r]*"), "IO_Option=4"));
  ASSERT_TRUE(LoadConfig(services, boxes_));  // a second start-up run of the same program run
  // The file says 4, but the row is skipped once it has been read in this run, so the value set in
  // memory stays.
  EXPECT_EQ(settings().IOOption(), 2);
}

// Gives every written setting a distinct value that the load keeps as it is.
void fillDistinct(SettingValues& v) {
  // Counts every row, also those skipped below, so a value follows from the row's place in the
  // table.
  int n = 0;
  for (const SettingKey& k : SettingKeys()) {
    ++n;
    if (k.form == SaveForm::Never || k.form == SaveForm::Version) continue;
    const ValueRef ref = k.into(v);
    if (auto* s = std::get_if<std::string*>(&ref)) **s = "value " + std::to_string(n);
    // A bool cannot be distinct; alternating at least gives both values.
    if (auto* b = std::get_if<bool*>(&ref)) **b = n % 2 == 0;
    if (auto* i = std::get_if<int16_t*>(&ref)) **i = static_cast<int16_t>(1000 + n);
    if (auto* l = std::get_if<int32_t*>(&ref)) **l = 100000 + n;
    // Steps of 0.125 are exact in binary and need no more than three decimals, so the form that
    // rounds to three places keeps them: row 3 gives 30.375. Starting at 30 keeps the currents on
    // or above their lower limit.
    if (auto* d = std::get_if<double*>(&ref)) **d = 30 + n * 0.125;
  }
  v.EnableDoubleMiterNotches = false;  // every load forces it off
  // From here on the values test the text forms: a negative number with a zero before the point,
  // one below one in size, one small enough for an exponent, and one with twelve digits.
  v.DoubleMiterNotchOffsetIn = -0.08;
  v.HomeOffset[0] = -0.5;
  v.ScanDist = 1e-05;
  v.LoadSpeed = 123456789.123;
}

// Runs the round trip with both optional features off and on, because load and save skip the rows
// that belong to a feature that is off.
TEST_F(ConfigStore, LoadSaveLoadKeepsEveryValue) {
  for (bool features : {false, true}) {
    SCOPED_TRACE(features ? "bundle loader and bin-light arrays on" : "standard edition");
    // The save keeps lines that it does not write, so a file left by the first pass would carry
    // over into the second.
    stdfs::remove(file());
    resetSettings();
    settings().setBundleLoaderEdition(features);
    settings().setTalArrayFeature(features);
    fillDistinct(settings().values());
    if (features) settings().setFirstFit(false);  // the bundle loader forces it off
    SaveConfig(services);
    // Taken after the save, because the save replaces a clear password in memory by its hash and
    // the file holds that hash.
    const SettingValues saved = settings().values();
    EXPECT_TRUE(IsPasswordHash(saved.BatchScreenPassword));

    // The two features are not in the file: a new Settings has them at their defaults, so they are
    // set again before the load decides which rows to read.
    resetSettings();
    settings().setBundleLoaderEdition(features);
    settings().setTalArrayFeature(features);
    ASSERT_TRUE(LoadConfig(services, boxes_));
    SettingValues loaded = settings().values();
    if (!features) {  // neither read nor written: still zero
      for (auto* f : {&loaded.TimerASeconds, &loaded.TimerBSeconds}) EXPECT_EQ(*f, 0);
      EXPECT_FALSE(loaded.TalArray1);
      // The saved values with every row of the two features set back to zero or false. The
      // comparison thus also proves that all the other rows were kept.
      SettingValues expect = saved;
      expect.TimerASeconds = expect.TimerBSeconds = 0;
      expect.DisableMaterialSwitch = false;
      expect.SwitchTalArrayRows = expect.SwitchTalArrayCols = expect.SwitchTalArrayRows2 =
          expect.SwitchTalArrayCols2 = expect.TalArrayHorizontal = expect.DualTalArrayMode =
              expect.SwapTalArrays = expect.TalArray1 = expect.TalArray2 = false;
      expect.TalArrayUserFieldIDNum = expect.TalArray1Port = expect.TalArray2Port = 0;
      EXPECT_TRUE(loaded == expect);
    } else {
      EXPECT_TRUE(loaded == saved);
    }
    EXPECT_TRUE(red_.empty());
  }
}

TEST_F(ConfigStore, SaveForms) {
  struct Case {
    std::function<void(Settings&)> set;
    const char* line;
  } const cases[] = {
      {[](Settings& s) { s.setHomeOffset(0, 1.23456); }, "Offset= 1.235"},
      {[](Settings& s) { s.setHomeOffset(0, -0.5); }, "Offset=-.5"},
      {[](Settings& s) { s.setHomeOffset(0, 0); }, "Offset= 0"},
      {[](Settings& s) { s.values().LoadPositionOffset = 0.25; }, "LoadPositionOffset=0.25"},
      {[](Settings& s) { s.values().DoubleMiterNotchOffsetIn = -0.08; },
       "DoubleMiterNotchOffsetIn=-0.08"},
      {[](Settings& s) { s.setSawKerf(0, 0.125); }, "SawKerf= .125"},
      {[](Settings& s) { s.setIOOption(-1); }, "IO_Option=-1"},
      {[](Settings& s) { s.setDemoMode(false); }, "Demo=False"},
  };
  for (const auto& c : cases) {
    c.set(settings());
    // The first pass has no file yet: a save creates it without asking, unlike a load.
    SaveConfig(services);
    EXPECT_TRUE(hasLine(c.line)) << c.line;
  }
}

// The load skips the timer rows for this drive, but the save has no such condition. The zeros in
// memory therefore replace the 50, 100 and 50 that the complete file held.
TEST_F(ConfigStore, MicroLynxFirstSaveWritesTheTimersHeldInMemory) {
  std::string t = completeFile();
  test::writeText(file(), std::regex_replace(t, std::regex("DriveType=[^\r]*"), "DriveType=MicroLynx"));
  ASSERT_TRUE(freshLoad());
  SaveConfig(services);
  for (const char* line : {"Timer1= 0", "Timer2= 0", "Timer3= 0", "SawTimeout_Seconds=0"})
    EXPECT_TRUE(hasLine(line)) << line;
}

TEST_F(ConfigStore, ForeignLinesCommentsAndLegacyKeysStayInPlace) {
  const std::string original =
      "; station 4, set up by the service technician\r\n"
      "[SYSTEM]\r\n"
      "ProgramVersion=0.1.00\r\n"
      "NegativeOffsetAllowed=True\r\n"
      "HasPLC=1\r\n"
      "CustomerNumber=4711\r\n"
      "\r\n"
      "[Cutqueue]\r\n"
      "; sort by length first\r\n"
      "CQOrderBy=Width\r\n"
      "\r\n"
      "[Extras]\r\n"
      "Foo=bar\r\n";
  test::writeText(file(), original);
  ASSERT_TRUE(freshLoad());  // defaults taken, so the file is written again
  // There is no IO_Option line, so the 1 of HasPLC is used. The save then adds an IO_Option line
  // and leaves HasPLC where it is.
  EXPECT_EQ(settings().IOOption(), 1);
  EXPECT_EQ(settings().CQOrderBy(), "Width");

  const std::string t = text();
  // A known key changes in its own place, here the version. New keys are added behind the last
  // line of the section, so DriveType follows CustomerNumber.
  EXPECT_EQ(t.rfind("; station 4, set up by the service technician\r\n[SYSTEM]\r\n"
                    "ProgramVersion=1.0.00\r\nNegativeOffsetAllowed=True\r\nHasPLC=1\r\n"
                    "CustomerNumber=4711\r\nDriveType=MDRIVE\r\n",
                    0),
            0u);
  // The section is found although its capitals differ from the table's, so no second [CUTQUEUE]
  // appears and its comment line stays above its key.
  EXPECT_NE(t.find("[Cutqueue]\r\n; sort by length first\r\nCQOrderBy=Width\r\nCQOrderBy2=NONE\r\n"),
            std::string::npos);
  EXPECT_EQ(t.find("[CUTQUEUE]"), std::string::npos);
  EXPECT_NE(t.find("\r\n[Extras]\r\nFoo=bar\r\n"), std::string::npos);
  EXPECT_LT(t.find("TrimLengthsInCutlist="), t.find("[Extras]"));

  SaveConfig(services);
  EXPECT_TRUE(hasLine("NegativeOffsetAllowed=True"));
  // A second save with the same settings must find every line in place and add nothing.
  EXPECT_EQ(t, text());
}

TEST_F(ConfigStore, FailedSaveIsReportedAndLeavesTheFileWhole) {
  const std::string t = completeFile();
  // The file stays readable, so the save passes its check for an unreadable file and fails only
  // when it writes.
  stdfs::permissions(file(), stdfs::perms::owner_read);
  // A changed setting makes a write that went through visible in the text.
  settings().setDemoMode(false);
  SaveConfig(services);
  ASSERT_EQ(red_.size(), 1u);
  EXPECT_EQ(red_[0].rfind("Could not save Config.ini: Permission denied", 0), 0u) << red_[0];
  EXPECT_EQ(text(), t);
}

// The system refusing any step of the save: the red box shows its words, the file stays whole
// with no temporary file beside it, and the next save writes.
TEST_F(ConfigStore, ASaveTheSystemRefusesIsReportedAndTheNextSaveWrites) {
  const std::string t = completeFile();
  settings().setDemoMode(false);
  for (fs::Op op : {fs::Op::Open, fs::Op::Write, fs::Op::Rename}) {
    red_.clear();
    fs::failForTests(op, file());
    SaveConfig(services);
    // Cleared before the checks, because a failing ASSERT leaves the test and would leave the
    // fault switched on.
    fs::clearFaultsForTests();
    ASSERT_EQ(red_.size(), 1u);
    EXPECT_EQ(red_[0],
              "Could not save Config.ini: Permission denied: C:\\VadadevoruRunTimeFiles\\tsst\\Config.ini");
    EXPECT_EQ(text(), t);
    // Config.ini must be the only entry in the folder.
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dataDir()), stdfs::directory_iterator()), 1);
  }
  red_.clear();
  SaveConfig(services);
  EXPECT_TRUE(red_.empty());
  EXPECT_TRUE(hasLine("Demo=False"));
}

TEST_F(ConfigStore, AFileThatCannotBeReadIsNotReplaced) {
  // A section that the save knows nothing about: it would be lost if the file were rebuilt from
  // the settings alone.
  const std::string t = completeFile() + "[Extras]\r\nFoo=bar\r\n";
  test::writeText(file(), t);
  fs::setUnreadableForTests(file());
  SaveConfig(services);
  fs::setUnreadableForTests({});
  ASSERT_EQ(red_.size(), 1u);
  EXPECT_EQ(red_[0], "Could not save Config.ini: the file cannot be read");
  EXPECT_EQ(text(), t);
}

TEST_F(ConfigStore, PasswordsTypedInClearAreAcceptedThenStoredAsHashes) {
  std::string t = completeFile();
  t = std::regex_replace(t, std::regex("BatchScreenPassword=[^\r]*"), "BatchScreenPassword=4321");
  test::writeText(file(), t);
  ASSERT_TRUE(freshLoad());
  // Verification accepts a password held in clear, so one typed into the file works before any
  // save has hashed it.
  EXPECT_TRUE(VerifyPassword(settings().BatchScreenPassword(), "4321"));
  EXPECT_EQ(text(), t);  // nothing asked for a rewrite yet

  SaveConfig(services);
  const std::string stored = value("SYSTEM", "BatchScreenPassword");
  EXPECT_TRUE(IsPasswordHash(stored)) << stored;
  EXPECT_EQ(text().find("4321"), std::string::npos);
  EXPECT_EQ(value("SYSTEM", "PLPPassword"), "");  // no password stays none
  // The hash must come through the load unchanged and must not be hashed again, or the password
  // would no longer match.
  ASSERT_TRUE(freshLoad());
  EXPECT_TRUE(VerifyPassword(settings().BatchScreenPassword(), "4321"));
  EXPECT_FALSE(VerifyPassword(settings().BatchScreenPassword(), "1234"));
}

TEST_F(ConfigStore, NoPasswordStaysNoPasswordThroughSaveAndReload) {
  // A hashed "NONE" locked the screens behind a password their numeric keypad cannot type.
  for (const char* none : {"NONE", "None", "none", ""}) {
    SCOPED_TRACE(none);
    std::string t = completeFile();
    t = std::regex_replace(t, std::regex("BatchScreenPassword=[^\r]*"),
                           std::string("BatchScreenPassword=") + none);
    t = std::regex_replace(t, std::regex("PLPPassword=[^\r]*"), std::string("PLPPassword=") + none);
    test::writeText(file(), t);
    // The second round loads what the first one wrote, so a change that only shows after a reload
    // is found too. The spelling of "none" must also survive.
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(freshLoad());
      SaveConfig(services);
      EXPECT_EQ(value("SYSTEM", "BatchScreenPassword"), none);
      EXPECT_EQ(value("SYSTEM", "PLPPassword"), none);
    }
    EXPECT_TRUE(red_.empty());
  }
}

TEST_F(ConfigStore, NumbersAtTheEdgeOfTheRangeLoadAsSaved) {
  // The largest double was saved as " 1.79769313486232E+308", which the next load refused.
  std::string t = completeFile();
  // The largest double with either sign, where rounding the text upwards would already leave the
  // range.
  for (const char* v : {"1.7976931348623157E+308", "-1.7976931348623157E+308"}) {
    SCOPED_TRACE(v);
    test::writeText(file(), std::regex_replace(t, std::regex("SawKerf=[^\r]*"),
                                               std::string("SawKerf=") + v));
    ASSERT_TRUE(freshLoad());
    SaveConfig(services);
    const std::string saved = text();
    ASSERT_TRUE(freshLoad());
    SaveConfig(services);
    // Saving, loading and saving again must give the same text, or the value would drift a little
    // with each start.
    EXPECT_EQ(text(), saved);
    // Compared as numbers, because the saved text may be spelled differently from the one put in.
    EXPECT_EQ(vb::CDbl(value("SYSTEM", "SawKerf")), vb::CDbl(v));
    EXPECT_TRUE(red_.empty()) << red_.front();
  }
  // Beyond the range: the row's Overflow, its default, and the others load.
  test::writeText(file(), std::regex_replace(t, std::regex("SawKerf=[^\r]*"), "SawKerf=1e999"));
  ASSERT_TRUE(freshLoad());
  ASSERT_EQ(red_.size(), 1u);
  EXPECT_EQ(red_[0], "Error #: 6, Overflow, Config.ini SawKerf");
}

TEST_F(ConfigStore, ALoneCarriageReturnDoesNotSpoilLaterSaves) {
  std::string t = completeFile();
  test::writeText(file(),
                  std::regex_replace(t, std::regex("CQOrderBy2=[^\r]*"), "CQOrderBy2=Width\rX=1"));
  // The value is cut at the lone carriage return. Had it come into memory with the break inside,
  // every later save would refuse the row and report that it holds a line break.
  ASSERT_TRUE(freshLoad());
  SaveConfig(services);
  // The second save works on the file that the first one wrote, which must be just as readable.
  SaveConfig(services);
  EXPECT_TRUE(red_.empty()) << red_.front();
  EXPECT_EQ(value("CUTQUEUE", "CQOrderBy2"), "Width");
}

}  // namespace
}  // namespace tsst
