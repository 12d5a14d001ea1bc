#pragma once
// The checks of a part's position lists: the scribe or space-ball positions as incremental
// distances joined by "|", the first from the part's start; an empty list means none.
// Each piece must be a number (the processor's one number test, blanks around allowed; an empty
// piece is not a number) and 0 or more; the first failing piece ends the check. The sum of the
// pieces may equal the part length but not exceed it.
// On a fault isError comes back true with the message; on success false with an empty message.
// The checks show nothing: they raise nothing of their own, and a failure of the machine (no
// memory left) reaches the caller's trap, which shows it.
#include <functional>
#include <optional>
#include <string>

namespace tsst::parts_processor {

void CheckScribeList(const std::string& list, bool& isError, std::string& message,
                     double partLength);
void CheckSpaceBallList(const std::string& list, bool& isError, std::string& message,
                        double partLength);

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

// The first words of a faulty list's message, as the operator reads them before the reason.
inline constexpr const char* kScribesFaultHead =
    "Error in a Scribes specification in the cell selected. ";
inline constexpr const char* kSpaceBallsFaultHead =
    "Error in a SpaceBalls specification in the cell selected. ";

// Tests the list column of grid rows 1 to dataRows against each row's LENGTH cell read as a
// number; the first faulty row ends the test. lengthColumn and listColumn are grid columns, 0
// when the grid has none. cellText(row, column) gives a cell's text as the grid shows it.
// Nothing is shown: the caller shows result.text (and selects the cell on a Fault).
PositionCheck CheckPositionColumn(PositionList which, int dataRows, int lengthColumn,
                                  int listColumn,
                                  const std::function<std::string(int row, int column)>& cellText);

// The same over the list's text and the row's length as the caller reads them (a grid bound to
// a recordset reads the length as stored).
PositionCheck CheckPositionColumn(PositionList which, int dataRows, int lengthColumn,
                                  int listColumn, const std::function<std::string(int row)>& listText,
                                  const std::function<double(int row)>& lengthOf);

}  // namespace tsst::parts_processor
