/*
 * Turns keypad presses into digit text, which Apply reads back as a number without changing any
 * state, so it can be called repeatedly.
 */
#include "cutlist_run/quantity_edit.h"

namespace tsst::cutlist_run {

void QuantityEntry::Choose(int option) {
  // An unknown option falls back to Restore, which hides the entry.
  option_ = option == Multiply || option == Line ? option : Restore;
  text_ = "1";
  replaceOnNextKey_ = EntryShown();
}

std::string QuantityEntry::Caption() const {
  switch (option_) {
    case Multiply:
      return "Multiplier:";
    case Line:
      return "Quantity:";
    default:
      return "";
  }
}

void QuantityEntry::Digit(int digit) {
  if (!EntryShown() || digit < 0 || digit > 9) return;
  if (replaceOnNextKey_) {
    text_.clear();
    replaceOnNextKey_ = false;
  }
  text_ += static_cast<char>('0' + digit);
}

void QuantityEntry::BackSpace() {
  if (!EntryShown() || text_.empty()) return;
  if (replaceOnNextKey_) {
    text_.clear();
    replaceOnNextKey_ = false;
    return;
  }
  text_.pop_back();
}

QuantityEntry::Action QuantityEntry::Apply() const {
  if (option_ == Restore) return {Action::AllQuantities, 1};
  // Digits only: the value, stopped as soon as it is past the largest allowed.
  long value = 0;
  // Checking after each digit keeps a long entry from overflowing: 32768 is refused at its last
  // digit.
  for (char c : text_) {
    value = value * 10 + (c - '0');
    if (value > kMaxEditQuantity) return {Action::Refused, 0};
  }
  // An empty or zero multiplier counts as 1, whereas an empty line quantity gives 0.
  if (option_ == Multiply) return {Action::AllQuantities, value <= 0 ? 1 : static_cast<int>(value)};
  return {Action::LineQuantity, static_cast<int>(value)};
}

}  // namespace tsst::cutlist_run
