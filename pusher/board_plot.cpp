/*
 * Turns board positions into the rectangles and marks of a drawing, scaled to the width of band_.
 * Plot_BoardLength must come before the other plotting calls, since they use the scale and
 * direction it sets. ResetPlot clears the shapes and labels but keeps that scale.
 */
#include "pusher/board_plot.h"

#include <utility>

#include "platform/vb/vb.h"

namespace tsst {

void BoardPlot::ResetPlot() {
  spans_.clear();
  parts_.clear();
  secondary_.clear();
  marks_.clear();
  label1_.clear();
  label2_.clear();
}

void BoardPlot::Plot_BoardLength(double length, RunSource source, int ioOption, bool invert) {
  plotLeft_ = band_.left;
  plotRight_ = band_.right();
  // A board without length draws nothing rather than at an infinite scale.
  scale_ = length > 0 ? (plotRight_ - plotLeft_) / length : 0;
  invert_ = invert;
  std::string far;
  if (ioOption <= 1) {
    far = source == RunSource::AutoPusher ? "Home Offset" : "End Trim or Home Offset";
  } else {
    far = source == RunSource::AutoPusher ? "Largest (Home Offset or Clamp Offset)"
                         : "Largest (End Trim, Home Offset or Clamp Offset)";
  }
  label1_ = "Leading Trim";
  label2_ = far;
  if (invert) std::swap(label1_, label2_);
}

PlotRect BoardPlot::span(double a, double b) const {
  const double w = (b - a) * scale_;
  // When inverted, the higher position lies on the left, so b gives the left edge and the width
  // stays positive.
  return {invert_ ? x(b) : x(a), band_.top, w, band_.height};
}

void BoardPlot::Plot_ClearSpan(double start, double end) { spans_.push_back(span(start, end)); }

void BoardPlot::Plot_Parts(double start, double end, const std::string& secondary,
                           bool incremental) {
  Part part;
  part.box = span(start, end);
  // The box stands out 100 above and 100 below the band.
  part.box.top -= 100;
  part.box.height += 200;
  part.number = static_cast<int>(parts_.size()) + 1;
  parts_.push_back(part);
  if (secondary.empty()) return;
  double q = 0;
  std::vector<std::string> pieces(1);
  for (char c : secondary) {
    if (c == '|') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  for (const std::string& piece : pieces) {
    if (!vb::IsNumeric(piece)) continue;
    const double v = vb::Val(piece);
    if (v <= 0) continue;
    // Incremental values add up: 5|10|20 gives 5, 15, 35 from the part's start, otherwise 5, 10,
    // 20.
    q = incremental ? q + v : v;
    constexpr double w = 75;
    secondary_.push_back({x(start + q) - w / 2, band_.top, w, band_.height});
  }
}

void BoardPlot::addMark(double p, double width) {
  Mark m;
  // The bar covers the width just before p in board terms, whichever way the board is drawn.
  m.bar = {invert_ ? x(p) : x(p) - width, band_.top - 350, width, band_.height + 400};
  m.circle = {m.bar.left + m.bar.width / 2 - kCircle / 2, m.bar.top - kCircle - 100, kCircle,
              kCircle};
  marks_.push_back(m);
}

void BoardPlot::Plot_SawPos(double p, double kerfDisplay) { addMark(p, kerfDisplay * scale_); }

void BoardPlot::Plot_SecondaryOperation0(double p) { addMark(p, 2); }

void BoardPlot::Plot_SawDone() {
  // Only the mark added last is set as sawn.
  if (!marks_.empty()) marks_.back().sawn = true;
}

void BoardPlot::Plot_PartCut(long k) {
  // k counts from 1, like the part numbers; a number outside the plotted parts is ignored.
  if (k >= 1 && k <= static_cast<long>(parts_.size())) parts_[static_cast<std::size_t>(k - 1)].hatched = true;
}

}  // namespace tsst
