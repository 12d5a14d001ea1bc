/*
 * Turns a touched picture into a move of the drive: the preset's formula is worked out from the X,
 * Y and Z texts and the active offset, and the result goes out as command 0. Display fills the
 * axis values from the registry and the page from the ini file; touches then run through
 * Image1_Click into ChangeSelectionAndCalculate. A touch disables the pictures until the
 * calculation, an on-target report or Timer1 enables them again. A visible Shape2 means the
 * selected picture has been dealt with, so a new axis value or a refused move hides it.
 */
#include "presets/frm_images.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "labels/api/printing_api.h"
#include "platform/host/termination.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"
#include "presets/api/offsets_api.h"
#include "presets/preset_look.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"

namespace tsst::presets {
namespace {
using look::button;
using look::flat;
using look::kBand;
using look::label;
using look::WaitCursor;
constexpr uint32_t kRed = 0x0000FF;    // RGB 255, 0, 0 as a VB colour
constexpr uint32_t kGreen = 0x00FF00;
// Preset keys are 16-bit: the last page whose twelve keys fit.
constexpr int kLastPage = (32767 - kPresetsPerPage + 1) / kPresetsPerPage;
constexpr char kSettings[] = "Settings";

QString q(const std::string& s) { return QString::fromStdString(s); }

struct Axis {
  char letter;
  const char* key;
  const char* fallback;
};
// The order matters: build() and Display() pair entries 0, 1 and 2 with Frame1 to Frame3 and lblX
// to lblZ by index.
constexpr Axis kAxes[] = {{'X', "LastX", "25.125"}, {'Y', "LastY", "15.75"}, {'Z', "LastZ", "1.25"}};
}  // namespace

frmImages::frmImages(ui::MdiFrame& frame, Services& services, const Calls& calls,
                     Notices& notices, const PositionTexts& positions, PresetsState& state)
    : ui::Screen(frame, screen::frmImages, {1, 1, 11910, 8370}),
      services_(services),
      calls_(calls),
      notices_(notices),
      state_(state) {
  ui::setBackColor(this, ui::vbBlack);
  setCaptionText("Auto Calc Screen");
  // The control pointers have no value until build() has run, so steps that touch a control must
  // come after it.
  build();
  cFormResize.setFormx(this);
  addTimer("Timer1", Timer1);
  Timer1.setEnabled(false);
  Timer1.setOnTick([this] {
    // The tick switches its own timer off, so one touch gives one wait of 4000 ms and not a
    // repeating tick.
    Timer1.setEnabled(false);
    enablePictures(true);
  });
  FollowPositionTexts(*this, positions);
}

frmImages::~frmImages() = default;

void frmImages::build() {
  Label3 = label(this, "Label3", "Auto Calc Screen", {45, 60, 11835, 435}, 14.25, ui::Align::Centre);
  ui::setBackColor(Label3, kBand);
  Label3->setFrameShape(QFrame::Box);
  Label1 = label(this, "Label1", "Part Length = XX.XXX", {120, 540, 4200, 420}, 12);
  lblPage = label(this, "lblPage", "Page Number", {4400, 540, 1800, 420}, 8.25);
  lblPos = label(this, "lblPos", "Current Pos: 888.888", {6300, 540, 3300, 420}, 12);
  lblSet = label(this, "lblSet", "Select a Preset to Modify.", {120, 540, 4200, 420}, 9.75);
  ui::setBackColor(lblSet, kRed);
  ui::setForeColor(lblSet, ui::vbWhite);
  lblSet->hide();
  Shape2 = ui::addShape(this, "Shape2", {120, 1080, 2200, 1650}, ui::vbYellow);
  Shape2->hide();
  for (int i = 0; i < kPresetsPerPage; ++i) {
    // Four pictures to a row: picture 5 is in column 1 (5 % 4) and row 1 (5 / 4), so left is 120 +
    // 2360 = 2480 and top is 1080 + 2160 = 3240.
    const double left = 120 + 2360.0 * (i % 4);
    const double top = 1080 + 2160.0 * (i / 4);
    Image1[i] = flat(this, ui::arrayName("Image1", i), "", {left + 60, top + 60, 2080, 1530});
    lblLabel[i] = label(this, ui::arrayName("lblLabel", i), "", {left, top + 1680, 2200, 420}, 9.75,
                        ui::Align::Centre);
    ui::setForeColor(lblLabel[i], ui::vbWhite);
    connect(Image1[i], &QPushButton::clicked, this, [this, i] { Image1_Click(i); });
  }
  QGroupBox** frames[] = {&Frame1, &Frame2, &Frame3};
  QPushButton** values[] = {&lblX, &lblY, &lblZ};
  for (int a = 0; a < 3; ++a) {
    const double top = 1080 + 900.0 * a;
    *frames[a] = ui::addFrame(this, QString("Frame%1").arg(a + 1), QString(kAxes[a].letter),
                              {9720, top, 2055, 840});
    ui::setForeColor(*frames[a], ui::vbYellow);
    *values[a] = button(*frames[a], QString("lbl") + kAxes[a].letter, "", {90, 270, 1875, 480});
    const Axis axis = kAxes[a];
    QPushButton* value = *values[a];
    connect(value, &QPushButton::clicked, this, [this, axis, value] { enterValue(axis.letter, value); });
  }
  cmdDefine = button(this, "cmdDefine", "Define", {9720, 3780, 2055, 540});
  ui::setBackColor(cmdDefine, ui::vbYellow);
  cmdPageDown = button(this, "cmdPageDown", "Page -", {9720, 4380, 1000, 540});
  cmdPageUp = button(this, "cmdPageUp", "Page +", {10775, 4380, 1000, 540});
  ui::fitCaption(cmdPageUp);  // the half-width button
  cmdMain = button(this, "cmdMain", "MAIN", {9720, 4980, 2055, 540});
  cmdPrint = button(this, "cmdPrint", "Print Dimension", {9720, 5580, 2055, 540});
  cmdPushout = button(this, "cmdPushout", "Move to Low Limit", {9720, 6180, 2055, 540});
  cmdUnload = button(this, "cmdUnload", "UNLOAD", {9720, 6780, 2055, 540});
  for (QPushButton* b : {cmdPrint, cmdPushout}) ui::setFont(b, "Arial", 9, true);
  Shape1 = ui::addShape(this, "Shape1", {9720, 7440, 420, 420}, kRed);
  lblLamp = label(this, "lblLamp", "OFF Target", {10200, 7440, 1575, 420}, 9.75);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, kPresetsPerPage - 1);
  ProgressBar1->setTextVisible(false);
  ui::setGeometryTw(ProgressBar1, {120, 7560, 9400, 255});
  ProgressBar1->hide();

  connect(cmdDefine, &QPushButton::clicked, this, [this] { cmdDefine_Click(); });
  connect(cmdPageDown, &QPushButton::clicked, this, [this] { page(-1); });
  connect(cmdPageUp, &QPushButton::clicked, this, [this] { page(+1); });
  connect(cmdMain, &QPushButton::clicked, this, [this] {
    Shape2->hide();
    Hide();
    calls_.shell->DisplayScreen(screen::frmMain);
  });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdPushout, &QPushButton::clicked, this, [this] { calls_.drive->MoveToLowLimit(); });
  connect(cmdUnload, &QPushButton::clicked, this, [this] {
    send(9, "1");
    send(24, "1");
  });
}

AutoCalcIni frmImages::ini() const { return AutoCalcIni(services_.folders.AutoCalcIniPath()); }

void frmImages::Display() {
  if (calls_.cancelAllRuns) calls_.cancelAllRuns();
  // Asked after the runs are cancelled and before Show(), so a program on its way out does not
  // bring up another screen.
  if (programEnding()) return;
  Show();
  ZOrder();
  host().pumpEvents();
  placeInFrame(frame().Width(), frame().Height());
  Shape2->hide();
  {
    WaitCursor wait;
    host().pumpEvents();
    const AutoCalcIni file = ini();
    QGroupBox* frames[] = {Frame1, Frame2, Frame3};
    QPushButton* values[] = {lblX, lblY, lblZ};
    for (int a = 0; a < 3; ++a) {
      // A label absent from the file comes back as the axis letter and is written there as the
      // default.
      frames[a]->setTitle(q(file.AxisLabel(kAxes[a].letter)));
      values[a]->setText(q(GetSetting(services_.folders.RegistryAppName(), kSettings, kAxes[a].key,
                                      kAxes[a].fallback)));
    }
    ShowAutoPresets();
  }
  // MAIN is disabled in define mode, and a disabled button cannot take the focus.
  if (cmdMain->isEnabled()) cmdMain->setFocus();
  enablePictures(true);
  cmdPrint->setEnabled(calls_.printing->CurrentPrinterState() == 1 &&
                       calls_.printing->LabelPrintingEnabled());
}

void frmImages::ShowAutoPresets() {
  WaitCursor wait;
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  lblPage->setText(q(PageNumberCaption(page_)));
  host().pumpEvents();
  const AutoCalcIni file = ini();
  for (int i = 0; i < kPresetsPerPage; ++i) {
    ProgressBar1->setValue(i);
    // Keys run on across pages: page 1, picture 0 is preset 12.
    const FormulaPreset preset = file.Preset(FormulaPresetKey(page_, i));
    QPushButton* picture = Image1[i];
    // A missing or broken picture shows the blank one (LoadPresetPicture's fallback).
    const LoadedPicture loaded =
        LoadPresetPicture(preset.image.empty() ? BlankPicturePath() : preset.image, picture->size());
    // With no image at all the icon is emptied, so the picture of the page before does not stay
    // beside the new label.
    picture->setIcon(loaded.image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(loaded.image)));
    picture->setIconSize(picture->size());
    lblLabel[i]->setText(q(preset.label));
  }
  ProgressBar1->hide();
}

void frmImages::page(int step) {
  // Pages run from 0 to 2729, as (32767 - 12 + 1) / 12 rounds down; a step past either end loads
  // the same page again.
  page_ = std::clamp(page_ + step, 0, kLastPage);
  // An index means a picture on one page, so it is dropped with the page; at -1 no touch counts as
  // a repeat.
  state_.SelectedPictureIndex = -1;
  ShowAutoPresets();
}

void frmImages::cmdDefine_Click() {
  if (!ini().AllowEdit()) return;
  state_.DefineMode = state_.DefineMode == 0 ? -1 : 0;
  const bool define = state_.DefineMode != 0;
  const uint32_t back = define ? kRed : ui::vbBlack;
  ui::setBackColor(this, back);
  for (QLabel* l : lblLabel) ui::setBackColor(l, back);
  // Leaving and paging are closed in define mode, so DEFINE has to be pressed again first.
  for (QWidget* w : std::initializer_list<QWidget*>{cmdMain, cmdPageUp, cmdPageDown}) w->setEnabled(!define);
  for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame3}) w->setVisible(!define);
  lblSet->setVisible(define);
  // lblSet lies on the same spot as Label1 and has to be on top to be read.
  if (define) lblSet->raise();
}

void frmImages::Image1_Click(int i) {
  if (state_.DefineMode != 0) {
    state_.SelectedPictureIndex = i;
    if (editorDisplay_) editorDisplay_();
    return;
  }
  // That selection has been computed and sent already.
  if (i == state_.SelectedPictureIndex && !Shape2->isHidden()) return;
  state_.SelectedPictureIndex = i;
  // Both steps come before the calculation: a fast drive can report on target before the send
  // returns, and disabling the pictures after that report would undo what it had just freed.
  enablePictures(false);
  Timer1.setEnabled(true);
  ChangeSelectionAndCalculate();
}

void frmImages::ChangeSelectionAndCalculate() {
  const int i = state_.SelectedPictureIndex;
  if (i < 0 || i >= kPresetsPerPage) return;
  ui::setGeometryTw(Shape2, ui::geometryTw(Image1[i]));
  Shape2->show();
  Shape2->stackUnder(Image1[i]);
  const FormulaPreset preset = ini().Preset(FormulaPresetKey(page_, i));
  // vb::Val reads the number at the start of the text. With X at 25.125 and an offset of 1.5, the
  // formula X*2 sends a move to 50.25 + 1.5 = 51.75.
  const Calculation c = Calculate(preset.formula, vb::Val(lblX->text().toStdString()),
                                  vb::Val(lblY->text().toStdString()),
                                  vb::Val(lblZ->text().toStdString()),
                                  calls_.offsets->ActiveOffset(), services_.units.UnitsFactor());
  Label1->setText(q(c.lengthText));
  // A negative length or a failed formula starts no move, so no arrival would free the pictures;
  // they are freed here.
  if (c.enablePictures) enablePictures(true);
  if (c.failed) {
    // Touching the picture again tries again (after the formula or a value is mended).
    Shape2->hide();
    notices_.QueueMessage(kFormulaErrorMessage);
    return;
  }
  // A move the drive did not take (held by the E-stop, a stop not homed) is no selection sent:
  // touching the picture again sends it then.
  if (!c.moveText.empty() && !send(0, c.moveText)) Shape2->hide();
}

void frmImages::enterValue(char axis, QPushButton* value) {
  EntryRequest request;
  request.prompt = std::string("Enter a new value for ") + axis;
  const EntryAnswer answer = calls_.shell->Entry(request);
  // A cancelled or ended entry keeps the old value; below, a result of -2 is taken as 0.
  if (answer.ended || answer.result == -1) return;
  const std::string text = AxisValueText(answer.result == -2 ? 0 : answer.result);
  value->setText(q(text));
  // Saved as the text shown, for example 10.000 after an entry of 10, and read back by the next
  // Display().
  for (const Axis& a : kAxes)
    if (a.letter == axis) SaveSetting(services_.folders.RegistryAppName(), kSettings, a.key, text);
  // The former result no longer fits the new value, so the same picture may calculate again.
  Shape2->hide();
}

void frmImages::FollowOnTarget(bool on, const QString& lampText) {
  if (!isLoaded()) return;
  lblLamp->setText(lampText);
  ui::setBackColor(Shape1, on ? kGreen : kRed);
  // A hidden screen gets the lamp only. The wait is stopped as well, so that its tick cannot free
  // the pictures in the middle of the next touch's move.
  if (on && Visible()) {
    Timer1.setEnabled(false);
    enablePictures(true);
  }
}

void frmImages::enablePictures(bool on) {
  for (QPushButton* p : Image1) p->setEnabled(on);
}

bool frmImages::send(long command, std::string value) {
  return calls_.drive->SendCommand(command, value);
}

// Prints where the drive is now, not the length calculated: counts divided by the units factor.
// With a factor of 1000, 50250 counts give 50.250. A factor of 0 cannot divide and stops before
// the first line. The font is set ahead of the text, and PrinterEndDoc closes the document after
// it.
void frmImages::cmdPrint_Click() {
  PrintingApi& printer = *calls_.printing;
  const double factor = services_.units.UnitsFactor();
  if (factor == 0) return;
  printer.PrinterFontSize(printer.PaperFontSize());
  for (long i = 0; i < printer.PaperBlankLines(); ++i) printer.PrinterPrint("");
  printer.PrinterPrint(printer.PaperMarginSpaces() +
                       vb::Format(calls_.drive->CurrentPositionCounts() / factor, "###0.000"));
  printer.PrinterEndDoc();
}

}  // namespace tsst::presets
