#include "pusher/defect_input.h"

#include <cmath>
#include <utility>

#include "platform/host/off_loop.h"

namespace tsst {

DefectInput::DefectInput(Services& services, PusherRun& run, DefectInputCalls calls,
                         Optimise optimise, std::function<void(const std::string&)> queueMessage)
    : services_(services),
      run_(run),
      calls_(calls),
      optimise_(std::move(optimise)),
      queueMessage_(std::move(queueMessage)) {}

void DefectInput::ProcessDefectInput(const std::string& message, double position) {
  const bool ke = message == "KE";
  // The first owner that applies takes the message; the others never see it.
  const PusherRunState& state = run_.state();
  if (state.motionErrorShown() || state.motionLockOutShown()) return;
  // A window standing over the work (a question, a keypad, a message, an alarm, the home screen
  // standing for a lost device) holds the press it would make of the message behind it, as it
  // holds the operator's finger: nothing moves, nothing is counted, the window stays. The red
  // button is pressed looking at the saw, not at the screen. So does a stop not homed since the
  // last start-up (after the E-stop, a lost drive, an alarm's OK), whatever screen shows: the
  // drive may have lost its position. Defect marks of a board being marked are taken all the
  // same: they move nothing, and the board passing the saw cannot wait.
  const bool held = calls_.shell->WindowOverWork() || !calls_.driveReports->StopHomed();
  if (calls_.optimize->InSawStopOptimize()) {
    if (ke && !held) calls_.optimize->GotRedButton();
    return;
  }
  if (calls_.cutListRun->OwnsRedButton()) {
    if (ke && !held) calls_.cutListRun->GotRedButtonPress();
    return;
  }
  if (state.boardActive() && !state.autoRunMode()) {
    if (ke && !held && run_.screen()) run_.screen()->GotRedButtonPress();
    return;
  }
  if (state.runDoneAwaited()) {
    if (held) return;
    if (run_.screen()) {
      run_.screen()->UserOrRedButtonDone();
    } else {
      run_.RunDoneGiven();
    }
    return;
  }
  if (state.defectingScreenActive() && !state.defectingStarted() && ke) {
    if (defecting_ && !held) defecting_->GotRedButtonPush();
    return;
  }
  if (!state.defectingStarted() || !beginningOfBoardSet_) return;
  if (message == "KS") {
    defectStartPending_ = true;
    pendingDefectStart_ = position;
    return;
  }
  if (!ke) return;
  if (!defectStartPending_) {
    if (queueMessage_) queueMessage_("Got a Defect End location without a Defect Start Location.");
    return;
  }
  double start = pendingDefectStart_;
  double end = position;
  if (end < start) std::swap(start, end);
  defectStartPending_ = false;
  if (!knots_) return;
  // Marks come relative to the beginning of the board; the list holds the drive's positions.
  const double bb = knots_->BB();
  start += bb;
  end += bb;
  if (services_.settings.InchesPerUnit() * 0.001 > end - start) return;
  knots_->AddAKnot(start, end, false);
}

void DefectInput::StartDefecting(bool optimize) {
  // The list echoes its marks only while DefectOptimize is set (from the defecting screen).
  knots_ = std::make_shared<cKnots>(services_, echo_);
  run_.MarkingStarted();
  defectStartPending_ = false;
  beginningOfBoardSet_ = false;
  knots_->setDefectOptimize(optimize);
  if (services_.settings.HasJoystickDefecting()) ResetDefectBoard();
}

void DefectInput::ResetDefects() {
  knots_ = std::make_shared<cKnots>(services_);
  run_.MarkingReset();
  defectStartPending_ = false;
  beginningOfBoardSet_ = false;
}

void DefectInput::SetBeginningOfBoard(double position) {
  if (!run_.state().defectingStarted() || !knots_) return;
  knots_->SetBB(position);
  beginningOfBoardSet_ = true;
}

void DefectInput::PassEndOfBoard(double position) {
  if (!run_.state().defectingStarted() || !knots_) return;
  knots_->PassEOB(position);
}

void DefectInput::DeleteDefect(long index) {
  if (knots_) knots_->DeleteAKnot(index);
}

void DefectInput::RunPusherBoard(double length) {
  // A board is being optimised off the loop: a second one asked meanwhile is not started.
  if (longWorkRunning()) return;
  StartDefecting(false);
  SetBeginningOfBoard(0);
  PassEndOfBoard(length);
  OptimiseMarkedBoard();
}

void DefectInput::OptimiseMarkedBoard() {
  if (optimise_) optimise_(knots_, barParts_);
}

void DefectInput::AddBarPart(int index, double length, const std::string& label1,
                             const std::string& label2, const std::string& label3,
                             const std::string& label4) {
  if (index == 0) barParts_.clear();
  BarPart part;
  part.Index = index;
  part.Length = length;
  part.Label1 = label1;
  part.Label2 = label2;
  part.Label3 = label3;
  part.Label4 = label4;
  barParts_.push_back(std::move(part));
}

bool DefectInput::AtDefectStart() const {
  const Settings& s = services_.settings;
  const double here = calls_.drive->CurrentPositionCounts() / services_.units.UnitsFactor();
  // Exactly 0.15 inch counts as there; the small allowance keeps the unit conversion's rounding
  // from deciding it.
  return std::abs((here - s.DefectStartIn()) * s.InchesPerUnit()) <= 0.15 + 1e-9;
}

void DefectInput::DefectStartMoveComplete() {
  if (run_.state().defectingStarted() || !defecting_) return;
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
  run_.DefectingShown();
  if (!defecting_) return;
  const bool underWay = run_.state().positioningMoveSent();
  defecting_->EnableStartDefecting(AtDefectStart() ? 2 : underWay ? 0 : 1);
}

void DefectInput::MoveToDefectStart() {
  const Settings& s = services_.settings;
  const double ipu = s.InchesPerUnit();
  double target = s.DefectStartIn();
  if (target * ipu >= s.HiLimit(0) - 0.1) target = (s.HiLimit(0) - 0.1) / ipu;
  if (s.LowLimit(0) + 0.1 >= target * ipu) target = (s.LowLimit(0) + 0.1) / ipu;
  run_.moves().SendPositioningMove(target, 0);
}

void DefectInput::SetDefectMode(bool on) {
  calls_.drive->SendCommand(23, std::string(on ? "B6=1" : "B6=0") + "\r");
}

void DefectInput::ResetDefectBoard() {
  if (board_) board_->ResetBoard();
}

}  // namespace tsst
