/*
 * Keeps a board's stops as a list of shared pointers with a separate visit limit, which adding
 * raises and removing leaves alone; the cursor starts at 0, so one increment is needed to reach
 * the first stop.
 */
#include "pusher/saw_plan.h"

#include <cstddef>
#include <utility>

#include "platform/vb/vb.h"

namespace tsst {

void cSawBoard::Add(std::shared_ptr<cSawAction> action) {
  actions_.push_back(std::move(action));
  ++numPositions_;
}

cSawAction& cSawBoard::Item(int i) const {
  if (i < 1 || static_cast<std::size_t>(i) > actions_.size()) throw vb::subscriptError();
  return *actions_[static_cast<std::size_t>(i - 1)];
}

void cSawBoard::Remove(int i) {
  Item(i);  // an index outside the list raises Error 9
  actions_.erase(actions_.begin() + (i - 1));
}

void cSawBoard::IncrementPosition() {
  ++currPos_;
  if (currPos_ > numPositions_) {
    currPos_ = numPositions_ + 1;
    outOfParts_ = true;
  }
}

}  // namespace tsst
