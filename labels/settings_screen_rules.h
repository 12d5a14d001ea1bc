#pragma once
// The rules the label settings and printer setup screens share, apart from their controls:
// checking typed distances, reading the QR boxes, and writing one keyed row of a settings table.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tsst {

// A typed number as the operator named it in the message ("Object 1 X") and its text.
struct NumberEntry {
  std::string name;
  std::string text;
};

// Checks every entry (trimmed; a number of 0 or more) before any is taken, so that a refusal
// leaves every setting as it was: the numbers in order, or nothing and the first refusal's
// message.
std::optional<std::vector<double>> CheckDistanceEntries(const std::vector<NumberEntry>& entries,
                                                        std::string& message);

// A QR box's text read once: the number it begins with (0 when none), brought into
// [least, most] and rounded to the nearest whole number, halves to the even one. clamped says
// the box must show the bound instead of what was typed.
struct BoxNumber {
  int32_t value = 0;
  bool clamped = false;
};
BoxNumber ReadBoundedBox(const std::string& text, int32_t least, int32_t most);

// Finds the row whose keyColumn holds key (the first when several do), or adds one carrying the
// key, and stores value in valueColumn. The recordset's filter is left on the key.
void WriteKeyedRow(db::Recordset& rs, const std::string& keyColumn, const db::Value& key,
                   const std::string& valueColumn, const db::Value& value);

}  // namespace tsst
