// The run screen's layout: the rules alone for windows of several sizes and each look, then the
// real screen in a whole station as start-up and the frame size it, with screenshots of both
// looks.
#include "cutlist_run/run_screen_layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <iostream>

#include "config/messages.h"
#include "config/runtime_folders.h"
#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "labels/api/printing_api.h"
#include "platform/registry/registry.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"
#include "tests/support/ui_test.h"

namespace tsst::cutlist_run {
namespace {

using namespace placed;

double right(const ui::TwRect& r) { return r.left + r.width; }
double bottom(const ui::TwRect& r) { return r.top + r.height; }

// ---- The rules alone ----

TEST(RunScreenLayout, AtItsDesignedSizeTheRulesKeepTheDesign) {
  const RunScreenPlaces design = DesignedRunScreenPlaces();
  for (bool pusher : {false, true}) {
    RunScreenPlaces p = design;
    PlaceRunScreen(p, kRunScreenDesignWidth, kRunScreenDesignHeight, pusher);
    for (int i = 0; i < kCount; ++i) {
      if (pusher && i == txtOnScreenLabel) continue;
      const auto c = static_cast<Control>(i);
      EXPECT_EQ(p[i].left, design[i].left) << PlacedName(c);
      EXPECT_EQ(p[i].top, design[i].top) << PlacedName(c);
      EXPECT_EQ(p[i].width, design[i].width) << PlacedName(c);
      EXPECT_EQ(p[i].height, design[i].height) << PlacedName(c);
    }
    // Without UNLOAD the on-screen label starts at 120 and ends 100 before PART CUT.
    const ui::TwRect label = p[txtOnScreenLabel];
    EXPECT_EQ(label.left, pusher ? 120 : right(p[cmdUnload]) + 100);
    EXPECT_EQ(right(label), p[cmdPartCut].left - 100);
  }
}

TEST(RunScreenLayout, WiderAndTallerWindowsMoveAndSizeTheControls) {
  struct Case {
    double w, h;
    double mainLeft, parmsLeft, toggleLeft, pictureLeft, pageLeft, gridWidth;
    double frameTop, gridHeight, pageDownTop, partCutLeft;
  };
  // Designed 13950 x 7770; the 1024 x 768 frame gives a screen of 14960 x 10820.
  const Case cases[] = {
      {13950, 7770, 12755, 11560, 9525, 12095, 13215, 13045, 6090, 3140, 4805, 10855},
      {16950, 7770, 15755, 14560, 12525, 15095, 16215, 16045, 6090, 3140, 4805, 13855},
      {13950, 9770, 12755, 11560, 9525, 12095, 13215, 13045, 8090, 5140, 6805, 10855},
      {14960, 10820, 13765, 12570, 10535, 13105, 14225, 14055, 9140, 6190, 7855, 11865},
      {11000, 7000, 9805, 8610, 6575, 9145, 10265, 10095, 5320, 2370, 4035, 7905},
  };
  for (const Case& c : cases) {
    RunScreenPlaces p = DesignedRunScreenPlaces();
    PlaceRunScreen(p, c.w, c.h, false);
    const std::string at = std::to_string(c.w) + " x " + std::to_string(c.h);
    EXPECT_EQ(p[Label3].width, c.w - 120) << at;
    EXPECT_EQ(p[cmdMain].left, c.mainLeft) << at;
    EXPECT_EQ(p[cmdParms].left, c.parmsLeft) << at;
    EXPECT_EQ(p[cdmToggleMode].left, c.toggleLeft) << at;
    EXPECT_EQ(p[lblHeading].left, 5760) << at;
    EXPECT_EQ(right(p[lblHeading]), c.toggleLeft - 100) << at;
    // PURGE PRINTER beside the mode button; shown, it ends the heading's room (where the
    // band leaves any).
    EXPECT_EQ(right(p[cmdPurgePrinter]), c.toggleLeft - 100) << at;
    RunScreenPlaces purge = DesignedRunScreenPlaces();
    PlaceRunScreen(purge, c.w, c.h, false, true);
    const double headingEnd = purge[cmdPurgePrinter].left - 100;
    if (headingEnd > 5760) {
      EXPECT_EQ(right(purge[lblHeading]), headingEnd) << at;
    }
    EXPECT_EQ(p[imgProfileDiagram].left, c.pictureLeft) << at;
    EXPECT_EQ(right(p[lblProfileDiagramName]), right(p[imgProfileDiagram])) << at;
    for (Control page : {cmdPageUp0, cmdPageUp1, cmdPageUp4, cmdPageUp5})
      EXPECT_EQ(p[page].left, c.pageLeft) << at << " " << PlacedName(page);
    EXPECT_EQ(p[fgCutList].width, c.gridWidth) << at;
    EXPECT_EQ(p[Frame1].top, c.frameTop) << at;
    EXPECT_EQ(p[Frame1].width, c.w - 120) << at;
    EXPECT_EQ(bottom(p[lblFileName]), c.frameTop) << at;
    EXPECT_EQ(p[fgCutList].height, c.gridHeight) << at;
    EXPECT_EQ(p[cmdPageUp1].top, c.pageDownTop) << at;
    EXPECT_EQ(bottom(p[cmdPageUp1]), bottom(p[fgCutList])) << at;
    EXPECT_EQ(p[cmdPageUp0].top, 2640) << at;
    EXPECT_EQ(p[cmdPartCut].left, c.partCutLeft) << at;
    EXPECT_EQ(p[cmdStartScanning].left, c.partCutLeft) << at;
    EXPECT_EQ(p[cmdStartScanning].width, p[cmdPartCut].width) << at;
    EXPECT_EQ(p[txtOnScreenLabel].width, c.partCutLeft - 100 - 3145) << at;
    EXPECT_EQ(p[cmdQtyWarning].left, (c.w - 6075) / 2) << at;
    EXPECT_EQ(p[cmdQtyWarning].top, (c.h - 4215) / 2) << at;
  }
}

TEST(RunScreenLayout, ASizeThatCannotBeSetKeepsTheOneBeforeAndTheRestGoesOn) {
  struct Case {
    double w, h;
    double label3Width, frameWidth, gridHeight, gridWidth, labelWidth;
  };
  const Case cases[] = {
      // Too small for any size: each keeps its designed one; the places still move.
      {100, 1000, 13830, 13830, 3140, 13045, 7610},
      // Exactly nothing left: sizes of 0 are taken.
      {120, 4630, 0, 0, 0, 13045, 7610},
      // Wide enough for the band, too low for the grid.
      {12000, 4000, 11880, 11880, 3140, 11095, 5660},
  };
  for (const Case& c : cases) {
    RunScreenPlaces p = DesignedRunScreenPlaces();
    PlaceRunScreen(p, c.w, c.h, false);
    const std::string at = std::to_string(c.w) + " x " + std::to_string(c.h);
    EXPECT_EQ(p[Label3].width, c.label3Width) << at;
    EXPECT_EQ(p[Frame1].width, c.frameWidth) << at;
    EXPECT_EQ(p[fgCutList].height, c.gridHeight) << at;
    EXPECT_EQ(p[fgCutList].width, c.gridWidth) << at;
    EXPECT_EQ(p[txtOnScreenLabel].width, c.labelWidth) << at;
    // The rules after a kept size go on from it.
    EXPECT_EQ(right(p[cmdMain]), 120 + c.label3Width - 100) << at;
    EXPECT_EQ(p[Frame1].top, c.h - 1680) << at;
    EXPECT_EQ(bottom(p[cmdPageUp1]), bottom(p[fgCutList])) << at;
    EXPECT_EQ(p[cmdPageUp4].left, c.w - 735) << at;
  }
}

TEST(RunScreenLook, EachModeAndTheDevicesPresent) {
  struct Case {
    RunScreenConditions when;
    bool pusher, defectBoard, circle, purge;
  };
  const Case cases[] = {
      {{1, false, "0", false, false}, true, false, false, false},
      {{1, true, "0", false, false}, true, true, false, false},
      {{0, true, "0", false, false}, false, false, false, false},
      {{2, true, "0", false, false}, false, false, false, false},
      {{0, false, "3", false, false}, false, false, true, false},
      {{0, false, " 0 ", false, false}, false, false, false, false},
      {{0, false, "", false, false}, false, false, true, false},
      {{1, false, "0", true, false}, true, false, true, false},
      {{0, false, "0", false, true}, false, false, false, true},
  };
  for (const Case& c : cases) {
    const RunScreenLook look = RunScreenLookFor(c.when);
    const std::string what = "mode " + std::to_string(c.when.optMode) + " port '" +
                             c.when.defectPort + "'";
    EXPECT_EQ(look.pusher, c.pusher) << what;
    EXPECT_EQ(look.title, c.pusher ? "CutQueue\r\nPusher" : "CutQueue\r\nSaw Stop") << what;
    EXPECT_EQ(look.titleBack, c.pusher ? 0xC0FFC0u : 0x000040u) << what;
    EXPECT_EQ(look.titleFore, c.pusher ? 0x000000u : 0x00FFFFu) << what;
    EXPECT_EQ(look.toggleCaption, c.pusher ? "Switch to Stop Mode" : "Switch to Pusher Mode") << what;
    EXPECT_EQ(look.unloadShown, !c.pusher) << what;
    EXPECT_EQ(look.offsetShown, !c.pusher) << what;
    EXPECT_EQ(look.partCutShown, !c.pusher) << what;
    EXPECT_EQ(look.autoUseLengthShown, c.pusher) << what;
    EXPECT_EQ(look.defectBoardShown, c.defectBoard) << what;
    EXPECT_EQ(look.redButtonCircleShown, c.circle) << what;
    EXPECT_EQ(look.purgePrinterShown, c.purge) << what;
  }
}

// ---- The real screen ----

class RunScreenLayoutTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    bool manual = false;
    CheckRunTimeFolders(services().folders, manual);
    settings().setDefectPort("0");
    settings().setOptMode(0);
    frameSize(1024, 768);
  }
  frmMainCQ& screen() { return *station->screens().get<frmMainCQ>(screen::frmMainCQ); }
  CutListRun& run() { return screen().run(); }
  // The frame at a size in pixels, as start-up places it.
  void frameSize(int w, int h) {
    ParentForm& frame = station->parentForm();
    ui::setGeometryTw(&frame, {0, 0, w * 15.0, h * 15.0});
    frame.setPlacedSize(w * 15.0, h * 15.0);
  }
  bool shown(QWidget* w) { return w->isVisibleTo(&screen()); }
  // Every moved control where the rules put it for the screen's size, to the pixel.
  void expectPlacedForScreen(bool pusher, const std::string& at) {
    RunScreenPlaces p = DesignedRunScreenPlaces();
    PlaceRunScreen(p, screen().Width(), screen().Height(), pusher);
    for (int i = 0; i < kCount; ++i) {
      const auto c = static_cast<Control>(i);
      QWidget* w = screen().findChild<QWidget*>(PlacedName(c));
      ASSERT_NE(w, nullptr) << PlacedName(c);
      const ui::TwRect is = ui::geometryTw(w);
      EXPECT_NEAR(is.left, p[i].left, 15) << at << " " << PlacedName(c);
      EXPECT_NEAR(is.top, p[i].top, 15) << at << " " << PlacedName(c);
      EXPECT_NEAR(is.width, p[i].width, 15) << at << " " << PlacedName(c);
      EXPECT_NEAR(is.height, p[i].height, 15) << at << " " << PlacedName(c);
    }
  }
};

TEST_F(RunScreenLayoutTest, TheScreenFollowsItsDisplayAndEveryResize) {
  run().DisplayForm();
  EXPECT_EQ(screen().Width(), 1024 * 15 - 400);
  EXPECT_EQ(screen().Height(), 768 * 15 - 700);
  expectPlacedForScreen(false, "1024 x 768");
  const ui::TwRect grid = ui::geometryTw(screen().fgCutList);
  const ui::TwRect main = ui::geometryTw(screen().cmdMain);
  const ui::TwRect frame = ui::geometryTw(screen().Frame1);

  // 3000 wider: MAIN to the right edge, the grid 3000 wider; nothing moves down.
  screen().setWidth(screen().Width() + 3000);
  expectPlacedForScreen(false, "wider");
  EXPECT_NEAR(right(ui::geometryTw(screen().cmdMain)), screen().Width() - 100, 15);
  EXPECT_NEAR(ui::geometryTw(screen().cmdMain).left, main.left + 3000, 15);
  EXPECT_NEAR(ui::geometryTw(screen().fgCutList).width, grid.width + 3000, 15);
  EXPECT_EQ(ui::geometryTw(screen().Frame1).top, frame.top);

  // 2000 taller: the bottom band 2000 lower, the grid 2000 taller, PAGE down level with it.
  screen().setHeight(screen().Height() + 2000);
  expectPlacedForScreen(false, "taller");
  EXPECT_NEAR(ui::geometryTw(screen().Frame1).top, frame.top + 2000, 15);
  EXPECT_NEAR(ui::geometryTw(screen().fgCutList).height, grid.height + 2000, 15);
  EXPECT_EQ(bottom(ui::geometryTw(screen().cmdPageUp[1])), bottom(ui::geometryTw(screen().fgCutList)));

  // A resize fits the grid's columns to what they show again.
  ui::Grid& g = *screen().fgCutList;
  ASSERT_GT(g.Cols(), 3);
  const double fitted = g.ColWidth(3);
  g.setColWidth(3, 30);
  screen().setWidth(screen().Width() - 500);
  EXPECT_EQ(g.ColWidth(3), fitted);

  // A window too small for the grid keeps the grid's last size; the band still goes down.
  const double kept = ui::geometryTw(screen().fgCutList).height;
  screen().setHeight(3000);
  EXPECT_EQ(ui::geometryTw(screen().fgCutList).height, kept);
  EXPECT_NEAR(ui::geometryTw(screen().Frame1).top, 3000 - 1680, 15);
}

TEST_F(RunScreenLayoutTest, EachModeHasItsLook) {
  settings().setHasJoystickDefecting(true);
  SaveSetting(services().folders.RegistryAppName(), "Settings", "CQAutoUseLast", "1");
  struct Case {
    long mode;
    bool display;  // a display rather than a change of mode
    bool autoUseTicked;
  };
  // Saw-stop shown (the display reads the stored box after the layout), pusher by a change of
  // mode, saw-stop again (the box unticked), back to pusher (still unticked until the next
  // display reads the stored value), then shown.
  const Case cases[] = {{0, true, true}, {1, false, true}, {0, false, false}, {1, false, false},
                        {1, true, true}};
  for (const Case& c : cases) {
    settings().setOptMode(c.mode);
    if (c.display)
      run().DisplayForm();
    else
      run().CheckOptModeChanged();
    const bool pusher = c.mode == 1;
    const std::string what = std::string(pusher ? "pusher" : "saw stop") + (c.display ? " shown" : " switched");
    EXPECT_EQ(screen().Label3->text().toStdString(), pusher ? "CutQueue\r\nPusher" : "CutQueue\r\nSaw Stop") << what;
    EXPECT_EQ(ui::backColor(screen().Label3), pusher ? 0xC0FFC0u : 0x000040u) << what;
    EXPECT_EQ(ui::foreColor(screen().Label3), pusher ? 0x000000u : 0x00FFFFu) << what;
    EXPECT_EQ(ui::foreColor(screen().lblPos), pusher ? 0x000000u : 0x00FFFFu) << what;
    EXPECT_EQ(screen().cdmToggleMode->text().toStdString(),
              pusher ? "Switch to Stop Mode" : "Switch to Pusher Mode") << what;
    EXPECT_EQ(shown(screen().cmdUnload), !pusher) << what;
    EXPECT_EQ(shown(screen().cmdOffset), !pusher) << what;
    EXPECT_EQ(shown(screen().Image1), !pusher) << what;
    EXPECT_EQ(shown(screen().cmdPartCut), !pusher) << what;
    EXPECT_EQ(shown(screen().cmdStartScanning), pusher) << what;
    EXPECT_EQ(shown(screen().chkAutoLoadOutUsingLastLength), pusher) << what;
    EXPECT_EQ(screen().chkAutoLoadOutUsingLastLength->isChecked(), c.autoUseTicked) << what;
    expectPlacedForScreen(pusher, what);
  }
  // Without the joystick's defecting the defect board button stays hidden in pusher mode too.
  settings().setHasJoystickDefecting(false);
  settings().setOptMode(1);
  run().DisplayForm();
  EXPECT_FALSE(shown(screen().cmdStartScanning));
}

TEST_F(RunScreenLayoutTest, TheRedButtonCircleAndPurgePrinterFollowTheDevices) {
  run().DisplayForm();
  struct Case {
    const char* defectPort;
    bool pendant;
    long printerState;  // 1 paper, 2 ink jet
    bool circle, purge;
  };
  const Case cases[] = {{"0", false, 1, false, false}, {"4", false, 1, true, false},
                        {"0", true, 1, true, false}, {"0", false, 2, false, true},
                        {"4", true, 2, true, true}};
  for (const Case& c : cases) {
    settings().setDefectPort(c.defectPort);
    station->parentForm().setJoystickPresentForTests(c.pendant);
    apis().printing->SetPrinterState(c.printerState);
    run().DisplayForm();
    EXPECT_EQ(shown(screen().Shape1), c.circle) << c.defectPort << " " << c.pendant;
    EXPECT_EQ(shown(screen().cmdPurgePrinter), c.purge) << c.printerState;
  }
}

// The heading "CutQueue Screen" stands in the title band in each look and language, whole, in
// the band's colour, clear of the position and the band's buttons, PURGE PRINTER (the ink-jet
// printer) and the Red Button (demonstration mode) among them when they show.
TEST_F(RunScreenLayoutTest, TheHeadingStandsWholeInTheTitleBand) {
  ParentForm& frame = station->parentForm();
  frame.show();
  frmMainCQ& s = screen();
  struct Devices {
    const char* name;
    bool inkJet, demo;
  };
  const Devices devices[] = {
      {"", false, false}, {"_purge", true, false}, {"_red", false, true}, {"_both", true, true}};
  for (const Devices& d : devices)
  for (int width : {1024, 1280})
    for (long mode : {0L, 1L})
      for (bool english : {true, false}) {
        const std::string at = std::to_string(width) + (mode ? " pusher " : " saw stop ") +
                               (english ? "en" : "es") + d.name;
        english ? apis().shell->SetEnglish() : apis().shell->SetSpanish();
        frameSize(width, width * 3 / 4);
        settings().setOptMode(mode);
        settings().setDemoMode(d.demo);
        apis().printing->SetPrinterState(d.inkJet ? 2 : 1);
        run().DisplayForm();
        QApplication::processEvents();
        QLabel* heading = s.lblHeading;
        ASSERT_TRUE(shown(heading)) << at;
        EXPECT_EQ(heading->text().toStdString(), "CutQueue Screen") << at;
        EXPECT_EQ(heading->palette().color(QPalette::WindowText),
                  s.Label3->palette().color(QPalette::WindowText)) << at;
        // Whole: the text fits its label, and the label lies in the band.
        EXPECT_LE(heading->fontMetrics().horizontalAdvance(heading->text()),
                  heading->contentsRect().width()) << at;
        EXPECT_TRUE(s.Label3->geometry().contains(heading->geometry())) << at;
        // Clear: no shown control of the band covers it.
        EXPECT_EQ(shown(s.cmdPurgePrinter), d.inkJet) << at;
        EXPECT_EQ(shown(s.cmdRedButton), d.demo) << at;
        const std::vector<QWidget*> band = {s.lblPos,        s.Shape1,   s.cmdPurgePrinter,
                                            s.cdmToggleMode, s.cmdParms, s.cmdMain};
        for (QWidget* w : band) {
          if (!shown(w)) continue;
          EXPECT_FALSE(w->geometry().intersects(heading->geometry()))
              << at << " " << w->objectName().toStdString();
          EXPECT_TRUE(s.Label3->geometry().contains(w->geometry()))
              << at << " " << w->objectName().toStdString();
          for (QWidget* other : band) {
            if (other == w || !shown(other) || other == s.Shape1 || w == s.Shape1) continue;
            EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                << at << " " << w->objectName().toStdString() << " "
                << other->objectName().toStdString();
          }
        }
        // The Red Button at the end of the list buttons' row, clear of every other control.
        if (d.demo) {
          for (QWidget* w : s.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w == s.cmdRedButton || !shown(w)) continue;
            EXPECT_FALSE(w->geometry().intersects(s.cmdRedButton->geometry()))
                << at << " " << w->objectName().toStdString();
          }
        }
        test::ExpectCaptionsFit(&frame, "tsst-run-heading-" + std::string(mode ? "pusher" : "sawstop") +
                                     "_" + (english ? "en" : "es") + "_" +
                                     std::to_string(width) + d.name + ".png");
      }
  settings().setDemoMode(false);
  apis().shell->SetEnglish();
}

// Both looks, at both window sizes, show each caption whole in both languages.
TEST_F(RunScreenLayoutTest, CaptionsFitInBothLooks) {
  settings().setCQOrderBy("Length");
  settings().setCQOrderType("desc");
  settings().setCQOrderBy2("NONE");
  settings().setCQOrderType2("desc");
  settings().setCleanup(800);
  // The wood list names no profile pictures: its groupings show the substitute one.
  settings().InitProfileDiagramSettings();
  settings().setProfileDiagramDBName("UF_1");
  settings().setProfileDiagramExtensionSelected("BMP");
  ParentForm& frame = station->parentForm();
  frame.show();
  run().DisplayForm();
  files.choose("C:\\Cutlists\\WoodExampleList.tdb");
  test::click(&screen(), "cmdOpen");
  ASSERT_TRUE(run().state().ListIsOpen) << station->notices().redBox().Label1->text().toStdString();
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  settings().setHasJoystickDefecting(true);
  settings().setDefectPort("3");
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1024, 768}, Size{1280, 1024}})
    for (long mode : {0L, 1L})
      for (bool english : {true, false}) {
        if (english)
          apis().shell->SetEnglish();
        else
          apis().shell->SetSpanish();
        frameSize(size.w, size.h);
        settings().setOptMode(mode);
        run().DisplayForm();
        run().FillTheGrid3(4);
        QApplication::processEvents();
        const std::string file = "cutlist_run_layout_" + std::string(mode ? "pusher" : "sawstop") +
                                 "_" + (english ? "en" : "es") + "_" + std::to_string(size.w) + ".png";
        test::ExpectCaptionsFit(&frame, file);
      }
}

// "# Stacked" shows a typed count of five digits whole at both frame sizes in both languages:
// none of it scrolled out of the box, the text no wider than the box's room for it.
TEST_F(RunScreenLayoutTest, TheStackedCountShowsFiveDigitsWhole) {
  settings().setStackedExtrusionsFeature(true);
  ParentForm& frame = station->parentForm();
  frame.show();
  for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
    for (bool english : {true, false}) {
      SCOPED_TRACE(std::to_string(size.width()) + (english ? " en" : " es"));
      english ? apis().shell->SetEnglish() : apis().shell->SetSpanish();
      frameSize(size.width(), size.height());
      run().DisplayForm();
      QApplication::processEvents();
      QComboBox* box = screen().cmboStackedExtrusions;
      ASSERT_TRUE(box->isVisible());
      QLineEdit* text = box->lineEdit();
      ASSERT_NE(text, nullptr);
      text->setFocus();
      text->selectAll();
      QTest::keyClicks(text, "12345");
      EXPECT_EQ(box->currentText(), "12345");
      EXPECT_EQ(run().StackedExtrusions(), 12345);
      // The caret after the last digit: the first one is still at the box's left edge.
      EXPECT_EQ(text->cursorPosition(), 5);
      EXPECT_EQ(text->cursorPositionAt(QPoint(text->contentsRect().left() + 2, text->height() / 2)),
                0);
      // The line edit keeps two pixels of air at each side of its text.
      const QMargins m = text->textMargins();
      EXPECT_LE(text->fontMetrics().horizontalAdvance("12345") + 4 + m.left() + m.right(),
                text->contentsRect().width());
      test::ExpectCaptionsFit(&frame, "cutlist_run_stacked_" + std::to_string(size.width()) +
                                          (english ? "_en" : "_es") + ".png");
    }
  }
  apis().shell->SetEnglish();
}

}  // namespace
}  // namespace tsst::cutlist_run
