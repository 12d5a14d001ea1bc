#include "config/stop_all.h"

#include <QWidget>

#include "config/services.h"
#include "platform/ui/screen.h"

namespace tsst {

void SetTopMost(const Services& services, QWidget* window, int flag) {
  if (!window) return;
  QWidget* top = window->window();
  services.WriteLog("FloatWindow:" + std::to_string(flag) + " " +
                    std::to_string(static_cast<unsigned long long>(top->winId())));
  ui::setTopMost(top, flag != 0);
}

}  // namespace tsst
