#pragma once
// The setup slot while the set-up screen frmSetup is still its placeholder: the drive set-up
// screens answer their own members (the MDrive and MicroLynx set-up screens and whether the
// MDrive set-up was saved), the setup placeholder everything else. Once the setup subsystem
// implements SetupApi it forwards these four members to the same screens and this goes.
#include "config/screen_names.h"
#include "setup/api/setup_api.h"
#include "setup/frm_encoders.h"
#include "shell/placeholders.h"
#include "shell/station.h"

namespace tsst {

class SetupWithEncoderScreens : public SetupApi {
 public:
  explicit SetupWithEncoderScreens(Station& station) : s_(station) {}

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

  void ShowAnalog(double value) override { rest().ShowAnalog(value); }
  void ShowInputs(double a, double b) override { rest().ShowInputs(a, b); }
  bool PendantTestMode() override { return rest().PendantTestMode(); }
  void SetPendantTestLamp(int shape, bool lit) override { rest().SetPendantTestLamp(shape, lit); }
  void SetOpenedFromCutQueue(bool fromCutQueue) override { rest().SetOpenedFromCutQueue(fromCutQueue); }
  void EnableLoaderButtons() override { rest().EnableLoaderButtons(); }
  void ShowDoubleMiterNotchSettings() override { rest().ShowDoubleMiterNotchSettings(); }
  void ShowHomeDirection(bool invert) override { rest().ShowHomeDirection(invert); }
  bool BreakInRunning() override { return rest().BreakInRunning(); }
  void BreakInNextLeg() override { rest().BreakInNextLeg(); }
  void CancelBreakIn() override { rest().CancelBreakIn(); }
  bool cmdPLP_Click() override { return rest().cmdPLP_Click(); }

 private:
  setup::frmMDEncoder* mdEncoder() { return s_.screens().get<setup::frmMDEncoder>(screen::frmMDEncoder); }
  // The setup placeholder once the screens are built; nothing before.
  SetupApi& rest() {
    if (SetupPlaceholder* p = s_.placeholders().setup) return *p;
    return none_;
  }
  Station& s_;
  SetupStandIn none_;
};

}  // namespace tsst
