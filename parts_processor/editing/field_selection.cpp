/*
 * Tests edited labels as plain strings and carries the mapping rows between a recordset and a
 * vector, moving the filter and current row of the caller's recordset as it goes and leaving it
 * unfiltered.
 */
#include "parts_processor/editing/field_selection.h"

#include <QString>

#include "platform/db/database.h"

namespace tsst::parts_processor {

std::string NormalLabel(const std::string& text) {
  return QString::fromStdString(text).trimmed().toUpper().toStdString();
}

std::optional<std::string> LabelRefusal(const std::vector<std::string>& labels, size_t edited,
                                        const std::string& typed) {
  const std::string label = NormalLabel(typed);
  if (label.empty()) return std::string(kEmptyLabel);
  // The edited row is skipped, so retyping a row's own label is not refused as a duplicate.
  for (size_t i = 0; i < labels.size(); ++i)
    if (i != edited && labels[i] == label) return std::string(kDuplicateLabel);
  return std::nullopt;
}

std::vector<MappingChoice> ReadMapping(db::Recordset& mapping) {
  std::vector<MappingChoice> rows;
  mapping.clearFilter();
  for (mapping.moveFirst(); !mapping.eof(); mapping.moveNext()) {
    MappingChoice c;
    c.id = mapping.value("IDNum").toLong();
    c.mainName = mapping.text("MainName");
    c.label = mapping.text("UserLabel");
    // A null flag counts as false.
    c.required = !mapping.value("RequiredField").isNull() && mapping.value("RequiredField").toBool();
    c.manual = !mapping.value("ManualField").isNull() && mapping.value("ManualField").toBool();
    rows.push_back(std::move(c));
  }
  mapping.clearFilter();
  return rows;
}

void SaveMappingChanges(db::Recordset& mapping, const std::vector<MappingChoice>& rows) {
  try {
    for (const MappingChoice& r : rows) {
      mapping.setFilter({{"IDNum", db::Op::Eq, static_cast<long long>(r.id)}});
      // An IDNum that matches no row leaves the filtered set empty; stopping here keeps the values
      // from being set without a current row.
      if (mapping.eof()) throw vb::Error(db::kErrNoCurrentRecord,
                                         "Either BOF or EOF is True, or the current record has been deleted.",
                                         db::kErrSource);
      mapping.setValue("UserLabel", r.label);
      mapping.setValue("ManualField", r.manual);
      mapping.update();
    }
  } catch (...) {
    // The recordset belongs to the caller, who would otherwise go on seeing one row of it after a
    // failure.
    mapping.clearFilter();
    throw;
  }
  mapping.clearFilter();
}

}  // namespace tsst::parts_processor
