#pragma once
// "Single Cutlist Mode Settings": the mode, the count of parts or runs after which a sync is
// due, the clean-up size and the sync program (picked with the file dialog). Save The Changes
// decides by PlanSyncSettingsSave (sync.h) and stores all or nothing; Cancel stores nothing.
#include <functional>

#include "platform/ui/screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tsst {
class Services;
}

namespace tsst::cutlist_run {

class CutListRun;

class frmSyncSettings : public ui::Screen {
  Q_OBJECT
 public:
  // setFeatures: the frame's features for the build, after the mode switched.
  frmSyncSettings(ui::MdiFrame& frame, Services& services, CutListRun& run,
                  std::function<void()> setFeatures);

  void Display() override;
  void lblEXEFile_Click();
  void cmdSaveChanges_Click();
  void cmdCancel_Click() { Hide(); }
  bool syncPathChanged() const { return SyncPathChanged; }

  QLabel* Label5;
  QGroupBox* Frame1;
  QCheckBox* chkEnable;
  QComboBox* cmbParts;
  QComboBox* cmbCleanup;
  QGroupBox* Frame2;
  QLabel* lblEXEFile;
  QLabel* lblFileNotFound;
  QLabel* Label4;
  QLabel* Label6;
  QPushButton* cmdSaveChanges;
  QPushButton* cmdCancel;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  Services& services_;
  CutListRun& run_;
  std::function<void()> setFeatures_;
  bool SyncPathChanged = false;
};

}  // namespace tsst::cutlist_run
