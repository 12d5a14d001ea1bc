#include "shell/shell_screens.h"

#include <QLabel>
#include <QPushButton>

#include "config/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/parent_form.h"
#include "shell/station.h"

namespace tsst {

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

frmTabletMode::frmTabletMode(Station& s) : PlaceholderScreen(s, "frmTabletMode") {}


}  // namespace tsst
