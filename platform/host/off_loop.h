#pragma once
// Long work (an optimisation, bulk database work, a conversion) runs on a worker thread while
// the station's one loop keeps turning: the links, the pendant and the E-stop are served
// meanwhile. The work is handed plain data and hands plain data back; it touches nothing the
// loop's handlers touch. Its caller waits with the loop turning and gets the result, or the
// work's error thrown again, on the loop: a step that is synchronous for its caller stays so.
//
// One at a time: a second asked while one runs (a handler that runs during the wait) is
// refused with nullopt, so no work is ever stacked under another.
//
// A termination request (SIGTERM) during the wait closes the station as at any other time, and
// then the work is abandoned and the program ends there: the caller is never returned to, as
// the work may still be using its data. Once the program is ending no work begins: it is refused
// with nullopt, as one asked while another runs. Work that writes must therefore write so that an end at
// any moment leaves its files whole: inside a database transaction (one never committed is
// rolled back when the file is next opened), or by a temporary file and a rename.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/host/host.h"
#include "platform/host/termination.h"

namespace tsst {

// Long work is running (its caller is waiting).
bool longWorkRunning();

namespace offloop {
bool begin();
void end();
// Called by the worker when it is done: wakes the loop if it sleeps.
void wakeLoop();
// The program ends at once, the work left unfinished on its thread.
[[noreturn]] void abandon();
}  // namespace offloop

template <class R>
std::optional<R> runOffLoop(std::function<R()> work) {
  if (programEnding() || !offloop::begin()) return std::nullopt;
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
  host().awaitWork(
      [&] { return done.load(std::memory_order_acquire) || programEnding(); });
  if (!done.load(std::memory_order_acquire)) offloop::abandon();
  worker.join();
  if (error) std::rethrow_exception(error);
  return result;
}

}  // namespace tsst
