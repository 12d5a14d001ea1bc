#include "pusher/frm_cq_auto_run_dialogs.h"

#include <QLabel>
#include <QMargins>
#include <QPushButton>

#include "config/screen_names.h"
#include "config/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/twips.h"
#include "pusher/frm_cq_motion_dialogs.h"
#include "pusher/pusher_run.h"

namespace tsst {

namespace {

constexpr uint32_t kLightYellow = 0xC0FFFF;
constexpr uint32_t kLightGreen = 0xC0FFC0;
constexpr uint32_t kPink = 0xC0C0FF;
constexpr uint32_t kLightCyan = 0xFFFF80;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;

QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const ui::TwRect& r, uint32_t back, double size) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setFont(b, "Arial", size, true);
  ui::setBackColor(b, back);
  return b;
}

}  // namespace

// ---- frmCQAutoRunPaused ----

frmCQAutoRunPaused::frmCQAutoRunPaused(ui::MdiFrame& frame, const Settings& settings,
                                       PusherRun& run, Slot<DriveApi>& drive)
    : ui::Screen(frame, screen::frmCQAutoRunPaused, {25, 25, 11910, 7770}),
      settings_(settings),
      run_(run),
      drive_(drive) {
  ui::setBackColor(this, kLightYellow);
  lblTitleBar = ui::addLabel(this, "lblTitleBar", "RUN PAUSED", {0, 0, 11910, 735},
                             ui::Align::Centre);
  ui::setBackColor(lblTitleBar, kWhite);
  ui::setFont(lblTitleBar, "Arial", 24, true);
  Label1 = ui::addLabel(this, "Label1",
                        "Drive must complete it's previous action before continuing.",
                        {0, 755, 11910, 495}, ui::Align::Centre);
  ui::setForeColor(Label1, kRed);
  ui::setFont(Label1, "Arial", 14.25, true);
  cmdResumeRun = button(this, "cmdResumeRun", "RESUME RUN", {0, 1560, 6255, 1095}, kLightGreen, 18);
  cmdCancelRun = button(this, "cmdCancelRun", "CANCEL RUN", {0, 2940, 6255, 1095}, kPink, 18);
  cmdKerfAdjust = button(this, "cmdKerfAdjust", "Adjust Kerf", {0, 4320, 6255, 1095}, kLightCyan,
                         14.25);
  cmdGotRM = ui::addButton(this, "cmdGotRM", "Got RM", {120, 6600, 1335, 495});
  addTimer("Timer1", Timer1);
  Timer1.setEnabled(false);
  Timer1.setOnTick([this] { UpdateOnTargetState(); });
  connect(cmdResumeRun, &QPushButton::clicked, this, [this] {
    Timer1.setEnabled(false);
    run_.ResumeAutoRun();
    Hide();
  });
  connect(cmdCancelRun, &QPushButton::clicked, this, [this] {
    Timer1.setEnabled(false);
    run_.EndPusherRun(true);
    run_.SetAutoRunPaused(false);
    Hide();
  });
  // The kerf screen opens in front; this dialog stays up behind it as it was.
  connect(cmdKerfAdjust, &QPushButton::clicked, this, [this] {
    Timer1.setEnabled(false);
    run_.ShowRunTimeKerfAdjust(1);
  });
  connect(cmdGotRM, &QPushButton::clicked, this, [this] {
    Timer1.setEnabled(false);
    run_.PusherMoveComplete();
  });
}

frmCQAutoRunPaused::~frmCQAutoRunPaused() { Timer1.setEnabled(false); }

void frmCQAutoRunPaused::Display() {
  cmdGotRM->hide();
  cmdKerfAdjust->setVisible(settings_.EnableOTFKerfAdjustment());
  PlaceRunDialog(*this, lblTitleBar, {cmdResumeRun, cmdCancelRun, cmdKerfAdjust});
  ui::setLeftTw(Label1, 0);
  ui::setTopTw(Label1, ui::geometryTw(lblTitleBar).height + 20);
  ui::setWidthTw(Label1, Width());
  Show();
  ZOrder();
  if (settings_.DemoMode()) {
    cmdGotRM->show();
    Timer1.setEnabled(false);
    Label1->hide();
    cmdResumeRun->setEnabled(true);
    cmdCancelRun->setEnabled(true);
    cmdKerfAdjust->setEnabled(true);
  } else {
    UpdateOnTargetState();
    Timer1.setEnabled(true);
  }
}

void frmCQAutoRunPaused::UpdateOnTargetState() {
  const bool onTarget = drive_->DriveOnTarget();
  Label1->setVisible(!onTarget);
  cmdResumeRun->setEnabled(onTarget);
  cmdCancelRun->setEnabled(onTarget);
  cmdKerfAdjust->setEnabled(onTarget);
}

// ---- frmCqConfirmCutAfterCancel ----

frmCqConfirmCutAfterCancel::frmCqConfirmCutAfterCancel(ui::MdiFrame& frame)
    : ui::Screen(frame, screen::frmCqConfirmCutAfterCancel, {0, 0, 10935, 5055}, Kind::TopMost) {
  // It alone takes the presses while it asks: the run behind it must not step on from the part
  // it asks about (timers, the drive's reports and the pendant's poll go on).
  setWindowModality(Qt::ApplicationModal);
  // Whether the part was sawn only the operator knows: a stop breaking the run off (the E-stop,
  // a start-up) leaves the question standing for the answer, which counts the part.
  setOnlyTheOperatorAnswers(true);
  setCaptionText("Cancel Run");
  ui::setBackColor(this, kPink);
  Label1 = ui::addLabel(this, "Label1", "", {240, 240, 10455, 2055}, ui::Align::Left);
  ui::setBackColor(Label1, kWhite);
  ui::setFont(Label1, "Microsoft Sans Serif", 14.25);
  Label1->setWordWrap(true);
  cmdSawDone = ui::addButton(this, "cmdSawDone",
                             "Part was completed at the current position (sawing done).",
                             {240, 2520, 10455, 975});
  cmdSawNotDone = ui::addButton(this, "cmdSawNotDone",
                                "Part was NOT completed at the current position (sawing not done).",
                                {240, 3720, 10455, 975});
  for (QPushButton* b : {cmdSawDone, cmdSawNotDone}) {
    ui::setFont(b, "Microsoft Sans Serif", 14.25);
    ui::setBackColor(b, kPink);
  }
  connect(cmdSawDone, &QPushButton::clicked, this, [this] {
    SawingCompleted = true;
    Hide();
  });
  connect(cmdSawNotDone, &QPushButton::clicked, this, [this] {
    SawingCompleted = false;
    Hide();
  });
}

frmCqConfirmCutAfterCancel::~frmCqConfirmCutAfterCancel() = default;

void frmCqConfirmCutAfterCancel::Display() {
  SawingCompleted = false;
  Label1->setText(
      " The current position is at the end of a part.\r\n\r\n To properly account for the "
      "quantity of parts we need to know whether the part was completed at the current "
      "position. ");
  centreOnDesktop();
  // Asked over an alarm (the E-stop breaking the run off), it stands low, so the alarm's text
  // shows above it: its outer bounds (the title bar and borders the window manager frames it
  // with) at the bottom of the work area, above a panel or toolbar.
  if (frame().alarmShown()) {
    const ui::TwRect work = frame().workAreaTw();
    const ui::TwRect inside = geometry();
    placeOuter([work, inside](const QMargins& decorations) {
      ui::TwRect outer = ui::aroundMargins(inside, decorations);
      outer.top = work.top + work.height - outer.height;
      return outer;
    });
  }
  Show();
  ZOrder();
}

bool frmCqConfirmCutAfterCancel::Ask() {
  Display();
  host().pumpUntil([this] { return !Visible(); });
  return SawingCompleted;
}

}  // namespace tsst
