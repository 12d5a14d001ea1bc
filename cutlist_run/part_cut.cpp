/*
 * Stateless rules for a part cut: StackedPieces turns the operator's text into a piece count, and
 * CountPartCut splits that count into parts taken off the row and extras.
 */
#include "cutlist_run/part_cut.h"

#include <algorithm>

#include "platform/vb/vb.h"

namespace tsst::cutlist_run {

bool IsValidSecOp(const std::string& text) {
  const size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const std::string first = text.substr(0, text.find('|'));
  // IsNumeric must run first, as CDbl raises an error on text that is no number.
  return vb::IsNumeric(first) && vb::CDbl(first) != 0;
}

long StackedPieces(const std::string& text) {
  if (!vb::IsNumeric(text)) return 1;
  // The 16-bit conversion precedes the raise to 1, so "-40000" overflows while "-4" gives 1.
  const long n = vb::CInt(vb::CDbl(text));
  return n <= 0 ? 1 : n;
}

PartCutCount CountPartCut(long quantity, long pieces) {
  PartCutCount c;
  // A negative quantity counts as 0. With 3 left and 5 pieces, taken is 3, change -3, left 0 and
  // extra 2.
  const long had = std::max(quantity, 0L);
  const long taken = std::min(had, pieces);
  c.change = -taken;
  c.left = had - taken;
  c.extra = pieces - taken;
  return c;
}

// Just the sign of change matters; the step is one.
std::optional<long> StepQuantity(long quantity, long change) {
  if (change < 0) {
    if (quantity <= 0) return std::nullopt;
    return quantity - 1;
  }
  return std::max(quantity, 0L) + 1;
}

long NextRowWithQuantity(long selected, long last, const std::function<long(long)>& quantityOf) {
  for (long r = selected + 1; r <= last; ++r)
    if (quantityOf(r) > 0) return r;
  return 0;
}

std::string ZeroQuantityQuestion(long optMode) {
  return optMode == 0
             ? "Quantity is at Zero. Press OK to Add One to the Quantity and Move to Position."
             : "Quantity is at Zero. Press OK to Add One to the Quantity.";
}

std::string StackedWarningText(long extra) {
  return "The stacked quantity was more than the remaining quantity of this line item. You now have " +
         std::to_string(extra) + " extra part(s).  Tap this message to dismiss it.";
}

}  // namespace tsst::cutlist_run
