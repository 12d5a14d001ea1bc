#pragma once
// What the parts below the shell use of it: the position displays, the wait screen, the entry
// dialog, the way to the cut-list run, the home screen and the way back into start-up. The
// station implements it.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

// The shell's small modal number dialog, as a caller asks it: the prompt, whether the label
// field shows, password mode (the number field masked, what was typed handed back as text) and
// an optional check box with its caption and first value.
struct EntryRequest {
  std::string prompt;
  bool labelField = false;
  bool password = false;
  bool check = false;
  std::string checkCaption;
  bool checked = false;
};
// Its answer: the number (> 0), -1 (cancelled, or a negative number) or -2 (zero); in password
// mode 1 when a text was entered. The label field, the password text and the check box as the
// dialog closed. ended: the program ended while it stood, and nothing was answered (result 0,
// no label, no text): its caller writes, sends and changes nothing for it.
struct EntryAnswer {
  double result = -1;
  std::string label;
  std::string text;
  bool checked = false;
  bool ended = false;
};

class ShellApi : public SubsystemApi {
 public:
  // The inputs of the position displays changed (a new position, the kerf, the units): every
  // run screen's position label follows.
  virtual void RefreshPositionDisplays() = 0;
  // The wait screen: shown in front of the others; hidden with its status text cleared; its
  // status line.
  virtual void ShowWait() = 0;
  virtual void HideWait() = 0;
  virtual void SetWaitStatus(const std::string& text) = 0;
  // The wait screen shows and its status reads exactly "Homing...".
  virtual bool WaitShowsHoming() = 0;
  // Homing abandoned: the main screen in front with its "Loading... " button.
  virtual void ShowMainLoading() = 0;
  // Switches the frame's restart timer on: start-up runs again.
  virtual void ArmRestart() = 0;
  // The main screen is in incremental mode.
  virtual bool IncrementalMode() = 0;
  // The entry mode of the main and work-order screens, chosen by their mode buttons.
  virtual void SetIncrementalMode() = 0;
  virtual void SetAbsoluteMode() = 0;
  // The captions of the main screens in English or Spanish (the screens' flag pictures).
  virtual void SetEnglish() = 0;
  virtual void SetSpanish() = 0;
  // A pendant was found at start-up (its poll runs).
  virtual bool PendantPresent() = 0;
  // The laser routine: it runs (set by its first step), its next step is due (a position
  // report arrived while it runs), its next step, and its end (a stall was cleared).
  virtual bool LaserRoutineActive() = 0;
  virtual void LaserStepDue() = 0;
  virtual void LaserRoutineStep() = 0;
  virtual void StopLaserRoutine() = 0;
  // Shows a screen of the station by its name, through its Display.
  virtual void DisplayScreen(const std::string& name) = 0;
  // Hides a screen of the station by its name (nothing when it does not show).
  virtual void HideScreen(const std::string& name) = 0;
  // The home screen offers OK to home again ("Press OK to Home."); hides it (a drive error
  // covers it); the remote station asks to home the stop (true when the home screen took it).
  virtual void DisplayHomeToReHome() = 0;
  virtual void HideHome() = 0;
  virtual bool RemoteHomeRequest() = 0;
  // The exit dialog stays usable in front of an alarm screen.
  virtual void KeepExitDialogInFront() = 0;
  // The drive's line is gone: the home screen shows the drive in red with TRY AGAIN.
  virtual void DriveLost() = 0;
  // The modal entry dialog (it returns when the operator closed it).
  virtual EntryAnswer Entry(const EntryRequest& request) = 0;
  // The shared way back to the automatic cut-list run screen.
  virtual void ShowCutQueueScreen() = 0;
  // The main screen's increment value (shown beside "Increment:" in incremental mode).
  virtual void SetIncrementValue(const std::string& text) = 0;
  // The wait screen with its CANCEL and the routine's text in place of "Please Wait....", in
  // front (the setup screen's laser and break-in routines, which CANCEL ends).
  virtual void ShowWaitWithCancel(const std::string& text) = 0;
  // The setup screen's laser routine from its first step: step 0, running, the first step sent.
  virtual void StartLaserRoutine() = 0;
  // A window stands over the work and waits for the operator: a modal one (a question, a
  // keypad, the entry dialog, a message box, a file dialog, the home screen standing in front
  // for a lost device), a message in the red box or the message queue, or an alarm screen (the
  // E-stop or lost air, a stall, a drive error, lost communication, the run's motion-error,
  // lock-out and tool-safe dialogs, the index message). Nothing behind it may be pressed
  // meanwhile, the saw's red button included.
  virtual bool WindowOverWork() = 0;
};

// Before the station has put itself in its slot: nothing shows, and the entry dialog answers
// as if it had been cancelled.
class ShellStandIn : public ShellApi {
 public:
  void RefreshPositionDisplays() override {}
  void ShowWait() override {}
  void HideWait() override {}
  void SetWaitStatus(const std::string&) override {}
  bool WaitShowsHoming() override { return false; }
  void ShowMainLoading() override {}
  void ArmRestart() override {}
  bool IncrementalMode() override { return false; }
  void SetIncrementalMode() override {}
  void SetAbsoluteMode() override {}
  void SetEnglish() override {}
  void SetSpanish() override {}
  bool PendantPresent() override { return false; }
  bool LaserRoutineActive() override { return false; }
  void LaserStepDue() override {}
  void LaserRoutineStep() override {}
  void StopLaserRoutine() override {}
  void DisplayScreen(const std::string&) override {}
  void HideScreen(const std::string&) override {}
  void DisplayHomeToReHome() override {}
  void HideHome() override {}
  bool RemoteHomeRequest() override { return false; }
  void KeepExitDialogInFront() override {}
  void DriveLost() override {}
  EntryAnswer Entry(const EntryRequest&) override { return {}; }
  void ShowCutQueueScreen() override {}
  void SetIncrementValue(const std::string&) override {}
  void ShowWaitWithCancel(const std::string&) override {}
  void StartLaserRoutine() override {}
  bool WindowOverWork() override { return false; }
};

}  // namespace tsst
