#include "shell/frm_notices.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "platform/host/termination.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/window_manager.h"
#include "shell/parent_form.h"
#include "shell/station.h"

namespace tsst {

// ---- frmTabletMode ----

frmTabletMode::frmTabletMode(Station& s)
    : ui::Screen(s.parentForm(), screen::frmTabletMode, {1, 1, 18795, 9555}), station_(s) {
  ui::setBackColor(this, ui::vbBlack);
  Label1 = ui::addLabel(this, "Label1", "", {2310, 1170, 14160, 5715}, ui::Align::Centre);
  ui::setFont(Label1, "Arial", 15.75);
  ui::setForeColor(Label1, 0xFF80FF);  // RGB 255, 128, 255
  Label1->setWordWrap(true);
  Command1 = ui::addButton(this, "Command1", "EXIT", {8520, 7875, 1815, 735});
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmTabletMode::Display() {
  Move(1, 1, Width(), Height());
  Show();
  ZOrder();
  host().pumpEvents();
  const double fw = frame().Width(), fh = frame().Height();
  sizeToFrame(fw, fh);
  centreOn(fw, {Label1, Command1});
  const QString crlf = "\r\n";
  QString t = ui::caption(Label1);
  t += "This program is not compatible with Windows Tablet Mode.  Swipe in from the right to bring "
       "up the Action Center and press the Tablet Mode tile to disable it.";
  t += crlf + "This program will need to be re-started, Press Exit to close.";
  t += crlf + crlf +
       "If the PC boots up in Tablet mode automatically, you can disable it by clicking on the "
       "Start Icon, select Settings, System, Tablet mode.";
  t += crlf + "Change 'When I sign in' to Use desktop mode. ";
  t += crlf + "Below that, change to 'Don't ask me and don't switch.";
  ui::setCaption(Label1, t);
}

void frmTabletMode::Command1_Click() { endProgramNow(); }

// ---- frmHelp ----

namespace {

QLabel* helpRow(QWidget* frame, int& index, double top, const QString& left,
                const QString& right) {
  QLabel* l = ui::addLabel(frame, ui::arrayName("Label3", index++), left, {180, top, 1860, 240});
  QLabel* r = ui::addLabel(frame, ui::arrayName("Label3", index++), right, {2040, top, 1800, 240});
  // A row has the height of one line: the longest ones take a smaller type.
  ui::fitCaption(l);
  ui::fitCaption(r);
  return l;
}

}  // namespace

frmHelp::frmHelp(Station& s)
    : ui::Screen(s.parentForm(), screen::frmHelp, {0, 0, 3990, 7170}, Kind::TopMost) {
  setCaptionText("Help - Tap to Close");
  // A close box: it unloads it.
  setWindowFlag(Qt::WindowCloseButtonHint);
  ui::setBackColor(this, ui::vbWhite);
  int index = 0;
  QGroupBox* f1 = ui::addFrame(this, "Frame1", "Scale Factor :", {60, 60, 3855, 1155});
  QGroupBox* f2 = ui::addFrame(this, "Frame2", "Stroke :", {60, 1290, 3855, 2535});
  QGroupBox* f3 = ui::addFrame(this, "Frame3", "Speed :", {60, 3900, 3855, 3195});
  const char* scale[][2] = {{"2540.000 Counts/Inch =", "100.000 Counts/mm"},
                            {"3386.666 Counts/Inch =", "133.333 Counts/mm"},
                            {"3468.500 Counts/Inch =", "136.555 Counts/mm"}};
  double top = 240;
  for (auto& r : scale) {
    helpRow(f1, index, top, r[0], r[1]);
    top += 240;
  }
  top = 240;
  for (int feet = 4; feet <= 20; feet += 2) {
    const int inches = feet * 12;
    QString left = QString("%1ft = %2\" =").arg(feet).arg(inches);
    if (feet == 4) left = " " + left;
    helpRow(f2, index, top, left, QString::number(inches * 25.4, 'f', 1) + " mm");
    top += 240;
  }
  top = 240;
  for (int ips = 5; ips <= 60; ips += 5) {
    helpRow(f3, index, top, QString("%1\" /Sec =").arg(ips),
            QString::number(static_cast<int>(ips * 25.4 + 0.5)) + " mm/Sec");
    top += 240;
  }
  for (QGroupBox* f : {f1, f2, f3}) f->installEventFilter(this);
  for (QWidget* l : ui::controlArray(this, "Label3")) l->installEventFilter(this);
}

void frmHelp::Display() {
  // A window's place in front is changed while it is hidden.
  ui::setTopMost(this, true);
  // Its border is fixed: no window manager resizes or maximises it.
  setFixedSize(size());
  // Centred when first shown (loaded anew), before it shows, so that its window is mapped there:
  // a window of a fixed size keeps the place it is first shown at, and a window manager places a
  // new window with no place of its own by its own rule (Fluxbox, beside the frame), so a move
  // asked once it is mapped would be taken back to there. Shown again after a tap, it stands where
  // it stood.
  if (!placed_) centreOnDesktop();
  placed_ = true;
  // Still on show, rolled up to its title bar or minimised from outside: shown whole again.
  ui::ShowWhole(*this);
  Show();
  ZOrder();
}

void frmHelp::Form_Click() {
  Hide();
  ui::setTopMost(this, false);
}

void frmHelp::closeEvent(QCloseEvent* event) {
  // Unloaded: its next showing is its first.
  ui::Screen::closeEvent(event);
  ui::setTopMost(this, false);
  placed_ = false;
}

bool frmHelp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && watched != this) {
    Form_Click();
    return true;
  }
  return ui::Screen::eventFilter(watched, event);
}

void frmHelp::mouseReleaseEvent(QMouseEvent*) { Form_Click(); }

}  // namespace tsst
