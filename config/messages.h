#pragma once
// The three shared ways of telling the operator something:
// - the red message box frmMessage (alarms and refusals). Showing it stops nothing; its OK
//   stops every run, clears the PLC's error register and, when it came up while the stop was
//   homing, runs start-up again. A device's notice (a peer whose line went) shows in the same
//   box, but its OK only acknowledges it: the runs go on;
// - the message queue: texts from anywhere are shown one at a time in frmErrorMessageQue,
//   each OK showing the next, in the order they were queued;
// - the toast frmToast: a short notice that hides itself after about a second.
// Notices owns the queue and builds the three windows on the station's frame; the station owns
// Notices and hands it to the parts that tell the operator something. It is also the one service
// that shows the message boxes links and rules ask for (OperatorNotices).
#include <QString>
#include <deque>
#include <functional>
#include <string>

#include "config/api/operator_notices.h"
#include "config/api/subsystem_api.h"
#include "platform/host/host.h"
#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst {

class Services;
class Runs;
class DriveApi;
class DriveReportsApi;
class RemoteApi;
class ShellApi;
class frmMessage;
class frmErrorMessageQue;
class frmToast;

class Notices : public OperatorNotices {
 public:
  // What the red box's OK reaches: the stall screen, the runs, the drive, the shell's wait
  // screen and restart, and the remote station.
  struct RedBoxCalls {
    Slot<DriveReportsApi>& driveReports;
    Runs& runs;
    Slot<DriveApi>& drive;
    Slot<ShellApi>& shell;
    Slot<RemoteApi>& remote;
  };
  Notices(ui::MdiFrame& frame, Services& services, const RedBoxCalls& calls);
  Notices(const Notices&) = delete;
  Notices& operator=(const Notices&) = delete;

  // Empties the message queue (a text on show stays until its OK).
  void InitMessageQueue();
  // Appends text to the queue and shows it when nothing is showing.
  void QueueMessage(const std::string& text);
  // Drops the first queued text, if any.
  void RemoveFirstMessage();
  // Shows the next queued text unless one is showing (then brings that one to the front).
  void ShowNextMessage();
  void SetMessageShowing(bool flag) { showing_ = flag; }
  bool MessageShowing() const { return showing_; }
  // The texts waiting in the queue, first first.
  const std::deque<std::string>& MessageQueue() const { return queue_; }

  // Puts text into frmMessage.Label1 and calls frmMessage.Display.
  void ShowRedMessage(const std::string& text);
  // The same without centring the box: it shows where it last stood.
  void ShowRedMessageWhereItIs(const std::string& text);
  // A notice in the red box that stops nothing: its OK only hides the box (an alarm shown in
  // the box since it last went keeps its OK's stop).
  void ShowRedNotice(const std::string& text);
  // frmToast.Message(text).
  void ShowToast(const std::string& text);

  // A message box, modal, as the request asks (OperatorNotices).
  MsgResult Show(const MsgRequest& request) override { return ShowMsgBox(request); }

  frmMessage& redBox() { return *red_; }
  frmErrorMessageQue& queueWindow() { return *queued_; }
  frmToast& toast() { return *toast_; }

 private:
  std::deque<std::string> queue_;
  bool showing_ = false;
  frmMessage* red_;
  frmErrorMessageQue* queued_;
  frmToast* toast_;
};

// The red message box: one window, on top of every other, centred on the desktop.
class frmMessage : public ui::Screen {
  Q_OBJECT
 public:
  frmMessage(ui::MdiFrame& frame, Services& services, const Notices::RedBoxCalls& calls);
  ~frmMessage() override;

  // Shows the box, without waiting, with the text already in Label1.
  void Display() override;
  // As Display, leaving the box where it stands.
  void ShowWhereItIs();
  // As Display for a notice: the box's OK then stops nothing, unless an alarm shown since the
  // box last went is still waiting for it.
  void DisplayNotice();
  // OK: stops every run (for an alarm); see the source for the order.
  void cmdOK_Click();

  QLabel* Label1;
  QPushButton* cmdOK;

 protected:
  bool event(QEvent* e) override;

 private:
  // Each time the box becomes the active window: on top of every other window again.
  void Form_Activate();
  // Shows, raises and activates the box and logs its text.
  void showBox();
  Services& services_;
  Notices::RedBoxCalls calls_;
  bool active_ = false;
  // What the box shows since it last went: notices alone, or an alarm among them.
  bool noticeOnly_ = false;
};

// The queued-message window.
class frmErrorMessageQue : public ui::Screen {
  Q_OBJECT
 public:
  frmErrorMessageQue(ui::MdiFrame& frame, Notices& notices);
  ~frmErrorMessageQue() override;

  void Display() override;
  void cmdOK_Click();

  QLabel* Label1;
  QPushButton* cmdOK;

 private:
  Notices& notices_;
};

// The toast: a black notice with a red rounded outline that hides itself after 101 ticks of
// 10 ms. The same text again while it shows is ignored.
class frmToast : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmToast(ui::MdiFrame& frame);
  ~frmToast() override;

  void Message(const std::string& text);

  QLabel* Label1;
  Timer Timer1{10};

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void Timer1_Timer();
  int ticks_ = 0;
};

}  // namespace tsst
