// The on-target lamp's caption: every run screen sets its own lamp from the link's
// onTargetChanged; the followers of the state live in the report handling.
#include "vadadevoru/drive_link.h"

namespace tsst {

QString OnTargetLampCaption(bool onTarget, bool english, bool mainScreen) {
  if (onTarget) return !english ? "el Blanco" : mainScreen ? "On Target" : "ON Target";
  return english ? "OFF Target" : "en Blanco";
}

}  // namespace tsst
