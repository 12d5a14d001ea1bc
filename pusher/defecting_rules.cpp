#include "pusher/defecting_rules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/vb/vb.h"

namespace tsst::defecting {

std::optional<StateLooks> LooksOfDefectState(long state) {
  const Look shown{true, {}}, hidden{false, {}}, disabled{{}, false}, enabled{{}, true},
      shownEnabled{true, true}, hiddenDisabled{false, false}, hiddenEnabled{false, true}, same{};
  StateLooks l;
  switch (state) {
    case 0:
      l = {shown, hidden, same, shown, hiddenDisabled, same, hiddenDisabled, hidden, shown};
      break;
    case 1:
      l = {hidden, same, same, same, disabled, same, disabled, shown, hidden};
      break;
    case 2:
      l = {same, shown, shownEnabled, same, disabled, disabled, shownEnabled, same, same};
      break;
    case 3:
      l = {same, same, hiddenEnabled, hidden, shownEnabled, disabled, enabled, same, same};
      break;
    default:
      return std::nullopt;
  }
  return l;
}

StartButtons StartButtonsOf(long value) {
  StartButtons b;
  switch (value) {
    case 0:
      b.moveShown = true;
      break;
    case 1:
      b.moveShown = b.moveEnabled = true;
      break;
    case 2:
      b.startShown = b.startEnabled = true;
      break;
    default:
      break;
  }
  return b;
}

std::string RoundedText(double value) { return vb::CStr(vb::Round(value, 3)); }

std::optional<std::pair<double, double>> TestDefectPair(long step) {
  static const std::pair<double, double> pairs[] = {{60, 65}, {20, 25}, {80, 85}, {5, 7},
                                                    {100, 105}};
  if (step < 1 || step > 5) return std::nullopt;
  return pairs[step - 1];
}

void DefectPlot::Reset() {
  knots_.clear();
  endCaption_ = "HL";
  left_ = band_.left;
  right_ = band_.right();
  scale_ = 0;
}

void DefectPlot::BoardLength(double length) {
  left_ = band_.left;
  right_ = band_.left + band_.width;
  scale_ = length > 0 ? (right_ - left_) / length : 0;
}

void DefectPlot::AddKnot(double s, double e) {
  if (scale_ <= 0) return;
  Knot k;
  k.box.top = band_.top;
  k.box.height = band_.height;
  k.box.width = (e - s) * scale_;
  k.box.left = invert_ ? right_ - e * scale_ : s * scale_ + left_;
  k.label = static_cast<int>(knots_.size()) + 1;
  k.number.width = static_cast<double>(std::to_string(k.label).size()) * digitWidth_ + 60;
  k.number.height = kNumberHeight;
  knots_.push_back(k);
  placeNumbers();
}

PlotRect DefectPlot::endCaptionBox(bool right) const {
  const double x = right ? band_.right() : band_.left;
  return {x - 400, endLineTop() - 280, 800, 280};
}

namespace {

double centre(const PlotRect& r) { return r.left + r.width / 2; }

bool apart(const PlotRect& a, const PlotRect& b) {
  return a.right() + DefectPlot::kNumberGap <= b.left || b.right() + DefectPlot::kNumberGap <= a.left;
}

}  // namespace

void DefectPlot::placeNumbers() {
  const double low = band_.top - kNumberHeight;
  const double high = std::max(0.0, endCaptionBox(false).top - kNumberHeight);
  for (Knot& k : knots_) {
    k.number.left = centre(k.box) - k.number.width / 2;
    k.number.top = low;
    k.leader = false;
  }
  // The close defects' numbers, in the order of the defects along the band.
  std::vector<std::size_t> order(knots_.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return centre(knots_[a].box) < centre(knots_[b].box);
  });
  std::vector<bool> raised(knots_.size(), false);
  for (std::size_t a = 0; a < knots_.size(); ++a)
    for (std::size_t b = a + 1; b < knots_.size(); ++b)
      if (!apart(knots_[a].number, knots_[b].number)) raised[a] = raised[b] = true;
  // Raised numbers are spread along their row as little off their defects as they can be
  // (blocks of touching numbers centred on their defects), between the end captions, so that no
  // leader line runs through a caption. A number left on the band that a leader line would cross
  // goes up too, and the row is spread again.
  const double from = endCaptionBox(false).right(), to = endCaptionBox(true).left;
  auto within = [from, to](double left, double width) {
    return std::clamp(left, from, std::max(from, to - width));
  };
  for (bool again = true; again;) {
    again = false;
    struct Block {
      std::vector<std::size_t> members;
      // offsets: the sum of the members' lefts over their defects less their places in the block
      double left = 0, width = 0, offsets = 0;
    };
    std::vector<Block> blocks;
    for (std::size_t i : order) {
      if (!raised[i]) continue;
      const Knot& k = knots_[i];
      const double over = centre(k.box) - k.number.width / 2;
      blocks.push_back({{i}, over, k.number.width, over});
      while (blocks.size() > 1) {
        Block& cur = blocks.back();
        Block& prev = blocks[blocks.size() - 2];
        cur.left = within(cur.left, cur.width);
        prev.left = within(prev.left, prev.width);
        if (prev.left + prev.width + kNumberGap <= cur.left) break;
        // One block: each member keeps its place in it, the block where its members' ideal
        // places put it on average.
        const double shift = prev.width + kNumberGap;
        for (std::size_t m : cur.members) prev.members.push_back(m);
        prev.offsets += cur.offsets - shift * static_cast<double>(cur.members.size());
        prev.width += kNumberGap + cur.width;
        prev.left = prev.offsets / static_cast<double>(prev.members.size());
        blocks.pop_back();
      }
      Block& last = blocks.back();
      last.left = within(last.left, last.width);
    }
    for (const Block& b : blocks) {
      double x = b.left;
      for (std::size_t m : b.members) {
        Knot& k = knots_[m];
        k.number.left = x;
        k.number.top = high;
        k.leader = true;
        x += k.number.width + kNumberGap;
      }
    }
    // Where a leader crosses the numbers' row on the band: from its defect to part of the way
    // up to its number.
    const double rise = kNumberHeight / std::max(kNumberHeight, band_.top - (high + kNumberHeight));
    for (const Knot& k : knots_) {
      if (!k.leader) continue;
      const double at = centre(k.box);
      const double up = at + (centre(k.number) - at) * rise;
      const PlotRect crossed{std::min(at, up), low, std::abs(up - at), kNumberHeight};
      for (std::size_t i = 0; i < knots_.size(); ++i) {
        if (raised[i]) continue;
        const PlotRect& n = knots_[i].number;
        if (n.left <= crossed.right() && crossed.left <= n.right()) raised[i] = again = true;
      }
    }
  }
}

}  // namespace tsst::defecting
