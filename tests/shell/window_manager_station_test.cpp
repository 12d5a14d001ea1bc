// The station's frame and fixed windows as a window manager frames them (run on a real X display
// by tests/scripts/window_manager_requests_test.sh; elsewhere the same checks hold without one).
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "config/screen_names.h"
#include "platform/registry/registry.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_manager.h"
#include "shell/frm_notices.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"

namespace tsst::test {
namespace {

class WindowManagerStationTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    // Real dialogs, as the operator meets them.
    setFileDialogs(nullptr);
  }
  void TearDown() override {
    setFileDialogs(&files);
    StationTest::TearDown();
  }
  void store(const std::string& key, const std::string& value) {
    SaveSetting(services().folders.RegistryAppName(), "Settings", key, value);
  }
  // Waits until the window system shows the frame at the outer bounds given.
  static bool framedAt(QWidget& frame, const QRect& outer) {
    return QTest::qWaitFor([&] { return OuterBounds(&frame) == outer; },
                           UnderWindowManager() ? kWindowManagerMs : 1000);
  }
  static bool allows(QWidget* window, const char* action) {
    const std::vector<uint32_t> allowed =
        ui::X11Property32(window->winId(), "_NET_WM_ALLOWED_ACTIONS");
    return std::find(allowed.begin(), allowed.end(), ui::X11Atom(action)) != allowed.end();
  }
};

// The frame's Left, Top, Width and Height are its outer bounds, title bar and borders included:
// a first start (nothing stored) gives the work area to the frame as the window manager frames
// it, its title bar with its close box on the screen, and a stored placement is read back as the
// same outer bounds it was placed at, which is what the frame stores as it closes.
TEST_F(WindowManagerStationTest, AWindowManagersFrameTakesItsOuterBoundsAndKeepsItsTitleBarOnTheScreen) {
  ParentForm& frame = station->parentForm();
  const QRect work = frame.screen()->availableGeometry();
  frame.show();
  ASSERT_TRUE(ShownAgain({&frame}));
  if (UnderWindowManager()) {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !ui::X11Property32(frame.winId(), "_NET_FRAME_EXTENTS").empty(); },
        kWindowManagerMs));
  }
  frame.LoadWindowPlacement();
  const QRect shown = OuterBounds(&frame);
  EXPECT_TRUE(framedAt(frame, work)) << "framed at " << shown.x() << "," << shown.y() << " "
                                     << shown.width() << "x" << shown.height();
  EXPECT_DOUBLE_EQ(frame.Left(), ui::pxToTwips(work.x()));
  EXPECT_DOUBLE_EQ(frame.Top(), ui::pxToTwips(work.y()));
  EXPECT_DOUBLE_EQ(frame.Width(), ui::pxToTwips(work.width()));
  EXPECT_DOUBLE_EQ(frame.Height(), ui::pxToTwips(work.height()));
  if (UnderWindowManager()) {
    const std::vector<std::string> buttons = TitleButtons(&frame);
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "close"), buttons.end());
    EXPECT_GE(OuterBounds(&frame).top(), work.top()) << "its title bar above the screen";
  }

  // 100, 100 and 866 by 600 pixels, at 15 twips to the pixel.
  store("MainLeft", "1500");
  store("MainTop", "1500");
  store("MainWidth", "12990");
  store("MainHeight", "9000");
  frame.LoadWindowPlacement();
  EXPECT_TRUE(framedAt(frame, QRect(100, 100, 866, 600)));
  EXPECT_DOUBLE_EQ(frame.Left(), 1500);
  EXPECT_DOUBLE_EQ(frame.Top(), 1500);
  EXPECT_DOUBLE_EQ(frame.Width(), 12990);
  EXPECT_DOUBLE_EQ(frame.Height(), 9000);
}

// A window the design gives a fixed border (the help card) is neither resized nor maximised by a
// window manager, and the station's file dialog offers no maximise; a minimise of either, which
// needs no answer, may stay where a window manager always offers it.
TEST_F(WindowManagerStationTest, AWindowManagersMaximiseIsOfferedNeitherToTheHelpNorToAFileDialog) {
  station->parentForm().show();
  auto& help = *station->screens().get<frmHelp>(screen::frmHelp);
  help.Display();
  ASSERT_TRUE(ShownAgain({&help}));
  const QSize designed = help.size();
  EXPECT_EQ(help.minimumSize(), designed);
  EXPECT_EQ(help.maximumSize(), designed);
  const auto noMaximise = [&](QWidget* window) {
    const std::vector<std::string> buttons = TitleButtons(window);
    EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "maximise"), buttons.end())
        << window->objectName().toStdString();
    if (UnderWindowManager()) {
      EXPECT_FALSE(allows(window, "_NET_WM_ACTION_MAXIMIZE_VERT"))
          << window->objectName().toStdString();
    }
  };
  noMaximise(&help);
  if (UnderWindowManager()) {
    EXPECT_FALSE(allows(&help, "_NET_WM_ACTION_RESIZE"));
  }
  help.Form_Click();

  bool came = false;
  AtTheFileDialog([&](QWidget* dialog) {
    came = true;
    EXPECT_TRUE(ShownAgain({dialog}));
    noMaximise(dialog);
    dialog->close();
  });
  OpenFileDialog({"Work Orders|*.csv", "Open", "C:\\"});
  EXPECT_TRUE(came);
}

}  // namespace
}  // namespace tsst::test
