#pragma once
// A printer that keeps what it was asked to draw, one entry a line, for tests and for checking
// a label without paper. Documents are kept apart: the ended ones in order, and the open one.
#include <functional>
#include <string>
#include <vector>

#include "platform/printing/printer.h"

namespace tsst::printing {

class RecordingPrinter : public Printer {
 public:
  // One document: its entries, as
  //   text x,y Font size: the text
  //   bars x,y size: the text (bars: count, width)
  //   picture x,y wxh (pixels WxH)
  using Document = std::vector<std::string>;

  std::vector<Document> ended;
  std::vector<Document> aborted;
  Document open;

  // Makes the next drawing operation whose entry starts with the prefix fail (a printer error);
  // "begin" fails the start of a document (no printer).
  std::string failOn;
  int failures = 0;

  // The bars of the last bar code drawn.
  std::vector<Bar> lastBars;

 protected:
  void beginDocument() override;
  double lineHeight() override { return FontSize() * kTwipsPerPoint; }
  void drawText(double x, double y, const std::string& text) override;
  void drawBars(const std::string& text, const std::vector<Bar>& bars) override;
  void drawPicture(const QImage& picture, double x, double y, double width, double height) override;
  void endDocument() override;
  void abortDocument() noexcept override;

 private:
  void add(const std::string& entry);
};

// A number of twips or points as the entries show it (whole when whole, else 1 decimal).
std::string twipsText(double v);

}  // namespace tsst::printing
