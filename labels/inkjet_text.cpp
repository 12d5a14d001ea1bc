/*
 * Measures, filters and cuts text for the ink-jet printer, with one fixed character width behind
 * every length. FitInkJetText relies on InkJetTextLength, and blank text is a case of its own
 * throughout.
 */
#include "labels/inkjet_text.h"

#include <cctype>
#include <cstring>

#include "platform/vb/vb.h"

namespace tsst {

namespace {

constexpr double kMargin = 0.1;
// What FitInkJetText answers when nothing fits.
constexpr long kNothingFits = 5;

bool blank(const std::string& text) { return vb::Trim(text).empty(); }

}  // namespace

double InkJetCharWidth(const std::string& character) {
  (void)character;  // every character is as wide as the next
  return (2 + 15.0 / 16) / 26;
}

double InkJetTextLength(const std::string& text) {
  if (blank(text)) return kMargin;
  double length = kMargin;
  for (char c : text) length += InkJetCharWidth(std::string(1, c));
  return length;
}

std::string FilterInkJetText(const std::string& text) {
  if (blank(text)) return " ";
  static const char* const kMarks = " #$&()*+-.=:/";
  std::string out;
  for (char c : text) {
    // The cast keeps bytes above 127 from reaching toupper as negative numbers, for which its
    // behaviour is undefined.
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool letterOrDigit = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
    // strchr would also find the zero that ends kMarks, so a zero byte is ruled out first.
    if (letterOrDigit || (u != '\0' && std::strchr(kMarks, u))) out += u;
  }
  return out;
}

long FitInkJetText(const std::string& text, double length) {
  if (blank(text) || length <= 0) return kNothingFits;
  // Tries the longest cut first. For 30 letters in 1 inch, 8 need 1.004 and 7 need 0.891, so the
  // answer is 7.
  for (size_t n = text.size(); n >= 1; --n)
    if (InkJetTextLength(text.substr(0, n)) < length) return static_cast<long>(n);
  return kNothingFits;
}

}  // namespace tsst
