#include "config/stop_all.h"

#include <QWidget>

#include "config/services.h"
#include "platform/ui/screen.h"

namespace tsst {

void SetTopMost(const Services& services, QWidget* window, int flag) {
  if (!window) return;
  QWidget* top = window->window();
  // The window system's id as it stands (0 before the window is first shown): asking for it
  // would make the window, and the frame's with it, ahead of their showing.
  services.WriteLog("FloatWindow:" + std::to_string(flag) + " " +
                    std::to_string(static_cast<unsigned long long>(top->internalWinId())));
  ui::setTopMost(top, flag != 0);
}

}  // namespace tsst
