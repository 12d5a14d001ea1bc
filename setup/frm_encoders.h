#pragma once
// The drive set-up screens the drive opens when it asks for its set-up ("X9"): frmMDEncoder
// (MDrive: display unit, encoder scale, I/O option) and frmMLEncoder (MicroLynx: display
// unit, drive type, I/O option). Choosing a unit shows the positions in it at once; SAVE keeps
// the values in Config.ini and leads to homing again; CANCEL puts the unit back and leads
// there too. The rules are setup/encoder_setup.h.
#include <QString>

#include "config/api/subsystem_api.h"
#include "platform/ui/screen.h"
#include "setup/encoder_setup.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_reports_api.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tsst {

class Services;

namespace setup {

class EncoderScreen : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    Slot<ShellApi>& shell;
    Slot<DriveReportsApi>& reports;
  };
  // The screen's set-up in force is asked for; the drive's set-up is then needed and no homing
  // is asked for until the stop is homed again.
  void Display() override;
  void cmdSave_Click();
  void cmdCancel_Click();

  QLabel* Label1;
  QGroupBox* Frame1;  // units
  QRadioButton* optInches;
  QRadioButton* optMillimeters;
  QGroupBox* Frame3;  // I/O option
  QComboBox* cboIOOption;
  QPushButton* cmdSave;
  QPushButton* cmdCancel;

 protected:
  EncoderScreen(ui::MdiFrame& frame, const QString& name, const QString& title,
                Services& services, Calls calls);
  // The screen's own part: shown from the values, read back into them (false: refused, the
  // operator was told).
  virtual void showOwn(const EncoderSetup& values) = 0;
  virtual bool readOwn(EncoderSetup& values) = 0;
  // After the values were stored and saved.
  virtual void saved(const EncoderSetup& before, const EncoderSetup& after) = 0;
  QGroupBox* Frame2;  // the screen's own part
  Services& services_;
  Calls calls_;

 private:
  void unitChosen(bool metric);
  EncoderSetup shown_;
};

class frmMDEncoder : public EncoderScreen {
  Q_OBJECT
 public:
  frmMDEncoder(ui::MdiFrame& frame, Services& services, Calls calls);
  ~frmMDEncoder() override;

  // The set-up the rest of the station asks of this screen.
  void DisplayMDEncoder() { Display(); }
  // Saved since the last homing: the home screen's OK tells the drive before homing, then
  // clears it.
  bool MDriveSetupSaved() const { return setupSaved_; }
  void ClearMDriveSetupSaved() { setupSaved_ = false; }

  // The scale: typed on a keyboard, or through the station's keypad (KEYPAD).
  void cmdScaleKeypad_Click();

  QLabel* lblScale;
  QLineEdit* txtScale;
  QPushButton* cmdScaleKeypad;

 protected:
  void showOwn(const EncoderSetup& values) override;
  bool readOwn(EncoderSetup& values) override;
  void saved(const EncoderSetup& before, const EncoderSetup& after) override;

 private:
  bool setupSaved_ = false;
};

class frmMLEncoder : public EncoderScreen {
  Q_OBJECT
 public:
  frmMLEncoder(ui::MdiFrame& frame, Services& services, Calls calls);
  ~frmMLEncoder() override;

  void DisplayMLEncoder() { Display(); }

  QRadioButton* optMDrive;
  QRadioButton* optMicroLynx;

 protected:
  void showOwn(const EncoderSetup& values) override;
  bool readOwn(EncoderSetup& values) override;
  void saved(const EncoderSetup& before, const EncoderSetup& after) override;
};

}  // namespace setup
}  // namespace tsst
