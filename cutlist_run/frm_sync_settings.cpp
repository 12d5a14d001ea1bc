/*
 * Edits the settings of single cut-list mode and its sync program. Display copies the stored
 * settings into the controls, a click on the path label changes only that label, and
 * cmdSaveChanges_Click gathers the controls into an entry, has PlanSyncSettingsSave judge it and
 * applies the resulting plan. Until that point no setting is written, so leaving the screen
 * unsaved changes none. A changed path also starts a check for a due sync.
 */
#include "cutlist_run/frm_sync_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "config/config_store.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/run_rules.h"
#include "cutlist_run/sync.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::cutlist_run {

namespace {

constexpr uint32_t kGreen = 0x00FF00;

QLabel* text(QWidget* parent, const char* name, const QString& caption, const ui::TwRect& r,
             double pt = 11, bool bold = false) {
  QLabel* l = ui::addLabel(parent, name, caption, r);
  ui::setForeColor(l, ui::vbWhite);
  ui::setFont(l, "Arial", pt, bold);
  l->setWordWrap(true);
  return l;
}

}  // namespace

frmSyncSettings::frmSyncSettings(ui::MdiFrame& frame, Services& services, CutListRun& run,
                                 std::function<void()> setFeatures)
    : ui::Screen(frame, screen::frmSyncSettings, {1, 1, 14000, 9000}), services_(services),
      run_(run), setFeatures_(std::move(setFeatures)) {
  ui::setBackColor(this, ui::vbBlack);
  Label5 = text(this, "Label5", "Single Cutlist Mode Settings", {60, 120, 13800, 615}, 20, true);
  Label5->setAlignment(Qt::AlignCenter);
  ui::setForeColor(Label5, kGreen);
  // Controls added to Frame1 are placed from its own corner, not the screen's, so they move with
  // it when Display centres it. The same holds for Frame2 inside it.
  Frame1 = ui::addFrame(this, "Frame1", "", {600, 840, 12600, 7800});
  ui::setBackColor(Frame1, ui::vbBlack);
  chkEnable = ui::addCheck(Frame1, "chkEnable", "ENABLE SINGLE CUTLIST MODE", {240, 240, 6000, 435});
  ui::setForeColor(chkEnable, ui::vbWhite);
  ui::setFont(chkEnable, "Arial", 12, true);

  text(Frame1, "Label1", "Runs/Parts", {240, 900, 1800, 315}, 11, true);
  cmbParts = ui::addEditCombo(Frame1, "cmbParts", {240, 1260, 1800, 375});
  const QString q = "\"";
  text(Frame1, "Label2",
       "If NOT Optimizing in Stop Mode, then Sync AFTER x number of " + q + "Parts Cut" + q + ".\n" +
           "If Optimizing in Stop or Pusher Mode, then Sync AFTER x number of " + q + "Runs" + q + ".",
       {2280, 840, 10000, 735});
  text(Frame1, "Label3",
       "If NOT Optimizing in Stop Mode, then Sync AFTER every " + q + "Part Cut" + q + ".\n" +
           "If Optimizing in Stop or Pusher Mode, then Sync BEFORE & AFTER every " + q + "Run" +
           q + ".",
       {2280, 1620, 10000, 735});

  text(Frame1, "Label7", "Cleanup: Delete oldest parts that have a quantity of zero when file exceeds",
       {240, 2520, 7800, 555});
  cmbCleanup = ui::addEditCombo(Frame1, "cmbCleanup", {8160, 2520, 1800, 375});
  text(Frame1, "Label8", "parts.", {10080, 2520, 1200, 375});
  for (QComboBox* box : {cmbParts, cmbCleanup}) {
    ui::setBackColor(box, ui::vbWhite);
    ui::setForeColor(box, ui::vbBlack);
    ui::setFont(box, "Arial", 11);
  }

  Frame2 = ui::addFrame(Frame1, "Frame2", "Click in this box to set path to executable Sync File.",
                        {240, 3360, 12120, 1335});
  ui::setForeColor(Frame2, ui::vbWhite);
  lblEXEFile = ui::addLabel(Frame2, "lblEXEFile", "", {120, 360, 11880, 495});
  ui::setBackColor(lblEXEFile, ui::vbWhite);
  ui::setForeColor(lblEXEFile, ui::vbBlack);
  ui::setFont(lblEXEFile, "Arial", 11);
  lblEXEFile->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter watches its mouse events instead.
  lblEXEFile->installEventFilter(this);
  lblFileNotFound = text(Frame2, "lblFileNotFound", "FILE NOT FOUND.", {120, 900, 4000, 315}, 11, true);
  ui::setForeColor(lblFileNotFound, 0x0000FF);
  lblFileNotFound->hide();

  text(Frame1, "Label9",
       "The path to the Error Log file is the same as the Sync file. The Error Log filename may "
       "be edited in the Config.ini file.",
       {240, 4860, 12120, 555});
  Label4 = text(Frame1, "Label4", "", {240, 5460, 12120, 375});
  Label6 = text(Frame1, "Label6", "", {240, 5880, 12120, 375});

  cmdSaveChanges = ui::addButton(Frame1, "cmdSaveChanges", "Save The Changes", {3000, 6600, 3000, 735});
  cmdCancel = ui::addButton(Frame1, "cmdCancel", "Cancel", {6600, 6600, 3000, 735});
  for (QPushButton* b : {cmdSaveChanges, cmdCancel}) {
    ui::setBackColor(b, ui::vbYellow);
    ui::setForeColor(b, ui::vbBlack);
    ui::setFont(b, "Arial", 12, true);
  }
  connect(cmdSaveChanges, &QPushButton::clicked, this, [this] { cmdSaveChanges_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  setKeyActions({}, [this] { cmdCancel_Click(); });
}

bool frmSyncSettings::eventFilter(QObject* watched, QEvent* event) {
  // Acts on the release, so the file dialog does not open while the mouse button is still down.
  if (watched == lblEXEFile && event->type() == QEvent::MouseButtonRelease) {
    lblEXEFile_Click();
    return true;
  }
  return ui::Screen::eventFilter(watched, event);
}

void frmSyncSettings::Display() {
  const ui::MdiFrame& f = frame();
  setLeft(1);
  setTop(1);
  Show();
  ZOrder();
  sizeToFrame(f.PlacedWidth(), f.PlacedHeight());
  // Read after sizeToFrame, since the layout below needs the new size.
  const double w = Width(), h = Height();
  ui::setGeometryTw(Label5, {60, 120, std::max(600.0, w - 100), 615});
  const ui::TwRect frame1 = ui::geometryTw(Frame1);
  // On a screen of 14000 by 9000 the frame goes to 700 and becomes 8060 high. The floor of 7500
  // keeps the buttons, which end at 7335, inside it.
  ui::setGeometryTw(Frame1, {std::max(0.0, (w - frame1.width) / 2), frame1.top, frame1.width,
                             std::max(7500.0, h - frame1.top - 100)});

  // Everything is loaded again at each showing, which drops edits left unsaved the last time.
  const Settings& s = services_.settings;
  chkEnable->setChecked(s.SingleCutlistMode());
  // Emptied first, or each showing would add the numbers once more.
  cmbParts->clear();
  for (int i = 1; i <= 1000; ++i) cmbParts->addItem(QString::number(i));
  cmbCleanup->clear();
  for (int i = 10; i <= 90; i += 10) cmbCleanup->addItem(QString::number(i));
  // Steps of 10 up to 90, then of 50 from 100 to 10000.
  for (int i = 100; i <= 10000; i += 50) cmbCleanup->addItem(QString::number(i));
  // Set as text once the lists are filled: a stored cleanup of 125, for example, is not among the
  // steps.
  ui::setComboText(cmbParts, QString::number(s.NumParts()));
  ui::setComboText(cmbCleanup, QString::number(s.Cleanup()));
  ui::setCaption(lblEXEFile, QString::fromStdString(s.SyncEXEPath()));
  lblFileNotFound->setVisible(!SyncFileExists(s.SyncEXEPath()));
  SyncPathChanged = false;
  ui::setCaption(Label4, QString::fromStdString("Error Log Filename is currently set to: " +
                                                s.ErrorLogFile()));
  ui::setCaption(Label6,
                 QString::fromStdString("TalaStop Parts File is located in: " + s.TSPartsDB()));
}

void frmSyncSettings::lblEXEFile_Click() {
  FileOpenRequest request;
  request.title = "Select a EXE file to Sync Database.";
  // Programs here often have no extension: those are offered too.
  request.filter = "EXE (*.exe) or program|*.exe;*";
  // The dialog starts in the folder of the stored path, not of one picked since and not yet saved.
  request.initialFolder = SyncFolderOfPath(services_.settings.SyncEXEPath());
  const std::optional<std::string> chosen = OpenFileDialog(request);
  // A cancelled dialog leaves the label and the warning as they were.
  if (!chosen || chosen->empty()) return;
  // Kept as the settings keep paths: a file under drive C: as its Windows text.
  ui::setCaption(lblEXEFile, QString::fromStdString(fs::stationPath(*chosen)));
  lblFileNotFound->hide();
}

void frmSyncSettings::cmdSaveChanges_Click() {
  Settings& s = services_.settings;
  SyncSettingsEntry entry;
  entry.enable = chkEnable->isChecked();
  // The boxes can be edited, so this may be any typed text; it goes to the plan unconverted.
  entry.partsText = cmbParts->currentText().toStdString();
  entry.cleanupText = cmbCleanup->currentText().toStdString();
  entry.exePath = ui::caption(lblEXEFile).toStdString();
  const SyncSettingsSave plan = PlanSyncSettingsSave(s, entry);
  // Both refusals return before any setter runs, with the screen still up and the entries kept for
  // correction.
  if (plan.exeNotFound) {
    lblFileNotFound->show();
    MsgBox("EXE FILE NOT FOUND", MsgButtons::OK);
    return;
  }
  if (!plan.refusal.empty()) {
    MsgBox(plan.refusal, MsgButtons::OK);
    return;
  }
  if (plan.modeChanged) {
    // The open list is closed while the old mode is still set; only then does the mode change.
    run_.cmdCloseList_Click();
    s.setSingleCutlistMode(plan.newMode);
    // The two features exclude each other here: turning the mode on turns stacked extrusions off,
    // and the reverse.
    s.setStackedExtrusionsFeature(!plan.newMode);
    // Called after both settings have changed, so it can work from the new values.
    if (setFeatures_) setFeatures_();
  }
  if (plan.newMode) lblFileNotFound->setVisible(!SyncFileExists(plan.exePath));
  SyncPathChanged = plan.pathChanged;
  s.setNumParts(plan.numParts);
  s.setSyncEXEPath(plan.exePath);
  s.setCleanup(plan.cleanup);
  // One save after all the setters, so the new values are stored together.
  SaveConfig(services_);
  // The screen goes, and events run, before a sync can start from here.
  Hide();
  host().pumpEvents();
  if (SyncPathChanged) {
    // The flag has to be set before CHECKFORSYNCFLAG looks for it. Auto-continue is turned off
    // first, so the machine does not move on by itself after a sync that came from a settings
    // change.
    run_.sync().SetSyncDue(true);
    run_.SetSyncAutoContinue(false);
    run_.CHECKFORSYNCFLAG();
  }
}

}  // namespace tsst::cutlist_run
