/*
 * Runs the editor that fills in one entry of Offsets.ini: a preset, the picture for NONE or a
 * page's name, depending on the mode passed to Display. The on-screen keys do not touch the boxes
 * directly: a press goes to keys_, which answers with a KeyAction, and apply carries that out on
 * the box it names. Display stores the mode in entryMode_, and cmdSave_Click later reads it to
 * pick what to write, so Display has to run before a save. Both Save and Cancel end by calling the
 * Offsets Screen's cmdDefine_Click, which takes that screen out of define mode, and then hide the
 * editor.
 */
#include "presets/frm_offsets_entry.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <filesystem>
#include <tuple>
#include <vector>

#include "config/screen_names.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/picture.h"
#include "presets/frm_new_offsets.h"
#include "presets/preset_look.h"

namespace tsst::presets {
namespace {
using look::button;
using look::kBand;
using look::label;
constexpr uint32_t kKeyFace = 0x00FFFF;  // yellow
constexpr double kKeyHeight = 585;
constexpr double kGap = 105;
// Row tops are 720 apart, so keys 585 high leave 135 between rows. buildKeys indexes this array by
// row, so it needs one entry for each row in its table.
constexpr double kRowTop[] = {3450, 4170, 4890, 5610, 6330};

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

// The explicit length 3 keeps the NUL in the search set; without it the set would end at the NUL
// and a text holding one would pass.
bool holdsLineBreak(const std::string& text) {
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

}  // namespace

frmOffsetsEntry::frmOffsetsEntry(ui::MdiFrame& frame, frmNewOffsets& offsets)
    : ui::Screen(frame, screen::frmOffsetsEntry, {1, 1, 11910, 7770}), offsets_(offsets) {
  ui::setBackColor(this, ui::vbBlack);
  setCaptionText("Formula Demo");
  build();
  // Handed over after build(), when the controls already exist.
  cFormResize.setFormx(this);
}

frmOffsetsEntry::~frmOffsetsEntry() = default;

void frmOffsetsEntry::build() {
  QLabel* title = label(this, "Label3", "Offsets Entry Screen", {45, 60, 11835, 435}, 14.25);
  title->setAlignment(Qt::AlignCenter);
  ui::setBackColor(title, kBand);
  title->setFrameShape(QFrame::Box);
  Label1 = label(this, "Label1", "Offset Number: 1", {893, 600, 7000, 900}, 12);
  Label1->setWordWrap(true);
  Label2 = label(this, "Label2", "Offset Distance:", {893, 1650, 2400, 450}, 12);
  txtOffset = ui::addTextBox(this, "txtOffset", "", {3400, 1620, 4500, 500});
  ui::setFont(txtOffset, "Arial", 14.25, true);
  Label4 = label(this, "Label4", "Label:", {893, 2400, 2400, 450}, 12);
  Text1 = ui::addTextBox(this, ui::arrayName("Text1", 0), "", {3400, 2370, 4500, 500});
  ui::setFont(Text1, "Arial", 14.25, true);
  for (QLineEdit* box : {txtOffset, Text1}) {
    ui::setBackColor(box, ui::vbWhite);
    ui::setForeColor(box, ui::vbBlack);
  }
  Image1 = ui::addLabel(this, "Image1", "", {8400, 600, 2400, 1800});
  ui::setBackColor(Image1, ui::vbBlack);
  Label5 = label(this, "Label5", "Image Path", {8100, 2450, 3700, 900}, 8.25);
  Label5->setWordWrap(true);
  Command9 = button(this, "Command9", "Browse for Image", {9950, 4890, 1850, 585});
  ui::setFontSize(Command9, 8.25);
  cmdSave = button(this, "cmdSave", "Save", {9950, 5610, 1850, 585});
  cmdCancel = button(this, "cmdCancel", "Cancel", {9950, 6330, 1850, 585});
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
  // The filter lets a box the operator clicks become the one the on-screen keys type into; see
  // eventFilter.
  for (QLineEdit* box : {txtOffset, Text1}) box->installEventFilter(this);
  buildKeys();
}

// Also enters the key in keyButtons_, which key(), EnableButtons and DisableButtons work from.
// Browse, Save and Cancel are not made here, so they stay usable when the keyboard is switched
// off.
QPushButton* frmOffsetsEntry::addKey(const QString& name, const QString& caption, double left,
                                     double top, double width) {
  QPushButton* b = ui::addButton(this, name, caption, {left, top, width, kKeyHeight});
  ui::setBackColor(b, kKeyFace);
  ui::setFont(b, "Arial", 12, false);
  // A touched key leaves the focus in the box the keys address.
  b->setFocusPolicy(Qt::NoFocus);
  keyButtons_[name] = b;
  return b;
}

void frmOffsetsEntry::buildKeys() {
  // Each row left to right: name, caption, width; a key's place follows its neighbour's.
  struct Row {
    double left;
    std::vector<std::tuple<const char*, const char*, double>> keys;
  };
  // The caption decides the wiring: a single character is typed by its key, while a longer caption
  // needs its own connect by name after the loop.
  const Row rows[] = {
      {1463, {{"Command39", "1", 615}, {"Command40", "2", 615}, {"Command41", "3", 615},
              {"Command42", "4", 615}, {"Command43", "5", 615}, {"Command44", "6", 615},
              {"Command45", "7", 615}, {"Command46", "8", 615}, {"Command47", "9", 615},
              {"Command48", "0", 615}, {"Command49", "-", 615}, {"Command26", "Backspace", 1095}}},
      {893, {{"Command12", "TAB", 705}, {"Command51", "q", 615}, {"Command2", "w", 615},
             {"Command3", "e", 615}, {"Command4", "r", 615}, {"Command5", "t", 615},
             {"Command6", "y", 615}, {"Command7", "u", 615}, {"Command8", "i", 615},
             {"Command1", "o", 615}, {"Command10", "p", 615}}},
      {1253, {{"Command14", "CAPS", 855}, {"Command15", "a", 615}, {"Command16", "s", 615},
              {"Command17", "d", 615}, {"Command18", "f", 615}, {"Command19", "g", 615},
              {"Command20", "h", 615}, {"Command21", "j", 615}, {"Command22", "k", 615},
              {"Command23", "l", 615}}},
      {1493, {{"Command27", "SHIFT", 975}, {"Command28", "z", 615}, {"Command29", "x", 615},
              {"Command30", "c", 615}, {"Command31", "v", 615}, {"Command32", "b", 615},
              {"Command33", "n", 615}, {"Command34", "m", 615}, {"Command36", ".", 615},
              {"Command25", "SHIFT", 975}}},
      {2183, {{"Command38", "SPACE BAR", 7515}}},
  };
  for (int r = 0; r < 5; ++r) {
    double left = rows[r].left;
    for (const auto& [name, caption, width] : rows[r].keys) {
      QPushButton* b = addKey(name, caption, left, kRowTop[r], width);
      // In the first row "1" starts at 1463, so "2" starts at 1463 + 615 + 105 = 2183.
      left += width + kGap;
      const std::string c = caption;
      if (c.size() == 1 && c[0] >= 'a' && c[0] <= 'z') {
        const char letter = c[0];
        // Filed under the lower-case letter, which stays the key's identity when showCaptions
        // changes the text on the button.
        letters_[letter] = b;
        connect(b, &QPushButton::clicked, this, [this, letter] {
          apply(keys_.Letter(letter));
          showCaptions();  // a shifted letter puts the captions back in lower case
        });
      } else if (c.size() == 1) {
        const char ch = c[0];
        ui::setFont(b, "Arial", 12, ch == '-' || ch == '.');
        connect(b, &QPushButton::clicked, this, [this, ch] { apply(keys_.Character(ch)); });
      }
    }
  }
  // key() returns nullptr for a name it does not know and the result is used unchecked here, so
  // these names must match the table above.
  ui::setFontSize(key("Command26"), 8.25);
  connect(key("Command26"), &QPushButton::clicked, this, [this] { apply(keys_.Backspace()); });
  connect(key("Command38"), &QPushButton::clicked, this, [this] { apply(keys_.SpaceBar()); });
  connect(key("Command12"), &QPushButton::clicked, this, [this] { focusBox(keys_.Tab()); });
  connect(key("Command14"), &QPushButton::clicked, this, [this] {
    keys_.Caps();
    showCaptions();
  });
  connect(key("Command27"), &QPushButton::clicked, this, [this] {
    keys_.LeftShift();
    showCaptions();
  });
  connect(key("Command25"), &QPushButton::clicked, this, [this] { keys_.RightShift(); });
}

QPushButton* frmOffsetsEntry::key(const QString& name) const {
  auto it = keyButtons_.find(name);
  return it == keyButtons_.end() ? nullptr : it->second;
}

void frmOffsetsEntry::ShowUpper() {
  keys_.captionsUpper = true;
  showCaptions();
}

void frmOffsetsEntry::ShowLower() {
  keys_.captionsUpper = false;
  showCaptions();
}

// Redraws the letter keys from keys_.captionsUpper. Call it after a change to that flag, as the
// buttons do not follow it by themselves.
void frmOffsetsEntry::showCaptions() {
  for (const auto& [letter, b] : letters_) {
    const QChar c(letter);
    b->setText(keys_.captionsUpper ? c.toUpper() : c);
  }
}

void frmOffsetsEntry::EnableButtons() {
  for (const auto& [name, b] : keyButtons_) b->setEnabled(true);
}

void frmOffsetsEntry::DisableButtons() {
  for (const auto& [name, b] : keyButtons_) b->setEnabled(false);
}

// Records which box has the focus, so that the next key goes there. The event is still passed on,
// because the box needs it for its own focus handling.
bool frmOffsetsEntry::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == Text1) keys_.LabelHasFocus = 1;
    if (watched == txtOffset) keys_.LabelHasFocus = 0;
  }
  return ui::Screen::eventFilter(watched, event);
}

void frmOffsetsEntry::focusBox(EditorBox box) {
  if (box == EditorBox::None) return;
  QLineEdit* edit = box == EditorBox::Label ? Text1 : txtOffset;
  edit->setCursorPosition(edit->text().size());
  edit->setFocus();
  // The box's own focus event says the same; set here too for a window not yet active.
  keys_.LabelHasFocus = box == EditorBox::Label ? 1 : 0;
}

// Works on the whole text and always at its end, wherever the caret stands: Backspace turns "12.5"
// into "12.", and on an empty box it changes nothing. focusBox then puts the caret back at the end
// and keeps the focus in that box.
void frmOffsetsEntry::apply(const KeyAction& action) {
  if (action.box == EditorBox::None) return;
  QLineEdit* edit = action.box == EditorBox::Label ? Text1 : txtOffset;
  QString text = edit->text();
  if (action.backspace)
    text.chop(1);
  else
    text += q(action.append);
  edit->setText(text);
  focusBox(action.box);
}

// The path is shown even if no image could be loaded. Label5 is what Save writes, so a stored path
// survives a save while its file cannot be read.
void frmOffsetsEntry::loadPicture(const std::string& stored) {
  const LoadedPicture loaded = LoadPresetPicture(stored, Image1->size());
  if (loaded.image.isNull())
    Image1->clear();
  else
    Image1->setPixmap(QPixmap::fromImage(loaded.image));
  Label5->setText(q(fs::stationPath(stored)));
}

// Mode 0 edits the selected preset, -1 the picture for NONE, and other values the page's name. The
// preset number comes from the page and the selected picture: index 1 on the first page is preset
// 2.
void frmOffsetsEntry::Display(int mode) {
  Show();
  ZOrder();
  host().pumpEvents();
  placeInFrame(frame().Width(), frame().Height());
  entryMode_ = mode;
  // The picture, offset and label all come from this one read of the file.
  const OffsetsIni::Snapshot file = offsets_.ini().read();
  const bool preset = mode == 0;
  const bool zero = mode == -1;
  const int k = PresetNumber(offsets_.OffsetsPage(), offsets_.state().SelectedPictureIndex);
  if (zero)
    Label1->setText("Offset = NONE\nPress 'Browse for Image' to set a new image for the Zero Offset.");
  else if (preset)
    Label1->setText("Offset Preset Number: " + QString::number(k));
  else
    Label1->setText("Page Name = " + offsets_.PageNameShown());
  Label2->setVisible(preset);
  txtOffset->setVisible(preset);
  Label4->setVisible(!zero);
  Text1->setVisible(!zero);
  Image1->setVisible(preset || zero);
  Command9->setVisible(preset || zero);
  key("Command12")->setVisible(preset);
  // NONE has a picture but no text, so there is nothing for the keys to type into.
  zero ? DisableButtons() : EnableButtons();
  if (zero) {
    loadPicture(file.ZeroImage());
  } else if (preset) {
    const PresetEntry entry = file.Preset(k);
    loadPicture(entry.image);
    txtOffset->setText(q(entry.offset));
    Text1->setText(q(entry.label));
    focusBox(EditorBox::Offset);
  } else {
    // The present name is shown in Label1 and the box starts empty, so typing replaces the name
    // and does not add to it.
    Text1->clear();
    focusBox(EditorBox::Label);
  }
}

// The label is checked except for NONE, and the offset just for a preset, because a hidden box may
// still hold text from an earlier opening that this save does not write. A refused save leaves the
// editor open with its text and the file untouched.
void frmOffsetsEntry::cmdSave_Click() {
  const std::string picture = s(Label5->text());
  const std::string label = s(Text1->text());
  const std::string offset = s(txtOffset->text());
  // A line break would end the key's line in Offsets.ini and start keys of its own.
  if (holdsLineBreak(picture) || (entryMode_ != -1 && holdsLineBreak(label)) ||
      (entryMode_ == 0 && holdsLineBreak(offset))) {
    MsgBox("The text cannot be saved: it holds a line break.", MsgButtons::OK, std::nullopt, MsgIcon::Exclamation);
    return;
  }
  const OffsetsIni ini = offsets_.ini();
  if (entryMode_ == -1)
    ini.WriteZeroImage(picture);
  else if (entryMode_ == 0)
    ini.WritePreset(PresetNumber(offsets_.OffsetsPage(), offsets_.state().SelectedPictureIndex),
                    {picture, label, offset});
  else
    ini.WritePageName(offsets_.OffsetsPage(), label);
  // The file is written by now, so the reload shows the new entry. The next call toggles define
  // mode and must run once for each closing: a second call would switch the mode on again.
  offsets_.ShowOffsets();
  offsets_.cmdDefine_Click();
  Hide();
}

// Leaves the file alone. A picture browsed but not saved is lost, since the next Display for a
// preset or NONE loads the stored one again.
void frmOffsetsEntry::cmdCancel_Click() {
  offsets_.cmdDefine_Click();
  Hide();
}

// Tries the picture before changing the preview or the path. A cancelled dialog changes nothing,
// while a file that cannot be shown still sets the folder the next dialog starts from.
void frmOffsetsEntry::Command9_Click() {
  const std::optional<std::string> chosen = OpenFileDialog(
      {"Pictures (*.bmp;*.ico;*.jpg)|*.bmp;*.ico;*.jpg", "Select a File to Open.", lastFolder_});
  if (!chosen || chosen->empty()) return;
  lastFolder_ = std::filesystem::path(*chosen).parent_path().string();
  const QImage image = ui::ReadPictureAt(fs::mapPathOrInvalid(*chosen).string(), Image1->size());
  if (image.isNull()) {
    // The preview and the path stay as they were, so Save keeps the picture shown.
    MsgBox("The file chosen cannot be shown as a picture.", MsgButtons::OK, std::nullopt, MsgIcon::Exclamation);
    return;
  }
  Image1->setPixmap(QPixmap::fromImage(image));
  // This sets just the label; the path reaches Offsets.ini when Save reads it from there.
  Label5->setText(q(fs::stationPath(*chosen)));
}

}  // namespace tsst::presets
