/*
 * Builds a menu window of four button groups and turns each press into a call of a function handed
 * in through Calls. Presses that open a screen go through open(), which calls the function and
 * then hides the menu; configuration and removal are the exceptions and leave the hiding to the
 * screen they open. Conversion runs the mapping check first. A press whose function is empty does
 * nothing.
 */
#include "parts_processor/menu/frm_plp_main.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "parts_processor/core/processor_screens.h"
#include "platform/ui/controls.h"

namespace tsst::parts_processor {

namespace {
// A group holds four button places of 3255 with gaps of 60. The last one starts at 120 + 3 * 3315
// = 10065 and ends at 13320, just inside the frame's 13335, so a wider button or gap needs a wider
// frame.
constexpr double kFrameWidth = 13335, kButtonWidth = 3255, kButtonHeight = 1092;
// A step of 1692 leaves 120 between frames of 1572, whose tops come out at 120, 1812, 3504 and
// 5196.
constexpr double kFrameHeight = 1572, kFrameStep = 1692;
}  // namespace

frmPLPMain::frmPLPMain(ui::MdiFrame& frame, Calls calls)
    : ui::Screen(frame, screen::frmPLPMain, {0, 0, kFrameWidth + 480, 4 * kFrameStep + 1140},
                 Kind::TopLevel),
      calls_(std::move(calls)) {
  setCaptionText("TalaStop Parts List Processor ");
  ui::setFont(this, kProcessorFont, 12);
  const char* groups[] = {"Initialization", "Processing", "Generate a TalaStop Parts File",
                          "Edit or Combine TalaStop Parts Files"};
  QGroupBox* frames[4];
  for (int j = 0; j < 4; ++j)
    frames[j] = ui::addFrame(this, ui::arrayName("Frame", j + 1), groups[j],
                             {240, 120 + j * kFrameStep, kFrameWidth, kFrameHeight});
  // Four places in a group, left to right.
  auto place = [](int k) { return ui::TwRect{120 + k * (kButtonWidth + 60), 360, kButtonWidth, kButtonHeight}; };
  auto button = [&](int group, int k, const char* name, const char* caption) {
    QPushButton* b = ui::addButton(frames[group], name, caption, place(k));
    ui::setBackColor(b, kButtonColour);
    WrapCaption(b);
    return b;
  };
  // A label takes place 0, so the buttons below start at place 1 and that spot stays empty in
  // groups without a label.
  auto label = [&](int group, const char* name, const char* text) {
    QLabel* l = ui::addLabel(frames[group], name, text, place(0));
    l->setWordWrap(true);
    return l;
  };
  Label2 = label(0, "Label2", "If this is the first time, please do the Configuration 1st.");
  cmdSetup = button(0, 1, "cmdSetup", "Configuration");
  cmdDefinePartsFile = button(0, 2, "cmdDefinePartsFile", "Map Your Comma Delimited Parts File");
  cmdPrintMapping = button(0, 3, "cmdPrintMapping", "Print Mapping");
  cmdProcesses = button(1, 1, "cmdProcesses", "Define Output Processing");
  cmdDeleteParts = button(1, 2, "cmdDeleteParts", "Remove Parts, Materials, or Processes");
  Label1 = label(2, "Label1", "");
  ui::setFontSize(Label1, 8.25);
  cmdProcessPartsFile = button(2, 1, "cmdProcessPartsFile",
                               "Convert a Comma Delimited Parts Files to a Tala Stop Parts File");
  cmdManualPartsList = button(2, 2, "cmdManualPartsList", "Manually Create a Tala Stop Parts File");
  cmdViewEditTOPartsFile = button(3, 1, "cmdViewEditTOPartsFile", "View/Edit a Tala Stop Parts File");
  cmdCombinePartsFiles = button(3, 2, "cmdCombinePartsFiles", "Combine Tala Stop Parts Files");
  cmdExit = ui::addButton(this, "cmdExit", "EXIT",
                          {240 + (kFrameWidth - 2400) / 2, 120 + 4 * kFrameStep, 2400, 780});
  ui::setBackColor(cmdExit, kExitButtonColour);

  connect(cmdSetup, &QPushButton::clicked, this, [this] {
    // The configuration screen hides the menu itself.
    if (calls_.openSetup) calls_.openSetup();
  });
  connect(cmdDefinePartsFile, &QPushButton::clicked, this, [this] { cmdDefinePartsFile_Click(); });
  connect(cmdPrintMapping, &QPushButton::clicked, this, [this] { open(calls_.openPrintMapping); });
  connect(cmdProcesses, &QPushButton::clicked, this, [this] { open(calls_.openProcesses); });
  connect(cmdDeleteParts, &QPushButton::clicked, this, [this] { cmdDeleteParts_Click(); });
  connect(cmdProcessPartsFile, &QPushButton::clicked, this, [this] { cmdProcessPartsFile_Click(); });
  connect(cmdManualPartsList, &QPushButton::clicked, this, [this] { cmdManualPartsList_Click(); });
  connect(cmdViewEditTOPartsFile, &QPushButton::clicked, this, [this] { cmdViewEditTOPartsFile_Click(); });
  connect(cmdCombinePartsFiles, &QPushButton::clicked, this, [this] { open(calls_.openCombine); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

void frmPLPMain::Form_Load() {
  // Every way in (the menu's Display, the run screen's manual parts, the automatic conversion)
  // finds the embedded look: the processor never runs on its own here.
  embeddedLook();
}

void frmPLPMain::embeddedLook() {
  if (calls_.embedded && !calls_.embedded()) {
    // A processor on its own offers its stand-alone screens and the hint to configure first.
    Label2->show();
    for (QPushButton* b : {cmdSetup, cmdPrintMapping, cmdProcesses, cmdCombinePartsFiles}) b->show();
    return;
  }
  setCaptionText("Embedded Parts List Processor Based on TSPLP v7.4.2");
  Label2->hide();
  Label1->setText(
      "IT IS IMPORTANT TO OPEN AN EXAMPLE FILE THAT HAS ALL OF THE PART DESCRIPTIONS THIS MACHINE "
      "WILL PROCESS.");
  // The remaining buttons keep their places, as positions are fixed at construction. Qt keeps a
  // child hidden by hide() hidden when its window is shown, so this also holds when run before
  // Show().
  for (QPushButton* b : {cmdSetup, cmdPrintMapping, cmdProcesses, cmdCombinePartsFiles}) b->hide();
  cmdExit->setText("DONE");
}

void frmPLPMain::Display() {
  Load();
  centreOnDesktop();
  Show();
  ZOrder();
  embeddedLook();
}

// The menu is hidden only after the screen's function returns, so an exception thrown there leaves
// it visible.
void frmPLPMain::open(const std::function<void()>& screen) {
  if (!screen) return;
  screen();
  Hide();
}

void frmPLPMain::cmdDefinePartsFile_Click() { open(calls_.openMapping); }

// Not routed through open(): a removal screen that fails to open brings the menu back itself, and
// open() would then hide it again, leaving neither window up.
void frmPLPMain::cmdDeleteParts_Click() {
  if (calls_.openRemoval) calls_.openRemoval();
}

// Both functions must be present, or the check is not even run. It is called once per press
// because it also fills the error window. With errors the order is check, error window; without,
// it is check, conversion, menu hidden.
void frmPLPMain::cmdProcessPartsFile_Click() {
  if (!calls_.mappingHasErrors || !calls_.openConversion) return;
  if (calls_.mappingHasErrors()) {
    // The findings are shown; the menu stays and no conversion starts.
    if (calls_.showErrorLog) calls_.showErrorLog();
    return;
  }
  open(calls_.openConversion);
}

void frmPLPMain::cmdManualPartsList_Click() { open(calls_.openManualEntry); }

void frmPLPMain::cmdViewEditTOPartsFile_Click() { open(calls_.openViewEdit); }

void frmPLPMain::cmdExit_Click() {
  if (calls_.closeProcessor) calls_.closeProcessor();
}

// Ignoring the event stops Qt from closing the window itself, so the hiding is done here. The menu
// object has to outlive closeProcessor, because Hide() still runs on it afterwards.
void frmPLPMain::closeEvent(QCloseEvent* e) {
  // The operator's close box closes the processor as DONE does; it is never refused.
  e->ignore();
  cmdExit_Click();
  Hide();
}

}  // namespace tsst::parts_processor
