#include "cutlist_run/frm_manual_length.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "config/screen_names.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::cutlist_run {

namespace {

constexpr uint32_t kKeyGrey = 0xC0C0C0;

QPushButton* key(QWidget* parent, const QString& name, const QString& caption, const ui::TwRect& r,
                 double pt) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setFont(b, "MS Sans Serif", pt, true);
  ui::setBackColor(b, kKeyGrey);
  b->setFocusPolicy(Qt::NoFocus);  // the text box keeps the focus while the keys are pressed
  return b;
}

}  // namespace

frmManualLength::frmManualLength(ui::MdiFrame& frame)
    : ui::Screen(frame, screen::frmManualLength, {0, 0, 5415, 4830}, Kind::TopMost) {
  // ENTER/OK is the default button, CANCEL the cancel button.
  setKeyActions([this] { cmdEnter_Click(); }, [this] { cmdCancel_Click(); });
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setWindowModality(Qt::ApplicationModal);
  setCaptionText("Enter the Length of the Bar.");

  txtLength = ui::addTextBox(this, "txtLength", "", {120, 120, 5175, 615});
  ui::setFont(txtLength, "MS Sans Serif", 18, true);
  txtLength->setAlignment(Qt::AlignCenter);
  // Typed on a keyboard: the text as typed, no longer the pre-filled one.
  connect(txtLength, &QLineEdit::textEdited, this,
          [this](const QString& t) { keypad_.Typed(t.toStdString()); });

  // 7 8 9 CANCEL / 4 5 6 ENTER/OK / 1 2 3 / . 0 BackSpace, ENTER/OK over three rows.
  const double lefts[] = {120, 1440, 2760, 4080};
  const double tops[] = {855, 1755, 2655, 3555};
  const int digits[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const int d = digits[r][c];
      cmdNumber[d] = key(this, ui::arrayName("cmdNumber", d), QString::number(d),
                         {lefts[c], tops[r], 1215, 855}, 18);
    }
  cmdNumber[0] = key(this, ui::arrayName("cmdNumber", 0), "0", {lefts[1], tops[3], 1215, 855}, 18);
  cmdDecimal = key(this, "cmdDecimal", ".", {lefts[0], tops[3], 1215, 855}, 24);
  cmdBackSpace = key(this, "cmdBackSpace", "BackSpace", {lefts[2], tops[3], 1215, 855}, 9.75);
  // The one word that is wider than a key at the keys' size.
  ui::fitCaption(cmdBackSpace);
  cmdCancel = key(this, "cmdCancel", "CANCEL", {lefts[3], tops[0], 1215, 855}, 9.75);
  cmdEnter = key(this, "cmdEnter", "ENTER/OK", {lefts[3], tops[1], 1215, tops[3] + 855 - tops[1]}, 9.75);
  for (int d = 0; d <= 9; ++d)
    connect(cmdNumber[d], &QPushButton::clicked, this, [this, d] { cmdNumber_Click(d); });
  connect(cmdDecimal, &QPushButton::clicked, this, [this] { cmdDecimal_Click(); });
  connect(cmdBackSpace, &QPushButton::clicked, this, [this] { cmdBackSpace_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
  hide();
}

double frmManualLength::Ask(const QString& caption, const std::string& text) {
  EntryResult = 0;
  setCaptionText(caption);
  keypad_.Activate(text);
  Display();
  // The program's end takes the keypad away with no answer, EntryResult still 0: what was typed
  // is no answer, and the end is no CANCEL.
  if (!host().pumpUntil([this] { return EntryResult != 0; })) hide();
  return EntryResult;
}

void frmManualLength::Display() {
  Show();
  centreOnDesktop();
  ZOrder();
  // The pre-filled text shown selected: the next key replaces it.
  txtLength->setText(QString::fromStdString(keypad_.Text()));
  txtLength->setFocus();
  txtLength->selectAll();
}

void frmManualLength::showText() {
  txtLength->setText(QString::fromStdString(keypad_.Text()));
  txtLength->setCursorPosition(static_cast<int>(txtLength->text().size()));
  txtLength->setFocus();
}

void frmManualLength::cmdNumber_Click(int digit) {
  keypad_.Digit(digit);
  showText();
}

void frmManualLength::cmdDecimal_Click() {
  keypad_.Point();
  showText();
}

void frmManualLength::cmdBackSpace_Click() {
  keypad_.BackSpace();
  showText();
}

void frmManualLength::cmdEnter_Click() {
  const std::optional<double> answer = ReadLengthEntry(txtLength->text().toStdString());
  if (!answer) return;  // not a length: the keypad stays for one
  EntryResult = *answer;
  hide();
}

void frmManualLength::cmdCancel_Click() {
  EntryResult = kEntryCancelled;
  hide();
}

void frmManualLength::closeEvent(QCloseEvent* e) {
  e->ignore();
  cmdCancel_Click();
}

}  // namespace tsst::cutlist_run
