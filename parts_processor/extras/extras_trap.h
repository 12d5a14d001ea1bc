#pragma once
// How the processor's stand-alone screens trap a step's error: the message "Error: n, desc, src"
// in an OK box, and the step ends there; the caller goes on with its next step.
#include <exception>
#include <string>

#include "platform/msgbox/msgbox.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

template <class F>
bool Trapped(const char* source, F&& step) {
  try {
    step();
    return true;
  } catch (const vb::Error& e) {
    MsgBox(e.report("Error: "), MsgButtons::OK);
  } catch (const std::exception& e) {
    MsgBox(vb::Error(-1, e.what(), source).report("Error: "), MsgButtons::OK);
  }
  return false;
}

}  // namespace tsst::parts_processor
