#pragma once
// "TalaStop Configuration": for which machine the processor prepares parts lists (three option
// buttons) and which accessories it has (three check boxes). "Update Configuration" takes the
// choice into the processor's settings, stores them and derives the machine flags at once;
// "Cancel" and the close box leave the settings, in memory and stored, as they were. Each way
// out shows the menu again as it was left and unloads the screen, so every Display starts from
// the settings as they stand. A window of its own, centred on the desktop.
#include <functional>

#include "platform/ui/screen.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace tsst {
class OperatorNotices;
}

namespace tsst::parts_processor {

class ProcessorSettings;

class frmPLPSetup : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    std::function<void()> showMenu;  // the menu shown again, without its Display
    std::function<void()> hideMenu;
  };
  // notices: the error box of each trapped step.
  frmPLPSetup(ui::MdiFrame& frame, ProcessorSettings& settings, Calls calls,
              OperatorNotices& notices);

  // Centres the screen, loads the settings into it, shows it and hides the menu.
  void Display() override;
  void GetSettings();
  // The controls into the settings, in memory only.
  void UpdateSettings();
  void cmdUpdate_Click();
  void cmdCancel_Click();
  void Shutdown();

  QGroupBox *Frame1, *Frame2;
  QRadioButton* optMachineType[3];
  QCheckBox* chkAccessory[3];
  QPushButton *cmdUpdate, *cmdCancel;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  ProcessorSettings& settings_;
  Calls calls_;
  OperatorNotices& notices_;
};

}  // namespace tsst::parts_processor
