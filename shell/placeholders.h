#pragma once
// PLACEHOLDERS for the screens of subsystems that are not built yet. Each carries the name of
// the screen it stands for, the controls and members other screens use of it, and the least
// behaviour the shell needs (a Display that shows it in the frame, the run flags it sets).
// Each is replaced, by name, when its subsystem arrives (ScreenSet::install).
#include <QStringList>

#include "platform/host/host.h"
#include "platform/ui/screen.h"

namespace tsst {

class Station;

// PLACEHOLDER base: a screen with the named controls (hidden, unplaced) and a Display that
// shows it at the standard place in the frame.
class PlaceholderScreen : public ui::Screen {
  Q_OBJECT
 public:
  PlaceholderScreen(Station& station, const QString& name, const QStringList& controls = {},
                    Kind kind = Kind::Child);
  virtual void Display();

 protected:
  Station& station_;
};

// PLACEHOLDER: home screen (device buttons, TRY AGAIN, OK to home).
class frmHome : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmHome(Station& s);
  void Display() override;
  void DisplayToReHome();
  void Command1_Click();
  void cmdTryAgain_Click();
  void cmdInkJet_Click();
  void tmrAirCheck_Timer();
  Timer tmrAirCheck{200};

 private:
  void ShowInFrontOfRuns();
};

// PLACEHOLDER: main positioning screen.
class frmMain : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmMain(Station& s);
};

// PLACEHOLDER: automatic cut-list run screen.
class frmMainCQ : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmMainCQ(Station& s);
  void DisplayForm();
  void Display() override { DisplayForm(); }
  void OpenSingleCutlistFileIfClosed() {}
  void ResetMoveArray() {}
  void EnableGrid() {}
  void TemporaryDisableGrid() {}
  void LoaderHasDroppedABar() {}
  void PushoutDone() {}
  void SetRemainingLength() {}
  Timer tmrGrid{5000};
};

// PLACEHOLDER: exit dialog (a window of its own, centred on the desktop).
class frmExit : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmExit(Station& s);
  void Display() override;
};

// PLACEHOLDER: tablet-mode notice.
class frmTabletMode : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmTabletMode(Station& s);
};

// PLACEHOLDER: manual saw control.
class frmSawCycle : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmSawCycle(Station& s);
  bool SawCycleArmed = false;
  bool SawCycleEnabled = false;
};

// PLACEHOLDER: preset pages 1 to 4.
class frmPresets : public PlaceholderScreen {
  Q_OBJECT
 public:
  frmPresets(Station& s, int page);
  int page() const { return page_; }

 private:
  int page_;
};

// PLACEHOLDER: offset presets screen.
class frmNewOffsets : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmNewOffsets(Station& s);
  void ResetOffsetToZero();
  bool noOffset = false;
};

// PLACEHOLDER: formula presets screen.
class frmImages : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmImages(Station& s);
  Timer Timer1{4000};
};

// PLACEHOLDER: work-order screen.
class frmWorkOrder : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmWorkOrder(Station& s);
  void cmdCancel_Click();
  void AutoGo() {}
  void AutoMove() {}
  void ReSend() {}
};

// PLACEHOLDER: batch parts screen.
class frmBatchScreen : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmBatchScreen(Station& s);
};

// PLACEHOLDER: auto pusher screen.
class frmAutoPusher : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmAutoPusher(Station& s);
  double GetTrim() const;
  double GetLoadOffset() const;
};

// PLACEHOLDER: pusher run screen.
class frmPusherBoardRun : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmPusherBoardRun(Station& s);
  void cmdSawComplete_Click() {}
};

// PLACEHOLDER: optimise screen.
class frmOptimize : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmOptimize(Station& s);
  void cmdPartCut_Click() {}
};

// PLACEHOLDER: setup screen.
class frmSetup : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmSetup(Station& s);
  bool blnFromCQ = false;
  void cmdErrorCorrection_Click() {}
  void SaveMDChanges() {}
};

// PLACEHOLDER: remote operator station link.
class frmRemote : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmRemote(Station& s);
  bool Connect() { return false; }
  bool Send(const std::string&) { return false; }
  void SendStatus(int) {}
};

// PLACEHOLDER: ink-jet printer link.
class frmEvolutionPrinter : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmEvolutionPrinter(Station& s);
  bool StartUp() { return false; }
  long FindEvo() { return 0; }
};

// PLACEHOLDER: bin-light arrays.
class frmTalArray : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmTalArray(Station& s);
  bool Initialize1() { return false; }
  bool Initialize2() { return false; }
};

// PLACEHOLDER: defect-marking button board link.
class frmDefectingBR : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmDefectingBR(Station& s);
  bool OpenComm() { return false; }
};

// The screens the shell knows by name, in the order the station creates them.
QStringList allScreenNames();

}  // namespace tsst
