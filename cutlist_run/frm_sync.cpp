/*
 * Shows a parts refresh under way and, when it fails, the reason. Display puts the screen into its
 * running state, ShowStep moves the bar, and the failure methods swap the bar for a message with
 * Close or OK. Display has to open each run, because a failure leaves its texts, log and button in
 * place. Cancel Auto Move is the one button that changes the state of modSync.
 */
#include "cutlist_run/frm_sync.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

#include "config/screen_names.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::cutlist_run {

namespace {
// Red is the lowest byte: 0xC0C0FF is blue 192, green 192, red 255.
constexpr uint32_t kGreen = 0x00FF00;     // RGB(0, 255, 0)
constexpr uint32_t kRed = 0x0000FF;       // RGB(255, 0, 0)
constexpr uint32_t kLightRed = 0xC0C0FF;  // RGB(255, 192, 192)

QLabel* bigLabel(QWidget* parent, const char* name, const char* text, const ui::TwRect& r,
                 uint32_t colour) {
  QLabel* l = ui::addLabel(parent, name, text, r, ui::Align::Centre);
  ui::setFont(l, "Arial", 18);
  ui::setForeColor(l, colour);
  l->setWordWrap(true);
  return l;
}
}  // namespace

frmSync::frmSync(ui::MdiFrame& frame, modSync& sync, std::function<void()> displaySettings)
    : ui::Screen(frame, screen::frmSync, {1, 1, 14000, 9000}), sync_(sync),
      displaySettings_(std::move(displaySettings)) {
  ui::setBackColor(this, ui::vbBlack);
  Label1 = bigLabel(this, "Label1", " Refreshing the Parts List from the Parts Database. ",
                    {240, 600, 13500, 975}, kGreen);
  Label2 = bigLabel(this, "Label2", " Please Wait.... ", {240, 1680, 13500, 975}, kGreen);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 7);
  ProgressBar1->setTextVisible(false);
  txtErrorLog = new QTextEdit(this);
  txtErrorLog->setObjectName("txtErrorLog");
  txtErrorLog->setReadOnly(true);
  txtErrorLog->setLineWrapMode(QTextEdit::NoWrap);
  ui::setFont(txtErrorLog, "Courier New", 14.25);
  ui::setBackColor(txtErrorLog, ui::vbWhite);
  ui::setForeColor(txtErrorLog, ui::vbBlack);
  txtErrorLog->hide();
  lblAuto = bigLabel(this, "lblAuto", "", {240, 3600, 13500, 975}, kLightRed);
  lblAuto->hide();
  cmdCancelAuto = ui::addButton(this, "cmdCancelAuto", "Cancel Auto Move", {0, 0, 3000, 735});
  ui::setFont(cmdCancelAuto, "Arial", 12);
  cmdCancelAuto->hide();
  cmdClose = ui::addButton(this, "cmdClose", "Close", {0, 0, 2400, 735});
  ui::setFont(cmdClose, "Arial", 12, true);
  cmdClose->hide();
  cmdOK = ui::addButton(this, "cmdOK", "OK", {0, 0, 2400, 735});
  ui::setFont(cmdOK, "Arial", 12, true);
  cmdOK->hide();
  connect(cmdCancelAuto, &QPushButton::clicked, this, [this] { cmdCancelAuto_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  // Esc closes a failure screen (never the screen of a sync under way).
  setKeyActions({}, [this] {
    // isVisibleTo asks whether the button itself was hidden, whether or not the screen is up. With
    // both buttons hidden Esc does nothing.
    if (cmdClose->isVisibleTo(this)) cmdClose_Click();
    else if (cmdOK->isVisibleTo(this)) cmdOK_Click();
  });
  // The bar and the log have no place before this, and the three buttons were made at 0, 0.
  Form_Resize();
}

void frmSync::Form_Resize() {
  const double w = Width(), h = Height();
  for (QLabel* l : {Label1, Label2, lblAuto}) {
    ui::TwRect r = ui::geometryTw(l);
    // Leaves 240 twips at each side; the floor of 600 keeps the width positive on a very narrow
    // screen.
    r.width = std::max(600.0, w - 480);
    ui::setGeometryTw(l, r);
  }
  ui::setGeometryTw(ProgressBar1, {600, 2880, std::max(600.0, w - 1200), 375});
  // The log ends 240 above the buttons: at a height of 9000 it runs from 2760 to 7680 and the
  // buttons start at 7920.
  ui::setGeometryTw(txtErrorLog, {240, 2760, std::max(600.0, w - 480), std::max(600.0, h - 4080)});
  const double buttonsTop = std::max(3000.0, h - 1080);
  ui::setGeometryTw(cmdCancelAuto, {(w - 3000) / 2, 4800, 3000, 735});
  ui::setGeometryTw(cmdClose, {(w - 2400) / 2, buttonsTop, 2400, 735});
  ui::setGeometryTw(cmdOK, {(w - 2400) / 2, buttonsTop, 2400, 735});
}

// Undoes what an earlier failure left: red texts, log, buttons and hidden bar. The bar's value
// waits for ShowStep.
void frmSync::Display(bool autoContinue) {
  Show();
  ZOrder();
  host().pumpEvents();
  const ui::MdiFrame& f = frame();
  setLeft(1);
  setTop(1);
  sizeToFrame(f.PlacedWidth(), f.PlacedHeight());
  ui::setCaption(Label1, "Refreshing the Parts List. ");
  ui::setCaption(Label2, " Please Wait.... ");
  ui::setForeColor(Label1, kGreen);
  ui::setForeColor(Label2, kGreen);
  txtErrorLog->hide();
  txtErrorLog->clear();
  cmdClose->hide();
  cmdOK->hide();
  ProgressBar1->show();
  if (autoContinue) {
    ui::setCaption(lblAuto,
                   "NOTE: Machine will automatically continue after Database has been refreshed.");
    lblAuto->show();
    ui::setCaption(cmdCancelAuto, "Cancel Auto Move.");
    cmdCancelAuto->show();
    // Needed after an earlier cancel, which leaves the button disabled.
    cmdCancelAuto->setEnabled(true);
  } else {
    lblAuto->hide();
    cmdCancelAuto->hide();
  }
}

void frmSync::ShowStep(int step) {
  ZOrder();
  // QProgressBar ignores a value above its range, so step 8 is shown as 7 instead of leaving the
  // bar where it was.
  ProgressBar1->setValue(std::min(step, ProgressBar1->maximum()));
}

// The common part of ShowProgramMissing and ShowListMissing; each then shows its own button.
void frmSync::redTexts(const std::string& headline, const std::string& detail) {
  ui::setCaption(Label1, QString::fromStdString(headline));
  ui::setCaption(Label2, QString::fromStdString(detail));
  ui::setForeColor(Label1, kRed);
  ui::setForeColor(Label2, kRed);
  lblAuto->hide();
  cmdCancelAuto->hide();
  ProgressBar1->hide();
}

void frmSync::ShowProgramMissing(const std::string& path) {
  redTexts("Can't find EXE File.", path);
  // OK and not Close, because OK leads on to the settings where the program's path is set.
  cmdOK->show();
  ZOrder();
}

// Replaces the detail only: the headline and both colours stay as they were.
void frmSync::ShowFailure(const std::string& text) {
  ui::setCaption(Label2, QString::fromStdString(text));
  ProgressBar1->hide();
  cmdClose->show();
  ZOrder();
}

void frmSync::ShowLog(const std::vector<std::string>& items, const std::string& logName) {
  txtErrorLog->clear();
  txtErrorLog->show();
  // The log box lies over the places of this notice and the bar, so both are hidden.
  lblAuto->hide();
  cmdCancelAuto->hide();
  QString text;
  for (const std::string& item : items) text += QString::fromStdString(item) + "\n";
  txtErrorLog->setPlainText(text);
  ui::setCaption(Label2, QString::fromStdString(logName + " file detected:"));
  cmdClose->show();
  ProgressBar1->hide();
  ZOrder();
}

void frmSync::ShowListMissing(const std::string& path) {
  redTexts("ERROR", "Could not find " + fs::stationPath(path));
  cmdClose->show();
  ZOrder();
}

// Calls off only the automatic continue; nothing here stops the sync itself. The notice stays up
// to confirm it.
void frmSync::cmdCancelAuto_Click() {
  cmdCancelAuto->hide();
  sync_.SetSyncAutoContinue(false);
  ui::setCaption(lblAuto, "Auto-Continue Canceled.");
  cmdCancelAuto->setEnabled(false);
}

void frmSync::cmdOK_Click() {
  // Runs before the hide; with no callback set, OK only hides the screen.
  if (displaySettings_) displaySettings_();
  ui::Screen::Hide();
}

}  // namespace tsst::cutlist_run
