#pragma once
// frmMainCQ, the automatic cut-list run screen: the operator opens a parts list (OPEN FILE),
// sees it one part grouping at a time in fgCutList and works it part by part. The screen is
// made once, set up on its first display, then hidden and shown again with its list kept.
//
// The run itself is CutListRun (cutlist_run.h): the screen holds the controls, hands the run
// what the operator does and follows what the run publishes (the rows of the grouping shown,
// the selection, the totals, the on-screen label, the file name, the mode flags), setting only
// its own controls. The key preview (a scanner types into the screen) stays here and hands the
// run the keys.
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "config/api/subsystem_api.h"
#include "config/position_texts.h"
#include "cutlist_run/run_screen_layout.h"
#include "platform/host/host.h"
#include "platform/ui/grid.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QComboBox;
class QItemSelection;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace tsst {
class DefectingApi;
class DriveApi;
class InkJetApi;
class Notices;
class OffsetsApi;
class PrintingApi;
class ProcessorApi;
class Services;
class SetupApi;
class ShellApi;
}  // namespace tsst

namespace tsst::cutlist {
class frmProfileDiagram;
}

namespace tsst::cutlist_run {

class CutListRun;

class frmMainCQ : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    // MAIN.
    Slot<ShellApi>& shell;
    // UNLOAD and Move to Low Limit.
    Slot<DriveApi>& drive;
    // PURGE PRINTER (with the ink-jet printer selected).
    Slot<PrintingApi>& printing;
    Slot<InkJetApi>& inkJet;
    // The Offset button opens the offsets screen and shows its choice.
    Slot<OffsetsApi>& offsets;
    // The demonstration's red button.
    Slot<DefectingApi>& defecting;
    // CREATE MANUAL PARTS through the processor: the settings screen's OPEN PLP, then the
    // processor's manual parts entry.
    Slot<SetupApi>& setup;
    Slot<ProcessorApi>& processor;
    // The enlarged profile picture screen.
    std::function<cutlist::frmProfileDiagram&()> profileDiagram;
  };
  frmMainCQ(ui::MdiFrame& frame, Services& services, CutListRun& run, const Calls& calls,
            Notices& notices, const PositionTexts& positions);
  ~frmMainCQ() override;

  // The run this screen shows.
  CutListRun& run() { return run_; }

  // ---- The operator's buttons ----
  void cmdOpen_Click();
  void cdmToggleMode_Click();
  void cmdParms_Click();
  void cmdMain_Click();
  void cmdPushout_Click();
  void cmdUnload_Click();
  void cmdRedButton_Click();
  void cmdPurgePrinter_Click();
  // CREATE MANUAL PARTS through the processor: the settings, OPEN PLP, and the processor's
  // manual parts entry only when OPEN PLP let the operator in.
  void cmdManualPLPParts_Click();
  // CREATE MANUAL PARTS and EDIT MANUAL PARTS: the quick manual parts editor, on "NEW" or on the
  // open quick list (closed first).
  void cmdCreate_Click();
  void cmdEditManualParts_Click();
  void setManualPartsEditor(std::function<void(const std::string& file)> display) {
    manualPartsEditor_ = std::move(display);
  }
  void cmdQtyWarning_Click();
  // OK of the no-fit notice: the grid takes the keys again.
  void NoFitClosed();

  // ---- Grid navigation ----
  // The scroll buttons: 0 PAGE up, 1 PAGE down, 2 TOP, 3 BOTTOM, 4 LINE up, 5 LINE down.
  void cmdPageUp_Click(int index);
  void cmdPageUp_MouseDown(int index);
  void cmdPageUp_MouseUp(int index);

  // ---- Profile picture and toast ----
  // The grouping's profile picture and name; 0: the empty state.
  void DisplayProfileDiagram(long grouping);
  // The picture enlarged over the whole frame.
  void imgProfileDiagram_Click();
  // A short notice for about three seconds; the same text again changes nothing.
  void ShowToast(const QString& text);

  // ---- Layout ----
  // Places the controls for the screen's size and gives it the look of the run's mode and of
  // the devices present (run_screen_layout.h).
  void SizeControls();
  // Fits the grid's columns to what they show.
  void ReSizeGrid();

  QLabel* lblPos;
  QLabel* lblFileName;
  QLabel* lblMaterialTypesNum;
  QLabel* lblTotalQtyAllParts;
  QLabel* lblSingleCutlistMode;
  ui::Grid* fgCutList;
  QPushButton* cmdOpen;
  QPushButton* cmdCloseList;
  QPushButton* cmdListAll;
  QPushButton* cmdPrevGroup;
  QPushButton* cmdNextGroup;
  QPushButton* cmdPartCut;
  QPushButton* cmdQuantityUp;
  QPushButton* cmdQuantityDown;
  QPushButton* cmdQty;
  QPushButton* cmdParms;
  QPushButton* cmdMain;
  QPushButton* cmdSync;
  QPushButton* cmdCreate;
  QPushButton* cmdManualPLPParts;
  QPushButton* cmdEditManualParts;
  QPushButton* cmdRedButton;
  QPushButton* cmdToggleClamps;
  QPushButton* cmdStartScanning;
  QPushButton* cmdNewEnterLength;
  QPushButton* cmdNewUseLength;
  QPushButton* cmdPushout;
  QPushButton* cmdPageUp[6];
  QCheckBox* chkAutoLoadOutUsingLastLength;
  QGroupBox* fraStacked;
  QComboBox* cmboStackedExtrusions;
  QLabel* imgProfileDiagram;
  QLabel* lblProfileDiagramName;
  QGroupBox* frameToast;
  QLabel* lblToast;
  // The title band, the bottom band and the buttons of one mode.
  QLabel* Label3;
  QLabel* lblHeading;  // "CutQueue Screen"
  QFrame* Shape1;  // the hardware red button's circle
  QPushButton* cdmToggleMode;
  QPushButton* cmdOffset;
  QLabel* Image1;  // the active offset's picture
  QPushButton* cmdPurgePrinter;
  QGroupBox* Frame1;
  QPushButton* cmdUnload;
  QTextEdit* txtOnScreenLabel;
  QPushButton* cmdQtyWarning;
  Timer tmrRepeat{100};
  Timer tmrToast{10};

 private:
  // The run's display routine: the first one fills "# Stacked"; each places the screen and
  // shows what the settings show.
  void displayed(bool first);
  // The text field with the focus takes its own keys.
  bool textFieldHasFocus() const;
  // The stacked warning with the extra parts, broken into lines that fit its button.
  void showStackedWarning(long extra);
  // ---- The grid follows the run's rows ----
  void showColumns();
  void showRows(bool filled);
  void showCell(int row, int col);
  void showStrike(int row);
  void showSelected(int row);
  void showCurrent();
  // The operator's selection marks that changed, handed to the run.
  void selectionMarked(const QItemSelection& selected, const QItemSelection& deselected);
  void tmrRepeat_Timer();
  void tmrToast_Timer();
  void Form_Resize() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  Services& services_;
  CutListRun& run_;
  Calls calls_;
  Notices& notices_;
  int mirroring_ = 0;  // > 0 while the grid is set from the run's rows
  int RepeatButtonIndex = 0;  // the scroll button held down
  int ToastTicks = 0;
  std::array<QWidget*, placed::kCount> placed_{};  // the controls the layout moves
  std::function<void(const std::string&)> manualPartsEditor_;
  std::unique_ptr<ui::GridRows> gridRows_;  // the run's part rows as the grid reads them
};

}  // namespace tsst::cutlist_run
