#pragma once
// Numbers and texts the way the station has always converted them: the leading-number read,
// strict conversions with overflow and type-mismatch errors, banker's rounding, the format
// patterns of the screens and the settings file, and the blank-before-positive "Str" form.
// Always "." as the decimal point, never the locale.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vb {

// An error as the station reports it: "Error #: " & number & ", " & description & ", " & source.
class Error : public std::runtime_error {
 public:
  Error(int number, std::string description, std::string source = "TSST");
  int number() const { return number_; }
  const std::string& description() const { return description_; }
  const std::string& source() const { return source_; }
  // "Error #: 13, Type mismatch, TSST"
  std::string report(const std::string& prefix = "Error #: ") const;

 private:
  int number_;
  std::string description_;
  std::string source_;
};

// The standard errors: 6 "Overflow", 13 "Type mismatch", 5 "Invalid procedure call or argument",
// 9 "Subscript out of range" (an index outside a list).
Error overflowError(const std::string& source = "TSST");
Error subscriptError(const std::string& source = "TSST");
Error typeMismatchError(const std::string& source = "TSST");
Error invalidArgumentError(const std::string& source = "TSST");

// Val: the number the text begins with. Blanks, tabs and line feeds anywhere are skipped;
// "&H"/"&O" prefixes read hex/octal; an exponent (E or D) is accepted; "" or no digits gives 0.
// Val("12.5.3") = 12.5, Val(" 1 2") = 12, Val("abc") = 0, Val("-.5x") = -0.5
// "&HFFFF" is -1 (16-bit when it fits, else 32-bit). The only failure: a number beyond the double
// range ("1E400") raises Error 6, so no infinite value ever enters the station.
double Val(const std::string& text);

// True when the whole text (trimmed) converts to a number (IsNumeric). "" is not numeric, nor
// are "True"/"False", grouped ("1,000") or currency texts, or a number beyond the double range.
bool IsNumeric(const std::string& text);

// Strict conversion: the whole text (leading/trailing blanks allowed) must be a number,
// otherwise Error 13. "True"/"False" (any case) convert to -1/0 as VB does.
double CDbl(const std::string& text);

// Banker's rounding to a whole number with range checks: Error 6 outside the range.
int16_t CInt(double value);
int32_t CLng(double value);
int16_t CInt(const std::string& text);  // CDbl then CInt (Error 13 or 6)
int32_t CLng(const std::string& text);

// Round half to even at the given number of decimals (VB's Round). An infinite or NaN value
// raises Error 6. The tie is judged on the value
// as written with 15 significant digits, so Round(2.675, 2) = 2.68 and Round(0.125, 2) = 0.12.
// Negative decimals: Error 5.
double Round(double value, int decimals = 0);

// Format(value, pattern) for the numeric patterns the station uses:
// "###0.000", "####0.000", "##0.000", "###0.00", "0.000", "0.0", "######0", "#######", "##",
// "0000", "00", "####.####", "####.######", "#,##0.000", "#,##0.0", "#,##0".
// Rounding is half away from zero on the decimal value, as VB's Format does.
// "#######" of 0 gives "" and "####.####" of 0 gives "." (VB's own results).
// A result that rounds to zero has no "-". Text before/after the placeholders is kept as it is;
// "" formats as CStr. An infinite or NaN value (a division by zero upstream) raises Error 6.
std::string Format(double value, const std::string& pattern);

// Str: a blank before a non-negative number, no zero before the point: Str(0.162) = " .162",
// Str(-0.5) = "-.5", Str(3) = " 3". Up to 15 significant digits; next to the largest double,
// where 15 digits would round beyond the range, the 17 that read back as the same value.
// Str, CStr and Format of an infinite or NaN value raise Error 6.
std::string Str(double value);

// CStr of a Double: the general form with up to 15 significant digits, no leading blank,
// "0.162", "-0.08", "100", "1E+16", "1E-05"; no zero is dropped before the point.
std::string CStr(double value);
std::string CStr(int64_t value);

std::string Trim(std::string_view s);
std::string LTrim(const std::string& s);
std::string RTrim(const std::string& s);
std::string UCase(const std::string& s);
std::string LCase(const std::string& s);
// ASCII case-insensitive equality (Option Compare Text for the station's ASCII texts).
bool EqualsNoCase(const std::string& a, const std::string& b);

}  // namespace vb
