#pragma once
// The one rule that makes a part's label from a row of the open parts list: four lines from
// field slots 1 to 12 with their separators and the lead texts, and two object texts from slots
// 13 and 14. The slots name columns of the fetched row (never SQL); "EMPTY", "FileName" and
// "DATE/TIME" mean what they always have, and LENGTH, WIDTH and THICKNESS (by column name only)
// are written as fractions of an inch when asked.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tsst {

// The settings the rule reads (element 0 of each list is unused, element k is slot k).
struct LabelLayout {
  const std::vector<std::string>& fieldNames;
  const std::vector<std::string>& separators;
  bool dimsAsFractions = false;
};

using LabelLines = std::array<std::string, 4>;
using LabelObjects = std::array<std::string, 2>;

// The date-time text of a label: "mm/d/yy" and the 24-hour time, from the calendar clock in
// milliseconds since 1970 (local time).
std::string LabelDateTime(int64_t epochMs);

// Filters the parts to one AutoIDNum and composes from that row. The parts' filter is empty
// again when it goes, however it goes. Failures (an unknown column, a slot list too short)
// raise vb::Error.
class LabelComposer {
 public:
  // dateTime: what a "DATE/TIME" slot shows (empty on the on-screen label, so the field is a
  // blank); fileName: what a "FileName" slot shows.
  LabelComposer(db::Recordset& parts, const LabelLayout& layout, std::string fileName,
                std::string dateTime);
  ~LabelComposer();
  LabelComposer(const LabelComposer&) = delete;
  LabelComposer& operator=(const LabelComposer&) = delete;

  // Moves to the part's row; false when the list holds none (every text is then empty).
  bool Find(int32_t autoIdNum);
  LabelLines Lines() const;
  LabelObjects Objects() const;

 private:
  std::string fieldText(size_t slot) const;
  const std::string& separator(size_t k) const;

  db::Recordset& parts_;
  LabelLayout layout_;
  std::string fileName_;
  std::string dateTime_;
  bool found_ = false;
};

}  // namespace tsst
