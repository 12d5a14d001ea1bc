#pragma once
// CancelAllRuns: the one stop-all path. Every run screen calls it when it is displayed and
// every stop path calls it. It ends the pusher run and the work-order run; it sends nothing to
// the drive, so a move under way goes on.
// SetTopMost: keeps a window above every other window, or releases it.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tsst {

void CancelAllRuns();
// flag not 0: on top of all windows; 0: released. Place and size stay as they are.
void SetTopMost(QWidget* window, int flag);

// The steps of CancelAllRuns, installed by the parts that own them. A step that is left
// empty is a PLACEHOLDER: its call is written to placeholderCalls() instead.
struct StopAllLinks {
  std::function<void(bool)> SetAutoRunPaused;      // pusher run: hold the auto run
  std::function<void()> ConfirmCutAfterCancel;     // pusher run: ask whether the cut was made
  std::function<void(bool)> EndPusherRun;          // pusher run: end it (cancelled)
  std::function<void()> workOrderCancel;           // frmWorkOrder.cmdCancel_Click
};
StopAllLinks& stopAllLinks();

// Calls made to PLACEHOLDERS of parts not built yet ("EndPusherRun(True)"), oldest first.
std::vector<std::string>& placeholderCalls();

}  // namespace tsst
