#include "tests/support/x_requests.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tsst::test::xrequests {

namespace {

std::atomic<long> configures{0}, sent{0}, maps{0};
std::atomic<bool> linkedIn{false};

// The connection Qt's windows are on: the test's own stand-ins for other programs open theirs,
// whose requests are not the program's.
bool programs(xcb_connection_t* c) {
  if (!qGuiApp) return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 && x11->connection() == c;
}

// TSST_TEST_TRACE_X_REQUESTS set: each request counted is printed with its caller, to find who
// asks.
void trace(const char* what) {
  static const bool on = std::getenv("TSST_TEST_TRACE_X_REQUESTS") != nullptr;
  if (!on) return;
  void* frames[40];
  const int n = backtrace(frames, 40);
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  std::fprintf(stderr, "X request: %s at %lld ms\n", what,
               static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
  backtrace_symbols_fd(frames + 2, n > 2 ? n - 2 : 0, 2);
}

template <class F>
F next(const char* name) {
  linkedIn = true;
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

bool Counting() {
  // The counters are in front once the program asked anything through them; an executable that
  // links them has them from its start, so the first request tells.
  return linkedIn;
}

Counts Now() { return {configures.load(), sent.load(), maps.load()}; }

Counts Since(const Counts& then) {
  const Counts now = Now();
  return {now.configures - then.configures, now.sent - then.sent, now.maps - then.maps};
}

}  // namespace tsst::test::xrequests

using namespace tsst::test::xrequests;

extern "C" {

xcb_void_cookie_t xcb_configure_window(xcb_connection_t* c, xcb_window_t window,
                                       uint16_t value_mask, const void* value_list) {
  using Fn = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t, uint16_t, const void*);
  static const Fn real = next<Fn>("xcb_configure_window");
  if (programs(c)) {
    ++configures;
    trace("configure");
  }
  return real(c, window, value_mask, value_list);
}

xcb_void_cookie_t xcb_send_event(xcb_connection_t* c, uint8_t propagate, xcb_window_t destination,
                                 uint32_t event_mask, const char* event) {
  using Fn = xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_window_t, uint32_t, const char*);
  static const Fn real = next<Fn>("xcb_send_event");
  if (programs(c)) {
    ++sent;
    trace("event sent");
  }
  return real(c, propagate, destination, event_mask, event);
}

xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, xcb_window_t window) {
  using Fn = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t);
  static const Fn real = next<Fn>("xcb_map_window");
  if (programs(c)) {
    ++maps;
    trace("map");
  }
  return real(c, window);
}

xcb_void_cookie_t xcb_unmap_window(xcb_connection_t* c, xcb_window_t window) {
  using Fn = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t);
  static const Fn real = next<Fn>("xcb_unmap_window");
  if (programs(c)) {
    ++maps;
    trace("unmap");
  }
  return real(c, window);
}

}  // extern "C"
