#pragma once
// The handlers of the drive's start-up, set-up and fault reports, the MicroLynx parser and the
// alarm screens, which the report dispatch reaches before they are built.
#include <string>

#include "config/api/subsystem_api.h"
#include "platform/vb/vb.h"

namespace tsst {

class DriveReportsApi : public SubsystemApi {
 public:
  // C1, IO, FL, HL, LL, FA, RV, ES, T5, T6, X9 and the factory banner (code "Copyright", the
  // whole line in text); value as the report table reads it, 0 for codes without one.
  virtual void StartUpReport(const std::string& code, double value, const std::string& text) {
    note("StartUpReport:" + code + ":" + (text.empty() ? vb::CStr(value) : text));
  }
  // U9, M9, LO, F1 to F5, ME, and RA with the ten characters after the code in text.
  virtual void FaultReport(const std::string& code, const std::string& text) {
    note("FaultReport:" + code + (text.empty() ? "" : ":" + text));
  }
  // One character received from a MicroLynx.
  virtual void MicroLynxChar(char c) { note("ParseMicroLynxReply:" + std::string(1, c)); }
  // The stall screen is visible; hide its RESEND button and label.
  virtual bool StallVisible() { return false; }
  virtual void HideStallResend() { note("frmStall.HideResend"); }
  // The stall screen's OK, as the remote station presses it ("S=0" while the status is 2).
  virtual void StallOK() { note("frmStall.Command1_Click"); }
  // Error-echo mode: a received character goes to the drive-error screen's text box.
  virtual void EchoErrorChar(char c) { note("frmError.Text1:" + std::string(1, c)); }
};

}  // namespace tsst
