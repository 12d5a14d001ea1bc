#pragma once
// The setup screen frmSetup: the drive's settings ("System Parameters", taken by Save Changes or
// SAVE ALL and downloaded to an MDrive), the operator's settings ("User Parameters": the saw
// kerf, the display unit, the I/O timers, each taken by ENTER), the home side, the defect
// board's port, the service routines (laser, break-in) and the ways to the service screens.
// Its fields are typed on its own keypad into the field last touched.
//
// It is also the setup's interface (SetupApi): the break-in routine, the controls test screen's
// lamps and mode, the loader buttons, the home side the drive reports, the way back to the
// cut-list settings and the way into the parts-list processor. The drive set-up screens'
// members go to the screens set with setEncoderScreens; until then their least behaviour.
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/observable.h"
#include "config/ui/form_resize.h"
#include "config/position_texts.h"
#include "platform/ui/screen.h"
#include "setup/api/setup_api.h"
#include "setup/setup_rules.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tsst {
class DriveApi;
class DriveReportsApi;
class Notices;
class ProcessorApi;
class Services;
class ShellApi;
struct DriveStartUpState;
}  // namespace tsst

namespace tsst::setup {

class frmJoystickTest;

// The software manual delivered beside the program (Command1, "PC Software Manual").
inline constexpr const char* kSoftwareManual = "TSST PC Software Manual.pdf";

class frmSetup : public ui::Screen, public SetupApi {
  Q_OBJECT
 public:
  struct Calls {
    Slot<ShellApi>& shell;
    Slot<DriveApi>& drive;
    Slot<ProcessorApi>& processor;
    Slot<DriveReportsApi>& driveReports;
    std::function<void()> cancelAllRuns;
    // The drive's error-correction table is loaded.
    std::function<bool()> correctionLoaded;
    // The cut-list configuration's MITER NOTCHES button shows.
    std::function<void()> showMiterNotchButton;
  };
  struct Follows {
    const PositionTexts& positions;
    const Observable<bool>& english;
  };
  frmSetup(ui::MdiFrame& frame, Services& services, Calls calls, const DriveStartUpState& startUp,
           Notices& notices, Follows follows);

  // The controls test screen the pendant and drive lamps go to.
  void setJoystickTest(frmJoystickTest* test) { test_ = test; }
  // The drive set-up screens' members (DisplayMDEncoder, DisplayMLEncoder, MDriveSetupSaved,
  // ClearMDriveSetupSaved) go here once set.
  void setEncoderScreens(SetupApi* screens) { encoders_ = screens; }

  // Laid out by drive type and I/O option, every field refilled from the settings.
  void Display() override;

  // The keypad and its fields.
  void selectField(const QString& box);
  QLineEdit* activeField() const { return active_; }
  void cmdEnter_Click();
  // Save Changes: the drive's settings stored and downloaded, then homing offered again.
  void SaveMDChanges();
  // SAVE ALL: stored and downloaded, 2 s, then the whole start-up runs again.
  void cmdSaveAll_Click();
  void cmdLaser_Click();
  void cmdBreakIn_Click();
  void cmdErrorCorrection_Click();
  void cmdHelp_Click();
  void Command1_Click();
  void cmdMain_Click();
  void imgFlag_Click();
  void chkMetric_Click();
  void Option_Click(bool right);
  void optDefect_Click(int index);

  // ---- SetupApi ----
  void ShowAnalog(double value) override;
  void ShowInputs(double a, double b) override;
  bool PendantTestMode() override;
  void SetPendantTestLamp(int shape, bool lit) override;
  void SetOpenedFromCutQueue(bool fromCutQueue) override { fromCutQueue_ = fromCutQueue; }
  void EnableLoaderButtons() override;
  void DisplayMDEncoder() override;
  void DisplayMLEncoder() override;
  bool MDriveSetupSaved() override;
  void ClearMDriveSetupSaved() override;
  void ShowDoubleMiterNotchSettings() override;
  void ShowHomeDirection(bool invert) override;
  bool BreakInRunning() override { return breakIn_.running(); }
  void BreakInNextLeg() override;
  void CancelBreakIn() override { breakIn_.Cancel(); }
  bool cmdPLP_Click() override;

  bool OpenedFromCutQueue() const { return fromCutQueue_; }
  bool BreakInToLowLimit() const { return breakIn_.toLowLimit(); }
  void setBreakInForTests(bool running, bool toLowLimit) { breakIn_.setForTests(running, toLowLimit); }

  QGroupBox* Frame3;
  QGroupBox* Frame4;
  QGroupBox* Frame2;
  QGroupBox* fraDefect;
  QCheckBox* chkMetric;
  QLabel* lblKerf;
  QLabel* lblIOOption;
  QRadioButton* Option1;
  QRadioButton* Option2;
  std::vector<QRadioButton*> optDefect;
  QPushButton* cmdBackSpace;
  QPushButton* cmdEnter;
  QPushButton* cmdMain;
  QPushButton* cmdHelp;
  QPushButton* Command1;
  QPushButton* cmdBreakIn;
  QPushButton* cmdHome;
  QPushButton* cmdLoader;
  QPushButton* cmdSaveChanges;
  QPushButton* cmdSaveAll;
  QPushButton* cmdLaser;
  QPushButton* cmdErrorCorrection;
  QPushButton* cmdPrinter;
  QPushButton* cmdOptions;
  QPushButton* cmdJoystickTest;
  QPushButton* cmdScale;
  QPushButton* cmdEncoder;
  QPushButton* imgFlag;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillFields();
  void applyLanguage(bool english);
  void showField(const SetupField& field);
  // The drive settings typed since the last save go back to their stored values.
  void dropUnsavedDriveEdits();
  void storeAndDownload();
  void backToCaller();
  void refreshPositions();

  Services& services_;
  Calls calls_;
  const DriveStartUpState& startUp_;
  Notices& notices_;
  const Observable<bool>& english_;
  frmJoystickTest* test_ = nullptr;
  SetupApi* encoders_ = nullptr;
  std::map<std::string, QLineEdit*> boxes_;
  std::map<std::string, QLabel*> labels_;
  QLineEdit* active_ = nullptr;
  // The stored value of each drive setting typed since the last save, for leaving unsaved.
  std::map<std::string, double> unsaved_;
  bool fromCutQueue_ = false;
  BreakIn breakIn_;
  // Its controls and their type follow the screen's size, as the frame's other screens do.
  clsFormResize cFormResize;
};

}  // namespace tsst::setup
