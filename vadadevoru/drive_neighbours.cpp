/*
 * Builds the table of functions that the drive report handlers call, and holds its one shared
 * instance. A typical default notes the call in the record, then looks up its screen and forwards
 * to it if there is one. The lookup runs anew on each call, so nothing here keeps a screen
 * pointer. Recording is part of the default itself, so an entry that is replaced no longer
 * records.
 */
#include "vadadevoru/drive_neighbours.h"

#include "platform/vb/vb.h"
#include "shell/placeholders.h"
#include "shell/station.h"
#include "vadadevoru/drive_link.h"

namespace tsst {

namespace {

template <class T>
T* stationScreen(const char* name) {
  Station* st = currentStation();
  return st ? st->screens().get<T>(name) : nullptr;
}

DriveNeighbours makeDefaults() {
  DriveNeighbours n;
  // Looks the table up when called, not while it is being built: n is a local that is returned,
  // and the static table is not ready until makeDefaults ends.
  auto rec = [](std::string what) { driveNeighbours().calls.push_back(std::move(what)); };
  n.RefreshPositionDisplays = [rec] { rec("RefreshPositionDisplays"); };
  n.RemoteSend = [rec](const std::string& text) {
    rec("frmRemote.Send:" + text);
    if (auto* r = stationScreen<frmRemote>("frmRemote")) r->Send(text);
  };
  n.PusherMoveComplete = [rec] { rec("PusherMoveComplete"); };
  n.WorkOrderAutoGo = [rec] {
    rec("frmWorkOrder.AutoGo");
    if (auto* w = stationScreen<frmWorkOrder>("frmWorkOrder")) w->AutoGo();
  };
  n.WorkOrderAutoMove = [rec] {
    rec("frmWorkOrder.AutoMove");
    if (auto* w = stationScreen<frmWorkOrder>("frmWorkOrder")) w->AutoMove();
  };
  n.PusherSawComplete = [rec] {
    rec("frmPusherBoardRun.cmdSawComplete_Click");
    if (auto* p = stationScreen<frmPusherBoardRun>("frmPusherBoardRun")) p->cmdSawComplete_Click();
  };
  n.OptimizePartCut = [rec] {
    rec("frmOptimize.cmdPartCut_Click");
    if (auto* o = stationScreen<frmOptimize>("frmOptimize")) o->cmdPartCut_Click();
  };
  n.CutListEnableGrid = [rec] {
    rec("frmMainCQ.EnableGrid");
    if (auto* c = stationScreen<frmMainCQ>("frmMainCQ")) c->EnableGrid();
  };
  n.CutListTemporaryDisableGrid = [rec] {
    rec("frmMainCQ.TemporaryDisableGrid");
    if (auto* c = stationScreen<frmMainCQ>("frmMainCQ")) c->TemporaryDisableGrid();
  };
  n.CutListPushoutDone = [rec] {
    rec("frmMainCQ.PushoutDone");
    if (auto* c = stationScreen<frmMainCQ>("frmMainCQ")) c->PushoutDone();
  };
  n.CutListLoaderHasDroppedABar = [rec] {
    rec("frmMainCQ.LoaderHasDroppedABar");
    if (auto* c = stationScreen<frmMainCQ>("frmMainCQ")) c->LoaderHasDroppedABar();
  };
  n.StartUpReport = [rec](const std::string& code, double value, const std::string& text) {
    // Text wins over the number: IO with 1 and no text gives "StartUpReport:IO:1", while a report
    // with text leaves its value out.
    rec("StartUpReport:" + code + ":" + (text.empty() ? vb::CStr(value) : text));
  };
  n.FaultReport = [rec](const std::string& code, const std::string& text) {
    rec("FaultReport:" + code + (text.empty() ? "" : ":" + text));
  };
  n.ParseMicroLynxReply = [rec] {
    // Takes its one character, so that the receive path still drains the port.
    auto& port = DrivePort();
    if (!port.portOpen() || port.inBufferCount() == 0) return;
    // With an input length of 0 input() returns the whole buffer, so the record is cut to one
    // character.
    const std::string c = port.input().substr(0, 1);
    rec("ParseMicroLynxReply:" + c);
  };
  n.InkJetPortInUse = [] { return 0; };
  return n;
}

}  // namespace

DriveNeighbours& driveNeighbours() {
  static DriveNeighbours n = makeDefaults();
  return n;
}

// Assigns into the same object, so references to the table stay valid while installed functions
// and recorded calls go.
void ResetDriveNeighbours() { driveNeighbours() = makeDefaults(); }

}  // namespace tsst
