/*
 * Shows a busy message with a status line, and a cancel button when a routine can be stopped.
 * Display brings the screen up, sizes it to the frame and centres its controls; DisplayWithCancel
 * sets the text and button first and then goes through Display. cmdCancel_Click restores the plain
 * look, stops the routine and hides the screen.
 */
#include "shell/frm_wait.h"

#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/parent_form.h"
#include "shell/station.h"

namespace tsst {

frmWait::frmWait(Station& station)
    : ui::Screen(station.parentForm(), screen::frmWait, {1, 1, 11910, 7770}), station_(station) {
  ui::setBackColor(this, ui::vbBlack);
  Label1 =
      ui::addLabel(this, "Label1", "Please Wait....", {1155, 2040, 9600, 1095}, ui::Align::Centre);
  ui::setFont(Label1, "Arial Narrow", 36, true, true);
  ui::setForeColor(Label1, ui::vbYellow);
  ui::setBackColor(Label1, ui::vbBlack);
  lblStatus = ui::addLabel(this, "lblStatus", "Establishing Comm", {1155, 3360, 9600, 615},
                           ui::Align::Centre);
  ui::setFont(lblStatus, "Arial", 18, true);
  ui::setForeColor(lblStatus, ui::vbYellow);
  ui::setBackColor(lblStatus, ui::vbBlack);
  cmdCancel = ui::addButton(this, "cmdCancel", "CANCEL", {4455, 4800, 3000, 975});
  ui::setFont(cmdCancel, "Arial", 18, true);
  // Hidden until DisplayWithCancel asks for it, so a plain wait offers nothing to cancel.
  cmdCancel->hide();
  QObject::connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmWait::Form_Load() { Move(1, 1, Width(), Height()); }

void frmWait::Display() {
  Show();
  host().pumpEvents();
  ZOrder();
  sizeToFrame(frame().Width(), frame().Height());
  centreControls();
}

void frmWait::centreControls() {
  // Centred on the frame's width, not the screen's own.
  centreOn(frame().Width(), {Label1, lblStatus, cmdCancel});
}

void frmWait::Form_Resize() {
  centreControls();
  ZOrder();
}

void frmWait::DisplayWithCancel(const std::string& text) {
  cmdCancel->show();
  ui::setCaption(Label1, QString::fromStdString(text));
  Display();
}

void frmWait::cmdCancel_Click() {
  // Text and button are reset here because Display leaves them alone; the next plain wait would
  // otherwise keep the routine's text.
  Label1->setText("Please Wait....");
  cmdCancel->hide();
  Pendant& pendant = station_.parentForm().pendant();
  // An active laser routine takes precedence; otherwise the cancel goes to the setup screen's
  // break-in.
  if (pendant.LaserRoutineActive())
    pendant.StopLaserRoutine();
  else
    station_.plugs().setup->CancelBreakIn();
  Hide();
}

void frmWait::SetStatus(const std::string& text) {
  ui::setCaption(lblStatus, QString::fromStdString(text));
}

std::string frmWait::Status() const { return lblStatus->text().toStdString(); }

}  // namespace tsst
