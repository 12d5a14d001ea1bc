#pragma once
// What the MicroLynx's reports change: its stored set-up values become settings (each
// acknowledged on the wait screen's status line), its alarms and messages show, and its start,
// set-up and error reports lead where the MDrive's do.
#include <string>

namespace tsst {

struct ReportContext;

// The text of a MicroLynx error code (1100, the output-load errors, else the number).
std::string MicroLynxErrorText(int code);
// The version the MicroLynx program must have at least.
inline constexpr double kMicroLynxMinVersion = 4.5;

class MicroLynxReports {
 public:
  explicit MicroLynxReports(ReportContext& context) : c_(context) {}
  void Report(const std::string& code, double value);

 private:
  void setupValue(const std::string& code, double value);
  void versionCheck();
  void started();
  void needsSetup();
  void driveError(int code);
  void status(const std::string& text);
  ReportContext& c_;
};

}  // namespace tsst
