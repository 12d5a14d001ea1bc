#include "pusher/pusher_run.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "cutlist/parts_list.h"
#include "platform/host/host.h"
#include "platform/vb/vb.h"

namespace tsst {

PusherRun::PusherRun(Services& services, Runs& runs, PusherModeState& state,
                     PusherRunCalls calls, std::function<void(const std::string&)> queueMessage)
    : services_(services),
      runs_(runs),
      state_(state),
      calls_(calls),
      queueMessage_(std::move(queueMessage)),
      positions_(services, runs, calls.printing, calls.inkJet, calls.binLights),
      moves_(services, runs, state, calls.drive, calls.inkJet, calls.printing, screen_) {}

// ---- Building the plan ----

void PusherRun::BuildSawBoard() {
  const Settings& s = services_.settings;
  auto plan = std::make_unique<cSawBoard>();
  plan->opMode = 0;
  plan->TotalBoardLength = positions_.PusherBoardLength();
  const cBoard* board = state_.CurrentBoard.get();
  if (board && board->NumBoards() > 0) plan->MaximumPosition = board->bend(board->NumBoards());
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
    for (int f = 1; f <= 4; ++f) {
      a->PrintField(f) = row.PrintField[f - 1];
      a->EOPPrintField(f) = row.EOPPrintField[f - 1];
    }
    a->BarCodeField(1) = row.BarCode1;
    a->BarCodeField(2) = row.BarCode2;
    a->CutMade = false;
    // Without a start trim the board's leading end is not cut: the first cut is a plain move.
    if (!s.BundleLoaderEdition() && noTrim && a->Action == action::SawCut) {
      a->Action = action::PlainMove;
      noTrim = false;
    }
    plan->Add(a);
  }
  state_.OmitReturnToLowLimit =
      s.BundleLoaderEdition() && runs_.runSource() == RunSource::CutList &&
      positions_.LastBarOfGrouping();
  if (s.BundleLoaderEdition() && !state_.OmitReturnToLowLimit) {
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
  stats->setClearLength(state_.BoardClearLength);
  stats->setLengthPartsCut(state_.BoardPartsCutLength);
  stats->Compute();
  state_.CurrentBoardStats = std::move(stats);
  plan->ArePocketHoles = false;
  state_.CurrentSawBoard = std::move(plan);
}

// ---- Stepping ----

void PusherRun::DoNextSawAction() {
  if (!state_.CurrentSawBoard) return;
  const Settings& s = services_.settings;
  cSawBoard& plan = *state_.CurrentSawBoard;
  const int c = plan.CurrPos();
  const int n = plan.NumPositions();

  // 1. Advance: past a stop only once its move completed, else the same stop goes again.
  if (c == 0) {
    if (s.BundleLoaderEdition() && state_.UsingRemainingStock) {
      state_.UsingRemainingStock = false;
      state_.RunSpeedSent = false;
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
  if (k == 1 && !state_.FirstMoveSpeedSent) {
    moves_.SendPusherSpeed(PusherSpeed::FirstMove);
    state_.FirstMoveSpeedSent = true;
  }
  const int t = s.BundleLoaderEdition() ? 3 : 1;
  if (p >= t && p <= plan.Count() && !state_.RunSpeedSent && plan.Item(p).Action > 0) {
    moves_.SendPusherSpeed(PusherSpeed::Run);
    state_.RunSpeedSent = true;
  }

  // 4. The stop just finished.
  if (p >= 1 && p <= n) postProcess(p);
  if (!state_.CurrentSawBoard) return;  // the post-processing ended the run

  // 5. The next stop.
  if (k >= 1 && k <= n) {
    const double target = plan.Item(k).TSPosition;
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
  if (state_.CurrentSawBoard && state_.CurrentSawBoard->OutOfParts()) EndPusherRun(false);
}

void PusherRun::postProcess(int p) {
  cSawBoard& plan = *state_.CurrentSawBoard;
  cSawAction& stop = plan.Item(p);
  if (stop.PostProcessingDone) return;
  stop.PostProcessingDone = true;
  // A failing label, count or bin lamp is the operator's to see; it must not end the program
  // nor bring the stop round again.
  try {
    const Settings& s = services_.settings;
    if (stop.Action != 0 && screen_) screen_->Plot_SawDone(p);
    if (stop.EndOfPart) {
      stop.CutMade = true;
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
    services_.ShowRedMessage(vb::Error(5, e.what()).report());
  }
}

void PusherRun::clampPulse() {
  const long cmd = services_.settings.InvertDirection(0) ? 67 : 66;
  moves_.send(cmd, "1");
  host().sleepMs(1000);
  moves_.send(cmd, "0");
  state_.CurrentSawBoard->ShiftClampUnClampSent = true;
}

void PusherRun::CountPartCut(long autoIdNum) {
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
  db::Recordset* parts = state_.PusherPartsRecordset.get();
  if (!parts || parts->recordCount() == 0 || !state_.PusherConnection || !state_.PusherLayout) {
    return;
  }
  const long n = state_.StackedPieces > 1 ? state_.StackedPieces : 1;
  const std::string column =
      state_.PusherConnection->column("tblParts", state_.PusherLayout->GetQuantityDBName());
  parts->setFilter({{"AutoIDNum", db::Op::Eq, db::Value(autoIdNum)}});
  const bool inRun = !parts->eof();
  parts->clearFilter();
  if (!inRun) return;
  // The quantity as the file holds it now (the run's rows were read when the board was built and
  // may count the same part more than once); never below nothing left.
  const db::Value now = state_.PusherConnection->scalar(
      "SELECT " + db::quoteIdentifier(column) + " FROM tblParts WHERE AutoIDNum = ?",
      {db::Value(autoIdNum)});
  if (now.isNull()) return;
  const long left = std::max(0L, static_cast<long>(now.toDouble()) - n);
  cutlist::WriteRemainingQuantity(*state_.PusherConnection, *state_.PusherLayout, autoIdNum, left);
}

// ---- Reports ----

void PusherRun::PusherMoveComplete() {
  state_.PositioningMoveSent = false;
  if (state_.BackUpMovePending) {
    state_.BackUpMovePending = false;
    return;
  }
  // A defect-start move belongs to the defecting control.
  if (state_.DefectingScreenActive) {
    if (defectStartReached_) defectStartReached_();
    return;
  }
  if (!state_.PusherBoardActive) return;
  const Settings& s = services_.settings;
  const double boardLength = positions_.PusherBoardLength();
  cSawBoard* plan = state_.CurrentSawBoard.get();
  const int k = plan ? plan->CurrPos() : 0;
  const int n = plan ? plan->NumPositions() : 0;

  if (!state_.PusherAutoRunMode) {
    if (!state_.PusherBoardLoaded) {
      if (s.DemoMode() || moves_.AtLoadPosition(boardLength)) {
        state_.PusherBoardLoaded = true;
        if (screen_) screen_->EnableLoadOut(0), screen_->SetMoveButton(true, 0);
      } else if (screen_) {
        screen_->EnableLoadOut(2), screen_->SetMoveButton(false, 5);
      }
      return;
    }
    if (k >= 1 && k <= n) {
      cSawAction& stop = plan->Item(k);
      stop.MoveCompleted = true;
      switch (stop.Action) {
        case action::PlainMove:
          DoNextSawAction();
          return;
        case action::Notch:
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
    if (screen_) screen_->SetMoveButton(true, k == n && n > 0 ? 2 : 1);
    return;
  }
  if (!state_.AutoRunStarted) {
    if (state_.PusherBoardLoaded) return;
    if (s.DemoMode() || moves_.AtLoadPosition(boardLength)) {
      state_.PusherBoardLoaded = true;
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
    return;
  }
  if (state_.AutoRunPaused) {
    state_.AutoRunPaused = false;
    return;
  }
  DoNextSawAction();
}

void PusherRun::EndPusherRun(bool cancelled) {
  // The stop-all path ends the run whether or not one is under way: only a board that was on
  // the run screen gets its Run Complete or Run Cancelled.
  const bool wasActive = state_.PusherBoardActive;
  calls_.cutListRun->SetSyncAutoContinue(false);
  ReleasePusherBoard();
  if (wasActive && screen_) screen_->RunComplete(cancelled);
}

void PusherRun::ReleasePusherBoard() {
  if (!state_.RunSpeedSent) {
    moves_.SendPusherSpeed(PusherSpeed::Run);
    state_.RunSpeedSent = true;
  }
  state_.StackedPieces = 1;
  state_.CurrentBoardStats.reset();
  state_.CurrentSawBoard.reset();
  state_.CurrentBoardCuts.reset();
  state_.CurrentBoard.reset();
  state_.PusherPartsRecordset.reset();
  state_.PusherConnection.reset();
  state_.PusherBoardActive = false;
  state_.AutoRunPaused = false;
  state_.PositioningMoveSent = false;
  calls_.cutListRun->UpdateQuantity();
}

void PusherRun::LoadOut() {
  const double autoLoad = calls_.autoPusher->LoadPos();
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
  const cBoard* board = state_.CurrentBoard.get();
  screen_->ResetPlot();
  if (board) {
    screen_->Plot_BoardLength(board->EOB());
    const double kerf = s.SawKerf(0) * services_.units.DriveUnitsPerInch(0) /
                        services_.units.UnitsFactor();
    for (int ib = 1; ib <= board->NumBoards(); ++ib) {
      screen_->Plot_ClearSpan(board->bstart(ib), board->bend(ib) - kerf);
    }
  }
  if (state_.CurrentBoardCuts) {
    const cBoardCuts& cuts = *state_.CurrentBoardCuts;
    for (int i = 1; i <= cuts.NumSawCuts(); ++i) {
      const SawCut& c = cuts.Cut(i);
      screen_->Plot_Parts(c.CutStart, c.CutStart + c.PartLength, c.SecondaryOperation_0);
    }
  }
  std::string text;
  if (s.BundleLoaderEdition()) {
    CutListRunApi& run = calls_.cutListRun.get();
    const long r1 = run.TotalQtyAllParts() - state_.PartsOnBoard;
    const long r2 = run.TotalQtyCurrentGroup() - state_.PartsOnBoard;
    if (r1 != 0 && state_.EstimateClearLength != 0) {
      const double b1 = vb::Round(run.TotalLengthAllParts() / state_.EstimateClearLength);
      const double b2 = vb::Round(run.TotalLengthCurrentGroup() / state_.EstimateClearLength);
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

}  // namespace tsst
