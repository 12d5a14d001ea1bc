#pragma once
// "View/Edit a TalaStop Parts File": one existing parts-list database opened and shown in a grid
// bound to its tblParts rows, under the operator's own field labels and with only the columns
// offered for manual entry or belonging to an enabled accessory; selected rows deleted; part lines
// added through the add-parts dialog; above the rows, the processor's parts criteria and the two
// extra-space-ball lengths, with Apply Criteria and the two list checks. Every change goes to the
// file at once. A window of its own sized from the desktop work area; the menu is hidden while it
// is shown and comes back when it closes.
//
// Every step traps its own errors and shows "Error: n, desc, src" (OK, no title of its own); the
// caller goes on with its next step. The file's rules are OpenPartsFile and LayOutPartsColumns.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "parts_processor/editing/known_names.h"
#include "parts_processor/editing/open_parts_file.h"
#include "platform/db/database.h"
#include "platform/ui/screen.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tsst::ui {
class BoundGrid;
}

namespace tsst::parts_processor {

class DeferredNotices;
class PartsProcessor;
class cPLPPart;

class frmPLPViewEditTOPartsFile : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    std::function<void()> showMenu;
    // The add-parts dialog's Display; a failure is thrown to ADD PARTS, which reports it.
    std::function<void()> openAddParts;
    // The file the run screen has open ("" when none).
    std::function<std::string()> runScreenFile;
  };
  // notices: what the screen's rules tell and ask (the known names, the criteria).
  frmPLPViewEditTOPartsFile(ui::MdiFrame& frame, PartsProcessor& processor, Calls calls,
                            OperatorNotices& notices);
  ~frmPLPViewEditTOPartsFile() override;

  // Sizes and shows the screen with no file open, reads the criteria, the mapping, the materials
  // and the space-ball lengths, and shows the checks the accessories call for.
  void Display() override;
  void SizeForm();
  void Shutdown();

  void MakeConnection();
  void GetRS();
  void DisplayRSInGrid();
  void GetMappingRS();
  void GetMaterialsRS();

  // The open file's title as the open dialog gave it ("" before the first OPEN).
  const std::string& FileTitle() const { return partsFileTitle_; }
  const std::string& FilePath() const { return partsFilePath_; }
  bool FileOpen() const { return file_.isOpen(); }

  // Appends the line to the open file and registers a new part name or material; true when the
  // row was stored (a failure has been shown).
  bool AddParts(const cPLPPart& part);
  void UpdateRecordSetAfterAddParts();

  void ConnectToPartsCriteriaDB();
  void GetPartsCriteriaRS();
  void DisplayPartsCriteria();
  void UpdatePartsCriteriaAfterNewParts();
  void GetExtraSpaceBalls();
  void UpdateSpaceBalls();

  void cmdOpenFile_Click();
  void cmdCloseFile_Click();
  void cmdDeleteSelectedRows_Click();
  void cmdAddParts_Click();
  void cmdApplyCriteria_Click();
  void cmdCheckScribes_Click();
  void cmdCheckSpaceBalls_Click();

  int LengthColumn() const { return layout_.lengthColumn; }
  int ScribesColumn() const { return layout_.scribesColumn; }
  int SpaceBallsColumn() const { return layout_.spaceBallsColumn; }
  OpenPartsFile& file() { return file_; }
  KnownNames& names() { return names_; }

  QPushButton *cmdOpenFile, *cmdAddParts, *cmdDeleteSelectedRows, *cmdCloseFile, *cmdDone,
      *cmdApplyCriteria, *cmdCheckSpaceBalls, *cmdCheckScribes;
  ui::BoundGrid* fgTOPartsFile;
  QGroupBox* Frame1;
  ui::BoundGrid* fgPartsCriteria;
  QGroupBox* fraSpaceBalls;
  QLineEdit* txtExtraSpaceBalls[2];
  QLabel* lblExtraSpaceBalls[2];

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  template <class F>
  bool trap(F&& step);
  // A step of work off the loop that traps its own error into told, shown as trap shows it.
  template <class F>
  bool trapInto(DeferredNotices& told, F&& step);
  // Work on the open file off the loop, the wait screen up; what it told shown afterwards.
  bool offLoop(const std::function<void(DeferredNotices& told)>& work);
  void runCheck(bool scribes);

  PartsProcessor& processor_;
  Calls calls_;
  OperatorNotices& notices_;
  OpenPartsFile file_;
  KnownNames names_;
  db::Recordset mapping_, criteria_;
  PartsColumnLayout layout_;
  std::string partsFilePath_, partsFileTitle_;
};

}  // namespace tsst::parts_processor
