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
  // Reads a V-memory word as four hexadecimal digits; "" when the PLC did not answer. Port
  // errors are trapped (logged), so timer ticks may call it.
  virtual std::string ReadPLCRegister(const std::string& address) {
    note("ReadPLCRegister(" + address + ")");
    return {};
  }
  // The PLC answered at start-up.
  virtual bool PLCConnected() const { return false; }
  // The PLC program fits this station (else the program ends with its message).
  virtual bool CheckPLCProgram() {
    note("CheckPLCProgram");
    return true;
  }
  // Reads the PLC program's type, then CheckPLCProgram. False when the program was ended.
  virtual bool ReadPLCVariant() {
    note("ReadPLCVariant");
    return true;
  }
  // The air-pressure input is on (without a PLC there is nothing to wait for).
  virtual bool AirPressurePresent() { return true; }
  // The PLC is in run mode (a failed read: not).
  virtual bool PLCInRunMode() { return false; }
  // Searches for the PLC and connects it (start-up); True when it answered.
  virtual bool InitPLC() {
    note("InitPLC");
    return false;
  }
};

}  // namespace tsst
