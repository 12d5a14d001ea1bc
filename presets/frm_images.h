#pragma once
// The Auto Calc Screen (frmImages): pages of twelve formula presets from AutoCalc.ini and the
// operator's X, Y and Z; a touched picture computes its length (auto_calc_ini.h) and moves the
// stop there, plus the active offset. DEFINE turns the pictures into a chooser for the formula
// editor. It follows the drive's on-target state as the owner hands it over (FollowOnTarget);
// no other part writes its controls.
#include <QString>
#include <functional>

#include "config/api/subsystem_api.h"
#include "config/position_texts.h"
#include "config/ui/form_resize.h"
#include "platform/host/host.h"
#include "platform/ui/screen.h"
#include "presets/auto_calc_ini.h"
#include "presets/offsets_ini.h"
#include "presets/presets_state.h"

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tsst {
class DriveApi;
class Notices;
class OffsetsApi;
class PrintingApi;
class Services;
class ShellApi;
}  // namespace tsst

namespace tsst::presets {

class frmImages : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    Slot<ShellApi>& shell;        // the main screen, the entry dialog
    Slot<DriveApi>& drive;        // moves, the position printed
    Slot<OffsetsApi>& offsets;    // the active offset
    Slot<PrintingApi>& printing;  // Print Dimension
    std::function<void()> cancelAllRuns;
  };
  frmImages(ui::MdiFrame& frame, Services& services, const Calls& calls, Notices& notices,
            const PositionTexts& positions, PresetsState& state);
  ~frmImages() override;

  void Display() override;
  void ShowAutoPresets();
  void cmdDefine_Click();
  void ChangeSelectionAndCalculate();
  // The drive's on-target report with the lamp's text in the language shown: the lamp, and
  // while the screen is shown, the pictures enabled again.
  void FollowOnTarget(bool on, const QString& lampText);
  // The editor opened by a picture touched in define mode.
  void setEditor(std::function<void()> display) { editorDisplay_ = std::move(display); }

  int AutoCalcPage() const { return page_; }
  PresetsState& state() { return state_; }
  const PresetsState& state() const { return state_; }
  AutoCalcIni ini() const;

  QLabel* Label3;
  QLabel* lblPage;
  QPushButton* Image1[kPresetsPerPage];
  QLabel* lblLabel[kPresetsPerPage];
  QFrame* Shape2;
  QFrame* Shape1;
  QLabel* lblLamp;
  QLabel* lblPos;
  QLabel* Label1;
  QLabel* lblSet;
  QGroupBox* Frame1;
  QGroupBox* Frame2;
  QGroupBox* Frame3;
  QPushButton* lblX;
  QPushButton* lblY;
  QPushButton* lblZ;
  QProgressBar* ProgressBar1;
  QPushButton* cmdDefine;
  QPushButton* cmdPageDown;
  QPushButton* cmdPageUp;
  QPushButton* cmdMain;
  QPushButton* cmdPrint;
  QPushButton* cmdPushout;
  QPushButton* cmdUnload;
  Timer Timer1{4000};

 private:
  void build();
  void Image1_Click(int i);
  void page(int step);
  void enterValue(char axis, QPushButton* value);
  void enablePictures(bool on);
  bool send(long command, std::string value);
  void cmdPrint_Click();

  Services& services_;
  Calls calls_;
  Notices& notices_;
  PresetsState& state_;
  clsFormResize cFormResize;
  std::function<void()> editorDisplay_;
  int page_ = 0;
};

}  // namespace tsst::presets
