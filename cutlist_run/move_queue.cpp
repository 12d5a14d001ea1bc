#include "cutlist_run/move_queue.h"

#include "config/services.h"
#include "platform/vb/vb.h"
#include "vadadevoru/api/drive_api.h"

namespace tsst::cutlist_run {

std::string DriveTargetOf(const std::string& item, double unitsFactor, double driveUnitsPerInch) {
  const double value = vb::CDbl(item.size() > 5 ? item.substr(5) : std::string());
  // Display units to inches, then inches to the drive's units, in this order.
  const double inches = value * unitsFactor / driveUnitsPerInch;
  return vb::CStr(inches * driveUnitsPerInch);
}

MoveQueue::MoveQueue(Timer& timer1, Timer& timer2, Slot<DriveApi>& drive,
                     const Services& services, std::function<void(const std::string&)> red)
    : timer1_(timer1), timer2_(timer2), drive_(drive), services_(services), red_(std::move(red)) {
  timer1_.setOnTick([this] { Timer1_Timer(); });
  timer2_.setOnTick([this] { Timer2_Timer(); });
}

void MoveQueue::Start() {
  ResetMoveArray();
  timer1_.setEnabled(true);
}

void MoveQueue::ResetMoveArray() {
  items_.clear();
  lastMoveSent_.clear();
}

void MoveQueue::Timer1_Timer() {
  if (taking_ || items_.empty()) return;
  // The item leaves the queue before anything is sent, so what runs during the send sees it
  // taken.
  const std::string item = items_.front();
  items_.pop_front();
  const bool repeat = item == lastMoveSent_;
  lastMoveSent_ = item;
  if (repeat) return;
  taking_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{taking_};
  try {
    if (!services_.settings.DemoMode()) {
      const Units& u = services_.units;
      std::string target = DriveTargetOf(item, u.UnitsFactor(), u.DriveUnitsPerInch(0));
      // A move the drive did not take (held by the E-stop, a stop not homed) leaves the stop
      // where it stood: the same item asked again goes out then.
      if (!drive_->SendCommand(0, target)) lastMoveSent_.clear();
    }
    timer1_.setEnabled(false);
    timer2_.setEnabled(true);
  } catch (const vb::Error& e) {
    // A bad item costs no pause: the next one is looked at on the next tick.
    red_(e.report());
  }
}

void MoveQueue::Timer2_Timer() {
  timer2_.setEnabled(false);
  timer1_.setEnabled(true);
}

}  // namespace tsst::cutlist_run
