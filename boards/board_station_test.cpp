// The defect list's trims as the station gives them: the settings' own for a cut list, the
// batch screen's captions for a batch, the auto pusher's trim for an auto-pusher bar.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "boards/knots.h"
#include "tests/support/station_test.h"

namespace tsst {
namespace {

class BatchTrims : public WorkOrdersStandIn {
 public:
  std::string BatchTrimCut() override { return "3.5"; }
  std::string BatchEndTrimCut() override { return "4"; }
};

class AutoPusherBar : public PusherRunStandIn {
 public:
  double AutoPusherTrim() override { return 6; }
};

class BoardStationTest : public test::StationTest {
 protected:
  BatchTrims batch;
  AutoPusherBar autoPusher;
};

TEST_F(BoardStationTest, TrimsFollowTheRunSource) {
  options.wireApis = [this](Station& s) {
    ApisOf(s).workOrders.wire(batch);
    ApisOf(s).pusher.wire(autoPusher);
  };
  build();
  services().units.useForTests(3466, 3466);  // inch display
  Settings& settings = services().settings;
  settings.setStartTrimIn(1);
  settings.setEndTrimIn(2);
  settings.setLoLimit(0, 0);
  using Spans = std::vector<std::pair<double, double>>;
  const std::pair<RunSource, Spans> cases[] = {
      {RunSource::CutList, {{0, 1}, {94, 96}, {96, 96}}},
      {RunSource::Batch, {{0, 3.5}, {92, 96}, {96, 96}}},
      {RunSource::AutoPusher, {{0, 6}, {96, 96}}},
  };
  for (const auto& [source, defects] : cases) {
    station->runs().setRunSource(source);
    cKnots k(services());
    k.PassEOB(96);
    k.AdjustEndSettings(station->runs().runSource());
    Spans got;
    for (const auto& d : k.BoardKnots()) got.emplace_back(d.KS, d.KE);
    EXPECT_EQ(got, defects) << static_cast<int>(source);
  }
}

}  // namespace
}  // namespace tsst
