// The operator's ways around the screens: every screen the main screen leads to has a way back,
// Esc reaches the screen in front whatever had the keyboard before, and a double press that
// changes the screen does not press what appears under the finger.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <functional>
#include <iostream>
#include <QLabel>
#include <QLineEdit>
#include <map>
#include <set>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "config/screen_names.h"
#include "config/services.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "cutlist_run/frm_edit_quantity.h"
#include "cutlist_run/frm_manual_part_entry.h"
#include "cutlist_run/frm_sync.h"
#include "platform/fs/paths.h"
#include "platform/host/termination.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "pusher/frm_pusher_board_run.h"
#include "shell/frm_main.h"
#include "shell/frm_notices.h"
#include "shell/frm_presets.h"
#include "shell/parent_form.h"
#include "shell/station.h"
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
  // How the station shows the screens whose Display without arguments only shows them where
  // they were: the run screen through the run, the others through their callers' Display.
  std::map<std::string, std::function<void()>> shownByTheirCallers() {
    ScreenSet& screens = station->screens();
    return {
        {screen::frmMainCQ, [this] { station->plugs().cutListRun->DisplayForm(); }},
        {screen::frmPusherBoardRun,
         [&] { screens.get<frmPusherBoardRun>(screen::frmPusherBoardRun)->Display(false, false); }},
        {screen::frmManualPartEntry,
         [&] {
           screens.get<cutlist_run::frmManualPartEntry>(screen::frmManualPartEntry)
               ->Display(cutlist_run::kNewManualList);
         }},
        {screen::frmEditQuantity,
         [&] { screens.get<cutlist_run::frmEditQuantity>(screen::frmEditQuantity)->Display(0); }},
        {screen::frmSync,
         [&] { screens.get<cutlist_run::frmSync>(screen::frmSync)->Display(false); }}};
  }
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

// Every screen the screen table registers, shown as the station shows it, in each language, on
// a desktop of 1024x768 and on one of 1280x1024: the frame placed as a start-up places it there
// (no placement stored: the desktop's work area), each screen through its Display (the run
// screen through the run's, as the station shows it), so each takes the size the station gives
// it. Each shows every caption whole, and a screen in the frame lies inside the frame's client
// area, a window of its own on the desktop.
TEST_F(WayBackTest, EveryScreenShowsItsCaptionsWholeInBothLanguages) {
  // Screens this walk shows in English only, and why.
  const std::map<std::string, std::string> englishOnly = {
      {screen::frmTabletMode,
       "its Display adds its English text to what it shows, as it shows once before the program "
       "ends"}};
  // Captions this walk finds cut off and leaves as they are.
  const std::map<std::string, std::vector<std::string>> known = {};
  const auto shownBy = shownByTheirCallers();
  // The processor's screens label their entries from the saved mapping, not the design's
  // placeholders: its databases put in place and the processor started, as start-up does, with
  // the delivered mapping's own labels ("SEQUENCE NUMBER", "PART NAME").
  station->InitPartsListProcessor();
  ASSERT_TRUE(station->PLPAvailable());
  // A screen shown once in the program's life (it ends the program) adds its text to what its
  // label holds: each showing here starts from the label it had before that one.
  auto& tablet = station->tabletMode();
  const QString tabletText = tablet.Label1->text();
  std::set<std::string> followsFrame;
  for (const ScreenEntry& e : station->screenTable())
    if (e.resize) followsFrame.insert(e.name);
  ParentForm& frame = station->parentForm();
  for (const QSize desktop : {QSize(1024, 768), QSize(1280, 1024)}) {
    QScreen* desk = nullptr;
    for (QScreen* s : QGuiApplication::screens())
      if (s->geometry().size() == desktop) desk = s;
    ASSERT_NE(desk, nullptr) << "no desktop of " << desktop.width() << "x" << desktop.height()
                             << " (tests/support/offscreen_desktops.json)";
    frame.windowHandle()->setScreen(desk);
    const std::string size = std::to_string(desktop.width()) + "x" + std::to_string(desktop.height());
    for (bool english : {true, false}) {
      english ? station->SetEnglish() : station->SetSpanish();
      // The frame takes its place again after the switch, as at a start-up in that language.
      frame.resize(800, 600);
      frame.LoadWindowPlacement();
      ASSERT_EQ(frame.screen(), desk);
      ASSERT_EQ(frame.client()->size(), desktop);
      for (const char* name : screen::kAll) {
        if (!english && englishOnly.count(name)) continue;
        SCOPED_TRACE(std::string(name) + " on " + size + (english ? " in English" : " in Spanish"));
        ui::Screen& s = screen(name);
        if (&s == &tablet) ui::setCaption(tablet.Label1, tabletText);
        if (const auto by = shownBy.find(name); by != shownBy.end())
          by->second();
        else
          s.Display();
        QApplication::processEvents();
        if (s.kind() == ui::Screen::Kind::Child) {
          EXPECT_TRUE(frame.client()->rect().contains(s.QWidget::geometry()))
              << "the screen at " << s.x() << "," << s.y() << " " << s.width() << "x" << s.height();
        } else {  // (where it lies on the desktop the window manager may decide)
          EXPECT_TRUE(s.width() <= desktop.width() && s.height() <= desktop.height())
              << "the window of " << s.width() << "x" << s.height();
        }
        // One that follows the frame's size takes it, less the room the station leaves.
        if (followsFrame.count(name)) {
          EXPECT_GE(s.Width(), frame.Width() - 500);
          EXPECT_GE(s.Height(), frame.Height() - 800);
        }
        const auto k = known.find(name);
        ExpectCaptionsFit(&s,
                          std::string("every_") + name + "_" + size + (english ? "_en" : "_es") +
                              ".png",
                          k == known.end() ? std::vector<std::string>{} : k->second);
        // Every caption drawn below its designed size is told; none of those a control breaks
        // onto lines would show whole at that size broken at spaces onto the lines it holds.
        for (const SmallCaption& c : CaptionsBelowDesignedSize(&s)) {
          std::cout << "below its designed size: " << name << " " << size
                    << (english ? " en " : " es ") << c.control << " \"" << c.text << "\" "
                    << c.drawn << " pt, designed " << c.designed << " pt"
                    << (c.wraps ? "" : " (one line)") << "\n";
          EXPECT_FALSE(c.wraps && c.wrapFits)
              << c.control << " \"" << c.text << "\" is drawn at " << c.drawn
              << " pt, though broken at spaces it fits at " << c.designed << " pt";
        }
        s.Hide();
      }
    }
  }
}

// Once the program is ending no window of the station comes up, whoever asks: every screen of
// the table displayed as the station displays it, brought to the front, standing in front, and a
// message box, a file dialog asked then. What stood before the end stays as the end left it.
TEST_F(WayBackTest, OnceTheProgramIsEndingNoScreenOrDialogComesUpWhoeverAsks) {
  const auto shownBy = shownByTheirCallers();
  ASSERT_TRUE(main().Visible());
  // The help card on show, minimised from outside: Help would show it whole again.
  ui::Screen& help = screen(screen::frmHelp);
  help.Display();
  help.setWindowState(help.windowState() | Qt::WindowMinimized);
  QApplication::processEvents();
  // Windows shown from here on.
  WindowsShown shown;
  endProgramNow();
  ASSERT_EQ(endProgramCalls, 1);
  for (const char* name : screen::kAll) {
    SCOPED_TRACE(name);
    ui::Screen& s = screen(name);
    const bool before = s.Visible();
    if (const auto by = shownBy.find(name); by != shownBy.end())
      by->second();
    else
      s.Display();
    s.Show();
    s.ZOrder();
    s.StandInFront();
    QApplication::processEvents();
    EXPECT_EQ(s.Visible(), before);
  }
  // The station's own boxes and dialogs, as the operator would see them.
  setMessageBoxes(nullptr);
  setFileDialogs(nullptr);
  EXPECT_EQ(MsgBox("Save File before Exiting?", MsgButtons::YesNo), MsgResult::Cancel);
  EXPECT_EQ(OpenFileDialog({"Cut Lists|*.tdb", "Open", "C:\\"}), std::nullopt);
  setFileDialogs(&files);
  setMessageBoxes(&boxes);
  QApplication::processEvents();
  EXPECT_EQ(shown.names, std::vector<std::string>{});
  EXPECT_TRUE(main().Visible());
  EXPECT_TRUE(help.isMinimized());
}

}  // namespace
}  // namespace tsst::test
