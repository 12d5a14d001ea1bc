#pragma once
// "Define Processes": the output processes of PLPDef.mdb's tblProcesses in a read-only grid by
// Description, a frame to add a process and a frame to edit the chosen one (its row chosen in
// the grid). Each check stops at its first refusal with its message (process_rules.h); values
// are trimmed and stored through the recordset's bound values. "Select Path" opens the folder
// picker for the frame's folder box. DONE and the close box release the database, show the menu
// again as it was left and unload the screen, so every Display starts afresh. A window of its
// own, sized from the desktop work area.
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "parts_processor/extras/process_rules.h"
#include "platform/db/database.h"
#include "platform/ui/screen.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tsst {
class OperatorNotices;
}

namespace tsst::ui {
class BoundGrid;
}

namespace tsst::parts_processor {

class frmPLPProcesses : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    std::function<std::string()> plpDefPath;  // PLPDef.mdb under the prefix in force
    std::function<void()> showMenu;           // the menu shown again, without its Display
    // The folder picker for a folder box: 1 the add frame's, 2 the edit frame's.
    std::function<void(long target)> openPicker;
  };
  // notices: the error box of each trapped step.
  frmPLPProcesses(ui::MdiFrame& frame, Calls calls, OperatorNotices& notices);
  ~frmPLPProcesses() override;

  // Sizes and shows the screen, connects, reads the processes and shows them in the grid.
  void Display() override;
  void SizeForm();
  void ConnectToDB();
  void GetRS();
  void DisplayInGrid();
  void AddProcess();
  // Shows grid row row in the edit frame; 0 empties it and chooses no row.
  void DisplayProcessInfoInEdit(long row);
  void SaveProcessChanges();
  void Shutdown();

  void cmdAddProcess_Click();
  // The picker's chosen folder into the add (1) or edit (2) frame's folder box; else nothing.
  void SetPathFromPicker(long target, const QString& path);

  long EditRow() const { return editRow_; }
  long EditProcessID() const { return editProcessId_; }
  db::Recordset& ProcessesRecordset() { return processes_; }

  ui::BoundGrid* fgProcesses;
  QGroupBox *Frame1, *Frame2;
  QLineEdit *txtDescription, *txtFileID, *txtFilePath;
  QPushButton *cmdPathSelect, *cmdAddProcess;
  QLineEdit *txtEditDescription, *txtEidtFileID, *txtEditFilePath;
  QPushButton *cmdEditPathSelect, *cmdSaveProcessChanges;
  QPushButton* cmdDone;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void rowSelectionChanged();
  // Every process as the grid shows it, in grid order.
  std::vector<ProcessRow> shownRows() const;
  int gridColumn(const char* field) const;

  Calls calls_;
  OperatorNotices& notices_;
  std::shared_ptr<db::Connection> settingsConnection_;
  db::Recordset processes_;
  long editRow_ = 0;
  long editProcessId_ = 0;
  bool followSelection_ = true;
};

}  // namespace tsst::parts_processor
