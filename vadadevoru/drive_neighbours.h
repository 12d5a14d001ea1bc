#pragma once
// PLACEHOLDERS for what the drive report handlers call in parts of the station that are not
// built yet: the position displays, the remote station, the pusher run, the work order, the
// optimise screen, the cut-list run screen, the drive's start-up and set-up reports, its fault
// reports and the MicroLynx parser. Each entry is a function that the part installs when it
// arrives; until then the default records the call (name and value) in calls and, where the
// station already holds a placeholder screen with that member, calls it there.
#include <functional>
#include <string>
#include <vector>

namespace tsst {

struct DriveNeighbours {
  // Every call that reached a default placeholder, in order: "RefreshPositionDisplays",
  // "frmRemote.Send:G=1.000\r\n", "StartUpReport:IO:1", "FaultReport:RA:12" and so on.
  std::vector<std::string> calls;

  // Rewrites every position label from CurrentPositionCounts.
  std::function<void()> RefreshPositionDisplays;
  // frmRemote.Send: the text goes to the remote station (the caller adds CR LF).
  std::function<void(const std::string& text)> RemoteSend;
  // The pusher and defecting runs' move-complete handling.
  std::function<void()> PusherMoveComplete;
  // frmWorkOrder.AutoGo and frmWorkOrder.AutoMove.
  std::function<void()> WorkOrderAutoGo;
  std::function<void()> WorkOrderAutoMove;
  // frmPusherBoardRun.cmdSawComplete_Click and frmOptimize.cmdPartCut_Click.
  std::function<void()> PusherSawComplete;
  std::function<void()> OptimizePartCut;
  // frmMainCQ.EnableGrid, TemporaryDisableGrid, PushoutDone and LoaderHasDroppedABar.
  std::function<void()> CutListEnableGrid;
  std::function<void()> CutListTemporaryDisableGrid;
  std::function<void()> CutListPushoutDone;
  std::function<void()> CutListLoaderHasDroppedABar;
  // The drive's start-up and set-up reports: C1 (coupler count), IO (I/O option), FL (option
  // letters in text), HL, LL, FA (set-up values in counts), RV (version), ES, T5, T6, X9 and the
  // factory banner (code "Copyright", the whole line in text). value is the value read as the
  // report table says; 0 for the codes without one.
  std::function<void(const std::string& code, double value, const std::string& text)>
      StartUpReport;
  // The drive's fault reports: U9, M9, LO, F1 to F5, ME, and RA with the ten characters after
  // the code in text.
  std::function<void(const std::string& code, const std::string& text)> FaultReport;
  // The MicroLynx report parser (takes at most one character from the drive port per call).
  std::function<void()> ParseMicroLynxReply;
  // The ink-jet printer's port when the printer settings select the ink-jet printer, else 0.
  std::function<int()> InkJetPortInUse;
};

DriveNeighbours& driveNeighbours();
// Back to the recording defaults with an empty record (tests).
void ResetDriveNeighbours();

}  // namespace tsst
