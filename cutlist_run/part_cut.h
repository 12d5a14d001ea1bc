#pragma once
// The rules of the run's row selection and part cut that need no screen: which secondary
// operation counts, how many pieces a cut takes off a row, what the quantity buttons do, which
// row comes next, and the texts the operator is shown.
#include <functional>
#include <optional>
#include <string>

namespace tsst::cutlist_run {

inline constexpr const char* kPartCutCaption = "PART CUT";
inline constexpr const char* kPartCutSecondaryCaption = "PART CUT && PROCESS SECONDARY OPERATION";

// A secondary-operation text ("12.5|30|...") is valid when, trimmed, it is not empty and its
// first element is a number other than 0.
bool IsValidSecOp(const std::string& text);

// The "# Stacked" text as pieces, the one rule of the part cut and of the label copies: the
// text trimmed; a number rounded to a 16-bit whole number (halves to the even one) and raised
// to 1 below 1; a text that is no number gives 1. A number beyond 16 bits raises error 6
// (Overflow).
long StackedPieces(const std::string& text);

// One part cut of `pieces` pieces on a row with `quantity` left.
struct PartCutCount {
  long left = 0;    // the row's new quantity, never below 0
  long change = 0;  // the totals' change: minus the parts actually taken off the row
  long extra = 0;   // pieces cut beyond what the row had (the stacked warning), else 0
};
PartCutCount CountPartCut(long quantity, long pieces);

// QTY - (change -1) and QTY + (change +1): the row's new quantity, or nothing when the button
// does nothing (QTY - at 0 or below).
std::optional<long> StepQuantity(long quantity, long change);

// The first row after `selected` up to `last` whose quantity is above 0 (rows above the
// selected one are never looked at); 0 when there is none.
long NextRowWithQuantity(long selected, long last, const std::function<long(long)>& quantityOf);

// The question for a part whose quantity is used up, by mode (0 saw stop, 1 pusher).
std::string ZeroQuantityQuestion(long optMode);

// The stacked warning's caption.
std::string StackedWarningText(long extra);

}  // namespace tsst::cutlist_run
