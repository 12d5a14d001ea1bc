// The configuration screen reached from the menu of a processor that runs on its own: the
// choice stored and the flags following it, Cancel and the close box changing nothing, the
// stored choice shown again, and the menu offering nothing of it while embedded.
#include "parts_processor/extras/frm_plp_setup.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "tests/support/processor_extras_fixture.h"

namespace tsst::test {
namespace {

using parts_processor::frmPLPSetup;

// Opens the screen through the menu's own button and can read the stored rows by SQL, so a test
// can compare the database with the settings in memory.
class SetupScreenTest : public StandAloneProcessorTest {
 protected:
  // Checks on every opening that the screen and the menu have swapped places, so the tests need
  // not repeat it.
  frmPLPSetup& open() {
    click(&menu(), "cmdSetup");
    auto& s = *station->screens().get<frmPLPSetup>(screen::frmPLPSetup);
    EXPECT_TRUE(s.Visible());
    EXPECT_FALSE(menu().Visible());
    return s;
  }
  std::string stored(const char* name) {
    return plpDef()->scalar("SELECT SettingValue FROM tblSettings WHERE SettingName = ?", {name}).toText();
  }
  // The order is that of the expected lists: the machine, then the accessories as chkAccessory
  // numbers them.
  std::vector<std::string> storedChoice() {
    return {stored("MachineType"), stored("Scribes"), stored("SpaceBalls"), stored("PocketHoles")};
  }
};

TEST_F(SetupScreenTest, UpdateStoresTheChoiceAndTheFlagsFollow) {
  struct Case {
    int machine;
    bool accessories[3];
    bool bGrade, panels;
  };
  // Each pass changes the machine and at least one box from the pass before, so a value left over
  // from it would fail the comparison.
  const Case cases[] = {{1, {true, false, true}, true, true},
                        {2, {false, true, false}, false, true},
                        {0, {false, false, false}, false, false}};
  for (const Case& c : cases) {
    auto& s = open();
    EXPECT_EQ(s.Caption(), "TalaStop Configuration");
    click(&s, QString("optMachineType_%1").arg(c.machine));
    for (int i = 0; i < 3; ++i) s.chkAccessory[i]->setChecked(c.accessories[i]);
    click(&s, "cmdUpdate");
    EXPECT_FALSE(s.Visible());
    EXPECT_TRUE(menu().Visible());
    auto& settings = processor().settings();
    EXPECT_EQ(settings.MachineTypeSetting(), c.machine);
    EXPECT_EQ(settings.BGradeAllowed(), c.bGrade) << c.machine;
    EXPECT_EQ(settings.PanelsAllowed(), c.panels) << c.machine;
    // Ticks are stored as "1" and "0": the first case must read 1, 1, 0, 1.
    EXPECT_EQ(storedChoice(),
              (std::vector<std::string>{std::to_string(c.machine), c.accessories[0] ? "1" : "0",
                                        c.accessories[1] ? "1" : "0", c.accessories[2] ? "1" : "0"}));
    // Opening again shows exactly the stored choice.
    auto& again = open();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(again.optMachineType[i]->isChecked(), i == c.machine);
      EXPECT_EQ(again.chkAccessory[i]->isChecked(), c.accessories[i]);
    }
    // Brings the menu back, which the next pass needs because open() clicks a button on it.
    click(&again, "cmdCancel");
  }
  // The streamed text is evaluated only when the check fails, that is when the list has an entry,
  // so front() is not called on an empty list.
  EXPECT_TRUE(texts().empty()) << texts().front();
}

TEST_F(SetupScreenTest, CancelAndTheCloseBoxChangeNothing) {
  auto& settings = processor().settings();
  // The start state is the opposite of what the loop picks: machine 2 against 1, and Space Balls
  // on against off. Anything that leaked out of a cancelled screen would show.
  settings.setMachineTypeSetting(2);
  settings.setSpaceBallsEnabled(true);
  settings.SaveProcessorSettings();
  settings.DeriveMachineFlags();
  const auto before = storedChoice();
  for (bool closeBox : {false, true}) {
    auto& s = open();
    click(&s, "optMachineType_1");
    s.chkAccessory[0]->setChecked(true);
    s.chkAccessory[1]->setChecked(false);
    // close() reaches closeEvent, which ignores the event and runs the same Shutdown as Cancel.
    if (closeBox)
      s.close();
    else
      click(&s, "cmdCancel");
    EXPECT_FALSE(s.Visible());
    EXPECT_TRUE(menu().Visible());
    EXPECT_EQ(settings.MachineTypeSetting(), 2);
    EXPECT_FALSE(settings.ScribesEnabled());
    EXPECT_TRUE(settings.SpaceBallsEnabled());
    // Machine 1 would allow B grade, as the first case of the test above expects, so false here
    // shows that the flags were not derived from the abandoned choice.
    EXPECT_FALSE(settings.BGradeAllowed());
    EXPECT_EQ(storedChoice(), before);
  }
  // The next opening starts from the settings, not from what was left on the screen.
  auto& s = open();
  EXPECT_TRUE(s.optMachineType[2]->isChecked());
  EXPECT_FALSE(s.chkAccessory[0]->isChecked());
  EXPECT_TRUE(s.chkAccessory[1]->isChecked());
  screenshot(&s, "plp_setup_en.png");
  station->SetSpanish();
  screenshot(&s, "plp_setup_es.png");
}

TEST_F(SetupScreenTest, AFailedStoreIsReportedAndTheFlagsStillFollow) {
  auto& s = open();
  click(&s, "optMachineType_1");
  // Done after the screen has opened and taken its settings, so the failure falls on the save.
  fs::setUnreadableForTests(*fs::mapPath(data() + "\\PLPDef.mdb"));
  click(&s, "cmdUpdate");
  // Lifted before the checks, because stored() below has to read the same database.
  fs::setUnreadableForTests({});
  // ASSERT ends the test here if the count is wrong, since the next line indexes the first text.
  ASSERT_EQ(texts().size(), 1u);
  // rfind from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(texts()[0].rfind("Error: ", 0), 0u) << texts()[0];
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(menu().Visible());
  EXPECT_EQ(processor().settings().MachineTypeSetting(), 1);
  EXPECT_TRUE(processor().settings().BGradeAllowed());
  // The database keeps the former type while the settings in memory already hold 1.
  EXPECT_EQ(stored("MachineType"), "0");
}

TEST_F(SetupScreenTest, TheMenuOffersTheStandAloneScreensOnlyWhenNotEmbedded) {
  // isVisibleTo asks whether the button would show if the menu did, so the result does not depend
  // on the menu window being visible.
  for (QPushButton* b : {menu().cmdSetup, menu().cmdProcesses}) EXPECT_TRUE(b->isVisibleTo(&menu()));
  EXPECT_EQ(menu().cmdExit->text(), "EXIT");
  screenshot(&menu(), "plp_menu_standalone.png");
  // Embedded, as the station always runs it.
  processor().settings().setEmbeddedMode(true);
  menu().Display();
  for (QPushButton* b : {menu().cmdSetup, menu().cmdProcesses, menu().cmdPrintMapping,
                         menu().cmdCombinePartsFiles})
    EXPECT_FALSE(b->isVisibleTo(&menu()));
  EXPECT_EQ(menu().cmdExit->text(), "DONE");
}

}  // namespace
}  // namespace tsst::test
