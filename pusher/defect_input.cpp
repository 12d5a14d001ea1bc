#include "pusher/defect_input.h"

#include <cmath>
#include <utility>

#include "platform/host/off_loop.h"

namespace tsst {

DefectInput::DefectInput(Services& services, PusherModeState& state, PusherRun& run,
                         DefectInputCalls calls, std::function<void()> optimise,
                         std::function<void(const std::string&)> queueMessage)
    : services_(services),
      state_(state),
      run_(run),
      calls_(calls),
      optimise_(std::move(optimise)),
      queueMessage_(std::move(queueMessage)) {}

void DefectInput::ProcessDefectInput(const std::string& message, double position) {
  const bool ke = message == "KE";
  // The first owner that applies takes the message; the others never see it.
  if (state_.MotionErrorShown || state_.MotionLockOutShown) return;
  if (calls_.optimize->InSawStopOptimize()) {
    if (ke) calls_.optimize->GotRedButton();
    return;
  }
  if (calls_.cutListRun->OwnsRedButton()) {
    if (ke) calls_.cutListRun->GotRedButtonPress();
    return;
  }
  if (state_.PusherBoardActive && !state_.PusherAutoRunMode) {
    if (ke && run_.screen()) run_.screen()->GotRedButtonPress();
    return;
  }
  if (run_.AwaitingRunDone()) {
    if (run_.screen()) {
      run_.screen()->UserOrRedButtonDone();
    } else {
      run_.SetAwaitingRunDone(false);
    }
    return;
  }
  if (state_.DefectingScreenActive && !state_.DefectingStarted && ke) {
    if (defecting_) defecting_->GotRedButtonPush();
    return;
  }
  if (!state_.DefectingStarted || !state_.BeginningOfBoardSet) return;
  if (message == "KS") {
    state_.DefectStartPending = true;
    state_.PendingDefectStart = position;
    return;
  }
  if (!ke) return;
  if (!state_.DefectStartPending) {
    if (queueMessage_) queueMessage_("Got a Defect End location without a Defect Start Location.");
    return;
  }
  double start = state_.PendingDefectStart;
  double end = position;
  if (end < start) std::swap(start, end);
  state_.DefectStartPending = false;
  if (!state_.CurrentKnots) return;
  // Marks come relative to the beginning of the board; the list holds the drive's positions.
  const double bb = state_.CurrentKnots->BB();
  start += bb;
  end += bb;
  if (services_.settings.InchesPerUnit() * 0.001 > end - start) return;
  state_.CurrentKnots->AddAKnot(start, end, false);
}

void DefectInput::StartDefecting(bool optimize) {
  // The list echoes its marks only while DefectOptimize is set (from the defecting screen).
  state_.CurrentKnots = std::make_shared<cKnots>(services_, echo_);
  state_.DefectingStarted = true;
  state_.DefectStartPending = false;
  state_.BeginningOfBoardSet = false;
  state_.CurrentKnots->setDefectOptimize(optimize);
  if (services_.settings.HasJoystickDefecting()) ResetDefectBoard();
  state_.RunPartIDs.clear();
  state_.PusherBoardActive = false;
}

void DefectInput::ResetDefects() {
  state_.CurrentKnots = std::make_shared<cKnots>(services_);
  state_.DefectingStarted = false;
  state_.DefectStartPending = false;
  state_.BeginningOfBoardSet = false;
  state_.RunPartIDs.clear();
}

void DefectInput::SetBeginningOfBoard(double position) {
  if (!state_.DefectingStarted || !state_.CurrentKnots) return;
  state_.CurrentKnots->SetBB(position);
  state_.BeginningOfBoardSet = true;
}

void DefectInput::PassEndOfBoard(double position) {
  if (!state_.DefectingStarted || !state_.CurrentKnots) return;
  state_.CurrentKnots->PassEOB(position);
}

void DefectInput::DeleteDefect(long index) {
  if (state_.CurrentKnots) state_.CurrentKnots->DeleteAKnot(index);
}

void DefectInput::RunPusherBoard(double length) {
  // A board is being optimised off the loop: a second one asked meanwhile is not started.
  if (longWorkRunning()) return;
  StartDefecting(false);
  SetBeginningOfBoard(0);
  PassEndOfBoard(length);
  if (optimise_) optimise_();
}

void DefectInput::AddBarPart(int index, double length, const std::string& label1,
                             const std::string& label2, const std::string& label3,
                             const std::string& label4) {
  if (index == 0) state_.BarPartList.clear();
  BarPart part;
  part.Index = index;
  part.Length = length;
  part.Label1 = label1;
  part.Label2 = label2;
  part.Label3 = label3;
  part.Label4 = label4;
  state_.BarPartList.push_back(std::move(part));
}

bool DefectInput::AtDefectStart() const {
  const Settings& s = services_.settings;
  const double here = calls_.drive->CurrentPositionCounts() / services_.units.UnitsFactor();
  // Exactly 0.15 inch counts as there; the small allowance keeps the unit conversion's rounding
  // from deciding it.
  return std::abs((here - s.DefectStartIn()) * s.InchesPerUnit()) <= 0.15 + 1e-9;
}

void DefectInput::DefectStartMoveComplete() {
  if (state_.DefectingStarted || !defecting_) return;
  if (services_.settings.DemoMode()) {
    defecting_->EnableStartDefecting(2);
  } else if (AtDefectStart()) {
    defecting_->EnableStartDefecting(2);
    defecting_->GotRedButtonPush();
  } else {
    defecting_->EnableStartDefecting(1);
  }
}

void DefectInput::RestartDefecting() {
  state_.DefectingScreenActive = true;
  if (!defecting_) return;
  defecting_->EnableStartDefecting(AtDefectStart() ? 2 : state_.PositioningMoveSent ? 0 : 1);
}

void DefectInput::MoveToDefectStart() {
  const Settings& s = services_.settings;
  const double ipu = s.InchesPerUnit();
  double target = s.DefectStartIn();
  if (target * ipu >= s.HiLimit(0) - 0.1) target = (s.HiLimit(0) - 0.1) / ipu;
  if (s.LowLimit(0) + 0.1 >= target * ipu) target = (s.LowLimit(0) + 0.1) / ipu;
  state_.PositioningMoveSent = true;
  run_.moves().SendPusherMove(target, 0, true);
}

void DefectInput::SetDefectMode(bool on) {
  calls_.drive->SendCommand(23, std::string(on ? "B6=1" : "B6=0") + "\r");
}

void DefectInput::ResetDefectBoard() {
  if (board_) board_->ResetBoard();
}

}  // namespace tsst
