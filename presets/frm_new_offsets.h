#pragma once
// The Offsets Screen (frmNewOffsets): pages of twelve offset presets read from Offsets.ini,
// NONE, and DEFINE, which turns the screen into a chooser for the preset editor. It alone
// writes the active offset, and publishes each choice to the screens with an Offset button
// (FollowChoice); it writes no other screen's control.
#include <QString>
#include <functional>
#include <vector>

#include "config/api/subsystem_api.h"
#include "config/ui/form_resize.h"
#include "platform/ui/screen.h"
#include "presets/api/offsets_api.h"
#include "presets/offsets_ini.h"
#include "presets/presets_state.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tsst {
class Services;
class ShellApi;
}  // namespace tsst

namespace tsst::presets {

class frmOffsetsEntry;

class frmNewOffsets : public ui::Screen, public OffsetsApi {
  Q_OBJECT
 public:
  struct Calls {
    Slot<ShellApi>& shell;  // the main screen, the position displays
  };
  frmNewOffsets(ui::MdiFrame& frame, Services& services, const Calls& calls, PresetsState& state);
  ~frmNewOffsets() override;

  // OffsetsApi
  double ActiveOffset() override { return activeOffset_; }
  void ResetOffsetToZero() override;
  void Display() override;
  void FollowChoice(std::function<void(const OffsetChoice&)> follower) override;

  // Reloads the page shown from Offsets.ini.
  void ShowOffsets();
  // Switches define mode on or off when Offsets.ini allows editing.
  void cmdDefine_Click();
  // Applies the picture at SelectedPictureIndex (-1: NONE).
  void ChangeSelectionAndOffset();
  // The editor the screen opens in define mode.
  void setEditor(frmOffsetsEntry* editor) { editor_ = editor; }

  int OffsetsPage() const { return page_; }
  QString PageNameShown() const;
  PresetsState& state() { return state_; }
  // Offsets.ini in the data folder in force.
  OffsetsIni ini() const;
  bool loading() const { return loading_; }
  // Tests of the screens that add the offset: one in force as a choice would leave it.
  void setActiveOffsetForTests(double offset) { activeOffset_ = offset; }

  QLabel* Label3;
  QPushButton* lblPageName;
  QLabel* lblPage;
  QPushButton* Image1[kPresetsPerPage];
  QLabel* lblLabel[kPresetsPerPage];
  QPushButton* cmdMain;
  QPushButton* cmdPageUp;
  QPushButton* cmdPageDown;
  QPushButton* cmdNone;
  QPushButton* cmdDefine;
  QLabel* lblSet;
  QLabel* Label1;
  QProgressBar* ProgressBar1;

 private:
  void build();
  void picture_Click(int i);
  void cmdNone_Click();
  void lblPageName_Click();
  void page(int step);
  void showDefineLook();
  void publish(const OffsetChoice& choice);

  Services& services_;
  Calls calls_;
  PresetsState& state_;
  frmOffsetsEntry* editor_ = nullptr;
  clsFormResize cFormResize;
  double activeOffset_ = 0;
  int page_ = 0;
  bool loading_ = false;
  // The path each position shows (a stored picture or the blank one), for the Offset buttons.
  std::string shown_[kPresetsPerPage];
  std::vector<std::function<void(const OffsetChoice&)>> followers_;
};

}  // namespace tsst::presets
