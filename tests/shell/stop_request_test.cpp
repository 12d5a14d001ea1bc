// However the program ends, it ends once, whatever stands waiting for the operator: a keypad with
// digits typed on it, the auto pusher's file-name keyboard, a question, a dialog, the cut-list
// sync's outside program. The ways: the operator's exit (CONFIRM EXIT's YES and its low-limit
// exit, reached by the frame's close box where nothing modal stands), a stop request (SIGTERM,
// SIGHUP, a desktop's log-out) and the program's own end (an incompatible drive program). A stop
// closes the station as the system closes it (its placement saved), the exit as the operator
// leaves it; nothing typed is taken as an answer, and an outside program is left to finish.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cutlist_run/frm_manual_length.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "cutlist_run/sync.h"
#include "keyboards/frm_keyboard.h"
#include "parts_processor/extras/frm_plp_process_files.h"
#include "platform/host/termination.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "pusher/frm_auto_pusher.h"
#include "pusher/frm_cq_auto_run_dialogs.h"
#include "shell/frm_entry.h"
#include "shell/frm_exit.h"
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
  // Nothing modal stands: the frame's close box reaches the exit dialog.
  bool exitReachable = false;
};

// A way the program ends while a wait stands.
struct Way {
  const char* name;
  // Sent to the child from outside (0: the child ends itself, by end below).
  int signal;
  // In the child, once the wait stands: the end, as the operator or the program makes it.
  std::function<void(Station&)> end;
  // The frame's placement is saved on the way (the system's close, the exit), not by the
  // program's own end, which ends it at once.
  bool savesPlacement;
  // The operator's exit, reached only where the frame's close box reaches the exit dialog.
  bool byTheExit = false;
};

// Named by its name in test lists.
void PrintTo(const Way& way, std::ostream* os) { *os << way.name; }

// The frame's close box, then the exit dialog's button the operator presses.
void ExitBy(Station& station, bool lowLimit) {
  frmExit& exit = station.exitDialog();
  // Closed as a person closes it: once the window system shows it (a window manager takes its
  // time to frame what the program has just shown).
  ParentForm& frame = station.parentForm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return WindowSystemShows(&frame); }, kWindowManagerMs));
  settleWindows();
  closeFromOutside(&frame);
  ASSERT_TRUE(host().pumpUntil([&] { return exit.Visible(); }, 10000)) << "no CONFIRM EXIT";
  const bool invert = station.settings().InvertDirection(0);
  QWidget* button = lowLimit ? exit.cmdMoveExit[invert ? 1 : 0] : exit.cmdYES;
  // The operator's part takes its time on a busy machine (the window manager's frame, its close
  // key, the dialog shown): the end is timed from the press, once the button can be pressed.
  const QPoint at = button->mapToGlobal(button->rect().center());
  (void)QTest::qWaitFor([&] { return QApplication::widgetAt(at) == button; }, kWindowManagerMs);
  std::printf("PRESSING\n");
  std::fflush(stdout);
  pressAt(button);
}

const Way kExits[] = {
    {"CONFIRM EXIT's YES", 0, [](Station& s) { ExitBy(s, false); }, true, true},
    {"CONFIRM EXIT's low-limit exit", 0, [](Station& s) { ExitBy(s, true); }, true, true},
};
const Way kRequests[] = {
    {"SIGTERM", SIGTERM, {}, true},
    {"SIGHUP", SIGHUP, {}, true},
    // A desktop's log-out reaches the program as a request from its session.
    {"a log-out", 0, [](Station&) { requestTermination(); }, true},
    // An incompatible drive program, a refused settings file.
    {"the program's own end", 0, [](Station&) { endProgramNow(); }, false},
};

// The child's part: which way and which wait.
std::string WayAndWait(const Way& way, const Wait& wait) {
  return std::string(way.name) + "|" + wait.name;
}

// The outside sync program: a line, a pause, then its second line.
constexpr const char* kSyncProgram = "C:\\SyncFolder\\SyncFile.exe";
std::filesystem::path SyncFolder() { return home() / "C" / "SyncFolder"; }

// The station as the program builds it: its end is the end of the event loop.
class StopRequestTest : public StationTest {
 protected:
  static constexpr const char* kApp = "C:\\VadadevoruRunTimeFiles\\tsst";
  void SetUp() override {
    StationTest::SetUp();
    hooks.endProgram = [] { QCoreApplication::exit(0); };
    // The child runs on the program's own host: the real clock, its waits sleeping on the loop.
    if (std::getenv(kChild)) setHost(nullptr);
    build();
    // As the start-up leaves it: its data folder known and the frame placed from its stored
    // placement, which its close saves again.
    station->services().folders.useForTests(kApp, false);
    ParentForm& frame = station->parentForm();
    frame.LoadWindowPlacement();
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
           return std::to_string(a.result) + "|" + a.label + "|" + a.text +
                  (a.ended ? "|ended" : "|answered");
         },
         [=] { return entry->Visible(); },
         [=] {
           entry->txtButtonLabel->setText("TRIM");
           press(entry, {"cmdEnter", "cmdNumber_1", "cmdNumber_2"});
         },
         std::to_string(0.0) + "|||ended"},
        {"length keypad",
         [=] { return std::to_string(keypad->Ask("Enter the Length of the Bar.", "96")); },
         [=] { return keypad->Visible(); },
         [=] { press(keypad, {"cmdNumber_1", "cmdNumber_2", "cmdNumber_0"}); },
         std::to_string(0.0)},
        {"file-name keyboard",
         [=] { return std::string(pusher->cmdSave_Click() ? "saved" : "not saved"); },
         [=] { return keyboard->Visible(); },
         [=] { keyboard->Text1->setText("Kept"); }, "not saved", true},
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
        // The station's loop runs on while it waits for the program's end: nothing modal stands.
        {"sync program",
         [] {
           const std::string why = cutlist_run::RunProgramAndWait(kSyncProgram);
           return why.empty() ? std::string("ran") : why;
         },
         [] { return readText(std::getenv(kSyncWork)).find("first") != std::string::npos; },
         [] {}, "ran", true},
    };
  }
  // The sync program, writing its work where the test reads it.
  void writeSyncProgram() {
    std::filesystem::create_directories(SyncFolder());
    const std::filesystem::path program = SyncFolder() / "SyncFile.exe";
    writeText(program, std::string("#!/bin/sh\necho first >> '") + std::getenv(kSyncWork) +
                           "'\nsleep 2\necho second >> '" + std::getenv(kSyncWork) + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  static constexpr const char* kSyncWork = "TSST_STOP_REQUEST_SYNC_WORK";
};

// The child: the station's loop running, as the program runs it, with the wait named standing
// (typed on), until the way named ends it.
TEST_F(StopRequestTest, ChildWaitsUntilStopped) {
  const char* which = std::getenv(kChild);
  if (!which) GTEST_SKIP() << "the child of the tests that end the station";
  std::vector<Way> ways(std::begin(kExits), std::end(kExits));
  ways.insert(ways.end(), std::begin(kRequests), std::end(kRequests));
  std::vector<Wait> all = waits();
  const Way* way = nullptr;
  const Wait* wait = nullptr;
  for (const Way& w : ways)
    for (const Wait& t : all)
      if (WayAndWait(w, t) == which) way = &w, wait = &t;
  ASSERT_NE(wait, nullptr) << which;
  writeSyncProgram();
  onTerminationSignal([this] { station->parentForm().CloseForTheSystem(); });
  std::string answer = "none";
  QTimer::singleShot(0, [&] { answer = wait->ask(); });
  QTimer standing;
  standing.setInterval(20);
  QObject::connect(&standing, &QTimer::timeout, [&] {
    if (!wait->standing()) return;
    standing.stop();
    wait->type();
    std::printf("STANDING\n");
    std::fflush(stdout);
    if (way->end) way->end(*station);
  });
  standing.start();
  QCoreApplication::exec();
  std::printf("ANSWER %s\nENDED\n", answer.c_str());
  std::fflush(stdout);
  onTerminationSignal({});
  // Closed as the system or the operator closes it: its place saved under the station's own
  // name; the program's own end saves nothing. Nothing typed was saved.
  const std::string registry = readText(home() / "registry.ini");
  EXPECT_EQ(registry.find("MainWidth") != std::string::npos, way->savesPlacement) << registry;
  EXPECT_EQ(registry.find("[\\Settings]"), std::string::npos) << registry;
  EXPECT_FALSE(std::filesystem::exists(home() / "C" / "Cutlists" / "Kept.csv"));
}

// A close by the system that stops short of its last step still ends the program. An error that
// escapes the frame's close handling is caught where events enter, and the frame, its close not
// refused, closes all the same: its windows were gone, the program ran on unseen, and only a
// second request ended it (under Fluxbox, the E-stop and the printer's red box standing).
TEST_F(StopRequestTest, ASystemsCloseThatStopsShortStillEndsTheProgram) {
  if (std::getenv(kChild)) GTEST_SKIP();
  // The close asks the cut-list run whether its settings are to be saved: here that fails.
  struct FailingCutListRun : CutListRunStandIn {
    bool Initialized() override { throw std::runtime_error("the cut list cannot be read"); }
  };
  static FailingCutListRun failing;
  apis().cutListRun.wire(failing);
  int ends = 0;
  setEndProgramHandler([&] { ++ends; });
  onTerminationSignal([this] { station->parentForm().CloseForTheSystem(); });
  requestTermination();
  onTerminationSignal({});
  EXPECT_FALSE(station->parentForm().isVisible());
  EXPECT_EQ(ends, 1);
  setEndProgramHandler({});
}

// Runs the child for each wait (those the way can reach) and ends it the way named: the process
// ends within seconds, by itself, each wait unanswered; an outside program it started goes on
// to finish its work.
class EndOfProgramTest : public StopRequestTest, public ::testing::WithParamInterface<Way> {
 protected:
  void endsWhateverStands() {
    if (std::getenv(kChild)) GTEST_SKIP();
    const Way& way = GetParam();
    for (const Wait& wait : waits()) {
      if (way.byTheExit && !wait.exitReachable) continue;
      SCOPED_TRACE(std::string(way.name) + " with the " + wait.name + " standing");
      const std::filesystem::path work = home() / "sync_work.txt";
      std::filesystem::remove(work);
      ::setenv(kSyncWork, work.c_str(), 1);
      ChildTest child("StopRequestTest.ChildWaitsUntilStopped", kChild,
                      QString::fromStdString(WayAndWait(way, wait)));
      ASSERT_TRUE(child.readUntil("STANDING", 60000)) << child.out.toStdString();
      // The operator's exit is timed from its press.
      if (way.byTheExit) {
        ASSERT_TRUE(child.readUntil("PRESSING", 60000)) << child.out.toStdString();
      }
      const qint64 took = way.signal ? child.signalAndAwaitEnd(way.signal, 10000)
                                     : child.awaitEnd(10000);
      ASSERT_GE(took, 0) << "still running 10 s after its end";
      EXPECT_LT(took, 5000);
      EXPECT_TRUE(child.out.contains(QByteArray("ANSWER ") + wait.unanswered.c_str() + "\nENDED"))
          << child.out.toStdString();
      EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
      EXPECT_TRUE(child.endedWell()) << child.out.toStdString();
      if (std::string(wait.name) == "sync program") {
        // Left running, it finishes its work after the station's end.
        QElapsedTimer t;
        t.start();
        while (readText(work).find("second") == std::string::npos && t.elapsed() < 10000)
          QThread::msleep(50);
        EXPECT_EQ(readText(work), "first\nsecond\n");
      }
    }
  }
};

// The operator's exit, reached by pointer presses: the frame's close box, then a button of
// "CONFIRM EXIT".
TEST_P(EndOfProgramTest, AWindowManagersCloseBoxAndTheExitEndTheStationWhateverStands) {
  endsWhateverStands();
}
INSTANTIATE_TEST_SUITE_P(Exits, EndOfProgramTest, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::to_string(info.index); });

// One request from outside, or the program's own end.
class EndOfProgramByRequestTest : public EndOfProgramTest {};
TEST_P(EndOfProgramByRequestTest, OneRequestEndsTheStationWhateverStands) { endsWhateverStands(); }
INSTANTIATE_TEST_SUITE_P(Requests, EndOfProgramByRequestTest, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace tsst::test
