/*
 * Passes the PLC window's port, E-stop and port-event calls straight to the PLC link, keeping no
 * state but its reference, and ends the program when the window closes.
 */
#include "vadadevoru/reactions/frm_plc.h"

#include <QCloseEvent>

#include "config/screen_names.h"
#include "platform/host/termination.h"
#include "vadadevoru/plc_link.h"

namespace tsst {

frmPLC::frmPLC(ui::MdiFrame& frame, PlcLink& link)
    : ui::Screen(frame, screen::frmPLC, {1, 1, 1800, 1200}), link_(link) {}

serial::SerialPort& frmPLC::MSComm1() { return link_.port(); }

void frmPLC::EStop() { link_.EStop(); }

void frmPLC::MSComm1_OnComm(int event) { link_.OnComm(event); }

void frmPLC::closeEvent(QCloseEvent* e) {
  e->accept();
  hide();
  endProgramNow();
}

}  // namespace tsst
