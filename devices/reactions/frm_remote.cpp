/*
 * Gives the window its caption and hands out the link's own port by reference, never a second one.
 */
#include "devices/reactions/frm_remote.h"

#include "config/screen_names.h"
#include "devices/remote_link.h"

namespace tsst {

frmRemote::frmRemote(ui::MdiFrame& frame, RemoteLink& link)
    : ui::Screen(frame, screen::frmRemote, {1, 1, 1800, 1200}), link_(link) {
  setCaptionText("Remote");
}

serial::SerialPort& frmRemote::MSComm1() { return link_.port(); }

}  // namespace tsst
