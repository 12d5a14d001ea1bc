#pragma once
// What the run reads of the open list in one go, as plain work that runs off the loop on a
// connection handed to it: the lines of one grouping as the run's part rows (FillTheGrid3), and
// the grouping's quantities as the file holds them now, matched to the rows shown by id
// (UpdateQuantity). Nothing here touches the run; the run applies the result on the loop.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cutlist_run/run_rows.h"
#include "platform/db/database.h"

namespace tsst::cutlist_run {

// A grouping's lines as the grid shows them: the grouping's bound selection, the list's order
// (SQL text of checked names), the list's field of each grid column from column 2 on, the
// quantity's grid column (a line whose quantity is 0 or less is struck through) and the field
// the first line's bar length is read from ("" none).
struct GroupingQuery {
  std::string selectionSQL;
  std::vector<db::Value> params;
  std::string orderBy;
  std::vector<std::string> fields;
  long quantityCol = -1;
  std::string barLengthField;
};

struct GroupingLines {
  RunRows::PartRows rows;
  // The first line's text in the bar-length field, when the list has that field.
  std::optional<std::string> firstBarLength;
};

// The lines in the list's order, texts as a recordset shows them (a Yes/No field "True" or
// "False"); column 0 the AutoIDNum, column 1 "1". A field the list does not have fails the read
// (error 3265) once there is a line to show. cols: the grid's columns.
GroupingLines ReadGroupingLines(const std::shared_ptr<db::Connection>& list, const GroupingQuery& query,
                                int cols);

// The grouping's quantities read again: the selection of the grouping shown (none: no grouping,
// nothing read), the layout's quantity field and the grid columns of the length and quantity.
struct QuantityQuery {
  std::optional<std::string> selectionSQL;
  std::vector<db::Value> params;
  std::string quantityField;
  long lengthCol = -1;
  long quantityCol = -1;
};

struct RecountedQuantities {
  long partCount = 0;  // the lines of the list now
  // The quantity column of every part row: the file's quantity where the row's part was read,
  // its text as it was elsewhere (null when no grouping was read).
  std::shared_ptr<const TextColumn> quantities;
  // The part rows whose strike-through changes (grid rows), and to what.
  std::vector<std::pair<int, bool>> struck;
  int64_t quantitySum = 0;
  double lengthSum = 0;
};

// rows: the rows shown, as they stood when the recount began.
RecountedQuantities RecountQuantities(const std::shared_ptr<db::Connection>& list,
                                      const QuantityQuery& query, const RunRows& rows);

// The lines of the list.
long CountParts(db::Connection& list);

// Whether a part row's quantity text strikes it through (a number whose whole value is 0 or
// less); nothing for a text that is no number.
std::optional<bool> NoneLeft(std::string_view quantity);

}  // namespace tsst::cutlist_run
