#include "cutlist_run/frm_main_cq.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "boards/api/defecting_api.h"
#include "config/ui/follow_offset.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "cutlist/api/optimize_api.h"
#include "cutlist/frm_profile_diagram.h"
#include "cutlist/profile_picture.h"
#include "cutlist/optimise_rules.h"
#include "cutlist/parts_list.h"
#include "cutlist_run/length_entry.h"
#include "cutlist_run/part_cut.h"
#include "devices/api/inkjet_api.h"
#include "labels/api/printing_api.h"
#include "parts_processor/api/processor_api.h"
#include "presets/api/offsets_api.h"
#include "platform/host/host.h"
#include "platform/fs/paths.h"
#include "platform/host/off_loop.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"
#include "pusher/api/pusher_run_api.h"
#include "setup/api/setup_api.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"

namespace tsst::cutlist_run {

namespace {

// A cell as the grid shows it, digit grouping included; nothing when it is not a number.
std::optional<double> shownNumber(const QString& cell) {
  std::string plain = cell.toStdString();
  plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
  if (!vb::IsNumeric(plain)) return std::nullopt;
  return vb::CDbl(plain);
}

constexpr uint32_t kLightYellow = 0x80FFFF;  // red 255, green 255, blue 128
constexpr uint32_t kNavy = 0x800000;
constexpr const char* kRefusedWhileBusy =
    "The list was not opened: other work is still running. Please try again.";
constexpr const char* kNoPartsLeft = "No Parts Left for Current Part Grouping.";
constexpr const char* kLastLengthNotANumber =
    "Last Length entered can not be evaluated as a number. Please use ENTER LENGTH.";
constexpr const char* kNoPieceFound = "NO PIECE FOUND <= CLEAR SPAN";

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

}  // namespace

frmMainCQ::frmMainCQ(ui::MdiFrame& frame, Services& services, const Runs& runs,
                     const Calls& calls, Notices& notices, const PositionTexts& positions)
    : ui::Screen(frame, screen::frmMainCQ, {1, 1, kRunScreenDesignWidth, kRunScreenDesignHeight}),
      services_(services), runs_(runs), calls_(calls), notices_(notices),
      queue_(Timer1, Timer2, calls.drive, services, [this](const std::string& t) { red(t); }),
      sync_(services.settings, SyncRun{[this] { cmdCloseList_Click(); },
                                       [this] { return OpenSingleCutlistFile(); },
                                       [this] { ReUsePreviousLength(); }}) {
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
  cmdNewUseLength = button(this, "cmdNewUseLength", "USE LENGTH && LOAD (XX.XXX)", {});
  cmdPushout = button(this, "cmdPushout", "Move to Low Limit", {});
  cmdMain = button(this, "cmdMain", "MAIN", {12240, 7620, 2640, 615});
  chkAutoLoadOutUsingLastLength =
      ui::addCheck(this, "chkAutoLoadOutUsingLastLength", "Auto Use Length", {120, 8400, 2400, 315});
  ui::setForeColor(chkAutoLoadOutUsingLastLength, ui::vbWhite);
  fraStacked = ui::addFrame(this, "fraStacked", "# Stacked", {2640, 8340, 1500, 735});
  ui::setForeColor(fraStacked, ui::vbWhite);
  cmboStackedExtrusions = new QComboBox(fraStacked);
  cmboStackedExtrusions->setObjectName("cmboStackedExtrusions");
  ui::setGeometryTw(cmboStackedExtrusions, {120, 300, 1200, 330});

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
  Label3->lower();  // the band lies under the controls on it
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
  cmdQtyWarning->raise();

  addTimer("Timer1", Timer1);
  addTimer("tmrToast", tmrToast);
  tmrToast.setOnTick([this] { tmrToast_Timer(); });
  tmrToast.setEnabled(false);
  addTimer("tmrAutoPLP", tmrAutoPLP);
  addTimer("tmrGrid", tmrGrid);
  addTimer("tmrRepeat", tmrRepeat);
  tmrRepeat.setOnTick([this] { tmrRepeat_Timer(); });
  tmrRepeat.setEnabled(false);
  Timer1.setEnabled(false);
  tmrAutoPLP.setEnabled(false);
  tmrAutoPLP.setOnTick([this] { tmrAutoPLP_Timer(); });
  tmrGrid.setEnabled(false);
  connect(cmdSync, &QPushButton::clicked, this, [this] { guarded([this] { cmdSync_Click(); }); });

  // ---- Part cut: the queue's pause, the grid's lock, the selection and the quantity buttons ----
  addTimer("Timer2", Timer2);
  Timer2.setEnabled(false);
  tmrGrid.setOnTick([this] { EnableGrid(); });
  fgCutList->RowColChange = [this] { guarded([this] { CheckForRowChange(); }); };
  connect(cmdPartCut, &QPushButton::clicked, this, [this] { cmdPartCut_Click(); });
  connect(cmdQuantityDown, &QPushButton::clicked, this, [this] { cmdQuantityDown_Click(); });
  connect(cmdQuantityUp, &QPushButton::clicked, this, [this] { cmdQuantityUp_Click(); });
  connect(cmdQtyWarning, &QPushButton::clicked, this, [this] { cmdQtyWarning_Click(); });
  connect(cmdQty, &QPushButton::clicked, this, [this] { cmdQty_Click(); });
  connect(cmdCreate, &QPushButton::clicked, this, [this] { cmdCreate_Click(); });
  connect(cmdEditManualParts, &QPushButton::clicked, this, [this] { cmdEditManualParts_Click(); });

  connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
  connect(cmdCloseList, &QPushButton::clicked, this, [this] { cmdCloseList_Click(); });
  connect(cmdListAll, &QPushButton::clicked, this, [this] { cmdListAll_Click(); });
  connect(cmdStartScanning, &QPushButton::clicked, this, [this] { cmdStartScanning_Click(); });
  connect(cmdMain, &QPushButton::clicked, this, [this] { cmdMain_Click(); });

  // ---- Bar length and the operator's buttons ----
  connect(cmdNewEnterLength, &QPushButton::clicked, this, [this] { cmdNewEnterLength_Click(); });
  connect(cmdNewUseLength, &QPushButton::clicked, this, [this] { cmdUseLength_Click(); });
  connect(cdmToggleMode, &QPushButton::clicked, this, [this] { cdmToggleMode_Click(); });
  connect(cmdParms, &QPushButton::clicked, this, [this] { cmdParms_Click(); });
  connect(cmdPushout, &QPushButton::clicked, this, [this] { cmdPushout_Click(); });
  connect(cmdUnload, &QPushButton::clicked, this, [this] { cmdUnload_Click(); });
  connect(cmdRedButton, &QPushButton::clicked, this, [this] { cmdRedButton_Click(); });
  connect(cmdPurgePrinter, &QPushButton::clicked, this, [this] { cmdPurgePrinter_Click(); });
  connect(cmdManualPLPParts, &QPushButton::clicked, this, [this] { cmdManualPLPParts_Click(); });
  // The screen's key preview: every key typed into it is seen first (and not consumed).
  qApp->installEventFilter(this);
  connect(cmdNextGroup, &QPushButton::clicked, this,
          [this] { guarded([this] { DisplayNextGroup(state_.CurrentGroupingNum); }); });
  connect(cmdPrevGroup, &QPushButton::clicked, this,
          [this] { guarded([this] { DisplayPrevGroup(state_.CurrentGroupingNum); }); });
}

frmMainCQ::~frmMainCQ() { Timer1.setEnabled(false); }

void frmMainCQ::SizeControls() {
  RunScreenPlaces places{};
  for (int i = 0; i < placed::kCount; ++i)
    if (placed_[i]) places[i] = ui::geometryTw(placed_[i]);
  const Settings& s = services_.settings;
  const RunScreenLook look = RunScreenLookFor({s.OptMode(), s.HasJoystickDefecting(), s.DefectPort(),
                                               calls_.shell->PendantPresent(),
                                               calls_.printing->InkJetPrinterSelected()});
  PlaceRunScreen(places, ScaleWidth(), ScaleHeight(), look.pusher);
  for (int i = 0; i < placed::kCount; ++i)
    if (placed_[i]) ui::setGeometryTw(placed_[i], places[i]);

  ui::setCaption(Label3, QString::fromStdString(look.title));
  ui::setBackColor(Label3, look.titleBack);
  ui::setForeColor(Label3, look.titleFore);
  ui::setForeColor(lblPos, look.titleFore);
  ui::setCaption(cdmToggleMode, QString::fromStdString(look.toggleCaption));
  ui::fitCaption(cdmToggleMode);
  cmdUnload->setVisible(look.unloadShown);
  cmdOffset->setVisible(look.offsetShown);
  Image1->setVisible(look.offsetShown);
  if (!look.autoUseLengthShown) chkAutoLoadOutUsingLastLength->setChecked(false);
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

void frmMainCQ::addOpenListFollower(OpenListFollower follower) {
  followers_.push_back(std::move(follower));
  tellFollowers();
}

void frmMainCQ::tellFollowers() {
  const cutlist::Layout* layout = layout_.IsLoaded() ? &layout_ : nullptr;
  const cutlist::PartGroupings* groupings = state_.CutListConnection ? &groupings_ : nullptr;
  for (const auto& f : followers_) f(layout, groupings);
}

void frmMainCQ::red(const std::string& text) { notices_.ShowRedMessage(text); }

void frmMainCQ::guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const vb::Error& e) {
    red(e.report());
  } catch (const std::exception& e) {
    // Whatever else went wrong ends the action, not the program.
    red(e.what());
  }
}

std::string frmMainCQ::layoutDbPath() const {
  return layoutDbPath_.empty() ? services_.folders.LayoutDbPath() : layoutDbPath_;
}

cutlist::CutListSettings frmMainCQ::cutListSettings() const {
  const Settings& s = services_.settings;
  cutlist::CutListSettings c;
  c.layoutDbPath = layoutDbPath();
  c.singleCutlistMode = s.SingleCutlistMode();
  c.cleanup = s.Cleanup();
  c.trimLengthsInCutlist = s.TrimLengthsInCutlist();
  c.secondaryOperationDBName = s.SecondaryOperationDBName();
  return c;
}

cutlist::ProfileDiagramSettings frmMainCQ::profileSettings() const {
  const Settings& s = services_.settings;
  cutlist::ProfileDiagramSettings p;
  p.DBName = s.ProfileDiagramDBName();
  p.Folder = s.ProfileDiagramFolder();
  p.Extension = s.ProfileDiagramExtensionSelected();
  return p;
}

// ---- Lifecycle ----

void frmMainCQ::DisplayForm() {
  Settings& s = services_.settings;
  if (!state_.Initialized) {
    guarded([&] {
      cutlist::EnsureOrigQtyLayoutRow(layoutDbPath(), s.SingleCutlistMode());
      layout_.LoadLayoutTable(layoutDbPath());
      layout_.ReadLayoutColumns(s.SecondaryOperationDBName());
    });
    notices_.InitMessageQueue();
  }
  state_.AutoRunActive = true;
  state_.OwnsRedButton = true;
  Display();
  if (!state_.Initialized) {
    Initialize();
    calls_.printing->GetPrintLabelInfo();
    tellFollowers();
    calls_.optimize->Initialize();
    state_.AutoRunActive = false;
    state_.OwnsRedButton = false;
    groupings_.ResetPartGroupings();
    queue_.Start();  // the move queue's timer runs for the rest of the program
    state_.Initialized = true;
    cmboStackedExtrusions->clear();
    for (int i = 1; i <= 20; ++i) cmboStackedExtrusions->addItem(QString::number(i));
    cmboStackedExtrusions->setCurrentIndex(0);
  }
  state_.AutoRunActive = true;
  state_.OwnsRedButton = true;
  ResetMoveArray();
  ZOrder();

  fraStacked->setVisible(s.StackedExtrusionsFeature());
  cmboStackedExtrusions->setVisible(s.StackedExtrusionsFeature());
  const ui::MdiFrame& f = frame();
  placeInFrame(f.PlacedWidth(), f.PlacedHeight());
  SizeControls();
  ClearSelectedRow();
  SetUseLength();

  cmdRedButton->setVisible(s.DemoMode());
  cmdToggleClamps->hide();
  // The front clamps' command word goes to the PLC on every display.
  if (s.IOOption() == 1 && s.PLCProgramType() == 0) calls_.drive->SendCommand(62, "");
  const std::string autoUse =
      GetSetting(services_.folders.RegistryAppName(), "Settings", "CQAutoUseLast", "1");
  chkAutoLoadOutUsingLastLength->setChecked(vb::Val(autoUse) != 0);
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

void frmMainCQ::Initialize() {
  state_.ListIsOpen = false;
  state_.SelectedRow = 0;
  state_.CurrentGroupingNum = 0;
  InitializeGrid();
  DisplaySelection();
}

void frmMainCQ::ClearRunFlags() {
  state_.AutoRunActive = false;
  state_.OwnsRedButton = false;
}

void frmMainCQ::setFlagsForTests(bool initialized, bool autoRun, bool ownsRedButton) {
  state_.Initialized = initialized;
  state_.AutoRunActive = autoRun;
  state_.OwnsRedButton = ownsRedButton;
}

long frmMainCQ::StackedExtrusions() {
  const int i = cmboStackedExtrusions->currentIndex();
  return i < 0 ? 1 : i + 1;
}

bool frmMainCQ::AutoUseLengthShown() { return chkAutoLoadOutUsingLastLength->isVisibleTo(this); }
bool frmMainCQ::AutoUseLengthTicked() { return chkAutoLoadOutUsingLastLength->isChecked(); }

void frmMainCQ::ResetMoveArray() { queue_.ResetMoveArray(); }

void frmMainCQ::GetShortAndLong(double& shortLength, double& longLength) {
  shortLength = 0;
  longLength = 0;
  if (!listWithRows()) return;
  // No row with parts left keeps the shortest at its start value.
  shortLength = 10000000000.0;
  const long lengthCol = layout_.GetLengthGridCol();
  const long quantityCol = layout_.GetQuantityGridCol();
  if (lengthCol < 0 || quantityCol < 0 || lengthCol >= fgCutList->Cols() ||
      quantityCol >= fgCutList->Cols())
    return;
  for (int r = 2; r < fgCutList->Rows(); ++r) {
    // Counted: a quantity that is a number and, as a whole number, above 0, and a length that
    // is a number above 0.
    const std::optional<double> quantity =
        shownNumber(fgCutList->TextMatrix(r, static_cast<int>(quantityCol)));
    const std::optional<double> length =
        shownNumber(fgCutList->TextMatrix(r, static_cast<int>(lengthCol)));
    if (!quantity || std::nearbyint(*quantity) <= 0 || !length || *length <= 0) continue;
    shortLength = std::min(shortLength, *length);
    longLength = std::max(longLength, *length);
  }
}

void frmMainCQ::cmdStartScanning_Click() {
  const long g = state_.CurrentGroupingNum;
  const bool partsLeft = g >= 1 && g <= groupings_.PartGroupingCount() &&
                         groupings_.GetPartGrouping(g)->TotalQuantity() >= 1;
  if (!partsLeft) {
    notices_.QueueMessage("THERE ARE NO PARTS LEFT FOR THE CURRENT PART GROUPING.");
    return;
  }
  if (calls_.displayDefecting) calls_.displayDefecting();
}

void frmMainCQ::ClearSelectedRow() {
  state_.SelectedSecOpText.clear();
  state_.SelectedPartLength = 0;
  ui::setCaption(cmdPartCut, kPartCutCaption);
  state_.LastCheckedRow = 0;
  state_.SelectedRow = 0;
  const int current = fgCutList->Row();
  if (current > 1) fgCutList->setIsSelected(current, false);
  // No current cell stands for the headings row: no selection.
  fgCutList->clearCurrent();
  DisplaySelection();
}

void frmMainCQ::CheckOptModeChanged() {
  const long mode = services_.settings.OptMode();
  if (mode == lastOptMode_) return;
  lastOptMode_ = mode;
  SizeControls();
}

void frmMainCQ::CheckBoardDefectEnable() {
  cmdStartScanning->setEnabled(false);
  if (state_.ListIsOpen && state_.PartsRecordset && state_.PartsRecordset->recordCount() > 0)
    cmdStartScanning->setEnabled(true);
}

void frmMainCQ::cmdMain_Click() {
  SaveSetting(services_.folders.RegistryAppName(), "Settings", "CQAutoUseLast",
              chkAutoLoadOutUsingLastLength->isChecked() ? "1" : "0");
  state_.AutoRunActive = false;
  state_.OwnsRedButton = false;
  // Hidden first, so that the main screen it shows takes the keyboard.
  Hide();
  calls_.shell->DisplayScreen(screen::frmMain);
}

// ---- Opening and closing ----

void frmMainCQ::cmdOpen_Click() {
  // A conversion lets events run between and in its steps: a second one would mix with it.
  if (busy_ || conversionRunning_) return;
  Settings& s = services_.settings;
  const std::string app = services_.folders.RegistryAppName();
  const bool force = s.ForceCutlistsFolder();
  FileOpenRequest request;
  request.title = "TALASTOP PARTS LIST FILE";
  request.initialFolder =
      StartingFolder(GetSetting(app, "Settings", "LastPath", kCutlistsFolder), force);
  request.filter = OpenFileFilter(calls_.plpAvailable && calls_.plpAvailable(),
                                  calls_.processor->FileExtensionSetting());
  const std::optional<std::string> chosen = OpenFileDialog(request);
  if (!chosen || chosen->empty()) return;  // cancelled: nothing to say
  const std::string path = *chosen;
  if (force && !InsideCutlistsFolder(path)) {
    calls_.shell->DisplayScreen(screen::frmPathWarning);
    return;
  }
  SaveSetting(app, "Settings", "LastPath", FolderOfChoice(path));
  const std::string pathBefore = state_.OpenListPath, nameBefore = state_.OpenListBaseName;
  state_.OpenListBaseName = StripExtension(FileNameOf(path));
  if (!IsPartsListDatabase(path)) {
    // An outside list: the conversion takes it from here. A conversion that fails gives the
    // list still open its own name back.
    conversionNameBefore_ = nameBefore;
    state_.ConversionSourcePath = path;
    state_.ConversionSourceTitle = FileNameOf(path);
    state_.ConversionTargetPath = ConversionTarget(path);
    state_.ConversionStep = 0;
    conversionTargetBefore_.reset();
    std::error_code ec;
    const fs::stdfs::path target = fs::mapPathOrInvalid(state_.ConversionTargetPath);
    if (fs::stdfs::exists(target, ec)) conversionTargetBefore_ = fs::stdfs::last_write_time(target, ec);
    conversionRunning_ = true;
    cmdOpen->setEnabled(false);
    tmrAutoPLP.setEnabled(true);
    return;
  }
  state_.OpenListPath = path;
  if (!ContinueToOpenFile() && state_.CutListConnection) {
    // Refused while other work ran: the list shown stays, under its own names.
    state_.OpenListPath = pathBefore;
    state_.OpenListBaseName = nameBefore;
  }
}

bool frmMainCQ::ContinueToOpenFile() {
  if (busy_) return false;
  Settings& s = services_.settings;
  const std::string path = state_.OpenListPath;
  services_.WriteLog("Opening: " + path);
  busy_ = true;
  struct Done {
    frmMainCQ* self;
    ~Done() { self->busy_ = false; }
  } done{this};
  ShellApi& shell = *calls_.shell;
  try {
    if (s.ManualPartsFeature()) SelectTheLayoutFile();
    shell.ShowWait();
    std::optional<cutlist::OpenedList> opened;
    try {
      opened = cutlist::OpenPartsListFileOffLoop(path, layout_, cutListSettings());
    } catch (...) {
      shell.HideWait();
      throw;
    }
    shell.HideWait();
    if (!opened) {
      // Other long work runs: nothing was touched; the list shown stays as it was.
      red(kRefusedWhileBusy);
      return false;
    }
    if (!opened->connectionError.empty()) red(opened->connectionError);
    if (!opened->connection) {
      closeState();
      state_.OpenListPath.clear();
      if (opened->connectionError.empty()) red(opened->refusal);
      return false;
    }
    state_.CutListConnection = opened->connection;
    if (opened->layoutReloaded) {
      Initialize();
      tellFollowers();
      calls_.optimize->Initialize();
    }
    for (const cutlist::Notice& n : opened->cleanup.notices)
      MsgBox(n.text, MsgButtons::OK, n.title, MsgIcon::Critical);
    ui::setCaption(lblFileName, QString::fromStdString(path));
    shell.ShowWait();
    bool built = false;
    try {
      built = groupings_.BuildPartGroupingsOffLoop(state_.CutListConnection, layout_,
                                                   profileSettings());
    } catch (...) {
      shell.HideWait();
      throw;
    }
    shell.HideWait();
    if (!built) throw vb::Error(0, kRefusedWhileBusy, screen::frmMainCQ);
    GetRSs();
    state_.SelectedRow = 0;
    state_.CurrentGroupingNum = 0;
    showFirstGrouping();
    DisplaySelection();
    DisplayTotalQuantityForAllParts();
    // The name labels print is the list's that is open, however it was opened.
    state_.OpenListBaseName = StripExtension(FileNameOf(path));
    state_.ListIsOpen = true;
    CheckBoardDefectEnable();
    tellFollowers();
    return true;
  } catch (const vb::Error& e) {
    // A list that did not open whole is not half shown: the run ends closed and says why.
    closeState();
    state_.OpenListPath.clear();
    red(e.number() == 0 ? e.description() : e.report());
    return false;
  }
}

void frmMainCQ::showFirstGrouping() {
  if (services_.settings.SingleCutlistMode()) {
    const long n = FindGroupingByFilter(groupings_, state_.LastGroupingFilter);
    if (n != 0) {
      FillTheGrid3(n);
      return;
    }
  }
  FillTheGrid3(1);
  if (groupings_.PartGroupingCount() > 1) cmdListAll_Click();
}

void frmMainCQ::MakeConnection() {
  state_.CutListConnection.reset();
  state_.CutListConnection = cutlist::MakeConnection(state_.OpenListPath);
}

void frmMainCQ::GetRSs() {
  const Settings& s = services_.settings;
  state_.PartsRecordset.reset();
  state_.PartsSort = PartsSort(*state_.CutListConnection, s.CQOrderBy(), s.CQOrderType(),
                               s.CQOrderBy2(), s.CQOrderType2());
  state_.PartsRecordset =
      db::Recordset::openTable(state_.CutListConnection, "tblParts", {}, state_.PartsSort);
}

void frmMainCQ::SelectTheLayoutFile() {
  Settings& s = services_.settings;
  s.setManualPartsListOpen(false);
  try {
    auto conn = cutlist::MakeConnection(state_.OpenListPath);
    db::Recordset rs = db::Recordset::openTable(conn, "tblParts");
    if (!rs.eof() && rs.hasField("MATERIAL")) {
      std::string m = rs.text("MATERIAL");
      m.erase(0, m.find_first_not_of(' '));
      m.erase(m.find_last_not_of(' ') + 1);
      s.setManualPartsListOpen(m == "DO_NOT_CHANGE_THIS");
    }
    conn->close();
  } catch (const vb::Error&) {
    // A list that cannot be read here is reported by the open itself.
  }
  const bool manual = s.ManualPartsListOpen();
  cmdEditManualParts->setVisible(manual);
  for (QWidget* w : std::initializer_list<QWidget*>{cmdNextGroup, cmdPrevGroup, cmdListAll})
    w->setVisible(!manual);
  layoutDbPath_ = manual ? services_.folders.DataFolder() + "\\QuickLayout.mdb" : "";
  state_.ConfigHasChanged = true;
  const bool wasBusy = busy_;
  busy_ = false;
  ReloadUpdatedLayout();
  busy_ = wasBusy;
}

void frmMainCQ::closeState() {
  DisplayProfileDiagram(0);
  state_.ListIsOpen = false;
  state_.SelectedRow = 0;
  state_.CurrentGroupingNum = 0;
  FillTheGrid3(0);
  state_.OpenListPath.clear();
  state_.OpenListBaseName.clear();  // no list, no name for its labels
  groupings_.ResetPartGroupings();
  state_.PartsRecordset.reset();
  state_.CutListConnection.reset();
  ui::setCaption(lblFileName, "");
  DisplaySelection();
  DisplayTotalQuantityForAllParts();
  CheckBoardDefectEnable();
  tellFollowers();
}

void frmMainCQ::cmdCloseList_Click() {
  if (busy_) return;
  closeState();
}

// ---- Automatic conversion and the single list ----

void frmMainCQ::tmrAutoPLP_Timer() {
  tmrAutoPLP.setEnabled(false);
  const int step = state_.ConversionStep;
  if (showConversionProgress_) showConversionProgress_(step + 1);
  ProcessorApi& processor = *calls_.processor;
  bool ok = false;
  guarded([&] {
    switch (step) {
      case 0:
        ok = processor.AutoProcessPartsFile();
        break;
      case 1:
        ok = processor.AUTOOpenPartsFile(state_.ConversionSourcePath, state_.ConversionSourceTitle);
        break;
      case 2:
        ok = processor.AUTOCreateTOPartsFile(state_.ConversionTargetPath);
        break;
      case 3:
        processor.AutoShutdown();
        ok = IsAutoConvertASuccess(state_.ConversionSourcePath, state_.ConversionTargetPath);
        if (ok) processor.CloseProcessor();
        break;
      case 4: {
        const std::string pathBefore = state_.OpenListPath;
        state_.OpenListPath = state_.ConversionTargetPath;
        if (!ContinueToOpenFile() && state_.CutListConnection) {
          state_.OpenListPath = pathBefore;
          state_.OpenListBaseName = conversionNameBefore_;
        }
        break;
      }
      default:
        break;
    }
  });
  if (step < 4 && ok) {
    state_.ConversionStep = step + 1;
    tmrAutoPLP.setEnabled(true);
    return;
  }
  // The end, after the open or a failed step.
  if (step < 4 && state_.CutListConnection) state_.OpenListBaseName = conversionNameBefore_;
  conversionRunning_ = false;
  cmdOpen->setEnabled(true);
  AutoPLPFailed();
}

void frmMainCQ::AutoPLPFailed() {
  if (hideConversionProgress_) hideConversionProgress_();
}

bool frmMainCQ::IsAutoConvertASuccess(const std::string& source, const std::string& target) {
  const fs::stdfs::path converted = fs::mapPathOrInvalid(target);
  std::error_code ec;
  if (!fs::stdfs::is_regular_file(converted, ec)) return false;
  // A database left there from before is not this conversion's.
  if (conversionTargetBefore_ && fs::stdfs::last_write_time(converted, ec) == *conversionTargetBefore_)
    return false;
  // A read-only list is not deleted by force (judged by its mode bits, since the station may
  // run as a user whom the file system lets write anyway); it stays, and the operator is told.
  const fs::stdfs::path list = fs::mapPathOrInvalid(source);
  const auto perms = fs::stdfs::status(list, ec).permissions();
  if (!ec && (perms & fs::stdfs::perms::owner_write) == fs::stdfs::perms::none) {
    red("The list was converted, but " + source + " is read-only and was kept.");
  } else if (!fs::deleteFile(source)) {
    red("The list was converted, but " + source + " could not be deleted.");
  }
  return true;
}

void frmMainCQ::AutoOpenFile(const std::string& path) {
  if (path.empty()) return;
  const std::string pathBefore = state_.OpenListPath, nameBefore = state_.OpenListBaseName;
  state_.OpenListPath = path;
  guarded([&] {
    if (!ContinueToOpenFile() && state_.CutListConnection) {
      state_.OpenListPath = pathBefore;
      state_.OpenListBaseName = nameBefore;
    }
  });
}

bool frmMainCQ::OpenSingleCutlistFile() {
  state_.OpenListPath = services_.settings.TSPartsDB();
  return ContinueToOpenFile();
}

void frmMainCQ::OpenSingleCutlistFileIfClosed() {
  if (!services_.settings.SingleCutlistMode()) return;
  if (state_.ListIsOpen) return;
  if (!Visible()) return;
  if ((calls_.syncHeldByScreens && calls_.syncHeldByScreens()) || sync_.screenShown()) return;
  if (!state_.Initialized) return;  // no move queue yet
  guarded([this] { cmdSync_Click(); });
}

void frmMainCQ::CHECKFORSYNCFLAG() {
  if (!services_.settings.SingleCutlistMode()) return;
  if (!Visible()) return;
  if ((calls_.syncHeldByScreens && calls_.syncHeldByScreens()) || sync_.screenShown()) return;
  if (!state_.Initialized) return;
  if (!sync_.SyncIsDue() || sync_.SyncIsRunning()) return;
  ResetMoveArray();
  sync_.StartSync();
}

void frmMainCQ::cmdSync_Click() {
  if (calls_.groupingsShown && calls_.groupingsShown()) {
    MsgBox("frmPartGroupings.Visible = True", MsgButtons::OK);
    return;
  }
  sync_.SetSyncDue(true);
  sync_.SetSyncAutoContinue(false);
  CHECKFORSYNCFLAG();
}

void frmMainCQ::SetAllRemQty(int multiplier) {
  if (busy_ || !state_.CutListConnection) return;
  const std::string path = state_.OpenListPath;
  const long grouping = state_.CurrentGroupingNum;
  bool written = false;
  guarded([&] {
    cutlist::SetAllRemQty(*state_.CutListConnection, multiplier);
    written = true;
  });
  if (!written) return;  // said why; the list stays as it was
  const std::string name = state_.OpenListBaseName;
  closeState();
  state_.OpenListPath = path;
  state_.OpenListBaseName = name;
  reopenList(
      [&] {
        MakeConnection();
        if (cutlist::HasUserLabelsTable(state_.CutListConnection) &&
            cutlist::UpdateUserLabelsDone(state_.CutListConnection, layoutDbPath())) {
          layout_.LoadLayoutTable(layoutDbPath());
          layout_.ReadLayoutColumns(services_.settings.SecondaryOperationDBName());
          Initialize();
          tellFollowers();
          calls_.optimize->Initialize();
        }
      },
      [&] { FillTheGrid3(grouping); }, true);
}

void frmMainCQ::reopenList(const std::function<void()>& connect,
                           const std::function<void()>& showGrouping, bool totals) {
  try {
    connect();
    ui::setCaption(lblFileName, QString::fromStdString(state_.OpenListPath));
    groupings_.BuildPartGroupings(state_.CutListConnection, layout_, profileSettings());
    GetRSs();
    showGrouping();
    state_.SelectedRow = 0;
    state_.LastCheckedRow = 0;
    DisplaySelection();
    if (totals) DisplayTotalQuantityForAllParts();
    state_.ListIsOpen = true;
    CheckBoardDefectEnable();
    tellFollowers();
  } catch (const vb::Error&) {
    // Not half shown: the run ends closed, and the caller reports the error.
    closeState();
    throw;
  }
}

// ---- The grid ----

void frmMainCQ::InitializeGrid() {
  if (!layout_.IsLoaded()) return;
  const int cols = static_cast<int>(layout_.GetNumGridCols()) + 2;
  fgCutList->setCols(cols);
  for (int c = 2; c < cols; ++c) {
    fgCutList->setTextMatrix(1, c, QString::fromStdString(layout_.GetGridLabel(c)));
    fgCutList->setColHidden(c, !layout_.GetShowInGrid(c));
  }
  fgCutList->setTextMatrix(1, 1, "0");
  fgCutList->setColHidden(0, true);
  fgCutList->setColHidden(1, true);
  if (cols > 2) fgCutList->AutoSize(2, cols - 1);
  fgCutList->setCellBackColor(0, 1, 0, cols - 1, kLightYellow);
}

void frmMainCQ::ClearGroupingSummaryRow() {
  for (int c = 2; c < fgCutList->Cols(); ++c) fgCutList->setTextMatrix(0, c, "");
  fgCutList->setRowData(0, 0);
}


void frmMainCQ::CheckForZeroQuantStrikeThrough(long row) {
  const int last = fgCutList->Cols() - 1;
  if (!state_.PartsRecordset || state_.PartsRecordset->recordCount() == 0) return;
  if (row == 1 || row < 0 || row >= fgCutList->Rows() || last < 1) return;
  const int r = static_cast<int>(row);
  if (row != 0 && shownNumber(fgCutList->TextMatrix(r, 1)).value_or(0) != 1) return;
  const long q = layout_.GetQuantityGridCol();
  if (q < 0 || q > last) return;
  // A quantity that is no number is not judged: the row stays as it is.
  const std::optional<double> quantity = shownNumber(fgCutList->TextMatrix(r, static_cast<int>(q)));
  if (!quantity) return;
  const bool none = vb::CLng(*quantity) <= 0;
  // A new part row is never struck through: only a change is written.
  if (none || fgCutList->CellFontStrikethru(r, 1)) fgCutList->setCellFontStrikethru(r, 1, r, last, none);
}

void frmMainCQ::UpdateTotalLength(long row, long change) {
  if (row < 2 || row >= fgCutList->Rows()) return;  // only part rows carry a quantity
  const int r = static_cast<int>(row);
  if (shownNumber(fgCutList->TextMatrix(r, 1)).value_or(0) != 1) return;
  const long n = static_cast<long>(fgCutList->RowData(r));
  if (n < 1 || n > groupings_.PartGroupingCount()) return;
  const auto g = groupings_.GetPartGrouping(n);
  const double len = vb::CDbl(
      fgCutList->TextMatrix(r, static_cast<int>(layout_.GetLengthGridCol())).toStdString());
  g->setTotalLength(g->TotalLength() + static_cast<double>(change) * len);
  g->setTotalQuantity(g->TotalQuantity() + change);
  const QString length = QString::fromStdString(vb::Format(g->TotalLength(), "#,##0.0"));
  const QString quantity =
      QString::fromStdString(vb::Format(static_cast<double>(g->TotalQuantity()), "#,##0"));
  for (long h : {g->HeaderRow(), 0L}) {
    if (h < 0 || h >= fgCutList->Rows()) continue;
    fgCutList->setTextMatrix(static_cast<int>(h), static_cast<int>(layout_.GetLengthGridCol()), length);
    fgCutList->setTextMatrix(static_cast<int>(h), static_cast<int>(layout_.GetQuantityGridCol()), quantity);
  }
  DisplayTotalQuantityForAllParts();
  CheckForZeroQuantStrikeThrough(0);
}

void frmMainCQ::FillTheGrid3(long n) {
  DisplayProfileDiagram(0);
  state_.CurrentGroupingNum = 0;
  state_.LastCheckedRow = 0;
  ui::setCaption(lblMaterialTypesNum, "Part Grouping 0 of 0");
  ClearGroupingSummaryRow();
  const long count = groupings_.PartGroupingCount();
  if (!state_.PartsRecordset || state_.PartsRecordset->recordCount() == 0 || n < 1 || n > count) {
    fgCutList->setRows(2);
    fgCutList->setCellFontStrikethru(0, 1, 0, fgCutList->Cols() - 1, false);
    return;
  }
  const auto g = groupings_.GetPartGrouping(n);
  state_.CurrentGroupingNum = n;
  fgCutList->setRows(2);
  ui::setCaption(lblMaterialTypesNum, QString::fromStdString(GroupingCaption(n, count)));
  const int last = fgCutList->Cols() - 1;

  // The summary row.
  fgCutList->setCellBackColor(0, 1, 0, last, kLightYellow);
  fgCutList->setRowData(0, n);
  fgCutList->setTextMatrix(0, 0, "0");
  fgCutList->setTextMatrix(0, 1, "0");
  for (long i = 1; i <= layout_.GetNumSortItems(); ++i)
    fgCutList->setTextMatrix(0, static_cast<int>(layout_.GetSortItemGridCol(i)),
                             QString::fromStdString(g->SortItemValue(i)));
  fgCutList->setTextMatrix(0, static_cast<int>(layout_.GetLengthGridCol()),
                           QString::fromStdString(vb::Format(g->TotalLength(), "#,##0.000")));
  fgCutList->setTextMatrix(0, static_cast<int>(layout_.GetQuantityGridCol()),
                           QString::fromStdString(vb::Format(static_cast<double>(g->TotalQuantity()), "#,##0")));
  g->setHeaderRow(0);
  g->setFirstRow(2);
  fgCutList->setCellForeColor(0, 1, 0, last, ui::vbRed);
  CheckForZeroQuantStrikeThrough(0);

  // The part rows: the grouping's lines selected by their bound values, in the list's order.
  state_.LastGroupingFilter = g->FilterSQL();
  std::vector<db::Value> params = g->SelectionParams();
  db::Recordset lines = db::Recordset::query(
      state_.CutListConnection,
      "SELECT * FROM tblParts WHERE (" + g->SelectionSQL() + ") ORDER BY " +
          OrderByText(state_.PartsSort),
      params);
  int r = 1;
  if (!lines.eof()) {
    lines.moveFirst();
    const Settings& s = services_.settings;
    if (s.GetStockLengthFromFirstGroupingPart() && s.BarLengthDBName() != "NONE" &&
        lines.hasField(s.BarLengthDBName())) {
      const std::string bar = lines.text(s.BarLengthDBName());
      if (vb::IsNumeric(bar)) {
        std::string t = bar;
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(' ') + 1);
        services_.settings.setLastLengthEntered(t);
        SetUseLength();
      }
    }
    DisplayProfileDiagram(n);
    std::vector<std::string> fields;
    for (int c = 2; c <= last; ++c) fields.push_back(layout_.GetDBNameByGridCol(c));
    // The rows are made at once and then written, each once.
    fgCutList->setRows(2 + lines.recordCount());
    for (r = 2; !lines.eof(); lines.moveNext(), ++r) {
      fgCutList->setRowData(r, n);
      fgCutList->setTextMatrix(r, 0, QString::fromStdString(lines.text("Autoidnum")));
      fgCutList->setTextMatrix(r, 1, "1");
      for (int c = 2; c <= last; ++c)
        fgCutList->setTextMatrix(r, c, QString::fromStdString(lines.text(fields[c - 2])));
      CheckForZeroQuantStrikeThrough(r);
    }
    --r;
    fgCutList->setCellBackColor(2, 1, r, last, ui::vbWhite);
    fgCutList->setCellForeColor(2, 1, r, last, ui::vbBlack);
  }
  g->setLastRow(r);
  fgCutList->setTopRow(1);
  if (last >= 2) fgCutList->AutoSize(2, last);
}

void frmMainCQ::DisplayTotalQuantityForAllParts() {
  int64_t total = 0;
  for (long i = 1; i <= groupings_.PartGroupingCount(); ++i)
    total += groupings_.GetPartGrouping(i)->TotalQuantity();
  ui::setCaption(lblTotalQtyAllParts,
                 QString::fromStdString("Total QTY for All Parts: " + std::to_string(total)));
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
  if (n < 1 || n > groupings_.PartGroupingCount()) return;
  const auto panel = cutlist::ProfilePanelFor(*groupings_.GetPartGrouping(n),
                                              services_.settings.ProfileDiagramFolder());
  if (!panel) return;  // no profile column: the picture stays as it was
  // A picture that cannot be shown is reported; a refused one shows as not found.
  const QPixmap picture =
      panel->refused ? cutlist::ProgramPicture("FileNotFound2.bmp") : panel->picture;
  const std::string source = panel->refused ? "FileNotFound2.bmp" : panel->source;
  if (picture.isNull())
    red("Error Displaying Profile Diagram. Error #: 481, Invalid picture: " + source + ", " +
        screen::frmMainCQ);
  else
    imgProfileDiagram->setPixmap(picture);
  ui::setCaption(lblProfileDiagramName, panel->caption);
}

void frmMainCQ::imgProfileDiagram_Click() {
  if (!calls_.profileDiagram) return;
  cutlist::frmProfileDiagram& big = calls_.profileDiagram();
  big.setPicture(imgProfileDiagram->pixmap());
  ui::setCaption(big.Label1, lblProfileDiagramName->text());
  big.Display();
}

bool frmMainCQ::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgProfileDiagram && event->type() == QEvent::MouseButtonRelease) {
    imgProfileDiagram_Click();
    return true;
  }
  if (event->type() == QEvent::KeyPress && Visible()) {
    // The key preview sees a key once, where it is first delivered inside the screen: at the
    // control with the focus, or at the screen itself when the focus lies elsewhere. The key
    // goes on to the control.
    auto* w = qobject_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    const bool focusInside = focus && (focus == this || isAncestorOf(focus));
    const bool first = focusInside ? w == focus : w == this;
    if (first) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        Form_KeyPress('\r');
      else if (key->text().size() == 1)
        Form_KeyPress(key->text().at(0).toLatin1());
    }
  }
  return ui::Screen::eventFilter(watched, event);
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

// ---- Scrolling and groupings ----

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

void frmMainCQ::DisplayNextGroup(long current) {
  const long count = groupings_.PartGroupingCount();
  if (count < 1) return;
  FillTheGrid3(std::min(current + 1, count));
}

void frmMainCQ::DisplayPrevGroup(long current) {
  const long count = groupings_.PartGroupingCount();
  if (count < 1 || current < 2) return;
  FillTheGrid3(std::min(current - 1, count));
}

void frmMainCQ::cmdListAll_Click() { calls_.shell->DisplayScreen(screen::frmPartGroupings); }

void frmMainCQ::ReloadUpdatedLayout() {
  SizeControls();
  if (busy_ || !state_.ConfigHasChanged) return;
  guarded([&] {
    state_.ConfigHasChanged = false;
    const std::string path = state_.OpenListPath;
    const std::string base = state_.OpenListBaseName;
    const bool wasOpen = state_.ListIsOpen;
    if (wasOpen) {
      state_.ListIsOpen = false;
      fgCutList->setRows(2);
      ClearGroupingSummaryRow();
      state_.OpenListPath.clear();
      groupings_.ResetPartGroupings();
      state_.PartsRecordset.reset();
      state_.CutListConnection.reset();
      ui::setCaption(lblFileName, "");
      DisplaySelection();
    }
    layout_.LoadLayoutTable(layoutDbPath());
    layout_.ReadLayoutColumns(services_.settings.SecondaryOperationDBName());
    Initialize();
    tellFollowers();
    calls_.optimize->Initialize();
    if (!wasOpen) return;
    state_.OpenListPath = path;
    state_.OpenListBaseName = base;
    reopenList([&] { MakeConnection(); },
               [&] {
                 state_.CurrentGroupingNum = 0;
                 showFirstGrouping();
               },
               false);
    // The grouping list the reload may have opened does not stay up.
    if (state_.ListIsOpen) calls_.shell->HideScreen(screen::frmPartGroupings);
  });
}

bool frmMainCQ::PartGroupingSelection(long grouping, std::string& sql,
                                      std::vector<db::Value>& params) {
  if (!state_.CutListConnection || grouping < 1 || grouping > groupings_.PartGroupingCount())
    return false;
  const auto g = groupings_.GetPartGrouping(grouping);
  sql = g->SelectionSQL();
  params = g->SelectionParams();
  return true;
}

// ---- Move queue ----

void frmMainCQ::SendMove(double length) {
  queue_.AddMove(cutlist::MoveText(calls_.offsets->ActiveOffset(), length));
}

void frmMainCQ::SendNewMove(long row) {
  if (services_.settings.OptMode() != 0) return;  // pusher mode: the pusher run moves the stop
  if (!state_.ListIsOpen) return;
  if (row < 2 || row > fgCutList->Rows() - 1) return;
  if (!isPartRow(row)) return;
  SendMove(vb::CDbl(fgCutList->TextMatrix(static_cast<int>(row),
                                          static_cast<int>(layout_.GetLengthGridCol()))
                        .toStdString()));
}

// ---- Row selection ----

void frmMainCQ::EnableGrid() {
  tmrGrid.setEnabled(false);
  fgCutList->setEnabled(true);
}

void frmMainCQ::TemporaryDisableGrid() {
  // The grid takes no touch while the stop moves; the timer frees it should "O1" never come.
  fgCutList->setEnabled(false);
  tmrGrid.setEnabled(true);
}

void frmMainCQ::CheckForRowChange() {
  // No current cell is the headings row.
  const long r = std::max(fgCutList->Row(), 1);
  if (r == state_.LastCheckedRow) return;
  state_.LastCheckedRow = r == 1 ? 0 : r;
  DoTheRowHasChanged();
}

void frmMainCQ::DoTheRowHasChanged() {
  state_.SelectedSecOpText.clear();
  state_.SelectedPartLength = 0;
  ui::setCaption(cmdPartCut, kPartCutCaption);
  state_.SelectedRow = state_.LastCheckedRow;
  const long row = state_.SelectedRow;
  if (state_.ListIsOpen && row > 1) {
    const Settings& s = services_.settings;
    const long secCol = layout_.GetSecondaryOpGridCol();
    if (s.SecondaryOperationEnable() && s.SecondaryOperationDBName() != "NONE" && secCol > 1 &&
        secCol < fgCutList->Cols()) {
      const std::string text =
          fgCutList->TextMatrix(static_cast<int>(row), static_cast<int>(secCol)).toStdString();
      if (IsValidSecOp(text)) {
        state_.SelectedSecOpText = text;
        state_.SelectedPartLength = vb::CDbl(
            fgCutList->TextMatrix(static_cast<int>(row), static_cast<int>(layout_.GetLengthGridCol()))
                .toStdString());
        ui::setCaption(cmdPartCut, kPartCutSecondaryCaption);
      }
    }
    if (rowQuantity(row) <= 0) {
      if (MsgBox(ZeroQuantityQuestion(s.OptMode()), MsgButtons::OKCancel, "") != MsgResult::OK) {
        ClearSelectedRow();
        DisplaySelection();
        return;
      }
      DisplaySelection();
      cmdQuantityUp_Click();
    }
    SendNewMove(row);
  }
  DisplaySelection();
}

void frmMainCQ::DisplaySelection() {
  try {
    cmdPartCut->setEnabled(false);
    if (!state_.ListIsOpen) state_.SelectedRow = 0;
    const long row = state_.SelectedRow;
    if (row > 0 && !isPartRow(row)) {
      OnScreenLabel(-1, 0);
    } else if (row > 0) {
      OnScreenLabel(rowId(row), 0);
      fgCutList->ShowCell(static_cast<int>(row), 2);
      CheckForZeroQuantStrikeThrough(row);
      // In pusher mode the pusher run counts the parts.
      cmdPartCut->setEnabled(rowQuantity(row) > 0 && services_.settings.OptMode() == 0);
    } else {
      OnScreenLabel(-1, 0);
    }
  } catch (const vb::Error& e) {
    cmdPartCut->setEnabled(false);
    red(e.report());
  }
}

void frmMainCQ::QuantZeroMove() {
  const long row = state_.SelectedRow;
  if (row <= 0 || !state_.ListIsOpen || !state_.PartsRecordset ||
      state_.PartsRecordset->recordCount() == 0 || !isPartRow(row))
    return;
  const long g = fgCutList->RowData(static_cast<int>(row));
  if (g < 1 || g > groupings_.PartGroupingCount()) return;
  const long last = std::min<long>(groupings_.GetPartGrouping(g)->LastRow(), fgCutList->Rows() - 1);
  const long next = NextRowWithQuantity(row, last, [this](long r) { return rowQuantity(r); });
  if (next == 0) {
    if (groupings_.PartGroupingCount() > 1) cmdListAll_Click();
    return;
  }
  fgCutList->setIsSelected(static_cast<int>(row), false);
  fgCutList->setRow(static_cast<int>(next));  // the row change selects it
  fgCutList->setIsSelected(static_cast<int>(next), true);
  CheckForRowChange();
}

// ---- Part cut and quantities ----

long frmMainCQ::rowId(long row) const {
  return vb::CLng(fgCutList->TextMatrix(static_cast<int>(row), 0).toStdString());
}

bool frmMainCQ::isPartRow(long row) const {
  if (row < 0 || row >= fgCutList->Rows()) return false;
  return shownNumber(fgCutList->TextMatrix(static_cast<int>(row), 1)).value_or(0) == 1;
}

long frmMainCQ::rowQuantity(long row) const {
  const QString text = fgCutList->TextMatrix(static_cast<int>(row),
                                             static_cast<int>(layout_.GetQuantityGridCol()));
  const std::optional<double> q = shownNumber(text);
  if (!q) throw vb::Error(13, "Type mismatch", screen::frmMainCQ);
  return vb::CLng(*q);
}

bool frmMainCQ::partRowSelected(long row) const {
  return row > 0 && row < fgCutList->Rows() && fgCutList->IsSelected(static_cast<int>(row)) &&
         isPartRow(row);
}

void frmMainCQ::writeQuantity(long row, long quantity) {
  if (!state_.ListIsOpen || !state_.CutListConnection || !state_.PartsRecordset ||
      state_.PartsRecordset->recordCount() == 0 || !isPartRow(row))
    return;
  // Through the run's own rows, so that the labels read the count as it is now: one write by
  // the part's key, which raises when the part is no longer in the file.
  db::Recordset& parts = *state_.PartsRecordset;
  const long id = rowId(row);
  try {
    parts.setFilter({{"AutoIDNum", db::Op::Eq, id}});
    if (parts.eof())
      throw vb::Error(db::kErrRowNotFound,
                      "The part " + std::to_string(id) + " is no longer in the list.", db::kErrSource);
    parts.moveFirst();
    parts.setStored(layout_.GetQuantityDBName(), static_cast<long long>(quantity));
    parts.update();
    parts.clearFilter();
  } catch (...) {
    // Nothing of a failed write stays pending on the rows.
    parts.cancelUpdate();
    parts.clearFilter();
    throw;
  }
}

void frmMainCQ::setRowQuantity(long row, long quantity) {
  fgCutList->setTextMatrix(static_cast<int>(row), static_cast<int>(layout_.GetQuantityGridCol()),
                           QString::number(quantity));
}

void frmMainCQ::UpdateDataBase(long row) {
  if (!isPartRow(row)) return;
  writeQuantity(row, rowQuantity(row));
}

void frmMainCQ::cmdPartCut_Click() {
  if (!state_.SelectedSecOpText.empty()) {
    // The optimise screen steps through the part's secondary operations and calls the part cut
    // when it is done.
    calls_.optimize->DisplaySecondaryOperationsForSinglePart(state_.SelectedSecOpText,
                                                             state_.SelectedPartLength);
    return;
  }
  MainCQPartCut();
}

void frmMainCQ::MainCQPartCut() {
  guarded([this] {
    const long row = state_.SelectedRow;
    if (!partRowSelected(row)) return;
    PrintTheLabel(rowId(row));
    const long quantity = rowQuantity(row);
    const Settings& s = services_.settings;
    const bool stacked = s.StackedExtrusionsFeature();
    const long pieces =
        stacked ? StackedPieces(cmboStackedExtrusions->currentText().trimmed().toStdString()) : 1;
    const PartCutCount cut = CountPartCut(quantity, pieces);
    // The file first: a failed write leaves the screen as the file is.
    writeQuantity(row, cut.left);
    CountForSync(pieces);
    if (stacked && cut.extra > 0) {
      // The words as they stand, broken into lines that fit the button.
      const QFontMetrics metrics(cmdQtyWarning->font());
      const int width = cmdQtyWarning->width() - 24;
      QString shown, line;
      for (const QString& word : QString::fromStdString(StackedWarningText(cut.extra)).split(' ')) {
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
    UpdateTotalLength(row, cut.change);
    setRowQuantity(row, cut.left);
    CheckForZeroQuantStrikeThrough(row);
    if (s.SingleCutlistMode() && SyncIsDue()) {
      SetSyncAutoContinue(false);
      CHECKFORSYNCFLAG();
      return;
    }
    if (cut.left > 0)
      DoTheRowHasChanged();
    else
      QuantZeroMove();
    DisplaySelection();
  });
}

void frmMainCQ::PrintTheLabel(long autoIdNum) {
  if (!calls_.printing->LabelPrintingEnabled() || !state_.ListIsOpen || !state_.PartsRecordset)
    return;
  db::Recordset& parts = *state_.PartsRecordset;
  try {
    if (parts.recordCount() > 0 && autoIdNum > 0)
      calls_.printing->PrintCutQueueLabel(parts, static_cast<int32_t>(autoIdNum),
                                          state_.OpenListBaseName);
    parts.clearFilter();
  } catch (const vb::Error& e) {
    // The part cut goes on without its label.
    parts.clearFilter();
    red(e.report("PrintTheLabel Error #: "));
  }
}

void frmMainCQ::OnScreenLabel(long autoIdNum, long formNumber) {
  QTextEdit* optimizeBox = calls_.optimizeLabelBox ? calls_.optimizeLabelBox() : nullptr;
  QTextEdit* box = formNumber == 0 ? txtOnScreenLabel : optimizeBox;
  try {
    if (box) box->clear();
    if (autoIdNum < 0) {
      if (optimizeBox) optimizeBox->clear();
      return;
    }
    if (box && state_.ListIsOpen && state_.PartsRecordset &&
        state_.PartsRecordset->recordCount() > 0) {
      calls_.printing->ShowOnScreenLabel(*state_.PartsRecordset, static_cast<int32_t>(autoIdNum),
                                         *box, state_.OpenListBaseName);
      state_.PartsRecordset->clearFilter();
    }
  } catch (const vb::Error& e) {
    if (state_.PartsRecordset) state_.PartsRecordset->clearFilter();
    red(e.report());
  }
}

void frmMainCQ::stepQuantity(long change) {
  guarded([&] {
    const long row = state_.SelectedRow;
    if (!partRowSelected(row)) return;
    const long quantity = rowQuantity(row);
    const std::optional<long> next = StepQuantity(quantity, change);
    if (!next) return;  // never below 0
    changeRowQuantity(row, quantity, *next);
  });
}

void frmMainCQ::changeRowQuantity(long row, long quantity, long next) {
  writeQuantity(row, next);
  UpdateTotalLength(row, next - quantity);
  setRowQuantity(row, next);
  CheckForZeroQuantStrikeThrough(row);
  DisplaySelection();
}

void frmMainCQ::SetLineQty(int quantity) {
  guarded([&] {
    const long row = state_.SelectedRow;
    if (!partRowSelected(row)) return;
    changeRowQuantity(row, rowQuantity(row), quantity);
  });
}

void frmMainCQ::cmdCreate_Click() {
  if (!manualPartsEditor_) return;
  Hide();
  manualPartsEditor_("NEW");
}

void frmMainCQ::cmdEditManualParts_Click() {
  if (!manualPartsEditor_ || busy_) return;
  const std::string path = state_.OpenListPath;
  cmdCloseList_Click();
  Hide();
  manualPartsEditor_(path);
}

void frmMainCQ::cmdQty_Click() {
  if (!state_.ListIsOpen || !state_.PartsRecordset || state_.PartsRecordset->recordCount() == 0)
    return;
  if (quantityDialog_) quantityDialog_(state_.SelectedRow);
}

void frmMainCQ::cmdQuantityDown_Click() { stepQuantity(-1); }
void frmMainCQ::cmdQuantityUp_Click() { stepQuantity(+1); }
void frmMainCQ::cmdQtyWarning_Click() { cmdQtyWarning->hide(); }

void frmMainCQ::UpdateQuantity() {
  const Settings& s = services_.settings;
  if (runs_.runSource() != RunSource::CutList || !state_.ListIsOpen || !state_.CutListConnection ||
      !state_.PartsRecordset || state_.PartsRecordset->recordCount() == 0)
    return;
  const long n = state_.CurrentGroupingNum;
  // The quantities of the grouping shown as the file holds them now, found by id.
  std::unordered_map<int64_t, long> quantities;
  if (n >= 1 && n <= groupings_.PartGroupingCount()) {
    const auto g = groupings_.GetPartGrouping(n);
    db::Connection& list = *state_.CutListConnection;
    const std::string table = list.table("tblParts");
    const std::string key = list.column(table, "AutoIDNum");
    const std::string qty = list.column(table, layout_.GetQuantityDBName());
    db::Recordset rs = db::Recordset::query(
        state_.CutListConnection,
        "SELECT " + db::quoteIdentifier(key) + " AS k, " + db::quoteIdentifier(qty) +
            " AS q FROM " + db::quoteIdentifier(table) + " WHERE (" + g->SelectionSQL() + ")",
        g->SelectionParams());
    for (; !rs.eof(); rs.moveNext()) {
      const db::Value& k = rs.value("k");
      if (!k.isNull()) quantities[k.toLong()] = static_cast<long>(rs.value("q").toLong());
    }
  }
  GetRSs();  // the labels read the list as it is now
  int64_t quantitySum = 0;
  double lengthSum = 0;
  const int lengthCol = static_cast<int>(layout_.GetLengthGridCol());
  for (int r = 2; r < fgCutList->Rows(); ++r) {
    if (!isPartRow(r)) continue;
    const auto found = quantities.find(rowId(r));
    if (found == quantities.end()) continue;
    setRowQuantity(r, found->second);
    quantitySum += found->second;
    lengthSum += static_cast<double>(found->second) *
                 vb::CDbl(fgCutList->TextMatrix(r, lengthCol).toStdString());
    CheckForZeroQuantStrikeThrough(r);
  }
  if (n >= 1 && n <= groupings_.PartGroupingCount()) {
    const auto g = groupings_.GetPartGrouping(n);
    g->setTotalLength(lengthSum);
    g->setTotalQuantity(quantitySum);
    fgCutList->setTextMatrix(0, lengthCol, QString::fromStdString(vb::Format(lengthSum, "#,##0.0")));
    fgCutList->setTextMatrix(0, static_cast<int>(layout_.GetQuantityGridCol()),
                             QString::fromStdString(vb::Format(static_cast<double>(quantitySum), "#,##0")));
  }
  const long saved = state_.SavedSelectedRow;
  if (s.AutoMoveNext()) {
    if (calls_.optimize->ArePartsLeft() && saved > 0 && saved < fgCutList->Rows() &&
        isPartRow(saved) && rowQuantity(saved) > 0)
      SendNewMove(saved);
    DisplaySelection();
    DisplayTotalQuantityForAllParts();
    CheckForZeroQuantStrikeThrough(saved);
  } else {
    ClearSelectedRow();
    DisplaySelection();
    DisplayTotalQuantityForAllParts();
    CheckForZeroQuantStrikeThrough(0);
  }
}


// ---- Bar length: the keypad, the scanner and the reuse ----

bool frmMainCQ::listWithRows() const {
  return state_.PartsRecordset && state_.PartsRecordset->recordCount() > 0 && state_.ListIsOpen;
}

int64_t frmMainCQ::groupingQuantityLeft() const {
  const long n = state_.CurrentGroupingNum;
  if (n < 1 || n > groupings_.PartGroupingCount()) return 0;
  return groupings_.GetPartGrouping(n)->TotalQuantity();
}

void frmMainCQ::SetUseLength() {
  QString caption = QString::fromStdString(UseLengthCaption(services_.settings.LastLengthEntered()));
  caption.replace("\r\n", "\n");
  ui::setCaption(cmdNewUseLength, caption);
  ui::fitCaption(cmdNewUseLength);
}

void frmMainCQ::cmdEnterLength_Click() {
  if (!listWithRows()) return;
  if (groupingQuantityLeft() < 1) {
    notices_.QueueMessage(kNoPartsLeft);
    return;
  }
  if (!lengthKeypad_) return;
  const double result =
      lengthKeypad_("Enter the Length of the Bar.", services_.settings.LastLengthEntered());
  // Cancelled, negative or zero: the last length stays as it was.
  if (result == kEntryCancelled || result == kEntryZero || result == 0) return;
  state_.EnteredLengthText = vb::CStr(result);
  services_.settings.setLastLengthEntered(vb::Trim(state_.EnteredLengthText));
  SetUseLength();
  ReUsePreviousLength();
}

void frmMainCQ::ProcessManualEntry() {
  guarded([this] {
    const double bar = vb::Val(state_.EnteredLengthText);
    services_.settings.setLastLengthEntered(vb::Trim(state_.EnteredLengthText));
    SetUseLength();
    state_.EnteredLengthText.clear();
    if (!state_.PartsRecordset || state_.PartsRecordset->recordCount() == 0) return;
    fitBar(bar);
  });
}

void frmMainCQ::fitBar(double bar) {
  if (services_.settings.OptOnScan()) {
    OptimizeApi& optimize = *calls_.optimize;
    optimize.setClearSpan(bar);
    optimize.setMaterialNum(state_.CurrentGroupingNum);
    state_.SavedSelectedRow = state_.SelectedRow;
    bool solution = false;
    std::string message;
    optimize.StartOptimizer(solution, message);
    if (!solution && noFitNotice_) noFitNotice_(message);
    return;
  }
  long first = 0, last = -1;
  const long n = state_.CurrentGroupingNum;
  if (n >= 1 && n <= groupings_.PartGroupingCount()) {
    const auto g = groupings_.GetPartGrouping(n);
    first = std::max<long>(g->FirstRow(), 2);
    last = std::min<long>(g->LastRow(), fgCutList->Rows() - 1);
  }
  const auto cellOf = [this](long col) {
    return [this, col](long r) -> std::optional<double> {
      if (col < 0 || col >= fgCutList->Cols() || !isPartRow(r)) return std::nullopt;
      return shownNumber(fgCutList->TextMatrix(static_cast<int>(r), static_cast<int>(col)));
    };
  };
  const long row = FirstFittingRow(first, last, bar, cellOf(layout_.GetQuantityGridCol()),
                                   cellOf(layout_.GetLengthGridCol()));
  if (row == 0) {
    red(kNoPieceFound);
    return;
  }
  if (state_.SelectedRow > 1 && state_.SelectedRow < fgCutList->Rows())
    fgCutList->setIsSelected(static_cast<int>(state_.SelectedRow), false);
  fgCutList->setRow(static_cast<int>(row));  // the row change selects it and queues its move
  fgCutList->setIsSelected(static_cast<int>(row), true);
  CheckForRowChange();
}

bool frmMainCQ::textFieldHasFocus() const {
  QWidget* focus = QApplication::focusWidget();
  if (auto* e = qobject_cast<QLineEdit*>(focus)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QTextEdit*>(focus)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QPlainTextEdit*>(focus)) return !e->isReadOnly();
  if (auto* c = qobject_cast<QComboBox*>(focus)) return c->isEditable();
  return false;
}

void frmMainCQ::Form_KeyPress(char key) {
  // What is typed into a text field is the field's: it never joins a reading.
  if (textFieldHasFocus()) return;
  if (ScannerKey(key, state_.EnteredLengthText)) ProcessScanner();
}

void frmMainCQ::ProcessScanner() {
  guarded([this] {
    // Nothing gathered, or a number no reading can be: dropped, and the run goes on.
    const std::optional<int32_t> reading = ScannerReading(state_.EnteredLengthText);
    state_.EnteredLengthText.clear();
    if (!reading) return;
    const double bar = services_.settings.ScannerDistance(*reading);
    if (!state_.PartsRecordset || state_.PartsRecordset->recordCount() == 0) return;
    fitBar(bar);
  });
}

void frmMainCQ::ReUsePreviousLength() {
  if (!listWithRows()) return;
  if (groupingQuantityLeft() < 1) {
    notices_.QueueMessage(kNoPartsLeft);
    return;
  }
  const std::string last = services_.settings.LastLengthEntered();
  if (!vb::IsNumeric(last)) {
    notices_.QueueMessage(kLastLengthNotANumber);
    return;
  }
  state_.EnteredLengthText = vb::Trim(last);
  if (services_.settings.OptMode() == 0) {
    ProcessManualEntry();
    return;
  }
  PackSawBoardLength(state_.EnteredLengthText);
  // The new bar's LOAD OUT, each asked afresh: the automatic run's first, then the bar's.
  PusherRunApi& pusher = *calls_.pusher;
  if (pusher.AvailableLoadOut() == LoadOutButton::AutoRun) pusher.PressLoadOut();
  if (pusher.AvailableLoadOut() == LoadOutButton::RunningBar) pusher.PressLoadOut();
}

void frmMainCQ::PackSawBoardLength(const std::string& length) {
  const double bar = vb::Val(length);
  services_.settings.setLastLengthEntered(vb::Trim(length));
  SetUseLength();
  state_.EnteredLengthText.clear();
  calls_.defecting->RunPusherBoard(bar);
}

void frmMainCQ::cmdUseLength_Click() {
  SaveSetting(services_.folders.RegistryAppName(), "Settings", "CQAutoUseLast",
              chkAutoLoadOutUsingLastLength->isChecked() ? "1" : "0");
  ReUsePreviousLength();
}

void frmMainCQ::NoFitClosed() {
  if (Visible() && fgCutList->isEnabled()) fgCutList->setFocus();
}

// ---- The operator's buttons ----

void frmMainCQ::cdmToggleMode_Click() {
  ResetMoveArray();
  Settings& s = services_.settings;
  s.setOptMode(s.OptMode() == 0 ? 1 : 0);
  CheckOptModeChanged();
  ClearSelectedRow();
  fraStacked->hide();
  cmboStackedExtrusions->hide();
  if (s.StackedExtrusionsFeature()) {
    fraStacked->show();
    cmboStackedExtrusions->show();
  }
}

void frmMainCQ::cmdParms_Click() {
  SaveSetting(services_.folders.RegistryAppName(), "Settings", "CQAutoUseLast",
              chkAutoLoadOutUsingLastLength->isChecked() ? "1" : "0");
  state_.ConfigHasChanged = false;
  lastOptMode_ = services_.settings.OptMode();
  state_.OwnsRedButton = false;
  calls_.shell->DisplayScreen(screen::frmParms);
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

}  // namespace tsst::cutlist_run
