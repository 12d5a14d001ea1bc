/*
 * Shows a fixed one-line notice, sized and placed afresh at each Display, until OK hides it.
 */
#include "cutlist_run/frm_path_warning.h"

#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::cutlist_run {

frmPathWarning::frmPathWarning(ui::MdiFrame& frame)
    : ui::Screen(frame, screen::frmPathWarning, {1, 1, 9000, 4000}) {
  setCaptionText("C: Path Warning");
  ui::setBackColor(this, ui::vbWhite);
  Label1 = ui::addLabel(this, "Label1", "", {600, 1200, 7800, 495});
  ui::setFont(Label1, "Arial", 14.25, true);
  cmdOK = ui::addButton(this, "cmdOK", "OK", {3600, 2400, 1800, 735});
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frmPathWarning::Display() {
  const ui::MdiFrame& f = frame();
  placeInFrame(f.PlacedWidth(), f.PlacedHeight());
  ui::setCaption(Label1, "Cutqueue Parts Files must be placed in the C:\\Cutlists\\ folder.");
  // Fits the label to its text, so that centreOn below centres the words themselves and not the
  // 7800 wide box the label was built with.
  Label1->adjustSize();
  Show();
  ZOrder();
  centreOn(Width(), {Label1});
}

}  // namespace tsst::cutlist_run
