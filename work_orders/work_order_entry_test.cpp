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

}  // namespace
}  // namespace tsst::work_orders
