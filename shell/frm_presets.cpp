/*
 * Builds a preset page and turns its buttons into drive moves, preset edits, page changes and
 * printed tickets. The constructor creates the controls, then ties the position text, language,
 * offset choice and lamp to the station, so later changes arrive without a call to Display.
 * Display cancels running work, shows the page and refreshes its captions from the preset tables.
 * A press on the grid then either moves the stop or, in set mode, goes through entry, save, reload
 * and redraw before set mode ends.
 */
#include "shell/frm_presets.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/host/termination.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"
#include "shell/frm_entry.h"
#include "shell/frm_main.h"
#include "shell/parent_form.h"
#include "shell/preset_rules.h"
#include "config/ui/follow_offset.h"
#include "config/screen_names.h"
#include "shell/follow.h"
#include "shell/station.h"
#include "vadadevoru/drive_link.h"

namespace tsst {

namespace {

// Colour values hold blue, green and red from the high byte down, so 0x00FFFF is yellow and
// 0x0000FF is full red, not blue.
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kSetModeBack = 0x0000FF;

QString q(const std::string& s) { return QString::fromStdString(s); }

// A pt of 0 leaves the font as addButton made it, and bold then has no effect; the 56 preset
// buttons are made this way.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    const ui::TwRect& r, uint32_t back, double pt, bool bold = false) {
  QPushButton* b = ui::addButton(parent, name, caption, r);
  ui::setBackColor(b, back);
  if (pt > 0) ui::setFont(b, "Arial", pt, bold);
  return b;
}

}  // namespace

frmPresets::frmPresets(Station& station, int page)
    : ui::Screen(station.parentForm(), QString::fromStdString(screen::PresetPage(page)),
                 {1, 1, 11910, 7770}),
      station_(station),
      page_(page) {
  ui::setBackColor(this, ui::vbBlack);
  // Esc leaves for the main screen.
  setKeyActions({}, [this] { Command2_Click(); });
  // The controls must exist before the calls below: cmdOffset and Image1 are handed over as
  // pointers and stay null until build has run.
  build();
  cFormResize.setFormx(this);
  // The page is the context object, so the connection ends with it. A report that comes before
  // Form_Load is dropped by showOnTarget.
  connect(&station_.drive(), &DriveLink::onTargetChanged, this, [this](bool on) { showOnTarget(on); });
  FollowPositionTexts(*this, station_.shellState().positionTexts());
  FollowLanguage(*this, station_.shellState(), station_.settings());
  FollowOffsetChoice(station_.plugs().offsets, cmdOffset, Image1);
}

void frmPresets::build() {
  Label3 = ui::addLabel(this, "Label3", "Page " + QString::number(page_), {45, 60, 11835, 435},
                        ui::Align::Centre);
  ui::setBackColor(Label3, 0x000040);  // a dark red band
  ui::setForeColor(Label3, kYellow);
  ui::setFont(Label3, "Arial", 14.25);
  Label3->setFrameShape(QFrame::Box);

  // Wide enough for the Spanish caption and a four-digit position; the language buttons follow.
  lblPos = ui::addLabel(this, "lblPos", "Current Pos: 888.888", {120, 120, 3600, 315});
  ui::setBackColor(lblPos, ui::vbBlack);
  ui::setForeColor(lblPos, kYellow);
  ui::setFont(lblPos, "Arial Narrow", 12);
  // The language pictures: English and Spanish.
  const char* flags[] = {"EN", "ES"};
  for (int i = 0; i < 2; ++i) {
    QPushButton* b = button(this, ui::arrayName("imgLang", i), flags[i],
                            {3780 + 540.0 * i, 0, 480, 480}, 0xC0C0C0, 8, true);
    connect(b, &QPushButton::clicked, this, [this, i] {
      if (i == 0)
        station_.SetEnglish();
      else
        station_.SetSpanish();
    });
  }
  cmdPrint = button(this, "cmdPrint", "Print Dimension", {7560, 120, 1785, 315}, kYellow, 8.25, true);
  lblLamp = ui::addLabel(this, "lblLamp", "OFF Target", {7860, 120, 3435, 315}, ui::Align::Right);
  ui::setBackColor(lblLamp, ui::vbBlack);
  ui::setForeColor(lblLamp, kYellow);
  ui::setFont(lblLamp, "Arial", 12);
  Shape1 = ui::addShape(this, "Shape1", {11340, 120, 375, 315}, ui::vbRed);
  // The print button sits on the lamp label's band, in front of it.
  cmdPrint->raise();

  // Seven rows of eight, filled left to right: button 13 is row 1, column 5, so it stands at left
  // 6120, top 1920. The last column ends at 9615, just short of the side buttons at 9720. The
  // captions are placeholders until Display writes the stored ones.
  for (int k = 0; k < 56; ++k) {
    const int r = k / 8, c = k % 8;
    Command1[k] = button(this, ui::arrayName("Command1", k), q(presets::ButtonCaption("", "")),
                         {120 + 1200.0 * c, 960 + 960.0 * r, 1095, 855}, kYellow, 0);
    connect(Command1[k], &QPushButton::clicked, this, [this, k] { Command1_Click(k); });
  }
  Command2 = button(this, "Command2", "Main Screen", {9720, 540, 2055, 555}, kGreen, 14.25);
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  // cmdPage[0] stays null, so the index is the page number. The page's own button is disabled and
  // gets no handler.
  for (int m = 1; m <= 4; ++m) {
    cmdPage[m] = button(this, "cmdPage" + QString::number(m), QString::number(m),
                        {9720, 1140 + 600.0 * (m - 1), 2055, 555}, kGreen, 14.25);
    if (m == page_)
      cmdPage[m]->setEnabled(false);
    else
      connect(cmdPage[m], &QPushButton::clicked, this, [this, m] { cmdPage_Click(m); });
  }
  Image1 = ui::addLabel(this, "Image1", "", {9720, 3600, 2055, 1575});
  cmdOffset = button(this, "cmdOffset", "Offset=NONE", {9720, 5220, 2055, 555}, kGreen, 8.25);
  // The plug is looked up at the press, not captured when the page is built.
  connect(cmdOffset, &QPushButton::clicked, this, [this] { station_.plugs().offsets->Display(); });
  Command7 = button(this, "Command7", "SET A PRESET", {9720, 5820, 2055, 555}, kGreen, 8.25);
  connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
  cmdUnload = button(this, "cmdUnload", "Unload", {9720, 6420, 2055, 555}, kGreen, 14.25);
  connect(cmdUnload, &QPushButton::clicked, this,
          [this] { station_.plugs().drive->SendCommand(9, "1"); });
  cmdPushout = button(this, "cmdPushout", "Move to Low Limit", {9720, 7020, 2055, 555}, kGreen, 8.25);
  connect(cmdPushout, &QPushButton::clicked, this, [this] { station_.plugs().drive->MoveToLowLimit(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  // The title band lies beneath everything else.
  Label3->lower();
}

void frmPresets::Form_Load() {
  // From now on the drive's reports write this page's lamp.
  PresetsFormLoaded = true;
  setTop(1);
  setLeft(1);
}

void frmPresets::Display() {
  station_.hooks().cancelAllRuns();
  // Tested after the cancel and before Show, so a program on its way out does not bring up another
  // page.
  if (programEnding()) return;
  Show();
  ZOrder();
  host().pumpEvents();
  const ui::MdiFrame& f = frame();
  sizeToFrame(f.Width(), f.Height());
  // Names and presets are read afresh at each showing, because an edit made on another page
  // changes the same tables.
  const PresetTables& t = station_.presets();
  ui::setCaption(Label3, q(t.PresetPageName[page_]));
  for (int m = 1; m <= 4; ++m) ui::setCaption(cmdPage[m], q(t.PresetPageName[m]));
  writeButtonCaptions();
  PrintingApi& printer = *station_.plugs().printing;
  // A ticket needs both printer state 1 and label printing switched on. The test is made here, at
  // display time, and not again at the press.
  cmdPrint->setEnabled(printer.CurrentPrinterState() == 1 && printer.LabelPrintingEnabled());
}

// The tables count buttons from 1 and the array from 0: Command1[0] shows entry 1 and Command1[55]
// entry 56. Command1_Click uses the same shift, and the two must agree or a button would move to
// another one's position.
void frmPresets::writeButtonCaptions() {
  const PresetTables& t = station_.presets();
  for (int k = 0; k < 56; ++k)
    ui::setCaption(Command1[k],
                   q(presets::ButtonCaption(t.PresetLabels[page_][k + 1], t.PresetPositions[page_][k + 1])));
}

void frmPresets::Command1_Click(int k) {
  PresetTables& t = station_.presets();
  if (!t.PresetSetMode) {
    // When PresetMove yields no target, the press sends nothing.
    if (auto target = presets::PresetMove(t.PresetPositions[page_][k + 1],
                                          station_.plugs().offsets->ActiveOffset(),
                                          station_.services().units.UnitsFactor()))
      station_.plugs().drive->SendCommand(0, *target);
    return;
  }
  EntryRequest ask;
  ask.prompt = "Please enter the actual Position for the button.";
  ask.labelField = true;
  const EntryAnswer answer = station_.Entry(ask);
  // The program ended under it: the preset, its file and the set mode stay as they were.
  if (answer.ended) return;
  // The order matters: the answer enters the tables first, SavePresets writes those tables out,
  // and the reload then reads them back. Saving before ApplyEntry would write the old preset, and
  // the reload would bring it back over the new one.
  presets::ApplyEntry(t, page_, k, answer.result, answer.label);
  // The stored page names go back to the file, whichever pages were shown in this run.
  SavePresets(station_.services().folders, t, t.PresetPageName);
  station_.hooks().loadPresets();
  // Redrawn after the reload, so the buttons show what was read back and not merely what was
  // typed.
  writeButtonCaptions();
  endSetMode();
}

void frmPresets::endSetMode() {
  // Undoes the three changes made by Command7_Click: background, caption and flag. The caption is
  // picked by language here because the set-mode prompt has overwritten it.
  ui::setBackColor(this, ui::vbBlack);
  ui::setCaption(Command7, station_.shellState().english().get() ? "Set a Preset"
                                                                  : "Conjunto A Pre Escojido");
  station_.presets().PresetSetMode = false;
}

void frmPresets::Command7_Click() {
  PresetTables& t = station_.presets();
  // A second press while set mode is on leaves it without touching a preset.
  if (t.PresetSetMode) {
    endSetMode();
    return;
  }
  ui::setBackColor(this, kSetModeBack);
  ui::setCaption(Command7, "Select a Button to Set");
  t.PresetSetMode = true;
}

void frmPresets::cmdPage_Click(int page) {
  // The new page number is recorded before DisplayScreen runs, so code reached during the display
  // already finds it.
  station_.CurrentPresetPage = page;
  Hide();
  station_.DisplayScreen(screen::PresetPage(page));
}

void frmPresets::Command2_Click() {
  Hide();
  station_.main().Display();
}

void frmPresets::cmdPrint_Click() {
  PrintingApi& printer = *station_.plugs().printing;
  // Font first, then the blank lines that push the text down the paper, then margin and number on
  // one line; PrinterEndDoc closes the job.
  printer.PrinterFontSize(printer.PaperFontSize());
  printer.PrinterFontName(printer.PaperFontName());
  for (long i = 0; i < printer.PaperBlankLines(); ++i) printer.PrinterPrint("");
  // The stop's place as the drive has it, in display units, without the offset.
  const double uf = station_.services().units.UnitsFactor();
  // A zero units factor prints an empty number instead of dividing by it. Otherwise 1250 counts at
  // a factor of 100 print as 12.500.
  const std::string text =
      uf != 0 ? vb::Format(station_.plugs().drive->CurrentPositionCounts() / uf, "###0.000") : "";
  printer.PrinterPrint(printer.PaperMarginSpaces() + text);
  printer.PrinterEndDoc();
}

void frmPresets::showOnTarget(bool on) {
  // Before Form_Load the lamp keeps the OFF Target text and red shape given by build.
  if (!PresetsFormLoaded) return;
  ui::setCaption(lblLamp, OnTargetLampCaption(on, station_.shellState().english().get(), false));
  ui::setBackColor(Shape1, on ? ui::vbGreen : ui::vbRed);
}

}  // namespace tsst
