// The formula preset editor and its keyboard, pressed like an operator on an offscreen station
// from the Auto Calc screen's define mode, with AutoCalc.ini in a temporary root and the drive
// simulator on a pseudo-terminal for what a saved preset sends.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "config/screen_names.h"
#include "platform/ini/ini.h"
#include "platform/ui/controls.h"
#include "platform/vb/vb.h"
#include "presets/frm_calc_entry.h"
#include "presets/frm_images.h"
#include "shell/frm_main.h"
#include "tests/support/presets_drive_fixture.h"

namespace tsst::test {
namespace {

using presets::frmCalcEntry;
using presets::frmImages;

class CalcEntryTest : public PresetsDriveTest {
 protected:
  frmImages& images() { return *station->screens().get<frmImages>(screen::frmImages); }
  frmCalcEntry& editor() { return *station->screens().get<frmCalcEntry>(screen::frmCalcEntry); }
  std::string ini() { return services().folders.AutoCalcIniPath(); }
  std::string read(const std::string& key) { return ReadIni("AutoCalcPresets", key, ini()); }
  void set(const std::string& key, const std::string& value) { WriteIni("AutoCalcPresets", key, value, ini()); }
  void press(const char* key) { click(&editor(), key); }
  // Types on the editor's own keys: each character by the key that shows it ("_" the space bar).
  void keys(const std::string& text) {
    for (char c : text) {
      if (c == '_') {
        press("Command38");
        continue;
      }
      QPushButton* found = nullptr;
      for (QPushButton* k : editor().findChildren<QPushButton*>())
        if (k->objectName().startsWith("Command") && k->text().compare(QString(QChar(c)), Qt::CaseInsensitive) == 0)
          found = k;
      ASSERT_NE(found, nullptr) << c;
      click(&editor(), found->objectName());
    }
  }
  // DEFINE on the Auto Calc screen, and picture i touched.
  void edit(int i) {
    if (images().state().DefineMode == 0) click(&images(), "cmdDefine");
    click(&images(), ui::arrayName("Image1", i));
    ASSERT_TRUE(editor().Visible());
  }
};

// A preset on page 2 made through the keys: a variable glued to a digit refused with the log
// line and the message, a formula dividing by zero only at 2.0 saved, then touched and sent.
TEST_F(CalcEntryTest, PresetDefinedRefusedAndSavedThroughTheKeyboard) {
  driveOnPty();
  images().Display();
  click(&images(), "cmdPageUp");
  edit(1);
  EXPECT_EQ(editor().Label1->text(), "Auto Calc Preset Number: 14");
  EXPECT_EQ(editor().Label5->text(), "");
  EXPECT_EQ(editor().txtExpression->text(), "");
  EXPECT_EQ(editor().keyboard().LabelHasFocus, 0);
  EXPECT_FALSE(editor().Image1->pixmap().isNull());  // the blank picture

  // Fifty-two keys, none of which takes the focus from the box it types into.
  int count = 0;
  for (QPushButton* k : editor().findChildren<QPushButton*>())
    if (k->objectName().startsWith("Command") && k->objectName() != "Command9") {
      ++count;
      EXPECT_EQ(k->focusPolicy(), Qt::NoFocus) << k->objectName().toStdString();
    }
  EXPECT_EQ(count, 52);

  keys("2x_q");  // the space bar and q type nothing into the formula box
  EXPECT_EQ(editor().txtExpression->text(), "2X");
  press("cmdSave");
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"There is an error in the formula."});
  EXPECT_TRUE(editor().Visible());
  EXPECT_EQ(images().state().DefineMode, -1);
  EXPECT_EQ(read("Formula13"), "");
  EXPECT_NE(log().find(" - frmCalcEntry: Error in formula\r\n"), std::string::npos) << log();
  press("Command26");  // Backspace
  press("Command26");
  keys("x/(x-2)");
  EXPECT_EQ(editor().txtExpression->text(), "X/(X-2)");
  press("Command12");  // TAB to the label box
  press("Command27");  // SHIFT: one capital
  keys("divide_by_x");
  EXPECT_EQ(editor().Text1->text(), "Divide by x");
  const std::string red = picture("red.jpg", Qt::red);
  files.choose(red);
  press("Command9");
  ASSERT_EQ(files.shown().size(), 1u);
  EXPECT_EQ(files.shown()[0].title, "Select a File to Open.");
  EXPECT_EQ(files.shown()[0].filter, "Pictures (*.bmp;*.ico;*.jpg)|*.bmp;*.ico;*.jpg");
  EXPECT_EQ(editor().Label5->text().toStdString(), red);
  test::screenshot(&station->parentForm(), "calc_entry_editor.png");
  press("cmdSave");
  EXPECT_EQ(boxes.texts().size(), 1u);
  EXPECT_FALSE(editor().Visible());
  EXPECT_EQ(read("Image13"), red);
  EXPECT_EQ(read("Formula13"), "X/(X-2)");
  EXPECT_EQ(read("Label13"), "Divide by x");
  EXPECT_EQ(images().state().DefineMode, 0);
  EXPECT_TRUE(images().cmdMain->isEnabled());
  EXPECT_EQ(images().lblLabel[1]->text(), "Divide by x");
  EXPECT_FALSE(images().Image1[1]->icon().isNull());

  // Touched, the saved preset sends its length.
  const size_t before = sim->receivedLines().size();
  click(&images(), "Image1_1");
  EXPECT_EQ(targetAfter(before), vb::Format(25.125 / 23.125 * S, "######0"));
  EXPECT_EQ(images().Label1->text(), "Part Length = 1.086");
}

// What reaches the formula box from a keyboard or the clipboard passes the key filter; the
// label box takes everything. Keys append at the end; CAPS outlives the editor; Cancel writes
// nothing; a missing picture keeps its path; a label with a line break is not written.
TEST_F(CalcEntryTest, KeyFilterPasteCancelAndAMissingPicture) {
  const std::string missing = (home() / "pics" / "gone.jpg").string();
  set("Image0", missing);
  set("Formula0", "x*2");
  set("Label0", "Old");
  images().Display();
  edit(0);
  EXPECT_EQ(editor().Label1->text(), "Auto Calc Preset Number: 1");
  EXPECT_EQ(editor().Label5->text().toStdString(), missing);
  EXPECT_FALSE(editor().Image1->pixmap().isNull());  // the blank picture stands in
  EXPECT_EQ(editor().txtExpression->text(), "x*2");
  EXPECT_EQ(editor().txtExpression->cursorPosition(), 3);

  // Typed and pasted: lower-case formula letters become capitals, the rest is dropped; the
  // file's own lower-case x stays as it was.
  QTest::keyClicks(editor().txtExpression, "+ q3x");
  EXPECT_EQ(editor().txtExpression->text(), "x*2+3X");
  QGuiApplication::clipboard()->setText("-y\n+IF(1);wscript");
  editor().txtExpression->setCursorPosition(1);
  editor().txtExpression->paste();
  EXPECT_EQ(editor().txtExpression->text(), "x-Y+IF(1)I*2+3X");
  EXPECT_EQ(editor().txtExpression->cursorPosition(), 10);
  // A key appends at the end whatever the caret; Backspace takes the last character.
  press("Command48");  // 0
  EXPECT_EQ(editor().txtExpression->text(), "x-Y+IF(1)I*2+3X0");
  EXPECT_EQ(editor().txtExpression->cursorPosition(), 16);
  press("Command26");
  EXPECT_EQ(editor().txtExpression->text(), "x-Y+IF(1)I*2+3X");

  press("Command12");  // TAB
  EXPECT_EQ(editor().keyboard().LabelHasFocus, 1);
  QTest::keyClicks(editor().Text1, " q;x");
  EXPECT_EQ(editor().Text1->text(), "Old q;x");
  press("Command14");  // CAPS
  keys("ab");
  EXPECT_EQ(editor().Text1->text(), "Old q;xAB");
  EXPECT_EQ(editor().key("Command15")->text(), "A");
  test::screenshot(&station->parentForm(), "calc_entry_editor_caps.png");

  // A cancelled and a broken picture change nothing.
  files.cancel();
  press("Command9");
  writeText(home() / "pics" / "broken.jpg", "not a picture");
  files.choose((home() / "pics" / "broken.jpg").string());
  press("Command9");
  EXPECT_EQ(editor().Label5->text().toStdString(), missing);
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"The file chosen cannot be shown as a picture."});

  // Cancel: nothing written, define mode off.
  press("cmdCancel");
  EXPECT_FALSE(editor().Visible());
  EXPECT_EQ(images().state().DefineMode, 0);
  EXPECT_EQ(read("Formula0"), "x*2");
  EXPECT_EQ(read("Label0"), "Old");

  // Shown again: the file's texts, CAPS still on, the formula box addressed.
  edit(0);
  EXPECT_EQ(editor().Text1->text(), "Old");
  EXPECT_EQ(editor().key("Command15")->text(), "A");
  EXPECT_EQ(editor().keyboard().LabelHasFocus, 0);
  press("Command14");
  EXPECT_EQ(editor().key("Command15")->text(), "a");

  // A line break in the label would add keys to the file: nothing of the preset is written.
  editor().Text1->setText("Old\nFormula1=9");
  press("cmdSave");
  EXPECT_TRUE(editor().Visible());
  EXPECT_EQ(boxes.texts().back(), "The text cannot be saved: it holds a line break.");
  EXPECT_EQ(read("Formula1"), "");
  EXPECT_EQ(read("Label0"), "Old");

  // Saved unchanged: the missing picture's path is written back.
  editor().Text1->setText("Old");
  set("Image0", "");
  press("cmdSave");
  EXPECT_FALSE(editor().Visible());
  EXPECT_EQ(read("Image0"), missing);
  EXPECT_EQ(read("Formula0"), "x*2");
  EXPECT_EQ(images().state().DefineMode, 0);
}

// The editor and its keyboard in the other language: the captions are the system's own in both.
TEST_F(CalcEntryTest, EditorInBothLanguages) {
  station->main().Display();
  click(&station->main(), ui::arrayName("imgLang", 1));
  ASSERT_FALSE(station->shellState().english().get());
  images().Display();
  edit(0);
  EXPECT_EQ(ui::caption(editor().control("Label3")), "Auto Calc Entry Screen");
  test::screenshot(&station->parentForm(), "calc_entry_editor_spanish.png");
  press("cmdCancel");
  EXPECT_TRUE(images().Visible());
  EXPECT_EQ(images().state().DefineMode, 0);
  test::screenshot(&station->parentForm(), "auto_calc_screen_spanish.png");
}

}  // namespace
}  // namespace tsst::test
