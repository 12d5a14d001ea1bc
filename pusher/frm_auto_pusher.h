#pragma once
// "Auto Pusher": the bar-program editor of pusher mode. The operator types the bar's overall
// length, load position and lead trim and up to 40 cut lengths (each with four label texts) on
// its keypad, sees the bar drawn to scale with the stock that remains, saves and opens the
// program as a file, and starts the bar with LOAD: its cuts go to the bar part list, a board of
// the overall length is optimised and run on the pusher run screen, whose LOAD OUT it presses.
// The part counter lists how many pieces of each label were cut; its lines are published for
// every screen that shows them. The rules (file, checks, drawing, counter) live in
// bar_program.h; the screen holds the controls and their wiring.
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "boards/api/defecting_api.h"
#include "config/observable.h"
#include "config/runs.h"
#include "config/services.h"
#include "config/ui/form_resize.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "labels/api/printing_api.h"
#include "platform/host/host.h"
#include "platform/ui/screen.h"
#include "pusher/api/auto_pusher_api.h"
#include "pusher/api/pusher_run_api.h"
#include "pusher/bar_program.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tsst {

class BarStripView;
class BarAreaView;

class frmAutoPusher : public ui::Screen, public AutoPusherApi {
  Q_OBJECT
 public:
  struct Calls {
    Slot<DriveApi>& drive;
    Slot<DefectingApi>& defecting;
    Slot<CutListRunApi>& cutListRun;
    Slot<PrintingApi>& printing;
    Slot<ShellApi>& shell;
    // The run screen's LOAD OUT, pressed once the bar is optimised.
    Slot<PusherRunApi>& pusher;
    std::function<void()> cancelAllRuns;
    // The file-name keyboard SAVE asks for the name (null until it is built).
    std::function<ui::Screen*()> fileKeyboard;
  };
  frmAutoPusher(ui::MdiFrame& frame, Services& services, Runs& runs, Calls calls);
  ~frmAutoPusher() override;

  // ---- AutoPusherApi ----
  std::string FileName() const override;
  std::string CutLength(int row) const override;
  PusherCutLabels CutLabels(int row) const override;
  void SetCutLabels(int row, const PusherCutLabels& labels) override;
  int16_t PusherActiveField() const override { return activeField_; }
  void SetPusherActiveField(int16_t field) override { activeField_ = field; }
  KeyboardAnswer KeyboardResult() const override { return keyboardResult_; }
  void SetKeyboardResult(const KeyboardAnswer& answer) override { keyboardResult_ = answer; }
  void MarkBarUnsaved() override;
  void Display() override;
  void FocusAddCut() override;
  int16_t GetStackedQty() const override;
  double LoadPos() const override;
  void APPartCut(long row) override;
  void CheckifAutoRun() override;
  bool PrintLabels() const override { return printLabels_; }
  double GetTrim() const override;
  double GetLoadOffset() const override;

  // ---- The operations ----
  void RedrawCuts();
  void LoadHistory();
  void SaveHistory();
  // The part counter's lines ("label<tab>count"), published after each counted piece, each
  // load of the counter and its zeroing.
  const Observable<std::vector<std::string>>& historyLines() const { return historyLines_; }
  bool BarHasErrors() const { return barHasErrors_; }
  int PusherCutCount() const { return cutCount_; }
  // The bar program as the fields hold it.
  BarProgram Program() const;
  // What the toast shows now (empty: none).
  std::string ToastText() const;
  const BarDrawing& drawing() const { return drawing_; }

  void cmdEnter_Click();
  void cmdCreateNew_Click();
  void cmdDelete_Click();
  void cmdGo_Click();
  // SAVE: true when the program was written.
  bool cmdSave_Click();
  void cmdOpen_Click();
  void cmdClear_Click();

  QLabel* lblFileName;
  QLineEdit* txtOAL;
  QLineEdit* txtLoadPos;
  QLineEdit* txtTrim;
  QGroupBox* Frame1;
  QLineEdit* txtAddCut;
  QLineEdit* txtQty;
  std::array<QLineEdit*, kCutRows> txtCut{};
  std::array<QPushButton*, kCutRows> cmdLbl{};
  QCheckBox* chkPrint;
  QCheckBox* chkAuto;
  QCheckBox* chkReload;
  QLabel* lblStacked;
  QPushButton* cmdStackMinus;
  QPushButton* cmdStackPlus;
  QLabel* lblRemaining;
  QLabel* lblSawKerf;
  QLabel* lblBoardErrors;
  QGroupBox* Frame2;
  QListWidget* List1;
  QPushButton* cmdClear;
  BarAreaView* Picture2;
  BarStripView* Picture1;
  QLabel* lblPicTrim;
  QLabel* lblPicUnusable;
  QFrame* frameToast;
  QLabel* lblToast;
  QFrame* shpLoad;
  QFrame* shpGo;
  QPushButton* cmdExit;
  QPushButton* cmdCreateNew;
  QPushButton* cmdOpen;
  QPushButton* cmdSave;
  QPushButton* cmdEnter;
  std::array<QPushButton*, 10> cmdNumber{};
  QPushButton* cmdDecimal;
  QPushButton* cmdBackSpace;
  QPushButton* cmdDelete;
  QPushButton* cmdGo;
  QPushButton* cmdPushout;
  Timer Timer1{10};
  Timer tmrBoardErrors{200};
  Timer tmrAutoRun{500};

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ShowToast(const std::string& text);
  void Timer1_Timer();
  void tmrBoardErrors_Timer();
  // Enter on the add-cut boxes; false when it stopped.
  bool addCuts();
  // The unsaved-program prompt; false when the program stays (the operator cancelled, or a stop
  // closed the prompt or the save dialog).
  bool askToSaveFirst();
  // How SAVE ended: BrokenOff when a stop closed its save dialog, no answer of the operator's.
  enum class Saved { Written, NotWritten, BrokenOff };
  Saved save();
  void keypad(const QString& key);
  QLineEdit* fieldBox(int field) const;
  void focusAddCut();
  bool metricUnits() const;  // millimetres shown
  double kerf() const;
  std::string appath() const;
  void setAppath(const std::string& chosenPath);
  void hideLamps();

  Services& services_;
  Runs& runs_;
  Calls calls_;
  int16_t activeField_ = kOverallLengthField;
  int cutCount_ = 0;
  std::array<PusherCutLabels, kLabelRows> labels_{};
  KeyboardAnswer keyboardResult_;
  bool barHasErrors_ = false;
  int toastTicks_ = 0;
  PusherHistory history_;
  Observable<std::vector<std::string>> historyLines_;
  bool printLabels_ = false;  // "Print Labels" at the last LOAD
  BarDrawing drawing_;
  // Places, sizes and type follow the screen's size in proportion to the designed ones.
  clsFormResize cFormResize;
};

}  // namespace tsst
