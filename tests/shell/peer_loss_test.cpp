// A remote station, an ink-jet printer or a defect board whose line hangs up while the station
// works: each against its simulator on a real pseudo-terminal. The home screen comes up in front
// with the device's button red and TRY AGAIN, the red message says which device and what to
// check, no run stops for it nor for the message's OK, TRY AGAIN while the device is still away
// shows it failed without a box and keeps its port setting and TRY AGAIN, and TRY AGAIN opens
// the device again once it is back, leaving the operator where the work was; gone again and left
// with OK, the device is found by the station itself once it is back (the ink-jet printer taken
// over by TRY AGAIN while it is being taken up again; one whose line goes again while TRY AGAIN
// takes it up shown not answering); taken up again, by either, its button shows and acts as a
// start-up that found it leaves it. The notice, the home screen
// and TRY AGAIN take the finger's presses over an open dialog or question, which is then usable
// as it was, and over the processor's window. The home screen with lost devices reads whole, and
// so does every caption of a device's button, and the alarm of an ink-jet printer that fell
// silent on its line over the home screen that comes for it.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "config/config_store.h"
#include "config/messages.h"
#include "config/runs.h"
#include "devices/inkjet_link.h"
#include "labels/api/printing_api.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "platform/vb/vb.h"
#include "shell/device_connection.h"
#include "shell/frm_home.h"
#include "shell/frm_main.h"
#include "shell/frm_notices.h"
#include "shell/parent_form.h"
#include "tests/support/real_time.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"
#include "tools/defect_sim/defect_peer.h"
#include "tools/inkjet_sim/inkjet_peer.h"
#include "tools/remote_sim/remote_simulator.h"
#include "vadadevoru/api/plc_api.h"
#include "vadadevoru/drive_link.h"
#include "work_orders/frm_new_work_order.h"
#include "work_orders/frm_work_order.h"

namespace tsst::test {
namespace {

// What a defect mark reaches; the start-up opens the board through it.
struct NotingDefecting : DefectingStandIn {
  bool OpenComm() override { return board && board->OpenComm(); }
  bool ReopenComm() override { return board && board->ReopenComm(); }
  DefectBoard* board = nullptr;
  void ProcessDefectInput(const std::string& message, double) override { marks.push_back(message); }
  std::vector<std::string> marks;
};

class PeerLossTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    portsLeadNowhere();
    build();
    settings().setDemoMode(false);
    settings().setDriveType("MDRIVE");
    // Config.ini is written where it can be read back.
    services().folders.useForTests("C:\\Data", false);
    fs::makeFolder("C:\\Data");
    // A pseudo-terminal's bytes move on real time: every pause of the station gives them a
    // moment, so a peer answers while the station waits for it.
    clock.setSleepHook([](int) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      QCoreApplication::processEvents();
    });
  }
  void TearDown() override {
    clock.setSleepHook({});
    if (station) {
      station->remote().port().close();
      station->inkJet().port().close();
      station->defectBoard().port().close();
    }
    StationTest::TearDown();
    ptys.clear();
    peers.clear();
  }
  // A simulator on a pseudo-terminal linked as COMn; the ones attached before stay.
  template <class Peer>
  Peer& attach(int port) {
    auto owned = std::make_unique<Peer>();
    Peer& p = *owned;
    p.setLog({});
    ptys.push_back(std::make_unique<sim::PtyLink>(p, 9600));
    peers.push_back(std::move(owned));
    std::string error;
    EXPECT_TRUE(ptys.back()->open(port, &error)) << error;
    return p;
  }
  // Every simulator's line goes at once, its port's name leading nowhere meanwhile.
  void linesGo() {
    for (auto& line : ptys) lineGoes(line);
    ptys.clear();
  }
  std::string red() {
    frmMessage& box = station->notices().redBox();
    return box.Visible() ? ui::caption(box.Label1).toStdString() : std::string();
  }
  bool settle(const std::function<bool()>& done) { return pumpOnRealTime(clock, done, 10); }
  // The ink-jet printer as the label printer, on port n.
  void selectInkJetPrinter(int port) {
    const std::string db = fs::mapPath(services().folders.PrintLabelsDbPath())->string();
    std::filesystem::create_directories(std::filesystem::path(db).parent_path());
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "PrintLabelsDefaults.mdb").string(), db));
    apis().printing->SetPrinterState(2);
    apis().printing->SetInkJetPort(port);
  }
  std::string configIni() {
    return fs::readFile(fs::mapPathOrInvalid(services().folders.ConfigIniPath())).value_or("");
  }
  // Calls check(name) in English and in Spanish with the frame at 1024x768 and at 1280x1024,
  // placed there as the start-up places it; name ("en_1024x768") for the trace and screenshots.
  void forEachLanguageAndFrameSize(const std::function<void(const std::string& name)>& check) {
    ParentForm& frame = station->parentForm();
    for (bool english : {true, false}) {
      for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
        const std::string name = std::string(english ? "en" : "es") + "_" +
                                 std::to_string(size.width()) + "x" + std::to_string(size.height());
        SCOPED_TRACE(name);
        english ? station->SetEnglish() : station->SetSpanish();
        frame.resize(size);
        frame.setPlacedSize(frame.Width(), frame.Height());
        check(name);
      }
    }
  }

  // The three peers configured on their ports (remote 6, defect board 7, ink-jet printer 5), the
  // board's marks noted by `defecting`.
  void configureThreePeers(NotingDefecting& defecting) {
    settings().setIOOption(4);
    settings().setRemoteSerialPort(6);
    settings().setDefectPort("7");
    selectInkJetPrinter(5);
    defecting.board = &station->defectBoard();
    apis().defecting.wire(defecting);
  }

  std::vector<std::unique_ptr<sim::SimulatedPeer>> peers;
  std::vector<std::unique_ptr<sim::PtyLink>> ptys;
};

TEST_F(PeerLossTest, APeerThatGoesIsShownAndTryAgainOpensItWhenItIsBack) {
  NotingDefecting defecting;
  struct Case {
    const char* name;
    std::function<void()> configure;
    // Attaches the simulator on its port; opens the device as the start-up does.
    std::function<void()> attach, open;
    std::function<QPushButton*()> button;
    std::string lost, message, failed, back;
    // The port setting the device keeps while it is away (a Config.ini line, or none).
    std::string kept;
    std::function<int()> port;
    // The device works again: what it sends reaches the station, or what the station sends
    // reaches it.
    std::function<bool()> works;
  };
  remotesim::RemoteSimulator* remote = nullptr;
  inkjetsim::InkJetPeer* printer = nullptr;
  defectsim::DefectBoardPeer* board = nullptr;
  const Case cases[] = {
      {"remote station",
       [&] {
         settings().setIOOption(4);
         settings().setRemoteSerialPort(6);
         services().units.useForTests(2000, 2000);
       },
       [&] { remote = &attach<remotesim::RemoteSimulator>(6); },
       [&] {
         ASSERT_TRUE(station->remote().Connect());
         // The stop is ready: moves from the remote station are taken.
         station->remote().SetStatus(0);
       },
       [&] { return station->home().cmdRemoteSerial; }, "REMOTE SERIAL - NOT ANSWERING",
       "The remote station is not answering. Make sure its power is on and its cable is "
       "plugged in, then press TRY AGAIN.",
       "REMOTE SERIAL - FAILED", "REMOTE SERIAL - CONNECTED TO COMM 6", "REMOTE_SERIALPORT=6",
       [&] { return settings().RemoteSerialPort(); },
       [&] {
         // The stop did not change while the line was away: the status it had stands.
         remote->clearReceived();
         remote->sendLine("G");
         return settle([&] { return !remote->receivedLines().empty(); }) &&
                remote->receivedLines()[0] == "G=0.000" && station->remote().Status() == 0;
       }},
      {"ink-jet printer",
       [&] { selectInkJetPrinter(5); },
       [&] { printer = &attach<inkjetsim::InkJetPeer>(5); },
       [&] { ASSERT_TRUE(station->inkJet().StartUp()); },
       [&] { return station->home().cmdInkJet; }, "INKJET PRINTER - NOT ANSWERING",
       "The ink-jet printer is not answering. Make sure its power is on and its cable is "
       "plugged in, then press TRY AGAIN.",
       "INKJET PRINTER - FAILED", "INKJET PRINTER - CONNECTED TO COMM 5", "", [&] { return apis().printing->InkJetPort(); },
       [&] {
         // The start-up's frames reached it again, and a label line goes out.
         printer->clearFrames();
         station->inkJet().SetLabelLine(1, "AB-12");
         station->inkJet().SendLabelLineToPrt(1);
         return printer->frames().size() == 1u;
       }},
      {"defect board",
       [&] {
         settings().setDefectPort("7");
         settings().setDriveScale(0, 3468);
         services().units.useForTests(3468, 3468);
         defecting.board = &station->defectBoard();
         apis().defecting.wire(defecting);
       },
       [&] { board = &attach<defectsim::DefectBoardPeer>(7); },
       [&] { ASSERT_TRUE(station->defectBoard().OpenComm()); },
       [&] { return station->home().cmdDefecting; }, "DEFECTING - NOT ANSWERING",
       "The defect board is not answering. Make sure its power is on and its cable is plugged "
       "in, then press TRY AGAIN.",
       "DEFECTING - FAILED", "DEFECTING - CONNECTED TO COMM 7", "DEFPort=7",
       [&] { return static_cast<int>(vb::Val(settings().DefectPort())); },
       [&] {
         defecting.marks.clear();
         board->sendMark("KS", "635");
         return settle([&] { return !defecting.marks.empty(); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.configure();
    SaveConfig(services());
    const int port = c.port();
    c.attach();
    c.open();
    frmHome& home = station->home();
    // The operator works on the main screen.
    station->DisplayScreen(screen::frmMain);
    ASSERT_TRUE(station->main().Visible());
    ASSERT_FALSE(home.Visible());
    calls.clear();

    // The device goes (its cable pulled).
    lineGoes(ptys.back());
    ASSERT_TRUE(settle([&] { return !red().empty(); }));
    EXPECT_EQ(red(), c.message);
    EXPECT_TRUE(home.Visible());
    EXPECT_EQ(ui::caption(c.button()).toStdString(), c.lost);
    EXPECT_EQ(ui::backColor(c.button()), ui::vbRed);
    EXPECT_TRUE(c.button()->isEnabled());
    EXPECT_FALSE(home.cmdTryAgain->isHidden());
    EXPECT_EQ(ui::caption(home.Label2),
              "Could not communicate with devices in red. Make sure power is on.\r\n"
              "Press TRY AGAIN.");
    // Nothing else stops for it, nor for the operator's OK on its message: no run was
    // cancelled, the main screen's run goes on and the start-up is not run again.
    click(&station->notices().redBox(), "cmdOK");
    EXPECT_FALSE(station->notices().redBox().Visible());
    for (const std::string& call : calls) {
      EXPECT_EQ(call.find("EndPusherRun"), std::string::npos) << call;
      EXPECT_EQ(call.find("cmdCancel_Click"), std::string::npos) << call;
    }
    EXPECT_TRUE(station->main().Visible());
    EXPECT_TRUE(station->runs().active(Run::Main));
    EXPECT_FALSE(station->parentForm().tmrRestart.enabled());

    // TRY AGAIN while it is still away: no box, its button stays red ("... - FAILED") with TRY
    // AGAIN, and its port setting stands, in memory and in Config.ini.
    const size_t boxesBefore = boxes.shown().size();
    click(&home, "cmdTryAgain");
    EXPECT_EQ(boxes.shown().size(), boxesBefore) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(ui::caption(c.button()).toStdString(), c.failed);
    EXPECT_EQ(ui::backColor(c.button()), ui::vbRed);
    EXPECT_TRUE(c.button()->isEnabled());
    EXPECT_FALSE(home.cmdTryAgain->isHidden());
    EXPECT_TRUE(home.Visible());
    EXPECT_EQ(c.port(), port);
    if (!c.kept.empty()) {
      EXPECT_NE(configIni().find(c.kept), std::string::npos) << configIni();
    }
    EXPECT_FALSE(station->parentForm().tmrRestart.enabled());

    // The device answers again, its button green, and the operator is at the work.
    const auto backAtTheWork = [&] {
      EXPECT_EQ(ui::caption(c.button()).toStdString(), c.back);
      EXPECT_EQ(ui::backColor(c.button()), ui::vbGreen);
      EXPECT_TRUE(home.cmdTryAgain->isHidden());
      EXPECT_FALSE(home.Visible());
      EXPECT_TRUE(station->main().Visible());
      EXPECT_FALSE(station->parentForm().tmrRestart.enabled());
      EXPECT_TRUE(c.works());
    };
    // It is back: TRY AGAIN opens it again and the operator is back at the work (the printer
    // once its parameters, sent on the link's timer after its probe's answer, are answered).
    c.attach();
    click(&home, "cmdTryAgain");
    ASSERT_TRUE(settle([&] { return ui::caption(c.button()).toStdString() == c.back; }));
    backAtTheWork();

    // It goes again, and the operator goes back to the work with the home screen's OK, where no
    // TRY AGAIN is offered: once it is back, the station finds it by itself and it works.
    lineGoes(ptys.back());
    ASSERT_TRUE(settle([&] { return !red().empty(); }));
    click(&station->notices().redBox(), "cmdOK");
    click(&home, "Command1");
    EXPECT_FALSE(home.Visible());
    c.attach();
    ASSERT_TRUE(settle([&] { return ui::caption(c.button()).toStdString() == c.back; }));
    backAtTheWork();
  }
}

// Each peer found by a start-up, lost over the work and taken up again, by the home screen's slow
// probe or by TRY AGAIN: its button is then the one the start-up left, green, not to be pressed
// and drawn so (its caption in the dark shade of its green), and the operator's press on it asks
// nothing; the printer's would offer to switch a working printer off.
TEST_F(PeerLossTest, APeerTakenUpAgainShowsAndActsAsAfterAStartUp) {
  NotingDefecting defecting;
  configureThreePeers(defecting);
  ParentForm& frame = station->parentForm();
  frame.resize(1024, 768);
  frame.setPlacedSize(frame.Width(), frame.Height());
  frame.show();
  frmHome& home = station->home();
  struct Peer {
    const char* name;
    QPushButton* button;
    std::string connected;
    std::function<void()> attach;  // its simulator on its port
  };
  const Peer peers[] = {
      {"remote station", home.cmdRemoteSerial, "REMOTE SERIAL - CONNECTED TO COMM 6",
       [&] { attach<remotesim::RemoteSimulator>(6); }},
      {"ink-jet printer", home.cmdInkJet, "INKJET PRINTER - CONNECTED TO COMM 5",
       [&] { attach<inkjetsim::InkJetPeer>(5); }},
      {"defect board", home.cmdDefecting, "DEFECTING - CONNECTED TO COMM 7",
       [&] { attach<defectsim::DefectBoardPeer>(7); }},
  };
  // Each peer's line among the simulators'.
  std::map<const Peer*, size_t> lineOf;
  for (const Peer& p : peers) {
    p.attach();
    lineOf[&p] = ptys.size() - 1;
  }
  // The start-up finds the three peers (no drive answers on its port: it fails alone), and its
  // buttons are what every take-up must give again.
  EXPECT_EQ(DeviceConnection(*station).Run(), DeviceConnection::Outcome::Failed);
  std::map<const Peer*, QImage> afterStartUp;
  for (const Peer& p : peers) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(ui::caption(p.button).toStdString(), p.connected);
    EXPECT_EQ(ui::backColor(p.button), ui::vbGreen);
    EXPECT_FALSE(p.button->isEnabled());
    afterStartUp[&p] = p.button->grab().toImage();
  }
  // Placed as a start-up places it, then the operator at work on the main screen.
  home.Display();
  home.Hide();

  for (const bool tryAgain : {false, true}) {
    for (const Peer& p : peers) {
      SCOPED_TRACE(std::string(p.name) + (tryAgain ? ", by TRY AGAIN" : ", by the slow probe"));
      station->DisplayScreen(screen::frmMain);
      ASSERT_FALSE(home.Visible());
      lineGoes(ptys[lineOf[&p]]);
      ASSERT_TRUE(settle([&] { return !red().empty(); }));
      click(&station->notices().redBox(), "cmdOK");
      // Lost, its button takes a press (the printer's offers to set it aside).
      EXPECT_TRUE(p.button->isEnabled());
      p.attach();
      lineOf[&p] = ptys.size() - 1;
      if (tryAgain) click(&home, "cmdTryAgain");
      ASSERT_TRUE(settle([&] { return ui::caption(p.button).toStdString() == p.connected; }));
      // Up for the peer alone, the screen waits for OK after the probe and goes after TRY
      // AGAIN: the next home request shows the buttons as they were left.
      EXPECT_EQ(home.Visible(), !tryAgain);
      if (tryAgain) home.DisplayToReHome();
      ASSERT_TRUE(home.Visible());
      EXPECT_EQ(ui::backColor(p.button), ui::vbGreen);
      EXPECT_FALSE(p.button->isEnabled());
      EXPECT_TRUE(p.button->grab().toImage() == afterStartUp[&p]);
      const size_t boxesBefore = boxes.shown().size();
      pressAt(p.button);
      EXPECT_EQ(boxes.shown().size(), boxesBefore) << ::testing::PrintToString(boxes.texts());
      EXPECT_TRUE(apis().printing->InkJetPrinterSelected());
      EXPECT_EQ(ui::caption(p.button).toStdString(), p.connected);
      EXPECT_FALSE(station->parentForm().tmrRestart.enabled());
      EXPECT_TRUE(home.Visible());
      if (tryAgain)
        home.Hide();
      else
        click(&home, "Command1");
    }
  }
}

// The defect board on its line, opened as the start-up opens it, and the frame on the desktop,
// where the operator's presses land.
class PeerLossOverWindowsTest : public PeerLossTest {
 protected:
  void SetUp() override {
    PeerLossTest::SetUp();
    settings().setDefectPort("7");
    defecting.board = &station->defectBoard();
    apis().defecting.wire(defecting);
    attach<defectsim::DefectBoardPeer>(7);
    ASSERT_TRUE(station->defectBoard().OpenComm());
    // The frame on the desktop as the start-up places it.
    ParentForm& frame = station->parentForm();
    frame.resize(1024, 768);
    frame.setPlacedSize(frame.Width(), frame.Height());
    frame.show();
    station->home().Display();
    station->home().Hide();
    // The station's own dialogs and message boxes, as the operator sees them.
    setFileDialogs(nullptr);
    setMessageBoxes(nullptr);
  }
  void TearDown() override {
    setFileDialogs(&files);
    setMessageBoxes(&boxes);
    PeerLossTest::TearDown();
  }
  // The board goes; the notice, the home screen's TRY AGAIN (the board still away) and its OK
  // each take the operator's press, whatever else stands open.
  void loseTheBoardAndGoBackToTheWork(const std::string& shot) {
    frmHome& home = station->home();
    lineGoes(ptys.back());
    ASSERT_TRUE(settle([&] { return !red().empty(); }));
    pressAt(station->notices().redBox().cmdOK);
    EXPECT_FALSE(station->notices().redBox().Visible());
    ASSERT_TRUE(home.Visible());
    pressAt(home.cmdTryAgain);
    EXPECT_EQ(ui::caption(home.cmdDefecting).toStdString(), "DEFECTING - FAILED");
    screenshot(home.window(), "tsst-home-in-front-" + shot + ".png");
    pressAt(home.Command1);
    EXPECT_FALSE(home.Visible());
  }
  NotingDefecting defecting;
};

// Runs drive inside the modal loop of the dialog or question the next press opens, handing it
// what is open; whatever is left open after it is closed, so the press returns.
void WhileModal(const std::function<void(QWidget*)>& drive) {
  QTimer::singleShot(0, [drive] {
    QWidget* modal = QApplication::activeModalWidget();
    [&] {
      ASSERT_NE(modal, nullptr);
      drive(modal);
    }();
    for (QWidget* w = QApplication::activeModalWidget(); w; w = QApplication::activeModalWidget())
      w->close();
  });
}

// The defect board goes while the operator has the work order's file dialog open, a work order's
// name typed in it: the notice, the home screen and TRY AGAIN take the finger's presses over it,
// and back at the work the dialog takes them again and opens the name it held.
TEST_F(PeerLossOverWindowsTest, TheLossTakesThePressesOverAnOpenFileDialogWhichKeepsWhatItHeld) {
  const std::string order = "C:\\Orders\\w1.csv";
  writeText(home() / "C" / "Orders" / "w1.csv", "12,2\r\n");
  auto& wo = *station->screens().get<work_orders::frmWorkOrder>(screen::frmWorkOrder);
  station->DisplayScreen(screen::frmWorkOrder);
  WhileModal([&](QWidget* dialog) {
    ASSERT_EQ(dialog->objectName(), "FileDialog");
    dialog->findChild<QLineEdit*>("txtFileName")->setText(QString::fromStdString(order));
    loseTheBoardAndGoBackToTheWork("of-the-file-dialog");
    pressAt(dialog->findChild<QPushButton*>("cmdOpen"));
  });
  pressAt(wo.control("cmdOpenWorkOrder"));
  EXPECT_EQ(ui::caption(wo.control("txtPath")).toStdString(), order);
  EXPECT_TRUE(wo.Visible());
}

// The same with the new work order's "Save File before Exiting?" question open over an unsaved
// list: answered No after the loss, it leaves the new work order.
TEST_F(PeerLossOverWindowsTest, TheLossTakesThePressesOverAnOpenQuestionWhichIsAnsweredAfter) {
  auto& entry = *station->screens().get<work_orders::frmNewWorkOrder>(screen::frmNewWorkOrder);
  station->DisplayScreen(screen::frmNewWorkOrder);
  pressAt(entry.control(ui::arrayName("cmdNumber", 8)));
  pressAt(entry.control("cmdAdd"));
  WhileModal([&](QWidget* modal) {
    auto* question = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Save File before Exiting?");
    loseTheBoardAndGoBackToTheWork("of-the-question");
    pressAt(question->button(QMessageBox::No));
  });
  pressAt(entry.control("cmdExit"));
  EXPECT_FALSE(entry.Visible());
  EXPECT_TRUE(station->screens().at(screen::frmWorkOrder).Visible());
}

// The defect board goes while the processor's window is open over the frame: the home screen
// comes in front of it, and TRY AGAIN and OK take the presses where they show, not the
// processor's buttons beneath.
TEST_F(PeerLossOverWindowsTest, TheHomeScreenForALossStandsInFrontOfTheProcessorsWindow) {
  apis().processor->DisplayMenu();
  ui::Screen& menu = station->screens().at(screen::frmPLPMain);
  ASSERT_TRUE(menu.Visible());
  loseTheBoardAndGoBackToTheWork("of-the-processor");
  EXPECT_TRUE(menu.Visible());
  EXPECT_FALSE(station->screens().at(screen::frmPLPViewEditTOPartsFile).Visible());
}

// The home screen as the operator finds it when the defect board, the remote station and the
// ink-jet printer went, and when they are still away after TRY AGAIN: their buttons red, the
// failure text, TRY AGAIN and OK read whole in both languages on both frame sizes.
TEST_F(PeerLossTest, LostDevicesStillAwayCaptionsFit) {
  NotingDefecting defecting;
  configureThreePeers(defecting);
  frmHome& home = station->home();
  forEachLanguageAndFrameSize([&](const std::string& name) {
    // Placed as the start-up places it, then the operator at work on the main screen.
    home.Display();
    home.Hide();
    station->DisplayScreen(screen::frmMain);
    attach<defectsim::DefectBoardPeer>(7);
    attach<remotesim::RemoteSimulator>(6);
    attach<inkjetsim::InkJetPeer>(5);
    ASSERT_TRUE(station->defectBoard().OpenComm());
    ASSERT_TRUE(station->remote().Connect());
    ASSERT_TRUE(station->inkJet().StartUp());
    linesGo();
    ASSERT_TRUE(settle([&] {
      return ui::caption(home.cmdDefecting) == "DEFECTING - NOT ANSWERING" &&
             ui::caption(home.cmdRemoteSerial) == "REMOTE SERIAL - NOT ANSWERING" &&
             ui::caption(home.cmdInkJet) == "INKJET PRINTER - NOT ANSWERING";
    }));
    click(&station->notices().redBox(), "cmdOK");
    ASSERT_TRUE(home.Visible());
    EXPECT_FALSE(home.Command1->isHidden());
    ExpectCaptionsFit(&home, "tsst-home-lost-devices-" + name + ".png");
    click(&home, "cmdTryAgain");
    ASSERT_TRUE(home.Visible());
    EXPECT_FALSE(home.cmdTryAgain->isHidden());
    EXPECT_EQ(ui::caption(home.cmdDefecting).toStdString(), "DEFECTING - FAILED");
    EXPECT_EQ(ui::caption(home.cmdRemoteSerial).toStdString(), "REMOTE SERIAL - FAILED");
    EXPECT_EQ(ui::caption(home.cmdInkJet).toStdString(), "INKJET PRINTER - FAILED");
    ExpectCaptionsFit(&home, "tsst-home-lost-devices-still-away-" + name + ".png");
    // OK leads back to the work.
    click(&home, "Command1");
    EXPECT_FALSE(home.Visible());
    EXPECT_TRUE(station->main().Visible());
  });
}

// A PLC that answers and reports no air pressure.
struct NoAirPlc : PlcStandIn {
  bool PLCConnected() const override { return true; }
  bool AirPressurePresent() override { return false; }
};

// The defect board goes in each state of the home screen, and the station finds it again by
// itself: the top of the screen, where its headings are placed over each other ("Press OK to
// Home.", the status line, the no-air banner), shows the one the state calls for, in its place,
// the frame at 1024x768 and at 1280x1024: the failure text while the board is away, over the
// home request too, whose heading comes back with the board; the banner over all while no air.
TEST_F(PeerLossTest, AfterALossTheHomeScreenShowsOneHeadingInItsPlaceInEachState) {
  NotingDefecting defecting;
  settings().setDefectPort("7");
  defecting.board = &station->defectBoard();
  apis().defecting.wire(defecting);
  NoAirPlc noAir;
  frmHome& home = station->home();
  ParentForm& frame = station->parentForm();
  frame.show();
  const std::string failure =
      "Could not communicate with devices in red. Make sure power is on.\r\nPress TRY AGAIN.";
  const std::string noAirText =
      "No Air Pressure detected. (Input X13) - MAKE SURE THE SAW IS RUNNING.";
  const std::string homeRequest = "Press OK to Home.";
  // The headings shown at the top ("" for none; the status line only with text), each checked
  // to stand in its designed place, centred on the frame.
  const auto shown = [&] {
    struct Heading {
      QLabel* label;
      ui::TwRect place;
    };
    const Heading headings[] = {{home.Label1, {240, 360, 11295, 1155}},
                                {home.Label2, {240, 780, 11295, 1095}},
                                {home.lblAirPressure, {180, 300, 11415, 1275}}};
    std::vector<std::string> texts;
    for (const Heading& h : headings) {
      if (h.label->isHidden() || ui::caption(h.label).isEmpty()) continue;
      texts.push_back(ui::caption(h.label).toStdString());
      const ui::TwRect at = ui::geometryTw(h.label);
      EXPECT_NEAR(at.left, (frame.PlacedWidth() - h.place.width) / 2, 15) << texts.back();
      EXPECT_NEAR(at.top, h.place.top, 15) << texts.back();
      EXPECT_NEAR(at.width, h.place.width, 15) << texts.back();
      EXPECT_NEAR(at.height, h.place.height, 15) << texts.back();
    }
    return texts;
  };
  using Texts = std::vector<std::string>;
  struct Case {
    const char* state;
    std::function<void()> bring;
    Texts lost;
    // Once the board is found again: the screen up (with these headings) or gone; nullopt where
    // the station does not look for it by itself (a start-up's TRY AGAIN connects every device).
    std::optional<Texts> back;
  };
  const Case cases[] = {
      {"connecting", [&] { home.Display(); }, {failure}, Texts{}},
      {"failed at start-up",
       [&] {
         home.Display();
         home.SetDevice(HomeDevice::Drive, "MDRIVE - NOT FOUND. Click for Help.", ui::vbRed);
         home.ShowConnectionFailed();
       },
       {failure}, std::nullopt},
      {"waiting for air",
       [&] {
         apis().plc.wire(noAir);
         home.Display();
         home.ShowNoAir();
         home.WaitForAir();
         clock.advance(home.tmrAirCheck.interval());
       },
       {noAirText}, Texts{noAirText}},
      {"waiting for the drive",
       [&] {
         home.Display();
         // OK disabled, as the last homing left it: each line sent to the drive adds a dot.
         home.Command1->setEnabled(false);
         for (int i = 0; i < 3; ++i) emit station->drive().lineSent();
         ASSERT_EQ(ui::caption(home.Label2), "...");
       },
       {failure}, Texts{}},
      {"home request", [&] { home.DisplayToReHome(); }, {failure}, Texts{homeRequest}},
      {"at work",
       [&] {
         home.DisplayToReHome();
         home.Hide();
         station->DisplayScreen(screen::frmMain);
       },
       {failure}, Texts{}},
  };
  for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
    frame.resize(size);
    frame.setPlacedSize(frame.Width(), frame.Height());
    for (const Case& c : cases) {
      std::string name =
          std::string(c.state) + "_" + std::to_string(size.width()) + "x" + std::to_string(size.height());
      std::replace(name.begin(), name.end(), ' ', '-');
      SCOPED_TRACE(name);
      // The board opened afresh, as a start-up opens it.
      station->defectBoard().port().close();
      linesGo();
      attach<defectsim::DefectBoardPeer>(7);
      ASSERT_TRUE(station->defectBoard().OpenComm());
      c.bring();
      lineGoes(ptys.back());
      ASSERT_TRUE(settle([&] { return !red().empty(); }));
      click(&station->notices().redBox(), "cmdOK");
      ASSERT_TRUE(home.Visible());
      EXPECT_EQ(shown(), c.lost);
      EXPECT_FALSE(home.cmdTryAgain->isHidden());
      screenshot(&home, "tsst-home-heading-after-a-loss-" + name + ".png");
      if (c.back) {
        attach<defectsim::DefectBoardPeer>(7);
        ASSERT_TRUE(settle([&] {
          return ui::caption(home.cmdDefecting) == "DEFECTING - CONNECTED TO COMM 7";
        }));
        EXPECT_TRUE(home.Visible());
        EXPECT_EQ(shown(), *c.back);
        EXPECT_TRUE(home.cmdTryAgain->isHidden());
        screenshot(&home, "tsst-home-heading-once-back-" + name + ".png");
      }
      home.tmrAirCheck.setEnabled(false);
      apis().plc.wire(plc);
    }
  }
}

// The ink-jet printer falls silent on its line while the operator works on the main screen, and a
// label is sent to it: the home screen comes in front with the printer's button red, and the red
// box over it says the printer did not answer; both read whole in both languages on both frame
// sizes. Once it answers again the station takes it up by itself, and the screen, its button as a
// start-up leaves it, reads whole too.
TEST_F(PeerLossTest, ASilentPrintersAlarmOverTheHomeScreenCaptionsFit) {
  selectInkJetPrinter(5);
  apis().printing->GetPrintLabelInfo();  // labels on
  apis().printing->SetPrinterState(2);
  apis().printing->SetInkJetPort(5);
  frmHome& home = station->home();
  frmMessage& box = station->notices().redBox();
  ParentForm& frame = station->parentForm();
  frame.show();
  inkjetsim::InkJetPeer& printer = attach<inkjetsim::InkJetPeer>(5);
  forEachLanguageAndFrameSize([&](const std::string& name) {
    home.Display();
    home.Hide();
    station->DisplayScreen(screen::frmMain);
    ASSERT_TRUE(station->inkJet().StartUp());
    printer.setSilent(true);
    apis().printing->PrintPartLabel("DOOR 12", "oak", "", "", "", "", 5);
    EXPECT_EQ(red(), "NO RESPONSE FROM PRINTER AFTER 3 TRIES. CANCELLING COMMAND.");
    ASSERT_TRUE(home.Visible());
    EXPECT_EQ(ui::caption(home.cmdInkJet).toStdString(), "INKJET PRINTER - NOT ANSWERING");
    ExpectCaptionsFit(&box, "tsst-red-no-response-" + name + ".png");
    ExpectCaptionsFit(&home, "tsst-home-silent-printer-" + name + ".png");
    screenshotOfDesktop(&frame, "tsst-silent-printer-over-the-main-screen-" + name + ".png");
    click(&box, "cmdOK");
    printer.setSilent(false);
    ASSERT_TRUE(settle([&] {
      return ui::caption(home.cmdInkJet).toStdString() == "INKJET PRINTER - CONNECTED TO COMM 5";
    }));
    EXPECT_FALSE(home.cmdInkJet->isEnabled());
    ExpectCaptionsFit(&home, "tsst-home-printer-taken-up-again-" + name + ".png");
    click(&home, "Command1");
    EXPECT_FALSE(home.Visible());
  });
}

// The ink-jet printer comes back answering the station's look for it and then nothing; while the
// station takes it up again, it answers once more and the operator presses TRY AGAIN. TRY
// AGAIN's opening takes it over: its frames go as at any start-up, its button turns green, and
// nothing of the earlier take-up follows behind them.
TEST_F(PeerLossTest, TryAgainWhileThePrinterIsTakenUpAgainTakesItOver) {
  selectInkJetPrinter(5);
  frmHome& home = station->home();
  home.Display();
  home.Hide();
  station->DisplayScreen(screen::frmMain);
  inkjetsim::InkJetPeer& first = attach<inkjetsim::InkJetPeer>(5);
  ASSERT_TRUE(station->inkJet().StartUp());
  const std::vector<std::string> startUp = first.frameBytes();
  // It goes; the operator acknowledges it.
  linesGo();
  ASSERT_TRUE(settle([&] { return !red().empty(); }));
  click(&station->notices().redBox(), "cmdOK");

  inkjetsim::InkJetPeer& back = attach<inkjetsim::InkJetPeer>(5);
  back.answerOnly(1);
  // Its answer to the look, and the first frame of its parameters unanswered.
  ASSERT_TRUE(settle([&] { return back.frames().size() == 2; }));
  back.command("silent off");
  click(&home, "cmdTryAgain");
  ASSERT_TRUE(settle([&] {
    return ui::caption(home.cmdInkJet).toStdString() == "INKJET PRINTER - CONNECTED TO COMM 5";
  }));
  EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbGreen);
  std::vector<std::string> sent(2, startUp.front());
  sent.insert(sent.end(), startUp.begin(), startUp.end());
  EXPECT_EQ(back.frameBytes(), sent);
  back.clearFrames();
  clock.pumpUntil([] { return false; }, 3 * InkJetLink::kCommandTryMs);
  EXPECT_EQ(back.frames().size(), 0u);
}

// TRY AGAIN finds the ink-jet printer answering its probe, and its line goes again before its
// parameters are answered: its button says it is not answering (no longer "CONNECTING..."), TRY
// AGAIN stays offered, and no second notice comes.
TEST_F(PeerLossTest, APrinterWhoseLineGoesWhileTryAgainTakesItUpIsNotAnswering) {
  selectInkJetPrinter(5);
  frmHome& home = station->home();
  home.Display();
  home.Hide();
  station->DisplayScreen(screen::frmMain);
  attach<inkjetsim::InkJetPeer>(5);
  ASSERT_TRUE(station->inkJet().StartUp());
  linesGo();
  ASSERT_TRUE(settle([&] { return !red().empty(); }));
  click(&station->notices().redBox(), "cmdOK");

  attach<inkjetsim::InkJetPeer>(5).answerOnly(1);
  click(&home, "cmdTryAgain");
  EXPECT_EQ(ui::caption(home.cmdInkJet).toStdString(), "INKJET PRINTER - CONNECTING...");
  linesGo();
  EXPECT_TRUE(settle([&] {
    return ui::caption(home.cmdInkJet).toStdString() == "INKJET PRINTER - NOT ANSWERING";
  }));
  EXPECT_EQ(ui::backColor(home.cmdInkJet), ui::vbRed);
  EXPECT_TRUE(home.Visible());
  EXPECT_FALSE(home.cmdTryAgain->isHidden());
  EXPECT_EQ(red(), "");
}

// A start-up run over a home screen that came up for a lost peer (its OK shown to lead back to
// the work) finds OK as the peer found it: hidden and not yet enabled, so the lines sent to the
// drive add their progress dots until the drive is ready.
TEST_F(PeerLossTest, AStartUpOverALostPeerFindsOkAsBefore) {
  settings().setIOOption(4);
  settings().setRemoteSerialPort(6);
  frmHome& home = station->home();
  home.Display();
  home.Hide();
  station->DisplayScreen(screen::frmMain);
  ASSERT_FALSE(home.Command1->isEnabled());
  attach<remotesim::RemoteSimulator>(6);
  ASSERT_TRUE(station->remote().Connect());
  linesGo();
  ASSERT_TRUE(settle([&] { return home.Visible(); }));
  click(&station->notices().redBox(), "cmdOK");
  EXPECT_TRUE(home.Command1->isEnabled());
  home.Display();
  EXPECT_TRUE(home.Command1->isHidden());
  EXPECT_FALSE(home.Command1->isEnabled());
  EXPECT_FALSE(home.HomeRequestShown());
}

// Every caption a device's button shows reads whole on it, measured in the button's own font
// against its contents, on both desktops (the frame placed as the start-up places it) and in
// both languages: each device in each state the start-up and a loss give it, the ink-jet
// printer's search, and the bin-light arrays' two lines.
TEST_F(PeerLossTest, EveryDeviceCaptionFitsItsButton) {
  frmHome& home = station->home();
  ParentForm& frame = station->parentForm();
  const char* const states[] = {"", " - CONNECTING...", " - CONNECTED TO COMM 16", " - FAILED",
                                " - NOT ANSWERING", " - NOT INSTALLED"};
  struct Device {
    HomeDevice device;
    std::vector<QString> words;
  };
  const Device devices[] = {{HomeDevice::Plc, {"PLC"}},
                            {HomeDevice::Drive, {"MDRIVE"}},
                            {HomeDevice::Remote, {"REMOTE SERIAL"}},
                            {HomeDevice::InkJet, {"INKJET PRINTER"}},
                            {HomeDevice::Defecting, {"DEFECTING"}},
                            {HomeDevice::TalArray, {"TALARRAY1", "TALARRAY2"}}};
  std::vector<std::pair<HomeDevice, QString>> captions;
  for (const Device& d : devices)
    for (const QString& word : d.words)
      for (const char* state : states) captions.emplace_back(d.device, word + state);
  for (const char* search : {"Searching for InkJet Printer on Port 16",
                             "Found InkJet Printer on Port 16", "Could not find Printer."})
    captions.emplace_back(HomeDevice::InkJet, search);
  for (const char* first : states)
    for (const char* second : states)
      captions.emplace_back(HomeDevice::TalArray,
                            QString("TALARRAY1") + first + "\r\nTALARRAY2" + second);
  ForEachDesktopInEachLanguage(*station, [&](const std::string& at) {
    frame.resize(800, 600);
    frame.LoadWindowPlacement();
    home.Display();
    home.ShowTalArrayButton();
    std::vector<std::string> cut;
    for (const auto& [device, caption] : captions) {
      home.SetDevice(device, caption);
      for (const std::string& c : CaptionsCutOff(&home)) cut.push_back(c);
    }
    EXPECT_EQ(cut, std::vector<std::string>{});
    // The longest of them for the eye.
    for (const Device& d : devices)
      home.SetDevice(d.device, d.words[0] + " - CONNECTED TO COMM 16");
    home.SetDevice(HomeDevice::TalArray,
                   "TALARRAY1 - CONNECTED TO COMM 16\r\nTALARRAY2 - CONNECTED TO COMM 16");
    screenshot(&home, "tsst-home-device-captions-" + at + ".png");
  });
}

}  // namespace
}  // namespace tsst::test
