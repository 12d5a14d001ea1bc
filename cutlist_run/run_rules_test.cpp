// The run's rules without a screen: the OPEN FILE folder rules on real folders under a
// temporary TSST_HOME, and the list's sort on a real parts list.
#include "cutlist_run/run_rules.h"

#include <gtest/gtest.h>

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
