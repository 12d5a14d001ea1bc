#pragma once
// The ink-jet printer's text: how much of a part a text needs (every character the same width,
// plus a margin), which characters the printer is given, and how many leading characters fit a
// length. Lengths are in inches.
#include <string>

namespace tsst {

// Every character: (2 + 15/16) / 26 inch.
double InkJetCharWidth(const std::string& character);
// 0.1 inch plus each character's width over the whole text (blanks included); 0.1 for a text
// that is empty or only blanks.
double InkJetTextLength(const std::string& text);
// The text upper-cased and reduced to A-Z, 0-9, the blank and # $ & ( ) * + - . = : /
// (possibly to nothing); a text of only blanks is one blank.
std::string FilterInkJetText(const std::string& text);
// How many leading characters of the text need less than length; 5 when the text is blank, the
// length is not above 0, or not one character fits.
long FitInkJetText(const std::string& text, double length);

}  // namespace tsst
