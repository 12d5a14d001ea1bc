#pragma once
// The rules of the quantity dialog without its window: which option is chosen, the entry the
// keypad types into (a preset "1" that the first key replaces) and what APPLY then asks of the
// run. The entry takes whole numbers only, from the keypad's digits.
#include <string>

namespace tsst::cutlist_run {

inline constexpr const char* kEditQuantityPrompt = "Select an 'Edit' option.";
// Quantities and multipliers are 16-bit whole numbers: a larger entry is refused.
inline constexpr long kMaxEditQuantity = 32767;
inline constexpr const char* kEditQuantityTooLarge = "Enter a whole number no larger than 32767.";

class QuantityEntry {
 public:
  // 0: restore every quantity; 1: restore times a multiplier; 2: the selected line's quantity.
  enum Option { Restore = 0, Multiply = 1, Line = 2 };

  // Choosing an option starts its entry afresh: hidden for Restore, else "1" waiting to be
  // replaced by the first key.
  void Choose(int option);
  int Chosen() const { return option_; }
  bool EntryShown() const { return option_ != Restore; }
  // "Multiplier:", "Quantity:" or "" (no entry).
  std::string Caption() const;
  const std::string& Text() const { return text_; }
  bool ReplaceOnNextKey() const { return replaceOnNextKey_; }

  // The keypad; nothing while the entry is hidden.
  void Digit(int digit);
  void BackSpace();

  // What APPLY does with the choice as it stands.
  struct Action {
    enum Kind { AllQuantities, LineQuantity, Refused } kind = AllQuantities;
    int value = 1;  // the multiplier or the line's quantity
  };
  Action Apply() const;

 private:
  int option_ = Restore;
  std::string text_ = "1";
  bool replaceOnNextKey_ = false;
};

}  // namespace tsst::cutlist_run
