/*
 * Turns typed text into checked or bounded numbers and stores a value under a key, in three
 * functions that share no state and do not call one another.
 */
#include "labels/settings_screen_rules.h"

#include <cmath>

#include "config/text_helpers.h"
#include "platform/vb/vb.h"

namespace tsst {

std::optional<std::vector<double>> CheckDistanceEntries(const std::vector<NumberEntry>& entries,
                                                        std::string& message) {
  std::vector<double> numbers;
  for (const NumberEntry& e : entries) {
    std::string value;
    if (!CheckNumberEntry(e.name, vb::Trim(e.text), 2, 0, 0, 0, message, value)) return std::nullopt;
    numbers.push_back(vb::CDbl(value));
  }
  return numbers;
}

BoxNumber ReadBoundedBox(const std::string& text, int32_t least, int32_t most) {
  const double read = vb::Val(text);
  BoxNumber n;
  double v = read;
  // Bounding comes before the conversion, so a huge entry cannot overflow int32_t. In the default
  // rounding mode 2.5 gives 2 and 3.5 gives 4.
  if (v > most) v = most, n.clamped = true;
  if (v < least) v = least, n.clamped = true;
  n.value = static_cast<int32_t>(std::nearbyint(v));
  return n;
}

void WriteKeyedRow(db::Recordset& rs, const std::string& keyColumn, const db::Value& key,
                   const std::string& valueColumn, const db::Value& value) {
  rs.setFilter({{keyColumn, db::Op::Eq, key}});
  if (rs.eof()) {
    rs.clearFilter();
    rs.addNew();
    // A new row gets its key here because the filter only selects rows and puts nothing in them.
    rs.setValue(keyColumn, key);
  } else {
    rs.moveFirst();
  }
  rs.setValue(valueColumn, value);
  rs.update();
}

}  // namespace tsst
