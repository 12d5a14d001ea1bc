// The scanner's calibration screens, offscreen, driven with keys and clicks: a scan typed
// anywhere lands as the chosen point's reading and never in a text box, the keypad edits the
// chosen distance, SAVE refuses by its checks in order and saves a good calibration to
// Config.ini, and the test screen computes with the saved line.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <iostream>

#include "boards/frm_scanner_screens.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "tests/support/station_test.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

std::string text(const QLabel* l) { return l->text().toStdString(); }

class ScannerScreensTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    services().folders.useForTests("C:\\Data", false);
    fs::makeFolder("C:\\Data");
    settings().setScanNum(64);
    settings().setScanDist(64);
    settings().setScanNum2(325);
    settings().setScanDist2(325);
    settings().ComputeScannerLine();
  }
  frmScannerSetup& setup() {
    return *station->screens().get<frmScannerSetup>(screen::frmScannerSetup);
  }
  frmScannerTest& test() { return *station->screens().get<frmScannerTest>(screen::frmScannerTest); }
  // A scan: its characters typed on whatever has the focus, then Enter.
  static void scan(QWidget* target, const QString& chars) {
    QTest::keyClicks(target, chars);
    QTest::keyClick(target, Qt::Key_Return);
  }
  void keypad(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      if (*k == '.') {
        click(&setup(), "cmdDecimalPoint");
      } else if (*k == '<') {
        click(&setup(), "cmdBackSpace");
      } else if (*k == 'C') {
        click(&setup(), "cmdClear");
      } else {
        click(&setup(), ui::arrayName("cmdNumber", *k - '0'));
      }
    }
  }
  std::string configIni() {
    return fs::readFile(fs::mapPathOrInvalid(services().folders.ConfigIniPath())).value_or("");
  }
};

TEST_F(ScannerScreensTest, ScansLandAsTheChosenPointsReadingNeverInATextBox) {
  frmScannerSetup& s = setup();
  s.Display();
  EXPECT_EQ(text(s.lblBarCode[0]), "64");
  EXPECT_EQ(s.txtDist[1]->text().toStdString(), "325");
  // Typed on the chosen point's own distance box, on the instructions and on the form.
  scan(s.txtDist[0], "1a2-3");
  EXPECT_EQ(text(s.lblBarCode[0]), "123");
  EXPECT_EQ(s.txtDist[0]->text().toStdString(), "64");
  scan(s.txtFocus, "");
  EXPECT_EQ(text(s.lblBarCode[0]), "123");
  scan(s.Text1, "77");
  EXPECT_EQ(text(s.lblBarCode[0]), "77");
  EXPECT_TRUE(s.txtFocus->text().isEmpty());
  // Point 2: point 1's boxes go grey and disabled, scans and the keypad work on point 2.
  click(&s, "Option1_1");
  EXPECT_FALSE(s.txtDist[0]->isEnabled());
  EXPECT_FALSE(s.lblBarCode[0]->isEnabled());
  EXPECT_TRUE(s.txtDist[1]->isEnabled());
  EXPECT_EQ(ui::foreColor(s.Option1[1]), ui::vbRed);
  scan(s.txtDist[1], "400");
  EXPECT_EQ(text(s.lblBarCode[1]), "400");
  keypad("C<1..5");
  EXPECT_EQ(s.txtDist[1]->text().toStdString(), "1..5");
  keypad("<<<");
  EXPECT_EQ(s.txtDist[1]->text().toStdString(), "1");
  EXPECT_EQ(s.txtDist[0]->text().toStdString(), "64");
  std::cout << screenshot(&s, "tsst_frmScannerSetup.png") << "\n";
  // CANCEL drops it all: the next Display shows what is stored.
  click(&s, "cmdCancel");
  EXPECT_FALSE(s.Visible());
  s.Display();
  EXPECT_EQ(text(s.lblBarCode[0]), "64");
  EXPECT_EQ(text(s.lblBarCode[1]), "325");
  EXPECT_EQ(s.ChosenPoint(), 1);  // the point stays as the operator left it
}

// SAVE's checks in their order: each refusal in the red box, nothing saved.
TEST_F(ScannerScreensTest, SaveRefusesByItsChecksInOrder) {
  frmScannerSetup& s = setup();
  s.Display();
  frmMessage& box = station->notices().redBox();
  struct Case {
    const char *r1, *d1, *r2, *d2, *message;
  };
  const Case cases[] = {
      {"", "x", "", "x", "SCANNER BARCODE FOR POINT 1 MUST BE A NUMBER."},
      {"-1", "x", "", "x", "SCANNER BARCODE FOR POINT 1 MUST BE >= 0."},
      {"10", "1..5", "", "x",
       "DISTANCE FOR POINT 1 CAN NOT BE EVALUATED AS A NUMBER. CLEAR AND RE-ENTER."},
      {"10", "-2", "", "x", "DISTANCE FOR POINT 1 MUST BE >= 0."},
      {"10", "1", "", "x", "SCANNER BARCODE FOR POINT 2 MUST BE A NUMBER."},
      {"10", "1", "-5", "x", "SCANNER BARCODE FOR POINT 2 MUST BE >= 0."},
      {"10", "1", "20", "", "DISTANCE FOR POINT 2 CAN NOT BE EVALUATED AS A NUMBER. CLEAR AND RE-ENTER."},
      {"10", "1", "20", "-1", "DISTANCE FOR POINT 2 MUST BE >= 0."},
      {"10", "1", "10", "2", "SCANNER BARCODE FOR POINT 1 AND POINT 2 CAN NOT BE THE SAME."},
      {"10", "1", "20", "1", "DISTANCE FOR POINT 1 AND POINT 2 CAN NOT BE THE SAME."},
  };
  const std::string before = configIni();
  for (const Case& c : cases) {
    ui::setCaption(s.lblBarCode[0], c.r1);
    s.txtDist[0]->setText(c.d1);
    ui::setCaption(s.lblBarCode[1], c.r2);
    s.txtDist[1]->setText(c.d2);
    box.Hide();
    click(&s, "cmdDONE");
    EXPECT_TRUE(box.Visible()) << c.message;
    EXPECT_EQ(box.Label1->text().toStdString(), c.message);
    EXPECT_TRUE(s.Visible());
  }
  EXPECT_EQ(settings().ScanNum(), 64);
  EXPECT_EQ(configIni(), before);
}

// A calibration saved (100 at 10 inches, 300 at 30) is in Config.ini and the test screen
// computes with it; the line itself shows only in demonstration mode.
TEST_F(ScannerScreensTest, ACalibrationSavedIsUsedByTheTestScreen) {
  settings().setDemoMode(true);
  frmScannerTest& t = test();
  t.Display();
  EXPECT_EQ(text(t.lblScaleFactorValue[0]), "1.000000");
  EXPECT_EQ(text(t.lblScaleFactorValue[1]), "0.000000");
  scan(t.Text1, "100");
  EXPECT_EQ(text(t.lblScannerInputValue), "100");
  EXPECT_EQ(text(t.lblComputedDistanceValue), "100.00");
  EXPECT_EQ(t.Text1->text().toStdString(), "");
  click(&t, "cmdDone");

  frmScannerSetup& s = setup();
  s.Display();
  click(&s, "Option1_0");
  scan(s.txtFocus, "100");
  keypad("C10");
  click(&s, "Option1_1");
  scan(s.txtFocus, "300");
  keypad("C30");
  click(&s, "cmdDONE");
  EXPECT_FALSE(s.Visible());
  EXPECT_DOUBLE_EQ(settings().ScannerSlope(), 0.1);
  EXPECT_DOUBLE_EQ(settings().ScannerIntercept(), 0);
  const std::string ini = configIni();
  for (const char* line : {"SCANNUM=100", "SCANDIST=10", "SCANNUM2=300", "SCANDIST2=30"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;

  settings().setDemoMode(false);
  t.Display();
  EXPECT_FALSE(t.lblScaleFactorValue[0]->isVisible());
  EXPECT_FALSE(t.lblScaleFactor->isVisible());
  scan(t.Text1, "250");
  EXPECT_EQ(text(t.lblComputedDistanceValue), "25.00");
  // An Enter alone clears the distance; the last reading stays.
  scan(t.Text1, "");
  EXPECT_EQ(text(t.lblComputedDistanceValue), "");
  EXPECT_EQ(text(t.lblScannerInputValue), "250");
  std::cout << screenshot(&t, "tsst_frmScannerTest.png") << "\n";
}

}  // namespace
}  // namespace tsst::test
