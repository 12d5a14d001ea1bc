#pragma once
// Code 39 as the station's bar-code labels draw it: each symbol five bars and four spaces, three
// of the nine wide (three times a narrow module), one narrow space between symbols. "*" is the
// start and stop symbol and "," stands for the Code 39 space, as the bar-code fonts map them.
// The text is drawn as given, never checked: a character outside the set (a space, a lower-case
// letter, any other) leaves a blank of one symbol's width, as a bar-code font without that
// glyph would.
#include <optional>
#include <string>
#include <vector>

#include "platform/printing/printer.h"

namespace tsst::printing {

// The nine elements of a symbol, bar first, true where wide; none for a character outside the
// set.
std::optional<std::string> Code39Pattern(char c);

// The bars of a text from (x, y), narrow module and height in twips; width receives the whole
// width drawn.
std::vector<Bar> Code39Bars(const std::string& text, double x, double y, double narrow, double height,
                            double* width = nullptr);

}  // namespace tsst::printing
