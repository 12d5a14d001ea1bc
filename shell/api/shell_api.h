#pragma once
// What the parts below the shell use of it: the position displays, the wait screen, the screens'
// visibility and the way back into start-up. The station implements it.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class ShellApi : public SubsystemApi {
 public:
  // Rewrites every position label from the drive's last reported position.
  virtual void RefreshPositionDisplays() { note("RefreshPositionDisplays"); }
  // Whether a screen of the station is loaded / shown (false for an unknown name).
  virtual bool ScreenLoaded(const std::string& name) {
    note("ScreenLoaded(" + name + ")");
    return false;
  }
  virtual bool ScreenVisible(const std::string& name) {
    note("ScreenVisible(" + name + ")");
    return false;
  }
  // The wait screen: shown in front of the others; hidden with its status text cleared.
  virtual void ShowWait() { note("frmWait.Display"); }
  virtual void HideWait() { note("frmWait.Hide"); }
  // The wait screen shows and its status reads exactly "Homing...".
  virtual bool WaitShowsHoming() { return false; }
  // Homing abandoned: the main screen in front with its "Loading... " button.
  virtual void ShowMainLoading() { note("ShowMainLoading"); }
  // Switches the frame's restart timer on: start-up runs again.
  virtual void ArmRestart() { note("ArmRestart"); }
  // The main screen is in incremental mode.
  virtual bool IncrementalMode() { return false; }
  // The entry mode of the main and work-order screens, chosen by their mode buttons.
  virtual void SetIncrementalMode() { note("SetIncrementalMode"); }
  virtual void SetAbsoluteMode() { note("SetAbsoluteMode"); }
  // The captions of the main screens in English or Spanish (the screens' flag pictures).
  virtual void SetEnglish() { note("SetEnglish"); }
  virtual void SetSpanish() { note("SetSpanish"); }
  // The laser routine's next step is due (a position report arrived while it runs).
  virtual void LaserStepDue() { note("tmrLaser.Enabled = True"); }
  // The laser routine's next step (the setup screen's "Run Laser Routine" sends the first).
  virtual void LaserRoutineStep() { note("LaserRoutineStep"); }
  // Shows a screen of the station by its name, through its Display.
  virtual void DisplayScreen(const std::string& name) { note(name + ".Display"); }
  // The home screen offers OK to home again ("Press OK to Home.").
  virtual void DisplayHomeToReHome() { note("frmHome.DisplayToReHome"); }
  // The remote station asks to home the stop.
  virtual void RemoteHomeRequest() { note("frmHome.RemoteHomeRequest"); }
};

}  // namespace tsst
