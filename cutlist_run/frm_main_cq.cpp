#include "cutlist_run/frm_main_cq.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

#include "boards/api/defecting_api.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "config/ui/follow_offset.h"
#include "config/ui/follow_on_screen_label.h"
#include "cutlist/frm_profile_diagram.h"
#include "cutlist/profile_picture.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/part_cut.h"
#include "devices/api/inkjet_api.h"
#include "labels/api/printing_api.h"
#include "parts_processor/api/processor_api.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "presets/api/offsets_api.h"
#include "setup/api/setup_api.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"

namespace tsst::cutlist_run {

namespace {

constexpr uint32_t kLightYellow = 0x80FFFF;  // red 255, green 255, blue 128
constexpr uint32_t kNavy = 0x800000;

QPushButton* button(QWidget* parent, const char* name, const char* caption, const ui::TwRect& r) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setBackColor(b, ui::vbYellow);
  ui::setForeColor(b, ui::vbBlack);
  ui::setFont(b, "Arial", 10, true);
  return b;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, const ui::TwRect& r,
              double pt, bool bold = false) {
  QLabel* l = ui::addLabel(parent, name, caption, r);
  ui::setForeColor(l, ui::vbWhite);
  ui::setFont(l, "Arial", pt, bold);
  return l;
}

// A control follows a published value: set now and at every change.
template <class T, class F>
void follow(QObject* context, const Observable<T>& value, F apply) {
  apply(value.get());
  QObject::connect(&value, &ObservableBase::changed, context, [&value, apply] { apply(value.get()); });
}

// The run's part rows as the grid shows them, read as they are painted: their texts and
// strike-through, black on white.
class RunGridRows : public ui::GridRows {
 public:
  explicit RunGridRows(const RunRows& rows) : rows_(rows) {}
  int count() const override { return rows_.Rows() - RunRows::kFixedRows; }
  std::string_view text(int row, int col) const override {
    return within(row, col) ? rows_.View(row, col) : std::string_view();
  }
  ui::GridCellLook look(int row, int col) const override {
    if (!within(row, col) || col < 1) return {};
    return {ui::vbWhite, ui::vbBlack, rows_.Struck(row)};
  }
  long data(int row) const override { return within(row, 0) ? rows_.Data(row) : 0; }
  void columnTexts(int, int col, std::vector<std::string_view>& out) const override {
    if (col >= 0 && col < rows_.Cols()) rows_.PartTexts(col, out);
  }
  // A fit of a column's width measures the widest texts the rows keep, not a hundred thousand.
  bool widestRows(int col, std::vector<int>& out) const override {
    if (col < 0 || col >= rows_.Cols()) return false;
    rows_.WidestPartRows(col, out);
    return true;
  }

 private:
  bool within(int row, int col) const {
    return row >= 0 && row < rows_.Rows() && col >= 0 && col < rows_.Cols();
  }
  const RunRows& rows_;
};

// A control follows a published text from its next change on (its designed caption stands
// until then).
template <class F>
void followChanges(QObject* context, const Observable<std::string>& value, F apply) {
  QObject::connect(&value, &ObservableBase::changed, context, [&value, apply] { apply(value.get()); });
}

}  // namespace

frmMainCQ::frmMainCQ(ui::MdiFrame& frame, Services& services, CutListRun& run, const Calls& calls,
                     Notices& notices, const PositionTexts& positions)
    : ui::Screen(frame, screen::frmMainCQ, {1, 1, kRunScreenDesignWidth, kRunScreenDesignHeight}),
      services_(services), run_(run), calls_(calls), notices_(notices) {
  setCaptionText("Ardent Tooling: Automatic CutList");
  ui::setBackColor(this, kNavy);

  lblPos = label(this, "lblPos", "Current Pos: 888.888", {3840, 60, 3600, 375}, 14.25, true);
  FollowPositionTexts(*this, positions);
  lblSingleCutlistMode =
      label(this, "lblSingleCutlistMode", "Single Cut-List Mode", {7560, 60, 3000, 375}, 12, true);
  ui::setForeColor(lblSingleCutlistMode, ui::vbYellow);
  lblFileName = label(this, "lblFileName", "File Name", {120, 480, 9000, 315}, 10);
  lblMaterialTypesNum =
      label(this, "lblMaterialTypesNum", "Part Grouping 0 of 0", {9240, 480, 3000, 315}, 10, true);
  lblTotalQtyAllParts = label(this, "lblTotalQtyAllParts", "Total QTY for All Parts:",
                              {12360, 480, 2520, 315}, 10, true);

  fgCutList = ui::addGrid(this, "fgCutList", {120, 900, 12000, 6600});
  fgCutList->setFixedCols(1);
  fgCutList->setCols(2);
  fgCutList->setRows(2);
  fgCutList->setFixedRows(2);
  // The part rows are the run's: the grid reads the ones it paints.
  gridRows_ = std::make_unique<RunGridRows>(run_.rows());
  fgCutList->setRowSource(gridRows_.get());

  // The operator's buttons, right of the grid and below it.
  cmdOpen = button(this, "cmdOpen", "OPEN FILE", {12240, 900, 2640, 615});
  cmdCloseList = button(this, "cmdCloseList", "CLOSE FILE", {12240, 1620, 2640, 615});
  cmdListAll = button(this, "cmdListAll", "GROUPING LIST", {12240, 2340, 2640, 615});
  cmdPrevGroup = button(this, "cmdPrevGroup", "PREV GROUP", {12240, 3060, 1290, 615});
  cmdNextGroup = button(this, "cmdNextGroup", "NEXT GROUP", {13590, 3060, 1290, 615});
  cmdQty = button(this, "cmdQty", "EDIT QTY", {12240, 3780, 2640, 615});
  cmdQuantityUp = button(this, "cmdQuantityUp", "QTY +", {12240, 4500, 1290, 615});
  cmdQuantityDown = button(this, "cmdQuantityDown", "QTY -", {13590, 4500, 1290, 615});
  cmdSync = button(this, "cmdSync", "SYNC DATA", {12240, 5220, 2640, 615});
  cmdStartScanning = button(this, "cmdStartScanning", "Defect Board", {12240, 5940, 2640, 615});
  cmdStartScanning->setEnabled(false);
  // The scroll buttons right of the grid; the PAGE buttons are the ones the operator sees.
  static constexpr const char* kScrollCaptions[6] = {"PAGE", "PAGE", "TOP", "BOTTOM", "LINE", "LINE"};
  for (int i = 0; i < 6; ++i) {
    cmdPageUp[i] = button(this, ui::arrayName("cmdPageUp", i).toUtf8().constData(),
                          kScrollCaptions[i], {11400, 900, 735, i < 2 ? 975.0 : 495.0});
    cmdPageUp[i]->setVisible(i < 2);
    cmdPageUp[i]->setFocusPolicy(Qt::NoFocus);
    connect(cmdPageUp[i], &QPushButton::pressed, this, [this, i] { cmdPageUp_MouseDown(i); });
    connect(cmdPageUp[i], &QPushButton::released, this, [this, i] { cmdPageUp_MouseUp(i); });
    connect(cmdPageUp[i], &QPushButton::clicked, this, [this, i] { cmdPageUp_Click(i); });
  }
  cmdPartCut = button(this, "cmdPartCut", " PART CUT", {12240, 6660, 2640, 840});
  cmdPartCut->setEnabled(false);
  cmdParms = button(this, "cmdParms", "SETTINGS", {120, 7620, 1800, 615});
  cmdCreate = button(this, "cmdCreate", "CREATE\nMANUAL PARTS", {2040, 7620, 2400, 615});
  cmdManualPLPParts = button(this, "cmdManualPLPParts", "CREATE\nMANUAL PARTS", {4560, 7620, 2400, 615});
  cmdEditManualParts = button(this, "cmdEditManualParts", "EDIT MANUAL PARTS", {7080, 7620, 2400, 615});
  cmdEditManualParts->hide();
  cmdRedButton = button(this, "cmdRedButton", "Red Button", {9600, 7620, 1500, 615});
  cmdToggleClamps = button(this, "cmdToggleClamps", "Disable Front Clamps", {9600, 8340, 2400, 615});
  cmdToggleClamps->hide();
  // The long captions on two lines, so that they keep a size the operator reads at a glance.
  cmdNewEnterLength = button(this, "cmdNewEnterLength", "ENTER NEW LENGTH\n&& LOAD", {});
  cmdNewUseLength = button(this, "cmdNewUseLength", "USE LENGTH && LOAD\n(XX.XXX)", {});
  cmdPushout = button(this, "cmdPushout", "Move to Low Limit", {});
  cmdMain = button(this, "cmdMain", "MAIN", {12240, 7620, 2640, 615});
  chkAutoLoadOutUsingLastLength =
      ui::addCheck(this, "chkAutoLoadOutUsingLastLength", "Auto Use Length", {120, 8400, 2400, 315});
  ui::setForeColor(chkAutoLoadOutUsingLastLength, ui::vbWhite);
  fraStacked = ui::addFrame(this, "fraStacked", "# Stacked", {2640, 8340, 1500, 735});
  ui::setForeColor(fraStacked, ui::vbWhite);
  // The operator picks a count from the list or types one.
  cmboStackedExtrusions =
      ui::addEditCombo(fraStacked, "cmboStackedExtrusions", {120, 300, 1200, 330});

  // The grouping's profile picture, stretched to its box (placed with the other controls).
  imgProfileDiagram = ui::addLabel(this, "imgProfileDiagram", {}, {10560, 60, 1755, 1395});
  imgProfileDiagram->setScaledContents(true);
  imgProfileDiagram->installEventFilter(this);
  lblProfileDiagramName = label(this, "lblProfileDiagramName", "", {9645, 1500, 2670, 240}, 8);
  lblProfileDiagramName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  frameToast = ui::addFrame(this, "frameToast", "", {7620, 3660, 5295, 1575});
  ui::setBackColor(frameToast, 0x808080);
  frameToast->hide();
  lblToast = ui::addLabel(frameToast, "lblToast", "", {120, 120, 5055, 1335}, ui::Align::Centre);
  ui::setBackColor(lblToast, 0x8080FF);
  ui::setFont(lblToast, "Arial", 15.75);
  lblToast->setWordWrap(true);

  // The title band with the mode's look, the red button's circle and the mode's buttons; the
  // black bottom band with UNLOAD, the on-screen label and PART CUT (the defect board button in
  // its place); the quantity warning over the middle. Every control then goes to its designed
  // place (run_screen_layout.cpp).
  Label3 = label(this, "Label3", "CutQueue\r\nSaw Stop", {}, 12, true);
  lblHeading = label(this, "lblHeading", "CutQueue Screen", {}, 14.25, true);
  lblHeading->setAlignment(Qt::AlignCenter);
  // The band lies under the controls on it, the heading just above the band.
  lblHeading->lower();
  Label3->lower();
  Shape1 = ui::addShape(this, "Shape1", {}, ui::vbRed);
  Shape1->setStyleSheet("background: red; border: 1px solid black; border-radius: 7px;");
  cdmToggleMode = button(this, "cdmToggleMode", "Toggle Mode", {});
  cmdOffset = button(this, "cmdOffset", "OFFSET = NONE", {});
  Image1 = ui::addLabel(this, "Image1", {}, {});
  Image1->setScaledContents(true);
  connect(cmdOffset, &QPushButton::clicked, this, [this] { calls_.offsets->Display(); });
  FollowOffsetChoice(calls_.offsets, cmdOffset, Image1);
  cmdPurgePrinter = button(this, "cmdPurgePrinter", "PURGE PRINTER", {});
  Frame1 = ui::addFrame(this, "Frame1", "", {});
  ui::setBackColor(Frame1, ui::vbBlack);
  Frame1->setFlat(true);
  cmdUnload = button(Frame1, "cmdUnload", "UNLOAD", {});
  ui::setFont(cmdUnload, "Arial", 14.25, true);
  txtOnScreenLabel = new QTextEdit(Frame1);
  txtOnScreenLabel->setObjectName("txtOnScreenLabel");
  txtOnScreenLabel->setReadOnly(true);
  ui::setBackColor(txtOnScreenLabel, ui::vbWhite);
  ui::setForeColor(txtOnScreenLabel, ui::vbBlack);
  for (QPushButton* b : {cmdPartCut, cmdStartScanning}) {
    b->setParent(Frame1);
    ui::setFont(b, "Arial", 14.25, true);
    b->show();
  }
  cmdQtyWarning = button(this, "cmdQtyWarning", "", {});
  ui::setBackColor(cmdQtyWarning, 0x0080FF);  // orange
  ui::setFont(cmdQtyWarning, "Arial", 18, true);
  cmdQtyWarning->hide();
  ui::setFont(lblFileName, "Arial", 8);
  for (const DesignedPlace& d : DesignedPlaces()) {
    QWidget* parent = *d.parent ? control(d.parent) : this;
    QWidget* c = parent ? parent->findChild<QWidget*>(d.name) : nullptr;
    if (!c) continue;
    ui::setGeometryTw(c, d.place);
    if (qobject_cast<QPushButton*>(c)) ui::fitCaption(c);
  }
  for (int i = 0; i < placed::kCount; ++i)
    placed_[i] = findChild<QWidget*>(PlacedName(static_cast<placed::Control>(i)));
  // PURGE PRINTER and the Red Button show once a display finds the ink-jet printer selected or
  // demonstration mode on; on a screen narrower than the frame gives it, the Red Button lies
  // over the profile picture's edge and stays where it can be pressed.
  cmdPurgePrinter->hide();
  cmdRedButton->hide();
  cmdRedButton->raise();
  cmdQtyWarning->raise();

  addTimer("tmrToast", tmrToast);
  tmrToast.setOnTick([this] { tmrToast_Timer(); });
  tmrToast.setEnabled(false);
  addTimer("tmrRepeat", tmrRepeat);
  tmrRepeat.setOnTick([this] { tmrRepeat_Timer(); });
  tmrRepeat.setEnabled(false);

  // ---- What the operator does, handed to the run ----
  fgCutList->RowColChange = [this] {
    if (mirroring_) return;
    run_.CurrentCellMoved(fgCutList->Row(), fgCutList->Col());
    // A touch the run did not take shows the run's row again.
    showCurrent();
  };
  connect(fgCutList->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            selectionMarked(selected, deselected);
          });
  connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
  connect(cmdCloseList, &QPushButton::clicked, this, [this] { run_.cmdCloseList_Click(); });
  connect(cmdListAll, &QPushButton::clicked, this, [this] { run_.cmdListAll_Click(); });
  connect(cmdNextGroup, &QPushButton::clicked, this, [this] { run_.NextGroup(); });
  connect(cmdPrevGroup, &QPushButton::clicked, this, [this] { run_.PrevGroup(); });
  connect(cmdPartCut, &QPushButton::clicked, this, [this] { run_.PartCut(); });
  connect(cmdQuantityDown, &QPushButton::clicked, this, [this] { run_.QuantityDown(); });
  connect(cmdQuantityUp, &QPushButton::clicked, this, [this] { run_.QuantityUp(); });
  connect(cmdQtyWarning, &QPushButton::clicked, this, [this] { cmdQtyWarning_Click(); });
  connect(cmdQty, &QPushButton::clicked, this, [this] { run_.EditQuantity(); });
  connect(cmdSync, &QPushButton::clicked, this, [this] { run_.SyncNow(); });
  connect(cmdStartScanning, &QPushButton::clicked, this, [this] { run_.DefectBoard(); });
  connect(cmdCreate, &QPushButton::clicked, this, [this] { cmdCreate_Click(); });
  connect(cmdEditManualParts, &QPushButton::clicked, this, [this] { cmdEditManualParts_Click(); });
  connect(cmdMain, &QPushButton::clicked, this, [this] { cmdMain_Click(); });
  connect(cmdNewEnterLength, &QPushButton::clicked, this, [this] { run_.EnterLength(); });
  connect(cmdNewUseLength, &QPushButton::clicked, this, [this] { run_.UseLength(); });
  connect(cdmToggleMode, &QPushButton::clicked, this, [this] { cdmToggleMode_Click(); });
  connect(cmdParms, &QPushButton::clicked, this, [this] { cmdParms_Click(); });
  connect(cmdPushout, &QPushButton::clicked, this, [this] { cmdPushout_Click(); });
  connect(cmdUnload, &QPushButton::clicked, this, [this] { cmdUnload_Click(); });
  connect(cmdRedButton, &QPushButton::clicked, this, [this] { cmdRedButton_Click(); });
  connect(cmdPurgePrinter, &QPushButton::clicked, this, [this] { cmdPurgePrinter_Click(); });
  connect(cmdManualPLPParts, &QPushButton::clicked, this, [this] { cmdManualPLPParts_Click(); });
  connect(chkAutoLoadOutUsingLastLength, &QCheckBox::toggled, this,
          [this](bool ticked) { run_.SetAutoUseLength(ticked); });
  connect(cmboStackedExtrusions, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { run_.SetStacked(text.toStdString()); });
  // The screen's key preview: every key typed into it is seen first (and not consumed).
  qApp->installEventFilter(this);

  // ---- What the run publishes ----
  connect(&run_, &CutListRun::showRequested, this, [this] { Display(); });
  connect(&run_, &CutListRun::displayed, this, [this](bool first) { displayed(first); });
  connect(&run_, &CutListRun::layoutDue, this, [this] { SizeControls(); });
  connect(&run_, &CutListRun::stackedWarning, this, [this](long extra) { showStackedWarning(extra); });
  connect(&run_, &CutListRun::profileShown, this, [this](long n) { DisplayProfileDiagram(n); });
  connect(&run_, &CutListRun::columnsReset, this, [this] { showColumns(); });
  connect(&run_, &CutListRun::rowsReset, this, [this](bool filled) { showRows(filled); });
  connect(&run_, &CutListRun::cellChanged, this, [this](int r, int c) { showCell(r, c); });
  connect(&run_, &CutListRun::rowStruckChanged, this, [this](int r) { showStrike(r); });
  connect(&run_, &CutListRun::rowSelectedChanged, this, [this](int r) { showSelected(r); });
  connect(&run_, &CutListRun::currentRowChanged, this, [this] { showCurrent(); });
  connect(&run_, &CutListRun::rowsChanged, this,
          [this](int first, int last) { fgCutList->SourceRowsChanged(first, last); });
  connect(&run_, &CutListRun::rowShown, this, [this](int r) {
    if (r >= 0 && r < fgCutList->Rows()) fgCutList->ShowCell(r, 2);
  });
  // The list's path as the operator knows it, whatever the dialog handed the run.
  // A list's path may run longer than its label: the type shrinks to show it whole.
  followChanges(this, run_.fileNameShown(), [this](const std::string& t) {
    ui::setCaption(lblFileName, QString::fromStdString(fs::stationPath(t)));
    ui::fitCaption(lblFileName);
  });
  followChanges(this, run_.groupingCaption(), [this](const std::string& t) {
    ui::setCaption(lblMaterialTypesNum, QString::fromStdString(t));
  });
  connect(&run_.quantityLeft(), &ObservableBase::changed, this, [this] {
    ui::setCaption(lblTotalQtyAllParts, QString::fromStdString("Total QTY for All Parts: " +
                                                               std::to_string(run_.quantityLeft().get())));
  });
  followChanges(this, run_.useLengthCaption(), [this](const std::string& t) {
    ui::setCaption(cmdNewUseLength, QString::fromStdString(t));
    ui::fitCaption(cmdNewUseLength);
  });
  followChanges(this, run_.partCutCaption(),
                [this](const std::string& t) { ui::setCaption(cmdPartCut, QString::fromStdString(t)); });
  follow(this, run_.partCutEnabled(), [this](bool on) { cmdPartCut->setEnabled(on); });
  follow(this, run_.defectBoardEnabled(), [this](bool on) { cmdStartScanning->setEnabled(on); });
  follow(this, run_.gridEnabled(), [this](bool on) { fgCutList->setEnabled(on); });
  follow(this, run_.conversionRunning(), [this](bool on) { cmdOpen->setEnabled(!on); });
  follow(this, run_.autoUseLength(), [this](bool on) { chkAutoLoadOutUsingLastLength->setChecked(on); });
  follow(this, run_.manualListOpen(), [this](bool manual) {
    cmdEditManualParts->setVisible(manual);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdNextGroup, cmdPrevGroup, cmdListAll})
      w->setVisible(!manual);
  });
  FollowOnScreenLabel(txtOnScreenLabel, run_.onScreenLabel(0), services_.settings);
}

frmMainCQ::~frmMainCQ() = default;

void frmMainCQ::SizeControls() {
  RunScreenPlaces places{};
  for (int i = 0; i < placed::kCount; ++i)
    if (placed_[i]) places[i] = ui::geometryTw(placed_[i]);
  const RunScreenLook look = run_.LookNow();
  PlaceRunScreen(places, ScaleWidth(), ScaleHeight(), look.pusher, look.purgePrinterShown);
  for (int i = 0; i < placed::kCount; ++i)
    if (placed_[i]) ui::setGeometryTw(placed_[i], places[i]);
  // On a narrow screen the heading's room beside PURGE PRINTER is short of its text.
  ui::fitCaption(lblHeading);

  ui::setCaption(Label3, QString::fromStdString(look.title));
  ui::setBackColor(Label3, look.titleBack);
  ui::setForeColor(Label3, look.titleFore);
  ui::setForeColor(lblPos, look.titleFore);
  ui::setForeColor(lblHeading, look.titleFore);
  ui::setCaption(cdmToggleMode, QString::fromStdString(look.toggleCaption));
  ui::fitCaption(cdmToggleMode);
  cmdUnload->setVisible(look.unloadShown);
  cmdOffset->setVisible(look.offsetShown);
  Image1->setVisible(look.offsetShown);
  chkAutoLoadOutUsingLastLength->setVisible(look.autoUseLengthShown);
  cmdPartCut->setVisible(look.partCutShown);
  cmdStartScanning->setVisible(look.defectBoardShown);
  Shape1->setVisible(look.redButtonCircleShown);
  cmdPurgePrinter->setVisible(look.purgePrinterShown);
}

void frmMainCQ::ReSizeGrid() {
  if (fgCutList->Cols() > 2) fgCutList->AutoSize(2, fgCutList->Cols() - 1);
}

void frmMainCQ::Form_Resize() {
  SizeControls();
  ReSizeGrid();
}

// ---- The display ----

void frmMainCQ::displayed(bool first) {
  const Settings& s = services_.settings;
  if (first) {
    cmboStackedExtrusions->clear();
    for (int i = 1; i <= 20; ++i) cmboStackedExtrusions->addItem(QString::number(i));
    cmboStackedExtrusions->setCurrentIndex(0);
  }
  ZOrder();
  fraStacked->setVisible(s.StackedExtrusionsFeature());
  cmboStackedExtrusions->setVisible(s.StackedExtrusionsFeature());
  const ui::MdiFrame& f = frame();
  placeInFrame(f.PlacedWidth(), f.PlacedHeight());
  SizeControls();
  cmdRedButton->setVisible(s.DemoMode());
  cmdToggleClamps->hide();
  cmdCreate->setVisible(s.ManualPartsFeature());
  const bool single = s.SingleCutlistMode();
  for (QWidget* w : std::initializer_list<QWidget*>{cmdOpen, cmdCloseList, cmdQuantityUp,
                                                    cmdQuantityDown, cmdQty, cmdManualPLPParts})
    w->setVisible(!single);
  cmdSync->setVisible(single);
  lblSingleCutlistMode->setVisible(single);
  // The keyboard comes to the screen, so that a scan is read from the start.
  if (fgCutList->isEnabled()) fgCutList->setFocus();
}

// ---- The grid follows the run's rows ----

namespace {
// The grid is set from the run: its own events are not the operator's.
struct Mirroring {
  explicit Mirroring(int& depth) : depth_(depth) { ++depth_; }
  ~Mirroring() { --depth_; }
  Mirroring(const Mirroring&) = delete;
  Mirroring& operator=(const Mirroring&) = delete;

 private:
  int& depth_;
};
}  // namespace

void frmMainCQ::showColumns() {
  Mirroring m(mirroring_);
  const RunRows& rows = run_.rows();
  const int cols = rows.Cols();
  fgCutList->setCols(cols);
  for (int c = 0; c < cols; ++c) {
    fgCutList->setTextMatrix(1, c, QString::fromStdString(rows.Text(1, c)));
    fgCutList->setColHidden(c, rows.ColHidden(c));
  }
  if (cols > 2) fgCutList->AutoSize(2, cols - 1);
  fgCutList->setCellBackColor(0, 1, 0, cols - 1, kLightYellow);
}

void frmMainCQ::showRows(bool filled) {
  Mirroring m(mirroring_);
  const RunRows& rows = run_.rows();
  ui::Grid& g = *fgCutList;
  const int last = g.Cols() - 1;
  // The summary and the titles are the grid's own; the part rows it reads from the run, every
  // one plain and unselected until the run's marks are set.
  for (int r = 0; r < RunRows::kFixedRows; ++r) {
    for (int c = 0; c <= last; ++c) g.setTextMatrix(r, c, QString::fromUtf8(rows.View(r, c)));
    g.setRowData(r, rows.Data(r));
    if (last >= 1) g.setCellFontStrikethru(r, 1, r, last, rows.Struck(r));
  }
  g.SourceReset();
  for (int r = RunRows::kFixedRows; r < rows.Rows(); ++r)
    if (rows.Selected(r)) g.setIsSelected(r, true);
  if (filled && last >= 1) {
    g.setCellBackColor(0, 1, 0, last, kLightYellow);
    g.setCellForeColor(0, 1, 0, last, ui::vbRed);
  }
  showCurrent();
  if (filled) {
    g.setTopRow(1);
    if (last >= 2) g.AutoSize(2, last);
  }
}

void frmMainCQ::showCell(int row, int col) {
  Mirroring m(mirroring_);
  if (row < RunRows::kFixedRows)
    fgCutList->setTextMatrix(row, col, QString::fromUtf8(run_.rows().View(row, col)));
  else
    fgCutList->SourceRowsChanged(row, row);
}

void frmMainCQ::showStrike(int row) {
  Mirroring m(mirroring_);
  const int last = fgCutList->Cols() - 1;
  if (row >= RunRows::kFixedRows)
    fgCutList->SourceRowsChanged(row, row);
  else if (last >= 1)
    fgCutList->setCellFontStrikethru(row, 1, row, last, run_.rows().Struck(row));
}

void frmMainCQ::showSelected(int row) {
  Mirroring m(mirroring_);
  fgCutList->setIsSelected(row, run_.rows().Selected(row));
}

void frmMainCQ::showCurrent() {
  Mirroring m(mirroring_);
  const int current = run_.rows().Current();
  if (current < 0) {
    if (fgCutList->Row() >= 0) fgCutList->clearCurrent();
  } else if (fgCutList->Row() != current) {
    fgCutList->setRow(current);
  }
}

void frmMainCQ::selectionMarked(const QItemSelection& selected, const QItemSelection& deselected) {
  if (mirroring_) return;
  // Only the rows whose mark changed are handed on; a mark the run did not take is shown as
  // the run has it again.
  const int first = fgCutList->FixedRows();
  for (const QItemSelection* changed : {&selected, &deselected})
    for (const QItemSelectionRange& range : *changed)
      for (int r = range.top() + first; r <= range.bottom() + first; ++r) {
        if (r >= run_.rows().Rows()) break;
        const bool marked = fgCutList->IsSelected(r);
        if (marked == run_.rows().Selected(r)) continue;
        run_.MarkRowSelected(r, marked);
        if (run_.rows().Selected(r) != marked) showSelected(r);
      }
}

// ---- The operator's buttons ----

void frmMainCQ::cmdOpen_Click() {
  const std::optional<FileOpenRequest> request = run_.OpenFileRequest();
  if (!request) return;
  const std::optional<std::string> chosen = OpenFileDialog(*request);
  if (!chosen || chosen->empty()) return;  // cancelled: nothing to say
  run_.OpenChosenList(*chosen);
}

void frmMainCQ::cdmToggleMode_Click() {
  run_.ToggleMode();
  fraStacked->hide();
  cmboStackedExtrusions->hide();
  if (services_.settings.StackedExtrusionsFeature()) {
    fraStacked->show();
    cmboStackedExtrusions->show();
  }
}

void frmMainCQ::cmdParms_Click() { run_.OpenSettings(); }

void frmMainCQ::cmdMain_Click() {
  run_.LeaveRun();
  // Hidden first, so that the main screen it shows takes the keyboard.
  Hide();
  calls_.shell->DisplayScreen(screen::frmMain);
}

void frmMainCQ::cmdPushout_Click() { calls_.drive->MoveToLowLimit(); }

void frmMainCQ::cmdUnload_Click() {
  calls_.drive->SendCommand(9, "1");
  calls_.drive->SendCommand(24, "1");
}

void frmMainCQ::cmdRedButton_Click() { calls_.defecting->ProcessDefectInput("KE", 5); }

void frmMainCQ::cmdPurgePrinter_Click() {
  if (calls_.printing->InkJetPrinterSelected()) calls_.inkJet->SendPurge();
}

void frmMainCQ::cmdManualPLPParts_Click() {
  cmdParms_Click();
  host().sleepMs(100);
  // The processor's password may refuse the operator: its manual parts entry stays shut then.
  const bool granted = calls_.setup->cmdPLP_Click();
  host().sleepMs(100);
  if (granted) calls_.processor->cmdManualPartsList_Click();
}

void frmMainCQ::cmdCreate_Click() {
  if (!manualPartsEditor_) return;
  Hide();
  manualPartsEditor_("NEW");
}

void frmMainCQ::cmdEditManualParts_Click() {
  if (!manualPartsEditor_) return;
  const std::optional<std::string> path = run_.CloseForManualEdit();
  if (!path) return;
  Hide();
  manualPartsEditor_(*path);
}

void frmMainCQ::cmdQtyWarning_Click() { cmdQtyWarning->hide(); }

void frmMainCQ::showStackedWarning(long extra) {
  // The words as they stand, broken into lines that fit the button.
  const QFontMetrics metrics(cmdQtyWarning->font());
  const int width = cmdQtyWarning->width() - 24;
  QString shown, line;
  for (const QString& word : QString::fromStdString(StackedWarningText(extra)).split(' ')) {
    if (!line.isEmpty() && metrics.horizontalAdvance(line + ' ' + word) > width) {
      shown += line + '\n';
      line = word;
    } else {
      line = line.isEmpty() && shown.isEmpty() ? word : line + ' ' + word;
    }
  }
  ui::setCaption(cmdQtyWarning, shown + line);
  cmdQtyWarning->show();
  cmdQtyWarning->raise();
}

void frmMainCQ::NoFitClosed() {
  if (Visible() && fgCutList->isEnabled()) fgCutList->setFocus();
}

// ---- Keys ----

bool frmMainCQ::textFieldHasFocus() const {
  QWidget* focus = QApplication::focusWidget();
  if (auto* e = qobject_cast<QLineEdit*>(focus)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QTextEdit*>(focus)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QPlainTextEdit*>(focus)) return !e->isReadOnly();
  if (auto* c = qobject_cast<QComboBox*>(focus)) return c->isEditable();
  return false;
}

bool frmMainCQ::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgProfileDiagram && event->type() == QEvent::MouseButtonRelease) {
    imgProfileDiagram_Click();
    return true;
  }
  if (event->type() == QEvent::KeyPress && Visible()) {
    // The key preview sees a key once, where it is first delivered inside the screen: at the
    // control with the focus, or at the screen itself when the focus lies elsewhere. The key
    // goes on to the control; what is typed into a text field is the field's and never joins a
    // reading.
    auto* w = qobject_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    const bool focusInside = focus && (focus == this || isAncestorOf(focus));
    const bool first = focusInside ? w == focus : w == this;
    if (first && !textFieldHasFocus()) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        run_.KeyTyped('\r');
      else if (key->text().size() == 1)
        run_.KeyTyped(key->text().at(0).toLatin1());
    }
  }
  return ui::Screen::eventFilter(watched, event);
}

// ---- Profile picture and toast ----

void frmMainCQ::DisplayProfileDiagram(long n) {
  if (n == 0) {
    const bool shown = services_.settings.ProfileDiagramDBName() != "NONE";
    imgProfileDiagram->setVisible(shown);
    lblProfileDiagramName->setVisible(shown);
    lblProfileDiagramName->clear();
    imgProfileDiagram->clear();
    return;
  }
  const cutlist::PartGroupings& groupings = run_.groupings();
  if (n < 1 || n > groupings.PartGroupingCount()) return;
  const auto panel = cutlist::ProfilePanelFor(*groupings.GetPartGrouping(n),
                                              services_.settings.ProfileDiagramFolder());
  if (!panel) return;  // no profile column: the picture stays as it was
  // A picture that cannot be shown is reported; a refused one shows as not found.
  const QPixmap picture =
      panel->refused ? cutlist::ProgramPicture("FileNotFound2.bmp") : panel->picture;
  const std::string source = panel->refused ? "FileNotFound2.bmp" : panel->source;
  if (picture.isNull())
    notices_.ShowRedMessage("Error Displaying Profile Diagram. Error #: 481, Invalid picture: " +
                            fs::stationPath(source) + ", " + screen::frmMainCQ);
  else
    imgProfileDiagram->setPixmap(picture);
  // The name comes from the list and may run longer than the label.
  ui::setCaption(lblProfileDiagramName, panel->caption);
  ui::fitCaption(lblProfileDiagramName);
}

void frmMainCQ::imgProfileDiagram_Click() {
  if (!calls_.profileDiagram) return;
  cutlist::frmProfileDiagram& big = calls_.profileDiagram();
  big.setPicture(imgProfileDiagram->pixmap());
  ui::setCaption(big.Label1, lblProfileDiagramName->text());
  big.Display();
}

void frmMainCQ::ShowToast(const QString& text) {
  if (lblToast->text() == text) return;
  ui::setCaption(lblToast, text);
  ToastTicks = 0;
  tmrToast.setEnabled(true);
  frameToast->show();
  frameToast->raise();
}

void frmMainCQ::tmrToast_Timer() {
  if (++ToastTicks <= 300) return;
  tmrToast.setEnabled(false);
  lblToast->clear();
  frameToast->hide();
}

// ---- Scrolling ----

void frmMainCQ::cmdPageUp_Click(int index) {
  try {
    ui::Grid& g = *fgCutList;
    g.setFocus();
    const int lastRow = g.Rows() - 1;
    const int t = g.TopRow();
    switch (index) {
      case 0:  // PAGE up: the old top row ends as the lowest row in view
        if (t < 4) {
          g.setTopRow(1);
          break;
        }
        for (int r = t - 1; r >= 1; --r) {
          g.setTopRow(r);
          if (!g.RowIsVisible(t)) {
            g.setTopRow(r + 1);
            return;
          }
        }
        g.setTopRow(1);
        break;
      case 1: {  // PAGE down: the last row in view becomes the top row
        int hidden = 0;
        for (int r = t + 1; r <= lastRow && hidden == 0; ++r)
          if (!g.RowIsVisible(r)) hidden = r;
        if (hidden == 0 || hidden == lastRow)
          g.setTopRow(lastRow);
        else
          g.setTopRow(hidden - 1);
        break;
      }
      case 2:
        g.setTopRow(1);
        break;
      case 3:
        g.ShowCell(lastRow, 2);
        break;
      case 4:
        g.setTopRow(t - 1);
        break;
      case 5:
        g.setTopRow(t + 1);
        break;
      default:
        break;
    }
  } catch (...) {
    // A step that cannot be taken is simply not taken.
  }
}

void frmMainCQ::cmdPageUp_MouseDown(int index) {
  RepeatButtonIndex = index;
  tmrRepeat.setInterval(300);
  tmrRepeat.setEnabled(true);
}

void frmMainCQ::cmdPageUp_MouseUp(int) { tmrRepeat.setEnabled(false); }

void frmMainCQ::tmrRepeat_Timer() {
  cmdPageUp_Click(RepeatButtonIndex);
  tmrRepeat.setInterval(100);
}

}  // namespace tsst::cutlist_run
