/*
 * Puts the screen of one pusher run together and keeps it in step with the run object. Operator
 * clicks, the red button and two timers are passed to the run, and the run side calls back to
 * offer buttons, tick parts off and advance the plot. Display has to come first, because it resets
 * buttons, frames and grid; RunComplete and UserOrRedButtonDone close the run and decide whether
 * another bar follows. The steps share moveCode_, which says what the move button stands for, and
 * sendFailed_, which notes a stop that did not go out. Rows entered by AddToList are found again
 * by PartCut through the part's key.
 */
#include "pusher/frm_pusher_board_run.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "platform/host/termination.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "cutlist/grid_fit.h"
#include "platform/fs/paths.h"
#include "platform/ui/fonts.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"
#include "pusher/plot_view.h"

namespace tsst {

namespace {

// Colours are written blue, green, red, as in Visual Basic: 0xFFFF80 is blue 255, green 255 and
// red 128, a light cyan, while 0x0080FF is full red with half green, an orange.
constexpr uint32_t kLightCyan = 0xFFFF80;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kPink = 0xC0C0FF;
constexpr uint32_t kLightRed = 0x8080FF;
constexpr uint32_t kLightYellow = 0x80FFFF;
constexpr uint32_t kPaleYellow = 0xC0FFFF;
constexpr uint32_t kOrange = 0x0080FF;
constexpr uint32_t kYellow = 0x00FFFF;
// The demonstration's position label, on the title bar between the position and the title.
constexpr ui::TwRect kPositionSentAt{3400, 60, 3000, 315};
constexpr uint32_t kLightOrange = 0x80C0FF;

// Indexed by the caption codes 0 to 2 of SetMoveButton, so the order is fixed. Codes 1 and 2 are
// the two that report a finished cut, and the automatic part cut tests for exactly these.
const char* const kCaptions[] = {" Move to \r\n First Position ", " Saw Done \r\n Move to Next ",
                                 " Saw Done "};

QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const ui::TwRect& r, uint32_t back, double pt = 15.75, bool bold = true) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setBackColor(b, back);
  ui::setForeColor(b, ui::vbBlack);
  ui::setFont(b, "Arial", pt, bold);
  return b;
}

QGroupBox* frameBox(QWidget* parent, const QString& name, const char* caption, const ui::TwRect& r,
                 uint32_t back) {
  QGroupBox* f = ui::addFrame(parent, name, caption, r);
  ui::setBackColor(f, back);
  ui::setFont(f, "Arial", 12, true);
  return f;
}

// Visibility and enabling are set together because other code reads them apart: GotRedButtonPress
// asks only whether a button is enabled, so a button that is hidden but left enabled would still
// be pressed.
void setState(QWidget* w, bool shownNow, bool enabled) {
  w->setVisible(shownNow);
  w->setEnabled(enabled);
}

}  // namespace

// ---- The plot's picture box ----

class BoardPlotView : public QWidget {
 public:
  // Keeps a reference to the plot and copies nothing, so the plot must live as long as the view is
  // painted. The picture for clear material is fetched once here and not at each repaint.
  BoardPlotView(QWidget* parent, const BoardPlot& plot) : QWidget(parent), plot_(plot) {
    setObjectName("Picture1");
    // Qt no longer erases the background with this attribute, which avoids flicker but obliges
    // paintEvent to fill the whole rectangle itself; its white fill must therefore stay first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    clear_ = clearSpanPicture();
  }

 protected:
  // Paints from back to front: white ground, red band, clear spans, secondary bars, parts and last
  // the saw marks. The order carries meaning, since whatever no span covers stays visible as red
  // band.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const auto px = &plotPixels;
    const PlotRect& band = plot_.band();
    // Without a positive scale there is no board length to draw against, so the red band is left
    // out and the box stays white.
    if (plot_.scale() > 0) p.fillRect(px(band), ui::vbColor(ui::vbRed));
    // Clear material over the red band: waste and defects stay red.
    for (const PlotRect& s : plot_.spans()) {
      // If the picture could not be had, a plain wood tone takes its place, so that clear spans
      // still stand out from the red band.
      if (clear_.isNull()) {
        p.fillRect(px(s), QColor(226, 196, 140));
      } else {
        p.drawImage(px(s), clear_);
      }
    }
    for (const PlotRect& s : plot_.secondaryBars()) p.fillRect(px(s), ui::vbColor(0x00FF00));
    p.setFont(ui::screenFont("Arial", 9, true));
    for (const BoardPlot::Part& part : plot_.parts()) {
      const QRectF r = px(part.box);
      // Hatching marks a part that has been cut; PartCut reads the same flag to find the next
      // uncut one.
      if (part.hatched) p.fillRect(r, QBrush(Qt::black, Qt::BDiagPattern));
      p.setPen(QPen(ui::vbColor(ui::vbBlue), 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
      p.setPen(Qt::black);
      p.drawText(r, Qt::AlignCenter, QString::number(part.number));
    }
    for (const BoardPlot::Mark& m : plot_.marks()) {
      const QRectF bar = px(m.bar);
      p.fillRect(bar, QBrush(ui::vbColor(kLightOrange), Qt::HorPattern));
      p.setPen(QPen(Qt::black, 1));
      // The circle of the mark before left a solid brush in the painter. Without this reset the
      // outline of the next bar would be filled and cover its hatching.
      p.setBrush(Qt::NoBrush);
      p.drawRect(bar);
      // The circle is yellow while the cut is still to come and red once it is sawn.
      p.setBrush(ui::vbColor(m.sawn ? ui::vbRed : kYellow));
      p.drawEllipse(px(m.circle));
    }
  }

 private:
  const BoardPlot& plot_;
  QImage clear_;
};

// ---- The screen ----

frmPusherBoardRun::frmPusherBoardRun(ui::MdiFrame& frame, Services& services, const Runs& runs,
                                     PusherRun& run, const Calls& calls, Notices& notices,
                                     const PositionTexts& positions,
                                     const Observable<std::vector<std::string>>& partCounter,
                                     std::function<DefectingScreen*()> defectingScreen)
    : ui::Screen(frame, screen::frmPusherBoardRun, {25, 25, 15000, 10500}),
      services_(services),
      runs_(runs),
      run_(run),
      calls_(calls),
      notices_(notices),
      partCounter_(partCounter),
      defectingScreen_(std::move(defectingScreen)) {
  // Positions are in twips. Those of the title bar, grid, plot and frames are provisional, since
  // SizeControls and Display set them again from the real size of the screen; the buttons inside
  // the frames mostly keep what they get here.
  setCaptionText("Run Pusher Board");
  ui::setBackColor(this, 0x404040);
  lblTitleBar = ui::addLabel(this, "lblTitleBar", "PUSHER MODE - RUNNING A BAR",
                             {0, 0, 15000, 420}, ui::Align::Centre);
  ui::setBackColor(lblTitleBar, ui::vbWhite);
  ui::setFont(lblTitleBar, "Arial", 15.75, true);
  lblPos = ui::addLabel(this, "lblPos", "Current Pos: 888.888", {60, 60, 3200, 315});
  ui::setFont(lblPos, "Arial", 12, true);
  lblPos->setStyleSheet("background: transparent;");
  FollowPositionTexts(*this, positions);
  chkNext = ui::addCheck(this, "chkNext", "Automatic Part Cut", {12600, 100, 2300, 255});
  ui::setBackColor(chkNext, kYellow);
  ui::setFont(chkNext, "Arial", 8.25, true);
  lblCQStackParts = ui::addLabel(this, "lblCQStackParts", "", {0, 470, 15000, 360},
                                 ui::Align::Centre);
  ui::setBackColor(lblCQStackParts, kOrange);
  ui::setFont(lblCQStackParts, "Arial", 14.25, true);
  lblCQStackParts->hide();

  // The manual run.
  fraOpt[0] = frameBox(this, ui::arrayName("fraOpt", 0), "Running a Bar", {11200, 900, 3700, 3400},
                          ui::vbWhite);
  cmdSawComplete = button(fraOpt[0], "cmdSawComplete", kCaptions[0], {650, 350, 2900, 1300}, kGreen);
  cmdLoadOut = button(fraOpt[0], "cmdLoadOut", "LOAD\r\nOUT", {650, 350, 2900, 1300}, kLightCyan);
  cmdLoadOut->setEnabled(false);
  cmdManualOp = button(fraOpt[0], "cmdManualOp", "Manual Op", {650, 1750, 2900, 700}, kGreen, 12);
  cmdManualOp->hide();
  cmdCancel = button(fraOpt[0], "cmdCancel", "CANCEL RUN", {650, 2550, 2900, 700}, kPink, 14.25);
  // The red-button hint: beside the button the red button presses.
  auto hint = [](QWidget* parent, int i, const ui::TwRect& r) {
    QFrame* s = ui::addShape(parent, ui::arrayName("shpNextAction", i), r, ui::vbRed);
    // A radius of half the width rounds the corners so far that the nearly square shape looks like
    // a round button.
    s->setStyleSheet(QString("background: red; border-radius: %1px;").arg(s->width() / 2));
    return s;
  };
  shpNextAction[0] = hint(fraOpt[0], 0, {100, 740, 480, 525});

  // The automatic run.
  fraOpt[3] = frameBox(this, ui::arrayName("fraOpt", 3), "Auto Run a Bar", {11200, 900, 3700, 3400},
                          ui::vbWhite);
  cmdLoadOutAutoRun = button(fraOpt[3], "cmdLoadOutAutoRun", "LOAD OUT", {200, 350, 3300, 700},
                             kLightCyan);
  cmdLoadOutAutoRun->setEnabled(false);
  cmdGoAutoRun = button(fraOpt[3], "cmdGoAutoRun", "GO", {200, 1100, 3300, 900}, kGreen, 27.75);
  cmdGoAutoRun->hide();
  cmdManualOpAutoRun = button(fraOpt[3], "cmdManualOpAutoRun", "Manual Op", {200, 2050, 3300, 500},
                              kGreen, 12);
  cmdManualOpAutoRun->hide();
  cmdAutoRunPauseRun = button(fraOpt[3], "cmdAutoRunPauseRun", "PAUSE RUN",
                              {200, 2600, 3300, 600}, kLightRed, 14.25);
  // Lies exactly over PAUSE RUN and, being made later, on top of it. PAUSE RUN can therefore be
  // reached only while this button is hidden, which AutoRunGoneOn sees to.
  cmdAutoRunCancelRun = button(fraOpt[3], "cmdAutoRunCancelRun", "CANCEL RUN",
                               {200, 2600, 3300, 600}, kPink, 14.25);
  cmdFinishStick = button(fraOpt[3], "cmdFinishStick", "FINISH STICK AND STOP",
                          {200, 3250, 3300, 500}, kLightCyan, 10);
  cmdFinishStick->hide();
  cmdFinishStick->setEnabled(false);

  // The run's end.
  fraOpt[1] = frameBox(this, ui::arrayName("fraOpt", 1), "Run Complete", {11200, 900, 3700, 3400},
                          kLightYellow);
  fraOpt[2] = frameBox(this, ui::arrayName("fraOpt", 2), "Run Cancelled", {11200, 900, 3700, 3400}, kPink);
  // The frames are numbered one higher than the DONE buttons: at i = 0 the complete frame
  // fraOpt[1] gets cmdDone[0] and hint 1, at i = 1 the cancelled frame fraOpt[2] gets cmdDone[1]
  // and hint 2.
  for (int i = 0; i < 2; ++i) {
    QGroupBox* f = fraOpt[i + 1];
    cmdDone[i] = ui::addButton(f, ui::arrayName("cmdDone", i), "DONE", {700, 500, 2300, 1200});
    ui::setFont(cmdDone[i], "Microsoft Sans Serif", 20.25, true);
    shpNextAction[i + 1] = hint(f, i + 1, {120, 840, 480, 525});
    // lblOutOfParts(1) lies in the complete frame, (0) in the cancelled one.
    const int o = i == 0 ? 1 : 0;
    lblOutOfParts[o] = ui::addLabel(f, ui::arrayName("lblOutOfParts", o),
                                    "Out of Parts for Current Grouping", {200, 2000, 3300, 800},
                                    ui::Align::Centre);
    ui::setForeColor(lblOutOfParts[o], ui::vbBlue);
    ui::setBackColor(lblOutOfParts[o], i == 0 ? kLightYellow : kPink);
    ui::setFont(lblOutOfParts[o], "Arial", 12, true);
    lblOutOfParts[o]->setWordWrap(true);
  }

  fraAdjustKerf = frameBox(this, "fraAdjustKerf", "", {11200, 5100, 3700, 800}, ui::vbWhite);
  cmdAdjustKerf = button(fraAdjustKerf, "cmdAdjustKerf", "Adjust Kerf", {200, 150, 3300, 550},
                         kLightYellow, 14.25);

  lstBatchInfo = new QListWidget(this);
  lstBatchInfo->setObjectName("lstBatchInfo");
  ui::setBackColor(lstBatchInfo, kPaleYellow);
  ui::setFont(lstBatchInfo, "Arial", 12, true);
  lstBatchInfo->hide();
  frAutoPusherInfo = frameBox(this, "frAutoPusherInfo", "AUTO PUSHER MODE",
                                 {100, 900, 10900, 4200}, kLightYellow);
  lblAPFile = ui::addLabel(frAutoPusherInfo, "lblAPFile", "Filename:", {200, 400, 10400, 315});
  lblAPInfo = ui::addLabel(frAutoPusherInfo, "lblAPInfo", "Load x Stock Pieces (Sticks/Bars)",
                           {200, 800, 10400, 315});
  Frame7 = ui::addFrame(frAutoPusherInfo, "Frame7", "Part Counter:", {200, 1200, 10400, 2800});
  List1 = new QListWidget(Frame7);
  List1->setObjectName("List1");
  ui::setGeometryTw(List1, {120, 300, 10100, 2400});
  frAutoPusherInfo->hide();
  // The part counter as the auto pusher publishes it: after each counted piece, its load and
  // its zeroing.
  connect(&partCounter_, &ObservableBase::changed, this, [this] { showPartCounter(); });

  fgOptList = ui::addGrid(this, "fgOptList", {100, 900, 10900, 4200});
  fgOptList->setRows(1);
  fgOptList->setFixedRows(1);
  fgOptList->setFixedCols(0);

  // The view draws straight from plot_, so after a change nothing has to be handed over; showPlot
  // only asks for a repaint.
  Picture1 = new BoardPlotView(this, plot_);
  ui::setGeometryTw(Picture1, {100, 6600, 14750, 2400});
  lblTotalEstimation = ui::addLabel(this, "lblTotalEstimation", "", {100, 6000, 14750, 600});
  ui::setForeColor(lblTotalEstimation, ui::vbWhite);
  lblTotalEstimation->setWordWrap(true);
  Label1 = ui::addLabel(this, "Label1", "", {100, 9300, 5000, 300});
  Label2 = ui::addLabel(this, "Label2", "", {9850, 9300, 5000, 300}, ui::Align::Right);
  for (QLabel* l : {Label1, Label2}) ui::setForeColor(l, ui::vbWhite);
  lblPositionSent = ui::addLabel(this, "lblPositionSent", "Position Sent:", kPositionSentAt);
  // It stands on the white title bar: dark type, as the current position beside it.
  ui::setForeColor(lblPositionSent, ui::vbBlack);
  lblPositionSent->setStyleSheet("background: transparent;");

  // The demonstration-mode test buttons.
  const char* tests[][2] = {{"cmdGotRM", "Got RM"},
                            {"cmdGotME", "MotionError"},
                            {"cmdLockOut", "Motion Lock Out"},
                            {"cmdRedButton", "Red Button"},
                            {"cmdQVX_SawCycle", "QVX SAW CYCLED"}};
  QPushButton** testButtons[] = {&cmdGotRM, &cmdGotME, &cmdLockOut, &cmdRedButton,
                                 &cmdQVX_SawCycle};
  // Names and button pointers run in parallel, so both arrays must keep the same order. The places
  // given here are temporary; SizeControls sets the buttons in two columns.
  for (int i = 0; i < 5; ++i) {
    *testButtons[i] = button(this, tests[i][0], tests[i][1],
                             {11200.0 + (i % 2) * 1850, 5950.0 + (i / 2) * 0.0, 1800, 400},
                             ui::vbWhite, 8.25);
  }

  addTimer("tmrAutoGO", tmrAutoGO);
  addTimer("tmrWaitingForBuildComplete", tmrWaitingForBuildComplete);
  // Neither timer may tick before there is something to wait for. tmrAutoGO is started by
  // EnableAutoRunGoButton when GO is offered on a bundle loader.
  tmrAutoGO.setEnabled(false);
  tmrWaitingForBuildComplete.setEnabled(false);
  tmrAutoGO.setOnTick([this] { tmrAutoGO_Timer(); });
  tmrWaitingForBuildComplete.setOnTick([this] { tmrWaitingForBuildComplete_Timer(); });

  // With this screen as the context object, Qt drops the connection when the screen is destroyed,
  // so no click can reach a handler of a screen that is gone.
  auto on = [this](QPushButton* b, void (frmPusherBoardRun::*f)()) {
    connect(b, &QPushButton::clicked, this, [this, f] { (this->*f)(); });
  };
  on(cmdLoadOut, &frmPusherBoardRun::cmdLoadOut_Click);
  on(cmdLoadOutAutoRun, &frmPusherBoardRun::cmdLoadOutAutoRun_Click);
  on(cmdSawComplete, &frmPusherBoardRun::cmdSawComplete_Click);
  on(cmdManualOp, &frmPusherBoardRun::cmdManualOp_Click);
  on(cmdManualOpAutoRun, &frmPusherBoardRun::cmdManualOpAutoRun_Click);
  on(cmdCancel, &frmPusherBoardRun::cmdCancel_Click);
  on(cmdAutoRunCancelRun, &frmPusherBoardRun::cmdAutoRunCancelRun_Click);
  on(cmdGoAutoRun, &frmPusherBoardRun::cmdGoAutoRun_Click);
  on(cmdAutoRunPauseRun, &frmPusherBoardRun::cmdAutoRunPauseRun_Click);
  on(cmdFinishStick, &frmPusherBoardRun::cmdFinishStick_Click);
  // Both DONE buttons share one handler. It tells a complete run from a cancelled one by the frame
  // that is shown, not by the button that was pressed.
  on(cmdDone[0], &frmPusherBoardRun::UserOrRedButtonDone);
  on(cmdDone[1], &frmPusherBoardRun::UserOrRedButtonDone);
  on(cmdAdjustKerf, &frmPusherBoardRun::cmdAdjustKerf_Click);
  on(cmdQVX_SawCycle, &frmPusherBoardRun::cmdQVX_SawCycle_Click);
  // The demonstration buttons call the run directly, so a run can be stepped through without the
  // reports coming from a drive.
  connect(cmdGotRM, &QPushButton::clicked, this, [this] { run_.PusherMoveComplete(); });
  connect(cmdGotME, &QPushButton::clicked, this, [this] { run_.ShowPusherMotionError(); });
  connect(cmdLockOut, &QPushButton::clicked, this, [this] { run_.ShowPusherLockOut(); });
  connect(cmdRedButton, &QPushButton::clicked, this,
          [this] { calls_.defecting->ProcessDefectInput("KE", 5); });
  connect(this, &ui::Screen::resized, this, [this] { SizeControls(); });
}

// The timers are stopped first so that no tick reaches a screen being torn down. The run's pointer
// is cleared only if it still names this screen; another screen registered in the meantime must
// stay registered.
frmPusherBoardRun::~frmPusherBoardRun() {
  tmrAutoGO.setEnabled(false);
  tmrWaitingForBuildComplete.setEnabled(false);
  if (run_.screen() == this) run_.setScreen(nullptr);
}

// Asks for the widget's own hide flag, not for what is visible on the display: a button inside a
// hidden frame still counts as shown, as does one on a hidden screen. Callers that care about the
// frame have to ask for the frame as well. A null pointer counts as not shown.
bool frmPusherBoardRun::shown(const QWidget* w) { return w && !w->isHidden(); }

// ---- Opening a run ----

void frmPusherBoardRun::Display(bool autoRun, bool fromDefectBoard) {
  // Order matters in this method: the settings decide what is offered, then the screen is shown
  // and sized, then the remaining frames are lined up with the manual frame, and last the panel
  // for the run's source is filled.
  const Settings& s = services_.settings;
  // Kept until the end of the run, where UserOrRedButtonDone uses it to decide whether the
  // defecting screen comes back and the red button changes hands.
  fromDefectBoard_ = fromDefectBoard;
  cmdFinishStick->hide();
  // Ends any wait for DONE that an earlier run may have left, so that the new run does not start
  // in that state.
  run_.RunDoneGiven();
  // Has to be settled before the run ends as well: RunComplete takes the visibility of a hint as
  // the answer to whether a red button exists.
  SetRedButtonDisplay();
  // The box is offered only with IOOption 2 and no defect port. A tick that remains in a hidden
  // box does no harm to the saw cycle test, because WaitingForSawCycle asks for the box to be
  // shown and ticked.
  chkNext->setVisible(s.IOOption() == 2 && vb::Trim(s.DefectPort()) == "0");
  autoRun_ = autoRun;
  fraAdjustKerf->setVisible((s.IOOption() == 0 || s.IOOption() == 2) &&
                            s.EnableOTFKerfAdjustment());
  // Red-button messages now come to this run.
  calls_.cutListRun->SetOwnsRedButton(false);
  Show();
  ZOrder();
  for (QWidget* w : std::initializer_list<QWidget*>{cmdGotRM, cmdGotME, cmdLockOut, cmdRedButton,
                                                    cmdQVX_SawCycle, lblPositionSent}) {
    w->setVisible(s.DemoMode());
  }
  // In the frame's client area, less 25 twips at each side.
  const ui::TwRect area = frame().clientArea();
  Move(25, 25, area.width - 50, area.height - 50);
  // Must run before the frames are lined up below, since it puts fraOpt[0] at the right edge and
  // the others copy its place.
  SizeControls();
  InitializeGrid();
  // The run starts with LOAD OUT hidden and the move button waiting as "Please Wait"; both stay so
  // until the run offers an action.
  EnableLoadOut(0);
  SetMoveButton(false, 5);
  fraOpt[3]->setVisible(autoRun_);
  fraOpt[0]->setVisible(!autoRun_);
  for (QWidget* w : std::initializer_list<QWidget*>{fraOpt[1], fraOpt[2], lblOutOfParts[0],
                                                    lblOutOfParts[1]}) {
    w->hide();
  }
  // The frames lie one over the other at the manual frame's place.
  const ui::TwRect f0 = ui::geometryTw(fraOpt[0]);
  ui::setGeometryTw(fraOpt[1], f0);
  ui::setGeometryTw(fraOpt[2], f0);
  ui::TwRect f3 = ui::geometryTw(fraOpt[3]);
  // The bundle loader edition keeps the automatic frame's own height; in other editions it is made
  // as high as the manual frame.
  ui::setGeometryTw(fraOpt[3], {f0.left, f0.top, f0.width,
                                s.BundleLoaderEdition() ? f3.height : f0.height});
  const ui::TwRect k = ui::geometryTw(fraAdjustKerf);
  ui::setGeometryTw(fraAdjustKerf, {f0.left, f0.top + f0.height, f0.width, k.height});
  for (int i = 0; i < 2; ++i) {
    const ui::TwRect d = ui::geometryTw(cmdDone[i]);
    // Centres the button and the label in the frame. With a frame 3700 wide, a button of 2300
    // starts at 1850 - 1150 = 700 and a label of 3300 at 1850 - 1650 = 200.
    ui::setGeometryTw(cmdDone[i], {f0.width / 2 - d.width / 2, d.top, d.width, d.height});
    const ui::TwRect o = ui::geometryTw(lblOutOfParts[i]);
    ui::setGeometryTw(lblOutOfParts[i], {f0.width / 2 - o.width / 2, o.top, o.width, o.height});
  }
  const ui::TwRect g = ui::geometryTw(fgOptList);
  ui::setGeometryTw(lstBatchInfo, {g.left, f0.top + 180, g.width, f0.height});
  ui::setGeometryTw(frAutoPusherInfo, {g.left, f0.top, g.width, f0.height});
  // Reads the size that the line before gave the panel, so it cannot be moved further up.
  sizeAutoPusherPanel();
  lstBatchInfo->hide();
  frAutoPusherInfo->hide();
  // Batch and auto-pusher runs show their panel in the area of the grid. A cut-list run shows
  // neither, because the grid itself lists its parts.
  if (runs_.runSource() == RunSource::Batch) {
    lstBatchInfo->show();
    UpdateBatchInfo();
  } else if (runs_.runSource() == RunSource::AutoPusher) {
    frAutoPusherInfo->show();
    UpdateAPInfo();
  }
}

// Lays the screen out from its current size and runs again at each resize. Controls are placed
// from those before them: title bar, note line, run frame, plot, and then the grid in the space
// that is left.
void frmPusherBoardRun::SizeControls() {
  const double W = Width();
  const double H = Height();
  const ui::TwRect t = ui::geometryTw(lblTitleBar);
  ui::setGeometryTw(lblTitleBar, {0, 0, W, t.height});
  lblPos->move(ui::twipsToPx(60), ui::twipsToPx(60));
  lblPos->raise();
  PlacePositionSent();
  const ui::TwRect c = ui::geometryTw(chkNext);
  ui::setGeometryTw(chkNext, {W - c.width - 100, 100, c.width, c.height});
  chkNext->raise();
  const ui::TwRect n = ui::geometryTw(lblCQStackParts);
  ui::setGeometryTw(lblCQStackParts, {0, t.height + 50, W, n.height});
  const ui::TwRect f = ui::geometryTw(fraOpt[0]);
  // With a title bar of 420 and a note line of 360 the frame starts at 420 + 50 + 360 + 50 = 880.
  // On a screen 15000 wide a frame of 3700 then begins at 11200, which keeps 100 free at its
  // right.
  const double fTop = t.height + 50 + n.height + 50;
  const double fLeft = W - f.width - 100;
  ui::setGeometryTw(fraOpt[0], {fLeft, fTop, f.width, f.height});
  const ui::TwRect pic = ui::geometryTw(Picture1);
  // The plot hangs from the bottom edge, and the 450 left under it hold the two end labels. On a
  // height of 10500 a plot of 2400 starts at 7650.
  const double picTop = H - pic.height - 450;
  ui::setGeometryTw(Picture1, {pic.left, picTop, W - pic.left - 150, pic.height});
  const double bandLeft = plot_.band().left;
  PlotRect band = plot_.band();
  // The band has to grow with the picture and stop 150 short of its right edge. On a screen 15000
  // wide with the picture at 100, the picture is 14750 wide; a band starting at 200 then gets
  // 14400.
  band.width = (W - pic.left - 150) - bandLeft - 150;
  plot_.setBand(band);
  // The grid takes what remains between the note line and the plot. Its width of fLeft - 200 from
  // a left of 100 leaves a gap of 100 before the run frame.
  ui::setGeometryTw(fgOptList, {100, fTop, fLeft - 200, picTop - fTop - 150});
  const ui::TwRect e = ui::geometryTw(lblTotalEstimation);
  ui::setGeometryTw(lblTotalEstimation, {pic.left, picTop - e.height, W - pic.left - 150, e.height});
  const ui::TwRect l1 = ui::geometryTw(Label1);
  ui::setGeometryTw(Label1, {pic.left, picTop + pic.height, l1.width, l1.height});
  const ui::TwRect l2 = ui::geometryTw(Label2);
  ui::setGeometryTw(Label2, {W - 150 - l2.width, picTop + pic.height, l2.width, l2.height});
  // LOAD OUT covers the move button; the two take turns.
  const ui::TwRect m = ui::geometryTw(cmdSawComplete);
  const ui::TwRect lo = ui::geometryTw(cmdLoadOut);
  ui::setGeometryTw(cmdLoadOut, {m.left - (lo.width - m.width) / 2,
                                 m.top - (lo.height - m.height) / 2, lo.width, lo.height});
  // The test buttons under the frames.
  const double testTop = fTop + f.height + ui::geometryTw(fraAdjustKerf).height + 100;
  QPushButton* tests[] = {cmdGotRM, cmdGotME, cmdLockOut, cmdRedButton, cmdQVX_SawCycle};
  for (int i = 0; i < 5; ++i) {
    // Two columns filled row by row: button 3 stands in the right column of the second row, button
    // 4 alone in the left column of the third.
    ui::setGeometryTw(tests[i], {fLeft + (i % 2) * 1850.0, testTop + (i / 2) * 450.0, 1800, 400});
  }
}

// ---- Button states ----

void frmPusherBoardRun::SetMoveButton(bool enable, int captionCode) {
  // Codes 0 to 2 take a caption from kCaptions, 5 means waiting and 6 punching. With a different
  // code the caption and moveCode_ stay as they were, but the button is still enabled or disabled
  // as asked.
  if (captionCode >= 0 && captionCode <= 2) {
    ui::setCaption(cmdSawComplete, kCaptions[captionCode]);
    moveCode_ = captionCode;
    // DoNextAction takes CANCEL RUN and Adjust Kerf away while a move is under way, and this is
    // where they return. A call with enable false leaves both as they are.
    if (enable) {
      cmdCancel->setEnabled(true);
      cmdAdjustKerf->setEnabled(true);
    }
  } else if (captionCode == 5) {
    ui::setCaption(cmdSawComplete, " Please \r\n Wait");
    moveCode_ = 5;
  } else if (captionCode == 6) {
    ui::setCaption(cmdSawComplete, "Punching.");
    moveCode_ = 6;
  }
  cmdSawComplete->setEnabled(enable);
}

// State 0 hides LOAD OUT, 1 shows it disabled while its move is under way, 2 offers it; other
// values change nothing. Offering it also removes Manual Op, so that the operator has one way on
// at a time.
void frmPusherBoardRun::loadOutState(QPushButton* loadOut, QPushButton* manualOp, int state) {
  if (state < 0 || state > 2) return;
  setState(loadOut, state != 0, state == 2);
  if (state == 2) manualOp->hide();
}

void frmPusherBoardRun::EnableLoadOut(int state) { loadOutState(cmdLoadOut, cmdManualOp, state); }

void frmPusherBoardRun::EnableAutoRunLoadOut(int state) {
  loadOutState(cmdLoadOutAutoRun, cmdManualOpAutoRun, state);
}

void frmPusherBoardRun::EnableAutoRunGoButton(int state) {
  // States 0 and 1 both hide GO, unlike the LOAD OUT button, where 1 leaves it visible but
  // disabled.
  switch (state) {
    case 0:
    case 1: setState(cmdGoAutoRun, false, false); break;
    case 2:
      setState(cmdGoAutoRun, true, true);
      // On a bundle loader GO is pressed by the timer unless the operator is faster. When
      // remaining stock is being used the timer is not started, and the press is left to the
      // operator.
      if (services_.settings.BundleLoaderEdition() && !run_.state().usingRemainingStock()) {
        tmrAutoGO.setEnabled(true);
      }
      break;
    default: break;
  }
}

void frmPusherBoardRun::EnableAutoRunPauseRunButton(int state) {
  switch (state) {
    case 0:
      setState(cmdAutoRunPauseRun, false, false);
      // CANCEL RUN shares its place with PAUSE RUN, so it comes back as soon as there is nothing
      // to pause. The other two states do not touch it; hiding it is up to the caller.
      cmdAutoRunCancelRun->show();
      break;
    case 1: setState(cmdAutoRunPauseRun, true, false); break;
    case 2: setState(cmdAutoRunPauseRun, true, true); break;
    default: break;
  }
}

void frmPusherBoardRun::SetRedButtonDisplay() {
  // A red button is assumed if a defect port is set, that is, not "0", or if the shell reports a
  // pendant. The port text is trimmed, so " 0 " counts as none.
  const bool red = vb::Trim(services_.settings.DefectPort()) != "0" ||
                   calls_.shell->PendantPresent();
  for (QFrame* s : shpNextAction) s->setVisible(red);
}

// Besides offering the button, this holds back the automatic part cut of a manual run, since
// WaitingForSawCycle answers false while cmdManualOp is shown.
void frmPusherBoardRun::ShowManualOp(bool autoRun, const std::string& caption) {
  QPushButton* b = autoRun ? cmdManualOpAutoRun : cmdManualOp;
  ui::setCaption(b, QString::fromStdString(caption));
  b->show();
  b->setEnabled(true);
}

// A new text has a new width, so the label's place has to be worked out again each time.
void frmPusherBoardRun::ShowPositionSent(const std::string& text) {
  ui::setCaption(lblPositionSent, QString::fromStdString(text));
  PlacePositionSent();
}

void frmPusherBoardRun::PlacePositionSent() {
  // At its designed place while its text ends short of the title's, centred on the bar; where
  // the bar is too narrow for that (a frame of 1024 pixels), right of the title's text.
  const QRect title = QFontMetrics(lblTitleBar->font())
                          .boundingRect(lblTitleBar->contentsRect(),
                                        static_cast<int>(lblTitleBar->alignment()),
                                        lblTitleBar->text())
                          .translated(lblTitleBar->pos());
  const int gap = ui::twipsToPx(120);
  const int textWidth =
      QFontMetrics(lblPositionSent->font()).horizontalAdvance(lblPositionSent->text());
  // Goes back to the designed place first, because an earlier call may have moved the label and
  // the test below starts from its present position.
  ui::setGeometryTw(lblPositionSent, kPositionSentAt);
  // With the label at 227, a text 120 wide and a gap of 8, the text needs room up to 355 pixels. A
  // title starting at 400 leaves it in place; one starting at 300 sends it to the right of the
  // title.
  if (lblPositionSent->x() + textWidth + gap > title.left())
    lblPositionSent->setGeometry(title.right() + gap, lblPositionSent->y(), textWidth + gap,
                                 lblPositionSent->height());
  lblPositionSent->raise();
}

void frmPusherBoardRun::ShowSendFailed(const std::string& text) {
  // A stop that did not go out must not leave the run without a way on or out: the step that
  // sent it says so and brings the move button and CANCEL RUN back (a run that ended meanwhile,
  // the drive gone, has its own message).
  sendFailed_ = true;
  failedText_ = text;
}

bool frmPusherBoardRun::sendFailedInStep() {
  // A failure counts only while the board is still active. The flag is cleared in either case, so
  // that the failure of an ended run is not charged to the next step.
  const bool failed = sendFailed_ && run_.state().boardActive();
  if (failed) notices_.ShowRedMessage(failedText_);
  sendFailed_ = false;
  return failed;
}

void frmPusherBoardRun::ShowActivatingLoader() {
  cmdFinishStick->show();
  // The button serves as a status line here. Its enabled state also answers whether the bundle
  // loader goes on to another bar, so it stays disabled until ShowFinishBarAndStop offers it.
  cmdFinishStick->setEnabled(false);
  ui::setCaption(cmdFinishStick, "Activating Loader...");
}

// Disabling FINISH STICK does more than block the click: on a bundle loader the end of the run
// reads it as a wish not to go on with another bar.
void frmPusherBoardRun::StopAutoGo() {
  tmrAutoGO.setEnabled(false);
  cmdFinishStick->setEnabled(false);
}

void frmPusherBoardRun::ShowStackNote(const std::string& text) {
  ui::setCaption(lblCQStackParts, QString::fromStdString(text));
  // An empty text hides the line, and so does a batch or auto-pusher run, whatever the text says.
  lblCQStackParts->setVisible(!text.empty() && runs_.runSource() == RunSource::CutList);
}

void frmPusherBoardRun::SetTotalEstimation(const std::string& text) {
  ui::setCaption(lblTotalEstimation, QString::fromStdString(text));
}

// ---- Stepping ----

void frmPusherBoardRun::DoNextAction() {
  // Forgets an earlier failure, so that only a stop failing during this step brings the buttons
  // back.
  sendFailed_ = false;
  // The buttons wait for the stop before the step sends it: a fast drive reports it reached
  // within the send, and that report offers them again.
  cmdSawComplete->setEnabled(false);
  cmdCancel->setEnabled(false);
  cmdAdjustKerf->setEnabled(false);
  run_.DoNextSawAction();
  // After a successful send nothing is enabled here, because the report that the stop is reached
  // does that, possibly already within the call above. Enabling the buttons regardless would let
  // the operator send the next stop during the move.
  if (sendFailedInStep()) {
    cmdSawComplete->setEnabled(true);
    cmdCancel->setEnabled(true);
  }
}

void frmPusherBoardRun::GotRedButtonPress() {
  // The red button acts as a click on whichever button is enabled. While a move is under way both
  // are normally disabled, and the press is then ignored.
  if (cmdSawComplete->isEnabled()) DoNextAction();
  if (cmdLoadOut->isEnabled()) cmdLoadOut_Click();
}

bool frmPusherBoardRun::WaitingForSawCycle() const {
  // A saw cycle may press the move button only at codes 1 and 2, when the button stands for a
  // finished cut. At code 0 it would send the bar to its first position, so the cycle must not
  // count.
  return Visible() && shown(chkNext) && chkNext->isChecked() && !shown(cmdManualOp) &&
         (moveCode_ == 1 || moveCode_ == 2);
}

frmPusherBoardRun::LoadOutAvailable frmPusherBoardRun::AvailableLoadOut() const {
  // The frame is asked for as well as the button, because a button keeps its own state inside a
  // hidden frame. A LOAD OUT that is visible but disabled, its move under way, is not available.
  if (shown(fraOpt[3]) && cmdLoadOutAutoRun->isEnabled()) return LoadOutAvailable::Auto;
  if (shown(fraOpt[0]) && cmdLoadOut->isEnabled()) return LoadOutAvailable::Manual;
  return LoadOutAvailable::None;
}

// Gives the same answer as PressLoadOut acts on, so a caller told that a button is offered will
// find that button pressed.
LoadOutButton frmPusherBoardRun::LoadOutOffered() const {
  switch (AvailableLoadOut()) {
    case LoadOutAvailable::Auto: return LoadOutButton::AutoRun;
    case LoadOutAvailable::Manual: return LoadOutButton::RunningBar;
    default: return LoadOutButton::None;
  }
}

// Returns whether there was a LOAD OUT to press; the click is carried out before the method
// returns, including a failed send and its message.
bool frmPusherBoardRun::PressLoadOut() {
  switch (AvailableLoadOut()) {
    case LoadOutAvailable::Auto: cmdLoadOutAutoRun_Click(); return true;
    case LoadOutAvailable::Manual: cmdLoadOut_Click(); return true;
    default: return false;
  }
}

// LOAD OUT waits for the load move before it is sent (its report, within the send on a fast
// drive, takes the button away); a move that was not sent offers it again.
void frmPusherBoardRun::cmdLoadOut_Click() {
  sendFailed_ = false;
  // State 1 keeps the button in view but disabled, so a second press cannot send the load move
  // twice.
  EnableLoadOut(1);
  // The load speed goes out ahead of the move it is meant for.
  run_.moves().SendPusherSpeed(PusherSpeed::Load);
  run_.LoadOut();
  if (sendFailedInStep()) EnableLoadOut(2);
}

void frmPusherBoardRun::cmdLoadOutAutoRun_Click() {
  sendFailed_ = false;
  // The same sequence as in cmdLoadOut_Click, on the automatic run's own button: disabled before
  // the send and offered again only if the send failed.
  EnableAutoRunLoadOut(1);
  run_.moves().SendPusherSpeed(PusherSpeed::Load);
  run_.LoadOut();
  if (sendFailedInStep()) EnableAutoRunLoadOut(2);
}

void frmPusherBoardRun::cmdManualOp_Click() {
  // Hidden before the step and not after it, because the step itself may offer Manual Op again,
  // and that new offer would otherwise be taken away.
  cmdManualOp->hide();
  DoNextAction();
}

void frmPusherBoardRun::cmdManualOpAutoRun_Click() {
  cmdManualOpAutoRun->hide();
  // The pause is lifted before the step is asked for. The step goes to the run directly and not
  // through DoNextAction, whose button handling belongs to the manual frame.
  run_.SetAutoRunPaused(false);
  run_.DoNextSawAction();
}

void frmPusherBoardRun::cmdCancel_Click() {
  run_.ConfirmCutAfterCancel();
  // The program ended while the cut question stood: the run is left as it was.
  if (programEnding()) return;
  run_.EndPusherRun(true);
}

void frmPusherBoardRun::plcCode0107() {
  // Only IOOption 1 gets this code. The 100 ms before and after it keep it apart from the commands
  // around it, so callers are held for at least 200 ms.
  if (services_.settings.IOOption() != 1) return;
  host().sleepMs(100);
  run_.moves().SendPLCCode0107();
  host().sleepMs(100);
}

void frmPusherBoardRun::cmdAutoRunCancelRun_Click() {
  // Stopped first, so that the timer cannot press GO on a run that is being cancelled. FINISH
  // STICK is disabled for the same reason: no further bar is wanted.
  tmrAutoGO.setEnabled(false);
  cmdFinishStick->setEnabled(false);
  plcCode0107();
  run_.EndPusherRun(true);
}

void frmPusherBoardRun::cmdGoAutoRun_Click() {
  // The operator may have pressed GO before the timer did; left running, the timer could start the
  // run a second time.
  tmrAutoGO.setEnabled(false);
  plcCode0107();
  run_.StartAutoRun();
}

void frmPusherBoardRun::AutoRunGoneOn() {
  // Uncovers PAUSE RUN, which lies under this button and is offered two lines further down.
  cmdAutoRunCancelRun->hide();
  EnableAutoRunGoButton(1);
  EnableAutoRunPauseRunButton(2);
}

void frmPusherBoardRun::ShowFinishBarAndStop() {
  cmdFinishStick->show();
  cmdFinishStick->setEnabled(true);
  ui::setCaption(cmdFinishStick, "FINISH BAR AND STOP");
}

void frmPusherBoardRun::HideRunScreen() { Hide(); }

void frmPusherBoardRun::cmdAutoRunPauseRun_Click() { run_.PauseAutoRun(); }

void frmPusherBoardRun::cmdFinishStick_Click() {
  // This line is the whole effect of the click. Nothing is sent to the run; at its end a bundle
  // loader finds the button disabled and does not go on to another bar.
  cmdFinishStick->setEnabled(false);
  ui::setCaption(cmdFinishStick, "Will stop after this stick is finished.");
}

void frmPusherBoardRun::cmdAdjustKerf_Click() {
  // Refused while the saw cycle steps the run by itself, since the run could move on while the
  // operator is still adjusting the kerf.
  if (services_.settings.IOOption() == 2 && chkNext->isChecked()) {
    notices_.QueueMessage("To use this feature you must first uncheck the Automatic Part Cut.");
    return;
  }
  run_.ShowRunTimeKerfAdjust(0);
}

void frmPusherBoardRun::cmdQVX_SawCycle_Click() {
  // Takes the part of a saw cycle in demonstration mode. It counts only if automatic cutting is
  // offered and ticked and the move button stands for a finished cut.
  if (Visible() && shown(chkNext) && chkNext->isChecked() && (moveCode_ == 1 || moveCode_ == 2)) {
    cmdSawComplete_Click();
  }
}

void frmPusherBoardRun::tmrAutoGO_Timer() {
  // Makes the timer fire once per offer. The conditions are then tested again, because GO may have
  // been withdrawn between the start of the timer and this tick.
  tmrAutoGO.setEnabled(false);
  if (autoRun_ && cmdGoAutoRun->isEnabled() && shown(cmdGoAutoRun) &&
      services_.settings.BundleLoaderEdition()) {
    cmdGoAutoRun_Click();
  }
}

void frmPusherBoardRun::tmrWaitingForBuildComplete_Timer() {
  // Polls the printer: while it is still building, the timer simply runs on. It is stopped before
  // the move is sent again, so that a further tick cannot repeat the move.
  if (calls_.inkJet->WaitingForBuildComplete()) return;
  tmrWaitingForBuildComplete.setEnabled(false);
  // The move held back for the printer goes now.
  run_.ResendLastPusherMove();
}

// ---- The run's end ----

void frmPusherBoardRun::RunComplete(bool cancelled) {
  const Settings& s = services_.settings;
  // Only a cancelled run drops its bar here; after a complete run the bar's data stay with the
  // run.
  if (cancelled) run_.ForgetBar();
  EnableLoadOut(0);
  SetMoveButton(false, 5);
  const RunSource source = runs_.runSource();
  // Batch and auto-pusher runs have no DONE step: the screen closes at once and their own
  // controller is asked what comes next.
  if (source == RunSource::Batch || source == RunSource::AutoPusher) {
    run_.RunDoneGiven();
    for (QGroupBox* f : fraOpt) f->hide();
    calls_.cutListRun->ClearRunFlags();
    // Done before the controllers are called, as one of them may start another run; hiding the
    // screen afterwards would take that run's screen away.
    Hide();
    // A cancelled run stops here, so that cancelling does not lead straight into the next bar.
    if (!cancelled) {
      if (source == RunSource::Batch) {
        calls_.workOrders->CheckIfReachedQty();
      } else {
        calls_.autoPusher->CheckifAutoRun();
      }
    }
    return;
  }
  fraOpt[0]->hide();
  fraOpt[3]->hide();
  // The finished run waits for the red button only where a red button exists.
  run_.RunEnded(shown(shpNextAction[1]));
  fraOpt[1]->setVisible(!cancelled);
  fraOpt[2]->setVisible(cancelled);
  lblOutOfParts[0]->hide();
  lblOutOfParts[1]->hide();
  const long parts = calls_.cutListRun->OutOfPartsState();
  // States 0 and 1 both mean that no parts are left, and the run then waits for DONE. Both labels
  // are shown, one in each frame, and the visible frame decides which is seen.
  if (parts == 0 || parts == 1) {
    for (QLabel* l : lblOutOfParts) {
      ui::setCaption(l, "Out of Parts for Current Grouping");
      l->show();
    }
    return;
  }
  // With parts left after a complete run, DONE can be given without the operator: on a bundle
  // loader while FINISH STICK is still enabled, otherwise if "Auto Use Length" is shown and
  // ticked. UserOrRedButtonDone applies the same test again and takes the previous length.
  if (parts == 2 && !cancelled && shown(fraOpt[1])) {
    const bool next = s.BundleLoaderEdition()
                          ? cmdFinishStick->isEnabled()
                          : calls_.cutListRun->AutoUseLengthShown() &&
                                calls_.cutListRun->AutoUseLengthTicked();
    if (next) UserOrRedButtonDone();
  }
}

void frmPusherBoardRun::UserOrRedButtonDone() {
  const Settings& s = services_.settings;
  CutListRunApi& cut = calls_.cutListRun.get();
  // Ends the wait for every kind of run, which is why it stands before the test for the source.
  run_.RunDoneGiven();
  // Batch and auto-pusher runs hide the screen when they end and never wait here.
  if (runs_.runSource() != RunSource::CutList) return;
  // The defecting screen may not exist, either because no getter was given or because it returned
  // null, so each use below tests the pointer.
  DefectingScreen* defecting = defectingScreen_ ? defectingScreen_() : nullptr;
  if (s.HasJoystickDefecting()) {
    if (s.SingleCutlistMode()) {
      // The finished bar is counted before the question whether a sync is due, so that the bar
      // which reaches the limit triggers it.
      cut.CountForSync(1);
      if (cut.SyncIsDue()) {
        cut.SetSyncAutoContinue(false);
        cut.CHECKFORSYNCFLAG();
      }
    }
    const bool partsLeft = cut.OutOfPartsState() == 2;
    // Joystick defecting with parts left: the operator goes straight back to the defecting screen
    // for the next board, and the red button is handed over before that screen opens.
    if (partsLeft && fromDefectBoard_) {
      cut.SetOwnsRedButton(true);
      if (defecting) defecting->Display();
      Hide();
      return;
    }
    if (fromDefectBoard_ && !partsLeft && defecting) defecting->Hide();
    Hide();
    cut.SetOwnsRedButton(true);
    return;
  }
  if (fromDefectBoard_) {
    if (defecting) defecting->Hide();
    cut.SetOwnsRedButton(true);
  }
  auto groupingList = [&cut] {
    // With a single grouping there is nothing to choose from, so the list is opened only for two
    // or more.
    if (cut.PartGroupingCount() > 1) cut.cmdListAll_Click();
  };
  if (shown(fraOpt[2])) {
    // The label can still be asked for after the screen is hidden, because shown() reads the
    // label's own flag, which hiding the parent does not change.
    Hide();
    if (shown(lblOutOfParts[0])) groupingList();
    return;
  }
  if (shown(fraOpt[1]) && shown(lblOutOfParts[1])) {
    Hide();
    if (s.BundleLoaderEdition()) {
      // FINISH STICK was used or withdrawn, so the loader stops here: no remaining length is set
      // and no grouping is listed.
      if (!cmdFinishStick->isEnabled()) return;
      if (run_.positions().LastBarOfGrouping()) cut.SetRemainingLength();
    }
    groupingList();
    return;
  }
  // A complete run with parts left: the next bar of the same length when asked for. With the
  // "Auto Use Length" box hidden the run acts as if it were unticked.
  const bool again = s.BundleLoaderEdition()
                         ? cmdFinishStick->isEnabled()
                         : cut.AutoUseLengthShown() && cut.AutoUseLengthTicked();
  Hide();
  if (s.SingleCutlistMode()) {
    cut.CountForSync(1);
    if (cut.SyncIsDue()) {
      // When a sync is due, the wish to go on is handed to it, and the return keeps
      // ReUsePreviousLength from starting the next bar from here as well.
      cut.SetSyncAutoContinue(again);
      cut.CHECKFORSYNCFLAG();
      return;
    }
  }
  if (again) cut.ReUsePreviousLength();
}

// ---- The side panels ----

void frmPusherBoardRun::UpdateBatchInfo() {
  // The counts arrive as text and are turned into numbers only for the tests, so the lines show
  // them exactly as delivered.
  const WorkOrdersApi::BatchCounts b = calls_.workOrders->BatchInfo();
  lstBatchInfo->clear();
  const auto q = [](const std::string& t) { return QString::fromStdString(t); };
  lstBatchInfo->addItem(vb::Val(b.numLoaded) == 1
                            ? QString("BATCH MODE  [Load 1 Stock Piece]")
                            : "BATCH MODE  [Load " + q(b.numLoaded) + " Stock Pieces]");
  lstBatchInfo->addItem("Part Number: " + q(b.partNo));
  lstBatchInfo->addItem("Cut Length: " + q(b.cutLength));
  lstBatchInfo->addItem("Material Type: " + q(b.millLength));
  lstBatchInfo->addItem("");
  // A quantity of zero means no target: 3 finished parts read "3 of 10 Completed" with a quantity
  // of 10, but "3 Parts Completed." without one.
  lstBatchInfo->addItem(vb::Val(b.qty) != 0 ? q(b.completed) + " of " + q(b.qty) + " Completed"
                                            : q(b.completed) + " Parts Completed.");
}

void frmPusherBoardRun::sizeAutoPusherPanel() {
  // The panel takes the grid's width and the run frame's height, which the frame's size decides:
  // its lines take its width, and the part counter's frame fills the rest of it. The list lies
  // inside that frame, under its caption, as the one box of the counter.
  const ui::TwRect p = ui::geometryTw(frAutoPusherInfo);
  for (QLabel* l : {lblAPFile, lblAPInfo}) {
    const ui::TwRect r = ui::geometryTw(l);
    // Keeps the same margin on both sides: a line starting at 200 in a panel 10900 wide becomes
    // 10500 wide.
    ui::setGeometryTw(l, {r.left, r.top, p.width - 2 * r.left, r.height});
  }
  const ui::TwRect f = ui::geometryTw(Frame7);
  // Fills the panel down to 120 above its lower edge: in a panel 3400 high, a frame starting at
  // 1200 gets a height of 2080.
  ui::setGeometryTw(Frame7, {f.left, f.top, p.width - 2 * f.left, p.height - f.top - 120});
  const int margin = ui::twipsToPx(60);
  List1->setGeometry(Frame7->contentsRect().adjusted(margin, margin, -margin, -margin));
}

void frmPusherBoardRun::UpdateAPInfo() {
  const int n = calls_.autoPusher->GetStackedQty();
  ui::setCaption(lblAPInfo, n == 1 ? QString("Load 1 Stock Piece.")
                                   : QString("Load %1 Stock Pieces.").arg(n));
  // The bar program's path may run longer than the line: the type shrinks to show it whole.
  ui::setCaption(lblAPFile,
                 "Filename: " + QString::fromStdString(calls_.autoPusher->FileName()));
  // Has to follow the new caption, because the type size is chosen for the text that the label
  // holds.
  ui::fitCaption(lblAPFile);
  showPartCounter();
}

void frmPusherBoardRun::showPartCounter() {
  // The whole list is rebuilt from the published lines on each change, so nothing has to be
  // matched with what was shown before.
  List1->clear();
  for (const std::string& line : partCounter_.get()) List1->addItem(QString::fromStdString(line));
}

// ---- The run grid ----

void frmPusherBoardRun::InitializeGrid() {
  // Without a layout the grid is left with its four fixed-purpose columns: the part's key, a
  // hidden marker, the number and DONE.
  const cutlist::Layout* layout = run_.board().layout();
  const long n = layout ? layout->GetNumGridCols() : 0;
  fgOptList->setRows(1);
  fgOptList->setCols(static_cast<int>(n + 4));
  fgOptList->setFixedRows(1);
  fgOptList->setFixedCols(0);
  // Layout columns count from 2 and stand two further right in the grid. With 5 of them the grid
  // has 9 columns, and layout columns 2 to 6 land in grid columns 4 to 8. AddToList relies on the
  // same shift.
  for (long g = 2; g <= n + 1; ++g) {
    const int c = static_cast<int>(g + 2);
    fgOptList->setTextMatrix(0, c, QString::fromStdString(layout->GetGridLabel(g)));
    fgOptList->setColHidden(c, !layout->GetShowInGrid(g));
  }
  fgOptList->setColHidden(0, true);
  fgOptList->setColHidden(1, true);
  fgOptList->setTextMatrix(0, 2, "#");
  fgOptList->setTextMatrix(0, 3, "DONE");
  // Each grid row stands for a single piece, so the quantity would always read 1 and the column is
  // hidden. The test keeps a quantity column outside the grid from being touched.
  if (layout && layout->GetQuantityGridCol() + 2 < n + 4) {
    fgOptList->setColHidden(static_cast<int>(layout->GetQuantityGridCol() + 2), true);
  }
  // Its entries are row numbers of the grid just emptied; kept, they would lead PartCut to rows
  // that no longer exist.
  rowsOfId_.clear();
}

void frmPusherBoardRun::AddToList(const std::vector<long>& ids) {
  fgOptList->setRows(1);
  rowsOfId_.clear();
  db::Recordset* parts = run_.board().rows();
  const cutlist::Layout* layout = run_.board().layout();
  if (!parts || !layout) return;
  // The run's rows by their key, read once.
  const long n = layout->GetNumGridCols();
  // Collects the texts of each record under its key, so that an id occurring several times in the
  // list needs no further search through the recordset.
  std::map<long, std::vector<QString>> texts;
  for (parts->moveFirst(); !parts->eof(); parts->moveNext()) {
    std::vector<QString> row;
    for (long g = 2; g <= n + 1; ++g) {
      const std::string name = layout->GetDBNameByGridCol(g);
      // A column without a database name, or one whose field the recordset lacks, yields an empty
      // text, which keeps the texts of the row in step with the columns.
      const db::Value& v =
          name.empty() || !parts->hasField(name) ? db::Value() : parts->value(name);
      row.push_back(v.isNull() ? QString() : QString::fromStdString(v.toText()));
    }
    texts[static_cast<long>(parts->stored("AutoIDNum").toDouble())] = std::move(row);
  }
  for (long id : ids) {
    auto it = texts.find(id);
    if (it == texts.end()) continue;  // an id without a row takes no number
    // The heading is row 0, so the row count before adding is the new part's row and also its
    // number: the first part gets row 1 and number 1.
    const int r = fgOptList->Rows();
    fgOptList->setRows(r + 1);
    fgOptList->setTextMatrix(r, 0, QString::number(id));
    fgOptList->setTextMatrix(r, 1, "1");
    // PartCut reads this number back to tell the plot which part to hatch, so it has to follow the
    // order in which the parts are drawn.
    fgOptList->setTextMatrix(r, 2, QString::number(r));
    for (long g = 2; g <= n + 1; ++g) {
      fgOptList->setTextMatrix(r, static_cast<int>(g + 2), it->second[static_cast<size_t>(g - 2)]);
    }
    fgOptList->setTextMatrix(r, static_cast<int>(layout->GetQuantityGridCol() + 2), "1");
    fgOptList->setTextMatrix(r, 3, "NO");
    fgOptList->setCellForeColor(r, 3, r, 3, ui::vbRed);
    rowsOfId_.emplace(id, r);
  }
}

void frmPusherBoardRun::SizeTheGrid() {
  // Starts at column 2, since columns 0 and 1 are hidden and need no width. The columns take their
  // natural widths first, and the grid is then fitted to its contents.
  if (fgOptList->Cols() > 2) fgOptList->AutoSize(2, fgOptList->Cols() - 1);
  cutlist::GridFit fit(*fgOptList);
  FitGridToContents(fit, fit.width(), fit.height());
}

void frmPusherBoardRun::ShowPartsGrid(bool shownNow, const std::vector<long>& ids) {
  fgOptList->setVisible(shownNow);
  // A hidden grid is not refilled, so its earlier rows stay until the next call that shows it.
  if (!shownNow) return;
  AddToList(ids);
  SizeTheGrid();
}

void frmPusherBoardRun::PartCut(long idNum) {
  if (runs_.runSource() != RunSource::CutList) {
    // No grid: the first laid-out cut of that part not yet hatched.
    if (!run_.board().cuts()) return;
    const cBoardCuts& cuts = *run_.board().cuts();
    for (int i = 1; i <= cuts.NumSawCuts(); ++i) {
      // Cuts of the same part are ticked off in laid-out order. With the ids 7, 9, 7, the first
      // report for 7 hatches cut 1; the second finds that one hatched and takes cut 3.
      if (cuts.Cut(i).IDNum != idNum) continue;
      const auto& drawn = plot_.parts();
      // Cuts are counted from 1 and drawn parts from 0, hence the shift by one.
      if (i <= static_cast<int>(drawn.size()) && drawn[static_cast<size_t>(i - 1)].hatched) continue;
      plot_.Plot_PartCut(i);
      showPlot();
      return;
    }
    return;
  }
  // Marks one row per call: of the rows entered for this id, the first that still reads "NO". If
  // all of them are done, or the id is unknown, nothing changes.
  auto [from, to] = rowsOfId_.equal_range(idNum);
  for (auto it = from; it != to; ++it) {
    const int r = it->second;
    if (fgOptList->TextMatrix(r, 3) != "NO") continue;
    fgOptList->setTextMatrix(r, 3, "YES");
    fgOptList->setCellForeColor(r, 3, r, 3, ui::vbBlue);
    // The number in column 2 is the part's place in the plot, so grid and plot mark the same
    // piece.
    plot_.Plot_PartCut(fgOptList->TextMatrix(r, 2).toLong());
    showPlot();
    return;
  }
}

// ---- The board plot ----

void frmPusherBoardRun::showPlot() {
  const PlotRect& b = plot_.band();
  // Each plotting method below first changes plot_ and then comes here, so labels and picture are
  // refreshed together.
  Label1->setText(QString::fromStdString(plot_.leftLabel()));
  Label2->setText(QString::fromStdString(plot_.rightLabel()));
  (void)b;
  // Repainted at once, so that the plot follows the run.
  Picture1->repaint();
}

void frmPusherBoardRun::ResetPlot() {
  plot_.ResetPlot();
  showPlot();
}

void frmPusherBoardRun::Plot_BoardLength(double length) {
  const Settings& s = services_.settings;
  // The source of the run and the direction settings go along with the length, so they are read
  // afresh for each board.
  plot_.Plot_BoardLength(length, runs_.runSource(), s.IOOption(), s.InvertDirection(0));
  showPlot();
}

void frmPusherBoardRun::Plot_ClearSpan(double start, double end) {
  plot_.Plot_ClearSpan(start, end);
  showPlot();
}

void frmPusherBoardRun::Plot_Parts(double start, double end, const std::string& secondary) {
  plot_.Plot_Parts(start, end, secondary, services_.settings.SecondaryOperationPosIncremental());
  showPlot();
}

void frmPusherBoardRun::Plot_SawPos(double p) {
  // The kerf is scaled by the units per inch so that it matches the position: a kerf of 0.125 at
  // 25.4 units per inch is drawn 3.175 wide.
  plot_.Plot_SawPos(p, services_.settings.SawKerf(0) * services_.settings.UnitsPerInch());
  showPlot();
}

void frmPusherBoardRun::Plot_SecondaryOperation0(double p) {
  plot_.Plot_SecondaryOperation0(p);
  showPlot();
}

void frmPusherBoardRun::Plot_SawDone(int) {
  plot_.Plot_SawDone();
  showPlot();
}

}  // namespace tsst
