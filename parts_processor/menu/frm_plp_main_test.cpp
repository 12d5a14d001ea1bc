// The processor's menu on an offscreen station: its embedded look whichever way it is reached,
// each button opening its screen and hiding the menu, the convert button's mapping check, and
// DONE and the close box closing the processor.
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include "config/screen_names.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "parts_processor/menu/frm_plp_parts_criteria_delete.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "tests/support/plpdef_fixture.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst::test {
namespace {

using parts_processor::frmPLPMain;
using Calls = std::vector<std::string>;

// Runs the station's own screens but slips a recorder in front of its processor, so tests can
// compare the names of the calls made while the screens still react.
class MenuTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    services().folders.useForTests("C:\\VadadevoruRunTimeFiles\\TSST", false);
    // The processor's calls noted in front of what the station wired.
    processor.setRecorder([this](const std::string& c) { calls.push_back(c); });
    // The wired processor has to be picked up before wire() puts the recorder in its place; taken
    // afterwards, next would point at the recorder itself and a forwarded call would never end.
    processor.next = &apis().processor.get();
    apis().processor.wire(processor);
  }
  frmPLPMain& menu() { return *station->screens().get<frmPLPMain>(screen::frmPLPMain); }
  void expectEmbeddedLook(frmPLPMain& m) {
    EXPECT_EQ(m.Caption(), "Embedded Parts List Processor Based on TSPLP v7.4.2");
    EXPECT_EQ(m.Label1->text(),
              "IT IS IMPORTANT TO OPEN AN EXAMPLE FILE THAT HAS ALL OF THE PART DESCRIPTIONS THIS "
              "MACHINE WILL PROCESS.");
    EXPECT_EQ(m.cmdExit->text(), "DONE");
    // isHidden() tells whether the widget itself was hidden, unlike isVisible(), which is false
    // for all children of a window not shown. The first check in EveryWayInFindsTheEmbeddedLook
    // runs on a menu that was never displayed.
    for (QWidget* w : {static_cast<QWidget*>(m.Label2), static_cast<QWidget*>(m.cmdSetup),
                       static_cast<QWidget*>(m.cmdPrintMapping), static_cast<QWidget*>(m.cmdProcesses),
                       static_cast<QWidget*>(m.cmdCombinePartsFiles)})
      EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    for (QWidget* w : {m.cmdDefinePartsFile, m.cmdDeleteParts, m.cmdProcessPartsFile,
                       m.cmdManualPartsList, m.cmdViewEditTOPartsFile})
      EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
  }
  RecordingProcessor processor;
};

// The first half relies on Form_Load alone for the look, as Display has not run yet; the second
// goes through Display.
TEST_F(MenuTest, EveryWayInFindsTheEmbeddedLook) {
  // The run screen's CREATE MANUAL PARTS reaches the menu's button without its Display.
  apis().processor->cmdManualPartsList_Click();
  EXPECT_TRUE(menu().isLoaded());
  expectEmbeddedLook(menu());

  apis().processor->DisplayMenu();
  ASSERT_TRUE(menu().Visible());
  EXPECT_TRUE(menu().isWindow());
  expectEmbeddedLook(menu());
  const ui::TwRect desk = station->parentForm().screenTw();
  // Half the spare desktop width, give or take 15: on a desktop 28800 wide starting at 0, a menu
  // 13815 wide belongs at 7492.5.
  EXPECT_NEAR(menu().Left(), desk.left + (desk.width - menu().Width()) / 2, 15);
  screenshot(&menu(), "plp_menu.png");
}

TEST_F(MenuTest, DoneAndTheCloseBoxCloseTheProcessor) {
  apis().processor->DisplayMenu();
  click(&menu(), "cmdExit");
  EXPECT_EQ(calls, (Calls{"frmPLPMain.Display", "CloseProcessor"}));
  EXPECT_FALSE(menu().Visible());
  apis().processor->DisplayMenu();
  menu().close();
  // The list is not cleared between the two rounds, so it also shows that each way of closing adds
  // exactly one CloseProcessor.
  EXPECT_EQ(calls, (Calls{"frmPLPMain.Display", "CloseProcessor", "frmPLPMain.Display", "CloseProcessor"}));
  EXPECT_FALSE(menu().Visible());
}

TEST_F(MenuTest, TheRemovalScreenHidesTheMenuAndShowsItAgain) {
  // The removal screen reads its three tables from this file as it opens; a missing table would
  // make it stay closed and the menu stay up.
  ASSERT_TRUE(MakePLPDef(*fs::mapPath(services().folders.DataFolder() + "\\PLPDef.mdb")));
  apis().processor->DisplayMenu();
  click(&menu(), "cmdDeleteParts");
  auto& removal = *station->screens().get<parts_processor::frmPLPPartsCriteriaDelete>(
      screen::frmPLPPartsCriteriaDelete);
  EXPECT_TRUE(removal.Visible());
  EXPECT_FALSE(menu().Visible());
  click(&removal, "cmdDone");
  EXPECT_FALSE(removal.Visible());
  EXPECT_TRUE(menu().Visible());
  expectEmbeddedLook(menu());
}

TEST_F(MenuTest, ButtonsOpenTheirScreensAndTheConvertButtonChecksTheMappingFirst) {
  Calls opened;
  bool mappingErrors = true;
  frmPLPMain::Calls hooks;
  auto opener = [&opened](const char* name) { return [&opened, name] { opened.push_back(name); }; };
  hooks.openMapping = opener("mapping");
  hooks.openConversion = opener("conversion");
  hooks.openManualEntry = opener("manual");
  hooks.openViewEdit = opener("view/edit");
  hooks.showErrorLog = opener("error window");
  // Reads mappingErrors by reference, so changing the variable later changes the answer of the
  // menu already built with these hooks.
  hooks.mappingHasErrors = [&] {
    opened.push_back("check");
    return mappingErrors;
  };
  frmPLPMain m(station->parentForm(), hooks);
  struct Case {
    const char* button;
    Calls opens;
    bool menuStays;
  };
  const Case cases[] = {
      {"cmdDefinePartsFile", {"mapping"}, false},
      {"cmdProcessPartsFile", {"check", "error window"}, true},
      {"cmdManualPartsList", {"manual"}, false},
      {"cmdViewEditTOPartsFile", {"view/edit"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    opened.clear();
    // The previous case may have hidden the menu, so it is shown afresh before each press.
    m.Display();
    click(&m, c.button);
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(m.Visible(), c.menuStays);
  }
  mappingErrors = false;
  opened.clear();
  m.Display();
  click(&m, "cmdProcessPartsFile");
  EXPECT_EQ(opened, (Calls{"check", "conversion"}));
  EXPECT_FALSE(m.Visible());

  // A screen not built yet opens nothing, and the menu stays.
  frmPLPMain bare(station->parentForm(), {});
  // Default Calls hold only empty functions; one Display serves all four presses, since none may
  // hide the menu.
  bare.Display();
  for (const char* b : {"cmdDefinePartsFile", "cmdProcessPartsFile", "cmdManualPartsList",
                        "cmdViewEditTOPartsFile"})
    click(&bare, b);
  EXPECT_TRUE(bare.Visible());
}

}  // namespace
}  // namespace tsst::test
