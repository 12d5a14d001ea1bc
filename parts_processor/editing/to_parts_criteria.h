#pragma once
// The processor's parts criteria applied to an open parts-list database (its tblParts), and the
// checks of the scribe and space-ball lists its grid shows. Plain rules: the view/edit screen
// holds the connections, the boxes and the grids and calls these.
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
  // switches: what the processor's machine type and accessories allow.
  TOPartsCriteria(std::shared_ptr<db::Connection> plpDef, const CriteriaSwitches& switches);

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
};

// The two checks of the parts grid's position lists ("Check Scribes", "Check Space Balls").
enum class PositionList { Scribes, SpaceBalls };

struct PositionCheck {
  enum class Kind {
    NoParts,         // "There are no parts."
    NoLengthColumn,  // "Can't find the length column."
    NoListColumn,    // "Can't find the Scribes column." / "Can't find the SpaceBalls column."
    Fault,           // the first faulty cell: select (row, column) and show text with title
    Failed,          // a LENGTH cell that is not a number: the error text
    Clean,           // "No errors found in the ... column."
  };
  Kind kind = Kind::Clean;
  int row = 0;     // grid row of the faulty cell (data rows from 1)
  int column = 0;  // grid column of the faulty cell (the tested column)
  std::string text;                  // the message to show, with an OK button
  std::optional<std::string> title;  // "Scribe Error" / "SpaceBall Error"; none: the program's
};

// Tests the list column of grid rows 1 to dataRows against each row's LENGTH cell read as a
// number; the first faulty row ends the test. lengthColumn and listColumn are grid columns, 0
// when the grid has none. cellText(row, column) gives a cell's text as the grid shows it.
// Nothing is shown: the caller shows result.text (and selects the cell on a Fault).
PositionCheck CheckPositionColumn(PositionList which, int dataRows, int lengthColumn,
                                  int listColumn,
                                  const std::function<std::string(int row, int column)>& cellText);

}  // namespace tsst::parts_processor
