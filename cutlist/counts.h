#pragma once
// Counts of parts added up: a list may hold any 64-bit quantity, and a sum beyond the range
// stays at its end instead of wrapping (which would be undefined, and would turn the largest
// total into a negative one that reads as "nothing left").
#include <cstdint>
#include <limits>

namespace tsst::cutlist {

inline int64_t SaturatedSum(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

inline int64_t SaturatedDifference(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace tsst::cutlist
