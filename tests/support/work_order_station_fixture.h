#pragma once
// For the work orders' station tests: a station whose drive's commands are read back as
// "code value", with I/O option 3, the inch display at 3466 counts per inch, a kerf of 0.162
// and no low limit; the drive simulator on a pseudo-terminal (COM3) when a test asks for it.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/screen_names.h"
#include "platform/ui/controls.h"
#include "shell/parent_form.h"
#include "tests/support/drive_pty_fixture.h"
#include "tests/support/temp_home.h"
#include "tools/drive_sim/drive_simulator.h"
#include "work_orders/frm_work_order.h"
#include "work_orders/work_order_state.h"

namespace tsst::test {

class WorkOrderStationTest : public DrivePtyTest {
 protected:
  using Texts = std::vector<std::string>;
  void SetUp() override {
    DrivePtyTest::SetUp();
    services().units.useForTests(S, S);
    settings().setIOOption(3);
    settings().setSawKerf(0, 0.162);
    settings().setLoLimit(0, 0);
    station->parentForm().resize(1024, 768);
  }

  work_orders::frmWorkOrder& wo() {
    return *station->screens().get<work_orders::frmWorkOrder>(screen::frmWorkOrder);
  }
  work_orders::WorkOrderState& state() { return wo().state(); }
  std::string redBox() {
    return ui::caption(station->screens().at(screen::frmMessage).control("Label1")).toStdString();
  }

  // The work order's moves as the recording drive noted them since the last call (the
  // stop-all path also sends the pusher's speed); values to the count's thousandth.
  Texts sent() {
    Texts out;
    for (const std::string& c : calls)
      if (c.rfind("SendCommand(", 0) == 0) {
        const auto comma = c.find(',');
        const long code = std::stol(c.substr(12, comma - 12));
        if (code == 0 || code == 1 || code == 2 || code == 9 || code == 11 || code == 38)
          out.push_back(cmd(code, vb::Val(c.substr(comma + 1))));
      }
    calls.clear();
    return out;
  }
  static std::string cmd(long code, double value) {
    return std::to_string(code) + " " + vb::Format(value, "####0.000");
  }

  // ---- The drive simulator ----
  void driveOnPty() {
    drivesim::Options o;
    o.ioOption = 3;
    DrivePtyTest::driveOnPty(o);
  }
  template <class Pred>
  bool runUntil(Pred done, int ms = 5000) {
    for (int t = 0; t < ms && !done(); t += 10) run(10);
    return done();
  }
  // The lines the simulator received that set a target or clear a fault.
  Texts driveLines() {
    Texts out;
    for (const std::string& l : sim->receivedLines())
      for (const char* p : {"A1=", "A6=", "A7=", "v1=", "W1="})
        if (l.rfind(p, 0) == 0) out.push_back(l);
    return out;
  }
  static std::string line(const char* name, double counts) {
    return std::string(name) + "=" + vb::Format(counts, "######0");
  }
  // A correction table of 0.01 inch along the whole fence; the error it adds, in counts.
  double loadCorrectionTable() {
    writeText(home() / "C" / "Data" / "ErrorCompensation" / "InchCorrection.csv", "0,0.01\r\n200,0.01\r\n");
    link().correction().LoadCorrectionTable();
    EXPECT_TRUE(link().correction().CorrectionLoaded());
    return 0.01 * S;
  }

};

}  // namespace tsst::test
