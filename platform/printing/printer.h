#pragma once
// The paper printer as label printing and the tickets use it: positions in twips from the
// printable area's top left, a current position that each printed line moves to the left edge
// one line lower, the font by name and size, pictures, Code 39 bars, and documents that begin
// with their first output and end (go to the printer) or are aborted (nothing of them is sent).
//
// The base keeps the position, the font and whether a document is open; a back end draws. Any
// failure of a back end aborts the open document before it is raised as vb::Error, so a failed
// document never stays pending to merge into the next one.
#include <string>
#include <vector>

class QImage;

namespace tsst::printing {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

// A filled bar, in twips.
struct Bar {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;

  const std::string& FontName() const { return fontName_; }
  void SetFontName(const std::string& name) { fontName_ = name; }
  double FontSize() const { return fontSize_; }
  void SetFontSize(double points) { fontSize_ = points; }

  double CurrentX() const { return x_; }
  double CurrentY() const { return y_; }
  void SetCurrentX(double twips) { x_ = twips; }
  void SetCurrentY(double twips) { y_ = twips; }

  // The text at the current position in the current font; then the left edge, one line lower.
  void Print(const std::string& line);
  // The Code 39 symbols of the text at the current position, as tall as the font's size and
  // with modules in proportion to it; then the left edge, one line (the bars' height) lower.
  void PrintCode39(const std::string& text);
  // A picture with its top left corner at (x, y), scaled to width x height; a width or height
  // of 0 or less draws it at its natural size (its pixels at its resolution, 96 dpi if none).
  void DrawPicture(const QImage& picture, double x, double y, double width = 0, double height = 0);

  // Sends the open document to the printer (nothing when none is open).
  void EndDoc();
  // Discards the open document.
  void AbortDoc();
  bool DocumentOpen() const { return open_; }

  // The natural size of a picture in twips.
  static double NaturalWidth(const QImage& picture);
  static double NaturalHeight(const QImage& picture);

 protected:
  // A document's first output is about to be drawn: the back end finds its printer here.
  virtual void beginDocument() = 0;
  // One line's height in twips for the current font.
  virtual double lineHeight() = 0;
  // Also called for an empty line (a blank line), which a back end may skip.
  virtual void drawText(double x, double y, const std::string& text) = 0;
  virtual void drawBars(const std::string& text, const std::vector<Bar>& bars) = 0;
  virtual void drawPicture(const QImage& picture, double x, double y, double width, double height) = 0;
  virtual void endDocument() = 0;
  // Must not throw.
  virtual void abortDocument() noexcept = 0;

 private:
  template <typename F>
  void output(F&& draw);
  void newLine(double height);

  std::string fontName_ = "Arial";
  double fontSize_ = 12;
  double x_ = 0;
  double y_ = 0;
  bool open_ = false;
};

// The station's printer error (number 482, "Printer error") with a description of the cause.
[[noreturn]] void raisePrinterError(const std::string& cause);

}  // namespace tsst::printing
