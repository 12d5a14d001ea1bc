#pragma once
// The defecting screen's rules without a window: which frames and buttons each marking state
// offers, the two start buttons, the grids' number texts and the board plot's geometry.
#include <optional>
#include <string>
#include <vector>

#include "pusher/board_plot.h"

namespace tsst::defecting {

// A control in a state: shown or hidden, enabled or disabled; unset leaves it as it is.
struct Look {
  std::optional<bool> shown, enabled;
};

// The frames and marking buttons of DefectState 0 (waiting to start), 1 (defecting started),
// 2 (board start set) and 3 (board end set).
struct StateLooks {
  Look fraEnable, fraDefecting, cmdEOB, cmdEOBGo, cmdOptimize, cmdAtBB, cmdDeleteKnot, fraCancel,
      fraCutQueue;
};
// nullopt for any other state: nothing changes.
std::optional<StateLooks> LooksOfDefectState(long state);

// The two start buttons: 0 Move To Defect Start shown disabled, 1 offered, 2 Start Defecting
// offered; any other value hides both.
struct StartButtons {
  bool moveShown = false, moveEnabled = false, startShown = false, startEnabled = false;
};
StartButtons StartButtonsOf(long value);

// A grid's number: rounded to three decimals (ties to even) and written as short as it goes
// (60, 12.5, 7.125).
std::string RoundedText(double value);

// The simulated defect pair the demonstration's Defect Points sends at a step (1 to 5); none
// from the sixth on.
std::optional<std::pair<double, double>> TestDefectPair(long step);

// The board plot: the band (the board from its beginning BS to its end, BE, or to the high
// limit, HL, while the end is not known), mirrored when the stop homes on the right, with a red
// rectangle and a number for every defect. Places in twips inside the picture.
//
// A number stands centred over its defect, its bottom on the band's top. Where defects lie so
// close that their numbers would run together, those numbers go up to a row of their own above
// the end captions, set apart side by side in the defects' order, each with a line leading down
// to its defect.
class DefectPlot {
 public:
  static constexpr double kNumberHeight = 285;  // the defect numbers' labels
  static constexpr double kNumberGap = 45;      // the least room between two numbers

  struct Knot {
    PlotRect box;     // the red rectangle over the band
    PlotRect number;  // the number's label, as wide as its digits
    int label = 0;
    bool leader = false;  // the number stands off its defect: a line leads from it to the box
  };

  void setBand(const PlotRect& band) { band_ = band; }
  const PlotRect& band() const { return band_; }
  void setInvert(bool invert) { invert_ = invert; }
  bool invert() const { return invert_; }
  // The width of one digit of the numbers' font, which the labels' widths follow.
  void setDigitWidth(double twips) { digitWidth_ = twips; }
  // The end lines, from one number's height above the band down to it, and the end captions'
  // places over them (left or right end).
  double endLineTop() const { return band_.top - kNumberHeight; }
  PlotRect endCaptionBox(bool right) const;

  // Plot_Reset: no defects, end caption "HL", no scale.
  void Reset();
  // Plot_BoardLength: the band spans a board of that length. A length that is not positive
  // (the beginning at the high limit before the end is known) leaves no scale: no defect is
  // drawn.
  void BoardLength(double length);
  void setEndCaption(const std::string& caption) { endCaption_ = caption; }
  // A defect from s to e (display units from the beginning); nothing without a scale.
  void AddKnot(double s, double e);

  double PlotLeft() const { return left_; }
  double PlotRight() const { return right_; }
  double PlotScale() const { return scale_; }
  const std::vector<Knot>& knots() const { return knots_; }
  // The captions over the left and right end lines: "BS" at the beginning's end.
  std::string leftCaption() const { return invert_ ? endCaption_ : "BS"; }
  std::string rightCaption() const { return invert_ ? "BS" : endCaption_; }
  const std::string& endCaption() const { return endCaption_; }

 private:
  PlotRect band_;
  bool invert_ = false;
  double left_ = 0, right_ = 0, scale_ = 0;
  // Each number over its defect, or up in the row of close defects' numbers.
  void placeNumbers();

  std::string endCaption_ = "HL";
  double digitWidth_ = 150;
  std::vector<Knot> knots_;
};

}  // namespace tsst::defecting
