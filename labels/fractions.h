#pragma once
// Dimensions in whole inches and 64ths of an inch, as the labels print LENGTH, WIDTH and
// THICKNESS when fractions are asked for.
#include <array>
#include <string>

namespace tsst {

// The fraction form of a decimal text: a whole number, a fraction alone below 1, or a whole
// number, a blank and a fraction, to the nearest 64th (a tie to the lower 64th; less than
// 1/128 over a whole number is that number). A text that is no number comes back unchanged.
// A negative value is its magnitude's form after a minus sign ("-12 1/2", "-1/4"); one that
// comes to 0 is "0".
std::string FormatAsFraction(const std::string& text);

// n/64 in lowest terms ("1/2" for 32); empty below 1 or above 63.
std::string GetFractionText(long n);

// The 63 fraction texts, element n for n/64 (element 0 empty). Built once, on first use.
std::array<std::string, 64> BuildFractionTable();

}  // namespace tsst
