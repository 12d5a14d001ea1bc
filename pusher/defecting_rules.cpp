#include "pusher/defecting_rules.h"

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
  k.number.width = 600;
  k.number.height = kNumberHeight;
  k.number.left = k.box.left + k.box.width / 2 - k.number.width / 2;
  k.number.top = band_.top - kNumberHeight;
  knots_.push_back(k);
}

}  // namespace tsst::defecting
