// The checks of a new process and of the changes to a chosen one: the messages in their order,
// trimming, letter case, and FileIDs that could not stand in a file name.
#include "parts_processor/extras/process_rules.h"

#include <gtest/gtest.h>

namespace tsst::parts_processor {
namespace {

const std::vector<ProcessRow> kRows = {
    {1, {"Standard", "STD", "C:\\Cutlists"}},
    {2, {"Edge Banding", "EB", "C:\\Edge"}},
    {3, {"Überlänge", "UL", "C:\\Long"}},
};

struct Case {
  ProcessValues typed;
  std::optional<std::string> refusal;
};

TEST(ProcessRules, ANewProcessIsCheckedInOrderAndTrimmed) {
  const std::string nul("A\0B", 3);
  const Case cases[] = {
      {{"  ", "", ""}, kNeedDescription},
      {{" standard ", "", ""}, kDescriptionExists},  // letter case ignored, blanks trimmed
      {{"ÜBERLÄNGE", "X", "C:\\"}, kDescriptionExists},  // beyond A to Z
      {{"CNC", " ", ""}, kNeedFileId},
      {{"CNC", "a/b", ""}, kFileIdNotAName},
      {{"CNC", "a\\b", ""}, kFileIdNotAName},
      {{"CNC", nul, ""}, kFileIdNotAName},
      {{"CNC", ".", ""}, kFileIdNotAName},
      {{"CNC", " .. ", ""}, kFileIdNotAName},
      {{"CNC", "eb", ""}, kFileIdExists},
      {{"CNC", "CNC", "   "}, kNeedPath},
      {{"CNC", "a..b", "C:\\CNC"}, std::nullopt},
      {{" CNC ", " CNC ", " C:\\CNC\\ "}, std::nullopt},
  };
  for (const Case& c : cases) {
    ProcessValues typed = c.typed;
    EXPECT_EQ(CheckNewProcess(typed, kRows), c.refusal) << c.typed.description << "|" << c.typed.fileId;
  }
  ProcessValues typed{" CNC ", " CNC ", " C:\\CNC\\ "};
  ASSERT_EQ(CheckNewProcess(typed, kRows), std::nullopt);
  EXPECT_EQ(typed.description, "CNC");
  EXPECT_EQ(typed.fileId, "CNC");
  EXPECT_EQ(typed.saveFileTo, "C:\\CNC\\");
  // An empty table refuses nothing but empties.
  ProcessValues first{"Standard", "STD", "C:\\"};
  EXPECT_EQ(CheckNewProcess(first, {}), std::nullopt);
}

TEST(ProcessRules, ChangesPassOverTheChosenRowAndACaseOnlyChangeIsNone) {
  const Case cases[] = {
      {{"", "EB", "C:\\Edge"}, kMustHaveDescription},
      {{"standard", "EB", "C:\\Edge"}, kDescriptionMatches},
      {{"Edge Banding", "  ", "C:\\Edge"}, kMustHaveFileId},
      {{"Edge Banding", "../x", "C:\\Edge"}, kFileIdNotAName},
      {{"Edge Banding", "std", "C:\\Edge"}, kFileIdMatches},
      {{"Edge Banding", "EB", ""}, kNeedPath},
      {{"Edge Banding", "EB", "C:\\Edge"}, kNothingChanged},
      {{" edge BANDING ", "eb", "c:\\EDGE"}, kNothingChanged},
      // Its own Description and FileID kept, its folder changed.
      {{"Edge Banding", "EB", "C:\\Other"}, std::nullopt},
      {{"Edging", "EB", "C:\\Edge"}, std::nullopt},
  };
  for (const Case& c : cases) {
    ProcessValues typed = c.typed;
    EXPECT_EQ(CheckProcessChanges(typed, 1, kRows), c.refusal)
        << c.typed.description << "|" << c.typed.fileId << "|" << c.typed.saveFileTo;
  }
}

}  // namespace
}  // namespace tsst::parts_processor
