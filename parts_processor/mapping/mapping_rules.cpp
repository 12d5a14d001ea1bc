/*
 * Turns the text of a parts list into cells and keeps the table that says which file column feeds
 * which field. Two vectors carry the state between calls: the labels, entry i - 1 for IDNum i, and
 * the mapping row, whose cell c holds the label chosen for file column c. Rows read from the
 * database are turned into these vectors, edits change them in place, and SaveMapping finds the
 * IDNums again from the label texts and writes them back. The consecutive IDNums that
 * ReadMappingRows insists on are what make indexing by IDNum valid.
 */
#include "parts_processor/mapping/mapping_rules.h"

#include <algorithm>

#include "config/screen_names.h"
#include "parts_processor/core/processor_tools.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

// A stored whole number, 0 when Null; a stored Yes/No, false when Null.
long longOrZero(const db::Recordset& rs, const char* field) {
  const auto v = rs.stored(field);
  return v.isNull() ? 0 : static_cast<long>(v.toLong());
}
// Any nonzero value counts as Yes, so a stored -1 does as well as 1.
bool yes(const db::Recordset& rs, const char* field) { return longOrZero(rs, field) != 0; }

// The pieces are views into line, so the text behind it must outlive them. There is always at
// least one piece: "a,,b," split at "," gives "a", "", "b" and "".
std::vector<std::string_view> splitAll(std::string_view line, const std::string& d) {
  std::vector<std::string_view> pieces;
  // An empty delimiter would be found at start again and again without moving on, and the loop
  // below would never end.
  if (d.empty()) {
    pieces.push_back(line);
    return pieces;
  }
  size_t start = 0;
  for (;;) {
    const size_t at = line.find(d, start);
    if (at == std::string_view::npos) break;
    pieces.push_back(line.substr(start, at - start));
    start = at + d.size();
  }
  pieces.push_back(line.substr(start));
  return pieces;
}

std::string cleanCell(std::string_view piece) {
  std::string out;
  out.reserve(piece.size());
  // Trimming comes before the quotes are dropped, so blanks just inside quotes survive: the piece
  // " Oak" in its quotes keeps the leading blank. An apostrophe at the end likewise leaves a
  // trailing blank.
  for (char ch : vb::Trim(piece)) {
    if (ch == '"') continue;
    out.push_back(ch == '\'' ? ' ' : ch);
  }
  return out;
}

const char* const kSource = screen::frmPLPPartsListMapping;

}  // namespace

ParsedPartsFile ParsePartsText(std::string_view text, const std::string& delimiter, long skip) {
  ParsedPartsFile r;
  r.skipped = skip;
  std::vector<std::string_view> lines;
  auto keep = [&](std::string_view line) {
    size_t b = 0, e = line.size();
    while (b < e && line[b] == ' ') ++b;
    while (e > b && line[e - 1] == ' ') --e;
    // Only lines with something in them are kept, so the skip count and the row numbers in the
    // report count kept lines, not lines of the file.
    if (e > b) lines.push_back(line.substr(b, e - b));
  };
  ForEachPartsLine(text, keep);
  const long n = static_cast<long>(lines.size());
  // The outcome is still NoData here, with width 0. Returning now also keeps the n - skip below
  // from being zero or less.
  if (n <= skip) return r;
  std::vector<std::vector<std::string_view>> split;
  split.reserve(static_cast<size_t>(n - skip));
  bool disagree = false;
  for (long k = skip; k < n; ++k) {
    split.push_back(splitAll(lines[static_cast<size_t>(k)], delimiter));
    r.width = std::max(r.width, static_cast<int>(split.back().size()));
    // Comparing with the first row is enough: if no row differs from it, all are equal. The loop
    // still runs to the end, as the report needs every row's count.
    if (split.back().size() != split.front().size()) disagree = true;
  }
  if (disagree) {
    r.outcome = ParsedPartsFile::Outcome::ColumnsDisagree;
    r.report =
        "The Number of Columns in each row does not match.\r\n\r\n"
        "The number of columns defined by comma separation for each row of data "
        "must be the same. \r\n\r\n"
        "Parts Information could be placed in the wrong column.\r\n\r\n"
        "The following lists the row number, followed by the number of columns in the row. \r\n";
    // Row numbers start after the skipped lines: with skip 1, split[0] is reported as Row 2.
    for (size_t i = 0; i < split.size(); ++i)
      r.report += "Row " + std::to_string(skip + 1 + static_cast<long>(i)) + ", Columns = " +
                  std::to_string(split[i].size()) + "\r\n";
    // The rows stay empty in this outcome, although width already holds the largest count.
    return r;
  }
  r.outcome = ParsedPartsFile::Outcome::Parsed;
  r.rows.reserve(split.size());
  for (const auto& pieces : split) {
    std::vector<std::string> cells;
    cells.reserve(pieces.size());
    for (auto p : pieces) cells.push_back(cleanCell(p));
    r.rows.push_back(std::move(cells));
  }
  return r;
}

std::string NoDataMessage(const std::string& fileName) {
  return "NO DATA FOUND IN THE FILE: " + fs::stationPath(fileName);
}

std::string GetPartsFileExtension(const std::string& fileTitle) {
  const std::string t = vb::Trim(fileTitle);
  // The last dot decides: "list.old.csv" gives "csv", and "list." gives an empty text just as a
  // name without a dot does. The case is kept.
  const size_t dot = t.rfind('.');
  if (dot == std::string::npos) return {};
  return t.substr(dot + 1);
}

bool NotValidSkipLinesValue(const std::string& text, long& value, std::string& message) {
  // The check writes to a local, so value keeps what it had when the text is refused.
  long v = 0;
  if (!ValidateLongEntry("Skip first x lines", vb::Trim(text), v, 0, true, message)) return true;
  value = v;
  return false;
}

std::vector<MappingRow> ReadMappingRows(db::Connection& conn) {
  // shared_from_this needs a connection that is already owned by a shared_ptr; one on the stack
  // would throw here.
  auto rs = db::Recordset::query(conn.shared_from_this(),
                                 "SELECT IDNum, MainName, UserLabel, PF_Col, RequiredField "
                                 "FROM tblPartsFileMapping ORDER BY IDNum ASC");
  std::vector<MappingRow> rows;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    MappingRow m;
    m.idNum = static_cast<long>(rs.stored("IDNum").toLong());
    m.mainName = rs.text("MainName");
    m.userLabel = rs.text("UserLabel");
    m.pfCol = longOrZero(rs, "PF_Col");
    m.required = yes(rs, "RequiredField");
    // The next IDNum must be one more than the rows read so far. With 1, 2, 4 the third row fails,
    // as 3 is expected. Callers rely on this when they use IDNum - 1 as an index.
    if (m.idNum != static_cast<long>(rows.size()) + 1) throw vb::subscriptError(kSource);
    rows.push_back(std::move(m));
  }
  return rows;
}

std::vector<std::string> LabelsOf(const std::vector<MappingRow>& rows) {
  std::vector<std::string> labels;
  for (const auto& r : rows) labels.push_back(r.userLabel);
  return labels;
}

std::vector<std::string> CreateComboList(const std::vector<std::string>& labels) {
  // "NOT USED" goes in first, so a label with that very text is not listed a second time. The
  // search is exact, so labels that differ only in case are both listed.
  std::vector<std::string> list{kNotUsed};
  for (const auto& l : labels)
    if (std::find(list.begin(), list.end(), l) == list.end()) list.push_back(l);
  return list;
}

std::vector<std::string> MappingRowFromColumns(const std::vector<std::pair<long, long>>& idColumns,
                                               const std::vector<std::string>& labels, int width,
                                               bool& outOfRange) {
  // One cell more than width, so that a column number is its own index.
  std::vector<std::string> row(static_cast<size_t>(width) + 1);
  for (const auto& [id, col] : idColumns) {
    // Unmapped and out-of-range columns are passed over before the IDNum is checked, so only a row
    // that would fill a cell can throw.
    if (col <= 0) continue;
    if (col > width) {
      outOfRange = true;
      continue;
    }
    if (id < 1 || id > static_cast<long>(labels.size())) throw vb::subscriptError(kSource);
    row[static_cast<size_t>(col)] = labels[static_cast<size_t>(id - 1)];
  }
  // An empty cell means nothing was placed there. With labels QTY and PART, width 3 and the pairs
  // (1, 2) and (2, 5), cells 1 to 3 read "NOT USED", "QTY", "NOT USED" and outOfRange is set.
  for (size_t c = 1; c < row.size(); ++c)
    if (row[c].empty()) row[c] = kNotUsed;
  return row;
}

std::vector<std::string> LoadSavedMapping(db::Connection& conn, const std::vector<std::string>& labels,
                                          int width, bool& resetDone) {
  resetDone = false;
  const auto rows = ReadMappingRows(conn);
  std::vector<std::pair<long, long>> cols;
  {
    db::Transaction t(conn);
    for (const auto& r : rows) {
      if (r.pfCol > width) {
        conn.execute("UPDATE tblPartsFileMapping SET PF_Col = 0 WHERE IDNum = ?", {r.idNum});
        resetDone = true;
      }
    }
    t.commit();
  }
  // The rows in memory still hold the old PF_Col after the update, so the columns just reset must
  // be left out here. That is also why the out-of-range answer below can be ignored. The cells get
  // their texts from the caller's labels, not from the stored ones.
  for (const auto& r : rows)
    if (r.pfCol <= width) cols.emplace_back(r.idNum, r.pfCol);
  bool ignored = false;
  return MappingRowFromColumns(cols, labels, width, ignored);
}

void MoveChosenLabel(std::vector<std::string>& row, int col) {
  if (col < 1 || col >= static_cast<int>(row.size())) return;
  const std::string t = row[static_cast<size_t>(col)];
  if (t == kNotUsed) return;
  // The chosen cell itself is spared. With QTY, PART, QTY in cells 1 to 3 and col 3, cell 1
  // becomes "NOT USED".
  for (size_t c = 1; c < row.size(); ++c)
    if (static_cast<int>(c) != col && row[c] == t) row[c] = kNotUsed;
}

LabelEdit CheckLabelEdit(const std::string& oldLabel, const std::string& entered,
                         const std::vector<std::string>& labels, std::string& newLabel) {
  // Set before any test, so the caller gets the capitals for a refused entry too.
  newLabel = vb::UCase(vb::Trim(entered));
  const std::string old = vb::UCase(vb::Trim(oldLabel));
  // Must come before the other tests: the label's own text is normally among labels and would be
  // refused as not unique, and a blank label left blank counts as unchanged, not as empty.
  if (newLabel == old) return LabelEdit::Unchanged;
  if (newLabel.empty()) return LabelEdit::Empty;
  for (const auto& l : labels)
    if (l == newLabel) return LabelEdit::NotUnique;
  return LabelEdit::Changed;
}

void ApplyLabelEdit(std::vector<std::string>& labels, std::vector<std::string>& mappingRow,
                    long idNum, const std::string& oldLabel, const std::string& newLabel) {
  // Checked before anything is written, so a throw leaves both vectors as they were.
  if (idNum < 1 || idNum > static_cast<long>(labels.size())) throw vb::subscriptError(kSource);
  labels[static_cast<size_t>(idNum - 1)] = newLabel;
  const std::string old = vb::UCase(vb::Trim(oldLabel));
  // Cells are compared trimmed and in capitals, so a cell reading "Qty" follows when the label QTY
  // is changed to COUNT.
  for (size_t c = 1; c < mappingRow.size(); ++c)
    if (vb::UCase(vb::Trim(mappingRow[c])) == old) mappingRow[c] = newLabel;
}

std::vector<GridMappingEntry> GetUserMappingFromGrid(const std::vector<std::string>& mappingRow,
                                                     const std::vector<std::string>& labels) {
  std::vector<GridMappingEntry> out;
  for (size_t c = 1; c < mappingRow.size(); ++c) {
    const std::string t = vb::UCase(vb::Trim(mappingRow[c]));
    if (t == kNotUsed) continue;
    // The IDNum starts out empty and stays so when no label matches. With labels QTY and PART, a
    // cell 1 reading "part" gives the entry PART, column 1, IDNum 2.
    GridMappingEntry e{t, static_cast<long>(c), std::nullopt};
    for (size_t i = 0; i < labels.size(); ++i)
      if (labels[i] == t) {
        e.idNum = static_cast<long>(i + 1);
        break;
      }
    out.push_back(std::move(e));
  }
  return out;
}

namespace {
std::string missingLine(const std::string& mainName, const std::string& label) {
  return "You must select a column for DB Name: " + mainName + ", Display Label: " + label +
         ", This is a required field.\r\n\r\n";
}
}  // namespace

std::string CheckGridMapping(const std::vector<MappingRow>& rows, const std::vector<std::string>& labels,
                             const std::vector<GridMappingEntry>& gridMapping) {
  std::string report;
  for (const auto& r : rows) {
    if (!r.required) continue;
    // An entry without an IDNum equals no number, so a cell whose text matched no label never
    // satisfies a required field.
    const bool mapped = std::any_of(gridMapping.begin(), gridMapping.end(),
                                    [&](const GridMappingEntry& e) { return e.idNum == r.idNum; });
    if (mapped) continue;
    if (r.idNum < 1 || r.idNum > static_cast<long>(labels.size())) throw vb::subscriptError(kSource);
    // The heading is written only with the first finding, so an empty report means that nothing is
    // wrong.
    if (report.empty()) report = "THE FOLLOWING ARE ERRORS IN THE MAPPING\r\n\r\n";
    report += missingLine(r.mainName, labels[static_cast<size_t>(r.idNum - 1)]);
  }
  return report;
}

std::string CheckStoredMapping(const std::vector<MappingRow>& rows) {
  std::string report;
  for (const auto& r : rows) {
    // A Null PF_Col was read as 0 and so counts as not mapped. The column is not compared with the
    // width of any file.
    if (!r.required || r.pfCol >= 1) continue;
    if (report.empty()) report = "THERE ARE ERRORS IN THE PARTS FILE MAPPING\r\n\r\n";
    report += missingLine(r.mainName, r.userLabel);
  }
  return report;
}

bool StoredMappingHasErrors(const std::string& plpDefPath, std::string& report,
                            OperatorNotices& notices) {
  report.clear();
  try {
    auto conn = db::Connection::open(plpDefPath, db::Origin::Own);
    // The rows are read without the IDNum order check: this check indexes nothing by IDNum.
    auto rs = db::Recordset::query(conn,
                                   "SELECT IDNum, MainName, UserLabel, PF_Col, RequiredField "
                                   "FROM tblPartsFileMapping ORDER BY IDNum ASC");
    std::vector<MappingRow> rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
      MappingRow m;
      m.idNum = static_cast<long>(rs.stored("IDNum").toLong());
      m.mainName = rs.text("MainName");
      m.userLabel = rs.text("UserLabel");
      m.pfCol = longOrZero(rs, "PF_Col");
      m.required = yes(rs, "RequiredField");
      rows.push_back(std::move(m));
    }
    report = CheckStoredMapping(rows);
    // Relies on CheckStoredMapping writing nothing at all, not even its heading, for a valid
    // mapping.
    return !report.empty();
  } catch (const std::exception& e) {
    ShowErrorBox(notices, e, 5, kSource);
  }
  // Reached only after an exception. The answer equals that for a valid mapping; only the notice
  // tells the two apart.
  report.clear();
  return false;
}

void SaveMapping(db::Connection& conn, const std::vector<std::string>& labels,
                 const std::vector<std::string>& mappingRow) {
  auto rows = ReadMappingRows(conn);
  // Rows and labels are paired by position below, so their counts must agree.
  if (rows.size() != labels.size()) throw vb::subscriptError(kSource);
  std::vector<bool> manual(rows.size());
  std::vector<long> cols(rows.size(), 0);
  std::vector<std::string> upper(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    // SCRIBES is recognised by its main name, so the user's label for it does not matter.
    manual[i] = rows[i].required || vb::UCase(rows[i].mainName) == kScribesName;
    upper[i] = vb::UCase(labels[i]);
  }
  // Turns the row round, from a label per column to a column per label. With labels Qty and Part
  // and the cells PART, "NOT USED", QTY, cols becomes 3 and 1. Text that matches no label stores
  // nothing, and when a label stands in two cells the later column wins.
  for (size_t c = 1; c < mappingRow.size(); ++c) {
    const std::string t = vb::Trim(mappingRow[c]);
    if (t == kNotUsed) continue;
    const std::string key = vb::UCase(t);
    for (size_t i = 0; i < rows.size(); ++i)
      if (upper[i] == key) {
        cols[i] = static_cast<long>(c);
        manual[i] = true;
        break;
      }
  }
  // Everything that can fail on the vectors is done by now, so such an error leaves the table
  // untouched.
  db::Transaction t(conn);
  // Labels are unique in the table: park every row on a label of its own first, so that two
  // labels exchanged between rows are written in any order.
  for (const auto& r : rows)
    conn.execute("UPDATE tblPartsFileMapping SET UserLabel = ? WHERE IDNum = ?",
                 {"\x01" + std::to_string(r.idNum), r.idNum});
  // The labels go in as given; the capitals above serve only the matching. ManualField gets -1 for
  // true, as VB does.
  for (size_t i = 0; i < rows.size(); ++i)
    conn.execute(
        "UPDATE tblPartsFileMapping SET UserLabel = ?, PF_Col = ?, ManualField = ? WHERE IDNum = ?",
        {labels[i], cols[i], manual[i] ? -1 : 0, rows[i].idNum});
  t.commit();
}

// Labels and ManualField keep their values.
void ClearMapping(db::Connection& conn) { conn.execute("UPDATE tblPartsFileMapping SET PF_Col = 0"); }

std::vector<DefaultMappingEntry> GetDefaultMappings(db::Connection& conn) {
  auto rs = db::Recordset::query(conn.shared_from_this(),
                                 "SELECT IDNum, Extension, Description, DefaultTableName, "
                                 "FirstRowIsNotPart FROM tblDefaultMappingsID ORDER BY Extension ASC");
  // The entries are in order of extension, so a position here says nothing about the IDNum. The
  // table name is passed on as stored; ReadDefaultMapping checks it before use.
  std::vector<DefaultMappingEntry> out;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    DefaultMappingEntry e;
    e.idNum = static_cast<long>(rs.stored("IDNum").toLong());
    e.extension = rs.text("Extension");
    e.description = rs.text("Description");
    e.tableName = rs.text("DefaultTableName");
    e.firstRowIsNotPart = yes(rs, "FirstRowIsNotPart");
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<DefaultMappingRow> ReadDefaultMapping(db::Connection& conn, const std::string& tableName) {
  // The name comes from stored data, and a processor database can be imported from anywhere:
  // only a table the database really holds is read, and its name only ever as a quoted identifier.
  const auto table = conn.findTable(tableName);
  // The name found must also equal the one asked for, apart from case. From here on the database's
  // own spelling is used, not the text passed in.
  if (!table || !db::equalsNoCase(*table, tableName))
    throw vb::Error(db::kErrItemNotFound, "The default mapping table " + tableName + " does not exist.",
                    kSource);
  const std::string q = db::quoteIdentifier(*table);
  // The columns are checked too: a missing one is error 3265, not SQL.
  const std::string id = db::quoteIdentifier(conn.column(*table, "IDNum"));
  const std::string label = db::quoteIdentifier(conn.column(*table, "UserLabel"));
  const std::string col = db::quoteIdentifier(conn.column(*table, "PF_Col"));
  // The aliases give the result fixed field names, so the reads below do not depend on how the
  // table spells its columns.
  auto rs = db::Recordset::query(conn.shared_from_this(), "SELECT " + id + " AS IDNum, " + label +
                                                              " AS UserLabel, " + col + " AS PF_Col FROM " +
                                                              q + " ORDER BY " + id + " ASC");
  std::vector<DefaultMappingRow> out;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    DefaultMappingRow r;
    r.idNum = static_cast<long>(rs.stored("IDNum").toLong());
    r.userLabel = rs.text("UserLabel");
    r.pfCol = longOrZero(rs, "PF_Col");
    out.push_back(std::move(r));
  }
  return out;
}

void ApplyDefaultMapping(const std::vector<DefaultMappingRow>& rows, std::vector<std::string>& labels,
                         std::vector<std::string>& mappingRow, int width, bool& outOfRange) {
  outOfRange = false;
  // The row is rebuilt from nothing, so earlier choices are lost, while labels change only for the
  // IDNums the default mapping holds.
  mappingRow.assign(static_cast<size_t>(width) + 1, std::string());
  for (const auto& r : rows) {
    if (r.idNum < 1 || r.idNum > static_cast<long>(labels.size())) throw vb::subscriptError(kSource);
    // The label is taken over even when its column is not. With width 4, a row with IDNum 2, label
    // PART and column 6 sets labels[1] to PART and outOfRange to true, but fills no cell.
    labels[static_cast<size_t>(r.idNum - 1)] = r.userLabel;
    if (r.pfCol <= 0) continue;
    if (r.pfCol > width) {
      outOfRange = true;
      continue;
    }
    mappingRow[static_cast<size_t>(r.pfCol)] = r.userLabel;
  }
  // A throw in the loop above skips this step, and cells not yet filled are then left empty
  // instead of reading "NOT USED".
  for (size_t c = 1; c < mappingRow.size(); ++c)
    if (mappingRow[c].empty()) mappingRow[c] = kNotUsed;
}

}  // namespace tsst::parts_processor
