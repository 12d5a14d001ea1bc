// The windows the station shows modal, each as its callers show it, over the main screen in the
// frame on the desktop: while one stands, the operator's press on the screen behind it changes
// nothing, and the window then takes the answer pressed on it.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "cutlist_run/frm_manual_length.h"
#include "parts_processor/extras/frm_plp_process_files.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "pusher/frm_cq_auto_run_dialogs.h"
#include "shell/frm_entry.h"
#include "shell/frm_main.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

class ModalWindowsTest : public StationTest {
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
    // The station's own boxes and dialogs, as the operator sees them.
    setMessageBoxes(nullptr);
    setFileDialogs(nullptr);
  }
  void TearDown() override {
    setFileDialogs(&files);
    setMessageBoxes(&boxes);
    StationTest::TearDown();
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

TEST_F(ModalWindowsTest, APressBehindAModalWindowChangesNothing) {
  struct Row {
    const char* window;
    // Shows the window as its callers do and waits for its answer; what came back.
    std::function<std::string()> ask;
    // Where the operator answers it, once it stands.
    std::function<QWidget*()> answerButton;
    std::string answer;
  };
  auto& entry = screenOf<frmEntry>(screen::frmEntry);
  auto& keypad = screenOf<cutlist_run::frmManualLength>(screen::frmManualLength);
  auto& baseName = screenOf<parts_processor::frmPLPBaseFileName>(screen::frmPLPBaseFileName);
  auto& cutQuestion = screenOf<frmCqConfirmCutAfterCancel>(screen::frmCqConfirmCutAfterCancel);
  const Row rows[] = {
      {"the entry dialog",
       [&] {
         EntryRequest request;
         request.prompt = "Enter the desired Trim Cut.";
         return std::to_string(apis().shell->Entry(request).result);
       },
       [&] { return entry.cmdCancel; }, std::to_string(-1.0)},
      {"the run's length keypad",
       [&] { return std::to_string(keypad.Ask("Enter the Length of the Bar.", "96")); },
       [&] { return keypad.cmdEnter; }, std::to_string(96.0)},
      {"a screen's question",
       [] {
         return std::to_string(static_cast<int>(
             MsgBox("Save File before Exiting?", MsgButtons::YesNo)));
       },
       [] { return StandingBoxButton(QMessageBox::No); },
       std::to_string(static_cast<int>(MsgResult::No))},
      {"the file-open dialog",
       [] { return OpenFileDialog({"Work Orders|*.csv", "Open", "C:\\"}).value_or("cancelled"); },
       [] { return StandingDialogButton("cmdCancel"); }, "cancelled"},
      {"the processor's base file name dialog",
       [&] { return baseName.Ask().value_or("cancelled"); },
       [&] { return baseName.cmdCancel; }, "cancelled"},
      {"the run's \"Cancel Run\" question",
       [&] { return std::string(cutQuestion.Ask() ? "sawn" : "not sawn"); },
       [&] { return cutQuestion.cmdSawDone; }, "sawn"},
  };
  QWidget* spanish = station->main().control("imgLang", 1);
  for (const Row& r : rows) {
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

}  // namespace
}  // namespace tsst::test
