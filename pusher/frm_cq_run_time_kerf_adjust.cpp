/*
 * Lets the operator correct the saw kerf in the middle of a run from the measured length of a part
 * just cut. Display loads the current kerf and the target length into labels; Compute reads those
 * labels and the measured length and proposes a new kerf in an editable box. Update reads only
 * that box, so a kerf can also be typed straight in without Compute; it saves the setting and, if
 * the change is large enough, has PusherRun adjust the plan. Display must come first, since it
 * sets the CurrentKerf that Update compares with.
 */
#include "pusher/frm_cq_run_time_kerf_adjust.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "config/config_store.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "config/text_helpers.h"
#include "platform/ui/controls.h"
#include "platform/ui/keypad.h"
#include "platform/ui/twips.h"
#include "platform/vb/vb.h"
#include "pusher/frm_cq_motion_dialogs.h"
#include "pusher/pusher_run.h"
#include "pusher/run_kerf.h"

namespace tsst {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kLightGrey = 0xE0E0E0;

QLabel* caption(QWidget* parent, const char* name, const QString& text, const ui::TwRect& r) {
  QLabel* l = ui::addLabel(parent, name, text, r);
  ui::setFont(l, "Arial", 12, true);
  ui::setForeColor(l, ui::vbBlack);
  l->setWordWrap(true);
  return l;
}

QLabel* value(QWidget* parent, const char* name, const ui::TwRect& r) {
  QLabel* l = caption(parent, name, "", r);
  ui::setBackColor(l, kWhite);
  return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text,
                    const ui::TwRect& r, double size) {
  QPushButton* b = ui::addButton(parent, name, text, r);
  ui::setFont(b, "Arial", size, true);
  return b;
}

}  // namespace

frmCQRunTimeKerfAdjust::frmCQRunTimeKerfAdjust(ui::MdiFrame& frame, Services& services,
                                               PusherRun& run, Notices& notices,
                                               Slot<ShellApi>& shell)
    : ui::Screen(frame, screen::frmCQRunTimeKerfAdjust, {25, 25, 11910, 7770}),
      services_(services),
      run_(run),
      notices_(notices),
      shell_(shell) {
  ui::setBackColor(this, kLightGrey);
  lblTitleBar = ui::addLabel(this, "lblTitleBar", "RUN TIME KERF ADJUSTMENT", {0, 0, 11910, 615},
                             ui::Align::Centre);
  ui::setBackColor(lblTitleBar, kWhite);
  ui::setFont(lblTitleBar, "Arial", 20.25, true);

  fraCutLastPart = ui::addFrame(this, "fraCutLastPart", "", {120, 735, 11670, 1455});
  lblCutAtEndOfPart = caption(fraCutLastPart, "lblCutAtEndOfPart", "", {120, 240, 11430, 1095});

  // Leaves a gap of 120 under the notice frame: 735 + 1455 + 120 = 2310. It is kept in a member
  // because Display moves the kerf frame up when the notice is hidden and needs this value to put
  // it back.
  kerfFrameTop_ = 2310;
  fraKerfAdjust = ui::addFrame(this, "fraKerfAdjust", "", {120, kerfFrameTop_, 11670, 5280});
  QGroupBox* f = fraKerfAdjust;
  caption(f, "Label1", "Current Kerf:", {240, 360, 4560, 420});
  lblCurrentKerfValue = value(f, "lblCurrentKerfValue", {4920, 360, 1800, 420});
  caption(f, "Label2", "Target Part Length (Last Part Completed)", {240, 900, 4560, 615});
  lblPartLengthValue = value(f, "lblPartLengthValue", {4920, 900, 1800, 420});
  caption(f, "Label3", "Measured Part Length", {240, 1680, 4560, 420});
  txtMeasuredPartLength = ui::addTextBox(f, "txtMeasuredPartLength", "", {4920, 1620, 1800, 495});
  cmdCompute = button(f, "cmdCompute", "Compute", {4920, 2220, 1800, 555}, 12);
  caption(f, "Label4", "Kerf Adjustment", {240, 2940, 4560, 420});
  lblKerfAdjustmentValue = value(f, "lblKerfAdjustmentValue", {4920, 2940, 1800, 420});
  caption(f, "Label5", "New Kerf", {240, 3540, 4560, 420});
  txtNewKerf = ui::addTextBox(f, "txtNewKerf", "", {4920, 3480, 1800, 495});
  cmdUpdateKerf = button(f, "cmdUpdateKerf", "Update Kerf with New Kerf", {240, 4260, 4320, 795}, 12);
  cmdCancel = button(f, "cmdCancel", "CANCEL", {4680, 4260, 2040, 795}, 12);
  for (QLineEdit* box : {txtMeasuredPartLength, txtNewKerf}) {
    ui::setFont(box, "Arial", 12, true);
    ui::setBackColor(box, kWhite);
    // The filter notes which box was pressed, and the keypad then edits that one.
    box->installEventFilter(this);
  }

  // The keypad, 7 8 9 / 4 5 6 / 1 2 3 / . 0 BackSpace.
  const double xs[] = {7080, 8580, 10080};
  // The loop below fills the first three rows; the fourth is for the point, 0 and BackSpace. Row
  // 1, column 2 gives the key 6 at 10080, 1380. The steps of 1500 across and 1020 down leave 120
  // between keys of 1380 by 900.
  const double ys[] = {360, 1380, 2400, 3420};
  const int digits[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      button(f, ui::arrayName("cmdNumber", digits[r][c]), QString::number(digits[r][c]),
             {xs[c], ys[r], 1380, 900}, 18);
  QPushButton* cmdDecimal = button(f, "cmdDecimal", ".", {xs[0], ys[3], 1380, 900}, 24);
  button(f, ui::arrayName("cmdNumber", 0), "0", {xs[1], ys[3], 1380, 900}, 18);
  QPushButton* cmdBackSpace = button(f, "cmdBackSpace", "BackSpace", {xs[2], ys[3], 1380, 900}, 9.75);
  // findChildren also looks inside the frames, so it meets every button of the screen; the test
  // keeps Compute, Update and CANCEL out of the keypad's yellow.
  for (QPushButton* k : findChildren<QPushButton*>()) {
    if (k->objectName().startsWith("cmdNumber") || k == cmdDecimal || k == cmdBackSpace)
      ui::setBackColor(k, kYellow);
  }
  keypad::WireDigitsAndBackSpace(*this, cmdBackSpace, [this](const keypad::Change& change) {
    // With no box chosen the keys do nothing.
    if (QLineEdit* box = activeBox()) keypad::EditAtEnd(box, change);
  });
  // The point goes in as typed text; the entry is not checked until Compute or Update.
  connect(cmdDecimal, &QPushButton::clicked, this, [this] {
    if (QLineEdit* box = activeBox()) keypad::EditAtEnd(box, [](std::string& t) { t += '.'; });
  });
  connect(cmdCompute, &QPushButton::clicked, this, [this] { cmdCompute_Click(); });
  connect(cmdUpdateKerf, &QPushButton::clicked, this, [this] { cmdUpdateKerf_Click(); });
  // Nothing is saved and the plan stays as it was.
  connect(cmdCancel, &QPushButton::clicked, this, [this] { Hide(); });
}

frmCQRunTimeKerfAdjust::~frmCQRunTimeKerfAdjust() = default;

void frmCQRunTimeKerfAdjust::Display(int openedFrom) {
  // Every opening starts as designed: empty boxes, no box chosen.
  OpenedFrom = openedFrom;
  ActiveBox = 0;
  txtMeasuredPartLength->clear();
  txtNewKerf->clear();
  lblKerfAdjustmentValue->clear();
  SizeControls();
  Show();
  ZOrder();
  // The notice is needed only for an opening with 0 at the end of a part, where the part at the
  // saw may not be cut yet although its length is taken as the target. The RUN PAUSED dialog opens
  // with 1 and so never shows it.
  if (OpenedFrom == 0 && run_.CurrentStopIsEndOfPart()) {
    lblCutAtEndOfPart->setText(
        "The current position is the end of a part. The Target Part Length assumes you have cut "
        "this part (cut at the current position) and are using it as the Last Part Completed. "
        "Click Cancel if you need to cut the part at the current position.");
    fraCutLastPart->show();
    ui::setTopTw(fraKerfAdjust, kerfFrameTop_);
  } else {
    fraCutLastPart->hide();
    // Moves the kerf frame into the place of the hidden notice, so no empty band is left.
    ui::setTopTw(fraKerfAdjust, ui::geometryTw(fraCutLastPart).top);
  }
  // The setting is in inches and the screen works in the display unit: 0.125 in at 25.4 units per
  // inch shows as 3.175. The label gets the unrounded value, which Compute reads back; CurrentKerf
  // is rounded to 4 places for the comparison in Update.
  const double kerf = services_.settings.SawKerf(0) * services_.settings.UnitsPerInch();
  CurrentKerf = vb::Round(kerf, 4);
  lblCurrentKerfValue->setText(QString::fromStdString(vb::CStr(kerf)));
  lblPartLengthValue->setText(QString::fromStdString(run_.CurrentPartLength()));
}

// With no controls to centre, only the dialog and its title are resized; the two frames keep their
// own places.
void frmCQRunTimeKerfAdjust::SizeControls() { PlaceRunDialog(*this, lblTitleBar, {}); }

// Runs the whole computation just for its verdict and queues the reason when it fails. The inputs
// are the texts on the screen, so the labels must have been filled by Display.
bool frmCQRunTimeKerfAdjust::DataIsValid() {
  const KerfComputation c =
      ComputeKerf(lblCurrentKerfValue->text().toStdString(), lblPartLengthValue->text().toStdString(),
                  txtMeasuredPartLength->text().toStdString());
  if (!c.ok) notices_.QueueMessage(c.message);
  return c.ok;
}

// Computes again from the same texts instead of taking a result from DataIsValid, and on failure
// changes nothing and reports nothing. Success fills the New Kerf box only; the setting waits for
// Update.
void frmCQRunTimeKerfAdjust::ComputeNewKerf() {
  const KerfComputation c =
      ComputeKerf(lblCurrentKerfValue->text().toStdString(), lblPartLengthValue->text().toStdString(),
                  txtMeasuredPartLength->text().toStdString());
  if (!c.ok) return;
  lblKerfAdjustmentValue->setText(QString::fromStdString(c.adjustment));
  txtNewKerf->setText(QString::fromStdString(c.newKerf));
}

void frmCQRunTimeKerfAdjust::SetTheFocusForTextBox() {
  if (QLineEdit* box = activeBox()) box->setFocus();
}

// A conversion error thrown below becomes a queued message here, because an exception must not
// pass out of a Qt slot.
void frmCQRunTimeKerfAdjust::cmdCompute_Click() {
  try {
    if (DataIsValid()) ComputeNewKerf();
  } catch (const vb::Error& e) {
    notices_.QueueMessage(e.report());
  }
}

void frmCQRunTimeKerfAdjust::cmdUpdateKerf_Click() {
  std::string message, entered;
  // A rejected entry leaves the screen open with its texts, and nothing has been saved at that
  // point.
  if (!CheckNumberEntry("New Kerf", vb::Trim(txtNewKerf->text().toStdString()), 1, 0, 0, 0,
                        message, entered)) {
    notices_.QueueMessage(message);
    return;
  }
  Settings& s = services_.settings;
  // Rounded to 4 places like CurrentKerf, so the two compare on equal terms.
  NewKerf = vb::Round(vb::CDbl(entered), 4);
  // The setting is held in inches whatever the display unit.
  s.setSawKerf(0, NewKerf * s.InchesPerUnit());
  // Must follow the change of the setting, or the old kerf would be written.
  SaveConfig(services_);
  shell_->RefreshPositionDisplays();
  // Stays 0 unless AdjustRunKerf runs and counts parts into it. The limit is in the display unit:
  // from 0.125 to 0.1251 only the setting changes, while from 0.125 to 0.13 the plan is adjusted
  // too.
  int removedParts = 0;
  // A change too small to move a stop is saved without touching the plan.
  if (std::abs(CurrentKerf - NewKerf) > 0.0002) run_.AdjustRunKerf(CurrentKerf, NewKerf, removedParts);
  Hide();
  if (removedParts > 0) notices_.QueueMessage(RemovedPartsMessage(removedParts));
}

// Null after each opening until a box is pressed, so callers must test the result.
QLineEdit* frmCQRunTimeKerfAdjust::activeBox() const {
  if (ActiveBox == 1) return txtMeasuredPartLength;
  if (ActiveBox == 2) return txtNewKerf;
  return nullptr;
}

// Only a mouse press chooses a box; moving the focus by keyboard leaves ActiveBox as it was. The
// event still goes on to the base class, so the press is not swallowed here.
bool frmCQRunTimeKerfAdjust::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == txtMeasuredPartLength) ActiveBox = 1;
    if (watched == txtNewKerf) ActiveBox = 2;
  }
  return ui::Screen::eventFilter(watched, event);
}

}  // namespace tsst
