/*
 * Turns targets in display units into numbered drive commands and passes each through send, which
 * decides what counts as failure. SendPusherMove is the path for every move: LoadOut reaches it
 * through SendPositioningMove, which also marks the move under way in the run's state, and
 * PrinterPreMove calls it directly. Limits are compared in inches, so positions are multiplied by
 * InchesPerUnit for the test and divided again before sending.
 */
#include "pusher/pusher_moves.h"

#include <cmath>

#include "platform/vb/vb.h"
#include "pusher/saw_positions.h"

namespace tsst {

PusherMoves::PusherMoves(Services& services, const Runs& runs, PusherRunState& state,
                         Slot<DriveApi>& drive, Slot<InkJetApi>& inkJet,
                         Slot<PrintingApi>& printing, PusherRunScreen*& screen)
    : services_(services),
      runs_(runs),
      state_(state),
      drive_(drive),
      inkJet_(inkJet),
      printing_(printing),
      screen_(screen) {}

// Only a saw cut depends on the I/O option: options 1 and 3 give 2, others 1. Actions without a
// case, such as a plain move, fall to 1.
long PusherMoves::CommandFor(long action, long ioOption) {
  switch (action) {
    case action::SawCut:
      return ioOption == 1 || ioOption == 3 ? 2 : 1;
    case action::InBoardClamp:
      return 36;
    case action::ClampShift:
      return 37;
    case action::Notch:
      return 41;
    case action::SecondaryOperation:
      return 42;
    case action::BarLoader:
      return 45;
    default:
      return 1;
  }
}

bool PusherMoves::send(long cmd, std::string value) {
  if (drive_->SendCommand(cmd, value)) return true;
  // The drive is tried first even in demonstration mode; only its refusal is overlooked here.
  if (services_.settings.DemoMode()) return true;  // nothing is ever sent without the machine
  if (screen_) screen_->ShowSendFailed("Command " + std::to_string(cmd) + " was not sent.");
  return false;
}

bool PusherMoves::SendPusherMove(double position, long action, bool keep) {
  // Kept before the printer check, so that a move held back is still there to be sent later.
  if (keep) state_.KeepMove(position, action);
  if (inkJet_->WaitingForBuildComplete()) {
    if (screen_) screen_->StartWaitingForBuildComplete();
    return true;
  }
  // Rounded before scaling, so 10.12345 goes out as 10.123 times the units factor.
  const double value = vb::Round(position, 3) * services_.units.UnitsFactor();
  return send(CommandFor(action, services_.settings.IOOption()), vb::CStr(value));
}

void PusherMoves::SendPusherSpeed(PusherSpeed mode) {
  const Settings& s = services_.settings;
  double inchesPerSecond = s.DriveSpeed(0);
  if (mode == PusherSpeed::FirstMove) inchesPerSecond = s.FirstMoveSpeedInches();
  if (mode == PusherSpeed::Load) inchesPerSecond = s.LoadSpeed();
  drive_->SetLoadSpeedActive(mode == PusherSpeed::Load);
  send(53, vb::Format(inchesPerSecond * s.DriveScale(0), "#######"));
}

bool PusherMoves::LoadOut(double boardLength, double autoPusherLoadPos) {
  const Settings& s = services_.settings;
  const RunSource source = runs_.runSource();
  double load = source == RunSource::AutoPusher ? autoPusherLoadPos
                                                : boardLength + s.LoadPositionOffset(source);
  const double ipu = s.InchesPerUnit();
  // With a high limit of 120 inches, loads of 121 and 119.95 both become 119.9.
  if (load * ipu >= s.HiLimit(0) - 0.1) {
    if (!s.BundleLoaderEdition()) {
      load = (s.HiLimit(0) - 0.1) / ipu;
    } else if (!s.DemoMode()) {
      return false;
    }
  }
  SendPositioningMove(load, action::PlainMove);
  return true;
}

void PusherMoves::SendPositioningMove(double position, long action) {
  state_.PositioningMoveSent();
  // A move held back for the printer returns true here and so stays under way.
  if (!SendPusherMove(position, action, true)) state_.PositioningMoveStopped();
}

bool PusherMoves::AtLoadPosition(double boardLength) const {
  const Settings& s = services_.settings;
  const double ipu = s.InchesPerUnit();
  const double cur = drive_->CurrentPositionCounts() / services_.units.UnitsFactor();
  const double load = boardLength + s.LoadPositionOffset(runs_.runSource());
  const bool near = std::abs(cur - load) * ipu <= 0.25 + 1e-9;
  // LoadOut stops short of a load position at or past the high limit, so there, being near the
  // limit counts as well.
  if (s.HiLimit(0) - load * ipu >= 0.25) return near;
  return near || std::abs(cur * ipu - s.HiLimit(0)) <= 0.25 + 1e-9;
}

void PusherMoves::PrinterPreMove(double firstTarget) {
  if (!printing_->InkJetPrinterSelected()) return;
  const Settings& s = services_.settings;
  const double ipu = s.InchesPerUnit();
  const double f = firstTarget * ipu + 4;
  const double current = drive_->CurrentPositionCounts() / services_.units.UnitsFactor() * ipu;
  // The head is already four inches or more past the first target, so no move is needed.
  if (f <= current) return;
  const double target = f >= s.HiLimit(0) - 0.1 ? (s.HiLimit(0) - 0.1) / ipu : f / ipu;
  SendPusherMove(target, action::PlainMove, true);
}

void PusherMoves::SendPLCCode0106() {
  if (services_.settings.IOOption() == 1) send(60, "");
}

void PusherMoves::SendPLCCode0107() {
  if (services_.settings.IOOption() == 1) send(61, "");
}

}  // namespace tsst
