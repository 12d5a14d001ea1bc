// The entry screen's rules: an entry's texts and the file a list is saved as.
#include <gtest/gtest.h>

#include "work_orders/work_order_entry.h"
#include "work_orders/work_order_list.h"

namespace tsst::work_orders {
namespace {

TEST(WorkOrderEntry, LengthAndQuantityTexts) {
  struct Case {
    const char* length;
    const char* quantity;
    bool metric;
    const char* want;
  } cases[] = {
      {"12.5", "", false, "12.500,1"}, {"12.5", "", true, "12.50,1"},   {"1..5", "0.4", false, "1.000,1"},
      {"30", "2.6", false, "30.000,3"}, {"abc", "x", false, "0.000,1"}, {"0.0005", "-3", false, "0.001,1"},
      {"123.123", "2", false, "123.123,2"},
  };
  for (const Case& c : cases) EXPECT_EQ(EntryText(c.length, c.quantity, c.metric), c.want) << c.length;
  EXPECT_EQ(EntryQuantityBox("0.9"), "1");
  EXPECT_EQ(EntryQuantityBox("2.6"), "2.6");
}

TEST(WorkOrderEntry, TheFileReadsBackAsTheList) {
  const std::string text = WorkOrderFileText({"123.123,2", "45.005,3"});
  EXPECT_EQ(text, "Line, Length, Qty,,,,,,,\r\n1,123.123,2,,,,,,,\r\n2,45.005,3,,,,,,,\r\n");
  const WorkOrderRead r = ParseWorkOrder(text);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.file.lines.size(), 2u);
  EXPECT_EQ(r.file.lines[1].LineLength, 45.005);
  EXPECT_EQ(r.file.lines[1].LineQuantity, 3);
  EXPECT_EQ(WorkOrderFileText({}), "Line, Length, Qty,,,,,,,\r\n");
}

// ADD refuses what the work-order screen would not read back: a quantity written beyond 16 bits
// ("###0" rounds a half up) or a 5001st entry. What it takes reads back as the quantity listed.
TEST(WorkOrderEntry, RefusesWhatCouldNotBeReadBack) {
  const std::string tooLarge = "The value entered for Quantity must be <= 32767, Please re-enter.";
  const std::string full = "A work order holds at most 5000 lines.";
  struct Case {
    int listed;
    const char* quantity;
    std::string refused;
    int readBack;
  } cases[] = {
      {0, "32767", "", 32767},     {0, "32767.4", "", 32767},   {0, "", "", 1},
      {0, "-777777", "", 1},       {4999, "1", "", 1},          {0, "32768", tooLarge, 0},
      {0, "32767.5", tooLarge, 0}, {0, "777777", tooLarge, 0},  {5000, "1", full, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefuseEntry(c.listed, c.quantity), c.refused) << c.listed << " " << c.quantity;
    if (!c.refused.empty()) continue;
    const WorkOrderRead r = ParseWorkOrder(WorkOrderFileText({EntryText("10", c.quantity, false)}));
    ASSERT_TRUE(r.ok) << c.quantity << " " << r.why;
    EXPECT_EQ(r.file.lines[0].LineQuantity, c.readBack) << c.quantity;
  }
}

}  // namespace
}  // namespace tsst::work_orders
