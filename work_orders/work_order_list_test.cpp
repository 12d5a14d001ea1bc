// The work-order file as the reader takes it, and the line list's counting.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs/paths.h"
#include "platform/vb/vb.h"
#include "tests/support/temp_home.h"
#include "work_orders/work_order_list.h"
#include "work_orders/work_order_state.h"

namespace tsst::work_orders {
namespace {

TEST(CleanString, TrimsAndDropsTheQuoteCharacters) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {" 36.25 ", "36.25"},     {"\"36.25\"", "36.25"},  {"\"36.25", "36.2"},
      {" \" Oak \" ", "Oak"},   {"", ""},                {"\"\"", ""},
      {"a\"b\"", "a\"b\""}, {"\"x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanString(c.in), c.out) << c.in;
  try {
    // The blanks go first, which leaves the lone quote that is refused. FAIL catches a return
    // without a throw.
    CleanString(" \" ");
    FAIL() << "a lone double quote cannot be cleaned";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number(), 5);
  }
}

// A blank line between two others must survive as an empty text, because line numbers in refusals
// count it. A line end at the very end of the bytes must not add one.
TEST(WorkOrderFile, LinesEndAtCrLfCrOrLf) {
  using L = std::vector<std::string>;
  EXPECT_EQ(WorkOrderTextLines("a\r\nb\rc\r\n"), (L{"a", "b", "c"}));
  EXPECT_EQ(WorkOrderTextLines("a\r\n\r\nb"), (L{"a", "", "b"}));
  EXPECT_EQ(WorkOrderTextLines("a\nb\r\n"), (L{"a", "b"}));
  EXPECT_EQ(WorkOrderTextLines("a\n\nb\n"), (L{"a", "", "b"}));
  EXPECT_EQ(WorkOrderTextLines("a\n\rb"), (L{"a", "", "b"}));  // LF then CR: two line ends
  EXPECT_EQ(WorkOrderTextLines(""), L{});
  // The Windows code page: the euro sign and a Latin-1 letter.
  EXPECT_EQ(WorkOrderTextLines("\x80 \xE9"), (L{"\xE2\x82\xAC \xC3\xA9"}));
}

TEST(WorkOrderFile, AFileOfTheEntryScreenAndItsOddLines) {
  // The header has exactly ten fields, the last seven empty, so all the captions come out empty.
  WorkOrderRead r = ParseWorkOrder(
      "Line, Length, Qty,,,,,,,\r\n1,12.500,3,,,,,,,\r\n2,0.000,1,,,,,,,\r\n3,7.125,2,,,,,,,\r\n");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.file.LineCount(), 4);
  for (const std::string& c : r.file.captions) EXPECT_EQ(c, "");
  EXPECT_EQ(r.file.lines[0].LineId, "1");
  EXPECT_EQ(r.file.lines[0].LineLength, 12.5);
  EXPECT_EQ(r.file.lines[0].RemainingQuantity, 3);
  EXPECT_EQ(r.file.lines[1].LineLength, 0);

  // Each line holds one oddity: quoted fields, a quote left open, a single field, nothing at all,
  // exactly ten fields, eleven fields, and negative numbers. None of them is a reason to refuse
  // the file.
  r = ParseWorkOrder(
      "Line,Length,Qty, Colour, Grade\r\n"
      "A,\"36.25\",2.5,red,\"No. 2\"\r\n"
      "B,\"36.25,3.5\r\n"
      "lonely\r\n"
      "\r\n"
      "C,1,1,u1,u2,u3,u4,u5,u6,u7\r\n"
      "D,1,1,u1,u2,u3,u4,u5,u6,u7,u8\r\n"
      "E,-2,-1\r\n");
  ASSERT_TRUE(r.ok) << r.why;
  // The leading blank stays because header fields are split but not cleaned.
  EXPECT_EQ(r.file.captions[0], " Colour");
  EXPECT_EQ(r.file.captions[1], " Grade");
  EXPECT_EQ(r.file.captions[2], "");
  const auto& l = r.file.lines;
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[0].LineLength, 36.25);
  EXPECT_EQ(l[0].LineQuantity, 2);  // a half to the even neighbour
  EXPECT_EQ(l[0].UserFields[1], "No. 2");
  EXPECT_EQ(l[1].LineLength, 36.2);  // unterminated quote: its own last character goes
  // Here 3.5 goes up to 4, while 2.5 above goes down to 2: both go to the even neighbour.
  EXPECT_EQ(l[1].LineQuantity, 4);
  // "lonely" and the empty line have one field each, too few for an id or a length to be set.
  for (int k : {2, 3}) {
    EXPECT_EQ(l[k].LineId, "") << k;
    EXPECT_EQ(l[k].LineLength, 0) << k;
    EXPECT_EQ(l[k].LineQuantity, 0) << k;
  }
  EXPECT_EQ(l[4].UserFields[6], "u7");
  EXPECT_EQ(l[5].UserFields[5], "u6");
  EXPECT_EQ(l[5].UserFields[6], "");  // eleven fields: the seventh user field stays empty
  // A negative quantity within 16 bits is accepted as it is.
  EXPECT_EQ(l[6].LineQuantity, -1);
}

// Files written on Linux end their lines with LF alone, old Macintosh ones with CR alone; a
// file edited on several may mix them. Each reads as the same order.
TEST(WorkOrderFile, EveryLineEndReadsTheSameOrder) {
  const std::vector<std::string> lines = {
      "Line,Length,Qty, Colour", "1,12.500,3,red", "lonely", "", "2,\"7.125\",2,,,,,,,u7", "3,0,1"};
  // Line i takes end i modulo the number of ends, so a single end serves every line and the set of
  // six gives each line its own.
  auto joined = [&](const std::vector<const char*>& ends) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + ends[i % ends.size()];
    return text;
  };
  // Flattens a result into strings, so one comparison covers the outcome, the first caption and
  // every line's id, length, quantity and user fields. Remaining quantities are not part of it.
  auto read = [](const std::string& text) {
    const WorkOrderRead r = ParseWorkOrder(text);
    std::vector<std::string> out{r.ok ? "ok" : r.why, r.file.captions[0]};
    for (const WorkOrderLine& l : r.file.lines) {
      std::string shown = l.LineId + "|" + vb::CStr(l.LineLength) + "|" + std::to_string(l.LineQuantity);
      for (const std::string& u : l.UserFields) shown += "|" + u;
      out.push_back(shown);
    }
    return out;
  };
  // The CR LF reading is the reference for the other endings.
  const std::vector<std::string> want = read(joined({"\r\n"}));
  // Two leading entries plus five order lines make 7. A refusal would give only the two, so equal
  // refusals cannot pass as a match.
  ASSERT_EQ(want.size(), 2 + lines.size() - 1);
  EXPECT_EQ(want[1], " Colour");
  EXPECT_EQ(want[5], "2|7.125|2|||||||u7");
  // In the mixed set "lonely" ends in CR LF and the blank line after it in LF. A bare CR before
  // that LF would read as one line end and lose the blank line.
  const std::vector<std::vector<const char*>> endings = {
      {"\n"}, {"\r"}, {"\n", "\r\n", "\r\n", "\n", "\r", "\n"}};
  for (const auto& ends : endings) {
    std::string text = joined(ends);
    EXPECT_EQ(read(text), want) << ::testing::PrintToString(text);
    // Without a line end after the last line too.
    while (text.back() == '\r' || text.back() == '\n') text.pop_back();
    EXPECT_EQ(read(text), want) << ::testing::PrintToString(text);
  }
}

TEST(WorkOrderFile, RefusedFiles) {
  const std::string header = "Line, Length, Qty,,,,,,,\r\n";
  std::string big = header;
  // With the header this makes 5001 text lines, exactly the limit, so the one line added below is
  // refused.
  for (int i = 1; i <= 5000; ++i) big += std::to_string(i) + ",1,1\r\n";
  WorkOrderRead r = ParseWorkOrder(big);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.file.LineCount(), 5001);
  EXPECT_FALSE(ParseWorkOrder(big + "5001,1,1\r\n").ok);
  // In turn: a header of eleven fields, a quantity above 32767, one just below -32768, and a
  // length that is a lone double quote.
  for (const char* bad : {"a,b,c,d,e,f,g,h,i,j,k\r\n1,1,1\r\n", "h\r\n1,1,40000\r\n",
                          "h\r\n1,1,-32769\r\n", "h\r\n1,\",1\r\n"}) {
    r = ParseWorkOrder(bad);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_FALSE(r.why.empty()) << bad;
  }
  EXPECT_FALSE(ReadWorkOrderFile((test::home() / "missing.csv").string()).ok);
}

class LineListTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this helper; the calling test runs on with the list as it was.
  void open(const std::string& text) {
    WorkOrderRead r = ParseWorkOrder(text);
    ASSERT_TRUE(r.ok);
    list.Take(r.file);
  }
  // Declared before the list, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  WorkOrderState state;
  WorkOrderList list{state};
};

TEST_F(LineListTest, CountingToTheEndOfTheOrder) {
  open("h\r\n1,10,1\r\n2,20,3\r\n");
  EXPECT_EQ(list.ShowCurrentLine()[0], "1");
  list.PartCut();  // the only part of line 1: on to line 2
  EXPECT_EQ(list.CurrentWorkOrderLine(), 2);
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    list.PartCut();
    shown.push_back(list.ShowCurrentLine()[2]);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2 of 3", "1 of 3", "0 of 3"}));
  EXPECT_TRUE(state.WorkOrderComplete);
  EXPECT_EQ(list.CurrentWorkOrderLine(), 2);
  // At 0 nothing is counted: NEXT LINE at once, the order stays complete.
  list.PartCut();
  EXPECT_EQ(list.ShowCurrentLine()[2], "0 of 3");

  list.Rerun();
  EXPECT_FALSE(state.WorkOrderComplete);
  EXPECT_EQ(list.ShowCurrentLine()[2], "1 of 1");
  EXPECT_EQ(list.Line(2)->RemainingQuantity, 3);
}

TEST_F(LineListTest, PreviousLineAndTheCompleteMark) {
  open("h\r\n1,10,1\r\n2,20,1\r\n");
  list.ShowCurrentLine();
  list.NextLine();
  list.NextLine();  // past the last line: stays, complete
  EXPECT_EQ(list.CurrentWorkOrderLine(), 2);
  EXPECT_TRUE(state.WorkOrderComplete);
  list.PreviousLine();
  EXPECT_EQ(list.CurrentWorkOrderLine(), 1);
  EXPECT_FALSE(state.WorkOrderComplete);
  state.WorkOrderComplete = true;
  list.PreviousLine();  // on line 1: nothing
  EXPECT_TRUE(state.WorkOrderComplete);
}

TEST_F(LineListTest, NoLineCounted) {
  list.Clear();
  EXPECT_EQ(list.WorkOrderLineCount(), 0);
  // This call already sets the current line to 1, so the calls below are stopped by the empty list
  // and not by the number 0.
  EXPECT_EQ(list.ShowCurrentLine(), LineBoxes{});
  list.NextLine();
  list.PartCut();
  EXPECT_FALSE(state.WorkOrderComplete);
  EXPECT_EQ(list.Current(), nullptr);
  // A header alone: one text line, no work-order line.
  open("h\r\n");
  EXPECT_EQ(list.WorkOrderLineCount(), 1);
  EXPECT_EQ(list.ShowCurrentLine(), LineBoxes{});
}

}  // namespace
}  // namespace tsst::work_orders
