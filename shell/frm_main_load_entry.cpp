/*
 * Lets the operator type a stock length and a trim cut, then sends the drive to the place worked
 * out from them. Display loads both fields from the stored lengths, and the on-screen keys change
 * whichever field activeField_ names. That index follows focus and touches through the event
 * filter, which is why the keys themselves must not take focus. GO sends the move if there is one,
 * stores both texts and hides the dialog, while Cancel only hides it.
 */
#include "shell/frm_main_load_entry.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/load_lengths.h"
#include "config/screen_names.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/parent_form.h"
#include "shell/preset_rules.h"
#include "shell/station.h"
#include "platform/ui/keypad.h"

namespace tsst {

namespace {

constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kYellow = 0x00FFFF;

std::string s(const QString& q) { return q.toStdString(); }

QPushButton* keyButton(QWidget* parent, const QString& name, const QString& caption, const ui::TwRect& r,
                 double pt) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setFont(b, "Arial", pt);
  ui::setBackColor(b, kYellow);
  // A key that took the focus would pull it out of the field being typed in.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

frmMainLoadEntry::frmMainLoadEntry(Station& station)
    : ui::Screen(station.parentForm(), screen::frmMainLoadEntry, {1, 1, 11910, 7770}), station_(station) {
  ui::setBackColor(this, ui::vbBlack);
  build();
}

void frmMainLoadEntry::build() {
  Frame1 = ui::addFrame(this, "Frame1", "", {1380, 60, 9405, 7665});
  ui::setFont(Frame1, "Arial", 13.5);
  ui::setBackColor(Frame1, ui::vbBlack);
  QLabel* Label1 = ui::addLabel(Frame1, "Label1", "Stock Length:", {180, 480, 2715, 465}, ui::Align::Right);
  QLabel* Label2 = ui::addLabel(Frame1, "Label2", "Trim Cut:", {180, 1380, 2715, 465}, ui::Align::Right);
  for (QLabel* l : {Label1, Label2}) {
    ui::setFont(l, "Arial", 18);
    ui::setForeColor(l, kGreen);
  }
  // This text and the empty trim cut stand only until Display loads the stored lengths.
  txtStockLen = ui::addTextBox(Frame1, "txtStockLen", "8888", {2940, 270, 3855, 945});
  txtTrim = ui::addTextBox(Frame1, "txtTrim", "", {2940, 1260, 3855, 945});
  for (QLineEdit* e : {txtStockLen, txtTrim}) {
    ui::setFont(e, "Arial", 36);
    e->setAlignment(Qt::AlignCenter);
    e->setStyleSheet("QLineEdit { color: #00FF00; background: black; border: 1px solid #00FF00; }");
    // The filter is what keeps activeField_ in step with the field the operator touches; a field
    // without it would never receive the keypad's input.
    e->installEventFilter(this);
  }
  const double xs[] = {2940, 4260, 5580};
  const double ys[] = {2310, 3270, 4230};
  const int digits[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      keyButton(Frame1, ui::arrayName("cmdNumber", digits[r][c]), QString::number(digits[r][c]),
          {xs[c], ys[r], 1215, 855}, 18);
  QPushButton* cmdDecimal = keyButton(Frame1, "cmdDecimal", ".", {2940, 5190, 1215, 855}, 24);
  // Made apart from the loop because the last row mixes 0 with the decimal point and Backspace.
  keyButton(Frame1, ui::arrayName("cmdNumber", 0), "0", {4260, 5190, 1215, 855}, 18);
  QPushButton* cmdBackSpace = keyButton(Frame1, "cmdBackSpace", "Backspace", {5580, 5190, 1215, 855}, 9.75);
  QPushButton* cmdCancel = keyButton(Frame1, "cmdCancel", "Cancel", {1410, 6360, 3285, 1215}, 15.75);
  QPushButton* cmdGo = keyButton(Frame1, "cmdGo", "GO", {4980, 6360, 3285, 1215}, 15.75);

  keypad::WireDigitsAndBackSpace(*this, cmdBackSpace,
                                 [this](const keypad::Change& change) { key(change); });
  // The load dialog refuses no second point: GO reads the number up to it.
  connect(cmdDecimal, &QPushButton::clicked, this, [this] { key([](std::string& t) { t += '.'; }); });
  connect(cmdGo, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
  // Neither sends nor stores anything, so the next Display brings back the stored lengths.
  connect(cmdCancel, &QPushButton::clicked, this, [this] { Hide(); });
}

void frmMainLoadEntry::Form_Load() {
  setTop(1);
  setLeft(1);
}

// Reads the stored lengths afresh on every showing, with "96" and "1" passed as the fallback
// texts.
void frmMainLoadEntry::Display() {
  Show();
  ZOrder();
  host().pumpEvents();
  const ui::MdiFrame& f = frame();
  sizeToFrame(f.Width(), f.Height());
  const LoadLengths stored(station_.services());
  txtStockLen->setText(QString::fromStdString(stored.KeypadText(kStockLenKey, "96")));
  txtTrim->setText(QString::fromStdString(stored.KeypadText(kTrimKey, "1")));
  // Centres the panel across the frame, using its width after the fit: 9405 in a frame of 12225
  // gives a left edge of 1410.
  ui::setLeftTw(Frame1, (f.Width() - ui::geometryTw(Frame1).width) / 2);
  // Set directly as well, because setFocus sends no FocusIn event when the field already has the
  // focus.
  activeField_ = 0;
  txtStockLen->setFocus();
  // With the old length selected, the first character typed on a keyboard replaces it.
  txtStockLen->selectAll();
}

void frmMainLoadEntry::key(const std::function<void(std::string&)>& change) {
  // The field is looked up at each press, so the same keys serve both fields.
  keypad::EditAtEnd(activeEdit(), change);
}

// Both texts are read once at the start, so the move and the stored lengths come from the same
// input.
void frmMainLoadEntry::cmdGo_Click() {
  const std::string stock = s(txtStockLen->text());
  const std::string trim = s(txtTrim->text());
  // An empty result means there is no move to send. The lengths are still stored and the dialog
  // still closes.
  if (auto target = presets::LoadMove(stock, trim, station_.plugs().offsets->ActiveOffset(),
                                      station_.services().units.UnitsFactor()))
    station_.plugs().drive->SendCommand(0, *target);
  const LoadLengths stored(station_.services());
  stored.SaveTyped(kStockLenKey, stock);
  stored.SaveTyped(kTrimKey, trim);
  Hide();
}

bool frmMainLoadEntry::eventFilter(QObject* watched, QEvent* event) {
  auto* e = qobject_cast<QLineEdit*>(watched);
  if (e && (e == txtStockLen || e == txtTrim)) {
    // Focus covers moving between the fields by keyboard, and the press covers a touch on a field
    // that already has the focus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
      activeField_ = e == txtStockLen ? 0 : 1;
    // A touch on a field clears it for a new value.
    if (event->type() == QEvent::MouseButtonRelease) {
      activeField_ = e == txtStockLen ? 0 : 1;
      // Only the release clears, so reaching a field by keyboard leaves its value in place.
      e->clear();
    }
  }
  // The event is passed on, so the field still does its own work, such as placing the caret.
  return ui::Screen::eventFilter(watched, event);
}

}  // namespace tsst
