#pragma once
// The rules of the manual screen's field selection, without a window: a display label is kept
// trimmed and in capitals, never empty and never equal to another row's label (compared exactly);
// a required field stays ticked; SAVE CHANGES writes every row's label and tick by its IDNum.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsst::db {
class Recordset;
}

namespace tsst::parts_processor {

inline constexpr const char* kEmptyLabel = "A Display Label can not be empty";
inline constexpr const char* kDuplicateLabel =
    "The new Display Label matchs an existing Display Label. Display Labels must be unique.";
inline constexpr const char* kRequiredField = "This is a required field.";

// One row of the field-selection grid.
struct MappingChoice {
  int64_t id = 0;
  std::string mainName, label;
  bool required = false, manual = false;
};

// A label as it is kept: trimmed and upper-cased.
std::string NormalLabel(const std::string& text);
// The message refusing the edited label of row `edited` (labels of every row, hidden ones
// included), nullopt when the normalised label stands.
std::optional<std::string> LabelRefusal(const std::vector<std::string>& labels, size_t edited,
                                        const std::string& typed);
// Every mapping row of the file, in IDNum order.
std::vector<MappingChoice> ReadMapping(db::Recordset& mapping);
// Writes each row's label and tick by its IDNum, in order; a failing row stops the rest (the
// rows before it stay written). The filter is cleared at the end.
void SaveMappingChanges(db::Recordset& mapping, const std::vector<MappingChoice>& rows);

}  // namespace tsst::parts_processor
