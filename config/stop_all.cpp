#include "config/stop_all.h"

#include <QWidget>

#include "config/runtime_folders.h"
#include "platform/ui/screen.h"

namespace tsst {

StopAllLinks& stopAllLinks() {
  static StopAllLinks l;
  return l;
}

std::vector<std::string>& placeholderCalls() {
  static std::vector<std::string> calls;
  return calls;
}

void CancelAllRuns() {
  auto& l = stopAllLinks();
  auto& rec = placeholderCalls();
  // Hold the auto run first: the next step may wait for the operator, and a move-complete
  // report arriving meanwhile must not carry the run on.
  if (l.SetAutoRunPaused)
    l.SetAutoRunPaused(true);
  else
    rec.push_back("SetAutoRunPaused(True)");
  if (l.ConfirmCutAfterCancel)
    l.ConfirmCutAfterCancel();
  else
    rec.push_back("ConfirmCutAfterCancel");
  if (l.EndPusherRun)
    l.EndPusherRun(true);
  else
    rec.push_back("EndPusherRun(True)");
  if (l.workOrderCancel)
    l.workOrderCancel();
  else
    rec.push_back("frmWorkOrder.cmdCancel_Click");
}

void SetTopMost(QWidget* window, int flag) {
  if (!window) return;
  QWidget* top = window->window();
  WriteLog("FloatWindow:" + std::to_string(flag) + " " +
           std::to_string(static_cast<unsigned long long>(top->winId())));
  ui::setTopMost(top, flag != 0);
}

}  // namespace tsst
