/*
 * Takes one batch part in three text boxes and saves it through the batch screen's files. A screen
 * key goes to SendAKey, which hands copies of the texts to keys_, writes the changed one back and
 * returns the focus; a physical keyboard types straight into the focused box. keys_.ActiveField
 * joins the two ways: eventFilter sets it as the focus moves, and the screen keys edit the box it
 * names. Saving checks the texts, writes the file, tells the batch screen and hides, and an error
 * at either step keeps the screen open.
 */
#include "work_orders/frm_part_entry.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/screen_names.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "work_orders/frm_batch_screen.h"

namespace tsst::work_orders {

namespace {

// Colours are in blue, green, red byte order: 0x000080 is a dark red and 0xC0FFFF a light yellow.
constexpr uint32_t kBand = 0x000080;
constexpr uint32_t kPaleYellow = 0xC0FFFF;

std::string s(const QString& t) { return t.toStdString(); }

}  // namespace

frmPartEntry::frmPartEntry(ui::MdiFrame& frame, frmBatchScreen& batch)
    : ui::Screen(frame, screen::frmPartEntry, {1, 1, 11910, 7770}), batch_(batch) {
  ui::setBackColor(this, ui::vbBlack);
  setCaptionText("Batch Part Entry Screen");
  build();
  cFormResize.setFormx(this);
}

void frmPartEntry::build() {
  QLabel* title = ui::addLabel(this, "Label3", "Batch Part Entry Screen", {60, 60, 11835, 375},
                               ui::Align::Centre);
  ui::setFont(title, "Arial", 12, true);
  ui::setForeColor(title, ui::vbYellow);
  ui::setBackColor(title, kBand);
  const char* names[] = {"txtPartNumber", "txtCutLength", "txtMillLength"};
  // The box order is fixed by index: 0 is partNo, 1 cutLength, 2 millLength. Edit, SendAKey and
  // cmdSave_Click rely on it. The third box is captioned Material Type but fills millLength.
  const char* captions[] = {"Part Number. (Filename)", "Cut Length", "Material Type"};
  for (int i = 0; i < 3; ++i) {
    const double top = 960 + 750.0 * i;
    QLabel* c = ui::addLabel(this, QString("Label%1").arg(i + 4), captions[i], {300, top, 4100, 510},
                             ui::Align::Right);
    ui::setFont(c, "Arial", 12, true);
    ui::setForeColor(c, ui::vbYellow);
    boxes_[static_cast<size_t>(i)] = ui::addTextBox(this, names[i], {}, {i == 0 ? 4500.0 : 4515.0, top, 4785, 510});
    QLineEdit* box = boxes_[static_cast<size_t>(i)];
    ui::setFont(box, "Arial", 14.25, true);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet("QLineEdit { color: black; background: white; }");
    box->installEventFilter(this);
  }
  lblErr = ui::addLabel(this, "lblErr", "", {9420, 960, 2415, 1575});
  ui::setFont(lblErr, "Arial", 11.25, true);
  ui::setForeColor(lblErr, ui::vbRed);
  lblErr->setWordWrap(true);

  auto key = [this](const char* name, const QString& caption, double left, double top, double width,
                    uint32_t back = ui::vbYellow) {
    QPushButton* b = ui::addButton(this, name, caption, {left, top, width, 585});
    ui::setFont(b, "Arial", 9.75, true);
    ui::setBackColor(b, back);
    // Without this a press would take the focus out of the text box being typed in.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  struct Key {
    const char* name;
    const char* caption;
    double width;
  };
  const double tops[] = {3450, 4170, 4890, 5610, 6330};
  const double lefts[] = {2074, 1504, 1864, 2104, 2621};
  const std::vector<std::vector<Key>> rows = {
      {{"Command39", "1", 615}, {"Command40", "2", 615}, {"Command41", "3", 615}, {"Command42", "4", 615},
       {"Command43", "5", 615}, {"Command44", "6", 615}, {"Command45", "7", 615}, {"Command46", "8", 615},
       {"Command47", "9", 615}, {"Command48", "0", 615}, {"Command9", "-", 615}, {"Command26", "BACKSPACE", 1095}},
      {{"Command12", "TAB", 705}, {"Command51", "q", 615}, {"Command2", "w", 615}, {"Command3", "e", 615},
       {"Command4", "r", 615}, {"Command5", "t", 615}, {"Command6", "y", 615}, {"Command7", "u", 615},
       {"Command8", "i", 615}, {"Command1", "o", 615}, {"Command10", "p", 615}},
      {{"Command14", "CAPS", 855}, {"Command15", "a", 615}, {"Command16", "s", 615}, {"Command17", "d", 615},
       {"Command18", "f", 615}, {"Command19", "g", 615}, {"Command20", "h", 615}, {"Command21", "j", 615},
       {"Command22", "k", 615}, {"Command23", "l", 615}},
      {{"Command27", "SHIFT", 975}, {"Command28", "z", 615}, {"Command29", "x", 615}, {"Command30", "c", 615},
       {"Command31", "v", 615}, {"Command32", "b", 615}, {"Command33", "n", 615}, {"Command34", "m", 615},
       {"Command36", ".", 615}, {"Command25", "SHIFT", 975}},
      {{"Command38", "SPACE BAR", 7515}}};
  // Counts letter keys in row order: 10, then 9, then 7, which fills the 26 places of letters_
  // exactly. Another letter key needs a larger array, or the index runs past its end.
  size_t letter = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    double left = lefts[r];
    for (const Key& k : rows[r]) {
      QPushButton* b = key(k.name, k.caption, left, tops[r], k.width);
      left += k.width + 105;
      // The caption decides what a key does, so renaming BACKSPACE, TAB, CAPS, SHIFT or SPACE BAR
      // here without the matching test below turns it into a key that sends its first character.
      const std::string c = k.caption;
      if (c == "BACKSPACE") {
        connect(b, &QPushButton::clicked, this, [this] { SendAKey(8); });
      } else if (c == "TAB") {
        connect(b, &QPushButton::clicked, this, [this] {
          keys_.Tab();
          focusActive();
        });
      } else if (c == "CAPS") {
        connect(b, &QPushButton::clicked, this, [this] {
          keys_.Caps();
          showCaps();
        });
      } else if (c == "SHIFT") {
        connect(b, &QPushButton::clicked, this, [this] { keys_.Shift(); });
      } else if (c == "SPACE BAR") {
        connect(b, &QPushButton::clicked, this, [this] { SendAKey(' '); });
      } else {
        const char ch = c[0];
        const bool isLetter = ch >= 'a' && ch <= 'z';
        if (isLetter) letters_[letter++] = b;
        // Letters go out in upper case; SendAKey lowers them unless SHIFT or CAPS is on.
        connect(b, &QPushButton::clicked, this,
                [this, ch, isLetter] { SendAKey(isLetter ? static_cast<char>(ch - 'a' + 'A') : ch); });
      }
    }
  }
  QPushButton* cmdSave = key("cmdSave", "Save", 10470, tops[3], 1095, kPaleYellow);
  QPushButton* cmdCancel = key("cmdCancel", "Cancel", 10470, tops[4], 1095, kPaleYellow);
  for (QPushButton* b : findChildren<QPushButton*>()) ui::fitCaption(b);
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { Hide(); });
}

void frmPartEntry::Form_Load() {
  setTop(1);
  setLeft(1);
}

bool frmPartEntry::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    for (int i = 0; i < 3; ++i)
      if (watched == boxes_[static_cast<size_t>(i)]) keys_.ActiveField = i;
  return ui::Screen::eventFilter(watched, event);
}

// Changes only the captions. The character a key sends was fixed when it was built, and keys_
// decides its case at the press.
void frmPartEntry::showCaps() {
  for (QPushButton* b : letters_) {
    const QString c = b->text();
    b->setText(keys_.CapsOn ? c.toUpper() : c.toLower());
  }
}

void frmPartEntry::focusActive() {
  QLineEdit* box = boxes_[static_cast<size_t>(keys_.ActiveField)];
  box->setFocus();
  box->setCursorPosition(static_cast<int>(box->text().size()));
  // Set again from the box itself, because focus events caused by setFocus can change the field
  // and may also not come at all, as when the box already has the focus.
  keys_.ActiveField = static_cast<int>(std::find(boxes_.begin(), boxes_.end(), box) - boxes_.begin());
}

// The texts go in before Display, which does not touch them; a plain Display therefore shows what
// the boxes held last.
void frmPartEntry::Edit(const BatchPart& part) {
  boxes_[0]->setText(QString::fromStdString(part.partNo));
  boxes_[1]->setText(QString::fromStdString(part.cutLength));
  boxes_[2]->setText(QString::fromStdString(part.millLength));
  Display();
}

void frmPartEntry::Display() {
  Show();
  ZOrder();
  host().pumpEvents();
  sizeToFrame(frame().Width(), frame().Height());
  // Set after the waiting events have run, since a FocusIn among them would name another field.
  // Typing then starts in the part number.
  keys_.ActiveField = 0;
  focusActive();
}

// keys_ works on copies of all three texts and returns false when the key is to have no effect;
// then boxes, focus and error text stay as they are.
void frmPartEntry::SendAKey(char key) {
  std::array<std::string, 3> texts{s(boxes_[0]->text()), s(boxes_[1]->text()), s(boxes_[2]->text())};
  // Noted before the call, so the text goes back to the box that was active at the press even if
  // keys_ changes its field; focusActive then follows the field keys_ names.
  const int field = keys_.ActiveField;
  if (!keys_.SendAKey(key, texts)) return;
  if (field >= 0 && field < 3) {
    boxes_[static_cast<size_t>(field)]->setText(QString::fromStdString(texts[static_cast<size_t>(field)]));
    focusActive();
  }
  lblErr->clear();
}

void frmPartEntry::cmdSave_Click() {
  const BatchPart part{s(boxes_[0]->text()), s(boxes_[1]->text()), s(boxes_[2]->text())};
  // Both steps answer with an empty string for success and a reason otherwise. The file is not
  // attempted for a part that fails the check, and PartSaved is told only after the file is saved.
  std::string why = CheckPartEntry(part);
  if (why.empty()) why = batch_.Files().Save(part);
  if (!why.empty()) {
    lblErr->setText(QString::fromStdString(why));
    return;
  }
  batch_.PartSaved();
  Hide();
}

}  // namespace tsst::work_orders
