// A station moved from a 1280 x 1024 monitor to a 1024 x 768 one: the frame placement stored
// on the larger one is kept inside the smaller screen, and the main screen's ENTER, CLEAR ALL
// and screen buttons are within reach.
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/frm_main.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

class SmallScreenTest : public StationOnScreenTest {
 protected:
  SmallScreenTest() : StationOnScreenTest(QSize(1024, 768)) {}
};

TEST_F(SmallScreenTest, AFramePlacedOnALargerScreenIsKeptInsideAndItsButtonsWithinReach) {
  // Where the frame was left on the 1280 x 1024 monitor, in twips.
  for (auto [key, value] : {std::pair{"MainLeft", "0"}, {"MainTop", "0"}, {"MainWidth", "19200"},
                            {"MainHeight", "15360"}, {"FormState", "0"}})
    SaveSetting(kApp, "Settings", key, value);
  ParentForm& frame = station->parentForm();
  frame.LoadWindowPlacement();
  station->main().Display();
  clock.pumpEvents();

  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // The frame with its window frame around it.
  const QRect placed = frame.frameGeometry();
  EXPECT_TRUE(available.contains(placed)) << placed.width() << "x" << placed.height() << "+"
                                          << placed.x() << "+" << placed.y();
  // As large as the screen holds: the screens size themselves from it.
  EXPECT_EQ(placed.size(), available.size());
  EXPECT_DOUBLE_EQ(frame.PlacedWidth(), frame.QWidget::geometry().width() * 15.0);
  EXPECT_DOUBLE_EQ(frame.PlacedHeight(), frame.QWidget::geometry().height() * 15.0);
  frmMain& main = station->main();
  for (const QString& name : {QString("cmdEnter"), ui::arrayName("cmdFraction", 31),
                              ui::arrayName("cmdSetup", 1)}) {
    SCOPED_TRACE(name.toStdString());
    auto* button = main.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_TRUE(placed.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x"
                                     << at.height();
    EXPECT_TRUE(available.contains(at));
  }
  // The keypad as the operator has it once the stop is homed (its cover gone).
  if (auto* cover = main.findChild<QPushButton*>("Command1")) cover->hide();
  test::screenshot(&frame, "small_screen_main_1024x768.png");
  // CLEAR ALL is the fraction row's last button, ENTER the keypad's.
  EXPECT_EQ(ui::caption(main.findChild<QPushButton*>("cmdEnter")), "ENTER");
  EXPECT_EQ(ui::caption(main.findChild<QPushButton*>(ui::arrayName("cmdFraction", 31))),
            "CLEAR ALL");
}

}  // namespace
}  // namespace tsst::test
