#include "vadadevoru/mdrive_reply.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>
#include <exception>

#include "config/runtime_folders.h"
#include "config/settings.h"
#include "config/shared_state.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/station.h"
#include "vadadevoru/correction.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/drive_neighbours.h"
#include "vadadevoru/frm_tala_stop1.h"
#include "vadadevoru/on_target_lamps.h"
#include "vadadevoru/send_command.h"

namespace tsst {

namespace {

constexpr uint32_t kLampGreen = 0x00FF00;
constexpr uint32_t kLampGrey = 0x404040;

// A strict number that does not convert: the line is dropped with a log entry.
struct BadValue {};

std::string mid(const std::string& s, size_t from1, size_t len = std::string::npos) {
  if (from1 - 1 >= s.size()) return {};
  return s.substr(from1 - 1, len);
}

// A report's leading number: blanks, tabs and line feeds are skipped; then a sign, digits, one
// decimal point and an exponent (E or e only) are read up to the first other character. Unlike
// the general Val, no "&H"/"&O" radix prefix and no "D" exponent: "&H10" reads 0, "1D2" reads 1.
double leadingNumber(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') t += c;
  auto digit = [&](size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  while (digit(i)) ++i;
  if (i < t.size() && t[i] == '.')
    for (++i; digit(i);) ++i;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (digit(j)) {
      while (digit(j)) ++j;
      i = j;
    }
  }
  // What is left is a plain number (or no digits at all), which Val reads in full.
  return vb::Val(t.substr(0, i));
}

double strictNumber(const std::string& text) {
  try {
    return vb::CDbl(text);
  } catch (const vb::Error&) {
    throw BadValue{};
  }
}

ui::Screen* screen(const char* name) {
  Station* st = currentStation();
  return st ? st->screens().find(name) : nullptr;
}

bool screenVisible(const char* name) {
  auto* s = screen(name);
  return s && s->Visible();
}

// A control's own Visible property (set by show and hide), whatever its screen shows.
bool controlShown(QWidget* w) { return w && !w->isHidden(); }

bool checked(QWidget* w) {
  auto* c = qobject_cast<QCheckBox*>(w);
  return c && c->isChecked();
}

void logUnknown(const std::string& line) {
  WriteLog("InBuffer:" + line);
  driveLink().ReplyLine.clear();
}

void restartSupervision() {
  if (auto* w = DriveWindow()) {
    w->tmrResponse.setEnabled(false);
    w->tmrResponse.setEnabled(true);
    w->tmrWatchDog.setEnabled(false);
    w->tmrWatchDog.setEnabled(true);
  }
}

void position(double value) {
  Station* st = currentStation();
  if (st && st->state().LaserRoutineActive) st->parentForm().tmrLaser.setEnabled(true);
  auto& link = driveLink();
  link.CurrentPositionCounts = RemoveCorrection(value);
  const double uf = shared().UnitsFactor;
  if (shared().RemoteStatus < 2 && uf != 0)
    driveNeighbours().RemoteSend("G=" + vb::Format(link.CurrentPositionCounts / uf, "###0.000") +
                                 "\r\n");
  driveNeighbours().RefreshPositionDisplays();
  host().pumpEvents();
}

bool serviceRoutineRunning() {
  Station* st = currentStation();
  return st && (st->state().BreakInRunning || st->state().LaserRoutineActive);
}

void waitHide() {
  if (serviceRoutineRunning()) return;
  if (Station* st = currentStation()) {
    ui::setCaption(st->wait().lblStatus, "");
    st->wait().Hide();
  }
  driveNeighbours().RefreshPositionDisplays();
}

void waitShow() {
  if (serviceRoutineRunning()) return;
  for (const char* n : {"frmBatchScreen", "frmAutoPusher", "frmMainCQ", "frmPusherBoardRun",
                        "frmOptimize", "frmMain", "frmWorkOrder"})
    if (screenVisible(n)) return;
  if (Station* st = currentStation()) st->wait().Display();
}

void moveComplete() {
  Station* st = currentStation();
  if (st && st->state().BreakInRunning) {
    auto& s = settings();
    std::string value;
    if (st->state().BreakInToLowLimit) {
      st->state().BreakInToLowLimit = false;
      value = vb::CStr(s.LoLimit(0) * s.DriveScale(0));
    } else {
      st->state().BreakInToLowLimit = true;
      value = vb::CStr(s.HiLimit(0) * s.DriveScale(0));
    }
    SendCommand(1, value);
    return;
  }
  driveNeighbours().PusherMoveComplete();
}

void analog(double value) {
  auto* t = screen("frmJoystickTest");
  if (!t) return;
  const float single = static_cast<float>(value);
  // A value beyond the single-precision range or outside the bar's range leaves the bar as it
  // is; the label shows the value as reported either way.
  if (std::isfinite(single)) {
    if (auto* bar = t->control<QProgressBar>("ProgressBar1")) {
      if (single >= bar->minimum() && single <= bar->maximum()) bar->setValue(static_cast<int>(single));
    } else if (auto* w = t->control("ProgressBar1")) {
      w->setProperty("Value", static_cast<double>(single));
    }
  }
  if (auto* label = t->control("Label1"))
    ui::setCaption(label, QString::fromStdString("Analog Position = " + vb::CStr(value)));
}

void inputs(double a, double b) {
  driveNeighbours().RemoteSend("I=" + vb::CStr(a) + "," + vb::CStr(b) + "\r\n");
  if (auto* t = screen("frmJoystickTest")) {
    if (auto* w = t->control("Shape1")) ui::setBackColor(w, a == 1 ? kLampGreen : kLampGrey);
    if (auto* w = t->control("Shape6")) ui::setBackColor(w, b == 1 ? kLampGreen : kLampGrey);
  }
}

bool incrementalMode() {
  auto* m = screen("frmMain");
  return m && controlShown(m->control("shpIncrementalMode"));
}

// Saw cycled. False: the line falls through.
bool sawCycled() {
  Station* st = currentStation();
  const int io = settings().IOOption();
  if (auto* wo = screen("frmWorkOrder"); wo && wo->Visible()) {
    if (st && st->state().WorkOrderLoadPending) return true;
    if (incrementalMode()) {
      if (auto* l = wo->control("lblSawCycled")) l->hide();
      if (checked(wo->control("chkAuto"))) driveNeighbours().WorkOrderAutoGo();
    } else if (io == 2 && checked(wo->control("chkAuto"))) {
      driveNeighbours().WorkOrderAutoMove();
    }
    return true;
  }
  if (auto* pr = screen("frmPusherBoardRun"); io == 2 && pr && pr->Visible()) {
    QWidget* next = pr->control("chkNext");
    const QString saw = ui::caption(pr->control("cmdSawComplete"));
    if (controlShown(next) && checked(next) && !controlShown(pr->control("cmdManualOp")) &&
        (saw == " Saw Done \r\n Move to Next " || saw == " Saw Done "))
      driveNeighbours().PusherSawComplete();
    return true;
  }
  if (auto* op = screen("frmOptimize"); io == 2 && op && op->Visible()) {
    QWidget* next = op->control("chkNext");
    QWidget* partCut = op->control("cmdPartCut");
    if (controlShown(next) && checked(next) && partCut && partCut->isEnabled())
      driveNeighbours().OptimizePartCut();
    return true;
  }
  return false;
}

// Work order: saw cycled ("A7", "L2"). False: the line falls through.
bool workOrderSawCycled() {
  auto* wo = screen("frmWorkOrder");
  if (!wo || !wo->Visible()) return false;
  if (auto* l = wo->control("lblSawCycled")) l->hide();
  if (checked(wo->control("chkAuto"))) driveNeighbours().WorkOrderAutoGo();
  return true;
}

// Bundle loader. False: the line falls through.
bool loader(const std::string& code) {
  if (settings().BundleLoaderEdition()) {
    if (code == "T7")
      driveNeighbours().CutListPushoutDone();
    else
      driveNeighbours().CutListLoaderHasDroppedABar();
    return false;
  }
  MsgBox("<" + code + "> this should never happen.");
  ui::endProgramNow();
  return true;
}

// Dispatch in the order of the report table. False: nothing took the line.
bool dispatch(const std::string& line) {
  if (line.size() < 2) return false;
  const std::string code = line.substr(0, 2);
  const std::string ten = mid(line, 3, 10);
  auto& n = driveNeighbours();
  auto startUp = [&](double value, const std::string& text = {}, const std::string& as = {}) {
    n.StartUpReport(as.empty() ? code : as, value, text);
    return true;
  };
  auto fault = [&](const std::string& text = {}) {
    n.FaultReport(code, text);
    return true;
  };

  if (code == "PA") return position(leadingNumber(ten)), true;
  if (code == "C1") return startUp(leadingNumber(ten));
  if (code == "C2") return true;
  if (code == "IO") return startUp(strictNumber(mid(line, 3, 1)));
  if (code == "FL") {
    if (mid(line, 3, 1) == "=") return startUp(0, mid(line, 4));
    // Without "=" the line goes on down the table, where nothing matches it.
  }
  if (code == "V3" || code == "v3") return true;
  if (code == "WH") return waitHide(), true;
  if (code == "WS") return waitShow(), true;
  if (code == "RM") return moveComplete(), true;
  if (code == "AN") return analog(leadingNumber(mid(line, 3))), true;
  if (code == "OU") return n.RemoteSend("O=" + vb::CStr(leadingNumber(mid(line, 3, 1))) + "\r\n"), true;
  if (code == "IN") return inputs(leadingNumber(mid(line, 3, 1)), leadingNumber(mid(line, 4, 1))), true;
  if (code == "HL" || code == "LL" || code == "FA" || code == "RV") return startUp(strictNumber(ten));
  if (code == "ES") return startUp(0);
  if (code == "SC" && sawCycled()) return true;
  if (code == "U9" || code == "M9" || code == "LO") return fault();
  if (code.size() == 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '5') return fault();
  if ((code == "A7" || code == "L2") && workOrderSawCycled()) return true;
  if (code == "L1") {
    if (auto* wo = screen("frmWorkOrder"); wo && wo->Visible())
      if (auto* go = wo->control("cmdGo")) go->setEnabled(true);
    return true;
  }
  if (code == "O0" || code == "O1") {
    driveLink().DriveOnTarget = code == "O1";
    UpdateOnTargetLamps();
    return true;
  }
  if (code == "ME") return fault();
  if (line.compare(0, 9, "Copyright") == 0) return startUp(0, line, "Copyright");
  if ((code == "T7" || code == "T9") && loader(code)) return true;
  if (code == "T6" || code == "T5" || code == "X9") return startUp(0);
  if (code == "RA") return fault(ten);
  return false;
}

}  // namespace

void DispatchMDriveLine(const std::string& line) {
  // The handlers may let events run and so dispatch further lines before they return; each
  // works on its own copy of the line.
  bool taken;
  try {
    taken = dispatch(line);
  } catch (const BadValue&) {
    // A set-up or start-up value that is not a number: the report is dropped, logged like an
    // unknown line, and the link goes on.
    taken = false;
  } catch (const std::exception&) {
    // A value no handler can use (a position beyond every format): the same.
    taken = false;
  }
  if (!taken) logUnknown(line);
}

void FeedMDriveChar(char ch) {
  auto& link = driveLink();
  const auto c = static_cast<unsigned char>(ch);
  if (link.DriveErrorEcho) {
    if (auto* e = screen("frmError")) {
      if (auto* box = e->control<QLineEdit>("Text1")) {
        box->setText(box->text() + (c == 13 || c == 10 ? QString("\r\n") : QString(QChar(c))));
      } else if (auto* w = e->control("Text1")) {
        ui::setCaption(w, ui::caption(w) + (c == 13 || c == 10 ? QString("\r\n") : QString(QChar(c))));
      }
    }
    return;
  }
  if (c == 10 || c == '<' || c == '>' || c > 123) return;
  if (c != 13) {
    link.ReplyBuffer += ch;
    return;
  }
  if (link.ReplyBuffer.empty()) return;
  link.ReplyLine = std::move(link.ReplyBuffer);
  link.ReplyBuffer.clear();
  restartSupervision();
  const std::string line = link.ReplyLine;
  DispatchMDriveLine(line);
}

void ParseMDriveReply() {
  auto& port = DrivePort();
  if (!port.portOpen() || port.inBufferCount() == 0) return;
  const int before = port.inputLen();
  if (before != 1) port.setInputLen(1);
  const std::string got = port.input();
  if (before != 1) port.setInputLen(before);
  if (!got.empty()) FeedMDriveChar(got[0]);
}

}  // namespace tsst
