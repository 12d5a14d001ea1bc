#pragma once
// The drive set-up screens' part of the setup interface: the setup screen frmSetup is made
// before the screen table, so it reaches the MDrive and MicroLynx set-up screens through this,
// which finds them by name when asked (nothing before they are built).
#include "config/screen_names.h"
#include "setup/api/setup_api.h"
#include "setup/frm_encoders.h"
#include "shell/station.h"

namespace tsst {

class EncoderScreensSetup : public SetupStandIn {
 public:
  explicit EncoderScreensSetup(Station& station) : s_(station) {}

  void DisplayMDEncoder() override {
    if (auto* md = mdEncoder()) md->DisplayMDEncoder();
  }
  void DisplayMLEncoder() override {
    if (auto* ml = s_.screens().get<setup::frmMLEncoder>(screen::frmMLEncoder)) ml->DisplayMLEncoder();
  }
  bool MDriveSetupSaved() override {
    auto* md = mdEncoder();
    return md && md->MDriveSetupSaved();
  }
  void ClearMDriveSetupSaved() override {
    if (auto* md = mdEncoder()) md->ClearMDriveSetupSaved();
  }

 private:
  setup::frmMDEncoder* mdEncoder() { return s_.screens().get<setup::frmMDEncoder>(screen::frmMDEncoder); }
  Station& s_;
};

}  // namespace tsst
