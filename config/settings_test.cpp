/*
 * Checks the settings whose value is worked out rather than just stored. The fixture puts the
 * units and settings back to a known start, an MDRIVE drive shown in inches, before a test runs.
 * Tests store inches through values() or display units through the setters, then compare what the
 * properties return. The conversion factors are recomputed in display(), so a test calls it after
 * changing the drive type or the unit.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

#include "config/services.h"
#include "config/units.h"

namespace tsst {
namespace {

class SettingProperties : public ::testing::Test {
 protected:
  Services services;
  Settings& settings() { return services.settings; }
  // Assigns into the existing object instead of replacing it, so the reference s stays valid.
  void resetSettings() { services.settings = Settings(services.units); }
  void SetUp() override {
    services.folders = DataFolders{};
    services.units = Units{};
    resetSettings();
    settings().neighbours = SettingsNeighbours{};
    settings().setDriveType("MDRIVE");
    settings().setDriveScale(0, 3468);
    // Comes last so that the factors are computed with the drive type and scale already in place.
    display("0");
  }
  void TearDown() override { settings().neighbours = SettingsNeighbours{}; }
  void display(const char* metric) {
    settings().setMetricUnits(metric);
    SetUnitsFactor(settings(), services.units);
  }
  Settings& s = settings();
};

TEST_F(SettingProperties, LowLimitNeverNegative) {
  for (auto [stored, low] : {std::pair{-2.0, 0.001}, {0.0, 0.0}, {1.5, 1.5}}) {
    s.setLoLimit(0, stored);
    EXPECT_EQ(s.LowLimit(0), low);
  }
}

TEST_F(SettingProperties, LengthsReadAndWrittenInMillimetres) {
  display("1");
  // values() skips the conversion, so this is 1 inch and reads back as 25.4.
  s.values().StartTrimIn = 1.0;
  EXPECT_DOUBLE_EQ(s.StartTrimIn(RunSource::CutList), 25.4);
  s.setStartTrimIn(50.8);
  EXPECT_DOUBLE_EQ(s.values().StartTrimIn, 2.0);
  s.setFirstMoveSpeed(254);
  EXPECT_DOUBLE_EQ(s.FirstMoveSpeedInches(), 10);
  EXPECT_DOUBLE_EQ(s.UnitsPerInch(), 25.4);
  EXPECT_DOUBLE_EQ(s.InchesPerUnit(), 1 / 25.4);

  display("0");  // the store stays in inches, the properties follow the display unit
  EXPECT_DOUBLE_EQ(s.StartTrimIn(RunSource::CutList), 2.0);
  EXPECT_DOUBLE_EQ(s.FirstMoveSpeed(), 10);

  // After the drive type changes, the stored 2 inches must still read as 2 * 25.4 = 50.8.
  s.setDriveType("MicroLynx");
  display("1");
  EXPECT_DOUBLE_EQ(s.StartTrimIn(RunSource::CutList), 50.8);
}

TEST_F(SettingProperties, TrimsAndLoadOffsetFollowTheRunSource) {
  s.values().StartTrimIn = 1;
  s.values().EndTrimIn = 2;
  s.values().LoadPositionOffset = 5;
  settings().neighbours.autoPusherTrim = [] { return 0.75; };
  settings().neighbours.autoPusherLoadOffset = [] { return 12.5; };

  // The batch screen's captions, as they read.
  EXPECT_DOUBLE_EQ(s.StartTrimIn(RunSource::Batch), 0.5);
  EXPECT_DOUBLE_EQ(s.EndTrimIn(RunSource::Batch), 0);
  // A batch run keeps the stored load offset of 5, whereas the auto pusher supplies its own 12.5.
  EXPECT_DOUBLE_EQ(s.LoadPositionOffset(RunSource::Batch), 5);
  EXPECT_DOUBLE_EQ(s.StartTrimIn(RunSource::AutoPusher), 0.75);
  EXPECT_DOUBLE_EQ(s.EndTrimIn(RunSource::AutoPusher), 0);
  EXPECT_DOUBLE_EQ(s.LoadPositionOffset(RunSource::AutoPusher), 12.5);
  EXPECT_DOUBLE_EQ(s.StartTrimIn(RunSource::CutList), 1);
  EXPECT_DOUBLE_EQ(s.EndTrimIn(RunSource::CutList), 2);
  EXPECT_DOUBLE_EQ(s.LoadPositionOffset(RunSource::CutList), 5);
  s.setBundleLoaderEdition(true);
  // With the bundle loader edition and remaining stock both on, the stored trims of 1 and 2 give
  // way to 0.
  settings().neighbours.usingRemainingStock = [] { return true; };
  EXPECT_DOUBLE_EQ(s.StartTrimIn(RunSource::CutList), 0);
  EXPECT_DOUBLE_EQ(s.EndTrimIn(RunSource::CutList), 0);
}

TEST_F(SettingProperties, FitsInTravel) {
  s.setHiLimit(0, 100);
  s.setLoLimit(0, 0);
  s.values().InBoardClampPosition = 2;
  struct Case {
    int io;
    double length;
    bool fits;
  } const cases[] = {{0, 99.999, true}, {0, 100, false}, {2, 97.999, true}, {2, 98, false},
                     {3, 98, false},    {1, 99.5, true}};
  // Limits are strict. Options 0 and 1 measure from the low limit, leaving 100; options 2 and 3
  // measure from the clamp at 2, leaving 98, so exactly 98 is refused.
  for (const auto& c : cases) {
    s.setIOOption(c.io);
    EXPECT_EQ(s.FitsInTravel(0, c.length), c.fits) << c.io << " " << c.length;
  }
}

TEST_F(SettingProperties, DerivedValues) {
  s.setSingleCutlistMode(true);
  EXPECT_TRUE(s.SingleCutlistMode());
  s.setSingleCutlistFeature(false);
  EXPECT_FALSE(s.SingleCutlistMode());
  // Switching the feature off hides the stored choice without erasing it.
  EXPECT_TRUE(s.values().SingleCutlistMode);

  s.setTalArray2(true);
  EXPECT_TRUE(s.AnyTalArray());

  s.InitProfileDiagramSettings();
  EXPECT_EQ(s.ProfileDiagramFolder(), "C:\\ProfileDiagrams\\");
  EXPECT_EQ(s.ProfileDiagramExtension(0), "JPG");
  EXPECT_EQ(s.ProfileDiagramExtension(7), "DIB");
}

TEST_F(SettingProperties, ScannerLine) {
  struct Case {
    double num, dist, num2, dist2, reading, distance;
  } const cases[] = {{64, 64, 325, 325, 100, 100}, {100, 10, 200, 30, 150, 20}, {5, 1, 5, 9, 7, 0}};
  // The second case has slope (30 - 10) / (200 - 100) = 0.2 and intercept -10, so 150 gives 20.
  // The third has two equal readings, which define no slope, and expects 0.
  for (const auto& c : cases) {
    s.setScanNum(c.num);
    s.setScanDist(c.dist);
    s.setScanNum2(c.num2);
    s.setScanDist2(c.dist2);
    s.ComputeScannerLine();
    EXPECT_DOUBLE_EQ(s.ScannerDistance(c.reading), c.distance);
  }
}

}  // namespace
}  // namespace tsst
