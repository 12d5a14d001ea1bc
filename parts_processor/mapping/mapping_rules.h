#pragma once
// The rules of the column mapping: how an example parts list is read into cells, the skip count
// and the extension, the mapping row's choices, the display-label edits, the two checks of a
// mapping (the screen's grid and the stored one), the save and the default mappings. Plain
// functions over plain values and a connection; the screens only show what they answer.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsst {
class OperatorNotices;
}

namespace tsst::db {
class Connection;
}

namespace tsst::parts_processor {

// A file column that feeds no field.
inline constexpr const char* kNotUsed = "NOT USED";
inline constexpr const char* kScribesName = "SCRIBES";

// ---- The example file -------------------------------------------------------------------------

struct ParsedPartsFile {
  enum class Outcome { Parsed, NoData, ColumnsDisagree };
  Outcome outcome = Outcome::NoData;
  long skipped = 0;  // lines skipped; the first data line is line skipped + 1
  int width = 0;     // the most fields of a data line
  // The data lines' cells, cleaned (trimmed, double quotes removed, apostrophes blanked).
  std::vector<std::vector<std::string>> rows;
  // ColumnsDisagree: the report for the error window, line breaks included.
  std::string report;
};

// Reads an example list: a carriage return ends a line (a line feed after it belongs to it, one
// alone does not end a line); lines are trimmed of blanks and blank ones dropped; the first skip
// kept lines are passed over; the rest are split at every occurrence of the delimiter (quotes do
// not protect it, empty pieces count).
ParsedPartsFile ParsePartsText(std::string_view text, const std::string& delimiter, long skip);
std::string NoDataMessage(const std::string& fileName);

// The characters after the last "." of a file name (trimmed); empty without one.
std::string GetPartsFileExtension(const std::string& fileTitle);

// The skip count's check: true when the text is not a whole number 0 or more (message set);
// otherwise value gets it, a fraction rounded half to even.
bool NotValidSkipLinesValue(const std::string& text, long& value, std::string& message);

// ---- The mapping ------------------------------------------------------------------------------

// One tblPartsFileMapping row as the screen works with it.
struct MappingRow {
  long idNum = 0;
  std::string mainName;
  std::string userLabel;  // as stored
  long pfCol = 0;
  bool required = false;
};

// Every mapping row in IDNum order. The IDNums must run 1 to n without gaps (error 9 else).
std::vector<MappingRow> ReadMappingRows(db::Connection& conn);
// The labels the screen works with, entry i - 1 for IDNum i.
std::vector<std::string> LabelsOf(const std::vector<MappingRow>& rows);

// The mapping row's drop-down list: "NOT USED" and every label once, in IDNum order.
std::vector<std::string> CreateComboList(const std::vector<std::string>& labels);

// The mapping row (cells 1 to width, index 0 unused) from a column per IDNum: a column past the
// width is left out and outOfRange set; two rows on one column, the later wins; the rest "NOT
// USED".
std::vector<std::string> MappingRowFromColumns(const std::vector<std::pair<long, long>>& idColumns,
                                               const std::vector<std::string>& labels, int width,
                                               bool& outOfRange);
// The stored mapping shown for a file of width columns: columns past it are reset to 0 in the
// database at once (one transaction); resetDone tells whether any was.
std::vector<std::string> LoadSavedMapping(db::Connection& conn, const std::vector<std::string>& labels,
                                          int width, bool& resetDone);
inline constexpr const char* kSavedMappingResetInfo =
    "This is an informational message only.\r\n\r\n"
    "The number of columns in the parts file is less than a column in the current mapping. \r\n\r\n"
    "Previously mapped columns that have a column number greater than the number of columns in "
    "the parts file are reset to not mapped.";

// Choosing text in column col moves it there: every other cell holding it exactly reads "NOT
// USED". "NOT USED" itself moves nothing.
void MoveChosenLabel(std::vector<std::string>& row, int col);

// ---- Display labels ---------------------------------------------------------------------------

enum class LabelEdit { Unchanged, Empty, NotUnique, Changed };
inline constexpr const char* kScribesLabelRefusal = "LABEL FOR SCRIBES CAN NOT BE CHANGED.";
inline constexpr const char* kEmptyLabelRefusal = "A Display Label can not be empty";
inline constexpr const char* kNotUniqueLabelRefusal =
    "The new Display Label matchs an existing Display Label. Display Labels must be unique.";
// The edit of a label from oldLabel to entered (both trimmed and upper-cased here); newLabel gets
// the upper-cased text.
LabelEdit CheckLabelEdit(const std::string& oldLabel, const std::string& entered,
                         const std::vector<std::string>& labels, std::string& newLabel);
// Applies an accepted edit: the label of idNum, and every mapping-row cell that showed the old.
void ApplyLabelEdit(std::vector<std::string>& labels, std::vector<std::string>& mappingRow,
                    long idNum, const std::string& oldLabel, const std::string& newLabel);

// ---- The checks -------------------------------------------------------------------------------

struct GridMappingEntry {
  std::string userLabel;
  long colNum = 0;
  std::optional<long> idNum;
};
std::vector<GridMappingEntry> GetUserMappingFromGrid(const std::vector<std::string>& mappingRow,
                                                     const std::vector<std::string>& labels);
// The screen's check: the report (empty when every required field has a column).
std::string CheckGridMapping(const std::vector<MappingRow>& rows,
                             const std::vector<std::string>& labels,
                             const std::vector<GridMappingEntry>& gridMapping);
inline constexpr const char* kMappingValid = "Your Mapping appears to be complete and valid.";
// The check before a conversion, over the stored PF_Col: the report, empty when valid.
std::string CheckStoredMapping(const std::vector<MappingRow>& rows);
// The same over PLPDef at plpDefPath, on a connection of its own: true when it has errors
// (report set). An error is shown through notices ("Error: n, desc, src") and answers false.
bool StoredMappingHasErrors(const std::string& plpDefPath, std::string& report,
                            OperatorNotices& notices);

// ---- Save -------------------------------------------------------------------------------------

// Stores the labels and the mapping row in one transaction: every PF_Col 0 but the mapped ones,
// each cell's row found by its label compared in capitals; ManualField for the required fields,
// SCRIBES and the mapped ones. Throws (nothing stored) on any failure.
void SaveMapping(db::Connection& conn, const std::vector<std::string>& labels,
                 const std::vector<std::string>& mappingRow);
// Every PF_Col 0.
void ClearMapping(db::Connection& conn);

// ---- Default mappings -------------------------------------------------------------------------

struct DefaultMappingEntry {
  long idNum = 0;
  std::string extension, description, tableName;
  bool firstRowIsNotPart = false;
};
std::vector<DefaultMappingEntry> GetDefaultMappings(db::Connection& conn);
struct DefaultMappingRow {
  long idNum = 0;
  std::string userLabel;
  long pfCol = 0;
};
// The rows of the named table in IDNum order. Only a table the database holds is read, its name
// quoted; any other name is error 3265.
std::vector<DefaultMappingRow> ReadDefaultMapping(db::Connection& conn, const std::string& tableName);
// Applies a default mapping to the labels and the mapping row (cells 1 to width): a row's IDNum
// outside the labels is error 9, the rows before it applied.
void ApplyDefaultMapping(const std::vector<DefaultMappingRow>& rows, std::vector<std::string>& labels,
                         std::vector<std::string>& mappingRow, int width, bool& outOfRange);
inline constexpr const char* kDefaultOutOfRangeInfo =
    "This is an informational message only.\r\n\r\n"
    "The number of columns in the parts file is less than a column(s) in the default mapping. \r\n\r\n"
    "Column numbers in the default mapping that exceed the number of columns in the parts file "
    "have been ignored.";
inline constexpr const char* kDefaultMappingSaveHint =
    "After the default mapping has been loaded, you will need to use \"Save the Mapping\" to have "
    "it saved.";

}  // namespace tsst::parts_processor
