#pragma once
// The run's move queue. Every stop move the run screen or the optimise screen wants goes in as a
// text "REG1=" & (active offset + length, display units, three decimals), oldest first; Timer1
// takes one item a tick (50 ms) and sends it as a move, then Timer2 pauses the queue for 400 ms.
// An item equal to the one taken last is dropped at once, without a pause: the run queues the
// same row again after each cut of it, and the stop is already there (unless the drive did not
// take that move: then it goes).
#include <deque>
#include <functional>
#include <string>

#include "config/api/subsystem_api.h"
#include "platform/host/host.h"

namespace tsst {
class DriveApi;
class Services;
}  // namespace tsst

namespace tsst::cutlist_run {

// The drive's target text of an item: the number after "REG1=" taken from display units to
// inches and then to drive units, as decimal text with up to 15 significant digits. An item
// whose number does not read raises error 13.
std::string DriveTargetOf(const std::string& item, double unitsFactor, double driveUnitsPerInch);

class MoveQueue {
 public:
  // timer1 and timer2 are the screen's; the queue sets their handlers and switches them.
  MoveQueue(Timer& timer1, Timer& timer2, Slot<DriveApi>& drive, const Services& services,
            std::function<void(const std::string&)> red);

  // The screen's first display: the queue starts empty and Timer1 runs from now on.
  void Start();
  void AddMove(const std::string& item) { items_.push_back(item); }
  // Pending moves are dropped and the last one is forgotten: the next goes out even when it
  // equals it. A pause under way still runs out.
  void ResetMoveArray();

  void Timer1_Timer();
  void Timer2_Timer();

  const std::deque<std::string>& items() const { return items_; }
  const std::string& LastMoveSent() const { return lastMoveSent_; }

 private:
  Timer& timer1_;
  Timer& timer2_;
  Slot<DriveApi>& drive_;
  const Services& services_;
  std::function<void(const std::string&)> red_;
  std::deque<std::string> items_;
  std::string lastMoveSent_;
  // A tick is sending: the send lets events run, and a tick reached from them takes nothing.
  bool taking_ = false;
};

}  // namespace tsst::cutlist_run
