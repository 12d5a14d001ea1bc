#include "config/messages.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "config/runtime_folders.h"
#include "config/settings.h"
#include "config/shared_state.h"
#include "config/stop_all.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "vadadevoru/send_command.h"

namespace tsst {

namespace {

// The light yellow of the notices' text (&H00C0FFFF&).
constexpr uint32_t kLightYellow = 0xC0FFFF;

struct QueueState {
  std::deque<std::string> queue;
  bool showing = false;
};
QueueState& queueState() {
  static QueueState q;
  return q;
}

// The one instance of a notice window: the last one built and still alive, else one made on
// the program's frame when there is a frame.
template <class T>
QPointer<T>& slot() {
  static QPointer<T> p;
  return p;
}
template <class T>
T* instanceOf() {
  if (!slot<T>()) {
    if (ui::MdiFrame* f = ui::MdiFrame::main()) new T(*f);
  }
  return slot<T>().data();
}

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

MessageLinks& messageLinks() {
  static MessageLinks l;
  return l;
}

// ---- the message queue ----

void InitMessageQueue() { queueState().queue.clear(); }

void QueueMessage(const std::string& text) {
  queueState().queue.push_back(text);
  ShowNextMessage();
}

void RemoveFirstMessage() {
  auto& qu = queueState().queue;
  if (!qu.empty()) qu.pop_front();
}

void ShowNextMessage() {
  auto& st = queueState();
  frmErrorMessageQue* w = frmErrorMessageQue::instance();
  if (st.showing) {
    if (w) w->ZOrder();
    return;
  }
  if (st.queue.empty() || !w) return;
  w->Label1->setText(q(st.queue.front()));
  RemoveFirstMessage();
  w->Display();
  w->ZOrder();
  st.showing = true;
}

void SetMessageShowing(bool flag) { queueState().showing = flag; }
bool MessageShowing() { return queueState().showing; }
const std::deque<std::string>& MessageQueue() { return queueState().queue; }

void ShowRedMessage(const std::string& text) {
  frmMessage* w = frmMessage::instance();
  if (!w) {
    // No frame to show it in (the program is closing): the log keeps it.
    WriteLog("Red Message: " + text);
    return;
  }
  w->Label1->setText(q(text));
  w->Display();
}

void ShowToast(const std::string& text) {
  if (frmToast* w = frmToast::instance()) w->Message(text);
}

// ---- frmMessage ----

frmMessage::frmMessage(ui::MdiFrame& frame)
    : ui::Screen(frame, "frmMessage", {0, 0, 9840, 5475}, Kind::TopMost) {
  setCaptionText("Message");
  // Fixed border, no control box: the operator leaves it only through OK.
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
  ui::setBackColor(this, ui::vbRed);
  Label1 = ui::addLabel(this, "Label1", "", {240, 360, 9360, 3360}, ui::Align::Centre);
  Label1->setWordWrap(true);
  ui::setFont(Label1, "Arial", 14.25);
  ui::setForeColor(Label1, kLightYellow);
  ui::setBackColor(Label1, ui::vbRed);
  cmdOK = ui::addButton(this, "cmdOK", "OK", {3720, 4080, 2400, 975});
  ui::setFont(cmdOK, "Microsoft Sans Serif", 15.75);
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  slot<frmMessage>() = this;
}

frmMessage::~frmMessage() = default;

frmMessage* frmMessage::instance() { return instanceOf<frmMessage>(); }

void frmMessage::Display() {
  centreOnDesktop();
  Show();
  ZOrder();
  // Showing the box activates it, whether or not the window system says so.
  Form_Activate();
  WriteLog("Red Message: " + Label1->text().toStdString());
  auto& l = messageLinks();
  if (l.stallVisible && l.stallVisible() && l.hideStallResend) l.hideStallResend();
}

void frmMessage::Form_Activate() {
  active_ = true;
  SetTopMost(this, 1);
  WriteLog("Red frmMessage: " + Label1->text().toStdString());
}

bool frmMessage::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::WindowActivate:
      if (!active_) Form_Activate();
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
  auto& l = messageLinks();
  if (l.stallVisible && l.stallVisible() && l.hideStallResend) l.hideStallResend();
  CancelAllRuns();
  if (settings().IOOption() == 1) {
    // Clears the PLC's error register; the result is not looked at.
    std::string none;
    SendCommand(64, none);
  }
  host().pumpEvents();
  if (l.waitShowsHoming && l.waitShowsHoming()) {
    // Homing was under way: start again from the top, so that the stop is homed anew.
    if (l.showMainLoading) l.showMainLoading();
    host().pumpEvents();
    Hide();
    if (l.armRestart) l.armRestart();
    return;
  }
  SetTopMost(window, 0);
  Hide();
  shared().RemoteStatus = 0;
  if (l.remoteSendStatus)
    l.remoteSendStatus(0);
  else
    placeholderCalls().push_back("frmRemote.SendStatus(0)");
}

// ---- frmErrorMessageQue ----

frmErrorMessageQue::frmErrorMessageQue(ui::MdiFrame& frame)
    : ui::Screen(frame, "frmErrorMessageQue", {0, 0, 8205, 4185}, Kind::TopMost) {
  setCaptionText("Message");
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint);
  ui::setBackColor(this, ui::vbWhite);
  ui::setFont(this, "Microsoft Sans Serif", 14.25);
  Label1 = ui::addLabel(this, "Label1", "", {240, 240, 7725, 2535}, ui::Align::Centre);
  Label1->setWordWrap(true);
  ui::setFont(Label1, "Microsoft Sans Serif", 14.25);
  ui::setBackColor(Label1, ui::vbWhite);
  cmdOK = ui::addButton(this, "cmdOK", "OK", {2940, 3000, 2325, 855});
  ui::setFont(cmdOK, "Microsoft Sans Serif", 14.25);
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  slot<frmErrorMessageQue>() = this;
}

frmErrorMessageQue::~frmErrorMessageQue() = default;

frmErrorMessageQue* frmErrorMessageQue::instance() { return instanceOf<frmErrorMessageQue>(); }

void frmErrorMessageQue::Display() {
  centreOnDesktop();
  Show();
  ZOrder();
}

void frmErrorMessageQue::cmdOK_Click() {
  Hide();
  SetMessageShowing(false);
  ShowNextMessage();
}

// ---- frmToast ----

frmToast::frmToast(ui::MdiFrame& frame)
    : ui::Screen(frame, "frmToast", {0, 0, 6855, 1650}, Kind::Child) {
  ui::setBackColor(this, ui::vbBlack);
  Label1 = ui::addLabel(this, "Label1", "", {120, 240, 6615, 1170}, ui::Align::Centre);
  Label1->setWordWrap(true);
  ui::setFont(Label1, "Arial", 14.25);
  ui::setForeColor(Label1, kLightYellow);
  ui::setBackColor(Label1, ui::vbBlack);
  addTimer("Timer1", Timer1);
  Timer1.setOnTick([this] { Timer1_Timer(); });
  slot<frmToast>() = this;
}

frmToast::~frmToast() = default;

frmToast* frmToast::instance() { return instanceOf<frmToast>(); }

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
