#include "shell/shell_screens.h"

#include <QLabel>
#include <QPushButton>

#include "config/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/parent_form.h"
#include "shell/station.h"

namespace tsst {

namespace {

QStringList indexed(const QString& name, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << ui::arrayName(name, i);
  return out;
}

}  // namespace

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
  station_.hooks().cancelAllRuns();
  station_.settings().setRunSource(0);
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


frmExit::frmExit(Station& s) : PlaceholderScreen(s, "frmExit", {}, Kind::TopMost) {
  setGeometryTw(this, {0, 0, 6000, 3000});
}

void frmExit::Display() {
  Show();
  centreOnDesktop();
  ZOrder();
}

frmTabletMode::frmTabletMode(Station& s) : PlaceholderScreen(s, "frmTabletMode") {}

frmPresets::frmPresets(Station& s, int page)
    : PlaceholderScreen(
          s, "frmPresets" + QString::number(page),
          QStringList{"Label3", "Command2", "Command7", "cmdUnload", "lblPos", "imgLang", "lblLamp",
                      "Shape1", "cmdPage1", "cmdPage2", "cmdPage3", "cmdPage4"} +
              indexed("Command1", 0, 55)),
      page_(page) {
  followOnTarget();
}

}  // namespace tsst
