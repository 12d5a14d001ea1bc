#include "parts_processor/editing/plp_part.h"

#include "platform/vb/vb.h"

namespace tsst::parts_processor {

void cPLPPart::checkIndex(int32_t index) {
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

}  // namespace tsst::parts_processor
