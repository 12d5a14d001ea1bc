#pragma once
// What the conversion does with a part's scribe list (increments joined by "|", the first from
// the part's start): converting its units, reversing it end for end with the marks at the
// ends kept right. None of these traps an error: a failure reaches the caller's trap.
#include <string>

namespace tsst::parts_processor {

// Each entry that is a number above 0 multiplied by factor and rounded to decimals (halves to
// the even digit); other entries dropped. "" when nothing is left.
std::string ConvertScribeUnits(const std::string& list, double factor, int decimals);

// The entries in reverse order; a list of one entry, or the empty list, unchanged. The entries
// need not be numbers.
std::string ReverseTheScribes(const std::string& list);

// Adds the distance from the last mark to the part's end (rounded to 3 decimals), unless the
// marks' sum is below 0.2, lies within 0.3 of the end, or beyond it.
std::string CheckForAddEndScribe(const std::string& list, double partLength);

// Drops the last mark when it lies less than 0.3 before the part's end or beyond it; a list of
// one entry is kept.
std::string CheckForRemoveEndScribe(const std::string& list, double partLength);

// The list of a part of the given length turned end for end: an end mark added, the order
// reversed, then a mark at the end dropped.
std::string ReverseScribeList(const std::string& list, double partLength);

}  // namespace tsst::parts_processor
