#pragma once
// The run screen's layout, without a window: where each control is designed, how the controls
// that follow the window's size move, and the look of each mode of the run (pusher or saw
// stop). The screen reads its controls' places, hands them here and sets what comes back.
//
// All places are in twips, the screen's scale; the screen is designed at 13950 x 7770. The
// controls of the bottom band (cmdUnload, cmdPartCut, cmdStartScanning, txtOnScreenLabel) sit
// in Frame1, their places within it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/twips.h"

namespace tsst::cutlist_run {

constexpr double kRunScreenDesignWidth = 13950;
constexpr double kRunScreenDesignHeight = 7770;

// The controls the layout moves or sizes, by their screen names.
namespace placed {
enum Control : int {
  Label3,
  cmdQtyWarning,
  cmdMain,
  cmdParms,
  cdmToggleMode,
  imgProfileDiagram,
  lblProfileDiagramName,
  Frame1,
  cmdPartCut,
  cmdStartScanning,
  lblFileName,
  fgCutList,
  cmdPageUp0,  // PAGE up
  cmdPageUp1,  // PAGE down
  cmdPageUp4,  // LINE up, hidden: the anchor of the right-hand column
  cmdPageUp5,  // LINE down
  cmdUnload,
  txtOnScreenLabel,
  lblHeading,  // "CutQueue Screen", in the title band
  cmdPurgePrinter,  // PURGE PRINTER, in the title band beside the mode button
  kCount
};
}  // namespace placed
using RunScreenPlaces = std::array<ui::TwRect, placed::kCount>;

// The control's name on the screen.
const char* PlacedName(placed::Control control);

// A control's designed place; parent is "" for the screen itself or the name of its frame.
struct DesignedPlace {
  const char* name;
  const char* parent;
  ui::TwRect place;
};
// Every control of the screen at its designed place, for the designed client area.
const std::vector<DesignedPlace>& DesignedPlaces();
// The places of the moved controls as designed.
RunScreenPlaces DesignedRunScreenPlaces();

// Places the controls for a screen of inner width w and height h. Each assignment stands on
// its own: a width or height that would be negative is not set, so that control keeps the
// place or size it had, and the rules after it go on with that. The heading keeps clear of
// PURGE PRINTER when that is shown.
void PlaceRunScreen(RunScreenPlaces& places, double w, double h, bool pusherMode,
                    bool purgePrinterShown = false);

// What the look of the screen depends on.
struct RunScreenConditions {
  long optMode = 0;                // 1: pusher mode; otherwise saw-stop mode
  bool hasJoystickDefecting = false;
  std::string defectPort = "0";    // a defect board port: anything but "0"
  bool pendantPresent = false;     // a pendant was found at start-up
  bool inkJetSelected = false;     // the ink-jet printer is the selected printer
};

struct RunScreenLook {
  bool pusher = false;
  std::string title;               // Label3, two lines
  uint32_t titleBack = 0;          // Label3's back colour (&H00BBGGRR&)
  uint32_t titleFore = 0;          // Label3's and lblPos' text colour
  std::string toggleCaption;       // cdmToggleMode
  bool unloadShown = false;
  bool offsetShown = false;        // cmdOffset and the offset picture Image1
  bool autoUseLengthShown = false; // hidden also means unticked
  bool partCutShown = false;
  bool defectBoardShown = false;   // cmdStartScanning
  bool redButtonCircleShown = false;  // Shape1: a hardware red button can exist
  bool purgePrinterShown = false;
};
RunScreenLook RunScreenLookFor(const RunScreenConditions& conditions);

}  // namespace tsst::cutlist_run
