/*
 * Lays out the formula preset editor and carries one preset from AutoCalc.ini into its boxes and
 * back. On-screen keys go through keys_, whose answer apply writes at the end of one box; typed or
 * pasted text lands in the formula box first and is then filtered against formulaBefore_. Label5
 * is more than a display: it holds the picture's path that Save writes. Display has to come before
 * Save, as it fills the boxes for the preset picked on the Auto Calc screen. Cancel and a Save
 * that goes through both hand back through that screen's cmdDefine_Click.
 */
#include "presets/frm_calc_entry.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <vector>

#include "config/screen_names.h"
#include "config/services.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/picture.h"
#include "presets/auto_calc_ini.h"
#include "presets/formula.h"
#include "presets/frm_images.h"
#include "presets/preset_look.h"
#include "presets/presets_state.h"

namespace tsst::presets {
namespace {
using look::button;
using look::kBand;
using look::label;
// VB keeps red in the lowest byte and blue in the highest of the three, the reverse of the usual
// RRGGBB. In 0x80FFFF the 0x80 is therefore blue 128.
constexpr uint32_t kYellow = 0x00FFFF;       // RGB 255, 255, 0 as a VB colour
constexpr uint32_t kDarkYellow = 0x00C0C0;   // RGB 192, 192, 0
constexpr uint32_t kLightYellow = 0x80FFFF;  // RGB 255, 255, 128
constexpr double kKeyHeight = 585;
// The rows stand 720 twips apart, which leaves 135 between keys of height 585. The side column
// shares these tops: Backspace uses the first, then Browse, Save and Cancel the next three.
constexpr double kRowTop[] = {3450, 4170, 4890, 5610, 6330};
constexpr double kSideLeft = 10350;
constexpr double kBackspaceWidth = 1095;
// The editor's own buttons below Backspace, as wide as the screen leaves them.
constexpr double kSideWidth = 1455;

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

// The length 3 keeps the NUL in the search set; built from the literal alone, the string would end
// before it and a NUL in the text would go unnoticed.
bool holdsLineBreak(const std::string& text) {
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

}  // namespace

frmCalcEntry::frmCalcEntry(ui::MdiFrame& frame, Services& services,
                           std::function<frmImages*()> images)
    : ui::Screen(frame, screen::frmCalcEntry, {1, 1, 11910, 7770}),
      services_(services),
      images_(std::move(images)) {
  ui::setBackColor(this, ui::vbBlack);
  setCaptionText("Formula Demo");
  build();
  cFormResize.setFormx(this);
}

frmCalcEntry::~frmCalcEntry() = default;

void frmCalcEntry::build() {
  QLabel* title = label(this, "Label3", "Auto Calc Entry Screen", {45, 60, 11835, 435}, 14.25,
                        ui::Align::Centre);
  ui::setBackColor(title, kBand);
  title->setFrameShape(QFrame::Box);
  Label1 = label(this, "Label1", "Auto Calc Preset Number: 1", {720, 600, 7000, 450}, 12);
  label(this, "Label2", "Formula:", {720, 1260, 1300, 450}, 12);
  txtExpression = ui::addTextBox(this, "txtExpression", "", {2100, 1230, 5600, 500});
  QLabel* hint = label(this, "Label6",
                       "NOTE: When enteing a decimal number less than one, preceed it with a zero.",
                       {2100, 1760, 5600, 420}, 8.25);
  hint->setWordWrap(true);
  label(this, "Label7", "Example: .75 should be 0.75", {2100, 2180, 5600, 300}, 8.25);
  label(this, "Label4", "Label:", {720, 2640, 1300, 450}, 12);
  Text1 = ui::addTextBox(this, ui::arrayName("Text1", 0), "", {2100, 2610, 5600, 500});
  // Both boxes report to eventFilter, which is how a touch or click into a box changes where the
  // on-screen keys type.
  for (QLineEdit* box : {txtExpression, Text1}) {
    ui::setFont(box, "Arial", 14.25, true);
    ui::setBackColor(box, ui::vbWhite);
    ui::setForeColor(box, ui::vbBlack);
    box->installEventFilter(this);
  }
  Image1 = ui::addLabel(this, "Image1", "", {8400, 600, 2400, 1800});
  ui::setBackColor(Image1, ui::vbBlack);
  Image1->setScaledContents(true);
  Label5 = label(this, "Label5", "", {7900, 2450, 3900, 900}, 8.25);
  Label5->setWordWrap(true);
  Command9 = button(this, "Command9", "Browse for Image", {kSideLeft, kRowTop[1], kSideWidth, kKeyHeight});
  cmdSave = button(this, "cmdSave", "Save", {kSideLeft, kRowTop[2], kSideWidth, kKeyHeight});
  cmdCancel = button(this, "cmdCancel", "Cancel", {kSideLeft, kRowTop[3], kSideWidth, kKeyHeight});
  for (QPushButton* b : {Command9, cmdSave, cmdCancel}) {
    ui::setBackColor(b, kLightYellow);
    ui::setFont(b, "Arial", b == Command9 ? 8.25 : 12, true);
  }
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
  // Typed, pasted or dropped text passes the key filter on its way into the formula box.
  connect(txtExpression, &QLineEdit::textEdited, this, [this](const QString& t) { filterFormulaEdit(t); });
  // The box's own text, not the signal's: a filtered edit sets it again inside its signal.
  connect(txtExpression, &QLineEdit::textChanged, this, [this] { formulaBefore_ = txtExpression->text(); });
  buildKeys();
}

QPushButton* frmCalcEntry::addKey(const QString& name, const QString& caption, double left,
                                  double top, double width, uint32_t face) {
  QPushButton* b = ui::addButton(this, name, caption, {left, top, width, kKeyHeight});
  ui::setBackColor(b, face);
  ui::setFont(b, "Arial", 12, true);
  // A touched key leaves the focus in the box the keys address.
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoDefault(false);
  // Registered by control name for key(). Browse, Save and Cancel are not made here, so
  // key("Command9") answers null.
  keyButtons_[name] = b;
  return b;
}

void frmCalcEntry::buildKeys() {
  struct Key {
    const char* name;
    const char* caption;
    double left;
  };
  // The character keys of each row (615 twips wide), then the editing keys.
  const std::vector<std::vector<Key>> rows = {
      {{"Command39", "1", 1290}, {"Command40", "2", 2010}, {"Command41", "3", 2730},
       {"Command42", "4", 3450}, {"Command43", "5", 4170}, {"Command44", "6", 4890},
       {"Command45", "7", 5610}, {"Command46", "8", 6330}, {"Command47", "9", 7050},
       {"Command48", "0", 7770}, {"Command11", "(", 8910}, {"Command50", ")", 9630}},
      {{"Command51", "q", 1530}, {"Command2", "w", 2250}, {"Command3", "e", 2970},
       {"Command4", "r", 3690}, {"Command5", "t", 4410}, {"Command6", "y", 5130},
       {"Command7", "u", 5850}, {"Command8", "i", 6570}, {"Command1", "o", 7290},
       {"Command10", "p", 8010}, {"Command13", "+", 8910}, {"Command49", "-", 9630}},
      {{"Command15", "a", 2040}, {"Command16", "s", 2760}, {"Command17", "d", 3480},
       {"Command18", "f", 4200}, {"Command19", "g", 4920}, {"Command20", "h", 5640},
       {"Command21", "j", 6360}, {"Command22", "k", 7080}, {"Command23", "l", 7800},
       {"Command37", "/", 8910}, {"Command24", "*", 9630}},
      {{"Command28", "z", 2400}, {"Command29", "x", 3120}, {"Command30", "c", 3840},
       {"Command31", "v", 4560}, {"Command32", "b", 5280}, {"Command33", "n", 6000},
       {"Command34", "m", 6720}, {"Command54", ",", 7440}, {"Command36", ".", 8160},
       {"Command52", "<", 8910}, {"Command35", ">", 9630}},
      {{"Command53", "=", 9630}},
  };
  for (size_t r = 0; r < rows.size(); ++r) {
    for (const Key& k : rows[r]) {
      // The caption is also the character the key types. It is captured by value, so when CAPS
      // changes the caption to "A" the key still passes 'a', the lower-case letter that Letter
      // expects.
      const char c = k.caption[0];
      const bool letter = c >= 'a' && c <= 'z';
      const bool operatorKey = std::string("()+-*/<>=").find(c) != std::string::npos;
      // The "=" key stands a little higher than the space bar beside it.
      const double top = c == '=' ? 6300 : kRowTop[r];
      QPushButton* b = addKey(k.name, k.caption, k.left, top, 615, operatorKey ? kDarkYellow : kYellow);
      if (letter) {
        // Only letter keys are kept here, so showCaptions leaves digits, symbols and the editing
        // keys alone.
        letters_[c] = b;
        connect(b, &QPushButton::clicked, this, [this, c] { apply(keys_.Letter(c)); });
      } else {
        connect(b, &QPushButton::clicked, this, [this, c] { apply(keys_.Symbol(c)); });
      }
    }
  }
  QPushButton* backspace = addKey("Command26", "Backspace", kSideLeft, kRowTop[0], kBackspaceWidth, kLightYellow);
  ui::setFontSize(backspace, 9.75);
  connect(backspace, &QPushButton::clicked, this, [this] { apply(keys_.Backspace()); });
  connect(addKey("Command12", "TAB", 720, kRowTop[1], 705, kYellow), &QPushButton::clicked, this,
          [this] { focusBox(keys_.Tab()); });
  // CAPS has to redraw the letter keys after the toggle because they show its state; SHIFT, below,
  // changes no caption.
  connect(addKey("Command14", "CAPS", 1080, kRowTop[2], 855, kYellow), &QPushButton::clicked, this, [this] {
    keys_.Caps();
    showCaptions();
  });
  connect(addKey("Command27", "SHIFT", 1320, kRowTop[3], 975, kYellow), &QPushButton::clicked, this,
          [this] { keys_.Shift(); });
  connect(addKey("Command38", "SPACE BAR", 2010, kRowTop[4], 5835, kYellow), &QPushButton::clicked, this,
          [this] { apply(keys_.SpaceBar()); });
}

QPushButton* frmCalcEntry::key(const QString& name) const {
  auto it = keyButtons_.find(name);
  return it == keyButtons_.end() ? nullptr : it->second;
}

void frmCalcEntry::showCaptions() {
  for (const auto& [letter, b] : letters_) {
    const QChar c(letter);
    b->setText(keys_.CapsOn ? c.toUpper() : c);
  }
}

// Only gaining focus counts: when Save or Browse takes the focus, the box used last stays the one
// the keys address. The event is passed on, so the box still handles its own focus.
bool frmCalcEntry::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == Text1) keys_.LabelHasFocus = 1;
    if (watched == txtExpression) keys_.LabelHasFocus = 0;
  }
  return ui::Screen::eventFilter(watched, event);
}

// The box already holds the edit when this runs, while formulaBefore_ still has the text before
// it. With "x*2" from the file and an x typed at the end, "x*2x" becomes "x*2X": the first x was
// there before and stays.
void frmCalcEntry::filterFormulaEdit(const QString& edited) {
  const FilteredEdit f = FilterFormulaInsertion(formulaBefore_.toStdU16String(), edited.toStdU16String(),
                                                txtExpression->cursorPosition());
  const QString filtered = QString::fromStdU16String(f.text);
  // An edit that needs no change must not be set again, since setText clears the undo history and
  // sends the caret to the end.
  if (filtered == edited) return;
  txtExpression->setText(filtered);
  txtExpression->setCursorPosition(f.caret);
}

void frmCalcEntry::focusBox(CalcBox box) {
  if (box == CalcBox::None) return;
  QLineEdit* edit = box == CalcBox::Label ? Text1 : txtExpression;
  edit->setCursorPosition(edit->text().size());
  edit->setFocus();
  // The box's own focus event says the same; set here too for a window not yet active.
  keys_.LabelHasFocus = box == CalcBox::Label ? 1 : 0;
}

// setText does not emit textEdited, so what a key types skips the filter; keys_ has already
// decided what the formula box takes. textChanged still fires and keeps formulaBefore_ up to date.
void frmCalcEntry::apply(const CalcKeyAction& action) {
  if (action.box == CalcBox::None) return;
  QLineEdit* edit = action.box == CalcBox::Label ? Text1 : txtExpression;
  if (action.box == CalcBox::Formula) focusBox(action.box);
  QString text = edit->text();
  if (action.backspace)
    text.chop(1);
  else
    text += q(action.append);
  edit->setText(text);
  focusBox(action.box);
}

// AutoCalcPage 1 with picture 1 gives 1 * 12 + 1 = 13, shown to the operator as 14. Without the
// Auto Calc screen the answer is 0, which is also the first preset's key, so callers check for the
// screen themselves.
int frmCalcEntry::PresetKey() const {
  const frmImages* images = images_ ? images_() : nullptr;
  if (!images) return 0;
  return FormulaPresetKey(images->AutoCalcPage(), images->state().SelectedPictureIndex);
}

// The order matters: the screen is shown and placed first, because the caption fitting and the
// picture loading below use the size the controls have by then.
void frmCalcEntry::Display() {
  Show();
  ZOrder();
  host().pumpEvents();
  placeInFrame(frame().Width(), frame().Height());
  // The longest captions kept whole at the size the screen now has.
  for (QWidget* w : {static_cast<QWidget*>(Command9), static_cast<QWidget*>(key("Command26"))}) ui::fitCaption(w);
  frmImages* images = images_ ? images_() : nullptr;
  if (!images) return;
  const int k = PresetKey();
  Label1->setText("Auto Calc Preset Number: " + QString::number(k + 1));
  const FormulaPreset preset = images->ini().Preset(k);
  // A stored picture that cannot be shown keeps its path, so Save writes it back.
  const LoadedPicture loaded =
      LoadPresetPicture(preset.image.empty() ? BlankPicturePath() : preset.image, Image1->size());
  if (loaded.image.isNull())
    Image1->clear();
  else
    Image1->setPixmap(QPixmap::fromImage(loaded.image));
  Label5->setText(q(fs::stationPath(preset.image)));
  // Set by program, the stored formula is not filtered, so a lower-case x from the file stays
  // until someone edits it. This also sets formulaBefore_ for the first edit.
  txtExpression->setText(q(preset.formula));
  Text1->setText(q(preset.label));
  focusBox(CalcBox::Formula);
}

// Each refusal returns before anything is written and before cmdDefine_Click, so the editor stays
// open with its texts and define mode stays on.
void frmCalcEntry::cmdSave_Click() {
  frmImages* images = images_ ? images_() : nullptr;
  if (!images) return;
  const FormulaPreset preset{s(Label5->text()), s(txtExpression->text()), s(Text1->text())};
  // Only what does not parse is refused: a formula that fails at some values (a division by
  // X-2) is handled where it is used.
  if (!FormulaParses(preset.formula)) {
    services_.WriteLog("frmCalcEntry: Error in formula");
    MsgBox(kFormulaErrorMessage, MsgButtons::OK);
    return;
  }
  // A line break would end the key's line in AutoCalc.ini and start keys of its own; checked
  // before any of the three keys is written.
  if (holdsLineBreak(preset.image) || holdsLineBreak(preset.label)) {
    MsgBox("The text cannot be saved: it holds a line break.", MsgButtons::OK, std::nullopt, MsgIcon::Exclamation);
    return;
  }
  // The key is worked out from the Auto Calc screen's current page and selection, so the preset is
  // written before that screen is refreshed and leaves define mode.
  images->ini().WritePreset(PresetKey(), preset);
  images->ShowAutoPresets();
  images->Shape2->hide();
  images->cmdDefine_Click();
  Hide();
}

// Nothing needs undoing: edits live only in the controls, and the next Display loads them afresh
// from the file.
void frmCalcEntry::cmdCancel_Click() {
  if (frmImages* images = images_ ? images_() : nullptr) images->cmdDefine_Click();
  Hide();
}

void frmCalcEntry::Command9_Click() {
  const std::optional<std::string> chosen =
      OpenFileDialog({"Pictures (*.bmp;*.ico;*.jpg)|*.bmp;*.ico;*.jpg", "Select a File to Open.", ""});
  if (!chosen || chosen->empty()) return;
  // The picture is decoded before the preview or path is touched, so the two change together or
  // not at all. The file itself is written only by Save.
  const QImage image = ui::ReadPictureAt(fs::mapPathOrInvalid(*chosen).string(), Image1->size());
  if (image.isNull()) {
    // The preview and the path stay as they were, so Save keeps the picture shown.
    MsgBox("The file chosen cannot be shown as a picture.", MsgButtons::OK, std::nullopt, MsgIcon::Exclamation);
    return;
  }
  Image1->setPixmap(QPixmap::fromImage(image));
  Label5->setText(q(fs::stationPath(*chosen)));
}

}  // namespace tsst::presets
