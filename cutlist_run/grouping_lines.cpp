/*
 * Reads one grouping of the open cut list into column texts for the grid, and later reads its
 * quantities again to refresh rows already shown. Both reads build a SELECT from the list's own
 * table and column names, bind the grouping's parameters, and hand back plain result structs. The
 * reader writes the part id in column 0 and the marker "1" in column 1; the recount depends on
 * both to match a shown row to its line in the file. Strike-through follows one rule, NoneLeft, in
 * both paths, so a row is judged alike when first filled and when recounted.
 */
#include "cutlist_run/grouping_lines.h"

#include <unordered_map>

#include "platform/db/prepared_statement.h"
#include "platform/vb/vb.h"

namespace tsst::cutlist_run {

namespace {

// A value as a recordset shows it in a field of its declared type: a Yes/No field's whole
// number is True or False.
std::string shownText(const db::Value& v, db::FieldType type) {
  // Any nonzero number counts as True, so 1 and -1 read the same; a value of another kind falls
  // through to its plain text.
  if (type == db::FieldType::Bool && v.kind() == db::Value::Kind::Long)
    return v.longValue() != 0 ? "True" : "False";
  return v.toText();
}

bool isPartRow(const RunRows& rows, int r) { return ShownNumber(rows.View(r, 1)).value_or(0) == 1; }

}  // namespace

// Callers turn the empty result into false, so a row whose quantity is no number is not struck
// through.
std::optional<bool> NoneLeft(std::string_view quantity) {
  const std::optional<double> q = ShownNumber(quantity);
  if (!q) return std::nullopt;
  return vb::CLng(*q) <= 0;
}

long CountParts(db::Connection& list) {
  return static_cast<long>(
      list.scalar("SELECT count(*) FROM " + db::quoteIdentifier(list.table("tblParts"))).toLong());
}

GroupingLines ReadGroupingLines(const std::shared_ptr<db::Connection>& list, const GroupingQuery& query,
                                int cols) {
  db::Connection& conn = *list;
  const std::string table = conn.table("tblParts");
  const std::vector<db::ColumnInfo> columns = conn.columns(table);
  // Each field is read once, whatever grid columns show it. A field the list lacks is reported
  // as a recordset reports it, when a line asks for it.
  std::vector<const db::ColumnInfo*> read;
  std::string missing;
  // Returns the field's position in read, which is also its column index in the SELECT built from
  // read below. Names match without regard to case, and only the first one not found is kept for
  // the error.
  auto slotOf = [&](const std::string& name) -> int {
    for (size_t i = 0; i < read.size(); ++i)
      if (db::equalsNoCase(read[i]->name, name)) return static_cast<int>(i);
    for (const db::ColumnInfo& c : columns) {
      if (!db::equalsNoCase(c.name, name)) continue;
      read.push_back(&c);
      return static_cast<int>(read.size()) - 1;
    }
    if (missing.empty()) missing = name;
    return -1;
  };
  std::vector<int> slot(static_cast<size_t>(std::max(cols, 0)), -1);
  if (cols > 0) slot[0] = slotOf("Autoidnum");
  // Grid column c shows fields[c - 2], so column 4 takes fields[2]. A column past the end of the
  // fields asks for an empty name, which leaves missing empty, so it stays blank instead of
  // failing the read.
  for (int c = 2; c < cols; ++c) {
    const size_t f = static_cast<size_t>(c - 2);
    slot[static_cast<size_t>(c)] = slotOf(f < query.fields.size() ? query.fields[f] : std::string());
  }
  int barSlot = -1;
  // Looked up among the list's columns before slotOf is called, so an absent bar-length field
  // leaves barSlot at -1 and does not count as missing.
  if (!query.barLengthField.empty()) {
    for (const db::ColumnInfo& c : columns)
      if (db::equalsNoCase(c.name, query.barLengthField)) barSlot = slotOf(c.name);
  }

  std::string names;
  for (const db::ColumnInfo* c : read) names += (names.empty() ? "" : ", ") + db::quoteIdentifier(c->name);
  // With no field to read, the SELECT still needs an expression to step through the lines.
  if (names.empty()) names = "NULL";
  db::PreparedStatement st(list, "SELECT " + names + " FROM " + db::quoteIdentifier(table) + " WHERE (" +
                                     query.selectionSQL + ") ORDER BY " + query.orderBy);
  st.bind(query.params);

  GroupingLines out;
  std::vector<TextColumn> texts(static_cast<size_t>(std::max(cols, 0)));
  std::vector<std::string> values(read.size());
  const bool judged = query.quantityCol >= 0 && query.quantityCol < cols;
  while (st.next()) {
    // Checked inside the loop, so a selection without lines returns empty even when a field is
    // missing.
    if (!missing.empty()) {
      throw vb::Error(db::kErrItemNotFound,
                      "Item cannot be found in the collection corresponding to the requested name "
                      "or ordinal: " + missing,
                      db::kErrSource);
    }
    for (size_t i = 0; i < read.size(); ++i)
      values[i] = shownText(st.column(static_cast<int>(i)), read[i]->type);
    for (int c = 0; c < cols; ++c) {
      const int s = slot[static_cast<size_t>(c)];
      texts[static_cast<size_t>(c)].push_back(c == 1 ? std::string_view("1")
                                              : s >= 0 ? std::string_view(values[static_cast<size_t>(s)])
                                                       : std::string_view());
    }
    if (out.rows.count == 0 && barSlot >= 0) out.firstBarLength = values[static_cast<size_t>(barSlot)];
    // A new row is struck through only when nothing is left of it.
    const size_t last = texts[0].size() - 1;
    out.rows.struck.push_back(judged && NoneLeft(texts[static_cast<size_t>(query.quantityCol)][last]).value_or(false));
    ++out.rows.count;
  }
  out.rows.columns.reserve(texts.size());
  for (TextColumn& t : texts) out.rows.columns.push_back(std::make_shared<const TextColumn>(std::move(t)));
  return out;
}

RecountedQuantities RecountQuantities(const std::shared_ptr<db::Connection>& list,
                                      const QuantityQuery& query, const RunRows& rows) {
  RecountedQuantities out;
  db::Connection& conn = *list;
  std::unordered_map<int64_t, long> quantities;
  if (query.selectionSQL) {
    const std::string table = conn.table("tblParts");
    const std::string key = conn.column(table, "AutoIDNum");
    const std::string qty = conn.column(table, query.quantityField);
    db::PreparedStatement st(list, "SELECT " + db::quoteIdentifier(key) + ", " + db::quoteIdentifier(qty) +
                                       " FROM " + db::quoteIdentifier(table) + " WHERE (" +
                                       *query.selectionSQL + ")");
    st.bind(query.params);
    while (st.next()) {
      const db::Value k = st.column(0);
      // A line without an id cannot be matched to a row; if an id repeats, the last line read
      // wins.
      if (!k.isNull()) quantities[k.toLong()] = static_cast<long>(st.column(1).toLong());
    }
  }
  // Counts the whole list, not just the grouping, and comes before the early return so that the
  // count is filled in even when no grouping is shown.
  out.partCount = CountParts(conn);
  if (!query.selectionSQL) return out;

  const int last = rows.Cols() - 1;
  const bool judged = out.partCount > 0 && last >= 1 && query.quantityCol >= 0 && query.quantityCol <= last;
  auto column = std::make_shared<TextColumn>();
  column->reserve(static_cast<size_t>(rows.Rows() - RunRows::kFixedRows), 0);
  const int quantityCol = static_cast<int>(query.quantityCol);
  const bool shown = quantityCol >= 0 && quantityCol <= last;
  for (int r = RunRows::kFixedRows; r < rows.Rows(); ++r) {
    auto found = quantities.end();
    if (isPartRow(rows, r)) found = quantities.find(vb::CLng(std::string(rows.View(r, 0))));
    // A row that is no part row, or whose id was not read, keeps its text, adds nothing to the
    // sums and keeps its strike-through. Its text is still pushed, because the column needs one
    // entry for each row after the fixed ones.
    if (found == quantities.end()) {
      if (shown) column->push_back(rows.View(r, quantityCol));
      continue;
    }
    // A quantity column the rows do not have fails here, as writing its cell would.
    if (!shown) rows.View(r, quantityCol);
    const std::string now = std::to_string(found->second);
    column->push_back(now);
    out.quantitySum += found->second;
    // The length is weighted by the quantity: 4 parts of 30.25 add 121.
    out.lengthSum += static_cast<double>(found->second) *
                     vb::CDbl(std::string(rows.View(r, static_cast<int>(query.lengthCol))));
    // A row is struck through when nothing is left of it, and cleared when something is again.
    if (!judged) continue;
    const bool none = NoneLeft(now).value_or(false);
    // Only changes are listed: a struck row now at 3 gives (r, false), while one still at 0 gives
    // nothing.
    if (none != rows.Struck(r)) out.struck.emplace_back(r, none);
  }
  if (shown) out.quantities = std::move(column);
  return out;
}

}  // namespace tsst::cutlist_run
