/*
 * Builds the Software Options screen and carries its six ticks between the check boxes and the
 * options string. Display reads the string in force through calls_ and sets the boxes from it.
 * Done reads the boxes back, merges them into the string in force, writes the result to the
 * registry, hands it to the running program and returns to the setup screen. The position in
 * chkOption is what ties a box to its tick, its caption and its line in the help picture.
 * Callbacks that are not set are skipped, so the screen works without them.
 */
#include "setup/frm_options.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "config/data_folders.h"
#include "config/screen_names.h"
#include "platform/registry/registry.h"
#include "platform/ui/fonts.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

namespace tsst::setup {

namespace {
// The ticks in the order of the string's characters 2 to 7.
constexpr const char* kOptionCaptions[kScreenOptionCount] = {
    "Auto Calc Screen", "Work Order Screen", "Auto Pusher Screen",
    "Batch Screen",     "Cutqueue Screen",   "Presets Screen"};
// Same index as kOptionCaptions: an entry moved in one table must move in the other, or the help
// picture explains the wrong tick.
constexpr const char* kOptionMeanings[kScreenOptionCount] = {
    "AUTO CALC SCREEN: the formula presets on pictures",
    "WORK ORDER SCREEN: a list of lengths cut in order",
    "AUTO PUSHER SCREEN: bar programs run by the pusher",
    "BATCH SCREEN: stored batch parts run by the pusher",
    "CUTQUEUE SCREEN: the automatic cut-list run",
    "PRESETS SCREEN: the four pages of preset lengths"};
}  // namespace

frmOptions::frmOptions(ui::MdiFrame& frame, const DataFolders& folders, Calls calls)
    : ui::Screen(frame, screen::frmOptions, {1, 1, 11910, 7770}), folders_(folders), calls_(std::move(calls)) {
  setCaptionText("Software Options");

  ui::setBackColor(this, ui::vbBlack);
  auto* title = ui::addLabel(this, "Label1", "SOFTWARE OPTIONS", {60, 60, 11790, 495}, ui::Align::Centre);
  ui::setFont(title, "Arial", 15.75, true);
  ui::setForeColor(title, ui::vbYellow);
  auto* hint = ui::addLabel(this, "Label2", "The screens the main screen offers:", {3000, 840, 6000, 375});
  ui::setFont(hint, "Arial", 12, true);
  ui::setForeColor(hint, ui::vbWhite);
  for (int i = 0; i < kScreenOptionCount; ++i) {
    // Rows start at 1440 and step by 600, so the sixth box stands at 4440 and ends at 4935, above
    // the buttons at 5400. A seventh would end at 5535 and run into them.
    auto* c = ui::addCheck(this, ui::arrayName("chkOption", i), kOptionCaptions[i], {3000, 1440.0 + i * 600, 4800, 495});
    ui::setFont(c, "Arial", 14.25, true);
    ui::setForeColor(c, ui::vbWhite);
    // Added to the style text already on the box, so what the font and colour calls may have put
    // there is kept.
    c->setStyleSheet(c->styleSheet() + "QCheckBox { color: white; }"
                     "QCheckBox::indicator { width: 18px; height: 18px; background: white;"
                     " border: 1px solid grey; }"
                     "QCheckBox::indicator:checked { background: #00C000; }");
    // The order of this vector is the order of the ticks; Display and cmdDone_Click both index it
    // by tick number.
    chkOption.push_back(c);
  }
  cmdHelp = ui::addButton(this, "cmdHelp", "?", {8400, 1440, 840, 840});
  cmdDone = ui::addButton(this, "cmdDone", "Done", {3000, 5400, 2400, 840});
  cmdCancel = ui::addButton(this, "cmdCancel", "Cancel", {5700, 5400, 2400, 840});
  for (QPushButton* b : {cmdHelp, cmdDone, cmdCancel}) {
    ui::setFont(b, "Arial", 14.25, true);
    ui::setBackColor(b, ui::vbYellow);
  }
  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  setKeyActions([this] { cmdDone_Click(); }, [this] { cmdCancel_Click(); });
}

// The ticks are set anew from the string in force at each showing, so changes left on the boxes by
// Cancel do not come back.
void frmOptions::Display() {
  const auto ticks = OptionTicks(calls_.screenOptions ? calls_.screenOptions() : std::string());
  for (size_t i = 0; i < ticks.size(); ++i) chkOption[i]->setChecked(ticks[i]);
  Show();
  ZOrder();
  placeInFrame(frame().Width(), frame().Height());
}

void frmOptions::cmdDone_Click() {
  std::array<bool, kScreenOptionCount> ticks{};
  for (size_t i = 0; i < ticks.size(); ++i) ticks[i] = chkOption[i]->isChecked();
  // The string is asked for again here rather than remembered from Display, so the characters that
  // are not ticks come from its present value.
  const std::string options =
      WithOptionTicks(calls_.screenOptions ? calls_.screenOptions() : std::string(), ticks);
  // Stored first, then applied: both steps get the same string, so the registry and the running
  // program agree.
  SaveSetting(folders_.RegistryAppName(), "Settings", "Option3", options);
  if (calls_.applyScreenOptions) calls_.applyScreenOptions(options);
  Hide();
  if (calls_.showSetup) calls_.showSetup();
}

void frmOptions::cmdCancel_Click() {
  Hide();
  if (calls_.showSetup) calls_.showSetup();
}

void frmOptions::cmdHelp_Click() {
  if (calls_.showPicture) calls_.showPicture(OptionsPicture(), "Software Options");
}

QPixmap frmOptions::OptionsPicture() {
  QPixmap picture(800, 420);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setFont(ui::screenFont("Arial", 18, true));
  p.setPen(Qt::black);
  p.drawText(QRect(0, 10, 800, 40), Qt::AlignCenter, "SOFTWARE OPTIONS");
  p.setFont(ui::screenFont("Arial", 13));
  for (int i = 0; i < kScreenOptionCount; ++i) {
    // Each row is 55 pixels below the last: the first starts at 70, the sixth at 345 with its text
    // ending at 385, inside the picture's 420.
    const int y = 70 + i * 55;
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawRect(30, y + 8, 24, 24);
    // Two strokes draw the tick inside the box: a short one down to the right, then a longer one
    // up to the right.
    p.drawLine(34, y + 20, 41, y + 28);
    p.drawLine(41, y + 28, 51, y + 12);
    p.drawText(QRect(70, y, 720, 40), Qt::AlignVCenter | Qt::AlignLeft, kOptionMeanings[i]);
  }
  return picture;
}

}  // namespace tsst::setup
