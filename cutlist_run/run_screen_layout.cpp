#include "cutlist_run/run_screen_layout.h"

#include "platform/vb/vb.h"

namespace tsst::cutlist_run {

namespace {

constexpr const char* kNames[placed::kCount] = {
    "Label3",     "cmdQtyWarning", "cmdMain",     "cmdParms",     "cdmToggleMode",
    "imgProfileDiagram", "lblProfileDiagramName", "Frame1", "cmdPartCut", "cmdStartScanning",
    "lblFileName", "fgCutList",    "cmdPageUp_0", "cmdPageUp_1",  "cmdPageUp_4",
    "cmdPageUp_5", "cmdUnload",    "txtOnScreenLabel", "lblHeading", "cmdPurgePrinter"};

// A size below zero cannot be set: the control keeps the one it had.
void setWidth(ui::TwRect& r, double v) {
  if (v >= 0) r.width = v;
}
void setHeight(ui::TwRect& r, double v) {
  if (v >= 0) r.height = v;
}

}  // namespace

const char* PlacedName(placed::Control control) { return kNames[control]; }

const std::vector<DesignedPlace>& DesignedPlaces() {
  // The title band across the top with the position, the device buttons and MAIN; the list,
  // grouping and quantity buttons in three rows below it, the profile picture right of them;
  // the grid with the PAGE buttons at its right; the file name above the black bottom band,
  // which holds UNLOAD, the on-screen label and PART CUT.
  static const std::vector<DesignedPlace> kPlaces = {
      {"Label3", "", {120, 75, 13830, 690}},
      {"Shape1", "", {1680, 300, 225, 225}},
      {"lblPos", "", {2040, 232.5, 3600, 375}},
      // The screen's heading in the band's free middle, from the position to the mode button,
      // or to PURGE PRINTER beside it, shown only for the ink-jet printer.
      {"lblHeading", "", {5760, 232.5, 3665, 375}},
      {"cmdPurgePrinter", "", {7685, 180, 1740, 480}},
      {"cdmToggleMode", "", {9525, 180, 1935, 480}},
      {"cmdParms", "", {11560, 180, 1095, 480}},
      {"cmdMain", "", {12755, 180, 1095, 480}},

      {"cmdOpen", "", {120, 900, 1380, 495}},
      {"cmdCloseList", "", {1560, 900, 1380, 495}},
      {"cmdSync", "", {120, 900, 2820, 495}},  // single cut-list mode: in place of the two above
      {"cmdListAll", "", {3000, 900, 1740, 495}},
      {"cmdPrevGroup", "", {4800, 900, 1380, 495}},
      {"cmdNextGroup", "", {6240, 900, 1380, 495}},
      {"cmdQty", "", {7680, 900, 1140, 495}},
      {"cmdQuantityUp", "", {8880, 900, 1020, 495}},
      {"cmdQuantityDown", "", {9960, 900, 1020, 495}},
      // The Red Button of demonstration mode at the end of that row, off the title band, which
      // has no room for it beside PURGE PRINTER and the heading.
      {"cmdRedButton", "", {11080, 900, 1740, 495}},
      // Single cut-list mode hides the three quantity buttons: its label takes their place.
      {"lblSingleCutlistMode", "", {7680, 960, 3300, 375}},
      // The bar length buttons and the move to the low limit under the list buttons, the
      // offset with its picture and the stacked count beside them, then the processor's manual
      // parts; the quick one below it, EDIT in the grouping buttons' place (a quick list hides
      // them). The stacked count's box shows a count of five digits (up to 32767) whole.
      {"cmdNewEnterLength", "", {120, 1455, 2100, 585}},
      {"cmdNewUseLength", "", {2280, 1455, 2100, 585}},
      {"cmdPushout", "", {4440, 1455, 1680, 585}},
      {"cmdOffset", "", {6180, 1455, 2160, 495}},
      {"cmdToggleClamps", "", {6180, 1455, 2160, 495}},  // never shown
      {"Image1", "", {8400, 1455, 1020, 1035}},
      {"fraStacked", "", {9480, 1455, 1170, 735}},
      {"cmboStackedExtrusions", "fraStacked", {60, 300, 1050, 330}},
      {"cmdManualPLPParts", "", {10710, 1455, 1480, 585}},
      {"cmdCreate", "", {10710, 2100, 1480, 495}},
      {"cmdEditManualParts", "", {3000, 900, 4620, 495}},
      {"lblMaterialTypesNum", "", {120, 2100, 2820, 315}},
      {"lblTotalQtyAllParts", "", {3000, 2100, 3180, 315}},
      {"chkAutoLoadOutUsingLastLength", "", {6240, 2100, 2520, 315}},
      {"imgProfileDiagram", "", {12095, 900, 1755, 1395}},
      {"lblProfileDiagramName", "", {11180, 2340, 2670, 240}},

      {"fgCutList", "", {120, 2640, 13045, 3140}},
      {"cmdPageUp_0", "", {13215, 2640, 735, 975}},
      {"cmdPageUp_1", "", {13215, 4805, 735, 975}},
      {"cmdPageUp_2", "", {13215, 3675, 735, 495}},
      {"cmdPageUp_3", "", {13215, 4230, 735, 495}},
      {"cmdPageUp_4", "", {13215, 3675, 735, 495}},
      {"cmdPageUp_5", "", {13215, 4230, 735, 495}},
      {"lblFileName", "", {120, 5880, 13830, 210}},
      {"Frame1", "", {120, 6090, 13830, 1680}},
      {"cmdUnload", "Frame1", {120, 165, 2925, 1350}},
      {"txtOnScreenLabel", "Frame1", {3145, 172.5, 7610, 1335}},
      {"cmdPartCut", "Frame1", {10855, 165, 2925, 1350}},
      {"cmdStartScanning", "Frame1", {10855, 165, 2925, 1350}},

      {"cmdQtyWarning", "", {3937.5, 1777.5, 6075, 4215}},
      {"frameToast", "", {7620, 3660, 5295, 1575}},
  };
  return kPlaces;
}

RunScreenPlaces DesignedRunScreenPlaces() {
  RunScreenPlaces p{};
  for (int i = 0; i < placed::kCount; ++i)
    for (const DesignedPlace& d : DesignedPlaces())
      if (std::string(d.name) == kNames[i]) p[i] = d.place;
  return p;
}

void PlaceRunScreen(RunScreenPlaces& p, double w, double h, bool pusherMode,
                    bool purgePrinterShown) {
  using namespace placed;
  // The title band across the whole width.
  setWidth(p[Label3], w - p[Label3].left);
  // The quantity warning in the middle.
  p[cmdQtyWarning].left = w / 2 - p[cmdQtyWarning].width / 2;
  p[cmdQtyWarning].top = h / 2 - p[cmdQtyWarning].height / 2;
  // MAIN, SETTINGS and the mode button from the band's right end, 100 apart.
  const double bandRight = p[Label3].left + p[Label3].width;
  p[cmdMain].left = bandRight - p[cmdMain].width - 100;
  p[cmdParms].left = p[cmdMain].left - p[cmdParms].width - 100;
  p[cdmToggleMode].left = p[cmdParms].left - p[cdmToggleMode].width - 100;
  // PURGE PRINTER beside the mode button; the heading reaches to 100 short of whichever of the
  // two is its neighbour, its text centred in it.
  p[cmdPurgePrinter].left = p[cdmToggleMode].left - p[cmdPurgePrinter].width - 100;
  const double headingEnd = purgePrinterShown ? p[cmdPurgePrinter].left : p[cdmToggleMode].left;
  setWidth(p[lblHeading], headingEnd - 100 - p[lblHeading].left);
  // The profile picture under the band's right end, its name's right edge on the picture's.
  p[imgProfileDiagram].left = bandRight - p[imgProfileDiagram].width - 100;
  p[lblProfileDiagramName].left = p[imgProfileDiagram].left + p[imgProfileDiagram].width -
                                  p[lblProfileDiagramName].width;
  // The bottom band on the bottom edge, as wide as the screen; PART CUT at its right end, the
  // defect board button in the same place.
  p[Frame1].top = h - p[Frame1].height;
  setWidth(p[Frame1], w - p[Frame1].left);
  p[cmdPartCut].left = p[Frame1].width - p[cmdPartCut].width - 50;
  p[cmdStartScanning].left = p[cmdPartCut].left;
  p[cmdStartScanning].top = p[cmdPartCut].top;
  setWidth(p[cmdStartScanning], p[cmdPartCut].width);
  setHeight(p[cmdStartScanning], p[cmdPartCut].height);
  // The file name just above the band, the grid down to 100 above it, PAGE down level with the
  // grid's bottom.
  p[lblFileName].top = p[Frame1].top - p[lblFileName].height;
  setHeight(p[fgCutList], p[lblFileName].top - p[fgCutList].top - 100);
  p[cmdPageUp1].top = p[fgCutList].top + p[fgCutList].height - p[cmdPageUp1].height;
  // The scroll buttons on the right edge, the grid up to 50 short of them.
  p[cmdPageUp4].left = w - p[cmdPageUp4].width;
  for (Control c : {cmdPageUp0, cmdPageUp1, cmdPageUp5}) p[c].left = p[cmdPageUp4].left;
  setWidth(p[fgCutList], p[cmdPageUp4].left - p[fgCutList].left - 50);
  // The on-screen label between UNLOAD (saw-stop mode only) and PART CUT.
  p[txtOnScreenLabel].left =
      pusherMode ? 120 : p[cmdUnload].left + p[cmdUnload].width + 100;
  setWidth(p[txtOnScreenLabel], p[cmdPartCut].left - p[txtOnScreenLabel].left - 100);
}

RunScreenLook RunScreenLookFor(const RunScreenConditions& c) {
  RunScreenLook look;
  const bool pusher = c.optMode == 1;
  look.pusher = pusher;
  look.title = std::string("CutQueue\r\n") + (pusher ? "Pusher" : "Saw Stop");
  look.titleBack = pusher ? 0xC0FFC0 : 0x000040;  // light green : dark red
  look.titleFore = pusher ? 0x000000 : 0x00FFFF;  // black : yellow
  look.toggleCaption = pusher ? "Switch to Stop Mode" : "Switch to Pusher Mode";
  look.unloadShown = !pusher;
  look.offsetShown = !pusher;
  look.autoUseLengthShown = pusher;
  look.partCutShown = !pusher;
  look.defectBoardShown = pusher && c.hasJoystickDefecting;
  look.redButtonCircleShown = vb::Trim(c.defectPort) != "0" || c.pendantPresent;
  look.purgePrinterShown = c.inkJetSelected;
  return look;
}

}  // namespace tsst::cutlist_run
