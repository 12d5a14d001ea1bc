#pragma once
// The station error a call raises: raised() gives the error (nullopt when none), errorNumber()
// its number (0 when none).
#include <functional>
#include <optional>

#include "platform/vb/vb.h"

namespace tsst::test {

inline std::optional<vb::Error> raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::Error& e) {
    return e;
  }
  return std::nullopt;
}

inline int errorNumber(const std::function<void()>& f) {
  const auto e = raised(f);
  return e ? e->number() : 0;
}

}  // namespace tsst::test
