// The operator's ways around the screens: every screen the main screen leads to has a way back,
// Esc reaches the screen in front whatever had the keyboard before, and a double press that
// changes the screen does not press what appears under the finger.
#include <QApplication>
#include <QLineEdit>
#include <map>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "config/screen_names.h"
#include "config/services.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "shell/frm_main.h"
#include "shell/frm_presets.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"

namespace tsst::test {
namespace {

class WayBackTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    settings().setDemoMode(true);  // all six screen buttons
    // The run screen's first display loads the label settings and the layout: the databases
    // start-up would have put in place, so that no red box takes the keyboard.
    const auto printLabels = *fs::mapPath(station->services().folders.PrintLabelsDbPath());
    std::filesystem::create_directories(printLabels.parent_path());
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "PrintLabelsDefaults.mdb").string(),
                             printLabels.string()));
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(),
                             station->services().folders.LayoutDbPath()));
    // The batch screen reads its lengths in the display unit and lists the batch parts folder.
    station->services().units.useForTests(1, 1);
    std::filesystem::create_directories(*fs::mapPath("C:\\Batch Parts"));
    ParentForm& f = station->parentForm();
    f.resize(1024, 768);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    main().Display();
  }
  frmMain& main() { return station->main(); }
  ui::Screen& screen(const std::string& name) { return station->screens().at(name); }
  QPushButton* screenButton(const QString& caption) {
    for (int i = 0; i < 6; ++i)
      if (auto* b = main().control<QPushButton>("cmdScreen", i); b && ui::caption(b) == caption)
        return b;
    return nullptr;
  }
  // A key as the operator types it: to whatever has the keyboard.
  void key(Qt::Key k) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, k);
  }
  // A finger's press and release on a button, then a second press at the same place within the
  // double-click time, delivered to whatever is there by then.
  void doublePress(QPushButton* first, QWidget* underneath) {
    auto send = [](QWidget* w, QEvent::Type type) {
      const QPointF at(w->width() / 2.0, w->height() / 2.0);
      QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
      QApplication::sendEvent(w, &e);
    };
    send(first, QEvent::MouseButtonPress);
    send(first, QEvent::MouseButtonRelease);
    send(underneath, QEvent::MouseButtonDblClick);
    send(underneath, QEvent::MouseButtonRelease);
  }
};

// Each screen the main screen's buttons lead to (placeholders until their subsystems are
// built) offers MAIN SCREEN, and Esc does the same; what it leaves is hidden. The cut-list run
// has its own MAIN button.
TEST_F(WayBackTest, EveryScreenTheMainScreenLeadsToHasAWayBack) {
  struct Case {
    const char* button;
    std::string screen;
    const char* back = "cmdMainScreen";
    const char* caption = "MAIN SCREEN";
    bool esc = true;
  };
  const Case cases[] = {{"AUTO CALC SCREEN", screen::frmImages, "cmdMain", "MAIN", false},
                        {"AUTO PUSHER SCREEN", screen::frmAutoPusher, "cmdExit", "Main Screen",
                         false},
                        {"WORK ORDER SCREEN", screen::frmWorkOrder},
                        {"CUTQUEUE SCREEN", screen::frmMainCQ, "cmdMain", "MAIN", false},
                        {"BATCH SCREEN", screen::frmBatchScreen, "cmdMainScreen",
                         "Exit to Main Screen"},
                        {"SETUP SCREEN", screen::frmSetup, "cmdMain", "Return To Main"}};
  for (bool byEsc : {false, true}) {
    for (const Case& c : cases) {
      if (byEsc && !c.esc) continue;
      SCOPED_TRACE(std::string(c.button) + (byEsc ? ", Esc" : ", MAIN SCREEN"));
      QPushButton* b = std::string(c.button) == "SETUP SCREEN"
                           ? main().control<QPushButton>("cmdSetup", 1)
                           : screenButton(c.button);
      ASSERT_NE(b, nullptr);
      b->click();
      ui::Screen& there = screen(c.screen);
      ASSERT_TRUE(there.Visible());
      auto* back = there.control<QPushButton>(c.back);
      ASSERT_NE(back, nullptr);
      EXPECT_TRUE(back->isVisible());
      EXPECT_EQ(ui::caption(back), c.caption);
      if (byEsc)
        key(Qt::Key_Escape);
      else
        back->click();
      EXPECT_TRUE(main().Visible());
      EXPECT_FALSE(there.Visible());
    }
  }
}

// The preset page takes the keyboard when it shows: Esc leads back to the main screen though
// the main screen's entry had the keyboard before.
TEST_F(WayBackTest, EscOnAPresetPageLeadsToTheMainScreen) {
  EXPECT_EQ(QApplication::focusWidget(), main().control("txtTarget"));
  screenButton("PRESETS SCREEN")->click();
  ASSERT_TRUE(screen(screen::frmPresets1).Visible());
  key(Qt::Key_Escape);
  EXPECT_TRUE(main().Visible());
  EXPECT_FALSE(screen(screen::frmPresets1).Visible());
}

// The first press of a double press changes the screen; the second does not press what came
// up under the finger.
TEST_F(WayBackTest, ADoublePressThatChangesTheScreenPressesNothingUnderneath) {
  // The preset page's Main Screen, and the main screen's SETUP SCREEN underneath.
  screenButton("PRESETS SCREEN")->click();
  auto& page = dynamic_cast<frmPresets&>(screen(screen::frmPresets1));
  doublePress(page.Command2, main().control<QPushButton>("cmdSetup", 1));
  EXPECT_TRUE(main().Visible());
  EXPECT_FALSE(screen(screen::frmSetup).Visible());
  // The setup screen's Return To Main, and the main screen's key 7 underneath.
  main().control<QPushButton>("cmdSetup", 1)->click();
  doublePress(screen(screen::frmSetup).control<QPushButton>("cmdMain"),
              main().control<QPushButton>("cmdNumber", 7));
  EXPECT_TRUE(main().Visible());
  EXPECT_EQ(main().control<QLineEdit>("txtTarget")->text(), "");
  // A double press on one screen is still two presses of its key.
  doublePress(main().control<QPushButton>("cmdNumber", 7),
              main().control<QPushButton>("cmdNumber", 7));
  EXPECT_EQ(main().control<QLineEdit>("txtTarget")->text(), "77");
}

// Every screen the screen table registers, shown as its Display shows it on a 1024x768 frame in
// each language, shows each caption whole.
TEST_F(WayBackTest, EveryScreenShowsItsCaptionsWholeInBothLanguages) {
  // Screens this walk shows in English only, and why.
  const std::map<std::string, std::string> englishOnly = {
      {screen::frmTabletMode,
       "its Display adds its English text to what it shows, as it shows once before the program "
       "ends"}};
  // The keyboard's keys carry two legends in one caption set apart by blanks, which the key
  // breaks onto two lines: measured as one line they look cut off, yet read whole.
  const std::vector<std::string> keys = {
      "Command39", "Command40", "Command41", "Command42", "Command43", "Command44", "Command45",
      "Command46", "Command47", "Command48", "Command49", "Command50", "Command11", "Command12",
      "Command13", "Command24", "Command25", "Command35", "Command36", "Command37"};
  // Captions this walk finds cut off and leaves as they are: the keys above, read whole.
  const std::map<std::string, std::vector<std::string>> known = {
      {screen::frmKeyboard, keys},
      {screen::frmLabelDesigner, keys},
  };
  for (bool english : {true, false}) {
    english ? station->SetEnglish() : station->SetSpanish();
    // The frame takes its size again after the switch, as at a start-up in that language.
    station->parentForm().resize(800, 600);
    station->parentForm().resize(1024, 768);
    // and is placed at that size, as the start-up places it.
    station->parentForm().setPlacedSize(station->parentForm().Width(),
                                        station->parentForm().Height());
    for (const char* name : screen::kAll) {
      if (!english && englishOnly.count(name)) continue;
      SCOPED_TRACE(std::string(name) + (english ? " in English" : " in Spanish"));
      ui::Screen& s = screen(name);
      s.Display();
      QApplication::processEvents();
      const auto k = known.find(name);
      ExpectCaptionsFit(&s, std::string("every_") + name + (english ? "_en" : "_es") + ".png",
                        k == known.end() ? std::vector<std::string>{} : k->second);
      s.Hide();
    }
  }
}

}  // namespace
}  // namespace tsst::test
