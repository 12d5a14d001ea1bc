/*
 * Carries long steps off the loop and brings what they have to say back to it. RunLongWorkTelling
 * gives the work its own DeferredNotices, runs it through RunLongWork and replays the entries
 * whether the work returned or threw. LongWorkOf packs the same runner into a plain function, so a
 * rule that calls RunStep needs no knowledge of the hooks or the frame.
 */
#include "parts_processor/core/long_work.h"

#include <stdexcept>

#include "parts_processor/core/parts_processor.h"
#include "platform/host/termination.h"
#include "platform/ui/frame.h"

namespace tsst::parts_processor {

MsgResult DeferredNotices::Show(const MsgRequest& request) {
  if (request.buttons != MsgButtons::OK)
    throw std::logic_error("work off the loop asked the operator: " + request.text);
  noted_.push_back({request, {}});
  return MsgResult::OK;
}

void DeferredNotices::note(std::function<void()> onLoop) {
  noted_.push_back({std::nullopt, std::move(onLoop)});
}

void DeferredNotices::replay(OperatorNotices& notices) {
  // The list is swapped out first, so a callback that notes something new fills noted_ for a later
  // replay instead of growing the vector being walked.
  std::vector<Noted> noted;
  noted.swap(noted_);
  for (const Noted& n : noted) {
    if (n.request) {
      notices.Show(*n.request);
    } else if (n.onLoop) {
      n.onLoop();
    }
  }
}

bool RunLongWorkTelling(const ProcessorHooks& hooks, ui::MdiFrame& frame, OperatorNotices& notices,
                        const std::function<void(DeferredNotices& told)>& work) {
  DeferredNotices told;
  std::optional<bool> done;
  try {
    done = RunLongWork<bool>(hooks, frame, [&] {
      work(told);
      return true;
    });
  } catch (...) {
    told.replay(notices);
    throw;
  }
  told.replay(notices);
  return done.has_value();
}

bool RunStep(const LongWork& longWork, const std::function<void()>& step) {
  // Once the program is ending no step begins, on the loop or off it.
  if (programEnding()) return false;
  if (longWork) return longWork(step);
  step();
  return true;
}

LongWork LongWorkOf(const ProcessorHooks& hooks, ui::MdiFrame& frame) {
  // The hooks are copied but the frame is held by reference, so it must outlive the returned
  // function.
  return [hooks, &frame](const std::function<void()>& step) {
    return RunLongWork<bool>(hooks, frame, [&step] {
             step();
             return true;
           }).has_value();
  };
}

namespace detail {
void showWait(const ProcessorHooks& hooks) {
  if (hooks.showWait) hooks.showWait();
}
void hideWait(const ProcessorHooks& hooks) {
  if (hooks.hideWait) hooks.hideWait();
}
uint64_t frontCount(ui::MdiFrame& frame) { return frame.frontCount(); }
void keepInFront(ui::MdiFrame& frame, uint64_t before) {
  frame.keepInFront(before, frame.frontCount());
}
}  // namespace detail

}  // namespace tsst::parts_processor
