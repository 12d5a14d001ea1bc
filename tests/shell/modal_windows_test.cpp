// The windows the station shows modal, each as its callers show it, over the main screen in the
// frame on the desktop: while one stands, the operator's press on the screen behind it changes
// nothing, and the window then takes the answer pressed on it. And the windows that tell of a
// fault of the machine, each coming in front of the home screen standing for a lost device.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/messages.h"
#include "cutlist_run/frm_manual_length.h"
#include "devices/inkjet_link.h"
#include "devices/remote_link.h"
#include "parts_processor/extras/frm_plp_process_files.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "pusher/frm_cq_auto_run_dialogs.h"
#include "pusher/frm_cq_motion_dialogs.h"
#include "shell/frm_entry.h"
#include "shell/frm_home.h"
#include "shell/frm_main.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"
#include "vadadevoru/reactions/alarm_screens.h"
#include "work_orders/frm_new_work_order.h"

namespace tsst::test {
namespace {

// The frame on the desktop and the main screen in it.
class MainScreenTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    ParentForm& frame = station->parentForm();
    frame.resize(1024, 768);
    frame.setPlacedSize(frame.Width(), frame.Height());
    frame.show();
    station->DisplayScreen(screen::frmMain);
    station->main().HideLoadingCover();
  }
  template <class T>
  T& screenOf(const char* name) {
    return *station->screens().get<T>(name);
  }
};

// The button a modal message box or dialog standing now shows for the answer.
QWidget* StandingBoxButton(QMessageBox::StandardButton which) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box ? box->button(which) : nullptr;
}
QWidget* StandingDialogButton(const char* name) {
  QWidget* dialog = QApplication::activeModalWidget();
  return dialog ? dialog->findChild<QPushButton*>(name) : nullptr;
}

class ModalWindowsTest : public MainScreenTest {
 protected:
  void SetUp() override {
    MainScreenTest::SetUp();
    // The station's own boxes and dialogs, as the operator sees them.
    setMessageBoxes(nullptr);
    setFileDialogs(nullptr);
  }
  void TearDown() override {
    setFileDialogs(&files);
    setMessageBoxes(&boxes);
    MainScreenTest::TearDown();
  }
  // What breaks the work off: the E-stop, the air lost, a start-up run.
  std::vector<std::pair<const char*, std::function<void()>>> breaks() {
    auto* eStop = &screenOf<frmEStop>(screen::frmEStop);
    return {{"the E-stop", [=] { eStop->DisplayEStop(); }},
            {"the air lost", [=] { eStop->DisplayAir(); }},
            {"a start-up run", [this] { station->parentForm().StartUp(); }}};
  }
  // The work-order entry's buttons that ask before an unsaved list goes, and their questions.
  static constexpr std::pair<const char*, const char*> kSaveQuestions[] = {
      {"cmdExit", "Save File before Exiting?"},
      {"cmdErase", "Save File before clearing list?"},
  };
  // A window the station shows modal over the work.
  struct Modal {
    const char* window;
    // Shows the window as its callers do and waits for its answer; what came back.
    std::function<std::string()> ask;
    // Where the operator answers it, once it stands.
    std::function<QWidget*()> answerButton;
    std::string answer;
    // Its answer when it is closed from outside, as its close box closes it; none for a question
    // only the operator answers, which stays standing for that answer.
    std::optional<std::string> closed;
  };
  // Each, as its callers show it.
  std::vector<Modal> modalWindows() {
    auto* entry = &screenOf<frmEntry>(screen::frmEntry);
    auto* keypad = &screenOf<cutlist_run::frmManualLength>(screen::frmManualLength);
    auto* baseName = &screenOf<parts_processor::frmPLPBaseFileName>(screen::frmPLPBaseFileName);
    auto* cutQuestion = &screenOf<frmCqConfirmCutAfterCancel>(screen::frmCqConfirmCutAfterCancel);
    return {
        {"the entry dialog",
         [=, this] {
           EntryRequest request;
           request.prompt = "Enter the desired Trim Cut.";
           return std::to_string(apis().shell->Entry(request).result);
         },
         [=] { return entry->cmdCancel; }, std::to_string(-1.0), std::to_string(-1.0)},
        {"the run's length keypad",
         [=] { return std::to_string(keypad->Ask("Enter the Length of the Bar.", "96")); },
         [=] { return keypad->cmdEnter; }, std::to_string(96.0), std::to_string(-1.0)},
        {"a screen's question",
         [] {
           return std::to_string(static_cast<int>(
               MsgBox("Save File before Exiting?", MsgButtons::YesNo)));
         },
         [] { return StandingBoxButton(QMessageBox::No); },
         std::to_string(static_cast<int>(MsgResult::No)),
         std::to_string(static_cast<int>(MsgResult::No))},
        {"the file-open dialog",
         [] { return OpenFileDialog({"Work Orders|*.csv", "Open", "C:\\"}).value_or("cancelled"); },
         [] { return StandingDialogButton("cmdCancel"); }, "cancelled", "cancelled"},
        {"the save dialog, where the operator's Cancel goes on unsaved",
         [] {
           const SaveAnswer answer = SaveFileDialogAnswer({"Work Orders|*.csv", "Save", "C:\\"});
           return answer.brokenOff ? "broken off" : answer.path.value_or("cancelled");
         },
         [] { return StandingDialogButton("cmdCancel"); }, "cancelled", "broken off"},
        {"the processor's base file name dialog",
         [=] { return baseName->Ask().value_or("cancelled"); },
         [=] { return baseName->cmdCancel; }, "cancelled", "cancelled"},
        {"a question whose answer would throw away what was typed",
         [] {
           MsgRequest request;
           request.text = "Save File before Exiting?";
           request.buttons = MsgButtons::YesNo;
           request.notAnsweredOnBreakOff = true;
           return std::to_string(static_cast<int>(ShowMsgBox(request)));
         },
         [] { return StandingBoxButton(QMessageBox::Yes); },
         std::to_string(static_cast<int>(MsgResult::Yes)),
         std::to_string(static_cast<int>(MsgResult::Cancel))},
        {"the run's \"Cancel Run\" question",
         [=] { return std::string(cutQuestion->Ask() ? "sawn" : "not sawn"); },
         [=] { return cutQuestion->cmdSawDone; }, "sawn", std::nullopt},
    };
  }
};

TEST_F(ModalWindowsTest, APressBehindAModalWindowChangesNothing) {
  QWidget* spanish = station->main().control("imgLang", 1);
  for (const Modal& r : modalWindows()) {
    SCOPED_TRACE(r.window);
    bool stood = false;
    QTimer::singleShot(0, [&] {
      QWidget* answer = r.answerButton();
      ASSERT_NE(answer, nullptr);
      stood = answer->isVisible();
      // The main screen's "Español" still shows beside the window; pressed, it changes nothing.
      EXPECT_EQ(QApplication::widgetAt(spanish->mapToGlobal(spanish->rect().center())), spanish);
      pressAt(spanish);
      EXPECT_TRUE(station->shellState().english().get());
      EXPECT_TRUE(answer->isVisible());
      pressAt(answer);
    });
    EXPECT_EQ(r.ask(), r.answer);
    EXPECT_TRUE(stood);
    // Nothing stands any more: the main screen takes the presses again.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    station->SetEnglish();
  }
  pressAt(spanish);
  EXPECT_FALSE(station->shellState().english().get());
}

// The E-stop (or the air lost) breaks off the work a window stands over, and so does a start-up
// run (after the E-stop's release, TRY AGAIN, an alarm's OK): the window is answered at once as
// its close box answers it, and goes, so that nothing pressed on it starts that work again before
// the station has started up and homed the stop again (the length keypad's ENTER loaded a board).
// A question whose answer would throw away what the operator typed is answered neither Yes nor
// No, and the run's question whether a part was sawn stays for the operator's own answer.
TEST_F(ModalWindowsTest, BreakingOffTheWorkAnswersEachAsItsCloseBoxDoes) {
  // The first start-up, which makes the settings file, its question answered.
  setMessageBoxes(&boxes);
  station->parentForm().StartUp();
  setMessageBoxes(nullptr);
  auto& eStop = screenOf<frmEStop>(screen::frmEStop);
  for (const auto& [what, breakOff] : breaks()) {
    for (const Modal& r : modalWindows()) {
      SCOPED_TRACE(std::string(what) + ", " + r.window);
      QTimer::singleShot(0, [&] {
        QWidget* answer = r.answerButton();
        ASSERT_NE(answer, nullptr);
        QWidget* standing = answer->window();
        breakOff();
        EXPECT_EQ(standing->isVisible(), !r.closed.has_value());
        // Still asking: answered by a press once the alarm is over.
        if (standing->isVisible()) {
          eStop.Hide();
          EXPECT_TRUE(answer->isVisible());
          pressAt(answer);
        }
      });
      EXPECT_EQ(r.ask(), r.closed.value_or(r.answer));
      // Nothing stands asking any more: only the E-stop takes the presses while it shows.
      EXPECT_EQ(QApplication::activeModalWidget(), eStop.Visible() ? eStop.window() : nullptr);
      eStop.Hide();
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
  }
}

// A work order typed on the entry screen and not saved, then "Return to Work Order Screen" or
// "Clear List": the question whether to save stands when the E-stop is pressed, the air goes or a
// start-up runs. None answers it for the operator: the list stays as typed (through the start-up
// that hides the screen, too), nothing is saved, and the next press asks again, so that the
// operator can still save it.
TEST_F(ModalWindowsTest, BreakingOffTheWorkKeepsAnUnsavedWorkOrder) {
  setMessageBoxes(&boxes);
  station->parentForm().StartUp();
  setMessageBoxes(nullptr);
  setFileDialogs(&files);
  auto& eStop = screenOf<frmEStop>(screen::frmEStop);
  auto& entry = screenOf<work_orders::frmNewWorkOrder>(screen::frmNewWorkOrder);
  auto* list = entry.control<QListWidget>("List1");
  int saved = 0;
  for (const auto& [what, breakOff] : breaks()) {
    for (const auto& [button, question] : kSaveQuestions) {
      SCOPED_TRACE(std::string(what) + ", " + question);
      station->DisplayScreen(screen::frmNewWorkOrder);
      ASSERT_EQ(list->count(), 0);
      for (const char* key : {"cmdNumber_2", "cmdNumber_4", "cmdAdd"}) pressAt(entry.control(key));
      ASSERT_EQ(list->count(), 1);
      bool asked = false;
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->text().toStdString() == question;
        breakOff();
        EXPECT_FALSE(box->isVisible());
      });
      pressAt(entry.control(button));
      EXPECT_TRUE(asked);
      eStop.Hide();
      // Shown again (the start-up hid it): the list as typed, and still not saved.
      station->DisplayScreen(screen::frmNewWorkOrder);
      ASSERT_EQ(list->count(), 1);
      EXPECT_EQ(list->item(0)->text().toStdString(), "24.000,1");
      // Asked again: Yes saves it.
      const auto file = home() / "C" / "Orders" / ("kept" + std::to_string(++saved) + ".csv");
      std::filesystem::create_directories(file.parent_path());
      files.choose(file.string());
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), question);
        pressAt(box->button(QMessageBox::Yes));
      });
      pressAt(entry.control(button));
      EXPECT_EQ(readText(file), "Line, Length, Qty,,,,,,,\r\n1,24.000,1,,,,,,,\r\n");
      if (entry.Visible()) pressAt(entry.control("cmdExit"));
      EXPECT_FALSE(entry.Visible());
    }
  }
}

// The same question answered Yes: the save dialog stands, a name typed in it, when the E-stop is
// pressed, the air goes or a start-up runs. Its closing is no answer of the operator's either:
// the screen is not left, the list not cleared, no file written, and the next press asks again and
// saves it. The operator's own Cancel there still goes on unsaved.
TEST_F(ModalWindowsTest, BreakingOffTheSaveDialogKeepsAnUnsavedWorkOrder) {
  setMessageBoxes(&boxes);
  station->parentForm().StartUp();
  setMessageBoxes(nullptr);
  auto& eStop = screenOf<frmEStop>(screen::frmEStop);
  auto& entry = screenOf<work_orders::frmNewWorkOrder>(screen::frmNewWorkOrder);
  ui::Screen& workOrder = station->screens().at(screen::frmWorkOrder);
  auto* list = entry.control<QListWidget>("List1");
  const std::filesystem::path folder = home() / "C" / "Cutlists";
  std::filesystem::create_directories(folder);
  const auto typeTheOrder = [&] {
    workOrder.Hide();  // shown again only by leaving the entry screen
    station->DisplayScreen(screen::frmNewWorkOrder);
    ASSERT_EQ(list->count(), 0);
    for (const char* key : {"cmdNumber_2", "cmdNumber_4", "cmdAdd"}) pressAt(entry.control(key));
    ASSERT_EQ(list->count(), 1);
  };
  // The press on button, its question answered Yes by a press, then drive in the save dialog
  // with name typed in it.
  const auto saveAs = [&](const char* button, const char* question, const std::string& name,
                          std::function<void(QWidget*)> drive) {
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text().toStdString(), question);
      AtTheFileDialog([&](QWidget* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtFileName"),
                         QString::fromStdString(name));
        drive(dialog);
      });
      pressAt(box->button(QMessageBox::Yes));
    });
    pressAt(entry.control(button));
  };
  int saved = 0;
  for (const auto& [what, breakOff] : breaks()) {
    for (const auto& [button, question] : kSaveQuestions) {
      SCOPED_TRACE(std::string(what) + ", " + question);
      typeTheOrder();
      const std::string name = "kept" + std::to_string(++saved) + ".csv";
      bool brokenOff = false;
      saveAs(button, question, name, [&](QWidget* dialog) {
        screenshotOfDesktop(&entry, "tsst-save-before-stop-" + std::to_string(saved) + ".png");
        breakOff();
        brokenOff = !dialog->isVisible();
      });
      EXPECT_TRUE(brokenOff);
      EXPECT_FALSE(std::filesystem::exists(folder / name));
      EXPECT_FALSE(workOrder.Visible());
      eStop.Hide();
      // Shown again (the start-up hid it): the list as typed, and still not saved.
      station->DisplayScreen(screen::frmNewWorkOrder);
      ASSERT_EQ(list->count(), 1);
      EXPECT_EQ(list->item(0)->text().toStdString(), "24.000,1");
      screenshotOfDesktop(&entry, "tsst-save-after-stop-" + std::to_string(saved) + ".png");
      // Asked again: Yes and Save save it.
      saveAs(button, question, name,
             [](QWidget* dialog) { pressAt(dialog->findChild<QPushButton*>("cmdOpen")); });
      EXPECT_EQ(readText(folder / name), "Line, Length, Qty,,,,,,,\r\n1,24.000,1,,,,,,,\r\n");
      EXPECT_EQ(list->count(), 0);
      if (entry.Visible()) pressAt(entry.control("cmdExit"));
      EXPECT_FALSE(entry.Visible());
    }
  }
  // The operator's own Cancel in the save dialog leaves the work order unsaved, as before.
  typeTheOrder();
  saveAs("cmdExit", "Save File before Exiting?", "dropped.csv",
         [](QWidget* dialog) { pressAt(dialog->findChild<QPushButton*>("cmdCancel")); });
  EXPECT_FALSE(std::filesystem::exists(folder / "dropped.csv"));
  EXPECT_FALSE(entry.Visible());
  EXPECT_TRUE(workOrder.Visible());
}

// The same, the station's boxes scripted.
class AlarmWindowsTest : public MainScreenTest {
 protected:
  // What the operator sees where the control is: the control itself, nothing in front of it.
  static bool seen(QWidget* control) {
    QWidget* there = QApplication::widgetAt(control->mapToGlobal(control->rect().center()));
    return there && (there == control || control->isAncestorOf(there));
  }
  // A window that tells of a fault of the machine, and how its callers show it.
  struct Alarm {
    const char* window;
    ui::Screen& screen;
    std::function<void()> show;
    QWidget* text;
  };
  std::vector<Alarm> alarms() {
    auto* error = &screenOf<frmError>(screen::frmError);
    auto* stall = &screenOf<frmStall>(screen::frmStall);
    auto* temp = &screenOf<frmTemp>(screen::frmTemp);
    auto* dead = &screenOf<frmMDDead>(screen::frmMDDead);
    auto* eStop = &screenOf<frmEStop>(screen::frmEStop);
    auto* index = &screenOf<frmIndexMsg>(screen::frmIndexMsg);
    auto* motion = &screenOf<frmCQMotionError>(screen::frmCQMotionError);
    auto* lockOut = &screenOf<frmCQMotionLockOut>(screen::frmCQMotionLockOut);
    auto* toolSafe = &screenOf<frmCQToolSafeError>(screen::frmCQToolSafeError);
    return {
        {"the drive's error", *error, [=] { error->Display(); }, error->Label1},
        {"the motor's stall", *stall, [=] { stall->Display(); }, stall->Label3},
        {"the over-temperature", *temp, [=] { temp->Display(); }, temp->Label1},
        {"the lost communication", *dead, [=] { dead->Display(); }, dead->Label1},
        {"the E-stop", *eStop, [=] { eStop->DisplayEStop(); }, eStop->Label1},
        {"the lost air", *eStop, [=] { eStop->DisplayAir(); }, eStop->Label1},
        {"the coupler-index warning", *index,
         [=] { index->ShowWarning("The coupler may have slipped."); }, index->Label1},
        {"the pusher run's stall", *motion, [=] { motion->Display(1); }, motion->Label1},
        {"the pusher run's stall on its way to the defect start", *motion,
         [=] { motion->Display(2); }, motion->Label1},
        {"the pusher run's lock-out", *lockOut, [=] { lockOut->Display(1); }, lockOut->Label1},
        {"the pusher run's tool-safe switch", *toolSafe, [=] { toolSafe->Display(1); },
         toolSafe->Label1},
        {"the autoloader out of material", *toolSafe, [=] { toolSafe->Display(5); },
         toolSafe->Label1},
    };
  }
};

// Every window that tells of a fault of the machine, shown as its callers show it while the home
// screen stands in front of every window for a lost device, comes in front of it at once: its
// text is seen before any press. Once it goes, the home screen is in front again.
TEST_F(AlarmWindowsTest, EachComesInFrontOfTheHomeScreenStandingForALostDevice) {
  frmHome& home = station->home();
  ParentForm& frame = station->parentForm();
  ForEachDesktopInEachLanguage(*station, [&](const std::string& at) {
    // The frame placed on this desktop as the start-up places it; the remote station goes.
    frame.LoadWindowPlacement();
    frame.setPlacedSize(frame.Width(), frame.Height());
    home.ShowPeerLost(HomeDevice::Remote, "REMOTE SERIAL - NOT ANSWERING");
    ASSERT_TRUE(home.StandsInFront());
    ASSERT_TRUE(seen(home.cmdRemoteSerial));
    int shown = 0;
    for (const Alarm& r : alarms()) {
      SCOPED_TRACE(r.window);
      ++shown;
      r.show();
      ASSERT_TRUE(r.screen.Visible());
      EXPECT_TRUE(r.screen.isAlarm());
      EXPECT_TRUE(seen(r.text));
      EXPECT_TRUE(home.StandsInFront());
      screenshotOfDesktop(&frame, "tsst_alarm_" + std::to_string(shown) + "_" +
                                      r.screen.name().toStdString() + "_over_the_home_screen_" +
                                      at + ".png");
      r.screen.Hide();
      EXPECT_TRUE(seen(home.cmdRemoteSerial));
    }
    // OK: back at the main screen.
    pressAt(home.Command1);
    EXPECT_FALSE(home.Visible());
  });
}

// Each window that tells of a fault of the machine, and the red box, holds the saw's red button
// as any window over the work does: pressed while it shows (the defect board's line is not held
// by the pendant's E-stop), the red button reaches nobody, where the cut-list run that owns it
// would load a board behind the E-stop; once the window is gone, it reaches the run again.
TEST_F(AlarmWindowsTest, EachHoldsTheRedButtonAsAWindowOverTheWorkDoes) {
  struct OwningCutList : CutListRunStandIn {
    bool OwnsRedButton() override { return true; }
    void GotRedButtonPress() override { ++presses; }
    int presses = 0;
  } cutList;
  apis().cutListRun.wire(cutList);
  frmMessage& red = station->notices().redBox();
  std::vector<Alarm> rows = alarms();
  rows.push_back({"the red box", red,
                  [&] { station->notices().ShowRedMessage("PLC Error #0004"); }, red.Label1});
  for (const Alarm& r : rows) {
    SCOPED_TRACE(r.window);
    r.show();
    ASSERT_TRUE(r.screen.Visible());
    EXPECT_TRUE(apis().shell->WindowOverWork());
    apis().defecting->ProcessDefectInput("KE", 5);
    EXPECT_EQ(cutList.presses, 0);
    r.screen.Hide();
    EXPECT_FALSE(apis().shell->WindowOverWork());
    apis().defecting->ProcessDefectInput("KE", 5);
    EXPECT_EQ(cutList.presses, 1);
    cutList.presses = 0;
  }
}

// The red box and the queued message wait for their OK in front of everything: shown before or
// after the home screen comes to stand in front of every window for a lost device, the one shown
// last takes the operator's press at its OK, every other window waiting meanwhile; once they are
// gone, the home screen's OK leads back to the work.
TEST_F(AlarmWindowsTest, TheRedBoxAndTheQueuedMessageTakeThePressOverTheHomeScreenForALostDevice) {
  Notices& notices = station->notices();
  frmMessage& red = notices.redBox();
  frmErrorMessageQue& queued = notices.queueWindow();
  struct Row {
    const char* road;
    std::function<void()> happen;
    // The windows then waiting for their OK, the one that takes the press first first.
    std::vector<ui::Screen*> waiting;
  };
  const Row rows[] = {
      {"the remote station lost: the home screen, then its notice",
       [&] { station->remote().onGone(); }, {&red}},
      {"an alarm in the red box, then the home screen for a printer fallen silent",
       [&] {
         notices.ShowRedMessage("Target Out Of Range");
         station->inkJet().onSilent();
       },
       {&red}},
      {"a queued message, then the remote station lost",
       [&] {
         notices.QueueMessage("The value entered for PRINT HEAD OFFSET can not be evaluated as a "
                              "number. Please re-enter.");
         station->remote().onGone();
       },
       {&red, &queued}},
  };
  frmHome& home = station->home();
  int shot = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.road);
    r.happen();
    ASSERT_TRUE(home.StandsInFront());
    screenshotOfDesktop(&station->parentForm(),
                        "tsst_notice_over_the_home_screen_" + std::to_string(++shot) + ".png");
    for (ui::Screen* notice : r.waiting) {
      SCOPED_TRACE(notice->name().toStdString());
      ASSERT_TRUE(notice->Visible());
      // The modal window shown last: every other window waits.
      EXPECT_EQ(QGuiApplication::modalWindow(), notice->windowHandle());
      pressAt(notice->control("cmdOK"));
      EXPECT_FALSE(notice->Visible());
    }
    EXPECT_EQ(QGuiApplication::modalWindow(), home.window()->windowHandle());
    pressAt(home.Command1);
    EXPECT_FALSE(home.Visible());
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  }
}

// The same in front of a dialog the operator had open (the run's length keypad): each window that
// tells of a fault comes in front of it at once and takes the presses, also when the home screen
// comes to stand in front for a lost device meanwhile and goes again; once the alarm goes, the
// keypad takes its answer. (The E-stop answers the dialog itself: see above.)
TEST_F(AlarmWindowsTest, EachComesInFrontOfADialogOpenBeforeIt) {
  auto& keypad = screenOf<cutlist_run::frmManualLength>(screen::frmManualLength);
  auto& eStop = screenOf<frmEStop>(screen::frmEStop);
  auto& stall = screenOf<frmStall>(screen::frmStall);
  frmHome& home = station->home();
  QTimer::singleShot(0, [&] {
    for (const Alarm& r : alarms()) {
      // The E-stop answers the dialog itself, as the work is broken off.
      if (&r.screen == &eStop) continue;
      SCOPED_TRACE(r.window);
      r.show();
      ASSERT_TRUE(r.screen.Visible());
      EXPECT_TRUE(seen(r.text));
      EXPECT_EQ(QGuiApplication::modalWindow(), r.screen.window()->windowHandle());
      screenshotOfDesktop(&station->parentForm(), "tsst_alarm_" + r.screen.name().toStdString() +
                                                      "_over_the_keypad.png");
      r.screen.Hide();
      EXPECT_EQ(QGuiApplication::modalWindow(), keypad.windowHandle());
      EXPECT_TRUE(seen(keypad.cmdEnter));
    }
    // A stall, then the remote station lost: the home screen stands in front of the keypad with
    // the stall in front of it.
    stall.Display();
    home.ShowPeerLost(HomeDevice::Remote, "REMOTE SERIAL - NOT ANSWERING");
    EXPECT_TRUE(home.StandsInFront());
    EXPECT_TRUE(seen(stall.Label3));
    // The home screen goes while the stall stands: in front of the keypad still.
    home.Hide();
    EXPECT_TRUE(seen(stall.Label3));
    EXPECT_EQ(QGuiApplication::modalWindow(), stall.window()->windowHandle());
    stall.Hide();
    EXPECT_TRUE(seen(keypad.cmdEnter));
    pressAt(keypad.cmdEnter);
  });
  EXPECT_EQ(keypad.Ask("Enter the Length of the Bar.", "96"), 96.0);
}

}  // namespace
}  // namespace tsst::test
