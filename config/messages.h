#pragma once
// The three shared ways of telling the operator something:
// - the red message box frmMessage (alarms and refusals). Showing it stops nothing; its OK
//   stops every run, clears the PLC's error register and, when it came up while the stop was
//   homing, runs start-up again;
// - the message queue: texts from anywhere are shown one at a time in frmErrorMessageQue,
//   each OK showing the next, in the order they were queued;
// - the toast frmToast: a short notice that hides itself after about a second.
// The screens live in the station's frame; the free functions find the one instance of each.
#include <QString>
#include <deque>
#include <functional>
#include <string>

#include "platform/host/host.h"
#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst {

// Empties the message queue (a text on show stays until its OK).
void InitMessageQueue();
// Appends text to the queue and shows it when nothing is showing.
void QueueMessage(const std::string& text);
// Drops the first queued text, if any.
void RemoveFirstMessage();
// Shows the next queued text unless one is showing (then brings that one to the front).
void ShowNextMessage();
void SetMessageShowing(bool flag);
bool MessageShowing();
// The texts waiting in the queue, first first.
const std::deque<std::string>& MessageQueue();

// Puts text into frmMessage.Label1 and calls frmMessage.Display.
void ShowRedMessage(const std::string& text);
// frmToast.Message(text).
void ShowToast(const std::string& text);

// What the red box's OK needs of the shell; the station installs them. One that is left
// empty does nothing (a query answers false).
struct MessageLinks {
  // The stall screen is visible; hide its RESEND button and its "Press RESEND to Resume Last
  // Move." label.
  std::function<bool()> stallVisible;
  std::function<void()> hideStallResend;
  // The wait screen is visible and its status label reads exactly "Homing...".
  std::function<bool()> waitShowsHoming;
  // Homing abandoned: LaserRoutineActive := False; the main screen shown in front at 1, 1 with
  // its "Loading... " button visible at 32, 10.
  std::function<void()> showMainLoading;
  // Switches the frame's restart timer tmrRestart on.
  std::function<void()> armRestart;
  // frmRemote.SendStatus(status); left empty it is a PLACEHOLDER (see placeholderCalls()).
  std::function<void(int)> remoteSendStatus;
};
MessageLinks& messageLinks();

// The red message box: one window, on top of every other, centred on the desktop.
class frmMessage : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmMessage(ui::MdiFrame& frame);
  ~frmMessage() override;
  // The one red box (the last one built and still alive); nullptr when none.
  static frmMessage* instance();

  // Shows the box, without waiting, with the text already in Label1.
  void Display();
  // OK: stops every run; see the source for the order.
  void cmdOK_Click();

  QLabel* Label1;
  QPushButton* cmdOK;

 protected:
  bool event(QEvent* e) override;

 private:
  // Each time the box becomes the active window: on top of every other window again.
  void Form_Activate();
  bool active_ = false;
};

// The queued-message window.
class frmErrorMessageQue : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmErrorMessageQue(ui::MdiFrame& frame);
  ~frmErrorMessageQue() override;
  static frmErrorMessageQue* instance();

  void Display();
  void cmdOK_Click();

  QLabel* Label1;
  QPushButton* cmdOK;
};

// The toast: a black notice with a red rounded outline that hides itself after 101 ticks of
// 10 ms. The same text again while it shows is ignored.
class frmToast : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmToast(ui::MdiFrame& frame);
  ~frmToast() override;
  static frmToast* instance();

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
