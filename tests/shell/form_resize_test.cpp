// Proportional resizing: geometry and fonts follow the screen's size against its load size.
#include "config/ui/form_resize.h"

#include <QHeaderView>
#include <QSize>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "config/screen_names.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"

namespace tsst {
namespace {

using ui::TwRect;

class SampleScreen : public ui::Screen {
 public:
  explicit SampleScreen(ui::MdiFrame& f) : ui::Screen(f, "frmSample", {1, 1, 12000, 8000}) {
    resizer.setFormx(this);
    cmd = ui::addButton(this, "cmdGo", "GO", {1200, 800, 2400, 1600});
    ui::setFont(cmd, "Arial", 24);
    lbl = ui::addLabel(this, "lblPosition", "12.000", {6000, 4000, 3000, 1000});
    ui::setFont(lbl, "Arial", 12);
    list = new QTreeWidget(this);
    list->setObjectName("lvParts");
    list->setColumnCount(2);
    ui::setGeometryTw(list, {0, 6000, 6000, 1500});
    list->header()->setStretchLastSection(false);
    list->header()->resizeSection(0, 100);
    list->header()->resizeSection(1, 60);
    tabs = new QTabWidget(this);
    tabs->setObjectName("SSTab1");
    ui::setGeometryTw(tabs, {6000, 0, 6000, 3000});
    page2 = new QWidget;
    page2->setObjectName("Page2");
    tabs->addTab(new QWidget, "One");
    tabs->addTab(page2, "Two");
    onPage2 = ui::addButton(page2, "cmdOnPage2", "X", {300, 300, 1200, 600});
  }
  clsFormResize resizer;
  QPushButton* cmd;
  QLabel* lbl;
  QTreeWidget* list;
  QTabWidget* tabs;
  QWidget* page2;
  QPushButton* onPage2;
};

class FormResizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::setTwipsPerPixel(15);
    frame.show();
    screen = std::make_unique<SampleScreen>(frame);
    screen->Load();
    screen->Show();
  }
  void TearDown() override {
    screen.reset();
    ui::setTwipsPerPixel(0);
  }
  ui::MdiFrame frame;
  std::unique_ptr<SampleScreen> screen;
};

TEST_F(FormResizeTest, RecordsLayoutInTagAtLoad) {
  EXPECT_EQ(controlTag(screen->cmd), "1200 800 2400 1600 24");
  EXPECT_EQ(controlTag(screen->list),
            "0 6000 6000 1500 " + QString::number(screen->list->font().pointSizeF()) + " 1500 900");
  EXPECT_EQ(screen->resizer.recordedWidth(), 12000);
  EXPECT_EQ(screen->resizer.recordedHeight(), 8000);
}

TEST_F(FormResizeTest, ScalesGeometryAndFontsByTheSizeRatios) {
  struct Case {
    double w, h;
    TwRect cmd;
    double font;
  } const cases[] = {
      {24000, 8000, {2400, 800, 4800, 1600}, 24},  // width doubled: the smaller ratio is 1
      {6000, 4000, {600, 400, 1200, 800}, 12},     // halved both ways: fonts halve
      {12000, 16000, {1200, 1600, 2400, 3200}, 24},
      {12000, 8000, {1200, 800, 2400, 1600}, 24},  // back to the load size: no drift
  };
  for (const auto& c : cases) {
    screen->Move(1, 1, c.w, c.h);
    const TwRect r = ui::geometryTw(screen->cmd);
    EXPECT_DOUBLE_EQ(r.left, c.cmd.left) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(r.top, c.cmd.top);
    EXPECT_DOUBLE_EQ(r.width, c.cmd.width);
    EXPECT_DOUBLE_EQ(r.height, c.cmd.height);
    EXPECT_DOUBLE_EQ(ui::fontSize(screen->cmd), c.font);
  }
  // Column headers scale with the width ratio.
  screen->Move(1, 1, 24000, 8000);
  EXPECT_EQ(screen->list->header()->sectionSize(0), 200);
  EXPECT_EQ(screen->list->header()->sectionSize(1), 120);
}

TEST_F(FormResizeTest, NothingMovesWhileMinimisedNorOnTheRestore) {
  screen->setWindowStateVb(ui::vbMinimized);
  screen->Move(1, 1, 3000, 2000);
  EXPECT_DOUBLE_EQ(ui::geometryTw(screen->cmd).width, 2400);
  screen->setWindowStateVb(ui::vbNormal);  // the restore
  EXPECT_DOUBLE_EQ(ui::geometryTw(screen->cmd).width, 2400);
  screen->Move(1, 1, 24000, 8000);  // the next resize scales again
  EXPECT_DOUBLE_EQ(ui::geometryTw(screen->cmd).width, 4800);
}

TEST_F(FormResizeTest, ControlOnAHiddenTabPageStaysHiddenAndShowsScaled) {
  screen->tabs->setCurrentIndex(0);
  screen->Move(1, 1, 24000, 8000);
  EXPECT_FALSE(screen->onPage2->isVisible());
  screen->tabs->setCurrentIndex(1);
  EXPECT_TRUE(screen->onPage2->isVisible());
  EXPECT_DOUBLE_EQ(ui::geometryTw(screen->onPage2).left, 600);
}

TEST_F(FormResizeTest, ScalesFromAPlaceTheScreenWroteIntoTheTag) {
  // A screen that moves a control itself writes its new place in the same form.
  setControlTag(screen->lbl, "100 200 300 400 ");
  screen->Move(1, 1, 24000, 16000);
  const TwRect r = ui::geometryTw(screen->lbl);
  EXPECT_DOUBLE_EQ(r.left, 200);
  EXPECT_DOUBLE_EQ(r.height, 800);
  EXPECT_DOUBLE_EQ(ui::fontSize(screen->lbl), 12);  // no font recorded: the font step is skipped
}

TEST_F(FormResizeTest, ReleasingTheResizerStopsTheScaling) {
  screen->resizer.setFormx(nullptr);
  screen->Move(1, 1, 24000, 8000);
  EXPECT_DOUBLE_EQ(ui::geometryTw(screen->cmd).width, 2400);
}

// ---- Screens of the station that follow the frame ----

class FollowTheFrameTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    station->parentForm().show();
  }
  // The frame at a size in pixels, as start-up places it.
  void frameSize(int w, int h) {
    ParentForm& frame = station->parentForm();
    ui::setGeometryTw(&frame, {0, 0, w * 15.0, h * 15.0});
    frame.setPlacedSize(w * 15.0, h * 15.0);
  }
};

// The auto pusher and the cut-list configuration take the frame's size and spread their
// controls over it in proportion, on a 1280x1024 frame as on a 1024x768 one: the controls
// furthest right and furthest down end as near the screen's edges, and the bar strip keeps its
// share of the scaled drawing area.
TEST_F(FollowTheFrameTest, TheAutoPusherAndTheCutListConfigurationFillTheFrame) {
  struct Case {
    const char* screen;
    const char* rightmost;
    const char* bottommost;
  } const cases[] = {{screen::frmAutoPusher, "cmdCreateNew", "Frame2"},
                     {screen::frmParms, "txtMaxIter", "cmdDone"}};
  for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
    frameSize(size.width(), size.height());
    const ParentForm& frame = station->parentForm();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.screen) + " at " + std::to_string(size.width()));
      ui::Screen& s = station->screens().at(c.screen);
      s.Display();
      EXPECT_DOUBLE_EQ(s.Width(), frame.Width() - 400);
      EXPECT_DOUBLE_EQ(s.Height(), frame.Height() - 700);
      const TwRect right = ui::geometryTw(s.control(c.rightmost));
      const TwRect down = ui::geometryTw(s.control(c.bottommost));
      EXPECT_LT(s.Width() - (right.left + right.width), 0.02 * s.Width());
      EXPECT_LT(s.Height() - (down.top + down.height), 0.04 * s.Height());
      s.Hide();
    }
    const ui::Screen& pusher = station->screens().at(screen::frmAutoPusher);
    const TwRect area = ui::geometryTw(pusher.control("Picture2"));
    const TwRect strip = ui::geometryTw(pusher.findChild<QWidget*>("Picture1"));
    EXPECT_NEAR(strip.left / area.width, 2400.0 / 6600, 0.005);
    EXPECT_NEAR(strip.width / area.width, 1800.0 / 6600, 0.005);
  }
}

}  // namespace
}  // namespace tsst
