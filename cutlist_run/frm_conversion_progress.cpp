/*
 * Shows how far a file conversion has come, in a small fixed-size window. The constructor lays out
 * a caption and a five-step bar once; each ShowProgress then sets the bar and goes through
 * Display, which centres the window again, brings it to the front and pumps events.
 */
#include "cutlist_run/frm_conversion_progress.h"

#include <QLabel>
#include <QProgressBar>

#include "config/screen_names.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/twips.h"

namespace tsst::cutlist_run {

namespace {
constexpr uint32_t kLightGreen = 0x80FF80;  // &H0080FF80&
constexpr double kWidth = 5400, kHeight = 1800;
}  // namespace

frmConversionProgress::frmConversionProgress(ui::MdiFrame& frame)
    : ui::Screen(frame, screen::frmConversionProgress, {1, 1, kWidth, kHeight}) {
  ui::setBackColor(this, kLightGreen);
  Label1 = ui::addLabel(this, "Label1", "Converting file...", {120, 240, kWidth - 240, 495},
                        ui::Align::Centre);
  ui::setFont(Label1, "Copperplate Gothic Bold", 15.75);
  ui::setForeColor(Label1, ui::vbBlack);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 5);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ui::setGeometryTw(ProgressBar1, {360, 960, kWidth - 720, 375});
}

void frmConversionProgress::Display() {
  // Centred on the frame's area as it is shown.
  const QWidget* area = parentWidget();
  const double w = area ? ui::pxToTwips(area->width()) : frame().PlacedWidth();
  const double h = area ? ui::pxToTwips(area->height()) : frame().PlacedHeight();
  // An area 12000 twips wide puts the left edge at (12000 - 5400) / 2 = 3300; one smaller than the
  // window gives 1, never a negative place.
  Move(std::max(1.0, (w - kWidth) / 2), std::max(1.0, (h - kHeight) / 2), kWidth, kHeight);
  Show();
  ZOrder();
  host().pumpEvents();
}

void frmConversionProgress::ShowProgress(int value) {
  // QProgressBar ignores a value outside its range, so 7 is brought to 5 first.
  ProgressBar1->setValue(std::clamp(value, 0, 5));
  Display();
}

}  // namespace tsst::cutlist_run
