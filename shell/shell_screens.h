#pragma once
// The shell's own screens that other parts of the station call. They carry the controls and
// behaviour built so far; each grows into its whole screen in place.
#include <QStringList>

#include "platform/host/host.h"
#include "shell/frm_entry.h"
#include "shell/frm_exit.h"
#include "shell/frm_main.h"
#include "shell/frm_saw_cycle.h"
#include "shell/frm_main_load_entry.h"
#include "shell/frm_presets.h"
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

// The tablet-mode notice.
class frmTabletMode : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmTabletMode(Station& s);
};

}  // namespace tsst
