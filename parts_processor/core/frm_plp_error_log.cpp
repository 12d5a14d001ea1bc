/*
 * Keeps the error report as one string and mirrors it in a read-only text box. Clearing and adding
 * change the string first or together with the box, while displaying only brings the window up
 * with whatever has gathered.
 */
#include "parts_processor/core/frm_plp_error_log.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "config/screen_names.h"
#include "parts_processor/core/processor_screens.h"
#include "platform/ui/controls.h"

namespace tsst::parts_processor {

frmPLPErrorLog::frmPLPErrorLog(ui::MdiFrame& frame)
    : ui::Screen(frame, screen::frmPLPErrorLog, {0, 0, 11490, 7125}, Kind::TopLevel) {
  setCaptionText("Error Warning");
  ui::setFont(this, kProcessorFont, 10.5);
  Label1 = ui::addLabel(this, "Label1", "An Error or Potential Problem has been identifed:",
                        {240, 120, 10800, 360});
  ui::setForeColor(Label1, ui::vbRed);
  txtErrors = new QPlainTextEdit(this);
  txtErrors->setObjectName("txtErrors");
  txtErrors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtErrors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Long lines wrap at the box's width; with the horizontal bar off, their ends would otherwise be
  // out of sight.
  txtErrors->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // The report is what the checks wrote; the operator reads it.
  txtErrors->setReadOnly(true);
  ui::setGeometryTw(txtErrors, {240, 540, 10920, 5400});
  ui::setFont(txtErrors, kProcessorFont, 10.5);
  cmdClose = ui::addButton(this, "cmdClose", "CLOSE", {4545, 6060, 2400, 600});
  connect(cmdClose, &QPushButton::clicked, this, [this] { Hide(); });
}

void frmPLPErrorLog::ClearLog() {
  report_.clear();
  txtErrors->clear();
}

void frmPLPErrorLog::AddInfo(const QString& newInfo, bool atBottom) {
  // With "A" held, adding "B" gives "AB" at the bottom and "BA" otherwise.
  report_ = atBottom ? report_ + newInfo : newInfo + report_;
  txtErrors->setPlainText(report_);
}

// Taken from the string because the text box would hand back "\r\n" as "\n".
QString frmPLPErrorLog::report() const { return report_; }

void frmPLPErrorLog::Display() {
  Load();
  centreOnDesktop();
  Show();
  ZOrder();
}

}  // namespace tsst::parts_processor
