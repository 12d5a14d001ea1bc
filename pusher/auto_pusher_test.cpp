// The auto pusher screen driven as an operator would, offscreen: the keypad and Enter with every
// toast, adding cuts, the stroke and fit checks, the unusable end, CREATE NEW, DELETE, SAVE and
// OPEN with their prompts and dialogs answered by script (and the E-stop closing the station's own
// save dialog), the label keyboard on a real row, the trim and load offset the settings read; and
// LOAD end to end over the drive simulator on a pseudo-terminal, with the part counter, the auto
// load and Zero; and the batch screen's board run the same way.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/station_apis.h"
#include "config/screen_names.h"
#include "keyboards/frm_keyboard.h"
#include "keyboards/frm_label_designer.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "pusher/frm_auto_pusher.h"
#include "pusher/frm_pusher_board_run.h"
#include "pusher/pusher_fakes.h"
#include "tests/support/pusher_sim_fixture.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"
#include "vadadevoru/reactions/alarm_screens.h"
#include "work_orders/frm_batch_screen.h"

namespace tsst::test {
namespace {

using Lines = std::vector<std::string>;

std::string text(const QWidget* w) { return ui::caption(w).toStdString(); }

// The operator's hands on the screen.
class Operator {
 public:
  explicit Operator(std::function<frmAutoPusher&()> screen) : screen_(std::move(screen)) {}
  // Selects a box by clicking it and types on the keypad ("\b" is BackSpace).
  void type(QWidget* box, const std::string& keys) {
    frmAutoPusher& s_ = screen_();
    QTest::mouseClick(box, Qt::LeftButton);
    for (char c : keys) {
      if (c == '.')
        click(&s_, "cmdDecimal");
      else if (c == '\b')
        click(&s_, "cmdBackSpace");
      else
        click(&s_, ui::arrayName("cmdNumber", c - '0'));
    }
  }
  void enter(QWidget* box, const std::string& keys) {
    type(box, keys);
    click(&screen_(), "cmdEnter");
  }
  // A new bar of that length with these cuts, each added by Enter.
  void bar(const std::string& oal, const std::vector<std::string>& cuts) {
    screen_().txtOAL->clear();
    enter(screen_().txtOAL, oal);
    for (const std::string& c : cuts) enter(screen_().txtAddCut, c);
  }

 private:
  std::function<frmAutoPusher&()> screen_;
};

class AutoPusherTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    services().units.useForTests(1000, 1000);  // inches, 1000 counts to the inch
    services().folders.useForTests("C:\\Data", false);
    fs::makeFolder("C:\\Data");
    fs::makeFolder("C:\\Cutlists");
    Settings& st = settings();
    st.setDriveStroke(0, 120);
    st.setLoLimit(0, 2);
    st.setSawKerf(0, 0.125);
    st.setIOOption(0);
    st.setLoadPositionOffsetInches(2);
    st.setMetricUnits("0");
    st.setAutoPusherBitmap((fs::programFolder() / "Alum.bmp").string());
    station->parentForm().resize(1024, 768);
    screen().Display();
  }
  frmAutoPusher& screen() {
    return *station->screens().get<frmAutoPusher>(screen::frmAutoPusher);
  }
  keyboards::frmKeyboard& keyboard() {
    return *station->screens().get<keyboards::frmKeyboard>(screen::frmKeyboard);
  }
  std::string toast() { return screen().ToastText(); }
  // The toast gone again (3 s).
  void toastGone() { clock.advance(3100); }
  Lines rows() {
    Lines out;
    for (int i = 0; i < screen().PusherCutCount(); ++i) out.push_back(screen().CutLength(i));
    return out;
  }
  // SAVE with the file-name keyboard answered by Done with that name (or Cancel when empty),
  // and the save dialog by the path given (or cancelled when empty).
  bool save(const std::string& name, const std::string& path) {
    if (!path.empty()) files.choose(path);
    Timer answer(50, [&] {
      answer.setEnabled(false);
      if (name.empty()) {
        click(&keyboard(), "Command51");
        return;
      }
      keyboard().Text1->setText(QString::fromStdString(name));
      click(&keyboard(), "Command54");
    });
    answer.setEnabled(true);
    return screen().cmdSave_Click();
  }
  std::string fileBytes(const std::string& windowsPath) {
    return readText(fs::mapPathOrInvalid(windowsPath));
  }

  Operator op{[this]() -> frmAutoPusher& { return screen(); }};
};

TEST_F(AutoPusherTest, EnterChecksEachFieldWithItsToast) {
  frmAutoPusher& s = screen();
  struct Case {
    QLineEdit* box;
    std::string typed;
    std::string toast;
  };
  const Case cases[] = {
      {s.txtOAL, "0", "Invalid entry in the 'Overall Length' Box."},
      {s.txtOAL, "1..5", "Invalid entry in the 'Overall Length' Box."},  // two points typed
      {s.txtAddCut, "12", "Please enter a length Greater than zero in the 'Overall Length' box."},
  };
  for (const auto& c : cases) {
    s.txtOAL->clear();
    op.enter(c.box, c.typed);
    EXPECT_EQ(toast(), c.toast) << c.typed;
    toastGone();
    EXPECT_EQ(toast(), "");
  }
  // The overall length accepted: the load position follows it by the load offset.
  op.enter(s.txtOAL, "1\b100");
  EXPECT_EQ(toast(), "");
  EXPECT_EQ(s.txtLoadPos->text(), "102.000");
  EXPECT_EQ(s.PusherActiveField(), AutoPusherApi::kAddCutField);
  EXPECT_TRUE(s.cmdSave->isEnabled());
  const Case after[] = {
      {s.txtLoadPos, "99", "Invalid entry in the 'Load Position' Box."},
      {s.txtQty, "0", "Invalid entry in the 'Add Cut Quantity' Box."},
      {s.txtAddCut, ".", "Invalid entry in the 'Add Cut Length' Box."},
  };
  s.txtAddCut->setText("10");
  for (const auto& c : after) {
    c.box->clear();
    op.enter(c.box, c.typed);
    EXPECT_EQ(toast(), c.toast) << c.typed;
    toastGone();
  }
  s.txtQty->setText("1");
  s.txtLoadPos->setText("102");
  s.txtAddCut->clear();
  op.enter(s.txtAddCut, "30");
  op.type(s.txtCut[0], "0");  // 300, longer than the bar
  click(&s, "cmdEnter");
  EXPECT_EQ(toast(), "Invalid entry in the 'Cut Length' Box.");
}

TEST_F(AutoPusherTest, AddingCutsKeepsToFortyTheQuantityAndTheStockLeft) {
  frmAutoPusher& s = screen();
  op.bar("119", {});
  // 38 rows of 1 inch, then 3 more refused whole.
  s.txtQty->setText("38");
  op.enter(s.txtAddCut, "1");
  EXPECT_EQ(s.PusherCutCount(), 38);
  EXPECT_EQ(s.txtQty->text(), "1");
  EXPECT_EQ(s.txtAddCut->text(), "");
  s.txtQty->setText("3");
  op.enter(s.txtAddCut, "1");
  EXPECT_EQ(toast(), "The software can only hold 40 total cuts.");
  EXPECT_EQ(s.PusherCutCount(), 38);
  EXPECT_EQ(s.txtAddCut->text(), "1");  // a refusal leaves the boxes as typed
  std::cout << screenshot(&s, "tsst_frmAutoPusher_38_cuts.png") << "\n";
  toastGone();
  s.txtAddCut->clear();

  // Fractional quantities: 2.5 adds 2 (banker's rounding), 0.4 none, the boxes reset.
  boxes.answer(MsgResult::No);  // unsaved: not saved first
  click(&s, "cmdCreateNew");
  op.bar("100", {});
  s.txtQty->setText("2.5");
  op.enter(s.txtAddCut, "10");
  EXPECT_EQ(rows(), (Lines{"10", "10"}));
  s.txtQty->setText("0.4");
  op.enter(s.txtAddCut, "10");
  EXPECT_EQ(s.PusherCutCount(), 2);
  EXPECT_EQ(s.txtQty->text(), "1");

  // Not enough stock: 100 less 2 of low limit holds 5 more of 15.125 after the two of 10.125.
  s.txtQty->setText("6");
  op.enter(s.txtAddCut, "15");
  EXPECT_EQ(s.PusherCutCount(), 7);
  EXPECT_EQ(toast(), "Not enough stock left to add this part.");
  EXPECT_EQ(s.txtQty->text(), "1");
  EXPECT_EQ(text(s.lblRemaining), "2.125\"");
  EXPECT_FALSE(s.BarHasErrors());
}

TEST_F(AutoPusherTest, TheStrokeAndTheFitStopLoadAndSave) {
  frmAutoPusher& s = screen();
  op.bar("121", {});
  EXPECT_EQ(toast(), "The OAL is greater than the capacity of the TalaStop.");
  EXPECT_TRUE(s.BarHasErrors());
  toastGone();
  op.bar("120", {"50", "60"});
  EXPECT_FALSE(s.BarHasErrors());
  EXPECT_TRUE(s.txtCut[1]->isVisibleTo(&s));
  // A row made longer than the bar holds: the toast, the blinking marker; LOAD and SAVE refuse.
  s.txtCut[1]->setText("68");
  op.enter(s.txtCut[1], "");
  EXPECT_EQ(toast(), "The Bar's Overall Length is too short for this many cut-lengths.");
  EXPECT_TRUE(s.BarHasErrors());
  EXPECT_TRUE(s.lblBoardErrors->isVisibleTo(&s));
  clock.advance(200);
  EXPECT_FALSE(s.lblBoardErrors->isVisibleTo(&s));
  clock.advance(200);
  EXPECT_TRUE(s.lblBoardErrors->isVisibleTo(&s));
  std::cout << screenshot(&s, "tsst_frmAutoPusher_error.png") << "\n";
  toastGone();
  click(&s, "cmdGo");
  EXPECT_EQ(toast(), "The bar has errors.  Please fix.");
  toastGone();
  EXPECT_FALSE(s.cmdSave_Click());
  EXPECT_EQ(toast(), "The bar has errors.  Please fix.");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "RunPusherBoard:120"), 0);
  // Shortened to fit exactly (120 - 50.125 - 67.875 - 2 = 0).
  s.txtCut[1]->setText("67.75");
  op.enter(s.txtCut[1], "");
  EXPECT_FALSE(s.BarHasErrors());
  EXPECT_EQ(text(s.lblRemaining), "0.000\"");
  clock.advance(400);
  EXPECT_FALSE(s.lblBoardErrors->isVisibleTo(&s));
  EXPECT_FALSE(s.tmrBoardErrors.enabled());
}

TEST_F(AutoPusherTest, LoadChecksTheLengthsWithItsToastsAndNeedsACut) {
  frmAutoPusher& s = screen();
  settings().setLoLimit(0, 0);
  // No cuts: nothing happens and nothing is said.
  op.bar("10", {});
  click(&s, "cmdGo");
  EXPECT_EQ(toast(), "");
  const struct {
    const char* oal;
    const char* load;
    const char* toast;
  } cases[] = {{"1", "5", "OAL is not valid. "},
               {"10", "1", "Load Pos. is not valid."},
               {"10", "9.99", "LOAD POSITION CANNOT BE LESS THAN THE OAL."}};
  for (const auto& c : cases) {
    s.txtOAL->setText(c.oal);
    s.txtLoadPos->setText(c.load);
    s.txtCut[0]->setText("0.5");
    if (s.PusherCutCount() == 0) op.enter(s.txtAddCut, "0.5");
    s.RedrawCuts();
    click(&s, "cmdGo");
    EXPECT_EQ(toast(), c.toast) << c.oal << " " << c.load;
    toastGone();
  }
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.rfind("RunPusherBoard", 0) == 0; }),
            0);
  EXPECT_NE(station->runs().runSource(), RunSource::AutoPusher);
}

TEST_F(AutoPusherTest, MoveToLowLimitAndMainScreen) {
  frmAutoPusher& s = screen();
  recordDrive();
  click(&s, "cmdPushout");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "MoveToLowLimit"), 1);
  click(&s, "cmdExit");
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(station->screens().at(screen::frmMain).Visible());
}

// The bar is drawn in the drawing area as the frame's size scales it: at 1024x768 and at
// 1280x1024 the rows of both columns stand beside the strip, the unusable end's caption across
// it, everything inside the area; in both languages.
TEST_F(AutoPusherTest, TheBarIsDrawnInTheScaledDrawingAreaAtBothFrameSizes) {
  frmAutoPusher& s = screen();
  op.bar("119", {});
  s.txtQty->setText("25");
  op.enter(s.txtAddCut, "2");
  ASSERT_EQ(s.PusherCutCount(), 25);
  ParentForm& frame = station->parentForm();
  frame.show();
  for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
    for (bool english : {true, false}) {
      SCOPED_TRACE(std::to_string(size.width()) + (english ? " en" : " es"));
      english ? apis().shell->SetEnglish() : apis().shell->SetSpanish();
      ui::setGeometryTw(&frame, {0, 0, size.width() * 15.0, size.height() * 15.0});
      frame.setPlacedSize(size.width() * 15.0, size.height() * 15.0);
      s.Display();
      QApplication::processEvents();
      const QRect area = s.findChild<QWidget*>("Picture2")->rect();
      const QRect strip = s.findChild<QWidget*>("Picture1")->geometry();
      EXPECT_TRUE(area.contains(strip));
      for (int i = 0; i < s.PusherCutCount(); ++i) {
        const QRect box = s.txtCut[static_cast<size_t>(i)]->geometry();
        const QRect label = s.cmdLbl[static_cast<size_t>(i)]->geometry();
        EXPECT_TRUE(area.contains(box) && area.contains(label)) << i;
        if (i < 20)
          EXPECT_LE(box.right(), strip.left()) << i;
        else
          EXPECT_GE(box.left(), strip.right()) << i;
      }
      const QRect unusable = s.lblPicUnusable->geometry();
      EXPECT_TRUE(area.contains(unusable));
      EXPECT_LE(unusable.left(), strip.left());
      EXPECT_GE(unusable.right(), strip.right());
      ExpectCaptionsFit(&s, "tsst_frmAutoPusher_bar_" + std::to_string(size.width()) +
                                (english ? "_en" : "_es") + ".png");
    }
  }
  apis().shell->SetEnglish();
}

TEST_F(AutoPusherTest, TheUnusableEndIsTheLowLimitOrTheClampOffset) {
  frmAutoPusher& s = screen();
  settings().setInBoardClampPosition(5);
  const struct {
    int io;
    const char* caption;
  } cases[] = {{0, "Home Offset/LL (2.000\")"}, {1, "Home Offset/LL (2.000\")"},
               {2, "Clamp Offset (5.000\")"}, {4, "Clamp Offset (5.000\")"}};
  for (const auto& c : cases) {
    settings().setIOOption(c.io);
    s.RedrawCuts();
    s.txtOAL->setText("100");
    s.RedrawCuts();
    EXPECT_EQ(text(s.lblPicUnusable), c.caption) << c.io;
    EXPECT_TRUE(s.lblPicUnusable->isVisibleTo(&s));
  }
  EXPECT_EQ(text(s.lblRemaining), "95.000\"");
}

TEST_F(AutoPusherTest, CreateNewAndOpenAskToSaveAnUnsavedProgram) {
  frmAutoPusher& s = screen();
  for (const MsgResult answer : {MsgResult::Cancel, MsgResult::No}) {
    op.bar("100", {"10"});
    ASSERT_TRUE(s.cmdSave->isEnabled());
    boxes.answer(answer);
    click(&s, "cmdCreateNew");
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text,
              "Current Program is not Saved.  Would you like to Save it?");
    EXPECT_EQ(boxes.shown().back().title, std::optional<std::string>("Save?"));
    if (answer == MsgResult::Cancel) {
      EXPECT_EQ(s.PusherCutCount(), 1);
      EXPECT_EQ(s.PusherActiveField(), AutoPusherApi::kAddCutField);
    } else {
      EXPECT_EQ(s.PusherCutCount(), 0);
      EXPECT_EQ(s.txtOAL->text(), "");
      EXPECT_FALSE(s.cmdSave->isEnabled());
      EXPECT_EQ(s.PusherActiveField(), AutoPusherApi::kOverallLengthField);
    }
  }
  // OPEN's prompt cancelled: no dialog.
  op.bar("100", {"10"});
  boxes.answer(MsgResult::Cancel);
  click(&s, "cmdOpen");
  EXPECT_TRUE(files.shown().empty());
  EXPECT_EQ(s.PusherCutCount(), 1);
  boxes.answer(MsgResult::No);
  click(&s, "cmdCreateNew");
  // Yes saves first, then opens: the program saved is the one shown before.
  op.bar("96", {"24"});
  boxes.answer(MsgResult::Yes);
  files.choose((home() / "C" / "Cutlists" / "First.csv").string());  // the save dialog
  files.choose((home() / "C" / "Cutlists" / "First.csv").string());  // then OPEN's
  Timer answer(50, [&] {
    answer.setEnabled(false);
    keyboard().Text1->setText("First");
    click(&keyboard(), "Command54");
  });
  answer.setEnabled(true);
  click(&s, "cmdOpen");
  ASSERT_EQ(files.saves().size(), 1u);
  EXPECT_EQ(files.saves()[0].title, "Select a folder to save file in.");
  EXPECT_EQ(files.saves()[0].fileName, "First.csv");
  ASSERT_EQ(files.shown().size(), 1u);
  EXPECT_EQ(files.shown()[0].title, "Select a File to Open.");
  EXPECT_EQ(files.shown()[0].filter, "Comma Seperated Files (*.CSV)|*.csv");
  EXPECT_EQ(files.shown()[0].initialFolder, "C:\\Cutlists\\");
  EXPECT_EQ(text(s.lblFileName), "C:\\Cutlists\\First.csv");
  EXPECT_EQ(rows(), (Lines{"24"}));
  EXPECT_FALSE(s.cmdSave->isEnabled());
  EXPECT_TRUE(s.shpLoad->isVisibleTo(&s));
  EXPECT_FALSE(s.shpGo->isVisibleTo(&s));
}

// An unsaved program, CREATE NEW or OPEN pressed, the prompt answered Yes and the name given on
// the keyboard: the save dialog stands when the E-stop is pressed. Its closing is no answer of the
// operator's: the program stays as typed and unsaved, no file is written, no file is opened, and
// the next press asks again.
TEST_F(AutoPusherTest, AnEStopClosingTheSaveDialogKeepsTheUnsavedProgram) {
  frmAutoPusher& s = screen();
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  setFileDialogs(nullptr);  // the station's own dialogs
  station->parentForm().show();  // pressed where they show
  for (const char* button : {"cmdCreateNew", "cmdOpen"}) {
    SCOPED_TRACE(button);
    op.bar("100", {"10"});
    ASSERT_EQ(rows(), (Lines{"10"}));
    boxes.answer(MsgResult::Yes);
    Timer name(50, [&] {
      name.setEnabled(false);
      keyboard().Text1->setText("Kept");
      pressAt(keyboard().control("Command54"));
    });
    name.setEnabled(true);
    // A file dialog after the stop (OPEN's) is noted and closed, so that the press returns.
    bool brokenOff = false, openedAfter = false;
    QTimer after;
    after.setInterval(10);
    QObject::connect(&after, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal->objectName() != "FileDialog") return;
      openedAfter = true;
      modal->close();
    });
    AtTheFileDialog([&](QWidget* dialog) {
      EXPECT_EQ(dialog->findChild<QLineEdit*>("txtFileName")->text(), "Kept.csv");
      eStop.DisplayEStop();
      brokenOff = !dialog->isVisible();
      after.start();
    });
    pressAt(s.control(button));
    EXPECT_TRUE(brokenOff);
    EXPECT_FALSE(openedAfter);
    EXPECT_EQ(rows(), (Lines{"10"}));
    EXPECT_EQ(s.txtOAL->text().toStdString(), "100");
    EXPECT_TRUE(s.cmdSave->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(home() / "C" / "Cutlists" / "Kept.csv"));
    eStop.Hide();
    // Asked again.
    const size_t asked = boxes.shown().size();
    boxes.answer(MsgResult::Cancel);
    pressAt(s.control(button));
    ASSERT_EQ(boxes.shown().size(), asked + 1);
    EXPECT_EQ(boxes.shown().back().text,
              "Current Program is not Saved.  Would you like to Save it?");
    EXPECT_EQ(rows(), (Lines{"10"}));
    boxes.answer(MsgResult::No);
    pressAt(s.control("cmdCreateNew"));
  }
}

TEST_F(AutoPusherTest, AProgramIsSavedInItsFormatAndOpensBackWhole) {
  frmAutoPusher& s = screen();
  settings().setDriveStroke(0, 200);
  op.bar("144", {"30.25", "12"});
  s.txtTrim->setText("0.5");
  s.SetCutLabels(0, {"Rail", "", "Oak", "A1"});
  s.SetCutLabels(1, {"Stile, left", "6\" wide", "", ""});
  click(&s, "chkPrint");
  s.chkReload->setChecked(true);
  // Cancelled in the keyboard, then in the dialog: nothing saved, nothing changed.
  EXPECT_FALSE(save("", ""));
  EXPECT_FALSE(save("Door", ""));
  EXPECT_TRUE(s.cmdSave->isEnabled());
  EXPECT_EQ(text(s.lblFileName), "");
  ASSERT_TRUE(save("Door", (home() / "C" / "Cutlists" / "Bars" / "Door.csv").string()) == false);
  // (the folder does not exist: the red box says the file could not be written)
  EXPECT_TRUE(s.cmdSave->isEnabled());
  ASSERT_TRUE(fs::makeFolder("C:\\Cutlists\\Bars"));
  ASSERT_TRUE(save("Door", (home() / "C" / "Cutlists" / "Bars" / "Door.csv").string()));
  EXPECT_EQ(text(s.lblFileName), "C:\\Cutlists\\Bars\\Door.csv");
  EXPECT_FALSE(s.cmdSave->isEnabled());
  EXPECT_EQ(fileBytes("C:\\Cutlists\\Bars\\Door.csv"),
            "\"144\",\"146.000\",1,0,1\r\n"
            "\"0.5\",\"0\",\"0\",\"0\",\"0\"\r\n"
            "\"30.25\",\"Rail\",\"\",\"Oak\",\"A1\"\r\n"
            "\"12\",\"Stile, left\",\"6\"\" wide\",\"\",\"\"\r\n");
  std::cout << screenshot(&s, "tsst_frmAutoPusher_program.png") << "\n";

  // Opened back over another program: every field, flag and label.
  click(&s, "cmdCreateNew");
  click(&s, "chkPrint");
  s.chkReload->setChecked(false);
  s.chkAuto->setChecked(true);
  files.choose((home() / "C" / "Cutlists" / "Bars" / "Door.csv").string());
  boxes.answer(MsgResult::No);  // unsaved (Print Labels cleared): not saved first
  click(&s, "cmdOpen");
  EXPECT_EQ(files.shown().back().initialFolder, "C:\\Cutlists\\Bars\\");
  EXPECT_EQ(s.txtOAL->text(), "144");
  EXPECT_EQ(s.txtLoadPos->text(), "146.000");
  EXPECT_EQ(s.txtTrim->text(), "0.5");
  EXPECT_TRUE(s.chkPrint->isChecked());
  EXPECT_FALSE(s.chkAuto->isChecked());
  EXPECT_TRUE(s.chkReload->isChecked());
  EXPECT_EQ(rows(), (Lines{"30.25", "12"}));
  EXPECT_EQ(s.CutLabels(1), (PusherCutLabels{"Stile, left", "6\" wide", "", ""}));
  EXPECT_EQ(s.CutLabels(0), (PusherCutLabels{"Rail", "", "Oak", "A1"}));
  EXPECT_FALSE(s.cmdSave->isEnabled());
}

TEST_F(AutoPusherTest, AFileThatIsNotAWholeProgramLeavesThePreviousOne) {
  frmAutoPusher& s = screen();
  writeText(home() / "C" / "Cutlists" / "Good.csv",
            "\"96\",\"98\",0,0,0\r\n\"0\",\"0\",\"0\",\"0\",\"0\"\r\n"
            "\"24\",\"Shelf 24\" long\",\"\",\"\",\"\"\r\n");  // an older file's raw inch mark
  std::string many = "\"100\",\"102\",0,0,0\r\n\"0\",\"0\",\"0\",\"0\",\"0\"\r\n";
  for (int i = 0; i < 41; ++i) many += "\"1\",\"\",\"\",\"\",\"\"\r\n";
  writeText(home() / "C" / "Other" / "Many.csv", many);
  writeText(home() / "C" / "Other" / "Cut.csv", "\"100\",\"102\",0,0,0\r\n\"0\",\"0\"");
  files.choose((home() / "C" / "Cutlists" / "Good.csv").string());
  click(&s, "cmdOpen");
  ASSERT_EQ(rows(), (Lines{"24"}));
  EXPECT_EQ(s.CutLabels(0)[0], "Shelf 24 long");
  for (const char* bad : {"Many.csv", "Cut.csv"}) {
    files.choose((home() / "C" / "Other" / bad).string());
    click(&s, "cmdOpen");
    EXPECT_EQ(toast(), "The file could not be read as a bar program.") << bad;
    EXPECT_EQ(rows(), (Lines{"24"}));
    EXPECT_EQ(s.txtOAL->text(), "96");
    EXPECT_EQ(text(s.lblFileName), "C:\\Cutlists\\Good.csv");
    EXPECT_FALSE(s.cmdSave->isEnabled());
    EXPECT_FALSE(s.shpLoad->isVisibleTo(&s));
    EXPECT_EQ(files.shown().back().initialFolder, "C:\\Cutlists\\");
    toastGone();
  }
}

TEST_F(AutoPusherTest, ACutAddedAfterCreateNewOrDeleteHasNoOldLabels) {
  frmAutoPusher& s = screen();
  op.bar("100", {"10", "20", "30"});
  s.SetCutLabels(0, {"A", "", "", ""});
  s.SetCutLabels(1, {"B", "", "", ""});
  s.SetCutLabels(2, {"C", "", "", ""});
  // DELETE the middle row: the rows after it move up with their labels.
  QTest::mouseClick(s.txtCut[1], Qt::LeftButton);
  click(&s, "cmdDelete");
  EXPECT_EQ(rows(), (Lines{"10", "30"}));
  EXPECT_EQ(s.CutLabels(1)[0], "C");
  op.enter(s.txtAddCut, "5");
  EXPECT_EQ(s.CutLabels(2), PusherCutLabels{});
  // DELETE with the add-cut box selected does nothing.
  click(&s, "cmdDelete");
  EXPECT_EQ(s.PusherCutCount(), 3);
  boxes.answer(MsgResult::No);
  click(&s, "cmdCreateNew");
  op.bar("100", {"7"});
  EXPECT_EQ(s.CutLabels(0), PusherCutLabels{});
}

TEST_F(AutoPusherTest, TheLabelKeyboardEditsACutRowOfTheScreen) {
  frmAutoPusher& s = screen();
  op.bar("100", {"12.5", "20"});
  s.cmdSave->setEnabled(false);
  click(s.cmdLbl[1]->parentWidget(), "cmdLbl_1");
  auto& designer =
      *station->screens().get<keyboards::frmLabelDesigner>(screen::frmLabelDesigner);
  ASSERT_TRUE(designer.Visible());
  designer.Text1[0]->setText("Stile");
  click(&designer, "Command57");  // "<-- Insert Length" reads the row's box
  click(&designer, "Command54");
  EXPECT_EQ(s.CutLabels(1)[0], "StileLength = 20.000");
  EXPECT_TRUE(s.cmdSave->isEnabled());
  EXPECT_EQ(s.PusherActiveField(), AutoPusherApi::kOverallLengthField);
  EXPECT_TRUE(s.Visible());
}

TEST_F(AutoPusherTest, TheSettingsReadTheTrimAndLoadOffsetOfTheAutoPusher) {
  frmAutoPusher& s = screen();
  op.bar("100", {});
  s.txtTrim->setText("0.75");
  s.txtLoadPos->setText("103.5");
  station->runs().setRunSource(RunSource::CutList);
  settings().setStartTrimIn(0.25);
  EXPECT_EQ(settings().StartTrimIn(station->runs().runSource()), 0.25);
  EXPECT_EQ(settings().LoadPositionOffset(station->runs().runSource()), 2);
  station->runs().setRunSource(RunSource::AutoPusher);
  EXPECT_EQ(settings().StartTrimIn(station->runs().runSource()), 0.75);
  EXPECT_EQ(settings().LoadPositionOffset(station->runs().runSource()), 3.5);
  // The stacked count: "-" never below 1.
  click(&s, "cmdStackPlus");
  click(&s, "cmdStackPlus");
  EXPECT_EQ(s.GetStackedQty(), 3);
  for (int i = 0; i < 4; ++i) click(&s, "cmdStackMinus");
  EXPECT_EQ(text(s.lblStacked), "1");
}

// ---- LOAD over the drive simulator ----

class AutoPusherRunTest : public PusherSimTest<GroupingCutList>,
                          public ::testing::WithParamInterface<DriveSpeed> {
 protected:
  void SetUp() override {
    fastDrive = GetParam() == DriveSpeed::Fast;
    DriveLinkTest::SetUp();
    portsLeadNowhere();
    services().units.useForTests(3466, 3466);  // inches, 3466 counts to the inch
    pusherMachine(settings());
    settings().setDriveStroke(0, 47);
    settings().setIOOption(0);
    settings().setAutoPusherBitmap((fs::programFolder() / "Alum.bmp").string());
    realTimePauses();
    driveOnPty();
    station->parentForm().resize(1024, 768);
  }
  frmAutoPusher& screen() {
    return *station->screens().get<frmAutoPusher>(screen::frmAutoPusher);
  }
  frmPusherBoardRun& runScreen() {
    return *station->screens().get<frmPusherBoardRun>(screen::frmPusherBoardRun);
  }
  // The bar loaded: GO of the automatic run offered.
  bool loaded() {
    return clock.pumpUntil([this] { return runScreen().cmdGoAutoRun->isEnabled(); }, 60000);
  }
};

TSST_AT_BOTH_DRIVE_SPEEDS(AutoPusherRunTest);

// The same bar at either speed of the drive (a fast one is at each stop before its send
// returns).
TEST_P(AutoPusherRunTest, LoadRunsTheBarCountsItsPiecesAndLoadsTheNext) {
  frmAutoPusher& s = screen();
  // The main screen's auto pusher button.
  station->runs().setRunSource(RunSource::AutoPusher);
  ApisOf(*station).autoPusher->Display();
  ASSERT_TRUE(s.Visible());
  Operator op([&s]() -> frmAutoPusher& { return s; });
  op.bar("36", {"10", "10", "7"});
  s.txtLoadPos->setText("38");
  s.SetCutLabels(0, {"Rail", "", "", ""});
  s.SetCutLabels(1, {"Rail", "", "", ""});
  click(&s, "cmdStackPlus");  // two bars stacked
  click(&s, "chkAuto");
  std::cout << screenshot(&s, "tsst_frmAutoPusher_loaded.png") << "\n";

  const std::size_t mark = driveSim.receivedLines().size();
  click(&s, "cmdGo");
  EXPECT_EQ(station->runs().runSource(), RunSource::AutoPusher);
  ASSERT_TRUE(flags().boardActive());
  EXPECT_EQ(defects().barParts().size(), 3u);
  frmPusherBoardRun& run = runScreen();
  ASSERT_TRUE(run.Visible());
  EXPECT_TRUE(ApisOf(*station).cutListRun->AutoRunActive());
  // LOAD OUT was pressed: the load speed and the move to the load position of 38.
  EXPECT_TRUE(flags().autoRunMode());
  ASSERT_TRUE(loaded());
  // The load move reported: LOAD OUT gives way to GO.
  EXPECT_TRUE(run.cmdLoadOutAutoRun->isHidden());
  EXPECT_EQ(Lines(driveSim.receivedLines().begin() + static_cast<long>(mark),
                  driveSim.receivedLines().begin() + static_cast<long>(mark) + 2),
            (Lines{"Vm=27728", "A6=" + std::to_string(38 * 3466)}));
  EXPECT_EQ(text(run.lblAPInfo), "Load 2 Stock Pieces.");
  std::cout << screenshot(&run, "tsst_frmPusherBoardRun_auto_pusher_loaded.png") << "\n";
  // GO: the bar runs by itself to its end.
  click(&run, "cmdGoAutoRun");
  ASSERT_TRUE(clock.pumpUntil([this] { return !flags().boardActive(); }, 120000));
  // The run screen hid itself; the pieces counted by the stacked count.
  EXPECT_FALSE(run.Visible());
  const std::string history = readText(fs::mapPathOrInvalid("C:\\Data\\AutoPusherHistory.txt"));
  EXPECT_EQ(history.size(), std::string("Rail,4\r\n7\",2\r\n").size());
  EXPECT_NE(history.find("Rail,4\r\n"), std::string::npos);
  EXPECT_NE(history.find("7\",2\r\n"), std::string::npos);
  ASSERT_EQ(s.List1->count(), 2);
  EXPECT_TRUE(!s.List1->findItems("Rail\t4", Qt::MatchExactly).isEmpty());

  // Auto Load: the next bar 500 ms after the run completed.
  EXPECT_TRUE(s.tmrAutoRun.enabled());
  clock.advance(400);
  EXPECT_FALSE(flags().boardActive());
  clock.advance(150);
  EXPECT_FALSE(s.tmrAutoRun.enabled());
  ASSERT_TRUE(flags().boardActive());
  ASSERT_TRUE(run.Visible());
  station->runs().CancelAllRuns();
  station->notices().redBox().Hide();

  // Zero: asked, then the counter empty and its file too.
  boxes.answer(MsgResult::Yes);
  click(s.Frame2, "cmdClear");
  EXPECT_EQ(boxes.shown().back().text, "Are you sure you want to clear the Part Counter?");
  EXPECT_EQ(s.List1->count(), 0);
  EXPECT_EQ(readText(fs::mapPathOrInvalid("C:\\Data\\AutoPusherHistory.txt")), "");
}

// ---- The batch screen's board over the drive simulator ----

// USE LENGTH & LOAD on the batch screen at either speed of the drive: the stock loaded, GO, the
// board run to its end and its pieces counted on the batch screen.
class BatchBoardRoadTest : public AutoPusherRunTest {};
TSST_AT_BOTH_DRIVE_SPEEDS(BatchBoardRoadTest);

TEST_P(BatchBoardRoadTest, UseLengthAndLoadRunsTheBoardToItsEnd) {
  settings().setBatchScreenPassword("");
  const auto folder = home() / "C" / "Batch Parts";
  std::filesystem::create_directories(folder);
  writeText(folder / "A.txt", "[DETAILS]\r\nCutLength=10\r\nMillLengthPartNo=OAK\r\n");
  auto& batch = *station->screens().get<work_orders::frmBatchScreen>(screen::frmBatchScreen);
  batch.Display();
  ASSERT_TRUE(batch.Visible());
  QListWidget* parts = batch.control<QListWidget>("WorkFilesListBox");
  ASSERT_EQ(parts->count(), 1);
  QTest::mouseClick(parts->viewport(), Qt::LeftButton, {},
                    parts->visualItemRect(parts->item(0)).center());
  QCoreApplication::processEvents();  // the release shows the part
  ASSERT_EQ(text(batch.control("lblCutLength")), "10");
  batch.control<QCheckBox>("chkAutoUseLast")->setChecked(false);
  batch.UseStockLength(36);  // as the LOAD keypad sets it

  click(&batch, "cmdUseLast");
  EXPECT_EQ(station->runs().runSource(), RunSource::Batch);
  ASSERT_TRUE(flags().boardActive());
  // Five pieces of 10 asked of the stock of 36; three fit the bar.
  EXPECT_EQ(defects().barParts().size(), 5u);
  frmPusherBoardRun& run = runScreen();
  ASSERT_TRUE(run.Visible());
  ASSERT_TRUE(loaded());
  EXPECT_TRUE(run.cmdLoadOutAutoRun->isHidden());
  click(&run, "cmdGoAutoRun");
  ASSERT_TRUE(clock.pumpUntil([this] { return !flags().boardActive(); }, 120000));
  // The three pieces cut on each of the five stacked bars.
  EXPECT_EQ(text(batch.control("lblCompleted")), "15");
  EXPECT_FALSE(flags().boardActive());
  EXPECT_FALSE(driveSim.moving());
}

}  // namespace
}  // namespace tsst::test
