#pragma once
// The rules of the optimise screen, without a window: which parts of a grouping are offered for
// one bar (GetParts, with stacked material counted in stacks), which pieces the optimiser chose
// and the rows that list them (each piece followed by its secondary operations), the move text
// of a row, and the bookkeeping of PART CUT (each cut written to the parts list at once).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cutlist/clear_span_optimiser.h"
#include "cutlist/layout.h"
#include "cutlist/part_groupings.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

namespace tsst {
class Settings;
class Units;
}  // namespace tsst

namespace tsst::cutlist {

inline constexpr const char* kNoPartsFound = "No Parts Found For Current Material Type.";
inline constexpr const char* kTryLongerPiece =
    "Try a longer piece or reduce the # of stacked parts.";
inline constexpr const char* kNoPartsFit =
    "For the current Material Type there are no parts which fit the Clear Span of ";
inline constexpr const char* kNoPartsLeft = "No Parts Left for Current Material Type.";
inline constexpr const char* kSecondaryOpText = "Sec. Op.";

// What the screen reads of the station's settings, gathered once per list.
struct OptimiseSettings {
  bool stackedFeature = true;
  bool secondaryEnable = false;
  std::string secondaryDBName = "NONE";
  bool secondaryIncremental = false;
  double secondaryOffset = 5;  // display units
  double kerf = 0.162;         // display units
  OptimiserSettings optimiser;

  bool secondaryOperations() const {
    return secondaryEnable && !vb::EqualsNoCase(secondaryDBName, "NONE");
  }
  static OptimiseSettings From(const Settings& settings, const Units& units);
};

// The number of pieces of material stacked: 1 without the stacked feature, and for a count of
// 0 or less.
long StackedCount(bool stackedFeature, long runCount);

// One part line of the grouping that can still be cut.
struct PartLine {
  int64_t autoId = 0;  // the part's number as the screen shows it (its key, rounded)
  db::Value key;       // its key exactly as the list holds it
  int64_t quantity = 0;
  double length = 0;
};

// One cuttable unit (a piece, or a stack of n pieces) of a part.
struct Piece {
  int64_t autoId = 0;
  double length = 0;
  int64_t qtyLeft = 0;
};

struct PartsForBar {
  size_t rowCount = 0;           // the rows the query gave
  std::vector<PartLine> parts;   // the rows' key, quantity and length (shortest first)
  std::vector<Piece> pieces;     // PiecesList
  cSubParts subParts;            // the distinct lengths offered
  std::string readError;         // "GetParts Error #: ..." when reading the rows stopped early
};

// The grouping's parts with at least n pieces left, shortest first, with bound values and
// checked, quoted column names. Only what the optimiser needs is read (key, quantity, length);
// the rows the screen lists are read once the optimiser has chosen (BuildOptimisedRows). The query itself failing (a missing column, a closed list) is a
// vb::Error for the caller. A row that cannot be read ends the reading: what was read stays and
// readError tells why. Quantities are 64-bit whatever the file holds.
PartsForBar GetParts(const std::shared_ptr<db::Connection>& list, const Layout& layout,
                     const cTypeMaterial& grouping, long n, double kerf);

// The positions of secondary operations along a part: each numeric element of the "|"-separated
// text counts back from the part's length (absolute) or from the previous position
// (incremental). Elements that are not numbers are skipped.
std::vector<double> SecondaryOperationPositions(const std::string& positions, double partLength,
                                                bool incremental);

// One row of the screen's list: the texts of columns 0 .. Cols-1.
struct ListRow {
  std::vector<std::string> cells;
  bool secondary = false;
  int64_t autoId() const;
};

// A secondary-operation row at the position (offset already added).
ListRow SecondaryRow(const Layout& layout, double position);

// The rows of the optimiser's choice: for each size, its pieces taken from the parts of exactly
// that length in query order, each followed by its secondary operations. Pieces are matched on
// their length in memory, never on a text of it. Only the chosen parts' rows are read from the
// list, by their keys. A part without a "Length" field, or a configured secondary-operation
// column the list lacks, is a vb::Error (3265) and no rows come.
std::vector<ListRow> BuildOptimisedRows(const std::shared_ptr<db::Connection>& list,
                                        PartsForBar& parts, const cAllOpt& opt,
                                        const Layout& layout, const OptimiseSettings& settings);

// The move text of a length: "REG1=" and offset + length with exactly three decimals.
std::string MoveText(double activeOffset, double length);

// PART CUT's write-back. The part's quantity in tblParts is lowered by n at once, in one
// transaction, in the row its key names as the list holds it; the book follows only when the
// write succeeded, so a failed write leaves everything as the database is.
class PartCutBook {
 public:
  PartCutBook() = default;
  PartCutBook(std::shared_ptr<db::Connection> list, const Layout& layout,
              const std::vector<PartLine>& parts);

  bool empty() const { return parts_.empty(); }
  // Lowers the part's quantity by n. A part this book does not hold (a secondary-operation
  // row) changes nothing. A write that fails or finds no row is a vb::Error; so is a number
  // that names more than one of the book's parts (keys 1 and 1.4 both show as 1): 3251, and
  // nothing is written.
  void Cut(int64_t autoId, long n);
  // The part's quantity as last written (0 for an unknown part).
  int64_t Quantity(int64_t autoId) const;
  // Any part of the optimised grouping with a quantity left.
  bool PartsLeft() const;
  void Release();

 private:
  std::shared_ptr<db::Connection> list_;
  std::string quantityColumn_;
  std::string keyColumn_;
  std::vector<PartLine> parts_;
};

// One bar's optimisation as pure work, as it runs off the loop: the grouping's parts read, the
// optimiser run over their lengths and the rows of its choice made. The screen shows the result
// and its messages, in this order: queryError, the parts' readError, listError.
struct BarOptimisation {
  std::optional<PartsForBar> parts;  // none: the query itself failed
  std::string queryError;            // "GetParts Error #: ..."
  PartCutBook book;
  bool solution = false;             // rows were made of the optimiser's choice
  std::string listError;             // "StartOptimizer Error #: ..." when they could not be
  int64_t iterations = 0;
  double residual = 0;
  std::vector<ListRow> rows;
};
BarOptimisation OptimiseBar(const std::shared_ptr<db::Connection>& list, const Layout& layout,
                            const cTypeMaterial& grouping, long stacked,
                            const OptimiseSettings& settings, double clearSpan);

}  // namespace tsst::cutlist
