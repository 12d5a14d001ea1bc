/*
 * Runs a parts editor in which screen keys, typed keys and clicks on the fields all change one
 * ManualPartKeys object, and showKeys then repaints the labels from it. Display chooses the list,
 * after which MakeConnection, GetParts and RefreshList run in that order, each using what the one
 * before left in PartsDB or PartsRS. A database error becomes a red notice and a null member, so
 * the grid still comes up with its titles. Between repaints a timer colours the active field's
 * bar.
 */
#include "cutlist_run/frm_manual_part_entry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "platform/db/database.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/grid.h"
#include "shell/api/shell_api.h"

namespace tsst::cutlist_run {

namespace {
// Colours hold red in the lowest byte and blue in the highest: 0x80FFFF is blue 128, green 255,
// red 255.
constexpr uint32_t kYellow = 0x00FFFF;       // RGB(255, 255, 0)
constexpr uint32_t kLightYellow = 0x80FFFF;  // RGB(255, 255, 128)
constexpr int kGridRows = 1000;              // the title row and 999 parts
// The columns read, and the grid's titles for them (the part's name shows as "DESC").
constexpr const char* kColumns[6] = {"AutoIDNum", "SEQ_NUM", "LENGTH", "ORIG_QTY", "QUANTITY", "PART"};
// Must keep the order of kColumns, since RefreshList uses one index for both. Column 0 is filled
// like the others but hidden.
constexpr const char* kTitles[6] = {"AutoIDNum", "SEQ_NUM", "LENGTH", "ORIG_QTY", "QUANTITY", "DESC"};

QString trimmed(const std::string& s) { return QString::fromStdString(s).trimmed(); }
}  // namespace

// The order matters: the controls first, then the event filters that cover them, and showKeys
// last, because it writes to the fields, bars and key buttons made here.
frmManualPartEntry::frmManualPartEntry(ui::MdiFrame& frame, Services& services, Notices& notices,
                                       Slot<ShellApi>& shell)
    : ui::Screen(frame, screen::frmManualPartEntry, {1, 1, 14160, 8640}),
      services_(services),
      notices_(notices),
      shell_(shell) {
  ui::setBackColor(this, ui::vbBlack);
  // The highlight bars first, so that the titles and fields stand on them.
  const char* borderNames[4] = {"lblFileNameBorder", "lblCutLengthBorder", "lblQtyBorder",
                                "lblDescBorder"};
  const char* fieldNames[4] = {"lblFileName", "lblCutLength", "lblQty", "lblDesc"};
  const char* titles[4] = {"FILENAME:", "LENGTH:", "QTY:", "DESC:"};
  for (int i = 0; i < 4; ++i) {
    // The file name stands at 840; the other three follow at 1680, 2400 and 3120.
    const double top = i == 0 ? 840 : 1680 + (i - 1) * 720.0;
    const double width = i == 0 ? 11640 : 5040;  // the file name is the widest, on its own line
    // The bar reaches 60 twips past the title and field on every side, which is the rim seen
    // around the active field.
    borders[i] = ui::addLabel(this, borderNames[i], "", {180, top - 60, width + 120, 600});
    lblTitles[i] = ui::addLabel(this, ui::arrayName("lblTitles", i), titles[i], {240, top, 1560, 480});
    // Taking 1620 off the width lets the field end where the row ends: 1860 + 10020 = 240 + 11640
    // for the file name.
    fields[i] = ui::addLabel(this, fieldNames[i], "", {1860, top, width - 1620, 480});
    for (QLabel* l : {lblTitles[i], fields[i]}) {
      ui::setFont(l, "Arial", l == fields[i] ? 14 : 11, true);
      ui::setBackColor(l, kFieldColour);
      l->installEventFilter(this);
    }
    ui::setForeColor(lblTitles[i], kYellow);
    ui::setForeColor(fields[i], ui::vbWhite);
  }
  // The named pointers share the array's labels. The index is the field number passed to keys_, so
  // the two orders have to match.
  lblFileName = fields[0];
  lblCutLength = fields[1];
  lblQty = fields[2];
  lblDesc = fields[3];
  Label3 = ui::addLabel(this, "Label3", "Create Manual Parts List", {180, 120, 11640, 600},
                        ui::Align::Centre);
  ui::setFont(Label3, "Arial", 18, true);
  ui::setForeColor(Label3, kYellow);
  ui::setBackColor(Label3, kFieldColour);
  lblErr = ui::addLabel(this, "lblErr", "", {180, 3720, 1560, 540});
  ui::setForeColor(lblErr, 0x8080FF);

  VSFlexGrid1 = ui::addGrid(this, "VSFlexGrid1", {7020, 1620, 6960, 2640});
  // Its own light cells, not the screen's black.
  ui::setBackColor(VSFlexGrid1, ui::vbWhite);
  ui::setForeColor(VSFlexGrid1, ui::vbBlack);
  cmdCancel = ui::addButton(this, "cmdCancel", "CANCEL", {12000, 120, 1980, 600});
  // Qt shows "&&" as one ampersand; a single one would turn the next character into a shortcut.
  cmdSave = ui::addButton(this, "cmdSave", "SAVE && OPEN FILE", {12000, 840, 1980, 600});
  cmdAddParts = ui::addButton(this, "cmdAddParts", "ADD THE PARTS -->", {1860, 3720, 5040, 540});
  cmdDeleteLine = ui::addButton(this, "cmdDeleteLine", "DELETE SELECTED LINE LINE", {12000, 4380, 1980, 600});
  cmdDeleteLine->hide();
  for (QPushButton* b : {cmdCancel, cmdSave, cmdAddParts, cmdDeleteLine}) {
    ui::setBackColor(b, kLightYellow);
    ui::setFont(b, "Arial", b == cmdSave ? 8 : 10, true);
  }
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

  // The touch keyboard: keys 615 by 585 twips on a 720 pitch, rows staggered.
  const auto& keyboard = ManualKeyboard();
  // No key has row -1, so the first key starts a row and sets x.
  int row = -1;
  double x = 0;
  for (size_t k = 0; k < keyboard.size(); ++k) {
    const ManualKey& key = keyboard[k];
    if (key.row != row) {
      row = key.row;
      // Row 0 starts at 360, rows 1 to 3 at 540, row 4 at 2400. The keys of a row must be
      // neighbours in the table, as each change of row starts again from the left.
      x = row == 4 ? 2400 : 360 + (row % 2) * 180.0 + (row == 2 ? 180 : 0);
    }
    const std::string caption = key.caption;
    const double width = caption == "SPACE BAR" ? 7515
                         : caption == "BACKSPACE" ? 1695
                         : caption.size() > 1 ? 975
                                              : 615;
    const QString name = key.index < 0 ? QString(key.name) : ui::arrayName(key.name, key.index);
    QPushButton* b = ui::addButton(this, name, key.caption, {x, 4440 + row * 720.0, width, 585});
    ui::setBackColor(b, caption == "BACKSPACE" ? kLightYellow : kYellow);
    ui::setFont(b, "Arial", caption.size() > 1 ? 9 : 14, true);
    // A press on a screen key must not take the keyboard focus.
    b->setFocusPolicy(Qt::NoFocus);
    // The lambda holds a reference to the table's entry, not a copy, so the table has to outlive
    // this screen.
    connect(b, &QPushButton::clicked, this, [this, &key] { keyClicked(key); });
    // keyButtons has a fixed size of 45: a longer keyboard table needs a larger array too.
    keyButtons[k] = b;
    // The gap of 105 makes the 720 pitch with a 615 key; wider keys push the rest of the row
    // along.
    x += width + 105;
  }
  // Key preview: every typed character goes to the active field, never to a control.
  installEventFilter(this);
  // Covers the widgets that exist now; one added later needs its own filter. The field labels get
  // theirs a second time, which Qt treats as a move, so no event arrives twice.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  addTimer("Timer1", Timer1);
  Timer1.setOnTick([this] { Timer1_Timer(); });
  Timer1.setEnabled(true);  // also while hidden
  resizer_ = std::make_unique<clsFormResize>();
  resizer_->setFormx(this);
  showKeys();
}

// Stopped first, so that no tick reaches the bars or keys_ while they are being destroyed.
frmManualPartEntry::~frmManualPartEntry() { Timer1.setEnabled(false); }

// Decides nothing itself: code that changes keys_ calls it afterwards, or the labels keep their
// old look.
void frmManualPartEntry::showKeys() {
  for (int i = 0; i < 4; ++i) {
    ui::setCaption(fields[i], QString::fromStdString(keys_.Text(i)));
    ui::setBackColor(fields[i], keys_.FieldColour(i));
    borders[i]->setVisible(keys_.BarShown(i));
    ui::setBackColor(borders[i], keys_.BarColour(i));
  }
  const auto& keyboard = ManualKeyboard();
  for (size_t k = 0; k < keyboard.size(); ++k)
    ui::setCaption(keyButtons[k], QString::fromStdString(ManualKeyCaption(keyboard[k], keys_.CapsOn())));
}

// The error text is cleared only when keys_ returns true for the key; otherwise it stays.
void frmManualPartEntry::SendAKey(char key) {
  if (keys_.SendAKey(key)) ui::setCaption(lblErr, "");
  showKeys();
}

void frmManualPartEntry::DeselectAll() {
  keys_.DeselectAll();
  showKeys();
}

// Compares the table's caption, not the one on the button, which showKeys may change with CAPS.
// TAB, CAPS and SHIFT leave the error text alone; the other keys send their character.
void frmManualPartEntry::keyClicked(const ManualKey& key) {
  const std::string caption = key.caption;
  if (caption == "TAB")
    keys_.Tab();
  else if (caption == "CAPS")
    keys_.ToggleCaps();
  else if (caption == "SHIFT")
    keys_.Shift();
  else
    keys_.SendAKey(key.sends) ? ui::setCaption(lblErr, "") : void();
  showKeys();
}

bool frmManualPartEntry::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const QString text = k->text();
    if (k->key() == Qt::Key_Backspace) {
      SendAKey(kBackSpaceKey);
      return true;
    }
    // Printable ASCII only, 32 to 126: "A" (65) is taken, Tab (9) and Enter (13) are not. Taking
    // the space here also keeps it from pressing a focused button.
    if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127) {
      SendAKey(static_cast<char>(text[0].unicode()));
      return true;
    }
    // Other keys go on to the watched control without passing through the base class's filter.
    return false;
  }
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < 4; ++i) {
      // Qt sends a plain press before the double click, so Select(i) has already run. A double
      // click on a title only selects.
      if (watched == fields[i] && event->type() == QEvent::MouseButtonDblClick) {
        keys_.SelectOverwrite(i);
        showKeys();
        return true;
      }
      if (watched == fields[i] || watched == lblTitles[i]) {
        keys_.Select(i);
        showKeys();
        return true;
      }
    }
  }
  return ui::Screen::eventFilter(watched, event);
}

void frmManualPartEntry::Timer1_Timer() {
  const int field = keys_.ActiveField();
  ui::setBackColor(borders[field], keys_.Pulse());
}

void frmManualPartEntry::Display(const std::string& file) {
  Show();
  ZOrder();
  // Lets the window appear before the list is read; waiting clicks and ticks may run in here too.
  QApplication::processEvents();
  sizeToFrame(frame().Width(), frame().Height());
  // The file name becomes the active field as a click on it makes it.
  keys_.Select(ManualPartKeys::FileName);
  // Has to be set before MakeConnection, which takes its path from it.
  ListPath = file;
  if (file == kNewManualList) {
    ui::setCaption(Label3, "Create Manual Parts List");
    keys_.SetText(ManualPartKeys::FileName, "");
  } else {
    ui::setCaption(Label3, "Edit Manual Parts List");
    keys_.SetText(ManualPartKeys::FileName, file);
  }
  showKeys();
  // A failed step does not stop the next one: each copes with a null member left by the one
  // before.
  MakeConnection();
  GetParts();
  RefreshList();
}

void frmManualPartEntry::MakeConnection() {
  // The recordset goes before the connection it was queried from.
  PartsRS.reset();
  PartsDB.reset();
  // Set before the attempt, so it names the path even when opening fails.
  connectedPath_ = ListPath == kNewManualList
                       ? services_.folders.DataFolder() + "\\QuickPartsTemplate.mdb"
                       : ListPath;
  try {
    // A copy in memory: the editor reads the list and can never write the file, the template
    // included.
    PartsDB = db::Connection::openCopy(connectedPath_);
  } catch (const vb::Error& e) {
    notices_.ShowRedMessage(e.report());
  }
}

void frmManualPartEntry::GetParts() {
  PartsRS.reset();
  try {
    // After a failed open this gives a second notice, and PartsRS stays null.
    if (!PartsDB) throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.", db::kErrSource);
    PartsRS = std::make_unique<db::Recordset>(db::Recordset::query(PartsDB, "SELECT * FROM tblParts"));
  } catch (const vb::Error& e) {
    notices_.ShowRedMessage(e.report());
  }
}

void frmManualPartEntry::RefreshList() {
  ui::Grid& g = *VSFlexGrid1;
  g.setRows(0);
  g.setFixedCols(0);
  g.setCols(6);
  // Room for 999 parts, more when the list is longer.
  const long parts = PartsRS ? PartsRS->recordCount() : 0;
  // No parts or 999 give 1000 rows; 1500 parts give 1501, the title row included.
  g.setRows(std::max<int>(kGridRows, static_cast<int>(parts) + 1));
  g.setFixedRows(1);
  for (int c = 0; c < 6; ++c) g.setTextMatrix(0, c, kTitles[c]);
  g.setColHidden(0, true);
  // The count test keeps moveFirst off an empty recordset.
  if (PartsRS && parts > 0) {
    db::Recordset& rs = *PartsRS;
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r)
      for (int c = 0; c < 6; ++c)
        // A column the list lacks shows empty.
        if (rs.hasField(kColumns[c])) g.setTextMatrix(r, c, trimmed(rs.text(kColumns[c])));
  }
  // Comes last because the widths follow the text now in the columns.
  g.AutoSize(0, 5);
}

void frmManualPartEntry::cmdCancel_Click() {
  Hide();
  shell_->ShowCutQueueScreen();
}

}  // namespace tsst::cutlist_run
