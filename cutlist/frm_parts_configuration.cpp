/*
 * Lets the operator edit which parts-list columns are shown, with their numbers and labels, and
 * the sorting and picture settings beside them. Display opens settings_ on the layout database,
 * LoadGrid fills the grid and the drop-down lists, and showChoice then selects the stored entries.
 * While the operator edits, beforeEdit and afterEdit work as a pair through keptNumber_ to follow
 * a changed column number. Saving goes the other way: gridRows and choice read the widgets back,
 * CheckGrid judges the rows and settings_ writes them. Shutdown closes settings_, so the next
 * Display starts from a new Open.
 */
#include "cutlist/frm_parts_configuration.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include "config/config_store.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "cutlist/grid_fit.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/grid.h"

namespace tsst::cutlist {

namespace {

constexpr uint32_t kDarkRed = 0x0000C0;

QLabel* heading(QWidget* parent, const QString& name, const QString& caption, const ui::TwRect& r) {
  QLabel* l = ui::addLabel(parent, name, caption, r);
  ui::setForeColor(l, ui::vbYellow);
  return l;
}

QComboBox* addList(QWidget* parent, const QString& name, const ui::TwRect& r) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(false);  // a drop-down list: an entry or nothing, never typed text
  ui::setGeometryTw(c, r);
  return c;
}

void fill(QComboBox* list, const std::vector<std::string>& entries) {
  list->clear();
  for (const std::string& e : entries) list->addItem(QString::fromStdString(e));
}

// Asc / Desc of one order, in a box of their own so that each pair is a group.
void addOrderOptions(QWidget* parent, const QString& box, const QString& name,
                     QRadioButton* (&options)[2], const ui::TwRect& r) {
  auto* holder = new QWidget(parent);
  holder->setObjectName(box);
  ui::setGeometryTw(holder, r);
  // Index 0 is Asc and 1 is Desc; showChoice and choice rely on this order when they turn the flag
  // into a button and back.
  options[0] = ui::addOption(holder, ui::arrayName(name, 0), "Asc", {0, 0, r.width, 330});
  options[1] = ui::addOption(holder, ui::arrayName(name, 1), "Desc", {0, 360, r.width, 330});
  for (QRadioButton* o : options) {
    ui::setForeColor(o, ui::vbYellow);
    QPalette p = o->palette();
    p.setColor(QPalette::Base, Qt::white);  // the round mark stays visible on black
    o->setPalette(p);
  }
}

}  // namespace

frmPartsConfiguration::frmPartsConfiguration(ui::MdiFrame& frame, Services& services,
                                             Slot<CutListRunApi>& run, MessageWindow messages)
    : ui::Screen(frame, screen::frmPartsConfiguration, {1, 1, 11910, 7770}),
      services_(services),
      run_(run),
      messages_(std::move(messages)) {
  setCaptionText("Configure Parts List Display");
  ui::setBackColor(this, ui::vbBlack);
  ui::setFont(this, "Microsoft Sans Serif", 9.75);

  Label5 = ui::addLabel(this, "Label5", "Parts Configuration Screen", {60, 60, 11835, 375},
                        ui::Align::Centre);
  ui::setFont(Label5, "Arial", 14.25);
  ui::setForeColor(Label5, ui::vbYellow);
  ui::setBackColor(Label5, kDarkRed);
  Label5->setFrameShape(QFrame::Box);
  Label5->setAlignment(Qt::AlignCenter);

  Frame1 = ui::addFrame(this, "Frame1", "", {130, 540, 11655, 7130});
  ui::setBackColor(Frame1, ui::vbBlack);

  fgPartsDisplay = ui::addGrid(Frame1, "fgPartsDisplay", {120, 240, 7000, 6690});
  ui::setBackColor(fgPartsDisplay, ui::vbWhite);
  ui::setForeColor(fgPartsDisplay, ui::vbBlack);

  const double x = 7380;
  heading(Frame1, "Label1", "BAR LENGTH DB NAME", {x, 240, 4100, 300});
  cmboBarLengthDbName = addList(Frame1, "cmboBarLengthDbName", {x, 540, 4100, 405});
  heading(Frame1, "Label2", "1st ORDER BY", {x, 1140, 2700, 300});
  cmboOrderBy = addList(Frame1, "cmboOrderBy", {x, 1440, 2700, 405});
  addOrderOptions(Frame1, "fraOrder1", "Option1", Option1, {x + 2880, 1380, 1200, 700});
  heading(Frame1, "Label3", "2nd ORDER BY", {x, 2190, 2700, 300});
  cmboOrderBy2 = addList(Frame1, "cmboOrderBy2", {x, 2490, 2700, 405});
  addOrderOptions(Frame1, "fraOrder2", "Option2", Option2, {x + 2880, 2430, 1200, 700});
  heading(Frame1, "Label4", "PROFILE DIAGRAM DB NAME", {x, 3240, 4100, 300});
  cmboProfileDiagramDBName = addList(Frame1, "cmboProfileDiagramDBName", {x, 3540, 4100, 405});
  heading(Frame1, "Label6", "FILE EXTENSION", {x, 4140, 4100, 300});
  cmboProfileDiagramFileExtension =
      addList(Frame1, "cmboProfileDiagramFileExtension", {x, 4440, 1800, 405});

  cmdFieldSelector = ui::addButton(Frame1, "cmdFieldSelector", "FIELD SELECTOR", {x, 5100, 4100, 540});
  cmdSaveChanges = ui::addButton(Frame1, "cmdSaveChanges", "Save The Changes", {x, 5490, 4100, 660});
  cmdCancel = ui::addButton(Frame1, "cmdCancel", "Cancel", {x, 6270, 4100, 660});
  for (QPushButton* b : {cmdFieldSelector, cmdSaveChanges, cmdCancel}) {
    ui::setBackColor(b, ui::vbYellow);
    ui::setForeColor(b, ui::vbBlack);
    ui::setFont(b, "Microsoft Sans Serif", 9.75, true);
  }
  cmdFieldSelector->setVisible(false);

  fgPartsDisplay->BeforeEdit = [this](int r, int c, bool& cancel) { beforeEdit(r, c, cancel); };
  // Closing the drop-down ends the edit, so afterEdit renumbers right after the pick instead of
  // waiting until the operator leaves the cell.
  fgPartsDisplay->ComboCloseUp = [](int, int, bool& finish) { finish = true; };
  fgPartsDisplay->AfterEdit = [this](int r, int c) { afterEdit(r, c); };
  connect(cmdSaveChanges, &QPushButton::clicked, this, [this] { cmdSaveChanges_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdFieldSelector, &QPushButton::clicked, this, [this] { cmdFieldSelector_Click(); });
}

void frmPartsConfiguration::Display() {
  try {
    settings_.Open(services_.folders.LayoutDbPath());
  } catch (const vb::Error& e) {
    Shutdown();
    report(QString::fromStdString(e.report()));
    return;
  }
  Show();
  ZOrder();
  placeInFrame(frame().Width(), frame().Height());
  centreOn(Width(), {Label5, Frame1});
  // Frame1 reaches to 100 above the bottom edge. With Height() 7770 and its top at 540 it gets
  // 7770 - 540 - 100 = 7130, and the grid in it 7130 - 240 - 200 = 6690.
  ui::setHeightTw(Frame1, Height() - ui::geometryTw(Frame1).top - 100);
  // Set afresh on every Display before LoadGrid, which fits the grid within this height and may
  // have left it shorter last time.
  fgPartsDisplay->setHeight(ui::geometryTw(Frame1).height - ui::geometryTw(fgPartsDisplay).top - 200);

  LoadGrid();
  showChoice(settings_.CurrentChoice(services_.settings));
  cmdFieldSelector->setVisible(fs::fileExists(kFieldSelectorPath) &&
                               services_.settings.SingleCutlistMode());
}

void frmPartsConfiguration::LoadGrid() {
  fill(cmboBarLengthDbName, settings_.BarLengthChoices());
  fill(cmboOrderBy, settings_.OrderByChoices());
  fill(cmboOrderBy2, settings_.OrderBy2Choices());
  fill(cmboProfileDiagramDBName, settings_.ProfileChoices());
  fill(cmboProfileDiagramFileExtension, PartsDisplaySettings::ExtensionChoices(services_.settings));

  // One grid row per layout row read, and only those column numbers on offer: a fixed number
  // of rows would leave blank rows that can never be saved, and numbers that name no row.
  const std::vector<DisplayRow>& rows = settings_.rows();
  const int n = static_cast<int>(rows.size());
  ui::Grid& g = *fgPartsDisplay;
  g.setEditable(true);
  g.setCols(6);
  // Down to the heading row first, so that no row of an earlier load is carried over; then one row
  // more than the layout has, 13 for 12 layout rows.
  g.setRows(1);
  g.setRows(n + 1);
  g.setTextMatrix(0, colDBName, "DB Name");
  g.setTextMatrix(0, colNumber, "Column #");
  g.setTextMatrix(0, colShow, "Show In Grid");
  g.setTextMatrix(0, colLabel, "Grid Label");
  g.setColCheckBox(colShow, true);
  QStringList numbers;
  for (int k = 1; k <= n; ++k) numbers << QString::number(k);
  g.setColComboList(colNumber, numbers.join('|'));
  for (int r = 1; r <= n; ++r) {
    const DisplayRow& row = rows[static_cast<size_t>(r - 1)];
    g.setTextMatrix(r, colIDNum, QString::number(row.idNum));
    g.setTextMatrix(r, colDBName, QString::fromStdString(row.dbName));
    g.setTextMatrix(r, colNumber, QString::number(row.column));
    g.setChecked(r, colShow, row.show);
    g.setTextMatrix(r, colLabel, QString::fromStdString(row.label));
  }
  // Hidden, not left out: gridRows reads the id back from this column, so that each edited row
  // still names its layout row.
  g.setColHidden(colIDNum, true);
  g.AutoSize(0, g.Cols() - 1);
  // After AutoSize, which covers every column and would overwrite this width.
  g.setColWidth(colLabel, 3000);
  // As wide as its columns, and no taller than its rows when they all fit.
  GridFit fit(g);
  FitGridToContents(fit, ui::geometryTw(cmboBarLengthDbName).left - 240, g.Height());

  // The first entry is the starting choice, and it stays when a stored index no longer fits its
  // list. An empty list has no entry to choose, hence -1.
  for (QComboBox* c : {cmboBarLengthDbName, cmboOrderBy, cmboOrderBy2, cmboProfileDiagramDBName,
                       cmboProfileDiagramFileExtension})
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

void frmPartsConfiguration::showChoice(const ListChoice& c) {
  auto select = [](QComboBox* list, int index) {
    // An index past the end is ignored: 7 in a list of 5 leaves the first entry that LoadGrid
    // chose. An index of -1 passes the test and clears the choice.
    if (index < list->count()) list->setCurrentIndex(index);
  };
  select(cmboBarLengthDbName, c.barLength);
  select(cmboProfileDiagramDBName, c.profile);
  select(cmboProfileDiagramFileExtension, c.extension);
  select(cmboOrderBy, c.orderBy);
  select(cmboOrderBy2, c.orderBy2);
  Option1[c.orderDesc ? 1 : 0]->setChecked(true);
  Option2[c.order2Desc ? 1 : 0]->setChecked(true);
}

// The reverse of showChoice. The list fields are positions, not texts, so they mean something only
// while the lists keep the order in which LoadGrid filled them; an empty list gives -1.
ListChoice frmPartsConfiguration::choice() const {
  ListChoice c;
  c.barLength = cmboBarLengthDbName->currentIndex();
  c.orderBy = cmboOrderBy->currentIndex();
  c.orderDesc = Option1[1]->isChecked();
  c.orderBy2 = cmboOrderBy2->currentIndex();
  c.order2Desc = Option2[1]->isChecked();
  c.profile = cmboProfileDiagramDBName->currentIndex();
  c.extension = cmboProfileDiagramFileExtension->currentIndex();
  return c;
}

// Takes the rows in the order on screen and without the heading row. Text that is no number turns
// into 0 for the id and the column number.
std::vector<DisplayRow> frmPartsConfiguration::gridRows() const {
  const ui::Grid& g = *fgPartsDisplay;
  std::vector<DisplayRow> rows;
  for (int r = 1; r < g.Rows(); ++r)
    rows.push_back({g.TextMatrix(r, colIDNum).toLong(), g.TextMatrix(r, colDBName).toStdString(),
                    g.TextMatrix(r, colNumber).toInt(), g.Checked(r, colShow),
                    g.TextMatrix(r, colLabel).toStdString()});
  return rows;
}

void frmPartsConfiguration::beforeEdit(int row, int col, bool& cancel) {
  ui::Grid& g = *fgPartsDisplay;
  if (row < 1) return;
  switch (col) {
    case colDBName:  // names are the parts lists' own and cannot be changed here
      cancel = true;
      break;
    case colShow:
      // The refusal comes before the edit, so the tick stays as it is; the row is selected to show
      // which name the message is about.
      if (MustBeShown(g.TextMatrix(row, colDBName).toStdString())) {
        cancel = true;
        g.setRow(row);
        g.setIsSelected(row, true);
        report(kMustBeShown);
      }
      break;
    case colNumber:
      // Once the edit is over the cell holds only the new number; afterEdit needs the old one as
      // well to renumber the other rows.
      keptNumber_ = g.TextMatrix(row, colNumber);
      break;
    default:
      break;
  }
}

void frmPartsConfiguration::afterEdit(int row, int col) {
  ui::Grid& g = *fgPartsDisplay;
  if (col == colLabel) {
    g.setTextMatrix(row, col,
                    QString::fromStdString(NormaliseLabel(g.TextMatrix(row, col).toStdString())));
    return;
  }
  if (col != colNumber) return;
  const QString now = g.TextMatrix(row, colNumber);
  if (now == keptNumber_) return;
  const int oldNumber = keptNumber_.toInt();
  const int newNumber = now.toInt();
  // numbers[r - 1] belongs to grid row r and already holds the new value in the edited row.
  // Changing 4 to 2 among five rows in order hands over 1, 2, 3, 2, 5 with old 4 and new 2, so 2
  // occurs twice on the way in.
  std::vector<int> numbers;
  for (int r = 1; r < g.Rows(); ++r) numbers.push_back(g.TextMatrix(r, colNumber).toInt());
  RenumberColumns(numbers, oldNumber, newNumber);
  for (int r = 1; r < g.Rows(); ++r)
    g.setTextMatrix(r, colNumber, QString::number(numbers[static_cast<size_t>(r - 1)]));
  // Only after all numbers are written back, because the sort moves the rows and the r - 1 pairing
  // would no longer hold.
  g.Sort(colNumber);
  // Sorted numbers that run from 1 without gaps put number k in row k, so the cursor follows the
  // moved row. The test keeps a number outside the grid from being used as a row.
  if (newNumber >= 1 && newNumber < g.Rows()) {
    g.setRow(newNumber);
    g.setCol(colDBName);
  }
}

void frmPartsConfiguration::report(const QString& text) {
  messages_().Report(kConfigurationCaption, text);
}

void frmPartsConfiguration::SaveTheChanges(bool& isError) {
  isError = true;
  std::vector<DisplayRow> rows = gridRows();
  const GridCheck check = CheckGrid(rows);
  if (check != GridCheck::Ok) {
    report(GridCheckMessage(check));
    return;
  }
  try {
    settings_.Write(rows);
  } catch (const vb::Error& e) {
    // Nothing of the grid was written; the operator's changes stay on the screen.
    report(QString(kConfigurationNotSaved) + "\r\n" + QString::fromStdString(e.report()));
    return;
  }
  isError = false;
}

// The grid goes first because its result decides whether the screen closes: after a refusal or a
// failed write it stays open for correction, and the config-changed flag is not set.
void frmPartsConfiguration::cmdSaveChanges_Click() {
  bool isError = true;
  SaveTheChanges(isError);
  // The list settings are stored whatever the grid's check found.
  settings_.StoreListSettings(services_.settings, choice());
  SaveConfig(services_);
  if (isError) return;
  run_->SetConfigHasChanged(true);
  report(kConfigurationSaved);
  Shutdown();
  // Repeated now that the screen is hidden, which puts the message in front again.
  report(kConfigurationSaved);
}

void frmPartsConfiguration::cmdCancel_Click() { Shutdown(); }

// Also runs when Open has failed in Display, so it must work without an open database.
void frmPartsConfiguration::Shutdown() {
  settings_.Close();
  Hide();
}

void frmPartsConfiguration::cmdFieldSelector_Click() {
  const auto program = fs::mapPath(kFieldSelectorPath);
  const auto folder = fs::mapPath("C:\\");
  if (!program || !folder) return;
  QProcess::startDetached(QString::fromStdString(program->string()), {},
                          QString::fromStdString(folder->string()));
}

}  // namespace tsst::cutlist
