#pragma once
// CancelAllRuns: the one stop-all path. Every run screen calls it when it is displayed and
// every stop path calls it. It ends the pusher run and the work-order run; it sends nothing to
// the drive, so a move under way goes on.
// SetTopMost: keeps a window above every other window, or releases it.

class QWidget;

namespace tsst {

class Services;
struct StationApis;

void CancelAllRuns(StationApis& apis);
// flag not 0: on top of all windows; 0: released. Place and size stay as they are.
void SetTopMost(const Services& services, QWidget* window, int flag);

}  // namespace tsst
