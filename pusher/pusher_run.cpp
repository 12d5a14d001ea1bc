/*
 * Walks a board through its saw stops. BuildSawBoard turns the positions table into plan_,
 * DoNextSawAction sends one stop's move, and the drive's report comes back through
 * PusherMoveComplete, which marks the stop completed and then steps on or waits for the operator.
 * A stop's label, count and bin lamp are handled when the run leaves it, not when it is reached.
 * The steps share plan_, board_ and state_, and ending the run resets plan_, so it is tested again
 * after calls that may end the run.
 */
#include "pusher/pusher_run.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "cutlist/parts_list.h"
#include "platform/host/host.h"
#include "platform/vb/vb.h"

namespace tsst {

// Members are built in their declared order, and positions_ and moves_ are declared last. Moving
// state_ or screen_ below moves_ in the class would hand moves_ members that are not yet
// initialised.
PusherRun::PusherRun(Services& services, Runs& runs, PusherRunCalls calls,
                     std::function<void(const std::string&)> queueMessage)
    : services_(services),
      runs_(runs),
      calls_(calls),
      queueMessage_(std::move(queueMessage)),
      positions_(services, runs, calls.printing, calls.inkJet, calls.binLights),
      moves_(services, runs, state_, calls.drive, calls.inkJet, calls.printing, screen_) {}

// The screen, the callbacks and boardsReleased_ keep their values, so a test counting releases
// must compare with the count it started from.
void PusherRun::resetForTests() {
  state_ = PusherRunState();
  board_ = PusherBoard();
  plan_.reset();
  stats_.reset();
}

// ---- Building the plan ----

void PusherRun::BuildSawBoard() {
  const Settings& s = services_.settings;
  // Filled as a local and moved into plan_ at the very end, so an exception on the way does not
  // leave a half-built plan to be run.
  auto plan = std::make_unique<cSawBoard>();
  plan->opMode = 0;
  plan->TotalBoardLength = positions_.PusherBoardLength();
  const cBoard* board = board_.clearBoards();
  // Clear spans are numbered from 1, so this is the end of the last one.
  if (board && board->NumBoards() > 0) plan->MaximumPosition = board->bend(board->NumBoards());
  // Works once: the first saw cut that becomes a plain move clears it, and later cuts stay cuts.
  bool noTrim = s.StartTrimIn(runs_.runSource()) == 0;
  for (int i = 1; i <= positions_.SawPositionCount(); ++i) {
    const SawPosition& row = positions_.Row(positions_.Order(i));
    auto a = std::make_shared<cSawAction>();
    a->TSPosition = positions_.Row(i).TSPosition;
    a->Position = row.Position;
    a->Action = static_cast<int>(row.Action);
    a->StartOfPart = row.StartOfPart;
    a->EndOfPart = row.EndOfPart;
    a->PartLength = row.PartLength;
    a->EOPIDNum = static_cast<int>(row.EOPIDNum);
    a->TalArrayBinNumber = static_cast<int>(row.TalArrayBinNumber);
    a->IsPrintPos = row.IsPrintPos;
    a->PrintIDNum = static_cast<int>(row.PrintIDNum);
    a->PrintSpaceAvailable = row.PrintSpaceAvailable;
    a->PrintNotUsed = row.PrintNotUsed;
    a->PieceLength = row.PieceLength;
    // Print fields count from 1 in the plan and from 0 in the row.
    for (int f = 1; f <= 4; ++f) {
      a->PrintField(f) = row.PrintField[f - 1];
      a->EOPPrintField(f) = row.EOPPrintField[f - 1];
    }
    a->BarCodeField(1) = row.BarCode1;
    a->BarCodeField(2) = row.BarCode2;
    a->CutMade = false;
    // Without a start trim the board's leading end is not cut: the first cut is a plain move.
    if (!s.BundleLoaderEdition() && noTrim && a->Action == action::SawCut) {
      // In a manual run a plain move does not wait for the saw: PusherMoveComplete goes straight
      // on to the next stop.
      a->Action = action::PlainMove;
      noTrim = false;
    }
    plan->Add(a);
  }
  // Must come before the test below, which reads the flag set here. All three conditions are
  // needed to drop the return stop.
  state_.PlanBuilt(s.BundleLoaderEdition() && runs_.runSource() == RunSource::CutList &&
                   positions_.LastBarOfGrouping());
  if (s.BundleLoaderEdition() && !state_.omitReturnToLowLimit()) {
    // The loader's return is one more stop after the table's: 5 positions give a plan of 6. It
    // goes to the low limit and carries no part data.
    auto back = std::make_shared<cSawAction>();
    back->TSPosition = s.LowLimit(0);
    back->Position = -1;
    back->Action = action::PlainMove;
    plan->Add(back);
  }
  auto stats = std::make_unique<cBoardStats>();
  if (board) {
    stats->setBoardLength(board->EOB());
    stats->setNetBoardLength(board->EffectEOB());
  }
  stats->setClearLength(board_.clearLength());
  stats->setLengthPartsCut(board_.partsCutLength());
  stats->Compute();
  stats_ = std::move(stats);
  plan->ArePocketHoles = false;
  plan_ = std::move(plan);
}

// ---- Stepping ----

void PusherRun::DoNextSawAction() {
  // In the steps below, c is the stop before this call, k the one to send and p the one just left.
  // On a fresh plan c = 0, k = 1, p = 0, so nothing is post-processed. Once stop 1 has reported, c
  // = 1, k = 2, p = 1: stop 1 is post-processed and stop 2 sent.
  if (!plan_) return;
  const Settings& s = services_.settings;
  cSawBoard& plan = *plan_;
  const int c = plan.CurrPos();
  const int n = plan.NumPositions();

  // 1. Advance: past a stop only once its move completed, else the same stop goes again.
  if (c == 0) {
    if (s.BundleLoaderEdition() && state_.usingRemainingStock()) {
      state_.RemainingStockTaken();
      // Four steps from 0 make stop 4 the first one sent. With k = 4 the first-move speed is
      // passed over, and p = 3 just meets the run speed's threshold below.
      for (int i = 0; i < 4; ++i) plan.IncrementPosition();
    } else {
      plan.IncrementPosition();
    }
  } else if (c <= n && plan.Item(c).MoveCompleted) {
    plan.IncrementPosition();
  }
  const int k = plan.CurrPos();
  const int p = k - 1;

  // 3. Speeds: the first-move speed up to the first stop that is not a plain move.
  if (k == 1 && !state_.firstMoveSpeedSent()) {
    moves_.SendPusherSpeed(PusherSpeed::FirstMove);
    state_.FirstMoveSpeedSent();
  }
  // The run speed goes out with the move that follows stop p, not with the move to it. Under the
  // bundle loader stops 1 and 2 cannot trigger it, whatever their action.
  const int t = s.BundleLoaderEdition() ? 3 : 1;
  if (p >= t && p <= plan.Count() && !state_.runSpeedSent() && plan.Item(p).Action > 0) {
    moves_.SendPusherSpeed(PusherSpeed::Run);
    state_.RunSpeedSent();
  }

  // 4. The stop just finished.
  if (p >= 1 && p <= n) postProcess(p);
  // The local plan refers to the object plan_ owned, so going on after a release would read freed
  // memory.
  if (!plan_) return;  // the post-processing ended the run

  // 5. The next stop.
  if (k >= 1 && k <= n) {
    const double target = plan.Item(k).TSPosition;
    // Sent at most once per plan, ahead of the move, with a pause of 300 ms between them.
    // clampPulse sets the same flag, so whichever of the two comes first rules out the other.
    if (s.IOOption() == 1 && positions_.InClampSwitchoverZone(target) &&
        !plan.ShiftClampUnClampSent) {
      moves_.send(65, "");
      plan.ShiftClampUnClampSent = true;
      host().sleepMs(300);
    }
    moves_.SendPusherMove(target, plan.Item(k).Action, true);
    if (s.DemoMode()) ShowPositionSent(k);
  }

  // 6. The end.
  if (plan_ && plan_->OutOfParts()) EndPusherRun(false);
}

void PusherRun::postProcess(int p) {
  cSawBoard& plan = *plan_;
  cSawAction& stop = plan.Item(p);
  // The same stop comes by again when the move after it is re-sent. Marking it before the work
  // starts keeps its part from being counted or labelled twice.
  if (stop.PostProcessingDone) return;
  stop.PostProcessingDone = true;
  // A failing label, count or bin lamp is the operator's to see; it must not end the program
  // nor bring the stop round again.
  try {
    // One try covers the whole stop: if the count throws, the label and the clamp pulse after it
    // are skipped too, and the run goes on to its next move.
    const Settings& s = services_.settings;
    if (stop.Action != 0 && screen_) screen_->Plot_SawDone(p);
    if (stop.EndOfPart) {
      stop.CutMade = true;
      // BuildSawBoard sets opMode to 0. With another value the stop is still marked as cut, but no
      // bin is queued and no part counted.
      if (plan.opMode == 0) {
        if (s.TalArrayFeature() && s.AnyTalArray()) {
          calls_.binLights->QueueBinNumber(stop.TalArrayBinNumber);
        }
        CountPartCut(stop.EOPIDNum);
        if (screen_) screen_->PartCut(stop.EOPIDNum);
      }
    }
    if (stop.PrintNotUsed && calls_.printing->CurrentPrinterState() == 1) {
      calls_.printing->PrintNotBeingUsed(stop.PieceLength);
    }
    if (stop.IsPrintPos) {
      calls_.printing->PrintPartLabel(stop.PrintField(1), stop.PrintField(2), stop.PrintField(3),
                                      stop.PrintField(4), stop.BarCodeField(1),
                                      stop.BarCodeField(2), stop.PrintSpaceAvailable);
    }
    if (s.IOOption() == 1 && stop.Action == action::ClampShift && !plan.ShiftClampUnClampSent) {
      clampPulse();
    }
  } catch (const vb::Error& e) {
    services_.ShowRedMessage(e.report());
  } catch (const std::exception& e) {
    // Other exceptions are wrapped as error 5, so the operator gets them in the same form of
    // report.
    services_.ShowRedMessage(vb::Error(5, e.what()).report());
  }
}

void PusherRun::clampPulse() {
  // The same command goes out with 1 and, a second later, with 0. The flag is set last, so a send
  // that throws leaves it clear and a later clamp-shift stop tries again.
  const long cmd = services_.settings.InvertDirection(0) ? 67 : 66;
  moves_.send(cmd, "1");
  host().sleepMs(1000);
  moves_.send(cmd, "0");
  plan_->ShiftClampUnClampSent = true;
}

void PusherRun::CountPartCut(long autoIdNum) {
  // Batch and auto pusher runs keep their own counts. Other sources take the sawn pieces off the
  // part's quantity in the cut list.
  switch (runs_.runSource()) {
    case RunSource::Batch:
      calls_.workOrders->BatchPartCut();
      return;
    case RunSource::AutoPusher:
      calls_.autoPusher->APPartCut(autoIdNum);
      return;
    default:
      break;
  }
  db::Recordset* parts = board_.rows();
  const std::shared_ptr<db::Connection>& list = board_.connection();
  const cutlist::Layout* layout = board_.layout();
  if (!parts || parts->recordCount() == 0 || !list || !layout) return;
  // One stroke cuts the whole stack, so the quantity drops by the number of stacked pieces, at
  // least 1.
  const long n = state_.stackedPieces() > 1 ? state_.stackedPieces() : 1;
  // A column name cannot be a bound parameter, so it is quoted into the SQL text below, while the
  // part's number is bound.
  const std::string column = list->column("tblParts", layout->GetQuantityDBName());
  // The filter only answers whether the part is among the run's rows. It is cleared before the
  // early return so that later readers of these rows are not left with one part.
  parts->setFilter({{"AutoIDNum", db::Op::Eq, db::Value(autoIdNum)}});
  const bool inRun = !parts->eof();
  parts->clearFilter();
  if (!inRun) return;
  // The quantity as the file holds it now (the run's rows were read when the board was built and
  // may count the same part more than once); never below nothing left.
  const db::Value now = list->scalar(
      "SELECT " + db::quoteIdentifier(column) + " FROM tblParts WHERE AutoIDNum = ?",
      {db::Value(autoIdNum)});
  if (now.isNull()) return;
  // With 5 left and 2 stacked, 3 is written; with 1 left and 2 stacked, 1 - 2 = -1 becomes 0.
  const long left = std::max(0L, static_cast<long>(now.toDouble()) - n);
  // Captures locals by reference, so it must be run before this method returns.
  const auto write = [&] { cutlist::WriteRemainingQuantity(*list, *layout, autoIdNum, left); };
  if (KeptPartList* kept = board_.keptParts()) {
    kept->WriteQuantity(*list, autoIdNum, write);
  } else {
    write();
  }
}

// ---- Reports ----

void PusherRun::PusherMoveComplete() {
  // The back-up move's report is swallowed.
  if (state_.MoveCompleted()) return;
  // A defect-start move belongs to the defecting control.
  if (state_.defectingScreenActive()) {
    if (defectStartReached_) defectStartReached_();
    return;
  }
  // Reports without an active board are dropped. The rest take one of three paths: a manual run,
  // an automatic run before GO, or an automatic run after GO.
  if (!state_.boardActive()) return;
  const Settings& s = services_.settings;
  const double boardLength = positions_.PusherBoardLength();
  cSawBoard* plan = plan_.get();
  const int k = plan ? plan->CurrPos() : 0;
  const int n = plan ? plan->NumPositions() : 0;

  if (!state_.autoRunMode()) {
    // Until the board counts as loaded, a report is about the load position and not about a stop
    // of the plan. Demo mode takes the board as arrived without the check.
    if (!state_.boardLoaded()) {
      if (s.DemoMode() || moves_.AtLoadPosition(boardLength)) {
        state_.BoardLoaded();
        if (screen_) screen_->EnableLoadOut(0), screen_->SetMoveButton(true, 0);
      } else if (screen_) {
        screen_->EnableLoadOut(2), screen_->SetMoveButton(false, 5);
      }
      return;
    }
    if (k >= 1 && k <= n) {
      cSawAction& stop = plan->Item(k);
      // Must be set before DoNextSawAction is called, which would otherwise send this same stop
      // again.
      stop.MoveCompleted = true;
      switch (stop.Action) {
        case action::PlainMove:
          DoNextSawAction();
          // Returns at once because the call may have ended the run, which destroys the plan that
          // stop belongs to.
          return;
        case action::Notch:
          // Drawn at the stop's position plus the notch offset, where a saw cut is drawn at the
          // position itself.
          if (screen_) screen_->Plot_SawPos(stop.Position + s.DoubleMiterNotchOffsetIn());
          break;
        case action::SecondaryOperation:
          if (screen_) {
            screen_->Plot_SecondaryOperation0(stop.Position + s.SecondaryOperationOffsetIn());
            screen_->ShowManualOp(false, s.SecondaryOperationMessage());
          }
          break;
        default:
          if (screen_) screen_->Plot_SawPos(stop.Position);
      }
    }
    // Without a plan k and n are both 0; the test n > 0 keeps that from passing for the last stop.
    if (screen_) screen_->SetMoveButton(true, k == n && n > 0 ? 2 : 1);
    return;
  }
  if (!state_.autoRunStarted()) {
    // Before GO only the arrival at the load position matters; further reports are ignored once
    // the board is loaded.
    if (state_.boardLoaded()) return;
    if (s.DemoMode() || moves_.AtLoadPosition(boardLength)) {
      state_.BoardLoaded();
      if (screen_) screen_->EnableAutoRunLoadOut(0), screen_->EnableAutoRunGoButton(2);
    } else if (screen_) {
      screen_->EnableAutoRunLoadOut(2), screen_->EnableAutoRunGoButton(0);
    }
    return;
  }
  if (k < 1 || k > n) return;
  cSawAction& stop = plan->Item(k);
  stop.MoveCompleted = true;
  if (stop.Action == action::SawCut && screen_) screen_->Plot_SawPos(stop.Position);
  if (stop.Action == action::SecondaryOperation) {
    if (screen_) {
      screen_->Plot_SecondaryOperation0(stop.Position + s.SecondaryOperationOffsetIn());
      screen_->ShowManualOp(true, s.SecondaryOperationMessage());
    }
    // The automatic run waits here for the manual operation. The return comes before the pause
    // test, so a pause asked for meanwhile stays in force.
    return;
  }
  if (state_.autoRunPaused()) {
    // The hold ends but no move is sent. The stop is already marked completed, so the next
    // DoNextSawAction goes on to the one after it.
    state_.Resumed();
    return;
  }
  DoNextSawAction();
}

void PusherRun::EndPusherRun(bool cancelled) {
  // While the cut question stands the board stays: its answer counts the part at the stop it
  // asks about, and its asker ends the run right after.
  if (state_.cutQuestionAsked()) return;
  // The stop-all path ends the run whether or not one is under way: only a board that was on
  // the run screen gets its Run Complete or Run Cancelled.
  const bool wasActive = state_.boardActive();
  calls_.cutListRun->SetSyncAutoContinue(false);
  // This clears boardActive, so wasActive has to be read first. A second call finds no active
  // board and shows no second end message.
  ReleasePusherBoard();
  if (wasActive && screen_) screen_->RunComplete(cancelled);
}

void PusherRun::ReleasePusherBoard() {
  // A run ended before its first real cut has not had the run speed yet; sending it here keeps the
  // drive from staying at the first-move speed.
  if (!state_.runSpeedSent()) {
    moves_.SendPusherSpeed(PusherSpeed::Run);
    state_.RunSpeedSent();
  }
  stats_.reset();
  plan_.reset();
  board_.Released();
  ++boardsReleased_;
  state_.BoardReleased();
  // Called last, when the plan is gone and the board is no longer active.
  calls_.cutListRun->UpdateQuantity();
}

void PusherRun::LoadOut() {
  const double autoLoad = calls_.autoPusher->LoadPos();
  // False means the move was refused. The run is then ended as cancelled, and the message is
  // queued after that.
  if (moves_.LoadOut(positions_.PusherBoardLength(), autoLoad)) return;
  if (screen_) screen_->StopAutoGo();
  EndPusherRun(true);
  if (queueMessage_) {
    queueMessage_(
        "The Load position is greater than the High Limit.  Make sure your Stock Length + Load "
        "Offset is not greater than the upper limit of the TalaStop.");
  }
}

void PusherRun::ShowPositionSent(long index) {
  if (screen_) screen_->ShowPositionSent("Position " + std::to_string(index) + " sent.");
}

void PusherRun::PlotBoardAndEstimate() {
  if (!screen_) return;
  const Settings& s = services_.settings;
  const cBoard* board = board_.clearBoards();
  screen_->ResetPlot();
  if (board) {
    screen_->Plot_BoardLength(board->EOB());
    // Each clear span is drawn one kerf short of its end. A kerf of 0.125 at 1000 drive units per
    // inch with a units factor of 1 gives 125, so a span ending at 5000 is drawn to 4875.
    const double kerf = s.SawKerf(0) * services_.units.DriveUnitsPerInch(0) /
                        services_.units.UnitsFactor();
    for (int ib = 1; ib <= board->NumBoards(); ++ib) {
      screen_->Plot_ClearSpan(board->bstart(ib), board->bend(ib) - kerf);
    }
  }
  if (const cBoardCuts* cutsOnBoard = board_.cuts()) {
    const cBoardCuts& cuts = *cutsOnBoard;
    for (int i = 1; i <= cuts.NumSawCuts(); ++i) {
      const SawCut& c = cuts.Cut(i);
      screen_->Plot_Parts(c.CutStart, c.CutStart + c.PartLength, c.SecondaryOperation_0);
    }
  }
  // Passed to the screen even when it stays empty, so the estimate of an earlier board does not
  // remain.
  std::string text;
  if (s.BundleLoaderEdition()) {
    CutListRunApi& run = calls_.cutListRun.get();
    const long onBoard = board_.partsOnBoard();
    const double clear = board_.clearLength();
    // With 40 parts in the list, 12 in the group and 5 on this board, 35 and 7 remain. No text is
    // made when nothing remains in the list, and the test on clear also prevents a division by
    // zero.
    const long r1 = run.TotalQtyAllParts() - onBoard;
    const long r2 = run.TotalQtyCurrentGroup() - onBoard;
    if (r1 != 0 && clear != 0) {
      const double b1 = vb::Round(run.TotalLengthAllParts() / clear);
      const double b2 = vb::Round(run.TotalLengthCurrentGroup() / clear);
      text = "After this run, there will be " + std::to_string(r1) +
             " parts remaining in cut list,  " + std::to_string(r2) +
             " parts remaining in the current group.  \r\nEstimated " + vb::CStr(b1) +
             " bars needed for cut list,  " + vb::CStr(b2) + " bars needed for current group.";
    }
  }
  screen_->SetTotalEstimation(text);
}

// ---- What the run screen and the auto pusher answer ----

bool PusherRun::WaitingForSawCycle() { return screen_ && screen_->WaitingForSawCycle(); }
void PusherRun::SawComplete() {
  if (screen_) screen_->SawComplete();
}
void PusherRun::ShowActivatingLoader() {
  if (screen_) screen_->ShowActivatingLoader();
}
double PusherRun::AutoPusherTrim() { return calls_.autoPusher->GetTrim(); }
double PusherRun::AutoPusherLoadOffset() { return calls_.autoPusher->GetLoadOffset(); }
bool PusherRun::AutoPusherPrintLabels() const { return calls_.autoPusher->PrintLabels(); }

void PusherRun::ForgetBar() {
  // Both halves are needed: this value would make the next BuildSawBoard leave out the return
  // stop, and a remaining-stock flag left set would start the next plan at its fourth stop.
  positions_.setLastBarOfGrouping(false);
  state_.BarForgotten();
}

}  // namespace tsst
