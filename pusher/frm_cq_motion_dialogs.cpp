/*
 * Builds the three dialogs that interrupt a pusher run on a machine fault and fits each to the
 * frame at the moment it is shown. A constructor lays out the controls once; Display then picks
 * the texts for its mode or code, has PlaceRunDialog refit the controls, and shows and raises the
 * screen. The stall and lock-out dialogs keep the mode and hand it back to PusherRun with the
 * cancel or OK press, so the run can tell which case is being answered. The tool-safe dialog holds
 * no link to the run and just informs.
 */
#include "pusher/frm_cq_motion_dialogs.h"

#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "config/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/twips.h"
#include "pusher/pusher_run.h"

namespace tsst {

namespace {

// Left, top, width and height in twips. This is a starting size: PlaceRunDialog sets the real one
// at each Display.
constexpr ui::TwRect kDesign{25, 25, 11910, 7770};
// Colours hold red in the lowest byte, so 0x8080FF is red 255, green 128, blue 128, and 0x0000FF
// is pure red.
constexpr uint32_t kLightRed = 0x8080FF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kPink = 0xC0C0FF;
constexpr uint32_t kWhite = 0xFFFFFF;

QLabel* label(QWidget* parent, const char* name, const QString& caption, const ui::TwRect& r,
              uint32_t back, double size) {
  QLabel* l = ui::addLabel(parent, name, caption, r, ui::Align::Centre);
  ui::setBackColor(l, back);
  ui::setFont(l, "Arial", size, true);
  l->setWordWrap(true);
  return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const ui::TwRect& r) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setFont(b, "Arial", 14.25, true);
  return b;
}

}  // namespace

void PlaceRunDialog(ui::Screen& dialog, QLabel* title, std::initializer_list<QWidget*> centred) {
  const ui::TwRect area = dialog.frame().clientArea();
  // A frame area of 11960 by 7820 gives the designed 11910 by 7770. The floor of 1000 twips keeps
  // the size positive when the frame is very small.
  dialog.Move(25, 25, std::max(area.width - 50, 1000.0), std::max(area.height - 50, 1000.0));
  // Read back after the move, so the title and the centring follow the size the dialog really has.
  const double width = dialog.Width();
  ui::setLeftTw(title, 0);
  ui::setTopTw(title, 0);
  ui::setWidthTw(title, width);
  ui::Screen::centreOn(width, centred);
}

// ---- frmCQMotionError ----

frmCQMotionError::frmCQMotionError(ui::MdiFrame& frame, PusherRun& run)
    : ui::Screen(frame, screen::frmCQMotionError, kDesign), run_(run) {
  setAlarm(true);
  ui::setBackColor(this, kLightRed);
  lblTitleBar = label(this, "lblTitleBar", "CUTQUEUE - MOTION ERROR", {0, 0, 11910, 615},
                      kLightRed, 20.25);
  Label1 = label(this, "Label1", "", {0, 960, 10500, 1215}, kLightRed, 18);
  cmdBackPusherUp = button(this, "cmdBackPusherUp", "BACK PUSHER UP (6 in.)",
                           {0, 2520, 6255, 1095});
  cmdResendLastMove = button(this, "cmdResendLastMove", "RE-SEND THE LAST MOVE",
                             {0, 3900, 6255, 1095});
  cmdCancel = button(this, "cmdCancel", "CANCEL RUN", {0, 5280, 6255, 1095});
  // This handler leaves the dialog up, unlike the other two, so resend and cancel can still be
  // chosen after backing up.
  connect(cmdBackPusherUp, &QPushButton::clicked, this, [this] { run_.BackPusherUp(); });
  // Gone before the move goes: a stall of the resent move can be reported within its send and
  // shows this dialog again.
  connect(cmdResendLastMove, &QPushButton::clicked, this, [this] {
    Hide();
    run_.MotionErrorResend();
  });
  // Hidden before the call, so a dialog the run shows again from within it is not hidden
  // afterwards. mode_ is read at the press and is that of the latest Display.
  connect(cmdCancel, &QPushButton::clicked, this, [this] {
    Hide();
    run_.MotionErrorCancel(mode_);
  });
}

frmCQMotionError::~frmCQMotionError() = default;

void frmCQMotionError::Display(int mode) {
  // Kept for the cancel press and for the Display without arguments, which repeats the last mode.
  mode_ = mode;
  // Mode 2 turns the same button into a restart of defecting; every other value gets the bar run's
  // wording.
  if (mode == 2) {
    Label1->setText("MOTION ERROR (STALL) DURING MOVE TO DEFECT START");
    cmdCancel->setText("RESTART DEFECTING");
  } else {
    Label1->setText("MOTION ERROR (STALL) DURING PUSHER BAR RUN");
    cmdCancel->setText("CANCEL RUN");
  }
  cmdCancel->show();
  // Resending is offered only while the run still holds a valid move to repeat. This is read once
  // per Display, so a later change shows at the next one.
  cmdResendLastMove->setVisible(run_.state().keptMoveValid());
  PlaceRunDialog(*this, lblTitleBar, {Label1, cmdBackPusherUp, cmdResendLastMove, cmdCancel});
  Show();
  ZOrder();
}

// ---- frmCQMotionLockOut ----

frmCQMotionLockOut::frmCQMotionLockOut(ui::MdiFrame& frame, PusherRun& run)
    : ui::Screen(frame, screen::frmCQMotionLockOut, kDesign), run_(run) {
  setAlarm(true);
  ui::setBackColor(this, kRed);
  lblTitleBar = label(this, "lblTitleBar", "CUTQUEUE - MOTION IS LOCKED OUT", {0, 0, 11910, 615},
                      kRed, 20.25);
  Label1 = label(this, "Label1", "", {0, 960, 10500, 3015}, kWhite, 18);
  cmdDONE = button(this, "cmdDONE", "OK", {0, 4440, 6255, 1095});
  connect(cmdDONE, &QPushButton::clicked, this, [this] {
    Hide();
    run_.MotionLockOutDone(mode_);
  });
}

frmCQMotionLockOut::~frmCQMotionLockOut() = default;

void frmCQMotionLockOut::Display(int mode) {
  mode_ = mode;
  // Both modes share one text; they differ only in what MotionLockOutDone receives when OK is
  // pressed.
  if (mode == 1 || mode == 2) {
    Label1->setText(
        "\r\n A MOVE WAS REQUESTED WHILE THE SAW WAS NOT IN A SAFE CONDITION FOR PUSHER "
        "MOVEMENT. \r\n\r\nTHE REQUEST HAS BEEN CANCELLED.");
  }
  PlaceRunDialog(*this, lblTitleBar, {Label1, cmdDONE});
  Show();
  ZOrder();
}

// ---- frmCQToolSafeError ----

frmCQToolSafeError::frmCQToolSafeError(ui::MdiFrame& frame, const Settings& settings)
    : ui::Screen(frame, screen::frmCQToolSafeError, kDesign), settings_(settings) {
  setAlarm(true);
  ui::setBackColor(this, kPink);
  lblTitleBar = label(this, "lblTitleBar", "", {0, 0, 11910, 615}, kPink, 20.25);
  Label1 = label(this, "Label1", "", {0, 960, 10500, 1815}, kPink, 18);
  Label2 = label(this, "Label2", "THE RUN HAS BEEN CANCELLED", {0, 3000, 10500, 615}, kPink, 18);
  cmdOK = button(this, "cmdOK", "OK", {0, 4080, 6255, 1095});
  // OK just closes the dialog. Label2 reports the cancelling as already done, so nothing is sent
  // to the run from here.
  connect(cmdOK, &QPushButton::clicked, this, [this] { Hide(); });
}

frmCQToolSafeError::~frmCQToolSafeError() = default;

// The loader edition changes codes 4 and 5 only: code 5 there means out of material under the
// title WARNING, otherwise a Tool Extended fault under the standard title. A code outside 1 to 5,
// such as the 0 of the Display without arguments, shows the standard title with an empty text.
void frmCQToolSafeError::Display(int code) {
  const bool loader = settings_.BundleLoaderEdition();
  QString title = "SAW TOOLSAFE SWITCH ERROR";
  QString text;
  switch (code) {
    case 1:
      text = "ToolSafe switch is currently off. It must by On to start a cycle.";
      break;
    case 2:
      text = "ToolSafe switch did not turn off when expected.";
      break;
    case 3:
      text = "ToolSafe switch did not turn On after a saw cycle.";
      break;
    case 4:
      text = loader ? "The Autoloader's 'Part Present Switch' should not be on at this time. "
                      "Please check the switch operation."
                    : "Tool Extended switch is currently on. It must be Off to start a cycle.";
      break;
    case 5:
      if (loader) {
        title = "WARNING";
        text = "The Autoloader detected it is out of material.";
      } else {
        text = "Tool Extended switch did not turn on when expected.";
      }
      break;
    default:
      break;
  }
  lblTitleBar->setText(title);
  Label1->setText(text);
  PlaceRunDialog(*this, lblTitleBar, {Label1, Label2, cmdOK});
  Show();
  ZOrder();
}

}  // namespace tsst
