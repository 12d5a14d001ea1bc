/*
 * Turns keyed or scanned text into a number and finds the part row that a bar fits. On the keypad
 * path LengthKeypad edits the text and ReadLengthEntry judges it. On the scanner path ScannerKey
 * gathers digits until a carriage return and ScannerReading converts them. FirstFittingRow takes
 * the bar length and reads the rows through the caller's two functions, so nothing here depends on
 * a window or a grid.
 */
#include "cutlist_run/length_entry.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/vb/vb.h"

namespace tsst::cutlist_run {

std::optional<double> ReadLengthEntry(const std::string& text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  const double value = std::strtod(text.c_str(), nullptr);
  // A very long run of digits overflows to infinity and is refused like unreadable text.
  if (!std::isfinite(value)) return std::nullopt;
  // "-0" is not below zero, so it falls through to the next line and answers zero, not cancelled.
  if (value < 0) return kEntryCancelled;
  if (value == 0) return kEntryZero;
  return value;
}

void LengthKeypad::takeOverwrite() {
  if (!overwriteNext_) return;
  text_.clear();
  overwriteNext_ = false;
}

void LengthKeypad::Digit(int digit) {
  takeOverwrite();
  text_ += static_cast<char>('0' + digit);
}

void LengthKeypad::Point() {
  takeOverwrite();
  if (text_.find('.') == std::string::npos) text_ += '.';
}

void LengthKeypad::BackSpace() {
  if (text_.empty()) return;
  // Clears the whole pre-filled text: "38" becomes empty, not "3". The empty check comes first, so
  // an empty text keeps the overwrite pending.
  if (overwriteNext_) {
    takeOverwrite();
    return;
  }
  text_.pop_back();
}

bool ScannerKey(char key, std::string& gathered) {
  // The gathered digits stay in place, so the caller must clear them before the next scan.
  if (key == '\r') return true;
  if (key >= '0' && key <= '9') gathered += key;
  return false;
}

std::optional<int32_t> ScannerReading(const std::string& gathered) {
  if (gathered.empty()) return std::nullopt;
  // Leading zeros carry no value; more than ten significant digits is beyond any reading.
  const size_t first = gathered.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  // Ten digits always fit a long long, so stoll cannot throw. The limit check below is still
  // needed, as 2147483648 also has ten digits.
  if (gathered.size() - first > 10) return std::nullopt;
  const long long v = std::stoll(gathered.substr(first));
  if (v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(v);
}

long FirstFittingRow(long first, long last, double bar,
                     const std::function<std::optional<double>(long row)>& quantity,
                     const std::function<std::optional<double>(long row)>& length) {
  for (long r = first; r <= last; ++r) {
    const std::optional<double> q = quantity(r);
    // Read as a whole number, rounded to the nearest (an even one on a half).
    if (!q || std::nearbyint(*q) <= 0) continue;
    const std::optional<double> l = length(r);
    if (l && *l <= bar) return r;
  }
  // 0 means no row, so callers must number their rows from 1 or higher.
  return 0;
}

std::string UseLengthCaption(const std::string& lastLength) {
  // The doubled ampersand shows as a single one on a button instead of marking a shortcut key.
  return std::string("USE LENGTH && LOAD\r\n") + (vb::IsNumeric(lastLength) ? lastLength : "");
}

}  // namespace tsst::cutlist_run
