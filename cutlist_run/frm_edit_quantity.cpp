/*
 * Lets the operator restore, multiply or set part quantities from a keypad. The buttons only feed
 * entry_, which holds the chosen option, the typed text and the rule for the next key; the widgets
 * are redrawn from it after each press. Nothing reaches the run until APPLY, which turns the entry
 * into one action: refused, all quantities, or the selected line. Display must open each showing,
 * because it puts the dialog back on the first option.
 */
#include "cutlist_run/frm_edit_quantity.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::cutlist_run {

namespace {
constexpr uint32_t kDarkGreen = 0x004000;
// The low byte is red, as in Visual Basic colours, so 0x8080FF is a light red and not a blue.
constexpr uint32_t kLightRed = 0x8080FF;
}  // namespace

frmEditQuantity::frmEditQuantity(ui::MdiFrame& frame, CutListRun& run)
    : ui::Screen(frame, screen::frmEditQuantity, {1, 1, 11400, 7200}), run_(run) {
  ui::setBackColor(this, ui::vbBlack);
  const char* options[] = {"Restore Quantities back to original value.",
                           "Restore Quantities, apply multiplier for entire list.",
                           "Change Quantity for selected line only."};
  for (int i = 0; i < 3; ++i) {
    Option1[i] = ui::addOption(this, ui::arrayName("Option1", i), options[i],
                               {240, 600.0 + i * 1080, 5520, 840});
    ui::setFont(Option1[i], "Arial", 9, true);
    ui::setForeColor(Option1[i], ui::vbWhite);
    ui::setBackColor(Option1[i], kDarkGreen);
    connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  // setChecked does not emit clicked, so Option1_Click does not run here, where the labels and the
  // text box it uses have not been created yet.
  Option1[0]->setChecked(true);
  lblMessage = ui::addLabel(this, "lblMessage", "", {240, 120, 10900, 420});
  ui::setFont(lblMessage, "Arial", 12, true);
  ui::setForeColor(lblMessage, kLightRed);
  lblEdit = ui::addLabel(this, "lblEdit", "", {240, 4080, 2400, 480});
  ui::setFont(lblEdit, "Arial", 14, true);
  ui::setForeColor(lblEdit, ui::vbWhite);
  txtEdit = ui::addTextBox(this, "txtEdit", "1", {2760, 4020, 2400, 600});
  ui::setFont(txtEdit, "Arial", 18, true);
  txtEdit->setAlignment(Qt::AlignCenter);
  ui::setBackColor(txtEdit, ui::vbWhite);
  ui::setForeColor(txtEdit, ui::vbBlack);
  // Typed on the keypad only, so that the replace-on-first-key rule holds for every key.
  txtEdit->setReadOnly(true);
  lblEdit->hide();
  txtEdit->hide();

  // The keypad: 7 8 9 / 4 5 6 / 1 2 3 / 0 . BackSpace.
  const double left = 6000, top = 600, w = 1560, h = 1080, gap = 120;
  auto at = [&](int col, int row, double width = 1560) {
    return ui::TwRect{left + col * (w + gap), top + row * (h + gap), width, h};
  };
  for (int d = 0; d <= 9; ++d) {
    // Digits 1 to 9 fill the rows from the bottom up: 7 gives column 6 % 3 = 0 and row 2 - 6 / 3 =
    // 0, the top left; 3 gives column 2, row 2. 0 sits alone in the row below.
    const ui::TwRect r = d == 0 ? at(0, 3) : at((d - 1) % 3, 2 - (d - 1) / 3);
    cmdNumber[d] = ui::addButton(this, ui::arrayName("cmdNumber", d), QString::number(d), r);
    ui::setFont(cmdNumber[d], "Arial", 18, true);
    connect(cmdNumber[d], &QPushButton::clicked, this, [this, d] { cmdNumber_Click(d); });
  }
  Command4 = ui::addButton(this, "Command4", ".", at(1, 3));
  ui::setFont(Command4, "Arial", 18, true);
  // Quantities and multipliers are whole numbers, so the point keeps its place on the keypad but
  // cannot be pressed.
  Command4->setEnabled(false);
  cmdBackSpace = ui::addButton(this, "cmdBackSpace", "BackSpace", at(2, 3));
  ui::setFont(cmdBackSpace, "Arial", 11, true);
  connect(cmdBackSpace, &QPushButton::clicked, this, [this] { cmdBackSpace_Click(); });
  cmdCancel = ui::addButton(this, "cmdCancel", "CANCEL", {240, 5520, 2640, 960});
  cmdApply = ui::addButton(this, "cmdApply", "APPLY", {3000, 5520, 2640, 960});
  for (QPushButton* b : {cmdCancel, cmdApply}) ui::setFont(b, "Arial", 14, true);
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
  // A stray Esc must never restore the whole list: it cancels. APPLY is pressed on purpose.
  setKeyActions({}, [this] { cmdCancel_Click(); });

  resizer_ = std::make_unique<clsFormResize>();
  resizer_->setFormx(this);
}

frmEditQuantity::~frmEditQuantity() = default;

void frmEditQuantity::Display(long selectedRow) {
  Show();
  ZOrder();
  QApplication::processEvents();
  sizeToFrame(frame().Width(), frame().Height());
  Option1[0]->setFocus();
  Option1[0]->setChecked(true);
  // Called directly because checking the button from code emits no clicked. Without it the entry
  // and colours of the previous showing would remain.
  Option1_Click(0);
  // Row 0 means no line is selected, and then there is nothing for the third option to change.
  Option1[2]->setEnabled(selectedRow > 0);
}

void frmEditQuantity::setMessage(const char* text) { ui::setCaption(lblMessage, text); }

void frmEditQuantity::Option1_Click(int index) {
  for (int i = 0; i < 3; ++i) ui::setBackColor(Option1[i], i == index ? kDarkGreen : ui::vbBlack);
  // The choice goes first: the caption, the text and whether an entry is shown are all read from
  // entry_ below.
  entry_.Choose(index);
  ui::setCaption(lblEdit, QString::fromStdString(entry_.Caption()));
  showEntry();
  lblEdit->setVisible(entry_.EntryShown());
  txtEdit->setVisible(entry_.EntryShown());
  if (entry_.EntryShown()) {
    txtEdit->setFocus();
    txtEdit->selectAll();
  } else {
    cmdApply->setFocus();
  }
}

// The selection mirrors the rule in entry_: selected text is what the next key replaces, while a
// cursor at the end means the key is appended. After choosing the multiplier, "1" is selected; 3
// replaces it and 0 then makes "30".
void frmEditQuantity::showEntry() {
  txtEdit->setText(QString::fromStdString(entry_.Text()));
  if (entry_.ReplaceOnNextKey())
    txtEdit->selectAll();
  else
    txtEdit->setCursorPosition(static_cast<int>(txtEdit->text().size()));
}

void frmEditQuantity::cmdNumber_Click(int index) {
  // No limit is checked while typing; a number that is too large is refused only at APPLY.
  entry_.Digit(index);
  showEntry();
}

void frmEditQuantity::cmdBackSpace_Click() {
  entry_.BackSpace();
  showEntry();
}

void frmEditQuantity::cmdApply_Click() {
  const QuantityEntry::Action action = entry_.Apply();
  if (action.kind == QuantityEntry::Action::Refused) {
    // Nothing changes; the dialog stays for a smaller number.
    ui::setCaption(lblMessage, kEditQuantityTooLarge);
    return;
  }
  Hide();
  // Both list-wide options arrive here, the plain restore as a multiplier of 1.
  if (action.kind == QuantityEntry::Action::AllQuantities)
    run_.SetAllRemQty(action.value);
  else
    run_.SetLineQty(action.value);
}

}  // namespace tsst::cutlist_run
