// The part line record: its fresh values, its copies as given and its user-field index errors.
#include "parts_processor/editing/plp_part.h"

#include <gtest/gtest.h>

#include "tests/support/vb_error.h"

namespace tsst::parts_processor {
namespace {

// A maker may leave fields unset and AddPartRow writes them regardless, so these defaults are what
// ends up in the table.
TEST(PlpPart, FreshRecordIsEmptyZeroAndFalse) {
  const cPLPPart p;
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(p.UserField(i), "") << i;
  for (const auto& text : {p.Part(), p.Material(), p.Scribes(), p.SpaceBalls(), p.FileName()})
    EXPECT_EQ(text, "");
  EXPECT_EQ(p.Quantity(), 0);
  EXPECT_EQ(p.Seq_Num(), 0);
  EXPECT_EQ(p.Thickness(), 0.0);
  EXPECT_EQ(p.Width(), 0.0);
  EXPECT_EQ(p.Length(), 0.0);
  EXPECT_FALSE(p.Panel());
  EXPECT_FALSE(p.B_Grade());
  EXPECT_FALSE(p.PocketHoles());
}

TEST(PlpPart, StoresValuesAsGivenWithoutTrimming) {
  cPLPPart p;
  p.setPart("  Side ");
  p.setMaterial(" oak");
  p.setScribes("3|4 ");
  p.setQuantity(-5);
  // The largest int32_t, which must come back unchanged, just as the negative quantity does.
  p.setSeq_Num(2147483647);
  p.setLength(12.5);
  p.setPanel(true);
  // Slots 0 and 20 are the two ends of the valid range.
  p.setUserField(0, " zero ");
  p.setUserField(20, "last ");
  EXPECT_EQ(p.Part(), "  Side ");
  EXPECT_EQ(p.Material(), " oak");
  EXPECT_EQ(p.Scribes(), "3|4 ");
  EXPECT_EQ(p.Quantity(), -5);
  EXPECT_EQ(p.Seq_Num(), 2147483647);
  EXPECT_EQ(p.Length(), 12.5);
  EXPECT_TRUE(p.Panel());
  EXPECT_EQ(p.UserField(0), " zero ");
  EXPECT_EQ(p.UserField(20), "last ");
}

TEST(PlpPart, UserFieldOutsideZeroToTwentyRaisesErrorNineAndChangesNothing) {
  cPLPPart p;
  p.setUserField(1, "kept");
  // -1 and 21 lie just outside the range. The lowest int is written as a subtraction because
  // 2147483648 does not fit an int, and the list needs a single element type.
  for (int index : {-1, 21, 1000, -2147483647 - 1}) {
    EXPECT_EQ(test::errorNumber([&] { (void)p.UserField(index); }), 9) << index;
    EXPECT_EQ(test::errorNumber([&] { p.setUserField(index, "x"); }), 9) << index;
  }
  // Slot 1 must still hold "kept" and the other slots must be empty, so no refused write landed in
  // a neighbouring slot.
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(p.UserField(i), i == 1 ? "kept" : "") << i;
}

}  // namespace
}  // namespace tsst::parts_processor
