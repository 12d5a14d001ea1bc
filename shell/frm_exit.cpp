#include "shell/frm_exit.h"

#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "config/settings.h"
#include "platform/host/termination.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/main_entry.h"
#include "shell/parent_form.h"
#include "shell/station.h"

namespace tsst {

namespace {

constexpr uint32_t kDialogBack = 0x8080FF;  // RGB(255, 128, 128)
constexpr uint32_t kButtonBack = 0xC0FFC0;  // RGB(192, 255, 192)
// As the station has always written them.
const char* const kLowCaption = "MOVE TO LOW LIMT AND EXIT";
const char* const kHighCaption = "MOVE TO HIGH LIMT AND EXIT";

QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    const ui::TwRect& r) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setFont(b, "Arial", 18, true);
  ui::setBackColor(b, kButtonBack);
  return b;
}

}  // namespace

frmExit::frmExit(Station& station)
    : ui::Screen(station.parentForm(), screen::frmExit, {0, 0, 10215, 6525}, Kind::TopMost),
      station_(station) {
  // A fixed dialog without a control box, kept in front.
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint);
  setWindowTitle("CONFIRM EXIT");
  // The program can be left while the E-stop is held: it stays usable in front of it.
  setUsableOverAll(true);
  ui::setBackColor(this, kDialogBack);
  Label1 = ui::addLabel(this, "Label1", "ARE YOU SURE YOU WANT TO EXIT THE SOFTWARE?",
                        {1080, 480, 8055, 1275}, ui::Align::Centre);
  ui::setFont(Label1, "Arial", 20.25, true);
  Label1->setWordWrap(true);
  cmdYES = button(this, "cmdYES", "YES", {4200, 2040, 1815, 915});
  cmdNO = button(this, "cmdNO", "NO", {4200, 3660, 1815, 915});
  cmdMoveExit[0] = button(this, ui::arrayName("cmdMoveExit", 0), kHighCaption, {420, 5400, 3435, 915});
  cmdMoveExit[1] = button(this, ui::arrayName("cmdMoveExit", 1), kLowCaption, {6480, 5400, 3435, 915});
  for (QPushButton* b : cmdMoveExit) ui::setFont(b, "Arial", 10, true);
  connect(cmdYES, &QPushButton::clicked, this, [this] { cmdYES_Click(); });
  connect(cmdNO, &QPushButton::clicked, this, [this] { cmdNO_Click(); });
  for (int i = 0; i < 2; ++i)
    connect(cmdMoveExit[i], &QPushButton::clicked, this, [this, i] { cmdMoveExit_Click(i); });
  hide();
}

void frmExit::Display() {
  centreOnDesktop();
  Show();
  ZOrder();
  const bool invert = station_.settings().InvertDirection(0);
  ui::setCaption(cmdMoveExit[0], invert ? kHighCaption : kLowCaption);
  ui::setCaption(cmdMoveExit[1], invert ? kLowCaption : kHighCaption);
}

void frmExit::cmdMoveExit_Click(int index) {
  // The stop goes to a limit only when it may move: never while the E-stop is held (the
  // pendant's, or the PLC's screen standing), nor before it is homed, when its position is not
  // known. The program is then left without the move, as YES leaves it. The runs stop before the
  // move, and that may wait for the run's question: the drive's command set decides again as the
  // move goes, so that an E-stop pressed meanwhile, or pressed and let go, moves nothing either.
  if (station_.StopMayMove()) {
    const bool invert = station_.settings().InvertDirection(0);
    if ((index == 0) != invert)
      MoveLoLim();
    else
      MoveHiLim();
  }
  leave();
}

void frmExit::cmdYES_Click() { leave(); }

void frmExit::cmdNO_Click() { Hide(); }

void frmExit::MoveLoLim() { moveToLimit(station_.settings().LoLimit(0)); }
void frmExit::MoveHiLim() { moveToLimit(station_.settings().HiLimit(0)); }

// The limits are held in inches: no offset and no display unit enter the target.
void frmExit::moveToLimit(double limitInches) {
  // Answered, the dialog goes before the runs stop: the run's question they may ask stands in
  // front for the operator's answer, not behind this dialog (which the E-stop keeps in front).
  Hide();
  // The run's question is the exit's own while the runs stop for it: usable in front of the
  // E-stop as this dialog is. An E-stop pressed while it stands would otherwise stand over it,
  // out of reach, and a press meant for it would land on the E-stop: the exit could then not go
  // on until the E-stop was let go.
  struct ExitsOwn {
    ui::Screen* question;
    ~ExitsOwn() {
      if (question) question->setUsableOverAll(false);
    }
  } own{station_.screens().find(screen::frmCqConfirmCutAfterCancel)};
  if (own.question) own.question->setUsableOverAll(true);
  station_.hooks().cancelAllRuns();
  // The program ended while the runs stopped (a question stood): nothing more for it.
  if (programEnding()) return;
  std::string target = mainscreen::Plain(limitInches * station_.services().units.DriveUnitsPerInch());
  station_.plugs().drive->SendCommand(0, target);
}

void frmExit::leave() {
  // A stop request that came while the move was sent has closed the station already.
  if (programEnding()) return;
  ui::setHourglass(true);
  station_.UnloadAllForms();
  // Only reached when the program goes on (a test's end hook).
  ui::setHourglass(false);
}

}  // namespace tsst
