#pragma once
// The printer through Qt PrintSupport: the desktop's default printer (CUPS), or a PDF file.
// A document opens the printer at its first output and sends the page at its end. No default
// printer, a printer that cannot be opened and a page that cannot be finished are printer
// errors.
#include <memory>
#include <string>

#include "platform/printing/printer.h"

class QPainter;
class QPrinter;

namespace tsst::printing {

class QtPrinter : public Printer {
 public:
  // The default printer.
  QtPrinter();
  // Every document is written to this PDF file (each replaces the one before).
  explicit QtPrinter(std::string pdfPath);
  ~QtPrinter() override;

 protected:
  void beginDocument() override;
  double lineHeight() override;
  void drawText(double x, double y, const std::string& text) override;
  void drawBars(const std::string& text, const std::vector<Bar>& bars) override;
  void drawPicture(const QImage& picture, double x, double y, double width, double height) override;
  void endDocument() override;
  void abortDocument() noexcept override;

 private:
  void applyFont();
  double px(double twips) const;

  std::string pdfPath_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace tsst::printing
