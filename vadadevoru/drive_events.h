#pragma once
// What the drive link tells the drive's report handling: one call per report, typed, after the
// link has taken what is its own (the position, the on-target state, the error-echo mode). The
// link holds no screen and asks none; everything a report changes elsewhere happens in the
// listener (vadadevoru/reactions), which routes it by the station's typed state.
#include <string>

namespace tsst {

class DriveEvents {
 public:
  virtual ~DriveEvents() = default;

  // ---- Both drives ----
  // A position report: the link has stored the new CurrentPositionCounts.
  virtual void PositionReported() = 0;
  // "RM": the drive finished a move.
  virtual void MoveComplete() = 0;
  // Error-echo mode: one character the drive sent, for the drive-error screen.
  virtual void ErrorEcho(char c) = 0;
  // The drive's line is gone (unplugged, powered off): the link has closed the port and is off
  // target; nothing more comes until the start-up connects the drive again.
  virtual void DriveGone() = 0;
  // A move was asked while the drive's port is closed: nothing was sent.
  virtual void MoveNotSent() = 0;

  // ---- MDrive ----
  // "WS" / "WH": the drive asks for the wait screen / is done with it.
  virtual void WaitScreen(bool show) = 0;
  // "O0" / "O1": the link has stored the state and told the lamps; the followers react.
  virtual void OnTargetReported(bool on) = 0;
  // "AN", "OU", "IN": the analog input, the output and the two inputs the drive reported.
  virtual void Analog(double value) = 0;
  virtual void Output(double value) = 0;
  virtual void Inputs(double a, double b) = 0;
  // "SC": the saw cycled. True when a run took it (else the line is logged as unknown).
  virtual bool SawCycled() = 0;
  // "A7", "L2": the saw cycled for the work order. True when the work order took it.
  virtual bool WorkOrderSawCycled() = 0;
  // "L1": the drive is ready for the next move.
  virtual void ReadyForNext() = 0;
  // "T7", "T9": the bundle loader's reports. True when the report is taken for good.
  virtual bool Loader(const std::string& code) = 0;
  // Start-up and set-up reports (C1, IO, FL, HL, LL, FA, RV, ES, T5, T6, X9 and the factory
  // banner, code "Copyright" with the whole line in text) with their value (0 without one).
  virtual void StartUpReport(const std::string& code, double value, const std::string& text) = 0;
  // Fault reports (U9, M9, LO, F1 to F5, ME, and RA with the ten characters after the code).
  virtual void FaultReport(const std::string& code, const std::string& text) = 0;
  // The drive port's CTS line dropped (the drive's E-stop wiring).
  virtual void CtsDropped() = 0;
  // Command 45 triggered the bundle loader.
  virtual void LoaderTriggered() = 0;

  // ---- MicroLynx ----
  // Every other MicroLynx report by its code, with its number where it carries one: the
  // set-up values, "DA", "ES", "WS", "WH", "U9", "M9", "OT", "TO", "SE", "FU", "NS", "ME",
  // "T5", "X9", and "RA" with the error number (the link is in error-echo mode from then on).
  virtual void MicroLynxReport(const std::string& code, double value) = 0;
};

}  // namespace tsst
