// The setup rules without a screen: the keypad's numbers, the field checks, the break-in's
// legs and the software options' ticks.
#include <gtest/gtest.h>

#include "config/services.h"
#include "config/settings.h"
#include "setup/setup_rules.h"

namespace tsst::setup {
namespace {

class SetupRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services.units.useForTests(3466, 3466);
    s().setDriveType("MDRIVE");
    s().setDriveScale(0, 3466);
    s().setDriveStroke(0, 48);
    s().setHiLimit(0, 40);
    s().setLoLimit(0, 2);
  }
  Settings& s() { return services.settings; }
  std::string check(const char* box, double v) { return CheckField(*FindField(box), s(), v); }
  Services services;
};

TEST_F(SetupRulesTest, KeypadNumbers) {
  EXPECT_EQ(ReadEntry("12.5"), 12.5);
  EXPECT_EQ(ReadEntry(" -3 "), -3);
  EXPECT_EQ(ReadEntry(""), std::nullopt);
  EXPECT_EQ(ReadEntry("1.2.3"), std::nullopt);
  EXPECT_EQ(ReadEntry("-"), std::nullopt);
  EXPECT_EQ(ReadEntry("."), std::nullopt);
}

// Each check at its edges; values the drive would take as no counts at all are refused.
TEST_F(SetupRulesTest, FieldChecks) {
  struct Case {
    const char* box;
    double value;
    bool taken;
  } const cases[] = {
      {"txtScale", 0, false},       {"txtScale", 4000, true},     {"txtStroke", 0.0001, false},
      {"txtStroke", 60, true},      {"txtHomeOffset", -0.25, false}, {"txtHomeOffset", 0, true},
      {"txtHiLimit", 2, false},     {"txtHiLimit", 48.01, false}, {"txtHiLimit", 48, true},
      {"txtLoLimit", -1, false},    {"txtLoLimit", 40, false},    {"txtLoLimit", 0, true},
      {"txtSpeed", 0.0001, false},  {"txtSpeed", 10, true},       {"txtRunCurrent", 29, false},
      {"txtRunCurrent", 100, true}, {"txtHoldCurrent", 81, false}, {"txtHoldCurrent", 30, true},
      {"txtTimer1", 9999, true},    {"txtTimer2", 10000, false},  {"txtTimer3", 12.5, false},
      {"txtSawTimeout", 5, true},   {"txtSawTimeout", -1, false}, {"txtKerf", 0.125, true},
      {"txtKerf", 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(check(c.box, c.value).empty(), c.taken) << c.box << " " << c.value;
}

TEST_F(SetupRulesTest, FieldsShownByDriveAndIOOption) {
  const SetupField& current = *FindField("txtRunCurrent");
  const SetupField& timer = *FindField("txtTimer2");
  EXPECT_TRUE(FieldShows(current, "MDRIVE", 0));
  EXPECT_FALSE(FieldShows(current, "MicroLynx", 0));
  EXPECT_FALSE(FieldShows(timer, "MDRIVE", 0));
  EXPECT_TRUE(FieldShows(timer, "MDRIVE", 1));
  EXPECT_TRUE(FieldShows(timer, "MDRIVE", 3));
  EXPECT_FALSE(FieldShows(timer, "MDRIVE", 4));
  // Lengths in the display unit, stored in inches.
  EXPECT_EQ(FieldText(*FindField("txtStroke"), s()), "48.000");
  services.units.useForTests(3466 / 25.4, 3466);
  EXPECT_EQ(FieldText(*FindField("txtStroke"), s()), "1219.200");
  EXPECT_DOUBLE_EQ(StoredValue(*FindField("txtStroke"), s(), 254), 10);
}

// The legs alternate from the first move-complete on; CANCEL turns the next start around. A
// MicroLynx takes its targets in inches.
TEST_F(SetupRulesTest, BreakInLegs) {
  BreakIn b;
  EXPECT_EQ(b.Start(s()), "6932");  // low limit first
  EXPECT_TRUE(b.running());
  EXPECT_EQ(b.NextLeg(s()), "138640");
  EXPECT_EQ(b.NextLeg(s()), "6932");
  b.Cancel();
  EXPECT_FALSE(b.running());
  EXPECT_TRUE(b.toLowLimit());
  EXPECT_EQ(b.Start(s()), "138640");  // high limit first
  s().setDriveType("MicroLynx");
  EXPECT_EQ(b.NextLeg(s()), "2");
}

TEST_F(SetupRulesTest, SoftwareOptionTicks) {
  const auto ticks = OptionTicks("1101101");
  EXPECT_EQ(ticks, (std::array<bool, 6>{true, false, true, true, false, true}));
  EXPECT_EQ(WithOptionTicks("1101101", {false, true, true, true, true, true}), "1011111");
  EXPECT_EQ(WithOptionTicks("", {true, false, false, false, false, true}), "1100001");
  EXPECT_EQ(OptionTicks("11"), (std::array<bool, 6>{true, false, false, false, false, false}));
}

}  // namespace
}  // namespace tsst::setup
