#pragma once
// The processor's menu frmPLPMain: the hub from which the operator maps the columns of a parts
// list, converts one, creates or edits a parts-list database by hand and removes stored parts,
// materials and processes. A window of its own, centred on the desktop. The processor always runs
// embedded in the station, so the menu always wears the embedded look (its title, the embedded
// hint, DONE, and the stand-alone buttons hidden) from the moment it loads, whichever way it is
// first shown. Each screen opened from it hides it and shows it again when it closes; DONE and
// the close box close the processor.
#include <QString>
#include <functional>

#include "platform/ui/screen.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace tsst::parts_processor {

class frmPLPMain : public ui::Screen {
  Q_OBJECT
 public:
  // What the menu reaches of the rest of the processor. A screen not built yet is an empty
  // function: its button then opens nothing and the menu stays.
  struct Calls {
    // The processor's close (its settings saved, the menu unloaded).
    std::function<void()> closeProcessor;
    // The stored mapping's check: true when it has errors, its findings written into the error
    // window; then the error window shown.
    std::function<bool()> mappingHasErrors;
    std::function<void()> showErrorLog;
    std::function<void()> openMapping;      // column mapping screen
    std::function<void()> openConversion;   // conversion screen, shown
    std::function<void()> openManualEntry;  // manual creation of a parts-list database
    std::function<void()> openViewEdit;     // view or edit a parts-list database
    std::function<void()> openRemoval;      // hides the menu itself once it is shown
    // The stand-alone screens, hidden in the embedded look.
    std::function<void()> openSetup, openPrintMapping, openProcesses, openCombine;
    // The processor's embedded flag as it stands; empty: embedded (the station's only way).
    std::function<bool()> embeddedMode;
  };
  frmPLPMain(ui::MdiFrame& frame, Calls calls);

  // Centres the menu on the desktop and shows it, not modal, in its embedded look.
  void Display() override;
  void cmdDefinePartsFile_Click();
  void cmdDeleteParts_Click();
  void cmdProcessPartsFile_Click();
  void cmdManualPartsList_Click();
  void cmdViewEditTOPartsFile_Click();
  void cmdExit_Click();

  QLabel* Label1;
  QLabel* Label2;
  QPushButton* cmdSetup;
  QPushButton* cmdDefinePartsFile;
  QPushButton* cmdPrintMapping;
  QPushButton* cmdProcesses;
  QPushButton* cmdDeleteParts;
  QPushButton* cmdProcessPartsFile;
  QPushButton* cmdManualPartsList;
  QPushButton* cmdViewEditTOPartsFile;
  QPushButton* cmdCombinePartsFiles;
  QPushButton* cmdExit;

 protected:
  void Form_Load() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void embeddedLook();
  // Where the processor is not embedded: the stand-alone buttons and the hint offered, EXIT.
  void standAloneLook();
  // Opens a screen and hides the menu; nothing when the screen is not there.
  void open(const std::function<void()>& screen);

  Calls calls_;
};

}  // namespace tsst::parts_processor
