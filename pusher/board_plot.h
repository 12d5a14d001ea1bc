#pragma once
// The run screen's board plot as lists of elements placed in twips: the board band, its clear
// spans, the parts with their numbers and secondary-operation bars, a mark for every stop
// reached (its circle yellow, red once the saw cycled there) and the parts hatched as they are
// cut. The screen paints the lists; tests read them. With the stop homing on the right the
// drawing is mirrored.
#include <string>
#include <vector>

#include "config/run_source.h"

namespace tsst {

struct PlotRect {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
};

class BoardPlot {
 public:
  struct Part {
    PlotRect box;
    int number = 0;  // shown on the part, 1 for the first drawn
    bool hatched = false;
  };
  struct Mark {
    PlotRect bar, circle;
    bool sawn = false;  // red once the saw cycled there
  };

  // The band's place inside the picture (twips); its width follows the picture.
  void setBand(const PlotRect& band) { band_ = band; }
  const PlotRect& band() const { return band_; }

  void ResetPlot();
  // The scale for a board of that length (display units) and the two end labels.
  void Plot_BoardLength(double length, RunSource source, int ioOption, bool invert);
  void Plot_ClearSpan(double start, double end);
  // secondary: "|"-separated positions from the part's start (or spacings when incremental).
  void Plot_Parts(double start, double end, const std::string& secondary, bool incremental);
  // kerfDisplay: the saw kerf in display units; the bar lies on the leading-end side of p.
  void Plot_SawPos(double p, double kerfDisplay);
  void Plot_SecondaryOperation0(double p);
  void Plot_SawDone();
  // Hatches the part drawn k-th (1 for the first); other numbers change nothing.
  void Plot_PartCut(long k);

  double x(double p) const { return invert_ ? plotRight_ - p * scale_ : plotLeft_ + p * scale_; }
  double scale() const { return scale_; }
  const std::vector<PlotRect>& spans() const { return spans_; }
  const std::vector<Part>& parts() const { return parts_; }
  const std::vector<PlotRect>& secondaryBars() const { return secondary_; }
  const std::vector<Mark>& marks() const { return marks_; }
  const std::string& leftLabel() const { return label1_; }
  const std::string& rightLabel() const { return label2_; }

  static constexpr double kCircle = 250;

 private:
  void addMark(double p, double width);
  PlotRect span(double a, double b) const;

  PlotRect band_{285, 1425, 10000, 780};
  double scale_ = 0, plotLeft_ = 0, plotRight_ = 0;
  bool invert_ = false;
  std::vector<PlotRect> spans_;
  std::vector<Part> parts_;
  std::vector<PlotRect> secondary_;
  std::vector<Mark> marks_;
  std::string label1_, label2_;
};

}  // namespace tsst
