// Reading an outside parts list: the line-feed rewrite on real files, the lines kept, the file
// name, the value check's messages, the length options and the zero entries of a list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "parts_processor/conversion/parts_file_lines.h"
#include "platform/fs/paths.h"
#include "platform/vb/vb.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

namespace stdfs = std::filesystem;

class PartsFileTextTest : public ::testing::Test {
 protected:
  void SetUp() override { stdfs::create_directories(folder); }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string onDisk(const std::string& name) { return *fs::readFile(folder / name); }
  const stdfs::path folder = test::home() / "C" / "Lists";
};

TEST_F(PartsFileTextTest, ALineFeedOnlyListIsRewrittenKeepingItsMode) {
  write("lf.csv", "a,1\nb,2\n");
  stdfs::permissions(folder / "lf.csv", stdfs::perms::owner_read | stdfs::perms::owner_write |
                                            stdfs::perms::group_write);
  const auto text = ReadPartsFileText("C:\\Lists\\lf.csv");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "a,1\r\nb,2\r\n");
  EXPECT_EQ(onDisk("lf.csv"), "a,1\r\nb,2\r\n");
  EXPECT_EQ(stdfs::status(folder / "lf.csv").permissions(),
            stdfs::perms::owner_read | stdfs::perms::owner_write | stdfs::perms::group_write);
  EXPECT_EQ(RetainedPartsLines(*text), (std::vector<std::string>{"a,1", "b,2"}));

  // One CR anywhere: nothing rewritten, and the LF-only lines run together.
  write("mixed.csv", "a,1\nb,2\r\nc,3");
  const auto mixed = ReadPartsFileText("C:\\Lists\\mixed.csv");
  EXPECT_EQ(onDisk("mixed.csv"), "a,1\nb,2\r\nc,3");
  EXPECT_EQ(RetainedPartsLines(*mixed), (std::vector<std::string>{"a,1\nb,2", "c,3"}));
}

TEST_F(PartsFileTextTest, OnlyARegularFileIsReadOrRewritten) {
  write("target.csv", "a,1\nb,2\n");
  stdfs::create_symlink(folder / "target.csv", folder / "link.csv");
  const auto viaLink = ReadPartsFileText("C:\\Lists\\link.csv");
  ASSERT_TRUE(viaLink);
  EXPECT_TRUE(stdfs::is_symlink(folder / "link.csv"));  // the link stays a link
  EXPECT_EQ(onDisk("target.csv"), "a,1\r\nb,2\r\n");

  ASSERT_EQ(mkfifo((folder / "pipe.csv").c_str(), 0644), 0);
  EXPECT_FALSE(ReadPartsFileText("C:\\Lists\\pipe.csv"));
  EXPECT_FALSE(ReadPartsFileText("C:\\Lists"));
  EXPECT_FALSE(ReadPartsFileText("C:\\Lists\\missing.csv"));
  EXPECT_TRUE(stdfs::is_fifo(folder / "pipe.csv"));
}

// A link under the home that leads out of it, or a host path typed as it is, names no list: the
// file there is neither read nor rewritten, and no temporary file is left beside it.
TEST_F(PartsFileTextTest, AListOutsideTheHomeIsNotFound) {
  char tmpl[] = "/tmp/tsst-outside-XXXXXX";
  const stdfs::path outside = mkdtemp(tmpl);
  std::ofstream(outside / "list.csv", std::ios::binary) << "a,1\nb,2\n";
  stdfs::create_symlink(outside / "list.csv", folder / "link.csv");
  stdfs::create_symlink(outside, folder / "away");
  const std::string paths[] = {"C:\\Lists\\link.csv", "C:\\Lists\\LINK.CSV",
                               "C:\\Lists\\away\\list.csv", (outside / "list.csv").string()};
  for (const auto& path : paths) EXPECT_FALSE(ReadPartsFileText(path)) << path;
  EXPECT_EQ(*fs::readFile(outside / "list.csv"), "a,1\nb,2\n");
  EXPECT_EQ(std::distance(stdfs::directory_iterator(outside), stdfs::directory_iterator()), 1);
  stdfs::remove_all(outside);
}

TEST(PartsFileLinesTest, LinesKept) {
  EXPECT_TRUE(RetainedPartsLines("").empty());
  EXPECT_TRUE(RetainedPartsLines("  \r\n5\r\n,5,\r\n , , \r\n").empty());
  EXPECT_EQ(RetainedPartsLines("\r\n  head,er  \r\nO'Brien,12\rlast,1"),
            (std::vector<std::string>{"head,er", "OBrien,12", "last,1"}));
  // The comma is removed for the length test only, whatever the delimiter.
  EXPECT_EQ(RetainedPartsLines("a;b\r\n;5;\r\n"), (std::vector<std::string>{"a;b", ";5;"}));
  // A byte-order mark goes; a line that is not UTF-8 is read in the Windows code page; one
  // character is one however many bytes it takes.
  EXPECT_EQ(RetainedPartsLines("\xEF\xBB\xBF" "a,1\r\nM\xFCller,2\r\n\xC3\xBC,\r\n\xFC\r\nK\xC3\xB6ln,3"),
            (std::vector<std::string>{"a,1", "M\xC3\xBCller,2", "K\xC3\xB6ln,3"}));
}

// A line of plain ASCII is taken as it stands, any other is decoded first: the same line with
// "a" written as u-umlaut, in UTF-8 or in the Windows code page, is kept or dropped alike, each
// character counting once however many bytes it takes.
TEST(PartsFileLinesTest, AsciiAndOtherLinesAreKeptAlike) {
  struct Case {
    const char* line;  // "a" stands for the letter that is written three ways
    const char* kept;  // nullptr: dropped
  };
  const Case cases[] = {
      {"  a,b  ", "a,b"},       {" , a b , ", ", a b ,"}, {"'a b'", "a b"},
      {"a'b", "ab"},            {" ,a, ", nullptr},       {"a'", nullptr},
      {", ,a", nullptr},        {"aa", "aa"},             {"a,,", nullptr},
  };
  auto written = [](std::string text, const std::string& letter) {
    for (size_t at = text.find('a'); at != std::string::npos;
         at = text.find('a', at + letter.size()))
      text.replace(at, 1, letter);
    return text;
  };
  for (const auto& c : cases) {
    for (const auto& [inFile, read] : {std::pair<std::string, std::string>{"a", "a"},
                                       {"\xC3\xBC", "\xC3\xBC"},
                                       {"\xFC", "\xC3\xBC"}}) {
      const std::string line = written(c.line, inFile);
      const auto expected = c.kept ? std::vector<std::string>{written(c.kept, read)}
                                   : std::vector<std::string>{};
      EXPECT_EQ(RetainedPartsLines(line + "\r\n"), expected) << line;
    }
  }
}

TEST(PartsFileLinesTest, FileNames) {
  EXPECT_EQ(PartsFileName(" Order12.csv "), "Order12");
  EXPECT_EQ(PartsFileName("Order12.data"), "Order12.data");
  EXPECT_EQ(PartsFileName(".csv"), ".csv");
  EXPECT_EQ(PartsFileName("a.csv"), "a");
}

TEST(PartsFileLinesTest, ValueChecks) {
  struct Case {
    long column, count;
    const char* mainName;
    const char* value;
    const char* type;
    const char* message;  // "" when valid
  };
  for (const Case& c : {
           Case{7, 6, "LENGTH", "1", "DOUBLE",
                "Len is mapped to column 7, but the column does not exist in this row. "},
           Case{2, 6, "LENGTH", "0", "DOUBLE", "The data in column  2 for Len must be > 0. "},
           Case{2, 6, "width", "-1", "double", "The data in column  2 for Len must be > 0. "},
           Case{2, 6, "LENGTH", "x", "DOUBLE",
                "The data in column  2 for Len can not be evaluated as a number. "},
           Case{2, 6, "THICKNESS", "0", "DOUBLE", ""},
           Case{2, 6, "THICKNESS", "-0.5", "DOUBLE", "The data in column  2 for Len must be >= 0. "},
           Case{2, 6, "UF_1", "-3", "DOUBLE", ""},
           Case{3, 6, "QUANTITY", "-2", "LONG", "The data in column  3 for Len must be >=0. "},
           Case{3, 6, "QUANTITY", "-0.5", "LONG", ""},  // rounds to 0
           Case{3, 6, "QUANTITY", "", "LONG",
                "The data in column  3 for Len can not be evaluated as a number. "},
           Case{1, 6, "PART", "", "TEXT", "There was no Len data in column  1. "},
           Case{1, 6, "MATERIAL", "", "TEXT", ""},
       }) {
    std::string message = "untouched";
    const bool ok =
        CheckForValidData(c.column, c.count, c.mainName, c.value, c.type, message, "Len");
    EXPECT_EQ(ok, std::string(c.message).empty()) << c.mainName << " " << c.value;
    EXPECT_EQ(message, ok ? "untouched" : c.message) << c.mainName << " " << c.value;
  }
}

TEST(PartsFileLinesTest, LengthOptionsAndZeroEntries) {
  EXPECT_EQ(vb::Round(10 * LengthConversionFor(1).factor, LengthConversionFor(1).decimals), 254);
  EXPECT_EQ(vb::Round(1.23456 * LengthConversionFor(1).factor, 3), 31.358);
  EXPECT_EQ(vb::Round(100 * LengthConversionFor(2).factor, LengthConversionFor(2).decimals), 3.937);
  EXPECT_EQ(vb::Round(12.3456789 * LengthConversionFor(0).factor, LengthConversionFor(0).decimals),
            12.345679);

  EXPECT_EQ(RemoveZeros("0"), "0");
  EXPECT_EQ(RemoveZeros("0|2.5|0|1"), "2.5|1");
  EXPECT_EQ(RemoveZeros("0|0"), "");
  EXPECT_THROW(RemoveZeros("1|x"), vb::Error);
}

}  // namespace
}  // namespace tsst::parts_processor
