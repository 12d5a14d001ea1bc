#pragma once
// The processor's parts criteria applied to an open parts-list database (its tblParts), and the
// checks of the scribe and space-ball lists its grid shows. Plain rules: the view/edit screen
// holds the connections and the grids and calls these; what they tell goes through the notices
// they are given.
//
// Applying the criteria rewrites B_Grade, PocketHoles, Panel, SpaceBalls and (while scribing is
// off) Scribes of every row: first every row is reset, then the criteria row whose Part names
// the row's part (compared as a value, letter case ignored, nothing trimmed) sets what the
// machine type and the accessories allow. The whole run is one transaction: a failure part-way
// leaves the file as it was.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "parts_processor/conversion/parts_criteria.h"
#include "parts_processor/core/position_lists.h"

namespace tsst {
class OperatorNotices;
}

namespace tsst::db {
class Connection;
}

namespace tsst::parts_processor {

class TOPartsCriteria {
 public:
  enum class Result {
    Applied,   // every row reset and the criteria applied
    NoParts,   // "There are no parts." shown; nothing written
    Refused,   // a threshold message shown; nothing written, the texts as typed
    Failed,    // "Error: n, desc, src" shown; the file as it was before the run
  };

  // plpDef: the screen's connection to PLPDef.mdb; null or closed when it could not be opened
  // (its reading already reported that), and then no criterion is applied, only the reset.
  // switches: what the processor's machine type and accessories allow. notices: where the
  // messages and errors below are shown.
  TOPartsCriteria(std::shared_ptr<db::Connection> plpDef, const CriteriaSwitches& switches,
                  OperatorNotices& notices);

  // Applies tblPartsCriteria to every row of partsFile's tblParts. thresholdTexts are the two
  // "Additional Space Balls" boxes (3 balls, 4 balls): while space balls are on they are checked
  // first (a refusal shows its message and writes nothing) and written back in normal form; while
  // space balls are off they are left alone and no balls are placed.
  Result ApplyPartsCriteria(const std::shared_ptr<db::Connection>& partsFile,
                            std::array<std::string, 2>& thresholdTexts) const;

  const CriteriaSwitches& switches() const { return switches_; }

 private:
  std::shared_ptr<db::Connection> plpDef_;
  CriteriaSwitches switches_;
  OperatorNotices& notices_;
};

}  // namespace tsst::parts_processor
