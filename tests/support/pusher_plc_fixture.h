#pragma once
// For the pusher tests of the PLC I/O option: the station of the simulator tests with the PLC
// simulator on its line (port 4) besides the drive's, the PLC and the cut list wired, and the
// clamp settings of a PLC machine.
#include "app/station_apis.h"
#include "pusher/pusher_fakes.h"
#include "tests/support/pusher_sim_fixture.h"
#include "tools/plc_sim/plc_simulator.h"

namespace tsst::test {

class PusherPlcTest : public PusherSimTest<GroupingCutList> {
 protected:
  void SetUp() override {
    options.wireApis = [this](Station& s) {
      ApisOf(s).plc.wire(s.plc());
      ApisOf(s).cutListRun.wire(cutList);
    };
    DriveLinkTest::SetUp();
    portsLeadNowhere();
    services().units.useForTests(3466, 3466);  // inches, 3466 counts to the inch
    Settings& s = settings();
    pusherMachine(s);
    s.setIOOption(1);
    s.setPLCPort("4");
    s.setPLCBaud("19200");
    s.setClampSwitchover(12);
    s.setInBoardClampPosition(1);
    realTimePauses();
    ASSERT_TRUE(station->plc().FindPLCPort());
    driveOnPty();
  }

  plcsim::PlcSimulator plcSim;
  plcsim::InProcessPlc plcLine{plcSim, 4};
};

}  // namespace tsst::test
