#pragma once
// "Manually Create a TalaStop Parts File": part lines typed one at a time on the entry panel,
// collected in the scratch database ManualPartsTemplate.mdb and shown in a grid bound to its
// tblParts; rows deleted singly or all; the list saved as a new parts-list database (.tdb) and,
// from SAVE FILE AND OPEN IN CUTQUEUE, handed to the run screen. ADD / EDIT FIELDS opens the
// field selection over the processor's mapping: each field's display label and whether it is
// typed for manual parts. A window of its own, sized from the desktop work area; the menu is
// hidden while it is shown and comes back when it closes.
//
// Every step traps its own errors and shows "Error: n, desc, src" (OK, no title of its own);
// the caller goes on with its next step. The list's rules are ManualPartsList, the field
// selection's FieldSelection.
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "parts_processor/editing/field_selection.h"
#include "parts_processor/editing/known_names.h"
#include "parts_processor/editing/manual_parts_list.h"
#include "platform/ui/screen.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace tsst::ui {
class BoundGrid;
class Grid;
}  // namespace tsst::ui

namespace tsst::parts_processor {

class PartEntryPanel;
class PartsProcessor;

class frmPLPManualPartsEntry : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    std::function<void()> showMenu;
    // The menu hidden again once the list went to the run screen with the processor closed.
    std::function<void()> hideMenu;
    // The file the run screen has open ("" when none).
    std::function<std::string()> runScreenFile;
  };
  // notices: what the screen's rules tell and ask (the known names, the error box).
  frmPLPManualPartsEntry(ui::MdiFrame& frame, PartsProcessor& processor, Calls calls,
                         OperatorNotices& notices);
  ~frmPLPManualPartsEntry() override;

  // Sizes and labels the screen, fills the name lists, empties the template, binds the grid and
  // builds the user fields, then shows the screen.
  void Display() override;
  void SizeForm();
  void ConnectToDB();
  void DisConnectFromDB();
  void DeleteAllParts();
  void GetPartsRS();
  void DisplayPartsRSInGrid();
  void GetMappingRS();
  void SetPartLabels();
  void SetGridColsToShow();
  void SizeGridColumns();

  void cmdAddTheParts_Click();
  void cmdDeleteSelectedRows_Click();
  void cmdDeleteAllParts_Click();
  void cmdSaveToFile_Click();
  void cmdSaveAndOpen_Click();
  void cmdDefineFields_Click();
  void cmdMappingGridSaveChanges_Click();
  void cmdCanel_Click();
  void MappingGridEnable(bool enable);
  void Shutdown();

  // Copies the list to fileName (a Windows or Linux path) under fileTitle; true when the copy
  // reached the file.
  bool CreatePartsFile(const std::string& fileName, const std::string& fileTitle);

  const std::vector<std::string>& GridColumnNames() const { return gridColumnNames_; }
  ManualPartsList& list() { return list_; }

  QGroupBox* Frame1;
  PartEntryPanel* panel;
  QPushButton *cmdDefineFields, *cmdDone, *cmdAddTheParts, *cmdSaveToFile, *cmdSaveAndOpen,
      *cmdDeleteSelectedRows, *cmdDeleteAllParts;
  ui::BoundGrid* fgManualParts;
  QGroupBox* fraUserLabels;
  ui::Grid* fgUserLabels;
  QPushButton *cmdMappingGridSaveChanges, *cmdCanel;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  template <class F>
  bool trap(F&& step);
  // The list has parts and the operator chose a file that is not one of the processor's own;
  // otherwise says why (nothing for a cancelled dialog) and answers none.
  std::optional<std::string> askSaveTarget();
  void reopenKeepingRows();
  void LoadMappingGrid();
  void applyMapping();

  PartsProcessor& processor_;
  Calls calls_;
  OperatorNotices& notices_;
  ManualPartsList list_;
  KnownNames names_;
  std::vector<std::string> gridColumnNames_;
  std::string labelBeforeEdit_;
};

}  // namespace tsst::parts_processor
