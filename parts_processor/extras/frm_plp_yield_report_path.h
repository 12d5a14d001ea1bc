#pragma once
// "Select the File Output Location for a Process": a drive list and a folder list over the
// mapped drives (here drive C: under TSST_HOME alone), the current folder shown under "Current
// Path Selected". "Use Current Path Selected" hands the folder, as a Windows path, to the box its
// target names (1 the add frame's, 2 the edit frame's folder box of "Define Processes") and
// unloads the picker; "Cancel" unloads it and changes nothing. A window of its own without a
// close box, centred on the desktop; a second Display while it is open only retargets it.
#include <QString>
#include <functional>
#include <string>

#include "platform/ui/screen.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tsst::parts_processor {

class frmPLPYieldReportPath : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    // The folder the lists start at on a fresh opening (a Windows path text).
    std::function<std::string()> startFolder;
    // The chosen folder for the target's box.
    std::function<void(long target, const QString& folder)> usePath;
  };
  frmPLPYieldReportPath(ui::MdiFrame& frame, Calls calls);

  void Display(long target);
  void Display() override { Display(PathTarget); }
  void cmdSavePath_Click();
  void cmdDone_Click();
  // Opens a folder (a Windows path text under a listed drive) as a double click in Dir1 does.
  void OpenFolder(const std::string& folder);
  // Chooses a drive ("c:") as the drive list does; a drive that cannot be read sets the list
  // back to the current folder's drive without a message.
  void ChooseDrive(const QString& drive);

  const std::string& CurrentFolder() const { return folder_; }
  long PathTarget = 0;

  QLabel *lblHeading, *lblPrompt, *lblCurrent, *lblNewPath;
  QComboBox* Drive1;
  QListWidget* Dir1;
  QPushButton *cmdSavePath, *cmdDone;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void fillDirList();
  void showDrive();

  Calls calls_;
  std::string folder_;
};

}  // namespace tsst::parts_processor
