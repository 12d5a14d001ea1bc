#pragma once
// The values the work-order screen, its LOAD keypad and the batch screens share while the
// program runs (never saved). One object, owned by the composition root and handed to each of
// them; it has no control and no file.
#include <optional>
#include <string>

namespace tsst::work_orders {

// One move as it was handed to the drive: its command and its value before the correction
// table (the drive's command set corrects every time it sends).
struct SentMove {
  long code = 0;
  std::string value;
  bool operator==(const SentMove&) const = default;
};

class WorkOrderState {
 public:
  // The last work-order move: its command and its uncorrected target in drive units as text.
  // The value is the origin of every incremental move ("1" after the screen's Display).
  long LastCommandCode = 0;
  std::string LastCommandValue;
  // A work-order LOAD was sent and its trim cut is due; the saw-cycled report is ignored.
  bool WorkOrderLoadPending = false;
  // A move with saw cycle was sent: the next on-target report shows the machine-safe notice.
  bool ShowMachineSafeWait = false;
  // The open work order has run past its last line.
  bool WorkOrderComplete = false;
  // The stock length and trim of the last LOAD (display units for the work order's keypad,
  // inches for the batch keypad's stock length).
  double LoadStockLength = 0;
  double LoadTrimLength = 0;

  // Notes a move the screen or its LOAD keypad handed to the drive: it becomes the last
  // command and what RESEND repeats.
  void NoteSent(long code, const std::string& value) {
    LastCommandCode = code;
    LastCommandValue = value;
    resend_ = SentMove{code, value};
  }
  // A noted move the drive did not take (held by the E-stop, a stop not homed, a closed port):
  // the last command and what RESEND repeats are again what they were before it.
  void TakeBackNote(const WorkOrderState& before) {
    LastCommandCode = before.LastCommandCode;
    LastCommandValue = before.LastCommandValue;
    resend_ = before.resend_;
  }
  // What RESEND repeats: the last move sent since the screen was displayed or the stop was
  // sent to its low limit; none otherwise.
  const std::optional<SentMove>& ResendMove() const { return resend_; }
  void ForgetResendMove() { resend_.reset(); }

 private:
  std::optional<SentMove> resend_;
};

}  // namespace tsst::work_orders
