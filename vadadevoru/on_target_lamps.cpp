#include "vadadevoru/on_target_lamps.h"

#include <QWidget>
#include <vector>

#include "config/shared_state.h"
#include "platform/ui/controls.h"
#include "shell/station.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/drive_neighbours.h"

namespace tsst {

namespace {

constexpr uint32_t kGreen = 0x00FF00;  // RGB(0, 255, 0)
constexpr uint32_t kRed = 0x0000FF;    // RGB(255, 0, 0)

// The run screens with a lamp, in the order they are set.
constexpr const char* kLampScreens[] = {"frmMain",     "frmWorkOrder", "frmPresets1",
                                        "frmPresets2", "frmPresets3",  "frmPresets4",
                                        "frmScale",    "frmImages"};

}  // namespace

void UpdateOnTargetLamps() {
  Station* st = currentStation();
  auto& link = driveLink();
  const bool on = link.DriveOnTarget;
  if (shared().RemoteStatus < 2) shared().RemoteStatus = on ? 0 : 1;
  if (!st) return;

  auto& screens = st->screens();
  ui::Screen* cq = screens.find("frmMainCQ");
  if (cq && cq->isLoaded() && cq->Visible()) {
    if (on)
      driveNeighbours().CutListEnableGrid();
    else
      driveNeighbours().CutListTemporaryDisableGrid();
  }

  const bool english = st->state().LanguageEnglish;
  std::vector<ui::Screen*> loaded;
  for (const char* name : kLampScreens)
    if (ui::Screen* s = screens.find(name); s && s->isLoaded()) loaded.push_back(s);
  for (ui::Screen* s : loaded) {
    QString text;
    if (on)
      text = !english ? "el Blanco" : s->name() == "frmMain" ? "On Target" : "ON Target";
    else
      text = english ? "OFF Target" : "en Blanco";
    if (QWidget* lamp = s->control("lblLamp")) ui::setCaption(lamp, text);
  }
  for (ui::Screen* s : loaded)
    if (QWidget* shape = s->control("Shape1")) ui::setBackColor(shape, on ? kGreen : kRed);
  if (!on) return;

  if (st->state().ShowMachineSafeWait) {
    st->state().ShowMachineSafeWait = false;
    if (ui::Screen* wo = screens.find("frmWorkOrder"))
      if (QWidget* l = wo->control("lblSawCycled")) l->show();
  }
  if (ui::Screen* images = screens.find("frmImages"); images && images->isLoaded() && images->Visible()) {
    if (Timer* t = images->timer("Timer1")) t->setEnabled(false);
    for (QWidget* picture : ui::controlArray(images, "Image1")) picture->setEnabled(true);
  }
}

}  // namespace tsst
