#pragma once
// The shell's own screens that other parts of the station call. They carry the controls and
// behaviour built so far; each grows into its whole screen in place.
#include <QStringList>

#include "platform/host/host.h"
#include "shell/frm_main.h"
#include "shell/frm_saw_cycle.h"
#include "shell/placeholders.h"

namespace tsst {

// The home screen (device buttons, TRY AGAIN, OK to home); the device connection fills it.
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

// The exit dialog (a window of its own, centred on the desktop).
class frmExit : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmExit(Station& s);
  void Display() override;
};

// The tablet-mode notice.
class frmTabletMode : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmTabletMode(Station& s);
};

// Preset pages 1 to 4.
class frmPresets : public PlaceholderScreen {
  Q_OBJECT
 public:
  frmPresets(Station& s, int page);
  int page() const { return page_; }

 private:
  int page_;
};

}  // namespace tsst
