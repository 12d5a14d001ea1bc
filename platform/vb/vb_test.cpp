/*
 * Pins down the exact results of the number and text conversions, mostly with tables of inputs and
 * expected outputs run through one loop. The cases sit on the edges where the rules change: ties,
 * range limits, the switch to exponent notation, and results that vanish to zero. Where a failure
 * is expected, the error number is usually checked as well as the throw, since 5, 6 and 13 mean
 * different things to a caller. Later tests feed written numbers back into the readers, so a
 * change in either direction shows up there. The tests share no state and can run in any order.
 */
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace vb {
namespace {

// Reading stops at the first character that cannot continue the number, and what was gathered so
// far counts. An exponent mark without digits is dropped, so "1E+x" is 1. Blanks are skipped even
// after the sign ("- 5" is -5), but a carriage return is not, so "3\r4" is 3. A bare "&" means
// octal: "&17" is 1 * 8 + 7 = 15. "1E-400" underflows quietly to 0, because only an infinite
// result counts as out of range.
TEST(Vb, ValReadsTheLeadingNumber) {
  struct Case {
    const char* in;
    double out;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"12.5.3", 12.5},
      {" 1 2", 12},
      {"1\t2\n3", 123},
      {"-.5x", -0.5},
      {"+7", 7},
      {"- 5", -5},
      {".162", 0.162},
      {"12.50 mm", 12.5},
      {"1.5E3", 1500},
      {"1.5e-2", 0.015},
      {"2D2", 200},
      {"1E", 1},
      {"1E+x", 1},
      {"&H1F", 31},
      {"&hff", 255},
      {"&HFFFF", -1},
      {"&H8000", -32768},
      {"&H10000", 65536},
      {"&HFFFFFFFF", -1},
      {"&O17", 15},
      {"&17", 15},
      {"&H", 0},
      {"&HG", 0},
      {"-", 0},
      {".", 0},
      {"3\r4", 3},
      {"0.1", 0.1},
      {"1E-400", 0},
      {"1.7976931348623157E+308", DBL_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(Val(c.in), c.out) << '"' << c.in << '"';
  // Needs its own check because -0.0 == 0.0, so the table's comparison could not tell them apart.
  EXPECT_FALSE(std::signbit(Val("-0")));
}

// The blanks in " 1 e 9 9 9 mm" are skipped, so it reads as 1e999 and must overflow rather than
// stop at 1.
TEST(Vb, NumbersBeyondTheDoubleRangeOverflowWhereTheyAreRead) {
  // A parts-list label or a drive report of "1e999" must not become an infinite value.
  for (const char* text : {"1E400", "-1E400", "1e999", " 1 e 9 9 9 mm", "9999e9999x"}) {
    try {
      Val(text);
      ADD_FAILURE() << text << " read without an error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 6) << text;
    }
  }
  EXPECT_THROW(CDbl("1e999"), Error);
  EXPECT_FALSE(IsNumeric("-1e999"));
}

TEST(Vb, NonFiniteValuesAreNeverFormatted) {
  // Formatting one used to read outside its digit text and give "i.f" / "n.n".
  const double inf = HUGE_VAL, nan = std::nan("");
  for (double v : {inf, -inf, nan}) {
    // The unary plus turns each lambda into a plain function pointer; without it the list would
    // mix different closure types and not compile. The empty pattern is a separate case because
    // Format hands it to CStr before its own finite check.
    for (auto f : {+[](double x) { return Str(x); }, +[](double x) { return CStr(x); },
                   +[](double x) { return Format(x, "0.000"); },
                   +[](double x) { return Format(x, ""); }}) {
      try {
        f(v);
        ADD_FAILURE() << v << " was formatted";
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), 6) << v;
      }
    }
    EXPECT_THROW(Round(v, 3), Error) << v;
  }
}

// IsNumeric and CDbl share one parser, so they must agree on these texts. Unlike Val, blanks are
// allowed only around the number: "1 2" is 12 to Val but a type mismatch here.
TEST(Vb, StrictConversionAcceptsOnlyWholeNumbers) {
  struct Case {
    const char* in;
    double out;
  } numbers[] = {
      {"12.5", 12.5}, {"  -0.08 ", -0.08}, {"+3", 3},       {".5", 0.5},      {"5.", 5},
      {"1E3", 1000},  {"1.5e-2", 0.015},   {"2d2", 200},    {"&H1F", 31},     {"&HFFFF", -1},
      {"&o17", 15},   {"\t7\t", 7},        {"0012", 12},    {"1E-400", 0},
  };
  for (const auto& c : numbers) {
    EXPECT_TRUE(IsNumeric(c.in)) << '"' << c.in << '"';
    EXPECT_EQ(CDbl(c.in), c.out) << '"' << c.in << '"';
  }
  const char* notNumbers[] = {"",   " ",    "abc", "12.5.3", "1 2",   "1,5", "12a", ".",
                              "-",  "1E",   "E5",  "&H",     "&HG",   "&O8", "- 5", "$5",
                              "(5)", "5-",  "True"};
  for (const char* s : notNumbers) {
    EXPECT_FALSE(IsNumeric(s)) << '"' << s << '"';
    // "True" is the one text where the two differ: it is not numeric, yet CDbl turns it into -1.
    if (std::string(s) == "True") continue;
    try {
      CDbl(s);
      ADD_FAILURE() << '"' << s << '"' << " converted";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 13) << s;
    }
  }
  // Beyond the range of a double: not numeric, and CDbl overflows.
  EXPECT_FALSE(IsNumeric("1E400"));
  // One more than 32 bits can hold. Val would read it, but the strict parser reports overflow as
  // soon as the value passes 0xFFFFFFFF.
  EXPECT_FALSE(IsNumeric("&H100000000"));
  for (const char* s : {"1E400", "&H100000000"}) {
    try {
      CDbl(s);
      ADD_FAILURE() << s;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 6) << s;
    }
  }
  EXPECT_EQ(CDbl(" true "), -1);
  EXPECT_EQ(CDbl("FALSE"), 0);
}

// The range is checked after rounding, so 32767.4 still fits, and -32768.5 does too, because its
// tie goes to the even -32768.
TEST(Vb, WholeNumbersRoundHalvesToEvenAndOverflow) {
  struct Case {
    double in;
    int out;
  } cases[] = {
      {2.5, 2},       {3.5, 4},         {-2.5, -2},      {-3.5, -4},     {0.5, 0},
      {1.5, 2},       {2.4999, 2},      {2.5001, 3},     {-0.4, 0},      {12.5, 12},
      {13.5, 14},     {32767.4, 32767}, {-32768.5, -32768},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CInt(c.in), c.out) << c.in;
    EXPECT_EQ(CLng(c.in), c.out) << c.in;
  }
  EXPECT_EQ(CLng(2147483647.4), 2147483647);
  // Written as a subtraction because 2147483648 does not fit a 32-bit int.
  EXPECT_EQ(CLng(-2147483648.5), -2147483647 - 1);
  EXPECT_EQ(CLng(40000.0), 40000);
  EXPECT_EQ(CInt(std::string(" 2.5 ")), 2);
  // The text is read as a double first, so the 16-bit sign of "&HFFFF" carries over into the
  // 32-bit result.
  EXPECT_EQ(CLng(std::string("&HFFFF")), -1);

  // Returns 0 when nothing was thrown, a number none of the expected errors uses.
  auto errorOf = [](auto fn) {
    try {
      fn();
    } catch (const Error& e) {
      return e.number();
    }
    return 0;
  };
  // The tie goes up to the even 32768, just past the limit.
  EXPECT_EQ(errorOf([] { CInt(32767.5); }), 6);
  EXPECT_EQ(errorOf([] { CInt(-32769.0); }), 6);
  EXPECT_EQ(errorOf([] { CInt(40000.0); }), 6);
  EXPECT_EQ(errorOf([] { CLng(2147483647.5); }), 6);
  EXPECT_EQ(errorOf([] { CLng(1e10); }), 6);
  // NaN fails every comparison; it is caught because the range check is a negated "inside the
  // range" test.
  EXPECT_EQ(errorOf([] { CLng(std::nan("")); }), 6);
  // The text parses, so the failure is the range (6); the two texts below fail in parsing (13).
  EXPECT_EQ(errorOf([] { CInt(std::string("99999")); }), 6);
  EXPECT_EQ(errorOf([] { CInt(std::string("x")); }), 13);
  EXPECT_EQ(errorOf([] { CLng(std::string("")); }), 13);
}

// Ties are judged on decimal digits: 2.675 keeps 267 and drops 5, and the odd 7 rounds up to 2.68,
// while 2.665 keeps the even 6. In 9.9995 the carry runs through all the nines and moves the
// point, giving 10. When there is nothing to cut, as with 20 decimals, the input comes back
// unchanged, not reduced to 15 digits.
TEST(Vb, RoundGoesHalfToEvenOnTheShownDecimal) {
  struct Case {
    double in;
    int decimals;
    double out;
  } cases[] = {
      {2.5, 0, 2},         {3.5, 0, 4},          {-2.5, 0, -2},     {0.125, 2, 0.12},
      {0.135, 2, 0.14},    {2.675, 2, 2.68},     {2.665, 2, 2.66},  {1.23456, 3, 1.235},
      {1.2345, 3, 1.234},  {-1.2355, 3, -1.236}, {9.9995, 3, 10},   {0.0004, 3, 0},
      {12.3456, 3, 12.346}, {0.1 + 0.2, 20, 0.1 + 0.2}, {1e20, 2, 1e20},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.in, c.decimals), c.out) << c.in << " " << c.decimals;
  // No digits are left after rounding, and the result must then drop the sign too.
  EXPECT_FALSE(std::signbit(Round(-0.0004, 3)));
  try {
    Round(1.5, -1);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 5);
  }
}

// Ties go away from zero here, so 0.125 gives "0.13" where Round gives 0.12. Rounding comes before
// grouping: 999.95 becomes 1000.0 and only then gets its comma. A "0" sets the least number of
// digits and a "#" only allows them, so "###0.0##" writes 2 as "2.0" and 1.23456 as "1.235". Whole
// digits are never cut to fit the pattern, and a point in the pattern stays even with no digits
// around it.
TEST(Vb, FormatInterpretsNumericPatterns) {
  struct Case {
    double in;
    const char* pattern;
    const char* out;
  } cases[] = {
      {0.162, "###0.000", "0.162"},
      {36, "###0.000", "36.000"},
      {-0.5, "###0.000", "-0.500"},
      {12.3456, "###0.000", "12.346"},
      {12345.6789, "###0.000", "12345.679"},
      {2.675, "###0.00", "2.68"},
      {0.0005, "0.000", "0.001"},
      {-0.0005, "0.000", "-0.001"},
      {-0.0001, "0.000", "0.000"},
      {-0.0004, "##0.000", "0.000"},
      {12.5, "####0.000", "12.500"},
      {0.05, "0.0", "0.1"},
      {0.25, "0.0", "0.3"},
      {2.5, "######0", "3"},
      {-2.5, "######0", "-3"},
      {0.4, "######0", "0"},
      {0, "######0", "0"},
      {123456789, "######0", "123456789"},
      {0, "#######", ""},
      {0.4, "#######", ""},
      {-0.4, "#######", ""},
      {1234.5, "#######", "1235"},
      {7, "##", "7"},
      {5, "0000", "0005"},
      {12345, "0000", "12345"},
      {7, "00", "07"},
      {0.5, "####.####", ".5"},
      {0, "####.####", "."},
      {0.00004, "####.####", "."},
      {12, "####.####", "12."},
      {12.34565, "####.####", "12.3457"},
      {-3.25, "####.####", "-3.25"},
      {1.0000005, "####.######", "1.000001"},
      {1234567.5, "#,##0.000", "1,234,567.500"},
      {-1234.56, "#,##0.0", "-1,234.6"},
      {999.95, "#,##0.0", "1,000.0"},
      {0, "#,##0", "0"},
      {123, "#,##0", "123"},
      {1e20, "0", "100000000000000000000"},
      {2, "###0.0##", "2.0"},
      {1.23456, "###0.0##", "1.235"},
      {1.5, "###0.0##", "1.5"},
      {0, "###0.0##", "0.0"},
      {12, "####", "12"},
      {12.5, "####", "13"},
      {0, "####", ""},
      {0, "###0", "0"},
      {3.5, "###0", "4"},
      {0, "##", ""},
      {-7, "##", "-7"},
      {0.5, "##0.000", "0.500"},
      {2.5, "##0.00", "2.50"},
      {0.125, "0.00", "0.13"},
      {0.075, "0.00", "0.08"},
      {1.5, "0.000 mm", "1.500 mm"},
      {0.1 + 0.2, "", "0.3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Format(c.in, c.pattern), c.out) << c.in << " with \"" << c.pattern << '"';
}

// Fixed notation ends between 123456789012345 and 1e15 at the top and between 0.0001 and 1e-5 at
// the bottom. The last case lies above 1e308 but keeps 15 digits, because those still read back as
// a finite value.
TEST(Vb, StrAndCStrWriteFifteenSignificantDigits) {
  struct Case {
    double in;
    const char* str;
    const char* cstr;
  } cases[] = {
      {0.162, " .162", "0.162"},
      {-0.5, "-.5", "-0.5"},
      {-0.08, "-.08", "-0.08"},
      {3, " 3", "3"},
      {30, " 30", "30"},
      {0, " 0", "0"},
      {-0.0, " 0", "0"},
      {1.5, " 1.5", "1.5"},
      {100, " 100", "100"},
      {12.5, " 12.5", "12.5"},
      {0.1 + 0.2, " .3", "0.3"},
      {1.0 / 3, " .333333333333333", "0.333333333333333"},
      {2.0 / 3, " .666666666666667", "0.666666666666667"},
      {123456789012345, " 123456789012345", "123456789012345"},
      {1e15, " 1E+15", "1E+15"},
      {1e16, " 1E+16", "1E+16"},
      {1234567890123456, " 1.23456789012346E+15", "1.23456789012346E+15"},
      {-2.5e20, "-2.5E+20", "-2.5E+20"},
      {0.0001, " .0001", "0.0001"},
      {1e-5, " 1E-05", "1E-05"},
      {-1.5e-7, "-1.5E-07", "-1.5E-07"},
      {1e-100, " 1E-100", "1E-100"},
      // 15 digits would round beyond the range: the exact 17 are written instead.
      {DBL_MAX, " 1.7976931348623157E+308", "1.7976931348623157E+308"},
      {-DBL_MAX, "-1.7976931348623157E+308", "-1.7976931348623157E+308"},
      {1.79769313486231e308, " 1.79769313486231E+308", "1.79769313486231E+308"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(c.in), c.str) << c.in;
    EXPECT_EQ(CStr(c.in), c.cstr) << c.in;
  }
  // The explicit type picks the integer overload; a plain int would be ambiguous between it and
  // the double one.
  EXPECT_EQ(CStr(int64_t{-42}), "-42");
  EXPECT_EQ(CStr(int64_t{0}), "0");
}

TEST(Vb, WrittenNumbersReadBack) {
  // The settings file writes the spaced form and reads it back with Val; entry checks write
  // the general form and read it back strictly.
  const double nearMax = std::nextafter(DBL_MAX, 0.0);
  // The round trip is exact for these values because they have at most 15 significant digits or
  // lie close enough to DBL_MAX to be written with 17. A value such as 1.0 / 3 would not come back
  // equal.
  for (double v : {0.162, -0.08, 30.0, 0.0, 1.235, 12345.678, 1e-5, 1e16, -2.5e20, DBL_MAX,
                   -DBL_MAX, nearMax}) {
    EXPECT_EQ(Val(Str(v)), v) << v;
    // Works only because the strict reader trims the blank that Str puts before a non-negative
    // number.
    EXPECT_EQ(CDbl(Str(v)), v) << v;
    EXPECT_EQ(CDbl(CStr(v)), v) << v;
    EXPECT_EQ(CDbl(Str(Round(v, 3))), Round(v, 3)) << v;
  }
  // Format writes the 17 digits followed by zeros up to the point, with no exponent, and this long
  // text must still read back exactly.
  EXPECT_EQ(CDbl(Format(DBL_MAX, "####0.000")), DBL_MAX);
  // At the small end 15 digits are the stored form; they load, to the nearest 15-digit value.
  for (double v : {DBL_MIN, 4.9e-324}) EXPECT_NO_THROW(CDbl(Str(v))) << v;
  EXPECT_EQ(CStr(CDbl(" 12.50 ")), "12.5");
  EXPECT_EQ(Str(Round(1.23456, 3)), " 1.235");
}

// The prefix passed to report replaces the default text, while what() is fixed at construction and
// always starts with "Error #: ".
TEST(Vb, ErrorsReportNumberDescriptionAndSource) {
  EXPECT_EQ(typeMismatchError().report(), "Error #: 13, Type mismatch, TSST");
  EXPECT_EQ(overflowError().report("GetParts Error #: "), "GetParts Error #: 6, Overflow, TSST");
  EXPECT_EQ(invalidArgumentError("X").report(), "Error #: 5, Invalid procedure call or argument, X");
  Error e(32755, "Cancel", "Dialog");
  EXPECT_EQ(e.number(), 32755);
  EXPECT_EQ(e.description(), "Cancel");
  EXPECT_EQ(e.source(), "Dialog");
  EXPECT_STREQ(e.what(), "Error #: 32755, Cancel, Dialog");
}

// Only spaces are trimmed, so tabs stay, unlike in CDbl, which ignores both around a number.
TEST(Vb, TextHelpers) {
  struct Case {
    const char* in;
    const char* trim;
    const char* ltrim;
    const char* rtrim;
  } cases[] = {
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"\tx\t", "\tx\t", "\tx\t", "\tx\t"},
      {" .162", ".162", ".162", " .162"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.in), c.trim) << '"' << c.in << '"';
    EXPECT_EQ(LTrim(c.in), c.ltrim) << '"' << c.in << '"';
    EXPECT_EQ(RTrim(c.in), c.rtrim) << '"' << c.in << '"';
  }
  // Case changes touch ASCII letters only, so the umlauts keep their bytes.
  EXPECT_EQ(UCase("Config.ini ä"), "CONFIG.INI ä");
  EXPECT_EQ(LCase("SYSTEM Ä"), "system Ä");
  EXPECT_TRUE(EqualsNoCase("MDrive1", "mdrive1"));
  EXPECT_TRUE(EqualsNoCase("", ""));
  EXPECT_FALSE(EqualsNoCase("abc", "abd"));
  EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
}

}  // namespace
}  // namespace vb
