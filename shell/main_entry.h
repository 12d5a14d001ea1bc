#pragma once
// The rules of the main positioning screen, without a window: reading the operator's entry and
// turning it into a target in drive units, the fraction keys, the incremental step, the screen
// buttons that the enabled-screens string gives, the position labels of the run screens and the
// captions of the two languages.
#include <optional>

#include "config/position_texts.h"
#include <string>
#include <vector>

namespace tsst::mainscreen {

// ---- Numbers as the entry holds them ----

// The number the text begins with: blanks anywhere are skipped, then an optional sign, digits
// and one decimal point "."; the rest of the text is ignored. 0 when the text does not begin
// with a number.
double LeadingValue(const std::string& text);
// The whole text as a plain decimal number (blanks around it and one leading "+" or "-"
// allowed, at least one digit, at most one point); nullopt when it is anything else.
std::optional<double> WholeNumber(const std::string& text);
// A value as a plain decimal number without trailing zeros and never with an exponent, with the
// fewest digits that LeadingValue and WholeNumber read back as the same value: 34680,
// 1234.5678, -0.40625, 0.00005, 1000000000000000.
std::string Plain(double value);

// ---- Keys that edit the entry ----

// "+" or "-": appended unless the entry already holds a "+" or a "-".
std::string AppendSign(const std::string& entry, char sign);
// Fraction key index 0 to 30 adds (index + 1) / 32 inch, keeping a leading "+" or "-"; the sum
// has the station's 15 significant digits.
std::string AddFraction(const std::string& entry, int index);
// cmdFraction(index)'s caption: the reduced fraction and its decimal value on two lines;
// index 31 is "CLEAR ALL".
std::string FractionCaption(int index);

// ---- Moves ----

struct MoveInputs {
  double unitsFactor = 0;    // drive units per display unit
  double activeOffset = 0;   // display units
  double currentCounts = 0;  // the drive's last reported position, drive units
};

// The target in drive units of an absolute-mode entry: N, A+B and A-B go to (value + offset);
// +B and -B step from the current position by B alone. nullopt: nothing is sent (an empty or
// malformed entry, a result that is not a finite number or beyond every drive value).
std::optional<double> EntryTarget(const std::string& entry, const MoveInputs& in);

struct StepInputs {
  double increment = 0;  // display units
  double unitsFactor = 0;
  double driveUnitsPerInch = 0;
  double sawKerfInches = 0;
  double lowLimitInches = 0;
  double currentCounts = 0;
};
struct Step {
  bool allowed = false;  // false: the step would end at or below the low limit
  double target = 0;     // drive units
};
// The incremental step toward smaller positions by the increment plus the saw kerf, allowed
// only while it ends above the low limit (compared in drive units).
Step IncrementalStep(const StepInputs& in);

// ---- Screen buttons ----

// The captions of cmdScreen(0) onward: in demonstration mode all six; otherwise the screens
// that characters 2 to 7 of the enabled-screens string enable, in the fixed order formula
// presets, auto pusher, work orders, presets, cut-list run, batch.
std::vector<std::string> ScreenButtonCaptions(const std::string& screenOptions, bool demoMode);

// ---- Position labels ----

using LabelText = PositionText;
struct PositionInputs {
  double currentCounts = 0;
  double unitsFactor = 0;
  double driveUnitsPerInch = 0;
  double sawKerfInches = 0;
  double activeOffset = 0;
  bool incremental = false;
  bool english = true;
};
// Every run screen's position and kerf label for the language in force, in the order they are
// written ("###0.000", display units; the absolute-mode screens less the active offset). A
// label without a Spanish text keeps its English one in Spanish, with the number written.
std::vector<LabelText> PositionLabelTexts(const PositionInputs& in);

// ---- Languages ----

struct Caption {
  const char* screen;
  const char* control;
  const char* english;
  const char* spanish;
};
// The captions the language switch sets (the setup screen's timer labels are built apart).
const std::vector<Caption>& LanguageCaptions();
// The setup screen's timer label n (1 to 3) for a timer of ms milliseconds.
std::string TimerCaption(int n, double ms, bool english);

}  // namespace tsst::mainscreen
