/*
 * Keeps one program-wide record of PLC writes, which lasts from call to call, and the script that
 * answers them.
 */
#include "vadadevoru/plc_placeholder.h"

#include "config/settings.h"

namespace tsst {

PlcPlaceholder& plcPlaceholder() {
  static PlcPlaceholder p;
  return p;
}

bool WritePLCRegister(const std::string& address, const std::string& value) {
  // Demonstration writes leave no record and never reach the script.
  if (settings().DemoMode()) return true;
  auto& p = plcPlaceholder();
  // Recorded before the answer is asked for, so a refused write is listed too.
  p.writes.push_back({address, value});
  return p.answer ? p.answer(p.writes.back()) : true;
}

}  // namespace tsst
