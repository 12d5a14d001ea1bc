#pragma once
// A PLC for tests of the drive commands: every write recorded and answered by script.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "config/settings.h"
#include "tests/support/noting.h"
#include "vadadevoru/api/plc_api.h"

namespace tsst::test {

struct PlcWrite {
  std::string address, value;
  bool operator==(const PlcWrite&) const = default;
};

// The PLC as the drive commands see it: every write recorded and answered by script (default:
// taken); everything else answers as the stand-in does. In demonstration mode a write is taken
// at once and not recorded. Reads and writes are noted too ("ReadPLCRegister(1201)").
class RecordingPlc : public PlcStandIn, public Noting {
 public:
  bool WritePLCRegister(const std::string& address, const std::string& value) override;
  std::string ReadPLCRegister(const std::string& address) override {
    note("ReadPLCRegister(" + address + ")");
    return read ? read(address) : PlcStandIn::ReadPLCRegister(address);
  }
  std::vector<PlcWrite> writes;
  std::function<bool(const PlcWrite&)> answer;
  // What a read of a register gives (nothing, without it).
  std::function<std::string(const std::string& address)> read;
  const Settings* settings = nullptr;
};

inline bool RecordingPlc::WritePLCRegister(const std::string& address, const std::string& value) {
  note("WritePLCRegister(" + address + "," + value + ")");
  if (settings && settings->DemoMode()) return true;
  writes.push_back({address, value});
  return answer ? answer(writes.back()) : true;
}

inline void PrintTo(const PlcWrite& w, std::ostream* os) { *os << w.address << ":=" << w.value; }

}  // namespace tsst::test
