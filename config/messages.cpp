#include "config/messages.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "config/screen_names.h"
#include "config/services.h"
#include "config/runs.h"
#include "config/stop_all.h"
#include "platform/host/termination.h"
#include "devices/api/remote_api.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/api/drive_reports_api.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst {

namespace {

// The light yellow of the notices' text (&H00C0FFFF&).
constexpr uint32_t kLightYellow = 0xC0FFFF;

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

Notices::Notices(ui::MdiFrame& frame, Services& services, const RedBoxCalls& calls)
    : red_(new frmMessage(frame, services, calls)),
      queued_(new frmErrorMessageQue(frame, *this)),
      toast_(new frmToast(frame)) {}

// ---- the message queue ----

void Notices::InitMessageQueue() { queue_.clear(); }

void Notices::QueueMessage(const std::string& text) {
  queue_.push_back(text);
  ShowNextMessage();
}

void Notices::RemoveFirstMessage() {
  if (!queue_.empty()) queue_.pop_front();
}

void Notices::ShowNextMessage() {
  if (showing_) {
    queued_->ZOrder();
    return;
  }
  if (queue_.empty()) return;
  queued_->Label1->setText(q(queue_.front()));
  RemoveFirstMessage();
  queued_->Display();
  queued_->ZOrder();
  showing_ = true;
}

void Notices::ShowRedMessage(const std::string& text) {
  red_->Label1->setText(q(text));
  red_->Display();
}

void Notices::ShowRedMessageWhereItIs(const std::string& text) {
  red_->Label1->setText(q(text));
  red_->ShowWhereItIs();
}

void Notices::ShowRedNotice(const std::string& text) {
  red_->Label1->setText(q(text));
  red_->DisplayNotice();
}

void Notices::ShowToast(const std::string& text) { toast_->Message(text); }

// ---- frmMessage ----

frmMessage::frmMessage(ui::MdiFrame& frame, Services& services, const Notices::RedBoxCalls& calls)
    : ui::Screen(frame, screen::frmMessage, {0, 0, 9840, 5475}, Kind::TopMost),
      services_(services),
      calls_(calls) {
  setCaptionText("Message");
  // Fixed border, no control box: the operator leaves it only through OK.
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
  setInFrontOfEverything(true);
  ui::setBackColor(this, ui::vbRed);
  Label1 = ui::addLabel(this, "Label1", "", {240, 360, 9360, 3360}, ui::Align::Centre);
  Label1->setWordWrap(true);
  ui::setFont(Label1, "Arial", 14.25);
  ui::setForeColor(Label1, kLightYellow);
  ui::setBackColor(Label1, ui::vbRed);
  cmdOK = ui::addButton(this, "cmdOK", "OK", {3720, 4080, 2400, 975});
  ui::setFont(cmdOK, "Microsoft Sans Serif", 15.75);
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

frmMessage::~frmMessage() = default;

void frmMessage::Display() {
  centreOnDesktop();
  ShowWhereItIs();
}

void frmMessage::ShowWhereItIs() {
  noticeOnly_ = false;
  showBox();
  // The OK will stop the runs: the stall screen's resend would have nothing to resume.
  if (calls_.driveReports->StallVisible()) calls_.driveReports->HideStallResend();
}

void frmMessage::DisplayNotice() {
  // An alarm waiting for its OK keeps it: the notice's text shows, the OK still stops.
  if (!Visible()) noticeOnly_ = true;
  centreOnDesktop();
  showBox();
}

void frmMessage::showBox() {
  // On top of every window from the moment it shows (a window's place in front is changed while
  // it is hidden): its activation finds it so.
  SetTopMost(services_, this, 1);
  Show();
  ZOrder();
  // Showing the box activates it, whether or not the window system says so.
  Form_Activate();
  services_.WriteLog("Red Message: " + Label1->text().toStdString());
}

void frmMessage::Form_Activate() {
  active_ = true;
  SetTopMost(services_, this, 1);
  services_.WriteLog("Red frmMessage: " + Label1->text().toStdString());
}

bool frmMessage::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::WindowActivate:
      // An activation still on its way once the OK hid the box activates nothing.
      if (!active_ && Visible()) Form_Activate();
      break;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
      active_ = false;
      break;
    default:
      break;
  }
  return ui::Screen::event(e);
}

void frmMessage::cmdOK_Click() {
  QWidget* window = this;
  if (noticeOnly_) {
    // A notice is acknowledged, nothing more: no run stops, the remote station's status stands.
    noticeOnly_ = false;
    Hide();
    SetTopMost(services_, window, 0);
    return;
  }
  // The box goes first: stopping the runs may ask the run's question, which must not come up
  // with the box still standing behind it (a second OK could be pressed on it). Released once
  // hidden: nothing shows of it any more.
  Hide();
  SetTopMost(services_, window, 0);
  if (calls_.driveReports->StallVisible()) calls_.driveReports->HideStallResend();
  calls_.runs.CancelAllRuns();
  // The program ended while the runs stopped: nothing more is asked of the devices for it.
  if (programEnding()) return;
  if (services_.settings.IOOption() == 1) {
    // Clears the PLC's error register; the result is not looked at.
    std::string none;
    calls_.drive->SendCommand(64, none);
  }
  host().pumpEvents();
  if (programEnding()) return;
  if (calls_.shell->WaitShowsHoming()) {
    // Homing was under way: start again from the top, so that the stop is homed anew.
    calls_.shell->ShowMainLoading();
    host().pumpEvents();
    calls_.shell->ArmRestart();
    return;
  }
  calls_.remote->SetStatus(0);
  calls_.remote->SendStatus(0);
}

// ---- frmErrorMessageQue ----

frmErrorMessageQue::frmErrorMessageQue(ui::MdiFrame& frame, Notices& notices)
    : ui::Screen(frame, screen::frmErrorMessageQue, {0, 0, 8205, 4185}, Kind::TopMost),
      notices_(notices) {
  setCaptionText("Message");
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint);
  setInFrontOfEverything(true);
  ui::setBackColor(this, ui::vbWhite);
  ui::setFont(this, "Microsoft Sans Serif", 14.25);
  Label1 = ui::addLabel(this, "Label1", "", {240, 240, 7725, 2535}, ui::Align::Centre);
  Label1->setWordWrap(true);
  ui::setFont(Label1, "Microsoft Sans Serif", 14.25);
  ui::setBackColor(Label1, ui::vbWhite);
  cmdOK = ui::addButton(this, "cmdOK", "OK", {2940, 3000, 2325, 855});
  ui::setFont(cmdOK, "Microsoft Sans Serif", 14.25);
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

frmErrorMessageQue::~frmErrorMessageQue() = default;

void frmErrorMessageQue::Display() {
  centreOnDesktop();
  Show();
  ZOrder();
}

void frmErrorMessageQue::cmdOK_Click() {
  Hide();
  notices_.SetMessageShowing(false);
  notices_.ShowNextMessage();
}

// ---- frmToast ----

frmToast::frmToast(ui::MdiFrame& frame)
    : ui::Screen(frame, screen::frmToast, {0, 0, 6855, 1650}, Kind::Child) {
  ui::setBackColor(this, ui::vbBlack);
  Label1 = ui::addLabel(this, "Label1", "", {120, 240, 6615, 1170}, ui::Align::Centre);
  Label1->setWordWrap(true);
  ui::setFont(Label1, "Arial", 14.25);
  ui::setForeColor(Label1, kLightYellow);
  ui::setBackColor(Label1, ui::vbBlack);
  addTimer("Timer1", Timer1);
  Timer1.setOnTick([this] { Timer1_Timer(); });
}

frmToast::~frmToast() = default;

void frmToast::Message(const std::string& text) {
  const QString t = q(text);
  // The same notice again neither restarts nor extends the one on show.
  if (Label1->text() == t) return;
  const ui::TwRect desk = frame().screenTw();
  Move((desk.width - Width()) / 2, (desk.height - Height()) / 2, Width(), Height());
  Label1->setText(t);
  ticks_ = 0;
  Timer1.setEnabled(true);
  Show();
  ZOrder();
}

void frmToast::Timer1_Timer() {
  ZOrder();
  ++ticks_;
  if (ticks_ > 100) {
    Timer1.setEnabled(false);
    Label1->clear();
    Hide();
  }
}

void frmToast::paintEvent(QPaintEvent* e) {
  ui::Screen::paintEvent(e);
  // The red rounded outline, three pixels wide, inside the window's edge.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ui::vbColor(ui::vbRed), 3));
  p.setBrush(Qt::NoBrush);
  const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
  p.drawRoundedRect(r, 12, 12);
}

}  // namespace tsst
