#pragma once
// "Part Groupings": the open cut list's groupings as a grid (one row per grouping) or as a tree
// that nests their sort-item values, with each grouping's total length in the operator's unit
// and its quantity left, and the picture of the selected grouping's profile. SELECT hands the
// picked grouping to the cut-list run; CANCEL closes without a change. The unit and the view
// are kept in the settings store for the next opening.
//
// What is shown is worked out by groupings_view.h; this screen holds the controls and wiring.
#include <QPixmap>
#include <functional>
#include <memory>
#include <string>

#include "config/api/subsystem_api.h"
#include "config/ui/form_resize.h"
#include "cutlist/groupings_view.h"
#include "platform/ui/screen.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tsst {
class CutListRunApi;
class Notices;
class Services;
}  // namespace tsst

namespace tsst::ui {
class Grid;
class Tree;
}  // namespace tsst::ui

namespace tsst::cutlist {

class Layout;
class PartGroupings;
class frmProfileDiagram;

class frmPartGroupings : public ui::Screen {
  Q_OBJECT
 public:
  using ProfileScreen = std::function<frmProfileDiagram&()>;
  frmPartGroupings(ui::MdiFrame& frame, Services& services, Slot<CutListRunApi>& run,
                   Notices& notices, ProfileScreen profile);
  ~frmPartGroupings() override;

  // The open list's layout and groupings, as the cut-list run holds them (null: no list).
  void setOpenList(const Layout* layout, const PartGroupings* groupings);

  // Shows the screen for the open list with that grouping made current (0: none).
  void Display(long groupingNum);
  // Through the screen table: with the run's current grouping.
  void Display() override;

  void SetCurrentGrouping(long g);
  void ShowTreeGroupStats(long g);
  void Done();
  void CheckForProfileDisplay();
  void DisplayPartsGroups();
  void PopulateTree2();
  void SizeGrid();
  void CheckSelect();
  void CheckForZeroQuantStrikeThrough();
  void DisplayProfileDiagram(long g);
  void ShowGroups();

  long OpenedGrouping() const { return opened_; }
  long SelectedGrouping() const { return selected_; }
  double LengthDivisor() const { return divisor_; }

  QLabel* lblTitleBar;
  QLabel* lblTotalQuantity;
  QLabel* lblUnits;
  QRadioButton* Option1[2];
  QGroupBox* Frame1;
  QRadioButton* optView[2];
  QLabel* lblGroupNum;
  QLabel* lblTotalQtyForGroup;
  QLabel* lblTotalLenForGroup;
  QLabel* imgProfileDiagram;
  QLabel* lblProfileDiagramName;
  QPushButton* cmdSelect;
  QPushButton* cmdClose;
  QPushButton* cmdTree[2];
  ui::Grid* fgPartGrouping;
  ui::Tree* TreeView1;

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  long count() const;
  void cmdTree_Click(int index);
  void optView_Click();
  void Option1_Click();
  void TreeView1_NodeClick(const QString& key);
  void imgProfileDiagram_Click();
  void showPicture(const QPixmap& picture);
  long storedChoice(const char* key) const;
  void storeChoice(const char* key, bool second) const;

  Services& services_;
  Slot<CutListRunApi>& run_;
  Notices& notices_;
  ProfileScreen profile_;
  const Layout* layout_ = nullptr;
  const PartGroupings* groupings_ = nullptr;
  std::unique_ptr<clsFormResize> resizer_;

  long opened_ = 0;
  long selected_ = 0;
  double divisor_ = 1;
  GroupingsView view_;
};

}  // namespace tsst::cutlist
