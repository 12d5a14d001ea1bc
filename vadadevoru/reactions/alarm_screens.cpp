#include "vadadevoru/reactions/alarm_screens.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "config/config_store.h"
#include "config/messages.h"
#include "config/runs.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "devices/api/remote_api.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/host/termination.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/twips.h"
#include "platform/vb/vb.h"
#include "setup/api/setup_api.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/api/plc_api.h"
#include "vadadevoru/drive_link.h"
#include "work_orders/api/work_orders_api.h"

namespace tsst {

namespace {

constexpr uint32_t kRed = ui::vbRed;
constexpr uint32_t kYellow = ui::vbYellow;
constexpr uint32_t kGreen = ui::vbGreen;
constexpr uint32_t kWhite = ui::vbWhite;
constexpr uint32_t kBlack = ui::vbBlack;
constexpr uint32_t kDarkRed = 0x000040;  // RGB 64, 0, 0

constexpr ui::TwRect kDesign{1, 1, 11910, 7770};

QLabel* label(QWidget* parent, const char* name, const QString& caption, const ui::TwRect& r,
              uint32_t fore, uint32_t back, const char* font, double size) {
  QLabel* l = ui::addLabel(parent, name, caption, r, ui::Align::Centre);
  ui::setForeColor(l, fore);
  ui::setBackColor(l, back);
  ui::setFont(l, font, size);
  return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, const ui::TwRect& r,
                    const char* font, double size) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setFont(b, font, size);
  return b;
}

// Width and height less the margins, each only while the frame is larger than them (a frame
// smaller than the margins would give a size of nothing, so the size stays).
void sizeWithMargins(ui::Screen& s, double width, double height) { s.sizeToFrame(width, height); }

}  // namespace

uint32_t NextFlashColour(uint32_t current) { return current == kYellow ? kRed : kYellow; }

// ---- frmError ----

frmError::frmError(ui::MdiFrame& frame, const Settings& settings, const DriveLink& link,
                   Slot<DriveApi>& drive)
    : ui::Screen(frame, screen::frmError, kDesign), settings_(settings), link_(link), drive_(drive) {
  setAlarm(true);
  ui::setBackColor(this, kRed);
  Label1 = label(this, "Label1", "Error!", {0, 360, 9015, 1335}, kWhite, kRed, "Arial", 48);
  Frame1 = ui::addFrame(this, "Frame1", "Info", {0, 2040, 7095, 3075});
  ui::setBackColor(Frame1, kRed);
  ui::setForeColor(Frame1, kWhite);
  Text1 = new QPlainTextEdit(Frame1);
  Text1->setObjectName("Text1");
  ui::setGeometryTw(Text1, {120, 240, 6855, 2715});
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setStyleSheet("background-color: rgb(255, 0, 0);");
  ui::setFont(Text1, "MS Sans Serif", 9.75);
  Label8 = label(this, "Label8", SupportCaption(settings.SupportTelephone()), {0, 6060, 7695, 795},
                 kYellow, kRed, "Arial", 14.25);
}

frmError::~frmError() = default;

QString frmError::SupportCaption(const std::string& telephone) {
  return QString("Ardent Tooling ") + QString::fromStdString(telephone) + ".";
}

void frmError::Display() {
  // The telephone as the settings hold it now (the settings load comes after the screen).
  ui::setCaption(Label8, SupportCaption(settings_.SupportTelephone()));
  const bool wasShown = Visible();
  Show();
  ZOrder();
  host().pumpEvents();
  const double kept_w = frame().PlacedWidth(), kept_h = frame().PlacedHeight();
  if (kept_w != 0 && kept_h != 0) {
    // The frame size kept by the frame; a size of nothing leaves the screen as it is.
    if (kept_w > 400) setWidth(kept_w - 400);
    if (kept_h > 700) setHeight(kept_h - 700);
  } else {
    sizeWithMargins(*this, frame().Width(), frame().Height());
  }
  centreOn(frame().Width(), {Label1, Label8, Frame1});
  // Coming up makes the screen the active one.
  if (!wasShown) Form_Activate();
}

void frmError::Form_Activate() {
  if (!link_.state().DriveErrorEcho) return;
  std::string line = "PRINT ERRA\r";
  drive_->SendCommand(23, line);
}

std::string frmError::text1() const {
  return Text1->toPlainText().replace("\n", "\r\n").toStdString();
}

void frmError::setText1(const std::string& text) {
  Text1->setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
  lastEcho_ = 0;
}

void frmError::echo(char c) {
  const char previous = lastEcho_;
  lastEcho_ = c;
  QString add;
  if (c == '\r') add = "\n";
  else if (c == '\n') add = previous == '\r' ? "" : "\n";
  else add = QString(QChar(static_cast<unsigned char>(c)));
  if (add.isEmpty()) return;
  Text1->moveCursor(QTextCursor::End);
  Text1->insertPlainText(add);
}

// ---- frmStall ----

frmStall::frmStall(ui::MdiFrame& frame, const Calls& calls)
    : ui::Screen(frame, screen::frmStall, kDesign), calls_(calls) {
  setAlarm(true);
  ui::setBackColor(this, kRed);
  Label3 = label(this, "Label3", "Motor Stall  ", {0, 60, 11895, 945}, kWhite, kRed, "Arial", 36);
  Label4 = label(this, "Label4",
                 "If this happens frequently and there are no obstructions, you may need to "
                 "reduce the Speed. Also you may need to reduce the Accel & Decel if they are too "
                 "high.",
                 {0, 1080, 11775, 765}, kGreen, kRed, "Arial", 14.25);
  Label1 = label(this, "Label1", " Press OK to Clear Fault and Cancel Operations.",
                 {0, 2220, 11355, 1065}, kYellow, kRed, "Arial", 20.25);
  Command1 = button(this, "Command1", "OK", {0, 2940, 6255, 1425}, "MS Sans Serif", 24);
  Label2 = label(this, "Label2", "Press RESEND to Resume Last Move.", {0, 5280, 11415, 765},
                 kYellow, kRed, "Arial", 20.25);
  Command2 = button(this, "Command2", "RESEND", {0, 5880, 6255, 1425}, "MS Sans Serif", 24);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

frmStall::~frmStall() = default;

void frmStall::Display() {
  sizeWithMargins(*this, frame().Width(), frame().Height());
  centreOn(frame().Width(), {Label1, Label3, Label4, Command1, Label2, Command2});
  HideResend();
  Show();
  ZOrder();
  // Only a work-order move can be resumed.
  if (calls_.runs.active(Run::WorkOrder)) {
    Label2->show();
    Command2->show();
  }
}

void frmStall::HideResend() {
  Label2->hide();
  Command2->hide();
}

void frmStall::Command1_Click() {
  calls_.drive->SendCommand(22, "0");
  if (calls_.setup->BreakInRunning()) {
    // The break-in routine goes on from where it stalled.
    calls_.shell->StopLaserRoutine();
    Hide();
  } else {
    calls_.runs.CancelAllRuns();
    if (programEnding()) return;
    Hide();
    calls_.cutListRun->ResetMoveArray();
  }
  calls_.remote->SetStatus(0);
  calls_.remote->SendStatus(0);
}

void frmStall::Command2_Click() {
  if (!calls_.runs.active(Run::WorkOrder)) return;
  calls_.drive->SendCommand(22, "0");
  host().pumpEvents();
  host().sleepMs(1000);
  calls_.workOrders->ReSend();
  Hide();
}

// ---- frmTemp ----

frmTemp::frmTemp(ui::MdiFrame& frame) : ui::Screen(frame, screen::frmTemp, kDesign) {
  setAlarm(true);
  ui::setBackColor(this, kRed);
  Label1 = ui::addLabel(this, "Label1",
                        "*OVER TEMPERATURE*        Check Fan & Filter.   Allow Drive to Cool "
                        "Before Continuing.",
                        {0, 1800, 6255, 2655}, ui::Align::Centre);
  ui::setForeColor(Label1, kYellow);
  ui::setFont(Label1, "Arial", 26.25);
  Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
}

frmTemp::~frmTemp() = default;

void frmTemp::Display() {
  sizeWithMargins(*this, frame().Width(), frame().Height());
  centreOn(frame().Width(), {Label1});
  Show();
  ZOrder();
}

// ---- frmMDDead ----

frmMDDead::frmMDDead(ui::MdiFrame& frame) : ui::Screen(frame, screen::frmMDDead, kDesign) {
  setAlarm(true);
  ui::setBackColor(this, kBlack);
  Label1 = label(this, "Label1",
                 "Lost Communication with the Vadadevoru.     Check power switch and all cable "
                 "connections.",
                 {0, 2115, 9105, 1815}, kDarkRed, kYellow, "Arial", 24);
  Timer1.setOnTick([this] { Timer1_Timer(); });
  addTimer("Timer1", Timer1);
}

frmMDDead::~frmMDDead() = default;

void frmMDDead::Display() {
  setTop(1);
  setLeft(1);
  Show();
  ZOrder();
  host().pumpEvents();
  sizeWithMargins(*this, frame().Width(), frame().Height());
  centreOn(Width(), {Label1});
  Timer1.setEnabled(true);
}

void frmMDDead::Timer1_Timer() {
  // The flashing runs only while the screen shows (whoever hid it).
  if (!Visible()) return Timer1.setEnabled(false);
  ui::setBackColor(Label1, NextFlashColour(ui::backColor(Label1)));
}

void frmMDDead::Disappear() {
  Timer1.setEnabled(false);
  Hide();
}

// ---- frmEStop ----

frmEStop::frmEStop(ui::MdiFrame& frame, Runs& runs, Slot<PlcApi>& plc, Slot<DriveApi>& drive,
                   Slot<ShellApi>& shell, Notices& notices)
    : ui::Screen(frame, screen::frmEStop, kDesign),
      runs_(runs),
      plc_(plc),
      drive_(drive),
      shell_(shell),
      notices_(notices) {
  setAlarm(true);
  // That the saw is stopped is never hidden: in front of every other alarm and box while it shows.
  setOverAll(true);
  ui::setBackColor(this, kBlack);
  Label1 = label(this, "Label1", "E-Stop", {0, 3338, 6795, 1155}, kDarkRed, kYellow, "Arial", 48);
  Timer1.setOnTick([this] { Timer1_Timer(); });
  Timer2.setOnTick([this] { Timer2_Timer(); });
  addTimer("Timer1", Timer1);
  addTimer("Timer2", Timer2);
}

frmEStop::~frmEStop() = default;

void frmEStop::sizeToFrame() {
  double w = frame().Width(), h = frame().Height();
  if (frame().PlacedWidth() != 0 && frame().PlacedHeight() != 0) {
    w = frame().PlacedWidth();
    h = frame().PlacedHeight();
  }
  setTop(1);
  setLeft(1);
  // The frame's outer width and its outer height less the margin (a frame lower than the margin
  // leaves the height), but never beyond its client area, which a window manager's borders and
  // title bar make smaller than the outer bounds.
  // Its place counts as it is shown: in whole pixels (a twip's offset is none).
  h = h > 500 ? h - 500 : 0;
  const ui::TwRect area = frame().clientArea();
  const double left = ui::pxToTwips(ui::twipsToPx(Left()));
  const double top = ui::pxToTwips(ui::twipsToPx(Top()));
  if (area.width > left) w = std::min(w, area.width - left);
  if (area.height > top) h = std::min(h, area.height - top);
  if (w > 0) setWidth(w);
  if (h > 0) setHeight(h);
}

void frmEStop::toFront() {
  if (Visible()) ZOrder();
  // The exit dialog stays usable above the alarm.
  shell_->KeepExitDialogInFront();
}

void frmEStop::flash() { ui::setBackColor(Label1, NextFlashColour(ui::backColor(Label1))); }

void frmEStop::DisplayEStop() {
  Timer2.setEnabled(false);
  // The work is broken off: a dialog or question asking about it is answered as its close box
  // answers it, so that nothing pressed on it once the E-stop is released starts that work again
  // before the station has started up and homed the stop again.
  ui::closeDialogs();
  // Seen at once, before the runs stop: stopping the pusher run may ask whether its part was
  // sawn, and that question comes over the E-stop, which shows around it.
  sizeToFrame();
  Show();
  ZOrder();
  centreOn(Width(), {Label1});
  ui::setFontSize(Label1, 48);
  ui::setCaption(Label1, "E-Stop");
  Timer1.setEnabled(true);
  Timer2.setEnabled(false);
  runs_.CancelAllRuns();
  if (programEnding()) return;
  notices_.InitMessageQueue();
}

void frmEStop::DisplayAir() {
  // An E-stop shows: its text and flashing stay. (A screen hidden by someone else shows no
  // E-stop, whatever its timer.)
  const bool eStopShowing = Visible() && Timer1.enabled();
  ui::closeDialogs();  // as the E-stop does, and seen before the runs stop, as it is
  sizeToFrame();
  Show();
  ZOrder();
  if (!eStopShowing) {
    Timer1.setEnabled(false);
    centreOn(Width(), {Label1});
    ui::setFontSize(Label1, 24);
    ui::setCaption(Label1, "Lost Air Pressure.\r\nStart the Saw to Continue.");
    Timer2.setEnabled(true);
  }
  runs_.CancelAllRuns();
  if (programEnding()) return;
  if (!eStopShowing) notices_.InitMessageQueue();
}

// The timers run only while the screen shows: hidden by anyone, a tick switches its timer off.
void frmEStop::Timer1_Timer() {
  if (!Visible()) return Timer1.setEnabled(false);
  toFront();
  flash();
  notices_.InitMessageQueue();
}

void frmEStop::Timer2_Timer() {
  if (!Visible()) return Timer2.setEnabled(false);
  toFront();
  if (plc_->AirPressurePresent()) {
    drive_->SendCommand(64, "");
    Disappear();
  } else {
    flash();
  }
  notices_.InitMessageQueue();
}

void frmEStop::Disappear() {
  if (!Visible()) return;
  Hide();
  notices_.InitMessageQueue();
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
}

// ---- frmUnload ----

frmUnload::frmUnload(ui::MdiFrame& frame, Slot<DriveApi>& drive)
    : ui::Screen(frame, screen::frmUnload, {1, 1, 10440, 6885}), drive_(drive) {
  // OK is the default button: Enter presses it.
  setKeyActions([this] {
    if (Command1->isEnabled()) Command1->click();
  }, {});
  ui::setBackColor(this, kBlack);
  Label1 = label(this, "Label1", "Please remove part.  Press OK to return to position.",
                 {0, 720, 7335, 375}, kYellow, kBlack, "MS Sans Serif", 12);
  Command1 = button(this, "Command1", "OK", {0, 1200, 7455, 4455}, "MS Sans Serif", 24);
  ui::setBackColor(Command1, kYellow);
  Command1->setDefault(true);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

frmUnload::~frmUnload() = default;

void frmUnload::Form_Load() {
  setTop(1);
  setLeft(1);
}

void frmUnload::paintEvent(QPaintEvent* e) {
  if (Top() != 1 || Left() != 1) {
    setTop(1);
    setLeft(1);
  }
  ui::Screen::paintEvent(e);
}

void frmUnload::Display() {
  Show();
  sizeWithMargins(*this, frame().Width(), frame().Height());
  centreOn(frame().Width(), {Command1, Label1});
  ZOrder();
  host().pumpEvents();
  Command1->setEnabled(true);
  setFocus();
}

void frmUnload::Command1_Click() {
  // Disabled first: a second press cannot send again.
  Command1->setEnabled(false);
  drive_->SendCommand(9, "0");
  host().sleepMs(1500);
  Hide();
}

// ---- frmUpdater ----

frmUpdater::frmUpdater(ui::MdiFrame& frame, Services& services, DriveLink& link,
                       Slot<ShellApi>& shell)
    : ui::Screen(frame, screen::frmUpdater, kDesign), services_(services), link_(link),
      shell_(shell) {
  ui::setBackColor(this, kBlack);
  Label1 = label(this, "Label1", "M-Drive Program Installer", {0, 360, 9015, 735}, kYellow,
                 kBlack, "Arial", 24);
  Label2 = label(this, "Label2", "The drive has no program. Press INSTALL to send one.",
                 {0, 1440, 9015, 1335}, kWhite, kBlack, "Arial", 15.75);
  Label2->setWordWrap(true);
  cmdInstall = button(this, "cmdInstall", "INSTALL", {0, 3240, 3615, 1215}, "Arial", 24);
  connect(cmdInstall, &QPushButton::clicked, this, [this] { cmdInstall_Click(); });
}

frmUpdater::~frmUpdater() = default;

void frmUpdater::Display() {
  placeInFrame(frame().Width(), frame().Height());
  ui::setCaption(Label1, "M-Drive Program Installer");
  centreOn(Width(), {Label1, Label2, cmdInstall});
  cmdInstall->setEnabled(true);
  Show();
  ZOrder();
}

void frmUpdater::cmdInstall_Click() {
  const std::string last = services_.settings.MDriveFilename();
  FileOpenRequest request{"M-Drive Program (*.mxt)|*.mxt", "Select the M-Drive Program to install.",
                          last.empty() ? services_.folders.DataFolder() : last};
  std::optional<std::string> chosen = OpenFileDialog(request);
  if (!chosen || chosen->empty()) return;
  Install(*chosen);
}

bool frmUpdater::sendProgram(const std::string& text) {
  serial::SerialPort port;
  port.setCommPort(services_.settings.MDrivePort(0));
  port.setSettings("9600,n,8,1");
  std::string error;
  if (!port.open(&error)) {
    MsgBox("The drive's port COM" + std::to_string(services_.settings.MDrivePort(0)) +
           " could not be opened: " + error);
    return false;
  }
  // One line at a time, each ended by CR, the next only once the last has left.
  std::string line;
  auto sendLine = [&]() -> bool {
    const std::string trimmed = vb::Trim(line);
    line.clear();
    if (trimmed.empty()) return true;
    port.output(trimmed + "\r");
    for (int waited = 0; port.outBufferCount() > 0; ++waited) {
      if (waited >= kOutputWaitLimitMs) return false;
      host().sleepMs(1);
    }
    host().sleepMs(20);
    return true;
  };
  bool whole = true;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!(whole = sendLine())) break;
    } else {
      line += c;
    }
  }
  if (whole) whole = sendLine();
  if (!whole) {
    port.close();
    MsgBox("The drive stopped taking the program. Nothing was installed.");
    return false;
  }
  ui::setCaption(Label1, "** INSTALL COMPLETE!  **");
  port.close();
  return true;
}

bool frmUpdater::Install(const std::string& file) {
  const std::optional<std::string> text = fs::readFile(fs::mapPathOrInvalid(file));
  if (!text) {
    MsgBox("The drive program " + fs::stationPath(file) + " could not be read.");
    return false;
  }
  cmdInstall->setEnabled(false);
  if (!sendProgram(*text)) {
    cmdInstall->setEnabled(true);
    return false;
  }
  services_.settings.setMDriveFilename(file);
  SaveConfig(services_);
  host().sleepMs(5000);
  Hide();
  link_.ProgramInstalled();
  shell_->ArmRestart();
  return true;
}

// ---- frmIndexMsg ----

frmIndexMsg::frmIndexMsg(ui::MdiFrame& frame) : ui::Screen(frame, screen::frmIndexMsg, kDesign) {
  // The coupler may have slipped: a fault of the machine, told in front of everything.
  setAlarm(true);
  ui::setBackColor(this, kBlack);
  Label1 = label(this, "Label1", "", {0, 600, 9615, 3015}, kYellow, kBlack, "Arial", 18);
  Command1 = button(this, "Command1", "OK", {0, 3960, 3615, 1215}, "Arial", 24);
  cmdCancel = button(this, "cmdCancel", "CANCEL", {0, 5400, 3615, 1215}, "Arial", 24);
  connect(Command1, &QPushButton::clicked, this, [this] {
    Hide();
    if (startIndexing) startIndexing();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { Hide(); });
}

frmIndexMsg::~frmIndexMsg() = default;

void frmIndexMsg::ShowWarning(const std::string& text) {
  ui::setCaption(Label1, QString::fromStdString(text));
  Display();
}

void frmIndexMsg::Display() {
  placeInFrame(frame().Width(), frame().Height());
  centreOn(Width(), {Label1, Command1, cmdCancel});
  Show();
  ZOrder();
}

}  // namespace tsst
