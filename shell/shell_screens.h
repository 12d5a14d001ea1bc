#pragma once
// The shell's own screens that other parts of the station call. They carry the controls and
// behaviour built so far; each grows into its whole screen in place.
#include <QStringList>

#include "platform/host/host.h"
#include "shell/frm_home.h"
#include "shell/frm_main.h"
#include "shell/frm_notices.h"
#include "shell/placeholders.h"

namespace tsst {

// The exit dialog (a window of its own, centred on the desktop).
class frmExit : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmExit(Station& s);
  void Display() override;
};

// Manual saw control.
class frmSawCycle : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit frmSawCycle(Station& s);
  bool SawCycleArmed = false;
  bool SawCycleEnabled = false;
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
