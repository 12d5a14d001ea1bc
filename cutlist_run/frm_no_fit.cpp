/*
 * Shows a short notice in a topmost window that stays until OK is clicked or its key action runs.
 * ShowMessage sets the text and hands over to Display; cmdOK_Click hides the window and then calls
 * back.
 */
#include "cutlist_run/frm_no_fit.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::cutlist_run {

frmNoFit::frmNoFit(ui::MdiFrame& frame)
    : ui::Screen(frame, screen::frmNoFit, {0, 0, 10170, 6210}, Kind::TopMost) {
  // A title and no close box: OK is the way back.
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setCaptionText("No Parts Fit Clear Span");
  Label1 = ui::addLabel(this, "Label1", "", {1717.5, 960, 6735, 2175}, ui::Align::Centre);
  ui::setFont(Label1, "MS Sans Serif", 14.25, true);
  Label1->setWordWrap(true);
  cmdOK = ui::addButton(this, "cmdOK", "OK", {3885, 3960, 2400, 975});
  ui::setFont(cmdOK, "MS Sans Serif", 14.25, true);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  // The first key action does the same as OK; the second, Esc, is left empty.
  setKeyActions([this] { cmdOK_Click(); }, {});
  hide();
}

void frmNoFit::Display() {
  Show();
  centreOnDesktop();
  ZOrder();
}

void frmNoFit::ShowMessage(const std::string& message) {
  ui::setCaption(Label1, QString::fromStdString(message));
  Display();
}

void frmNoFit::cmdOK_Click() {
  Hide();
  // Called after the hide, so the callback can move the focus elsewhere. Without a callback OK
  // just hides.
  if (afterOk_) afterOk_();
}

void frmNoFit::closeEvent(QCloseEvent* e) {
  // No close box: the system's close does not hide the notice either.
  e->ignore();
}

}  // namespace tsst::cutlist_run
