#pragma once
// The software options screen frmOptions: which of the six work screens the main screen offers
// (Auto Calc, Work Order, Auto Pusher, Batch, the cut-list run, Presets), kept as characters 2
// to 7 of the enabled-screens string in the registry's "Option3". Done stores the ticks and
// they take effect at once; Cancel (and Esc) leaves them; both go back to the setup screen.
// "?" shows what each tick stands for.
#include <QPixmap>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/screen.h"
#include "setup/setup_rules.h"

class QCheckBox;
class QPushButton;

namespace tsst {
class DataFolders;
}

namespace tsst::setup {

class frmOptions : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    // The enabled-screens string in force, and taking a new one.
    std::function<std::string()> screenOptions;
    std::function<void(const std::string&)> applyScreenOptions;
    // Shows a picture enlarged with its title (the profile diagram screen).
    std::function<void(const QPixmap&, const QString&)> showPicture;
    std::function<void()> showSetup;
  };
  frmOptions(ui::MdiFrame& frame, const DataFolders& folders, Calls calls);

  void Display() override;
  void cmdDone_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();
  // The picture "?" shows: each tick and the screen it offers.
  static QPixmap OptionsPicture();

  std::vector<QCheckBox*> chkOption;
  QPushButton* cmdDone;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;

 private:
  const DataFolders& folders_;
  Calls calls_;
};

}  // namespace tsst::setup
