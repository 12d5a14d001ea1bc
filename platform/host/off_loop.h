#pragma once
// Long work (an optimisation, bulk database work, a conversion) runs on a worker thread while
// the station's one loop keeps turning: the links, the pendant and the E-stop are served
// meanwhile. The work is handed plain data and hands plain data back; it touches nothing the
// loop's handlers touch. Its caller waits with the loop turning and gets the result, or the
// work's error thrown again, on the loop: a step that is synchronous for its caller stays so.
//
// One at a time: a second asked while one runs (a handler that runs during the wait) is
// refused with nullopt, so no work is ever stacked under another.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/host/host.h"

namespace tsst {

// Long work is running (its caller is waiting).
bool longWorkRunning();

namespace offloop {
bool begin();
void end();
// Called by the worker when it is done: wakes the loop if it sleeps.
void wakeLoop();
}  // namespace offloop

template <class R>
std::optional<R> runOffLoop(std::function<R()> work) {
  if (!offloop::begin()) return std::nullopt;
  struct End {
    ~End() { offloop::end(); }
  } end;
  std::optional<R> result;
  std::exception_ptr error;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    try {
      result.emplace(work());
    } catch (...) {
      error = std::current_exception();
    }
    done.store(true, std::memory_order_release);
    offloop::wakeLoop();
  });
  host().awaitWork([&] { return done.load(std::memory_order_acquire); });
  worker.join();
  if (error) std::rethrow_exception(error);
  return result;
}

}  // namespace tsst
