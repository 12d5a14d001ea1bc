/*
 * Turns decimal inch text into whole inches and 64ths by measuring the part below one inch against
 * each 64th and looking the nearest up in a table of reduced fractions.
 */
#include "labels/fractions.h"

#include <cmath>
#include <cstdio>

#include "platform/vb/vb.h"

namespace tsst {

namespace {
std::string whole(double w) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", w);
  return buf;
}
}  // namespace

std::array<std::string, 64> BuildFractionTable() {
  std::array<std::string, 64> table;
  for (long n = 1; n <= 63; ++n) {
    long num = n, den = 64;
    // Halving both numbers keeps the value: 40/64 goes to 20/32, 10/16 and 5/8, where the odd 5
    // ends the loop.
    while (num % 2 == 0) {
      num /= 2;
      den /= 2;
    }
    table[static_cast<size_t>(n)] = std::to_string(num) + "/" + std::to_string(den);
  }
  return table;
}

std::string GetFractionText(long n) {
  static const std::array<std::string, 64> table = BuildFractionTable();
  if (n < 1 || n > 63) return {};
  return table[static_cast<size_t>(n)];
}

std::string FormatAsFraction(const std::string& text) {
  if (!vb::IsNumeric(text)) return text;
  double x = vb::CDbl(text);
  const bool negative = x < 0;
  if (negative) x = -x;
  const double w = std::floor(x);
  const double f = x - w;
  std::string form;
  if (f < 1.0 / 128) {
    form = whole(w);
  } else {
    int best = 0;
    // This is the distance to 0/64, so best stays 0 only at exactly 1/128; 64 means the next whole
    // inch.
    double bestDistance = f;
    for (int n = 1; n <= 64; ++n) {
      const double d = std::fabs(f - n / 64.0);
      if (d < bestDistance) {
        best = n;
        bestDistance = d;
      }
    }
    if (best == 0)
      form = whole(w);
    else if (best == 64)
      form = whole(w + 1);
    else if (w >= 1)
      form = whole(w) + " " + GetFractionText(best);
    else
      form = GetFractionText(best);
  }
  return negative && form != "0" ? "-" + form : form;
}

}  // namespace tsst
