/*
 * Builds three shell screens on PlaceholderScreen, which receives each one's name, controls and
 * kind.
 */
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

// Both ends are included: 0 to 55 gives 56 names.
QStringList indexed(const QString& name, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << ui::arrayName(name, i);
  return out;
}

}  // namespace

frmExit::frmExit(Station& s) : PlaceholderScreen(s, "frmExit", {}, Kind::TopMost) {
  setGeometryTw(this, {0, 0, 6000, 3000});
}

// Centres on the desktop instead of taking the placeholder's standard place in the frame.
void frmExit::Display() {
  Show();
  centreOnDesktop();
  ZOrder();
}

frmSawCycle::frmSawCycle(Station& s) : PlaceholderScreen(s, "frmSawCycle") {}

frmPresets::frmPresets(Station& s, int page)
    : PlaceholderScreen(
          s, "frmPresets" + QString::number(page),
          QStringList{"Label3", "Command2", "Command7", "cmdUnload", "lblPos", "imgLang", "lblLamp",
                      "Shape1", "cmdPage1", "cmdPage2", "cmdPage3", "cmdPage4"} +
              indexed("Command1", 0, 55)),
      page_(page) {
  // The control list above includes lblLamp and Shape1, the lamp that these reports switch.
  followOnTarget();
}

}  // namespace tsst
