/*
 * Shows one message at a time in a window that is reused: Report sets the caption and text before
 * Display shows it, and OK hides it.
 */
#include "cutlist/frm_stock_def_error.h"

#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "platform/ui/controls.h"

namespace tsst::cutlist {

namespace {
constexpr uint32_t kLightGrey = 0xE0E0E0;
}

frmStockDefError::frmStockDefError(ui::MdiFrame& frame)
    : ui::Screen(frame, screen::frmStockDefError, {0, 0, 8130, 4425}, Kind::TopMost) {
  setCaptionText("Stock Definition Message");
  ui::setBackColor(this, kLightGrey);
  Label1 = ui::addLabel(this, "Label1", "", {720, 600, 6855, 2295}, ui::Align::Centre);
  ui::setBackColor(Label1, ui::vbWhite);
  ui::setForeColor(Label1, ui::vbRed);
  ui::setFont(Label1, "Microsoft Sans Serif", 15.75);
  // Wrapping keeps a long message within the label's width.
  Label1->setWordWrap(true);
  cmdOK = ui::addButton(this, "cmdOK", "OK", {3360, 3360, 1455, 615});
  ui::setFont(cmdOK, "Microsoft Sans Serif", 14.25);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frmStockDefError::SetMessage(const QString& text) { ui::setCaption(Label1, text); }

QString frmStockDefError::message() const { return ui::caption(Label1); }

void frmStockDefError::Display() {
  // Centred again for each message, wherever the window was before.
  centreOnDesktop();
  Show();
  ZOrder();
}

// Only hidden, so message() still returns the last text and the next Report can show the same
// window.
void frmStockDefError::cmdOK_Click() { Hide(); }

void frmStockDefError::Report(const QString& caption, const QString& text) {
  setCaptionText(caption);
  SetMessage(text);
  Display();
}

}  // namespace tsst::cutlist
