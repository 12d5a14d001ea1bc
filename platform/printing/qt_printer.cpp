/*
 * Draws the base class's documents with a QPainter on a QPrinter, converting twips to device
 * pixels. Both objects live only from beginDocument to endDocument or abortDocument, so the
 * drawing and measuring methods need an open document.
 */
#include "platform/printing/qt_printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/ui/fonts.h"

namespace tsst::printing {

QtPrinter::QtPrinter() = default;
QtPrinter::QtPrinter(std::string pdfPath) : pdfPath_(std::move(pdfPath)) {}
// Asks for a document still open to be aborted; with none open both pointers are null and nothing
// happens.
QtPrinter::~QtPrinter() { abortDocument(); }

// At 1200 dpi, 720 twips (half an inch) become 720 x 1200 / 1440 = 600 pixels.
double QtPrinter::px(double twips) const { return twips * printer_->resolution() / kTwipsPerInch; }

void QtPrinter::beginDocument() {
  if (pdfPath_.empty()) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) raisePrinterError("there is no default printer");
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  } else {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(pdfPath_));
  }
  printer_->setDocName("TSST label");
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    // The painter goes before the printer it refers to, here and wherever both are released.
    painter_.reset();
    printer_.reset();
    raisePrinterError(pdfPath_.empty() ? "the default printer could not be opened"
                                       : "the PDF file could not be written");
  }
}

void QtPrinter::applyFont() {
  // A designed family (the labels' stored "Arial") prints in the face with its widths, as the
  // screens draw it; a family the operator chose prints as chosen.
  QFont font(ui::paperFamily(QString::fromStdString(FontName())));
  // Qt does not accept a point size of 0 or less, so 1 stands in for it.
  font.setPointSizeF(FontSize() > 0 ? FontSize() : 1);
  painter_->setFont(font);
}

double QtPrinter::lineHeight() {
  applyFont();
  // Measured against the printer, not the screen, then turned from its pixels back into twips.
  return QFontMetricsF(painter_->font(), printer_.get()).lineSpacing() * kTwipsPerInch / printer_->resolution();
}

void QtPrinter::drawText(double x, double y, const std::string& text) {
  if (text.empty()) return;
  applyFont();
  const QFontMetricsF metrics(painter_->font(), printer_.get());
  painter_->setPen(Qt::black);
  // Qt places text by its baseline, while y is the top of the line, so the ascent is added.
  painter_->drawText(QPointF(px(x), px(y) + metrics.ascent()), QString::fromStdString(text));
}

void QtPrinter::drawBars(const std::string&, const std::vector<Bar>& bars) {
  for (const Bar& b : bars)
    painter_->fillRect(QRectF(px(b.x), px(b.y), px(b.width), px(b.height)), Qt::black);
}

void QtPrinter::drawPicture(const QImage& picture, double x, double y, double width, double height) {
  painter_->drawImage(QRectF(px(x), px(y), px(width), px(height)), picture);
}

void QtPrinter::endDocument() {
  const bool ok = painter_->end();
  painter_.reset();
  // The state is read after the painter has ended, which finishes the page, and before the printer
  // is released. Both are gone by the time the error is raised, so the abort that follows finds
  // nothing to do.
  const bool error = printer_->printerState() == QPrinter::Error;
  printer_.reset();
  if (!ok || error) raisePrinterError("the page could not be sent");
}

void QtPrinter::abortDocument() noexcept {
  // Abort comes first, because ending the painter is what normally completes the print job.
  if (printer_) printer_->abort();
  if (painter_ && painter_->isActive()) painter_->end();
  painter_.reset();
  printer_.reset();
}

}  // namespace tsst::printing
