// The processor's tools: the number test and entry checks, the folder of a path, the refusal of
// the processor's own databases, the same file on disk, trimming, the error trap and the fitting
// of a grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "parts_processor/core/processor_tools.h"
#include "platform/msgbox/msgbox.h"
#include "tests/support/scripted_notices.h"
#include "platform/ui/grid.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

// A table of accepted and refused texts, where nullopt stands for refused.
TEST(ProcessorTools, TheOneNumberTest) {
  struct Case {
    const char* text;
    std::optional<double> number;
  };
  // The edge cases come in pairs around a rule: "7." and "+.5" need a digit on only one side of
  // the point, while "." has none; "+1.e+1" has a full exponent, while "1e" and "1e+" break off
  // before its first digit.
  for (const Case& c : {Case{"12", 12.0}, Case{"  -3.5 ", -3.5}, Case{"+.5", 0.5},
                        Case{"7.", 7.0}, Case{"\t0\t", 0.0}, Case{"", std::nullopt},
                        Case{"   ", std::nullopt}, Case{"-", std::nullopt}, Case{".", std::nullopt},
                        Case{"1,5", std::nullopt}, Case{"1.2.3", std::nullopt},
                        Case{"1e3", 1000.0}, Case{" -2.5E-2 ", -0.025}, Case{"+1.e+1", 10.0},
                        Case{"1e", std::nullopt}, Case{"1e+", std::nullopt},
                        Case{"e3", std::nullopt}, Case{"1e3.5", std::nullopt},
                        Case{"1e400", std::nullopt}, Case{"&H10", std::nullopt},
                        Case{"12abc", std::nullopt}, Case{"1 2", std::nullopt},
                        Case{"--1", std::nullopt}, Case{"inf", std::nullopt}}) {
    // The text is printed in quotes so that a failing case made of blanks can be recognised.
    EXPECT_EQ(EntryNumber(c.text), c.number) << '"' << c.text << '"';
  }
}

// l and message are carried from one check to the next, so the order of the calls matters: several
// expectations are about what an earlier call left behind.
TEST(ProcessorTools, EntryChecksAndTheirMessages) {
  // A marker no check produces, which shows whether a call wrote to message.
  std::string message = "untouched";
  long l = 99;
  EXPECT_FALSE(ValidateLongEntry("Skip Lines", "   ", l, 0, true, message));
  EXPECT_EQ(message, "Value required for Skip Lines.");
  EXPECT_FALSE(ValidateLongEntry("Skip Lines", "two", l, 0, true, message));
  EXPECT_EQ(message, "Value entered for Skip Lines can not be evaluated as a number.");
  // Neither the blank entry nor "two" became a number, so the starting 99 is still there.
  EXPECT_EQ(l, 99);

  message = "untouched";
  EXPECT_TRUE(ValidateLongEntry("Skip Lines", " 0 ", l, 0, true, message));
  EXPECT_EQ(l, 0);
  // An accepted entry leaves the message alone, so a caller can't take a non-empty message as a
  // sign of failure.
  EXPECT_EQ(message, "untouched");
  EXPECT_FALSE(ValidateLongEntry("Skip Lines", "-1", l, 0, true, message));
  EXPECT_EQ(message, "Skip Lines must be >= 0");
  EXPECT_EQ(l, -1);  // written even when the bound refuses it

  // Halves go to the even neighbour.
  EXPECT_TRUE(ValidateLongEntry("Q", "2.5", l, 0, false, message));
  // 2.5 lies midway between 2 and 3 and goes to 2, while 3.5 goes to 4. Rounding halves upwards
  // would give 3 here.
  EXPECT_EQ(l, 2);
  EXPECT_TRUE(ValidateLongEntry("Q", "3.5", l, 0, false, message));
  EXPECT_EQ(l, 4);
  // The bound is tested after rounding: 0.5 becomes 0, which isn't above 0, although the number
  // typed was.
  EXPECT_FALSE(ValidateLongEntry("Q", "0.5", l, 0, false, message));
  EXPECT_EQ(l, 0);
  EXPECT_EQ(message, "Q must be > 0");
  // Beyond a whole number: refused with a message, the value left alone.
  l = 5;
  // This number would fit a 64-bit long, so the case holds the check to its own limit and not to
  // the size of the type.
  EXPECT_FALSE(ValidateLongEntry("Q", "3000000000", l, 0, false, message));
  EXPECT_EQ(l, 5);
  EXPECT_EQ(message, "Value entered for Q is too large for a whole number.");

  double d = 0;
  EXPECT_FALSE(ValidateDoubleEntry("Width", "0", d, 0, false, message));
  EXPECT_EQ(message, "Width must be > 0");
  // Also shows the bound in its shortest decimal form, 0.5, and the refused 0.25 still being
  // written.
  EXPECT_FALSE(ValidateDoubleEntry("Width", "0.25", d, 0.5, true, message));
  EXPECT_EQ(message, "Width must be >= 0.5");
  EXPECT_DOUBLE_EQ(d, 0.25);
  EXPECT_TRUE(ValidateDoubleEntry("Width", " 12.75 ", d, 12, false, message));
  EXPECT_DOUBLE_EQ(d, 12.75);
  EXPECT_FALSE(ValidateDoubleEntry("Width", "1.5", d, 12, true, message));
  EXPECT_EQ(message, "Width must be >= 12");
}

// The backslash itself is dropped, so a file in the root gives "C:" without one, and a path whose
// only backslash comes first gives an empty folder.
TEST(ProcessorTools, FolderOfPath) {
  EXPECT_EQ(FolderOfPath("C:\\Cutlists\\a.csv"), "C:\\Cutlists");
  EXPECT_EQ(FolderOfPath("C:\\a.csv"), "C:");
  EXPECT_EQ(FolderOfPath("\\a.csv"), "");
  EXPECT_EQ(FolderOfPath("a.csv"), "a.csv");
}

// Lays out one data folder holding the processor's own files, a prefixed database and an unrelated
// file. Their content is a mere "x", because the comparisons look at paths and file identity and
// don't open a database.
class ProcessorDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test::home() / "C" / "Data";
    for (const char* f : {"PLPDef.mdb", "ManualPartsTemplate.mdb", "TOPartsFileTemplate.mdb",
                          "ABC.PLPDef.mdb", "other.tdb"})
      test::writeText(folder / f, "x");
  }
  std::filesystem::path folder;
  // The same directory as folder, written in the station's form; folder is the host's form of it.
  const std::string data = "C:\\Data";
  test::ScriptedNotices notices;
};

// Covers both ways to a match. Differences in letter case and outer blanks are settled by
// comparing text, while forward slashes, "." and "..", and the host path match only once they are
// resolved on disk.
TEST_F(ProcessorDatabaseTest, RefusesEverySpellingOfTheOwnFiles) {
  for (const std::string& p :
       {std::string("C:\\Data\\PLPDef.mdb"), std::string("c:\\data\\plpdef.mdb "),
        std::string("  C:\\DATA\\TOPARTSFILETEMPLATE.MDB"), std::string("C:\\Data\\ManualPartsTemplate.mdb"),
        std::string("C:/Data/PLPDef.mdb"), std::string("C:\\Data\\..\\Data\\PLPDef.mdb"),
        std::string("C:\\Data\\.\\ManualPartsTemplate.mdb"), (folder / "PLPDef.mdb").string()}) {
    EXPECT_TRUE(IsProcessorDatabase(data, "", p, notices)) << p;
  }
  // A symbolic link and a hard link elsewhere to one of them.
  std::filesystem::create_directories(test::home() / "C" / "Cutlists");
  // The links carry names of their own in another folder, so neither their text nor their file
  // name can give them away.
  std::filesystem::create_symlink(folder / "PLPDef.mdb", test::home() / "C" / "Cutlists" / "link.mdb");
  // A hard link has no target to resolve, which leaves the file identity check as the only way to
  // recognise it. The different extension plays no part.
  std::filesystem::create_hard_link(folder / "TOPartsFileTemplate.mdb",
                                    test::home() / "C" / "Cutlists" / "hard.tdb");
  EXPECT_TRUE(IsProcessorDatabase(data, "", "C:\\Cutlists\\link.mdb", notices));
  EXPECT_TRUE(IsProcessorDatabase(data, "", "C:\\Cutlists\\hard.tdb", notices));
  // A linked data folder.
  std::filesystem::create_directory_symlink(folder, test::home() / "C" / "Alias");
  // Here the link is in the middle of the path, and resolving the folder leads back to the
  // processor's own file.
  EXPECT_TRUE(IsProcessorDatabase(data, "", "C:\\Alias\\ManualPartsTemplate.mdb", notices));
}

TEST_F(ProcessorDatabaseTest, OtherFilesAndThePrefixedDatabaseOnlyUnderItsPrefix) {
  EXPECT_FALSE(IsProcessorDatabase(data, "", "C:\\Data\\other.tdb", notices));
  // The file name alone isn't enough: the same name in another folder is accepted for use.
  EXPECT_FALSE(IsProcessorDatabase(data, "", "C:\\Cutlists\\PLPDef.mdb", notices));
  EXPECT_FALSE(IsProcessorDatabase(data, "", "C:\\Data\\new.tdb", notices));  // not there yet
  // A relative path can't be mapped and its text differs from the full path, so it matches
  // nothing.
  EXPECT_FALSE(IsProcessorDatabase(data, "", "PLPDef.mdb", notices));
  // The same file is free without a prefix and refused under "ABC.", because the prefix in force
  // decides whether that name is compared at all.
  EXPECT_FALSE(IsProcessorDatabase(data, "", "C:\\Data\\ABC.PLPDef.mdb", notices));
  EXPECT_TRUE(IsProcessorDatabase(data, "ABC.", "c:\\data\\abc.plpdef.mdb", notices));
}

// Uses an ordinary file, since this comparison knows nothing of the processor's own names.
TEST_F(ProcessorDatabaseTest, SameFileOnDiskAcrossSpellingsAndLinks) {
  std::filesystem::create_directories(test::home() / "C" / "Cutlists");
  std::filesystem::create_symlink(folder / "other.tdb", test::home() / "C" / "Cutlists" / "link.tdb");
  std::filesystem::create_hard_link(folder / "other.tdb", test::home() / "C" / "Cutlists" / "hard.tdb");
  for (const std::string& p :
       {std::string("C:\\Data\\other.tdb"), std::string("c:\\DATA\\OTHER.TDB"),
        std::string("C:/Data/./other.tdb"), std::string("C:\\Cutlists\\..\\Data\\other.tdb"),
        std::string("C:\\Cutlists\\link.tdb"), std::string("C:\\Cutlists\\hard.tdb"),
        (folder / "other.tdb").string()})
    EXPECT_TRUE(SameFileOnDisk("C:\\Data\\other.tdb", p)) << p;
  // Two existing files with the same content are still different files.
  EXPECT_FALSE(SameFileOnDisk("C:\\Data\\other.tdb", "C:\\Data\\PLPDef.mdb"));
  // Equal texts don't help here, as both paths must map before anything is compared.
  EXPECT_FALSE(SameFileOnDisk("other.tdb", "other.tdb"));  // a path that maps nowhere names nothing
}

TEST(ProcessorTools, TrimBlanksAndTrappedErrors) {
  EXPECT_EQ(TrimBlanks(" \t a b\t "), "a b");
  EXPECT_EQ(TrimBlanks(" \t "), "");
  // Line ends count as content and stay, even at the edges.
  EXPECT_EQ(TrimBlanks("\na\n"), "\na\n");  // only spaces and tabs go

  // The 5 and "there" must have no effect, because the exception already is a vb::Error.
  const vb::Error kept = TrappedError(vb::Error(13, "Type mismatch", "here"), 5, "there");
  // Reports are compared with reports built from the expected error, so the tests don't depend on
  // how a report is worded.
  EXPECT_EQ(kept.report("Error: "), vb::Error(13, "Type mismatch", "here").report("Error: "));
  EXPECT_EQ(TrappedError(std::runtime_error("gone"), -1, "frmX").report("Error: "),
            vb::Error(-1, "gone", "frmX").report("Error: "));
  // With no source named, the error must carry the same one as a vb::Error built without it.
  EXPECT_EQ(TrappedError(std::runtime_error("gone"), 5).source(), vb::Error(5, "gone").source());

  // Collects what the trap hands on, in order. The step that runs through adds nothing, so three
  // calls leave two entries.
  std::vector<std::string> shown;
  const auto show = [&](const vb::Error& e) { shown.push_back(e.report("Error: ")); };
  EXPECT_TRUE(TrapStep("frmX", [] {}, show));
  EXPECT_FALSE(TrapStep("frmX", [] { throw std::runtime_error("bad"); }, show));
  EXPECT_FALSE(TrapStep("frmX", [] { throw vb::Error(9, "Subscript out of range"); }, show));
  // The plain exception takes -1 and "frmX", while the vb::Error keeps its 9 and doesn't pick up
  // "frmX".
  EXPECT_EQ(shown, (std::vector<std::string>{vb::Error(-1, "bad", "frmX").report("Error: "),
                                             vb::Error(9, "Subscript out of range").report("Error: ")}));

  // The processor's error box goes through the notices: the report with OK and no title.
  test::ScriptedNotices notices;
  EXPECT_TRUE(TrapStep(notices, "frmX", [] {}));
  EXPECT_FALSE(TrapStep(notices, "frmX", [] { throw std::runtime_error("bad"); }));
  ShowErrorBox(notices, std::runtime_error("gone"), 5, "there");
  // Two texts from three calls: one from the failing step and one from the direct call, whose
  // number 5 isn't replaced by the trap's -1.
  EXPECT_EQ(notices.texts(), (std::vector<std::string>{vb::Error(-1, "bad", "frmX").report("Error: "),
                                                       vb::Error(5, "gone", "there").report("Error: ")}));
  for (const MsgRequest& r : notices.shown()) {
    EXPECT_EQ(r.buttons, MsgButtons::OK);
    EXPECT_FALSE(r.title.has_value());
  }
}

// Starts from a grid larger than its contents, then gives it more rows and tighter limits.
TEST(ProcessorTools, AutoSizeGridNarrowsAndLowersWithinItsLimits) {
  ui::Grid grid;
  grid.setRows(3);
  grid.setCols(4);
  for (int c = 0; c < 4; ++c) grid.setColWidth(c, 900);
  // A hidden column keeps its width of 900 but must not be counted, hence 3 * 900 below.
  grid.setColHidden(2, true);
  grid.setWidth(9000);
  grid.setHeight(9000);
  // Measured from the grid rather than assumed, so the expected sizes hold for whatever frame it
  // draws.
  const double border = grid.Width() - grid.ClientWidth();
  const double needW = 3 * 900 + border + 10;
  double needH = grid.Height() - grid.ClientHeight();
  for (int r = 0; r < grid.Rows(); ++r) needH += grid.RowHeight(r);

  // Room enough: the grid takes what its shown columns and rows need.
  AutoSizeGrid(grid, 20000, 20000);
  // The limits of 20000 are out of reach, so the grid shrinks from 9000 to its need and isn't
  // stretched to the limit.
  EXPECT_NEAR(grid.Width(), needW, 15);
  EXPECT_NEAR(grid.Height(), needH, 15);

  // Columns that need more than maxWidth: the width becomes maxWidth. Rows that need more
  // than maxHeight: the grid takes maxHeight, also from a lower height, and its rows scroll.
  grid.setHeight(600);
  grid.setRows(40);
  AutoSizeGrid(grid, 2000, 3000);
  // The three shown columns need at least 2710, more than the 2000 allowed.
  EXPECT_NEAR(grid.Width(), 2000, 15);
  EXPECT_NEAR(grid.Height(), 3000, 15);
}

}  // namespace
}  // namespace tsst::parts_processor
