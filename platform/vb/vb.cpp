#include "platform/vb/vb.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace vb {

Error::Error(int number, std::string description, std::string source)
    : std::runtime_error("Error #: " + std::to_string(number) + ", " + description + ", " + source),
      number_(number),
      description_(std::move(description)),
      source_(std::move(source)) {}

std::string Error::report(const std::string& prefix) const {
  return prefix + std::to_string(number_) + ", " + description_ + ", " + source_;
}

Error overflowError(const std::string& source) { return Error(6, "Overflow", source); }
Error subscriptError(const std::string& source) {
  return Error(9, "Subscript out of range", source);
}
Error typeMismatchError(const std::string& source) { return Error(13, "Type mismatch", source); }
Error invalidArgumentError(const std::string& source) {
  return Error(5, "Invalid procedure call or argument", source);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int hexDigit(char c) {
  if (isDigit(c)) return c - '0';
  c = lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "&H"/"&O" literals are 16-bit when they fit in 16 bits and 32-bit otherwise, so "&HFFFF" is -1
// and "&H8000" is -32768, as the station's old literals behave.
double fromRadixBits(uint64_t v) {
  if (v <= 0xFFFFu) return static_cast<int16_t>(static_cast<uint16_t>(v));
  if (v <= 0xFFFFFFFFu) return static_cast<int32_t>(static_cast<uint32_t>(v));
  return static_cast<double>(v);
}

// Converts the cleaned decimal text ("-12.5e3") with correct rounding; nullopt when it is beyond
// the range of a double.
std::optional<double> toDouble(const std::string& clean) {
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(clean.c_str(), &end);
  if (errno == ERANGE && std::isinf(v)) return std::nullopt;
  if (std::isinf(v)) return std::nullopt;
  return v == 0 ? 0.0 : v;  // no negative zero
}

// A number in decimal digits: value = 0.D1D2D3... x 10^point, digits without leading or trailing
// zeros (empty for zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// The value with 15 significant digits, the precision every conversion of the station shows.
// Next to the largest double, 15 digits round past the range ("1.79769313486232E+308" reads back
// as Overflow); there the 17 digits that name the value exactly are kept, so what is written
// reads back as the same value. A value that is not finite has no digits: Overflow.
Decimal toDecimal(double value) {
  Decimal d;
  if (!std::isfinite(value)) throw overflowError();
  if (value == 0) return d;
  d.negative = value < 0;
  // The same digits printf's "%.14e" writes, without its cost: a list's every number passes here.
  char buf[40];
  const double magnitude = std::fabs(value);
  auto written = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
  if (magnitude > 1e308 && std::isinf(std::strtod(std::string(buf, written.ptr).c_str(), nullptr)))
    written = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 16);
  // buf: "d.dddddddddddddde[+-]xx"
  std::string s(buf, written.ptr);
  auto e = s.find('e');
  d.digits = s.substr(0, 1) + s.substr(2, e - 2);
  d.point = std::atoi(s.c_str() + e + 1) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Rounds to `decimals` places after the point; a tie goes to the even neighbour or away from zero.
void roundDecimal(Decimal& d, int decimals, bool halfEven) {
  long keep = static_cast<long>(d.point) + decimals;
  if (keep >= static_cast<long>(d.digits.size())) return;
  if (keep < 0) {  // every kept digit and the first dropped one are implicit zeros
    d.digits.clear();
    d.point = 0;
    return;
  }
  std::string dropped = d.digits.substr(static_cast<size_t>(keep));
  std::string kept = d.digits.substr(0, static_cast<size_t>(keep));
  bool up;
  if (dropped[0] != '5') {
    up = dropped[0] > '5';
  } else if (dropped.find_first_not_of('0', 1) != std::string::npos) {
    up = true;
  } else {
    int last = kept.empty() ? 0 : kept.back() - '0';
    up = !halfEven || (last % 2 == 1);
  }
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<size_t>(i)];
    } else {
      kept.insert(kept.begin(), '1');
      ++d.point;
    }
  }
  while (!kept.empty() && kept.back() == '0') kept.pop_back();
  d.digits = kept;
  if (d.digits.empty()) d.point = 0;
}

// The digit at position i counted from the first digit after the implicit "0.".
char digitAt(const Decimal& d, long i) {
  if (i < 0 || i >= static_cast<long>(d.digits.size())) return '0';
  return d.digits[static_cast<size_t>(i)];
}

std::string integerDigits(const Decimal& d) {
  std::string out;
  for (long i = 0; i < d.point; ++i) out += digitAt(d, i);
  return out;
}

std::string fractionDigits(const Decimal& d) {
  std::string out;
  for (long i = d.point; i < static_cast<long>(d.digits.size()); ++i) out += digitAt(d, i);
  return out;
}

// The general form of CStr and Str: fixed notation for 1E-04 <= |v| < 1E+15, otherwise exponent
// notation "1.5E-05" / "1E+16". `leadingZero` chooses "0.5" (CStr) or ".5" (Str).
std::string general(double value, bool leadingZero) {
  Decimal d = toDecimal(value);
  if (d.digits.empty()) return "0";
  std::string out;
  if (d.negative) out += '-';
  int exponent = d.point - 1;
  if (exponent >= 15 || exponent < -4) {
    out += d.digits[0];
    if (d.digits.size() > 1) out.append(".").append(d.digits, 1);
    std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    out += digits;
    return out;
  }
  std::string whole = integerDigits(d);
  std::string frac = fractionDigits(d);
  if (whole.empty() && leadingZero) whole.push_back('0');
  out += whole;
  if (!frac.empty()) out.append(".").append(frac);
  return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimBlanks(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

enum class Parse { Ok, NotANumber, Overflow };

// The strict reading of CDbl and IsNumeric: the whole text (blanks around it allowed) is one
// number: [+|-]digits[.digits][E|D[+|-]digits], or "&H"/"&O" followed by digits.
Parse parseStrict(const std::string& text, double& out) {
  std::string s = trimBlanks(text);
  size_t i = 0, n = s.size();
  if (n >= 2 && s[0] == '&') {
    char kind = lower(s[1]);
    int base = kind == 'h' ? 16 : kind == 'o' ? 8 : 0;
    if (base == 0) return Parse::NotANumber;
    if (n == 2) return Parse::NotANumber;
    uint64_t v = 0;
    for (i = 2; i < n; ++i) {
      int dgt = hexDigit(s[i]);
      if (dgt < 0 || dgt >= base) return Parse::NotANumber;
      v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(dgt);
      if (v > 0xFFFFFFFFu) return Parse::Overflow;
    }
    out = fromRadixBits(v);
    return Parse::Ok;
  }
  std::string clean;
  if (i < n && (s[i] == '+' || s[i] == '-')) clean += s[i++];
  int mantissaDigits = 0;
  while (i < n && isDigit(s[i])) clean += s[i++], ++mantissaDigits;
  if (i < n && s[i] == '.') {
    clean += s[i++];
    while (i < n && isDigit(s[i])) clean += s[i++], ++mantissaDigits;
  }
  if (mantissaDigits == 0) return Parse::NotANumber;
  if (i < n && (lower(s[i]) == 'e' || lower(s[i]) == 'd')) {
    clean += 'e';
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) clean += s[i++];
    int expDigits = 0;
    while (i < n && isDigit(s[i])) clean += s[i++], ++expDigits;
    if (expDigits == 0) return Parse::NotANumber;
  }
  if (i != n) return Parse::NotANumber;
  auto v = toDouble(clean);
  if (!v) return Parse::Overflow;
  out = *v;
  return Parse::Ok;
}

}  // namespace

double Val(const std::string& text) {
  size_t i = 0, n = text.size();
  auto skip = [&] {
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  };
  skip();
  if (i < n && text[i] == '&') {
    ++i;
    skip();
    int base = 8;
    if (i < n && lower(text[i]) == 'h') {
      base = 16, ++i;
    } else if (i < n && lower(text[i]) == 'o') {
      ++i;
    }
    uint64_t v = 0;
    for (skip(); i < n; ++i, skip()) {
      int dgt = hexDigit(text[i]);
      if (dgt < 0 || dgt >= base) break;
      if (v > (UINT64_MAX >> 4)) break;  // more digits than any 64-bit value holds
      v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(dgt);
    }
    return fromRadixBits(v);
  }
  std::string clean;
  if (i < n && (text[i] == '+' || text[i] == '-')) clean += text[i++];
  int mantissaDigits = 0;
  for (skip(); i < n && isDigit(text[i]); ++i, skip()) clean += text[i], ++mantissaDigits;
  if (i < n && text[i] == '.') {
    clean += '.';
    for (++i, skip(); i < n && isDigit(text[i]); ++i, skip()) clean += text[i], ++mantissaDigits;
  }
  if (mantissaDigits == 0) return 0;
  if (i < n && (lower(text[i]) == 'e' || lower(text[i]) == 'd')) {
    std::string expText = "e";
    ++i;
    skip();
    if (i < n && (text[i] == '+' || text[i] == '-')) expText += text[i++];
    int expDigits = 0;
    for (skip(); i < n && isDigit(text[i]); ++i, skip()) expText += text[i], ++expDigits;
    if (expDigits > 0) clean += expText;
  }
  auto v = toDouble(clean);
  // A number beyond the range of a double has no value the station could hold.
  if (!v) throw overflowError();
  return *v;
}

bool IsNumeric(const std::string& text) {
  double v;
  return parseStrict(text, v) == Parse::Ok;
}

double CDbl(const std::string& text) {
  double v = 0;
  switch (parseStrict(text, v)) {
    case Parse::Ok:
      return v;
    case Parse::Overflow:
      throw overflowError();
    case Parse::NotANumber:
      break;
  }
  std::string t = trimBlanks(text);
  if (EqualsNoCase(t, "True")) return -1;
  if (EqualsNoCase(t, "False")) return 0;
  throw typeMismatchError();
}

namespace {
// Default rounding mode: to nearest, ties to even.
double bankers(double value) { return std::nearbyint(value); }
}  // namespace

int16_t CInt(double value) {
  double r = bankers(value);
  if (!(r >= -32768.0 && r <= 32767.0)) throw overflowError();
  return static_cast<int16_t>(r);
}

int32_t CLng(double value) {
  double r = bankers(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw overflowError();
  return static_cast<int32_t>(r);
}

int16_t CInt(const std::string& text) { return CInt(CDbl(text)); }
int32_t CLng(const std::string& text) { return CLng(CDbl(text)); }

// Rounds the value as it is shown (15 significant digits), so Round(2.675, 2) is 2.68 and
// Round(0.125, 2) is 0.12: the tie is decided on the decimal the operator typed, not on the
// nearest binary double below or above it.
double Round(double value, int decimals) {
  if (decimals < 0) throw invalidArgumentError();
  if (!std::isfinite(value)) throw overflowError();
  Decimal d = toDecimal(value);
  if (static_cast<long>(d.point) + decimals >= static_cast<long>(d.digits.size())) return value;
  roundDecimal(d, decimals, true);
  if (d.digits.empty()) return 0.0;
  std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.point);
  return std::strtod(text.c_str(), nullptr);
}

// A numeric pattern: literal text before and after, digit placeholders "0" (always shown) and
// "#" (shown only when significant), one "." and "," grouping the whole part by thousands.
std::string Format(double value, const std::string& pattern) {
  if (pattern.empty()) return CStr(value);
  if (!std::isfinite(value)) throw overflowError();

  size_t first = pattern.find_first_of("0#.");
  if (first == std::string::npos) return pattern;
  size_t last = pattern.find_last_of("0#.");
  std::string prefix = pattern.substr(0, first);
  std::string suffix = pattern.substr(last + 1);
  std::string body = pattern.substr(first, last - first + 1);

  size_t dot = body.find('.');
  std::string whole = body.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : body.substr(dot + 1);

  bool grouping = whole.find(',') != std::string::npos;
  int minWhole = 0;
  bool zeroSeen = false;
  for (char c : whole) {
    if (c == '0') zeroSeen = true;
    if ((c == '0' || c == '#') && zeroSeen) ++minWhole;
  }
  int maxFrac = 0, minFrac = 0;
  for (char c : frac) {
    if (c == '0' || c == '#') ++maxFrac;
    if (c == '0') minFrac = maxFrac;
  }

  Decimal d = toDecimal(value);
  roundDecimal(d, maxFrac, false);

  std::string intText = integerDigits(d);
  while (static_cast<int>(intText.size()) < minWhole) intText.insert(intText.begin(), '0');
  if (grouping) {
    for (int pos = static_cast<int>(intText.size()) - 3; pos > 0; pos -= 3)
      intText.insert(intText.begin() + pos, ',');
  }
  std::string fracText = fractionDigits(d);
  while (static_cast<int>(fracText.size()) < minFrac) fracText += '0';

  std::string out = prefix;
  if (d.negative && !d.digits.empty()) out += '-';
  out += intText;
  if (dot != std::string::npos) out.append(".").append(fracText);
  return out + suffix;
}

std::string Str(double value) {
  std::string s = general(value, false);
  if (s[0] != '-') s.insert(s.begin(), ' ');
  return s;
}

std::string CStr(double value) { return general(value, true); }

std::string CStr(int64_t value) { return std::to_string(value); }

std::string LTrim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b);
}

std::string RTrim(const std::string& s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? "" : s.substr(0, e + 1);
}

std::string Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

std::string UCase(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = upper(c);
  return out;
}

std::string LCase(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = lower(c);
  return out;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace vb
