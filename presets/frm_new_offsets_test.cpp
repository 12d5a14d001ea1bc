// The Offsets Screen and its editor, pressed like an operator on offscreen screens, with the
// drive simulator on a pseudo-terminal for the moves the chosen offset shifts.
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "config/screen_names.h"
#include "platform/ini/ini.h"
#include "platform/ui/controls.h"
#include "platform/vb/vb.h"
#include "presets/frm_new_offsets.h"
#include "presets/frm_offsets_entry.h"
#include "shell/frm_main.h"
#include "shell/parent_form.h"
#include "tests/support/drive_speed.h"
#include "tests/support/presets_drive_fixture.h"
#include "tests/support/temp_home.h"
#include "tools/drive_sim/drive_simulator.h"

namespace tsst::test {
namespace {

using presets::frmNewOffsets;
using presets::frmOffsetsEntry;

class OffsetsScreenTest : public PresetsDriveTest {
 protected:
  void SetUp() override {
    PresetsDriveTest::SetUp();
    offs().FollowChoice([this](const OffsetChoice& c) { chosen = c; });
  }

  frmNewOffsets& offs() { return offsetsScreen(); }
  frmOffsetsEntry& editor() { return *station->screens().get<frmOffsetsEntry>(screen::frmOffsetsEntry); }
  std::string ini() { return services().folders.OffsetsIniPath(); }
  std::string iniText() { return readText(home() / "C" / "Data" / "Offsets.ini"); }
  void set(const char* key, const std::string& value) { WriteIni("Offsets", key, value, ini()); }
  QString caption(QWidget* root, const QString& name) { return ui::caption(root->findChild<QWidget*>(name)); }
  bool iconShown(int i) { return !offs().Image1[i]->icon().isNull(); }
  void press(const char* key) { click(&editor(), key); }

  std::optional<OffsetChoice> chosen;
};

// Without Offsets.ini; DEFINE; a preset, a page name and NONE's picture made through the
// editor and its keyboard; paging; CANCEL.
TEST_F(OffsetsScreenTest, PresetsDefinedThroughTheEditorAndShownAgain) {
  offs().Display();
  EXPECT_TRUE(offs().Visible());
  EXPECT_EQ(caption(&offs(), "lblPage"), "Page Number 1");
  EXPECT_EQ(caption(&offs(), "lblPageName"), "Page 1 Name");
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(offs().lblLabel[i]->text(), "") << i;
    EXPECT_FALSE(iconShown(i)) << i;
  }
  EXPECT_FALSE(std::filesystem::exists(home() / "C" / "Data" / "Offsets.ini"));
  test::screenshot(&station->parentForm(), "offsets_screen_empty.png");

  // DEFINE: "AllowEdit" becomes Yes; red, CANCEL and paging off.
  click(&offs(), "cmdDefine");
  EXPECT_EQ(ReadIni("OffsetsSettings", "AllowEdit", ini()), "Yes");
  EXPECT_EQ(offs().state().DefineMode, -1);
  EXPECT_EQ(ui::backColor(&offs()), ui::vbRed);
  EXPECT_FALSE(offs().lblSet->isHidden());
  for (const char* b : {"cmdMain", "cmdPageUp", "cmdPageDown"}) EXPECT_FALSE(offs().control(b)->isEnabled()) << b;
  test::screenshot(&station->parentForm(), "offsets_screen_define.png");

  // The second picture of page 1: preset 2, all keys missing.
  click(&offs(), "Image1_1");
  ASSERT_TRUE(editor().Visible());
  EXPECT_EQ(editor().Label1->text(), "Offset Preset Number: 2");
  EXPECT_EQ(editor().Label5->text(), "");
  EXPECT_EQ(editor().txtOffset->text(), "");
  EXPECT_FALSE(editor().key("Command12")->isHidden());  // TAB in preset mode
  EXPECT_EQ(editor().keyboard().LabelHasFocus, 0);
  for (const char* k : {"Command39", "Command36", "Command43", "Command22"}) press(k);  // 1 . 5 k
  press("Command12");                                                                // TAB
  press("Command27");                                                                // SHIFT
  for (const char* k : {"Command19", "Command23", "Command15", "Command16", "Command16"}) press(k);
  EXPECT_EQ(editor().txtOffset->text(), "1.5");
  EXPECT_EQ(editor().Text1->text(), "Glass");
  EXPECT_EQ(editor().key("Command15")->text(), "a");
  const std::string red = picture("red.jpg", Qt::red);
  files.choose(red);
  press("Command9");
  ASSERT_EQ(files.shown().size(), 1u);
  EXPECT_EQ(files.shown()[0].title, "Select a File to Open.");
  EXPECT_EQ(files.shown()[0].filter, "Pictures (*.bmp;*.ico;*.jpg)|*.bmp;*.ico;*.jpg");
  EXPECT_EQ(editor().Label5->text().toStdString(), red);
  // A file that is no picture changes nothing, and the editor says so.
  writeText(home() / "pics" / "broken.jpg", "not a picture");
  files.choose((home() / "pics" / "broken.jpg").string());
  press("Command9");
  EXPECT_EQ(editor().Label5->text().toStdString(), red);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0], "The file chosen cannot be shown as a picture.");
  test::screenshot(&station->parentForm(), "offsets_editor_preset.png");
  press("cmdSave");
  EXPECT_FALSE(editor().Visible());
  EXPECT_NE(iniText().find("Image2=" + red + "\r\nOffset2=1.5\r\nLabel2=Glass\r\n"), std::string::npos)
      << iniText();
  EXPECT_EQ(offs().state().DefineMode, 0);
  EXPECT_EQ(ui::backColor(&offs()), ui::vbBlack);
  EXPECT_TRUE(offs().lblSet->isHidden());
  EXPECT_TRUE(offs().cmdMain->isEnabled());
  EXPECT_EQ(offs().lblLabel[1]->text(), "Glass (1.5)");
  EXPECT_TRUE(iconShown(1));
  EXPECT_EQ(offs().ActiveOffset(), 0);  // saving applies nothing

  // The page's name, typed with CAPS; the label box opens empty.
  click(&offs(), "cmdDefine");
  click(&offs(), "lblPageName");
  EXPECT_EQ(editor().Label1->text(), "Page Name = Page 1 Name");
  EXPECT_TRUE(editor().txtOffset->isHidden());
  EXPECT_TRUE(editor().key("Command12")->isHidden());
  EXPECT_EQ(editor().Text1->text(), "");
  press("Command14");  // CAPS
  for (const char* k : {"Command17", "Command1", "Command1", "Command4", "Command16"}) press(k);
  press("Command14");
  EXPECT_EQ(editor().key("Command15")->text(), "a");
  press("cmdSave");
  EXPECT_EQ(caption(&offs(), "lblPageName"), "DOORS");

  // NONE's picture: the keyboard is off; Cancel writes nothing.
  click(&offs(), "cmdDefine");
  click(&offs(), "cmdNone");
  EXPECT_TRUE(editor().Label1->text().startsWith("Offset = NONE\n"));
  EXPECT_FALSE(editor().key("Command15")->isEnabled());
  EXPECT_FALSE(editor().key("Command38")->isEnabled());
  EXPECT_TRUE(editor().cmdSave->isEnabled());
  const std::string blue = picture("blue.jpg", Qt::blue);
  files.choose(blue);
  press("Command9");
  press("cmdCancel");
  EXPECT_EQ(offs().state().DefineMode, 0);
  EXPECT_EQ(ReadIni("Offsets", "Image0", ini()), "");
  click(&offs(), "cmdDefine");
  click(&offs(), "cmdNone");
  EXPECT_EQ(editor().Label5->text(), "");
  files.choose(blue);
  press("Command9");
  press("cmdSave");
  EXPECT_EQ(ReadIni("Offsets", "Image0", ini()), blue);

  // Paging: page 2 is empty; back on page 1 the preset is shown again; page 1 is the first.
  click(&offs(), "cmdPageUp");
  EXPECT_EQ(caption(&offs(), "lblPage"), "Page Number 2");
  EXPECT_EQ(caption(&offs(), "lblPageName"), "Page 2 Name");
  EXPECT_EQ(offs().lblLabel[1]->text(), "");
  click(&offs(), "cmdPageDown");
  click(&offs(), "cmdPageDown");
  EXPECT_EQ(offs().OffsetsPage(), 0);
  EXPECT_EQ(offs().lblLabel[1]->text(), "Glass (1.5)");

  // CANCEL shows the main screen.
  click(&offs(), "cmdMain");
  EXPECT_FALSE(offs().Visible());
  EXPECT_TRUE(station->main().Visible());
}

// The chosen preset's moves at either speed of the drive (a fast one is on target before the
// send returns).
class OffsetsRoadTest : public OffsetsScreenTest, public ::testing::WithParamInterface<DriveSpeed> {
 protected:
  void SetUp() override {
    fastDrive = GetParam() == DriveSpeed::Fast;
    OffsetsScreenTest::SetUp();
  }
  // The stop at the target of the last line sent, with the lamp of that screen saying so.
  bool onTarget(ui::Screen& s) {
    for (int t = 0; t < 8000; t += 10) {
      if (!sim->moving() && ui::caption(s.control("lblLamp")).compare("On Target", Qt::CaseInsensitive) == 0)
        return true;
      run(10);
    }
    return false;
  }
};
TSST_AT_BOTH_DRIVE_SPEEDS(OffsetsRoadTest);

// Choosing a preset sets the offset, every Offset button and picture and the next absolute
// moves; presets without a usable offset cannot be chosen; NONE resets.
TEST_P(OffsetsRoadTest, ChoosingAPresetShiftsEveryMoveAndButton) {
  const std::string green = picture("green.jpg", Qt::green, {2000, 1500});
  set("Image1", green);
  set("Label1", "Glass");
  set("Offset1", "1.5");
  for (int k : {2, 3, 4}) set(("Label" + std::to_string(k)).c_str(), "Odd");
  set("Offset2", "0");
  set("Offset3", "abc");  // Label4 has no offset
  set("Image5", (home() / "pics" / "missing.jpg").string());
  set("Offset5", "-2");
  writeText(home() / "pics" / "broken.jpg", "not a picture");
  set("Image6", (home() / "pics" / "broken.jpg").string());
  set("Offset6", "2.5 mm");
  set("Image0", (home() / "pics" / "missing.jpg").string());

  offs().Display();
  EXPECT_EQ(offs().lblLabel[2]->text(), "Odd (abc)");
  EXPECT_EQ(offs().lblLabel[3]->text(), "");
  // A missing and a broken picture show the blank picture.
  EXPECT_TRUE(iconShown(4));
  EXPECT_TRUE(iconShown(5));
  test::screenshot(&station->parentForm(), "offsets_screen_presets.png");
  calls.clear();
  for (const char* p : {"Image1_1", "Image1_2", "Image1_3"}) {
    click(&offs(), p);
    EXPECT_TRUE(offs().Visible()) << p;
    EXPECT_EQ(offs().ActiveOffset(), 0) << p;
  }
  EXPECT_FALSE(chosen);
  EXPECT_EQ(calls, std::vector<std::string>{});

  click(&offs(), "Image1_4");
  ASSERT_TRUE(chosen);
  EXPECT_EQ(offs().ActiveOffset(), -2);
  EXPECT_EQ(chosen->picturePath, presets::BlankPicturePath());
  offs().Display();
  click(&offs(), "Image1_5");
  EXPECT_EQ(offs().ActiveOffset(), 2.5);
  EXPECT_EQ(chosen->caption, "\r\nOffset =2.5 mm");  // no label

  offs().Display();
  calls.clear();
  click(&offs(), "Image1_0");
  EXPECT_FALSE(offs().Visible());
  EXPECT_EQ(offs().ActiveOffset(), 1.5);
  EXPECT_EQ(chosen->caption, "Glass\r\nOffset =1.5");
  EXPECT_EQ(chosen->picturePath, green);
  EXPECT_EQ(calls, std::vector<std::string>{"RefreshPositionDisplays"});
  const std::vector<std::string> screens = {screen::frmMain,     screen::frmPresets1, screen::frmPresets2,
                                            screen::frmPresets3, screen::frmPresets4, screen::frmWorkOrder,
                                            screen::frmMainCQ};
  for (const std::string& name : screens) {
    ui::Screen& s = station->screens().at(name);
    EXPECT_EQ(caption(&s, "cmdOffset"), "Glass\nOffset =1.5") << name;
    const QPixmap pixmap = s.control<QLabel>("Image1")->pixmap();
    ASSERT_FALSE(pixmap.isNull()) << name;
    EXPECT_GE(pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2).green(), 240) << name;
  }
  EXPECT_EQ(offs().Label1->text(), "Glass\nOffset =1.5");

  // The main screen's and the work-order screen's absolute moves carry the offset.
  driveOnPty();
  frmMain& m = station->main();
  m.Display();
  for (const char* k : {"cmdNumber_1", "cmdNumber_0"}) click(&m, k);
  size_t before = sim->receivedLines().size();
  click(&m, "cmdEnter");
  EXPECT_EQ(targetAfter(before), vb::Format(11.5 * S, "######0"));
  ASSERT_TRUE(onTarget(m));
  EXPECT_EQ(ui::caption(m.control("lblPosition")), "10.000");  // the length, less the offset
  EXPECT_TRUE(m.control("cmdEnter")->isEnabled());
  ui::Screen& wo = station->screens().at(screen::frmWorkOrder);
  wo.Display();
  const auto order = home() / "C" / "Cutlists" / "O.csv";
  writeText(order, "h\r\n1,24.25,2\r\n");
  files.choose(order.string());
  click(&wo, "cmdOpenWorkOrder");
  before = sim->receivedLines().size();
  click(&wo, "cmdMoveToPosition");
  EXPECT_EQ(targetAfter(before), vb::Format(25.75 * S, "######0"));
  ASSERT_TRUE(onTarget(wo));
  EXPECT_NEAR(sim->position(), 25.75 * S, 1);
  EXPECT_TRUE(wo.control("cmdMoveToPosition")->isEnabled());
  EXPECT_TRUE(wo.control("cmdGo")->isEnabled());

  // NONE: no offset, the buttons say so and the pictures clear (NONE's picture is missing).
  offs().Display();
  click(&offs(), "cmdNone");
  EXPECT_EQ(offs().ActiveOffset(), 0);
  EXPECT_EQ(offs().state().SelectedPictureIndex, -1);
  for (const std::string& name : screens) {
    ui::Screen& s = station->screens().at(name);
    EXPECT_EQ(caption(&s, "cmdOffset"), "\nOffset =NONE") << name;
    EXPECT_TRUE(s.control<QLabel>("Image1")->pixmap().isNull()) << name;
  }
}

// AllowEdit other than YES keeps DEFINE off; Page + pressed while a page loads starts no
// second load.
TEST_F(OffsetsScreenTest, DefineRefusedAndPagingDuringALoad) {
  WriteIni("OffsetsSettings", "AllowEdit", "no", ini());
  offs().Display();
  click(&offs(), "cmdDefine");
  EXPECT_EQ(offs().state().DefineMode, 0);
  EXPECT_TRUE(offs().cmdPageUp->isEnabled());
  // A second Page + waits in the queue while the first page loads.
  QMetaObject::invokeMethod(
      offs().cmdPageUp, [this] { offs().cmdPageUp->click(); }, Qt::QueuedConnection);
  click(&offs(), "cmdPageUp");
  QCoreApplication::processEvents();
  EXPECT_EQ(offs().OffsetsPage(), 1);
  EXPECT_TRUE(offs().cmdPageUp->isEnabled());
}

// The keys append at the end whatever the caret, take no focus and Backspace takes the last
// character; a label with a line break is not saved, and the editor says so.
TEST_F(OffsetsScreenTest, EditorKeysAndALabelThatCannotBeStored) {
  set("Offset1", "12.5");
  set("Label1", "Glass");
  offs().Display();
  click(&offs(), "cmdDefine");
  click(&offs(), "Image1_0");
  EXPECT_EQ(editor().txtOffset->text(), "12.5");
  EXPECT_EQ(editor().Text1->text(), "Glass");
  for (QPushButton* key : editor().findChildren<QPushButton*>()) {
    if (key->objectName().startsWith("Command") && key->objectName() != "Command9") {
      EXPECT_EQ(key->focusPolicy(), Qt::NoFocus) << key->objectName().toStdString();
    }
  }
  press("Command26");  // Backspace in the offset box
  EXPECT_EQ(editor().txtOffset->text(), "12.");
  press("Command12");  // TAB to the label box
  editor().Text1->setCursorPosition(2);
  press("Command45");  // 7
  EXPECT_EQ(editor().Text1->text(), "Glass7");
  EXPECT_EQ(editor().Text1->cursorPosition(), 6);
  // A line break (pasted, say) would add keys to Offsets.ini: nothing is written.
  editor().Text1->setText("Glass\nOffset2=9");
  press("cmdSave");
  EXPECT_TRUE(editor().Visible());
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0], "The text cannot be saved: it holds a line break.");
  EXPECT_EQ(ReadIni("Offsets", "Label1", ini()), "Glass");
  EXPECT_EQ(ReadIni("Offsets", "Offset2", ini()), "");
  press("cmdCancel");
  EXPECT_EQ(offs().state().DefineMode, 0);
}

}  // namespace
}  // namespace tsst::test
