#pragma once
// "Configure Parts List Display": which parts-list columns the run screens' grids show, in
// which order and under which heading (the grid fgPartsDisplay, one row per shown layout row),
// and the list settings: bar-length column, first and second order, profile-picture column and
// extension. Save The Changes checks and writes the grid into the layout and stores the list
// settings in Config.ini; Cancel writes nothing. Left only through those two buttons.
#include "config/api/subsystem_api.h"
#include <QString>
#include <vector>

#include "cutlist/frm_stock_def_error.h"
#include "cutlist/parts_display_settings.h"
#include "platform/ui/screen.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tsst {
class CutListRunApi;
class Services;
}  // namespace tsst

namespace tsst::ui {
class Grid;
}

namespace tsst::cutlist {

class frmPartsConfiguration : public ui::Screen {
  Q_OBJECT
 public:
  frmPartsConfiguration(ui::MdiFrame& frame, Services& services, Slot<CutListRunApi>& run,
                        MessageWindow messages);

  // Placed in the frame and shown in front, the layout and the settings read afresh. A layout
  // that cannot be read is reported in the message window and the screen is not opened.
  void Display() override;
  // Releases the layout database and closes the screen without saving.
  void Shutdown();
  // Checks and writes the grid; isError is set when it refused or failed (and has shown why).
  void SaveTheChanges(bool& isError);

  void cmdSaveChanges_Click();
  void cmdCancel_Click();
  void cmdFieldSelector_Click();

  // The outside field-selector program; the button shows only when it exists (and single
  // cut-list mode is on).
  static constexpr const char* kFieldSelectorPath = "C:\\FieldSelector\\FieldSelector.exe";

  // The grid's columns.
  enum Col { colFixed = 0, colIDNum = 1, colDBName = 2, colNumber = 3, colShow = 4, colLabel = 5 };

  QLabel* Label5;
  QGroupBox* Frame1;
  ui::Grid* fgPartsDisplay;
  QComboBox* cmboBarLengthDbName;
  QComboBox* cmboOrderBy;
  QComboBox* cmboOrderBy2;
  QComboBox* cmboProfileDiagramDBName;
  QComboBox* cmboProfileDiagramFileExtension;
  QRadioButton* Option1[2];
  QRadioButton* Option2[2];
  QPushButton* cmdSaveChanges;
  QPushButton* cmdCancel;
  QPushButton* cmdFieldSelector;

 private:
  void LoadGrid();
  void showChoice(const ListChoice& c);
  ListChoice choice() const;
  std::vector<DisplayRow> gridRows() const;
  void beforeEdit(int row, int col, bool& cancel);
  void afterEdit(int row, int col);
  void report(const QString& text);

  Services& services_;
  Slot<CutListRunApi>& run_;
  MessageWindow messages_;
  PartsDisplaySettings settings_;
  QString keptNumber_;  // the "Column #" of the cell being edited, as it was
};

}  // namespace tsst::cutlist
