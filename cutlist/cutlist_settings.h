#pragma once
// PLACEHOLDER: the few settings the parts-list and layout code reads. The settings store
// (Config.ini properties and the layout path set at start-up) will provide these; until it does,
// callers fill this struct from wherever they hold the values.
#include <string>

namespace tsst::cutlist {

struct CutListSettings {
  std::string layoutDbPath;                        // LayoutDbPath: DataFolder & "\Layout.mdb"
  bool singleCutlistMode = false;                  // SingleCutlistMode
  int cleanup = 800;                               // Cleanup: most rows a single cut list keeps
  bool trimLengthsInCutlist = false;               // TrimLengthsInCutlist
  std::string secondaryOperationDBName = "NONE";   // SecondaryOperationDBName
};

}  // namespace tsst::cutlist
