#include "config/stop_all.h"

#include <QWidget>

#include "app/api/station_apis.h"
#include "config/services.h"
#include "platform/ui/screen.h"

namespace tsst {

void CancelAllRuns(StationApis& apis) {
  // Hold the auto run first: the next step may wait for the operator, and a move-complete
  // report arriving meanwhile must not carry the run on.
  apis.pusher->SetAutoRunPaused(true);
  apis.pusher->ConfirmCutAfterCancel();
  apis.pusher->EndPusherRun(true);
  apis.workOrders->Cancel();
}

void SetTopMost(const Services& services, QWidget* window, int flag) {
  if (!window) return;
  QWidget* top = window->window();
  services.WriteLog("FloatWindow:" + std::to_string(flag) + " " +
                    std::to_string(static_cast<unsigned long long>(top->winId())));
  ui::setTopMost(top, flag != 0);
}

}  // namespace tsst
