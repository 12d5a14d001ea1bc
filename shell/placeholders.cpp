#include "shell/placeholders.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "config/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"
#include "shell/parent_form.h"
#include "shell/station.h"

namespace tsst {

namespace {

// Design size of the full-window screens.
const ui::TwRect kDesign{1, 1, 11910, 7770};

QStringList indexed(const QString& name, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << ui::arrayName(name, i);
  return out;
}

QWidget* makeControl(QWidget* parent, const QString& name) {
  QWidget* w;
  if (name.startsWith("cmd") || name.startsWith("Command"))
    w = ui::addButton(parent, name, {}, {});
  else if (name.startsWith("chk"))
    w = ui::addCheck(parent, name, {}, {});
  else if (name.startsWith("Option"))
    w = ui::addOption(parent, name, {}, {});
  else if (name.startsWith("txt"))
    w = ui::addTextBox(parent, name, {}, {});
  else
    w = ui::addLabel(parent, name, {}, {});
  w->hide();
  return w;
}

}  // namespace

PlaceholderScreen::PlaceholderScreen(Station& station, const QString& name,
                                     const QStringList& controls, Kind kind)
    : ui::Screen(station.parentForm(), name, kDesign, kind), station_(station) {
  ui::setBackColor(this, ui::vbBlack);
  for (const QString& c : controls) makeControl(this, c);
}

void PlaceholderScreen::Display() {
  Show();
  ZOrder();
  placeInFrame(frame().Width(), frame().Height());
}

// ---- frmHome ----

frmHome::frmHome(Station& s)
    : PlaceholderScreen(
          s, "frmHome",
          {"cmdPlc", "cmdMdrive", "cmdRemoteSerial", "cmdInkJet", "cmdDefecting", "cmdTalArray",
           "Label2", "cmdTryAgain", "lblAirPressure", "Command1", "Label1"}) {
  tmrAirCheck.setOnTick([this] { tmrAirCheck_Timer(); });
  addTimer("tmrAirCheck", tmrAirCheck);
  ui::setCaption(control("cmdMdrive"), "MDRIVE -");
  ui::setCaption(control("cmdPlc"), "PLC - ");
  ui::setCaption(control("cmdTryAgain"), "Press to Try Again");
  ui::setCaption(control("Command1"), "OK");
  ui::setCaption(control("Label1"), "Press OK to Home.");
}

// Both displays stop every run and bring the home screen in front of the run screens.
void frmHome::ShowInFrontOfRuns() {
  if (station_.hooks().cancelAllRuns) station_.hooks().cancelAllRuns();
  settings().setRunSource(0);
  for (const char* n : {"frmAutoPusher", "frmWorkOrder", "frmBatchScreen"})
    if (auto* s = station_.screens().find(n)) s->Hide();
  Show();
  ZOrder();
}

void frmHome::Display() {
  auto& st = station_.state();
  ShowInFrontOfRuns();
  placeInFrame(st.MainFrameWidth, st.MainFrameHeight);
  control("Label1")->hide();
  control("Command1")->hide();
  ui::setCaption(control("Label2"), "");
  control("lblAirPressure")->hide();
  ui::setBackColor(control("lblAirPressure"), ui::vbRed);
}

void frmHome::DisplayToReHome() {
  ShowInFrontOfRuns();
  host().pumpEvents();
  control("Label1")->show();
  control("Command1")->show();
  control("Command1")->setEnabled(true);
  ui::setCaption(control("Label2"), "");
}

void frmHome::Command1_Click() {}

void frmHome::cmdTryAgain_Click() {
  control("cmdTryAgain")->hide();
  station_.parentForm().tmrRestart.setEnabled(true);
}

void frmHome::cmdInkJet_Click() {}
void frmHome::tmrAirCheck_Timer() {}

// ---- the others ----

frmMain::frmMain(Station& s)
    : PlaceholderScreen(
          s, "frmMain",
          QStringList{"lblPosition", "lblLamp", "Shape1", "cmdOffset", "Image1", "shpAbsoluteMode",
                      "shpIncrementalMode", "cmdLoad", "cmdUnload", "cmdGo"} +
              indexed("cmdNumber", 0, 9) + indexed("cmdFraction", 0, 31) +
              indexed("cmdScreen", 0, 5)) {}

frmMainCQ::frmMainCQ(Station& s) : PlaceholderScreen(s, "frmMainCQ", {"lblPos", "fgCutList"}) {
  addTimer("tmrGrid", tmrGrid);
}

void frmMainCQ::DisplayForm() {
  auto& st = station_.state();
  if (!st.CutQueueInitialized) {
    tmrGrid.setEnabled(false);
    st.CutQueueInitialized = true;
  }
  Show();
  ZOrder();
  st.AutoRunActive = true;
  st.CutListOwnsRedButton = true;
  placeInFrame(frame().Width(), frame().Height());
}

frmExit::frmExit(Station& s) : PlaceholderScreen(s, "frmExit", {}, Kind::TopMost) {
  setGeometryTw(this, {0, 0, 6000, 3000});
}

void frmExit::Display() {
  Show();
  centreOnDesktop();
  ZOrder();
}

frmTabletMode::frmTabletMode(Station& s) : PlaceholderScreen(s, "frmTabletMode") {}

frmSawCycle::frmSawCycle(Station& s) : PlaceholderScreen(s, "frmSawCycle") {}

frmPresets::frmPresets(Station& s, int page)
    : PlaceholderScreen(
          s, "frmPresets" + QString::number(page),
          QStringList{"Label3", "Command2", "Command7", "cmdUnload", "lblPos", "imgLang", "lblLamp",
                      "Shape1", "cmdPage1", "cmdPage2", "cmdPage3", "cmdPage4"} +
              indexed("Command1", 0, 55)),
      page_(page) {}

frmNewOffsets::frmNewOffsets(Station& s) : PlaceholderScreen(s, "frmNewOffsets") {}

void frmNewOffsets::ResetOffsetToZero() {
  station_.state().ActiveOffset = 0;
  noOffset = true;
}

frmImages::frmImages(Station& s)
    : PlaceholderScreen(
          s, "frmImages",
          QStringList{"lblLamp", "Shape1", "Shape2", "lblPos"} + indexed("Image1", 0, 11)) {
  addTimer("Timer1", Timer1);
}

frmWorkOrder::frmWorkOrder(Station& s)
    : PlaceholderScreen(s, "frmWorkOrder",
                        {"lblSawCycled",
                         "chkAuto",
                         "chkSaw",
                         "chkPushPull",
                         "cmdGo",
                         "lblLamp",
                         "Shape1",
                         "cmdLoad",
                         "cmdUnload",
                         "cmdOffset",
                         "Image1",
                         "Label6",
                         "Label8",
                         "lblKerf",
                         "lblTrim",
                         "shpAbsoluteMode",
                         "shpIncrementalMode",
                         "lblPosition",
                         "Label3",
                         "Frame1",
                         "cmdMainScreen",
                         "cmdNextLine",
                         "cmdPreviousLine",
                         "cmdMoveToPosition",
                         "cmdOpenWorkOrder",
                         "Label4",
                         "cmdCancel"}) {}

void frmWorkOrder::cmdCancel_Click() {
  // Only the controls other screens know by name; sends nothing.
  for (const char* n : {"chkAuto", "chkSaw"}) control<QCheckBox>(n)->setChecked(false);
  for (const char* n : {"cmdOpenWorkOrder", "cmdMainScreen", "cmdPreviousLine", "cmdNextLine",
                        "cmdMoveToPosition", "chkSaw", "cmdOffset", "cmdGo", "cmdLoad"})
    control(n)->setEnabled(true);
  control("cmdCancel")->setEnabled(false);
  control("lblSawCycled")->hide();
}

frmBatchScreen::frmBatchScreen(Station& s)
    : PlaceholderScreen(s, "frmBatchScreen", {"lblPos", "lblTrimCut", "lblEndTrimCut"}) {
  ui::setCaption(control("lblTrimCut"), ".500");
  ui::setCaption(control("lblEndTrimCut"), "0");
}

frmAutoPusher::frmAutoPusher(Station& s)
    : PlaceholderScreen(s, "frmAutoPusher",
                        QStringList{"txtTrim", "txtLoadPos", "txtOAL"} + indexed("cmdLbl", 0, 41)) {
}

double frmAutoPusher::GetTrim() const {
  return vb::Val(control<QLineEdit>("txtTrim")->text().toStdString());
}

double frmAutoPusher::GetLoadOffset() const {
  return vb::Val(control<QLineEdit>("txtLoadPos")->text().toStdString()) -
         vb::Val(control<QLineEdit>("txtOAL")->text().toStdString());
}

frmPusherBoardRun::frmPusherBoardRun(Station& s)
    : PlaceholderScreen(s, "frmPusherBoardRun",
                        {"chkNext", "cmdManualOp", "cmdSawComplete", "cmdFinishStick", "lblPos"}) {}

frmOptimize::frmOptimize(Station& s)
    : PlaceholderScreen(s, "frmOptimize", {"chkNext", "cmdPartCut", "lblPos"}) {}

frmSetup::frmSetup(Station& s)
    : PlaceholderScreen(
          s, "frmSetup",
          {"cmdLoader", "Frame3", "chkMetric", "Frame4", "lblTimer1", "lblTimer2", "lblTimer3",
           "cmdBackSpace", "cmdMain", "cmdHelp", "Command1", "cmdEnter", "Option1", "Option2",
           "cmdBreakIn", "cmdHome", "Frame2", "cmdSaveChanges", "cmdErrorCorrection"}) {}

frmRemote::frmRemote(Station& s) : PlaceholderScreen(s, "frmRemote") {}
frmEvolutionPrinter::frmEvolutionPrinter(Station& s)
    : PlaceholderScreen(s, "frmEvolutionPrinter") {}
frmTalArray::frmTalArray(Station& s) : PlaceholderScreen(s, "frmTalArray") {}
frmDefectingBR::frmDefectingBR(Station& s) : PlaceholderScreen(s, "frmDefectingBR") {}

QStringList allScreenNames() {
  // Every screen start-up loads or hides, then the ones it leaves alone until called for.
  QStringList names;
  auto add = [&](const std::string& n) {
    const QString q = QString::fromStdString(n);
    if (!names.contains(q)) names << q;
  };
  for (const auto& n : ParentForm::hideList()) add(n);
  for (const auto& n : ParentForm::loadList()) add(n);
  for (const char* n : {"frmTabletMode", "frmSawCycle", "frmMainLoadEntry", "frmOptions",
                        "frmRemote", "frmEvolutionPrinter", "frmDefectingBR"})
    add(n);
  return names;
}

}  // namespace tsst
