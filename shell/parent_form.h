#pragma once
// The station's frame window and its start-up sequence. The frame's load arms tmrRestart;
// its tick runs StartUp, which brings the station up in a fixed order. Every later way back
// into StartUp (TRY AGAIN, air returning, a new drive program, ...) switches tmrRestart on
// again, and the run begins 2500 ms later.
#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/ui/frame.h"
#include "shell/pendant.h"

namespace tsst {

class Station;

// "Standard PC Positioning Software v7.16.08" and the custom editions' captions.
std::string MainCaption(int major, int minor, int revision, bool bundleLoaderEdition,
                        bool brightclipEdition);

class ParentForm : public ui::MdiFrame {
  Q_OBJECT
 public:
  explicit ParentForm(Station& station);
  ~ParentForm() override;

  Timer tmrRestart{100};
  Timer tmrJoystick{50};  // the pendant poll
  Timer tmrLaser{3000};   // the laser routine

  // The frame's load: arms the first start-up run.
  void MDIForm_Load();
  void SetFeaturesForCurrentBuild();
  // Brings the station up. A call while a run is in progress does nothing: the restart timer
  // that asked for it stays armed and starts the next run once this one has ended.
  void StartUp();
  bool startUpRunning() const { return inStartUp_; }

  // The screen set and the frame's placement (start-up steps).
  void LoadAllForms();
  void HideAllForms();
  void LoadWindowPlacement();
  // Fits the visible screens to the frame once start-up has completed.
  void MDIForm_Resize();
  // Start-up ran to its end: the frame's resize fits the screens from then on. Written by the
  // start-up run (and its device connection) only.
  bool StartUpComplete() const { return startUpComplete_; }
  void completeStartUp() { startUpComplete_ = true; }
  // A pendant answered at start-up (never set back).
  bool JoystickPresent() const { return joystickPresent_; }
  // The enabled screens ("1" and six "1"/"0" flags) as the placement load read them.
  const std::string& ScreenOptions() const { return screenOptions_; }
  // The software options screen chose the enabled screens (already stored as "Option3"): they
  // take effect at once, except in the editions whose screens are fixed.
  void ApplyScreenOptions(const std::string& options);
  // The folder of the batch part files.
  const std::string& BatchPartsFolder() const { return batchPartsFolder_; }
  // Tests: the frame as a start-up left it.
  void setStartUpCompleteForTests(bool on) { startUpComplete_ = on; }
  void setScreenOptionsForTests(const std::string& options) { screenOptions_ = options; }
  void setJoystickPresentForTests(bool on) { joystickPresent_ = on; }
  // The pendant poll (tmrJoystick) and the laser routine (tmrLaser).
  Pendant& pendant() { return *pendant_; }
  // The close by the system (a stop request, the session's end): the frame closes without the
  // exit dialog, saving what its close saves, and the program ends, also when the close stopped
  // short of its last step.
  void CloseForTheSystem();

 protected:
  void QueryUnload(bool& cancel, int unloadMode) override;
  void Form_Unload(bool& cancel) override;
  void Form_Resize() override { MDIForm_Resize(); }

 private:
  void tmrRestart_Timer();
  void runStartUp();
  void showStartUpError(int number, const std::string& source, const std::string& description);
  Station& station_;
  std::unique_ptr<Pendant> pendant_;
  bool inStartUp_ = false;
  bool startUpComplete_ = false;
  bool joystickPresent_ = false;
  // The frame took its stored placement (or wrote a valid one back): its close saves it.
  bool placementLoaded_ = false;
  // The close reached its last step, the program's end.
  bool unloaded_ = false;
  std::string defaultScreenOptions_ = "1101101";
  std::string screenOptions_;
  std::string batchPartsFolder_ = "C:\\Batch Parts";
};

}  // namespace tsst
