#pragma once
// The on-target lamps of the run screens, the remote station's status and the cut-list grid
// lock, set from DriveOnTarget after each "O0" or "O1" report.
namespace tsst {

void UpdateOnTargetLamps();

}  // namespace tsst
