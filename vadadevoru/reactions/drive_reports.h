#pragma once
// The MDrive's start-up, set-up and fault reports, after the link has matched their code.
//
// Start-up: the drive program introduces itself ("IO", "FL=", "RV", "ES", then "T5"); a drive
// without a program prints its factory banner, one that needs set-up reports "X9", an
// incompatible one "T6". An incompatible drive or drive program ends the program after its
// message. Set-up values ("HL", "LL", "FA") become settings; "C1" checks the gearbox coupler
// after homing.
//
// Faults: out of range, locked out, tool-safe and tool-extended switches, stall, unload, and
// drive errors (99: the PLC holds the error). A running pusher run takes its faults first;
// otherwise the runs stop, the operator is told (red message box or alarm screen) and the
// remote station gets the status.
#include <cstdint>
#include <string>

namespace tsst {

struct ReportContext;

// The message of "ES"'s check c: the support telephone (a setting) follows it.
std::string IncompatibleCallSupportText(const std::string& telephone);
// The coupler-index warning for a count outside its window.
std::string CouplerWarningText(int64_t count);
// The text of a PLC error code ("0005"); "Unknown Error." for a code not listed.
std::string PlcErrorText(const std::string& code);

class DriveReports {
 public:
  explicit DriveReports(ReportContext& context) : c_(context) {}

  void StartUpReport(const std::string& code, double value, const std::string& text);
  void FaultReport(const std::string& code, const std::string& text);

 private:
  // Start-up and set-up.
  void ioOption(double value);
  void setupValue(const std::string& code, double value);
  void endOfStart();
  void started();
  void needsSetup();
  void factoryBanner(const std::string& line);
  void couplerCheck(double value);
  // Faults.
  void outOfRange();
  void lockedOut();
  void toolSafe(int code);
  void toolExtended();
  void outOfMaterial();
  void stall();
  void driveError(const std::string& text);
  void plcError(const std::string& number);

  // A critical message with an empty title, then the program ends at once. Always false.
  bool endWith(const std::string& message);
  void redBox(const std::string& text);
  ReportContext& c_;
};

}  // namespace tsst
