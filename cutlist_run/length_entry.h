#pragma once
// The rules of a bar length on the run screen that need no window: the length keypad's keys and
// its ENTER/OK, the scanner's digits and their reading, the first part row a bar fits, and the
// caption of USE LENGTH & LOAD.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tsst::cutlist_run {

// The keypad's answers besides a length: cancelled (CANCEL, the close box, a negative length)
// and zero.
inline constexpr double kEntryCancelled = -1;
inline constexpr double kEntryZero = -2;

// ENTER/OK's reading of the text: digits with at most one point and an optional leading minus
// are a number; anything else (empty, a lone point or minus, letters) is none, and the keypad
// stays open. A negative number answers -1, zero -2, any other the number itself.
std::optional<double> ReadLengthEntry(const std::string& text);

// The length keypad's text. Shown pre-filled and selected, the next key replaces it whole.
class LengthKeypad {
 public:
  // The keypad comes up: the caller's text, shown selected.
  void Activate(const std::string& text) {
    text_ = text;
    overwriteNext_ = true;
  }
  // Typed on a keyboard into the text box: the box's text, no longer shown selected.
  void Typed(const std::string& text) {
    text_ = text;
    overwriteNext_ = false;
  }
  void Digit(int digit);
  // A second point is not added.
  void Point();
  void BackSpace();

  const std::string& Text() const { return text_; }
  bool OverwriteNext() const { return overwriteNext_; }

 private:
  void takeOverwrite();
  std::string text_;
  bool overwriteNext_ = false;
};

// A key typed on the run screen as the scanner types it: a digit joins the gathered text; a
// carriage return answers true (the reading is due); every other key is passed over.
bool ScannerKey(char key, std::string& gathered);

// The scanner's reading of the gathered digits: none when nothing was gathered or the number
// lies beyond a 32-bit signed whole number (more digits than a reading can have).
std::optional<int32_t> ScannerReading(const std::string& gathered);

// The first row from first to last (in that order) whose quantity, as a whole number, is above
// 0 and whose length is not greater than the bar; 0 when none. A cell that is not a number
// answers nothing and its row does not fit.
long FirstFittingRow(long first, long last, double bar,
                     const std::function<std::optional<double>(long row)>& quantity,
                     const std::function<std::optional<double>(long row)>& length);

// USE LENGTH & LOAD's caption: the words, then the last length on a second line when it is a
// number (as stored), else an empty second line.
std::string UseLengthCaption(const std::string& lastLength);

}  // namespace tsst::cutlist_run
