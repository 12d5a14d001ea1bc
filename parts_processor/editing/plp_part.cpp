/*
 * Guards the user-field slots of a part line and writes such a line as a new table row. AddPartRow
 * begins a row, copies the fields one by one and stores them with a single update, so an error on
 * the way leaves no partial row behind.
 */
#include "parts_processor/editing/plp_part.h"

#include "platform/db/database.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

void cPLPPart::checkIndex(int32_t index) {
  // kUserFields itself is a valid index, since the array has one slot more than that. The check
  // must come before the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index > kUserFields) throw vb::subscriptError();
}

const std::string& cPLPPart::UserField(int32_t index) const {
  checkIndex(index);
  return userFields_[static_cast<size_t>(index)];
}

void cPLPPart::setUserField(int32_t index, const std::string& value) {
  checkIndex(index);
  userFields_[static_cast<size_t>(index)] = value;
}

int64_t AddPartRow(db::Recordset& parts, const cPLPPart& part, const std::string& fileName) {
  parts.addNew();
  try {
    parts.setValue("SEQ_NUM", part.Seq_Num());
    parts.setValue("Quantity", part.Quantity());
    parts.setValue("Thickness", part.Thickness());
    parts.setValue("Width", part.Width());
    parts.setValue("Length", part.Length());
    parts.setValue("Part", part.Part());
    parts.setValue("Material", part.Material());
    parts.setValue("Scribes", part.Scribes());
    parts.setValue("SpaceBalls", part.SpaceBalls());
    parts.setValue("PocketHoles", part.PocketHoles());
    parts.setValue("Panel", part.Panel());
    parts.setValue("B_Grade", part.B_Grade());
    // The name comes from the argument; the part's own FileName is not consulted.
    parts.setValue("FileName", fileName);
    for (int i = 1; i <= cPLPPart::kUserFields; ++i)
      parts.setValue("UF_" + std::to_string(i), part.UserField(i));
    parts.update();
  } catch (...) {
    // A row begun and not stored is dropped at once.
    parts.cancelUpdate();
    throw;
  }
  // Read only after update, once the row is stored and has its key.
  return parts.value("AutoIDNum").toLong();
}

}  // namespace tsst::parts_processor
