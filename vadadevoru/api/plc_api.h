#pragma once
// The PLC's V-memory as the drive commands write it. Until the PLC link is built, a write is
// noted and taken.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class PlcApi : public SubsystemApi {
 public:
  // Writes a V-memory word: address as octal digits without the V ("1200"), value as four
  // upper-case hexadecimal digits ("0107"). True when the PLC took it.
  virtual bool WritePLCRegister(const std::string& address, const std::string& value) {
    note("WritePLCRegister(" + address + "," + value + ")");
    return true;
  }
};

}  // namespace tsst
