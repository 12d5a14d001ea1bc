#pragma once
// The pusher's motion primitives: a move to a target with the drive command its stop's action
// asks for (kept for a resend, held back while the ink-jet printer builds), the three speeds,
// the move to the load position and its test, the ink-jet pre-move and the two PLC words. A
// part of the run: it notes the moves it keeps and sends in the run's state.
#include <string>

#include "config/api/subsystem_api.h"
#include "config/runs.h"
#include "config/services.h"
#include "devices/api/inkjet_api.h"
#include "labels/api/printing_api.h"
#include "pusher/pusher_run_state.h"
#include "pusher/run_screen.h"
#include "vadadevoru/api/drive_api.h"

namespace tsst {

enum class PusherSpeed { Run = 1, FirstMove = 2, Load = 3 };

class PusherMoves {
 public:
  PusherMoves(Services& services, const Runs& runs, PusherRunState& state,
              Slot<DriveApi>& drive, Slot<InkJetApi>& inkJet, Slot<PrintingApi>& printing,
              PusherRunScreen*& screen);

  // position in display units; keep remembers it as the move to resend. False when the drive
  // did not take it (held back for the printer, it counts as taken: it goes once the printer
  // is done).
  bool SendPusherMove(double position, long action, bool keep);
  // A kept move that positions the stop (the load position, the defect start): under way until
  // the drive reports it complete; one the drive did not take (held by the E-stop, a stop not
  // homed) is not under way, and nothing waits for its report.
  void SendPositioningMove(double position, long action);
  void SendPusherSpeed(PusherSpeed mode);
  // The load position: the auto pusher's Load Pos box, else the board length plus the offset.
  // False, sending nothing, when the bundle loader's load position is beyond the high limit.
  bool LoadOut(double boardLength, double autoPusherLoadPos);
  bool AtLoadPosition(double boardLength) const;
  void PrinterPreMove(double firstTarget);
  void SendPLCCode0106();
  void SendPLCCode0107();
  // The drive command a stop's action sends under the I/O option.
  static long CommandFor(long action, long ioOption);
  // Sends one command; one the link did not send is reported on the run screen. True when it
  // went (always in demonstration mode, which has no machine).
  bool send(long cmd, std::string value);

 private:
  Services& services_;
  const Runs& runs_;
  PusherRunState& state_;
  Slot<DriveApi>& drive_;
  Slot<InkJetApi>& inkJet_;
  Slot<PrintingApi>& printing_;
  PusherRunScreen*& screen_;
};

}  // namespace tsst
