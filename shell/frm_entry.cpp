/*
 * Builds and runs a modal keypad dialog that is hidden and reused rather than destroyed. Prepare
 * sets the prompt and the fields, then Ask shows the dialog and pumps events until a handler makes
 * EntryResult non-zero. Key presses edit whichever field activeField_ names, and that number
 * follows the focus. ENTER, CANCEL and the close box each store their answer and end in finish,
 * which hides the dialog.
 */
#include "shell/frm_entry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/screen_names.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/preset_rules.h"
#include "platform/ui/keypad.h"

namespace tsst {

namespace {

constexpr uint32_t kKeyGrey = 0xC0C0C0;
const char* const kLabelPrompt = "Please enter a label for the button (may be left blank)";
const char* const kNumberPrompt = "Please enter the actual Position for the button.";

std::string s(const QString& q) { return q.toStdString(); }

QPushButton* keyButton(QWidget* parent, const QString& name, const QString& caption, const ui::TwRect& r,
                 double pt) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setFont(b, "MS Sans Serif", pt);
  ui::setBackColor(b, kKeyGrey);
  b->setFocusPolicy(Qt::NoFocus);  // the field keeps the focus while the keys are pressed
  return b;
}

}  // namespace

frmEntry::frmEntry(ui::MdiFrame& frame)
    : ui::Screen(frame, screen::frmEntry, {0, 0, 5490, 6330}, Kind::TopMost) {
  setKeyActions([this] { cmdEnter_Click(); }, [this] { cmdCancel_Click(); });
  // A tool window of its own with a close box, over the station.
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setWindowTitle("Entry Screen");
  setWindowModality(Qt::ApplicationModal);
  build();
  hide();
}

void frmEntry::build() {
  // The prompts run the width of the fields: the label prompt is the longest text here.
  Label1 = ui::addLabel(this, "Label1", kLabelPrompt, {180, 60, 5175, 255});
  txtButtonLabel = ui::addTextBox(this, "txtButtonLabel", "", {180, 300, 5175, 495});
  Label2 = ui::addLabel(this, "Label2", kNumberPrompt, {180, 900, 5175, 255});
  for (QLabel* l : {Label1, Label2}) ui::setFont(l, "MS Sans Serif", 8.25);
  txtLength = ui::addTextBox(this, "txtLength", "", {180, 1140, 5175, 495});
  for (QLineEdit* e : {txtButtonLabel, txtLength}) {
    ui::setFont(e, "MS Sans Serif", 18);
    e->setAlignment(Qt::AlignCenter);
    // Lets eventFilter see focus and mouse presses, which keep activeField_ in step with the field
    // in use.
    e->installEventFilter(this);
  }
  Check1 = ui::addCheck(this, "Check1", "Zero the completed parts.", {1800, 1800, 3435, 375});
  Check1->hide();

  const double lefts[] = {180, 1500, 2820};
  const double tops[] = {2460, 3420, 4380};
  const int digits[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Rows run downwards as on a calculator: r = 1, c = 2 gives 6, placed at left 2820, top
      // 3420.
      const int d = digits[r][c];
      keyButton(this, ui::arrayName("cmdNumber", d), QString::number(d), {lefts[c], tops[r], 1215, 855}, 18);
    }
  cmdDecimal = keyButton(this, "cmdDecimal", ".", {180, 5340, 1215, 855}, 24);
  keyButton(this, ui::arrayName("cmdNumber", 0), "0", {1500, 5340, 1215, 855}, 18);
  cmdBackSpace = keyButton(this, "cmdBackSpace", "BackSpace", {2820, 5340, 1215, 855}, 9.75);
  cmdCancel = keyButton(this, "cmdCancel", "CANCEL", {4140, 2460, 1215, 855}, 8.25);
  cmdEnter = keyButton(this, "cmdEnter", "ENTER/OK", {4140, 3420, 1215, 2775}, 8.25);

  // A digit or BackSpace press arrives as a change to a text; key applies it to the active field.
  keypad::WireDigitsAndBackSpace(*this, cmdBackSpace,
                                 [this](const keypad::Change& change) { key(change); });
  // AppendPoint is told whether the number field is active, since a label and a number may take a
  // point differently.
  connect(cmdDecimal, &QPushButton::clicked, this,
          [this] { key([this](std::string& t) { t = entry::AppendPoint(t, activeField_ == 2); }); });
  connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // Return in either field takes the same path as the ENTER/OK button, including the step from
  // label to number.
  connect(txtButtonLabel, &QLineEdit::returnPressed, this, [this] { cmdEnter_Click(); });
  connect(txtLength, &QLineEdit::returnPressed, this, [this] { cmdEnter_Click(); });
}

// Password mode overrides labelField, so the label stays hidden even when both are true. The
// active field is not touched here; activate chooses it from the label's visibility at the next
// showing, so prepare before displaying.
void frmEntry::Prepare(const QString& prompt, bool labelField, bool passwordMode) {
  ui::setCaption(Label2, prompt);
  password_ = passwordMode;
  const bool showLabel = labelField && !passwordMode;
  Label1->setVisible(showLabel);
  txtButtonLabel->setVisible(showLabel);
  txtLength->setEchoMode(passwordMode ? QLineEdit::Password : QLineEdit::Normal);
}

void frmEntry::ShowCheck(const QString& caption, bool checked) {
  ui::setCaption(Check1, caption);
  Check1->setChecked(checked);
  Check1->show();
}

void frmEntry::HideCheck() { Check1->hide(); }
bool frmEntry::CheckValue() const { return Check1->isChecked(); }

double frmEntry::Ask() {
  // Zero means "no answer yet" and must be set before the wait, or the last call's result would
  // end it at once.
  EntryResult = 0;
  Display();
  // The program's end takes the keypad away with no answer, EntryResult still 0: nothing typed
  // is an answer, and the end is no CANCEL nor a close.
  if (!host().pumpUntil([this] { return EntryResult != 0; })) {
    EntryLabel.clear();
    EntryText.clear();
    finish();
  }
  return EntryResult;
}

void frmEntry::Display() {
  Show();
  centreOnDesktop();
  ZOrder();
  activate();
}

// Each showing starts with empty fields, the label field first when it shows.
void frmEntry::activate() {
  txtButtonLabel->clear();
  txtLength->clear();
  // isHidden reports the field's own hidden state as Prepare left it, whatever the state of the
  // dialog around it.
  activeField_ = txtButtonLabel->isHidden() ? 2 : 1;
  activeEdit()->setFocus();
}

QLineEdit* frmEntry::activeEdit() const { return activeField_ == 1 ? txtButtonLabel : txtLength; }

// The keys edit the active field at its end, whatever the caret or selection.
void frmEntry::key(const std::function<void(std::string&)>& change) {
  keypad::EditAtEnd(activeEdit(), change);
}

// With the label field active, ENTER only moves on to the number, so a labelled entry takes two
// presses: the first leaves EntryResult at 0 and the dialog open, the second reads the number.
void frmEntry::cmdEnter_Click() {
  if (activeField_ == 1) {
    activeField_ = 2;
    txtLength->setFocus();
    return;
  }
  const std::string text = s(txtLength->text());
  const entry::Answer a = password_ ? entry::ReadPassword(text) : entry::ReadEntry(text);
  switch (a.outcome) {
    case entry::Outcome::Ignore:
      return;
    case entry::Outcome::Retry:
      // EntryResult stays 0, so Ask goes on waiting while the operator types again.
      txtLength->clear();
      txtLength->setFocus();
      return;
    case entry::Outcome::Accept:
      EntryLabel = s(txtButtonLabel->text());
      EntryText = password_ ? text : std::string();
      // Must be non-zero, or Ask would keep waiting behind a hidden dialog.
      EntryResult = a.result;
      finish();
      return;
  }
}

void frmEntry::cmdCancel_Click() {
  EntryText.clear();
  EntryResult = -1;
  finish();
}

// The typed texts go with the dialog: a password must not wait in a hidden field.
void frmEntry::finish() {
  txtLength->clear();
  hide();
}

// Only notes which field is in use, then hands the event to the base class. The keypad buttons
// take no focus, so pressing them leaves the active field as it was.
bool frmEntry::eventFilter(QObject* watched, QEvent* event) {
  const auto t = event->type();
  if (t == QEvent::FocusIn || t == QEvent::MouseButtonPress) {
    if (watched == txtButtonLabel) activeField_ = 1;
    if (watched == txtLength) activeField_ = 2;
  }
  return ui::Screen::eventFilter(watched, event);
}

void frmEntry::closeEvent(QCloseEvent* e) {
  // Refusing the event stops Qt from closing the window itself; finish hides it below, after the
  // state is reset. The default argument of Prepare also turns password mode off.
  e->ignore();
  // Unloaded: the next caller finds the design settings again.
  Prepare(kNumberPrompt, true);
  Check1->hide();
  Check1->setChecked(false);
  Check1->setText("Zero the completed parts.");
  EntryText.clear();
  EntryResult = -1;
  finish();
}

}  // namespace tsst
