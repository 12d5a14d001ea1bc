#pragma once
// The number of the station error a call raises (0 when it raises none).
#include <functional>

#include "platform/vb/vb.h"

namespace tsst::test {

inline int errorNumber(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::Error& e) {
    return e.number();
  }
  return 0;
}

}  // namespace tsst::test
