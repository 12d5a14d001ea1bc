#include "platform/msgbox/msgbox.h"

#include <gtest/gtest.h>

namespace tsst {
namespace {

// A box asked with an empty title shows an empty title; only a box asked without one shows the
// program's name.
TEST(MsgBoxTitle, AnEmptyTitleIsNotTheDefault) {
  ScriptedMessageBoxes boxes;
  MsgBox("no title");
  MsgBox("empty title", MsgButtons::OK, "");
  MsgBox("own title", MsgButtons::OK, "Max Error");
  ASSERT_EQ(boxes.shown().size(), 3u);
  EXPECT_EQ(MsgBoxTitle(boxes.shown()[0]), "TSST");
  EXPECT_EQ(MsgBoxTitle(boxes.shown()[1]), "");
  EXPECT_EQ(MsgBoxTitle(boxes.shown()[2]), "Max Error");
}

}  // namespace
}  // namespace tsst
