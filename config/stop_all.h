#pragma once
// SetTopMost: keeps a window above every other window, or releases it.

class QWidget;

namespace tsst {

class Services;

// flag not 0: on top of all windows; 0: released. Place and size stay as they are.
void SetTopMost(const Services& services, QWidget* window, int flag);

}  // namespace tsst
