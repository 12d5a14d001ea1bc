// The Auto Calc Screen pressed like an operator on an offscreen station, with AutoCalc.ini in a
// temporary root and the drive simulator on a pseudo-terminal for what a picture sends.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include "config/messages.h"
#include "config/screen_names.h"
#include "platform/ini/ini.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "platform/vb/vb.h"
#include "presets/frm_images.h"
#include "presets/frm_new_offsets.h"
#include "shell/frm_entry.h"
#include "shell/frm_main.h"
#include "tests/support/presets_drive_fixture.h"

namespace tsst::test {
namespace {

using presets::frmImages;

class AutoCalcScreenTest : public PresetsDriveTest {
 protected:
  frmImages& images() { return *station->screens().get<frmImages>(screen::frmImages); }
  frmEntry& entry() { return *station->screens().get<frmEntry>("frmEntry"); }
  std::string ini() { return services().folders.AutoCalcIniPath(); }
  void set(const char* section, const std::string& key, const std::string& value) {
    WriteIni(section, key, value, ini());
  }
  void preset(int k, const std::string& formula, const std::string& label) {
    set("AutoCalcPresets", "Formula" + std::to_string(k), formula);
    set("AutoCalcPresets", "Label" + std::to_string(k), label);
  }
  // Touches picture i and answers what the drive received: the move's target, or "none".
  std::string touch(int i) {
    const size_t before = sim->receivedLines().size();
    click(&images(), ui::arrayName("Image1", i));
    return targetAfter(before);
  }
  std::string drive(double length) { return vb::Format(length * S, "######0"); }
  bool picturesEnabled() {
    for (QPushButton* p : images().Image1)
      if (!p->isEnabled()) return false;
    return true;
  }
  // The operator's answer in the entry dialog: digits then ENTER, or CANCEL for "".
  void answerEntry(const std::string& digits) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, digits] {
          frmEntry& e = entry();
          if (!e.Visible()) return ADD_FAILURE() << "no entry dialog";
          EXPECT_EQ(ui::caption(e.control("Label2")), "Enter a new value for X");
          if (digits.empty()) return click(&e, "cmdCancel");
          for (char c : digits)
            click(&e, c == '.' ? QString("cmdDecimal") : ui::arrayName("cmdNumber", c - '0'));
          click(&e, "cmdEnter");
        },
        Qt::QueuedConnection);
  }
};

// The pictures at either speed of the drive (a fast one is on target before the send returns).
class AutoCalcRoadTest : public AutoCalcScreenTest,
                         public ::testing::WithParamInterface<DriveSpeed> {
 protected:
  void SetUp() override {
    fastDrive = GetParam() == DriveSpeed::Fast;
    AutoCalcScreenTest::SetUp();
  }
};
TSST_AT_BOTH_DRIVE_SPEEDS(AutoCalcRoadTest);

// Lengths sent with and without an offset; negative, failed and glued formulas send nothing;
// a repeated touch waits for a new X; the pictures come back on target or after 4 s.
TEST_P(AutoCalcRoadTest, PicturesSendTheirLengths) {
  preset(0, "X*2", "Double X");
  preset(1, "Y-X", "Negative");
  preset(2, "2X", "Glued");
  preset(3, "", "Empty");
  preset(4, "X/(Y-15.75)", "Zero only here");
  preset(5, "IIF(X>Y, X, Y)+Z", "Larger");
  set("AutoCalcPresets", "Image0", picture("red.jpg", Qt::red));
  set("AutoCalcSettings", "Y_Label", "Width");
  driveOnPty();
  images().Display();
  EXPECT_TRUE(images().Visible());
  EXPECT_EQ(images().Frame1->title(), "X");
  EXPECT_EQ(images().Frame2->title(), "Width");
  EXPECT_EQ(ReadIni("AutoCalcSettings", "Z_Label", ini()), "Z");
  EXPECT_EQ(images().lblX->text(), "25.125");
  EXPECT_EQ(images().lblY->text(), "15.75");
  EXPECT_EQ(images().lblLabel[0]->text(), "Double X");
  EXPECT_EQ(images().lblPage->text(), "Page Number 1");
  EXPECT_EQ(images().Label1->text(), "Part Length = XX.XXX");
  EXPECT_FALSE(images().Image1[0]->icon().isNull());
  test::screenshot(&station->parentForm(), "auto_calc_screen.png");

  EXPECT_EQ(touch(0), drive(50.25));
  EXPECT_EQ(images().Label1->text(), "Part Length = 50.250");
  EXPECT_FALSE(images().Shape2->isHidden());
  if (!fastDrive) {  // a fast drive has arrived already
    EXPECT_FALSE(picturesEnabled());
  }
  // The stop's arrival frees the pictures; the same picture again sends nothing.
  run(1500);
  EXPECT_TRUE(picturesEnabled());
  EXPECT_FALSE(images().Timer1.enabled());
  EXPECT_EQ(touch(0), "none");

  EXPECT_EQ(touch(5), drive(26.375));
  EXPECT_EQ(images().Label1->text(), "Part Length = 26.375");
  run(1500);

  // Negative, glued and failed: nothing sent, the pictures free at once; the failures say so.
  struct Case {
    int picture;
    const char* shown;
    size_t messages;
  };
  station->notices().InitMessageQueue();
  station->notices().SetMessageShowing(true);  // the texts stay queued to be read here
  for (const Case& c : {Case{1, "Part Length = -9.375", 0}, Case{2, "Part Length = 0.000", 1},
                        Case{4, "Part Length = 0.000", 2}}) {
    EXPECT_EQ(touch(c.picture), "none") << c.picture;
    EXPECT_EQ(images().Label1->text(), c.shown) << c.picture;
    EXPECT_TRUE(picturesEnabled()) << c.picture;
    EXPECT_EQ(station->notices().MessageQueue().size(), c.messages) << c.picture;
  }
  EXPECT_EQ(station->notices().MessageQueue().back(), "There is an error in the formula.");
  station->notices().SetMessageShowing(false);

  // An empty formula is 0: the offset alone is sent, and the pictures free at once.
  offsetsScreen().setActiveOffsetForTests(1.5);
  EXPECT_EQ(touch(3), drive(1.5));
  EXPECT_TRUE(picturesEnabled());
  run(1500);
  EXPECT_EQ(touch(0), drive(51.75));
  run(1500);

  // A new X (kept in the registry) lets the same picture compute again; CANCEL keeps it.
  answerEntry("");
  click(&images(), "lblX");
  EXPECT_EQ(images().lblX->text(), "25.125");
  EXPECT_EQ(touch(0), "none");
  answerEntry("10");
  click(&images(), "lblX");
  EXPECT_EQ(images().lblX->text(), "10.000");
  EXPECT_EQ(GetSetting(services().folders.RegistryAppName(), "Settings", "LastX"), "10.000");
  EXPECT_TRUE(images().Shape2->isHidden());
  EXPECT_EQ(touch(0), drive(21.5));
  run(1500);
  answerEntry("0");
  click(&images(), "lblX");
  EXPECT_EQ(images().lblX->text(), "0.000");

  // UNLOAD: command 9 then 24 with "1".
  const size_t before = sim->receivedLines().size();
  click(&images(), "cmdUnload");
  run(200);
  const auto lines = sim->receivedLines();
  bool unload = false;
  for (size_t i = before; i < lines.size(); ++i) unload |= lines[i].rfind("A5=", 0) == 0;
  EXPECT_TRUE(unload);

  // MAIN.
  click(&images(), "cmdMain");
  EXPECT_FALSE(images().Visible());
  EXPECT_TRUE(station->main().Visible());
}

// Paging, DEFINE and its rule, and what frees the pictures without a drive that arrives.
TEST_F(AutoCalcScreenTest, PagesDefineModeAndFreedPictures) {
  preset(0, "X", "X");
  preset(12, "Y", "Second page");
  images().Display();
  click(&images(), "cmdPageDown");
  EXPECT_EQ(images().AutoCalcPage(), 0);
  click(&images(), "cmdPageUp");
  EXPECT_EQ(images().lblPage->text(), "Page Number 2");
  EXPECT_EQ(images().lblLabel[0]->text(), "Second page");
  EXPECT_EQ(images().state().SelectedPictureIndex, -1);

  int opened = 0;
  images().setEditor([&] { ++opened; });
  click(&images(), "cmdDefine");
  EXPECT_EQ(ReadIni("AutoCalcSettings", "AllowEdit", ini()), "Yes");
  EXPECT_EQ(images().state().DefineMode, -1);
  EXPECT_EQ(ui::backColor(&images()), ui::vbRed);
  EXPECT_TRUE(images().Frame1->isHidden());
  EXPECT_FALSE(images().cmdMain->isEnabled());
  EXPECT_FALSE(images().lblSet->isHidden());
  test::screenshot(&station->parentForm(), "auto_calc_screen_define.png");
  click(&images(), "Image1_3");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(images().state().SelectedPictureIndex, 3);
  click(&images(), "cmdDefine");
  EXPECT_EQ(images().state().DefineMode, 0);
  EXPECT_FALSE(images().Frame1->isHidden());
  EXPECT_TRUE(images().cmdMain->isEnabled());

  set("AutoCalcSettings", "AllowEdit", "no");
  click(&images(), "cmdDefine");
  EXPECT_EQ(images().state().DefineMode, 0);

  // The timer frees the pictures 4 s after a touch; an on-target report at once.
  click(&images(), "Image1_0");
  EXPECT_FALSE(picturesEnabled());
  EXPECT_TRUE(images().Timer1.enabled());
  clock.advance(3990);
  EXPECT_FALSE(picturesEnabled());
  clock.advance(20);
  EXPECT_TRUE(picturesEnabled());
  EXPECT_FALSE(images().Timer1.enabled());
  images().Shape2->hide();
  click(&images(), "Image1_0");
  report("O0");
  EXPECT_FALSE(picturesEnabled());
  EXPECT_EQ(images().lblLamp->text(), "OFF Target");
  report("O1");
  EXPECT_TRUE(picturesEnabled());
  EXPECT_FALSE(images().Timer1.enabled());
  EXPECT_EQ(images().lblLamp->text(), "ON Target");

  // Leaving and coming back keeps the page.
  click(&images(), "cmdMain");
  images().Display();
  EXPECT_EQ(images().lblPage->text(), "Page Number 2");
}

}  // namespace
}  // namespace tsst::test
