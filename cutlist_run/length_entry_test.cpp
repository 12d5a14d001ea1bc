// The bar length's rules alone: the keypad's keys and ENTER/OK, the scanner's digits and
// reading, the first row a bar fits and USE LENGTH & LOAD's caption.
#include "cutlist_run/length_entry.h"

#include <gtest/gtest.h>

#include <map>

namespace tsst::cutlist_run {
namespace {

TEST(LengthEntry, EnterReadsDigitsWithOnePointAndALeadingMinus) {
  struct Case {
    const char* text;
    std::optional<double> result;
  } cases[] = {
      {"40.5", 40.5}, {"38", 38},   {".5", 0.5},  {"7.", 7},     {"0", kEntryZero},
      {"0.000", kEntryZero}, {"-3", kEntryCancelled}, {"-0", kEntryZero},
      {"", std::nullopt},  {".", std::nullopt},  {"-", std::nullopt},  {"1.2.3", std::nullopt},
      {"12a", std::nullopt}, {" 12", std::nullopt}, {"1e3", std::nullopt}, {"+4", std::nullopt},
      {"4-", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadLengthEntry(c.text), c.result) << "'" << c.text << "'";
}

TEST(LengthEntry, KeysReplaceThePrefilledTextThenEditItsEnd) {
  // Keys: digits, '.' the point, '<' BackSpace; the keypad comes up with "38".
  struct Case {
    const char* keys;
    const char* text;
  } cases[] = {
      {"5", "5"},        {".", "."},       {"<", ""},     {"1.2.", "1.2"},  {"12<", "1"},
      {"<<", ""},        {"..5", ".5"},    {"0", "0"},    {"123456789012", "123456789012"},
  };
  for (const Case& c : cases) {
    LengthKeypad k;
    k.Activate("38");
    EXPECT_TRUE(k.OverwriteNext());
    for (const char* p = c.keys; *p; ++p) {
      if (*p == '.')
        k.Point();
      else if (*p == '<')
        k.BackSpace();
      else
        k.Digit(*p - '0');
    }
    EXPECT_EQ(k.Text(), c.text) << c.keys;
    EXPECT_FALSE(k.OverwriteNext()) << c.keys;
  }
  // Typed on a keyboard, the text is kept and the keys go on at its end.
  LengthKeypad k;
  k.Activate("38");
  k.Typed("4");
  k.Digit(2);
  EXPECT_EQ(k.Text(), "42");
  // BackSpace on an empty text does nothing, not even end the overwrite.
  k.Activate("");
  k.BackSpace();
  EXPECT_TRUE(k.OverwriteNext());
}

TEST(LengthEntry, TheScannerGathersDigitsUntilACarriageReturn) {
  std::string gathered;
  for (char c : std::string("1a.-2"))
    EXPECT_FALSE(ScannerKey(c, gathered));
  EXPECT_EQ(gathered, "12");
  EXPECT_TRUE(ScannerKey('\r', gathered));
  EXPECT_EQ(gathered, "12");

  const std::map<std::string, std::optional<int32_t>> readings = {
      {"0123", 123},       {"1234", 1234},       {"", std::nullopt},    {"0", 0},
      {"2147483647", 2147483647}, {"2147483648", std::nullopt},
      {"00000000000000064", 64}, {"99999999999", std::nullopt},
  };
  for (const auto& [digits, reading] : readings)
    EXPECT_EQ(ScannerReading(digits), reading) << "'" << digits << "'";
}

TEST(LengthEntry, TheFirstRowWithPartsLeftAndNoLongerThanTheBarFits) {
  // Rows 2 to 5: (length, quantity) 48/2, 40.5/0, 40.5/3, 30/1; row 6 not a number.
  const std::map<long, std::pair<double, double>> rows = {
      {2, {48, 2}}, {3, {40.5, 0}}, {4, {40.5, 3}}, {5, {30, 1}}, {6, {10, 0.4}}};
  auto quantity = [&](long r) -> std::optional<double> {
    if (r == 7) return std::nullopt;
    return rows.count(r) ? std::optional<double>(rows.at(r).second) : std::nullopt;
  };
  auto length = [&](long r) -> std::optional<double> {
    return rows.count(r) ? std::optional<double>(rows.at(r).first) : std::nullopt;
  };
  EXPECT_EQ(FirstFittingRow(2, 7, 40.5, quantity, length), 4);
  EXPECT_EQ(FirstFittingRow(2, 7, 48, quantity, length), 2);
  EXPECT_EQ(FirstFittingRow(2, 7, 35, quantity, length), 5);
  // 0.4 parts is none as a whole number: 10 does not fit.
  EXPECT_EQ(FirstFittingRow(2, 7, 29.99, quantity, length), 0);
  EXPECT_EQ(FirstFittingRow(3, 4, 40.4, quantity, length), 0);
  EXPECT_EQ(FirstFittingRow(2, 1, 100, quantity, length), 0);
}

TEST(LengthEntry, UseLengthShowsTheLastLengthWhenItIsANumber) {
  EXPECT_EQ(UseLengthCaption("38"), "USE LENGTH && LOAD\r\n38");
  EXPECT_EQ(UseLengthCaption("40.500"), "USE LENGTH && LOAD\r\n40.500");
  EXPECT_EQ(UseLengthCaption(""), "USE LENGTH && LOAD\r\n");
  EXPECT_EQ(UseLengthCaption("long"), "USE LENGTH && LOAD\r\n");
}

}  // namespace
}  // namespace tsst::cutlist_run
