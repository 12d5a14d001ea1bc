/*
 * Runs the start-up folder check and the event log against real files below the home folder, where
 * a path on drive C: lands in the subfolder "C". Each delivered default holds a text naming
 * itself, so the content of a copy tells which source it came from. CheckRunTimeFolders comes
 * first in the log tests because it decides the data folder; useForTests then sets the logging
 * switch, and the log file is read back from disk.
 */
#include "config/runtime_folders.h"

#include <gtest/gtest.h>

#include "config/services.h"
#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"

namespace tsst {
namespace {

namespace stdfs = std::filesystem;

// A program folder named "Station7" holding the delivered defaults.
class RunTimeFolders : public ::testing::Test {
 protected:
  Services services;
  Settings& settings() { return services.settings; }
  void resetSettings() { services.settings = Settings(services.units); }
  void SetUp() override {
    // The last part of this path becomes the data folder's name, so it must stay the same as the
    // "Station7" written out in data().
    program_ = fs::homeFolder() / "opt" / "Station7";
    stdfs::create_directories(program_);
    // Layout.mdb and PrintLabels.mdb lie beside their defaults so that both sources exist: a copy
    // reading "default LayoutDefaults.mdb" shows that the default won over the fallback.
    for (const char* f : {"PrintLabelsDefaults.mdb", "LayoutDefaults.mdb", "Layout.mdb",
                          "PrintLabels.mdb", "ManualPartsTemplateDefault.mdb",
                          "QuickLayoutDefault.mdb", "QuickPartsTemplateDefault.mdb",
                          "AluminumExampleList.tdb", "WoodExampleList.tdb"})
      test::writeText(program_ / f, std::string("default ") + f);
    fs::setProgramFolder(program_);
    services.folders = DataFolders{};
    services.units = Units{};
  }
  // Turns a path on drive C: into the real one: c("Cutlists") is the folder C/Cutlists below the
  // home folder.
  stdfs::path c(const std::string& rel) { return fs::homeFolder() / "C" / rel; }
  stdfs::path data(const std::string& f) { return c("VadadevoruRunTimeFiles/Station7/" + f); }
  stdfs::path program_;
};

TEST_F(RunTimeFolders, FirstStartCreatesFoldersCopiesDatabasesAndExamples) {
  bool manual = true;
  auto r = CheckRunTimeFolders(services.folders, manual);
  EXPECT_EQ(services.folders.DataFolder(), "C:\\VadadevoruRunTimeFiles\\Station7");
  EXPECT_TRUE(stdfs::is_directory(c("Cutlists")));
  EXPECT_EQ(test::readText(c("Cutlists/AluminumExampleList.tdb")), "default AluminumExampleList.tdb");
  EXPECT_TRUE(stdfs::exists(c("Cutlists/WoodExampleList.tdb")));
  EXPECT_EQ(test::readText(data("PrintLabels.mdb")), "default PrintLabelsDefaults.mdb");
  EXPECT_EQ(test::readText(data("Layout.mdb")), "default LayoutDefaults.mdb");
  EXPECT_EQ(test::readText(data("TSParts.mdb")), "default ManualPartsTemplateDefault.mdb");
  EXPECT_EQ(test::readText(data("QuickLayout.mdb")), "default QuickLayoutDefault.mdb");
  EXPECT_EQ(test::readText(data("QuickPartsTemplate.mdb")), "default QuickPartsTemplateDefault.mdb");
  EXPECT_TRUE(r.quickLayoutPresent && r.quickTemplatePresent);
  EXPECT_TRUE(manual);
}

TEST_F(RunTimeFolders, SecondStartCopiesOnlyWhatIsMissingAndNeverOverwrites) {
  bool manual = false;
  CheckRunTimeFolders(services.folders, manual);
  stdfs::remove(data("Layout.mdb"));
  // The example lists come only with the making of the data folder, which exists by now, so this
  // one stays away while Layout.mdb is restored.
  stdfs::remove(c("Cutlists/AluminumExampleList.tdb"));
  test::writeText(data("PrintLabels.mdb"), "operator's labels");
  CheckRunTimeFolders(services.folders, manual);
  EXPECT_EQ(test::readText(data("Layout.mdb")), "default LayoutDefaults.mdb");
  EXPECT_EQ(test::readText(data("PrintLabels.mdb")), "operator's labels");
  EXPECT_FALSE(stdfs::exists(c("Cutlists/AluminumExampleList.tdb")));
}

TEST_F(RunTimeFolders, FallbacksWhenDefaultsAreMissing) {
  stdfs::remove(program_ / "LayoutDefaults.mdb");
  stdfs::remove(program_ / "PrintLabelsDefaults.mdb");
  // TSParts.mdb has no fallback, so without its template it is not created at all.
  stdfs::remove(program_ / "ManualPartsTemplateDefault.mdb");
  // Only one of the two quick databases loses its default; that alone is enough to turn manual
  // from true to false.
  stdfs::remove(program_ / "QuickLayoutDefault.mdb");
  bool manual = true;
  auto r = CheckRunTimeFolders(services.folders, manual);
  EXPECT_EQ(test::readText(data("Layout.mdb")), "default Layout.mdb");
  EXPECT_EQ(test::readText(data("PrintLabels.mdb")), "default PrintLabels.mdb");
  EXPECT_FALSE(stdfs::exists(data("TSParts.mdb")));
  EXPECT_FALSE(r.quickLayoutPresent);
  EXPECT_TRUE(r.quickTemplatePresent);
  EXPECT_FALSE(manual);  // a quick database is missing
}

TEST_F(RunTimeFolders, AFailedStepIsSkippedAndTheNextOneRuns) {
  // Something that is no folder stands where the data folder belongs: it cannot be made,
  // yet the example lists still arrive and the databases are simply missing.
  test::writeText(c("VadadevoruRunTimeFiles/Station7"), "not a folder");
  bool manual = true;
  auto r = CheckRunTimeFolders(services.folders, manual);
  EXPECT_TRUE(stdfs::exists(c("Cutlists/AluminumExampleList.tdb")));
  EXPECT_TRUE(stdfs::exists(c("Cutlists/WoodExampleList.tdb")));
  // The targets would lie below a plain file, so each copy fails, and the result reports that
  // failure as a missing database.
  EXPECT_FALSE(r.quickLayoutPresent || r.quickTemplatePresent);
  EXPECT_FALSE(manual);
}

TEST_F(RunTimeFolders, DefaultsAreFoundWithoutRegardToCase) {
  // Renaming keeps the content, so the copy must still read "default LayoutDefaults.mdb" although
  // the file is now found under a name in capitals.
  stdfs::rename(program_ / "LayoutDefaults.mdb", program_ / "LAYOUTDEFAULTS.MDB");
  bool manual = false;
  CheckRunTimeFolders(services.folders, manual);
  EXPECT_EQ(test::readText(data("Layout.mdb")), "default LayoutDefaults.mdb");
}

TEST_F(RunTimeFolders, TwoInstallationsWithTheSameFolderNameShareOneDataFolder) {
  bool manual = false;
  CheckRunTimeFolders(services.folders, manual);
  // Only the last folder name counts for the data folder, so a different parent leads to the same
  // place. This second folder holds no defaults, and none are needed: the first call has already
  // filled the data folder.
  auto other = fs::homeFolder() / "elsewhere" / "Station7";
  stdfs::create_directories(other);
  fs::setProgramFolder(other);
  CheckRunTimeFolders(services.folders, manual);
  EXPECT_EQ(services.folders.DataFolder(), "C:\\VadadevoruRunTimeFiles\\Station7");
}

TEST_F(RunTimeFolders, TheBuiltDefaultsAreRealDatabases) {
  fs::setProgramFolder(test::builtProgramFolder());
  bool manual = false;
  CheckRunTimeFolders(services.folders, manual);
  const std::string name = test::builtProgramFolder().filename().string();
  for (const char* f : {"PrintLabels.mdb", "Layout.mdb", "TSParts.mdb", "QuickLayout.mdb",
                        "QuickPartsTemplate.mdb"}) {
    // data() is tied to Station7, so the path is put together here from the built folder's own
    // name.
    auto bytes = test::readText(c("VadadevoruRunTimeFiles/" + name + "/" + f));
    // An SQLite file begins with this text of 15 characters followed by a zero byte; the zero is
    // left out of the comparison.
    EXPECT_EQ(bytes.substr(0, 15), "SQLite format 3") << f;
  }
  EXPECT_EQ(test::readText(c("Cutlists/WoodExampleList.tdb")).substr(0, 15), "SQLite format 3");
}

TEST_F(RunTimeFolders, ProfileDiagramFolderIsCreated) {
  EnsureProfileDiagramFolder();
  EXPECT_TRUE(stdfs::is_directory(c("ProfileDiagrams")));
}

TEST_F(RunTimeFolders, WriteLogWritesOnlyWhileLoggingIsOn) {
  bool manual = false;
  CheckRunTimeFolders(services.folders, manual);
  const std::string folder = services.folders.DataFolder();
  // The folder is handed back as CheckRunTimeFolders chose it, so that the two halves of the test
  // differ only in the switch.
  services.folders.useForTests(folder, false);
  WriteLog(services.folders, "nothing");
  EXPECT_FALSE(stdfs::exists(data("TS_Error_Log.txt")));
  services.folders.useForTests(folder, true);
  WriteLog(services.folders, "Red Message: hello");
  WriteLog(services.folders, "second");
  const std::string log = test::readText(data("TS_Error_Log.txt"));
  // The search starts at the dash because the date and time before it change with each run; the
  // line end is included to show that the message is complete.
  EXPECT_NE(log.find(" - Red Message: hello\r\n"), std::string::npos);
  EXPECT_NE(log.find(" - second\r\n"), std::string::npos);
}

// The event log is a link left dangling towards a file outside TSST_HOME: adding a line would
// create that file, so the line is lost as any refused line is, and nothing appears outside.
TEST_F(RunTimeFolders, WriteLogCreatesNothingThroughALinkLeadingOut) {
  bool manual = false;
  CheckRunTimeFolders(services.folders, manual);
  services.folders.useForTests(services.folders.DataFolder(), true);
  // mkdtemp writes the final name over the six X's, so this must be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/tsst-outside-XXXXXX";
  const stdfs::path outside = mkdtemp(tmpl);
  stdfs::create_symlink(outside / "log.txt", data("TS_Error_Log.txt"));
  WriteLog(services.folders, "not outside");
  EXPECT_FALSE(stdfs::exists(outside / "log.txt"));
  // is_symlink looks at the link itself, whereas exists above follows a path to its target;
  // together they show that the link was neither written through nor replaced by a plain file.
  EXPECT_TRUE(stdfs::is_symlink(data("TS_Error_Log.txt")));
  // The folder lies outside the home folder, so the test removes it itself.
  stdfs::remove_all(outside);
}

// A line the system refuses, whether the log is to be created or added to, is lost without a
// word; the lines after it arrive.
TEST_F(RunTimeFolders, WriteLogLosesARefusedLineQuietly) {
  bool manual = false;
  CheckRunTimeFolders(services.folders, manual);
  services.folders.useForTests(services.folders.DataFolder(), true);
  const auto log = data("TS_Error_Log.txt");
  // No log exists yet, so this refusal hits the creation of the file; the later one on Write hits
  // a log that already has a line.
  fs::failForTests(fs::Op::Open, log);
  WriteLog(services.folders, "lost when creating");
  EXPECT_FALSE(stdfs::exists(log));
  fs::clearFaultsForTests();
  WriteLog(services.folders, "first");
  const std::string before = test::readText(log);
  fs::failForTests(fs::Op::Write, log);
  WriteLog(services.folders, "lost when adding");
  // WriteLog returns nothing, so the file is the only witness: equal content means that not even
  // part of the refused line got in.
  EXPECT_EQ(test::readText(log), before);
  fs::clearFaultsForTests();
  WriteLog(services.folders, "after");
  const std::string after = test::readText(log);
  // rfind with position 0 can match only at the very start, so a result of 0 means the earlier
  // lines still stand unchanged ahead of the new one.
  EXPECT_EQ(after.rfind(before, 0), 0u);
  EXPECT_NE(after.find(" - after\r\n"), std::string::npos);
  EXPECT_EQ(after.find("lost"), std::string::npos);
}

}  // namespace
}  // namespace tsst
