#pragma once
// What the board plots' picture boxes share: a place in twips as the pixels it is painted on,
// and the clear-span picture stretched over the band (null when the file is missing).
#include <QImage>
#include <QRectF>
#include <QString>

#include "platform/fs/paths.h"
#include "platform/ui/twips.h"
#include "pusher/board_plot.h"

namespace tsst {

inline QRectF plotPixels(const PlotRect& r) {
  const double t = ui::twipsPerPixel();
  return QRectF(r.left / t, r.top / t, r.width / t, r.height / t);
}

inline QImage clearSpanPicture() {
  return QImage(QString::fromStdString((fs::programFolder() / "ClearSpan.bmp").string()));
}

}  // namespace tsst
