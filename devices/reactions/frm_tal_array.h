#pragma once
// The bin-light arrays' screen ("TalArray Options Screen"): which arrays are installed and on
// which ports, how the bins lie on the lamps, which parts field holds the bin numbers, and the
// diagnostics (the log, the queue, the lit bin and the test buttons). It holds the controls
// and their wiring; the queue, the lamp lines and the options' rules are BinLights'. It is
// also the bin lights' interface for start-up, the home screen and the pusher run.
#include <string>
#include <vector>

#include "devices/api/bin_lights_api.h"
#include "devices/bin_lights.h"
#include "platform/ui/frame.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tsst {

class frmTalArray : public ui::Screen, public BinLightsApi {
 public:
  frmTalArray(ui::MdiFrame& frame, Services& services, BinLightLink& link1, BinLightLink& link2,
              BinLightsCalls calls);

  BinLights& bins() { return bins_; }

  // Shows the screen with the stored settings; the test load is forgotten.
  void Display() override;
  // The field list from Layout.mdb, its entry selected from the setting.
  void GetFields();
  // The port lists, check boxes and options from the settings.
  void ShowOptions();
  void chkAccessories_Click(int index);
  void cmdApply_Click();
  void cmdCancel_Click();

  // ---- BinLightsApi ----
  // Start-up of array 1 or 2; the screen is hidden either way.
  bool TalArrayInitialize(int array) override;
  void TalArrayDisplay() override { Display(); }
  long GetPartBinNumber(db::Recordset& parts, long autoIdNum) override {
    return bins_.GetPartBinNumber(parts, autoIdNum);
  }
  void QueueBinNumber(long bin) override { bins_.QueueBinNumber(bin); }
  void ClearBinAndBinQue() override { bins_.ClearBinAndBinQue(); }

  // The offered fields beside the list, in list order from entry 1.
  std::vector<std::string> FieldLabels;
  std::vector<long> FieldIDNums;

  QLabel* Label4;
  QGroupBox *Frame2, *Frame1, *Frame4, *Frame5, *Frame8, *frameDual, *Frame9, *Frame6, *Frame7;
  QCheckBox* chkAccessories[5] = {};  // 3 and 4 are used
  QComboBox* cmboPorts[6] = {};       // 4 and 5 are used
  QCheckBox* chkInvert[4];
  QRadioButton* optHorizontal[2];
  QRadioButton* optDualMode[2];
  QCheckBox* chkSwap;
  QComboBox* cmboTalArrayField;
  QPushButton *cmdApply, *cmdCancel;
  QListWidget *List1, *List2;
  QLabel* lblBinDisplayed;
  QPushButton *cmdManualNext, *cmdLoadForBinTesting, *cmdClearBinQue, *cmdSaveToFile;

 private:
  // The diagnostics follow the bin lights.
  void showState();

  Services& services_;
  BinLights bins_;
};

}  // namespace tsst
