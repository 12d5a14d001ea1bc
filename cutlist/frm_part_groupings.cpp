/*
 * Builds and runs a window that lists the groupings of the open cut list in a grid or a tree and
 * hands the picked one to the run. Display takes the stored choice of unit, has BuildGroupingsView
 * work out the rows with that unit's divisor, and fills the grid and the tree from that one
 * result, view_. A grid row, the digits in a tree key such as K3 and the place in view_, counted
 * from 1, stand for the same grouping, which lets SetCurrentGrouping keep both views, the figures
 * and the picture in step. setOpenList has to come before Display, or the window opens empty.
 */
#include "cutlist/frm_part_groupings.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "cutlist/frm_profile_diagram.h"
#include "cutlist/layout.h"
#include "cutlist/part_groupings.h"
#include "cutlist/profile_picture.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/grid.h"
#include "platform/ui/tree.h"
#include "platform/vb/vb.h"

namespace tsst::cutlist {

namespace {

constexpr uint32_t kLightCyan = 0xFFFFC0;  // RGB 192, 255, 255
constexpr uint32_t kLightRed = 0xC0C0FF;   // RGB 255, 192, 192
constexpr uint32_t kFace = 0xF0F0F0;       // the usual window face
constexpr char kTotalQuantity[] = "Total Quantity for All Parts:";
constexpr char kSelectRow[] = "YOU NEED TO SELECT A ROW.";
constexpr char kSelectLeaf[] = "YOU NEED TO SELECT AN ITEM AT THE END OF THE TREE.";

}  // namespace

// Builds and wires the controls once; no list data is read until Display. The references to the
// services, the run and the notices are kept, so those objects must outlive the screen.
frmPartGroupings::frmPartGroupings(ui::MdiFrame& frame, Services& services,
                                   Slot<CutListRunApi>& run, Notices& notices,
                                   ProfileScreen profile)
    : ui::Screen(frame, screen::frmPartGroupings, {1, 1, 11970, 7860}),
      services_(services),
      run_(run),
      notices_(notices),
      profile_(std::move(profile)) {
  setCaptionText("Part Groupings");
  ui::setFont(this, "Arial", 9.75);
  ui::setBackColor(this, kFace);
  lblTitleBar = ui::addLabel(this, "lblTitleBar", "PART GROUPS", {120, 60, 11700, 405},
                             ui::Align::Centre);
  ui::setFont(lblTitleBar, "Arial", 14.25);
  ui::setBackColor(lblTitleBar, ui::vbWhite);
  lblTitleBar->setFrameStyle(QFrame::Box | QFrame::Plain);
  auto big = [](QWidget* w) { ui::setFont(w, "Arial", 12); };
  lblTotalQuantity = ui::addLabel(this, "lblTotalQuantity", kTotalQuantity, {180, 540, 6000, 300});
  lblUnits = ui::addLabel(this, "lblUnits", "Total Length in: ", {180, 840, 1740, 300});
  Option1[0] = ui::addOption(this, ui::arrayName("Option1", 0), "Inches", {1920, 840, 1215, 300});
  Option1[1] = ui::addOption(this, ui::arrayName("Option1", 1), "Feet", {3240, 840, 1455, 300});
  // Radio buttons exclude one another within a parent, so the view pair gets a frame of its own;
  // directly on the screen, picking a view would uncheck the unit.
  Frame1 = ui::addFrame(this, "Frame1", {}, {4980, 480, 1995, 1035});
  optView[0] = ui::addOption(Frame1, ui::arrayName("optView", 0), "Grid View", {240, 240, 1515, 330});
  optView[1] = ui::addOption(Frame1, ui::arrayName("optView", 1), "Tree View", {240, 660, 1515, 330});
  lblGroupNum = ui::addLabel(this, "lblGroupNum", "Group # ", {180, 1320, 6000, 300});
  lblTotalQtyForGroup =
      ui::addLabel(this, "lblTotalQtyForGroup", "Total Quantity for Group:", {180, 1620, 6000, 300});
  lblTotalLenForGroup =
      ui::addLabel(this, "lblTotalLenForGroup", "Total Length for Group:", {180, 1920, 6000, 300});
  for (QWidget* w : std::initializer_list<QWidget*>{lblTotalQuantity, lblUnits, Option1[0], Option1[1],
                                                    optView[0], optView[1], lblGroupNum,
                                                    lblTotalQtyForGroup, lblTotalLenForGroup})
    big(w);
  ui::fitCaption(lblUnits);  // where the type runs wider, it still ends before the options
  imgProfileDiagram = ui::addLabel(this, "imgProfileDiagram", {}, {8400, 540, 1815, 1575});
  imgProfileDiagram->setFrameStyle(QFrame::Box | QFrame::Plain);
  imgProfileDiagram->setScaledContents(true);
  // A QLabel has no clicked signal, so presses on the picture are caught in eventFilter.
  imgProfileDiagram->installEventFilter(this);
  // Right-aligned, ending just left of the picture's foot.
  lblProfileDiagramName = ui::addLabel(this, "lblProfileDiagramName", "Profile Name",
                                       {5400, 1860, 2960, 300}, ui::Align::Right);
  ui::setFont(lblProfileDiagramName, "Arial", 9.75, true);
  ui::setForeColor(lblProfileDiagramName, ui::vbBlack);
  lblProfileDiagramName->setAutoFillBackground(false);
  cmdSelect = ui::addButton(this, "cmdSelect", "SELECT", {10320, 540, 1515, 720});
  ui::setBackColor(cmdSelect, kLightCyan);
  cmdClose = ui::addButton(this, "cmdClose", "CANCEL", {10320, 1380, 1530, 720});
  ui::setBackColor(cmdClose, kLightRed);
  for (QPushButton* b : {cmdSelect, cmdClose}) ui::setFont(b, "Microsoft Sans Serif", 11.25);
  cmdTree[0] = ui::addButton(this, ui::arrayName("cmdTree", 0), "Collapse All", {8880, 2400, 1215, 495});
  cmdTree[1] = ui::addButton(this, ui::arrayName("cmdTree", 1), "Expand All", {10260, 2400, 1155, 495});
  fgPartGrouping = ui::addGrid(this, "fgPartGrouping", {180, 2280, 11655, 5325});
  // The tree takes up almost the same rectangle as the grid; ShowGroups decides which of them is
  // visible.
  TreeView1 = ui::addTree(this, "TreeView1", {180, 2280, 11595, 5400});
  // The tree's buttons lie over its top right corner.
  for (QPushButton* b : cmdTree) b->raise();
  // ImageList1: the node pictures.
  TreeView1->setImage("done", QIcon(ProgramPicture("GroupDone.bmp")));
  TreeView1->setImage("notdone", QIcon(ProgramPicture("GroupNotDone.bmp")));
  TreeView1->setImage("item", QIcon(ProgramPicture("GroupItem.bmp")));

  // Form_Initialize: the proportional resizing of every control.
  resizer_ = std::make_unique<clsFormResize>();
  resizer_->setFormx(this);

  connect(cmdSelect, &QPushButton::clicked, this, [this] { CheckSelect(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { Done(); });
  for (int i = 0; i < 2; ++i) {
    connect(cmdTree[i], &QPushButton::clicked, this, [this, i] { cmdTree_Click(i); });
    // A click is reported when the button is released: the view is shown, then stored.
    connect(optView[i], &QRadioButton::clicked, this, [this] { optView_Click(); });
    // clicked comes from the operator and not from setChecked. Display checks these buttons
    // itself, so with toggled in its place Option1_Click could be entered again from inside
    // Display.
    connect(Option1[i], &QRadioButton::clicked, this, [this] { Option1_Click(); });
  }
  connect(fgPartGrouping->view(), &QAbstractItemView::clicked, this,
          [this] { CheckForProfileDisplay(); });
  TreeView1->NodeClick = [this](const QString& key) { TreeView1_NodeClick(key); };
}

frmPartGroupings::~frmPartGroupings() = default;

void frmPartGroupings::Form_Load() {
  setLeft(1);
  setTop(1);
}

// Keeps bare pointers without owning them, so both objects must live as long as the screen may use
// them. Nothing is redrawn here; the new list appears with the next Display.
void frmPartGroupings::setOpenList(const Layout* layout, const PartGroupings* groupings) {
  layout_ = layout;
  groupings_ = groupings;
}

// Counts the rows last built into view_, not the groupings in groupings_, so it is 0 until
// DisplayPartsGroups has run.
long frmPartGroupings::count() const {
  return static_cast<long>(view_.rows.size());
}

long frmPartGroupings::storedChoice(const char* key) const {
  const std::string v = GetSetting(services_.folders.RegistryAppName(), "Settings", key, "0");
  // The callers test for non-zero: a missing or non-numeric entry means the first option, and a
  // number that does not round to 0 means the second.
  return vb::IsNumeric(v) ? static_cast<long>(vb::Round(vb::CDbl(v))) : 0;
}

void frmPartGroupings::storeChoice(const char* key, bool second) const {
  SaveSetting(services_.folders.RegistryAppName(), "Settings", key, second ? "1" : "0");
}

void frmPartGroupings::Display() { Display(run_->CurrentPartGroupingNum()); }

// The order matters: the divisor must be known before the rows are built, SizeGrid measures the
// filled columns, and the strike-through and the tree work on what DisplayPartsGroups left.
// ShowGroups precedes SetCurrentGrouping, which gives the tree the focus only if it is visible.
void frmPartGroupings::Display(long groupingNum) {
  lblProfileDiagramName->hide();
  opened_ = groupingNum;
  Show();
  ZOrder();
  sizeToFrame(frame().Width(), frame().Height());

  const bool large = storedChoice("UnitType") != 0;
  Option1[large ? 1 : 0]->setChecked(true);
  const LengthUnits units = UnitsFor(services_.settings.MetricUnits());
  ui::setCaption(Option1[0], QString::fromStdString(units.small));
  ui::setCaption(Option1[1], QString::fromStdString(units.large));
  // The small unit is shown undivided. With a large divisor of 12, a total of 1,500 inches becomes
  // 125 feet.
  divisor_ = Option1[1]->isChecked() ? units.largeDivisor : 1;

  DisplayProfileDiagram(0);
  DisplayPartsGroups();
  SizeGrid();
  CheckForZeroQuantStrikeThrough();
  PopulateTree2();

  optView[storedChoice("ViewType") != 0 ? 1 : 0]->setChecked(true);
  ShowGroups();
  SetCurrentGrouping(opened_);
}

void frmPartGroupings::DisplayPartsGroups() {
  ui::Grid& g = *fgPartGrouping;
  // Repainting is off until the end of the method, so a return added in between would leave the
  // grid frozen.
  g.setUpdatesEnabled(false);
  if (layout_ && groupings_) {
    view_ = BuildGroupingsView(*layout_, *groupings_, divisor_);
  } else {
    view_ = {};
  }
  // Layout columns start at grid column 2, as column 0 is hidden and column 1 holds the grouping
  // number; ten layout columns give 12.
  const int cols = static_cast<int>((layout_ ? layout_->GetNumGridCols() : 0) + 2);
  g.setRows(1);
  g.setCols(cols);
  for (int c = 2; c < cols; ++c) {
    g.setTextMatrix(0, c, QString::fromStdString(layout_->GetGridLabel(c)));
    g.setColHidden(c, true);
  }
  g.setColHidden(0, true);
  g.setColHidden(1, false);
  g.setTextMatrix(0, 1, "Group #");
  auto show = [&](long c) {
    // A column number of 0, as used without a layout, or one beyond the grid has no effect.
    if (c >= 2 && c < cols) g.setColHidden(static_cast<int>(c), false);
  };
  const long items = view_.sortItems;
  for (long k = 1; k <= items; ++k) show(layout_->GetSortItemGridCol(k));
  const long lengthCol = layout_ ? layout_->GetLengthGridCol() : 0;
  const long quantityCol = layout_ ? layout_->GetQuantityGridCol() : 0;
  show(lengthCol);
  show(quantityCol);

  const long n = count();
  // Row 0 is the heading, so three groupings take 4 rows; with none, one blank row stays under the
  // headings.
  g.setRows(static_cast<int>(n > 0 ? n + 1 : 2));
  auto put = [&](long r, long c, const std::string& text) {
    if (c >= 1 && c < cols) g.setTextMatrix(static_cast<int>(r), static_cast<int>(c), QString::fromStdString(text));
  };
  for (long i = 1; i <= n; ++i) {
    const GroupingRow& row = view_.rows[static_cast<size_t>(i - 1)];
    for (long k = 1; k <= static_cast<long>(row.values.size()); ++k)
      put(i, layout_->GetSortItemGridCol(k), row.values[static_cast<size_t>(k - 1)]);
    put(i, lengthCol, row.length);
    put(i, quantityCol, row.quantity);
    put(i, 1, std::to_string(i));
  }
  g.AutoSize(1, cols - 1);
  lblTotalQuantity->setText(QString(kTotalQuantity) + " " + QString::number(view_.totalQuantity));
  g.setUpdatesEnabled(true);
}

// Fits the grid to its content as far as SELECT and the window's foot allow. With the grid at 180
// and SELECT at 10320 the limit is 9740: content of 5000 stays 5000, while 9740 or more gives
// 9940, ending 200 short of the button. The width is settled before the grid is moved, as it is
// measured from the present left edge.
void frmPartGroupings::SizeGrid() {
  ui::Grid& g = *fgPartGrouping;
  double w = g.Width() - g.ClientWidth();
  for (int c = 0; c < g.Cols(); ++c)
    if (!g.ColHidden(c)) w += g.ColWidth(c);
  const double left = ui::geometryTw(&g).left;
  const double selectLeft = ui::geometryTw(cmdSelect).left;
  g.setWidth(selectLeft - left - 400 > w ? w : selectLeft - left - 200);
  ui::setLeftTw(&g, (ui::geometryTw(lblTitleBar).width - g.Width()) / 2);
  double h = g.Height() - g.ClientHeight();
  for (int r = 0; r < g.Rows(); ++r) h += g.RowHeight(r);
  const double top = ui::geometryTw(&g).top;
  g.setHeight(ScaleHeight() - top - 200 > h ? h : ScaleHeight() - top - 200);
}

// Strikes through the rows whose shown quantity rounds to less than 1 and colours the quantity red
// in all rows. The number is read back from the cell text, so the grid has to be filled first.
void frmPartGroupings::CheckForZeroQuantStrikeThrough() {
  if (count() < 1 || !layout_) return;
  ui::Grid& g = *fgPartGrouping;
  const int last = g.Cols() - 1;
  const int q = static_cast<int>(layout_->GetQuantityGridCol());
  if (q < 1 || q > last) return;
  for (int r = 1; r < g.Rows(); ++r) {
    const double quantity = vb::Round(ReadShownNumber(g.TextMatrix(r, q).toStdString()));
    // The flag is set either way, so a row struck out earlier is cleared once its quantity is 1 or
    // more.
    g.setCellFontStrikethru(r, 1, r, last, quantity < 1);
    g.setCellForeColor(r, q, r, q, ui::vbRed);
  }
}

// Rebuilds the tree from a flat plan, where parent is an index into the entries, or negative for a
// root. nodes grows in step with the plan, so a parent must come ahead of its children.
void frmPartGroupings::PopulateTree2() {
  // isHidden reports the tree's own flag, not whether the window is on screen, so the chosen view
  // survives the rebuild.
  const bool visible = !TreeView1->isHidden();
  TreeView1->hide();
  TreeView1->Clear();
  std::vector<ui::Tree::Node> nodes;
  const std::vector<TreeNodePlan> plan = PlanGroupingsTree(view_);
  nodes.reserve(plan.size());
  for (const TreeNodePlan& p : plan) {
    const QString key = QString::fromStdString(p.key);
    const QString text = QString::fromStdString(p.text);
    const QString image = QString::fromStdString(p.image);
    nodes.push_back(p.parent < 0 ? TreeView1->AddRoot(key, text, image)
                                 : TreeView1->AddChild(nodes[static_cast<size_t>(p.parent)], key,
                                                       text, image));
  }
  TreeView1->setVisible(visible);
}

// Makes one grouping current in the grid, the tree, the figures and the picture. A number out of
// range, such as 0 or -1, changes nothing, not even selected_.
void frmPartGroupings::SetCurrentGrouping(long g) {
  // Only a grouping: with none, the grid's one empty row is no grouping either.
  if (g < 1 || g > fgPartGrouping->Rows() - 1 || g > count()) return;
  ui::Grid& grid = *fgPartGrouping;
  const int row = static_cast<int>(g);
  grid.setRow(row);
  grid.ShowCell(row, 1);
  // The row made current is the picked one: SELECT hands it over without another touch.
  while (grid.SelectedRows() > 0) grid.setIsSelected(grid.SelectedRow(0), false);
  grid.setIsSelected(row, true);
  ShowTreeGroupStats(g);
  selected_ = g;
  TreeView1->setSelectedItem(TreeView1->NodeByKey("K" + QString::number(g)));
  if (services_.settings.ProfileDiagramDBName() != "NONE") DisplayProfileDiagram(g);
  if (optView[1]->isChecked() && TreeView1->isVisible()) TreeView1->setFocus();
}

// The figures are in the unit of the last Display. vb::CStr writes the bare number, so a length
// the grid shows as 20.0 reads 20 here.
void frmPartGroupings::ShowTreeGroupStats(long g) {
  if (g < 1 || g > count()) return;
  const GroupingRow& row = view_.rows[static_cast<size_t>(g - 1)];
  lblGroupNum->setText("Group # " + QString::number(g));
  lblTotalQtyForGroup->setText("Total Quantity for Group: " + QString::number(row.shownQuantity));
  lblTotalLenForGroup->setText("Total Length for Group: " +
                               QString::fromStdString(vb::CStr(row.shownLength)));
}

// Turns K4 into 4; a key without the K, or without a whole number after it, gives -1.
// SetCurrentGrouping ignores -1, so SELECT refuses such a node while the figures of the last
// grouping stay.
void frmPartGroupings::TreeView1_NodeClick(const QString& key) {
  long g = -1;
  if (key.startsWith("K")) {
    bool ok = false;
    const long n = key.mid(1).toLong(&ok);
    if (ok) g = n;
  }
  selected_ = g;
  SetCurrentGrouping(g);
}

// Answers a click in the grid. The picture is emptied first, so the former grouping's does not
// linger when the row has none.
void frmPartGroupings::CheckForProfileDisplay() {
  DisplayProfileDiagram(0);
  if (count() < 1 || fgPartGrouping->SelectedRows() < 1) return;
  const long g = fgPartGrouping->SelectedRow(0);
  if (services_.settings.ProfileDiagramDBName() != "NONE") DisplayProfileDiagram(g);
  SetCurrentGrouping(g);
}

// 0 is a reset: it empties the picture and caption and shows or hides them by the setting. Another
// number loads that grouping's picture, and one out of range leaves the panel as it is.
void frmPartGroupings::DisplayProfileDiagram(long g) {
  if (g == 0) {
    const bool shown = services_.settings.ProfileDiagramDBName() != "NONE";
    imgProfileDiagram->setVisible(shown);
    lblProfileDiagramName->setVisible(shown);
    lblProfileDiagramName->clear();
    imgProfileDiagram->clear();
    return;
  }
  if (!groupings_ || g < 1 || g > groupings_->PartGroupingCount()) return;
  const auto panel = ProfilePanelFor(*groupings_->GetPartGrouping(g),
                                     services_.settings.ProfileDiagramFolder());
  if (!panel) return;
  showPicture(panel->picture);  // a refused or unreadable picture: an empty box
  lblProfileDiagramName->setText(panel->caption);
}

void frmPartGroupings::showPicture(const QPixmap& picture) {
  if (picture.isNull())
    imgProfileDiagram->clear();
  else
    imgProfileDiagram->setPixmap(picture);
}

// Takes the pick from the view in use: the selected row in the grid, or selected_ in the tree,
// where 0 and -1 both mean no grouping. Without groupings it returns silently; a missing pick
// brings a red message and the screen stays open.
void frmPartGroupings::CheckSelect() {
  if (!groupings_ || groupings_->PartGroupingCount() <= 0) return;
  long g = 0;
  if (optView[0]->isChecked()) {
    ui::Grid& grid = *fgPartGrouping;
    if (grid.SelectedRows() < 1) {
      notices_.ShowRedMessage(kSelectRow);
      return;
    }
    g = static_cast<long>(
        vb::Round(ReadShownNumber(grid.TextMatrix(grid.SelectedRow(0), 1).toStdString())));
  } else {
    if (selected_ <= 0) {
      notices_.ShowRedMessage(kSelectLeaf);
      return;
    }
    g = selected_;
  }
  Hide();
  run_->FillTheGrid3(g);
  run_->DisplayTotalQuantityForAllParts();
}

void frmPartGroupings::Done() { Hide(); }

void frmPartGroupings::ShowGroups() {
  const bool tree = optView[1]->isChecked();
  TreeView1->setVisible(tree);
  for (QPushButton* b : cmdTree) b->setVisible(tree);
  fgPartGrouping->setVisible(!tree);
  for (QLabel* l : {lblGroupNum, lblTotalQtyForGroup, lblTotalLenForGroup}) l->setVisible(tree);
  if (tree) TreeView1->setFocus();
}

void frmPartGroupings::optView_Click() {
  ShowGroups();
  storeChoice("ViewType", optView[1]->isChecked());
}

// The choice is stored first because Display reads it back from the settings. Opened on grouping 3
// with row 1 clicked since, the screen returns to 3.
void frmPartGroupings::Option1_Click() {
  storeChoice("UnitType", Option1[1]->isChecked());
  Display(opened_);
}

// The tree is hidden while its nodes open or close. SetCurrentGrouping gives no focus to a hidden
// tree, so the focus is set at the end.
void frmPartGroupings::cmdTree_Click(int index) {
  TreeView1->hide();
  if (index == 0) {
    TreeView1->CollapseAll();
  } else {
    TreeView1->ExpandAll();
    SetCurrentGrouping(opened_);
  }
  TreeView1->show();
  TreeView1->setFocus();
}

bool frmPartGroupings::eventFilter(QObject* watched, QEvent* e) {
  if (watched == imgProfileDiagram && e->type() == QEvent::MouseButtonPress) {
    imgProfileDiagram_Click();
    return true;
  }
  return ui::Screen::eventFilter(watched, e);
}

// The large screen gets the picture and caption as the panel holds them now, and gets them before
// it is shown.
void frmPartGroupings::imgProfileDiagram_Click() {
  frmProfileDiagram& big = profile_();
  big.setPicture(imgProfileDiagram->pixmap());
  big.Label1->setText(lblProfileDiagramName->text());
  big.Display();
}

}  // namespace tsst::cutlist
