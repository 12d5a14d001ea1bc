/*
 * Checks the unit factors and the fraction key visibility against tables of settings. Each test
 * starts from fresh units and settings, writes the settings it needs, runs one of the two setters,
 * then reads the factors back from the shared services object.
 */
#include "config/units.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "config/services.h"

namespace tsst {
namespace {

class Units : public ::testing::Test {
 protected:
  Services services;
  Settings& settings() { return services.settings; }
  void resetSettings() { services.settings = Settings(services.units); }
  FractionKeyHooks keys;
  void setKeys(FractionKeyHooks k) { keys = std::move(k); }
  void SetUp() override {
    services.folders = DataFolders{};
    // Qualified because the fixture's own name hides the class inside its members.
    services.units = tsst::Units{};
    resetSettings();
  }
  // The hooks capture locals of the test body by reference, so they are dropped once that body has
  // ended.
  void TearDown() override { keys = {}; }
};

TEST_F(Units, FactorAndDriveUnitsPerInchForEachDriveAndDisplay) {
  struct Case {
    const char* drive;
    const char* metric;
    double factor;
    double perInch;
    double displayValue;  // converts to drive value
    double driveValue;
  } const cases[] = {
      {"MDRIVE", "0", 3468, 3468, 10, 34680},
      {"MDRIVE", "1", 3468 / 25.4, 3468, 254, 34680},
      {"MicroLynx", "0", 1, 1, 10, 10},
      {"MicroLynx", "1", 1 / 25.4, 1, 254, 10},
      {"microlynx", "1", 3468 / 25.4, 3468, 254, 34680},  // another spelling is an MDrive
      {"MDRIVE", "yes", 3468, 3468, 10, 34680},          // only "1" is millimetres
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.drive) + " Metric=" + c.metric);
    settings().setDriveType(c.drive);
    settings().setMetricUnits(c.metric);
    settings().setDriveScale(0, 3468);
    SetUnitsFactor(settings(), services.units);
    EXPECT_DOUBLE_EQ(services.units.UnitsFactor(), c.factor);
    EXPECT_DOUBLE_EQ(services.units.DriveUnitsPerInch(), c.perInch);
    // Ties the factor to a real conversion: 254 mm is 10 inches, and 254 * 3468 / 25.4 gives 34680
    // counts.
    EXPECT_DOUBLE_EQ(c.displayValue * services.units.UnitsFactor(), c.driveValue);
  }
}

TEST_F(Units, ZeroScaleCountsAs3466) {
  settings().setDriveType("MDRIVE");
  settings().setDriveScale(0, 0);
  SetUnitsFactor(settings(), services.units);
  // The replacement must reach the settings themselves, not just the computed factor.
  EXPECT_EQ(settings().DriveScale(0), 3466.0);
  EXPECT_EQ(services.units.UnitsFactor(), 3466.0);
}

TEST_F(Units, FractionKeysFollowDisplayUnitAndEntryMode) {
  struct Case {
    const char* metric;
    bool incremental;
    bool shown;
  } const cases[] = {{"0", false, true}, {"0", true, false}, {"1", false, false}, {"1", true, false}};
  for (const auto& c : cases) {
    bool incremental = c.incremental;
    std::vector<int> order;
    // Every key starts in the opposite state, so one that is never called fails the check below.
    std::vector<bool> visible(32, !c.shown);
    setKeys({[&] { return incremental; }, [&](int i, bool v) {
                           order.push_back(i);
                           visible[static_cast<size_t>(i)] = v;
                         }});
    settings().setMetricUnits(c.metric);
    settings().setDriveScale(0, 3468);
    SetUnitsFactorAndKeys(settings(), services.units, keys);
    EXPECT_EQ(order.size(), 32u);
    // With 32 calls and all 32 entries flipped, sorted order means each index from 0 to 31 came
    // exactly once, ascending.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    for (bool v : visible) EXPECT_EQ(v, c.shown) << c.metric << c.incremental;
    // The drive type is not set here, so this expectation relies on the default being something
    // other than MicroLynx.
    EXPECT_DOUBLE_EQ(services.units.UnitsFactor(), c.metric[0] == '1' ? 3468 / 25.4 : 3468);
  }
}

}  // namespace
}  // namespace tsst
