/*
 * Checks lists of incremental positions, one list at a time or down a whole grid column. Both
 * kinds of list run through one routine and differ only in their set of messages. The column check
 * first rules out a grid without rows or without the needed columns, then tests row by row until
 * the first fault and returns the outcome as a value for the caller to show. The grid is reached
 * only through the callables passed in, so the rules can be tested without a screen.
 */
#include "parts_processor/core/position_lists.h"

#include <string_view>

#include "parts_processor/core/processor_tools.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

// The three texts that differ between the kinds of list; the order of the fields must match the
// initialisers below.
struct ListMessages {
  const char* notANumber;
  const char* negative;
  const char* beyondLength;
};

constexpr ListMessages kScribes{
    "A Scribe Location can not be evaluated as a number.", "A Scribe Location value is < 0.",
    "The last absolute Scribe position (sum of incremental positions) exceeds the part length."};
constexpr ListMessages kSpaceBalls{
    "A Space Ball location can not be evaluated as a number.", "A Space Ball location is < 0.",
    "The last absolute Space Ball position (sum of incremental positions) exceeds the part "
    "length."};

// isError starts as true, so each early return with a message is already a fault; only an empty
// list and a sum within the length set it to false.
void checkList(const ListMessages& m, const std::string& list, bool& isError,
               std::string& message, double partLength) {
  message.clear();
  isError = true;
  const std::string text = vb::Trim(list);
  // A blank list must leave here. In the loop it would give one empty piece and be reported as not
  // a number.
  if (text.empty()) {
    isError = false;
    return;
  }
  double sum = 0;
  size_t start = 0;
  while (true) {
    const size_t bar = text.find('|', start);
    // Without a further bar the count is npos, which takes the rest of the text. After a trailing
    // bar, as in "3|4|", start equals the text's size; substr allows that and returns an empty
    // piece, which then fails as not a number.
    const std::string piece = text.substr(start, bar == std::string::npos ? bar : bar - start);
    const auto value = EntryNumber(piece);
    if (!value) {
      message = m.notANumber;
      return;
    }
    if (*value < 0) {
      message = m.negative;
      return;
    }
    sum += *value;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // Only a greater sum is a fault: "3|4" adds up to 7 and passes for length 7, but fails for 6.9.
  if (sum > partLength)
    message = m.beyondLength;
  else
    isError = false;
}

}  // namespace

void CheckScribeList(const std::string& list, bool& isError, std::string& message,
                     double partLength) {
  checkList(kScribes, list, isError, message, partLength);
}

void CheckSpaceBallList(const std::string& list, bool& isError, std::string& message,
                        double partLength) {
  checkList(kSpaceBalls, list, isError, message, partLength);
}

// The order of the tests decides which message is given when several things are missing: rows
// first, then the length column, then the list column.
PositionCheck CheckPositionColumn(PositionList which, int dataRows, int lengthColumn,
                                  int listColumn, const std::function<std::string(int)>& listText,
                                  const std::function<double(int)>& lengthOf) {
  const bool scribes = which == PositionList::Scribes;
  PositionCheck result;
  if (dataRows < 1) {
    result.kind = PositionCheck::Kind::NoParts;
    result.text = "There are no parts.";
    return result;
  }
  if (lengthColumn == 0) {
    result.kind = PositionCheck::Kind::NoLengthColumn;
    result.text = "Can't find the length column.";
    return result;
  }
  if (listColumn == 0) {
    result.kind = PositionCheck::Kind::NoListColumn;
    result.text = scribes ? "Can't find the Scribes column." : "Can't find the SpaceBalls column.";
    return result;
  }
  try {
    for (int row = 1; row <= dataRows; ++row) {
      const std::string list = listText(row);
      // The length is read for each tested row, even when its list is empty, so an unreadable
      // length ends the check as Failed there too.
      const double length = lengthOf(row);
      bool isError = false;
      std::string reason;
      if (scribes)
        CheckScribeList(list, isError, reason, length);
      else
        CheckSpaceBallList(list, isError, reason, length);
      if (isError) {
        result.kind = PositionCheck::Kind::Fault;
        result.row = row;
        result.column = listColumn;
        result.text = std::string(scribes ? kScribesFaultHead : kSpaceBallsFaultHead) + reason;
        result.title = scribes ? "Scribe Error" : "SpaceBall Error";
        return result;
      }
    }
  } catch (const vb::Error& e) {
    // Row and column stay 0 and no title is set, so this outcome carries a text but no cell to
    // select. Only vb::Error is caught; other exceptions go on to the caller.
    result.kind = PositionCheck::Kind::Failed;
    result.text = e.report("Error: ");
    return result;
  }
  result.kind = PositionCheck::Kind::Clean;
  result.text = scribes ? "No errors found in the Scribes column."
                        : "No errors found in the SpaceBalls column.";
  return result;
}

// Adapts a grid that gives text by row and column to the check above. Capturing by reference is
// enough, because both lambdas are called only before this function returns.
PositionCheck CheckPositionColumn(PositionList which, int dataRows, int lengthColumn,
                                  int listColumn,
                                  const std::function<std::string(int, int)>& cellText) {
  return CheckPositionColumn(
      which, dataRows, lengthColumn, listColumn,
      [&](int row) { return cellText(row, listColumn); },
      [&](int row) { return vb::CDbl(cellText(row, lengthColumn)); });
}

}  // namespace tsst::parts_processor
