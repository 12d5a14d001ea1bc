// The batch part files in a temporary root, the batch counts and the two entry screens' key
// rules, without a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"
#include "work_orders/batch_parts.h"

namespace tsst::work_orders {
namespace {

namespace stdfs = std::filesystem;

// The stored text "C:\Batch Parts" has to map to the folder made here, since the tests look at the
// files directly as well as through the class. TearDown drops injected faults so that one test's
// failure does not reach the next.
class BatchPartFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { stdfs::create_directories(folder()); }
  void TearDown() override { fs::clearFaultsForTests(); }
  stdfs::path folder() { return test::home() / "C" / "Batch Parts"; }
  std::string read(const std::string& name) { return test::readText(folder() / name); }
  BatchPartFiles files{[] { return std::string("C:\\Batch Parts"); }};
};

// Follows one part through its life. The Note line is appended behind the class's back, so finding
// it after the second Save proves that the file is edited and not written anew.
TEST_F(BatchPartFilesTest, SavesReadsListsAndDeletes) {
  ASSERT_EQ(files.Save({"P-100", "24.5", "OAK"}), "");
  EXPECT_EQ(read("P-100.txt"), "[DETAILS]\r\nCutLength=24.5\r\nMillLengthPartNo=OAK\r\n");
  // Another case is the same part: its two values are replaced in place, other lines stay.
  {
    std::ofstream out(folder() / "P-100.txt", std::ios::app);
    out << "Note=kept\r\n";
  }
  ASSERT_EQ(files.Save({"p-100", "12.5", "ASH"}), "");
  // Meaningful where the file system tells letter case apart: a second file for the same part
  // would show up here.
  EXPECT_FALSE(stdfs::exists(folder() / "p-100.txt"));
  EXPECT_NE(read("P-100.txt").find("CutLength=12.5"), std::string::npos);
  EXPECT_NE(read("P-100.txt").find("Note=kept"), std::string::npos);
  // A missing key reads empty; any case of ".txt" lists, other files do not.
  {
    std::ofstream(folder() / "B-7.TXT") << "[DETAILS]\r\nCutLength=10\r\n";
    std::ofstream(folder() / "readme.doc") << "x";
  }
  EXPECT_EQ(files.List(), (std::vector<std::string>{"B-7.TXT", "P-100.txt"}));
  const BatchPart b = files.Read("B-7.TXT");
  EXPECT_EQ(b.partNo, "B-7");
  EXPECT_EQ(b.cutLength, "10");
  EXPECT_EQ(b.millLength, "");
  EXPECT_EQ(files.Delete("B-7.TXT"), "");
  EXPECT_EQ(files.List(), (std::vector<std::string>{"P-100.txt"}));
  EXPECT_NE(files.Delete("B-7.TXT"), "");  // already gone: reported
}

// Three kinds of failure: names refused before the disk is touched, faults injected into the open
// and the remove, and a folder that is gone. Each must give a text, not an exception.
TEST_F(BatchPartFilesTest, RefusesNamesThatLeaveTheFolderAndReportsFailedWrites) {
  for (const char* bad : {"a/b", "..", ".", "x\\y", "c:d", "a*", "q?", "\"q\"", "<a>", "a|b", "end.",
                          "end ", "tab\tin"})
    EXPECT_NE(BatchPartFiles::RefusePartNumber(bad), "") << bad;
  EXPECT_EQ(BatchPartFiles::RefusePartNumber("A-100 x.2"), "");
  // The slash alone gets this refused; the next check looks in the parent folder to see that
  // nothing was written there.
  EXPECT_NE(files.Save({"../escape", "1", "OAK"}), "");
  EXPECT_FALSE(stdfs::exists(folder().parent_path() / "escape.txt"));
  fs::failForTests(fs::Op::Open, folder() / "W.txt");
  EXPECT_NE(files.Save({"W", "1", "OAK"}), "");
  EXPECT_FALSE(stdfs::exists(folder() / "W.txt"));
  ASSERT_EQ(files.Save({"D", "1", "OAK"}), "");
  // A failed delete has to leave the part in place, so the file is looked for after the error
  // text.
  fs::failForTests(fs::Op::Remove, folder() / "D.txt");
  EXPECT_NE(files.Delete("D.txt"), "");
  EXPECT_TRUE(stdfs::exists(folder() / "D.txt"));
  // The folder is removed under a live object: FolderExists has to look again on each call and not
  // remember an earlier answer.
  stdfs::remove_all(folder());
  EXPECT_FALSE(files.FolderExists());
  EXPECT_NE(files.Save({"N", "1", "OAK"}), "");
}

// Each row passes the checks before the one it names. A negative or zero length passes here, as
// the entry check asks only for a number; PlanCuts refuses such a length at loading. A lone blank
// is not empty, so it gets as far as the last check.
TEST(BatchPartEntry, ChecksInOrder) {
  struct Case {
    BatchPart part;
    const char* message;
  };
  const Case cases[] = {
      {{"", "", ""}, "Must have a Part Number."},
      {{"P", "", ""}, "Cut Length must be a valid number."},
      {{"P", "12a", "OAK"}, "Cut Length must be a valid number."},
      {{"P", "12", ""}, "Must have a Material Type."},
      {{"P", "-5", "OAK"}, ""},
      {{"P", "0", " "}, ""},
      {{" ", "1", "OAK"}, "A Part Number cannot hold \\ / : * ? \" < > | or end in a dot or a blank."},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckPartEntry(c.part), c.message) << c.part.partNo;
}

TEST(BatchPartEntry, KeyboardShiftCapsTabAndBackspace) {
  PartEntryKeys k;
  std::array<std::string, 3> t;
  k.SendAKey('A', t);
  k.Shift();
  k.SendAKey('1', t);  // SHIFT used up by a digit
  k.SendAKey('B', t);
  EXPECT_EQ(t[0], "a1b");
  k.Shift();
  k.Tab();
  k.SendAKey('A', t);  // TAB keeps the SHIFT
  EXPECT_EQ(t[1], "A");
  k.Caps();
  // With both on, 'C' uses up SHIFT and 'D' stays a capital through CAPS alone. The two tabs that
  // follow go from box 1 to 2 and wrap to 0.
  k.Shift();
  k.SendAKey('C', t);
  k.SendAKey('D', t);
  EXPECT_EQ(t[1], "ACD");
  k.Tab();
  k.Tab();
  EXPECT_EQ(k.ActiveField, 0);
  k.Caps();
  k.Shift();
  std::array<std::string, 3> empty;
  EXPECT_FALSE(k.SendAKey(8, empty));  // nothing to remove: the message stays, SHIFT is used
  EXPECT_EQ(k.ShiftOn, 0);
  EXPECT_TRUE(k.SendAKey(8, t));
  EXPECT_EQ(t[0], "a1");
}

// The first rows count by quantity, rounded up to whole stacks, and the "0" quantities count by
// stock. The last row shows the cap at work on a quantity: 100000 cuts become 96 / 10.125 = 9.48,
// so 9 + 1 = 10.
TEST(BatchCounts, CutsForTheQuantityOrTheStock) {
  struct Case {
    const char* cut;
    const char* qty;
    const char* done;
    const char* loaded;
    double stock;
    long cuts;
    const char* refusal;
  };
  const Case cases[] = {
      {"10", "10", "0", "5", 96, 2, ""},
      {"10", "11", "0", "5", 96, 3, ""},
      {"10", "12", "10", "5", 96, 1, ""},
      {"10", "12.5", "10", "5", 96, 1, ""},   // 12.5 counts as 12
      {"10", "13.5", "10", "5", 96, 1, ""},   // 13.5 counts as 14: 4 left
      {"10", "0", "0", "5", 96, 14, ""},      // 96 / 7 = 13.7
      {"10", "10", "10", "5", 96, 0, "The desired quantity has been met."},
      {"10", "10", "12", "5", 96, 0, "The desired quantity has been met."},
      {"", "10", "0", "5", 96, 0, "Must select a valid part length > 0"},
      {"-2", "0", "0", "5", 96, 0, "Must select a valid part length > 0"},
      {"300", "0", "0", "5", 96, 0, "No Parts Could Be Found That Fit The Clear Span(s)."},
      {"10", "10", "0", "0", 96, 10, ""},     // a stored count below 1 reads as 1
      // Beyond the 16-bit loop: as many as one board holds, kerf 0.125.
      {"0.001", "0", "0", "5", 96, 762, ""},
      {"10", "100000", "0", "1", 96, 10, ""},
  };
  for (const Case& c : cases) {
    BatchValues v;
    v.part.cutLength = c.cut;
    v.qty = c.qty;
    v.completed = c.done;
    v.numLoaded = c.loaded;
    const CutPlan p = PlanCuts(v, c.stock, 0.125);
    EXPECT_EQ(p.cuts, c.cuts) << c.cut << " " << c.qty;
    EXPECT_EQ(p.refusal, c.refusal) << c.cut << " " << c.qty;
  }
  // One cut goes through all 5 stacked pieces, so 4 done becomes 9.
  BatchValues v;
  v.completed = "4";
  v.numLoaded = "5";
  EXPECT_EQ(CountCut(v), "9");
}

// The flag works once, for either kind of key. After it is spent, keys add and remove single
// characters, and a backspace on the empty text does nothing.
TEST(BatchLoadKeys, FirstKeyReplacesTheShownLength) {
  StockLengthKeys k;
  std::string t = "96.000";
  k.ClearOnNextKey = true;
  k.BackSpace(t);
  EXPECT_EQ(t, "");
  k.BackSpace(t);
  k.Append(t, '1');
  k.Append(t, '2');
  k.BackSpace(t);
  EXPECT_EQ(t, "1");
  k.ClearOnNextKey = true;
  k.Append(t, '.');
  EXPECT_EQ(t, ".");
}

}  // namespace
}  // namespace tsst::work_orders
