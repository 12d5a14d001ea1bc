#pragma once
// Which runs are under way, as typed state, and the one stop-all path.
//
// A run is a way of producing cuts (or a station phase with its own handling of the drive's
// reports) that is under way while its screen is up. Each run says when it is: built runs follow
// their own screen explicitly (follow()), the placeholders of runs not built yet follow theirs.
// The drive's report handling and the lamps route by this state; nothing asks which screen is
// visible. A new run adds itself here; the drive link never changes for it.
#include <QObject>
#include <array>
#include <cstddef>

#include "config/api/subsystem_api.h"
#include "config/run_source.h"

namespace tsst {

namespace ui {
class Screen;
}

class PusherRunApi;
class WorkOrdersApi;

enum class Run : int {
  Home,        // the home screen: start-up or the home request
  DriveInit,   // the drive initialisation screen
  Main,        // the main positioning screen
  WorkOrder,   // the work-order screen
  Batch,       // the batch-parts screen
  CutListRun,  // the automatic cut-list run
  Optimize,    // the optimise screen of the cut-list run
  AutoPusher,  // the auto-pusher (bar program) screen
  PusherRun,   // the pusher board run
  // Screens under which the cut-list run's synchronisation waits.
  CutListSettings,  // the cut-list settings
  PartGroupings,    // the part groupings list
  Count
};

class Runs : public QObject {
  Q_OBJECT
 public:
  Runs(Slot<PusherRunApi>& pusher, Slot<WorkOrdersApi>& workOrders);

  bool active(Run run) const { return active_[index(run)]; }
  void enter(Run run) { set(run, true); }
  void leave(Run run) { set(run, false); }
  // The run is under way exactly while the screen shows.
  void follow(ui::Screen& screen, Run run);

  // Every run screen calls it when it is displayed and every stop path calls it. It ends the
  // pusher run and the work-order run; it sends nothing to the drive, so a move under way goes
  // on. It may wait for the operator (the pusher run's "Cancel Run" question): a caller checks
  // programEnding() after it and, once the program is ending, takes no next step. Once the
  // program is ending it does nothing.
  void CancelAllRuns();

  // Where the boards of pusher mode come from. The screen that starts a way of producing cuts
  // sets it (the main screen's buttons, the batch and auto-pusher LOAD, the cut-list screen, the
  // home screen, leaving pusher mode); the run, its screens and the labels read it.
  RunSource runSource() const { return runSource_; }
  void setRunSource(RunSource source);

 signals:
  void changed(Run run, bool active);
  void runSourceChanged(RunSource source);

 private:
  static std::size_t index(Run r) { return static_cast<std::size_t>(r); }
  void set(Run run, bool on);
  Slot<PusherRunApi>& pusher_;
  Slot<WorkOrdersApi>& workOrders_;
  std::array<bool, static_cast<std::size_t>(Run::Count)> active_{};
  RunSource runSource_ = RunSource::CutList;
};

}  // namespace tsst
