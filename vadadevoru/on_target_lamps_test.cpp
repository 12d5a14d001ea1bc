/*
 * Feeds the drive's "O0" and "O1" reports into a station and checks what follows on its screens
 * and in its remote status. The fixture's helpers read lamp captions and colours by screen name,
 * while the tests prepare a state, send a report and compare. State carries over between reports
 * within a test, so the order of the steps matters.
 */
#include "platform/ui/controls.h"
#include "shell/station.h"
#include "tests/support/drive_link_fixture.h"
#include "work_orders/frm_work_order.h"
#include "work_orders/work_order_state.h"

namespace tsst::test {
namespace {

class OnTargetLampsTest : public DriveLinkTest {
 protected:
  ui::Screen& screen(const char* name) { return station->screens().at(name); }
  QString lamp(const char* name) { return ui::caption(screen(name).control("lblLamp")); }
  uint32_t colour(const char* name) { return ui::backColor(screen(name).control("Shape1")); }
};

TEST_F(OnTargetLampsTest, CaptionsAndColoursOnLoadedScreensOnly) {
  const char* loaded[] = {"frmMain", "frmWorkOrder", "frmPresets1", "frmPresets4", "frmScale",
                          "frmImages"};
  for (const char* n : loaded) screen(n).Load();
  const uint32_t untouched = colour("frmPresets2");
  const auto untouchedText = lamp("frmPresets2");  // its design caption
  struct Case {
    // Chosen before the report is sent, since the expected caption depends on the language as well
    // as on the code.
    bool english;
    const char* code;
    const char* mainText;
    const char* otherText;
    // Blue is the high byte and red the low one, so 0x0000FF is red and 0x00FF00 green.
    uint32_t bgr;
  };
  // The third case repeats O0 in Spanish: the state stays false, yet the caption must go from "OFF
  // Target" to "en Blanco".
  const Case cases[] = {
      {true, "O1", "On Target", "ON Target", 0x00FF00},
      {true, "O0", "OFF Target", "OFF Target", 0x0000FF},
      {false, "O0", "en Blanco", "en Blanco", 0x0000FF},
      {false, "O1", "el Blanco", "el Blanco", 0x00FF00},
  };
  for (const auto& c : cases) {
    ((c.english) ? station->SetEnglish() : station->SetSpanish());
    report(c.code);
    EXPECT_EQ(link().state().DriveOnTarget, std::string(c.code) == "O1");
    EXPECT_EQ(lamp("frmMain"), c.mainText) << c.code;
    for (const char* n : loaded) {
      if (std::string(n) != "frmMain") {
        EXPECT_EQ(lamp(n), c.otherText) << n << " " << c.code;
      }
      EXPECT_EQ(colour(n), c.bgr) << n << " " << c.code;
    }
    // A preset page that was never created is left alone.
    EXPECT_EQ(lamp("frmPresets2"), untouchedText);
    EXPECT_EQ(colour("frmPresets2"), untouched);
  }
}

TEST_F(OnTargetLampsTest, RemoteStatusFollowsUnlessAFaultIsHeld) {
  struct Case {
    int before;
    const char* code;
    int after;
  };
  // Only 0 and 1 follow the target; 2, 3, 4 and 9 must survive either code. With 3 held, for
  // example, O1 leaves 3 instead of 0.
  const Case cases[] = {{1, "O1", 0}, {0, "O0", 1}, {3, "O1", 3}, {2, "O0", 2},
                        {4, "O1", 4}, {9, "O0", 9}, {0, "O1", 0}};
  for (const auto& c : cases) {
    ApisOf(*station).remote->SetStatus(c.before);
    report(c.code);
    EXPECT_EQ(ApisOf(*station).remote->Status(), c.after) << c.before << " " << c.code;
  }
}

TEST_F(OnTargetLampsTest, GridMachineSafePromptAndFormulaPictures) {
  using Calls = std::vector<std::string>;
  // The cut-list grid is locked while the stop moves, only while its screen shows.
  report("O0");
  station->screens().at("frmMainCQ").Show();
  report("O0");
  report("O1");
  // The whole list is compared, so the O0 sent before Show must have added no call.
  EXPECT_EQ(calls, (Calls{"frmMainCQ.TemporaryDisableGrid", "frmMainCQ.EnableGrid"}));

  // The work order's prompt comes once after a move that ends with a saw cycle.
  QWidget* waiting = screen("frmWorkOrder").control("lblSawCycled");
  work_orders::WorkOrderState& state =
      station->screens().get<work_orders::frmWorkOrder>("frmWorkOrder")->state();
  state.ShowMachineSafeWait = true;
  report("O1");
  EXPECT_FALSE(waiting->isHidden());
  EXPECT_FALSE(state.ShowMachineSafeWait);
  // Hidden by hand so that a second O1 showing it again would be noticed; the flag is already
  // cleared.
  waiting->hide();
  report("O1");
  EXPECT_TRUE(waiting->isHidden());

  // The formula screen's pictures are freed at once on target.
  ui::Screen& images = screen("frmImages");
  images.Show();
  for (QWidget* p : ui::controlArray(&images, "Image1")) p->setEnabled(false);
  images.timer("Timer1")->setEnabled(true);
  report("O0");
  EXPECT_FALSE(ui::controlArray(&images, "Image1")[0]->isEnabled());
  report("O1");
  // Without the count, an empty array would let the loop below pass unchecked.
  EXPECT_EQ(ui::controlArray(&images, "Image1").size(), 12u);
  for (QWidget* p : ui::controlArray(&images, "Image1")) EXPECT_TRUE(p->isEnabled());
  EXPECT_FALSE(images.timer("Timer1")->enabled());
}

}  // namespace
}  // namespace tsst::test
