#pragma once
// "Batch Parts Screen": the operator picks a batch part, states the stacked stock pieces, the
// trims and a desired quantity, and hands the part to the pusher run board after board. The
// screen holds the controls and their wiring; the part files and the counts are the plain rules
// of batch_parts.h. It is the batch side of the work orders' interface: the pusher run reads
// its trims and counts and reports its cuts and the end of each run to it.
#include <functional>
#include <string>

#include "config/api/subsystem_api.h"
#include "config/position_texts.h"
#include "config/ui/form_resize.h"
#include "platform/host/host.h"
#include "platform/ui/screen.h"
#include "work_orders/batch_parts.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tsst {
class CutListRunApi;
class DefectingApi;
class DriveApi;
class Notices;
class PrintingApi;
class PusherRunApi;
class Runs;
class Services;
class ShellApi;
}  // namespace tsst

namespace tsst::work_orders {

class WorkOrderState;
class frmPartEntry;

class frmBatchScreen : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    Slot<ShellApi>& shell;
    Slot<DriveApi>& drive;
    Slot<PrintingApi>& printing;
    Slot<DefectingApi>& defecting;
    Slot<CutListRunApi>& cutListRun;
    Slot<PusherRunApi>& pusher;
  };
  // folder: the batch parts folder as start-up found it.
  frmBatchScreen(ui::MdiFrame& frame, Services& services, Runs& runs, Notices& notices,
                 const Calls& calls, WorkOrderState& state, std::function<std::string()> folder,
                 const PositionTexts& positions);

  void Display() override;
  void OpenFile();
  void cmdPageUp_Click();
  void cmdPageDown_Click();
  void cmdUseLast_Click();
  void BatchPartCut();
  void CheckIfReachedQty();
  // The keypad's GO: the stock length (inches) is stored; the button shows it.
  void UseStockLength(double inches);
  // The part entry screen saved: no part shows and the list is read again.
  void PartSaved();

  // The part entry screen, made on first use.
  void setPartEntry(std::function<frmPartEntry*()> partEntry) { partEntry_ = std::move(partEntry); }

  // What the pusher run reads.
  const BatchValues& Values() const { return v_; }
  const BatchPartFiles& Files() const { return files_; }

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void displayValues();
  void folderMissing();
  void show(const BatchValues& v);
  void readList();
  bool passwordPasses(const std::string& prompt);
  void editPart(bool fromCaptions);
  void cmdDelete_Click();
  // A value typed on the entry dialog; false when cancelled.
  bool askValue(const std::string& prompt, double& value, bool* check = nullptr);
  void changeTrim(bool end);
  void cmdDesiredQty_Click();
  void cmdPrint_Click();
  void cmdMainScreen_Click();
  void saveAutoUseLast();
  std::string app() const;
  std::string lengthText(double display) const;

  Services& services_;
  Runs& runs_;
  Notices& notices_;
  Calls calls_;
  WorkOrderState& state_;
  BatchPartFiles files_;
  BatchValues v_;
  std::function<frmPartEntry*()> partEntry_;

  Timer Timer1{500}, Timer2{200}, Timer3{500}, Timer4{200}, tmrAutoUseLastLength{100};
  clsFormResize cFormResize;

  QLabel* Label3 = nullptr;
  QLabel* lblPos = nullptr;
  QLabel* lblPartNo = nullptr;
  QLabel* lblCutLength = nullptr;
  QLabel* lblMillLength = nullptr;
  QLabel* lblTrimCut = nullptr;
  QLabel* lblEndTrimCut = nullptr;
  QLabel* lblQty = nullptr;
  QLabel* lblNumLoaded = nullptr;
  QLabel* lblCompleted = nullptr;
  QListWidget* WorkFilesListBox = nullptr;
  QCheckBox* chkAutoUseLast = nullptr;
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdUseLast = nullptr;
  QPushButton* cmdPageUp = nullptr;
  QPushButton* cmdPageDown = nullptr;
};

}  // namespace tsst::work_orders
