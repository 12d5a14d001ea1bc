#pragma once
// PLACEHOLDER for the PLC link (DirectNET), which is not built yet. WritePLCRegister here only
// records each write and answers with a scripted result, so that the drive commands that write
// the PLC first can be built and tested. The PLC link replaces this file and keeps the
// signature.
#include <functional>
#include <string>
#include <vector>

namespace tsst {

// Writes a V-memory word: address as octal digits without the V ("1200"), value as four
// upper-case hexadecimal digits ("0107"). True when the PLC took it. In demonstration mode every
// write reports success at once.
bool WritePLCRegister(const std::string& address, const std::string& value);

struct PlcWrite {
  std::string address, value;
  bool operator==(const PlcWrite&) const = default;
};

// The placeholder's record and script.
struct PlcPlaceholder {
  std::vector<PlcWrite> writes;
  // The answer to each write (default: taken).
  std::function<bool(const PlcWrite&)> answer;
};
PlcPlaceholder& plcPlaceholder();

}  // namespace tsst
