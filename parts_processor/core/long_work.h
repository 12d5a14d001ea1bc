#pragma once
// The processor's long work (reading a whole list, the import, the criteria, writing and
// copying a parts-list database) runs off the loop, so the links, the pendant and the E-stop
// are served meanwhile. The work is plain: it is handed its connection (which the loop does not
// use until the work is done) and copies of what it needs. What it would tell the operator is
// noted (DeferredNotices) and shown on the loop once it is done; a question it would ask in the
// middle splits it into stretches, the question asked on the loop between them.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "config/api/operator_notices.h"
#include "platform/host/off_loop.h"

namespace tsst::ui {
class MdiFrame;
}

namespace tsst::parts_processor {

struct ProcessorHooks;

// Notices for work off the loop: what it tells is noted in order, with anything else it would
// have done on the loop in the same stream (the error window's lines), and all of it is shown
// on the loop by replay. The work never asks: a question here is a fault of the caller and
// throws std::logic_error.
class DeferredNotices : public OperatorNotices {
 public:
  MsgResult Show(const MsgRequest& request) override;
  // Something the loop does in its turn among the notices.
  void note(std::function<void()> onLoop);
  // Shows what was noted, in order, through notices (and runs the rest); the list is empty
  // afterwards.
  void replay(OperatorNotices& notices);

 private:
  struct Noted {
    std::optional<MsgRequest> request;
    std::function<void()> onLoop;
  };
  std::vector<Noted> noted_;
};

// How a plain rule has its long steps run: a screen hands it one that runs each step off the
// loop with the wait screen up (LongWorkOf); false when other long work ran and the step was not
// done. Empty: each step runs at once (plain tests).
using LongWork = std::function<bool(const std::function<void()>& step)>;
// Runs the step through longWork, or at once when there is none; false when it did not run (the
// work refused, or the program ending).
bool RunStep(const LongWork& longWork, const std::function<void()>& step);

// The wait screen up (through the hooks), the work off the loop, the wait screen down; what came
// to the front meanwhile (the E-stop) is brought there again. nullopt when other long work runs:
// nothing was done. The work's error is thrown again here.
template <class R>
std::optional<R> RunLongWork(const ProcessorHooks& hooks, ui::MdiFrame& frame,
                             std::function<R()> work);

// RunLongWork for work that tells: what it told (to told) is shown through notices once it is
// done, also when it failed, whose error is then thrown again. False when other long work runs:
// nothing was done.
bool RunLongWorkTelling(const ProcessorHooks& hooks, ui::MdiFrame& frame, OperatorNotices& notices,
                        const std::function<void(DeferredNotices& told)>& work);

// Long work of a screen of this frame: each step off the loop with the wait screen up.
LongWork LongWorkOf(const ProcessorHooks& hooks, ui::MdiFrame& frame);

namespace detail {
void showWait(const ProcessorHooks& hooks);
void hideWait(const ProcessorHooks& hooks);
uint64_t frontCount(ui::MdiFrame& frame);
void keepInFront(ui::MdiFrame& frame, uint64_t before);
}  // namespace detail

template <class R>
std::optional<R> RunLongWork(const ProcessorHooks& hooks, ui::MdiFrame& frame,
                             std::function<R()> work) {
  if (longWorkRunning()) return std::nullopt;
  const uint64_t before = detail::frontCount(frame);
  detail::showWait(hooks);
  std::optional<R> result;
  try {
    result = runOffLoop<R>(std::move(work));
  } catch (...) {
    detail::hideWait(hooks);
    detail::keepInFront(frame, before);
    throw;
  }
  detail::hideWait(hooks);
  detail::keepInFront(frame, before);
  return result;
}

}  // namespace tsst::parts_processor
