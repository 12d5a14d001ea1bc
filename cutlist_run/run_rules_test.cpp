// The run's rules without a screen: the OPEN FILE folder rules on real folders under a
// temporary TSST_HOME, and the list's sort on a real parts list.
#include "cutlist_run/run_rules.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iterator>
#include <optional>
#include <thread>

#include "cutlist/layout.h"
#include "cutlist/parts_list.h"
#include "platform/fs/paths.h"
#include "platform/vb/vb.h"
#include "tests/support/temp_home.h"
#include "tests/support/vb_error.h"

namespace tsst::cutlist_run {
namespace {

TEST(RunRulesTest, StartingFolderComparesTheStoredFolderExactly) {
  EXPECT_EQ(StartingFolder("C:\\Cutlists\\Jobs\\", true), "C:\\Cutlists\\Jobs\\");
  EXPECT_EQ(StartingFolder("c:\\cutlists\\jobs\\", true), "C:\\Cutlists\\");  // case counts
  EXPECT_EQ(StartingFolder("D:\\Lists\\", true), "C:\\Cutlists\\");
  EXPECT_EQ(StartingFolder("D:\\Lists\\", false), "D:\\Lists\\");
}

TEST(RunRulesTest, InsideCutlistsFolderComparesTheFilesNamed) {
  fs::makeFolder("C:\\Cutlists");
  fs::makeFolder("C:\\Cutlists\\Jobs");
  fs::makeFolder("C:\\Other");
  const auto c = test::home() / "C";
  std::filesystem::create_directory_symlink(c / "Other", c / "Cutlists" / "link");
  std::filesystem::create_directory_symlink(c / "Cutlists", c / "Lists");
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {
      {"C:\\Cutlists\\a.tdb", true},
      {"c:\\cutlists\\jobs\\a.tdb", true},       // letter case does not count
      {"  C:\\CUTLISTS\\Jobs\\a.tdb  ", true},    // blanks around are trimmed
      {"C:\\Cutlists\\..\\Other\\a.tdb", false},  // ".." leaves the folder
      {"C:\\Cutlists\\link\\a.tdb", false},       // a link out of it
      {"C:\\Lists\\a.tdb", true},                 // a link into it
      {"C:\\CutlistsOld\\a.tdb", false},
      {"C:\\Cutlists", false},
      {"D:\\Cutlists\\a.tdb", false},
  };
  for (const Case& k : cases) EXPECT_EQ(InsideCutlistsFolder(k.path), k.inside) << k.path;
  EXPECT_TRUE(InsideCutlistsFolder((c / "Cutlists" / "b.tdb").string()));  // a Linux path
}

TEST(RunRulesTest, NamesFoldersAndExtensions) {
  EXPECT_EQ(OpenFileFilter(true, "csv"), "TalaStop Parts List (*.tdb,.csv)|*.tdb;*.csv");
  EXPECT_EQ(OpenFileFilter(true, ""), "TalaStop Parts List (*.tdb)|*.tdb");
  EXPECT_EQ(OpenFileFilter(false, "csv"), "TalaStop Parts List (*.tdb)|*.tdb");
  EXPECT_EQ(FolderOfChoice("C:\\Cutlists\\Jobs\\a.tdb"), "C:\\Cutlists\\Jobs\\");
  EXPECT_EQ(FolderOfChoice((test::home() / "C" / "Cutlists" / "a.tdb").string()), "C:\\Cutlists\\");
  EXPECT_EQ(FolderOfChoice((test::home() / "C" / "a.tdb").string()), "C:\\");
  EXPECT_EQ(FolderOfChoice("/srv/lists/a.tdb"), "/srv/lists/");
  EXPECT_EQ(StripExtension(FileNameOf("C:\\Cutlists\\Job.12.tdb")), "Job.12");
  EXPECT_EQ(StripExtension("Job"), "Job");
  for (const char* p : {"a.tdb", "a.TDB", "a.TdB"}) EXPECT_TRUE(IsPartsListDatabase(p)) << p;
  for (const char* p : {"a.csv", "a.mdb", "a.txt", "tdb", "a.tdbx"})
    EXPECT_FALSE(IsPartsListDatabase(p)) << p;
  EXPECT_EQ(ConversionTarget("C:\\Cutlists\\Job 5.csv"), "C:\\Cutlists\\Job 5.tdb");
  EXPECT_EQ(ConversionTarget("C:\\Cut.lists\\Job"), "C:\\Cut.lists\\Job.tdb");
  EXPECT_EQ(GroupingCaption(2, 5), "Part Grouping 2 of 5");
}

class PartsSortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto path = test::home() / "list.tdb";
    std::filesystem::copy_file(test::builtProgramFolder() / "WoodExampleList.tdb", path);
    list = db::Connection::open(path.string());
  }
  std::shared_ptr<db::Connection> list;
};

TEST_F(PartsSortTest, RealColumnsAndDirectionsOnlyWithTheKeyLast) {
  const db::Sort sort = PartsSort(*list, "Length", "desc", "Width", "asc");
  EXPECT_EQ(OrderByText(sort), "\"LENGTH\" DESC, \"WIDTH\" ASC, \"AutoIDNum\" ASC");
  EXPECT_EQ(OrderByText(PartsSort(*list, "autoidnum", "DESC", "NONE", "asc")),
            "\"AutoIDNum\" DESC");  // the key already sorts
  // Anything but a column of tblParts and ASC or DESC is refused with the database's error.
  EXPECT_EQ(test::errorNumber([&] { PartsSort(*list, "LENGTH; DROP TABLE tblParts", "desc", "NONE", ""); }),
            3265);
  EXPECT_EQ(test::errorNumber([&] { PartsSort(*list, "LENGTH", "desc, (SELECT 1)", "NONE", ""); }), 3075);
  EXPECT_EQ(test::errorNumber([&] { PartsSort(*list, "LENGTH", "desc", "Nothing", "asc"); }), 3265);
  EXPECT_EQ(test::errorNumber([&] { PartsSort(*list, "LENGTH", "desc", "none", "asc"); }), 3265);
  EXPECT_TRUE(list->findTable("tblParts"));
}

}  // namespace
}  // namespace tsst::cutlist_run

namespace tsst::cutlist_run {
namespace {

// The list's upkeep at an open (starting quantities, rounded lengths, the single list's
// clean-up) killed at any moment: the file is whole, and the upkeep either done or not begun.
TEST(RunOpenKillTest, AnOpenKilledAtAnyMomentLeavesTheListWholeAndItsUpkeepDoneOrNotBegun) {
  const auto layoutPath = test::home() / "Layout.mdb";
  std::filesystem::copy_file(test::builtProgramFolder() / "LayoutDefaults.mdb", layoutPath);
  cutlist::CutListSettings settings;
  settings.layoutDbPath = layoutPath.string();
  settings.trimLengthsInCutlist = true;
  settings.singleCutlistMode = true;
  settings.cleanup = 800;
  constexpr int kRows = 40000, kLeft = 100;  // 100 rows still to cut, the rest used up
  const auto model = test::home() / "model.tdb";
  std::filesystem::copy_file(test::builtProgramFolder() / "WoodExampleList.tdb", model);
  {
    auto list = db::Connection::open(model.string());
    list->execute("DELETE FROM tblParts");
    db::Transaction t(*list);
    for (int i = 0; i < kRows; ++i)
      list->execute("INSERT INTO tblParts (SEQ_NUM, MATERIAL, QUANTITY, LENGTH) VALUES (?, ?, ?, ?)",
                    {i, "OAK", i < kLeft ? 1 : 0, 10.12345 + i % 7});
    t.commit();
  }
  auto scalar = [](const std::filesystem::path& p, const std::string& sql) {
    auto c = db::Connection::open(p.string(), db::Origin::Own);
    return c->scalar(sql);
  };
  // The first open is left to finish by itself and timed; the others are killed at points spread
  // over that time, so that on a machine of any speed the kills land before the upkeep, inside it
  // and at its end, and one open always gets past it.
  const std::optional<double> killPoints[] = {std::nullopt, 0.0,   1 / 256.0, 1 / 128.0, 1 / 64.0,
                                              1 / 32.0,     1 / 16.0, 1 / 8.0, 1 / 4.0,  3 / 8.0,
                                              1 / 2.0,      5 / 8.0,  3 / 4.0, 7 / 8.0,  15 / 16.0,
                                              1.0};
  std::chrono::steady_clock::duration whole{};  // how long the open left alone took
  int untouched = 0, done = 0;
  for (std::size_t k = 0; k < std::size(killPoints); ++k) {
    const std::optional<double> at = killPoints[k];
    SCOPED_TRACE(at ? "killed at " + std::to_string(*at) + " of the open's time" : "left to finish");
    const auto path = test::home() / ("open" + std::to_string(k) + ".tdb");
    std::filesystem::copy_file(model, path);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        cutlist::Layout layout;
        layout.LoadLayoutTable(settings.layoutDbPath);
        layout.ReadLayoutColumns("NONE");
        cutlist::OpenPartsListFile(path.string(), layout, settings);
      } catch (...) {
        _exit(2);
      }
      _exit(0);
    }
    if (at) {
      std::this_thread::sleep_for(whole * *at);
      kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!at) {
      whole = std::chrono::steady_clock::now() - start;
      ASSERT_TRUE(WIFEXITED(status));
    }
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(scalar(path, "PRAGMA integrity_check").toText(), "ok");
    const bool upkept = scalar(path, "SELECT COUNT(*) FROM pragma_table_info('tblParts') WHERE name = 'ORIG_QTY'").toLong() == 1;
    const int64_t rows = scalar(path, "SELECT COUNT(*) FROM tblParts").toLong();
    const int64_t rounded = scalar(path, "SELECT COUNT(*) FROM tblParts WHERE LENGTH = ROUND(LENGTH, 3)").toLong();
    if (upkept) {
      ++done;
      EXPECT_EQ(rows, 800);
      EXPECT_EQ(rounded, 800);
      EXPECT_EQ(scalar(path, "SELECT COUNT(*) FROM tblParts WHERE ORIG_QTY IS NULL").toLong(), 0);
      EXPECT_EQ(scalar(path, "SELECT COUNT(*) FROM tblParts WHERE QUANTITY > 0").toLong(), kLeft);
    } else {
      ++untouched;
      EXPECT_EQ(rows, kRows);
      EXPECT_EQ(rounded, 0);
    }
  }
  // The kills met the open before and after its upkeep.
  EXPECT_GT(untouched, 0);
  EXPECT_GT(done, 0);
}

}  // namespace
}  // namespace tsst::cutlist_run
