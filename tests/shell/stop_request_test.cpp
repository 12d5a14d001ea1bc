// One stop request (SIGTERM, as a service manager or a desktop's log-out sends it) ends the
// station whatever stands waiting for the operator: a keypad with digits typed on it, the auto
// pusher's file-name keyboard, a question. The station closes as the system closes it (its
// settings saved), and nothing typed is taken as an answer.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cutlist_run/frm_manual_length.h"
#include "keyboards/frm_keyboard.h"
#include "parts_processor/extras/frm_plp_process_files.h"
#include "platform/host/termination.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "pusher/frm_auto_pusher.h"
#include "pusher/frm_cq_auto_run_dialogs.h"
#include "shell/frm_entry.h"
#include "shell/parent_form.h"
#include "tests/support/child_test.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

constexpr const char* kChild = "TSST_STOP_REQUEST_CHILD";

// A wait that can stand when the request comes.
struct Wait {
  const char* name;
  // Shows it as its callers do and waits for its answer; what came back.
  std::function<std::string()> ask;
  // Whether it stands now; once it does, what the operator has typed on it.
  std::function<bool()> standing;
  std::function<void()> type;
  // What the wait gives back when the program ends under it.
  std::string unanswered;
};

// The station as the program builds it: its end is the end of the event loop.
class StopRequestTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    hooks.endProgram = [] { QCoreApplication::exit(0); };
    // The child runs on the program's own host: the real clock, its waits sleeping on the loop.
    if (std::getenv(kChild)) setHost(nullptr);
    build();
    ParentForm& frame = station->parentForm();
    frame.resize(1024, 768);
    frame.setPlacedSize(frame.Width(), frame.Height());
    frame.show();
    station->DisplayScreen(screen::frmMain);
    // The station's own boxes, as the operator sees them.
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
  std::vector<Wait> waits() {
    auto* entry = &screenOf<frmEntry>(screen::frmEntry);
    auto* keypad = &screenOf<cutlist_run::frmManualLength>(screen::frmManualLength);
    auto* pusher = &screenOf<frmAutoPusher>(screen::frmAutoPusher);
    auto* keyboard = &screenOf<keyboards::frmKeyboard>(screen::frmKeyboard);
    auto* baseName = &screenOf<parts_processor::frmPLPBaseFileName>(screen::frmPLPBaseFileName);
    auto* cutQuestion = &screenOf<frmCqConfirmCutAfterCancel>(screen::frmCqConfirmCutAfterCancel);
    const auto press = [](ui::Screen* s, std::vector<const char*> keys) {
      for (const char* k : keys) pressAt(s->control(k));
    };
    return {
        {"entry",
         [=, this] {
           EntryRequest request;
           request.prompt = "Enter the desired Trim Cut.";
           request.labelField = true;
           const EntryAnswer a = apis().shell->Entry(request);
           return std::to_string(a.result) + "|" + a.label + "|" + a.text;
         },
         [=] { return entry->Visible(); },
         [=] {
           entry->txtButtonLabel->setText("TRIM");
           press(entry, {"cmdEnter", "cmdNumber_1", "cmdNumber_2"});
         },
         std::to_string(-1.0) + "||"},
        {"length keypad",
         [=] { return std::to_string(keypad->Ask("Enter the Length of the Bar.", "96")); },
         [=] { return keypad->Visible(); },
         [=] { press(keypad, {"cmdNumber_1", "cmdNumber_2", "cmdNumber_0"}); },
         std::to_string(-1.0)},
        {"file-name keyboard",
         [=] { return std::string(pusher->cmdSave_Click() ? "saved" : "not saved"); },
         [=] { return keyboard->Visible(); },
         [=] { keyboard->Text1->setText("Kept"); }, "not saved"},
        {"base file name question",
         [=] { return baseName->Ask().value_or("cancelled"); },
         [=] { return baseName->Visible(); },
         [=] { baseName->txtBaseFileName->setText("Parts"); }, "cancelled"},
        {"message box question",
         [] {
           return std::to_string(static_cast<int>(
               MsgBox("Save File before Exiting?", MsgButtons::YesNo)));
         },
         [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
         [] {}, std::to_string(static_cast<int>(MsgResult::Cancel))},
        {"save dialog",
         [] {
           const SaveAnswer answer = SaveFileDialogAnswer({"Work Orders|*.csv", "Save", "C:\\"});
           return answer.brokenOff ? "broken off" : answer.path.value_or("cancelled");
         },
         [] {
           QWidget* dialog = QApplication::activeModalWidget();
           return dialog && dialog->objectName() == "FileDialog";
         },
         [] {
           QApplication::activeModalWidget()->findChild<QLineEdit*>("txtFileName")->setText("Kept");
         },
         "broken off"},
        {"cancel run question",
         [=] { return std::string(cutQuestion->Ask() ? "sawn" : "not sawn"); },
         [=] { return cutQuestion->Visible(); }, [] {}, "not sawn"},
    };
  }
};

// The child: the station's loop running, as the program runs it, with the wait named standing
// (typed on), until a stop request ends it.
TEST_F(StopRequestTest, ChildWaitsUntilStopped) {
  const char* which = std::getenv(kChild);
  if (!which) GTEST_SKIP() << "the child of OneRequestEndsTheStationWhateverStands";
  std::vector<Wait> all = waits();
  const auto it = std::find_if(all.begin(), all.end(),
                               [&](const Wait& w) { return w.name == std::string(which); });
  ASSERT_NE(it, all.end()) << which;
  const Wait& wait = *it;
  onTerminationSignal([this] { station->parentForm().closeFrom(ui::vbAppWindows); });
  std::string answer = "none";
  QTimer::singleShot(0, [&] { answer = wait.ask(); });
  QTimer standing;
  standing.setInterval(20);
  QObject::connect(&standing, &QTimer::timeout, [&] {
    if (!wait.standing()) return;
    standing.stop();
    wait.type();
    std::printf("STANDING\n");
    std::fflush(stdout);
  });
  standing.start();
  QCoreApplication::exec();
  std::printf("ANSWER %s\nENDED\n", answer.c_str());
  std::fflush(stdout);
  onTerminationSignal({});
  // Closed as the system closes it: its place saved. Nothing typed was saved.
  EXPECT_NE(readText(home() / "registry.ini").find("MainWidth"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(home() / "C" / "Cutlists" / "Kept.csv"));
}

TEST_F(StopRequestTest, OneRequestEndsTheStationWhateverStands) {
  if (std::getenv(kChild)) GTEST_SKIP();
  for (const Wait& wait : waits()) {
    SCOPED_TRACE(wait.name);
    ChildTest child("StopRequestTest.ChildWaitsUntilStopped", kChild, wait.name);
    ASSERT_TRUE(child.readUntil("STANDING", 30000)) << child.out.toStdString();
    const qint64 took = child.signalAndAwaitEnd(SIGTERM, 10000);
    ASSERT_GE(took, 0) << "still running 10 s after one request";
    EXPECT_LT(took, 5000);
    EXPECT_TRUE(child.out.contains(QByteArray("ANSWER ") + wait.unanswered.c_str() + "\nENDED"))
        << child.out.toStdString();
    EXPECT_TRUE(child.endedWell()) << child.out.toStdString();
  }
}

}  // namespace
}  // namespace tsst::test
