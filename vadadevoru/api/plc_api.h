#pragma once
// The PLC's V-memory as the drive commands write it, and its inputs.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

// What a check of the PLC program found.
enum class PlcProgramCheck {
  Fits,        // the PLC program fits this station
  DoesNotFit,  // it does not: the operator was told and the program is ending
  NoAnswer,    // the PLC did not answer: nothing was decided; the operator was told
};

class PlcApi : public SubsystemApi {
 public:
  // Writes a V-memory word: address as octal digits without the V ("1200"), value as four
  // upper-case hexadecimal digits ("0107"). True when the PLC took it.
  virtual bool WritePLCRegister(const std::string& address, const std::string& value) = 0;
  // Reads a V-memory word as four hexadecimal digits; "" when the PLC did not answer. Port
  // errors are trapped (logged), so timer ticks may call it.
  virtual std::string ReadPLCRegister(const std::string& address) = 0;
  // The PLC answered at start-up.
  virtual bool PLCConnected() const = 0;
  // Whether the PLC program fits this station (one that does not ends the program with its
  // message). Never raises: a PLC that does not answer is NoAnswer.
  virtual PlcProgramCheck CheckPLCProgram() = 0;
  // Reads the PLC program's type, then CheckPLCProgram; the same answers.
  virtual PlcProgramCheck ReadPLCVariant() = 0;
  // The air-pressure input is on (without a PLC there is nothing to wait for).
  virtual bool AirPressurePresent() = 0;
  // The PLC is in run mode (a failed read: not).
  virtual bool PLCInRunMode() = 0;
  // Searches for the PLC and connects it (start-up); True when it answered.
  virtual bool InitPLC() = 0;
};

// Before the PLC link has put itself in its slot: a write is taken, nothing answers.
class PlcStandIn : public PlcApi {
 public:
  bool WritePLCRegister(const std::string&, const std::string&) override { return true; }
  std::string ReadPLCRegister(const std::string&) override { return {}; }
  bool PLCConnected() const override { return false; }
  PlcProgramCheck CheckPLCProgram() override { return PlcProgramCheck::Fits; }
  PlcProgramCheck ReadPLCVariant() override { return PlcProgramCheck::Fits; }
  bool AirPressurePresent() override { return true; }
  bool PLCInRunMode() override { return false; }
  bool InitPLC() override { return false; }
};

}  // namespace tsst
